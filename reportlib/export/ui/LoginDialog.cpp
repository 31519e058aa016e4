/*
 * Shows a small fixed-size logon window for a model and writes the entries back when it closes.
 * The constructor lays out the boxes and buttons and fills in the model's user name. Both buttons
 * end in done(), which copies the texts and then calls the model's OK or Cancel handler. Calling
 * install() makes the model's static hook open this window.
 */
#include "reportlib/export/ui/LoginDialog.h"

#include "reportlib/export/frmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarp::exports {

namespace {
// The layout is given in twips; 15 twips are one pixel at 96 dpi.
QRect tw(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }
}  // namespace

// The two edits are created before the labels, which need them as buddies, and before the buttons,
// so Tab runs from name to password to OK to Cancel.
LoginDialog::LoginDialog(frmLogin& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // In pixels this is 250 by 103.
    setFixedSize(3750 / 15, 1545 / 15);
    auto* lblUser = new QLabel(QStringLiteral("&User Name:"), this);
    lblUser->setObjectName(QStringLiteral("lblLabels0"));
    lblUser->setGeometry(tw(105, 150, 1080, 270));
    // The buddy makes Alt+U in the label move the focus to the edit.
    lblUser->setBuddy(m_user);
    m_user->setObjectName(QStringLiteral("txtUserName"));
    m_user->setGeometry(tw(1200, 120, 2325, 285));
    m_user->setText(model.txtUserName);
    auto* lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblLabels1"));
    lblPassword->setGeometry(tw(105, 540, 1080, 270));
    lblPassword->setBuddy(m_password);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setGeometry(tw(1200, 510, 2325, 285));
    // Someone looking over the user's shoulder does not read the password.
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // The division drops fractions: the height of 350 twips becomes 23 pixels.
    ok->setGeometry(tw(600, 1020, 1335, 350));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(tw(2100, 1020, 1335, 350));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Accept, reject, Escape and the close box all come through here. The texts are copied first so
// the model's handler sees what was entered, and they are copied on Cancel too.
void LoginDialog::done(int result)
{
    m_model.txtUserName = m_user->text();
    m_model.txtPassword = m_password->text();
    if (result == QDialog::Accepted)
        m_model.cmdOK_Click();
    else
        m_model.cmdCancel_Click();
    QDialog::done(result);
}

void LoginDialog::install()
{
    frmLogin::setShower([](frmLogin& model) {
        LoginDialog dialog(model);
        // The return value is not needed, since done() has already told the model how the dialog
        // ended.
        dialog.exec();
    });
}

}  // namespace zarp::exports
