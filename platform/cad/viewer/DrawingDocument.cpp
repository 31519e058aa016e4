/*
 * Holds one open drawing with its markup layers and converts between the file's drawing units,
 * page millimetres and page inches. Opening stores the drawing, starts a fresh layer list and
 * prepares paths in page millimetres once; painting, rendering and raster saving then work from
 * those prepared paths. The input scale is divided out while preparing and comes back only in
 * rendering, where it sets the paper size. Changes to the drawing or its layers are mostly
 * announced by one signal, sent after the new state is complete.
 */
#include "platform/cad/viewer/DrawingDocument.h"

#include "platform/cad/viewer/StampedDrawing.h"
#include "platform/cad/viewer/ViewerSettings.h"

#include "platform/text/ResourceModule.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zarp::cad {

using platform::ResourceModule::ResText;

namespace {
// A page without any extent still gets a frame to show.
constexpr double kMinPageSide = 1.0;
}  // namespace

DrawingDocument::DrawingDocument(QObject* parent) : QObject(parent) {}

DrawingDocument::~DrawingDocument() = default;

// Closes first, so a failed read leaves the document closed rather than showing the previous
// drawing.
bool DrawingDocument::open(const QString& path, QString* error)
{
    close();
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"smf") {
        auto stamped = readStampedDrawing(path, error);
        if (!stamped)
            return false;
        openDrawing(std::move(stamped->drawing), stamped->scale);
        // Must follow openDrawing(), which replaces the layer list and restarts the identifiers;
        // the other way round the markup read from the file would be lost.
        setLayers(std::move(stamped->layers));
        return true;
    }
    const double scale = ViewerSettings().inputScale(ext);
    auto d = loadDrawing(path, scale, error);
    if (!d)
        return false;
    // A raster gets 1.0 because build() already derives its millimetres from pixels and
    // resolution, and render() would otherwise multiply its paper size by the input scale.
    openDrawing(std::move(*d), d->kind == CadDrawing::Kind::Vector ? scale : 1.0);
    return true;
}

void DrawingDocument::openDrawing(CadDrawing drawing, double scale)
{
    m_drawing = std::move(drawing);
    // Zero, negative and NaN scales become 1.0, since build() divides by this value.
    m_scale = scale > 0 ? scale : 1.0;
    m_layers.clear();
    // A kept raster shows the previous page, and save() would prefer it to rendering the new one.
    m_raster = QImage();
    m_nextLayerId = 101;
    m_layers.append(MarkupLayer(m_nextLayerId++, 1));
    build();
    emit changed();
}

// Emits nothing when there was nothing to close, so the close() at the start of open() causes no
// needless repaint.
void DrawingDocument::close()
{
    if (!m_drawing && m_layers.isEmpty())
        return;
    m_drawing.reset();
    m_layers.clear();
    m_strokes.clear();
    m_raster = QImage();
    m_extents = QRectF();
    emit changed();
}

// Needs m_drawing to be set. Fills the extents and either the image rectangle or the strokes; it
// has to run before changed() is emitted, as views read these.
void DrawingDocument::build()
{
    m_strokes.clear();
    const CadDrawing& d = *m_drawing;
    if (d.kind == CadDrawing::Kind::Raster) {
        const double dpi = d.dpi > 0 ? d.dpi : 200;
        // An image 1654 pixels wide at 200 dpi is 210.06 mm wide. The image keeps this true size
        // even where the page is widened to the minimum side.
        const QSizeF mm(d.image.width() * kMmPerInch / dpi, d.image.height() * kMmPerInch / dpi);
        m_extents = QRectF(0, 0, std::max(mm.width(), kMinPageSide), std::max(mm.height(), kMinPageSide));
        m_imageRect = QRectF(QPointF(0, 0), mm);
        return;
    }
    // Drawing units are the file's: the coordinates read come scaled.
    QRectF units;
    // QRectF counts a rectangle as valid only with a positive width and height; without one the
    // page falls back to 297 by 210 at the origin. The rectangle holds Y-up coordinates, so top()
    // is the lower edge Y1 and bottom() the upper edge Y2.
    if (d.extents.isValid())
        units = QRectF(d.extents.left() / m_scale, d.extents.top() / m_scale, d.extents.width() / m_scale, d.extents.height() / m_scale);
    const double x1 = units.isValid() ? units.left() : 0.0;
    const double y1 = units.isValid() ? units.top() : 0.0;
    const double x2 = std::max(units.isValid() ? units.right() : 297.0, x1 + kMinPageSide);
    const double y2 = std::max(units.isValid() ? units.bottom() : 210.0, y1 + kMinPageSide);
    m_extents = QRectF(QPointF(x1, y1), QPointF(x2, y2));

    // Read coordinates -> page millimetres: (x - X1, Y2 - y) of drawing units.
    const QTransform toPage(1 / m_scale, 0, 0, -1 / m_scale, -x1, y2);
    for (const DrawingStroke& s : d.strokes)
        m_strokes.append(Stroke{toPage.map(s.path), s.colour, false});
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(100);
    const double ascentShare = QFontMetricsF(font).capHeight() / 100.0;
    for (const DrawingText& t : d.texts) {
        if (t.text.isEmpty())
            continue;
        QPainterPath path;
        path.addText(0, 0, font, t.text);
        // The text height is the capitals' height, in read units.
        const double k = t.height / m_scale / 100.0 / (ascentShare > 0 ? ascentShare : 0.7);
        // The steps apply to the glyphs in reverse: scaled, turned about their insertion point,
        // then moved. The angle is negated because Y points down here. toPage cannot be used for
        // this, as its negative Y factor would mirror the letters.
        QTransform place;
        place.translate(t.position.x() / m_scale - x1, y2 - t.position.y() / m_scale);
        place.rotate(-t.rotation);
        place.scale(k, k);
        m_strokes.append(Stroke{place.map(path), t.colour, true});
    }
}

