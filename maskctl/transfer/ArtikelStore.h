#pragma once

#include "maskctl/transfer/cArtListe.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::mask::transfer {

/// The articles of the collective entry in the order of their first
/// appearance: slots 0 to count() - 1 in use, in an array that starts with
/// 11 slots and grows by 10 when full. Article numbers compare exactly; an
/// empty number never makes an article; only the whole store is cleared.
class ArtikelStore {
public:
    ArtikelStore();

    /// The slot of the article with this number, made when missing; -1 for "".
    int16_t ArtIndex(const QString& sArtNr);
    /// The slot of the article with this number, or -1; makes nothing.
    int16_t find(const QString& sArtNr) const;
    /// Appends a line to the article; nothing for an empty number.
    void AppendArtLine(const QString& sArtNr, const QString& sLine);
    /// Writes line nIndex of the article; nothing for an empty number.
    void SetArtLine(const QString& sArtNr, const QString& sLine, int16_t nIndex);
    /// A new article in the next free slot, not yet counted: the caller fills
    /// it and then counts it with commitNew().
    cArtListe& prepareNew(const QString& sArtNr);
    void commitNew() { ++m_nArtAnz; }
    /// Room for another article within the 16-bit count.
    bool canAdd() const;
    /// Releases every article; the array keeps its size.
    void ClearArticles();
    /// Releases the array too (the control's end).
    void release();

    cArtListe& article(int16_t i) { return *m_artListe[size_t(i)]; }
    const cArtListe& article(int16_t i) const { return *m_artListe[size_t(i)]; }
    int16_t count() const { return m_nArtAnz; }
    /// The number of slots of the array (11 at start).
    int32_t capacity() const { return int32_t(m_artListe.size()); }

private:
    int16_t m_nArtMax = 10;
    std::vector<std::unique_ptr<cArtListe>> m_artListe;
    int16_t m_nArtAnz = 0;
};

}  // namespace zarp::mask::transfer
