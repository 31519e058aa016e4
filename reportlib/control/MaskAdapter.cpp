/*
 * Turns typed C++ calls on the mask control into late-bound calls on the COM object behind it.
 * Nearly every method packs its arguments into variants and goes through call(), which finds the
 * dispatch id for the member name, remembers it, invokes the member and turns E_NOTIMPL into an
 * empty variant; the method then converts that result to its own return type. Visibility is kept
 * in the adapter, and grid rows in bulk can take a direct C++ interface instead. Events run the
 * other way: onEvents() connects one handler to the control's connection point, and the destructor
 * disconnects it.
 */
#include "reportlib/control/MaskAdapter.h"

#include "maskctl/mask/IScrollRows.h"
#include "platform/com/ClassFactory.h"

namespace zarp::control {

using com::Args;
using com::MemberKind;
using vb::Variant;

namespace {
// The kind travels with each call because one name can be both read and written: "m_bChange" is
// read with kGet and assigned with kLet.
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kGet = MemberKind::PropertyGet;
constexpr MemberKind kLet = MemberKind::PropertyLet;

// These helpers fix the variant type by the C++ parameter type, so a flag travels as a boolean and
// an index as a 16-bit integer, and the argument lists below can be written as plain braces.
Variant str(const QString& s) { return Variant(s); }
Variant i16(int16_t n) { return Variant(n); }
Variant flag(bool b) { return Variant(b); }
}  // namespace

// The control must not be null: it is not checked here, and call() dereferences it. create() keeps
// to this by testing the object first.
MaskAdapter::MaskAdapter(std::shared_ptr<com::ComObject> control) : m_control(std::move(control)) {}

// Failure to create the control is reported by a null result, so the caller has to test it before
// the first use.
std::unique_ptr<MaskAdapter> MaskAdapter::create(const QString& progId)
{
    auto control = com::ClassFactory::instance().tryCreate(progId);
    if (!control)
        return nullptr;
    return std::make_unique<MaskAdapter>(std::move(control));
}

// The one way to the control's named members. The name must be a string literal or live as long as
// the adapter, because m_ids stores and compares the pointer, not the text. Two equal texts at
// different addresses just get an entry each, at the cost of one more lookup. The method is const
// so that the reading members can use it; m_ids is mutable for that reason.
Variant MaskAdapter::call(const char* name, MemberKind kind, Args args) const
{
    // Keyed by the name's literal: a report's lines each call a member, and
    // the name is not made a string and hashed for every call.
    auto it = m_ids.find(name);
    // The answer is stored even when it is DispIdUnknown, so the control is asked once per
    // literal. The lookup stands outside the try block: an error raised by it reaches the caller
    // whatever its code.
    if (it == m_ids.end())
        it = m_ids.insert(name, m_control->dispIdOf(QString::fromLatin1(name)));
    // The iterator is not used again once the invoke has returned. Keep it so: an event raised
    // during the call can lead back into this method, and a new name inserted there may rehash
    // m_ids and invalidate it.
    try {
        // A member the control does not name fails like any late-bound call.
        if (*it == com::DispIdUnknown)
            return m_control->invoke(QString::fromLatin1(name), kind, args);
        return m_control->invokeById(*it, kind, args);
    } catch (const com::ComError& e) {
        // Only this code is swallowed. The empty variant then becomes an empty string, 0 or false
        // in the calling method, so a reader cannot tell a skipped member from one that really
        // returned that value.
        if (e.code() == com::hr::E_NOTIMPL)
            return Variant();
        // Rethrows the same exception object, so the caller still sees the control's own error
        // code.
        throw;
    }
}

// --- model::IMaskControl ---------------------------------------------------

// The visibility is the extender's, not a member of the mask control.
bool MaskAdapter::Visible() const { return m_visible; }
// Only stores the flag, which starts as true; no call reaches the control.
void MaskAdapter::setVisible(bool bVisible) { m_visible = bVisible; }
void MaskAdapter::AddMaskPos(const QString& sStr) { call("AddMaskPos", kMethod, {str(sStr)}); }
void MaskAdapter::CreateFields() { call("CreateFields", kMethod); }
void MaskAdapter::ArrangeFields() { call("ArrangeFields", kMethod); }
// Here and in SetID the control's member is a property to assign, although the name reads like a
// method, hence kLet.
void MaskAdapter::SetPages(const QString& sPages) { call("SetPages", kLet, {str(sPages)}); }
void MaskAdapter::setMaskenName(const QString& sName) { call("MaskenName", kLet, {str(sName)}); }
void MaskAdapter::setFeldTabStop(int16_t nTabStop) { call("FeldTabStop", kLet, {i16(nTabStop)}); }
void MaskAdapter::AddScrollData(int16_t nIndex, const QString& sStr, bool bLast) { call("AddScrollData", kMethod, {i16(nIndex), str(sStr), flag(bLast)}); }
void MaskAdapter::setGridModeAlle(int16_t nMode) { call("GridModeAlle", kLet, {i16(nMode)}); }
QString MaskAdapter::GetGridScrollName(int16_t nGrid) const { return call("GetGridScrollName", kGet, {i16(nGrid)}).toString(); }
void MaskAdapter::FillScrollCell(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sStr)
{
    call("FillScrollCell", kMethod, {i16(nGrid), i16(nRow), i16(nCol), str(sStr)});
}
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
bool MaskAdapter::CheckBlockFelder(const QString& sSym) { return call("CheckBlockFelder", kMethod, {str(sSym)}).toBool(); }
void MaskAdapter::SetScrollRow(int16_t nIndex, const QString& sStr, int16_t nRow) { call("SetScrollRow", kMethod, {i16(nIndex), str(sStr), i16(nRow)}); }
void MaskAdapter::AddScroll(int16_t nIndex, const QString& sStr) { call("AddScroll", kMethod, {i16(nIndex), str(sStr)}); }
// The direct path bypasses call(), so its E_NOTIMPL handling does not apply there. The rows are
// taken by value and moved on, and only one branch runs, so they are moved once.
void MaskAdapter::AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows)
{
    // The cast gives null when the control's class does not offer the interface, and the general
    // path is taken. The base class must be named in that call: unqualified, it would come back to
    // this override and recurse without end.
    if (auto* mask = qobject_cast<mask::IScrollRows*>(m_control.get()))
        mask->AddScrollRows(nIndex, std::move(rows));
    else
        model::IMaskControl::AddScrollRows(nIndex, std::move(rows));
}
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
// A property with a parameter: the tool key comes first and the assigned value last. ToolVisible
// is built the same way.
void MaskAdapter::ToolEnable(const QString& sTool, bool bEnable) { call("ToolEnable", kLet, {str(sTool), flag(bEnable)}); }
void MaskAdapter::setGesperrt(bool bGesperrt) { call("Gesperrt", kLet, {flag(bGesperrt)}); }

