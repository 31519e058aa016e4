/*
 * Keeps the line range and the blank-lines box consistent, and filters typed values.
 */
#include "maskctl/mask/dialogs/VorModel.h"

#include "maskctl/mask/Module1.h"
#include "platform/vb/Conversions.h"

namespace zarp::mask {

void VorModel::everywhere()
{
    for (size_t tab = 0; tab < 2; ++tab) {
        txtVon[tab] = QStringLiteral("1");
        txtBis[tab] = QString::number(m_nBisMax);
    }
    // Run for both tabs so that the blank-lines box is re-evaluated against the new to-line.
    bisChanged(0, txtBis[0]);
    bisChanged(1, txtBis[1]);
}

void VorModel::bisChanged(int tab, const QString& text)
{
    if (tab < 0 || tab > 1)
        return;
    txtBis[size_t(tab)] = text;
    if (!m_bAllowAdd)
        return;
    // With m_nBisMax 12, "15" ticks the box and "12" clears it.
    const bool beyond = vb::Val(text) > m_nBisMax;
    chkLeer = beyond;
    chkLeerEnabled = beyond;
}

bool VorModel::acceptValueKey(QChar& key)
{
    if (key.unicode() < 32)
        return true;
    // Larger codes would not fit the int16_t passed to the filter.
    if (key.unicode() > 0x7FFF)
        return false;
    int16_t k = int16_t(key.unicode());
    if (Module1::FilterNumericKey(k))
        return false;
    key = QChar(char16_t(k));
    return true;
}

}  // namespace zarp::mask
