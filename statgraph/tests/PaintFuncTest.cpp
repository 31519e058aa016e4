/*
 * Checks the layout arithmetic behind the charts with hand-made axes and a small picture. Labels
 * carry levels that thin them out, FitAxisRange widens a range until its end labels fit, and
 * LayoutAxes places the label strips and leaves a transform on the surface, which ToDevice then
 * applies. The tests give labels their levels before they ask for a layout. The last test compares
 * a chart's properties with a stored snapshot.
 */
#include "statgraph/PaintFunc.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/vb/VbError.h"
#include "statgraph/IStatGraph.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zarp::statgraph;
using namespace zarp::statgraph::PaintFunc;
using zarp::gdi::DeviceContext;
using zarp::gdi::ScopedDeviceContext;
using zarp::vb::Variant;

namespace {
// The target may be 10 x 10 because nothing is presented on it; the picture itself is 200 x 100
// pixels by default. The picture is declared last and so is destroyed before the handle and the
// image.
struct Surface {
    explicit Surface(int dpi = 96, double widthTw = 3000, double heightTw = 1500) : target(10, 10, QImage::Format_RGB32)
    {
        DeviceContext dc;
        dc.device = &target;
        dc.dpiX = dc.dpiY = dpi;
        handle = std::make_unique<ScopedDeviceContext>(dc);
        EXPECT_TRUE(s.Begin(handle->hdc(), Variant(0), Variant(0), Variant(widthTw), Variant(heightTw)));
    }
    QImage target;
    std::unique_ptr<ScopedDeviceContext> handle;
    CStatGraphPicture s;
};

// Extent is the length along the axis and Anchor the offset of the value within it. Direction is 1
// for labels along the bottom here and 2 for those at the sides.
AxisLabel label(double value, int32_t extent, int32_t anchor, int32_t direction)
{
    AxisLabel l;
    l.Text = QString::number(value);
    l.Value = value;
    l.Width = l.Height = l.Extent = extent;
    l.Anchor = anchor;
    l.Direction = direction;
    return l;
}
}  // namespace

