#pragma once

#include "reportlib/printform/output/DrawingSurface.h"

#include <QPainter>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QSvgRenderer;

namespace zarp::printform {

/// The printer a job draws on, as the print support layer hands it over
/// (QPrinterDevice in output/ui): the sheets print without linking Qt Print
/// Support, which is built on Qt Widgets. The device prints on the whole
/// paper, not only its printable area.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    /// The device the pages are painted on.
    virtual QPagedPaintDevice& pages() = 0;
    /// Device pixels per inch.
    virtual int resolution() const = 0;
    /// Cancels the job the device is printing.
    virtual void abort() = 0;
    /// Removes what a cancelled job wrote (the PDF file of a printer that
    /// writes one).
    virtual void discardOutput() = 0;
};

/// A print job on a printer as the printer page output drives it: the
/// first page opens the job, every page ends with NewPage, EndDoc ends the
/// job, KillDoc discards it. A page is started only when something is drawn
/// on it, so the last NewPage leaves no blank page; each page takes the
/// orientation set before it. The surface is the page in twips from the
/// paper's corner.
class PrinterJob {
public:
    explicit PrinterJob(PrinterDevice& printer);
    /// A job that was not ended is discarded.
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    /// 1 portrait, 2 landscape: for the page begun next.
    void setOrientation(int16_t orientation);
    int16_t orientation() const { return m_orientation; }
    /// Opens the page (and, the first time, the job); "Print" of a blank.
    void openPage();
    DrawingSurface& surface();
    void NewPage();
    /// Ends the job; false when it could not be finished.
    bool EndDoc();
    /// Discards the job; a PDF file the printer was writing is removed.
    void KillDoc();
    bool started() const { return bool(m_painter); }

    /// The printable area in twips.
    double ScaleLeft() const { return 0; }
    double ScaleTop() const { return 0; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    /// The form drawing (SVG) at path, parsed once for the job: every page
    /// of a sheet draws the same form. Null when the file is no valid
    /// drawing.
    QSvgRenderer* formDrawing(const QString& path);

private:
    void applyOrientation();

    PrinterDevice& m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::optional<DrawingSurface> m_surface;
    int16_t m_orientation = 1;
    bool m_pageOpen = false;
    bool m_newPagePending = false;
    bool m_ended = false;
    std::map<QString, std::unique_ptr<QSvgRenderer>> m_formDrawings;
};

}  // namespace zarp::printform