int32_t DrawingDocument::layerId(int number) const
{
    for (const MarkupLayer& l : m_layers)
        if (l.number == number)
            return l.id;
    return 0;
}

// Takes the highest number plus one, so layers 1, 2 and 4 are followed by 5, while the identifier
// is always a fresh one. Appending can move the list, so pointers obtained from layer() must be
// fetched again.
int32_t DrawingDocument::newLayer()
{
    if (!isOpen())
        return 0;
    int number = 0;
    for (const MarkupLayer& l : m_layers)
        number = std::max(number, l.number);
    m_layers.append(MarkupLayer(m_nextLayerId++, number + 1));
    return m_layers.last().id;
}

bool DrawingDocument::deleteLayer(int32_t id)
{
    for (qsizetype i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].id == id && m_layers[i].number != 1) {
            m_layers.removeAt(i);
            emit changed();
            return true;
        }
    return false;
}

// The pointer stays usable only until the layer list changes. Edits made through it are not
// announced until notifyChanged() is called.
MarkupLayer* DrawingDocument::layer(int32_t id)
{
    for (MarkupLayer& l : m_layers)
        if (l.id == id)
            return &l;
    return nullptr;
}

const MarkupLayer* DrawingDocument::layer(int32_t id) const { return const_cast<DrawingDocument*>(this)->layer(id); }

bool DrawingDocument::setObjectText(int32_t layerId, int32_t id, const QString& text)
{
    MarkupLayer* l = layer(layerId);
    MarkupObject* o = l ? l->find(id) : nullptr;
    if (!o || o->kind != MarkupObject::Kind::Text)
        return false;
    // An unchanged text still counts as success but causes no repaint.
    if (o->text != text) {
        o->text = text;
        notifyChanged();
    }
    return true;
}

// The result always starts with layer 1, even if none was given, and the rest follow by number;
// numbers below 1 are dropped. Identifiers carried by the given layers are replaced by new ones
// from the running counter: right after openDrawing() has used 101, layer 1 becomes 102 and the
// next layer 103.
void DrawingDocument::setLayers(QList<MarkupLayer> layers)
{
    QList<MarkupLayer> out;
    out.append(MarkupLayer(m_nextLayerId++, 1));
    std::sort(layers.begin(), layers.end(), [](const MarkupLayer& a, const MarkupLayer& b) { return a.number < b.number; });
    for (MarkupLayer& l : layers) {
        if (l.number == 1) {
            out.first().editObjects() = std::move(l.editObjects());
            continue;
        }
        if (l.number < 1)
            continue;
        l.id = m_nextLayerId++;
        out.append(std::move(l));
    }
    m_layers = std::move(out);
    emit changed();
}

QRectF DrawingDocument::pageRect() const
{
    // Page millimetres of the page's corners: x - X1 and Y2 - y.
    return QRectF(QPointF(0, 0), m_extents.size());
}

// With X1 = 10 and Y2 = 297 the drawing point (35.4, 271.6) lies at the page inches (1, 1).
QPointF DrawingDocument::toPageInches(QPointF p) const
{
    return QPointF((p.x() - m_extents.left()) / kMmPerInch, (m_extents.bottom() - p.y()) / kMmPerInch);
}

QPointF DrawingDocument::toDrawingUnits(QPointF in) const
{
    return QPointF(in.x() * kMmPerInch + m_extents.left(), m_extents.bottom() - in.y() * kMmPerInch);
}

