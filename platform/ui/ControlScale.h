#pragma once

#include <cstdint>

namespace zarp::platform {

/// The coordinate system of a control surface: its scale mode, the user
/// scale that Scale and the Scale* members set, and conversions between
/// units. Pixels are those of the fixed 96-dpi surface (15 twips each).
class ControlScale {
public:
    /// Scale modes: 0 a user scale, else a unit.
    enum Mode : int16_t { User = 0, Twips = 1, Points = 2, Pixels = 3, Characters = 4, Inches = 5, Millimeters = 6, Centimeters = 7, Himetric = 8 };

    /// The inner size of the surface; a unit scale follows it.
    void setInnerSizePixels(int width, int height);

    int16_t ScaleMode() const { return m_mode; }
    /// A unit scale starts at 0, 0 and spans the inner size; User keeps the
    /// current numbers. Modes outside 0 to 7 are ignored.
    void setScaleMode(int16_t mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    /// Each of these makes the scale a user scale; a width or height of 0
    /// would make every conversion divide by zero and is ignored.
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    /// The user scale with (x1, y1) at the top left and (x2, y2) at the
    /// bottom right; ignored when the two corners share an x or a y.
    void Scale(double x1, double y1, double x2, double y2);

    /// A width (ScaleX) or height (ScaleY) converted from one mode to
    /// another; User is this surface's user scale.
    double ScaleX(double value, int16_t from, int16_t to) const;
    double ScaleY(double value, int16_t from, int16_t to) const;

private:
    void freezeUserScale();
    double twipsPerUnit(int16_t mode, bool horizontal) const;

    int16_t m_mode = Twips;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;  // the user scale
    double m_innerWidth = 0, m_innerHeight = 0;  // twips
};

}  // namespace zarp::platform
