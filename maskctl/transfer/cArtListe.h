#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::mask::transfer {

/// The data lines of one article of the collective entry: lines 0 to
/// Anz() - 1 in use, kept in an array that grows in steps of 100 slots and
/// never shrinks.
class cArtListe {
public:
    cArtListe();

    const QString& ArtNr() const { return m_sArtNr; }
    void setArtNr(const QString& nr) { m_sArtNr = nr; }
    int16_t Anz() const { return m_nAnz; }
    /// Only sets the count: slots at or above it keep their text until written again.
    void setAnz(int16_t n) { m_nAnz = n; }
    /// The slot's text; "" for an index outside the array.
    QString Zeile(int16_t nIndex) const;
    /// Stores a line; the array grows to reach the index and the count
    /// covers it. A negative index stores nothing.
    void setZeile(int16_t nIndex, const QString& line);
    /// The highest slot index of the array (100 for a new article).
    int32_t maxIndex() const { return m_nMax; }

private:
    QString m_sArtNr;
    int16_t m_nAnz = 0;
    // 32 bits: a line at index 32767 needs a bound above the 16-bit range.
    int32_t m_nMax = 100;
    std::vector<QString> m_sZeile;  ///< slots 0 to m_nMax
};

}  // namespace zarp::mask::transfer
