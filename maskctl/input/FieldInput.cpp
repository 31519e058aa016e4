// Field input, commands, data exchange, rights and locks of the mask control.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "platform/com/MemberRows.h"
#include "platform/text/TextFile.h"

#include <QCoreApplication>

namespace zarp::mask {

using com::Args;
using vb::Variant;
using vb::VarType;

namespace {
// The static_cast checks nothing at run time: these rows may only be used on a ComObject that
// really is a Menue. Both helpers lead from the control to its one FieldInput, so host calls and
// internal calls work on the same state.
FieldInput& inputOf(com::ComObject& o) { return static_cast<Menue&>(o).input(); }
InputHostFields& inputFieldsOf(com::ComObject& o) { return static_cast<Menue&>(o).input().fields(); }
}  // namespace

// Builds the table through which a host reaches field input by name. The published name may differ
// from the C++ one: setter functions appear without their "set", and SetStartBatchFileRow and
// setReadOnlyRow stand in for the plain methods because they take or return a Variant as hosts
// expect. Renaming a C++ member is therefore harmless, while changing a string here breaks
// callers.
com::RowList FieldInput::memberRows()
{
    // Rows built from this helper call FieldInput's own functions, so a host's write runs their
    // code.
    const com::Rows<&inputOf> rows;
    // Rows built from this helper read and write the members of InputHostFields directly. No
    // FieldInput code runs on such a write, so whatever depends on a value must read it when
    // needed.
    const com::Rows<&inputFieldsOf> fields;
    using namespace com::rowNames;
    // The parameter entries of a row follow the order of the C++ parameters, with the assigned
    // value last for a property that takes an index, as in ToolVisible. Some rows share a target:
    // ChangeMode and m_bChange both set m_fields.m_bChange, DataString gives what MakeDataString
    // gives, and Clear is Clear_ev with true. A new member of InputHostFields needs its own row
    // before a host can reach it.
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
        rows.property<&FieldInput::setControl_Enabled>("Control_Enabled", 0x6803022e),
        rows.property<&FieldInput::setSetOKNOK>("SetOKNOK", 0x68030234),
        rows.property<&FieldInput::setSetMerkMode>("SetMerkMode", 0x68030211),
        rows.property<&FieldInput::ScrollSymString>("ScrollSymString", 0x68030214, byRef("nnr")),
        rows.method<&FieldInput::SetFeldFocus>("SetFeldFocus", 0x60030288, byRef("sSym")),
        rows.method<&FieldInput::txtEingabe_KeyDown>("txtEingabe_KeyDown", 0x600302f9, byRef("Index"), byRef("KeyCode"), byRef("Shift")),
        rows.method<&FieldInput::txtEingabe_KeyPress>("txtEingabe_KeyPress", 0x600302e4, byRef("Index"), byRef("KeyAscii")),
        rows.property<&FieldInput::setDoNotFeldFocus>("DoNotFeldFocus", 0x68030206),
        rows.method<&FieldInput::AddData>("AddData", 0x600302ee, byVal("sStr"), optional(byRef("sSym"))),
        rows.method<&FieldInput::SetFeld>("SetFeld", 0x60030286, byRef("sSym"), byRef("sInhalt")),
        rows.method<&FieldInput::SetFeldNoFocus>("SetFeldNoFocus", 0x60030287, byRef("sSym"), byRef("sInhalt")),
        rows.property<&FieldInput::GetFeld>("GetFeld", 0x68030210, byRef("sSym")),
        rows.method<&FieldInput::MakeDataString>("MakeDataString", 0x6003027b),
        rows.property<&FieldInput::DataString>("DataString", 0x68030216),
        rows.property<&FieldInput::SymString>("SymString", 0x68030215),
        rows.method<&FieldInput::CheckPflicht>("CheckPflicht", 0x6003027e),
        rows.method<&FieldInput::SendeAlleDaten>("SendeAlleDaten", 0x60030282),
        rows.method<&FieldInput::ReadDataFromFile>("ReadDataFromFile", 0x60030283, byRef("sFile")),
        rows.method<&FieldInput::SaveDataToFile>("SaveDataToFile", 0x60030284, byRef("sFile")),
        rows.method<&FieldInput::SetF2Feld>("SetF2Feld", 0x6003030f),
        rows.method<&FieldInput::MerkSave>("MerkSave", 0x6003032e),
        rows.method<&FieldInput::Work>("Work", 0x600302f5),
        rows.method<&FieldInput::setReadOnlyRow>("setReadOnly", 0x60030334, byRef("strSym"), byRef("nMode")),
        rows.method<&FieldInput::Clear>("Clear", 0x600302bd),
        rows.method<&FieldInput::Clear_ev>("Clear_ev", 0x600302be, byRef("bEv")),
        rows.method<&FieldInput::Clear_new>("Clear_new", 0x600302bf),
        rows.method<&FieldInput::Clear_noev>("Clear_noev", 0x600302c0),
        rows.property<&FieldInput::setToolmode>("Toolmode", 0x68030219),
        rows.property<&FieldInput::setToolbar>("Toolbar", 0x68030218),
        rows.property<&FieldInput::setToolVisible>("ToolVisible", 0x6803020e, byRef("sTool"), byVal("value")),
        rows.property<&FieldInput::setToolEnable>("ToolEnable", 0x6803020d, byRef("sTool"), byVal("value")),
        rows.method<&FieldInput::Kommando>("Kommando", 0x6003030a, byRef("sKey")),
        rows.method<&FieldInput::DoToolNormal>("DoToolNormal", 0x60030308, byRef("bMode")),
        rows.property<&FieldInput::setZugriffMode>("ZugriffMode", 0x6803020b),
        rows.property<&FieldInput::setSaveGridNr>("SaveGridNr", 0x6803021a),
        rows.property<&FieldInput::setSetID>("SetID", 0x68030233),
        rows.property<&FieldInput::setSetMandant>("SetMandant", 0x68030232),
        rows.property<&FieldInput::setSetMandantNull>("SetMandantNull", 0x68030231),
        rows.method<&FieldInput::SetStartBatchFileRow>("SetStartBatchFile", 0x60030236, byRef("strFile")),
        rows.method<&FieldInput::CheckFieldRights>("CheckFieldRights", 0x60030238),
        rows.method<&FieldInput::GetKatFelder>("GetKatFelder", 0x60030239),
        rows.method<&FieldInput::CheckBlockFelder>("CheckBlockFelder", 0x6003023a, byRef("sSym")),
        rows.method<&FieldInput::CheckAutoFelder>("CheckAutoFelder", 0x6003023b, byRef("sSym"), byRef("strBereich")),
        rows.method<&FieldInput::SetSperre>("SetSperre", 0x6003023c, byRef("bMode")),
        rows.method<&FieldInput::SetSecurityToolBar>("SetSecurityToolBar", 0x6003023d, byRef("bEnabled"), byRef("iIndex")),
        rows.method<&FieldInput::CheckSecurityToolBar>("CheckSecurityToolBar", 0x6003023e, byRef("iIndex")),
        rows.method<&FieldInput::AddSecurityToolBar>("AddSecurityToolBar", 0x6003023f, byRef("sStr"), byRef("sKey")),
        rows.method<&FieldInput::TeilSperrung>("TeilSperrung", 0x600302d8, byRef("iIndex")),
        rows.property<&FieldInput::setSetToolbarSperr>("SetToolbarSperr", 0x6803022a),
        rows.property<&FieldInput::setGesperrt>("Gesperrt", 0x68030229),
    };
}

