// The mouse side of the grids and the loss of a grid's focus.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/vb/VbError.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;

// Marks the grid as clicked, picks a popup for button 2, then records the undo cell for whichever
// button was pressed. The cell is read after the popup hook returns, so a hook that moves the
// current cell also moves the undo position.
void GridEditor::grdScroll_MouseDown(int16_t Index, int16_t Button, int16_t, float, float)
{
    m_st.m_bGridClicked = true;
    platform::FlexGrid* gp = grid(Index);
    if (Button == 2) {
        step([&] {
            GridPopup which = GridPopup::Kontext;
            if (m_fields.m_bNormSpalte) {
                which = GridPopup::Norm;
            } else if (Index == 1 && m_fields.m_bBewertungSpalte && m_st.m_bAutoVergleich) {
                which = GridPopup::AutoVergleich;
            } else {
                // Only this branch makes the clicked grid the current one; the other two popups
                // leave m_nAktGrid as it was.
                m_st.m_nAktGrid = Index;
                RowMenuState& menu = m_st.rowMenu;
                // With cols() at 6, column 1 must be current and the selection must reach column
                // 5.
                const bool wholeRows = gp && gp->col() == 1 && gp->colSel() == gp->cols() - 1;
                menu.enabled[1] = menu.enabled[2] = wholeRows;
                menu.enabled[3] = m_st.m_bRowsCopied;
                if (m_fields.m_bMessWertErfassung)
                    for (int i = 8; i <= 15; ++i)
                        menu.visible[size_t(i)] = false;
            }
            m_st.lastPopup = which;
            if (m_hooks.popup)
                m_hooks.popup(which, Index);
        });
    }
    step([&] {
        if (gp) {
            m_st.m_nUndoRow = int16_t(gp->row());
            m_st.m_nUndoCol = int16_t(gp->col());
        }
    });
}

void GridEditor::grdScroll_MouseMove(int16_t Index, int16_t, int16_t, float, float)
{
    // A move that arrives while another is being handled is dropped. This return must not clear
    // the flag, which belongs to the outer call.
    if (m_st.m_bInMouseMove)
        return;
    m_st.m_bInMouseMove = true;
    try {
        platform::FlexGrid& g = gridOrThrow(Index);
        const int mouseRow = g.mouseRow(), mouseCol = g.mouseCol();
        // The sum is a 16-bit number: a grid wider than 32767 twips
        // overflows here and the rest of the handler does not run.
        int32_t sum = 0;
        for (int c = 1; c < g.cols(); ++c) {
            const auto def = columnDef(Index, c);
            // Widths are raised before they are summed: with a minimum of 300, a visible column of
            // 120 counts as 300. Columns without a definition or not marked visible keep their
            // width.
            if (m_st.m_nGridMinColWidth > 0 && g.colWidth(c) < m_st.m_nGridMinColWidth && def && def->Visible)
                g.setColWidth(c, m_st.m_nGridMinColWidth);
            sum += g.colWidth(c);
            if (sum > 32767)
                throw vb::VbError::overflow();
        }
        int16_t& seen = m_st.m_aColWidthSum[size_t(Index)];
        if (sum != seen) {
            // -1 means that no sum is stored yet, so the first pass only records it. A later
            // change, say 5000 to 5200, hides the editor and the button.
            if (seen != -1) {
                m_st.editor.visible = false;
                m_st.btnButt.visible = false;
            }
            seen = int16_t(sum);
        }
        if (mouseCol > 0) {
            const auto def = columnDef(Index, mouseCol);
            const bool onCheck = (mouseRow > 0 && mouseRow < g.rows() && def && def->HxMode == HxModes::Check) || isPsaCheckRow(Index, mouseRow);
            g.setMousePointer(onCheck ? 99 : 0);
        }
    } catch (const vb::VbError& e) {
        // Both handlers clear the flag; left set, it would make the guard above drop every later
        // move.
        m_st.m_bInMouseMove = false;
        Module1::WriteStartLog(Variant(QStringLiteral("Grid MouseMove Fehler:") + e.description()));
        return;
    } catch (...) {
        m_st.m_bInMouseMove = false;
        Module1::WriteStartLog(Variant(QStringLiteral("Grid MouseMove Fehler:")));
        return;
    }
    m_st.m_bInMouseMove = false;
}

void GridEditor::grdScroll_LostFocus(int16_t Index)
{
    m_fields.changef7grid = false;
    // The control that takes the focus decides what stays visible.
    step([&] {
        // These returns leave only the lambda; the rest of the handler still runs.
        const GridFocus active = m_st.focus;
        if (active == GridFocus::None)
            return;
        if (active != GridFocus::Editor)
            m_st.editor.visible = false;
        if (active != GridFocus::EvaluationButton && active != GridFocus::Editor)
            m_st.btnButt.visible = false;
    });
    platform::FlexGrid* gp = grid(Index);
    if (!gp || gp->rows() < 2)
        return;
    platform::FlexGrid& g = *gp;
    step([&] {
        // Row 3 gives 0xFFFFFF, row 4 gives 0xF6F6F6.
        if (g.row() > 0)
            g.setBackColorSel(g.row() % 2 == 1 ? 0xFFFFFF : 0xF6F6F6);
    });
    step([&] {
        // Depends on the first step having settled the editor's visibility. The column is reported
        // one lower, so grid column 3 goes out as 2.
        if (!m_st.editor.visible && !m_fields.m_bMUX) {
            raiseAktCol(int16_t(g.col() - 1));
            raiseSendScrollStr();
        }
    });
    step([&] { g.setForeColorSel(0); });
    m_st.m_bEditorDown = false;
    m_fields.m_bGridEditBoxFocus = false;
}

}  // namespace zarp::mask
