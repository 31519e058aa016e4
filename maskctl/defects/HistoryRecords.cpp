/*
 * Keeps the records as "^" strings and mirrors those that pass the filters into a grid model, one
 * column each. The layout gives a symbol's position, resolveGridRows stores that position per grid
 * row, and fillGrid reads the values through it, so a new layout or row shows only after both have
 * run in that order. Changes to the store leave the grid alone until the next fillGrid. The link
 * back from a column to its record is the number in its header cell, which recordOfCol and findCol
 * parse.
 */
#include "maskctl/defects/HistoryRecords.h"

#include "platform/ui/FlexGrid.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace zarp::mask::defects {

HistoryRecords::HistoryRecords(platform::FlexGrid& grid) : m_grid(grid) { m_layout.setQuellstring(QString()); }

QString HistoryRecords::record(int index) const { return index >= 0 && index < count() ? m_records[size_t(index)] : QString(); }

void HistoryRecords::add(const QString& record)
{
    if (count() >= kMaxRecords)
        throw vb::VbError::subscript();
    m_records.push_back(record);
}

void HistoryRecords::setRecord(int index, const QString& record)
{
    if (index < 0 || index >= kMaxRecords)
        throw vb::VbError::subscript();
    // A write past the end fills the gap with empty records: index 5 in a store of 3 makes it 6
    // long, with 3 and 4 empty.
    if (index >= count())
        m_records.resize(size_t(index) + 1);
    m_records[size_t(index)] = record;
}

void HistoryRecords::remove(int index)
{
    // The later records change their index here, while the column headers keep the old numbers
    // until fillGrid runs.
    if (index >= 0 && index < count())
        m_records.erase(m_records.begin() + index);
}

void HistoryRecords::setLayout(const QString& symString) { m_layout.setQuellstring(symString); }

int HistoryRecords::symPos(const QString& sym) const
{
    // The item after the last "^" is no symbol.
    const QStringList& items = m_layout.items();
    for (int i = 0; i < items.size() - 1; ++i)
        if (items[i] == sym)
            return i;
    return -1;
}

QString HistoryRecords::valueAt(const QString& record, int pos)
{
    if (pos < 0)
        return QString();
    // Scanning without splitting: the grid reads ten values of thousands of records.
    int start = 0;
    // Each pass skips one item. For "a^b^c" and position 1, start moves to 2 and the next "^" is
    // at 3, giving "b"; position 3 runs out of separators and gives an empty string.
    for (int i = 0; i < pos; ++i) {
        const int next = record.indexOf(u'^', start);
        if (next < 0)
            return QString();
        start = next + 1;
    }
    const int end = record.indexOf(u'^', start);
    return end < 0 ? record.mid(start) : record.mid(start, end - start);
}

QString HistoryRecords::withValue(const QString& record, int pos, const QString& value)
{
    common::csvSep list;
    list.setQuellstring(record);
    list.setVaris(int16_t(pos), value);
    return list.quellstring();
}

void HistoryRecords::addGridRow(const QString& caption, const QString& sym)
{
    if (gridRowCount() >= kMaxGridRows)
        return;
    QString s = sym;
    if (const int lf = s.indexOf(u'\n'); lf >= 0)
        s.truncate(lf);
    if (const int cr = s.indexOf(u'\r'); cr >= 0)
        s.truncate(cr);
    m_gridSym.push_back(s);
    // Unresolved until resolveGridRows runs; fillGrid leaves such a row blank.
    m_gridPos.push_back(-1);
    m_grid.setRows(gridRowCount() + 1);
    m_grid.setTextMatrix(gridRowCount(), 0, caption);
}

void HistoryRecords::resolveGridRows()
{
    for (size_t i = 0; i < m_gridSym.size(); ++i)
        m_gridPos[i] = symPos(m_gridSym[i]);
}

void HistoryRecords::cutGrid()
{
    m_grid.setCols(1);
    // The marked column is gone with the cut, and a kept index would make markCol clear an
    // unrelated column later.
    m_markedCol = -1;
}

void HistoryRecords::fillGrid()
{
    // Both filters test this one field. A layout without it switches them off, so every record is
    // shown.
    const int p = symPos(QStringLiteral("merknummer"));
    std::vector<int> shown;
    shown.reserve(m_records.size());
    for (int i = 0; i < count(); ++i) {
        const QString v = p < 0 ? QString() : valueAt(m_records[size_t(i)], p);
        const bool merkPasses = merkFilter.isEmpty() || p < 0 || v == merkFilter;
        const bool groupPasses = gruppenFilter.isEmpty() || p < 0 || !inMerkGruppe || inMerkGruppe(v);
        if (merkPasses && groupPasses)
            shown.push_back(i);
    }
    cutGrid();
    // One change of shape for all columns, then the texts.
    m_grid.setCols(int(shown.size()) + 1);
    for (size_t n = 0; n < shown.size(); ++n) {
        const int col = int(n) + 1;
        const QString& rec = m_records[size_t(shown[n])];
        // The header carries the store index plus 1, not the column number. If only records 0 and
        // 4 pass, columns 1 and 2 are headed 1 and 5, and recordOfCol(2) gives 4.
        m_grid.setTextMatrix(0, col, vb::Str(shown[n] + 1));
        for (size_t k = 0; k < m_gridPos.size(); ++k)
            if (m_gridPos[k] >= 0)
                m_grid.setTextMatrix(int(k) + 1, col, valueAt(rec, m_gridPos[k]));
    }
}

int HistoryRecords::recordOfCol(int col) const
{
    if (col < 1 || col >= m_grid.cols())
        return -1;
    const QString head = m_grid.textMatrix(0, col).trimmed();
    if (head.isEmpty())
        return -1;
    const double v = vb::Val(head);
    return v > 0 ? int(v) - 1 : -1;
}

int HistoryRecords::findCol(int record) const
{
    for (int c = 1; c < m_grid.cols(); ++c)
        if (!m_grid.textMatrix(0, c).trimmed().isEmpty() && int(vb::Val(m_grid.textMatrix(0, c))) - 1 == record)
            return c;
    return -1;
}

int HistoryRecords::lastCol() const { return m_grid.cols() - 1; }

void HistoryRecords::markCol(int col)
{
    if (m_grid.cols() < 2)
        return;
    // Every cell shows the grid's white; only the marked column carries a colour of its own.
    m_grid.setBackColor(kWhite);
    const int lastRow = m_grid.rows() - 1;
    if (m_markedCol >= 1 && m_markedCol < m_grid.cols())
        for (int r = 1; r <= lastRow; ++r)
            m_grid.setCellBackColor(r, m_markedCol, platform::FlexGrid::kNoColor);
    m_markedCol = -1;
    if (col < 1 || col >= m_grid.cols())
        return;
    for (int r = 1; r <= lastRow; ++r)
        m_grid.setCellBackColor(r, col, kMarkColor);
    m_markedCol = col;
    if (lastRow >= 1) {
        // Moves the grid's current cell to the top of the marked column, below the header row.
        m_grid.setRow(1);
        m_grid.setCol(col);
    }
}

int16_t HistoryRecords::maxFehlLfdNr() const
{
    const int p = symPos(QStringLiteral("prf_fehl_lfdnr"));
    if (p < 0)
        return 0;
    // Starting at 0 means negative numbers never win.
    int16_t best = 0;
    for (const QString& rec : m_records)
        best = std::max(best, vb::CInt(vb::Val(valueAt(rec, p))));
    return best;
}

}  // namespace zarp::mask::defects
