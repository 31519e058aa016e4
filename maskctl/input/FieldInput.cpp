// Field input, commands, data exchange, rights and locks of the mask control.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "platform/com/MemberRows.h"
#include "platform/text/TextFile.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;
using vb::VarType;

namespace {
FieldInput& inputOf(com::ComObject& o) { return static_cast<Menue&>(o).input(); }
InputHostFields& inputFieldsOf(com::ComObject& o) { return static_cast<Menue&>(o).input().fields(); }
}  // namespace

com::RowList FieldInput::memberRows()
{
    const com::Rows<&inputOf> rows;
    const com::Rows<&inputFieldsOf> fields;
    using namespace com::rowNames;
    return {
        rows.property<&FieldInput::setChangeMode>("ChangeMode", 0x6803021d),
        fields.field<&InputHostFields::changecell>("changecell", 0x6803021e),
        fields.field<&InputHostFields::changecellMEMO>("changecellMEMO", 0x68030331),
        fields.field<&InputHostFields::winstart>("winstart", 0x68030220),
        fields.field<&InputHostFields::rechtevariable>("rechtevariable", 0x40030216),
        fields.field<&InputHostFields::sperrvariable>("sperrvariable", 0x40030217),
        fields.field<&InputHostFields::m_bReadOnly>("m_bReadOnly", 0x40030257),
        fields.field<&InputHostFields::m_bChange>("m_bChange", 0x40030274),
        fields.field<&InputHostFields::m_bIQS>("m_bIQS", 0x4003027b),
        fields.field<&InputHostFields::m_bRUF>("m_bRUF", 0x4003027c),
        fields.field<&InputHostFields::m_bOLE>("m_bOLE", 0x4003027d),
        fields.field<&InputHostFields::m_sBerichtstyp>("m_sBerichtstyp", 0x4003027f),
        fields.field<&InputHostFields::m_sF2pfad>("m_sF2pfad", 0x40030280),
        fields.field<&InputHostFields::m_bBerichtOpen>("m_bBerichtOpen", 0x4003028d),
        fields.field<&InputHostFields::m_blbnrAendern>("m_blbnrAendern", 0x4003028e),
        fields.field<&InputHostFields::m_bRUFAnlegen>("m_bRUFAnlegen", 0x40030291),
        fields.field<&InputHostFields::m_bRUFSave>("m_bRUFSave", 0x40030292),
        fields.field<&InputHostFields::m_bSourceUngueltig>("m_bSourceUngueltig", 0x40030296),
        fields.field<&InputHostFields::m_bRightsFlag>("m_bRightsFlag", 0x40030299),
        fields.field<&InputHostFields::m_bRightValue>("m_bRightValue", 0x4003029a),
        fields.field<&InputHostFields::m_bSaveBar>("m_bSaveBar", 0x4003029e),
        fields.field<&InputHostFields::m_bBlock>("m_bBlock", 0x4003029f),
        fields.field<&InputHostFields::m_bEditBoxFocus>("m_bEditBoxFocus", 0x400302a3),
        unavailable("Control_Enabled", 0x6803022e, Let, {byVal("value", VarType::Boolean)}),
        unavailable("SetOKNOK", 0x68030234, Let, {byVal("value", VarType::Boolean)}),
        unavailable("SetMerkMode", 0x68030211, Let, {byVal("value", VarType::Integer)}),
        unavailable("ScrollSymString", 0x68030214, Get, {byRef("nnr", VarType::Integer)}, VarType::String),
        unavailable("SetFeldFocus", 0x60030288, Method, {byRef("sSym", VarType::String)}),
        unavailable("txtEingabe_KeyDown", 0x600302f9, Method, {byRef("Index", VarType::Integer), byRef("KeyCode", VarType::Integer), byRef("Shift", VarType::Integer)}),
        unavailable("txtEingabe_KeyPress", 0x600302e4, Method, {byRef("Index", VarType::Integer), byRef("KeyAscii", VarType::Integer)}),
        unavailable("DoNotFeldFocus", 0x68030206, Let, {byVal("value", VarType::Boolean)}),
        unavailable("AddData", 0x600302ee, Method, {byVal("sStr", VarType::String), optional(byRef("sSym", VarType::String))}),
        unavailable("SetFeld", 0x60030286, Method, {byRef("sSym", VarType::String), byRef("sInhalt", VarType::String)}),
        unavailable("SetFeldNoFocus", 0x60030287, Method, {byRef("sSym", VarType::String), byRef("sInhalt", VarType::String)}),
        unavailable("GetFeld", 0x68030210, Get, {byRef("sSym", VarType::String)}, VarType::String),
        unavailable("MakeDataString", 0x6003027b, Method, {}, VarType::String),
        unavailable("DataString", 0x68030216, Get, {}, VarType::String),
        unavailable("SymString", 0x68030215, Get, {}, VarType::String),
        unavailable("CheckPflicht", 0x6003027e, Method, {}, VarType::Boolean),
        unavailable("SendeAlleDaten", 0x60030282, Method),
        unavailable("ReadDataFromFile", 0x60030283, Method, {byRef("sFile", VarType::String)}),
        unavailable("SaveDataToFile", 0x60030284, Method, {byRef("sFile", VarType::String)}),
        unavailable("SetF2Feld", 0x6003030f, Method),
        unavailable("MerkSave", 0x6003032e, Method),
        unavailable("Work", 0x600302f5, Method),
        unavailable("setReadOnly", 0x60030334, Method, {byRef("strSym", VarType::String), byRef("nMode", VarType::Boolean)}, VarType::Variant),
        unavailable("Clear", 0x600302bd, Method),
        unavailable("Clear_ev", 0x600302be, Method, {byRef("bEv", VarType::Boolean)}),
        unavailable("Clear_new", 0x600302bf, Method),
        unavailable("Clear_noev", 0x600302c0, Method),
        unavailable("Toolmode", 0x68030219, Let, {byVal("value", VarType::Integer)}),
        unavailable("Toolbar", 0x68030218, Let, {byVal("value", VarType::Boolean)}),
        unavailable("ToolVisible", 0x6803020e, Let, {byRef("sTool", VarType::String), byVal("value", VarType::Boolean)}),
        unavailable("ToolEnable", 0x6803020d, Let, {byRef("sTool", VarType::String), byVal("value", VarType::Boolean)}),
        unavailable("Kommando", 0x6003030a, Method, {byRef("sKey", VarType::String)}),
        unavailable("DoToolNormal", 0x60030308, Method, {byRef("bMode", VarType::Boolean)}),
        unavailable("ZugriffMode", 0x6803020b, Let, {byVal("value", VarType::Integer)}),
        unavailable("SaveGridNr", 0x6803021a, Let, {byVal("value", VarType::Integer)}),
        unavailable("SetID", 0x68030233, Let, {byVal("value", VarType::String)}),
        unavailable("SetMandant", 0x68030232, Let, {byVal("value", VarType::String)}),
        unavailable("SetMandantNull", 0x68030231, Let, {byVal("value", VarType::String)}),
        unavailable("SetStartBatchFile", 0x60030236, Method, {byRef("strFile", VarType::Variant)}),
        unavailable("CheckFieldRights", 0x60030238, Method),
        unavailable("GetKatFelder", 0x60030239, Method, {}, VarType::String),
        unavailable("CheckBlockFelder", 0x6003023a, Method, {byRef("sSym", VarType::String)}, VarType::Boolean),
        unavailable("CheckAutoFelder", 0x6003023b, Method, {byRef("sSym", VarType::String), byRef("strBereich", VarType::String)}, VarType::Boolean),
        unavailable("SetSperre", 0x6003023c, Method, {byRef("bMode", VarType::Boolean)}),
        unavailable("SetSecurityToolBar", 0x6003023d, Method, {byRef("bEnabled", VarType::Boolean), byRef("iIndex", VarType::Integer)}),
        unavailable("CheckSecurityToolBar", 0x6003023e, Method, {byRef("iIndex", VarType::Integer)}, VarType::Boolean),
        unavailable("AddSecurityToolBar", 0x6003023f, Method, {byRef("sStr", VarType::String), byRef("sKey", VarType::String)}),
        unavailable("TeilSperrung", 0x600302d8, Method, {byRef("iIndex", VarType::Integer)}),
        unavailable("SetToolbarSperr", 0x6803022a, Let, {byVal("value", VarType::Boolean)}),
        unavailable("Gesperrt", 0x68030229, Let, {byVal("value", VarType::Boolean)}),
    };
}

FieldInput::FieldInput(Menue& control) : m_control(control) {}

void FieldInput::writePreviousEntries()
{
    // The file name comes from the report-type key: only plain names, and
    // only inside <m_sF2pfad>\tmp; without a folder nothing is written.
    const auto path = Module1::PreviousEntryFile(m_fields.m_sF2pfad, m_fields.m_sBerichtstyp);
    if (!path)
        return;
    QStringList lines{m_fields.m_sBerichtstyp};
    const foundation::csvSep& previous = m_st.m_aGridList[0];
    for (int i = 1; i <= previous.Count(); ++i)
        lines << previous.varis(int16_t(i));
    platform::TextFile::writeLines(*path, lines, platform::TextEncoding::Utf16Le);
}

void FieldInput::releaseValueLists()
{
    for (foundation::csvSep& list : m_st.m_aGridList)
        list = foundation::csvSep();
}

bool FieldInput::askCheckRight(const QString& field, const QString& right)
{
    // False stays when no host answers: no right.
    m_fields.m_bRightValue = false;
    Args a{Variant(field), Variant(right)};
    m_control.raise(events::CheckRight, a);
    return m_fields.m_bRightValue;
}

}  // namespace zarp::mask
