/*
 * Paints the value chart into an in-memory image and checks the result by the painter's last
 * frame, its draw counter and the colour of pixels. Positions count from 1 and include the gaps,
 * so a value after a gap sits further right than its index in the sample suggests. Most checks
 * turn a chart point into a target pixel and look for blue (inside the limits), red (outside) or
 * neither. That mapping is read from the painter's surface, so a chart is painted before it is
 * probed.
 */
#include "ChartTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "statgraph/CValueChart.h"
#include "statgraph/CValueChartPicture.h"
#include "statgraph/PaintFunc.h"

#include <QImage>

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;
using zarp::gdi::DeviceContext;
using zarp::gdi::ScopedDeviceContext;

namespace {
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
// Without the mask the alpha byte of the image would spoil each comparison.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

class ValueChartPaint : public RegisteredCharts {
protected:
    void SetUp() override
    {
        RegisteredCharts::SetUp();
        target = QImage(420, 320, QImage::Format_RGB32);
        target.fill(Qt::green);
        DeviceContext dc;
        dc.device = &target;
        handle = std::make_unique<ScopedDeviceContext>(dc);
    }
    // A chart at (10, 10) pixels, 300 x 220 pixels, scaled 0 to 10 with
    // the limits 2 and 8 and five divisions.
    std::shared_ptr<ComObject> makeChart(const std::vector<double>& values)
    {
        auto chart = create("HxStatGraph.CValueChart");
        // Switched off before the scale is given, so that the marks 0 to 10 set below stay in
        // force.
        chart->invoke(u"AutoScale", Let, {Variant(false)});
        chart->invoke(u"OrderedSample", Set, {Variant(sample(values))});
        chart->invoke(u"Scales", Let, {texts({"0", "2", "4", "6", "8", "10"})});
        chart->invoke(u"LSpecLimit", Let, {Variant(2.0)});
        chart->invoke(u"USpecLimit", Let, {Variant(8.0)});
        chart->invoke(u"Columns", Let, {Variant(5)});
        chart->invoke(u"hdc", Let, {Variant(handle->hdc())});
        chart->invoke(u"Left", Let, {Variant(150)});
        chart->invoke(u"Top", Let, {Variant(150)});
        chart->invoke(u"Width", Let, {Variant(4500)});
        chart->invoke(u"Height", Let, {Variant(3300)});
        return chart;
    }
    static const CValueChartPicture& painter(ComObject& chart) { return dynamic_cast<CValueChart&>(chart).picture(); }
    // Fills a 2 x n array: row 0 takes the position of each gap and row 1 the value 0. It needs at
    // least one position, as an empty list would give the second dimension the upper bound -1.
    static void setGaps(ComObject& chart, std::initializer_list<int> positions)
    {
        zarp::vb::VariantArray a({{0, 1}, {0, int(positions.size()) - 1}});
        int k = 0;
        for (int p : positions) {
            a.at({0, k}) = Variant(p);
            // k moves on only here, after both rows of the column have been written.
            a.at({1, k++}) = Variant(0);
        }
        chart.invoke(u"DisplayList", Let, {Variant(std::move(a))});
    }
    // The target pixel of a chart point (position, value).
    QPoint at(ComObject& chart, double position, double value) const
    {
        // Unlike the 0 to 1 grid of the probability plot, world coordinates here are the position
        // and the value themselves.
        const CStatGraphPicture& s = painter(chart).surface();
        const DevicePoint p = PaintFunc::ToDevice(WorldPoint{position, value}, s);
        return {s.PixelLeft() + p.x, s.PixelTop() + p.y};
    }
    // A point on the segment between two chart points.
    QPoint between(ComObject& chart, double p0, double v0, double p1, double v1, double t) const
    {
        // t runs from 0 at the first point to 1 at the second. Probing inside a segment shows that
        // a line was drawn, not just its end points.
        return at(chart, p0 + (p1 - p0) * t, v0 + (v1 - v0) * t);
    }
    bool near(QPoint p, QRgb colour, int r = 1) const
    {
        for (int y = p.y() - r; y <= p.y() + r; ++y)
            for (int x = p.x() - r; x <= p.x() + r; ++x)
                if (px(target, x, y) == colour)
                    return true;
        return false;
    }
    // Scans whole columns from fromX to the right edge, so a false result proves the colour absent
    // from that part of the image.
    bool anywhere(QRgb colour, int fromX = 0) const
    {
        for (int y = 0; y < target.height(); ++y)
            for (int x = fromX; x < target.width(); ++x)
                if (px(target, x, y) == colour)
                    return true;
        return false;
    }

