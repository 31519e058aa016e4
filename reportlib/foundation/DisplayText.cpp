#include "reportlib/foundation/DisplayText.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PrintSurface.h"
#include "reportlib/foundation/modHelpUnicode.h"

#include <QDate>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace zarp::foundation {

namespace {

constexpr int kTpp = DisplayPicture::kTwipsPerPixel;

/// A stored measure: rounded, halves to even.
int32_t whole(double v) { return int32_t(vb::roundHalfEven(v)); }

int pixel(double twips) { return int(std::floor(twips / kTpp + 0.5)); }

QColor bgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/// Palette colour n; a number outside the palette draws black rather than
/// failing the whole header.
QColor paletteColour(int32_t n)
{
    try {
        return bgr(vb::QBColor(n));
    } catch (const vb::VbError&) {
        return Qt::black;
    }
}

/// A filled box from (x1, y1) to (x2, y2) in twips, both corners included.
void filledBox(PrintSurface& s, double x1, double y1, double x2, double y2, const QColor& colour)
{
    const QRect r(QPoint(pixel(x1), pixel(y1)), QPoint(pixel(x2), pixel(y2)));
    s.painter().fillRect(r, colour);
}

/// The outline of that box.
void box(PrintSurface& s, double x1, double y1, double x2, double y2, const QColor& colour)
{
    QPainter& p = s.painter();
    p.save();
    p.setPen(QPen(colour, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(pixel(x1), pixel(y1)), QPoint(pixel(x2) - 1, pixel(y2) - 1)));
    p.restore();
}

/// A one-pixel line between two pixel positions.
void pixelLine(PrintSurface& s, QPoint a, QPoint b, const QColor& colour)
{
    QPainter& p = s.painter();
    p.save();
    p.setPen(QPen(colour, 0));
    p.drawLine(a, b);
    p.restore();
}

void textAt(PrintSurface& s, double x, double y, const QString& text, const QColor& colour)
{
    s.CurrentX = x;
    s.CurrentY = y;
    s.ForeColor = colour;
    modHelpUnicode::PrintUnicodeOnBox(s, text);
}

/// Runs one drawing on a cleared image of the picture's width and height.
int32_t drawOn(QImage& image, const DisplayPicture& picture, const std::function<int32_t(PrintSurface&)>& draw)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PrintSurface surface(painter, picture.widthTwips(), image.height() * double(kTpp));
    return draw(surface);
}

/// As much of text as a picture `pixels` wide can show: a character at the
/// block's sizes takes a pixel at least, so what follows lies beyond the
/// right edge. The layout decides alike on the part and on the whole (both
/// are wider than the picture), and a value of megabytes costs no more to
/// measure and draw than one that fills the strip.
QString shownPart(QStringView text, int pixels)
{
    qsizetype keep = qsizetype(std::max(pixels, 1)) + 1;
    if (text.size() <= keep)
        return text.toString();
    // Not half a character beyond the basic plane.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep).toString();
}

/// The date line's date: today's in the system's short form.
QString shownDate() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

}  // namespace

/// The measures of one Display, taken once: the first run takes them while
/// it learns the picture's height, the second, which draws, reads them back
/// in the same order.
class DisplayText::Measures {
public:
    bool drawing = false;

    double operator()(const std::function<double()>& take)
    {
        if (drawing)
            return m_values.at(m_next++);
        m_values.push_back(take());
        return m_values.back();
    }
    void startDrawing()
    {
        drawing = true;
        m_next = 0;
    }

private:
    std::vector<double> m_values;
    size_t m_next = 0;
};

void DisplayPicture::setWidth(int pixels) { m_width = std::max(0, pixels); }

