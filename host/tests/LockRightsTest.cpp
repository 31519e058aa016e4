#include "host/tests/DeskTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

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

struct RightsCase {
    const char* name;
    std::optional<const char*> lock;    ///< the user's "Rights/Lock" setting, none: not set
    std::optional<const char*> unlock;  ///< the user's "Rights/Unlock" setting
    bool mayLock;
    bool mayUnlock;
};

}  // namespace

// The lock rights come from the user's settings: by default a user may lock
// a report but not unlock it again; the settings can grant or take either.
TEST_F(DeskWindowTest, LockRightsFollowTheUsersSettings)
{
    const RightsCase cases[] = {
        {"default user", std::nullopt, std::nullopt, true, false},
        {"unlock granted", std::nullopt, "1", true, true},
        {"unlock set to 0", "1", "0", true, false},
        {"lock taken", "0", std::nullopt, false, false},
        {"unlock given as text", std::nullopt, "ja", true, false},
    };
    for (const RightsCase& r : cases) {
        SCOPED_TRACE(r.name);
        zarp::platform::UserSettings settings;
        const QString app = QStringLiteral("ZARP Varir-Edition");
        settings.remove(app, QStringLiteral("Rights"));
        if (r.lock)
            settings.save(app, QStringLiteral("Rights"), QStringLiteral("Lock"), QString::fromLatin1(*r.lock));
        if (r.unlock)
            settings.save(app, QStringLiteral("Rights"), QStringLiteral("Unlock"), QString::fromLatin1(*r.unlock));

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
        EXPECT_EQ(locked(), r.mayLock);
        if (r.mayLock) {
            w.reportControl()->invoke(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(kUnlock)});
            EXPECT_EQ(locked(), !r.mayUnlock);
        }

        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        w.mnuFileClose_Click();
        EXPECT_FALSE(w.docOpen());
    }
}
