// The keyboard of a grid that has the focus: function keys, command keys
// and Ctrl shortcuts (KeyDown), clipboard keys, check cells, the numeric
// filter and the first typed character that opens the cell editor (KeyPress).
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"

#include <cmath>

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {
// Key codes of the keyboard handlers.
constexpr int16_t kBack = 8, kEnter = 13, kCtrl = 17, kEsc = 27, kPageUp = 33, kPageDown = 34, kDelete = 46;
constexpr int16_t kF2 = 113, kF3 = 114, kF7 = 118, kF8 = 119;
constexpr int16_t kKeyC = 67, kKeyV = 86, kKeyX = 88;
// Compared for equality, so Ctrl together with Shift or Alt does not count as a command key.
constexpr int16_t kShiftCtrl = 2;
}  // namespace

// KeyCode is also the answer to the caller: 0 means the key is used up, any other value leaves it
// to the grid. The gauge code depends on this: it passes 40, finds it unchanged and then moves the
// row down itself.
void GridEditor::grdScroll_KeyDown(int16_t Index, int16_t& KeyCode, int16_t Shift)
{
    platform::FlexGrid* gp = grid(Index);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    // The cell is fixed at the start, so the steps below keep working on it even if a hook or an
    // event moves the current cell.
    const int row = g.row(), col = g.col();

    // In m_bNav mode only Delete, Backspace and Enter do something here; the return at the end of
    // the block keeps the function keys, Esc and the Ctrl commands from being reached.
    if (m_fields.m_bNav) {
        if (KeyCode == kDelete || KeyCode == kBack) {
            // An empty cell is skipped, so deleting twice raises the events once and does not set
            // m_bGridChange again.
            if (row > 0 && col > 0 && !g.textMatrix(row, col).isEmpty()) {
                step([&] {
                    g.setTextMatrix(row, col, QString());
                    m_st.editor.text.clear();
                });
                m_fields.m_bGridChange = true;
                step([&] { raiseAktCol(int16_t(col - 1)); });
                step([&] { raiseSendScrollStr(); });
                step([&] { raiseFocusCell(Index, int16_t(row), int16_t(col)); });
            }
        } else if (KeyCode == kEnter) {
            // A step past the last row or column is refused by the grid:
            // the cursor stays where the first move put it.
            step([&] {
                // With m_iNavTyp 0 Enter goes across and then to the next row: in a grid of 4
                // columns, row 2, column 3 leads to row 3, column 1. Any other value goes down and
                // then to the top of the next column.
                if (m_fields.m_iNavTyp == 0) {
                    if (col < g.cols() - 1) {
                        g.setCol(col + 1);
                    } else {
                        g.setCol(1);
                        g.setRow(row + 1);
                    }
                } else {
                    if (row < g.rows() - 1) {
                        g.setRow(row + 1);
                    } else {
                        g.setRow(1);
                        g.setCol(col + 1);
                    }
                }
            });
            KeyCode = 0;
            step([&] { takeFocus(GridFocus::Grid, Index); });
        }
        return;
    }

    // The Ctrl key alone also arrives with this Shift value; it is left out so that merely holding
    // it does not run a command.
    if (Shift == kShiftCtrl && KeyCode != kCtrl) {
        step([&] {
            if (m_hooks.ctrlKeyCommand)
                m_hooks.ctrlKeyCommand(KeyCode);
        });
        step([&] { takeFocus(GridFocus::Grid, Index); });
        // C, V and X stay alive because the clipboard work is done in KeyPress, which sees them as
        // the characters 3, 22 and 24. Other Ctrl keys end here.
        if (KeyCode != kKeyC && KeyCode != kKeyV && KeyCode != kKeyX)
            KeyCode = 0;
        return;
    }
    switch (KeyCode) {
    case kEsc:
        step([&] {
            if (m_hooks.quit)
                m_hooks.quit();
        });
        KeyCode = 0;
        return;
    case kEnter:
        // KeyPress swallows the character afterwards.
        step([&] {
            if (m_hooks.save)
                m_hooks.save();
        });
        return;
    case kPageUp:
    case kPageDown:
        step([&] {
            // The direction is 1 for Page Up and -1 for Page Down.
            if (m_hooks.focusNextPosi)
                m_hooks.focusNextPosi(Index, KeyCode == kPageUp ? 1 : -1);
        });
        return;
    case kF8:
        step([&] {
            m_st.editor.visible = true;
            m_st.editor.text = g.textMatrix(row, col);
            m_st.editor.selStart = 1;
            // The dialog's text goes into this cell, not the one edited last.
            m_st.m_nEditRow = int16_t(row);
            m_st.m_nEditCol = int16_t(col);
            if (m_hooks.showSonderzeichen)
                m_hooks.showSonderzeichen();
        });
        step([&] { takeFocus(GridFocus::Grid, m_st.m_nAktGrid); });
        return;
    case kF3:
        step([&] {
            // F3 keeps the text before clearing the cell, so that F2 can bring it back. There is
            // one such place only: the next F3 or typed character overwrites it.
            m_st.m_sUndoText = g.textMatrix(row, col);
            m_st.m_nUndoRow = int16_t(row);
            m_st.m_nUndoCol = int16_t(col);
            g.setTextMatrix(row, col, QString());
            m_st.editor.text = g.textMatrix(row, col);
        });
        step([&] { raiseFocusCell(Index, int16_t(row), int16_t(col)); });
        return;
    case kF2: {
        // Row and column 0 are headers and so serve as the mark for nothing to undo. An empty kept
        // text counts as nothing too, and F2 then fills the cell from GetGridListItem.
        const bool haveUndo = !m_st.m_sUndoText.isEmpty() && m_st.m_nUndoRow != 0 && m_st.m_nUndoCol != 0;
        if (haveUndo) {
            step([&] { g.setTextMatrix(m_st.m_nUndoRow, m_st.m_nUndoCol, m_st.m_sUndoText); });
            // The editor shows the current cell, which need not be the one just restored, so its
            // text is read again from the grid.
            step([&] { m_st.editor.text = g.textMatrix(g.row(), g.col()); });
            // Clearing the kept text makes undo work once: a second F2 takes the other branch and
            // fetches the list entry.
            m_st.m_sUndoText.clear();
            m_st.m_nUndoRow = 0;
            m_st.m_nUndoCol = 0;
        } else {
            step([&] { g.setTextMatrix(row, col, GetGridListItem(Index, int16_t(col))); });
            step([&] { m_st.editor.text = g.textMatrix(row, col); });
            step([&] { raiseFocusCell(Index, int16_t(row), int16_t(col)); });
        }
        return;
    }
    case kF7:
        step([&] {
            // The key stands for a click on the button, so it does nothing while the button is
            // hidden, as placeEditor leaves it for columns without one.
            if (m_st.btnButt.visible)
                m_hooks.evaluationButton ? m_hooks.evaluationButton() : btnButt_Click();
        });
        return;
    case kDelete:
        if (row > 0 && col > 0) {
            step([&] {
                g.setTextMatrix(row, col, QString());
                m_st.editor.text.clear();
            });
            step([&] { raiseFocusCell(Index, int16_t(row), int16_t(col)); });
        }
        return;
    default:
        // F9..F12, the arrow keys and the rest are the grid's own.
        return;
    }
}

