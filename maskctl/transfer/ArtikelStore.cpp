/*
 * Keeps articles in a growing array and finds them by number, making a missing one on first use.
 * Line writes go through ArtIndex, so writing to an unknown number creates its article. A new
 * article is prepared in the next free slot and counts only after commitNew().
 */
#include "maskctl/transfer/ArtikelStore.h"

namespace zarp::mask::transfer {

namespace {
constexpr int16_t kArticleGrowth = 10;
}  // namespace

// m_nArtMax must stay declared before m_artListe, as its initial 10 gives the size of 11.
ArtikelStore::ArtikelStore() : m_artListe(size_t(m_nArtMax) + 1) {}

int16_t ArtikelStore::find(const QString& sArtNr) const
{
    // Few articles: a linear search over the used slots.
    for (int16_t i = 0; i < m_nArtAnz; ++i)
        if (m_artListe[size_t(i)]->ArtNr() == sArtNr)
            return i;
    return -1;
}

cArtListe& ArtikelStore::prepareNew(const QString& sArtNr)
{
    // Growing moves only the pointers, so references to existing articles stay valid. After
    // release() the limit is -1, so the first call raises it to 9 with 10 slots.
    if (m_nArtAnz >= m_nArtMax) {
        m_nArtMax = int16_t(m_nArtMax + kArticleGrowth);
        m_artListe.resize(size_t(m_nArtMax) + 1);
    }
    auto& slot = m_artListe[size_t(m_nArtAnz)];
    slot = std::make_unique<cArtListe>();
    slot->setArtNr(sArtNr);
    return *slot;
}

// The 16-bit count is the limit of the store: past it no article is made.
bool ArtikelStore::canAdd() const { return m_nArtAnz < INT16_MAX - kArticleGrowth; }

int16_t ArtikelStore::ArtIndex(const QString& sArtNr)
{
    if (sArtNr.isEmpty())
        return -1;
    if (const int16_t i = find(sArtNr); i >= 0)
        return i;
    if (!canAdd())
        return -1;
    prepareNew(sArtNr);
    commitNew();
    return int16_t(m_nArtAnz - 1);
}

void ArtikelStore::AppendArtLine(const QString& sArtNr, const QString& sLine)
{
    const int16_t i = ArtIndex(sArtNr);
    if (i < 0)
        return;
    cArtListe& a = article(i);
    a.setZeile(a.Anz(), sLine);
}

void ArtikelStore::SetArtLine(const QString& sArtNr, const QString& sLine, int16_t nIndex)
{
    const int16_t i = ArtIndex(sArtNr);
    if (i >= 0)
        article(i).setZeile(nIndex, sLine);
}

void ArtikelStore::ClearArticles()
{
    for (int16_t i = 0; i < m_nArtAnz; ++i)
        m_artListe[size_t(i)].reset();
    m_nArtAnz = 0;
}

void ArtikelStore::release()
{
    ClearArticles();
    m_artListe.clear();
    m_nArtMax = -1;
}

}  // namespace zarp::mask::transfer
