// What a host finds on the report control it created by ProgID: exactly
// the documented variables, members and events, each with its kinds, and
// the normal "unknown name" failure for anything else.
#include "platform/com/ClassFactory.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace {

using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::MemberKind;
using zarp::control::testenv::HxZarpLibrary;

/// Kinds as letters: M method, G get, L let, S set.
QString letterOf(MemberKind k)
{
    // The letters are joined per name and compared with the strings in kMembers, so a new kind
    // needs a letter here, in the sort order used by the test and in the table.
    switch (k) {
    case MemberKind::Method: return QStringLiteral("M");
    case MemberKind::PropertyGet: return QStringLiteral("G");
    case MemberKind::PropertyLet: return QStringLiteral("L");
    case MemberKind::PropertySet: return QStringLiteral("S");
    }
    // Reached only by a value outside the four kinds. No entry of kMembers contains "?", so such a
    // member is listed as undocumented.
    return QStringLiteral("?");
}

// The documented interface, written out by hand.
const std::map<QString, QString> kMembers = {
    // Public variables.
    {"m_bSync", "GL"}, {"m_bAlleFormen", "GL"}, {"m_bInit", "GL"}, {"xmldom", "GLS"}, {"m_bServerSyntaxFile", "GL"}, {"m_iOption", "GL"},
    {"m_bFormClose", "GL"},
    // Members.
    {"GetDefWahlKopf", "M"}, {"SetFormularUpdateMode", "M"}, {"SetMaxVersionNr", "M"}, {"SetLanguage", "M"},
    {"ServerFormularOK_Event", "M"}, {"SetModernDesign", "L"}, {"ServerVersionValue_Event", "M"}, {"Add_ExcelExportData", "M"},
    {"Set_ExcelImported_Event", "M"}, {"ZarpSymValue", "G"}, {"SetFlag_Event", "M"}, {"ServerVersion_Event", "M"},
    {"ServerFinish_Event", "M"}, {"Set_Language_Event", "M"}, {"Norm_Toleranzen_Event", "M"}, {"AutoSave_Freigabe_Event", "M"},
    {"SetFeldValue", "M"}, {"FormData_Event", "M"}, {"SetRights_Event", "M"}, {"IQS_Daten_Event", "M"}, {"ProgressBar_Event", "M"},
    {"get_merkmal_wert", "M"}, {"SetGridValue_Event", "M"}, {"SetSymValue_Event", "M"}, {"HIST_event", "M"}, {"setReadOnly", "M"},
    {"ReadOnly_Event", "M"}, {"ESC_event", "M"}, {"formminhoehe", "L"}, {"formhoehe", "L"}, {"xmlprop", "GL"}, {"zarpwinapp", "L"},
    {"adoaccess", "GL"}, {"vmsdialog_changef7", "G"}, {"vmsdialog_Funktionstaste", "L"}, {"vmsdialog_toolbar", "L"},
    {"vmsdialog_steuerung", "GL"}, {"Props", "L"}, {"Id", "L"}, {"getMerkmalLineal", "G"}, {"SymString", "G"},
    {"ClientInstallPath", "L"}, {"DisplayPropertys", "M"}, {"DMSReturn", "M"}, {"FileUploadReturn", "M"},
    {"vmsdialog_zarpwinappquit", "M"}, {"GetInst", "G"}, {"AddInst_User", "M"}, {"AddInst", "M"}, {"PathName", "GL"},
    {"SetMerkSym", "L"}, {"SendImportData", "M"}, {"SendFileStr", "M"}, {"CheckBerTyp", "M"}, {"berichtstyp", "GL"},
    {"InitState", "G"}, {"ZarpMode", "L"}, {"ErzeugeStr", "M"}, {"AddMerkTb", "M"}, {"KopierMenue", "M"}, {"TransDataKopie", "M"},
    {"TransData", "M"}, {"LoadMessWerte", "M"}, {"SendMessWerte", "M"}, {"btnClose_Click", "M"}, {"frmAnalyse_datatransport", "M"},
    {"DisplayVollbild", "M"}, {"DoCommand", "M"}, {"Version", "G"}, {"ArbeitsModus", "GL"}, {"ArbeitsModus_Web", "G"},
    {"AddSymData", "M"}, {"SendeBericht", "M"}, {"DoWork", "M"}, {"VersNr", "G"}, {"SetMerkBez", "L"}, {"SetMerkTyp", "L"},
    {"SetMerkProp", "L"}, {"AddFormPos", "M"}, {"AddEtikettenArt", "M"}, {"AddMessProtokoll", "M"}, {"InfoText", "L"},
    {"MaxFehler", "L"}, {"UserControl_Resize", "M"}, {"NewZarp", "M"}, {"Clear", "M"}, {"User", "L"}, {"UnixMode", "L"},
    {"DoPruef", "M"}, {"AddPaSpec", "M"}, {"UserControl_Terminate", "M"}, {"Sync", "M"}, {"SetScrollCell", "M"}, {"AddSchema", "M"},
    {"xmlsave", "M"}, {"xmllesen", "M"}, {"SetFeldFocus", "M"}, {"SetFeld", "M"}, {"vmsDialog_SendData", "M"},
    {"vmsDialog_VarCommand", "M"}, {"piczeichnen", "M"}, {"RUF_event", "M"}, {"IQS_event", "M"}, {"OLE_Event", "M"},
    {"Etiketten_Event", "M"}, {"FormattedImport_Event", "M"}, {"EDSFreigabe_Event", "M"}, {"ZARP_KEIN_ISTWERT_TAUSCH_Event", "M"},
    {"PDF_Event", "M"}, {"StartBatchFile_Event", "M"}, {"SonderQS9000te_Event", "M"}, {"DeleteStamp_Event", "M"},
    {"SetCheckKat_Event", "M"}, {"NewFormsFlag_Event", "M"}, {"AutoIdFlag_Event", "M"}, {"RightFlag_Event", "M"},
    {"CreatePDFFile", "M"},
};

