/*
 * Implements a file transfer control that a host drives through a table of methods and properties
 * and that answers with events such as SendData, VarKommand and ende. The state of its visual
 * parts lives in m_parts; methods change it and emit surfaceChanged, so the control also works
 * without a widget. File work goes through a services object, whose own version passes it to the
 * exchange engine and to the XML, export, Excel and converter helpers. The mode and the transfer
 * mode decide which parts show and what the read and save buttons start.
 */
#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/RivoExcelRun.h"
#include "maskctl/transfer/RivoExport.h"
#include "maskctl/transfer/RivoKonverter.h"
#include "maskctl/transfer/RivoXml.h"

#include "common/SystemClock.h"
#include "common/modTextFile.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/MenueModule.h"
#include "maskctl/mask/Step.h"
#include "platform/com/ComError.h"
#include "platform/com/MemberRows.h"
#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QWidget>

#include <algorithm>

namespace zarp::mask::transfer {

using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

// One factory serves all controls of the process. It is null until setWidgetFactory is called, and
// until then surfaceWidget has nothing to build with.
Rivo::WidgetFactory& rivoWidgetFactory()
{
    static Rivo::WidgetFactory f = nullptr;
    return f;
}

com::EventInfo rivoEventRow(const char* name, com::DispId id, std::initializer_list<std::pair<const char*, vb::VarType>> params = {})
{
    com::EventInfo e{QString::fromLatin1(name), id, {}, nullptr};
    for (const auto& [n, t] : params)
        e.params.push_back({QString::fromLatin1(n), t, false, true});
    return e;
}

/// The constituent controls with their caption text numbers (0: none) and design places in twips.
struct RivoPartDesign {
    const char* name;
    int textNr;
    int x, y;
    bool visible;
};
// The constructor makes one part from each row, with the name as its key. btnRead and btnSave
// share one place, so setMode hides one when it shows the other.
constexpr RivoPartDesign kRivoDesign[] = {
    {"Frame1", 0, 180, 60, true},       {"Label1", 1071, 120, 240, true},     {"Drive1", 0, 120, 480, true},
    {"cmdNetzLaufwerk", 1298, 4320, 450, true}, {"txtLabel", 1076, 120, 1080, true}, {"lblFiles", 1067, 3120, 1080, true},
    {"Dir1", 0, 120, 1320, true},       {"File1", 0, 3030, 1320, true},       {"chkNur", 1069, 120, 3360, true},
    {"frmWrite", 0, 120, 3720, false},  {"Label2", 1070, 240, 3960, true},    {"Label3", 1072, 240, 4320, true},
    {"txtPlatz", 0, 1200, 4320, true},  {"Label4", 1073, 2280, 4320, true},   {"Label5", 1074, 240, 4800, true},
    {"txtWrite", 0, 1200, 4800, true},  {"btnRead", 1068, 7080, 240, true},   {"btnSave", 1039, 7080, 240, true},
    {"btnCancel", 1040, 7080, 720, true}, {"lblMonat", 0, 7080, 1320, false}, {"comMonat", 0, 7080, 1560, false},
    {"comJahr", 0, 8280, 1560, false},  {"rtfBox", 0, 120, 30, false},        {"lblFertig", 0, 240, 5640, false},
    {"lblPrg", 1075, 1920, 6000, false}, {"prgBar", 0, 1920, 6240, false},
};
/// The progress bar's width in twips: the transfer display centres by it.
constexpr int kRivoBarWidth = 3015;

/// Names of every file of folder that matches one of the patterns, sorted without regard to case.
QStringList rivoMatchingFiles(const QString& folder, const QStringList& patterns)
{
    // The result holds bare names without the folder; callers that open a file must join them with
    // the folder first.
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

}  // namespace

// --- the file work until a part is plugged in -------------------------------------

namespace {
/// A host's call whose work is not plugged in: the call fails naming the member.
[[noreturn]] void rivoNotAvailable(const Rivo& control, const char16_t* member)
{
    // The row is looked up by the member's name so that the failure can name it. A name without a
    // method row in the table ends in the plain E_NOTIMPL below.
    const com::Member* m = control.classInfo().table->find(control.dispIdOf(member), com::MemberKind::Method);
    if (m)
        control.failNotAvailable(*m);
    throw com::ComError(com::hr::E_NOTIMPL);
}
}  // namespace

namespace {
/// The file work the control does itself: the exchange files through its
/// engine; what is not wired yet stays not available.
class RivoOwnServices final : public RivoServices {
public:
    void saveTransferFile(Rivo& control, const QString& path) override
    {
        control.austausch().save(path, control.part(QStringLiteral("txtWrite")).text);
    }
    void readTransferFile(Rivo& control, const QString& path) override { control.austausch().readTransferFile(path); }
    void fileDataTransfer(Rivo& control, const QString& sStr) override
    {
        // The key lines set the kind and never become transfer lines; the
        // keys are compared exactly, so "fileType=xml" is a line.
        for (const char* kind : {"XML", "XLS", "HXP"}) {
            if (sStr == QStringLiteral("FileType=") + QLatin1String(kind)) {
                control.setFileType(QLatin1String(kind));
                return;
            }
        }
        if (sStr.isEmpty())
            return;
        // This test comes after the key lines and the empty line, so a control that has ended
        // still takes a "FileType=" line and refuses only data, with a message.
        if (control.terminated()) {
            control.prompter().message(QStringLiteral("Fehler beim Transport der Daten zum Client"), {}, platform::Prompter::Buttons::OkOnly,
                                       platform::Prompter::Icon::None);
            return;
        }
        control.transferLines().append(sStr);
    }
    void importXmlFile(Rivo& control, const QString& path) override
    {
        // Each text the reader delivers goes to the host at once as SendData, so the host has the
        // data before ende arrives.
        const auto sent = RivoXml::transfer(path, [&control](const QString& text) { control.raise(rivoevents::SendData, {Variant(text)}); }, control.prompter());
        // A file that is not well-formed was said and ends nothing the host started.
        if (sent != RivoXml::Outcome::Rejected)
            control.raise(rivoevents::ende);
    }
    void createXmlExportFile(Rivo& control, const QString& path) override
    {
        RivoExport writer(control.transferLines(), control.prompter());
        // The writer reports through writerProgress, where a negative count means that the display
        // is to go away.
        writer.progress = [&control](int done, int all) { control.writerProgress(done, all); };
        writer.exportToPath(path);
        // The host closes the export on this, whatever became of the file.
        control.raise(rivoevents::ende);
    }
    void importFile(Rivo& control, int16_t spaltenanzahl, const QString& typen, int16_t mode) override
    {
        // The import sees the control only through three event callbacks and the prompter. Unlike
        // the exports, this method raises no ende itself; that is left to the run.
        control.import().run(spaltenanzahl, typen, mode,
                             {[&control](const QString& s) { control.raise(rivoevents::SendData, {Variant(s)}); },
                              [&control](const QString& s) { control.raise(rivoevents::SendFileName, {Variant(s)}); },
                              [&control] { control.raise(rivoevents::ende); }, control.prompter()});
    }
    void createExportFile(Rivo& control) override
    {
        RivoExport writer(control.transferLines(), control.prompter());
        writer.progress = [&control](int done, int all) { control.writerProgress(done, all); };
        // A false result is told to the host as VarKommand 4, before ende, because the host closes
        // the export on ende.
        if (!writer.pickAndExport(control.fileType()))
            control.raise(rivoevents::VarKommand, {Variant(int16_t(4))});
        control.raise(rivoevents::ende);
    }
    void readExcelTables(Rivo& control, const QStringList& workbooks) override { RivoExcelRun::readTables(control, workbooks); }
    void readExcelWorkbook(Rivo& control, const QString& path) override { RivoExcelRun::readWorkbook(control, path); }
    QString shellWait(Rivo& control, const QString& cmdline) override
    {
        // The hooks must be in place before the converter starts, since its lines, commands and
        // progress reach the host and the surface only through them.
        hook(control);
        m_konverter.shellWait(cmdline, control.prompter());
        return {};
    }
    void fileSaveEvent(Rivo& control, const QString& sStr) override
    {
        hook(control);
        m_konverter.fileSave(sStr, control.transferLines(), control.prompter());
    }

private:
    // The callbacks hold a reference to the control. That is sound because the control owns this
    // object through m_services, so the converter does not outlive it.
    void hook(Rivo& control)
    {
        m_konverter.setHooks({[&control](const QString& line) { control.raise(rivoevents::SendData, {Variant(line)}); },
                              [&control](int16_t n) { control.raise(rivoevents::VarKommand, {Variant(n)}); },
                              [&control](int value, int max) { control.showConverterProgress(value, max); },
                              [&control] { control.showConverterWaiting(); }});
    }
    // One per control: it refuses a second program while one runs.
    RivoKonverter m_konverter;
};
}  // namespace

// These are the defaults for a services class that does not override them: the host's call fails
// under the name of the member it used. The names must match the rows in staticClassInfo.
void RivoServices::importFile(Rivo& c, int16_t, const QString&, int16_t) { rivoNotAvailable(c, u"Import_File_Event"); }
void RivoServices::importXmlFile(Rivo& c, const QString&) { rivoNotAvailable(c, u"Import_XML_File_Event"); }
void RivoServices::createXmlExportFile(Rivo& c, const QString&) { rivoNotAvailable(c, u"Create_XMLExport_File_Event"); }
void RivoServices::createExportFile(Rivo& c) { rivoNotAvailable(c, u"Create_Export_File_Event"); }
QString RivoServices::shellWait(Rivo& c, const QString&) { rivoNotAvailable(c, u"ShellWait"); }
void RivoServices::fileSaveEvent(Rivo& c, const QString&) { rivoNotAvailable(c, u"File_Save_Event"); }
void RivoServices::fileDataTransfer(Rivo& c, const QString&) { rivoNotAvailable(c, u"File_Data_Transfer_Event"); }

// --- the class ----------------------------------------------------------------------

const com::ClassInfo& Rivo::staticClassInfo()
{
    // The table is built once, on the first call. Hosts may be bound to the dispatch ids instead
    // of the names, so the id of an existing row must not change, and the properties have setters
    // only.
    static const com::MemberTable table = [] {
        using namespace com::rowNames;
        const com::Rows<> rows;
        const com::RowList all{
            rows.method<&Rivo::SetLanguage>("SetLanguage", 0x6003003A, byVal("nLangNr")),
            rows.method<&Rivo::Import_File_Event>("Import_File_Event", 0x6003003B, byRef("spaltenanzahl"), byRef("typen"), byRef("Mode")),
            rows.method<&Rivo::Import_XML_File_Event>("Import_XML_File_Event", 0x6003003C, byRef("m_sXMLDatei")),
            rows.method<&Rivo::Create_XMLExport_File_Event>("Create_XMLExport_File_Event", 0x60030040, byRef("strFilePath")),
            rows.method<&Rivo::Create_Export_File_Event>("Create_Export_File_Event", 0x60030041),
            rows.method<&Rivo::ShellWait>("ShellWait", 0x60030046, byRef("cmdline")),
            rows.method<&Rivo::File_Save_Event>("File_Save_Event", 0x60030047, byRef("sStr")),
            rows.method<&Rivo::File_Data_Transfer_Event>("File_Data_Transfer_Event", 0x60030048, byRef("sStr")),
            rows.property<&Rivo::setTransMode>("TransMode", 0x68030039, byRef("nMode")),
            rows.property<&Rivo::setFestePosi>("FestePosi", 0x68030038, byRef("sStr")),
            rows.property<&Rivo::setFestePosiSym>("FestePosiSym", 0x68030037, byRef("sStr")),
            rows.property<&Rivo::setScrollPosi>("ScrollPosi", 0x68030036, byRef("sStr")),
            rows.property<&Rivo::setScrollPosiSym>("ScrollPosiSym", 0x68030035, byRef("sStr")),
            rows.method<&Rivo::AddData>("AddData", 0x6003004A, byRef("sStr")),
            rows.property<&Rivo::setUser>("User", 0x68030034, byRef("sStr")),
            rows.property<&Rivo::setPass>("Pass", 0x68030033, byRef("sStr")),
            rows.property<&Rivo::setServer>("Server", 0x68030032, byRef("sStr")),
            rows.property<&Rivo::setMode>("Mode", 0x68030031, byRef("nMode")),
            rows.method<&Rivo::Work>("Work", 0x60030057),
            rows.method<&Rivo::AddProto>("AddProto", 0x60030060, byRef("sStr")),
            rows.method<&Rivo::UserControl_Terminate>("UserControl_Terminate", 0x60030062),
        };
        constexpr vb::VarType S = vb::VarType::String, I = vb::VarType::Integer;
        return com::MemberTable::fromRows(all, {
                                                   rivoEventRow("SendData", rivoevents::SendData, {{"sStr", S}}),
                                                   rivoEventRow("ende", rivoevents::ende),
                                                   rivoEventRow("VarKommand", rivoevents::VarKommand, {{"nnr", I}}),
                                                   rivoEventRow("SendFileName", rivoevents::SendFileName, {{"sStr", S}}),
                                                   rivoEventRow("SendLineal", rivoevents::SendLineal, {{"sStr", S}}),
                                               });
    }();
    // info keeps the address of table, which is why both are function statics: they live until the
    // program ends. The last entry is the factory that makes a new control for a client.
    static const com::ClassInfo info{QStringLiteral("Rivo"),
                                     QStringLiteral("HxMenue.Rivo.1"),
                                     QStringLiteral("HxMenue.Rivo"),
                                     QStringLiteral("Rivo Class"),
                                     rivoids::CLSID_Rivo,
                                     rivoids::IID_Rivo,
                                     rivoids::DIID_RivoEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<Rivo>()); }};
    return info;
}

