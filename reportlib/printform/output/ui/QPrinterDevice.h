#pragma once

#include "reportlib/printform/output/PrinterJob.h"

class QPrinter;

namespace zarp::printform {

/// A QPrinter as the printer of a print job. The printer prints on the
/// whole paper from here on.
class QPrinterDevice : public PrinterDevice {
public:
    explicit QPrinterDevice(QPrinter& printer);

    QPagedPaintDevice& pages() override;
    int resolution() const override;
    void abort() override;
    void discardOutput() override;

private:
    QPrinter& m_printer;
};

}  // namespace zarp::printform
