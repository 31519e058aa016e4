/*
 * Holds the display function that all text entry forms share; without one, Show returns at once.
 */
#include "reportlib/dialogs/frmTextEingabe.h"

namespace zarp::dialogs {

namespace {

frmTextEingabe::Shower& textShower()
{
    static frmTextEingabe::Shower s;
    return s;
}

}  // namespace

void frmTextEingabe::setShower(Shower s) { textShower() = std::move(s); }

void frmTextEingabe::Show()
{
    if (textShower())
        textShower()(*this);
}

}  // namespace zarp::dialogs
