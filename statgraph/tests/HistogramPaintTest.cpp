/*
 * Paints a histogram created by ProgID onto an image and checks the pixels as well as the record
 * the picture keeps of its drawing. The fixture owns the target and its device handle; makeChart
 * sets limits, sample, handle and place before a test calls Paint. Expected positions come from
 * the chart's own boundaries, frequencies, scales and transform, so the transform is read after
 * Paint. Other tests follow drawCount, which tells a new drawing from a mere copy of the finished
 * one.
 */
#include "ChartTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "statgraph/CHistogram.h"
#include "statgraph/CHistogramPicture.h"
#include "statgraph/PaintFunc.h"
#include "statgraph/StatFunc.h"
#include "statgraph/TechScaleFunc.h"

#include <QImage>

#include <cmath>
#include <numeric>

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;
using zarp::gdi::DeviceContext;
using zarp::gdi::ScopedDeviceContext;

namespace {
constexpr QRgb kBar = 0x405580;       // RGB(64,85,128)
constexpr QRgb kDensity = 0xC8C8C8;   // RGB(200,200,200)
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr double kLower = 9.35, kUpper = 10.65;
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Twenty values, each inside the limits, with mean 10.014 and sample deviation about 0.279.
const std::vector<double> kValues{9.42, 9.61, 9.73, 9.78, 9.85, 9.88, 9.91, 9.95, 9.97, 9.99,
                                  10.02, 10.04, 10.06, 10.11, 10.15, 10.19, 10.24, 10.31, 10.44, 10.63};

class HistogramPaint : public RegisteredCharts {
protected:
    void SetUp() override
    {
        RegisteredCharts::SetUp();
        // Larger than the chart, so that green pixels around it can show that nothing was painted
        // outside.
        target = QImage(420, 320, QImage::Format_RGB32);
        target.fill(Qt::green);
        DeviceContext dc;
        dc.device = &target;
        handle = std::make_unique<ScopedDeviceContext>(dc);
    }
    // A histogram of the fixed sample at (10, 10) pixels, 300 x 220 pixels.
    std::shared_ptr<ComObject> makeChart(const std::vector<double>& values = kValues)
    {
        auto chart = create("HxStatGraph.CHistogram");
        chart->invoke(u"LSpecLimit", Let, {Variant(kLower)});
        chart->invoke(u"USpecLimit", Let, {Variant(kUpper)});
        chart->invoke(u"BackplaneStyle", Let, {Variant(1)});
        chart->invoke(u"OrderedSample", Set, {Variant(sample(values))});
        chart->invoke(u"hdc", Let, {Variant(handle->hdc())});
        // At 15 twips per pixel, 150 gives 10, 4500 gives 300 and 3300 gives 220.
        chart->invoke(u"Left", Let, {Variant(150)});
        chart->invoke(u"Top", Let, {Variant(150)});
        chart->invoke(u"Width", Let, {Variant(4500)});
        chart->invoke(u"Height", Let, {Variant(3300)});
        return chart;
    }
    // A chart of another class makes the reference cast throw std::bad_cast. The result belongs to
    // the chart, so the caller must keep its shared pointer.
    static const CHistogramPicture& painter(ComObject& chart) { return dynamic_cast<CHistogram&>(chart).picture(); }

    QImage target;
    std::unique_ptr<ScopedDeviceContext> handle;
};
}  // namespace

