// The member table of the report control, the one place where its members
// are declared for hosts: its public variables, then its members in the
// order of its interface (the control's own and its parts'), and its events.

#include "platform/com/ComModule.h"
#include "platform/com/MemberRows.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/settings/ZarpInst.h"
#include "reportlib/settings/ZarpWahl.h"
#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"
#include "reportlib/formats/protocol/clsMessProtokollImpSTA.h"
#include "reportlib/foundation/CObjHelp.h"
#include "reportlib/model/clsFormular.h"

namespace zarp::control {

namespace {

// Puts the lists behind one another in the order of the arguments: {a, b} and {c} give a, b, c,
// and an empty list adds nothing. Nothing is sorted or merged, so rows that share a number stay
// separate rows; the member table relies on this for xmldom and ArbeitsModus, which have two rows
// each.
com::RowList joined(std::initializer_list<com::RowList> parts)
{
    com::RowList all;
    // The elements of an initializer_list are const, so the rows are copied into the result and
    // cannot be moved out of the parts.
    for (const com::RowList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The parts of the control whose members hosts call.
AutoSave& autoSaveOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).autoSave(); }
// The cast is not checked at run time: these functions may be given nothing but a ZarpMess, which
// holds as long as their rows stand in no other class's table. The part is fetched from the object
// passed in, so several controls can share the one static table and each call still reaches the
// parts of its own control.
CharacteristicAnalysis& analysisOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).analysis(); }
// ZarpMess has a const and a non-const attachments(). The cast yields a non-const control, so the
// overload that returns a changeable part is chosen, as the return type here needs. The same holds
// for autoSave, analysis and excel.
Attachments& attachmentsOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).attachments(); }
// Takes surfaceLayout() and not layout(): the latter returns a const ControlLayout, which has
// another type and could not serve the setters in the layout rows.
SurfaceLayout& layoutOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).surfaceLayout(); }
SurfaceLanguage& languageOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).surfaceLanguage(); }
FullPageView& fullPageOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).fullPageView(); }
ReportPrinting& printingOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).printing(); }
ControlCommands& commandsOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).commands(); }
exchange::ExcelExchange& excelOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).excel(); }
exchange::ImdsExchange& imdsOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).imds(); }

