/*
 * Lets a print job draw on a QPrinter that the caller owns and must keep alive.
 */
#include "reportlib/printform/output/ui/QPrinterDevice.h"

#include <QFile>
#include <QPrinter>

namespace zarp::printform {

QPrinterDevice::QPrinterDevice(QPrinter& printer) : m_printer(printer) { m_printer.setFullPage(true); }

QPagedPaintDevice& QPrinterDevice::pages() { return m_printer; }

int QPrinterDevice::resolution() const { return m_printer.resolution(); }

void QPrinterDevice::abort() { m_printer.abort(); }

void QPrinterDevice::discardOutput()
{
    // Only PDF output with a name leaves a file to delete; otherwise nothing happens.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

}  // namespace zarp::printform
