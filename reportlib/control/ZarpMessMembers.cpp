// The members of the host interface that store, forward or read back a
// value, and the members whose work comes with a later version.

#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"

#include "platform/xml/XmlDomDocument.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/frmProp.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleValues.h"
#include "common/csvSep.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/FilePass.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"
#include "platform/vb/Conversions.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/foundation/DisplayText.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportXml.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

namespace zarp::control {

using foundation::callLog;
using foundation::lib;
using common::commonState;

namespace {

// Quotes a text for a call-log line. Quotes inside the text are not escaped, so the line is for
// reading and not for splitting again.
QString q(const QString& s) { return u'"' + s + u'"'; }
QString num(int32_t n) { return QString::number(n); }
// Logs a boolean the way VB writes it as a number, true as -1. CheckBerTyp answers the host in the
// same form.
QString boolNum(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
void log(const QString& line) { callLog().AddLog(line); }

// Raises VB run-time error 91. Members that cannot work without a report call it; others, such as
// UnicodeBericht, treat a missing report as a plain no.
[[noreturn]] void noReport() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

// Resource text numbers: the questions of FinishReport and QuitReport, then the refusal text of
// ServerVersionValue_Event, whose % is replaced by the version before it is shown.
constexpr int kTextFinished = 1630;
constexpr int kTextQuit = 1631;
constexpr int kTextServerVersion = 2423;

}  // namespace

// Ends a member with E_NOTIMPL. The code matters to callers: FileHost::TestplanAnfrage catches
// exactly this one, shows the description as a warning and passes other COM errors on.
void ZarpMess::notAvailable(const char* member) const
{
    throw com::ComError(com::hr::E_NOTIMPL,
                        QStringLiteral("ZarpMess.%1 is not available in this version of the report library.").arg(QString::fromLatin1(member)),
                        staticClassInfo().progId, staticClassInfo().iid);
}

// The Latin-1 bytes are a temporary that lives until the call ends, so the pointer must not be
// kept beyond it.
void ZarpMess::failNotAvailable(const com::Member& member) const { notAvailable(member.name.toLatin1().constData()); }

// --- 1 to 20 ----------------------------------------------------------------------


void ZarpMess::SetFormularUpdateMode(int16_t nTyp)
{
    // The mode is held twice, for the host values and for the type engine, and both have to change
    // together.
    m_host.nFormularUpdateMode = nTyp;
    m_typ->m_nFormularUpdateMode = nTyp;
}

void ZarpMess::SetMaxVersionNr(QString strVersion)
{
    log(QStringLiteral(".SetMaxVersionNr ") + q(strVersion));
    // The log line above keeps the text as the host sent it; the stored version has its commas
    // replaced by the text LocaleInfo(14) returns.
    m_host.sMaxVersionNr = strVersion.replace(u',', common::MessModule::LocaleInfo(14));
}


void ZarpMess::ServerFormularOK_Event()
{
    log(QStringLiteral(".ServerFormularOK_Event"));
    // The flag is set before the file engine is told, so whatever the engine starts already finds
    // the form marked as OK.
    m_host.bFormularOK = true;
    m_file->ServerFormularOK_Event();
}


// Judges the server's version text and passes the verdict on to the file settings. A refused
// version ends the session with a message and closing events; an accepted one raises just the Ende
// events that the test counted.
void ZarpMess::ServerVersionValue_Event(const QString& strVersion)
{
    log(QStringLiteral(".ServerVersionValue_Event ") + q(strVersion));
    // Must run first: the settings, the event count and the refusal below are all read from its
    // result. LoadMessWerte later reads oldHost from the same object.
    m_version.apply(strVersion);
    auto& s = m_file->settings();
    s.coverSymbolsInPieces = m_version.newHost;
    s.coverDataInPieces = m_version.accepted;
    s.m_bAlterHost = m_version.oldHost;
    const int endes = m_version.endeEvents;
    // One Ende event is held back until after MessEnd. With endeEvents at 2, one comes before the
    // message and one after MessEnd; with 0 or 1, none comes before and the last one is still
    // raised.
    if (m_version.refused) {
        // The events of the new-host test come first, as the gates run.
        for (int i = 1; i < endes; ++i)
            raiseEnde();
        m_prompter.message(platform::ResourceModule::ResText(kTextServerVersion).replace(u'%', QStringLiteral("4.30e")),
                           commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
        // The host gets command 299 before MessEnd and the final Ende, so it hears of the refusal
        // before the session is closed.
        raiseCommand(299, QString(), WaitForm::None);
        raise(events::MessEnd);
        raiseEnde();
        return;
    }
    for (int i = 0; i < endes; ++i)
        raiseEnde();
}

// Reads a symbol's value from the loaded report. A missing report raises error 91 rather than
// giving an empty text, which could be mistaken for an empty symbol.
QString ZarpMess::ZarpSymValue(const QString& strSym)
{
    const auto zarp = bericht() ? bericht()->zrpZarp() : nullptr;
    if (!zarp)
        noReport();
    return zarp->VariSym(strSym);
}

// Starts the wait for the server and puts the file engine into sync mode. ServerFinish_Event ends
// the wait, but it does not itself reset syncMode.
void ZarpMess::ServerVersion_Event()
{
    log(QStringLiteral(".ServerVersion_Event"));
    m_wait.switchOn();
    m_file->settings().syncMode = true;
}

void ZarpMess::ServerFinish_Event()
{
    log(QStringLiteral(".ServerFinish_Event"));
    // The wait is ended before the file engine gets the event, so the engine's work no longer runs
    // under it.
    m_wait.finish();
    m_file->ServerFinish_Event();
}

void ZarpMess::Set_Language_Event(const QString& sStr)
{
    log(QStringLiteral(".Set_Language_Event ") + q(sStr));
    lib<foundation::ReportTypeSettings>().SprachZusatz = sStr;
}

void ZarpMess::Norm_Toleranzen_Event(const QString& sStr)
{
    log(QStringLiteral(".Norm_Toleranzen_Event ") + q(sStr));
    if (m_menue)
        m_menue->Toleranzen_Sichern(sStr);
}


void ZarpMess::FormData_Event(const QString& sStr)
{
    log(QStringLiteral(".FormData_Event ") + q(sStr));
    if (!bericht())
        noReport();
    bericht()->AddDataBerichtsLayout(sStr);
}


// Adds one row to the IQS table. The last row of the table is a blank one waiting to be filled:
// the new data overwrites it and a fresh blank is appended. After setUnixMode there is 1 row,
// after two good events there are 3, the last one blank.
void ZarpMess::IQS_Daten_Event(const QString& sStr)
{
    log(QStringLiteral(".IQS_Daten_Event ") + q(sStr));
    // Text that gives no row is dropped without an error, even when the table does not exist yet.
    const auto row = model::IQSData::fromHostText(sStr);
    if (!row)
        return;
    auto& table = controlState().IQSDaten;
    if (!table)
        noReport();  // the table exists only after UnixMode
    // last() needs a table with at least one row; setUnixMode provides it by starting with one
    // blank row.
    table->last() = *row;
    table->append(model::IQSData());
}


// --- 22 to 31: host access to fields, cells and history; layout --------------












// --- 32 to 51 --------------------------------------------------------------------

void ZarpMess::setZarpwinapp(bool value)
{
    log(QStringLiteral(".zarpwinapp = ") + boolNum(value));
    if (m_menue)
        m_menue->setWinstart(value);
    model::setStandAlone(value);
    // A host that says whether it is the desktop has no attachment toolbar,
    // whichever it says.
    m_parts->attachments.hideToolbar();
    emit surfaceChanged();
}

void ZarpMess::setAdoaccess(bool value)
{
    log(QStringLiteral(".adoaccess = ") + boolNum(value));
    m_host.bAdoAccess = value;
}

bool ZarpMess::vmsdialog_changef7() { return m_menue ? m_menue->changef7grid() : false; }

// Plays a function key into the menu dialog. The key goes to the grid or to the input field,
// depending on which of them changef7grid names, with the current cell and no shift state. Without
// a menu it is logged and dropped.
void ZarpMess::setVmsdialog_Funktionstaste(int16_t value)
{
    log(QStringLiteral(".vmsdialog_Funktionstaste = ") + num(value));
    if (!m_menue)
        return;
    const int16_t cell = m_menue->changecell();
    if (m_menue->changef7grid())
        m_menue->grdScroll_KeyDown(cell, value, 0);
    else
        m_menue->txtEingabe_KeyDown(cell, value, 0);
}

void ZarpMess::setVmsdialog_toolbar(const QString& value)
{
    log(QStringLiteral(".vmsdialog_toolbar = ") + q(value));
    if (m_menue)
        m_menue->Kommando(value);
}

void ZarpMess::setVmsdialog_steuerung(bool value)
{
    log(QStringLiteral(".vmsdialog_steuerung = ") + boolNum(value));
    // The value is inverted: switching the control on takes the menu's toolbar away. The host
    // value keeps the flag as it was given, also when there is no menu.
    if (m_menue)
        m_menue->setToolbar(!value);
    m_host.bSteuerung = value;
}

void ZarpMess::setProps(const QString& value)
{
    log(QStringLiteral(".Props = ") + q(value));
    if (!bericht())
        noReport();
    bericht()->setProps(value);
}

void ZarpMess::setId(const QString& value)
{
    log(QStringLiteral(".Id = ") + q(value));
    if (!bericht())
        noReport();
    bericht()->setId(value);
    // The mask gets the id read back from the report, not the raw value, so it shows what the
    // report really holds. The header is redrawn last, once the new id is in place.
    if (m_mask)
        m_mask->SetID(bericht()->Id());
    if (const auto zarp = bericht()->zrpZarp())
        zarp->DisKopf();
}

QString ZarpMess::SymString()
{
    if (!m_typ->m_zrpZarp)
        noReport();
    return m_typ->m_zrpZarp->SymString();
}

void ZarpMess::setClientInstallPath(const QString& value)
{
    log(QStringLiteral(".ClientInstallPath = ") + q(value));
    auto& mm = lib<foundation::LibraryPaths>();
    // The first path wins: a data path already set is kept, unless the session runs stand-alone,
    // where each call replaces it.
    if (mm.DatenPfad.isEmpty() || model::session().StandAlone)
        foundation::setDatenPfad(value);
}

void ZarpMess::DisplayPropertys()
{
    log(QStringLiteral(".DisplayPropertys"));
    // Every failure on this path ends the member silently.
    try {
        model::Bericht* b = bericht();
        if (!b)
            return;
        dialogs::frmProp prop;
        prop.setBericht(b);
        prop.Show();
        // The form lets go of the report before it is destroyed, as the report belongs to the
        // control and outlives the form.
        prop.setBericht(nullptr);
    } catch (...) {
    }
}


void ZarpMess::setPathName(const QString& value)
{
    log(QStringLiteral(".PathName = ") + q(value));
    m_host.sPathName = value;
}

// --- 52 to 64: report files -------------------------------------------------------

vb::Variant ZarpMess::SendImportData(const QString& sStr)
{
    m_file->SendImportData(sStr);
    return vb::Variant();
}


int16_t ZarpMess::CheckBerTyp(const QString& sBerTyp, const QString& sVersion)
{
    return m_typ->CheckBerTyp(sBerTyp, sVersion) ? -1 : 0;
}

// Sets the report type through the type engine while mask events are suppressed, then copies the
// engine's flags for graphics and part list. The engine needs the mask pointer before the type is
// set, because setting it runs the deferred set-up.
void ZarpMess::setBerichtstyp(const QString& value)
{
    m_typ->m_pMask = m_mask;
    // The mask is rebuilt meanwhile: its re-binding, row, field and page
    // events are not the user's and are dropped.
    m_bBerTypLaeuft = true;
    // Graphics count as on while the type is built; after success the type's own setting replaces
    // this.
    m_bGrafikAn = true;
    try {
        m_typ->setBerichtstyp(value);  // writes the call-log line; runs the deferred set-up
    } catch (...) {
        // The flag must also fall when the type fails, or the user's later mask events would go on
        // being dropped.
        m_bBerTypLaeuft = false;
        throw;
    }
    m_bBerTypLaeuft = false;
    m_bGrafikAn = m_typ->m_bGrafik;
    m_bTeileliste = m_typ->m_bTeilell;
}

QString ZarpMess::berichtstyp() const { return m_typ->berichtstyp(); }

int16_t ZarpMess::InitState() const { return m_typ->InitState(); }

void ZarpMess::setZarpMode(int16_t value)
{
    m_typ->setZarpMode(value);  // writes the call-log line
    // The form view is told of modes 1 and 2. Any other value reaches the type engine alone and
    // leaves the view's graphic mode as it was.
    if (value == 1 || value == 2)
        m_parts->formView.setGrafMode(value);
}

bool ZarpMess::ErzeugeStr(int16_t nFile, const QString& sStr) { return m_file->ErzeugeStr(nFile, sStr) != 0; }

void ZarpMess::AddMerkTb(const QString& sStr) { m_file->AddMerkTb(sStr); }

void ZarpMess::KopierMenue() { m_file->KopierMenue(); }

vb::Variant ZarpMess::TransDataKopie(const QString& sStr)
{
    // The engine works on a local copy, so the host's text stays unchanged. Its result is not
    // passed on here, unlike in TransData.
    QString line = sStr;
    m_file->TransDataKopie(line);
    return vb::Variant();
}

bool ZarpMess::TransData(const QString& sStr)
{
    QString line = sStr;
    return m_file->TransData(line) != 0;
}

// Loads a report file and returns whether the engine succeeded. The area lock and the part list
// flag are taken over after a failed load too; the loaded report number and the file path are set
// after a successful one.
bool ZarpMess::LoadMessWerte(const QString& sFile)
{
    // Set before the load starts, since the opening reads it. The value comes from the version
    // test, so ServerVersionValue_Event has to run earlier to have an effect.
    m_file->opening().typePreAccepted = m_version.oldHost;
    bool ok = false;
    // The type, its sheets and the settings ask about the same files of
    // the installation many times a load: once is enough.
    const platform::FilePass pass;
    {
        // The type, the lines and the attachments each change the surface:
        // it is brought up to date once, below.
        ++m_nLadeTiefe;
        // The depth goes down on an exception as well; otherwise it would stay raised after a
        // failed load. It is a counter and not a flag, so a load inside another does not end the
        // outer one's hold.
        const auto loaded = qScopeGuard([this] { --m_nLadeTiefe; });
        ok = m_file->LoadMessWerte(sFile) != 0;
    }
    m_parts->maskData.setLastAreaLocked(m_file->display().lastAreaLocked);
    m_bTeileliste = m_typ->m_bTeilell;
    // The report number as loaded: a later change of it is named in the
    // history of the save.
    if (const model::Bericht* b = bericht(); ok && b && b->zrpZarp())
        m_parts->commands.setLoadedLbnr(b->zrpZarp()->VariSym(QStringLiteral("l_b_nr")));
    if (model::Bericht* b = bericht(); ok && b)
        b->setDatei(QFileInfo(sFile).absoluteFilePath());
    // Sent after the block has ended and the depth is lowered again, so that this one update is
    // not held back with the others.
    emit surfaceChanged();
    return ok;
}

int16_t ZarpMess::CountPagesBefore(int16_t n) const
{
    const model::Bericht* b = bericht();
    if (!b)
        noReport();
    return b->CountPagesBefore(n);
}

void ZarpMess::SendMessWerte(const QString& sFile) { saveReportFile(sFile, false); }

void ZarpMess::SendMessWerteMitMarkern(const QString& sFile) { saveReportFile(sFile, true); }

// Asks the writer which characters a save would lose. The flag picks the same treatment as in
// saveReportFile: true for markers as in SendMessWerteMitMarkern, false for refusal as in
// SendMessWerte.
QString ZarpMess::VerloreneZeichen(bool bMitMarkern)
{
    using Z = model::ReportFileWriter::FremdeZeichen;
    return m_file->writer().VerloreneZeichen(bMitMarkern ? Z::AlsMarker : Z::Verweigern);
}

bool ZarpMess::UnicodeBericht() const
{
    const model::Bericht* b = bericht();
    return b && b->UnicodeDatei();
}

void ZarpMess::setUnicodeBericht(bool value)
{
    if (model::Bericht* b = bericht())
        b->setUnicodeDatei(value);
}

// Shared path of both save members. The target text decides what happens: a real path may go to
// the host's XML document or to a file, while the special targets pass through to the file engine.
void ZarpMess::saveReportFile(const QString& sFile, bool bMitMarkern)
{
    using Z = model::ReportFileWriter::FremdeZeichen;
    // "C:\\a.txt" is a file target; an empty text, "33" and "tmp" are not. Those three skip the
    // XML branch even in XML mode and leave the mode switched on for the next real file.
    const bool fileTarget = !sFile.isEmpty() && sFile != u"33" && sFile != u"tmp";
    if (fileTarget && m_bXmlModus) {
        // The lines go into the host's document (xmldom), which the host
        // then stores at the path; no report file is made there meanwhile,
        // so a store that never comes leaves the old file as it was. The
        // mode lasts for one file.
        m_file->SendXml(sFile, xmlDocument());
        m_bXmlModus = false;
        return;
    }
    const bool written = m_file->SendMessWerte(sFile, bMitMarkern ? Z::AlsMarker : Z::Verweigern);
    // A report written to its file is saved: the mask no longer holds
    // unsaved changes, so leaving does not ask to save again. Lines for the
    // host ("" and "33") and the backup ("tmp") save nothing; a failed
    // write keeps the mark.
    if (written && fileTarget && m_mask)
        m_mask->setChangeMode(false);
    // The report takes the new path after a successful write, made absolute so that a later change
    // of the working directory does not matter.
    if (model::Bericht* b = bericht(); written && fileTarget && b)
        b->setDatei(QFileInfo(sFile).absoluteFilePath());
}

// --- 65 to 76 --------------------------------------------------------------------


void ZarpMess::DoCommand(const QString& sStr)
{
    log(QStringLiteral(".DoCommand ") + q(sStr));
    if (sStr == u"SAVE")
        FinishReport();
    else if (sStr == u"QUIT")
        QuitReport();
    else if (sStr == u"HELP")
        m_parts->catalog.onGetHelp(m_sAktFeldSym, 0);
    else if (sStr == u"PRINT")
        m_parts->printing.PrintReport();
}

// Finishes the report after the user agrees; a No leaves everything as it is. The order counts:
// the lines go to the host first, then MessEnd tells it that they are complete, and the report is
// closed last because the lines are read from it.
void ZarpMess::FinishReport()
{
    if (!common::MessModule::FrageJaNein(platform::ResourceModule::ResText(kTextFinished), m_prompter))
        return;
    m_file->SendMessWerte(QString());
    raise(events::MessEnd);
    CloseBericht();
}

// Leaves the report after the user agrees. Unlike FinishReport it sends no lines, and the host
// gets MessQuit instead of MessEnd.
void ZarpMess::QuitReport()
{
    if (!common::MessModule::FrageJaNein(platform::ResourceModule::ResText(kTextQuit), m_prompter))
        return;
    raise(events::MessQuit);
    CloseBericht();
}

QString ZarpMess::Version() const
{
    return QStringLiteral("%1.%2.%3").arg(ZARP_VERSION_MAJOR).arg(ZARP_VERSION_MINOR).arg(ZARP_VERSION_PATCH);
}

void ZarpMess::setArbeitsModus(const QString& value)
{
    log(QStringLiteral(".ArbeitsModus = ") + q(value));
    // Val reads the leading number, so "2 abc" gives 2 and a text without a number gives 0.
    lib<foundation::HostModes>().ArbeitsModus = int16_t(vb::Val(value));
}

namespace {

/// The working-mode pick list; the pick writes HostModes::ArbeitsModus.
void pickWorkingMode()
{
    dialogs::frmKatalog pick;
    pick.FillKatalog(1, QString());
    pick.Show();
}

}  // namespace

// Lets the user pick the working mode without reading the stored setting. A pick that fails with a
// standard exception is ignored, and the mode set before is returned. A mode of -1 also raises
// Ende.
QString ZarpMess::ArbeitsModus_Web()
{
    try {
        pickWorkingMode();
    } catch (const std::exception&) {
    }
    if (lib<foundation::HostModes>().ArbeitsModus == -1)
        raiseEnde();
    return QString::number(lib<foundation::HostModes>().ArbeitsModus);
}

// Returns the working mode from the user settings, starting at 0 so that a missing or unreadable
// setting gives 0. A stored 3 opens the pick list, and the answer then carries a suffix. If the
// user picks 2 and ArbeitsModusKatImmer is "1", the host gets "2^true".
QString ZarpMess::ArbeitsModus()
{
    auto& mm = lib<foundation::HostModes>();
    mm.ArbeitsModus = 0;
    {
        bool ok = false;
        const int n = platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("ArbeitsModus"), QStringLiteral("0")).toInt(&ok);
        if (ok)
            mm.ArbeitsModus = int16_t(n);
    }
    QString suffix;
    if (mm.ArbeitsModus == 3) {
        pickWorkingMode();
        // Read after the pick list has closed, so a change made there counts. A value other than
        // "0" or "1" adds no suffix.
        const QString always = platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("ArbeitsModusKatImmer"),
                                                            QStringLiteral("0"));
        if (always == u"1")
            suffix = QStringLiteral("^true");
        else if (always == u"0")
            suffix = QStringLiteral("^false");
    }
    // This holds for a -1 from the pick list and for one stored in the settings; the host still
    // gets "-1" as the answer.
    if (mm.ArbeitsModus == -1)
        raiseEnde();
    return QString::number(mm.ArbeitsModus) + suffix;
}

void ZarpMess::AddSymData(const QString& sStr, int16_t nMode)
{
    log(QStringLiteral(".AddSymData  ") + q(sStr) + QStringLiteral(", ") + num(nMode));
    // Modes 1 to 7 fill places 0 to 6 of the array. Other modes are logged and dropped, which
    // keeps the index in range.
    if (nMode >= 1 && nMode <= 7)
        m_host.sSymDaten[nMode - 1] = sStr;
}

int32_t ZarpMess::VersNr() const
{
    // Handles waiting events before answering, so other members may run in the meantime.
    QCoreApplication::processEvents();
    // The patch number is left out: major 4 and minor 3 give 403. The numbers stay in order as
    // long as the minor part is below 100.
    return ZARP_VERSION_MAJOR * 100 + ZARP_VERSION_MINOR;
}

// --- 77 to 99 --------------------------------------------------------------------





void ZarpMess::AddEtikettenArt(const QString& strValue)
{
    log(QStringLiteral(".AddEtikettenArt ") + q(strValue));
    // Each entry is closed by its own ^, so "A" and then "B" give "A^B^". The list lives in the
    // shared control state and grows with every call.
    controlState().EtikettenArten += strValue + u'^';
}

void ZarpMess::setInfoText(const QString& value)
{
    log(QStringLiteral(".InfoText = ") + q(value));
    m_host.sInfoText = value;
}

void ZarpMess::setMaxFehler(int16_t value)
{
    log(QStringLiteral(".MaxFehler = ") + num(value));
    m_host.nMaxFehler = value;
}


// Splits the user text into its fields: 0 is the login, 1 the right to lock, 2 the right to
// unlock, 3 the name and 4 the department. The file settings also keep the whole text.
void ZarpMess::setUser(const QString& value)
{
    log(QStringLiteral(".User = ") + q(value));
    m_parts->language.SetLanguage(platform::ownStringTable().LangNr);
    common::csvSep items;
    items.setQuellstring(value);
    m_host.sUserLogin = items.varis(0);
    m_host.sUserName = items.varis(3);
    m_host.sDepartment = items.varis(4);
    model::ReportFileSettings& s = m_file->settings();
    s.m_sUser = value;
    // A right is granted by the number 1 alone; an empty field or any other number reads as no
    // right.
    s.mayLock = vb::Val(items.varis(1)) == 1;
    s.mayUnlock = vb::Val(items.varis(2)) == 1;
    if (m_menue) {
        for (const char* tool : {"PROPERTY", "COPY", "SECURITY"})
            m_menue->ToolVisible(QString::fromLatin1(tool), true);
    }
    // The menu shows the SECURITY tool to every user, while the mask enables it by the right to
    // lock.
    if (m_mask)
        m_mask->ToolEnable(QStringLiteral("SECURITY"), s.mayLock);
}

bool ZarpMess::mayLock() const { return m_file->settings().mayLock; }
bool ZarpMess::mayUnlock() const { return m_file->settings().mayUnlock; }

void ZarpMess::setUnixMode(bool value)
{
    log(QStringLiteral(".UnixMode= ") + boolNum(value));
    m_host.bUnixMode = value;
    // Starts a new table with the one blank row that IQS_Daten_Event fills. This happens for false
    // as well as true, and a repeated call discards the rows collected so far.
    controlState().IQSDaten = QList<model::IQSData>{model::IQSData()};
}

void ZarpMess::AddPaSpec(const QString& sStr)
{
    log(QStringLiteral(".AddPaSpec ") + q(sStr));
    if (!m_paSpec)
        noReport();
    m_paSpec->AddSpec(sStr, 0);
}

void ZarpMess::PaSpec_Paint() { log(QStringLiteral("PaSpec_Paint()")); }

void ZarpMess::Sync()
{
    log(QStringLiteral(".Sync"));
    m_bSync = false;
}


void ZarpMess::xmlsave(const QString& sStr)
{
    // The document is fetched anew for each save, since the host may have put another object into
    // xmldom since the last one.
    m_file->xmlWriter().xmldom = xmlDocument();
    m_file->xmlsave(sStr);
}

// Gives the document tree behind the host's xmldom object. A QDomDocument shares its tree when
// copied, which is how lines added by the writer reach the host's own document.
QDomDocument ZarpMess::xmlDocument() const
{
    // A document the host made by name; anything else holds no tree, and
    // the converter refuses every line for want of a root.
    if (const auto* doc = dynamic_cast<const platform::XmlDomDocument*>(xmldom.isObject() ? xmldom.toObject().get() : nullptr))
        return doc->dom();
    return {};
}

bool ZarpMess::xmllesen(const QString& sFile) { return m_file->xmllesen(sFile) != 0; }



// --- 100 to 118 ------------------------------------------------------------------



void ZarpMess::piczeichnen()
{
    log(QStringLiteral(".piczeichnen "));
    // Redraws by replaying a click on the current tab, as ExcelUebernahme does after an import.
    if (m_mask)
        m_mask->tabStrip_Click();
}

}  // namespace zarp::control
