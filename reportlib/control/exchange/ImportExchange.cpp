/*
 * Leads the user from the import dialog to the import that suits the choice. ImportExterneDaten
 * fills the dialog from the control state, the open report and the remembered choices, then
 * branches on its result: a report file is opened, a workbook or IMDS file goes to its exchange,
 * and other files are sorted by extension in importVerzweigen. The chosen path travels through the
 * shared DialogMemory and not through the dialog's own fields. Opening a report file passes
 * saveChangesFirst, which can stop it. The remaining methods hand work to the protocol import and
 * the file engine, or hold the progress values the view is told about.
 */
#include "reportlib/control/exchange/ImportExchange.h"

#include "common/CommonState.h"
#include "platform/com/MemberRows.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/CadExchange.h"
#include "reportlib/control/exchange/CharacteristicTakeOver.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/control/exchange/ImdsExchange.h"
#include "reportlib/control/exchange/Wizard.h"
#include "reportlib/control/exchange/WordExchange.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/model/MessProtokollDefinitionen.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFileInfo>

namespace zarp::control::exchange {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextFileNotFound = 2263;
constexpr int kTextNoViewer = 2455;
// First argument of VarCommand when the dialog ends with result 5; the article number follows as
// the second.
constexpr int16_t kCommandPartNumber = 715;
constexpr int kTextSaveChanges = 2062;  // "Save changes?"
constexpr int kTextMandatory = 2063;    // "Fill in all mandatory fields."
const QString kDialogTitle = QStringLiteral("Tessaro. Dialog.");

// An empty title, the default, falls back to the application title.
void tell(Prompter& prompter, int nText, Prompter::Icon icon, const QString& title = {})
{
    prompter.message(ResText(nText), title.isEmpty() ? common::commonState().AppTitle : title, Prompter::Buttons::OkOnly, icon);
}

// A folder of that name does not count as found.
bool fileExists(const QString& sPfad) { return QFileInfo(platform::PathHelper::toSlashes(sPfad)).isFile(); }

/// The file's own extension, lower-cased: what follows the last "." of the
/// name after the last separator, so a dot in a folder name does not count.
QString endung(const QString& sPfad)
{
    // Without a separator both searches give -1, so the name starts at 0 and is taken whole.
    // "C:\v1.2\plan.DXF" gives "plan.DXF" and then "dxf", while "C:\v1.2\plan" has no dot left and
    // gives an empty extension.
    const QString name = sPfad.mid(std::max(sPfad.lastIndexOf(u'\\'), sPfad.lastIndexOf(u'/')) + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
}

}  // namespace

void ImportExchange::ImportExterneDaten()
{
    auto& mm = foundation::lib<foundation::DialogMemory>();
    // Each pass builds a fresh dialog. Only an empty path leads to another pass; every other
    // outcome returns.
    for (;;) {
        // Option 3 offers the measuring-protocol types as its file types.
        QStringList filter;
        // The types count from 1. Each adds two entries, so two types join to
        // "name1|typ1|name2|typ2"; a missing type is skipped with both of its entries, which keeps
        // the pairs in step.
        for (int16_t i = 1; i <= m_parts.protocols.Anzahl(); ++i)
            if (const auto typ = m_parts.protocols.Typ(i))
                filter << typ->m_sName << typ->m_sTyp;

        import::frmImport dlg(m_prompter);
        const ControlState& cs = controlState();
        dlg.EDSFreigabe = cs.EDSFreigabe;
        dlg.SPCFreigabe = cs.QDEImport;
        dlg.Arbeitspfad = cs.ArbeitsPfad;
        dlg.m_iResult = m_steps.importOption();
        // The report may be null. The article number and the sheet title are then not set here and
        // the dialog keeps its own values.
        model::Bericht* b = m_report.bericht();
        const auto zarp = b ? b->zrpZarp() : nullptr;
        // ArbeitsModus 1 takes the article number from a_sach_nr, any other mode from l_sach_nr.
        if (zarp)
            dlg.m_sArtikelNr = zarp->VariSym(foundation::lib<foundation::HostModes>().ArbeitsModus == 1 ? QStringLiteral("a_sach_nr") : QStringLiteral("l_sach_nr"));
        dlg.m_sProtokoll = filter.join(u'|');
        dlg.m_sSyntaxSchema = m_parts.excel.schemata().importSchemas();
        dlg.Form_Load();
        dlg.ComboSchema.text = m_parts.excel.schemaWahl();
        if (const auto sheet = b ? b->frdFormular() : nullptr)
            dlg.m_sTeilStr = sheet->Titel();
        dlg.m_berBericht = b;
        dlg.ComboTeilBerInit();
        dlg.showModal();

        const int16_t result = dlg.m_iResult;
        const int16_t typ = dlg.m_iTyp;
        const QString artikelNr = dlg.m_sArtikelNr;
        // Option and schema are kept before the result is looked at, so a dialog left with -1 or
        // by Back hands them on as well.
        m_steps.keepImportOption(dlg.m_iOption);
        m_parts.excel.setSchemaWahl(dlg.ComboSchema.text);
        dlg.Form_Unload();
        // Two separate targets: the first goes to importVerzweigen for result 3, the second to the
        // file engine's own import.
        m_sTeilberichtImport = dlg.m_sTeilBerichtImport;
        m_report.fileEngine().import().m_sImportTeilbericht = dlg.m_sTeilBerichtImport2;

        QString pfad;
        // Results 0, 5 and -1 end here because they need no file. 1 to 4 pick the path remembered
        // for their kind, and an unknown result leaves it empty, which shows the dialog again.
        switch (result) {
        case 0:
            // Back: the wizard is the step before this dialog.
            m_parts.wizard.run();
            return;
        case 1: pfad = mm.ImportBerichtPfad; break;
        case 2: pfad = mm.ImportExcelPfad; break;
        case 3: pfad = mm.ImportTeilPfad; break;
        case 4: pfad = mm.ImportEDSPfad; break;
        case 5: {
            com::Args args{vb::Variant(kCommandPartNumber), vb::Variant(artikelNr)};
            m_host.raise(events::VarCommand, args);
            QCoreApplication::processEvents();
            return;
        }
        case -1: return;
        default: break;
        }
        if (pfad.isEmpty())
            continue;  // nothing usable: the dialog again
        if (!fileExists(pfad)) {
            tell(m_prompter, kTextFileNotFound, Prompter::Icon::Warning);
            // The nested call runs a whole new dialog round including its import, so nothing may
            // follow it here but the return.
            ImportExterneDaten();
            return;
        }
        switch (result) {
        case 1: berichtDateiOeffnen(pfad); break;
        case 2:
            // With GridModeAlle 1 and dialog type 0 the path is not handed on: the take-over is
            // requested from the Excel exchange and then started. Every other combination imports
            // the workbook at once.
            if (foundation::lib<foundation::HostModes>().GridModeAlle == 1 && typ == 0) {
                m_parts.excel.requestTakeOver();
                m_parts.takeOver.MerkmalUebernahme(QString());
            } else {
                m_parts.excel.ExcelImport(pfad);
            }
            break;
        case 3: importVerzweigen(pfad, m_sTeilberichtImport); break;
        case 4: m_parts.imds.ImportEDS(pfad); break;
        }
        return;
    }
}

// The first matching extension decides. What matches none, such as a file without an extension, is
// treated as a measuring protocol.
void ImportExchange::importVerzweigen(const QString& sPfad, const QString& sZiel)
{
    // By the file's own extension, not by any text in its path.
    const QString e = endung(sPfad);
    const bool zeichnung = e == u"dxf" || e == u"igs";
    const bool bild = e == u"jpg" || e == u"tif" || e == u"tiff" || e == u"pdf";
    if (zeichnung || bild) {
        // Checked ahead of the CAD control, so without SpicerVorhanden neither drawings nor images
        // are imported, even if that control is there.
        if (!controlState().SpicerVorhanden) {
            tell(m_prompter, kTextNoViewer, Prompter::Icon::Critical);
            return;
        }
        // The CAD control takes all six extensions. Without it, dxf has its own import and the
        // rest share ImportIGES, whose last argument tells them apart: 0 for igs, 1 for jpg, tif,
        // tiff and pdf.
        if (m_parts.cad.hasCadControl())
            m_parts.cad.ImportCadXmlViewer(sPfad, sZiel, 0);
        else if (e == u"dxf")
            m_parts.cad.ImportDXF(sPfad, sZiel, 0);
        else
            m_parts.cad.ImportIGES(sPfad, sZiel, 0, e == u"igs" ? 0 : 1);
        return;
    }
    // A dwg file without the CAD control falls through to the protocol import at the end.
    if (e == u"dwg" && m_parts.cad.hasCadControl()) {
        m_parts.cad.ImportCadXmlViewer(sPfad, sZiel, 0);
        return;
    }
    if (e == u"xml") {
        m_parts.cad.ImportCadXmlOLE(sPfad, sZiel);
        return;
    }
    if (e == u"doc" || e == u"docx") {
        m_parts.word.ImportWordTabelle(sPfad, sZiel);
        return;
    }
    ImportMessProtokoll(sPfad, sZiel);
}

// True means the caller may go on: nothing to save, changes saved, or the user declined. When
// mandatory fields are missing the change flag stays set, so the next attempt asks again.
bool ImportExchange::saveChangesFirst()
{
    if (!m_maskRole.menue() || !m_maskRole.menue()->m_bChange() || m_maskRole.menue()->m_bReadOnly())
        return true;
    if (m_prompter.question(ResText(kTextSaveChanges), kDialogTitle)) {
        if (!m_maskRole.menue()->CheckPflicht()) {
            m_prompter.inform(ResText(kTextMandatory), kDialogTitle, Prompter::Icon::Warning);
            return false;
        }
        // The mask's data are sent before command 2 runs, so that the command finds the current
        // entries.
        m_maskRole.menue()->SendeAlleDaten();
        m_parts.commands.runCommand(2);
    }
    // Reached on both answers: declining drops the change mark too, and a second call finds
    // nothing to ask.
    m_maskRole.menue()->set_m_bChange(false);
    return true;
}

void ImportExchange::berichtDateiOeffnen(const QString& sPfad)
{
    if (!saveChangesFirst())
        return;
    m_report.fileEngine().OpenBerichtFile(sPfad);
}

void ImportExchange::ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht)
{
    protocol::ImportOptionen optionen;
    optionen.formatVorgabe = controlState().FormatImport;
    // A pointer to the control's definitions and not a copy; the importer is a temporary that ends
    // with the statement below.
    optionen.definitionen = &m_parts.protocols;
    protocol::MessProtokollImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost()).ImportMessProtokoll(sPfad, sTeilbericht, optionen);
}

QString ImportExchange::WinkelDezimal(const QString& sWinkel) { return protocol::WinkelDezimal(sWinkel); }

bool ImportExchange::MergeIstWerte(const QString& sZeile, const QString& sSuchSpalten, int16_t nTeilbericht, const QString& sModus)
{
    // The same import object supplies both the merge and the held lines it searches.
    auto& imp = m_report.fileEngine().import();
    return imp.MergeIstWerte(imp.m_sImportZeilen, sZeile, sSuchSpalten, nTeilbericht, sModus);
}

void ImportExchange::setProgress(int max, int value, bool visible)
{
    // A negative max becomes 0 and the value is held within 0 and max: (10, 15) is stored as 10
    // and 10, (-1, 3) as 0 and 0.
    const ImportFortschritt neu{std::max(0, max), std::clamp(value, 0, std::max(0, max)), visible};
    // An unchanged state does not notify the view, so imports may call this for every row.
    if (neu.max == m_importFortschritt.max && neu.value == m_importFortschritt.value && neu.visible == m_importFortschritt.visible)
        return;
    m_importFortschritt = neu;
    m_view.notifyImportProgress();
}

}  // namespace zarp::control::exchange
