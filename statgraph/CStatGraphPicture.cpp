/*
 * Draws a chart into an off-screen image and copies it to a target device context. Begin sizes the
 * image from twips (1440 to the inch) at the target's resolution and resets clip, colours and
 * font; the drawing calls then work in image pixels through one shared painter. Present closes
 * that painter and copies the image, and can be called again after SetPosition without drawing
 * anew. Colours, line width and font stay in force between calls, while the optional arguments of
 * a drawing call hold for that call only.
 */
#include "statgraph/CStatGraphPicture.h"

#include "platform/vb/Conversions.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace zarp::statgraph {

using vb::Variant;

namespace {
constexpr int32_t kMaxPolylinePoints = 8192;

// Red sits in the lowest byte and blue in the third, so 255 is pure red, the reverse of Qt's own
// packed order.
QColor color(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Empty counts as 0: an Empty position is the left or top edge, and an Empty size makes Begin
// return false.
double twips(const Variant& v) { return v.isEmpty() ? 0.0 : v.toDouble(); }

// Restores the tools a drawing call changed for itself, in reverse order.
class ToolScope {
public:
    // The current tools are read in the initializers, before the body changes any of them. An
    // argument without a value leaves its tool as it is.
    ToolScope(CStatGraphPicture& s, std::optional<int32_t> fill, std::optional<int32_t> line, std::optional<int32_t> width)
        : m_s(s), m_fill(s.FillColor()), m_line(s.LineColor()), m_width(s.LineWidth())
    {
        if (fill)
            s.letFillColor(*fill);
        if (line)
            s.letLineColor(*line);
        if (width)
            s.letLineWidth(*width);
    }
    ~ToolScope()
    {
        m_s.letLineWidth(m_width);
        m_s.letLineColor(m_line);
        m_s.letFillColor(m_fill);
    }

private:
    CStatGraphPicture& m_s;
    int32_t m_fill, m_line, m_width;
};
}  // namespace

CStatGraphPicture::CStatGraphPicture() = default;

// A QPainter must end before the image it paints on is destroyed.
CStatGraphPicture::~CStatGraphPicture() { endPainting(); }

// The painter is opened by the first drawing call and kept until endPainting. Callers check first
// that the image is not null.
QPainter& CStatGraphPicture::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
    }
    // Set on every call, so that a change made by Clip since the last drawing takes effect on the
    // open painter.
    m_painter->setClipRegion(m_clip);
    return *m_painter;
}

void CStatGraphPicture::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

const QImage& CStatGraphPicture::bitmap()
{
    endPainting();
    return m_image;
}

