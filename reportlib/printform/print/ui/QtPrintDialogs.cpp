#include "reportlib/printform/print/ui/QtPrintDialogs.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/SheetPagePainter.h"
#include "reportlib/printform/print/ui/frmPrint.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace zarp::printform {

QString currentPrinterName()
{
    PrintOutputs& o = printOutputs();
    if (o.currentPrinter.isEmpty()) {
        const QString system = QPrinterInfo::defaultPrinterName();
        o.currentPrinter = system.isEmpty() ? frmPrintAnwahl::pdfFilePrinter() : system;
    }
    return o.currentPrinter;
}

void installQtPrintDialogs()
{
    PrintOutputs& o = printOutputs();
    o.printer = [] { return std::unique_ptr<IPageOutput>(std::make_unique<QPrinterPageOutput>(currentPrinterName())); };
    o.showDialog = [](PrintDialogModel& model) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        frmPrint dialog(model, QApplication::activeWindow());
        dialog.exec();
    };
}

QPrinterPageOutput::QPrinterPageOutput(QString device) : m_device(std::move(device)) {}

QPrinterPageOutput::~QPrinterPageOutput() { abortCopy(); }

void QPrinterPageOutput::beginCopy()
{
    if (m_device == frmPrintAnwahl::pdfFilePrinter()) {
        if (m_file)
            return;  // the next copy follows in the same file
        const QString path = platform::Prompter::current().saveFile(platform::ResourceModule::ResText(2401), QString(),
                                                                    QStringLiteral("PDF (*.pdf)"), QStringLiteral("report.pdf"));
        if (path.isEmpty())
            throw PrintCancelled();
        m_file = printOutputs().pdf();
        if (!m_file->open_file(path))
            throw std::runtime_error((platform::ResourceModule::ResText(2198) + QStringLiteral(" --> ") + path).toStdString());
        m_file->set_info(QStringLiteral("Creator"), QStringLiteral("Tarvenwerk"));
        return;
    }
    // An unfinished job of the printer is dropped first.
    abortCopy();
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_device), QPrinter::HighResolution);
    if (!m_printer->isValid())
        throw std::runtime_error("The printer cannot be used.");
    m_firstPage = true;
}

void QPrinterPageOutput::outputPage(PrintForm& sheet, bool withForm)
{
    if (m_file) {
        m_file->outputPage(sheet, withForm);
        return;
    }
    if (!m_printer)
        throw std::runtime_error("No printer job is open.");
    m_printer->setPageOrientation(sheet.m_nFormat == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (m_firstPage) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get()))
            throw std::runtime_error("The printer job cannot be started.");
        m_firstPage = false;
    } else if (!m_printer->newPage()) {
        throw std::runtime_error("The printer refused a new page.");
    }
    paintSheetPage(sheet, *m_painter, m_printer->resolution(), m_printer->resolution(), withForm);
}

void QPrinterPageOutput::endCopy()
{
    if (m_file)
        return;
    if (m_painter && m_painter->isActive() && !m_painter->end())
        throw std::runtime_error("The printer job could not be completed.");
    m_painter.reset();
    m_printer.reset();
}

void QPrinterPageOutput::abortCopy()
{
    if (m_printer && m_painter && m_painter->isActive()) {
        m_printer->abort();
        m_painter->end();
    }
    m_painter.reset();
    m_printer.reset();
}

void QPrinterPageOutput::finishRun(bool ok)
{
    if (!m_file)
        return;
    if (ok && m_file->pagesWritten() > 0)
        m_file->Close();
    else
        m_file->discard();
    m_file.reset();
}

}  // namespace zarp::printform
