// The PDF file of the open report for hosts and the exports: the control
// owns the one PDF document while its print command writes the pages.

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/print/PrintOutputs.h"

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

}  // namespace

bool ZarpMess::CreatePDFFile(const QString& strFilename)
{
    foundation::callLog().AddLog(QStringLiteral("x = .CreatePDFFile (\"") + strFilename + QStringLiteral("\")"));
    auto& outputs = printform::printOutputs();
    auto& prompter = platform::Prompter::current();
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
    printform::writeReportPdfInfo(*document, printform::reportPdfInfo(bericht(), m_sUserLogin));

    outputs.openPdf = document.get();
    m_bPdfSwitch = true;
    step([&] { PrintReport(); });
    m_bPdfSwitch = false;
    outputs.openPdf = nullptr;

    // A document with a failed page, without any page although the pages
    // were to come here, or without the pages of a sheet whose definition
    // could not be read (the print run named it) is not the report: no
    // file, and False.
    const bool pagesExpected = controlState().PDFAusgabe;
    const bool sheetsMissing = bericht() && !bericht()->unreadForms().isEmpty();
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
