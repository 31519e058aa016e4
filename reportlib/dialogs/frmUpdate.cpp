/*
 * Routes the notice to one shared display function and turns the user's choice into m_bNeu, which
 * the caller reads after Show.
 */
#include "reportlib/dialogs/frmUpdate.h"

#include "common/CommonState.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"

namespace zarp::dialogs {

namespace {

frmUpdate::Shower& updateShower()
{
    static frmUpdate::Shower s;
    return s;
}

constexpr int kTextVerzichtFrage = 1619;

}  // namespace

void frmUpdate::setShower(Shower s) { updateShower() = std::move(s); }

void frmUpdate::Show()
{
    if (updateShower())
        updateShower()(*this);
}

void frmUpdate::jetzt() { m_bNeu = true; }

bool frmUpdate::spaeter()
{
    const QString frage = platform::ownStringTable().ResText(kTextVerzichtFrage);
    // A No returns before m_bNeu is touched, so the notice stays open with its earlier value.
    if (!m_prompter.question(frage, common::commonState().AppTitle))
        return false;
    m_bNeu = false;
    return true;
}

void frmUpdate::ok() { m_bNeu = false; }

}  // namespace zarp::dialogs
