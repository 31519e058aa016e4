#include "reportlib/model/ZarpPosi.h"

#include "platform/vb/VbError.h"

#include <atomic>

namespace zarp::model {

uint64_t ZarpPosi::nextRevision()
{
    // Each thread takes its numbers from the shared counter a block at a
    // time: loading a report asks for two per line, and an atomic step for
    // each was a measurable part of a load. Blocks never overlap, so every
    // number is still given once in the process.
    constexpr uint64_t kBlock = 1024;
    static std::atomic<uint64_t> last{0};
    thread_local uint64_t next = 0;
    thread_local uint64_t end = 0;
    if (next == end) {
        next = last.fetch_add(kBlock, std::memory_order_relaxed) + 1;
        end = next + kBlock;
    }
    return next++;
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
