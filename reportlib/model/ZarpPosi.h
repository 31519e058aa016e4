#pragma once

#include "platform/text/CompactText.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::model {

/// One characteristic line of a part report: its "^"-joined data string and
/// where pagination placed it on the form.
class ZarpPosi {
public:
    ZarpPosi() = default;
    /// A line holding the data string s.
    explicit ZarpPosi(platform::CompactText s) : m_datenStr(std::move(s)) {}
    ZarpPosi(const ZarpPosi& other);
    ZarpPosi& operator=(const ZarpPosi& other);
    ZarpPosi(ZarpPosi&&) noexcept = default;
    ZarpPosi& operator=(ZarpPosi&&) noexcept = default;
    ~ZarpPosi() = default;


    int16_t PageAd() const { return m_pageAd; }
    void setPageAd(int16_t n) { m_pageAd = n; }

    /// Resizes the start-row list to the indices 0..m_iStartRowIndex,
    /// keeping entries; new entries read 0. A negative cursor throws
    /// vb::VbError 9.
    void PageAdStartRowRedim();
    /// Upper index of the start-row list.
    int16_t PageAdStartRowUbound() const;
    /// Start row on further page m_iStartRowIndex; a cursor outside the list
    /// throws vb::VbError 9.
    int16_t PageAdStartRow() const;
    void setPageAdStartRow(int16_t row);

    /// Print page on which the line starts.
    int16_t Page() const { return m_page; }
    void setPage(int16_t n) { m_page = n; }
    /// Number of print rows the line needs.
    int16_t Lines() const { return m_lines; }
    void setLines(int16_t n) { m_lines = n; }
    QString DatenStr() const { return m_datenStr.toString(); }
    /// The data string for reading it once, decoded into scratch (see
    /// CompactText::view): writing a report reads every line so.
    QStringView DatenView(QString& scratch) const { return m_datenStr.view(scratch); }
    /// The data string's bytes when it holds only Latin-1 characters, else
    /// a null view (see CompactText::latin1).
    QLatin1StringView DatenLatin1() const { return m_datenStr.latin1(); }
    /// The data string as kept, for a reader that shares it.
    const platform::CompactText& DatenText() const { return m_datenStr; }
    void setDatenStr(const QString& s) { setDatenStr(platform::CompactText(s)); }
    void setDatenStr(platform::CompactText s)
    {
        m_datenStr = std::move(s);
        m_revision = nextRevision();
    }
    /// Hands the data string to release, as all lines of a part report go
    /// at once; the line is left without one.
    void releaseText(platform::CompactText::Release& release) { release(m_datenStr); }
    /// Item k (from 0) of the data string between "^"; the empty text when
    /// there are fewer items. Reads the one item only.
    QString DatenItem(int k) const { return m_datenStr.section(u'^', k); }
    /// Identifies the data string: unique in the process for every line and
    /// every change of its data string, so that what was read from a line can
    /// be kept until the line changes.
    uint64_t revision() const { return m_revision; }

private:
    static uint64_t nextRevision();

    // Kept compact: a report holds tens of thousands of lines, and the mask
    // grid shows the same lines from the same buffer.
    platform::CompactText m_datenStr;
    uint64_t m_revision = nextRevision();

public:
    /// Cursor into the start-row list for PageAdStartRowRedim and PageAdStartRow.
    int16_t m_iStartRowIndex = 0;

private:
    // The small fields together after the text and a list that is mostly
    // absent: a report holds thousands of lines, and each byte here counts
    // that often.
    int16_t m_lines = 0;
    int16_t m_page = 0;
    int16_t m_pageAd = 0;
    // Absent stands for the usual list of one start row 0: few lines run
    // over a page.
    std::unique_ptr<std::vector<int16_t>> m_startRows;
};

}  // namespace zarp::model