/// The control's own rows with its parts' rows in their places in the interface.
com::RowList memberRows()
{
    using namespace com::rowNames;
    using Z = ZarpMess;
    using vb::VarType;
    // Rows<> without an accessor is for members of ZarpMess itself; the helpers below name an
    // accessor function as template argument and are for members of that part. Helper and member
    // pointer have to belong together: &Attachments::DMSReturn goes with attachments, whose
    // accessor yields an Attachments. A member that moves from the control to a part therefore
    // changes both its helper and its member pointer, while its name and number for hosts can stay
    // as they are.
    const com::Rows<> rows;
    const com::Rows<&autoSaveOf> autoSave;
    const com::Rows<&analysisOf> analysis;
    const com::Rows<&attachmentsOf> attachments;
    // One parameter description shared by the rows whose argument hosts see as sStr, among them
    // AddInst, DoCommand and the last argument of SetScrollCell. Changing the name here changes it
    // for all of these rows at once.
    const auto s = byRef("sStr");
    // The outer braces are the list of parts for joined, the inner ones its single entry with all
    // rows. Methods and properties draw their numbers from one common sequence, while var numbers
    // count separately: var(1) is m_bSync and met(1) is GetDefWahlKopf. A new method or property
    // must therefore avoid the met and pro numbers both here and in partRows; 118 is the highest
    // in use. Two rows may share a number when they are one member for hosts: ArbeitsModus has its
    // setter and its getter in separate rows, both pro(70), and xmldom has a field row and a
    // property row, both var(4).
    return joined({{
        rows.field<&Z::m_bSync>("m_bSync", var(1)),
        rows.field<&Z::m_bAlleFormen>("m_bAlleFormen", var(2)),
        rows.field<&Z::m_bInit>("m_bInit", var(3)),
        rows.field<&Z::xmldom>("xmldom", var(4)),
        rows.property<&Z::setXmldomObject>("xmldom", var(4)),
        rows.field<&Z::m_iOption>("m_iOption", var(6)),

        rows.method<&Z::GetDefWahlKopf>("GetDefWahlKopf", met(1), byRef("strMode")),
        rows.method<&Z::SetFormularUpdateMode>("SetFormularUpdateMode", met(2), byRef("nTyp")),
        rows.method<&Z::SetMaxVersionNr>("SetMaxVersionNr", met(3), byVal("strVersion")),
        rows.method<&Z::ServerFormularOK_Event>("ServerFormularOK_Event", met(5)),
        rows.method<&Z::ServerVersionValue_Event>("ServerVersionValue_Event", met(7), byRef("strVersion")),
        rows.property<&Z::ZarpSymValue>("ZarpSymValue", pro(10), byRef("strSym")),
        rows.method<&Z::SetFlag_Event>("SetFlag_Event", met(11), byRef("strFlag"), byRef("iMode")),
        rows.method<&Z::ServerVersion_Event>("ServerVersion_Event", met(12)),
        rows.method<&Z::ServerFinish_Event>("ServerFinish_Event", met(13)),
        rows.method<&Z::Set_Language_Event>("Set_Language_Event", met(14), s),
        rows.method<&Z::Norm_Toleranzen_Event>("Norm_Toleranzen_Event", met(15), s),
        autoSave.method<&AutoSave::AutoSave_Freigabe_Event>("AutoSave_Freigabe_Event", met(16)),
        rows.method<&Z::SetFeldValue>("SetFeldValue", met(17), byRef("strSym"), byRef("strText")),
        rows.method<&Z::FormData_Event>("FormData_Event", met(18), s),
        rows.method<&Z::SetRights_Event>("SetRights_Event", met(19), byRef("strRights")),
        rows.method<&Z::IQS_Daten_Event>("IQS_Daten_Event", met(20), s),
        rows.method<&Z::get_merkmal_wert>("get_merkmal_wert", met(22), byRef("TeilberichtNr"), byRef("zeile")),
        rows.method<&Z::SetGridValue_Event>("SetGridValue_Event", met(23), byRef("wert")),
        rows.method<&Z::SetSymValue_Event>("SetSymValue_Event", met(24), byRef("wert")),
        rows.method<&Z::HIST_event>("HIST_event", met(25), byRef("musswert")),
        rows.method<&Z::setReadOnly>("setReadOnly", met(26), byRef("strSym"), byRef("nMode")),
        rows.method<&Z::ReadOnly_Event>("ReadOnly_Event", met(27)),
        rows.method<&Z::ESC_event>("ESC_event", met(28)),
        rows.property<&Z::setXmlprop, &Z::xmlprop>("xmlprop", pro(31)),
        rows.property<&Z::setZarpwinapp>("zarpwinapp", pro(32)),
        rows.property<&Z::setAdoaccess, &Z::adoaccess>("adoaccess", pro(33)),
        rows.property<&Z::vmsdialog_changef7>("vmsdialog_changef7", pro(34)),
        rows.property<&Z::setVmsdialog_Funktionstaste>("vmsdialog_Funktionstaste", pro(35)),
        rows.property<&Z::setVmsdialog_toolbar>("vmsdialog_toolbar", pro(36)),
        rows.property<&Z::setVmsdialog_steuerung, &Z::vmsdialog_steuerung>("vmsdialog_steuerung", pro(37)),
        rows.property<&Z::setProps>("Props", pro(38)),
        rows.property<&Z::setId>("Id", pro(39)),
        rows.property<&Z::getMerkmalLineal>("getMerkmalLineal", pro(40)),
        rows.property<&Z::SymString>("SymString", pro(41)),
        rows.property<&Z::setClientInstallPath>("ClientInstallPath", pro(42)),
        rows.method<&Z::DisplayPropertys>("DisplayPropertys", met(43)),
        attachments.method<&Attachments::DMSReturn>("DMSReturn", met(44), byRef("strMode"), byRef("strURI"), byRef("strOK")),
        attachments.method<&Attachments::FileUploadReturn>("FileUploadReturn", met(45), byRef("strMode"), byRef("strURL"), byRef("strOK")),
        rows.method<&Z::vmsdialog_zarpwinappquit>("vmsdialog_zarpwinappquit", met(46)),
        rows.property<&Z::GetInst>("GetInst", pro(47)),
        rows.method<&Z::AddInst_User>("AddInst_User", met(48), s),
        rows.method<&Z::AddInst>("AddInst", met(49), s),
        rows.property<&Z::setPathName, &Z::PathName>("PathName", pro(50)),
        rows.property<&Z::setSetMerkSym>("SetMerkSym", pro(51)),
        rows.method<&Z::SendImportData>("SendImportData", met(52), s),
        rows.method<&Z::SendFileStr>("SendFileStr", met(53), s),
        rows.method<&Z::CheckBerTyp>("CheckBerTyp", met(54), byRef("sBerTyp"), byRef("sVersion")),
        rows.property<&Z::setBerichtstyp, &Z::berichtstyp>("berichtstyp", pro(55)),
        rows.property<&Z::InitState>("InitState", pro(56)),
        rows.property<&Z::setZarpMode>("ZarpMode", pro(57)),
        rows.method<&Z::ErzeugeStr>("ErzeugeStr", met(58), byRef("nFile"), s),
        rows.method<&Z::AddMerkTb>("AddMerkTb", met(59), s),
        rows.method<&Z::KopierMenue>("KopierMenue", met(60)),
        rows.method<&Z::TransDataKopie>("TransDataKopie", met(61), s),
        rows.method<&Z::TransData>("TransData", met(62), s),
        rows.method<&Z::LoadMessWerte>("LoadMessWerte", met(63), byRef("sFile")),
        rows.method<&Z::SendMessWerte>("SendMessWerte", met(64), byRef("sFile")),
        analysis.method<&CharacteristicAnalysis::frmAnalyse_datatransport>("frmAnalyse_datatransport", met(66), byRef("i"), byRef("transtext")),
        rows.method<&Z::DoCommand>("DoCommand", met(68), s),
        rows.property<&Z::Version>("Version", pro(69)),
        rows.property<&Z::setArbeitsModus>("ArbeitsModus", pro(70)),
        rows.property<&Z::ArbeitsModus_Web>("ArbeitsModus_Web", pro(71)),
        rows.property<&Z::ArbeitsModus>("ArbeitsModus", pro(70)),
        rows.method<&Z::AddSymData>("AddSymData", met(73), s, byRef("nMode")),
        rows.method<&Z::SendeBericht>("SendeBericht", met(74), s),
        rows.method<&Z::DoWork>("DoWork", met(75)),
        rows.property<&Z::VersNr>("VersNr", pro(76)),
        rows.property<&Z::setSetMerkBez>("SetMerkBez", pro(77)),
        rows.property<&Z::setSetMerkTyp>("SetMerkTyp", pro(78)),
        rows.property<&Z::setSetMerkProp>("SetMerkProp", pro(79)),
        rows.method<&Z::AddFormPos>("AddFormPos", met(80), byRef("sSym"), byRef("sDel"), byRef("lngPos"), byRef("lngWidth"), byRef("lngYp"),
                                    byRef("nMode")),
        rows.method<&Z::AddEtikettenArt>("AddEtikettenArt", met(81), byRef("strValue")),
        rows.method<&Z::AddMessProtokoll>("AddMessProtokoll", met(82), byRef("synzeile")),
        rows.property<&Z::setInfoText>("InfoText", pro(83)),
        rows.property<&Z::setMaxFehler>("MaxFehler", pro(84)),
        rows.method<&Z::NewZarp>("NewZarp", met(86)),
        rows.method<&Z::Clear>("Clear", met(87)),
        rows.property<&Z::setUser>("User", pro(88)),
        rows.property<&Z::setUnixMode>("UnixMode", pro(89)),
        rows.method<&Z::DoPruef>("DoPruef", met(90)),
        rows.method<&Z::AddPaSpec>("AddPaSpec", met(91), s),
        rows.method<&Z::UserControl_Terminate>("UserControl_Terminate", met(92)),
        rows.method<&Z::Sync>("Sync", met(93)),
        rows.method<&Z::SetScrollCell>("SetScrollCell", met(94), byRef("nNr"), byRef("nRow"), byRef("nCol"), s),
        rows.method<&Z::xmlsave>("xmlsave", met(96), s),
        rows.method<&Z::xmllesen>("xmllesen", met(97), byRef("sFile")),
        rows.method<&Z::SetFeldFocus>("SetFeldFocus", met(98), byRef("sSym")),
        rows.method<&Z::SetFeld>("SetFeld", met(99), byRef("sSym"), s),
        rows.method<&Z::vmsDialog_SendData>("vmsDialog_SendData", met(100), s),
        rows.method<&Z::piczeichnen>("piczeichnen", met(102)),
        rows.method<&Z::RUF_event>("RUF_event", met(103), s),
        rows.method<&Z::IQS_event>("IQS_event", met(104)),
        rows.method<&Z::OLE_Event>("OLE_Event", met(105)),
        rows.method<&Z::Etiketten_Event>("Etiketten_Event", met(106)),
        rows.method<&Z::FormattedImport_Event>("FormattedImport_Event", met(107)),
        rows.method<&Z::EDSFreigabe_Event>("EDSFreigabe_Event", met(108)),
        rows.method<&Z::ZARP_KEIN_ISTWERT_TAUSCH_Event>("ZARP_KEIN_ISTWERT_TAUSCH_Event", met(109)),
        rows.method<&Z::PDF_Event>("PDF_Event", met(110)),
        rows.method<&Z::StartBatchFile_Event>("StartBatchFile_Event", met(111), byRef("strFile")),
        rows.method<&Z::SonderQS9000te_Event>("SonderQS9000te_Event", met(112)),
        rows.method<&Z::DeleteStamp_Event>("DeleteStamp_Event", met(113)),
        rows.method<&Z::SetCheckKat_Event>("SetCheckKat_Event", met(114)),
        rows.method<&Z::NewFormsFlag_Event>("NewFormsFlag_Event", met(115)),
        rows.method<&Z::AutoIdFlag_Event>("AutoIdFlag_Event", met(116)),
        rows.method<&Z::RightFlag_Event>("RightFlag_Event", met(117)),
    }});
}