// Levels 1 to 4 keep every second, third, fourth and fifth label; level 5 keeps just 0 and 10 of
// the eleven.
TEST(PaintFunc, LabelLevelsThinEveryKthLabel)
{
    std::vector<AxisLabel> labels(11);
    AssignLabelLevels(labels);
    auto onLevel = [&](int level) {
        std::vector<int> idx;
        for (int i = 0; i < 11; ++i)
            if (std::count(labels[size_t(i)].Levels.begin(), labels[size_t(i)].Levels.end(), level))
                idx.push_back(i);
        return idx;
    };
    EXPECT_EQ(onLevel(0).size(), 11u);
    EXPECT_EQ(onLevel(1), (std::vector<int>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(onLevel(2), (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(onLevel(3), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(onLevel(4), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(onLevel(5), (std::vector<int>{0, 10}));

    // Labels 10 pixels wide every 4 pixels: level 2 (every third, 12 apart)
    // is the first that keeps 2 pixels between them.
    ChartAxis axis;
    std::vector<DevicePoint> points;
    for (int i = 0; i < 11; ++i) {
        axis.Labels.push_back(label(i, 10, 5, 1));
        points.push_back({i * 5, 0});
    }
    AssignLabelLevels(axis.Labels);
    // Points lie 5 pixels apart. On level 1 the labels start 10 apart and touch, leaving 0 of the
    // 2 pixels asked for; on level 2 they start 15 apart and leave 5.
    EXPECT_EQ(LabelLevel(axis, 2, points), 2);
    // Crammed onto one point even the top level overlaps: the top level.
    EXPECT_EQ(LabelLevel(axis, 2, std::vector<DevicePoint>(11, DevicePoint{0, 0})), 5);
    ResetLabelLevels(axis.Labels);
    EXPECT_EQ(LabelLevel(axis, 2, std::vector<DevicePoint>(11, DevicePoint{0, 0})), 0);
}

TEST(PaintFunc, TransformMapsTheWorldOntoPixels)
{
    Surface f;  // 200 x 100 pixels
    EXPECT_THROW(ToDevice(WorldPoint{1, 1}, f.s), zarp::vb::VbError);  // no transform yet
    // The origin is the world point of the top left pixel. Spans of 199 and 99 equal the distance
    // from first to last pixel, so one world unit is one pixel; world y grows upwards, hence 5 -
    // 99 = -94 for row 99.
    SetTransform(f.s, 10, 5, 199, 99);
    EXPECT_EQ(ToDevice(WorldPoint{10, 5}, f.s), (DevicePoint{0, 0}));
    EXPECT_EQ(ToDevice(WorldPoint{209, -94}, f.s), (DevicePoint{199, 99}));
    EXPECT_EQ(ToDevice(WorldPoint{10.5, 4.5}, f.s), (DevicePoint{0, 0}));  // halves to even
    EXPECT_EQ(ToDevice(WorldPoint{11.5, 3.5}, f.s), (DevicePoint{2, 2}));
}

TEST(PaintFunc, LayoutWithoutAxesAndWithoutRoom)
{
    Surface f;
    ChartAxis l, t, r, b;
    // With no axis shown the layout succeeds and falls back to the unit square, whose top left
    // corner is the world point (0, 1).
    EXPECT_TRUE(LayoutAxes(f.s, l, t, r, b, 0, 0));
    const ChartTransform& tr = f.s.transform();
    EXPECT_EQ((std::vector<double>{tr.OriginX, tr.OriginY, tr.SpanX, tr.SpanY}), (std::vector<double>{0, 1, 1, 1}));

    l.Shown = r.Shown = true;
    l.Min = r.Min = 0;
    l.Max = r.Max = 1;
    l.Labels = {label(0, 100, 50, 2)};
    r.Labels = {label(1, 100, 50, 2)};
    l.Labelled = r.Labelled = true;
    ResetLabelLevels(l.Labels);
    ResetLabelLevels(r.Labels);
    // A value other than 1 shows that a failed layout resets the transform instead of leaving the
    // old one.
    f.s.transform().SpanX = 5;
    EXPECT_FALSE(LayoutAxes(f.s, l, t, r, b, 0, 0));  // 100 + 100 = the picture width
    EXPECT_EQ(f.s.transform().SpanX, 1);
    EXPECT_FALSE(l.Labels[0].Drawn);
}

TEST(PaintFunc, LayoutPlacesThePlotBetweenTheLabelStrips)
{
    Surface f;  // 200 x 100
    ChartAxis left, top, right, bottom;
    left.Shown = left.Labelled = true;
    left.Min = 0;
    left.Max = 10;
    for (double v : {0.0, 5.0, 10.0})
        left.Labels.push_back(label(v, 0, 0, 2));
    // Along the vertical axis a label takes up its height, along the bottom one its width, so
    // Extent and Anchor are set from the measured size accordingly.
    for (AxisLabel& l : left.Labels) {
        f.s.MeasureText(l.Text, l.Width, l.Height);
        l.Extent = l.Height;
        l.Anchor = l.Height / 2;
    }
    ResetLabelLevels(left.Labels);
    bottom.Shown = bottom.Labelled = true;
    bottom.Min = 100;
    bottom.Max = 200;
    for (double v : {100.0, 150.0, 200.0}) {
        AxisLabel l = label(v, 0, 0, 1);
        f.s.MeasureText(l.Text, l.Width, l.Height);
        l.Extent = l.Width;
        l.Anchor = l.Width / 2;
        bottom.Labels.push_back(l);
    }
    ResetLabelLevels(bottom.Labels);
    ASSERT_TRUE(LayoutAxes(f.s, left, top, right, bottom, 0, 0));

    // The strip is as wide as its widest label, and narrower ones are pushed against its right
    // edge.
    const int32_t leftW = std::max({left.Labels[0].Width, left.Labels[1].Width, left.Labels[2].Width});
    const int32_t bottomH = bottom.Labels[0].Height;
    // The axis ranges are widened so that the end labels fit; the plot
    // spans from the left strip to the right edge and from the top to the
    // bottom strip.
    const DevicePoint origin = ToDevice(WorldPoint{100, 0}, f.s);
    EXPECT_GE(origin.x, leftW);
    EXPECT_LE(origin.y, 99 - bottomH);
    const DevicePoint end = ToDevice(WorldPoint{200, 10}, f.s);
    EXPECT_LE(end.x, 199);
    EXPECT_GE(end.y, 0);
    for (const AxisLabel& l : left.Labels) {
        EXPECT_TRUE(l.Drawn);
        EXPECT_EQ(l.Left + l.Width, leftW);  // right-aligned to the strip
        EXPECT_GE(l.Top, 0);
    }
    for (const AxisLabel& l : bottom.Labels) {
        EXPECT_TRUE(l.Drawn);
        EXPECT_GE(l.Left, 0);
        EXPECT_LE(l.Left + l.Width, 200);
        EXPECT_EQ(l.Top, 99 - bottomH);
    }
}

TEST(PaintFunc, FitWidensTheRangeForAnEndLabel)
{
    ChartAxis axis;
    axis.Min = 0;
    axis.Max = 10;
    axis.Labels = {label(10, 20, 10, 2)};  // 20 pixels long, its value in the middle
    // Of 101 pixels the last is 100. With Max at 10 the value sits there and the label would reach
    // 110, so the value has to move to pixel 90, which takes a Max of about 11.1.
    ASSERT_TRUE(FitAxisRange(axis, 101));
    EXPECT_EQ(axis.Min, 0);
    EXPECT_GT(axis.Max, 10);
    // The label now ends on the last pixel.
    const double p = (10 - axis.Min) / (axis.Max - axis.Min) * 100;
    EXPECT_LE(std::lround(p) + 20 - 10, 100);

    // A label longer than the axis cannot fit however far the range is widened; an axis left at
    // its defaults is refused as well.
    ChartAxis tooLong = axis;
    tooLong.Labels = {label(10, 200, 10, 2)};
    EXPECT_FALSE(FitAxisRange(tooLong, 101));
    ChartAxis flat;
    EXPECT_FALSE(FitAxisRange(flat, 101));
}

TEST(PaintFunc, TickLengthIsATwentiethOfAnInch)
{
    // At 120 dpi the length is exactly 120 / 20 = 6 pixels, while 96 dpi would give 4.8 and bring
    // rounding into the test.
    Surface f(120);
    int32_t tx = 0, ty = 0;
    TickLength(tx, ty, f.s);
    EXPECT_EQ(tx, 6);
    EXPECT_EQ(ty, 6);
}

namespace {
// Only what the repaint decision reads.
class FakeChart : public IStatGraph {
public:
    // The setters do nothing and the getters return constants, apart from the two public fields,
    // which the test changes directly.
    void Paint() override {}
    Variant::ObjectRef Boundaries() const override { return {}; }
    void setBoundaries(Variant::ObjectRef) override {}
    Variant::ObjectRef OrderedSample() const override { return {}; }
    void setOrderedSample(Variant::ObjectRef) override {}
    int32_t hdc() const override { return 1; }
    void letHdc(int32_t) override {}
    Variant Fontname() const override { return QStringLiteral("Arial"); }
    void letFontname(const Variant&) override {}
    Variant Height() const override { return 3000.0; }
    void letHeight(const Variant&) override {}
    Variant Width() const override { return 4000.0; }
    void letWidth(const Variant&) override {}
    Variant Left() const override { return left; }
    void letLeft(const Variant&) override {}
    Variant Top() const override { return {}; }
    void letTop(const Variant&) override {}
    Variant LSpecLimit() const override { return Variant::null(); }
    void letLSpecLimit(const Variant&) override {}
    Variant USpecLimit() const override { return upper; }
    void letUSpecLimit(const Variant&) override {}
    Variant ClassLimit() const override { return int16_t(0); }
    void letClassLimit(const Variant&) override {}
    Variant Scales() const override { return {}; }
    void letScales(const Variant&) override {}
    Variant ScaleMarks() const override { return int16_t(0); }
    void letScaleMarks(const Variant&) override {}
    Variant ShowSpecLimits() const override { return true; }
    void letShowSpecLimits(const Variant&) override {}
    Variant AutoScale() const override { return true; }
    void letAutoScale(const Variant&) override {}
    Variant upper = Variant::null();
    Variant left;
};
}  // namespace

TEST(PaintFunc, PropertiesChangedComparesWhatThePictureDependsOn)
{
    FakeChart chart;
    CachedChartProperties cached = cacheProperties(chart);
    EXPECT_FALSE(PropertiesChanged(chart, cached));
    chart.upper = 10.0;
    EXPECT_TRUE(PropertiesChanged(chart, cached));  // Null to 10
    // The snapshot does not follow the chart, so it has to be taken again before the next
    // comparison.
    cached = cacheProperties(chart);
    EXPECT_FALSE(PropertiesChanged(chart, cached));  // 10 to 10
    chart.left = 500;
    EXPECT_FALSE(PropertiesChanged(chart, cached));  // a move only
    cached.Fontname = QStringLiteral("arial");
    EXPECT_TRUE(PropertiesChanged(chart, cached));  // texts case-sensitively
    // Undoes the altered font name, which would otherwise report a change by itself and hide the
    // ClassLimit case.
    cached = cacheProperties(chart);
    cached.ClassLimit = Variant();
    EXPECT_FALSE(PropertiesChanged(chart, cached));  // Empty equals 0
}
