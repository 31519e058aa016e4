/*
 * Keeps the sort choice in step with the library state: load reads it, and both setters write it
 * back at once, without waiting for ok.
 */
#include "maskctl/mask/dialogs/SortModel.h"

#include "maskctl/mask/MaskLibraryState.h"

namespace zarp::mask {

void SortModel::load()
{
    const MaskLibraryState& g = maskLib();
    m_nMode = g.g_bSortAbsteigend ? 2 : 1;
    // A remembered kind outside 1 to 3 becomes 1.
    m_nArt = (g.g_nSortArt >= 1 && g.g_nSortArt <= 3) ? g.g_nSortArt : 1;
}

void SortModel::chooseArt(int16_t art)
{
    if (art < 1 || art > 3)
        return;
    m_nArt = art;
    maskLib().g_nSortArt = art;
}

void SortModel::setAscending(bool ascending)
{
    m_nMode = ascending ? 1 : 2;
    maskLib().g_bSortAbsteigend = !ascending;
}

}  // namespace zarp::mask
