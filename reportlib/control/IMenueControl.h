#pragma once

#include <QString>

#include <cstdint>

namespace zarp::control {

/// The members of the mask control (Menue) that the report control itself
/// calls, beside those the open report calls (model::IMaskControl). The
/// adapter over the real control implements both; tests record the calls.
class IMenueControl {
public:
    virtual ~IMenueControl() = default;

    /// Stand-alone start mask: its quit command raises zarpwinappquit.
    virtual void setWinstart(bool bValue) = 0;
    /// Empties the fields, raising the mask's events.
    virtual void Clear() = 0;
    virtual void SetLanguage(int32_t nLangNr) = 0;
    /// Numbering, texts, page refresh and focus after a report was set up.
    virtual void Work() = 0;
    /// Runs a toolbar command by its key ("SAVE", "QUIT", ...).
    virtual void Kommando(const QString& sKey) = 0;
    /// Raises SaveMerk with the header data and the current grid row (MerkSave).
    virtual void MerkSave() = 0;
    /// Shows (true) or hides the toolbar.
    virtual void setToolbar(bool bValue) = 0;
    virtual void ToolVisible(const QString& sTool, bool bVisible) = 0;
    /// All input controls and the toolbar take input (true) or not.
    virtual void setControlEnabled(bool bEnabled) = 0;
    /// The whole mask read-only.
    virtual void setReadOnlyAll(bool bReadOnly) = 0;
    virtual void setIQS(bool bOn) = 0;
    virtual void setRUF(bool bOn) = 0;
    virtual void set_m_bRightsFlag(bool bOn) = 0;
    /// Asks the host for the write right of every field.
    virtual void CheckFieldRights() = 0;
    virtual void SetStartBatchFile(const QString& sFile) = 0;
    virtual void setMandant(const QString& sMandant) = 0;
    virtual void setMandantNull(const QString& sValue) = 0;
    virtual void setOKNOK(bool bOn) = 0;
    virtual void Toleranzen_Sichern(const QString& sStr) = 0;
    virtual void setGridMinColWidth(int16_t nWidth) = 0;
    /// The catalog key is pending in the grid editor.
    virtual bool changef7grid() const = 0;
    /// Index of the input field changed last.
    virtual int16_t changecell() const = 0;
    virtual void grdScroll_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift) = 0;
    virtual void txtEingabe_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift) = 0;
    /// Field focus moves are suppressed while set.
    virtual void setDoNotFeldFocus(bool bValue) = 0;
    virtual void SetFeld(const QString& sSym, const QString& sInhalt) = 0;
    virtual void SetFeldFocus(const QString& sSym) = 0;
    /// Selects mask page nPage.
    virtual void TabClick(int16_t nPage) = 0;
    /// Number of the grid that has the focus.
    virtual int16_t GetAktGrid() const = 0;
    /// Compares the measured values with the threshold automatically.
    virtual void MessWert_AutoVergleich(const QString& sSchwellWert) = 0;
    // --- grids, fields and answer fields the report commands use ---
    /// Filled rows of grid nBereich.
    virtual int16_t AnzRows(int16_t nBereich) const = 0;
    /// Row nRow of grid nBereich as a "^"-string.
    virtual QString GetGridData(int16_t nBereich, int16_t nRow) const = 0;
    virtual QString GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol) const = 0;
    /// Sets a header field without focus and without events.
    virtual void SetFeldNoFocus(const QString& sSym, const QString& sInhalt) = 0;
    virtual void SetCellText(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sText, bool bNoEvents) = 0;
    virtual void SetCellFocus(int16_t nNr, int16_t nRow, int16_t nCol) = 0;
    /// Writes a cell with the grid's checks and events.
    virtual void SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr) = 0;
    virtual QString GetKatFelder() const = 0;
    /// Mandatory fields filled.
    virtual bool CheckPflicht() = 0;
    virtual void setSperrvariable(const QString& sValue) = 0;
    virtual bool m_blbnrAendern() const = 0;
    virtual void set_m_blbnrAendern(bool bValue) = 0;
    virtual bool m_bBerichtOpenValue() const = 0;
    virtual QString m_sNormTrans() const = 0;
    virtual void setReadOnly(const QString& sSym, bool bMode) = 0;
    /// The answer fields of the mask's questions.
    virtual void set_m_bNormSpalte(bool bValue) = 0;
    virtual void set_m_bBewertungSpalte(bool bValue) = 0;
    virtual void set_m_iGridSpalteNr(int16_t nValue) = 0;
    virtual void set_m_bRightValue(bool bValue) = 0;
    virtual void set_m_bBlock(bool bValue) = 0;
    /// Copying a report marks its source invalid (settings position 20).
    virtual void set_m_bSourceUngueltig(bool bValue) = 0;
    virtual void set_m_bMessWertErfassung(bool bValue) = 0;
    /// Lock areas of the SECURITY menu.
    virtual void SetSperre(bool bGesperrt) = 0;
    virtual void SetSecurityToolBar(bool bEnabled, int16_t nIndex) = 0;
    virtual bool CheckSecurityToolBar(int16_t nIndex) = 0;
    /// A complaint is being created: SAVE saves without asking.
    virtual void set_m_bRUFAnlegen(bool bValue) = 0;
    /// SAVE went through (set by the mask's SAVE).
    virtual bool m_bRUFSave() const = 0;
    virtual void set_m_bRUFSave(bool bValue) = 0;
    /// Unsaved changes in the mask.
    virtual bool m_bChange() const = 0;
    virtual void set_m_bChange(bool bValue) = 0;
    /// The whole mask is read-only.
    virtual bool m_bReadOnly() const = 0;
    /// Passes all fields and grid rows to the report (SendData and
    /// SendScrollStr events).
    virtual void SendeAlleDaten() = 0;
    /// The input field sSym belongs to lock area strBereich.
    virtual bool CheckAutoFelder(const QString& sSym, const QString& strBereich) = 0;
    /// The modern colour scheme on the mask.
    virtual void setModernDesign(bool) {}
    /// The grid reports its row changes for the drawing zoom (ZoomAktRow).
    virtual void setCADMode(bool) {}
    /// Maximum text length of column nCol (from 0) of grid nnr.
    virtual int16_t GetColLenth(int16_t, int16_t) { return 0; }
    /// Removes row nRow of grid nGrid and raises DeleteRow for it; the grid
    /// stays hidden until RefreshGrid.
    virtual void DeleteGridRow(int16_t /*nGrid*/, int16_t /*nRow*/) {}
    /// Numbers the grid changed last, raises ReBind for it and shows it.
    virtual void RefreshGrid() {}
    /// The header field sSym, or grid n given as its number in text, lies
    /// in a locked section.
    virtual bool CheckBlockFelder(const QString& /*sSym*/) { return false; }
    /// Replaces row nRow of grid nIndex by the "^" row sStr.
    virtual void SetScrollRow(int16_t /*nIndex*/, const QString& /*sStr*/, int16_t /*nRow*/) {}
};

}  // namespace zarp::control
