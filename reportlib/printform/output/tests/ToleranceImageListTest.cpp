// The pictures of the tolerance image list that screen, printer and PDF
// pages show.
#include "reportlib/printform/output/ToleranceImageList.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>

namespace zarp::printform {
namespace {

// PrintForm chooses a bar by number and ToleranceImageList draws it, so the two must agree on what
// each number stands for; barOf turns the number back into a deviation to compare.
TEST(ToleranceImageListTest, EachBarShowsTheDeviationItWasChosenFor)
{
    ToleranceImageList list;
    for (int kind = 0; kind <= 2; ++kind) {
        for (double p = -130; p <= 130; p += 2.5) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " percent " << p);
            const int index = PrintForm::ToleranceBarIndex(p, int16_t(kind), 1);
            double shown = 0;
            int shownKind = -1;
            ASSERT_TRUE(ToleranceImageList::barOf(index, shown, shownKind));
            EXPECT_EQ(shownKind, kind);
            // Deviations past a limit share one bar, so 130 is compared as 101. The margin of 10
            // below allows for the bar steps: for 47.5, anything from 37.5 to 57.5 passes.
            const double expected = std::clamp(p, -101.0, 101.0);
            // One-sided kinds show nothing on their other side: kind 1 at -50 and kind 2 at 50
            // both give 0.
            if (kind == 1 && p <= 0)
                EXPECT_EQ(shown, 0);
            else if (kind == 2 && p >= 0)
                EXPECT_EQ(shown, 0);
            else
                EXPECT_NEAR(shown, expected, 10);
            EXPECT_FALSE(list.ListImages(index).isNull());
        }
    }
    for (int step = ToleranceImageList::kLager; step <= ToleranceImageList::kVorgang; ++step)
        EXPECT_FALSE(list.ListImages(step).isNull()) << step;
    EXPECT_TRUE(list.ListImages(0).isNull());
    EXPECT_TRUE(list.ListImages(80).isNull());
    // A value beyond its limit is red, one near the nominal green.
    auto has = [](const QImage& img, auto pred) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (pred(img.pixelColor(x, y)))
                    return true;
        return false;
    };
    // White and grey pixels pass neither test, since each wants one channel high and the other
    // low.
    auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 60; };
    auto green = [](const QColor& c) { return c.green() > 120 && c.red() < 60; };
    EXPECT_TRUE(has(list.ListImages(5), red));
    EXPECT_FALSE(has(list.ListImages(5), green));
    EXPECT_TRUE(has(list.ListImages(11), green));
    EXPECT_FALSE(has(list.ListImages(11), red));
}

}  // namespace
}  // namespace zarp::printform
