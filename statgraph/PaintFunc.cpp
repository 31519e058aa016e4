/*
 * Holds the geometry the chart painters share: mapping chart values to pixels, laying out labelled
 * axes, drawing crosses and detecting changed properties. LayoutAxes is the centre. It reserves a
 * strip for each shown axis, joins opposite axes with combine, widens their ranges with
 * FitAxisRange until the labels fit, and sets the surface's transform. Only then can labelAxis
 * turn label values into pixels and place those that LabelLevel selects. ToDevice relies on that
 * transform, so drawing in chart coordinates has to follow the layout.
 */
#include "statgraph/PaintFunc.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/vb/Conversions.h"
#include "statgraph/IStatGraph.h"

#include <QFontMetrics>

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>
#include <limits>

namespace zarp::statgraph::PaintFunc {

using vb::Variant;

namespace {
// FitAxisRange moves one end outwards per change and starts over; the
// passes are capped in case rounding keeps moving it.
constexpr int kMaxFitPasses = 1000;
// The refinement factor of FitAxisRange doubles at most this often.
constexpr int kMaxRefinements = 40;

// Stays in double because the refined pixel counts in FitAxisRange can exceed 32 bits.
double rndD(double v) { return vb::roundHalfEven(v); }
}  // namespace

void SetTransform(CStatGraphPicture& surface, double originX, double originY, double spanX, double spanY)
{
    surface.transform() = ChartTransform{originX, originY, spanX, spanY, true};
}

// The origin is the top left corner and y is flipped, since device rows count downwards. The spans
// reach to the last pixel, hence the minus one: on 101 pixels with origin 0 and span 10, x = 5
// lands on pixel 50.
DevicePoint ToDevice(WorldPoint p, const CStatGraphPicture& surface)
{
    const ChartTransform& t = surface.transform();
    if (!t.set || t.SpanX == 0 || t.SpanY == 0)
        throw vb::VbError(11, QStringLiteral("Division by zero"));
    const int32_t w = surface.PixelWidth(), h = surface.PixelHeight();
    return {rnd((p.x - t.OriginX) * (w - 1) / t.SpanX), rnd((t.OriginY - p.y) / t.SpanY * (h - 1))};
}

std::vector<DevicePoint> ToDevice(const std::vector<WorldPoint>& points, const CStatGraphPicture& surface)
{
    std::vector<DevicePoint> out;
    out.reserve(points.size());
    for (const WorldPoint& p : points)
        out.push_back(ToDevice(p, surface));
    return out;
}

void ResetLabelLevels(std::vector<AxisLabel>& labels)
{
    for (AxisLabel& l : labels)
        l.Levels = {0};
}

// Level 0 holds all labels, and each further level a sparser choice. With 11 labels, levels 1 to 4
// take every 2nd, 3rd, 4th and 5th, and level 5 only the first and last. LabelLevel goes up these
// levels until the labels have room.
void AssignLabelLevels(std::vector<AxisLabel>& labels)
{
    ResetLabelLevels(labels);
    const int n = int(labels.size());
    if (n <= 2)
        return;
    int b = 2;
    // The condition keeps at least three labels on each of these levels.
    for (; 2 * b + 1 <= n; ++b) {
        for (int i = 0; i < n; i += b)
            labels[size_t(i)].Levels.push_back(b - 1);
    }
    labels.front().Levels.push_back(b - 1);
    labels.back().Levels.push_back(b - 1);
}

// Returns the first level whose labels keep the spacing. The points must be parallel to the axis's
// labels, as they are looked up by the same index.
int32_t LabelLevel(const ChartAxis& axis, int32_t spacing, const std::vector<DevicePoint>& points)
{
    try {
        for (int32_t level = 0;; ++level) {
            std::vector<std::pair<int64_t, int64_t>> spans;  // start, end
            for (size_t i = 0; i < axis.Labels.size(); ++i) {
                const AxisLabel& l = axis.Labels[i];
                if (std::find(l.Levels.begin(), l.Levels.end(), level) == l.Levels.end())
                    continue;
                const DevicePoint& p = points.at(i);
                // Odd directions are measured along x, even ones along y. The formulas match the
                // places LayoutAxes gives the labels, so the test holds for what is drawn.
                const int64_t start = (l.Direction % 2 != 0) ? int64_t(p.x) - l.Anchor + 1 : int64_t(p.y) + l.Anchor - l.Extent;
                spans.emplace_back(start, start + l.Extent);
            }
            // No label has this level, so the sparsest one before it is used even though its
            // labels are too close.
            if (spans.empty())
                return std::max(0, level - 1);
            // Device positions can run against the order of the labels, as on a vertical axis,
            // while the test below compares neighbours.
            std::sort(spans.begin(), spans.end());
            bool free = true;
            // With spacing 3, spans 0 to 20 and 22 to 42 collide, because 22 - 3 is less than 20.
            for (size_t i = 1; i < spans.size() && free; ++i)
                free = spans[i].first - spacing >= spans[i - 1].second;
            if (free)
                return level;
        }
    } catch (const std::exception&) {
        return 0;
    }
}

// Widens the axis range until each label, drawn at its value, stays within the given pixels plus
// its overhang. Min and Max are written only at the end, so a false result leaves the axis as it
// was.
bool FitAxisRange(ChartAxis& axis, int32_t length)
{
    const double a = length;
    if (length <= 0 || axis.Min == axis.Max)
        return false;
    // The strictest bounds of all labels on the pixel a label's value may fall on. If they exclude
    // each other or miss the axis, the function gives up before searching.
    int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t highest = std::numeric_limits<int64_t>::max();
    for (const AxisLabel& l : axis.Labels) {
        lowest = std::max<int64_t>(lowest, int64_t(l.Anchor) - l.OverhangBefore - 1);
        highest = std::min<int64_t>(highest, int64_t(length - 1) + l.Anchor + l.OverhangAfter - l.Extent);
    }
    if (!axis.Labels.empty() && (lowest > highest || lowest >= length || highest < 0))
        return false;

    double l = axis.Min, m = axis.Max;
    for (const AxisLabel& lab : axis.Labels) {
        const double v = lab.Value;
        // The range first grows to include each label's value. An axis whose Min is above its Max
        // keeps its direction.
        if (l < m) {
            l = std::min(l, v);
            m = std::max(m, v);
        } else {
            l = std::max(l, v);
            m = std::min(m, v);
        }
    }

    for (int pass = 0; pass < kMaxFitPasses; ++pass) {
        bool changed = false;
        // Corrects the first label that sticks out and then starts over, because moving an end
        // shifts the other labels too.
        for (const AxisLabel& lab : axis.Labels) {
            const double v = lab.Value;
            const double u = (v - l) / (m - l);
            const double p = rndD(u * (a - 1));
            // The target is the pixel closest to the present one at which the label no longer
            // sticks out.
            double t = p;
            if (p - lab.Anchor + 1 < -lab.OverhangBefore)
                t = lab.Anchor - 1 - lab.OverhangBefore;
            if (p + lab.Extent - lab.Anchor > (a - 1) + lab.OverhangAfter)
                t = (a - 1) + lab.OverhangAfter - lab.Extent + lab.Anchor;
            if (t == p)
                continue;

            double e = 1;
            // A value close to an end but not on it can round onto the end pixel. The pixel count
            // is doubled until it falls clear of that pixel; a value on the end itself never
            // would, hence the tolerance.
            if (std::fabs(v - l) > 1e-13)
                for (int i = 0; i < kMaxRefinements && rndD(u * (a * e - 1)) == 0; ++i)
                    e *= 2;
            if (std::fabs(v - m) > 1e-13)
                for (int i = 0; i < kMaxRefinements && rndD(u * (a * e - 1)) == a * e - 1; ++i)
                    e *= 2;
            const double F = a * e - 1;
            const double T = t * e;
            double nl = l, nm = m;
            // A label on one end is moved inwards by shifting that end outwards. With range 0 to
            // 10 on 101 pixels, a label at 10 that must sit on pixel 95 gives a new maximum of 10
            // * 100 / 95, about 10.53.
            if (v == m) {
                nm = l + (m - l) * F / T;
            } else if (v == l) {
                nl = m - (m - l) * F / (F - T);
            } else {
                // Chart units per pixel on either side of the label once it sits on its target.
                // The larger of the two becomes the scale for the whole axis, so the range grows
                // and cuts nothing off.
                const double J = std::fabs(v - l) / T;
                const double K = std::fabs(m - v) / (F - T);
                if (K < J)
                    nm = l + (v - l) * F / T;
                else
                    nl = m - (m - v) * F / (F - T);
            }
            // A target on the first or last pixel cannot be reached by
            // moving the other end: no range fits.
            if (!std::isfinite(nl) || !std::isfinite(nm) || nl == nm)
                return false;
            l = nl;
            m = nm;
            changed = true;
            break;
        }
        if (!changed)
            break;
    }
    // After the last pass allowed, the range reached so far is kept.
    axis.Min = l;
    axis.Max = m;
    return true;
}

namespace {
// Room an axis needs at its edge: its largest label plus the positive gaps, or nothing when it is
// not shown.
int32_t strip(const ChartAxis& axis, bool widths)
{
    if (!axis.Shown)
        return 0;
    int32_t size = 0;
    for (const AxisLabel& l : axis.Labels)
        size = std::max(size, widths ? l.Width : l.Height);
    if (axis.InnerGap > 0)
        size += axis.InnerGap;
    if (axis.OuterGap > 0)
        size += axis.OuterGap;
    return size;
}

// The labels of two opposite axes as one axis, for fitting the range.
std::optional<ChartAxis> combine(const ChartAxis& first, const ChartAxis& second)
{
    ChartAxis c;
    bool anyShown = false;
    for (const ChartAxis* a : {&first, &second}) {
        if (!a->Shown)
            continue;
        c.Labels.insert(c.Labels.end(), a->Labels.begin(), a->Labels.end());
        // The first shown axis sets the range and the second can only widen it, so opposite axes
        // share one scale.
        c.Min = anyShown ? std::min(c.Min, a->Min) : a->Min;
        c.Max = anyShown ? std::max(c.Max, a->Max) : a->Max;
        anyShown = true;
    }
    if (c.Labels.empty())
        return std::nullopt;
    return c;
}

// Places the labels of one level only and marks them Drawn; the others keep their place fields
// untouched. The points in "at" must match the labels by index.
void labelAxis(CStatGraphPicture& surface, ChartAxis& axis, int32_t spacing, const std::vector<WorldPoint>& at,
               const std::function<void(AxisLabel&, DevicePoint)>& place)
{
    const std::vector<DevicePoint> points = ToDevice(at, surface);
    const int32_t level = LabelLevel(axis, spacing, points);
    for (size_t i = 0; i < axis.Labels.size(); ++i) {
        AxisLabel& l = axis.Labels[i];
        if (std::find(l.Levels.begin(), l.Levels.end(), level) == l.Levels.end())
            continue;
        place(l, points[i]);
        l.Drawn = true;
    }
}
}  // namespace

bool LayoutAxes(CStatGraphPicture& surface, ChartAxis& left, ChartAxis& top, ChartAxis& right, ChartAxis& bottom, int32_t spacingX, int32_t spacingY)
{
    const int32_t W = surface.PixelWidth(), H = surface.PixelHeight();
    // Default distances come from the current font: the width of an "x" between columns, half its
    // height between rows.
    if (spacingX < 1 || spacingY < 1) {
        int32_t xw = 0, xh = 0;
        surface.MeasureText(QStringLiteral("x"), xw, xh);
        if (spacingX < 1)
            spacingX = xw;
        if (spacingY < 1)
            spacingY = rnd(xh / 2.0);
    }
    const int32_t leftW = strip(left, true), rightW = strip(right, true);
    const int32_t topH = strip(top, false), bottomH = strip(bottom, false);

    std::optional<ChartAxis> vertical = combine(left, right);
    std::optional<ChartAxis> horizontal = combine(top, bottom);
    // Only the pixels between the opposite strips are available to the range. If the fit fails,
    // the labels of that direction are left out, but the transform is still set from the unfitted
    // range.
    const bool vFit = vertical && FitAxisRange(*vertical, H - topH - bottomH);
    const bool hFit = horizontal && FitAxisRange(*horizontal, W - leftW - rightW);

    // Stands in for a direction that has no shown labels.
    double xMin = 0, xRange = 1, yMax = 1, yRange = 1;
    if (horizontal) {
        xMin = horizontal->Min;
        xRange = horizontal->Max - horizontal->Min;
    }
    if (vertical) {
        yMax = vertical->Max;
        yRange = vertical->Max - vertical->Min;
    }

    if (leftW + rightW >= W || topH + bottomH >= H) {
        // The strips leave no room for the chart. A unit transform is set all the same, so that
        // later calls of ToDevice do not raise an error.
        SetTransform(surface, 0, 1, 1, 1);
        return false;
    }
    // Stretches the range over the whole surface so that it fills just the part between the
    // strips. With 500 pixels, strips of 50 on both sides and a range of 0 to 40, the span is 50
    // and the origin -5, which puts 0 on pixel 50.
    const double spanX = xRange * W / (W - leftW - rightW);
    const double spanY = yRange * H / (H - topH - bottomH);
    const double originY = yMax + topH * spanY / H;
    const double originX = xMin - leftW * spanX / W;
    SetTransform(surface, originX, originY, spanX, spanY);

    auto valuesAt = [](const ChartAxis& axis, auto makePoint) {
        std::vector<WorldPoint> at;
        for (const AxisLabel& l : axis.Labels)
            at.push_back(makePoint(l.Value));
        return at;
    };
    auto draw = [&](AxisLabel& l, int32_t x, int32_t align) {
        surface.DrawLabel(l.Text, x, l.Top, l.TextColor, l.BackColor, align);
    };
    if (vFit) {
        if (left.Shown && left.Labelled) {
            labelAxis(surface, left, spacingY, valuesAt(left, [&](double v) { return WorldPoint{originX, v}; }), [&](AxisLabel& l, DevicePoint p) {
                l.Top = p.y + l.Anchor - l.Extent;
                // Labels left of the chart line up at their right edge, so the edge is passed for
                // drawing while Left keeps the true start.
                const int32_t edge = p.x + leftW - left.InnerGap;
                l.Left = edge - l.Width;
                draw(l, edge, 1);
            });
        }
        if (right.Shown && right.Labelled) {
            labelAxis(surface, right, spacingY, valuesAt(right, [&](double v) { return WorldPoint{originX + spanX, v}; }),
                      [&](AxisLabel& l, DevicePoint p) {
                          l.Top = p.y + l.Anchor - l.Extent;
                          l.Left = p.x - rightW + right.InnerGap;
                          draw(l, l.Left, 0);
                      });
        }
    }
    if (hFit) {
        if (bottom.Shown && bottom.Labelled) {
            labelAxis(surface, bottom, spacingX, valuesAt(bottom, [&](double v) { return WorldPoint{v, originY - spanY}; }),
                      [&](AxisLabel& l, DevicePoint p) {
                          l.Left = p.x - l.Anchor + 1;
                          l.Top = p.y - bottomH + bottom.InnerGap;
                          draw(l, l.Left, 0);
                      });
        }
        if (top.Shown && top.Labelled) {
            labelAxis(surface, top, spacingX, valuesAt(top, [&](double v) { return WorldPoint{v, originY}; }), [&](AxisLabel& l, DevicePoint p) {
                l.Left = p.x - l.Anchor + 1;
                l.Top = p.y + top.OuterGap;
                draw(l, l.Left, 0);
            });
        }
    }
    return true;
}

void TickLength(int32_t& tickX, int32_t& tickY, const CStatGraphPicture& surface)
{
    // A twentieth of an inch in each direction: 5 pixels at 96 dpi.
    tickX = rnd(surface.DpiX() / 20.0);
    tickY = rnd(surface.DpiY() / 20.0);
}

// Draws four arms from each centre as separate two-point lines. This gives eight vertices per
// point, and counts holds a 2 for each arm.
void DrawCrosses(const std::vector<WorldPoint>& points, CStatGraphPicture& surface, int32_t color, int32_t width)
{
    const std::vector<DevicePoint> at = ToDevice(points, surface);
    int32_t tx = 0, ty = 0;
    TickLength(tx, ty, surface);
    std::vector<DevicePoint> lines;
    for (const DevicePoint& p : at) {
        for (const DevicePoint& end : {DevicePoint{p.x + tx, p.y + ty}, DevicePoint{p.x + tx, p.y - ty}, DevicePoint{p.x - tx, p.y + ty},
                                       DevicePoint{p.x - tx, p.y - ty}}) {
            lines.push_back(p);
            lines.push_back(end);
        }
    }
    const std::vector<int32_t> counts(lines.size() / 2, 2);
    surface.DrawPolylines(lines, &counts, color, width);
}

// Compares settings loosely, so that the same value in another type is not taken for a change.
bool differs(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return false;  // a comparison with Null is Null, which is no change
    const bool aText = a.isString(), bText = b.isString();
    if (a.isEmpty() && b.isEmpty())
        return false;
    // Text and Empty are compared as texts here. Past this point, if exactly one side is text, the
    // other is neither text nor Empty.
    if ((aText || a.isEmpty()) && (bText || b.isEmpty()))
        return a.toString() != b.toString();
    if (aText != bText) {
        // A number against a text compares by value when the text is a number.
        const auto n = vb::parseLocaleNumber(aText ? a.toString() : b.toString());
        if (!n)
            return true;
        return *n != (aText ? b.toDouble() : a.toDouble());
    }
    try {
        return a.toDouble() != b.toDouble();
    } catch (const vb::VbError&) {
        // For values that cannot be read as numbers, the variant's own comparison decides.
        return !(a == b);
    }
}

namespace {
// For a limit, Null means there is none, so a switch between Null and a value has to count.
// differs alone would report no change.
bool limitChanged(const Variant& now, const Variant& cached)
{
    if (now.isNull() != cached.isNull())
        return true;
    return !now.isNull() && differs(now, cached);
}
}  // namespace

// The order of the values must follow the fields of the struct, and PropertiesChanged has to
// compare the same set; a property left out there would not trigger a redraw.
CachedChartProperties cacheProperties(const IStatGraph& chart)
{
    return {chart.hdc(),  chart.Fontname(),   chart.USpecLimit(), chart.LSpecLimit(),    chart.Width(),
            chart.Height(), chart.ClassLimit(), chart.ScaleMarks(), chart.ShowSpecLimits()};
}

bool PropertiesChanged(const IStatGraph& chart, const CachedChartProperties& c)
{
    return chart.hdc() != c.hdc || differs(chart.Fontname(), c.Fontname) || limitChanged(chart.USpecLimit(), c.USpecLimit) ||
           limitChanged(chart.LSpecLimit(), c.LSpecLimit) || differs(chart.Width(), c.Width) || differs(chart.Height(), c.Height) ||
           differs(chart.ClassLimit(), c.ClassLimit) || differs(chart.ScaleMarks(), c.ScaleMarks) || differs(chart.ShowSpecLimits(), c.ShowSpecLimits);
}

// Distance from the value's pixel down to the label's bottom. Half the ascent plus the descent
// centres the digits on the value: ascent 12 and descent 3 give 9, so a label 15 high starts 6
// pixels above it. Without a device context it is 0.
int32_t LabelAnchor(int32_t hdc)
{
    const auto dc = gdi::deviceContext(hdc);
    if (!dc)
        return 0;
    const QFontMetrics fm(gdi::fontAtDpi(dc->font, dc->dpiY));
    return vb::CLng(fm.ascent() / 2.0 + fm.descent());
}

}  // namespace zarp::statgraph::PaintFunc