// --- construction and end -------------------------------------------------------------

Rivo::Rivo() : ComObject(&module()), m_services(std::make_unique<RivoOwnServices>())
{
    // The callbacks are matched by position: data line, file name, command number, then start,
    // step and end of the progress display. Every command number is passed on to the host; 1 also
    // starts the timer that hides the display.
    m_austausch.setEvents({[this](const QString& line) { raise(rivoevents::SendData, {Variant(line)}); },
                           [this](const QString& remote) { raise(rivoevents::SendFileName, {Variant(remote)}); },
                           [this](int16_t n) {
                               // A save, read or upload that went through: the
                               // progress display goes two seconds on.
                               if (n == 1) {
                                   m_timer1.start();
                                   // The steps were counted quietly; the bar
                                   // shows where they ended.
                                   emit surfaceChanged();
                               }
                               raise(rivoevents::VarKommand, {Variant(n)});
                           },
                           [this] {
                               ShowProgress(true);
                               m_prgValue = 0;
                           },
                           [this] { ProgressStep(); },
                           [this] { ShowProgress(false); }});
    // The interval alone starts nothing; the timer runs once the engine reports command 1. A
    // further report while it runs begins the two seconds anew.
    m_timer1.setInterval(2000);
    QObject::connect(&m_timer1, &QTimer::timeout, &m_timer1, [this] { Timer1_Timer(); });
    // The parts go in before SetCaptions runs, because insert replaces a whole part and would wipe
    // out captions set earlier.
    for (const RivoPartDesign& d : kRivoDesign)
        m_parts.insert(QString::fromLatin1(d.name), Part{d.visible, true, {}, QPoint(d.x, d.y)});
    // Language, installation folder and its "tmp" folder, as every control of the library.
    takeLibraryDefaultsForControl();
    step([this] { SetCaptions(); });
    // "TEMP" of this control is the user's own folder: the remembered
    // folder must not be readable or replaceable by other users.
    step([this] { m_sTempPfad = platform::Installation::userDir(); });
    // The current directory is the fallback and must be set first, as LastFolder returns m_sFolder
    // when nothing is remembered. The step below also needs m_sTempPfad from the step above.
    m_sFolder = QDir::currentPath();
    step([this] {
        const QString last = LastFolder();
        // A remembered folder that no longer exists is passed over. The current directory then
        // stays and is written back in its place.
        if (QFileInfo(last).isDir())
            m_sFolder = QDir(last).absolutePath();
        SaveLastFolder(m_sFolder);
    });
}

