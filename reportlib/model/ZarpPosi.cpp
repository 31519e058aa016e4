#include "reportlib/model/ZarpPosi.h"

#include "platform/vb/VbError.h"

#include <atomic>

namespace zarp::model {

uint64_t ZarpPosi::nextRevision()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ZarpPosi::ZarpPosi(const ZarpPosi& other)
    : m_datenStr(other.m_datenStr),
      m_revision(nextRevision()),
      m_iStartRowIndex(other.m_iStartRowIndex),
      m_lines(other.m_lines),
      m_page(other.m_page),
      m_pageAd(other.m_pageAd),
      m_startRows(other.m_startRows ? std::make_unique<std::vector<int16_t>>(*other.m_startRows) : nullptr)
{
}

ZarpPosi& ZarpPosi::operator=(const ZarpPosi& other)
{
    if (this != &other)
        *this = ZarpPosi(other);
    return *this;
}

void ZarpPosi::PageAdStartRowRedim()
{
    if (m_iStartRowIndex < 0)
        throw vb::VbError::subscript();
    if (!m_startRows)
        m_startRows = std::make_unique<std::vector<int16_t>>();
    m_startRows->resize(size_t(m_iStartRowIndex) + 1, 0);
}

int16_t ZarpPosi::PageAdStartRowUbound() const
{
    return m_startRows ? static_cast<int16_t>(m_startRows->size() - 1) : int16_t(0);
}

int16_t ZarpPosi::PageAdStartRow() const
{
    if (m_iStartRowIndex < 0 || m_iStartRowIndex > PageAdStartRowUbound())
        throw vb::VbError::subscript();
    return m_startRows ? (*m_startRows)[size_t(m_iStartRowIndex)] : int16_t(0);
}

void ZarpPosi::setPageAdStartRow(int16_t row)
{
    if (m_iStartRowIndex < 0 || m_iStartRowIndex > PageAdStartRowUbound())
        throw vb::VbError::subscript();
    if (!m_startRows)
        m_startRows = std::make_unique<std::vector<int16_t>>(1, int16_t(0));
    (*m_startRows)[size_t(m_iStartRowIndex)] = row;
}

}  // namespace zarp::model
