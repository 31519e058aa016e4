#pragma once

#include "platform/text/CompactText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::platform {

/// What a grid tells the code that uses it and the view that shows it.
/// Every notification arrives synchronously, inside the call that caused it.
class FlexGridObserver {
public:
    virtual ~FlexGridObserver() = default;
    /// The current cell moved (by code or by the user).
    virtual void rowColChanged() {}
    /// The selection (Row/Col to RowSel/ColSel) changed.
    virtual void selChanged() {}
    /// The first visible scrollable row changed.
    virtual void scrolled() {}

    // For views: what to repaint or rebuild.
    virtual void gridReset() {}
    /// Announced before the change, reported after it (first..first+count-1).
    virtual void rowsAboutToBeInserted(int first, int count) { (void)first, (void)count; }
    virtual void rowsInserted(int first, int count) { (void)first, (void)count; }
    virtual void rowsAboutToBeRemoved(int first, int count) { (void)first, (void)count; }
    virtual void rowsRemoved(int first, int count) { (void)first, (void)count; }
    virtual void cellsChanged(int row1, int col1, int row2, int col2) { (void)row1, (void)col1, (void)row2, (void)col2; }
    /// Column widths, row heights, colours, visibility or enabled state.
    virtual void lookChanged() {}
    /// The grid is going away (its mask was cleared): forget it.
    virtual void gridDestroyed() {}
};

/// How a cell's picture sits in it (4: centred, as the check cells use it),
/// numbered as the column alignments are.
enum class PictureAlignment : int8_t {
    LeftTop = 0,
    LeftCenter = 1,
    LeftBottom = 2,
    CenterTop = 3,
    CenterCenter = 4,
    CenterBottom = 5,
    RightTop = 6,
    RightCenter = 7,
    RightBottom = 8,
};

/// How the texts of a column sit in their cells, numbered as the grids'
/// ColAlignment numbers them; General: texts left, centred vertically.
enum class CellAlignment : int8_t {
    LeftTop = 0,
    LeftCenter = 1,
    LeftBottom = 2,
    CenterTop = 3,
    CenterCenter = 4,
    CenterBottom = 5,
    RightTop = 6,
    RightCenter = 7,
    RightBottom = 8,
    General = 9,
};

/// Sort settings, numbered as the grids' Sort property numbers them.
enum class GridSort : int8_t {
    GenericAscending = 1,
    GenericDescending = 2,
    NumericAscending = 3,
    NumericDescending = 4,
    StringNoCaseAscending = 5,
    StringNoCaseDescending = 6,
    StringAscending = 7,
    StringDescending = 8,
    Custom = 9,
};

/// The program's grid, headless: a text matrix with a fixed header row and
/// a fixed label column, the current cell and the selection, per-cell
/// pictures, colours and bold headers, widths and heights in twips, row
/// insertion and removal, and a stable sort. A QTableView shows it
/// (FlexGridView in the widget library); nothing here knows what the cells mean.
///
/// Coordinates count from 0 with the fixed rows and columns included.
/// Moving the current cell (setRow, setCol) reports rowColChanged and
/// selChanged to every observer before the call returns, whether code or
/// the user moved it; an assignment that leaves the cell where it was
/// reports nothing. Inserting or removing rows keeps Row, Col and the
/// selection as numbers (pulled into the grid when it shrinks) and reports
/// no move: a row inserted at the current row becomes the current row.
/// Invalid coordinates throw vb::VbError.
class FlexGrid {
public:
    /// Default measures in twips.
    static constexpr int32_t kDefaultColWidth = 960;
    static constexpr int32_t kDefaultRowHeight = 240;

    /// Colours are &H00BBGGRR; -1 in a cell means "the grid's own".
    static constexpr int32_t kNoColor = -1;

    FlexGrid(int rows = 2, int cols = 2);
    ~FlexGrid();
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    void addObserver(FlexGridObserver* o);
    void removeObserver(FlexGridObserver* o);

