// The report editing dialogs as a user reaches them: the control created by
// ProgID in a window, embedded in a host (stand-alone mode off), a report
// open; the host's properties button and the attachments toolbar button open
// the library's own windows.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

class HxZarpEditingDialogs : public zarp::control::testenv::HxZarpLibrary {
protected:
    std::shared_ptr<zarp::com::ComObject> c;
    QWidget window;
    QWidget* surface = nullptr;

    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        c = zarp::com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        window.resize(1200, 800);
        surface = c->surfaceWidget(&window);
        ASSERT_NE(surface, nullptr);
        surface->resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        zarp::control::testenv::setUpLikeTheDesktop(*c);
        call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(zarp::model::ReportFileFormat::HostSpalten(QStringLiteral("VDA25")))});
        call(u"DoWork", MemberKind::Method);
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(zarp::platform::Installation::root() + u'\\')});
    }
    void TearDown() override
    {
        if (c) {
            call(u"Clear", MemberKind::Method);
            call(u"UserControl_Terminate", MemberKind::Method);
        }
        c.reset();
        HxZarpLibrary::TearDown();
    }
    Variant call(QStringView name, MemberKind kind, zarp::com::Args args = {}) { return c->invoke(name, kind, args); }

    /// The sample report with its attachment lines replaced, saved in the
    /// test folder and opened (as the desktop opens it; then the host mode).
    void open(const QStringList& attachments, const QStringList& extraLines = {})
    {
        QFile in(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray out;
        for (const QByteArray& line : in.readAll().split('\n')) {
            if (line.startsWith("OLE="))
                continue;
            if (line.startsWith("END")) {
                for (const QString& a : attachments)
                    out += "OLE=" + a.toLatin1() + "\r\n";
                for (const QString& l : extraLines)
                    out += l.toLatin1() + "\r\n";
            }
            out += line + '\n';
        }
        const QString file = path(QStringLiteral("report.bfr"));
        writeBytes(file, out.left(out.size() - 1));
        call(u"Clear", MemberKind::Method);
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
        call(u"DoPruef", MemberKind::Method);
        // From here on embedded in a host, not the desktop program.
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        QApplication::processEvents();
    }
    /// The OLE= lines of the report as the control saves it.
    QStringList savedAttachments()
    {
        const QString file = path(QStringLiteral("saved.bfr"));
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        QStringList out;
        for (const QByteArray& line : bytesOf(file).split('\n'))
            if (line.startsWith("OLE="))
                out << QString::fromLatin1(line.mid(4)).trimmed();
        return out;
    }
    QString file(const QString& name)
    {
        const QString p = path(name);
        writeBytes(p, "x");
        return p;
    }
};

TEST_F(HxZarpEditingDialogs, ThePropertiesButtonShowsTheReportAndItsHistory)
{
    open({}, {QStringLiteral("HIST=6^12.12.26^09:00:00^Kern^") + QString(30, u'q') + u'^'});
    QString id, more;
    int rows = -1;
    bool closedShown = true;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmProp")
            return;
        id = d->findChild<QLineEdit*>(QStringLiteral("txtId"))->text();
        closedShown = d->findChild<QLabel*>(QStringLiteral("lblSperre"))->isVisibleTo(d);
        d->findChild<QPushButton*>(QStringLiteral("btnMore"))->click();
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstView"));
        rows = list->topLevelItemCount();
        more = list->topLevelItem(rows - 1)->text(4);
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    call(u"DisplayPropertys", MemberKind::Method);
    EXPECT_EQ(id, QStringLiteral("20261124_0912"));
    EXPECT_FALSE(closedShown);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(more, QStringLiteral("Generated from: ") + QString(30, u'q'));
}

TEST_F(HxZarpEditingDialogs, TheAttachmentsButtonShowsTwentyFourTilesAndAcceptKeepsAllThirty)
{
    QStringList paths;
    for (int i = 1; i <= 30; ++i)
        paths << file(QStringLiteral("anlage%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    open(paths);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok);
    int tiles = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmOLE_Objekte")
            return;
        tiles = int(d->findChildren<QToolButton*>().size());
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->click();
    QApplication::processEvents();
    EXPECT_EQ(tiles, 24);
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Maximum number of objects exceeded."));
    EXPECT_EQ(savedAttachments(), paths);
}

TEST_F(HxZarpEditingDialogs, CancelInTheAttachmentsDialogLeavesTheListAfterADeletion)
{
    const QStringList paths{file(QStringLiteral("a.pdf")), file(QStringLiteral("b.pdf"))};
    open(paths);
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* first = d->findChild<QToolButton*>(QStringLiteral("OLEObject1"));
        first->setFocus();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(first, &del);
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->click();
    QApplication::processEvents();
    EXPECT_EQ(savedAttachments(), paths);
}

}  // namespace