// --- IMenueControl ----------------------------------------------------------

void MaskAdapter::setWinstart(bool bValue) { call("winstart", kLet, {flag(bValue)}); }
// A mask without this member gives false here, the same as one that answers false.
bool MaskAdapter::ClearMask() { return call("ClearMask", kMethod).toBool(); }
void MaskAdapter::Clear() { call("Clear", kMethod); }
// The number is wrapped directly because it has 32 bits; through i16() a value such as 70000 would
// arrive as 4464.
void MaskAdapter::SetLanguage(int32_t nLangNr) { call("SetLanguage", kMethod, {Variant(nLangNr)}); }
void MaskAdapter::Work() { call("Work", kMethod); }
void MaskAdapter::Kommando(const QString& sKey) { call("Kommando", kMethod, {str(sKey)}); }
void MaskAdapter::MerkSave() { call("MerkSave", kMethod); }
void MaskAdapter::setToolbar(bool bValue) { call("Toolbar", kLet, {flag(bValue)}); }
void MaskAdapter::ToolVisible(const QString& sTool, bool bVisible) { call("ToolVisible", kLet, {str(sTool), flag(bVisible)}); }
void MaskAdapter::setControlEnabled(bool bEnabled) { call("Control_Enabled", kLet, {flag(bEnabled)}); }
// Assigns the same control property that m_bReadOnly() reads. setReadOnly() is a different member,
// a method that takes a single field's symbol.
void MaskAdapter::setReadOnlyAll(bool bReadOnly) { call("m_bReadOnly", kLet, {flag(bReadOnly)}); }
bool MaskAdapter::m_bChange() const { return call("m_bChange", kGet).toBool(); }
void MaskAdapter::set_m_bChange(bool bValue) { call("m_bChange", kLet, {flag(bValue)}); }
bool MaskAdapter::m_bReadOnly() const { return call("m_bReadOnly", kGet).toBool(); }
void MaskAdapter::SendeAlleDaten() { call("SendeAlleDaten", kMethod); }
void MaskAdapter::setIQS(bool bOn) { call("m_bIQS", kLet, {flag(bOn)}); }
void MaskAdapter::setRUF(bool bOn) { call("m_bRUF", kLet, {flag(bOn)}); }
void MaskAdapter::set_m_bRightsFlag(bool bOn) { call("m_bRightsFlag", kLet, {flag(bOn)}); }
void MaskAdapter::CheckFieldRights() { call("CheckFieldRights", kMethod); }
void MaskAdapter::SetStartBatchFile(const QString& sFile) { call("SetStartBatchFile", kMethod, {str(sFile)}); }
// The string, not the C++ name, is what the control knows: several setters here, such as this one,
// setMandantNull and setOKNOK, assign a property whose own name begins with "Set". Renaming a C++
// method must leave its string alone.
void MaskAdapter::setMandant(const QString& sMandant) { call("SetMandant", kLet, {str(sMandant)}); }
void MaskAdapter::setMandantNull(const QString& sValue) { call("SetMandantNull", kLet, {str(sValue)}); }
void MaskAdapter::setOKNOK(bool bOn) { call("SetOKNOK", kLet, {flag(bOn)}); }
void MaskAdapter::Toleranzen_Sichern(const QString& sStr) { call("Toleranzen_Sichern", kMethod, {str(sStr)}); }
void MaskAdapter::setGridMinColWidth(int16_t nWidth) { call("GridMinColWidth", kLet, {i16(nWidth)}); }
bool MaskAdapter::changef7grid() const { return call("changef7grid", kGet).toBool(); }
// 0 is also the result when the control skips the member, so it does not prove that the first
// field was changed.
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