    QImage target;
    // Comes after target so that it is released while the image it points to still exists.
    std::unique_ptr<ScopedDeviceContext> handle;
};
}  // namespace

// Five values and the gap 3: lines over 1 to 2 and 4 to 6, nothing across
// the gap, and the part of a line above the upper limit red.
TEST_F(ValueChartPaint, GapSplitsTheLineAndPartsOutsideTheLimitsAreRed)
{
    auto chart = makeChart({3, 5, 4, 9.5, 6});
    setGaps(*chart, {3});
    chart->invoke(u"Paint", Method);
    const auto& fr = painter(*chart).lastFrame();
    // Five values and one gap; the gap takes position 3, so 4, 9.5 and 6 move to positions 4, 5
    // and 6.
    ASSERT_EQ(fr.N, 6);
    ASSERT_EQ(fr.a, 1);
    ASSERT_EQ(fr.s, 1);

    EXPECT_TRUE(near(between(*chart, 1, 3, 2, 5, 0.5), kBlue));
    // A line across the gap would pass here at value 4.5; the wider square makes sure it was not
    // merely missed by a pixel.
    EXPECT_FALSE(near(between(*chart, 2, 5, 4, 4, 0.5), kBlue, 2));
    EXPECT_TRUE(near(between(*chart, 4, 4, 5, 9.5, 0.3), kBlue));   // value 5.65
    EXPECT_FALSE(near(between(*chart, 4, 4, 5, 9.5, 0.3), kRed));
    EXPECT_TRUE(near(between(*chart, 4, 4, 5, 9.5, 0.9), kRed));    // value 8.95
    EXPECT_FALSE(near(between(*chart, 4, 4, 5, 9.5, 0.9), kBlue));
    EXPECT_TRUE(near(between(*chart, 5, 9.5, 6, 6, 0.8), kBlue));   // value 6.7
    // One pixel left of the chart: painting must not spill over its edge.
    EXPECT_EQ(px(target, 9, 100), kGreen);
}

// Five values and the gaps 2 and 4: the values at 1 and 3 stand alone and
// are crosses (red outside the limits), those at 5 to 7 form a line.
TEST_F(ValueChartPaint, LoneValuesBetweenGapsAreCrosses)
{
    auto chart = makeChart({3, 9.5, 5, 6, 4});
    // The values land at positions 1, 3, 5, 6 and 7, so 3 and 9.5 have no neighbour to be joined
    // to.
    setGaps(*chart, {2, 4});
    chart->invoke(u"Paint", Method);
    ASSERT_EQ(painter(*chart).lastFrame().N, 7);
    const int arm = 3;  // inside the cross arms of 5 pixels at 96 dpi
    for (const auto& [position, value, colour] : {std::tuple{1, 3.0, kBlue}, std::tuple{3, 9.5, kRed}}) {
        SCOPED_TRACE(position);
        const QPoint c = at(*chart, position, value);
        for (QPoint d : {QPoint(arm, arm), QPoint(-arm, arm), QPoint(arm, -arm), QPoint(-arm, -arm)})
            EXPECT_TRUE(near(c + d, colour, 0));
        // A point straight to the right of the centre is off the diagonals; colour there would
        // mean a plus sign or a filled mark.
        EXPECT_FALSE(near(c + QPoint(arm, 0), colour, 0));
    }
    EXPECT_FALSE(near(between(*chart, 1, 3, 3, 9.5, 0.5), kBlue, 2));
    EXPECT_TRUE(near(between(*chart, 5, 5, 6, 6, 0.5), kBlue));
    EXPECT_TRUE(near(between(*chart, 6, 6, 7, 4, 0.5), kBlue));
}

