// What the mask does when a grid's current cell moves, when a grid gets the
// focus, is clicked or double-clicked, sorts, changes its selection or
// scrolls: the row events to the host and the cell editor over the new cell.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/registry/UserSettings.h"
#include "platform/vb/Conversions.h"
#include "common/MessModuleValues.h"

#include <cmath>

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {
constexpr int16_t kCheck = HxModes::Check;
}  // namespace

// --- events to the host ------------------------------------------------------------

void GridEditor::raiseSendScrollStr()
{
    // The row text is read before the event goes out, so the host receives the text of the row
    // held in m_nEnterRow, which during a row change is still the row being left.
    const QString row = GetScrollRowString(m_st.m_nEnterGrid, m_st.m_nEnterRow);
    Args a{Variant(m_st.m_nEnterGrid), Variant(m_st.m_nEnterRow), Variant(row)};
    m_control.raise(events::SendScrollStr, a);
    // The first two arguments are the fields themselves.
    m_st.m_nEnterGrid = a[0].toInteger();
    m_st.m_nEnterRow = a[1].toInteger();
}

// FocusCell gets copies only: unlike raiseSendScrollStr, nothing is read back, so a handler that
// changes an argument has no effect on the grid state.
void GridEditor::raiseFocusCell(int16_t index, int16_t row, int16_t col)
{
    Args a{Variant(index), Variant(row), Variant(col)};
    m_control.raise(events::FocusCell, a);
}

void GridEditor::raiseAktCol(int16_t col)
{
    Args a{Variant(col)};
    m_control.raise(events::AktCol, a);
}

// --- row/column change ---------------------------------------------------------------

