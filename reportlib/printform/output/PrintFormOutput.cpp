// The sheet's printer and PDF page members, and the runs that print or
// write the pages of sheets.
#include "reportlib/printform/output/PrintFormOutput.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/printform/output/PageOutput.h"
#include "reportlib/printform/output/PrinterJob.h"

#include <QCoreApplication>

namespace zarp::printform {

namespace {

void showFailure(platform::Prompter& prompter, const std::exception& e)
{
    prompter.message(QString::fromUtf8(e.what()), QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
}

}  // namespace

// A drawing failure ends here as a message and false. The job is killed as well, so pages drawn
// earlier in it are discarded too.
bool PrintForm::PrintPage(PrinterJob& printer, bool bMitForm)
{
    try {
        PageOutput(*this, printer).printPage(bMitForm);
        return true;
    } catch (const std::exception& e) {
        showFailure(m_prompter, e);
        printer.KillDoc();
        return false;
    }
}

bool PrintForm::MakePDF()
{
    // Checked outside the try, so calling this without a text object bound to a document reaches
    // the caller as an exception, not as a message and false.
    if (!m_pdfUnicode || !m_pdfUnicode->PDF())
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    try {
        return PageOutput(*this, *m_pdfUnicode).makePdfPage();
    } catch (const std::exception& e) {
        showFailure(m_prompter, e);
        return false;
    }
}

bool printSheetPages(const std::vector<SheetPages>& sheets, PrinterDevice& printer, bool withForm)
{
    PrinterJob job(printer);
    for (const SheetPages& item : sheets) {
        PrintForm& sheet = *item.sheet;
        // A last of 0 or less runs to the end of the sheet, and first is raised to 1: first 0 and
        // last 0 on a three-page sheet print pages 1 to 3. A first beyond last prints nothing of
        // that sheet.
        const int16_t last = item.last > 0 ? item.last : sheet.AnzPages();
        for (int16_t page = std::max<int16_t>(item.first, 1); page <= last; ++page) {
            // PrintPage takes no page number; it draws the page set on the sheet, so this has to
            // come first.
            sheet.setFormPrintPage(page);
            // PrintPage has already killed the job at this point, so the destructor of job finds
            // no painter and has nothing left to discard.
            if (!sheet.PrintPage(job, withForm))
                return false;
        }
    }
    // An empty list or empty page ranges never open the job; there is then nothing to end.
    if (!job.started())
        return false;
    return job.EndDoc();
}

bool writePdf(const QString& fileName, const std::vector<SheetPages>& sheets, const PdfInformation& info, platform::Prompter& prompter)
{
    pdf::PdfDocument doc;
    doc.set_info(QStringLiteral("Creator"), info.creator.isEmpty() ? QCoreApplication::applicationName() : info.creator);
    doc.set_info(QStringLiteral("Title"), info.title);
    doc.set_info(QStringLiteral("Author"), info.author);
    try {
        doc.open_file(fileName);
    } catch (const std::exception& e) {
        showFailure(prompter, e);
        return false;
    }
    // Declared after doc, hence destroyed before it: the text object works on that document.
    CPDFUnicode unicode;
    if (!unicode.Init(&doc)) {
        // Without code pages no text could be shown: no textless file.
        prompter.message(platform::ownStringTable().ResText(2199), QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        doc.abort();
        return false;
    }
    for (const SheetPages& item : sheets) {
        PrintForm& sheet = *item.sheet;
        // The sheet only borrows this local object. The pointer is taken back both after a failed
        // page and after the last one, or the sheet would be left pointing at an object that ends
        // with this function.
        sheet.setPDFUnicode(&unicode);
        const int16_t last = item.last > 0 ? item.last : sheet.AnzPages();
        for (int16_t page = std::max<int16_t>(item.first, 1); page <= last; ++page) {
            sheet.setFormPrintPage(page);
            if (!sheet.MakePDF()) {
                // A page that could not be written ends the export: no file
                // with empty or textless pages is left behind.
                sheet.setPDFUnicode(nullptr);
                doc.abort();
                return false;
            }
        }
        sheet.setPDFUnicode(nullptr);
    }
    // Every page was drawn, but the run still counts as failed if closing the document fails.
    return doc.close();
}

}  // namespace zarp::printform