Rivo::~Rivo()
{
    // The widget was built with a reference to this control, so it goes first, while all members
    // still exist.
    delete m_widget.data();
    // The host may have called UserControl_Terminate already; the flag keeps the cleanup from
    // running a second time.
    if (!m_terminated)
        UserControl_Terminate();
}

void Rivo::UserControl_Terminate()
{
    m_terminated = true;
    m_sFestePosi.clear();
    m_sFestePosiSym.clear();
    m_sScrollPosi.clear();
    m_sScrollPosiSym.clear();
    m_transfer.clear();
}

QWidget* Rivo::surfaceWidget(QWidget* parent)
{
    // The widget is made on the first call. Later calls return the same one and ignore their
    // parent; without a factory the result is null and a later call tries again.
    if (!m_widget && rivoWidgetFactory())
        m_widget = rivoWidgetFactory()(*this, parent);
    return m_widget.data();
}

void Rivo::setWidgetFactory(WidgetFactory factory) { rivoWidgetFactory() = factory; }

void Rivo::raise(com::DispId id, com::Args&& args) { fireEvent(id, args); }

const Rivo::Part& Rivo::part(const QString& name) const
{
    // An unknown name gives a hidden, disabled part instead of a new entry, so reading never
    // changes m_parts.
    static const Part none{false, false, {}, {}};
    const auto it = m_parts.constFind(name);
    return it == m_parts.constEnd() ? none : *it;
}

