#pragma once

#include <QString>

#include <functional>

namespace zarp::exports {

/// The mail logon dialog: asks for the user name and password of the mail
/// profile. The caller shows it, then reads LoginSucceeded and the two
/// texts. The password is handed to the caller only; nothing writes it to
/// a log.
class frmLogin {
public:
    /// Shows the dialog modally and returns when it is hidden.
    using Shower = std::function<void(frmLogin&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// True after OK; false after Cancel, the close box, or while neither was used.
    bool LoginSucceeded = false;
    QString txtUserName;
    QString txtPassword;

    void cmdOK_Click() { LoginSucceeded = true; }
    void cmdCancel_Click() { LoginSucceeded = false; }

    /// Shows the dialog; without a dialog layer it ends as cancelled.
    void Show();
};

}  // namespace zarp::exports