/// The rows of the surface, the exchanges and the other parts, after the control's own.
com::RowList partRows()
{
    using namespace com::rowNames;
    using com::byRef;
    // One helper for each part whose rows follow. AutoSave, CharacteristicAnalysis and Attachments
    // have none here because their rows already stand in memberRows; listing them again would
    // enter the same members twice.
    const com::Rows<&layoutOf> layout;
    const com::Rows<&languageOf> language;
    const com::Rows<&fullPageOf> fullPage;
    // The host's CreatePDFFile is bound to the member of ReportPrinting, so a host call enters
    // there and not directly at the method of the same name in ZarpMess.
    const com::Rows<&printingOf> printing;
    const com::Rows<&commandsOf> commands;
    const com::Rows<&excelOf> excel;
    const com::Rows<&imdsOf> imds;
    // Grouped by part, not by number. The numbers fill the gaps that memberRows leaves: met(4),
    // pro(6), met(8) and met(9) lie between its 3 and 10, met(21) between 20 and 22, and var(5)
    // and var(7) complete its variables. Moving a row between the two functions must keep its
    // number, since the number, and not the place in the list, is what the row states as its
    // identity. formminhoehe and formhoehe name a setter alone, whereas m_bFormClose has a setter
    // and a getter.
    return {
        // The closed form view: the desktop's View menu reads it and clears it to reopen the view.
        layout.property<&SurfaceLayout::setFormClose, &SurfaceLayout::formClose>("m_bFormClose", var(7)),
        layout.property<&SurfaceLayout::setFormminhoehe>("formminhoehe", pro(29)),
        layout.property<&SurfaceLayout::setFormhoehe>("formhoehe", pro(30)),
        layout.method<&SurfaceLayout::btnClose_Click>("btnClose_Click", met(65)),
        layout.method<&SurfaceLayout::UserControl_Resize>("UserControl_Resize", met(85)),

        language.method<&SurfaceLanguage::SetLanguage>("SetLanguage", met(4), byVal("nLangNr")),
        language.property<&SurfaceLanguage::setSetModernDesign>("SetModernDesign", pro(6)),

        fullPage.method<&FullPageView::DisplayVollbild>("DisplayVollbild", met(67)),

        printing.method<&ReportPrinting::CreatePDFFile>("CreatePDFFile", met(118), byRef("strFilename")),

        commands.method<&ControlCommands::vmsDialog_VarCommand>("vmsDialog_VarCommand", met(101), byRef("nNr")),

        excel.field<&exchange::ExcelExchange::m_bServerSyntaxFile>("m_bServerSyntaxFile", var(5)),
        excel.method<&exchange::ExcelExchange::Add_ExcelExportData>("Add_ExcelExportData", met(8), byRef("strTmp")),
        excel.method<&exchange::ExcelExchange::Set_ExcelImported_Event>("Set_ExcelImported_Event", met(9), byRef("strValue")),
        excel.method<&exchange::ExcelExchange::AddSchema>("AddSchema", met(95), byRef("synzeile")),

        imds.method<&exchange::ImdsExchange::ProgressBar_Event>("ProgressBar_Event", met(21), byRef("wert")),
    };
}

