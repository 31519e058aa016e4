// Members of the mask control that belong to its grid editor.
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;

int16_t Menue::askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode)
{
    // -1 stays when no host answers: the grid has no such column.
    m_pub.m_iGridSpalteNr = -1;
    Args a{Variant(col), Variant(grid), Variant(sym), Variant(mode)};
    raise(events::GridSpalteSym, a);
    return m_pub.m_iGridSpalteNr;
}

}  // namespace zarp::mask