    // --- shape ---
    int rows() const;
    int cols() const { return m_cols; }
    /// Grows with empty rows or drops rows from the end; the current cell
    /// follows into the grid.
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    // --- texts ---
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    /// Whether textMatrix(row, col) is text; a row label kept as a number
    /// is compared without making its text.
    bool textIs(int row, int col, QLatin1StringView text) const;
    /// The current cell's text.
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& t) { setTextMatrix(m_row, m_col, t); }
    /// Inserts a row at index (at the end for -1); the item's tab-separated
    /// parts fill columns 0, 1, ...; parts beyond the last column are dropped.
    void addItem(const QString& item, int index = -1);
    /// Fills many rows at once, each from tab-separated parts, inserted at
    /// index (at the end for -1): one notification for all of them.
    void addItems(const std::vector<QString>& items, int index = -1);
    /// Inserts a row at index (at the end for -1) whose first cells are
    /// `lead` and whose further cells are the parts of `shared` between
    /// separators; parts beyond the last column are dropped. The row keeps
    /// `shared` itself rather than a copy per cell, so a caller that holds
    /// the same string pays for its text once.
    void addSharedItem(const QStringList& lead, const QString& shared, QChar separator, int index = -1);
    /// One row of addSharedItems: the row of addSharedItem whose lead is
    /// the label `number` followed by `blanks` empty cells. The row keeps
    /// `shared` itself: a caller that holds the text compacted already
    /// pays nothing for it.
    struct SharedItem {
        int number = 0;
        int blanks = 0;
        platform::CompactText shared;
        QChar separator;
    };
    /// Makes row i (from 0) of a batch of addSharedItems.
    using SharedItemMaker = std::function<SharedItem(int)>;
    /// Inserts count rows in their order at index (at the end for -1), row
    /// i as make(i) gives it: one notification for all of them. Rows that
    /// go at the end or before a few others are made in their place, with
    /// nothing held for them on the way.
    void addSharedItems(int count, const SharedItemMaker& make, int index = -1);
    void removeItem(int index);
    /// Empties every cell and drops every cell format (shape and widths stay).
    void clear();

    // --- current cell and selection ---
    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    /// Moves the current cell; the selection shrinks to it.
    void setRow(int r);
    void setCol(int c);
    /// Extends the selection from the current cell.
    void setRowSel(int r);
    void setColSel(int c);
    /// Moves the current cell and extends the selection in one step, as a
    /// mouse drag or shift-arrow does: one report of each kind.
    void select(int row, int col, int rowSel, int colSel);
    void setTopRow(int r);

    // --- measures (twips) ---
    int32_t colWidth(int col) const;
    void setColWidth(int col, int32_t twips);
    /// Alignment of the texts of a column (General until set).
    CellAlignment colAlignment(int col) const;
    void setColAlignment(int col, CellAlignment a);
    int32_t rowHeight(int row) const;
    void setRowHeight(int row, int32_t twips);
    void setRowHeightMin(int32_t twips);
    /// The current cell's rectangle inside the grid, scrolled rows and
    /// hidden columns accounted for.
    int32_t cellLeft() const;
    int32_t cellTop() const;
    int32_t cellWidth() const { return colWidth(m_col); }
    int32_t cellHeight() const { return rowHeight(m_row); }

    // --- cell formats ---
    /// Picture index of a cell (0: none); the view maps it to an image.
    int16_t cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, int16_t picture);
    PictureAlignment cellPictureAlignment(int row, int col) const;
    void setCellPictureAlignment(int row, int col, PictureAlignment a);
    int32_t cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, int32_t color);
    int32_t cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, int32_t color);
    /// Colours of the cells col1..col2 of a row in one step.
    void setRowColors(int row, int col1, int col2, int32_t foreColor, int32_t backColor);
    /// setRowColors for the rows row1..row2 in turn, odd rows in oddBackColor
    /// and even ones in evenBackColor: the alternating rows of a long grid in
    /// one call, reported row by row as setRowColors reports them.
    void setAlternatingRowColors(int row1, int row2, int col1, int col2, int32_t foreColor, int32_t oddBackColor,
                                 int32_t evenBackColor);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    QString cellFontName(int row, int col) const;
    void setCellFontName(int row, int col, const QString& name);

    // --- grid look and state ---
    int32_t backColor() const { return m_backColor; }
    void setBackColor(int32_t c) { setLook(m_backColor, c); }
    int32_t foreColor() const { return m_foreColor; }
    void setForeColor(int32_t c) { setLook(m_foreColor, c); }
    int32_t backColorSel() const { return m_backColorSel; }
    void setBackColorSel(int32_t c) { setLook(m_backColorSel, c); }
    int32_t foreColorSel() const { return m_foreColorSel; }
    void setForeColorSel(int32_t c) { setLook(m_foreColorSel, c); }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { setLook(m_visible, v); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v) { setLook(m_enabled, v); }
    /// 0 the default pointer, 99 the custom one.
    int16_t mousePointer() const { return m_mousePointer; }
    void setMousePointer(int16_t p) { setLook(m_mousePointer, p); }
    QString tag() const { return m_tag; }
    void setTag(const QString& t) { m_tag = t; }

    /// The cell under the mouse, as the view last reported it.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    void setMouseCell(int row, int col)
    {
        m_mouseRow = row;
        m_mouseCol = col;
    }

    // --- sorting ---
    /// Compares two texts of the key column: negative, 0 or positive.
    using Comparator = std::function<int(const QString&, const QString&)>;
    /// Sorts the rows Row..RowSel (the scrollable rows when they span
    /// one row only) by the columns Col..ColSel, stably. Custom uses the
    /// comparator; the comparator must be a strict weak order.
    void sort(GridSort how, const Comparator& custom = {});