void Rivo::setVisible(std::initializer_list<const char*> names, bool visible)
{
    // The [] operator adds an entry for a name it does not find. A name must therefore match
    // kRivoDesign exactly, or the part that was meant stays as it is without any error.
    for (const char* n : names)
        m_parts[QString::fromLatin1(n)].visible = visible;
}

// --- language --------------------------------------------------------------------------

void Rivo::SetLanguage(int32_t nLangNr)
{
    // The language has to be set before SetCaptions fetches the texts again.
    g_nSprache() = nLangNr;
    SetCaptions();
    emit surfaceChanged();
}

void Rivo::SetCaptions()
{
    // Parts with number 0 keep their text, so a language change does not touch what stands in
    // txtWrite, txtPlatz or rtfBox.
    for (const RivoPartDesign& d : kRivoDesign)
        if (d.textNr)
            m_parts[QString::fromLatin1(d.name)].text = ResText(d.textNr);
    // This ends the red "Warten" state of showConverterWaiting; the caption itself was put back by
    // the loop above.
    m_parts[QStringLiteral("lblPrg")].red = false;
    // A language change turns the Excel run back to all files, so mode 11 has to be set after the
    // language to have its effect.
    m_bAlleDateien = true;
}

// --- modes ------------------------------------------------------------------------------