void GridEditor::grdScroll_RowColChange(int16_t Index)
{
    // Set ahead of the guards, so even a change that is then ignored leaves this flag set.
    m_fields.changef7grid = true;
    platform::FlexGrid* gp = grid(Index);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    // Column 0 and row 0 are headers, so a grid needs at least two rows to have a data cell. The
    // IsUpdating test keeps moves made between BeginUpdate and EndUpdate from being served as
    // moves of the user.
    if (g.col() < 1 || g.rows() < 2 || !g.visible() || IsUpdating())
        return;
    if (HasAppendRow(Index))
        AbgleichAlleNormal();
    m_st.m_nAktGrid = Index;
    m_st.m_nAktCol = int16_t(g.col());
    const std::shared_ptr<EinPosi> s = columnDef(Index, g.col());
    // A column without a definition is a grid set up wrongly: nothing to serve.
    if (!s)
        return;

    if (s->ReadOnly || !s->Visible) {
        // Back to the cell entered last; the moves made here stay unreported.
        BeginUpdate();
        // Exceptions from the moves are swallowed so that EndUpdate is reached in every case;
        // otherwise IsUpdating would stay true and later cell changes would be ignored.
        try {
            // In m_bSevenMode a move to column 1 is sent on to column 3. In the other cases the
            // cursor returns to the cell entered last, provided both numbers are set; a negative
            // one means there is no such cell and the cursor stays.
            if (g.col() == 1 && m_fields.m_bSevenMode) {
                g.setCol(3);
            } else if (m_st.m_nEnterRow >= 0 && m_st.m_nEnterCol >= 0) {
                g.setCol(m_st.m_nEnterCol);
                g.setRow(m_st.m_nEnterRow);
            }
        } catch (...) {
        }
        EndUpdate();
        return;
    }

    m_st.m_nAktRow = int16_t(g.row());
    {
        // CellClick goes out for each accepted change, also when row and column are the same as
        // before, because it comes ahead of the comparison with the entered cell.
        Args a{Variant(m_control.maskState().m_nAktSeite), Variant(Index), Variant(int16_t(g.row())), Variant(int16_t(g.col()))};
        m_control.raise(events::CellClick, a);
    }
    const QString typ = berichtstyp();
    if (typ == QLatin1String("vda24range") || typ == QLatin1String("vda24prenth"))
        step([&] { m_hooks.rangeCheck ? m_hooks.rangeCheck(0, 0) : BereichsPruefung(0, 0); });

    // A row change wins over a column change: going from row 3, column 2 to row 5, column 4 sends
    // the text of row 3, then EnterRow with 5, and no AktCol. With m_nEnterRow at -1 no row has
    // been entered yet, so there is nothing to send for a row left and only the column test is
    // made.
    if (g.row() != m_st.m_nEnterRow && m_st.m_nEnterRow != -1) {
        raiseSendScrollStr();
        Args enter{Variant(int16_t(g.row()))};
        m_control.raise(events::EnterRow, enter);
        if (m_fields.m_bSevenMode) {
            Args a{Variant(int16_t(g.row())), Variant(int16_t(g.col()))};
            m_control.raise(events::rowcolmove, a);
        }
        // The last row is left out, so ZoomAktRow is raised only for rows that have another one
        // below them.
        if (g.row() < g.rows() - 1 && m_fields.m_bCADMode) {
            Args a{Variant(int16_t(g.row()))};
            m_control.raise(events::ZoomAktRow, a);
        }
    } else if (g.col() != m_st.m_nEnterCol && !m_fields.m_bSevenMode) {
        m_fields.m_bGridChange = true;
        // The host counts data columns from 0, the grid has its header there: grid column 4 is
        // reported as 3.
        raiseAktCol(int16_t(g.col() - 1));
        raiseSendScrollStr();
    }

    // Stored only after the events above, since raiseSendScrollStr reads this field to find the
    // grid whose row is being left.
    m_st.m_nEnterGrid = Index;
    if (!m_st.m_bEditBoxOff)
        m_st.editor.visible = true;
    m_st.m_nAktGrid = Index;

    // The same cell again (after a focus change or a scroll): the column
    // under the mouse decides the kind test.
    const bool sameCell = g.col() == m_st.m_nEnterCol && g.row() == m_st.m_nEnterRow;
    // Only the test for a check column uses this definition. placeEditor below still gets s, the
    // definition of the current column, so the editor is set up for the cell it covers.
    const std::shared_ptr<EinPosi> d = sameCell ? columnDef(Index, g.mouseCol()) : s;
    if (!d)
        return;
    if (d->HxMode != kCheck && g.visible()) {
        if (isPsaCheckRow(Index, g.row()))
            m_st.editor.visible = false;
        else
            placeEditor(Index, *s);
    } else {
        m_st.editor.visible = false;
        m_st.btnKalender.visible = false;
        m_st.btnButt.visible = false;
    }
    // The entered cell is updated last because the row, column and same-cell tests above all
    // compare with the previous one. The return above happens only when the cell is the same,
    // where nothing would change here.
    m_st.m_nEnterRow = int16_t(g.row());
    m_st.m_nEnterCol = int16_t(g.col());
}