void GridEditor::grdScroll_KeyPress(int16_t Index, int16_t& KeyAscii)
{
    platform::FlexGrid* gp = grid(Index);
    if (!gp)
        return;
    platform::FlexGrid& g = *gp;
    // Enter has already saved in KeyDown. As 0 it falls under the control characters below and
    // does not open the editor.
    if (KeyAscii == 13)
        KeyAscii = 0;
    const int row = g.row(), col = g.col();
    // The cell's text is kept before anything below changes it, so F2 can restore what stood there
    // before typing, cutting or a paste.
    step([&] {
        m_st.m_sUndoText = g.textMatrix(row, col);
        m_st.m_nUndoRow = int16_t(row);
        m_st.m_nUndoCol = int16_t(col);
        m_st.m_nAktRow = int16_t(row);
        m_st.m_nAktCol = int16_t(col);
    });
    step([&] {
        if (KeyAscii == 3) {
            // Without a clipboard hook the text goes to m_ownClipboard, from which the paste below
            // then reads. The cast to void gives both branches of the conditional the same type.
            m_hooks.setClipboard ? m_hooks.setClipboard(g.textMatrix(row, col)) : void(m_ownClipboard = g.textMatrix(row, col));
        } else if (KeyAscii == 22) {
            // A paste fills the editor only; the grid cell is not written here.
            m_st.editor.text = m_hooks.clipboard ? m_hooks.clipboard() : m_ownClipboard;
        } else if (KeyAscii == 24) {
            m_hooks.setClipboard ? m_hooks.setClipboard(g.textMatrix(row, col)) : void(m_ownClipboard = g.textMatrix(row, col));
            g.setTextMatrix(row, col, QString());
            m_st.editor.text.clear();
        }
    });

    // Once set, the editor stays closed for this key, whichever character it was: check cells take
    // the space bar and nothing else.
    bool checkCell = false;
    step([&] {
        const auto def = columnDef(Index, col);
        if (col >= 1 && def && def->HxMode == HxModes::Check) {
            checkCell = true;
            if (HasAppendRow(Index) && KeyAscii == 32) {
                if (row == g.rows() - 1 && m_st.entryRow[size_t(Index)]) {
                    // The same path as a click on the entry row. The row number was read before
                    // the growth, so the check lands in the row that has just become data, and the
                    // cursor then goes to the last row.
                    newEntryRow(Index, false);
                    g.setCellPictureAlignment(row, col, platform::PictureAlignment::CenterCenter);
                    g.setCellPicture(row, col, 1);
                    if (!HasAppendRow(Index))
                        dropEntryRow(Index);
                    g.setRow(g.rows() - 1);
                    takeFocus(GridFocus::Grid, Index);
                } else {
                    toggleCheckPicture(g);
                }
            }
        }
    });
    if (!checkCell && isPsaCheckRow(Index, row)) {
        checkCell = true;
        if (KeyAscii == 32)
            step([&] { toggleCheckPicture(g); });
    }
    // Characters up to 31 are control characters, among them the clipboard keys handled above, and
    // must not start an edit.
    if (checkCell || m_st.m_bEditBoxOff || KeyAscii <= 31)
        return;

    if (m_st.m_sAktHxTyp == QLatin1String("G")) {
        // A true result means the character is refused; it is set to 0 and the cell and editor
        // stay unchanged.
        if (Module1::FilterNumericKey(KeyAscii)) {
            KeyAscii = 0;
            return;
        }
    }
    const GridPlacement at = m_hooks.placement ? m_hooks.placement(Index) : GridPlacement{};
    const MaskBuilderState& mask = m_control.maskState();
    step([&] {
        // A space typed in the entry row makes it a data row with its check columns unchecked. The
        // current row does not move, so the editor opens in the row that was just converted.
        if (HasAppendRow(Index) && KeyAscii == 32 && g.row() == g.rows() - 1 && m_st.entryRow[size_t(Index)]) {
            newEntryRow(Index, true);
            if (!HasAppendRow(Index))
                dropEntryRow(Index);
            m_st.editor.left = at.pageLeft + at.left + g.cellLeft() - int32_t(mask.m_sngPixelX);
        }
    });
    if (!m_st.editor.enabled)
        return;
    step([&] {
        // The position is worked out afresh from the current cell, as in placeEditor, because
        // appending a row may have changed where the cell is.
        const int32_t x = int32_t(std::lround(double(at.left) + at.pageLeft + g.cellLeft()));
        const int32_t y = int32_t(std::lround(double(at.top) + at.pageTop + g.cellTop()));
        const auto def = columnDef(Index, g.col());
        m_st.editor.left = x - int32_t(mask.m_sngPixelX);
        m_st.editor.top = y - int32_t(mask.m_sngPixelY);
        m_st.editor.height = g.cellHeight();
        m_st.editor.width = def && def->EinMode == 6 ? g.cellWidth() - 200 : g.cellWidth();
    });
    step([&] {
        m_st.editor.visible = true;
        m_st.editor.text = QString(QChar(ushort(KeyAscii)));
        // Puts the caret behind the one character already there, so the next one typed follows it.
        m_st.editor.selStart = 1;
        // The start of the edit is recorded with the old cell text; this has to come before the
        // next line, which overwrites that text with the typed character.
        m_st.m_editStart = {Index, int16_t(g.row()), int16_t(g.col()), g.textMatrix(g.row(), g.col())};
        g.setTextMatrix(g.row(), g.col(), m_st.editor.text);
        takeFocus(GridFocus::Editor);
    });
    // The first character is the editor's first change: evaluation words
    // and the date points apply to it as to every later one.
    if (m_st.editor.visible) {
        // The widget gives the editor its focus later: the cell it writes
        // into is this one already.
        m_st.m_nEditRow = int16_t(g.row());
        m_st.m_nEditCol = int16_t(g.col());
        step([&] { EditBoxChange(m_st.editor.text); });
    }
}

}  // namespace zarp::mask
