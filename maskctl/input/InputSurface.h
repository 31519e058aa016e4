#pragma once

#include "maskctl/mask/DatagridEin.h"
#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/Feld.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::mask {

class Menue;

/// What field input reaches of the parts it does not own: the live header
/// fields and definitions (mask builder), the grids' rows (grid editor) and
/// the page and focus handling of the surface. Field input asks through
/// this alone, so that tests can give it a mask of their own and the
/// clearing and hand-over rules are tested without widgets.
///
/// Grid rows and columns count from 0: row 0 is the caption row and column
/// 0 the row header; data rows are 1 .. rows - 1 (the last one may be the
/// grid's entry row, see hasAppendRow).
class InputSurface {
public:
    virtual ~InputSurface() = default;

    // --- header fields and definitions ---
    /// m_nAnzFeld; fields are 1 .. fieldCount().
    virtual int16_t fieldCount() const = 0;
    /// Field k, or null when it was never made.
    virtual Feld* field(int16_t k) const = 0;
    /// m_nAnzPosi; definitions are 0 .. definitionCount() - 1.
    virtual int16_t definitionCount() const = 0;
    /// Definition d (also the field definition named by Feld::element), or null.
    virtual EinPosi* definition(int16_t d) const = 0;
    /// m_nAktSeite.
    virtual int16_t currentPage() const = 0;

    // --- grids ---
    /// m_nAnzGrid; grids are 1 .. gridCount().
    virtual int16_t gridCount() const = 0;
    virtual std::shared_ptr<DatagridEin> gridDefinition(int16_t grid) const = 0;
    /// MaxRows of the definition line the grid was made from ("" none).
    virtual QString gridMaxRows(int16_t grid) const = 0;
    virtual int32_t rows(int16_t grid) const = 0;
    virtual int32_t cols(int16_t grid) const = 0;
    virtual QString cellText(int16_t grid, int32_t row, int32_t col) const = 0;
    /// Whether the cell shows the yes picture of a check column; nothing
    /// when the picture cannot be read. Reading moves no current cell and
    /// raises no row or column change.
    virtual std::optional<bool> cellShowsYes(int16_t grid, int32_t row, int32_t col) const = 0;
    /// The grid keeps a trailing entry row (HasAppendRow).
    virtual bool hasAppendRow(int16_t grid) const = 0;
    /// Empties a grid (ClearGrid).
    virtual void clearGrid(int16_t grid) = 0;
    /// Appends a row string to a grid (AddScroll).
    virtual void addScroll(int16_t grid, const QString& row, const QString& sym) = 0;
    /// Numbers the rows of a grid (MakeNummer(True) for it), hidden while it runs.
    virtual void numberRows(int16_t grid) = 0;
    /// The busy counter around rebuilds (BeginUpdate, EndUpdate).
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    /// Hides the grids' cell editor and evaluation button (picEditBox, btnButt).
    virtual void hideCellEditor() = 0;
    /// m_nAktGrid, the grid that has the focus.
    virtual int16_t currentGrid() const = 0;
    virtual void setCurrentGrid(int16_t grid) = 0;
    /// The grid and row that the row change recorded last (m_nAktRowGrid, m_nAktRow).
    virtual int16_t lastRowGrid() const = 0;
    virtual int32_t lastRow() const = 0;
    /// Automatic comparison is available (m_bAutoVergleich).
    virtual bool autoVergleich() const = 0;
    /// Gives the focus back to the current grid.
    virtual void focusCurrentGrid() = 0;

    // --- pages, focus and texts ---
    /// FocusFirstField(-1).
    virtual void focusFirstField() = 0;
    /// Selects the first tab when the tab strip is visible (showing page 1).
    virtual void selectFirstTab() = 0;
    /// Lets pending window messages run.
    virtual void processEvents() = 0;
    /// Redraws a yes/no box for its value (ShowJaNeinBox(k, value, False)).
    virtual void showJaNeinBox(int16_t field, const QString& value) = 0;
    /// Refreshes every text in the current language (SetLanguage).
    virtual void refreshTexts() = 0;