private:
    struct CellFormat;
    struct RowBand;
    struct RowExtra;
    struct RowData;

    template <class T>
    void setLook(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        notifyLook();
    }
    void checkCell(int row, int col) const;
    const CellFormat* format(int row, int col) const;
    CellFormat& formatFor(int row, int col);
    /// Moves the row's colour band into its cells' formats.
    void spreadBand(int row);
    const RowBand& bandOf(const RowData& r) const;
    /// Gives the row the band; false when the grid holds as many
    /// different bands as it keeps.
    bool setBand(RowData& r, const RowBand& band);
    /// The row's formats, made when it has none.
    std::vector<CellFormat>& formatsFor(RowData& r);
    RowData makeRow(const QStringList& lead, const QString& shared, QChar separator) const;
    /// Makes the new (empty) row r the row of addSharedItems for item,
    /// taking its text.
    void fillSharedRow(RowData& r, SharedItem& item) const;
    /// Lets go of the shared texts of the rows from `from` on, all at once.
    void releaseTexts(size_t from);
    /// The cells of r after its `leading` own ones: the parts of shared.
    void setSharedPart(RowData& r, int leading, const QString& shared, QChar separator) const;
    void setSharedPart(RowData& r, int leading, platform::CompactText shared, QChar separator) const;
    void insertRows(std::vector<RowData>&& made, int index);
    /// Takes count rows from index out, the observers told before and after.
    void eraseRows(int index, int count);
    void moveCurrent(int row, int col, int rowSel, int colSel);
    void clampCurrent();
    void notifyCells(int r1, int c1, int r2, int c2);
    void notifyLook();

    // A deque: a grid that grows row by row to many thousands never holds
    // its rows twice while a larger array takes them over.
    std::deque<RowData> m_rows;
    // The different colour bands of the rows, each once (a long grid
    // alternates two); index 0 is no band.
    std::vector<RowBand> m_bands;
    int m_cols = 0;
    int m_fixedRows = 1, m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_topRow = 1;
    std::vector<int32_t> m_colWidths;  ///< -1: default
    std::vector<CellAlignment> m_colAlignments;
    int32_t m_rowHeightMin = 0;
    int32_t m_backColor = 0x80000005, m_foreColor = 0x80000008;
    int32_t m_backColorSel = 0x8000000D, m_foreColorSel = 0x8000000E;
    bool m_visible = true, m_enabled = true;
    int16_t m_mousePointer = 0;
    QString m_tag;
    int m_mouseRow = 0, m_mouseCol = 0;
    std::vector<FlexGridObserver*> m_observers;
};

}  // namespace zarp::platform