// Lays the editor and, where the column calls for one, its button over the current cell. The grid
// must exist: the pointer is not tested here, the caller has done that.
void GridEditor::placeEditor(int16_t index, const EinPosi& s)
{
    platform::FlexGrid& g = *grid(index);
    const MaskBuilderState& mask = m_control.maskState();
    // HxMode holds a character code, so 71 becomes "G". The key handler compares this text to
    // decide whether typed characters pass through the numeric filter.
    m_st.m_sAktHxTyp = QChar(ushort(s.HxMode));
    m_st.m_sAktSym = s.sym;
    CellEditorBox& ed = m_st.editor;
    ed.height = g.cellHeight();
    const GridPlacement at = m_hooks.placement ? m_hooks.placement(index) : GridPlacement{};
    const int32_t y = int32_t(std::lround(double(at.top) + at.pageTop + g.cellTop()));
    // Scrolls when the bottom of the cell lies below the page: with pageTop 100 and pageHeight
    // 5000 the limit is 5100, and a cell at y 4900 with height 300 ends at 5200. A pageHeight of 0
    // switches the test off.
    if (at.pageHeight > 0 && at.pageTop + at.pageHeight < y + g.cellHeight() && !m_st.m_bVertScrollAktiv && m_hooks.scrollPageDown)
        m_hooks.scrollPageDown();
    const int32_t x = int32_t(std::lround(double(at.left) + at.pageLeft + g.cellLeft()));
    ed.maxLength = m_control.fieldInput().noFeld() ? 256 : s.Anz;
    ed.text = g.text();

    const int32_t px = int32_t(mask.m_sngPixelX), py = int32_t(mask.m_sngPixelY);
    const int32_t w = g.cellWidth(), h = g.cellHeight();
    // The editor sits m_sngPixelX to the left of and m_sngPixelY above the cell's corner, while
    // the buttons below use x and y without that shift.
    auto moveEditor = [&](int32_t width) {
        ed.left = x - px;
        ed.top = y - py;
        ed.width = width;
        ed.height = h;
    };
    auto colours = [&] {
        ed.backColor = GridColors::Highlight;
        ed.foreColor = GridColors::White;
    };
    switch (s.EinMode) {
    case 6: {
        // The button needs a cell wide enough to leave room for text. With height 300 a width of
        // 500 gets no button; a width of 1500 gives an editor of 1215 and a button of 285 at x +
        // 1215.
        if (w > h + 200) {
            m_st.btnButt.width = 285;
            m_st.btnButt.height = h;
            // With winstart set, the editor takes the whole cell and the button is hidden again
            // below; columns with one of the three symbols named here keep their button even then.
            const bool startMask = m_control.fieldInput().winstart() && s.sym != QLatin1String("ok") && s.sym != QLatin1String("format") &&
                                   s.sym != QLatin1String("ist1");
            moveEditor(startMask ? w : w - m_st.btnButt.width);
            colours();
            m_st.btnButt.left = x + w - m_st.btnButt.width;
            m_st.btnButt.visible = true;
            m_st.btnButt.top = y;
            if (startMask)
                m_st.btnButt.visible = false;
            else
                m_st.btnButt.enabled = true;
        } else {
            moveEditor(w);
            colours();
        }
        m_st.btnKalender.visible = false;
        break;
    }
    case 68:
        if (w > h + 200) {
            m_st.btnKalender.width = 285;
            m_st.btnKalender.height = h;
            moveEditor(w - m_st.btnKalender.width);
            colours();
            m_st.btnKalender.left = x + w - m_st.btnKalender.width;
            m_st.btnKalender.visible = true;
            m_st.btnKalender.top = y;
            m_st.btnKalender.enabled = true;
        } else {
            moveEditor(w);
            colours();
        }
        m_st.btnButt.visible = false;
        break;
    default:
        // At least 100 wide, so that the editor can still be used over a very narrow column.
        moveEditor(std::max<int32_t>(w, 100));
        colours();
        m_st.btnButt.visible = false;
        m_st.btnKalender.visible = false;
        break;
    }
    ed.enabled = true;
    ed.maxLength = s.Anz;
}

// --- focus -------------------------------------------------------------------------

void GridEditor::grdScroll_GotFocus(int16_t Index)
{
    platform::FlexGrid& g = gridOrThrow(Index);
    m_st.focus = GridFocus::Grid;
    m_st.focusGrid = Index;
    m_fields.m_bGridEditBoxFocus = true;
    m_st.m_nAktGrid = Index;
    m_st.m_bMultiLineFocus = true;
    // Reported before the focus may move on to the tab strip, so the host hears of the cell even
    // for a grid that has only its header row.
    raiseFocusCell(Index, int16_t(g.row()), int16_t(g.col()));
    step([&] {
        if (g.rows() < 2)
            takeFocus(GridFocus::TabStrip);
    });
    step([&] {
        const MaskLook& look = m_control.maskLook();
        g.setForeColorSel(look.selForeColor);
        g.setBackColorSel(look.selBackColor);
    });
    // Getting the focus need not move the current cell, so the cell change is run by hand to bring
    // the editor up over it.
    step([&] { grdScroll_RowColChange(Index); });
    step([&] {
        // The cell change above raises ZoomAktRow only for a new row. Raising it here covers a
        // return to the same row; after a real row change the host gets the event twice.
        if (g.row() < g.rows() - 1 && m_fields.m_bCADMode) {
            Args a{Variant(int16_t(g.row()))};
            m_control.raise(events::ZoomAktRow, a);
        }
    });
    m_st.m_bGridFocused = true;
    // Read again on each focus, so changed settings take effect without a restart.
    // RequestValdexValue uses both values and counts the channel from 0: the default "1" is
    // requested as channel 0.
    step([&] {
        platform::UserSettings settings;
        m_fields.m_sKanal = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("1"));
        m_fields.m_sStecker = settings.get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QStringLiteral("M"));
    });
}

