#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zarp::model {
class Bericht;
}

namespace zarp::printform {

class PrintDialogModel;
class PrintForm;

/// The document information of every PDF file of a report, whether the
/// host asked for it (CreatePDFFile) or the user printed into a file.
struct ReportPdfInfo {
    QString creator;
    QString author;
    QString title;
    /// The folder of the report's file, where a PDF file of it is proposed
    /// (empty for a report not yet saved).
    QString folder;
};
/// Creator "Tarvenwerk", the author given (the user of the report
/// control), title "ZARP (" + the report number l_b_nr + ")", and the
/// report's folder.
ReportPdfInfo reportPdfInfo(const model::Bericht* report, const QString& author);

/// Thrown by a page output when the user called the job off (a file
/// dialog cancelled): the run ends as cancelled, not as failed.
struct PrintCancelled : std::runtime_error {
    PrintCancelled() : std::runtime_error("cancelled") {}
};

/// Where a print run sends its pages: the current printer, or the PDF
/// document of a PDF file. The run calls beginCopy/endCopy around each
/// copy on a printer (each copy is one job) and never in PDF mode, where
/// the document belongs to whoever opened it.
class IPageOutput {
public:
    virtual ~IPageOutput() = default;
    /// A copy begins: a job left unfinished is dropped and a new one starts.
    virtual void beginCopy() {}
    /// The sheet's current page (FormPrintPage already set) as one page;
    /// withForm: with the form picture under the fields. Throws on failure.
    virtual void outputPage(PrintForm& sheet, bool withForm) = 0;
    /// The copy's job is complete and goes to the device.
    virtual void endCopy() {}
    /// The copy's job is dropped (cancel or failure): nothing of it is kept.
    virtual void abortCopy() {}
    /// After the last copy (or after a cancel or failure: ok false).
    virtual void finishRun(bool /*ok*/) {}
    /// Device name for the print history.
    virtual QString deviceName() const { return {}; }
    /// The document information a file made by this output carries; set
    /// by the run before the first copy. Printers ignore it.
    virtual void setReportInfo(const ReportPdfInfo& /*info*/) {}
};

/// One PDF document, open for the length of one CreatePDFFile call: the
/// operations the PDF library offers to it (open_file, set_info, Close),
/// and the pages the print run writes through IPageOutput.
class IPdfDocument : public IPageOutput {
public:
    /// Opens the target; false when it cannot be written (folder missing,
    /// no rights). Nothing exists at the target before Close.
    virtual bool open_file(const QString& path) = 0;
    virtual void set_info(const QString& key, const QString& value) = 0;
    /// Completes the file at its target; throws when it cannot.
    virtual void Close() = 0;
    /// Drops the document: no file is left at the target.
    virtual void discard() = 0;
    /// Pages written so far, and whether writing one of them failed.
    virtual int pagesWritten() const = 0;
    virtual bool pageFailed() const = 0;
};

/// Writes the report's document information in the order Creator, Author,
/// Title; a key that fails is skipped and the next one is written.
void writeReportPdfInfo(IPdfDocument& doc, const ReportPdfInfo& info);
/// The message for a PDF file that could not be opened, whatever the
/// reason: text 2198, " --> " and the file.
QString pdfNotCreatedText(const QString& path);

/// The report library's print devices, library-wide as the forms runtime's
/// printer object is: how to reach the current printer and how to make a
/// PDF document. The widget layer installs the printer; the PDF document
/// defaults to PdfDocumentOutput.
struct PrintOutputs {
    /// A page output on the current printer; none without a widget layer.
    std::function<std::unique_ptr<IPageOutput>()> printer;
    /// A new PDF document.
    std::function<std::unique_ptr<IPdfDocument>()> pdf;
    /// Device name of the current printer (empty: the system's default).
    QString currentPrinter;
    /// Shows the print dialog modally over its model; none without a
    /// widget layer (the dialog is then set up and discarded unseen).
    std::function<void(PrintDialogModel&)> showDialog;
};

PrintOutputs& printOutputs();
/// Back to the defaults (tests).
void resetPrintOutputs();

}  // namespace zarp::printform
