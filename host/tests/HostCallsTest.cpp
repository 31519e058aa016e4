// What the program asks of the report control, read from the control's call
// log: the members and their order for a new and an opened report, and the
// user it names.
#include "host/tests/DeskTestEnv.h"

#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

class HostCalls : public DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        zarp::platform::RegistryStore::user().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP"), QStringLiteral("LogFile"),
                                                         log());
    }
    QString log() const { return path(QStringLiteral("calls.log")); }
    /// The log's lines as written.
    QStringList lines() const { return QString::fromLatin1(bytesOf(log())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    /// The members called, in order; the layout's height (it follows the
    /// window's size) and the pieces of long texts left out.
    QStringList members() const
    {
        static const QRegularExpression member(QStringLiteral("^(?:x = |')?\\.([A-Za-z_0-9]+)"));
        QStringList out;
        for (const QString& line : lines()) {
            const QRegularExpressionMatch m = member.match(line);
            if (m.hasMatch() && m.captured(1) != u"formminhoehe")
                out << m.captured(1);
        }
        return out;
    }
    /// The first of `expected` not found after the ones before it in the
    /// log (member names compare in any case); empty when all are there in
    /// that order. The control's own calls may come between.
    QString missingInOrder(const QStringList& expected) const
    {
        const QStringList got = members();
        qsizetype at = 0;
        for (const QString& name : expected) {
            while (at < got.size() && got[at].compare(name, Qt::CaseInsensitive) != 0)
                ++at;
            if (at == got.size())
                return name;
            ++at;
        }
        return {};
    }
    static QString loginName()
    {
        const passwd* pw = getpwuid(geteuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }
};

const QStringList kSetUp = {QStringLiteral("zarpwinapp"), QStringLiteral("ServerVersionValue_Event"), QStringLiteral("SetLanguage"),
                            QStringLiteral("OLE_Event"),  QStringLiteral("IQS_event"),                QStringLiteral("User"),
                            QStringLiteral("adoaccess"),  QStringLiteral("AddInst"),                  QStringLiteral("DoWork")};

}  // namespace

TEST_F(HostCalls, ANewReportIsSetUpInTheProgramsOrder)
{
    MainWindow w;
    newThroughFileMenu(w, QStringLiteral("vda25.zrp"));
    ASSERT_NE(w.reportControl(), nullptr);
    QStringList expected = kSetUp;
    expected << QStringLiteral("SetMerkSym") << QStringLiteral("ClientInstallPath") << QStringLiteral("Clear") << QStringLiteral("berichtstyp")
             << QStringLiteral("SetFlag_Event") << QStringLiteral("DoPruef");
    EXPECT_EQ(missingInOrder(expected), QString()) << lines().join(u'\n').toStdString();
    // The values handed over.
    const QStringList all = lines();
    EXPECT_TRUE(all.contains(QStringLiteral(".ServerVersionValue_Event \"4.30e\""))) << all.join(u'\n').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(".SetLanguage 1033")));
    EXPECT_TRUE(all.contains(QStringLiteral(".User = \"") + loginName() + QStringLiteral("^1^1\"")));
    EXPECT_TRUE(all.contains(QStringLiteral(".SetFlag_Event \"\", 12")) || all.contains(QStringLiteral(".SetFlag_Event (\"\", 12)")))
        << all.filter(QStringLiteral("SetFlag_Event")).join(u'\n').toStdString();
    EXPECT_EQ(all.filter(QStringLiteral("SetFlag_Event")).size(), 1);
    EXPECT_TRUE(all.filter(QStringLiteral("Set_Language_Event")).isEmpty());
    EXPECT_TRUE(all.filter(QStringLiteral("IQS_Daten_Event")).isEmpty());
}

TEST_F(HostCalls, AnOpenedReportIsLoadedInTheProgramsOrder)
{
    MainWindow w;
    openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    ASSERT_TRUE(w.docOpen());
    QStringList expected = kSetUp;
    expected << QStringLiteral("SetMerkSym") << QStringLiteral("ClientInstallPath") << QStringLiteral("Clear") << QStringLiteral("LoadMessWerte")
             << QStringLiteral("DoPruef") << QStringLiteral("piczeichnen");
    EXPECT_EQ(missingInOrder(expected), QString()) << lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines().filter(QStringLiteral("SetFlag_Event")).isEmpty());
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes);
    w.mnuFileClose_Click();
}
