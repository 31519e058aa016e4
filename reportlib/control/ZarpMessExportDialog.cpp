// The export and send dispatcher: the export dialog prepared from the
// control's state, the choices kept for the next dialog, and the open report
// mailed, one part report exported, or the whole report written to a file.

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/export/ExportZiel.h"
#include "reportlib/export/MailAnhang.h"
#include "reportlib/export/ZipPacker.h"
#include "reportlib/export/frmExport.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QFileInfo>

namespace zarp::control {

using platform::Prompter;
using platform::ResourceModule::ResText;

// Named: the unity build puts the other export files beside this one.
namespace dispatcher {

constexpr int kTextHtmlFailed = 2072;
constexpr int kTextOverwrite = 2076;
constexpr int kTextHtmlFile = 2130;
constexpr int kTextExportDone = 2191;
constexpr int kTextTypeNotAvailable = 2262;
constexpr int kTextExportFailed = 2287;

QString appTitle() { return foundation::commonState().AppTitle; }

void critical(const QString& text) { Prompter::current().message(text, appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical); }

bool overwriteAllowed(const QString& path)
{
    return !QFileInfo::exists(path) ||
           Prompter::current().message(ResText(kTextOverwrite), appTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes;
}

}  // namespace dispatcher

void ZarpMess::ExportBericht()
{
    foundation::callLog().AddLog(QStringLiteral(".ExportBericht"));
    raiseCommand(706, QString());

    int16_t result = 0;
    {
        exports::frmExport dlg;
        const ControlState& cs = controlState();
        dlg.PDFAusgabe = cs.PDFAusgabe;
        dlg.QDXAn = cs.QDXAn;
        dlg.ZipAn = cs.ZusatzDateien;
        dlg.DFQExport = cs.DFQExport;
        dlg.EDSFreigabe = cs.EDSFreigabe;
        dlg.MailLotus = cs.LotusMail;
        dlg.Arbeitspfad = cs.ArbeitsPfad;
        model::Bericht* b = bericht();
        if (auto* sheet = b ? dynamic_cast<printform::PrintForm*>(b->frdFormular().get()) : nullptr)
            dlg.m_sTeilStr = sheet->Titel();
        dlg.m_berBericht = b;
        dlg.m_sHtmlPfad = m_sHtmlPfad;
        dlg.m_sExportPfad = m_sExportPfad;
        dlg.m_iExportOption = m_iExportOption;
        // Offered exactly when the export has a template to choose from.
        dlg.m_bExcelExport = !m_excel.schemata().exportVorlagen(QString()).namen.isEmpty();
        dlg.Form_Load();
        dlg.showModal();

        m_iExportTeilbericht = dlg.m_iTeilBericht;
        m_sHtmlPfad = dlg.m_sHtmlPfad;
        m_sExportPfad = dlg.m_sExportPfad;
        result = dlg.m_iResult;
        m_iExportOption = dlg.m_iExportOption;
        dlg.Form_Unload();
        m_sExportTeilbericht = dlg.m_sComboTeilbericht;
    }

    switch (result) {
    case 0:
        // Back: the wizard is the step before this dialog.
        vmsDialog_Assistent();
        break;
    case 1: exportMail(); break;
    case 2: exportTeilbericht(); break;
    case 4: exportDatei(); break;
    default: break;  // Cancel; the IMDS export is offered but not carried out
    }
}

bool ZarpMess::berichtDatei(const QString& path, bool xml)
{
    m_bXmlModus = false;
    // The writers replace a file only once it is complete and name a
    // failure themselves; the export then says it failed.
    const bool ok = xml ? m_file->SaveXml(path) : m_file->SendMessWerte(path);
    if (ok && !xml && m_mask)
        m_mask->setChangeMode(false);
    return ok;
}

void ZarpMess::exportMail()
{
    auto& mm = foundation::lib().MessModule;
    // The global keeps the cleaned name for the next dialog.
    mm.MailDateiname = exports::mailName(mm.MailDateiname);
    const bool html = mm.MailAnhangArt == ResText(dispatcher::kTextHtmlFile);
    const QString ext = mm.MailAnhangArt.left(3).toLower();
    if (mm.MailAnhangArt.isEmpty() || (mm.MailDateiname.isEmpty() && !html))
        return;
    const QString folder = exports::tempOrdner();
    m_sMailDatei = exports::mailDateiname(folder, mm.MailDateiname, mm.MailAnhangArt, html);
    const QString p = folder + m_sMailDatei;
    const auto senden = [&] {
        if (controlState().LotusMail)
            SendLotusNotes(p);
        else
            SendMAPI(p);
    };

    if (ext == u"bfr") {
        if (!berichtDatei(p, false))
            return dispatcher::critical(ResText(dispatcher::kTextExportFailed) + u' ' + p);
        senden();
    } else if (ext == u"qdx") {
        // ExportQDX names its own failure.
        if (ExportQDX(p))
            senden();
    } else if (ext == u"htm") {
        if (HtmlMailSeiten())
            SendMAPI(QStringLiteral("html"));
    } else if (ext == u"pdf") {
        if (CreatePDFFile(p))
            SendMAPI(p);
        else
            dispatcher::critical(ResText(dispatcher::kTextExportFailed) + u' ' + p);
    }
    // Any other format (a language whose entry does not begin with the
    // extension) ends without action.
}

void ZarpMess::exportTeilbericht()
{
    QString kuerzel;
    if (m_sExportTeilbericht == u"Prüfmittelliste")
        kuerzel = QStringLiteral("pf");
    else if (m_sExportTeilbericht != u"Inhaltstoffe 1")
        kuerzel = m_sExportTeilbericht.left(2).toLower();

    const bool dfq = exports::dateiEndung(m_sHtmlPfad).toLower() == u".dfq" && controlState().DFQExport;
    QString result;
    if (dispatcher::overwriteAllowed(m_sHtmlPfad))
        result = dfq ? ExportDFQ(m_sHtmlPfad, m_iExportTeilbericht) : HtmlTeilbericht(m_sHtmlPfad, m_iExportTeilbericht, kuerzel);
    if (result.isEmpty())
        dispatcher::critical(ResText(dfq ? dispatcher::kTextExportFailed : dispatcher::kTextHtmlFailed));
}

void ZarpMess::exportDatei()
{
    const QString path = m_sExportPfad;
    const auto misslungen = [](const QString& reason) { dispatcher::critical(ResText(dispatcher::kTextExportFailed) + u' ' + reason); };
    using exports::ExportArt;
    const ExportArt art = exports::exportArt(path);
    if (path.isEmpty() || art == ExportArt::Keine) {
        Prompter::current().message(ResText(dispatcher::kTextTypeNotAvailable), dispatcher::appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        return misslungen(QString());
    }

    bool ok = false;
    switch (art) {
    case ExportArt::Pdf:
        // Declining the overwrite ends the export without a word.
        if (!dispatcher::overwriteAllowed(path))
            return;
        ok = CreatePDFFile(path);
        break;
    case ExportArt::Excel: ok = m_excel.ExcelExport(path, QString()) == u"True"; break;
    case ExportArt::Bfr: ok = berichtDatei(path, false); break;
    case ExportArt::Xml: ok = berichtDatei(path, true); break;
    case ExportArt::Zfs:
        // The archive operation and the host export report themselves.
        ZipBericht(exports::mitEndung(path, QStringLiteral(".zfs"), QStringLiteral(".xml")));
        return;
    case ExportArt::Qdx: ExportQDX(path); return;
    case ExportArt::Keine: return;
    }
    if (ok)
        Prompter::current().message(ResText(dispatcher::kTextExportDone), dispatcher::appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::None);
    else
        misslungen(path);
}

}  // namespace zarp::control
