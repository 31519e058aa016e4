// The mail logon dialog in its window, driven as a user does.
#include "reportlib/export/frmLogin.h"
#include "reportlib/export/ui/LoginDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zarp::exports {
namespace {

// Installs the real window as the shower of frmLogin and removes it after each test, since the
// shower is static and would otherwise stay in place for later tests.
class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override { LoginDialog::install(); }
    void TearDown() override { frmLogin::setShower({}); }

    /// Shows the dialog and lets `user` act on the window once it is up.
    static frmLogin run(const std::function<void(LoginDialog&)>& user)
    {
        // Queued before Show(), which blocks while the window is up; the timer then fires in the
        // window's event loop. `user` must close the window for run() to return the model.
        QTimer::singleShot(0, [user] {
            auto* d = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            user(*d);
        });
        frmLogin login;
        login.Show();
        return login;
    }
};

TEST_F(LoginDialogTest, OkHandsOnBothTexts)
{
    const frmLogin l = run([](LoginDialog& d) {
        // Sends real key events, so the texts reach the model the way typed input does.
        QTest::keyClicks(d.userName(), QStringLiteral("kvogt"));
        QTest::keyClicks(d.password(), QStringLiteral("geheim"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    EXPECT_TRUE(l.LoginSucceeded);
    EXPECT_EQ(l.txtUserName, QStringLiteral("kvogt"));
    EXPECT_EQ(l.txtPassword, QStringLiteral("geheim"));
}

TEST_F(LoginDialogTest, CancelEscapeAndTheCloseBoxLeaveItFalse)
{
    // Three ways out that must count as no login. Each run() starts with a new frmLogin, so no way
    // can inherit the outcome of the one before.
    const std::pair<const char*, std::function<void(LoginDialog&)>> ways[] = {
        {"Cancel", [](LoginDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton); }},
        {"Escape", [](LoginDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](LoginDialog& d) { d.close(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(run(way).LoginSucceeded);
    }
}

TEST_F(LoginDialogTest, ThePasswordIsMasked)
{
    run([](LoginDialog& d) {
        EXPECT_EQ(d.password()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Login"));
        // Ends the modal loop; the returned model is of no interest here.
        d.reject();
    });
}

}  // namespace
}  // namespace zarp::exports
