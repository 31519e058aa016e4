#pragma once

#include "reportlib/printform/layout/SheetText.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zarp::model {
class ZarpPosi;
}

namespace zarp::printform {

class FrmPosi;
class PrintForm;

/// Whether a cell text holds a CR, LF, VT or FF: such a text is laid out
/// line by line, like one wider than its column.
bool hasLineBreak(const QString& text);

/// What the cells of one characteristic row share while the row is laid
/// out, on every target.
struct RowCells {
    bool continued = false;  ///< the row started on an earlier page
    int16_t values = 0;      ///< measured values of a multi-value row
    int16_t nestLines = 1;   ///< grid lines per value line
    int slot = 0;            ///< line position on further pages, carried from cell to cell
    int largest = 0;         ///< largest line index of the row's cells
    /// Raw values the computed columns of the row read so far.
    ProcessRowValues process;
};

/// One line of a grid cell at its place on the page.
struct PlacedLine {
    enum class Kind {
        Cell,       ///< through the cell renderer
        Underlined, ///< a value line whose out-of-tolerance parts are underlined
        CrossMark,  ///< the sheet's cross-mark text, bold
    };
    Kind kind = Kind::Cell;
    QString text;
    double x = 0;      ///< form units from the page's left
    double gridY = 0;  ///< form units below the grid's top, scaled by the zoom on screen
    double yDiff = 0;  ///< the column's own offset, never scaled
};

/// The layout of one grid cell, the same for screen, printer and PDF: which
/// lines the text wraps into, which of them belong on the current page and
/// where each goes. The targets only map the places to their own units and
/// draw the lines.
class CellLayout {
public:
    /// The texts are the caller's, held while the cell is laid out: a page
    /// lays out every cell of every row.
    struct Cell {
        int16_t column = 0;  ///< index of the grid column
        const FrmPosi* pos = nullptr;
        int32_t width = 0;   ///< the column's width in the measuring box's units
        const QString& text;
        const QString& sep;
        int16_t part = 0;    ///< part report number
        int16_t row = 0;     ///< characteristic line
        bool buyer = false;  ///< the buyer copy: value columns may change places
        const QString& type;  ///< report type in lower case
        int16_t lineCounter = 0;  ///< grid lines the earlier rows of the page use
    };
    /// Whether a line at gridY (+ yDiff) lies on the target's page; a line
    /// above it is not drawn.
    using Visible = std::function<bool(double gridY, double yDiff)>;
    /// A line offset of the page-per-characteristic layout that could not be
    /// computed (the line is placed with it anyway).
    using NestFailed = std::function<void()>;

    /// Lays out one cell; the text is measured and wrapped in the sheet's
    /// measuring box, whose font the caller has set. `placed` is set when a
    /// line is placed (the row then takes at least one grid line).
    static std::vector<PlacedLine> layout(PrintForm& sheet, const Cell& cell, RowCells& row, bool& placed, const Visible& visible,
                                          const NestFailed& nestFailed);
    /// The same into `out` (emptied first): a page lays out cell after cell
    /// into one list.
    static void layout(PrintForm& sheet, const Cell& cell, RowCells& row, bool& placed, const Visible& visible, const NestFailed& nestFailed,
                       std::vector<PlacedLine>& out);
    /// The grid lines a laid-out row takes on the page: what its cells
    /// used, and never fewer than pagination gave it there, so the next row
    /// starts where pagination counted it (the cells of a multi-value row
    /// report no extra lines).
    static int rowLines(const RowCells& row, bool placed, model::ZarpPosi* posi, int16_t page);
};

}  // namespace zarp::printform
