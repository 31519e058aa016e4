// The IMDS hand-over as a host meets it: the lines heard through SendData
// and VarCommand, the progress answered by name through ProgressBar_Event
// while the library's waiting window shows.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/exchange/ImdsExchange.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/dialogs/frmWaiting.h"
#include "reportlib/dialogs/ui/WaitingDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;

const QLatin1String kWaiting("zarp::dialogs::WaitingDialog");

QString modalClass()
{
    QWidget* m = QApplication::activeModalWidget();
    return m ? QString::fromLatin1(m->metaObject()->className()) : QString();
}

/// Ends a modal window the control left open, so that a failing case ends.
void closeLeftOver()
{
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        d->done(0);
}

class ImdsHandover : public zarp::control::testenv::ControlTest {
protected:
    std::shared_ptr<zarp::control::ZarpMess> c;
    QStringList sent;
    QList<int> commands;
    /// What the fake host does when it gets VarCommand 600.
    std::function<void()> on600;

    void SetUp() override
    {
        ControlTest::SetUp();
        zarp::dialogs::WaitingDialog::install();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, c.get(), [this](int, const QString& name, zarp::com::Args& args) {
            if (name == u"SendData")
                sent << args[0].toString();
            else if (name == u"VarCommand") {
                commands << args[0].toLong();
                if (args[0].toLong() == 600 && on600)
                    on600();
            }
        });
    }
    QString file(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(path(folder));
        const QString p = path(folder + u'/' + name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    void TearDown() override
    {
        c.reset();
        zarp::dialogs::frmWaiting::setShower({});
        ControlTest::TearDown();
    }
    void progress(int value) { c->invoke(u"ProgressBar_Event", MemberKind::Method, {Variant(QString::number(value))}); }
    void importEds(const QString& p) { c->imds().ImportEDS(p); }
};

TEST_F(ImdsHandover, SendsTheKindLineAndTheLinesBeforeContactIdsThenWaitsForTheHostsProgress)
{
    const QByteArray data("Header;1\r\nPart;2\r\nMaterial;3\r\nCONTACT_IDs;9\r\nAfter;4\r\n");
    struct Row {
        const char* name;
        const char* folder;
        const char* file;
        const char* kind;
    };
    // The kind of each file name and the stop line are the format's
    // (reportlib/formats/imds/tests); here two kinds reach the host.
    const Row rows[] = {
        {"company file in a folder whose name holds a dot", "imds.2026", "Company_4711.dat", "EDS_Company"},
        {"lower case keeps its case", "imds", "reinstoffe.dat", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sent.clear();
        commands.clear();
        const QString p = file(QString::fromUtf8(r.folder), QString::fromUtf8(r.file), data);
        QString shownWhileWaiting;
        QList<int> commandsWhenShown;
        on600 = [&] {
            // The host works after 600 and reports while the window shows.
            QTimer::singleShot(0, [&] {
                shownWhileWaiting = modalClass();
                commandsWhenShown = commands;
                progress(1);
                progress(2);  // the last line: three lines, 0 to 2
                QTimer::singleShot(0, closeLeftOver);
            });
        };
        importEds(p);
        EXPECT_EQ(sent, (QStringList{QString::fromUtf8(r.kind), "Header;1", "Part;2", "Material;3"}));
        EXPECT_EQ(commands, QList<int>{600});
        EXPECT_EQ(shownWhileWaiting, kWaiting);
        EXPECT_EQ(commandsWhenShown, QList<int>{600});
        // The window went with the last value, not by the safety net.
        EXPECT_EQ(modalClass(), QString());
        QApplication::processEvents();
    }
    on600 = nullptr;
}

TEST_F(ImdsHandover, AWindowThatWouldShowAfterTheHostFinishedOrWithoutStepsDoesNotShow)
{
    struct Row {
        const char* name;
        QByteArray data;
        int finalValue;  // the host's last value during 600; -1 none
    };
    const Row rows[] = {
        {"last value before the window shows", QByteArray("A\r\nB\r\nC\r\nD\r\n"), 3},
        {"one line", QByteArray("A\r\n"), -1},
        {"no line", QByteArray("CONTACT_IDs\r\n"), -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString p = file(QStringLiteral("imds"), QStringLiteral("Company.dat"), r.data);
        QString shown;
        on600 = [&] {
            if (r.finalValue >= 0)
                progress(r.finalValue);
            QTimer::singleShot(0, [&] {
                shown = modalClass();
                closeLeftOver();
            });
        };
        importEds(p);
        EXPECT_EQ(shown, QString());
        QApplication::processEvents();
        // Calls after the end change nothing and do not fail.
        EXPECT_NO_THROW(progress(std::max(r.finalValue, 0)));
    }
    on600 = nullptr;
}

TEST_F(ImdsHandover, AMissingFileSaysSoAfterTheKindLineAndDoesNotSend600)
{
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Answer::Ok, QStringLiteral("Fehler beim lesen der Datei"));
    importEds(path(QStringLiteral("Company_missing.dat")));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(sent, QStringList{"EDS_Company"});
    EXPECT_TRUE(commands.isEmpty());
}

}  // namespace
