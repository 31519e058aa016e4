/*
 * Paints a value chart into a kept bitmap and copies that bitmap to the chart's device context.
 * PaintChart compares the chart with the state remembered from the last completed paint and calls
 * Draw only if something that shapes the picture differs. Draw fills m_frame with limits, scale,
 * axes and the window of positions, lets LayoutAxes set the surface's transform, and then draws
 * grid, limits and mean line. drawValues comes last because it needs both the frame and the
 * transform; it steps through the window with NextValueRun, so that gaps interrupt the line.
 */
#include "statgraph/CValueChartPicture.h"

#include "platform/vb/Conversions.h"
#include "statgraph/DefineRes.h"
#include "statgraph/StatGraphIds.h"
#include "statsample/IOrderedSample.h"

#include <algorithm>
#include <limits>

namespace zarp::statgraph {

using vb::Variant;
using namespace PaintFunc;
using namespace colors;

namespace {
constexpr int32_t kGrey = rgb(128, 128, 128);


// A change between Empty, Null and a number counts, as does another number.
bool meanLineChanged(const Variant& now, const Variant& before)
{
    if (now.isEmpty() != before.isEmpty() || now.isNull() != before.isNull())
        return true;
    // Both variants agree on Empty and Null at this point, so testing one of them is enough before
    // both are read as numbers.
    return !now.isEmpty() && !now.isNull() && now.toDouble() != before.toDouble();
}

// Gives null when the chart has no ordered sample or its object does not implement the interface.
// The pointer is borrowed, so the sample must be kept alive elsewhere while it is used.
statsample::IOrderedSample* sampleOf(const CValueChart& chart)
{
    return qobject_cast<statsample::IOrderedSample*>(chart.OrderedSample().get());
}

// Takes chart coordinates, so the surface's transform must be set first; ToDevice raises an error
// otherwise.
void line(CStatGraphPicture& surface, const std::vector<WorldPoint>& points, int32_t color, std::optional<int32_t> width)
{
    surface.DrawPolylines(ToDevice(points, surface), nullptr, color, width);
}
}  // namespace

CValueChartPicture::CValueChartPicture() = default;

CValueChartPicture::~CValueChartPicture() = default;

// A redraw request stays pending until Draw has finished. A paint that ends early for lack of a
// sample, or because Begin fails, therefore does not lose the change that asked for it.
void CValueChartPicture::PaintChart(CValueChart& chart)
{
    m_watch.follow(chart);
    const Variant meanLine = chart.MeanLine();
    if (PropertiesChanged(chart, m_remembered.props) || chart.DisplayStart() != m_remembered.displayStart ||
        chart.DisplayLength() != m_remembered.displayLength || chart.Columns() != m_remembered.columns ||
        meanLineChanged(meanLine, m_remembered.meanLine) || chart.gaps() != m_remembered.gaps)
        m_watch.requestRedraw();
    const Variant left = chart.Left(), top = chart.Top();
    // A new position alone moves the target of the copy and does not request a redraw.
    if (differs(left, m_remembered.left) || differs(top, m_remembered.top))
        m_surface.SetPosition(left, top);

    auto* sample = sampleOf(chart);
    if (!sample || sample->Count() < 1)
        return;

    if (m_watch.redrawNeeded()) {
        if (!m_surface.Begin(chart.hdc(), left, top, chart.Width(), chart.Height()))
            return;
        Draw(chart);
        // Reached only when Draw did not throw, so a failed drawing is tried again at the next
        // paint.
        m_watch.redrawn();
        ++m_drawCount;
    }
    m_surface.Present();
    // Stored after the copy, so the next comparison is against the state that was last presented.
    m_remembered = Remembered{cacheProperties(chart), left, top, chart.DisplayStart(), chart.DisplayLength(), chart.Columns(), meanLine, chart.gaps()};
}

void CValueChartPicture::Draw(CValueChart& chart)
{
    // Starts from an empty frame, since limits are set only when present and labels are appended;
    // leftovers of the previous drawing would otherwise mix in.
    m_frame = Frame{};
    Frame& fr = m_frame;
    auto* sample = sampleOf(chart);

    // Font: only size and weight; the face stays the surface's.
    if (chart.FontSize > 0) {
        // Sizes above 32767 raise an overflow instead of reaching the surface.
        if (chart.FontSize > std::numeric_limits<int16_t>::max())
            throw vb::VbError::overflow();
        m_surface.SetFont(Variant::missing(), Variant(chart.FontSize), Variant(chart.fontBold));
    } else {
        // Without a font size of its own, a chart below 2000 in either direction gets size 8, a
        // larger one size 10, both bold.
        const bool small = number(chart.Width()) < 2000 || number(chart.Height()) < 2000;
        m_surface.SetFont(Variant::missing(), Variant(small ? 8 : 10), Variant(true));
    }
    m_surface.DrawRectangle(0, 0, Variant(m_surface.PixelWidth()), Variant(m_surface.PixelHeight()), kWhite, kWhite);

    const Variant lower = chart.LSpecLimit(), upper = chart.USpecLimit();
    if (!lower.isNull())
        fr.lower = lower.toDouble();
    if (!upper.isNull())
        fr.upper = upper.toDouble();
    // One limit is enough to show limits; the missing one is skipped wherever limits are drawn.
    fr.limitsShown = chart.ShowSpecLimits().toBool() && (fr.lower || fr.upper);

    const Variant scales = chart.Scales();
    if (!scales.isArray() || scales.array().size() < 1)
        throw vb::VbError::typeMismatch();
    // The first and last entries become the ends of the vertical scale, so the array has to be in
    // order.
    const auto& scaleValues = scales.array().values();
    fr.scaleLow = scaleValues.front().toDouble();
    fr.scaleHigh = scaleValues.back().toDouble();

    const int32_t A = LabelAnchor(chart.hdc());
    // Measures with the surface's current font, which is why the font is chosen before labels are
    // made. Extent is the label's size along its axis: the height here, replaced by the width for
    // the bottom axis.
    auto makeLabel = [&](const QString& text, double value, int32_t direction, int32_t color) {
        AxisLabel l;
        l.Text = text;
        l.Value = value;
        m_surface.MeasureText(text, l.Width, l.Height);
        l.Direction = direction;
        l.Anchor = A;
        l.Extent = l.Height;
        l.TextColor = color;
        l.BackColor = -1;
        return l;
    };

    ChartAxis& leftAxis = fr.left;
    for (const Variant& s : scaleValues)
        leftAxis.Labels.push_back(makeLabel(s.toString(), s.toDouble(), 2, kBlack));
    AssignLabelLevels(leftAxis.Labels);
    leftAxis.Shown = leftAxis.Labelled = true;
    leftAxis.Min = fr.scaleLow;
    leftAxis.Max = fr.scaleHigh;

    ChartAxis& rightAxis = fr.right;
    // A Null mean line asks for the sample's own mean, marked on the right axis. A number is drawn
    // as a line without a mark, and Empty gives no line.
    const bool meanMark = chart.MeanLine().isNull();
    if (fr.limitsShown) {
        if (fr.lower) {
            AxisLabel l = makeLabel(DefineRes(0), *fr.lower, 0, kRed);
            l.Width = rnd(1.1 * l.Width);
            // The overhang lets a label stick out past the end of the axis by that many pixels
            // before FitAxisRange widens the range for it.
            l.OverhangBefore = l.OverhangAfter = 50;
            rightAxis.Labels.push_back(l);
        }
        if (fr.upper) {
            AxisLabel l = makeLabel(DefineRes(1), *fr.upper, 0, kRed);
            l.OverhangBefore = l.OverhangAfter = 200;
            rightAxis.Labels.push_back(l);
        }
    }
    if (meanMark) {
        AxisLabel l = makeLabel(QStringLiteral("x"), sample->Mean(), 0, kBlack);
        l.OverhangBefore = l.OverhangAfter = 200;
        rightAxis.Labels.push_back(l);
    }
    if (fr.limitsShown || meanMark) {
        // Limit and mean labels have level 0 only, so LabelLevel cannot thin them out: they are
        // placed even where they overlap.
        ResetLabelLevels(rightAxis.Labels);
        rightAxis.Shown = rightAxis.Labelled = true;
        rightAxis.Min = fr.scaleLow;
        rightAxis.Max = fr.scaleHigh;
    }

    // The window of positions.
    const int32_t count = sample->Count();
    const std::vector<CValueChart::Gap>& gaps = chart.gaps();
    // Gaps take up positions too: 10 values with gaps at 3 and 5 make 12 positions. A last gap at
    // 20 stretches the same chart to 20. Reading the last entry relies on the gaps being in
    // ascending order.
    fr.N = gaps.empty() ? count : std::max(gaps.back().position, count + int32_t(gaps.size()));
    fr.L = chart.DisplayLength() == 0 || chart.DisplayLength() > fr.N ? fr.N : chart.DisplayLength();
    // With a start given, the window is cut at the last position: start 45 and length 10 of 50
    // positions leave 6. Without one, the window shows the end of the recording, here positions 41
    // to 50.
    if (chart.DisplayStart() > 0) {
        fr.a = chart.DisplayStart();
        if (fr.a + fr.L - 1 > fr.N)
            fr.L = std::max(0, fr.N - fr.a + 1);
    } else {
        fr.a = fr.L == 0 ? 1 : fr.N - fr.L + 1;
    }
    // Without a column count the width decides, with at least one column; a width of 7200 gives
    // 20.
    fr.C = chart.Columns() != 0 ? chart.Columns() : std::max(1, int32_t(std::floor(number(chart.Width()) * 4 / 1440)));
    if (fr.L <= 2) {
        fr.s = 1;
    } else {
        // The rounded step may be too small to cover the window, and is then raised by one. For 25
        // positions in 10 columns, 2.4 becomes 2, which reaches only 21 positions, so the step is
        // 3. It also lifts a step rounded to 0.
        fr.s = rnd(double(fr.L - 1) / fr.C);
        if (fr.C * fr.s + 1 < fr.L)
            ++fr.s;
    }
    const int32_t a = fr.a, end = fr.a + fr.C * fr.s;

    ChartAxis& bottomAxis = fr.bottom;
    for (int32_t i = 0; i <= fr.C; ++i) {
        const int32_t p = a + i * fr.s;
        AxisLabel l = makeLabel(QString::number(p), p, 3, kBlack);
        // Half the width as anchor centres the number on its position. It is taken before the
        // width is enlarged, which only adds room.
        l.Anchor = rnd(l.Width / 2.0);
        l.Extent = l.Width;
        l.Width = rnd(1.1 * l.Width);
        bottomAxis.Labels.push_back(l);
    }
    AssignLabelLevels(bottomAxis.Labels);
    bottomAxis.Shown = bottomAxis.Labelled = true;
    bottomAxis.Min = a;
    bottomAxis.Max = end;

    ChartAxis unused;
    // Must run before anything is drawn in chart coordinates: it sets the transform and marks the
    // labels it placed as Drawn. Spacing 0 lets it derive the label distance from the font.
    LayoutAxes(m_surface, leftAxis, unused, rightAxis, bottomAxis, 0, 0);

    // Grid, frame, limits and centre line.
    for (const AxisLabel& l : leftAxis.Labels)
        if (l.Drawn)
            line(m_surface, {{double(a), l.Value}, {double(end), l.Value}}, kGrey, 1);
    // Vertical lines are drawn for every division, even where the number was left out for lack of
    // room; horizontal ones only where a label stands.
    for (const AxisLabel& l : bottomAxis.Labels)
        line(m_surface, {{l.Value, fr.scaleLow}, {l.Value, fr.scaleHigh}}, kGrey, 1);
    line(m_surface, {{double(a), fr.scaleHigh}, {double(end), fr.scaleHigh}, {double(end), fr.scaleLow}, {double(a), fr.scaleLow}, {double(a), fr.scaleHigh}},
         kGrey, 1);
    if (fr.limitsShown) {
        for (const auto& limit : {fr.lower, fr.upper})
            if (limit)
                line(m_surface, {{double(a), *limit}, {double(end), *limit}}, kRed, 1);
    }
    const Variant meanLine = chart.MeanLine();
    if (!meanLine.isEmpty()) {
        const double m = meanMark ? sample->Mean() : meanLine.toDouble();
        line(m_surface, {{double(a), m}, {double(end), m}}, meanMark ? kBlue : kBlack, std::nullopt);
        // The bar over the mark makes it read as the mean symbol. The mark is
        // the right axis's last label; a given line has no mark, and without
        // shown limits the axis has no label at all.
        if (meanMark) {
            const AxisLabel& x = rightAxis.Labels.back();
            // Left and Top are filled in only when the label was placed.
            if (x.Drawn)
                m_surface.DrawPolylines({{x.Left, x.Top}, {x.Left + x.Width, x.Top}}, nullptr, x.TextColor);
        }
    }
    drawValues(chart);
}

// Walks the window run by run. A lone value has no neighbour to connect to and becomes a cross;
// longer runs become a line drawn twice, first blue, then red with the limit band clipped away.
void CValueChartPicture::drawValues(CValueChart& chart)
{
    const Frame& fr = m_frame;
    auto* sample = sampleOf(chart);
    const int32_t n = sample->Count();
    const int32_t W = m_surface.PixelWidth(), H = m_surface.PixelHeight();
    // Only the parts of a line outside this band turn red; the limits bound
    // it whether they are shown or not.
    const double bandTop = fr.upper.value_or(fr.scaleHigh);
    const double bandBottom = fr.lower.value_or(fr.scaleLow);

    int32_t pos = fr.a;
    while (pos < fr.a + fr.L) {
        int32_t index = 0, run = 0;
        // Moves pos past gaps before the run starts, so pos is the position of the value at index
        // when the call returns.
        NextValueRun(pos, chart.gaps(), fr.a + fr.L - pos, n, index, run);
        if (run <= 0)
            break;
        if (run == 1) {
            const double v = sample->Item(index).toDouble();
            // A value exactly on a limit still counts as inside.
            const bool outside = fr.limitsShown && ((fr.lower && v < *fr.lower) || (fr.upper && v > *fr.upper));
            DrawCrosses({{double(pos), v}}, m_surface, outside ? kRed : kBlue, 0);
        } else {
            std::vector<WorldPoint> points;
            for (int32_t k = 0; k < run; ++k)
                points.push_back({double(pos + k), sample->Item(index + k).toDouble()});
            const std::vector<DevicePoint> device = ToDevice(points, m_surface);
            m_surface.DrawPolylines(device, nullptr, kBlue, chart.GrafWidth);
            // A band reaching beyond the surface is cut to it: a clip
            // rectangle starting above the top would be refused and leave
            // the whole line red.
            const int32_t y0 = std::clamp(ToDevice(WorldPoint{0, bandTop}, m_surface).y, 0, H);
            const int32_t y1 = std::clamp(ToDevice(WorldPoint{0, bandBottom}, m_surface).y, 0, H);
            m_surface.Clip(0, y0, W, y1 - y0, 0);
            m_surface.DrawPolylines(device, nullptr, kRed, chart.GrafWidth);
            // Opens the whole surface again, so that the next run's blue line is not clipped.
            m_surface.Clip(0, 0, W, H, 1);
        }
        pos += run;
    }
}

// Each gap at or before the position shifts the sample index back by one. With gaps at 3 and 5 and
// 10 values, position 3 moves on to 4, index 2, and the run is 1 because the gap at 5 stops it.
// The next call, from 5, gives position 6 and index 3. The gaps must be in ascending order.
void CValueChartPicture::NextValueRun(int32_t& position, const std::vector<CValueChart::Gap>& gaps, int32_t left, int32_t n, int32_t& index,
                                      int32_t& run)
{
    const int32_t start = position;
    index = 0;
    run = 0;
    if (position <= 0 || left <= 0 || n <= 0)
        return;
    if (gaps.empty()) {
        if (position > n)
            return;
        index = position - 1;
        run = n - position + 1;
    } else {
        int32_t walked = 0;
        std::optional<int32_t> stopper;
        for (const CValueChart::Gap& g : gaps) {
            if (g.position > position) {
                stopper = g.position;
                break;
            }
            // Stepping over a gap can land on the following one, which the next turn of the loop
            // then skips as well.
            if (g.position == position)
                ++position;
            ++walked;
        }
        index = position - walked - 1;
        // The values are used up; what remains of the window holds none.
        if (index >= n) {
            run = 0;
            return;
        }
        run = n - index;
        if (stopper && *stopper - position < run)
            run = *stopper - position;
    }
    // Skipped gaps count against the window too. If they fill it, the run becomes 0 or negative,
    // which ends the caller's loop.
    if (position + run > start + left)
        run = start + left - position;
}

}  // namespace zarp::statgraph