// 30 values, the last 25 in 5 divisions: positions 6 to 30 as one line,
// position marks 6, 11, ..., 31; a window beyond the values shows none.
TEST_F(ValueChartPaint, WindowFollowsTheNewestValues)
{
    std::vector<double> values;
    for (int i = 0; i < 30; ++i)
        values.push_back(3 + (i % 5));
    auto chart = makeChart(values);
    chart->invoke(u"DisplayLength", Let, {Variant(25)});
    chart->invoke(u"Paint", Method);
    const auto& fr = painter(*chart).lastFrame();
    // 30 - 25 + 1 = 6 is the first position shown.
    EXPECT_EQ(fr.a, 6);
    EXPECT_EQ(fr.L, 25);
    EXPECT_EQ(fr.s, 5);
    QStringList marks;
    for (const AxisLabel& l : fr.bottom.Labels)
        marks << l.Text;
    EXPECT_EQ(marks.join(u' '), QStringLiteral("6 11 16 21 26 31"));
    // Positions count from 1 and the vector from 0, so position 6 is values[5].
    EXPECT_TRUE(near(between(*chart, 6, values[5], 7, values[6], 0.5), kBlue));
    EXPECT_TRUE(near(between(*chart, 29, values[28], 30, values[29], 0.5), kBlue));
    EXPECT_FALSE(anywhere(kBlue, at(*chart, 31, 0).x() + 2));
    const int firstColumn = at(*chart, 6, 0).x();
    // The hidden values 1 to 5 must not leak out to the left of the window; one pixel is allowed
    // for the pen. The assertion stops at the first hit instead of reporting each pixel.
    for (int x = 0; x < firstColumn - 1; ++x)
        for (int y = 0; y < target.height(); ++y)
            ASSERT_NE(px(target, x, y), kBlue) << x << "," << y;

    target.fill(Qt::green);
    // Position 40 is past the 30 values: the frame and its marks are still drawn, but no line.
    chart->invoke(u"DisplayStart", Let, {Variant(40)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*chart).lastFrame().a, 40);
    EXPECT_EQ(painter(*chart).lastFrame().bottom.Labels.front().Text, QStringLiteral("40"));
    EXPECT_FALSE(anywhere(kBlue));
}

// An upper limit far above the chart still bounds the band: the line stays
// blue instead of turning red from end to end.
TEST_F(ValueChartPaint, LimitBandBeyondTheChartIsCutToIt)
{
    auto chart = makeChart({3, 5, 4, 7, 6});
    // Hiding the limits removes only their display; they still decide the line's colour, as the
    // red line further down shows.
    chart->invoke(u"ShowSpecLimits", Let, {Variant(false)});
    chart->invoke(u"USpecLimit", Let, {Variant(1000.0)});
    chart->invoke(u"LSpecLimit", Let, {Variant(-1000.0)});
    chart->invoke(u"Paint", Method);
    EXPECT_TRUE(near(between(*chart, 1, 3, 2, 5, 0.5), kBlue));
    EXPECT_FALSE(anywhere(kRed));

    // Equal limits leave no band: every line is red.
    chart->invoke(u"USpecLimit", Let, {Variant(5.0)});
    chart->invoke(u"LSpecLimit", Let, {Variant(5.0)});
    chart->invoke(u"Paint", Method);
    EXPECT_TRUE(near(between(*chart, 1, 3, 2, 5, 0.5), kRed));
    EXPECT_FALSE(anywhere(kBlue));
}

TEST_F(ValueChartPaint, CentreLineAtTheMeanOrAtTheGivenValue)
{
    auto chart = makeChart({3, 5, 4, 7, 6});  // mean 5
    // Null asks for the mean of the sample; a number, as used below, fixes the line at that value.
    chart->invoke(u"MeanLine", Let, {Variant::null()});
    chart->invoke(u"Paint", Method);
    // At position 1.5 the data line is at 4 and at 3.5 it is at 5.5, so blue exactly at 5 belongs
    // to the centre line.
    EXPECT_TRUE(near(at(*chart, 1.5, 5.0), kBlue, 0));
    EXPECT_TRUE(near(at(*chart, 3.5, 5.0), kBlue, 0));
    EXPECT_EQ(painter(*chart).lastFrame().right.Labels.back().Text, QStringLiteral("x"));

    chart->invoke(u"MeanLine", Let, {Variant(2.5)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*chart).drawCount(), 2);
    // A given value is drawn in black, which tells it from the blue mean line; the old line at 5
    // must be gone.
    EXPECT_EQ(px(target, at(*chart, 3.5, 2.5).x(), at(*chart, 3.5, 2.5).y()), 0x000000u);
    EXPECT_FALSE(near(at(*chart, 1.5, 5.0), kBlue, 0));
}

