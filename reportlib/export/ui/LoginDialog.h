#pragma once

#include <QDialog>

class QLineEdit;

namespace zarp::exports {

class frmLogin;

/// The window of the mail logon dialog: user name, a masked password, OK
/// and Cancel (Escape). The close box is a Cancel. The captions are fixed
/// English texts.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(frmLogin& model, QWidget* parent = nullptr);

    QLineEdit* userName() const { return m_user; }
    QLineEdit* password() const { return m_password; }

    void done(int result) override;

    /// Makes the library's logon dialogs show in this window.
    static void install();

private:
    frmLogin& m_model;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

}  // namespace zarp::exports