QFont CStatGraphPicture::qfont() const
{
    QFont f(m_font.face.isEmpty() ? gdi::DeviceContext::defaultFont().family() : m_font.face);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setWeight(m_font.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(m_font.italic);
    // The height is the character cell (ascent + descent); Qt sizes the em.
    const int cell = std::max(1, m_font.height);
    f.setPixelSize(cell);
    const int measured = QFontMetrics(f).height();
    // The first try at the cell height shows how much taller the font comes out, and the size is
    // scaled down or up to match. With a cell of 16 and a measured height of 20, 16 * 16 / 20 =
    // 12.8 gives 13 pixels.
    if (measured > 0 && measured != cell)
        f.setPixelSize(std::max(1, int(std::lround(double(cell) * cell / measured))));
    return f;
}

// Checks everything and allocates the new image before touching any member, so a call that returns
// false leaves the previous picture intact.
bool CStatGraphPicture::Begin(gdi::Hdc hdc, const Variant& left, const Variant& top, const Variant& width, const Variant& height)
{
    if (hdc == 0)
        return false;
    const double l = twips(left), t = twips(top), w = twips(width), h = twips(height);
    // Written as a negation so that NaN is turned away too.
    if (!(w > 0) || !(h > 0))
        return false;
    const auto dc = gdi::deviceContext(hdc);
    if (!dc)
        return false;
    const int32_t dpiX = dc->dpiX, dpiY = dc->dpiY;
    // The width is the difference of the two rounded edges, so that charts
    // side by side meet without a gap.
    const int32_t pw = rnd((l + w) * dpiX / 1440) - rnd(l * dpiX / 1440);
    // At 96 dpi a pixel is 15 twips. Top 10 and height 25 give edges at 0.67 and 2.33, rounded to
    // 1 and 2, so the picture is 1 pixel high; a chart starting at 35 then begins at pixel 2.
    const int32_t ph = rnd((t + h) * dpiY / 1440) - rnd(t * dpiY / 1440);
    if (pw <= 0 || ph <= 0)
        return false;
    QImage image(pw, ph, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // An inch is 0.0254 m, so 96 dpi becomes 3780 dots per metre.
    image.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));

    // The open painter still refers to the old image and has to end before that is replaced.
    endPainting();
    m_image = std::move(image);
    m_targetDc = hdc;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    m_pixelWidth = pw;
    m_pixelHeight = ph;
    m_pixelLeft = rnd(rnd(l) * double(dpiX) / 1440);
    m_pixelTop = rnd(rnd(t) * double(dpiY) / 1440);

    // The tools of a new context; the font is the one the target has selected.
    m_clip = QRegion(0, 0, pw, ph);
    m_lineWidth = 0;
    m_lineColor = 0;
    m_fillColor = 0;
    const QFont dcFont = gdi::fontAtDpi(dc->font, dpiY);
    const QFontMetrics fm(dcFont);
    m_font = Font{fm.height(), fm.averageCharWidth(), 0, dcFont.bold() ? 700 : 400, dcFont.italic(), dcFont.family()};
    m_textColor = 0;
    m_backColor = rgb(255, 255, 255);
    m_backOpaque = true;
    // A new QImage holds undefined pixels; this fills all of it with black.
    DrawRectangle(0, 0, Variant(pw), Variant(ph), rgb(0, 0, 0), rgb(0, 0, 0));
    return true;
}

// Moves only the place where Present copies the image. The resolution used is the one Begin took
// from its target.
void CStatGraphPicture::SetPosition(const Variant& left, const Variant& top)
{
    m_pixelLeft = rnd(twips(left) * m_dpiX / 1440);
    m_pixelTop = rnd(twips(top) * m_dpiY / 1440);
}

void CStatGraphPicture::Present()
{
    if (m_image.isNull() || m_targetDc == 0)
        return;
    // Looked up again by its handle, since the context may have gone since Begin; then nothing is
    // copied.
    const auto dc = gdi::deviceContext(m_targetDc);
    if (!dc)
        return;
    endPainting();
    const QPoint at(m_pixelLeft, m_pixelTop);
    if (dc->painter) {
        // In device pixels, whatever mapping the target painter uses.
        dc->painter->save();
        dc->painter->resetTransform();
        dc->painter->setClipping(false);
        dc->painter->drawImage(at, m_image);
        dc->painter->restore();
    } else if (dc->device) {
        QPainter p(dc->device);
        p.drawImage(at, m_image);
    }
}

void CStatGraphPicture::Clip(int32_t x, int32_t y, int32_t w, int32_t h, int32_t include)
{
    if ((include != 0 && include != 1) || x < 0 || y < 0 || w <= 0 || h <= 0)
        return;
    const QRegion r(x, y, w, h);
    // The clip starts as the whole image, so including a rectangle alone changes nothing. To draw
    // only inside a part, exclude the full area first and then include that part. Included areas
    // are cut to the image.
    if (include == 0)
        m_clip = m_clip.subtracted(r);
    else
        m_clip = m_clip.united(r).intersected(QRegion(0, 0, m_pixelWidth, m_pixelHeight));
}

void CStatGraphPicture::MeasureText(const QString& text, int32_t& width, int32_t& height) const
{
    if (text.isEmpty()) {
        width = height = 0;
        return;
    }
    // The size is that of the unrotated text; the font's escapement plays no part in it.
    const QRect r = QFontMetrics(qfont()).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text);
    width = r.width();
    height = r.height();
}

void CStatGraphPicture::letBackColor(int32_t c)
{
    // -1 makes the background transparent and keeps the last colour.
    if (c == -1) {
        m_backOpaque = false;
    } else {
        m_backOpaque = true;
        m_backColor = c;
    }
}