void GridEditor::setActiveControl(GridFocus what, int16_t gridIndex)
{
    m_st.focus = what;
    // focusGrid has a meaning only while a grid has the focus; for any other control it is put
    // back to 0.
    m_st.focusGrid = what == GridFocus::Grid ? gridIndex : int16_t(0);
}

// --- clicks ------------------------------------------------------------------------

void GridEditor::toggleCheckPicture(platform::FlexGrid& g)
{
    // Picture 1 is checked and 2 is unchecked. A cell with any other picture is no check box and
    // stays as it is, so callers need not test for that first.
    const int16_t pic = g.cellPicture(g.row(), g.col());
    if (pic == 1 || pic == 2)
        g.setCellPicture(g.row(), g.col(), pic == 1 ? 2 : 1);
}

// Turns the trailing entry row into a data row and appends a new entry row. With 5 rows, row 4
// becomes data, the grid grows to 6 and row 5 is the new entry row. The grid must exist and have
// an entryRow slot.
void GridEditor::newEntryRow(int16_t index, bool checksNo)
{
    platform::FlexGrid& g = *grid(index);
    g.setTextMatrix(g.rows() - 1, 0, QString());
    g.setRows(g.rows() + 1);
    m_st.entryRow[size_t(index)] = true;
    MakeNummer(false);
    if (checksNo) {
        // After the growth the former entry row is the last but one. Its check columns start as
        // unchecked rather than without a picture, since toggleCheckPicture would ignore an empty
        // cell.
        const int row = g.rows() - 2;
        for (int c = 1; c < g.cols(); ++c) {
            const auto def = columnDef(index, c);
            if (def && def->HxMode == kCheck) {
                g.setCellPictureAlignment(row, c, platform::PictureAlignment::CenterCenter);
                g.setCellPicture(row, c, 2);
            }
        }
    }
}

void GridEditor::grdScroll_Click(int16_t Index)
{
    platform::FlexGrid& g = gridOrThrow(Index);
    if (g.mouseCol() == 0 || g.mouseRow() == 0 || g.col() == 0)
        return;
    const auto s = columnDef(Index, g.col());
    if (s && s->HxMode == kCheck) {
        // Only the trailing entry row grows the grid; the last data row of
        // a grid without one toggles like any other.
        if (g.row() == g.rows() - 1 && m_st.entryRow[size_t(Index)]) {
            // Row and column are kept before the grid grows: with 5 rows the check goes into row
            // 4, although rows() - 1 is 5 afterwards.
            const int checked = g.rows() - 1;
            const int checkedCol = g.col();
            newEntryRow(Index, false);
            g.setCellPictureAlignment(checked, checkedCol, platform::PictureAlignment::CenterCenter);
            g.setCellPicture(checked, checkedCol, 1);
            // HasAppendRow is asked again after the append, and the new row is dropped when it
            // says no. The last row is therefore worked out only after this step.
            if (!HasAppendRow(Index))
                dropEntryRow(Index);
            g.setRow(g.rows() - 1);
            takeFocus(GridFocus::Grid, Index);
            return;
        }
        const int16_t pic = g.cellPicture(g.row(), g.col());
        if (pic == 1 || pic == 2) {
            g.setRow(g.row());
            g.setCol(g.col());
            toggleCheckPicture(g);
            return;
        }
    }
    // A check column whose picture is 1 or 2 has already returned above, so no cell is toggled
    // twice by one click.
    if (isPsaCheckRow(Index, g.row()))
        toggleCheckPicture(g);
}

void GridEditor::grdScroll_DblClick(int16_t Index)
{
    try {
        if (!HasAppendRow(Index))
            return;
        platform::FlexGrid& g = gridOrThrow(Index);
        // A double-click in the header row sorts by the current column, through the host's dialog
        // if it has one. Other places save, except in m_bBerichtModus or without a save hook.
        if (g.mouseRow() == 0 && g.mouseCol() > 0) {
            m_hooks.sortDialog ? m_hooks.sortDialog(Index, int16_t(g.col())) : SortGrid(Index, int16_t(g.col()));
        } else if (!m_st.m_bBerichtModus && m_hooks.save) {
            m_hooks.save();
        }
    } catch (...) {
    }
}

