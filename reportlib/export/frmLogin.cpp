/*
 * Keeps the one installed dialog layer in a function-local static, built on first use, and runs
 * the logon through it.
 */
#include "reportlib/export/frmLogin.h"

namespace zarp::exports {

namespace {
frmLogin::Shower& loginShower()
{
    static frmLogin::Shower s;
    return s;
}
}  // namespace

void frmLogin::setShower(Shower shower) { loginShower() = std::move(shower); }

void frmLogin::Show()
{
    LoginSucceeded = false;
    if (loginShower())
        loginShower()(*this);
}

}  // namespace zarp::exports