// Without shown limits a given centre line leaves the right axis without
// labels; drawing the line must not reach for the mean mark's label.
TEST_F(ValueChartPaint, GivenCentreLineWithoutShownLimitsHasNoRightAxis)
{
    auto chart = makeChart({3, 5, 4, 7, 6});
    chart->invoke(u"ShowSpecLimits", Let, {Variant(false)});
    chart->invoke(u"MeanLine", Let, {Variant(2.5)});
    chart->invoke(u"Paint", Method);
    EXPECT_TRUE(painter(*chart).lastFrame().right.Labels.empty());
    EXPECT_FALSE(painter(*chart).lastFrame().right.Shown);
    EXPECT_EQ(px(target, at(*chart, 3.5, 2.5).x(), at(*chart, 3.5, 2.5).y()), 0x000000u);
}

TEST_F(ValueChartPaint, UnchangedChartIsOnlyCopiedAgainAndMovedWithoutDrawing)
{
    auto chart = makeChart({3, 5, 4, 7, 6});
    chart->invoke(u"Paint", Method);
    const CValueChartPicture& p = painter(*chart);
    ASSERT_EQ(p.drawCount(), 1);
    const QImage first = target.copy();

    // Pen width and text size alone are not compared.
    target.fill(Qt::green);
    // The finished picture is copied as it is, so the new width and size do not show until
    // something else forces a redraw.
    chart->invoke(u"GrafWidth", Let, {Variant(int16_t(3))});
    chart->invoke(u"FontSize", Let, {Variant(12)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 1);
    EXPECT_EQ(target, first);

    target.fill(Qt::green);
    // 20 pixels instead of 10, with the same picture copied to the new place.
    chart->invoke(u"Left", Let, {Variant(300)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 1);
    EXPECT_EQ(target.copy(20, 10, 300, 220), first.copy(10, 10, 300, 220));
    // Within the 10 pixel strip the chart has left: Paint must not touch the old place.
    EXPECT_EQ(px(target, 15, 50), kGreen);

    setGaps(*chart, {2});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 2);
    // A new sample value reaches the painter through the chart's events.
    auto* s = zarp::com::comObject(chart->invoke(u"OrderedSample", Get));
    s->invoke(u"Insert", Method, {Variant(5.0)});
    // Setting the limit after the insert makes the chart recalculate before the next Paint.
    chart->invoke(u"ClassLimit", Let, {Variant(0)});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(p.drawCount(), 3);
}

TEST_F(ValueChartPaint, NoValuesOrNoDeviceContextDrawNothing)
{
    auto chart = makeChart({});
    chart->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*chart).drawCount(), 0);
    EXPECT_EQ(px(target, 100, 100), kGreen);

    auto other = makeChart({1, 2});
    // A zero handle means there is nowhere to draw. The redraw stays pending, so the picture is
    // not taken for finished.
    other->invoke(u"hdc", Let, {Variant(0)});
    other->invoke(u"Paint", Method);
    EXPECT_EQ(painter(*other).drawCount(), 0);
    EXPECT_TRUE(painter(*other).needsRedraw());
    EXPECT_EQ(px(target, 100, 100), kGreen);
}

TEST_F(ValueChartPaint, TextSizeFollowsTheChartSizeUnlessGiven)
{
    // A fontSize of 0 stands for not given; points and bold are what the chart is then expected to
    // use.
    struct Case {
        int width, height, fontSize;
        int points;
        bool bold;
    };
    // The narrow chart gets 8 points, the wider one 10, both bold; an explicit 12 is used as it is
    // and not bold.
    const Case cases[] = {{1900, 3000, 0, 8, true}, {3000, 2500, 0, 10, true}, {3000, 2500, 12, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        auto chart = makeChart({3, 5, 4});
        chart->invoke(u"Width", Let, {Variant(c.width)});
        chart->invoke(u"Height", Let, {Variant(c.height)});
        chart->invoke(u"FontSize", Let, {Variant(c.fontSize)});
        chart->invoke(u"Paint", Method);
        // The frame keeps only the measured size of a label, not its font. A second surface on the
        // same device measures the same text in the expected font, and equal width and height show
        // that the font was chosen.
        CStatGraphPicture measure;
        ASSERT_TRUE(measure.Begin(handle->hdc(), Variant(0), Variant(0), Variant(1440), Variant(1440)));
        measure.SetFont(Variant::missing(), Variant(c.points), Variant(c.bold));
        int32_t w = 0, h = 0;
        measure.MeasureText(QStringLiteral("10"), w, h);
        // The labels run upwards, so the last one on the left axis is the top mark, 10.
        const AxisLabel& top = painter(*chart).lastFrame().left.Labels.back();
        EXPECT_EQ(top.Text, QStringLiteral("10"));
        EXPECT_EQ(top.Width, w);
        EXPECT_EQ(top.Height, h);
    }
}
