/*
 * Drives the probability plot by member name, the way a late-bound caller would, and lets it paint
 * into an in-memory image. Expected points and the fitted line are computed here on their own and
 * compared twice: with the numbers the painter keeps for its last frame, and with the colour of
 * the pixels where the mapping puts them. The fixture must register a device context for the image
 * before a plot is made, because each plot receives that handle. A draw counter tells a real
 * redraw from a mere copy of the finished picture.
 */
#include "ChartTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "statgraph/CProbabilityPlot.h"
#include "statgraph/CProbabilityPlotPicture.h"
#include "statgraph/PaintFunc.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;
using zarp::gdi::DeviceContext;
using zarp::gdi::ScopedDeviceContext;

namespace {
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kGreen = 0x00FF00;
// The mask drops the alpha byte, which QImage sets to 0xFF for this format; without it no pixel
// would equal the constants above.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The standard normal quantile by bisection on the exact distribution
// function, independent of the chart's closed-form approximation.
double normalQuantile(double p)
{
    // Each round keeps the distribution function below p at lo and at least p at hi, so the
    // quantile stays enclosed. 200 halvings of a width of 20 go well past double precision. A p
    // whose quantile lies outside -10 to 10 would end at one of the ends.
    double lo = -10, hi = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
// The closed-form quantile is within 4.5e-4 of the exact one; the grid
// spans 10 standard deviations.
constexpr double kYTolerance = 5e-5;

class ProbabilityPlotPaint : public RegisteredCharts {
protected:
    void SetUp() override
    {
        RegisteredCharts::SetUp();
        target = QImage(420, 320, QImage::Format_RGB32);
        // Green serves as the untouched background: a pixel that is still green was not painted.
        target.fill(Qt::green);
        DeviceContext dc;
        dc.device = &target;
        handle = std::make_unique<ScopedDeviceContext>(dc);
    }
    std::shared_ptr<ComObject> makePlot()
    {
        auto plot = create("HxStatGraph.CProbabilityPlot");
        // Position and size are in twips, 15 to the pixel at 96 dpi: 150 gives 10 pixels, 4500
        // gives 300 and 3300 gives 220, which fits inside the 420 x 320 target.
        plot->invoke(u"hdc", Let, {Variant(handle->hdc())});
        plot->invoke(u"Left", Let, {Variant(150)});
        plot->invoke(u"Top", Let, {Variant(150)});
        plot->invoke(u"Width", Let, {Variant(4500)});
        plot->invoke(u"Height", Let, {Variant(3300)});
        return plot;
    }
    // The cast to a reference throws std::bad_cast for an object of another class, so a wrong plot
    // fails the test at once.
    static const CProbabilityPlotPicture& painter(ComObject& plot) { return dynamic_cast<CProbabilityPlot&>(plot).picture(); }
    // ToDevice counts from the picture's own corner, so the picture's pixel offset is added to
    // reach the target image. World coordinates run from 0 to 1 across the plot here.
    QPoint at(ComObject& plot, WorldPoint w) const
    {
        const CStatGraphPicture& s = painter(plot).surface();
        const DevicePoint p = PaintFunc::ToDevice(w, s);
        return {s.PixelLeft() + p.x, s.PixelTop() + p.y};
    }
    // Looks for one matching pixel in a square of 2r + 1 pixels a side, which absorbs rounding and
    // pen placement; r = 0 demands the exact pixel.
    bool near(QPoint p, QRgb colour, int r = 1) const
    {
        for (int y = p.y() - r; y <= p.y() + r; ++y)
            for (int x = p.x() - r; x <= p.x() + r; ++x)
                if (px(target, x, y) == colour)
                    return true;
        return false;
    }

    QImage target;
    // Declared after target so that it is destroyed first: the device context holds a pointer to
    // the image.
    std::unique_ptr<ScopedDeviceContext> handle;
};
}  // namespace

TEST_F(RegisteredCharts, ProbabilityPlotSettings)
{
    auto plot = create("HxStatGraph.CProbabilityPlot");
    EXPECT_TRUE(plot->invoke(u"SingleValued", Get) == Variant(false));
    EXPECT_TRUE(plot->invoke(u"Orientation", Get) == Variant(int16_t(0)));
    plot->invoke(u"Orientation", Let, {Variant(1)});
    // None of these is an accepted orientation; each is dropped without an error and the 1 set
    // before stays.
    for (const Variant& ignored : {Variant(2), Variant(QStringLiteral("up")), Variant::null(), Variant()})
        plot->invoke(u"Orientation", Let, {ignored});
    EXPECT_TRUE(plot->invoke(u"Orientation", Get) == Variant(int32_t(1)));

    // k classes give k frequencies, indexed from 0.
    plot->invoke(u"ClassLimit", Let, {Variant(-4)});
    plot->invoke(u"OrderedSample", Set, {Variant(sample(spread(20, 1, 9)))});
    const Variant f = plot->invoke(u"Frequencies", Get);
    EXPECT_EQ(f.array().lbound(), 0);
    EXPECT_EQ(size_t(f.array().size()) + 1, boundaryValues(*plot).size());
}

// Six values: each at its plotting position (i - 0.375) / (n + 0.25) on the
// normal grid, the fitted line the least-squares line of those points.
TEST_F(ProbabilityPlotPaint, SingleValuesAtTheirPlottingPositionsWithTheFittedLine)
{
    auto plot = makePlot();
    plot->invoke(u"SingleValued", Let, {Variant(true)});
    std::vector<double> values{10.1, 9.8, 10.4, 9.9, 10.0, 10.25};
    // The last value, 10.25, is held back: with five values Paint draws nothing and leaves the
    // target green, and the sixth makes it draw.
    plot->invoke(u"OrderedSample", Set, {Variant(sample({values.begin(), values.end() - 1}))});
    plot->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*plot).drawCount(), 0);
    EXPECT_EQ(px(target, 100, 100), kGreen);

    auto* s = zarp::com::comObject(plot->invoke(u"OrderedSample", Get));
    s->invoke(u"Insert", Method, {Variant(values.back())});
    plot->invoke(u"ClassLimit", Let, {Variant(0)});  // recalculates the classes for the new value
    plot->invoke(u"Paint", Method);
    ASSERT_EQ(painter(*plot).drawCount(), 1);
    const auto& fr = painter(*plot).lastFrame();

    const std::vector<double> b = boundaryValues(*plot);
    // The sample was filled out of order, but plotting positions go by rank, so the expected
    // values are sorted first.
    std::sort(values.begin(), values.end());
    const double n = double(values.size());
    std::vector<WorldPoint> expected;
    // With n = 6 the first rank gives 0.625 / 6.25 = 0.1, a quantile of about -1.2816 and so y =
    // 0.3718; the last gives 0.9 and the mirrored height. x is the value's share of the range from
    // the first to the last boundary.
    for (size_t i = 1; i <= values.size(); ++i)
        expected.push_back({(values[i - 1] - b.front()) / (b.back() - b.front()), normalQuantile((i - 0.375) / (n + 0.25)) / 10 + 0.5});
    ASSERT_EQ(fr.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fr.points[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(fr.points[i].y, expected[i].y, kYTolerance);
        const QPoint c = at(*plot, expected[i]);
        // The four probes lie on the diagonals, so they hit the arms of an x-shaped cross and not
        // just its centre.
        for (QPoint d : {QPoint(3, 3), QPoint(-3, 3), QPoint(3, -3), QPoint(-3, -3)})
            EXPECT_TRUE(near(c + d, kBlue));
    }

    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const WorldPoint& p : expected) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    // The usual closed form of the least-squares line. The denominator is zero only if all x are
    // equal, which six different values rule out.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    ASSERT_TRUE(fr.fitted);
    // The bound is wider than for single points, since the painter fits its line to heights from
    // the approximated quantile.
    EXPECT_NEAR((fr.lineTo.y - fr.lineFrom.y) / (fr.lineTo.x - fr.lineFrom.x), slope, 1e-3);
    EXPECT_NEAR(fr.lineFrom.y - slope * fr.lineFrom.x, intercept, 1e-3);
    // The height comes from the slope and intercept computed here, not from the frame, so the
    // pixel check also catches a wrong line.
    const WorldPoint mid{(fr.lineFrom.x + fr.lineTo.x) / 2, intercept + slope * (fr.lineFrom.x + fr.lineTo.x) / 2};
    EXPECT_TRUE(near(at(*plot, mid), kBlue));
}

