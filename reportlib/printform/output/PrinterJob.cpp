/*
 * Runs one print job on a device and opens its pages lazily. Asking for the surface opens a page
 * if none is open: the first time this starts the painter and so the job, later it takes a new
 * page from the device, once NewPage has marked one as pending. After EndDoc or KillDoc the job
 * stays ended, and opening a page throws.
 */
#include "reportlib/printform/output/PrinterJob.h"

#include "platform/vb/VbError.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QSvgRenderer>

namespace zarp::printform {

PrinterJob::PrinterJob(PrinterDevice& printer) : m_printer(printer) {}

PrinterJob::~PrinterJob()
{
    if (m_painter && !m_ended)
        KillDoc();
}

QSvgRenderer* PrinterJob::formDrawing(const QString& path)
{
    // A file that is no valid drawing keeps its null entry, so it is not parsed again on later
    // pages.
    auto [it, added] = m_formDrawings.try_emplace(path);
    if (added) {
        auto drawing = std::make_unique<QSvgRenderer>(path);
        if (drawing->isValid())
            it->second = std::move(drawing);
    }
    return it->second.get();
}

void PrinterJob::setOrientation(int16_t orientation)
{
    if (orientation != 1 && orientation != 2)
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    m_orientation = orientation;
}

void PrinterJob::applyOrientation()
{
    m_printer.pages().setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrinterJob::openPage()
{
    if (m_ended)
        throw vb::VbError(482, QStringLiteral("Printer error"));
    if (m_pageOpen)
        return;
    if (!m_painter) {
        // The orientation has to reach the device before begin, and below before newPage, because
        // it applies to the page being started.
        applyOrientation();
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_printer.pages())) {
            // started() goes by the painter's existence, so a job that failed to begin must not
            // keep one.
            m_painter.reset();
            throw vb::VbError(482, QStringLiteral("Printer error"));
        }
    } else if (m_newPagePending) {
        applyOrientation();
        if (!m_printer.pages().newPage())
            throw vb::VbError(482, QStringLiteral("Printer error"));
    }
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_surface.emplace(*m_painter, m_printer.resolution(), m_printer.resolution());
    m_newPagePending = false;
    m_pageOpen = true;
}

DrawingSurface& PrinterJob::surface()
{
    openPage();
    return *m_surface;
}

void PrinterJob::NewPage()
{
    // A page nothing was drawn on is opened first and so still counts: two calls in a row on a new
    // job give two blank pages.
    if (!m_pageOpen)
        openPage();
    m_pageOpen = false;
    m_newPagePending = true;
}

bool PrinterJob::EndDoc()
{
    if (!m_painter || m_ended)
        return false;
    m_ended = true;
    m_surface.reset();
    return m_painter->end();
}

void PrinterJob::KillDoc()
{
    // The surface draws through the painter, so it goes before the painter does.
    m_surface.reset();
    m_ended = true;
    if (m_painter) {
        // Cancelled while the painter is still active, before end() would complete the document.
        m_printer.abort();
        if (m_painter->isActive())
            m_painter->end();
        m_painter.reset();
    }
    m_printer.discardOutput();
}

namespace {

QRectF pageInPoints(const QPagedPaintDevice& printer, int16_t orientation)
{
    // The orientation is set on a copy of the layout, so the size of the next page can be asked
    // for without changing the device.
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout.fullRectPoints();
}

}  // namespace

// A point is 20 twips: A4 portrait, 595 points wide, gives 11900.
double PrinterJob::ScaleWidth() const { return pageInPoints(m_printer.pages(), m_orientation).width() * 20.0; }

double PrinterJob::ScaleHeight() const { return pageInPoints(m_printer.pages(), m_orientation).height() * 20.0; }

}  // namespace zarp::printform