// m_surface is taken from m_ownSurface, not from the parameter, which is empty after the move.
// This relies on m_ownSurface being declared before m_surface in the class, since members are
// initialised in declaration order. The surface passed in must not be null, because surface()
// dereferences the pointer without a test.
FieldInput::FieldInput(Menue& control, std::unique_ptr<InputSurface> controlSurface)
    : m_control(control), m_ownSurface(std::move(controlSurface)), m_surface(m_ownSurface.get())
{
    // Runs in the body, when all members exist, so the toolbar setup can use the state and the
    // surface.
    initToolbar();
}

// Null does not leave the input without a surface but brings back the control's own. A surface set
// here is not owned, so its owner has to call this with null before destroying it.
void FieldInput::setSurface(InputSurface* surface) { m_surface = surface ? surface : m_ownSurface.get(); }

// Has to run before releaseValueLists, which empties the list written here; in the other order the
// file would hold only the report type.
void FieldInput::writePreviousEntries()
{
    // The file name comes from the report-type key: only plain names, and
    // only inside <m_sF2pfad>\tmp; without a folder nothing is written.
    const auto path = Module1::PreviousEntryFile(m_fields.m_sF2pfad, m_fields.m_sBerichtstyp);
    if (!path)
        return;
    // The first line is the report type and item n follows on line n + 1, so three entries make a
    // file of four lines.
    QStringList lines{m_fields.m_sBerichtstyp};
    // List 0 is the one behind previousEntries(); the reference avoids copying it.
    const common::csvSep& previous = m_st.m_aGridList[0];
    // Items are counted from 1, as the fields are, so the loop includes Count() itself.
    for (int i = 1; i <= previous.Count(); ++i)
        lines << previous.varis(int16_t(i));
    platform::TextFile::writeLines(*path, lines, platform::TextEncoding::Utf16Le);
}

// Puts an empty list in place of each old one. The array keeps its size, so previousEntries() and
// other accesses by index remain valid afterwards and simply find nothing.
void FieldInput::releaseValueLists()
{
    for (common::csvSep& list : m_st.m_aGridList)
        list = common::csvSep();
}

// Asks by raising an event and reads the answer from a shared field, not from a return value. The
// host replies by setting the m_bRightValue property while the event is being handled, so an
// answer given later is not seen by this call.
bool FieldInput::askCheckRight(const QString& field, const QString& right)
{
    // False stays when no host answers: no right.
    m_fields.m_bRightValue = false;
    // The event carries the field first and the right second; a host's handler depends on that
    // order.
    Args a{Variant(field), Variant(right)};
    m_control.raise(events::CheckRight, a);
    // The field keeps this answer until the next question, so code that needs a right should call
    // this method and not read the field, which may still belong to another field's check.
    return m_fields.m_bRightValue;
}

}  // namespace zarp::mask
