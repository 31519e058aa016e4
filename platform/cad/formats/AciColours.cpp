/*
 * Converts between AutoCAD colour indices and RGB values for drawings shown on white paper. The
 * palette is built once, on first use, and both directions read it. aciColour() passes its result
 * through onWhitePage(), while nearestAci() compares with the plain palette entries.
 */
#include "platform/cad/formats/FormatLimits.h"

#include <QColor>

#include <array>
#include <cmath>

namespace zarp::cad::formats {

namespace {

// The AutoCAD index palette: 1..9 named colours, 10..249 24 hues in steps
// of 15 degrees with five brightness levels, each in a full and a pale
// shade, 250..255 greys.
std::array<QRgb, 256> makePalette()
{
    std::array<QRgb, 256> p{};
    p[0] = qRgb(0, 0, 0);
    const QRgb named[] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 255),
        qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(192, 192, 192)};
    for (int i = 1; i <= 9; ++i)
        p[size_t(i)] = named[i - 1];
    static constexpr double kValue[] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i <= 249; ++i) {
        // Index 35, for example, gives hue (3 - 1) * 15 = 30 degrees and shade 5, hence value 0.6
        // and saturation 0.5.
        const int hue = (i / 10 - 1) * 15;
        const int shade = i % 10;
        const double value = kValue[shade / 2];
        const double saturation = (shade % 2 == 0) ? 1.0 : 0.5;
        p[size_t(i)] = QColor::fromHsvF(float(hue) / 360.f, float(saturation), float(value)).rgb();
    }
    const int greys[] = {51, 80, 105, 130, 190, 255};
    for (int i = 250; i <= 255; ++i)
        p[size_t(i)] = qRgb(greys[i - 250], greys[i - 250], greys[i - 250]);
    return p;
}

const std::array<QRgb, 256>& palette()
{
    static const std::array<QRgb, 256> p = makePalette();
    return p;
}

}  // namespace

QRgb onWhitePage(QRgb colour)
{
    // Near-white would vanish on the page and turns black. Other colours keep their RGB and become
    // opaque, which matters for values that arrive without an alpha part.
    if (qRed(colour) > 240 && qGreen(colour) > 240 && qBlue(colour) > 240)
        return qRgb(0, 0, 0);
    return colour | 0xff000000u;
}

QRgb aciColour(int index)
{
    // The sign is dropped, so -3 gives the colour of 3. Index 0 and anything above 255 fall back
    // to black.
    index = std::abs(index);
    if (index < 1 || index > 255)
        return qRgb(0, 0, 0);
    return onWhitePage(palette()[size_t(index)]);
}

int nearestAci(QRgb colour)
{
    // Black is drawn with the index of white, which shows as black on paper.
    if (qRed(colour) < 30 && qGreen(colour) < 30 && qBlue(colour) < 30)
        return 7;
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i <= 255; ++i) {
        const QRgb c = palette()[size_t(i)];
        const long dr = qRed(c) - qRed(colour), dg = qGreen(c) - qGreen(colour), db = qBlue(c) - qBlue(colour);
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie: pure red is both 1 and 10 and
        // yields 1. A negative bestDistance means that nothing has been compared yet.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace zarp::cad::formats
