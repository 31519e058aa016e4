/*
 * Paints the histogram in two stages: a paint call first decides whether the kept bitmap still
 * fits, then redraws it if needed and copies it out. The drawing pass reads the chart into a fresh
 * frame, derives class totals and the normal curve, fixes the top of the frequency scale, builds
 * the label bands and lays them out. The layout sets the transform on the surface, so plot content
 * can only be drawn after it. The frame carries the results from this pass to the plot drawing
 * methods.
 */
#include "statgraph/CHistogramPicture.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CHistogram.h"
#include "statgraph/DefineRes.h"
#include "statgraph/StatFunc.h"
#include "statgraph/StatGraphIds.h"
#include "statgraph/TechScaleFunc.h"
#include "statsample/IBoundaries.h"
#include "statsample/IOrderedSample.h"

#include <cmath>

namespace zarp::statgraph {

using vb::Variant;
using namespace PaintFunc;

namespace {
constexpr double kPi = 3.14159265358979;
// An empty look value counts as 0: frequency axis vertical, flat bars, no backplane.
int lookValue(const Variant& v) { return v.isEmpty() ? 0 : int(v.toLong()); }
}  // namespace

CHistogramPicture::CHistogramPicture() = default;

CHistogramPicture::~CHistogramPicture() = default;

void CHistogramPicture::PaintChart(CHistogram& chart)
{
    // Must come before the comparisons, so that the watch is tied to this chart when a redraw is
    // requested or queried.
    m_watch.follow(chart);
    const Variant orientation = chart.Orientation(), appearance = chart.Appearance(), backplane = chart.BackplaneStyle();
    if (PropertiesChanged(chart, m_remembered.props) || differs(orientation, m_remembered.orientation) ||
        differs(appearance, m_remembered.appearance) || differs(backplane, m_remembered.backplaneStyle))
        m_watch.requestRedraw();
    // A move alone only repositions the surface; it does not request a redraw, so the kept bitmap
    // is reused.
    const Variant left = chart.Left(), top = chart.Top();
    if (differs(left, m_remembered.left) || differs(top, m_remembered.top))
        m_surface.SetPosition(left, top);

    // Two boundaries are the least that enclose a class. Without them, or without values, nothing
    // is copied and the remembered state stays as it was, so the differences are found again at
    // the next paint.
    auto* sample = qobject_cast<statsample::IOrderedSample*>(chart.OrderedSample().get());
    auto* bounds = qobject_cast<statsample::IBoundaries*>(chart.Boundaries().get());
    if (!sample || !bounds || bounds->Count() <= 1 || sample->Count() == 0)
        return;

    // The request is cleared only after drawing has finished. If the surface cannot begin or
    // drawing throws, it stays pending and the next paint tries again.
    if (m_watch.redrawNeeded()) {
        if (!m_surface.Begin(chart.hdc(), left, top, chart.Width(), chart.Height()))
            return;
        DrawHistogram(chart);
        m_watch.redrawn();
        ++m_drawCount;
    }
    m_surface.Present();
    m_remembered = Remembered{cacheProperties(chart), left, top, orientation, appearance, backplane};
}

void CHistogramPicture::DrawHistogram(CHistogram& chart)
{
    m_frame = Frame{};
    Frame& fr = m_frame;
    fr.orientation = lookValue(chart.Orientation());
    fr.appearance = lookValue(chart.Appearance());
    fr.backplaneStyle = lookValue(chart.BackplaneStyle());
    const double widthTw = number(chart.Width()), heightTw = number(chart.Height());
    const int32_t W = m_surface.PixelWidth(), H = m_surface.PixelHeight();

    m_surface.SetFont(Variant::missing(), Variant(widthTw < 4000 || heightTw < 3000 ? 8 : 12));
    m_surface.DrawRectangle(0, 0, Variant(W), Variant(H), rgb(255, 255, 255), rgb(255, 255, 255));

    // Class statistics.
    const Variant scales = chart.Scales();
    // The first and last scale values become the ends S0 and S1 of the value axis, so fewer than
    // two cannot form a scale.
    if (!scales.isArray() || scales.array().size() < 2)
        throw vb::VbError::typeMismatch();
    const auto& scaleValues = scales.array().values();
    fr.S0 = scaleValues.front().toDouble();
    fr.S1 = scaleValues.back().toDouble();
    auto* bounds = qobject_cast<statsample::IBoundaries*>(chart.Boundaries().get());
    const int32_t boundaryCount = bounds->Count();
    for (int32_t i = 0; i < boundaryCount; ++i)
        fr.b.push_back(bounds->Value(Variant(i)).toDouble());
    const Variant freqs = chart.Frequencies();
    // The frequencies may lag behind changed boundaries: only classes that
    // have both boundaries are counted.
    const size_t k = std::min(size_t(freqs.array().size()), fr.b.size() - 1);
    // N counts all classes, C only those starting at or before S1, and Fmax looks only at classes
    // that touch the scale. A is the total bar area, used to scale the density to the bars.
    // Boundaries 0, 2, 5 with frequencies 3 and 4 give N = 7 and A = 3*2 + 4*3 = 18; on a scale
    // from 0 to 1, C and Fmax are both 3.
    for (size_t i = 0; i < k; ++i) {
        const int32_t f = freqs.array().values()[i].toLong();
        fr.f.push_back(f);
        if (f > fr.Fmax && fr.b[i] <= fr.S1 && fr.b[i + 1] >= fr.S0)
            fr.Fmax = f;
        if (fr.b[i] <= fr.S1)
            fr.C += f;
        fr.N += f;
        fr.A += f * (fr.b[i + 1] - fr.b[i]);
    }

    // Normal curve.
    auto* sample = qobject_cast<statsample::IOrderedSample*>(chart.OrderedSample().get());
    fr.n = sample->Count();
    double P = 0, Q = 0;
    if (fr.n > 1) {
        fr.stdDev = sample->StdDev();
        if (fr.stdDev > 0) {
            fr.curves = true;
            fr.mean = sample->Mean();
            // The density is highest at the mean, or at the scale end nearest to it when the mean
            // lies outside, so P is the highest density value on the scale. The inner max keeps
            // the clamp's bounds in order. Q is the cumulative curve at S1, its highest point.
            const double c = std::clamp(fr.mean, fr.S0, std::max(fr.S0, fr.S1));
            P = fr.A * std::exp(-std::pow((c - fr.mean) / fr.stdDev, 2) / 2) / (std::sqrt(2 * kPi) * fr.stdDev);
            Q = fr.N * StatFunc::Phi(fr.mean, fr.stdDev, fr.S1);
        }
    }
    // The top must hold whatever the backplane shows: the cumulative styles need room for C, which
    // is at least as high as a single bar. Without a usable deviation the curves drop out of the
    // comparison.
    switch (fr.backplaneStyle) {
    case 1: fr.T = fr.curves ? std::max(fr.Fmax, P) : fr.Fmax; break;
    case 2: fr.T = fr.curves ? std::max(fr.C, Q) : fr.C; break;
    case 3: fr.T = fr.curves ? std::max({fr.C, P, Q}) : fr.C; break;
    default: fr.T = fr.Fmax; break;
    }
    const double Ti = std::ceil(fr.T);

    // Frequency scale.
    int32_t L = rnd((fr.orientation == 0 ? heightTw : widthTw) / 1440 * 2);
    if (Ti < L)
        L = int32_t(Ti);
    if (L == 0)
        L = 1;
    QStringList marks = TechScaleFunc::techBoundaries(-L, 0.0, Ti, TechScaleFunc::BothClosed);
    marks.removeFirst();
    for (const QString& m : marks)
        fr.marks.push_back(Variant(m).toDouble());
    // Rounding up can put the last mark above T. With T = 7.3 and a last mark at 8, T becomes 8,
    // so that the mark's grid line stays inside the plot.
    if (!fr.marks.empty() && fr.marks.back() > fr.T)
        fr.T = fr.marks.back();

    // Label bands.
    const int32_t anchor = LabelAnchor(chart.hdc());
    const bool vertical0 = fr.orientation == 0;
    auto makeLabel = [&](const QString& text, double value, int32_t color, int32_t direction) {
        AxisLabel l;
        l.Text = text;
        l.Value = value;
        m_surface.MeasureText(text, l.Width, l.Height);
        l.Direction = direction;
        // Odd directions belong to the top and bottom bands, where labels sit side by side and
        // take up their width, centred on the mark. Even ones belong to the left and right bands,
        // where labels stack by height.
        if (direction % 2 != 0) {
            l.Anchor = rnd(l.Width / 2.0);
            l.Extent = l.Width;
        } else {
            l.Anchor = anchor;
            l.Extent = l.Height;
        }
        l.TextColor = color;
        l.BackColor = -1;
        return l;
    };

    ChartAxis freqBand;
    for (const QString& m : marks)
        freqBand.Labels.push_back(makeLabel(m, Variant(m).toDouble(), rgb(0, 0, 0), vertical0 ? 2 : 3));
    AssignLabelLevels(freqBand.Labels);
    freqBand.Shown = true;
    freqBand.Min = 0;
    freqBand.Max = freqBand.Labels.empty() ? 0 : freqBand.Labels.back().Value;

    ChartAxis limitBand;
    if (chart.ShowSpecLimits().toBool()) {
        const Variant lower = chart.LSpecLimit(), upper = chart.USpecLimit();
        if (!lower.isNull())
            fr.lower = lower.toDouble();
        if (!upper.isNull())
            fr.upper = upper.toDouble();
        fr.limitsShown = fr.lower || fr.upper;
    }
    if (fr.limitsShown) {
        if (fr.lower)
            limitBand.Labels.push_back(makeLabel(DefineRes(0), *fr.lower, rgb(255, 0, 0), vertical0 ? 1 : 0));
        if (fr.upper)
            limitBand.Labels.push_back(makeLabel(DefineRes(1), *fr.upper, rgb(255, 0, 0), vertical0 ? 1 : 0));
        ResetLabelLevels(limitBand.Labels);
        limitBand.Shown = true;
        // With a single limit, both ends of the band take that limit's value.
        limitBand.Min = fr.lower ? *fr.lower : *fr.upper;
        limitBand.Max = fr.upper ? *fr.upper : *fr.lower;
    }

    ChartAxis valueBand;
    for (const Variant& s : scaleValues)
        valueBand.Labels.push_back(makeLabel(s.toString(), s.toDouble(), rgb(0, 0, 0), vertical0 ? 3 : 2));
    AssignLabelLevels(valueBand.Labels);
    valueBand.Shown = true;
    valueBand.Min = valueBand.Labels.front().Value;
    valueBand.Max = valueBand.Labels.back().Value;

    // Layout.
    ChartAxis unshown;
    ChartAxis& left = vertical0 ? freqBand : valueBand;
    ChartAxis& top = vertical0 ? limitBand : unshown;
    ChartAxis& right = vertical0 ? unshown : limitBand;
    ChartAxis& bottom = vertical0 ? valueBand : freqBand;
    auto labelled = [&](bool on) { freqBand.Labelled = limitBand.Labelled = valueBand.Labelled = on; };
    // The 3D depth depends on the scale in pixels, and the gap it needs changes the layout. So a
    // first layout without labels serves only to measure, and the second one sets the transform
    // used for drawing.
    if (fr.appearance == 1) {
        labelled(false);
        LayoutAxes(m_surface, left, top, right, bottom, 0, 0);
        const size_t K = fr.b.size() - 1;
        // The depth is 0.8 of the mean class width: five classes from 0 to 10 give 1.6 chart
        // units.
        fr.D = 0.8 * (fr.b[K] - fr.b[0]) / double(K);
        const DevicePoint p0 = ToDevice(vf(fr.b[0], 0), m_surface);
        const DevicePoint p1 = ToDevice(vf(fr.b[0] + fr.D, 0), m_surface);
        const double dpx = vertical0 ? p1.x - p0.x : p0.y - p1.y;
        const double perPixelX = widthTw / W, perPixelY = heightTw / H;
        // A fifth of the depth in pixels, carried over from the value direction to the frequency
        // direction. The ratio of twips per pixel keeps the physical length equal when pixels are
        // not square; if they are, 50 pixels give an offset of 10.
        fr.d = rnd(vertical0 ? 0.2 * dpx * perPixelX / perPixelY : 0.2 * dpx * perPixelY / perPixelX);
        valueBand.InnerGap = fr.d;
    }
    labelled(true);
    fr.laidOut = LayoutAxes(m_surface, left, top, right, bottom, 0, 0);
    fr.left = left;
    fr.top = top;
    fr.right = right;
    fr.bottom = bottom;
    // Without room for a plot the transform is a stand-in: nothing more is drawn.
    if (m_frame.laidOut)
        drawPlot();
}

// Lets the drawing code think in value and frequency: (5, 3) becomes x 5, y 3 with orientation 0,
// and x 3, y 5 otherwise.
WorldPoint CHistogramPicture::vf(double value, double frequency) const
{
    return m_frame.orientation == 0 ? WorldPoint{value, frequency} : WorldPoint{frequency, value};
}

}  // namespace zarp::statgraph