// Describes the events the control raises: the name, the number from events, then the parameters
// in the order in which a handler receives them. Each parameter is declared by reference. Names,
// order and types are part of what hosts see, so unusual spellings such as nAktGird have to stay,
// and the code that raises an event has to pass arguments matching its entry.
std::vector<com::EventInfo> eventRows()
{
    using vb::VarType;
    // Short names for the two types that nearly all parameters have; typ of formularsicht is the
    // one Boolean and is written out.
    const auto S = VarType::String;
    const auto I = VarType::Integer;
    // The order of types differs between similar events, so it has to be read per entry: ButClick
    // takes three Integers and then three Strings, KatAufruf three Strings and then four Integers.
    // Events without parameters, such as MessQuit, carry an empty list.
    return {
        {QStringLiteral("SendData"), events::SendData, {com::byRefParam("sTest", S)}, nullptr},
        {QStringLiteral("MessQuit"), events::MessQuit, {}, nullptr},
        {QStringLiteral("MessEnd"), events::MessEnd, {}, nullptr},
        {QStringLiteral("MessUnter"), events::MessUnter, {}, nullptr},
        {QStringLiteral("ende"), events::ende, {}, nullptr},
        {QStringLiteral("DisplayMode"), events::DisplayMode, {com::byRefParam("nNr", I)}, nullptr},
        {QStringLiteral("ButClick"), events::ButClick,
         {com::byRefParam("nAktGird", I), com::byRefParam("nRow", I), com::byRefParam("nCol", I), com::byRefParam("sText", S), com::byRefParam("shxtyp", S), com::byRefParam("sKatName", S)}, nullptr},
        {QStringLiteral("KatAufruf"), events::KatAufruf,
         {com::byRefParam("sKat", S), com::byRefParam("sSym", S), com::byRefParam("sStr", S), com::byRefParam("nMode", I), com::byRefParam("nNr", I), com::byRefParam("nRow", I), com::byRefParam("nCol", I)}, nullptr},
        {QStringLiteral("VarCommand"), events::VarCommand, {com::byRefParam("nNr", I), com::byRefParam("sStr", S)}, nullptr},
        {QStringLiteral("GetMerkmal"), events::GetMerkmal, {com::byRefParam("sStr", S)}, nullptr},
        {QStringLiteral("GetHelp"), events::GetHelp, {com::byRefParam("sStr", S), com::byRefParam("nGrid", I)}, nullptr},
        {QStringLiteral("SendDataToRuf"), events::SendDataToRuf, {com::byRefParam("sSym", S), com::byRefParam("sStr", S), com::byRefParam("sMode", S)}, nullptr},
        {QStringLiteral("NormBerechnung"), events::NormBerechnung, {com::byRefParam("sSym", S)}, nullptr},
        {QStringLiteral("zarpwinappquit"), events::zarpwinappquit, {}, nullptr},
        {QStringLiteral("winappquit"), events::winappquit, {}, nullptr},
        {QStringLiteral("formularsicht"), events::formularsicht, {com::byRefParam("typ", VarType::Boolean)}, nullptr},
        {QStringLiteral("DMSConnect"), events::DMSConnect, {com::byRefParam("sMode", S), com::byRefParam("sValuesPK", S), com::byRefParam("sValuesEK", S), com::byRefParam("sURI", S)}, nullptr},
        {QStringLiteral("FileUploadConnect"), events::FileUploadConnect, {com::byRefParam("sMode", S), com::byRefParam("sURI", S)}, nullptr},
    };
}

}  // namespace