// Every element lies where the transform formulas put it, computed here
// from the chart's classes and the normal curve of the sample.
TEST_F(HistogramPaint, DrawsBarsCurveLimitsAndLabelsWhereTheTransformPutsThem)
{
    auto chart = makeChart();
    chart->invoke(u"Paint", Method);
    const CStatGraphPicture& surface = painter(*chart).surface();
    ASSERT_EQ(surface.PixelWidth(), 300);
    ASSERT_EQ(surface.PixelHeight(), 220);
    const int ox = surface.PixelLeft(), oy = surface.PixelTop();
    ASSERT_EQ(ox, 10);
    ASSERT_EQ(oy, 10);
    // Yields coordinates within the picture; ox and oy are added for a look at the target.
    auto at = [&](double x, double y) { return PaintFunc::ToDevice(WorldPoint{x, y}, surface); };

    const std::vector<double> b = boundaryValues(*chart);
    std::vector<int> f;
    const Variant frequencies = chart->invoke(u"Frequencies", Get);
    for (const Variant& v : frequencies.array().values())
        f.push_back(v.toLong());
    // Classes lie between neighbouring boundaries, so there is one more boundary than frequencies;
    // the loops below read b[i + 1] on that ground.
    ASSERT_EQ(f.size() + 1, b.size());
    const QStringList scales = textList(chart->invoke(u"Scales", Get));
    const double S0 = scales.first().toDouble(), S1 = scales.last().toDouble();

    // Frequency top: the density peak within the scale, raised to the last frequency mark.
    const double n = double(kValues.size());
    const double mean = std::accumulate(kValues.begin(), kValues.end(), 0.0) / n;
    double ss = 0;
    for (double v : kValues)
        ss += (v - mean) * (v - mean);
    const double s = std::sqrt(ss / (n - 1));
    // A sums frequency times class width, the area of the bars, and scales the normal curve so
    // that it encloses the same area over its whole length.
    double A = 0, Fmax = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        A += f[i] * (b[i + 1] - b[i]);
        Fmax = std::max<double>(Fmax, f[i]);
    }
    auto density = [&](double v) { return A * std::exp(-std::pow((v - mean) / s, 2) / 2) / (std::sqrt(2 * 3.14159265358979) * s); };
    // The curve peaks at the mean; if the mean lay outside the scale, clamp would pick the nearer
    // end, where the visible part is highest.
    double T = std::max(Fmax, density(std::clamp(mean, S0, S1)));
    // The second bound is two marks per inch of height: 3300 / 1440 * 2 = 4.58, rounded to 5.
    const int markLimit = std::min<int>(int(std::ceil(T)), int(std::lround(3300.0 / 1440 * 2)));
    const QStringList marks = TechScaleFunc::techBoundaries(-markLimit, 0.0, std::ceil(T), 3);
    T = std::max(T, marks.last().toDouble());

    const int yBase = at(S0, 0).y;
    const int yTop = at(S0, T).y;
    ASSERT_LT(yTop, yBase);

    const int xl = at(kLower, 0).x, xu = at(kUpper, 0).x;
    // Limit lines can cover bars and curve, so columns within one pixel of them are unfit for
    // colour checks.
    auto nearLimit = [&](int x) { return std::abs(x - xl) <= 1 || std::abs(x - xu) <= 1; };

    // Bars: inside every class with values the bar colour up to its top,
    // not above it (limit lines lie in front of flat bars).
    int bars = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == 0)
            continue;
        SCOPED_TRACE(i);
        const int left = at(b[i], 0).x, right = at(b[i + 1], 0).x, yt = at(b[i], f[i]).y;
        // Starts in the middle of the class and steps right until it clears a limit line; the
        // assertion catches a class too narrow for that.
        int xm = (left + right) / 2;
        while (nearLimit(xm) && xm < right - 1)
            ++xm;
        ASSERT_FALSE(nearLimit(xm));
        EXPECT_EQ(px(target, ox + xm, oy + (yt + yBase) / 2), kBar);
        EXPECT_EQ(px(target, ox + xm, oy + yt + 1), kBar);
        EXPECT_NE(px(target, ox + xm, oy + yt - 2), kBar);
        ++bars;
    }
    // Empty classes are skipped, so a minimum count keeps the loop from passing without having
    // checked anything.
    EXPECT_GT(bars, 5);

    // Limit lines in red over the whole frequency range.
    for (int x : {xl, xu}) {
        EXPECT_EQ(px(target, ox + x, oy + (yTop + yBase) / 2), kRed);
        EXPECT_EQ(px(target, ox + x, oy + yBase - 2), kRed);
    }

    // The density area where no bar stands: filled up to the curve (red
    // beyond the limits), nothing above it.
    const int x0 = at(S0, 0).x, x1 = at(S1, 0).x;
    std::vector<int> edges;
    for (double v : b)
        edges.push_back(at(v, 0).x);
    int checked = 0;
    for (int x = x0; x <= x1; ++x) {
        // Turns the column back into a value by linear interpolation: x0 gives S0 and x1 gives S1.
        const double v = S0 + (S1 - S0) * (x - x0) / double(x1 - x0);
        // upper_bound finds the first boundary above v, and one step back is its class. With
        // boundaries 1, 2, 3 the value 2.5 gives 1; a value below the first gives -1 and one at
        // the last gives f.size(), neither of which has a bar.
        const auto cls = std::upper_bound(b.begin(), b.end(), v) - b.begin() - 1;
        const bool underBar = cls >= 0 && size_t(cls) < f.size() && f[size_t(cls)] > 0;
        const bool onEdge = std::any_of(edges.begin(), edges.end(), [&](int e) { return std::abs(e - x) <= 1; });
        if (underBar || onEdge || nearLimit(x))
            continue;
        // Density 0 falls on yBase and density T on yTop, with rows in proportion between them.
        const int yh = int(std::lround(yBase - (yBase - yTop) * density(v) / T));
        // Where the curve runs this close to the base line there is no filled row left to probe.
        if (yh + 1 >= yBase - 1)
            continue;
        SCOPED_TRACE(x);
        EXPECT_EQ(px(target, ox + x, oy + yh + 1), (x <= xl || x >= xu) ? kRed : kDensity);
        const QRgb above = px(target, ox + x, oy + yh - 1);
        EXPECT_TRUE(above == 0xFFFFFF || above == 0xEFEFEF) << std::hex << above;
        ++checked;
    }
    EXPECT_GT(checked, 5);

    // Labels: the first scale label under the plot, its middle on the
    // value; the limit labels at the top edge, in red.
    CStatGraphPicture measure;
    // Serves for measuring text only and is never presented, so the target keeps the chart. The
    // font has to match the painted labels for the boxes to agree.
    ASSERT_TRUE(measure.Begin(handle->hdc(), Variant(0), Variant(0), Variant(4500), Variant(3300)));
    measure.SetFont(Variant::missing(), Variant(12));
    int32_t lw = 0, lh = 0;
    measure.MeasureText(scales.first(), lw, lh);
    const int bottomH = lh;
    // Centres the text on the value's column: a width of 21 gives a half of 11 after rounding, so
    // the box starts 10 columns to its left.
    const int labelLeft = at(S0, 0).x - int(std::lround(lw / 2.0)) + 1;
    const int labelTop = 219 - bottomH;
    auto hasInk = [&](int left, int top, int w, int h, QRgb ink) {
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (px(target, ox + x, oy + y) == ink)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(labelLeft, labelTop, lw, lh, 0x000000));
    EXPECT_FALSE(hasInk(labelLeft - 6, labelTop, 6, lh, 0x000000));
    measure.MeasureText(QStringLiteral("LTL"), lw, lh);
    const int ltlLeft = at(kLower, 0).x - int(std::lround(lw / 2.0)) + 1;
    EXPECT_TRUE(hasInk(ltlLeft, 0, lw, lh, kRed));
    EXPECT_FALSE(hasInk(ltlLeft - 4, 0, 3, lh, kRed));
    measure.MeasureText(QStringLiteral("UTL"), lw, lh);
    EXPECT_TRUE(hasInk(at(kUpper, 0).x - int(std::lround(lw / 2.0)) + 1, 0, lw, lh, kRed));

    // Outside the chart the target is untouched.
    EXPECT_EQ(px(target, ox - 1, oy + 50), kGreen);
    EXPECT_EQ(px(target, ox + 300, oy + 50), kGreen);
}

