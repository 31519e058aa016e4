#pragma once

#include "common/csvSep.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace zarp::platform {
class FlexGrid;
}

namespace zarp::mask::defects {

/// The record store of the defect history and its history grid: one "^"
/// string per record in the field order of the embedded mask, one grid
/// column per record that passes the filters, one grid row per chosen
/// field. Headless: the grid is the grid model, whatever view shows it.
class HistoryRecords {
public:
    static constexpr int kMaxRecords = 3001;  ///< indices 0..3000
    static constexpr int kMaxGridRows = 10;
    /// Background of the marked column (&HC0FFFF&, light yellow) and of the others.
    static constexpr int32_t kMarkColor = 0xC0FFFF;
    static constexpr int32_t kWhite = 0xFFFFFF;

    explicit HistoryRecords(platform::FlexGrid& grid);

    // --- the store ---
    int count() const { return int(m_records.size()); }
    QString record(int index) const;
    /// Appends a record. Throws vb::VbError 9 and stores nothing when the store is full.
    void add(const QString& record);
    void setRecord(int index, const QString& record);
    /// Removes one record; the later ones move up.
    void remove(int index);
    /// Forgets every record (the host delivers them again).
    void clear() { m_records.clear(); }

    // --- the record layout ---
    /// Takes the mask's symbol list ("^" after every symbol).
    void setLayout(const QString& symString);
    const common::csvSep& layout() const { return m_layout; }
    /// 0-based position of a symbol (exact case), -1 when the layout lacks it.
    int symPos(const QString& sym) const;
    /// The value at a position of a record string ("" for -1 or a missing item).
    static QString valueAt(const QString& record, int pos);
    /// The record string with one value replaced, the others unchanged.
    static QString withValue(const QString& record, int pos, const QString& value);
    QString value(int index, const QString& sym) const { return valueAt(record(index), symPos(sym)); }

    // --- grid rows and filters ---
    /// Appends a grid row (caption, symbol cut before its first line feed
    /// and carriage return); an eleventh row is ignored.
    void addGridRow(const QString& caption, const QString& sym);
    int gridRowCount() const { return int(m_gridSym.size()); }
    QString gridSymbol(int row) const { return m_gridSym[size_t(row)]; }
    /// Resolves the grid rows against the layout.
    void resolveGridRows();

    QString merkFilter;
    QString gruppenFilter;
    /// The group test of the characteristic tree; none: every record passes.
    std::function<bool(const QString& merkNr)> inMerkGruppe;

    /// Rebuilds the record columns: header cell = " " + record number.
    void fillGrid();
    /// Cuts the grid back to its caption column.
    void cutGrid();
    /// The column showing a record, -1 when none.
    int findCol(int record) const;
    /// The record of a grid column, -1 for the caption column or no column.
    int recordOfCol(int col) const;
    /// Marks one column light yellow (-1: none); every other cell is white.
    void markCol(int col);
    /// The last record column (0 when there is none).
    int lastCol() const;

    // --- numbering ---
    /// The highest prf_fehl_lfdnr over the store, each value rounded to 16
    /// bits; 0 when there is none. Throws vb::VbError 6 for a value beyond 16 bits.
    int16_t maxFehlLfdNr() const;

private:
    platform::FlexGrid& m_grid;
    std::vector<QString> m_records;
    common::csvSep m_layout;
    std::vector<QString> m_gridSym;
    std::vector<int> m_gridPos;
    int m_markedCol = -1;
};

}  // namespace zarp::mask::defects