int GridEditor::grdScroll_Compare(int16_t, const QString& text1, const QString& text2) const
{
    // A total order, so that the sort is well defined: numbers first in
    // the chosen direction, then the other texts in their old order.
    const QString sign = common::MessModule::LocaleInfo(14);
    // Points are replaced by the locale's sign before the numeric test, so that a text such as
    // "2.5" is also recognised and compared as a number where the locale writes a comma.
    QString a = text1, b = text2;
    a.replace(u'.', sign);
    b.replace(u'.', sign);
    const bool na = vb::IsNumeric(a), nb = vb::IsNumeric(b);
    if (!na || !nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const double x = vb::parseLocaleNumber(a).value_or(0), y = vb::parseLocaleNumber(b).value_or(0);
    const int cmp = x > y ? 1 : (x < y ? -1 : 0);
    // The direction affects numbers only: 2 against 10 gives -1 ascending and 1 descending, while
    // a number stays ahead of other text both ways.
    return m_sortDescending ? -cmp : cmp;
}

void GridEditor::grdScroll_SelChange(int16_t Index)
{
    platform::FlexGrid* gp = grid(Index);
    if (!gp || IsUpdating() || !gp->visible())
        return;
    platform::FlexGrid& g = *gp;
    step([&] {
        if (g.col() != g.colSel()) {
            m_st.editor.visible = false;
            m_st.btnButt.visible = false;
        }
    });
    bool measured = false;
    step([&] {
        for (const char* sym : {"ist1", "ist2"}) {
            // The answer to the event is read from this field. Resetting it to -1 for each symbol
            // keeps an unanswered query from matching the column found by the one before.
            m_fields.m_iGridSpalteNr = -1;
            Args a{Variant(int16_t(0)), Variant(m_st.m_nAktGrid), Variant(QString::fromLatin1(sym)), Variant(int16_t(2))};
            m_control.raise(events::GridSpalteSym, a);
            m_st.m_nAktGrid = a[1].toInteger();
            if (m_fields.m_iGridSpalteNr == g.col())
                measured = true;
        }
    });
    auto undo = [&] {
        g.setRow(m_st.m_nSelRow);
        g.setCol(m_st.m_nSelCol);
    };
    step([&] {
        // Undoes the selection of a whole column, from row 1 to the last, unless it is column 3 or
        // one of the two found above. With only 2 rows a single cell would look like a full
        // column, hence the test for more than 2.
        if (g.row() == 1 && g.rowSel() == g.rows() - 1 && g.rows() > 2 && g.col() != 3 && !measured)
            undo();
    });
    step([&] {
        Args a{Variant(int16_t(g.col())), Variant(Index), Variant(QString()), Variant(int16_t(1))};
        m_control.raise(events::GridSpalteSym, a);
    });
    step([&] {
        // A selection across columns is kept only if it starts in column 1 or runs to the last
        // one. With 10 columns, 2 to 5 is undone and 2 to 9 stays.
        if (g.col() != g.colSel() && g.col() != 1 && g.colSel() != g.cols() - 1)
            undo();
    });
    // Taken after a possible undo, so these fields hold the cell to which the next refused
    // selection returns.
    m_st.m_nSelRow = int16_t(g.row());
    m_st.m_nSelCol = int16_t(g.col());
}

void GridEditor::grdScroll_Scroll(int16_t)
{
    // The editor was placed at fixed coordinates over a cell; once the grid scrolls, that cell is
    // somewhere else, so the editor is hidden instead of hanging over a wrong one.
    m_st.editor.visible = false;
    m_st.btnButt.visible = false;
}

void GridEditor::cmdEnter_Click()
{
    // The button acts as the Enter key of the cell editor, but only if the grid's editor had the
    // focus and no single field of the mask holds it.
    if (!m_control.fieldInput().editBoxFocus() && m_fields.m_bGridEditBoxFocus) {
        int16_t key = 13;
        EditBoxKeyDown(key, 0);
    }
}

}  // namespace zarp::mask