// Frequencies 3, 0, 3, 0: the inner boundaries 1 and 2 share 0.5, boundary
// 3 has 1 and no cross; the fitted line is level at the mark "50".
TEST_F(ProbabilityPlotPaint, ClassSharesAtTheInnerBoundaries)
{
    auto plot = makePlot();
    // Must be off for the boundaries given below to stay in use; the four frequencies checked
    // further down confirm it.
    plot->invoke(u"AutoScale", Let, {Variant(false)});
    auto bounds = create("HxStatSample.Boundaries");
    bounds->invoke(u"Value", Let, {texts({"0", "1", "2", "3", "4"})});
    plot->invoke(u"Boundaries", Set, {Variant(bounds)});
    plot->invoke(u"OrderedSample", Set, {Variant(sample({0.5, 0.5, 0.5, 2.5, 2.5, 2.5}))});
    const Variant f = plot->invoke(u"Frequencies", Get);
    ASSERT_EQ(f.array().size(), 4);
    ASSERT_EQ(f.array()[1].toLong(), 0);
    plot->invoke(u"USpecLimit", Let, {Variant(5.0)});
    plot->invoke(u"Paint", Method);
    const auto& fr = painter(*plot).lastFrame();
    // The shares at 1, 2 and 3 are 3/6, 3/6 and 6/6. A share of 1 has no finite normal quantile,
    // so two points remain.
    ASSERT_EQ(fr.points.size(), 2u);
    // Boundary 1 falls at 1/5 and boundary 2 at 2/5; over 0 to 4 they would be at 0.25 and 0.5.
    EXPECT_DOUBLE_EQ(fr.points[0].x, 0.2);  // the upper limit widens the range to 0..5
    EXPECT_DOUBLE_EQ(fr.points[1].x, 0.4);
    EXPECT_NEAR(fr.points[0].y, 0.5, kYTolerance);
    ASSERT_TRUE(fr.fitted);
    EXPECT_DOUBLE_EQ(fr.lineFrom.x, 0);
    EXPECT_DOUBLE_EQ(fr.lineTo.x, 1);
    const auto fifty = std::find_if(fr.left.Labels.begin(), fr.left.Labels.end(), [](const AxisLabel& l) { return l.Text == QStringLiteral("50"); });
    ASSERT_NE(fifty, fr.left.Labels.end());
    EXPECT_NEAR(fr.lineFrom.y, fifty->Value, 1e-12);
    // 0.7 is well to the right of both crosses, so blue there can only come from the fitted line.
    EXPECT_TRUE(near(at(*plot, {0.7, 0.5}), kBlue, 0));
    // Only the upper limit was set, so the top axis carries its label alone.
    ASSERT_EQ(fr.top.Labels.size(), 1u);
    EXPECT_EQ(fr.top.Labels.front().Text, QStringLiteral("UTL"));

    // All values in one class: nothing to plot.
    auto single = makePlot();
    single->invoke(u"AutoScale", Let, {Variant(false)});
    single->invoke(u"Boundaries", Set, {Variant(bounds)});
    // Both values are below 1, so the share is already 1 at each inner boundary and no point is
    // left to draw.
    single->invoke(u"OrderedSample", Set, {Variant(sample({0.5, 0.7}))});
    single->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*single).drawCount(), 0);
}

TEST_F(ProbabilityPlotPaint, RedrawsOnLookAndModeButOnlyMovesOnPosition)
{
    auto plot = makePlot();
    plot->invoke(u"OrderedSample", Set, {Variant(sample(spread(12, 1, 4)))});
    plot->invoke(u"Paint", Method);
    const CProbabilityPlotPicture& p = painter(*plot);
    ASSERT_EQ(p.drawCount(), 1);
    const QImage first = target.copy();

    target.fill(Qt::green);
    // 300 twips are 20 pixels, so the picture moves right by 10 and is compared with the old one
    // at x = 10.
    plot->invoke(u"Left", Let, {Variant(300)});
    plot->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 1);
    EXPECT_EQ(target.copy(20, 10, 300, 220), first.copy(10, 10, 300, 220));

    plot->invoke(u"Orientation", Let, {Variant(1)});
    plot->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 2);
    plot->invoke(u"SingleValued", Let, {Variant(true)});
    plot->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 3);
    // Nothing changed since the last Paint, so the counter must stand still.
    plot->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 3);
}
