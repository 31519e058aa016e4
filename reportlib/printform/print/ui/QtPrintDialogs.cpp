/*
 * Connects the print library to Qt: it installs functions that show the print dialog and that make
 * page outputs for the current printer. An output works in one of two ways, chosen by the device
 * name in beginCopy. On a real printer each copy is a job, built in beginCopy and ended in endCopy
 * or dropped in abortCopy. For the PDF printer one document stays open over all copies, and
 * finishRun alone closes or discards it. Failures leave beginCopy, outputPage and endCopy as
 * exceptions.
 */
#include "reportlib/printform/print/ui/QtPrintDialogs.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/output/PrinterJob.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/print/ui/frmPrint.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace zarp::printform {

QString currentPrinterName()
{
    PrintOutputs& o = printOutputs();
    // The name found here is stored in the shared outputs, so the system is asked once and a later
    // change of its default has no effect while a name is set.
    if (o.currentPrinter.isEmpty()) {
        const QString system = QPrinterInfo::defaultPrinterName();
        o.currentPrinter = system.isEmpty() ? frmPrintAnwahl::pdfFilePrinter() : system;
    }
    return o.currentPrinter;
}

void installQtPrintDialogs()
{
    PrintOutputs& o = printOutputs();
    // The printer name is read when an output is made, not at installation, so a newly chosen
    // printer counts from the next output on.
    o.printer = [] { return std::unique_ptr<IPageOutput>(std::make_unique<QPrinterPageOutput>(currentPrinterName(), platform::Prompter::installed())); };
    o.showDialog = [](PrintDialogModel& model) {
        // Widgets need a QApplication; under a plain QCoreApplication the call returns without
        // showing anything.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        frmPrint dialog(model, QApplication::activeWindow());
        dialog.exec();
    };
}

QPrinterPageOutput::QPrinterPageOutput(QString device, platform::Prompter& prompter) : m_prompter(prompter), m_device(std::move(device)) {}

// Kills a printer job that was never ended. The PDF document is not handled by abortCopy.
QPrinterPageOutput::~QPrinterPageOutput() { abortCopy(); }

void QPrinterPageOutput::beginCopy()
{
    if (m_device == frmPrintAnwahl::pdfFilePrinter()) {
        if (m_file)
            return;  // the next copy follows in the same file
        const QString path = m_prompter.saveFile(platform::ResourceModule::ResText(2401), m_info.folder,
                                                                    QStringLiteral("PDF (*.pdf)"), QStringLiteral("report.pdf"));
        // An empty path means that the file dialog was cancelled; the exception leaves before a
        // document is created.
        if (path.isEmpty())
            throw PrintCancelled();
        m_file = printOutputs().pdf();
        if (!m_file->open_file(path))
            throw std::runtime_error((pdfNotCreatedText(path)).toStdString());
        writeReportPdfInfo(*m_file, m_info);
        return;
    }
    // An unfinished job of the printer is dropped first.
    abortCopy();
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_device), QPrinter::HighResolution);
    if (!m_printer->isValid())
        throw std::runtime_error("The printer cannot be used.");
    // The device refers to the printer and the job to the device, so they are built in this order
    // and released in the reverse one.
    m_printerDevice = std::make_unique<QPrinterDevice>(*m_printer);
    m_job = std::make_unique<PrinterJob>(*m_printerDevice);
}

void QPrinterPageOutput::outputPage(PrintForm& sheet, bool withForm)
{
    if (m_file) {
        m_file->outputPage(sheet, withForm);
        return;
    }
    if (!m_job)
        throw std::runtime_error("No printer job is open.");
    // A failed page has been shown and its job killed already.
    if (!sheet.PrintPage(*m_job, withForm))
        throw std::runtime_error("The page could not be printed.");
}

void QPrinterPageOutput::endCopy()
{
    if (m_file)
        return;
    // A copy without any page drawn has no job to end.
    const bool ended = !m_job || !m_job->started() || m_job->EndDoc();
    // The result is already held in ended, so the objects are released before the throw and a
    // following abortCopy finds no job to kill.
    m_job.reset();
    m_printerDevice.reset();
    m_printer.reset();
    if (!ended)
        throw std::runtime_error("The printer job could not be completed.");
}

void QPrinterPageOutput::abortCopy()
{
    if (m_job && m_job->started())
        m_job->KillDoc();
    m_job.reset();
    m_printerDevice.reset();
    m_printer.reset();
}

void QPrinterPageOutput::finishRun(bool ok)
{
    if (!m_file)
        return;
    // A run that succeeded but wrote no page is discarded like a failed one, so it leaves no empty
    // PDF behind.
    if (ok && m_file->pagesWritten() > 0)
        m_file->Close();
    else
        m_file->discard();
    m_file.reset();
}

}  // namespace zarp::printform
