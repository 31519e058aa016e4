// The report control's print command: the print dialog for the open report,
// shown modally; and the PDF file of the open report for hosts and the
// exports, whose pages the page exporter writes into the document with the
// settings the dialog gathers.

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/formview/ReportPrinting.h"

#include "platform/com/MemberRows.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/printform/print/PageExporter.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"

#include <QCoreApplication>

#include <exception>

namespace zarp::control {

namespace {

constexpr int kTextNoPdfLibrary = 2199;

template <class F>
void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

/// A run without a window still lets the application's events through.
class EventsProgress : public printform::ExportProgress {
public:
    void pump() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
};

}  // namespace

ReportPrinting::ReportPrinting(OpenReport& report, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter)
    : m_control{report, maskRole, host, prompter}
{
}

void ReportPrinting::PrintReport() { printReport(nullptr); }

void ReportPrinting::printReport(printform::IPdfDocument* document)
{
    model::Bericht* b = m_control.bericht();
    if (!b)
        return;
    printform::PrintDialogModel dialog(m_control.prompter());
    dialog.m_berBericht = b;
    dialog.m_bEtiketten = m_control.hostSettings().bEtiketten;
    dialog.m_sPfad = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    dialog.m_bPDF = document != nullptr;
    dialog.m_sAutor = m_control.hostSettings().sUserLogin;
    dialog.m_bPDFAusgabe = controlState().PDFAusgabe;
    dialog.m_sEtikettenArten = controlState().EtikettenArten;
    dialog.m_bAusfertigung = b->BerTyp().toLower() == u"vda2";
    dialog.m_bSpeichernBeimDruck = m_control.hostSettings().bSpeichernBeimDruck;
    dialog.m_bBerichtsSeitenanzeige = m_control.typeEngine().m_bSeitenAnzahl;
    dialog.vmsDialogSave = [this] {
        if (m_control.menue())
            m_control.menue()->Kommando(QStringLiteral("SAVE"));
    };
    const int languages = int(m_control.outputLanguages().size());
    dialog.m_nAktLanguage = languages < 2 ? int16_t(0) : int16_t(m_control.outputLanguage() >= 0 ? m_control.outputLanguage() + 1 : 1);
    dialog.Init();
    if (dialog.m_bPDFAusgabe && document) {
        EventsProgress progress;
        printform::PageExporter(b, m_control.prompter()).toDocument(*document, dialog.gatherSettings(), progress);
    } else if (printform::printOutputs().showDialog) {
        printform::printOutputs().showDialog(dialog);
    }
    // The view shows its sheet again (a run paginated and paged the sheets).
    try {
        if (const auto& sheet = b->frdFormular())
            sheet->Display();
    } catch (const std::exception&) {
    }
}

bool ReportPrinting::CreatePDFFile(const QString& strFilename)
{
    foundation::callLog().AddLog(QStringLiteral("x = .CreatePDFFile (\"") + strFilename + QStringLiteral("\")"));
    auto& outputs = printform::printOutputs();
    auto& prompter = m_control.prompter();
    using platform::ResourceModule::ResText;

    std::unique_ptr<printform::IPdfDocument> document;
    step([&] {
        if (outputs.pdf)
            document = outputs.pdf();
    });
    if (!document) {
        prompter.message(ResText(kTextNoPdfLibrary), QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        return false;
    }
    if (!document->open_file(strFilename)) {
        prompter.message(printform::pdfNotCreatedText(strFilename), QString());
        return false;
    }
    printform::writeReportPdfInfo(*document, printform::reportPdfInfo(m_control.bericht(), m_control.hostSettings().sUserLogin));

    step([&] { printReport(document.get()); });

    // A document with a failed page, without any page although the pages
    // were to come here, or without the pages of a sheet whose definition
    // could not be read (the print run named it) is not the report: no
    // file, and False.
    const bool pagesExpected = controlState().PDFAusgabe;
    const bool sheetsMissing = m_control.bericht() && !m_control.bericht()->unreadForms().isEmpty();
    if (document->pageFailed() || (pagesExpected && (document->pagesWritten() == 0 || sheetsMissing))) {
        document->discard();
        return false;
    }
    try {
        document->Close();
    } catch (const std::exception&) {
        // The file is written when the document closes: a folder that
        // refuses it is named here.
        document->discard();
        prompter.message(printform::pdfNotCreatedText(strFilename), QString());
        return false;
    }
    return true;
}

}  // namespace zarp::control