// Expects the painter to be in page millimetres and leaves its pen and brush changed. Paper,
// drawing and markup are drawn in that order, so markup covers the drawing.
void DrawingDocument::paint(QPainter& p, bool inverted, bool showSelection) const
{
    if (!m_drawing)
        return;
    const QRectF page = pageRect();
    p.fillRect(page, inverted ? Qt::black : Qt::white);
    if (m_drawing->kind == CadDrawing::Kind::Raster) {
        p.drawImage(m_imageRect, inverted ? [&] {
            // Converting first makes the inversion act on colours; on a palette image it would act
            // on the indexes. The stored image stays as it is.
            QImage img = m_drawing->image.convertToFormat(QImage::Format_RGB32);
            img.invertPixels();
            return img;
        }()
                                          : m_drawing->image);
    } else {
        for (const Stroke& s : m_strokes) {
            QColor c = QColor::fromRgb(s.colour);
            // White strokes of a CAD drawing are drawn in the ink colour on paper.
            if (c.lightness() > 240)
                c = Qt::black;
            if (inverted)
                c = QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
            if (s.filled) {
                p.fillPath(s.path, c);
                continue;
            }
            // A cosmetic pen of width 0 draws lines one device pixel wide at any zoom or
            // resolution.
            QPen pen(c, 0);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(s.path);
        }
    }
    for (const MarkupLayer& l : m_layers)
        for (const MarkupObject& o : l.objects()) {
            o.paint(p, inverted);
            if (showSelection && o.selected) {
                QPen pen(Qt::gray, 0, Qt::DashLine);
                pen.setCosmetic(true);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                const QRectF b = o.bounds();
                p.drawRect(QRectF(b.topLeft() * kMmPerInch, b.size() * kMmPerInch));
            }
        }
}

// At 200 dpi and scale 1 a page of 420 by 297 mm becomes 3308 by 2339 pixels, both rounded up so
// that no edge is cut off.
QImage DrawingDocument::render(int dpi, QString* error) const
{
    if (!m_drawing) {
        if (error)
            *error = ResText(101);
        return {};
    }
    const QRectF page = pageRect();
    // One drawing unit is `scale` millimetres on paper.
    const double pxPerMm = dpi / kMmPerInch * m_scale;
    const double w = std::ceil(page.width() * pxPerMm), h = std::ceil(page.height() * pxPerMm);
    // Compared as doubles, before the conversion to int, so a huge size cannot overflow. A
    // resolution of zero or less ends here too.
    if (w < 1 || h < 1 || w > kMaxRasterSide || h > kMaxRasterSide) {
        if (error)
            *error = ResText(109)
                         .arg(qint64(w))
                         .arg(qint64(h))
                         .arg(dpi)
                         .arg(kMaxRasterSide);
        return {};
    }
    QImage img(int(w), int(h), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pxPerMm, pxPerMm);
    p.translate(-page.topLeft());
    paint(p);
    p.end();
    return img;
}

// Stays in use for raster saves until it is replaced or a drawing is opened or closed; markup
// changed in between is not drawn into it. A null image makes save() render again.
void DrawingDocument::keepRaster(QImage page, int dpi)
{
    m_raster = std::move(page);
    m_rasterDpi = dpi;
}

QList<MarkupShape> DrawingDocument::markupShapes() const
{
    QList<MarkupShape> out;
    for (const MarkupLayer& l : m_layers)
        for (const MarkupObject& o : l.objects()) {
            MarkupShape s;
            s.layer = l.number;
            s.id = o.id;
            s.lineColour = colourFromVb(o.lineColour).rgb();
            switch (o.kind) {
            case MarkupObject::Kind::Polygon:
                s.kind = MarkupShape::Kind::Polygon;
                for (const QPointF& pt : o.points)
                    s.points << toDrawingUnits(pt);
                break;
            case MarkupObject::Kind::Circle:
                s.kind = MarkupShape::Kind::Circle;
                s.centre = toDrawingUnits(o.centre);
                // A length needs only the unit factor; the page offset and the Y flip apply to
                // positions.
                s.radius = o.radius * kMmPerInch;
                break;
            case MarkupObject::Kind::Text: {
                s.kind = MarkupShape::Kind::Text;
                s.text = o.text;
                s.textHeight = o.textHeightMm;
                // The DXF insertion point is the left end of the base line.
                const QRectF b = o.bounds();
                s.centre = toDrawingUnits(QPointF(b.left(), b.bottom()));
                break;
            }
            }
            out.append(s);
        }
    return out;
}

bool DrawingDocument::save(int type, const QString& path, const QString& description, QString* error)
{
    auto failWith = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_drawing)
        return failWith(ResText(101));
    if (path.isEmpty())
        return failWith(ResText(108));
    switch (type) {
    case savetype::StampedDrawing:
    case savetype::StampedDrawing81:
        return writeStampedDrawing(path, *m_drawing, m_scale, m_layers, description, error);
    case savetype::Tiff:
    case savetype::Cals: {
        // A kept raster is written with the resolution it was made at, otherwise the page is
        // rendered at 200 dpi. When rendering fails, `error` has been filled by render().
        const int dpi = hasKeptRaster() ? m_rasterDpi : 200;
        QImage page = hasKeptRaster() ? m_raster : render(dpi, error);
        if (page.isNull())
            return false;
        return type == savetype::Tiff ? writeTiff(page, path, dpi, error) : writeCals(page, path, dpi, error);
    }
    case savetype::DxfWithMarkup:
        // The markup is added to the bytes of the original file, so both must exist as DXF. The
        // shapes fit because drawing units are the file's own coordinates, with the input scale
        // taken out.
        if (m_drawing->format != u"dxf" || m_drawing->sourceBytes.isEmpty())
            return failWith(ResText(107));
        return writeDxfWithMarkup(m_drawing->sourceBytes, markupShapes(), path, error);
    default:
        return failWith(ResText(106).arg(type));
    }
}

}  // namespace zarp::cad
