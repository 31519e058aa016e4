// The Excel import by schema: the schema choice, the workbook opened
// through the office stand-in, and the single-report import or the batch
// import of many reports, forwarded to the Excel import engines.

#include "platform/office/OfficeError.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/Sanduhr.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/export/excel/import/ExcelBerichteImport.h"
#include "reportlib/export/excel/import/ExcelSchemaImport.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IMaskControl.h"
#include "platform/registry/Installation.h"

#include <algorithm>

namespace zarp::control {

using foundation::callLog;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextImported = 2068;
constexpr int kTextWrongFormat = 2088;
constexpr int kTextDiscardChanges = 2204;
constexpr int kTextSelectExportFolder = 2406;
constexpr int kTextNoImportSchema = 2871;

// Message with an OK button only, so there is no answer to evaluate.
void tell(const QString& text, Prompter::Icon icon)
{
    Prompter::current().message(text, foundation::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

/// Cell A4 of a single-report workbook of report type dvi_new names its kind.
bool dviMarke(const platform::office::Workbook& mappe)
{
    // Trimmed and lowered first, so "S1.Type DU DVI " with a trailing blank still matches the
    // first spelling below.
    const QString a4 = mappe.cellText(1, QStringLiteral("A4")).trimmed().toLower();
    // Inner blanks are not normalised: the second spelling needs one blank after "s1." and two
    // before "type".
    return a4 == u"s1.type du dvi" || a4 == u"s1. dvi  type";
}

}  // namespace

/// The mask control as the Excel import writes to it; without a mask the
/// report alone takes the values.
class ZarpMess::ExcelImportMaske : public excelimport::IExcelImportMask {
public:
    // Either pointer may be null, and each method tests the one it uses. Neither object is deleted
    // here. Scroll additions and grid switching go to the mask; block checks, field values and row
    // changes go to the menu control.
    ExcelImportMaske(model::IMaskControl* mask, IMenueControl* menue) : m_mask(mask), m_menue(menue) {}
    // Without a menu control the answer is false, the same as a negative answer from it.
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

// Returns true only after a completed import, which is also when the closing message appears. Some
// of the false returns are silent: a declined choice, no open report, or an engine failure without
// a text.
bool ZarpMess::ExcelImport(const QString& sPfad)
{
    // Schema choice: the import schemas in reading order; one is taken
    // without asking.
    QStringList namen;
    // Grows in step with namen and maps a row of the list to its schema number. If schemas 2 and 5
    // are the import schemas, row 0 stands for 2 and row 1 for 5.
    QList<int16_t> positionen;
    // Schema numbers run from 1 up to and including anzSchemas.
    for (int16_t i = 1; i <= m_schemata.anzSchemas(); ++i) {
        const auto s = m_schemata.schema(i);
        if (s && s->m_sType == u"import") {
            namen << s->m_sName;
            positionen << i;
        }
    }
    if (namen.isEmpty()) {
        tell(ResText(kTextNoImportSchema), Prompter::Icon::Critical);
        return false;
    }
    qsizetype wahl = 0;
    if (namen.size() > 1) {
        dialogs::frmKatalog liste;
        // Each name is closed by '^', the last one too: A and B become "A^B^".
        liste.FillKatalog(3, namen.join(u'^') + u'^');
        liste.Show();
        // A result outside the list means nothing was chosen. It must be caught here, because it
        // would otherwise index positionen out of range.
        if (liste.m_iResult < 0 || liste.m_iResult >= namen.size())
            return false;
        wahl = liste.m_iResult;
    }
    const int16_t nSchema = positionen[wahl];
    // A copy, dereferenced without a test because the loop above took over only numbers whose
    // schema exists.
    const model::SchemaSyntax schema = *m_schemata.schema(nSchema);
    model::Bericht* b = bericht();
    if (!b || !b->zrpZarp())
        return false;
    const bool dvi = berichtstyp().toLower() == u"dvi_new";
    // The schema itself decides between the two paths: kind "2" is the batch import, any other
    // kind fills the open report.
    const bool stapel = schema.m_sArt == u"2";

    // This batch also exports, so the template and the target folder are settled before the
    // workbook is opened. ExcelImportBerichte picks both up from the members.
    if (dvi && stapel) {
        QString vorlage;
        int16_t nExport = 0;
        const int16_t r = GetExcelVorlage(vorlage, nExport, QString());
        // Only 1 goes on; 0 and negative results both end the import.
        if (r != 1)
            return false;
        m_sExcelVorlage = vorlage;
        // The backslash is appended even to an empty choice, so a folder that was not chosen shows
        // up as exactly "\", which the next test looks for.
        m_sExcelExportPfad = foundation::MessModule::OrdnerWahl(ResText(kTextSelectExportFolder)) + u'\\';
        if (m_sExcelVorlage.isEmpty() || m_sExcelExportPfad == u"\\")
            return false;
    }

    Sanduhr sanduhr;
    try {
        const platform::office::Workbook mappe = platform::office::Workbook::open(sPfad);
        // Read once and used in opposite ways: for dvi_new the batch turns down a workbook with
        // the marker, and the single import turns down one without it. Other report types ignore
        // it.
        const bool marke = dviMarke(mappe);
        if (stapel) {
            if (dvi && marke) {
                tell(ResText(kTextWrongFormat), Prompter::Icon::Critical);
                return false;
            }
            // Without a menu control the report counts as unchanged, and only its Id can then
            // trigger the question.
            const bool geaendert = m_menue && m_menue->m_bChange();
            // Asked only if the report has an Id or unsaved changes; otherwise the batch starts at
            // once. Any answer but Yes ends the import.
            if ((!b->Id().isEmpty() || geaendert)
                && Prompter::current().message(ResText(kTextDiscardChanges), foundation::commonState().AppTitle, Prompter::Buttons::YesNo,
                                               Prompter::Icon::Question)
                       != Prompter::Yes)
                return false;
            if (!ExcelImportBerichte(nSchema, mappe))
                return false;
        } else {
            if (dvi && !marke) {
                tell(ResText(kTextWrongFormat), Prompter::Icon::Critical);
                return false;
            }
            ExcelImportMaske maske(m_mask, m_menue);
            const excelimport::ExcelImportErgebnis e = excelimport::ExcelSchemaImport(*b, mappe, maske).einlesen(schema);
            if (!e.ok) {
                // An engine that fails without a text ends the import silently.
                if (!e.meldung.isEmpty())
                    tell(e.meldung, Prompter::Icon::Critical);
                return false;
            }
            // Taken over only after success, so a failed import leaves the previous part report
            // and row in place.
            m_nExcelTeilbericht = e.teilbericht;
            m_nExcelZeile = e.zeile;
            // The imported values are unsaved changes of the report.
            if (m_mask)
                m_mask->setChangeMode(true);
        }
    } catch (const vb::VbError& err) {
        // A workbook the office stand-in cannot open or read names the cause.
        tell(err.description(), Prompter::Icon::Critical);
        return false;
    }
    tell(ResText(kTextImported), Prompter::Icon::Information);
    return true;
}

/// The report control as the batch import uses it: its host commands and
/// waits, the host's answers, and its report operations.
class ZarpMess::ExcelBerichteHost : public excelimport::IExcelBerichteHost {
public:
    // Keeps only a reference to the control. The object is a local of ExcelImportBerichte and
    // lives just for one batch run.
    explicit ExcelBerichteHost(ZarpMess& c) : m_c(c) {}
    // Needs an open report; ExcelImport has checked for one before the batch starts.
    model::Bericht& bericht() override { return *m_c.bericht(); }
    void befehl(int16_t nNr, const QString& sStr) override { m_c.raiseCommand(nNr, sStr); }
    // Hands out each host answer once: reading it clears the flag, so the next call gives nullopt
    // until the flag is set again.
    std::optional<QString> hostAntwort() override
    {
        if (!m_c.m_bExcelImportiert)
            return std::nullopt;
        m_c.m_bExcelImportiert = false;
        return m_c.m_sExcelImportiert;
    }
    QStringList exportDaten() const override { return m_c.m_sExcelExportDaten; }
    // Leaves one empty entry, not an empty list, so the size afterwards is 1.
    void exportDatenLeeren() override { m_c.m_sExcelExportDaten = QStringList{QString()}; }
    void neuerBericht() override { m_c.NewZarp(); }
    void berichtLeeren() override { m_c.ClearBericht(); }
    void berichtSenden() override { m_c.SendMessWerte(QString()); }
    void zeileSenden(const QString& sZeile) override { m_c.ErzeugeStr(-1, sZeile); }
    void zeileLaden(const QString& sZeile) override { m_c.TransData(sZeile); }
    /// Each stored report is written through the Excel export, with the
    /// batch's template.
    bool exportieren(const QString& sDatei, const QString& sVorlage) override
    {
        // "False" and the empty text of an abandoned template choice both become false.
        return m_c.ExcelExport(sDatei, sVorlage) == QStringLiteral("True");
    }

private:
    ZarpMess& m_c;
};

bool ZarpMess::ExcelImportBerichte(int16_t nSchema, const platform::office::Workbook& mappe)
{
    const auto& mm = foundation::lib().MessModule;
    excelimport::ExcelBerichteImport::Einstellungen e;
    e.dvi = berichtstyp().toLower() == u"dvi_new";
    e.vorlage = m_sExcelVorlage;
    e.exportPfad = m_sExcelExportPfad;
    // A configured LogPfad is joined to the file name as it stands and so has to bring its own
    // separator. Only the fallback adds one: a user folder "/u" gives "/u/ExcelImport.log".
    const QString logOrdner = mm.LogPfad.isEmpty() ? platform::Installation::userDir() + u'/' : mm.LogPfad;
    e.logDatei = logOrdner + QStringLiteral("ExcelImport.log");
    e.arbeitsModus = mm.ArbeitsModus;
    ExcelBerichteHost host(*this);
    return excelimport::ExcelBerichteImport(mappe, host).einlesen(*m_schemata.schema(nSchema), e);
}

// Normalises the progress before storing it: max 10 with value 15 is kept as 10 of 10, and max -1
// with value 3 as 0 of 0.
void ZarpMess::setImportProgress(int max, int value, bool visible)
{
    const ImportFortschritt neu{std::max(0, max), std::clamp(value, 0, std::max(0, max)), visible};
    // Compared after the clamping, so a repeated call, or one that clamps to the same state, sends
    // no signal.
    if (neu.max == m_importFortschritt.max && neu.value == m_importFortschritt.value && neu.visible == m_importFortschritt.visible)
        return;
    // Stored before the signal, so a slot that reads the progress already sees the new state.
    m_importFortschritt = neu;
    emit importProgressChanged();
}

// The menu control and the report are cleared independently; if one is absent the other is still
// cleared.
void ZarpMess::ClearBericht()
{
    callLog().AddLog(QStringLiteral(".ClearBericht"));
    if (m_menue)
        m_menue->Clear();
    if (model::Bericht* b = bericht())
        b->Clear();
}

}  // namespace zarp::control
