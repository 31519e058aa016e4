#include "maskctl/transfer/cArtListe.h"

namespace zarp::mask::transfer {

namespace {
constexpr int32_t kLineGrowth = 100;
}  // namespace

cArtListe::cArtListe() : m_sZeile(size_t(m_nMax) + 1) {}

QString cArtListe::Zeile(int16_t nIndex) const
{
    if (nIndex < 0 || nIndex > m_nMax)
        return {};
    return m_sZeile[size_t(nIndex)];
}

void cArtListe::setZeile(int16_t nIndex, const QString& line)
{
    if (nIndex < 0)
        return;
    // The control's own calls add one index at a time, so this grows by one
    // step; a host's far index grows by as many steps as it takes.
    if (nIndex >= m_nMax) {
        while (nIndex >= m_nMax)
            m_nMax += kLineGrowth;
        m_sZeile.resize(size_t(m_nMax) + 1);
    }
    // The count stays within 16 bits: the line at index 32767 is kept
    // without counting it, so appending there overwrites it.
    if (nIndex >= m_nAnz && nIndex < INT16_MAX)
        m_nAnz = int16_t(nIndex + 1);
    m_sZeile[size_t(nIndex)] = line;
}

}  // namespace zarp::mask::transfer
