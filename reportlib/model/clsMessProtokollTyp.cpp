/*
 * Keeps the column map's spare last slot: adding hands it out and appends a new one, reading hides
 * it.
 */
#include "reportlib/model/clsMessProtokollTyp.h"

#include "platform/vb/VbError.h"

#include <limits>

namespace zarp::model {

clsMessProtokolData& clsMessProtokollTyp::AddMessProtData()
{
    if (m_colMap.size() > std::numeric_limits<int16_t>::max())
        throw vb::VbError::overflow();
    // Bound to the entry, not its slot, so the append may reallocate the list.
    clsMessProtokolData& filled = *m_colMap.last();
    m_colMap.append(std::make_shared<clsMessProtokolData>());
    return filled;
}

std::shared_ptr<clsMessProtokolData> clsMessProtokollTyp::GetMessProtData(int16_t i) const
{
    if (i < 0 || i >= UboundMessProtData())
        return nullptr;
    return m_colMap[i];
}

}  // namespace zarp::model
