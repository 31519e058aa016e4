// The Excel exchange of the report control: the schemas, the export of the
// open report by an export schema, the import by schema (one report or a
// batch) and the take-over of workbook rows through the check list, all
// forwarded to the Excel engines with every outcome told.

#include "reportlib/control/exchange/ExcelExchange.h"

#include "common/modTextFile.h"
#include "platform/com/MemberRows.h"
#include "platform/office/Workbook.h"
#include "platform/registry/Installation.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/CheckListTexts.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/Sanduhr.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/formats/excel/import/ExcelBerichteImport.h"
#include "reportlib/formats/excel/import/ExcelMerkmalUebernahme.h"
#include "reportlib/formats/excel/import/ExcelSchemaImport.h"
#include "reportlib/foundation/ClsLogging.h"
#include "common/CommonState.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/foundation/frmMerkKopie.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ModelErrors.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

namespace zarp::control::exchange {

using foundation::callLog;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextSyntaxError = 2065;
constexpr int kTextPartMissing = 2066;       // "Part report not found."
constexpr int kTextNoSymbols = 2067;         // "Semantics not found."
constexpr int kTextImported = 2068;          // "Data imported successfully."
constexpr int kTextImportError = 2070;       // "Error while importing data."
constexpr int kTextWrongFormat = 2088;
constexpr int kTextDiscardChanges = 2204;
constexpr int kTextNoTemplateSchema = 2339;  // a wanted template without an export schema
constexpr int kTextNoTemplate = 2340;        // no export schema names a template
constexpr int kTextSelectExportFolder = 2406;
constexpr int kTextSelectTemplate = 2407;
constexpr int kTextTemplateNotPlain = 2820;

const QString kFalse = QStringLiteral("False");

void tell(Prompter& prompter, const QString& text, Prompter::Icon icon)
{
    prompter.message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

void vorlageAbgelehnt(Prompter& prompter, const QString& sVorlage)
{
    tell(prompter, ResText(kTextTemplateNotPlain).arg(sVorlage), Prompter::Icon::Critical);
}

/// Cell A4 of a single-report workbook of report type dvi_new names its kind.
bool dviMarke(const platform::office::Workbook& mappe)
{
    const QString a4 = mappe.cellText(1, QStringLiteral("A4")).trimmed().toLower();
    return a4 == u"s1.type du dvi" || a4 == u"s1. dvi  type";
}

/// Width in twips of a text in the control's font (15 twips a pixel).
int breiteInTwips(const QString& text)
{
    const QFont font = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    return QFontMetrics(font).horizontalAdvance(text) * 15;
}

}  // namespace

ExcelExchange::ExcelExchange(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter,
                             ImportExchange& imports)
    : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_prompter(prompter), m_imports(imports)
{
}

// --- the schemas ----------------------------------------------------------------------

void ExcelExchange::AddSchema(const QString& synzeile)
{
    callLog().LongArg(QStringLiteral(".AddSchema"), synzeile, false);
    const auto folge = m_schemata.AddZeile(synzeile);
    using Problem = model::ExcelSchemaReader::Zeilenfolge::Problem;
    for (const Problem p : folge.probleme) {
        if (p == Problem::Vorlage)
            vorlageAbgelehnt(m_prompter, folge.vorlage);
        else
            tell(m_prompter, ResText(kTextSyntaxError), Prompter::Icon::None);
    }
    if (folge.serverSyntax)
        m_bServerSyntaxFile = true;
}

void ExcelExchange::readSchemaFiles(const std::function<QString(const QString&)>& libraryFile)
{
    // Lines a host fed before this set-up stay: the tables start empty with
    // the control and are emptied by its clear alone.
    if (m_bServerSyntaxFile)
        return;
    LeseSchemaDatei(libraryFile(model::ExcelSchemaReader::importDatei()), QStringLiteral("<IMPORT>"), false);
    LeseSchemaDatei(libraryFile(model::ExcelSchemaReader::exportDatei()), QStringLiteral("<EXPORT>"), true);
}

void ExcelExchange::LeseSchemaDatei(const QString& path, const QString& kopf, bool bKommentare)
{
    if (path.isEmpty())
        return;
    auto stream = common::modTextFile::OpenTextFileForReading(path);
    if (!stream)
        return;
    AddSchema(kopf);
    // AddSchema reports the lines it cannot take and goes on; the export
    // file's comment lines are skipped by the reader itself.
    try {
        while (!stream->AtEndOfStream()) {
            const QString line = stream->ReadLine();
            if (bKommentare || !line.startsWith(u'#'))
                AddSchema(line);
        }
        stream->Close();
    } catch (const vb::VbError&) {
        // A file that breaks off while being read keeps the lines read so far.
    }
}

int16_t ExcelExchange::SchemaTeilberichtNr(const QString& sName) { return m_schemata.SchemaTeilberichtNr(sName, m_report.berichtstyp()); }

int16_t ExcelExchange::GetExcelVorlage(QString& sVorlage, int16_t& nSchema, const QString& sWunsch)
{
    // A wanted name comes with the data of a batch import: it must name a
    // file of the template folder, as the schemas' own names do.
    if (!sWunsch.isEmpty() && !model::ExcelSchemaReader::istEinfacherVorlagenName(sWunsch)) {
        vorlageAbgelehnt(m_prompter, sWunsch);
        return -1;
    }
    const auto angebot = m_schemata.exportVorlagen(sWunsch);
    if (!sWunsch.isEmpty() && angebot.positionen.isEmpty()) {
        tell(m_prompter, ResText(kTextNoTemplateSchema), Prompter::Icon::Critical);
        return -1;
    }
    if (angebot.namen.isEmpty()) {
        tell(m_prompter, ResText(kTextNoTemplate), Prompter::Icon::Critical);
        return -1;
    }
    qsizetype wahl = 0;
    if (angebot.namen.size() > 1) {
        dialogs::frmKatalog liste;
        liste.m_strFormCaption = ResText(kTextSelectTemplate);
        liste.FillKatalog(3, angebot.namen.join(u'^') + u'^');
        liste.Show();
        if (liste.m_iResult < 0 || liste.m_iResult >= angebot.namen.size())
            return 0;
        wahl = liste.m_iResult;
    }
    sVorlage = angebot.namen[wahl];
    nSchema = angebot.positionen.value(wahl, angebot.positionen.first());
    return 1;
}

std::optional<QString> ExcelExchange::ExcelVorlagePfad(const QString& sVorlage) const
{
    const auto& mm = foundation::lib<foundation::LibraryPaths>();
    if (mm.DatenPfad.isEmpty() || !model::ExcelSchemaReader::istEinfacherVorlagenName(sVorlage))
        return std::nullopt;
    const QString folder = common::modTextFile::nativePath(mm.DatenPfad);
    // A report of another language than the installation's first takes the
    // template of its language where there is one: "vda25_masse.xltx" is
    // "vda25_masse_eng.xltx" for a report of type "vda25eng".
    const QString& language = foundation::lib<foundation::ReportTypeSettings>().SprachZusatz;
    if (!language.isEmpty()) {
        const QFileInfo plain(sVorlage);
        const QString own = plain.completeBaseName() + u'_' + language + u'.' + plain.suffix();
        if (model::ExcelSchemaReader::istEinfacherVorlagenName(own))
            if (auto path = platform::PathHelper::resolveInside(folder, QStringLiteral("vorlagen/") + own); path && QFileInfo(*path).isFile())
                return path;
    }
    return platform::PathHelper::resolveInside(folder, QStringLiteral("vorlagen/") + sVorlage);
}

// --- the export -----------------------------------------------------------------------

QString ExcelExchange::ExcelExport(const QString& sPfad, const QString& sVorlage)
{
    QString vorlage;
    int16_t nSchema = 0;
    const int16_t wahl = GetExcelVorlage(vorlage, nSchema, sVorlage);
    if (wahl == 0)
        return {};
    // GetExcelVorlage has shown why there is no template.
    if (wahl < 0)
        return kFalse;

    const QString& daten = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    if (daten.isEmpty()) {
        m_prompter.message(QStringLiteral("Kein Vorlagen Pfad angegeben"), common::commonState().AppTitle);
        return kFalse;
    }
    const auto datei = ExcelVorlagePfad(vorlage);
    if (!datei || !QFileInfo(*datei).isFile()) {
        tell(m_prompter, QStringLiteral("Vorlagedatei '") + daten + QStringLiteral("vorlagen\\") + vorlage +
                                 QStringLiteral("' nicht gefunden!"),
             Prompter::Icon::Critical);
        return kFalse;
    }
    // Both failures end as any failure of the rows does: the error's own
    // description, which a schema outside the list does not have.
    const auto schema = m_schemata.schema(nSchema);
    if (!schema) {
        tell(m_prompter, QString(), Prompter::Icon::Critical);
        return kFalse;
    }
    const model::Bericht* b = m_report.bericht();
    if (!b || !b->zrpZarp()) {
        tell(m_prompter, model::objectNotSet().description(), Prompter::Icon::Critical);
        return kFalse;
    }
    excelexport::ExcelExportWriter writer(*b->zrpZarp(), [this](const QString& text) {
        m_prompter.message(text, common::commonState().AppTitle);
    });
    try {
        writer.run(*schema, *datei, common::modTextFile::nativePath(sPfad));
    } catch (const vb::VbError& e) {
        tell(m_prompter, e.description(), Prompter::Icon::Critical);
        return kFalse;
    }
    return QStringLiteral("True");
}

// --- the import -----------------------------------------------------------------------

/// The mask control as the Excel import writes to it; without a mask the
/// report alone takes the values.
class ExcelExchange::ImportMaske : public excelimport::IExcelImportMask {
public:
    ImportMaske(model::IMaskControl* mask, IMenueControl* menue) : m_mask(mask), m_menue(menue) {}
    bool CheckBlockFelder(const QString& sSym) override { return m_menue && m_menue->CheckBlockFelder(sSym); }
    void SetFeldNoFocus(const QString& sSym, const QString& sWert) override
    {
        if (m_menue)
            m_menue->SetFeldNoFocus(sSym, sWert);
    }
    void AddScroll(int16_t n, const QString& sZeile) override
    {
        if (m_mask)
            m_mask->AddScroll(n, sZeile);
    }
    void SetScrollRow(int16_t n, const QString& sZeile, int16_t k) override
    {
        if (m_menue)
            m_menue->SetScrollRow(n, sZeile, k);
    }
    void GridEnable(int16_t n, bool bSichtbar) override
    {
        if (m_mask)
            m_mask->GridEnable(n, bSichtbar);
    }

private:
    model::IMaskControl* m_mask;
    IMenueControl* m_menue;
};

bool ExcelExchange::ExcelImport(const QString& sPfad)
{
    // Schema choice: the import schemas in reading order; one is taken
    // without asking.
    QStringList namen;
    QList<int16_t> positionen;
    for (int16_t i = 1; i <= m_schemata.anzSchemas(); ++i) {
        const auto s = m_schemata.schema(i);
        if (s && s->m_sType == u"import") {
            namen << s->m_sName;
            positionen << i;
        }
    }
    // Without an import schema there is no schema to take: the import ends
    // on the empty list as on any failure, with the error's description.
    if (namen.isEmpty()) {
        tell(m_prompter, vb::VbError::subscript().description(), Prompter::Icon::Critical);
        return false;
    }
    qsizetype wahl = 0;
    if (namen.size() > 1) {
        dialogs::frmKatalog liste;
        liste.FillKatalog(3, namen.join(u'^') + u'^');
        liste.Show();
        if (liste.m_iResult < 0 || liste.m_iResult >= namen.size())
            return false;
        wahl = liste.m_iResult;
    }
    const int16_t nSchema = positionen[wahl];
    const model::SchemaSyntax schema = *m_schemata.schema(nSchema);
    model::Bericht* b = m_report.bericht();
    if (!b || !b->zrpZarp())
        return false;
    const bool dvi = m_report.berichtstyp().toLower() == u"dvi_new";
    const bool stapel = schema.m_sArt == u"2";

    if (dvi && stapel) {
        QString vorlage;
        int16_t nExport = 0;
        const int16_t r = GetExcelVorlage(vorlage, nExport, QString());
        if (r != 1)
            return false;
        m_sExcelVorlage = vorlage;
        m_sExcelExportPfad = foundation::MessModule::OrdnerWahl(ResText(kTextSelectExportFolder), m_prompter) + u'\\';
        if (m_sExcelVorlage.isEmpty() || m_sExcelExportPfad == u"\\")
            return false;
    }

    Sanduhr sanduhr;
    try {
        const platform::office::Workbook mappe = platform::office::Workbook::open(sPfad);
        const bool marke = dviMarke(mappe);
        if (stapel) {
            if (dvi && marke) {
                tell(m_prompter, ResText(kTextWrongFormat), Prompter::Icon::Critical);
                return false;
            }
            const bool geaendert = m_maskRole.menue() && m_maskRole.menue()->m_bChange();
            if ((!b->Id().isEmpty() || geaendert)
                && m_prompter.message(ResText(kTextDiscardChanges), common::commonState().AppTitle, Prompter::Buttons::YesNo,
                                          Prompter::Icon::Question)
                       != Prompter::Yes)
                return false;
            if (!ExcelImportBerichte(nSchema, mappe))
                return false;
        } else {
            if (dvi && !marke) {
                tell(m_prompter, ResText(kTextWrongFormat), Prompter::Icon::Critical);
                return false;
            }
            ImportMaske maske(m_maskRole.mask(), m_maskRole.menue());
            const excelimport::ExcelImportErgebnis e = excelimport::ExcelSchemaImport(*b, mappe, maske, m_prompter).einlesen(schema);
            if (!e.ok) {
                if (!e.meldung.isEmpty())
                    tell(m_prompter, e.meldung, Prompter::Icon::Critical);
                return false;
            }
            // The imported values are unsaved changes of the report.
            if (m_maskRole.mask())
                m_maskRole.mask()->setChangeMode(true);
        }
    } catch (const vb::VbError& err) {
        // A workbook the office stand-in cannot open or read names the cause.
        tell(m_prompter, err.description(), Prompter::Icon::Critical);
        return false;
    }
    tell(m_prompter, ResText(kTextImported), Prompter::Icon::Information);
    return true;
}

// --- the batch import ------------------------------------------------------------------

void ExcelExchange::Add_ExcelExportData(const QString& strTmp)
{
    callLog().AddLog(QStringLiteral(".Add_ExcelExportData \"") + strTmp + u'"');
    m_sExcelExportDaten << strTmp;
}

void ExcelExchange::Set_ExcelImported_Event(const QString& strValue)
{
    callLog().AddLog(QStringLiteral(".Set_ExcelImported_Event \"") + strValue + u'"');
    m_sExcelImportiert = strValue;
    m_bExcelImportiert = true;
}

/// The report control as the batch import uses it: its host commands and
/// waits, the host's answers, and its report operations.
class ExcelExchange::BerichteHost : public excelimport::IExcelBerichteHost {
public:
    explicit BerichteHost(ExcelExchange& x) : m_x(x), m_report(x.m_report), m_steps(x.m_steps), m_host(x.m_host) {}
    model::Bericht& bericht() override { return *m_report.bericht(); }
    void befehl(int16_t nNr, const QString& sStr) override { m_host.raiseCommand(nNr, sStr); }
    std::optional<QString> hostAntwort() override
    {
        if (!m_x.m_bExcelImportiert)
            return std::nullopt;
        m_x.m_bExcelImportiert = false;
        return m_x.m_sExcelImportiert;
    }
    QStringList exportDaten() const override { return m_x.m_sExcelExportDaten; }
    void exportDatenLeeren() override { m_x.resetExportData(); }
    void neuerBericht() override { m_steps.NewZarp(); }
    void berichtLeeren() override { m_x.ClearBericht(); }
    void berichtSenden() override { m_steps.SendMessWerte(QString()); }
    void zeileSenden(const QString& sZeile) override { m_steps.ErzeugeStr(-1, sZeile); }
    void zeileLaden(const QString& sZeile) override { m_steps.TransData(sZeile); }
    /// Each stored report is written through the Excel export, with the
    /// batch's template.
    bool exportieren(const QString& sDatei, const QString& sVorlage) override
    {
        return m_x.ExcelExport(sDatei, sVorlage) == QStringLiteral("True");
    }

private:
    ExcelExchange& m_x;
    OpenReport& m_report;
    ControlSteps& m_steps;
    HostEvents& m_host;
};

bool ExcelExchange::ExcelImportBerichte(int16_t nSchema, const platform::office::Workbook& mappe)
{
    const auto& mm = foundation::lib<foundation::LibraryPaths>();
    excelimport::ExcelBerichteImport::Einstellungen e;
    e.dvi = m_report.berichtstyp().toLower() == u"dvi_new";
    e.vorlage = m_sExcelVorlage;
    e.exportPfad = m_sExcelExportPfad;
    const QString logOrdner = mm.LogPfad.isEmpty() ? platform::Installation::userDir() + u'/' : mm.LogPfad;
    e.logDatei = logOrdner + QStringLiteral("ExcelImport.log");
    e.arbeitsModus = foundation::lib<foundation::HostModes>().ArbeitsModus;
    BerichteHost host(*this);
    return excelimport::ExcelBerichteImport(mappe, host, m_prompter).einlesen(*m_schemata.schema(nSchema), e);
}

void ExcelExchange::ClearBericht()
{
    callLog().AddLog(QStringLiteral(".ClearBericht"));
    if (m_maskRole.menue())
        m_maskRole.menue()->Clear();
    if (model::Bericht* b = m_report.bericht())
        b->Clear();
}

// --- the take-over of workbook rows ---------------------------------------------------

/// The report control as the take-over uses it: the open report's part
/// reports, its report file and its progress bar.
class ExcelExchange::UebernahmeHost : public excelimport::IMerkmalUebernahmeHost {
public:
    UebernahmeHost(ExcelExchange& x, const model::Zarp& zarp) : m_report(x.m_report), m_steps(x.m_steps), m_imports(x.m_imports), m_zarp(zarp) {}
    std::optional<int16_t> merkmale(int16_t n) const override
    {
        const model::TeilBericht* tb = m_zarp.teilBericht(n);
        return tb ? std::optional<int16_t>(tb->anzmerk()) : std::nullopt;
    }
    void merkmalSenden(int16_t n, int16_t nZeile, const QString& zeile) override
    {
        m_report.fileEngine().reader().setPosition(n, nZeile);
        m_steps.TransData(zeile);
    }
    void fortschritt(int nMax, int nWert) override { m_imports.setProgress(nMax, nWert, true); }

private:
    OpenReport& m_report;
    ControlSteps& m_steps;
    ImportExchange& m_imports;
    const model::Zarp& m_zarp;
};

void ExcelExchange::ExcelUebernahme()
{
    if (!m_schemata.schemaEnde() && !m_schemata.inSchema())
        return;
    // The first schema of the name chosen in the import dialog; without one
    // the schema of the take-over before.
    for (int16_t i = 1; i <= m_schemata.anzSchemas(); ++i)
        if (m_schemata.schema(i)->m_sName == m_sSchemaWahl) {
            m_schemata.setAktSchema(i);
            break;
        }
    const auto schema = m_schemata.schema(m_schemata.aktSchema());
    model::Bericht* b = m_report.bericht();
    if (!schema || !b || !b->zrpZarp()) {
        tell(m_prompter, ResText(kTextImportError), Prompter::Icon::Critical);
        return;
    }
    // The rows start where the chosen schema says; the last values read from
    // any schema only when it says nothing.
    const int16_t startZeile = schema->m_iAnfangsZeile > 0 ? schema->m_iAnfangsZeile : m_schemata.startZeile();
    const QString startSpalte = schema->m_sHauptSpalte.isEmpty() ? m_schemata.startSpalte() : schema->m_sHauptSpalte;

    using Engine = excelimport::ExcelMerkmalUebernahme;
    foundation::frmMerkKopie liste(checkListTexts());
    try {
        const platform::office::Workbook mappe = platform::office::Workbook::open(foundation::lib<foundation::DialogMemory>().ImportExcelPfad);
        for (const auto& s : Engine::spalten(*schema, breiteInTwips))
            liste.addSpalte(s.kopf, s.breite);
        for (const auto& z : Engine::zeilen(*schema, mappe, startZeile, startSpalte))
            liste.addZeile(QStringList{QString()} + z.texte, z.tag);
    } catch (const vb::VbError& err) {
        // A workbook the office stand-in cannot open or read names the cause.
        tell(m_prompter, err.description(), Prompter::Icon::Critical);
        return;
    }
    liste.Show();
    if (liste.m_iResult == 0) {
        m_imports.ImportExterneDaten();
        return;
    }
    if (liste.m_iResult != 1)
        return;

    // The pointer is back and the part reports that got lines are shown
    // before anything is told, also when a row stopped the take-over.
    UebernahmeHost host(*this, *b->zrpZarp());
    QList<Engine::Zeile> zeilen;
    for (const auto& z : liste.zeilen())
        zeilen.append({z.texte, z.tag, z.gewaehlt});
    Engine::Ergebnis e;
    {
        Sanduhr sanduhr;
        e = Engine::uebernehmen(*schema, m_schemata, m_report.berichtstyp(), zeilen, host);
    }
    m_imports.setProgress(int(zeilen.size()), 0, false);
    if (!e.gefuellt.empty()) {
        m_report.fileHost().LocFormular(1);
        for (const int16_t n : e.gefuellt)
            if (m_maskRole.mask())
                m_maskRole.mask()->GridEnable(n, true);
    }
    switch (e.ende) {
    case Engine::Ergebnis::Ende::TeilberichtFehlt:
        tell(m_prompter, u'\'' + e.teilbericht + QStringLiteral("' ") + ResText(kTextPartMissing), Prompter::Icon::Information);
        return;
    case Engine::Ergebnis::Ende::KeineSymbole:
        tell(m_prompter, ResText(kTextNoSymbols), Prompter::Icon::None);
        return;
    case Engine::Ergebnis::Ende::Fehler:
        tell(m_prompter, ResText(kTextImportError), Prompter::Icon::Critical);
        return;
    case Engine::Ergebnis::Ende::Uebernommen:
        break;
    }
    tell(m_prompter, ResText(kTextImported), Prompter::Icon::Information);
    if (m_maskRole.mask())
        m_maskRole.mask()->tabStrip_Click();
}

}  // namespace zarp::control::exchange