QImage DisplayPicture::blankImage(int heightPixels) const
{
    QImage image(std::max(1, m_width), std::max(1, heightPixels), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(BackColor);
    return image;
}

void DisplayPicture::setDrawing(QImage image, int32_t heightTwips)
{
    m_image = std::move(image);
    m_heightTwips = heightTwips;
    if (changed)
        changed();
}

DisplayText::DisplayText(Layout layout) : m_layout(layout) {}

DisplayText::~DisplayText() = default;

void DisplayText::AddSpec(const QString& sStra, int32_t nColour, int16_t nFormel)
{
    if (m_count >= kMaxEntries)
        return;
    m_texts[size_t(m_count)] = sStra;
    m_colours[size_t(m_count)] = nColour;
    m_formeln[size_t(m_count)] = nFormel;
    ++m_count;
    m_drawnWidth = -1;
}

void DisplayText::Clear()
{
    m_count = 0;
    for (QString& text : m_texts)
        text.clear();
    m_drawnWidth = -1;
}

QStringList DisplayText::entries() const
{
    QStringList out;
    for (int i = 0; i < m_count; ++i)
        out << m_texts[size_t(i)];
    return out;
}

struct DisplayText::Inputs {
    const DisplayPicture* picture = nullptr;
    int width = 0;
    QRgb back = 0;
    std::pair<double, double> sizes;
    int16_t rows = 0;
    QString caption;
    QString firma;
    QString dateLabel;
    QString date;
    QStringList texts;
    std::vector<int32_t> colours;
    bool operator==(const Inputs&) const = default;
};

DisplayText::Inputs DisplayText::inputs() const
{
    Inputs in;
    in.picture = m_picture.get();
    in.width = m_picture ? m_picture->width() : 0;
    in.back = m_picture ? m_picture->BackColor.rgba() : 0;
    in.sizes = columnSizes();
    in.rows = m_rows;
    in.caption = caption;
    in.firma = m_firma;
    in.dateLabel = m_dateLabel;
    if (m_layout == Layout::Boxed)
        in.date = shownDate();
    // The layouts draw up to the first empty entry.
    for (int i = 0; i <= kMaxEntries && !m_texts[size_t(i)].isEmpty(); ++i) {
        in.texts << m_texts[size_t(i)];
        in.colours.push_back(m_colours[size_t(i)]);
    }
    return in;
}

std::pair<double, double> DisplayText::columnSizes() const
{
    switch (m_fontSize) {
    case 0: return {6, 8};
    case 1: return {8, 12};
    case 2: return {12, 16};
    default: return {m_labelSize, m_valueSize};
    }
}

void DisplayText::releaseDrawing()
{
    if (m_held == 0 || --m_held > 0 || !m_displayOwed)
        return;
    m_displayOwed = false;
    Display();
}

void DisplayText::Display()
{
    if (m_held > 0) {
        m_displayOwed = true;
        return;
    }
    if (!m_picture)
        return;
    DisplayPicture& picture = *m_picture;
    if (m_layout == Layout::Boxed)
        picture.BackColor = Qt::white;
    Inputs now = inputs();
    if (m_drawn && *m_drawn == now && picture.image().cacheKey() == m_drawnImage) {
        // The picture shows this very drawing: its owner hears of it as of
        // one drawn anew.
        m_drawnWidth = picture.width();
        if (picture.changed)
            picture.changed();
        return;
    }
    m_drawn.reset();
    Measures measures;
    auto draw = [this, &measures](PrintSurface& s) { return m_layout == Layout::Boxed ? drawBoxed(s, measures) : drawColumns(s, measures); };
    // The layout decides the height as it goes: a first run on a one-pixel
    // strip measures and learns it, the second draws on a picture of that
    // height with the measures of the first.
    QImage probe = picture.blankImage(1);
    const int32_t height = drawOn(probe, picture, draw);
    measures.startDrawing();
    QImage image = picture.blankImage(pixel(height));
    drawOn(image, picture, draw);
    m_drawnWidth = picture.width();
    m_drawnImage = image.cacheKey();
    m_drawn = std::make_unique<Inputs>(std::move(now));
    picture.setDrawing(std::move(image), height);
}

int32_t DisplayText::drawBoxed(PrintSurface& s, Measures& measure)
{
    const double W = whole(s.ScaleWidth());
    const int pixels = pixel(W);
    // Texts are drawn only by the second run.
    auto put = [&](double x, double y, QStringView text, const QColor& colour) {
        if (measure.drawing)
            textAt(s, x, y, shownPart(text, pixels), colour);
    };
    double y = 100;
    s.setFontSize(12);
    s.setFontBold(true);
    filledBox(s, 0, y, W, y + 300, bgr(0xA0A0A0));
    put(100, y + 50, m_firma, Qt::white);
    y += 500;
    put(100, y, caption, Qt::black);

    s.setFontSize(8);
    const QString date = shownDate();
    const QString dateLine = shownPart(m_dateLabel.isEmpty() ? date : m_dateLabel + QStringLiteral(": ") + date, pixels);
    put(W - measure([&] { return s.TextWidth(dateLine); }) - 100, y + 50, dateLine, Qt::black);

    y += 400;
    filledBox(s, 0, y, W, y + 40, bgr(0xE0E0E0));
    const double C = whole((W - 1000) / 2);
    y += 100;

    bool shade = false;
    double H = 0;
    const double L = whole(measure([&] { return s.TextWidth(QStringLiteral("XXXXXXXXXXXXXX")); }) * 1.4);
    for (int i = 0; i <= kMaxEntries && !m_texts[size_t(i)].isEmpty(); ++i) {
        const QStringView entry = m_texts[size_t(i)];
        const QString shown = shownPart(entry, pixels);
        const double x = i % 2 == 0 ? 100 : whole(W / 2 + 200);
        H = whole(measure([&] { return s.TextHeight(shown); }) + 100);
        if (!shade) {
            filledBox(s, x, y, x + C, y + H, bgr(0xF0F0F0));
            box(s, x, y, x + C, y + H, Qt::black);
        } else {
            box(s, x, y, x + C, y + H, Qt::black);
        }
        // Label, colon, value; a text after a second colon is not shown.
        const qsizetype colon = entry.indexOf(u':');
        const qsizetype second = colon < 0 ? -1 : entry.indexOf(u':', colon + 1);
        put(x + 30, y + 30, colon < 0 ? entry : entry.first(colon), Qt::black);
        put(x + L, y + 30, QStringLiteral(":"), Qt::black);
        if (colon >= 0)
            put(x + L + 100, y + 30, second < 0 ? entry.mid(colon + 1) : entry.sliced(colon + 1, second - colon - 1), Qt::black);
        if (i % 2 == 1) {
            y += H;
            shade = !shade;
        }
    }
    y += H + 100;
    filledBox(s, 0, y, W, y + 40, bgr(0xE0E0E0));
    return whole(y + 200);
}

int32_t DisplayText::drawColumns(PrintSurface& s, Measures& measure)
{
    double y = 0;
    double x = 0;
    s.font().setFamily(QStringLiteral("Arial"));
    s.setFontBold(false);
    std::tie(m_labelSize, m_valueSize) = columnSizes();
    // A size level never given draws at the smallest size a font has.
    const double labelSize = std::max(1.0, m_labelSize);
    const double valueSize = std::max(1.0, m_valueSize);

    s.setFontSize(valueSize);
    const double xw = whole(measure([&] { return s.TextWidth(QStringLiteral("x")); }));
    const double width = whole(s.ScaleWidth());
    const int pixels = pixel(width);
    // Texts are drawn only by the second run.
    auto put = [&](double tx, double ty, const QString& text, const QColor& colour) {
        if (measure.drawing)
            textAt(s, tx, ty, text, colour);
    };
    // At least one stop, however narrow the picture; as many as its width
    // gives, however wide.
    const int32_t n = std::max<int32_t>(1, whole(width / 500));
    const double step = whole(width / n);
    std::vector<double> stops(size_t(n) + 1);
    for (int32_t k = 0; k <= n; ++k)
        stops[size_t(k)] = k * step;

    const double vh = whole(measure([&] { return s.TextHeight(QStringLiteral("X")); }));
    s.setFontSize(labelSize);
    const double lh = whole(measure([&] { return s.TextHeight(QStringLiteral("X")); }));
    const double R = whole(lh * 1.1 + m_rows * vh);

    // Etched: a black line with a white one a pixel beside it.
    auto etchedVertical = [&](double ex) {
        const int px = pixel(ex);
        pixelLine(s, QPoint(px, pixel(y)), QPoint(px, pixel(y + R)), Qt::black);
        pixelLine(s, QPoint(px + 1, pixel(y)), QPoint(px + 1, pixel(y + R)), Qt::white);
    };
    auto etchedHorizontal = [&] {
        const int py = pixel(y);
        pixelLine(s, QPoint(0, py), QPoint(pixel(width), py), Qt::black);
        pixelLine(s, QPoint(0, py + 1), QPoint(pixel(width), py + 1), Qt::white);
    };

    bool firstBeside = true;
    for (int i = 0; i <= kMaxEntries && !m_texts[size_t(i)].isEmpty(); ++i) {
        const QString& entry = m_texts[size_t(i)];
        const qsizetype colon = entry.indexOf(u':');
        // An entry without a colon is all value, with no label.
        QString label = colon >= 0 ? shownPart(QStringView(entry).left(colon + 1), pixels) : QString();
        const QStringView wholeValue = colon >= 0 ? QStringView(entry).mid(colon + 1) : QStringView(entry);
        const QString value = shownPart(wholeValue, pixels);
        const QColor colour = paletteColour(m_colours[size_t(i)]);

        s.setFontSize(valueSize);
        s.setFontBold(true);
        const double wv = whole(2 * xw + measure([&] { return s.TextWidth(value); }));
        s.setFontSize(labelSize);
        s.setFontBold(false);
        const double wl = whole(2 * xw + measure([&] { return s.TextWidth(label); }));
        const double need = std::max(wv, wl);
        const double columnStep = need;
        bool fits = false;
        for (int32_t k = 0; k < n; ++k) {
            if (stops[size_t(k)] >= x && stops[size_t(k)] + need < width) {
                x = stops[size_t(k)];
                fits = true;
                break;
            }
        }

        if (fits && !label.startsWith(u'*')) {
            s.setFontSize(labelSize);
            s.setFontBold(false);
            put(x + xw, y + 0.1 * vh, label, Qt::black);
            s.setFontSize(valueSize);
            s.setFontBold(true);
            if (m_rows >= 2) {
                // Line by line of the whole value, down to the picture's
                // lower edge.
                double ly = y + lh;
                for (const auto line : wholeValue.tokenize(u'\t')) {
                    if (ly >= s.ScaleHeight())
                        break;
                    put(x + xw, ly, shownPart(line, pixels), colour);
                    ly += vh;
                }
            } else {
                put(x + xw, y + lh, value, colour);
            }
            if (!firstBeside)
                etchedVertical(x);
            firstBeside = false;
        } else {
            if (label.startsWith(u'*'))
                label.remove(0, 1);
            y += R;
            x = 0;
            s.setFontSize(labelSize);
            s.setFontBold(false);
            put(xw, y + 0.1 * vh, label, Qt::black);
            s.setFontSize(valueSize);
            s.setFontBold(true);
            put(xw, y + lh, value, colour);
            etchedHorizontal();
        }
        x += columnStep;
    }
    y += R;
    return whole(y + 0.2 * vh);
}

}  // namespace zarp::foundation