// Builds the class description at the first call and returns the same object from then on, so
// callers may keep its address. Both objects are function statics, whose construction C++ runs
// once even when several threads make the first call together.
const com::ClassInfo& ZarpMess::staticClassInfo()
{
    // Has to stand before info, which stores the address of this table. Statics are destroyed in
    // reverse order, so the table also outlives the description that points to it. The control's
    // own rows come first, then those of the parts, then the events as a separate list.
    static const com::MemberTable table = com::MemberTable::fromRows(
        joined({memberRows(), partRows()}),
        eventRows());
    // The fields are filled by position, so their order must match ClassInfo. The name ending in
    // .1 is the ProgID with a version, the one after it the ProgID without. The three ids follow
    // in the order class, interface, event interface. The lambda at the end is the factory: each
    // call makes a new ZarpMess and returns it as a shared ComObject, so controls share this
    // description but no instance.
    static const com::ClassInfo info{QStringLiteral("ZarpMess"),
                                     QStringLiteral("HxZarp.ZarpMess.1"),
                                     QStringLiteral("HxZarp.ZarpMess"),
                                     QStringLiteral("ZarpMess Class"),
                                     ids::CLSID_ZarpMess,
                                     ids::IID__ZarpMess,
                                     ids::DIID___ZarpMess,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<ZarpMess>()); }};
    return info;
}

