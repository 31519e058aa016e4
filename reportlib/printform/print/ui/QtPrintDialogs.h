#pragma once

#include "reportlib/printform/print/PrintOutputs.h"

#include <QString>

#include <memory>

class QPrinter;

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

/// Installs the Qt print dialogs and the printer output into the library's
/// print devices (printOutputs()): the print dialog window, the current
/// printer as a page output.
void installQtPrintDialogs();
/// The current printer; the system's default (or the "pdf-File" entry when
/// no printer is installed) until the user chooses one.
QString currentPrinterName();

/// Pages on the current printer, each the sheet's printer page
/// (PrintPage): each copy is one job of its own. The
/// "pdf-File" printer asks for the file once per run and writes all copies
/// into that one file, one after the other.
class PrinterJob;
class QPrinterDevice;

class QPrinterPageOutput : public IPageOutput {
public:
    /// prompter: what the file of the PDF printer is asked through.
    QPrinterPageOutput(QString device, platform::Prompter& prompter);
    ~QPrinterPageOutput() override;

    void beginCopy() override;
    void outputPage(PrintForm& sheet, bool withForm) override;
    void endCopy() override;
    void abortCopy() override;
    void finishRun(bool ok) override;
    QString deviceName() const override { return m_device; }
    void setReportInfo(const ReportPdfInfo& info) override { m_info = info; }

private:
    platform::Prompter& m_prompter;
    QString m_device;
    ReportPdfInfo m_info;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinterDevice> m_printerDevice;
    std::unique_ptr<PrinterJob> m_job;
    std::unique_ptr<IPdfDocument> m_file;
};

}  // namespace zarp::printform
