// The member table of the explorer control: its members in the order of
// its interface, numbered by their place there, and its two events.

#include "platform/com/ComModule.h"
#include "platform/com/MemberRows.h"
#include "reportlib/settings/ZarpWahl.h"

namespace zarp::settings {

namespace {

// Pairs each name a host may call with the ZarpWahl function or field behind it. A property row
// with two functions can be read and written, one with a single function goes one way: ZarpSym
// names only its setter, Version only its getter. The numbers run from 1 to 19 without a gap, so a
// new row in the middle would renumber those after it.
com::RowList wahlMemberRows()
{
    using namespace com::rowNames;
    using Z = ZarpWahl;
    const com::Rows<> rows;
    // One parameter description shared by AddIdentSym, AddZarp and AddTreeReihe.
    const auto s = byRef("sStr");
    return {
        rows.property<&Z::lngZarps, &Z::setLngZarps>("m_lngZarps", var(1)),
        rows.method<&Z::ESC_event>("ESC_event", met(2)),
        rows.method<&Z::SetLanguage>("SetLanguage", met(3), byVal("nLangNr")),
        rows.method<&Z::BizLayerModus>("BizLayerModus", met(4), byVal("strMode")),
        rows.field<&Z::listview_tag>("listview_tag", pro(5)),
        rows.field<&Z::berichtstyp>("berichtstyp", pro(6)),
        rows.property<&Z::setSbstatusbarVisible>("sbstatusbar_Visible", pro(7)),
        rows.property<&Z::Version>("Version", pro(8)),
        rows.property<&Z::VersNr, &Z::setVersNr>("VersNr", pro(9)),
        rows.method<&Z::AddIdentSym>("AddIdentSym", met(10), s),
        rows.property<&Z::setLineal>("Lineal", pro(11)),
        rows.method<&Z::AddZarp>("AddZarp", met(12), s),
        rows.property<&Z::setZarpSym>("ZarpSym", pro(13)),
        rows.property<&Z::setZarpLbl>("ZarpLbl", pro(14)),
        rows.method<&Z::DoWork>("DoWork", met(15)),
        rows.method<&Z::AddTreeReihe>("AddTreeReihe", met(16), byRef("nNr"), s),
        rows.method<&Z::ButtonClick>("ButtonClick", met(17), byVal("Button")),
        rows.method<&Z::UserControl_Terminate>("UserControl_Terminate", met(18)),
        rows.method<&Z::SizeControls>("SizeControls", met(19), byRef("x")),
    };
}


// The ids are the ones ZarpWahl fires with, so name and number of an event meet here. ZarpWork
// carries the chosen row's tag as its one argument; ende carries none.
std::vector<com::EventInfo> wahlEventRows()
{
    return {
        {QStringLiteral("ZarpWork"), wahlEvents::ZarpWork, {com::byRefParam("sStr", vb::VarType::String)}, nullptr},
        {QStringLiteral("ende"), wahlEvents::ende, {}, nullptr},
    };
}

}  // namespace

const com::ClassInfo& ZarpWahl::staticClassInfo()
{
    // Built on the first call and kept until the program ends. It stands before info, which holds
    // its address.
    static const com::MemberTable table = com::MemberTable::fromRows(wahlMemberRows(), wahlEventRows());
    // The last entry is the factory: each call makes a new ZarpWahl, so two hosts do not share a
    // control.
    static const com::ClassInfo info{QStringLiteral("ZarpWahl"),
                                     QStringLiteral("HxZarp.ZarpWahl.1"),
                                     QStringLiteral("HxZarp.ZarpWahl"),
                                     QStringLiteral("ZarpWahl Class"),
                                     ids::CLSID_ZarpWahl,
                                     ids::IID__ZarpWahl,
                                     ids::DIID___ZarpWahl,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<ZarpWahl>()); }};
    return info;
}

}  // namespace zarp::settings
