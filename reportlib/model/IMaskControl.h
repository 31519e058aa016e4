#pragma once

#include "platform/text/CompactText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace zarp::model {

/// The mask control (Menue) as the open report and the report-type switch
/// see it: the members they call, with the mask control's own names. The
/// report control adapts the real control (reached late-bound by dispatch
/// id) to this; tests record the calls.
class IMaskControl {
public:
    virtual ~IMaskControl() = default;

    // --- mask builder ---

    /// Visibility on the report control's surface.
    virtual bool Visible() const = 0;
    virtual void setVisible(bool bVisible) = 0;
    /// Unloads all fields, grids and field definitions: a new mask starts.
    virtual bool ClearMask() = 0;
    /// One header field definition: the text of a POSI= line behind "POSI=".
    virtual void AddMaskPos(const QString& sStr) = 0;
    /// Creates the controls of all header fields given so far, grids included.
    virtual void CreateFields() = 0;
    /// Places the created fields on their pages and shows page 1.
    virtual void ArrangeFields() = 0;
    /// The tab pages ("^"-separated list of a SEITEN= line).
    virtual void SetPages(const QString& sPages) = 0;
    /// Mask name, also the application name of the mask's per-user settings.
    virtual void setMaskenName(const QString& sName) = 0;
    /// Horizontal raster of automatic field placement (twips).
    virtual void setFeldTabStop(int16_t nTabStop) = 0;

    // --- grids ---

    /// With bLast false adds the column line sStr (a whole "POSI=" line) to
    /// grid nIndex; with bLast true finishes grid nIndex.
    virtual void AddScrollData(int16_t nIndex, const QString& sStr, bool bLast) = 0;
    /// Grid check mode (1 for the report types that check all grids).
    virtual void setGridModeAlle(int16_t nMode) = 0;
    /// Scroll-range name of grid nGrid: the form sheets select their grid
    /// geometry by it. An unknown grid is a failure of the call.
    virtual QString GetGridScrollName(int16_t nGrid) const = 0;
    /// Writes sStr into a cell of grid nGrid without events, focus or change
    /// mark; nothing for a grid, row or column that is not there.
    virtual void FillScrollCell(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sStr) = 0;

    // --- data strings, previous entries, locks ---

    /// Symbols of all header fields, each followed by "^".
    virtual QString SymString() const = 0;
    /// Column symbols of grid nnr, each followed by "^".
    virtual QString ScrollSymString(int16_t nnr) const = 0;
    /// Public field m_sBerichtstyp: the report-type key of the loaded report.
    virtual void set_m_sBerichtstyp(const QString& sTyp) = 0;
    /// Public field m_sF2pfad: base folder of the previous-entry file.
    virtual void set_m_sF2pfad(const QString& sPfad) = 0;
    /// Loads the previous-entry values of the report type when they exist.
    virtual void SetF2Feld() = 0;
    /// Adds lock area sKey (a number as text) named sStr to the SECURITY
    /// button's menu when the number is above the menu's entry count.
    virtual void AddSecurityToolBar(const QString& sStr, const QString& sKey) = 0;
    // --- report data (the report file reader) ---

    /// Toolbar button set of mode n (0 to 8 or 11); 4 before a file is read.
    virtual void setToolmode(int16_t nMode) = 0;
    /// Fills the header fields from the "^" list in the mask's field order.
    virtual void AddData(const QString& sStr) = 0;
    /// Public field m_bBerichtOpen: a report is open.
    virtual void set_m_bBerichtOpen(bool bOpen) = 0;
    /// The report identifier.
    virtual void SetID(const QString& sId) = 0;
    /// Appends the "^" row sStr (grid column order) to grid nIndex.
    virtual void AddScroll(int16_t nIndex, const QString& sStr) = 0;
    /// AddScroll of each line of rows in their order, as the report keeps
    /// them: a mask that takes them at once gets them in one call.
    virtual void AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows)
    {
        for (const platform::CompactText& row : rows)
            AddScroll(nIndex, row.toString());
    }
    /// Shows or hides grid nIndex.
    virtual void GridEnable(int16_t nIndex, bool bVisi) = 0;
    /// Empties grid nIndex.
    virtual void ClearGrid(int16_t nIndex) = 0;
    /// The header values joined by "^" (MakeDataString).
    virtual QString MakeDataString() const = 0;
    /// Marks the mask changed (or not).
    virtual void setChangeMode(bool bChange) = 0;
    /// Shows the selected mask page again.
    virtual void tabStrip_Click() = 0;
    /// Writes sValue into row nRow of the grid that has column sSuchSym.
    virtual void CheckOtherGridAutoValue(const QString& sValue, const QString& sSuchSym, int16_t nRow, int16_t nAktRow) = 0;
    /// Public field m_bRightsFlag: field rights are applied.
    virtual bool m_bRightsFlag() const = 0;
    /// The fields of lock area iIndex become read-only.
    virtual void TeilSperrung(int16_t iIndex) = 0;
    /// Image and pressed state of the lock button only.
    virtual void setToolbarSperr(bool bSperr) = 0;
    /// Enables or disables the toolbar button with key sTool.
    virtual void ToolEnable(const QString& sTool, bool bEnable) = 0;
    /// The report is locked: lock button pressed, edit buttons disabled.
    /// Enables or disables the whole control (long form paginations switch it
    /// off meanwhile); a mask without that ability ignores it.
    virtual void setControl_Enabled(bool /*bEnabled*/) {}
    virtual void setGesperrt(bool bGesperrt) = 0;
};

}  // namespace zarp::model
