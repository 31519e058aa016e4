/*
 * Checks how ControlScale expresses one surface in different units, how a user-defined scale
 * replaces a unit scale, and how lengths convert between the two. The cases start from the same
 * 200 x 100 pixel surface, so the expected numbers can be worked out by hand.
 */
#include "platform/ui/ControlScale.h"

#include <gtest/gtest.h>

using zarp::platform::ControlScale;

namespace {

// A surface of 200 x 100 pixels: 3000 x 1500 twips, 2.0833 x 1.0417 inches.
ControlScale surface()
{
    // The numbers assume 96 DPI, or 15 twips per pixel: 200 * 15 = 3000.
    ControlScale s;
    s.setInnerSizePixels(200, 100);
    return s;
}

}  // namespace

TEST(ControlScale, UnitModesSpanTheInnerSize)
{
    struct Case {
        const char* name;
        int16_t mode;
        double width, height;
    };
    // A point is 20 twips, so 3000 / 20 = 150. A character is 120 twips wide but 240 high, which
    // gives 3000 / 120 = 25 across and 1500 / 240 = 6.25 down.
    const Case cases[] = {
        {"twips", ControlScale::Twips, 3000, 1500},
        {"points", ControlScale::Points, 150, 75},
        {"pixels", ControlScale::Pixels, 200, 100},
        {"characters", ControlScale::Characters, 25, 6.25},
        {"inches", ControlScale::Inches, 3000.0 / 1440, 1500.0 / 1440},
        {"millimetres", ControlScale::Millimeters, 3000.0 / 1440 * 25.4, 1500.0 / 1440 * 25.4},
        {"centimetres", ControlScale::Centimeters, 3000.0 / 1440 * 2.54, 1500.0 / 1440 * 2.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlScale s = surface();
        s.setScaleMode(c.mode);
        EXPECT_EQ(s.ScaleMode(), c.mode);
        EXPECT_DOUBLE_EQ(s.ScaleWidth(), c.width);
        EXPECT_DOUBLE_EQ(s.ScaleHeight(), c.height);
        EXPECT_DOUBLE_EQ(s.ScaleLeft(), 0);
    }
}

TEST(ControlScale, UserScaleStaysWhenTheSurfaceGrowsAndConvertsByIt)
{
    ControlScale s = surface();
    s.setScaleMode(ControlScale::Pixels);
    // Two corners define the scale: 20 units over 200 pixels is 10 pixels per unit across, 50
    // units over 100 pixels is 2 down.
    s.Scale(-10, 0, 10, 50);
    EXPECT_EQ(s.ScaleMode(), ControlScale::User);
    EXPECT_DOUBLE_EQ(s.ScaleLeft(), -10);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 20);
    EXPECT_DOUBLE_EQ(s.ScaleX(1, ControlScale::User, ControlScale::Pixels), 10);
    EXPECT_DOUBLE_EQ(s.ScaleY(1, ControlScale::User, ControlScale::Pixels), 2);
    // Twice the pixels under the same 20 units doubles a unit to 20 pixels.
    s.setInnerSizePixels(400, 100);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 20) << "a user scale keeps its numbers";
    EXPECT_DOUBLE_EQ(s.ScaleX(1, ControlScale::User, ControlScale::Pixels), 20);
    // A zero extent and a degenerate rectangle would divide by zero.
    s.setScaleWidth(0);
    // Both calls are ignored, so the width of 20 survives.
    s.Scale(1, 1, 1, 5);
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 20);

    ControlScale t = surface();
    t.setScaleMode(ControlScale::Pixels);
    // Setting a single edge is enough to switch from Pixels to User.
    t.setScaleTop(7);
    EXPECT_EQ(t.ScaleMode(), ControlScale::User);
    EXPECT_DOUBLE_EQ(t.ScaleTop(), 7);
    EXPECT_DOUBLE_EQ(t.ScaleHeight(), 100) << "the user scale starts from the unit scale it replaces";
    t.setScaleMode(ControlScale::Twips);
    EXPECT_DOUBLE_EQ(t.ScaleTop(), 0);
}

TEST(ControlScale, ConvertsBetweenUnits)
{
    const ControlScale s = surface();
    // 2540 himetric units of 0.01 mm are 25.4 mm, one inch.
    EXPECT_DOUBLE_EQ(s.ScaleX(2540, ControlScale::Himetric, ControlScale::Twips), 1440);
    EXPECT_DOUBLE_EQ(s.ScaleX(1, ControlScale::Inches, ControlScale::Pixels), 96);
    EXPECT_DOUBLE_EQ(s.ScaleY(1, ControlScale::Characters, ControlScale::Twips), 240);
    EXPECT_DOUBLE_EQ(s.ScaleX(72, ControlScale::Points, ControlScale::Millimeters), 25.4);
}