TEST_F(HistogramPaint, UnchangedChartIsOnlyCopiedAgain)
{
    auto chart = makeChart();
    chart->invoke(u"Paint", Method);
    // A deep copy, so the green fill that follows leaves it alone.
    const QImage first = target.copy();
    const CHistogramPicture& p = painter(*chart);
    ASSERT_EQ(p.drawCount(), 1);

    // Wiping the target proves that the second Paint really copies the picture, although drawCount
    // stays at 1.
    target.fill(Qt::green);
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 1);
    EXPECT_EQ(target, first);

    // A move is a copy to the new place.
    target.fill(Qt::green);
    chart->invoke(u"Left", Let, {Variant(300)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 1);
    EXPECT_EQ(target.copy(20, 10, 300, 220), first.copy(10, 10, 300, 220));
    // Column 15 belonged to the old place, 10 to 309, but not to the new one, 20 to 319.
    EXPECT_EQ(px(target, 15, 50), kGreen);

    // A look property or a recalculation draws anew.
    chart->invoke(u"Appearance", Let, {Variant(1)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 2);
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 2);
    chart->invoke(u"ClassLimit", Let, {Variant(0)});  // same value, but the scales are set again
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 3);
}

// Covers two ways to draw nothing: a sample without values on a valid handle, and a full sample
// with handle 0. In the second case needsRedraw stays true, so the drawing is not taken as done.
TEST_F(HistogramPaint, NothingToShowLeavesTheTargetUntouched)
{
    auto chart = makeChart({});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*chart).drawCount(), 0);
    EXPECT_EQ(px(target, 100, 100), kGreen);

    // No device context: nothing is drawn, and the picture stays due.
    auto other = makeChart();
    other->invoke(u"hdc", Let, {Variant(0)});
    other->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*other).drawCount(), 0);
    EXPECT_TRUE(painter(*other).needsRedraw());
    EXPECT_EQ(px(target, 100, 100), kGreen);
}

