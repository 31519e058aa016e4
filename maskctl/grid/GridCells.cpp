// Cell access for hosts: reading and writing cells, moving the current
// cell and the focus, captions, measures of grid 1, modes and value lists.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/Platzhalter.h"
#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/Step.h"
#include "platform/vb/VbError.h"

namespace zarp::mask {

// An unknown grid and a failed read both give an empty text, which a caller cannot tell from an
// empty cell.
QString GridEditor::GetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol) const
{
    try {
        if (!validGrid(nnr))
            return QString();
        return grid(nnr)->textMatrix(nRow, nCol);
    } catch (...) {
        return QString();
    }
}

// Writes the cell and nothing else: unlike SetScrollCell it leaves focus, current cell and editor
// alone.
void GridEditor::FillScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr)
{
    step([&] {
        if (validGrid(nnr))
            grid(nnr)->setTextMatrix(nRow, nCol, sStr);
    });
}

// With typ false the text is stored in lower case, "ABC" as "abc". An unknown grid is an error
// inside the step, not a silent skip as in FillScrollCell.
void GridEditor::SetCellText(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, bool typ)
{
    step([&] { gridOrThrow(nnr).setTextMatrix(nRow, nCol, typ ? sText : sText.toLower()); });
}

// Writes a cell on behalf of the host and gives the grid the focus. Errors end here, so the host
// gets no sign that a write failed.
void GridEditor::SetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr)
{
    try {
        if (!validGrid(nnr))
            return;
        platform::FlexGrid& g = *grid(nnr);
        // Only one row of the "v14a" column of this report type may hold "T".
        if (sStr == QLatin1String("T") && berichtstyp() == QLatin1String("dvi_new")) {
            const auto def = columnDef(nnr, m_st.m_nAktCol);
            if (def && def->sym == QLatin1String("v14a")) {
                for (int r = 1; r < g.rows(); ++r) {
                    if (g.textMatrix(r, nCol) == QLatin1String("T")) {
                        // A refused T still moves the focus to the grid, as a written one does.
                        takeFocus(GridFocus::Grid, nnr);
                        return;
                    }
                }
            }
        }
        // Hiding the editor here also skips the next block, so in check mode the row moves but the
        // column stays.
        if (m_fields.m_iCheckMode == 1) {
            g.setRow(nRow);
            m_st.editor.visible = false;
        }
        // An open editor follows to the written cell and takes its text; otherwise it would go on
        // showing the old one.
        if (m_st.editor.visible) {
            g.setRow(nRow);
            g.setCol(nCol);
            m_st.editor.text = sStr;
        }
        g.setTextMatrix(nRow, nCol, sStr);
        takeFocus(GridFocus::Grid, nnr);
    } catch (...) {
    }
}

void GridEditor::SetCellFocus(int16_t nnr, int16_t nRow, int16_t nCol)
{
    m_st.editor.visible = false;
    platform::FlexGrid& g = gridOrThrow(nnr);
    g.setCol(nCol);
    g.setRow(nRow);
    takeFocus(GridFocus::Grid, nnr);
}

// Row and focus change inside the update bracket, the column only after it. The editor is hidden
// first, even if the grid then proves unknown.
void GridEditor::SetScrollCellFocus(int16_t nnr, int16_t nRow, int16_t nCol)
{
    m_st.editor.visible = false;
    platform::FlexGrid& g = gridOrThrow(nnr);
    BeginUpdate();
    try {
        g.setRow(nRow);
        takeFocus(GridFocus::Grid, nnr);
    } catch (...) {
        // The counter must come down also when the move fails.
        EndUpdate();
        throw;
    }
    EndUpdate();
    g.setCol(nCol);
}

void GridEditor::SetGridRow(int16_t nnr, int16_t nRow) { gridOrThrow(nnr).setRow(nRow); }

QString GridEditor::GetColName(int16_t nnr, int16_t nCol) const { return gridOrThrow(nnr).textMatrix(0, nCol); }

// The grid's tag holds an index into m_aPosi: tag "12" gives the ScrollRange of entry 12. A tag
// that is no number, is out of range or points to an empty entry raises the subscript error.
QString GridEditor::GetGridScrollName(int16_t nGirdNr) const
{
    const platform::FlexGrid& g = gridOrThrow(nGirdNr);
    bool ok = false;
    const int index = g.tag().toInt(&ok);
    const auto& posi = m_control.maskState().m_aPosi;
    if (!ok || index < 0 || index >= int(posi.size()) || !posi[size_t(index)])
        throw vb::VbError::subscript();
    return posi[size_t(index)]->ScrollRange;
}

// The value steers Enter in the cell editor: 0 moves along the row, others down the column.
void GridEditor::setnav(int16_t value)
{
    m_fields.m_iNavTyp = value;
    if (m_st.m_bGridFocused) {
        // Called only for its error, so a missing grid 1 is reported before the focus moves.
        gridOrThrow(1);
        takeFocus(GridFocus::Grid, 1);
    }
}

void GridEditor::setGrdscrollsetfocus(int16_t)
{
    if (m_st.m_bGridFocused) {
        gridOrThrow(1);
        takeFocus(GridFocus::Grid, 1);
    }
}

// The value passed in is a grid number, not a count; what gets stored is that grid's row count,
// heading included.
void GridEditor::setAnzahlMerkmal(int16_t value) { m_fields.m_iAnzahlMerkmal = int16_t(gridOrThrow(value).rows()); }

void GridEditor::setGrdscrollCol0Width(bool) { gridOrThrow(1).setColWidth(0, textWidth(QStringLiteral("XXX"))); }

int16_t GridEditor::grdscrollColxWidth() const { return int16_t(gridOrThrow(1).colWidth(2)); }

int16_t GridEditor::grdscrollRow0High() const { return int16_t(gridOrThrow(1).rowHeight(0)); }

int16_t GridEditor::grdscrollColumns() const { return int16_t(gridOrThrow(1).cols()); }

// Here too the value is a grid number, and that grid is hidden.
void GridEditor::setGrdScrollAusblenden(int16_t value) { gridOrThrow(value).setVisible(false); }

// Accepts grid numbers 0 to 200. F2 in the cell editor gets an empty text for others, or when the
// lookup fails, instead of an error.
QString GridEditor::GetGridListItem(int16_t n, int16_t p) const
{
    try {
        if (n < 0 || n > 200)
            return QString();
        return m_control.fieldInput().gridListItem(n, p);
    } catch (...) {
        return QString();
    }
}

// Changes the caller's text in place and returns the same result.
QString GridEditor::TextPlatzhalter(QString& vText)
{
    vText = Platzhalter::toNames(vText);
    return vText;
}

}  // namespace zarp::mask