void MaskAdapter::DeleteGridRow(int16_t nGrid, int16_t nRow) { call("DeleteGridRow", kMethod, {i16(nGrid), i16(nRow)}); }
void MaskAdapter::RefreshGrid() { call("RefreshGrid", kMethod); }
// A control that skips this member reports 0 rows, so a loop over the rows simply does not run.
int16_t MaskAdapter::AnzRows(int16_t nBereich) const { return call("AnzRows", kGet, {i16(nBereich)}).toInteger(); }
QString MaskAdapter::GetGridData(int16_t nBereich, int16_t nRow) const { return call("GetGridData", kMethod, {i16(nBereich), i16(nRow)}).toString(); }
QString MaskAdapter::GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol) const
{
    return call("GetGridDataMatrix", kMethod, {i16(nGrid), i16(nRow), i16(nCol)}).toString();
}
void MaskAdapter::SetFeldNoFocus(const QString& sSym, const QString& sInhalt) { call("SetFeldNoFocus", kMethod, {str(sSym), str(sInhalt)}); }
void MaskAdapter::SetCellText(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sText, bool bNoEvents)
{
    call("SetCellText", kMethod, {i16(nNr), i16(nRow), i16(nCol), str(sText), flag(bNoEvents)});
}
void MaskAdapter::SetCellFocus(int16_t nNr, int16_t nRow, int16_t nCol) { call("SetCellFocus", kMethod, {i16(nNr), i16(nRow), i16(nCol)}); }
void MaskAdapter::SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr)
{
    call("SetScrollCell", kMethod, {i16(nNr), i16(nRow), i16(nCol), str(sStr)});
}
QString MaskAdapter::GetKatFelder() const { return call("GetKatFelder", kMethod).toString(); }
bool MaskAdapter::CheckPflicht()
{
    // A mask that cannot check its mandatory fields lets the save go on.
    const Variant v = call("CheckPflicht", kMethod);
    // The empty test has to come first, since toBool() alone would turn a skipped member into
    // false and stop the save. Skipped member: empty, so true. Control answers False: not empty,
    // so false. Control answers True: true.
    return v.isEmpty() || v.toBool();
}
void MaskAdapter::setSperrvariable(const QString& sValue) { call("sperrvariable", kLet, {str(sValue)}); }
bool MaskAdapter::m_blbnrAendern() const { return call("m_blbnrAendern", kGet).toBool(); }
void MaskAdapter::set_m_blbnrAendern(bool bValue) { call("m_blbnrAendern", kLet, {flag(bValue)}); }
// Reads back the property that set_m_bBerichtOpen() assigns; only the C++ name carries the extra
// "Value".
bool MaskAdapter::m_bBerichtOpenValue() const { return call("m_bBerichtOpen", kGet).toBool(); }
QString MaskAdapter::m_sNormTrans() const { return call("m_sNormTrans", kGet).toString(); }
void MaskAdapter::setReadOnly(const QString& sSym, bool bMode) { call("setReadOnly", kMethod, {str(sSym), flag(bMode)}); }
void MaskAdapter::set_m_bNormSpalte(bool bValue) { call("m_bNormSpalte", kLet, {flag(bValue)}); }
void MaskAdapter::set_m_bBewertungSpalte(bool bValue) { call("m_bBewertungSpalte", kLet, {flag(bValue)}); }
void MaskAdapter::set_m_iGridSpalteNr(int16_t nValue) { call("m_iGridSpalteNr", kLet, {i16(nValue)}); }
void MaskAdapter::set_m_bRightValue(bool bValue) { call("m_bRightValue", kLet, {flag(bValue)}); }
void MaskAdapter::setModernDesign(bool bOn) { call("SetModernDesign", kLet, {flag(bOn)}); }
void MaskAdapter::setCADMode(bool bOn) { call("m_bCADMode", kLet, {flag(bOn)}); }
// Without the member the result is 0, the same as the interface's default, so a caller has to
// expect 0 as "no length known".
int16_t MaskAdapter::GetColLenth(int16_t nnr, int16_t nCol) { return int16_t(call("GetColLenth", kMethod, {i16(nnr), i16(nCol)}).toInteger()); }
void MaskAdapter::set_m_bBlock(bool bValue) { call("m_bBlock", kLet, {flag(bValue)}); }
void MaskAdapter::set_m_bSourceUngueltig(bool bValue) { call("m_bSourceUngueltig", kLet, {flag(bValue)}); }
void MaskAdapter::set_m_bMessWertErfassung(bool bValue) { call("m_bMessWertErfassung", kLet, {flag(bValue)}); }
void MaskAdapter::SetSperre(bool bGesperrt) { call("SetSperre", kMethod, {flag(bGesperrt)}); }
void MaskAdapter::SetSecurityToolBar(bool bEnabled, int16_t nIndex) { call("SetSecurityToolBar", kMethod, {flag(bEnabled), i16(nIndex)}); }
// False covers both a refusal and a control that skips the member; unlike CheckPflicht(), the
// missing answer is not turned into a yes here.
bool MaskAdapter::CheckSecurityToolBar(int16_t nIndex) { return call("CheckSecurityToolBar", kMethod, {i16(nIndex)}).toBool(); }
bool MaskAdapter::CheckAutoFelder(const QString& sSym, const QString& strBereich)
{
    return call("CheckAutoFelder", kMethod, {str(sSym), str(strBereich)}).toBool();
}