void Rivo::setMode(int16_t mode)
{
    // Higher values are ignored and leave everything unchanged.
    if (mode > 11)
        return;
    // Mode 11 is an addition to the current mode, not a mode of its own: m_iMode keeps its value.
    // It makes readExcelList take just the selected workbook.
    if (mode == 11) {
        setVisible({"Label2", "Label3", "Label4", "Label5", "comMonat", "comJahr", "lblMonat", "txtPlatz", "txtWrite"}, false);
        m_bAlleDateien = false;
        emit surfaceChanged();
        return;
    }
    m_parts[QStringLiteral("File1")].enabled = true;
    // The mode is stored before the branches because proposeName reads it from m_iMode.
    m_iMode = mode;
    if (mode == 1 || mode == 2) {
        setVisible({"frmWrite", "btnSave"}, true);
        setVisible({"btnRead"}, false);
        proposeName();
    } else if (mode >= 3 && mode <= 8) {
        // Mode 3 shows the bar at once. Modes 4 to 8 only clear the surface, and the bar appears
        // when a progress report asks for it.
        showTransferDisplay(mode == 3);
    } else {
        setVisible({"frmWrite", "btnSave"}, false);
        setVisible({"btnRead"}, true);
    }
    emit surfaceChanged();
}

void Rivo::showTransferDisplay(bool showBar)
{
    setVisible({"Frame1", "btnRead", "btnSave", "btnCancel", "lblFertig", "lblMonat", "comMonat", "comJahr", "rtfBox", "lblPrg", "prgBar"}, false);
    // Places are in twips and the halves are whole numbers. With a width of 9000 the left edge is
    // 4500 - 1507 = 2993; with a height of 6000 the label is at 3000 and the bar 240 below it, at
    // 3240.
    const int left = m_width / 2 - kRivoBarWidth / 2;
    m_parts[QStringLiteral("lblPrg")].pos = QPoint(left, m_height / 2);
    m_parts[QStringLiteral("prgBar")].pos = QPoint(left, m_height / 2 + 240);
    if (showBar) {
        // A fixed text in every language.
        m_parts[QStringLiteral("lblPrg")].text = QStringLiteral("Datei wird übetragen");
        ShowProgress(true);
    }
}

void Rivo::proposeName()
{
    // Each change to mode 1 or 2 comes through here and replaces the name in the field, including
    // one the user has typed.
    m_parts[QStringLiteral("txtWrite")].text =
        RivoAustausch::proposeName(m_iMode, m_sFolder, common::SystemClock::now().date(), m_austausch.ext());
}