// Label strips that leave no plot area: neither labels nor plot are drawn,
// the picture is blank.
TEST_F(HistogramPaint, NoRoomForThePlotDrawsOnlyTheBackground)
{
    auto chart = makeChart();
    chart->invoke(u"Height", Let, {Variant(300)});  // 20 pixels: the limit and value labels fill them
    chart->invoke(u"Paint", Method);
    const CHistogramPicture& p = painter(*chart);
    ASSERT_EQ(p.drawCount(), 1);
    // The attempt counts as a drawing even though the layout failed.
    EXPECT_FALSE(p.lastFrame().laidOut);
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 6000 of them.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 310; ++x)
            ASSERT_EQ(px(target, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(HistogramPaint, EveryLookDrawsWithoutError)
{
    // One chart passes through all 24 combinations, so each look also has to replace what the
    // previous one left in the picture.
    auto chart = makeChart();
    for (int orientation : {0, 1})
        for (int appearance : {0, 1, 2})
            for (int style : {0, 1, 2, 3}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(orientation).arg(appearance).arg(style).toStdString());
                chart->invoke(u"Orientation", Let, {Variant(orientation)});
                chart->invoke(u"Appearance", Let, {Variant(appearance)});
                chart->invoke(u"BackplaneStyle", Let, {Variant(style)});
                target.fill(Qt::green);
                EXPECT_NO_THROW(chart->invoke(u"Paint", Method));
                // Bars show in the two looks that have them.
                bool bar = false;
                // Ends at the first bar-coloured pixel; appearance 2 has to search the whole area
                // and find none.
                for (int y = 10; y < 230 && !bar; ++y)
                    for (int x = 10; x < 310 && !bar; ++x)
                        bar = px(target, x, y) == kBar;
                EXPECT_EQ(bar, appearance != 2);
            }
}

TEST_F(HistogramPaint, SmallChartUsesTheSmallFont)
{
    auto small = makeChart();
    // The border is at 4000 twips. 3999 and 4000 both come to 267 pixels, so the font has to
    // follow from the width in twips.
    small->invoke(u"Width", Let, {Variant(3999)});
    small->invoke(u"Paint", Method);
    auto large = makeChart();
    large->invoke(u"Width", Let, {Variant(4000)});
    large->invoke(u"Paint", Method);
    const auto& smallLabel = painter(*small).lastFrame().bottom.Labels.front();
    const auto& largeLabel = painter(*large).lastFrame().bottom.Labels.front();
    EXPECT_LT(smallLabel.Height, largeLabel.Height);
    EXPECT_EQ(painter(*small).lastFrame().top.Labels.front().Text, QStringLiteral("LTL"));
}
