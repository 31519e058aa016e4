#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QFile>


using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;

namespace {

/// The mask's commands to unlock and to lock the report.
constexpr int16_t kUnlock = 34;
constexpr int16_t kLock = 35;

QString lockLine(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).filter(QStringLiteral("SPERRE=")).value(0);
}

}  // namespace

// The desktop's user may lock a report and unlock it again: it hands the
// report control the login name with both rights.
TEST_F(DeskWindowTest, TheDesktopsUserMayLockAndUnlockAReport)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    MainWindow w;
    openThroughFileMenu(w, file);
    ASSERT_TRUE(w.docOpen());
    const auto locked = [&] {
        w.mnuFileSave_Click();
        return lockLine(file) != QStringLiteral("SPERRE=");
    };
    ASSERT_FALSE(locked());
    // The report commands as the mask raises them to the control the window hosts.
    w.reportControl()->invoke(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(kLock)});
    EXPECT_TRUE(locked());
    w.reportControl()->invoke(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(kUnlock)});
    EXPECT_FALSE(locked());
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes);
    w.mnuFileClose_Click();
    EXPECT_FALSE(w.docOpen());
}
