#pragma once

#include "platform/com/ComObject.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/model/IMaskControl.h"

#include <QHash>

#include <functional>

#include <memory>

namespace zarp::control {

/// The mask control created by ProgID, as the report control and its open
/// report call it: every member by the dispatch id that the control's own
/// table gives for its name (looked up once, as a late-bound client does).
///
/// Members that the mask control of this version does not carry yet
/// (E_NOTIMPL) are skipped: reads give the member's empty value. Every
/// other failure reaches the caller.
class MaskAdapter : public model::IMaskControl, public IMenueControl {
public:
    explicit MaskAdapter(std::shared_ptr<com::ComObject> control);
    ~MaskAdapter() override;
    MaskAdapter(const MaskAdapter&) = delete;
    MaskAdapter& operator=(const MaskAdapter&) = delete;

    /// The mask control by its ProgID; null when it cannot be created.
    static std::unique_ptr<MaskAdapter> create(const QString& progId);
    com::ComObject& object() const { return *m_control; }

    // --- model::IMaskControl ---
    bool Visible() const override;
    void setVisible(bool bVisible) override;
    bool ClearMask() override;
    void AddMaskPos(const QString& sStr) override;
    void CreateFields() override;
    void ArrangeFields() override;
    void SetPages(const QString& sPages) override;
    void setMaskenName(const QString& sName) override;
    void setFeldTabStop(int16_t nTabStop) override;
    void AddScrollData(int16_t nIndex, const QString& sStr, bool bLast) override;
    void setGridModeAlle(int16_t nMode) override;
    QString GetGridScrollName(int16_t nGrid) const override;
    void FillScrollCell(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sStr) override;
    QString SymString() const override;
    QString ScrollSymString(int16_t nnr) const override;
    void set_m_sBerichtstyp(const QString& sTyp) override;
    void set_m_sF2pfad(const QString& sPfad) override;
    void SetF2Feld() override;
    void AddSecurityToolBar(const QString& sStr, const QString& sKey) override;
    void setToolmode(int16_t nMode) override;
    void AddData(const QString& sStr) override;
    void set_m_bBerichtOpen(bool bOpen) override;
    void SetID(const QString& sId) override;
    void AddScroll(int16_t nIndex, const QString& sStr) override;
    /// In one call to the mask control's in-process entry when it has one.
    void AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows) override;
    void GridEnable(int16_t nIndex, bool bVisi) override;
    void ClearGrid(int16_t nIndex) override;
    QString MakeDataString() const override;
    void setChangeMode(bool bChange) override;
    void tabStrip_Click() override;
    void CheckOtherGridAutoValue(const QString& sValue, const QString& sSuchSym, int16_t nRow, int16_t nAktRow) override;
    bool m_bRightsFlag() const override;
    void TeilSperrung(int16_t iIndex) override;
    void setToolbarSperr(bool bSperr) override;
    void ToolEnable(const QString& sTool, bool bEnable) override;
    void setGesperrt(bool bGesperrt) override;

    // --- IMenueControl ---
    void setWinstart(bool bValue) override;
    void Clear() override;
    void SetLanguage(int32_t nLangNr) override;
    void Work() override;
    void Kommando(const QString& sKey) override;
    void MerkSave() override;
    void setToolbar(bool bValue) override;
    void ToolVisible(const QString& sTool, bool bVisible) override;
    void setControlEnabled(bool bEnabled) override;
    /// The print form disables the mask during a long pagination.
    void setControl_Enabled(bool bEnabled) override { setControlEnabled(bEnabled); }
    void setReadOnlyAll(bool bReadOnly) override;
    bool m_bChange() const override;
    void set_m_bChange(bool bValue) override;
    bool m_bReadOnly() const override;
    void DeleteGridRow(int16_t nGrid, int16_t nRow) override;
    void RefreshGrid() override;
    void SendeAlleDaten() override;
    void setIQS(bool bOn) override;
    void setRUF(bool bOn) override;
    void set_m_bRightsFlag(bool bOn) override;
    void CheckFieldRights() override;
    void SetStartBatchFile(const QString& sFile) override;
    void setMandant(const QString& sMandant) override;
    void setMandantNull(const QString& sValue) override;
    void setOKNOK(bool bOn) override;
    void Toleranzen_Sichern(const QString& sStr) override;
    void setGridMinColWidth(int16_t nWidth) override;
    bool changef7grid() const override;
    int16_t changecell() const override;
    void grdScroll_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift) override;
    void txtEingabe_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift) override;
    void setDoNotFeldFocus(bool bValue) override;
    void SetFeld(const QString& sSym, const QString& sInhalt) override;
    void SetFeldFocus(const QString& sSym) override;
    void TabClick(int16_t nPage) override;
    int16_t GetAktGrid() const override;
    void MessWert_AutoVergleich(const QString& sSchwellWert) override;
    int16_t AnzRows(int16_t nBereich) const override;
    QString GetGridData(int16_t nBereich, int16_t nRow) const override;
    QString GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol) const override;
    void SetFeldNoFocus(const QString& sSym, const QString& sInhalt) override;
    bool CheckBlockFelder(const QString& sSym) override;
    void SetScrollRow(int16_t nIndex, const QString& sStr, int16_t nRow) override;
    void SetCellText(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sText, bool bNoEvents) override;
    void SetCellFocus(int16_t nNr, int16_t nRow, int16_t nCol) override;
    void SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr) override;
    QString GetKatFelder() const override;
    bool CheckPflicht() override;
    void setSperrvariable(const QString& sValue) override;
    bool m_blbnrAendern() const override;
    void set_m_blbnrAendern(bool bValue) override;
    bool m_bBerichtOpenValue() const override;
    QString m_sNormTrans() const override;
    void setReadOnly(const QString& sSym, bool bMode) override;
    void set_m_bNormSpalte(bool bValue) override;
    void set_m_bBewertungSpalte(bool bValue) override;
    void set_m_iGridSpalteNr(int16_t nValue) override;
    void set_m_bRightValue(bool bValue) override;
    void set_m_bBlock(bool bValue) override;
    void set_m_bSourceUngueltig(bool bValue) override;
    void set_m_bMessWertErfassung(bool bValue) override;
    void SetSperre(bool bGesperrt) override;
    void SetSecurityToolBar(bool bEnabled, int16_t nIndex) override;
    bool CheckSecurityToolBar(int16_t nIndex) override;
    bool CheckAutoFelder(const QString& sSym, const QString& strBereich) override;
    void set_m_bRUFAnlegen(bool bValue) override;
    bool m_bRUFSave() const override;
    void set_m_bRUFSave(bool bValue) override;
    void setModernDesign(bool bOn) override;
    void setCADMode(bool bOn) override;
    int16_t GetColLenth(int16_t nnr, int16_t nCol) override;

    /// Hands every event of the mask control to the handler (name, arguments
    /// by reference); replaces an earlier handler.
    void onEvents(std::function<void(const QString&, com::Args&)> handler);

private:
    /// Calls a member by name through its dispatch id.
    com::Variant call(const char* name, com::MemberKind kind, com::Args args = {}) const;

    std::shared_ptr<com::ComObject> m_control;
    mutable QHash<const char*, com::DispId> m_ids;  // by the literal of the member name
    bool m_visible = true;
    uint32_t m_cookie = 0;  // the extender's visibility on the report control
};

}  // namespace zarp::control
