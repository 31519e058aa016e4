/*
 * Draws lines, circles, pictures and text with a QPainter from positions given in twips, turning
 * them into pixels by the resolution of each axis. Text and its measuring go through the same font
 * scaling and the same character replacement, so a width measured here fits what is drawn. Callers
 * place text by the pen: Line and Circle move it, while Print starts from it and leaves it there,
 * so they have to advance it themselves from the measured width. The font can change between
 * calls; metrics, stored widths and the painter's font are therefore checked against it on use.
 */
#include "reportlib/printform/output/DrawingSurface.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/vb/Conversions.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace zarp::printform {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;

}  // namespace

DrawingSurface::DrawingSurface(QPainter& painter, double dpiX, double dpiY) : m_painter(painter), m_dpiX(dpiX), m_dpiY(dpiY)
{
    Font = QFont(QStringLiteral("Arial"));
    Font.setPointSizeF(8);
}

void DrawingSurface::Line(int flags, double x1, double y1, double x2, double y2)
{
    const double px1 = ScaleX(x1, kTwips, kPixels), py1 = ScaleY(y1, kTwips, kPixels);
    const double px2 = ScaleX(x2, kTwips, kPixels), py2 = ScaleY(y2, kTwips, kPixels);
    // A pen of width 0 is one pixel wide at every resolution.
    m_painter.setPen(QPen(ForeColor, 0));
    if (flags == kFilledBox) {
        m_painter.fillRect(QRectF(QPointF(px1, py1), QPointF(px2, py2)).normalized(), ForeColor);
    } else if (flags == kBox) {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(QPointF(px1, py1), QPointF(px2, py2)).normalized());
    } else {
        m_painter.drawLine(QPointF(px1, py1), QPointF(px2, py2));
    }
    CurrentX = x2;
    CurrentY = y2;
}

void DrawingSurface::Circle(double x, double y, double radius)
{
    const QPointF centre(ScaleX(x, kTwips, kPixels), ScaleY(y, kTwips, kPixels));
    m_painter.setPen(QPen(ForeColor, 0));
    m_painter.setBrush(Qt::NoBrush);
    // Each radius uses its own axis, so the circle stays round where the two resolutions differ.
    m_painter.drawEllipse(centre, ScaleX(radius, kTwips, kPixels), ScaleY(radius, kTwips, kPixels));
    CurrentX = x;
    CurrentY = y;
}

void DrawingSurface::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        return;
    const QRectF target(ScaleX(x, kTwips, kPixels), ScaleY(y, kTwips, kPixels), ScaleX(width, kTwips, kPixels),
                        ScaleY(height, kTwips, kPixels));
    m_painter.drawImage(target, picture);
}

const QFontMetricsF& DrawingSurface::metrics() const
{
    if (m_metrics && m_metricsFont == Font)
        return *m_metrics;
    m_metricsFont = Font;
    // Underlining, switched on and off within a cell, moves no glyph.
    QFont measured = Font;
    measured.setUnderline(false);
    // A change of underline alone keeps the metrics and the stored widths; any other change of
    // font makes both invalid, so they are renewed together.
    if (!m_metrics || !(m_measuredFont == measured)) {
        m_measuredFont = measured;
        m_metrics.emplace(gdi::fontAtDpi(measured, int(m_dpiY)));
        m_ascent = m_metrics->ascent();
        m_widths.clear();
    }
    return *m_metrics;
}

double DrawingSurface::TextExtentPixels(const QString& text) const
{
    const QFontMetricsF& m = metrics();
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    // A printer surface lives for a whole job: its texts are not all kept.
    constexpr qsizetype kKeptWidths = 4096;
    if (m_widths.size() >= kKeptWidths)
        m_widths.clear();
    // The width is that of the text as shown, while the key is the text as given, so a lookup
    // needs no replacement first.
    const double width = m.horizontalAdvance(shownText(text));
    m_widths.insert(text, width);
    return width;
}

double DrawingSurface::TextWidth(const QString& text) const
{
    // Like a picture box, the widest of several lines.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return ScaleX(TextExtentPixels(text), kPixels, kTwips);
    double widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = std::max(widest, TextExtentPixels(line));
    return ScaleX(widest, kPixels, kTwips);
}

void DrawingSurface::selectPainterFont()
{
    // Compares with the last font set here, so a font set on the painter by other code would go
    // unnoticed.
    if (!m_painterFontSet || !(m_painterFont == Font)) {
        m_painterFont = Font;
        m_painter.setFont(gdi::fontAtDpi(Font, int(m_dpiY)));
        m_painterFontSet = true;
    }
}

void DrawingSurface::TextOutPixels(double x, double y, const QString& text)
{
    if (text.isEmpty())
        return;
    selectPainterFont();
    // Texts come in runs of one colour; a pen made for each would cost more
    // than the comparison.
    const QPen& pen = m_painter.pen();
    if (pen.color() != ForeColor || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern)
        m_painter.setPen(ForeColor);
    // Called for its side effect: it renews m_ascent for the present font. y is the top of the
    // text, while drawText wants the baseline.
    metrics();
    m_painter.drawText(QPointF(x, y + m_ascent), shownText(text));
}

void DrawingSurface::Print(const QString& text)
{
    if (text.isEmpty())
        return;
    TextOutPixels(vb::roundHalfEven(ScaleX(CurrentX, kTwips, kPixels)), vb::roundHalfEven(ScaleY(CurrentY, kTwips, kPixels)), text);
}

void DrawingSurface::setFontSize(double points) { Font.setPointSizeF(points > 0 ? points : 1); }

namespace {

// Converts by way of twips, so any pair of units works and an unknown unit counts as twips. At 96
// dpi, 30 twips are 30 * 96 / 1440 = 2 pixels.
double scale(double value, int from, int to, double dpi)
{
    auto toTwips = [&](double v, int mode) {
        switch (mode) {
        case DrawingSurface::kPixels:
            return v * kTwipsPerInch / dpi;
        case DrawingSurface::kPoints:
            return v * kTwipsPerPoint;
        default:
            return v;
        }
    };
    const double twips = toTwips(value, from);
    switch (to) {
    case DrawingSurface::kPixels:
        return twips * dpi / kTwipsPerInch;
    case DrawingSurface::kPoints:
        return twips / kTwipsPerPoint;
    default:
        return twips;
    }
}

}  // namespace

double DrawingSurface::ScaleX(double value, int from, int to) const { return scale(value, from, to, m_dpiX); }

double DrawingSurface::ScaleY(double value, int from, int to) const { return scale(value, from, to, m_dpiY); }

QString DrawingSurface::shownText(const QString& text)
{
    bool privateUse = false;
    // Text without a code in this range is returned unchanged; codes inside it other than the
    // three handled below stay as they are.
    for (const QChar c : text)
        privateUse = privateUse || (c.unicode() >= 0xEB0E && c.unicode() <= 0xEB18);
    if (!privateUse)
        return text;
    QString s = text;
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0xEB17:
            c = QChar(0x24BA);
            break;
        case 0xEB0E:
            c = QChar(0x24C2);
            break;
        case 0xEB18:
            c = QChar(0x24C5);
            break;
        default:
            break;
        }
    }
    return s;
}

}  // namespace zarp::printform
