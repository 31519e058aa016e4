/*
 * Lets drawing code work in twips while the painter works in device pixels. Both resolutions are
 * read once at construction, and conversions use the one for their own axis, so widths and heights
 * stay right on a device whose resolutions differ. Positions are converted on the way in, text
 * sizes on the way out.
 */
#include "reportlib/foundation/PrintSurface.h"

#include "platform/ui/Twips.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace zarp::foundation {

PrintSurface::PrintSurface(QPainter& painter, double scaleWidth, double scaleHeight)
    : m_painter(painter),
      m_dpiX(painter.device()->logicalDpiX()),
      m_dpiY(painter.device()->logicalDpiY()),
      m_font(QStringLiteral("Arial"), 8)
{
    // Any negative size means the device's own, while 0 is taken as given. The conversion needs
    // the resolutions set in the initialiser list above.
    m_scaleWidth = scaleWidth >= 0 ? scaleWidth : toTwipsX(painter.device()->width());
    m_scaleHeight = scaleHeight >= 0 ? scaleHeight : toTwipsY(painter.device()->height());
}

double PrintSurface::toPixelsX(double twips) const { return platform::Twips::toPixels(twips, m_dpiX); }
double PrintSurface::toPixelsY(double twips) const { return platform::Twips::toPixels(twips, m_dpiY); }
double PrintSurface::toTwipsX(double pixels) const { return platform::Twips::fromPixels(pixels, m_dpiX); }
double PrintSurface::toTwipsY(double pixels) const { return platform::Twips::fromPixels(pixels, m_dpiY); }

void PrintSurface::Line(double x1, double y1, double x2, double y2)
{
    QPen pen(ForeColor);
    pen.setWidth(DrawWidth);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)));
    m_painter.restore();
    CurrentX = x2;
    CurrentY = y2;
}

double PrintSurface::TextHeight(const QString& text) const
{
    const QFontMetricsF fm(m_font, m_painter.device());
    const qsizetype lines = text.count(u'\n') + 1;
    // Counts line feeds, so an empty text is still one line high and "a\nb" is two.
    return toTwipsY(fm.height() * double(lines));
}

double PrintSurface::TextWidth(const QString& text) const
{
    const QFontMetricsF fm(m_font, m_painter.device());
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return toTwipsX(widest);
}

}  // namespace zarp::foundation
