/*
 * Draws, measures, moves and turns markup objects, and looks them up by identifier within a layer.
 * Geometry is kept in page inches but painted in millimetres, so paint() multiplies by kMmPerInch
 * and bounds() converts a text's box back. Text follows the same path for both: textLayout()
 * measures it in a 100-pixel font and textTransform() puts that box on the page, so the reported
 * area matches what is drawn. In a layer, append() and find() share an index that find() builds on
 * demand.
 */
#include "platform/cad/viewer/MarkupObject.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace zarp::cad {

namespace {

// Turns each channel round: navy (0, 0, 128) becomes (255, 255, 127). The inverted colour is
// opaque, since alpha is not carried over.
QColor shown(const QColor& c, bool inverted) { return inverted ? QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()) : c; }

Qt::PenStyle penStyle(int16_t style)
{
    switch (style) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QBrush brushOf(const MarkupObject& o, bool inverted)
{
    switch (o.fillStyle) {
    case markupstyle::FillPaper: return QBrush(inverted ? Qt::black : Qt::white);
    case markupstyle::FillHatched: return QBrush(shown(colourFromVb(o.fillColour), inverted), Qt::DiagCrossPattern);
    case markupstyle::FillSolid: return QBrush(shown(colourFromVb(o.fillColour), inverted));
    default: return Qt::NoBrush;
    }
}

QFont textFont(const MarkupObject& o)
{
    QFont f(o.font.isEmpty() ? QStringLiteral("Arial") : o.font);
    // Laid out at 100 pixels and scaled, so that sizes of a few tenths of a
    // millimetre keep their shape.
    f.setPixelSize(100);
    return f;
}

/// The transform from the text's own layout (100-pixel font, origin at the
/// top centre) to page millimetres.
QTransform textTransform(const MarkupObject& o, const QRectF& layout)
{
    const double scale = o.textHeightMm / 100.0;
    // Only narrows, never stretches: at 3.5 mm the scale is 0.035, so a 1000-pixel layout is 35 mm
    // wide; with a limit of one inch sx drops to 0.0254 while the height stays.
    double sx = scale;
    if (o.textWidth > 0 && layout.width() * scale > o.textWidth * kMmPerInch)
        sx = o.textWidth * kMmPerInch / layout.width();
    // Qt applies the last call first: the text is scaled, then turned about its top centre, then
    // moved into place.
    QTransform t;
    t.translate(o.centre.x() * kMmPerInch, o.centre.y() * kMmPerInch);
    t.rotate(o.angle);
    t.scale(sx, scale);
    return t;
}

QRectF textLayout(const MarkupObject& o)
{
    const QFontMetricsF m(textFont(o));
    const double w = m.horizontalAdvance(o.text);
    return QRectF(-w / 2, 0, w, m.height());
}
}  // namespace

QColor colourFromVb(int32_t rgb) { return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff); }

QRectF MarkupObject::bounds() const
{
    switch (kind) {
    case Kind::Polygon: return points.boundingRect();
    case Kind::Circle: return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    case Kind::Text: {
        // mapRect() gives the upright box around the turned text, so at 45 degrees it is larger
        // than the text's own box.
        const QRectF mm = textTransform(*this, textLayout(*this)).mapRect(textLayout(*this));
        return QRectF(mm.x() / kMmPerInch, mm.y() / kMmPerInch, mm.width() / kMmPerInch, mm.height() / kMmPerInch);
    }
    }
    return {};
}

void MarkupObject::translate(QPointF d)
{
    points.translate(d);
    centre += d;
}

void MarkupObject::rotate(QPointF pivot, double degrees)
{
    // Works from the last call up: pivot to the origin, turn, and back. With pivot (1, 1) and 90
    // degrees the point (2, 1) lands on (1, 2).
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotate(degrees);
    t.translate(-pivot.x(), -pivot.y());
    points = t.map(points);
    centre = t.map(centre);
    if (kind == Kind::Text)
        angle += degrees;
}

void MarkupObject::paint(QPainter& p, bool inverted) const
{
    QPen pen(shown(colourFromVb(lineColour), inverted), lineWidthMm);
    pen.setStyle(penStyle(lineStyle));
    p.save();
    switch (kind) {
    case Kind::Polygon: {
        p.setPen(pen);
        p.setBrush(brushOf(*this, inverted));
        QPolygonF mm;
        for (const QPointF& pt : points)
            mm << pt * kMmPerInch;
        if (points.size() > 2)
            p.drawPolygon(mm);
        else
            p.drawPolyline(mm);
        break;
    }
    case Kind::Circle:
        p.setPen(pen);
        p.setBrush(brushOf(*this, inverted));
        p.drawEllipse(centre * kMmPerInch, radius * kMmPerInch, radius * kMmPerInch);
        break;
    case Kind::Text: {
        // Text has no pen outline, so line style 0 hides it altogether; the break still reaches
        // restore().
        if (lineStyle == 0)
            break;
        const QRectF layout = textLayout(*this);
        const QFont f = textFont(*this);
        p.setTransform(textTransform(*this, layout), true);
        // A PDF (also a printer's) keeps the number as text, so that it can
        // be searched and copied; the screen draws the outline.
        if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf) {
            p.setFont(f);
            p.setPen(shown(colourFromVb(lineColour), inverted));
            // drawText() takes the baseline, so the ascent brings the top of the text to y = 0.
            p.drawText(QPointF(layout.left(), QFontMetricsF(f).ascent()), text);
            break;
        }
        QPainterPath path;
        path.addText(layout.left(), QFontMetricsF(f).ascent(), f, text);
        p.setPen(Qt::NoPen);
        p.setBrush(shown(colourFromVb(lineColour), inverted));
        p.drawPath(path);
        break;
    }
    }
    p.restore();
}

MarkupObject& MarkupLayer::append(MarkupObject o)
{
    // The size before the append is the place the new object gets. A repeated identifier keeps
    // pointing to the earlier object.
    if (m_indexed && !m_places.contains(o.id))
        m_places.insert(o.id, m_objects.size());
    m_objects.append(std::move(o));
    return m_objects.last();
}

MarkupObject* MarkupLayer::find(int32_t objectId)
{
    // A list reference taken from editObjects() earlier must not be used to reorder after this, or
    // the places go stale.
    if (!m_indexed) {
        m_places.clear();
        m_places.reserve(m_objects.size());
        // From the back, so that the first object of an identifier is the one kept.
        for (qsizetype i = m_objects.size() - 1; i >= 0; --i)
            m_places.insert(m_objects[i].id, i);
        m_indexed = true;
    }
    const auto it = m_places.constFind(objectId);
    return it == m_places.cend() ? nullptr : &m_objects[*it];
}

const MarkupObject* MarkupLayer::find(int32_t objectId) const { return const_cast<MarkupLayer*>(this)->find(objectId); }

}  // namespace zarp::cad