void MaskAdapter::set_m_bRUFAnlegen(bool bValue) { call("m_bRUFAnlegen", kLet, {flag(bValue)}); }
bool MaskAdapter::m_bRUFSave() const { return call("m_bRUFSave", kGet).toBool(); }
void MaskAdapter::set_m_bRUFSave(bool bValue) { call("m_bRUFSave", kLet, {flag(bValue)}); }

// The adapter holds one connection at a time. The handler is moved into the sink and is called
// with the event's name; the dispatch id is dropped. It must not be an empty function, since
// calling one throws std::bad_function_call at the next event.
void MaskAdapter::onEvents(std::function<void(const QString&, com::Args&)> handler)
{
    com::ConnectionPoint& point = m_control->connectionPoint();
    // A cookie of 0 means that nothing is connected. Without this step the earlier handler would
    // stay connected and answer each event beside the new one, and its cookie would be lost.
    if (m_cookie)
        point.unadvise(m_cookie);
    // The arguments are passed on by reference, not copied, so that what the handler writes into
    // them gets back to the mask.
    m_cookie = point.advise(com::EventSink::fromFunction([handler = std::move(handler)](com::DispId, const QString& name, Args& args) {
        handler(name, args);
    }));
}

// The control is shared and can outlive the adapter, so the handler has to be disconnected here;
// otherwise later events would still call it, with whatever it captured perhaps gone. m_control is
// still valid at this point, as members are released after the destructor's body.
MaskAdapter::~MaskAdapter()
{
    if (m_cookie)
        m_control->connectionPoint().unadvise(m_cookie);
}

}  // namespace zarp::control
