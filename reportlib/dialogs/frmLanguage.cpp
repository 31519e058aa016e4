/*
 * Offers three fixed languages and turns the selected position into a code; without a dialog layer
 * Show leaves m_sSprache unchanged.
 */
#include "reportlib/dialogs/frmLanguage.h"

namespace zarp::dialogs {

namespace {

frmLanguage::Shower& languageShower()
{
    static frmLanguage::Shower s;
    return s;
}

}  // namespace

void frmLanguage::setShower(Shower s) { languageShower() = std::move(s); }

QStringList frmLanguage::entries()
{
    return {QStringLiteral("Deutsch"), QStringLiteral("Englisch"), QStringLiteral("Franz\u00f6sisch")};
}

void frmLanguage::Show()
{
    if (languageShower())
        languageShower()(*this);
}

void frmLanguage::choose()
{
    // Runs parallel to entries(): position 1, "Englisch", gives "eng". Both lists must keep the
    // same order.
    static const QString codes[] = {QString(), QStringLiteral("eng"), QStringLiteral("fre")};
    if (selected >= 0 && selected < 3)
        m_sSprache = codes[selected];
}

}  // namespace zarp::dialogs