// The set iterates in sorted order, which lets the test compare it directly with the sorted list
// of events found.
const std::set<QString> kEvents = {
    "SendData", "MessQuit",      "MessEnd",        "MessUnter",  "ende",          "DisplayMode", "ButClick",   "KatAufruf",  "VarCommand",
    "GetMerkmal", "GetHelp",     "SendDataToRuf",  "NormBerechnung", "zarpwinappquit", "winappquit", "formularsicht", "DMSConnect", "FileUploadConnect",
};

// Compares in both directions, so an added member fails as well as a removed one. A change to the
// control's interface therefore has to be made in kMembers or kEvents too.
TEST_F(HxZarpLibrary, AHostFindsExactlyTheDocumentedMembersAndEvents)
{
    // The fixture has registered the built library, which is what makes the ProgID resolve. The
    // control needs no desktop set-up here, as only its class table and name lookup are used.
    auto c = ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
    ASSERT_TRUE(c);
    const zarp::com::MemberTable& table = *c->classInfo().table;

    // The table holds one entry per name and kind, so a property's letters are collected under its
    // name: xmldom comes as get, let and set and ends as "GLS". A kind entered twice would give
    // "MM" or "GGL" and match nothing.
    std::map<QString, QString> found;
    for (const zarp::com::Member& m : table.members())
        found[m.name] += letterOf(m.kind);
    // Puts the letters in the order M, G, L, S used by kMembers, so the order of registration does
    // not matter: "LG" becomes "GL".
    for (auto& [name, letters] : found)
        std::sort(letters.begin(), letters.end(), [](QChar a, QChar b) { return QStringView(u"MGLS").indexOf(a) < QStringView(u"MGLS").indexOf(b); });
    // A name with the wrong kinds lands in both lists. If m_bInit had only its get, undocumented
    // would hold "m_bInit G" and missing "m_bInit GL", which shows both sides of the difference.
    QStringList undocumented, missing;
    for (const auto& [name, letters] : found)
        if (const auto it = kMembers.find(name); it == kMembers.end() || it->second != letters)
            undocumented << name + u' ' + letters;
    for (const auto& [name, letters] : kMembers)
        if (const auto it = found.find(name); it == found.end() || it->second != letters)
            missing << name + u' ' + letters;
    // Both lists are gathered in full before either is checked, so one run names every difference.
    EXPECT_TRUE(undocumented.isEmpty()) << undocumented.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();

    // A list rather than a set, so that an event entered twice stays visible and fails the
    // comparison.
    QStringList events;
    for (const zarp::com::EventInfo& e : table.events())
        events << e.name;
    events.sort();
    // Joined into one string each, so a failure prints the two complete lists of names.
    EXPECT_EQ(events.join(u' ').toStdString(), QStringList(kEvents.begin(), kEvents.end()).join(u' ').toStdString());

    // Members of the library that hosts do not reach by name.
    for (const char16_t* name : {u"VerloreneZeichen", u"SendMessWerteMitMarkern", u"ImportEDS", u"ExportQDX", u"HtmlStart"}) {
        // The call has to throw. ADD_FAILURE records a name that answers without ending the test,
        // so the remaining names are still tried.
        try {
            c->invoke(name, MemberKind::Method);
            ADD_FAILURE() << QString::fromUtf16(name).toStdString() << " answered";
        } catch (const ComError& e) {
            // The code matters, not just the exception: another ComError could mean that the name
            // was found and the call failed later.
            EXPECT_EQ(e.code(), zarp::com::hr::DISP_E_UNKNOWNNAME) << QString::fromUtf16(name).toStdString();
        }
    }
}

}  // namespace
