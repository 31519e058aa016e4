#include "reportlib/control/MaskAdapter.h"

#include "platform/com/ClassFactory.h"

namespace zarp::control {

using com::Args;
using com::MemberKind;
using vb::Variant;

namespace {
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kGet = MemberKind::PropertyGet;
constexpr MemberKind kLet = MemberKind::PropertyLet;

Variant str(const QString& s) { return Variant(s); }
Variant i16(int16_t n) { return Variant(n); }
Variant flag(bool b) { return Variant(b); }
}  // namespace

MaskAdapter::MaskAdapter(std::shared_ptr<com::ComObject> control) : m_control(std::move(control)) {}

std::unique_ptr<MaskAdapter> MaskAdapter::create(const QString& progId)
{
    auto control = com::ClassFactory::instance().tryCreate(progId);
    if (!control)
        return nullptr;
    return std::make_unique<MaskAdapter>(std::move(control));
}

Variant MaskAdapter::call(const char* name, MemberKind kind, Args args) const
{
    const QString key = QString::fromLatin1(name);
    auto it = m_ids.find(key);
    if (it == m_ids.end())
        it = m_ids.insert(key, m_control->dispIdOf(key));
    try {
        // A member the control does not name fails like any late-bound call.
        if (*it == com::DispIdUnknown)
            return m_control->invoke(key, kind, args);
        return m_control->invokeById(*it, kind, args);
    } catch (const com::ComError& e) {
        if (e.code() == com::hr::E_NOTIMPL)
            return Variant();
        throw;
    }
}

// --- model::IMaskControl ---------------------------------------------------

// The visibility is the extender's, not a member of the mask control.
bool MaskAdapter::Visible() const { return m_visible; }
void MaskAdapter::setVisible(bool bVisible) { m_visible = bVisible; }
void MaskAdapter::AddMaskPos(const QString& sStr) { call("AddMaskPos", kMethod, {str(sStr)}); }
void MaskAdapter::CreateFields() { call("CreateFields", kMethod); }
void MaskAdapter::ArrangeFields() { call("ArrangeFields", kMethod); }
void MaskAdapter::SetPages(const QString& sPages) { call("SetPages", kLet, {str(sPages)}); }
void MaskAdapter::setMaskenName(const QString& sName) { call("MaskenName", kLet, {str(sName)}); }
void MaskAdapter::setFeldTabStop(int16_t nTabStop) { call("FeldTabStop", kLet, {i16(nTabStop)}); }
void MaskAdapter::AddScrollData(int16_t nIndex, const QString& sStr, bool bLast) { call("AddScrollData", kMethod, {i16(nIndex), str(sStr), flag(bLast)}); }
void MaskAdapter::setGridModeAlle(int16_t nMode) { call("GridModeAlle", kLet, {i16(nMode)}); }
QString MaskAdapter::SymString() const { return call("SymString", kGet).toString(); }
QString MaskAdapter::ScrollSymString(int16_t nnr) const { return call("ScrollSymString", kGet, {i16(nnr)}).toString(); }
void MaskAdapter::set_m_sBerichtstyp(const QString& sTyp) { call("m_sBerichtstyp", kLet, {str(sTyp)}); }
void MaskAdapter::set_m_sF2pfad(const QString& sPfad) { call("m_sF2pfad", kLet, {str(sPfad)}); }
void MaskAdapter::SetF2Feld() { call("SetF2Feld", kMethod); }
void MaskAdapter::AddSecurityToolBar(const QString& sStr, const QString& sKey) { call("AddSecurityToolBar", kMethod, {str(sStr), str(sKey)}); }
void MaskAdapter::setToolmode(int16_t nMode) { call("Toolmode", kLet, {i16(nMode)}); }
void MaskAdapter::AddData(const QString& sStr) { call("AddData", kMethod, {str(sStr)}); }
void MaskAdapter::set_m_bBerichtOpen(bool bOpen) { call("m_bBerichtOpen", kLet, {flag(bOpen)}); }
void MaskAdapter::SetID(const QString& sId) { call("SetID", kLet, {str(sId)}); }
void MaskAdapter::AddScroll(int16_t nIndex, const QString& sStr) { call("AddScroll", kMethod, {i16(nIndex), str(sStr)}); }
void MaskAdapter::GridEnable(int16_t nIndex, bool bVisi) { call("GridEnable", kMethod, {i16(nIndex), flag(bVisi)}); }
void MaskAdapter::ClearGrid(int16_t nIndex) { call("ClearGrid", kMethod, {i16(nIndex)}); }
QString MaskAdapter::MakeDataString() const { return call("MakeDataString", kMethod).toString(); }
void MaskAdapter::setChangeMode(bool bChange) { call("ChangeMode", kLet, {flag(bChange)}); }
void MaskAdapter::tabStrip_Click() { call("tabStrip_Click", kMethod); }
void MaskAdapter::CheckOtherGridAutoValue(const QString& sValue, const QString& sSuchSym, int16_t nRow, int16_t nAktRow)
{
    call("CheckOtherGridAutoValue", kMethod, {str(sValue), str(sSuchSym), i16(nRow), i16(nAktRow)});
}
bool MaskAdapter::m_bRightsFlag() const { return call("m_bRightsFlag", kGet).toBool(); }
void MaskAdapter::TeilSperrung(int16_t iIndex) { call("TeilSperrung", kMethod, {i16(iIndex)}); }
void MaskAdapter::setToolbarSperr(bool bSperr) { call("SetToolbarSperr", kLet, {flag(bSperr)}); }
void MaskAdapter::ToolEnable(const QString& sTool, bool bEnable) { call("ToolEnable", kLet, {str(sTool), flag(bEnable)}); }
void MaskAdapter::setGesperrt(bool bGesperrt) { call("Gesperrt", kLet, {flag(bGesperrt)}); }

// --- IMenueControl ----------------------------------------------------------

void MaskAdapter::setWinstart(bool bValue) { call("winstart", kLet, {flag(bValue)}); }
bool MaskAdapter::ClearMask() { return call("ClearMask", kMethod).toBool(); }
void MaskAdapter::Clear() { call("Clear", kMethod); }
void MaskAdapter::SetLanguage(int32_t nLangNr) { call("SetLanguage", kMethod, {Variant(nLangNr)}); }
void MaskAdapter::Work() { call("Work", kMethod); }
void MaskAdapter::Kommando(const QString& sKey) { call("Kommando", kMethod, {str(sKey)}); }
void MaskAdapter::setToolbar(bool bValue) { call("Toolbar", kLet, {flag(bValue)}); }
void MaskAdapter::ToolVisible(const QString& sTool, bool bVisible) { call("ToolVisible", kLet, {str(sTool), flag(bVisible)}); }
void MaskAdapter::setControlEnabled(bool bEnabled) { call("Control_Enabled", kLet, {flag(bEnabled)}); }
void MaskAdapter::setReadOnlyAll(bool bReadOnly) { call("m_bReadOnly", kLet, {flag(bReadOnly)}); }
void MaskAdapter::setIQS(bool bOn) { call("m_bIQS", kLet, {flag(bOn)}); }
void MaskAdapter::setRUF(bool bOn) { call("m_bRUF", kLet, {flag(bOn)}); }
void MaskAdapter::set_m_bRightsFlag(bool bOn) { call("m_bRightsFlag", kLet, {flag(bOn)}); }
void MaskAdapter::CheckFieldRights() { call("CheckFieldRights", kMethod); }
void MaskAdapter::SetStartBatchFile(const QString& sFile) { call("SetStartBatchFile", kMethod, {str(sFile)}); }
void MaskAdapter::setMandant(const QString& sMandant) { call("SetMandant", kLet, {str(sMandant)}); }
void MaskAdapter::setMandantNull(const QString& sValue) { call("SetMandantNull", kLet, {str(sValue)}); }
void MaskAdapter::setOKNOK(bool bOn) { call("SetOKNOK", kLet, {flag(bOn)}); }
void MaskAdapter::Toleranzen_Sichern(const QString& sStr) { call("Toleranzen_Sichern", kMethod, {str(sStr)}); }
void MaskAdapter::setGridMinColWidth(int16_t nWidth) { call("GridMinColWidth", kLet, {i16(nWidth)}); }
bool MaskAdapter::changef7grid() const { return call("changef7grid", kGet).toBool(); }
int16_t MaskAdapter::changecell() const { return call("changecell", kGet).toInteger(); }
void MaskAdapter::grdScroll_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift)
{
    call("grdScroll_KeyDown", kMethod, {i16(nIndex), i16(nKeyCode), i16(nShift)});
}
void MaskAdapter::txtEingabe_KeyDown(int16_t nIndex, int16_t nKeyCode, int16_t nShift)
{
    call("txtEingabe_KeyDown", kMethod, {i16(nIndex), i16(nKeyCode), i16(nShift)});
}

void MaskAdapter::setDoNotFeldFocus(bool bValue) { call("DoNotFeldFocus", kLet, {flag(bValue)}); }
void MaskAdapter::SetFeld(const QString& sSym, const QString& sInhalt) { call("SetFeld", kMethod, {str(sSym), str(sInhalt)}); }
void MaskAdapter::SetFeldFocus(const QString& sSym) { call("SetFeldFocus", kMethod, {str(sSym)}); }
void MaskAdapter::TabClick(int16_t nPage) { call("TabClick", kMethod, {i16(nPage)}); }
int16_t MaskAdapter::GetAktGrid() const { return call("GetAktGrid", kGet).toInteger(); }
void MaskAdapter::MessWert_AutoVergleich(const QString& sSchwellWert) { call("MessWert_AutoVergleich", kMethod, {str(sSchwellWert)}); }

}  // namespace zarp::control