// Returns the one COM module of the library, set up at the first call in a fixed order: the
// description of CObjHelp, the module that lists it, then the hand-over of the module to the two
// settings controls. The factory of CObjHelp refers to objHelp, the very object being initialised
// with it. That works without a capture because objHelp is static, but the factory must not run
// before this initialisation has finished.
com::ComModule& module()
{
    // The protocol readers are public classes that hosts may create too;
    // the settings control and the report explorer are its further controls.
    static const com::ClassInfo objHelp = foundation::CObjHelp::classInfoFor(
        QStringLiteral("HxZarp"), QUuid::fromString(u"{560F7390-1D0C-4A48-9D10-724B4FC55866}"), QUuid::fromString(u"{A1BF0B4D-9F5E-434D-B499-4B95543A9844}"),
        [] { return std::shared_ptr<com::ComObject>(std::make_shared<foundation::CObjHelp>(objHelp)); });
    // Takes the addresses of the class descriptions, so each of them has to live as long as the
    // module. objHelp is a static declared before m and is therefore destroyed after it. A further
    // class that hosts are to create through this module needs its description in this list; a
    // member table alone does not enter it here.
    static com::ComModule m(ids::LIBID_HxZarp, QStringLiteral("1.0"), QStringLiteral("HxZarp 1.0 Type Library"),
                            {&ZarpMess::staticClassInfo(), &settings::ZarpInst::staticClassInfo(), &settings::ZarpWahl::staticClassInfo(),
                             &protocol::clsMessProtokollImpSTA::staticClassInfo(), &protocol::clsMessProtokollImpDFQ::staticClassInfo(),
                             &model::clsFormular::staticClassInfo(), &model::clsLanguage::staticClassInfo(), &objHelp});
    // The static serves to run both setModule calls once: the comma expression makes them in order
    // and ends in true, a value that is not needed, hence the cast below. It has to follow m,
    // whose address it passes on. If one of the calls throws, counted remains uninitialised and
    // the next call of module() tries both again, while objHelp and m are kept. Neither setModule
    // may call module() itself, since that would enter this initialisation a second time while it
    // is still running.
    static const bool counted = (settings::ZarpInst::setModule(&m), settings::ZarpWahl::setModule(&m), true);
    (void)counted;
    return m;
}

}  // namespace zarp::control