    // --- focus, pages and boxes for the keys and buttons ---
    // Each has a plain default so that a surface adds what it can show.
    /// Gives field k the focus (its input control).
    virtual void focusField(int16_t k)
    {
        if (Feld* f = field(k))
            f->SetFocus();
    }
    /// Shows page p as a click on its tab does (nothing when it is shown).
    virtual void selectPage(int16_t) {}
    /// The caption of page p's tab as the user reads it, without its
    /// accelerator mark; empty when the mask shows no tabs.
    virtual QString pageCaption(int16_t) const { return {}; }
    /// The grid cell editor is moving down a row (m_bDownKey).
    virtual bool cellEditorMovingDown() const { return false; }
    /// The caret position in field k's box, nothing when unknown.
    virtual std::optional<int> caret(int16_t) const { return std::nullopt; }
    /// Inserts text at the caret of field k's box (the box then raises its Change).
    virtual void insertAtCaret(int16_t, const QString&) {}
    virtual void setCaret(int16_t, int) {}
    /// Scrolls the page so that field k is visible (ScrollFieldIntoView).
    virtual void scrollFieldIntoView(int16_t) {}
    /// The definition can take the focus (IstFokusPosi).
    virtual bool isFocusable(int16_t element) const
    {
        const EinPosi* p = definition(element);
        return p && !p->ReadOnly && !p->Block;
    }
    /// Page helpers: next/previous page, first/last field of the current page.
    virtual void selectNextPage() {}
    virtual void selectPrevPage() {}
    virtual void focusFirstFieldOfPage(int16_t) { focusFirstField(); }
    virtual void focusLastFieldOfPage(int16_t) {}
    /// The grids take measured values (m_bMessWertErfassung).
    virtual bool messWertErfassung() const { return false; }
    /// Focuses a grid cell (SetScrollCellFocus).
    virtual void setScrollCellFocus(int16_t, int32_t, int32_t) {}
    /// Grid n can take the focus from the header now (shown on this page).
    virtual bool gridTakesFocus(int16_t) const { return true; }
    /// Writes a grid cell.
    virtual void setCellText(int16_t, int32_t, int32_t, const QString&) {}
    /// The cell editor's row and column (m_nEditRow, m_nEditCol) and the
    /// current column of a grid.
    virtual int32_t editRow() const { return 0; }
    virtual int32_t editCol() const { return 0; }
    virtual int32_t currentCol(int16_t) const { return 0; }
    /// The grid cell remembered before its last change (m_sUndoText, m_nUndoRow, m_nUndoCol).
    struct UndoCell {
        QString text;
        int32_t row = 0;
        int32_t col = 0;
    };
    virtual UndoCell undoCell() const { return {}; }
    virtual void setUndoCell(const UndoCell&) {}
    /// Puts the current grid cell's text into the cell editor.
    virtual void refreshCellEditor() {}
    /// Arranges the current page again after its arranged marks were cleared.
    virtual void rearrangeCurrentPage() {}
    /// Enables the toolbar, tab strip, cell editor box, page area and frames,
    /// and every input field, calendar and catalog button and yes/no box with
    /// an empty tag (Control_Enabled).
    virtual void setControlsEnabled(bool) {}
    /// Yes/no box k: its picture number (0 none), back colour, enabled state.
    virtual void setBoxPicture(int16_t, int16_t) {}
    virtual void setBoxBackColor(int16_t, int32_t) {}
    virtual int32_t boxBackColor(int16_t) const { return -1; }
    virtual void setBoxEnabled(int16_t, bool) {}
    virtual void focusBox(int16_t) {}
    /// The special-character dialog for the grid cell editor (command key
    /// SONDER after a click into a grid; the cell editor runs it).
    virtual void sonderzeichenForCellEditor() {}
    /// Asks the gauge server for a value for the current cell (command key MUX).
    virtual void requestValdexValue() {}
    /// Screen position of field k's box, for dialogs placed beside it.
    virtual std::optional<QPoint> fieldScreenPos(int16_t) const { return std::nullopt; }
};

}  // namespace zarp::mask
