#include "reportlib/model/ZarpPosi.h"

#include "platform/vb/VbError.h"

#include <atomic>

namespace zarp::model {

uint64_t ZarpPosi::nextRevision()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void ZarpPosi::PageAdStartRowRedim()
{
    if (m_iStartRowIndex < 0)
        throw vb::VbError::subscript();
    m_startRows.resize(size_t(m_iStartRowIndex) + 1, 0);
}

int16_t ZarpPosi::PageAdStartRowUbound() const
{
    return m_startRows.empty() ? int16_t(0) : static_cast<int16_t>(m_startRows.size() - 1);
}

int16_t ZarpPosi::PageAdStartRow() const
{
    if (m_iStartRowIndex < 0 || m_iStartRowIndex > PageAdStartRowUbound())
        throw vb::VbError::subscript();
    return m_startRows.empty() ? int16_t(0) : m_startRows[size_t(m_iStartRowIndex)];
}

void ZarpPosi::setPageAdStartRow(int16_t row)
{
    if (m_iStartRowIndex < 0 || m_iStartRowIndex > PageAdStartRowUbound())
        throw vb::VbError::subscript();
    if (m_startRows.empty())
        m_startRows.resize(1, 0);
    m_startRows[size_t(m_iStartRowIndex)] = row;
}

}  // namespace zarp::model
