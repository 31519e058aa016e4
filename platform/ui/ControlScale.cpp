/*
 * Converts lengths between units by way of twips: a value is multiplied by the source mode's twips
 * per unit and divided by the target's. A unit scale is worked out from the inner size at each
 * read, while a user scale is stored as four numbers. Setting one of these first freezes the scale
 * in force, so the other three keep their values.
 */
#include "platform/ui/ControlScale.h"

namespace zarp::platform {

namespace {

constexpr double kTwipsPerPixel = 15.0;  // 96 dpi
constexpr double kTwipsPerInch = 1440.0;

}  // namespace

void ControlScale::setInnerSizePixels(int width, int height)
{
    m_innerWidth = width * kTwipsPerPixel;
    m_innerHeight = height * kTwipsPerPixel;
}

double ControlScale::twipsPerUnit(int16_t mode, bool horizontal) const
{
    switch (mode) {
    case User: {
        const double extent = horizontal ? m_width : m_height;
        const double inner = horizontal ? m_innerWidth : m_innerHeight;
        // An inner width of 4500 twips under a user width of 100 gives 45 twips per unit. The
        // extents start at 0, and a unit then counts as one twip.
        return extent != 0 ? inner / extent : 1.0;
    }
    case Points: return 20.0;
    case Pixels: return kTwipsPerPixel;
    case Characters: return horizontal ? 120.0 : 240.0;
    case Inches: return kTwipsPerInch;
    case Millimeters: return kTwipsPerInch / 25.4;
    case Centimeters: return kTwipsPerInch / 2.54;
    case Himetric: return kTwipsPerInch / 2540.0;
    default: return 1.0;
    }
}

void ControlScale::setScaleMode(int16_t mode)
{
    if (mode < User || mode > Centimeters)
        return;
    if (mode == User)
        freezeUserScale();
    // After a freeze this stores User again.
    m_mode = mode;
}

void ControlScale::freezeUserScale()
{
    if (m_mode == User)
        return;
    m_left = 0;
    m_top = 0;
    // Read while m_mode is still the old unit; with User set first, the getters would return the
    // stale stored extents.
    m_width = ScaleWidth();
    m_height = ScaleHeight();
    m_mode = User;
}

double ControlScale::ScaleLeft() const { return m_mode == User ? m_left : 0; }
double ControlScale::ScaleTop() const { return m_mode == User ? m_top : 0; }
double ControlScale::ScaleWidth() const { return m_mode == User ? m_width : m_innerWidth / twipsPerUnit(m_mode, true); }
double ControlScale::ScaleHeight() const { return m_mode == User ? m_height : m_innerHeight / twipsPerUnit(m_mode, false); }

void ControlScale::setScaleLeft(double v)
{
    freezeUserScale();
    m_left = v;
}

void ControlScale::setScaleTop(double v)
{
    freezeUserScale();
    m_top = v;
}

void ControlScale::setScaleWidth(double v)
{
    if (v == 0)
        return;
    freezeUserScale();
    m_width = v;
}

void ControlScale::setScaleHeight(double v)
{
    if (v == 0)
        return;
    freezeUserScale();
    m_height = v;
}

void ControlScale::Scale(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    m_mode = User;
    m_left = x1;
    m_top = y1;
    // Negative when x2 lies left of x1, which also makes converted widths change sign.
    m_width = x2 - x1;
    m_height = y2 - y1;
}

double ControlScale::ScaleX(double value, int16_t from, int16_t to) const
{
    // Two Characters become 2 * 120 / 15 = 16 Pixels across.
    return value * twipsPerUnit(from, true) / twipsPerUnit(to, true);
}

double ControlScale::ScaleY(double value, int16_t from, int16_t to) const
{
    return value * twipsPerUnit(from, false) / twipsPerUnit(to, false);
}

}  // namespace zarp::platform