void Rivo::setTransMode(int16_t mode)
{
    m_iTransMode = mode;
    // Any other value is only stored. It does not bring back the parts, pattern or extension that
    // an earlier 2 has changed.
    if (mode != 2)
        return;
    setVisible({"frmWrite", "chkNur", "lblPrg", "prgBar"}, false);
    m_austausch.setExt(QStringLiteral(".xls"));
    // m_sPattern is the pattern that chooseFolder and setOnlyExchangeFiles return to;
    // m_sFilePattern is the one in force, which files() uses. Both have to change here, or the
    // list would show the old kind until the next folder change.
    m_sPattern = QStringLiteral("*.xls");
    m_sFilePattern = m_sPattern;
    m_parts[QStringLiteral("lblMonat")].text = ResText(1182);
    setVisible({"lblMonat", "comMonat", "comJahr"}, true);
    // Set twice, the lists hold their entries twice; the first entry of the
    // current month and year is the one chosen.
    const QDate today = common::SystemClock::now().date();
    // The twelve texts are in month order, so the index is the month less one: May is 5 and gives
    // index 4.
    for (int nr = 1183; nr <= 1194; ++nr)
        m_months << ResText(nr);
    m_iMonat = today.month() - 1;
    // The list covers a hundred years, and the index below is the distance from 1990: 2024 gives
    // 34. The first year here and the number subtracted there must change together.
    for (int year = 1990; year <= 2089; ++year)
        m_years << QString::number(year);
    m_iJahr = today.year() - 1990;
    emit surfaceChanged();
}

void Rivo::chooseMonth(int index)
{
    // An index outside the list, such as the -1 of a box without a choice, keeps the former month.
    // Before setTransMode(2) the list is empty, so every index is ignored.
    if (index >= 0 && index < m_months.size())
        m_iMonat = index;
}

void Rivo::chooseYear(int index)
{
    if (index >= 0 && index < m_years.size())
        m_iJahr = index;
}

void Rivo::excelRunStarted()
{
    // The frame stays hidden after the run too: excelRunEnded shows only the closing text.
    setVisible({"Frame1"}, false);
    emit surfaceChanged();
}

void Rivo::excelRunEnded(int count)
{
    // Both buttons that start a run; the one of the other mode is hidden anyway.
    for (const char* name : {"btnRead", "btnSave", "btnCancel"})
        m_parts[QString::fromLatin1(name)].enabled = false;
    // The count as text with the blank a positive number is written with.
    m_parts[QStringLiteral("lblFertig")].text = ResText(1180) + (count >= 0 ? QStringLiteral(" ") : QString()) + QString::number(count);
    setVisible({"lblFertig"}, true);
    emit surfaceChanged();
    // The event comes last, so a host that looks at the control while handling it finds the
    // buttons disabled and the closing text in place.
    raise(rivoevents::VarKommand, {Variant(int16_t(45))});
}

void Rivo::showConverterProgress(int value, int max)
{
    // A maximum of 0 or less means that none was given: the former one stays and only the value
    // moves.
    m_prgValue = value;
    if (max > 0)
        m_prgMax = max;
    emit surfaceChanged();
}

void Rivo::showConverterWaiting()
{
    // The red text stays until SetCaptions runs again. Only the bar is hidden here; the label's
    // own visibility is left as it was.
    Part& label = m_parts[QStringLiteral("lblPrg")];
    label.text = QStringLiteral("Warten");
    label.red = true;
    setVisible({"prgBar"}, false);
    emit surfaceChanged();
}

// --- the line store ----------------------------------------------------------------------

void Rivo::AddData(const QString& sStr)
{
    // The line goes into the engine first, so the text shown in txtPlatz is the one that holds
    // after it was added.
    step([&] {
        m_austausch.AddData(sStr);
        ProgressStep();
        m_parts[QStringLiteral("txtPlatz")].text = m_austausch.platz();
    });
    emit surfaceChanged();
}

// --- progress and protocol -----------------------------------------------------------------

void Rivo::ShowProgress(bool visible)
{
    setVisible({"lblPrg", "prgBar"}, visible);
    emit surfaceChanged();
}

void Rivo::writerProgress(int done, int all)
{
    // A negative count is the writer's sign that it is done; value and maximum stay as they were.
    if (done < 0) {
        ShowProgress(false);
        return;
    }
    if (all > 0)
        m_prgMax = all;
    // The bar starts at 1, never at 0: a report of 0 out of 500 gives value 1 and maximum 500.
    m_prgValue = std::max(done, 1);
    // The surface is told once, not for every line written.
    if (!part(QStringLiteral("prgBar")).visible)
        ShowProgress(true);
}

// The number of steps need not be known beforehand: past the maximum the bar starts over at 1, not
// 0. With a maximum of 100 it runs 99, 100, 1, 2.
void Rivo::ProgressStep() { m_prgValue = m_prgValue < m_prgMax ? m_prgValue + 1 : 1; }

void Rivo::Timer1_Timer()
{
    // The timer repeats by itself, so it is stopped here to fire once for each start.
    m_timer1.stop();
    ShowProgress(false);
}

void Rivo::Work() { ShowProgress(false); }