void CStatGraphPicture::DrawLabel(const QString& text, int32_t x, int32_t y, std::optional<int32_t> textColor, std::optional<int32_t> backColor,
                                  std::optional<int32_t> align)
{
    const int32_t savedText = m_textColor;
    const int32_t savedBack = BackColor();
    if (textColor)
        letTextColor(*textColor);
    if (backColor)
        letBackColor(*backColor);
    int32_t w = 0, h = 0;
    MeasureText(text, w, h);
    QRect r;
    // Bit 0 makes x the right edge and bit 1 makes y the bottom edge. With align 3, a label of 40
    // by 12 at (100, 50) has its top left corner at (60, 38).
    switch (align.value_or(0) & 3) {
    case 1: r = QRect(x - w, y, w, h); break;
    case 2: r = QRect(x, y - h, w, h); break;
    case 3: r = QRect(x - w, y - h, w, h); break;
    default: r = QRect(x, y, w, h); break;
    }
    if (!m_image.isNull() && !text.isEmpty()) {
        QPainter& p = painter();
        p.save();
        // The origin moves to the label's corner first, so that the rotation turns the text about
        // that corner and not about the corner of the image.
        p.translate(r.topLeft());
        // Escapement counts tenths of a degree counter-clockwise, while Qt turns clockwise for
        // positive angles: 900 becomes -90.
        if (m_font.escapement != 0)
            p.rotate(-m_font.escapement / 10.0);
        const QRect local(0, 0, w, h);
        if (m_backOpaque)
            p.fillRect(local, color(m_backColor));
        p.setFont(qfont());
        p.setPen(color(m_textColor));
        p.drawText(local, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        p.restore();
    }
    letTextColor(savedText);
    letBackColor(savedBack);
}

void CStatGraphPicture::SetFont(const Variant& name, const Variant& size, const Variant& bold, const Variant& italic, const Variant& orientation)
{
    // Each argument acts only if it has a fitting type; others leave their part of the font
    // unchanged.
    if (!size.isError() && !size.isEmpty() && vb::IsNumeric(size)) {
        const double points = size.toDouble();
        if (m_font.height == 0)
            throw vb::VbError(11, QStringLiteral("Division by zero"));
        // Keeps the proportion of width to height over the change of size. A font 12 high and 6
        // wide has the ratio 0.5; 12 points at 96 dpi make it 16 high and 8 wide.
        const double ratio = double(m_font.width) / m_font.height;
        m_font.height = rnd(points * m_dpiY / 72);
        m_font.width = rnd(points * m_dpiX / 72 * ratio);
    }
    if (bold.type() == vb::VarType::Boolean)
        m_font.weight = bold.toBool() ? 700 : 400;
    if (italic.type() == vb::VarType::Boolean)
        m_font.italic = italic.toBool();
    // Counts quarter turns, and whole turns drop out: 1 and 5 both give 900.
    if (orientation.type() == vb::VarType::Integer || orientation.type() == vb::VarType::Long)
        m_font.escapement = 900 * (orientation.toLong() % 4);
    // Windows font structures hold 31 characters and a terminator; a longer name is ignored, not
    // cut.
    if (name.isString() && name.toString().size() <= 31)
        m_font.face = name.toString();
}

void CStatGraphPicture::DrawRectangle(int32_t x, int32_t y, const Variant& width, const Variant& height, std::optional<int32_t> fillColor,
                                      std::optional<int32_t> lineColor, std::optional<int32_t> lineWidth)
{
    ToolScope tools(*this, fillColor, lineColor, lineWidth);
    // A negative width or height is turned round, so the rectangle then extends to the left of x
    // or above y.
    QRect r = QRect(x, y, width.toLong(), height.toLong()).normalized();
    if (m_image.isNull() || r.width() <= 0 || r.height() <= 0)
        return;  // a rectangle without area shows nothing
    QPainter& p = painter();
    p.fillRect(r, color(m_fillColor));
    QPen pen(color(m_lineColor));
    pen.setWidth(m_lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt's outline reaches one pixel beyond the given width and height. For a width of 10 the fill
    // covers pixels 0 to 9, and 9 here puts the right line on pixel 9.
    p.drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

// Groups runs of points into calls of at most 8192 points, in their given order. Short runs share
// a call while they fit: 5000 and 4000 need two. Each entry is a start index and a point count.
std::vector<CStatGraphPicture::PolylineCall> CStatGraphPicture::polylineCalls(const std::vector<int32_t>& counts)
{
    std::vector<PolylineCall> calls;
    PolylineCall batch;
    int32_t inBatch = 0;
    int32_t start = 0;
    auto flush = [&] {
        if (!batch.empty())
            calls.push_back(std::move(batch));
        batch.clear();
        inBatch = 0;
    };
    for (int32_t count : counts) {
        if (count > kMaxPolylinePoints) {
            // What was gathered so far goes out first, so the lines are drawn in the order of the
            // counts.
            flush();
            int32_t at = start;
            int32_t left = count;
            while (left > kMaxPolylinePoints) {
                calls.push_back({{at, kMaxPolylinePoints}});
                // Neighbouring pieces share a point, or the line would have a gap. A run of 10000
                // from index 0 becomes 8192 points from 0 and 1809 from 8191, ending at index
                // 9999.
                at += kMaxPolylinePoints - 1;
                left -= kMaxPolylinePoints - 1;
            }
            calls.push_back({{at, left}});
        } else {
            if (inBatch + count > kMaxPolylinePoints)
                flush();
            batch.emplace_back(start, count);
            inBatch += count;
        }
        start += count;
    }
    flush();
    return calls;
}

void CStatGraphPicture::DrawPolylines(const std::vector<DevicePoint>& points, const std::vector<int32_t>* counts, std::optional<int32_t> lineColor,
                                      std::optional<int32_t> lineWidth)
{
    ToolScope tools(*this, std::nullopt, lineColor, lineWidth);
    if (m_image.isNull() || points.empty())
        return;
    // Without counts all points form a single line.
    const std::vector<int32_t> all{int32_t(points.size())};
    QPainter& p = painter();
    QPen pen(color(m_lineColor));
    pen.setWidth(m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);  // the end point stays undrawn
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const PolylineCall& call : polylineCalls(counts ? *counts : all)) {
        for (const auto& [first, n] : call) {
            // A piece with fewer than two points or reaching past the end of the points is
            // skipped, and the others are still drawn.
            if (first < 0 || n < 2 || size_t(first + n) > points.size())
                continue;
            QPolygon poly(n);
            for (int32_t i = 0; i < n; ++i)
                poly.setPoint(i, points[size_t(first + i)].x, points[size_t(first + i)].y);
            p.drawPolyline(poly);
        }
    }
}

void CStatGraphPicture::DrawPolygons(const std::vector<DevicePoint>& points, const std::vector<int32_t>* counts, std::optional<int32_t> fillColor,
                                     std::optional<int32_t> lineColor, std::optional<int32_t> lineWidth)
{
    ToolScope tools(*this, fillColor, lineColor, lineWidth);
    if (m_image.isNull() || points.empty())
        return;
    const std::vector<int32_t> all{int32_t(points.size())};
    QPainter& p = painter();
    QPen pen(color(m_lineColor));
    pen.setWidth(m_lineWidth);
    p.setPen(pen);
    p.setBrush(color(m_fillColor));
    size_t at = 0;
    for (int32_t n : counts ? *counts : all) {
        // Each start is the sum of the counts before it, so the first count that is not positive
        // or runs past the points ends the drawing; polygons already drawn stay.
        if (n <= 0 || at + size_t(n) > points.size())
            break;
        QPolygon poly(n);
        for (int32_t i = 0; i < n; ++i)
            poly.setPoint(i, points[at + size_t(i)].x, points[at + size_t(i)].y);
        // Qt closes the outline itself, so the first point need not be repeated. Under the
        // odd-even rule, parts that an outline encloses twice stay unfilled.
        p.drawPolygon(poly, Qt::OddEvenFill);
        at += size_t(n);
    }
}

}  // namespace zarp::statgraph
