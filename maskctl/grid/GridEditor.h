#pragma once

#include "maskctl/mask/DatagridEin.h"
#include "platform/com/MemberTable.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::com {
class ComObject;
}

namespace zarp::mask {

class Menue;

/// Values of the grid editor that a host reads and writes directly (each a
/// property pair of the control). They start at 0, false or "" except the
/// two gauge-server settings, which start-up reads.
struct GridHostFields {
    QString m_sStecker;
    QString m_sKanal;
    bool m_bNav = false;
    int16_t m_iAnzahlMerkmal = 0;
    int16_t m_iNavTyp = 0;
    int16_t m_iCheckMode = 0;
    bool m_bSevenMode = false;
    bool m_bVollBild = false;
    bool m_bGridChange = false;
    int16_t nCol = 0;
    bool m_bMessWertErfassung = false;
    int16_t m_iGridSpalteNr = 0;  ///< the host's answer to GridSpalteSym
    QString m_sNormTrans;
    bool m_bNormSpalte = false;
    bool m_bBewertungSpalte = false;
    bool m_bCADMode = false;
    bool m_bMUX = false;
    bool m_bGridEditBoxFocus = false;
    /// A grid cell is current (set by row and column changes, cleared when a grid loses the focus).
    bool changef7grid = false;
};

/// What the grid editor keeps: the grid definitions, the current entry row
/// and selection, the cell editor's state, tolerance lines and the gauge server.
struct GridEditorState {
    GridEditorState() { m_aColWidthSum.fill(-1); }

    std::array<std::shared_ptr<DatagridEin>, 201> m_aGridDef;
    int16_t m_nAnzGrid = 0;
    /// Per grid the column-width sum seen at the last mouse move; -1 until then.
    std::array<int16_t, 201> m_aColWidthSum{};
    std::vector<QString> m_aTolZeilen;
    int16_t m_nEnterRow = -1;
    int16_t m_nSelRow = 1, m_nSelCol = 1;
    int16_t m_nGridMinColWidth = 0;
    bool m_bEditBoxOff = false;
    bool m_bEditBoxVisible = false;
    std::shared_ptr<com::ComObject> m_Valdex;  ///< gauge server; null without one
    /// The mask's busy counter (BeginUpdate / EndUpdate).
    int16_t m_nUpdate = 0;
};

/// The grid editor of the mask control: the characteristic grids, their
/// definitions and cells, the cell editor, keys, mouse and focus, column
/// transfer, tolerance answers and the gauge server.
class GridEditor {
public:
    explicit GridEditor(Menue& control);

    /// The rows of the members it implements, for the control's table.
    static com::RowList memberRows();

    GridHostFields& fields() { return m_fields; }
    const GridHostFields& fields() const { return m_fields; }
    const GridEditorState& state() const { return m_st; }

    /// Its share of the control's start-up: the gauge-server settings.
    void initialize();
    /// Drops every grid definition before a new mask and hides the cell
    /// editor; returns how many grid controls went with them.
    int32_t unloadGrids();
    /// Its share of the shutdown.
    void release();

    /// Switches the cell editor off for the rest of the instance's life.
    void vollbild();
    int16_t GridMinColWidth() const { return m_st.m_nGridMinColWidth; }
    void setGridMinColWidth(int16_t value) { m_st.m_nGridMinColWidth = value; }
    void setGridModeSeven(bool value) { m_fields.m_bSevenMode = value; }
    void setGridModeAlle(int16_t value) { m_fields.m_iCheckMode = value; }

    /// Counts one more grid definition of the mask and gives it an empty
    /// definition record; returns its grid number. Definitions beyond grid
    /// 200 are ignored: 0, and the count stays at 200.
    int16_t addGridDefinition();
    int16_t gridCount() const { return m_st.m_nAnzGrid; }

    /// The busy counter: while it is above 0, tab clicks, focus moves to
    /// fields and the grids' row handling do nothing.
    void BeginUpdate() { ++m_st.m_nUpdate; }
    void EndUpdate() { m_st.m_nUpdate = int16_t(std::max(m_st.m_nUpdate - 1, 0)); }
    bool IsUpdating() const { return m_st.m_nUpdate > 0; }

    /// Asks the host for the column of a symbol: -1 when no host answers.
    int16_t askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode);

private:
    Menue& m_control;
    GridHostFields m_fields;
    GridEditorState m_st;
};

}  // namespace zarp::mask