void Rivo::AddProto(const QString& sStr)
{
    // An empty line is the signal to show what was collected, so a protocol cannot contain an
    // empty line of its own.
    if (sStr.isEmpty())
        ShowProto();
    else
        m_proto << sStr;
}

void Rivo::ShowProto()
{
    QString text;
    for (const QString& line : std::as_const(m_proto))
        text += line + u'\n';
    // The collected lines are dropped once they are in text, so the next protocol starts empty and
    // replaces this one in the box.
    m_proto.clear();
    m_parts[QStringLiteral("rtfBox")].text = text;
    setVisible({"Label1", "lblFiles", "File1", "Dir1", "Drive1"}, false);
    setVisible({"rtfBox"}, true);
    // excelRunEnded disables this button; it is enabled again so that the user can leave the
    // protocol.
    m_parts[QStringLiteral("btnCancel")].enabled = true;
    emit surfaceChanged();
}

// --- the file browser -----------------------------------------------------------------------

QStringList Rivo::drives() const
{
    // The places of this machine: the mounted volumes that are ready.
    QStringList out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            out << v.rootPath();
    // One root path can be listed for several mounts; the user sees it once.
    out.removeDuplicates();
    std::sort(out.begin(), out.end());
    return out;
}

// The drive is derived from the folder each time and not stored, so the two cannot disagree.
QString Rivo::drive() const { return QStorageInfo(m_sFolder).rootPath(); }

