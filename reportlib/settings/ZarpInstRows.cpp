// The member table of the settings control: its public variable, its
// members in the order of its interface, and its four events.

#include "platform/com/ComModule.h"
#include "platform/com/MemberRows.h"
#include "reportlib/settings/ZarpInst.h"

namespace zarp::settings {

namespace {

// Each row binds a member at compile time through a pointer to it, so renaming a method or
// changing its signature has to be followed here. Methods and properties share one run of numbers,
// 1 to 19, while the public variable counts on its own: var(1) and met(1) stand side by side.
com::RowList memberRows()
{
    using namespace com::rowNames;
    using Z = ZarpInst;
    const com::Rows<> rows;
    // One by-reference parameter description, shared by the rows whose first argument is named
    // sStr.
    const auto s = byRef("sStr");
    return {
        rows.field<&Z::m_sWahlVaris>("m_sWahlVaris", var(1)),
        rows.method<&Z::ESC_event>("ESC_event", met(1)),
        rows.method<&Z::SetFlag_Event>("SetFlag_Event", met(2), byRef("strFlag"), byRef("iMode")),
        rows.method<&Z::SetLanguage>("SetLanguage", met(3), byVal("nLangNr")),
        rows.method<&Z::BizLayerModus>("BizLayerModus", met(4), byVal("strMode")),
        rows.property<&Z::setZarpwinapp>("zarpwinapp", pro(5)),
        rows.method<&Z::SetFormSettings>("SetFormSettings", met(6)),
        rows.method<&Z::StartFormData>("StartFormData", met(7)),
        rows.method<&Z::SetAktFormularData>("SetAktFormularData", met(8), s),
        rows.method<&Z::AddFormular>("AddFormular", met(9), s),
        rows.property<&Z::setUser>("User", pro(10)),
        rows.property<&Z::setClientInstallPath>("ClientInstallPath", pro(11)),
        rows.method<&Z::AddSymData>("AddSymData", met(12), s, byRef("nMode")),
        rows.method<&Z::userzuordnung>("userzuordnung", met(13), s),
        rows.method<&Z::AddInst>("AddInst", met(14), s),
        rows.method<&Z::DoWork>("DoWork", met(15)),
        rows.method<&Z::SendFileStr>("SendFileStr", met(16), s),
        rows.method<&Z::CheckBerTyp>("CheckBerTyp", met(17), byRef("sBerTyp"), byRef("sVersion")),
        rows.method<&Z::UserControl_Terminate>("UserControl_Terminate", met(18)),
        rows.property<&Z::Version>("Version", pro(19)),
    };
}


// The parameters stand in the order in which the arguments are fired: VarCommand passes its number
// first and then the text, as in raiseVarCommand(701, text). A change on one side needs the same
// change on the other.
std::vector<com::EventInfo> eventRows()
{
    using vb::VarType;
    return {
        {QStringLiteral("SendData"), events::SendData, {com::byRefParam("sStr", VarType::String)}, nullptr},
        {QStringLiteral("ende"), events::ende, {}, nullptr},
        {QStringLiteral("GetBericht"), events::GetBericht, {com::byRefParam("sStr", VarType::String)}, nullptr},
        {QStringLiteral("VarCommand"), events::VarCommand, {com::byRefParam("nNr", VarType::Integer), com::byRefParam("sStr", VarType::String)}, nullptr},
    };
}

}  // namespace

// Both objects are built on the first call and then kept, so the returned reference stays valid
// while the program runs.
const com::ClassInfo& ZarpInst::staticClassInfo()
{
    // Declared before info, which stores the address of this table and not a copy.
    static const com::MemberTable table = com::MemberTable::fromRows(memberRows(), eventRows());
    // The last entry is the factory: each call makes a new control under shared ownership.
    static const com::ClassInfo info{QStringLiteral("ZarpInst"),
                                     QStringLiteral("HxZarp.Zarpinst.1"),
                                     QStringLiteral("HxZarp.Zarpinst"),
                                     QStringLiteral("ZarpInst Class"),
                                     ids::CLSID_ZarpInst,
                                     ids::IID__ZarpInst,
                                     ids::DIID___ZarpInst,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<ZarpInst>()); }};
    return info;
}

}  // namespace zarp::settings