QStringList Rivo::folders() const
{
    QDir dir(m_sFolder);
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QStringList Rivo::files() const
{
    QStringList patterns{m_sFilePattern};
    // Workbooks of the Excel-table import are ".xlsx" files on this machine too.
    if (m_sFilePattern == QStringLiteral("*.xls"))
        patterns << QStringLiteral("*.xlsx");
    return rivoMatchingFiles(m_sFolder, patterns);
}

void Rivo::chooseDrive(const QString& drive)
{
    // Only existence is tested here. Whether the drive can be read is checked in chooseFolder,
    // which answers with the same message.
    if (!QFileInfo(drive).isDir()) {
        m_prompter.message(ResText(1028), {}, platform::Prompter::Buttons::OkOnly);
        return;
    }
    chooseFolder(drive);
}

void Rivo::chooseFolder(const QString& folder)
{
    // Names from folders() are relative to the current folder, while chooseDrive passes a full
    // path. In /data/in the name "old" becomes /data/in/old, and ".." is cleaned to /data further
    // down.
    const QString target = QDir::isAbsolutePath(folder) ? folder : QDir(m_sFolder).filePath(folder);
    if (!QFileInfo(target).isDir() || !QDir(target).isReadable()) {
        m_prompter.message(ResText(1028), {}, platform::Prompter::Buttons::OkOnly);
        return;
    }
    m_sFolder = QDir::cleanPath(QDir(target).absolutePath());
    m_sFilePattern = m_sPattern;
    // The selection names a file of the old folder and would be joined with the new one in
    // clickRead, so it has to go.
    m_sSelected.clear();
    SaveLastFolder(m_sFolder);
    emit surfaceChanged();
}

void Rivo::setOnlyExchangeFiles(bool only)
{
    m_bNur = only;
    // Every file, those without an extension too.
    m_sFilePattern = only ? m_sPattern : QStringLiteral("*");
    emit surfaceChanged();
}

void Rivo::doubleClickFile(const QString& name)
{
    m_sSelected = name;
    // In the writing modes and in the Excel mode a double click only selects; reading at once is
    // for mode 0.
    if (m_iTransMode != 2 && m_iMode == 0)
        clickRead();
}

void Rivo::clickRead()
{
    if (m_iTransMode == 2) {
        readExcelList();
        return;
    }
    m_services->readTransferFile(*this, QDir(m_sFolder).filePath(m_sSelected));
}

void Rivo::readExcelList()
{
    QStringList books;
    // All listed workbooks are taken, in the order of files(), unless mode 11 has limited the run
    // to the selected one. With nothing selected an empty list is handed on.
    if (m_bAlleDateien) {
        for (const QString& f : files())
            books << QDir(m_sFolder).filePath(f);
    } else if (!m_sSelected.isEmpty()) {
        books << QDir(m_sFolder).filePath(m_sSelected);
    }
    m_services->readExcelTables(*this, books);
}

void Rivo::clickSave()
{
    // In the Excel mode this button starts the same import as btnRead and saves nothing.
    if (m_iTransMode == 2) {
        readExcelList();
        return;
    }
    // A path picked in clickNetwork wins over the current folder and the name in the field.
    const QString path = !m_sNetzPfad.isEmpty() ? m_sNetzPfad : QDir(m_sFolder).filePath(part(QStringLiteral("txtWrite")).text);
    m_services->saveTransferFile(*this, path);
}

// The control does not close itself; it only tells the host, which decides what follows.
void Rivo::clickCancel() { raise(rivoevents::ende); }

void Rivo::clickNetwork()
{
    using platform::Prompter;
    // In mode 1 the dialog only picks the target, and the file is written later by clickSave. In
    // mode 0 the picked file is read at once. Other modes do nothing.
    if (m_iMode == 1) {
        Prompter::FileRequest req;
        req.save = true;
        req.title = QStringLiteral("Export");
        req.folder = m_sFolder;
        req.filters = {QStringLiteral("Tarvenwerk Rivo (*.hxp)")};
        req.proposedName = QStringLiteral("*.hxp");
        req.overwritePrompt = true;
        const auto r = m_prompter.fileDialog(req);
        // The proposed "*.hxp" coming back unchanged means that no name was given, so it counts as
        // a cancel, like an empty result.
        if (!r || r->files.isEmpty() || r->files.first().isEmpty() || QFileInfo(r->files.first()).fileName() == QStringLiteral("*.hxp"))
            return;
        m_sNetzPfad = r->files.first();
        setWriteName(QFileInfo(m_sNetzPfad).fileName());
    } else if (m_iMode == 0) {
        Prompter::FileRequest req;
        req.title = ResText(1298);
        req.folder = m_sFolder;
        req.filters = {ResText(1299) + QStringLiteral(" (*)")};
        const auto r = m_prompter.fileDialog(req);
        if (!r || r->files.isEmpty() || r->files.first().isEmpty() || QFileInfo(r->files.first()).fileName() == QStringLiteral("*.*"))
            return;
        if (m_iTransMode == 2)
            m_services->readExcelWorkbook(*this, r->files.first());
        else
            m_services->readTransferFile(*this, r->files.first());
    }
}

// --- the remembered folder ---------------------------------------------------------------------

QString Rivo::rememberedFolderFile() const { return m_sTempPfad.isEmpty() ? QString() : m_sTempPfad + QStringLiteral("/hxpmv"); }

void Rivo::SaveLastFolder(const QString& path)
{
    const QString file = rememberedFolderFile();
    // Without a folder for the control's own files nothing is remembered, and LastFolder falls
    // back in the same way.
    if (file.isEmpty())
        return;
    // The path is written as one line, of which LastFolder reads the first, so encoding and line
    // end must remain what the text reader there understands.
    const QByteArray bytes = platform::TextFile::encode(path + QStringLiteral("\r\n"), platform::TextEncoding::Utf16Le);
    platform::AtomicFile::write(file, bytes, nullptr, platform::FileAccess::Private);
}

QString Rivo::LastFolder() const
{
    const QString file = rememberedFolderFile();
    if (!file.isEmpty()) {
        if (auto in = common::modTextFile::OpenTextFileForReading(file)) {
            if (!in->AtEndOfStream())
                return in->ReadLine();
        }
    }
    // Reached when there is no file name, the file cannot be opened or it is empty; the current
    // folder is then the answer.
    return m_sFolder;
}

// --- members whose work is done elsewhere -------------------------------------------------------

void Rivo::Import_File_Event(int16_t spaltenanzahl, const QString& typen, int16_t mode) { m_services->importFile(*this, spaltenanzahl, typen, mode); }
void Rivo::Import_XML_File_Event(const QString& path) { m_services->importXmlFile(*this, path); }
void Rivo::Create_XMLExport_File_Event(const QString& strFilePath) { m_services->createXmlExportFile(*this, strFilePath); }
// The kind comes from the last "FileType=" line and the content from the collected lines, so the
// host sends both through File_Data_Transfer_Event before this call.
void Rivo::Create_Export_File_Event() { m_services->createExportFile(*this); }
// The result is always empty, as the member promises its callers.
Variant Rivo::ShellWait(const QString& cmdline)
{
    m_services->shellWait(*this, cmdline);
    return {};
}
// This too works on the lines collected by File_Data_Transfer_Event, which must come first.
void Rivo::File_Save_Event(const QString& sStr) { m_services->fileSaveEvent(*this, sStr); }
void Rivo::File_Data_Transfer_Event(const QString& sStr) { m_services->fileDataTransfer(*this, sStr); }

}  // namespace zarp::mask::transfer
