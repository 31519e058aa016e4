/*
 * Draws a normal probability plot into a kept bitmap and copies it out, redrawing only when a
 * property, the data or the mode changed. The drawing pass works in a unit square: values map
 * linearly to x, probabilities through the normal quantile to y, so normally distributed values
 * fall near a straight line. It builds the four label bands, lays them out, then draws the grid,
 * the limits, the points and a fitted line. A data check runs before each drawing, and the drawing
 * relies on what it has established.
 */
#include "statgraph/CProbabilityPlotPicture.h"

#include "platform/vb/Conversions.h"
#include "statgraph/CProbabilityPlot.h"
#include "statgraph/DefineRes.h"
#include "statgraph/StatFunc.h"
#include "statgraph/StatGraphIds.h"
#include "statsample/IBoundaries.h"
#include "statsample/IOrderedSample.h"

#include <algorithm>

namespace zarp::statgraph {

using vb::Variant;
using namespace PaintFunc;
using namespace colors;

namespace {
constexpr int32_t kDarkRed = rgb(128, 0, 0);

// The percentage marks, bottom to top; read with "." whatever the locale.
constexpr const char* kPercentages[] = {"0.00003", "0.001", "0.01", "0.1", "0.5", "1",  "2",  "5",  "10",  "20",   "30",     "40",      "50",
                                        "60",      "70",    "80",   "90",  "95",  "98", "99", "99.5", "99.9", "99.99", "99.999", "99.99997"};


std::optional<double> limitOf(const Variant& v)
{
    // Empty is tested on its own because VB's IsNumeric accepts it, and an unset limit would
    // otherwise turn into a limit at 0.
    if (v.isEmpty() || v.isNull() || !vb::IsNumeric(v))
        return std::nullopt;
    return v.toDouble();
}

std::vector<int32_t> frequencies(CProbabilityPlot& plot)
{
    std::vector<int32_t> out;
    const Variant all = plot.Frequencies();
    for (const Variant& f : all.array().values())
        out.push_back(f.toLong());
    return out;
}

// Separate two-point lines in one call.
void lines(CStatGraphPicture& surface, const std::vector<WorldPoint>& ends, int32_t color, std::optional<int32_t> width)
{
    if (ends.empty())
        return;
    const std::vector<int32_t> counts(ends.size() / 2, 2);
    surface.DrawPolylines(ToDevice(ends, surface), &counts, color, width);
}
}  // namespace

CProbabilityPlotPicture::CProbabilityPlotPicture() = default;

CProbabilityPlotPicture::~CProbabilityPlotPicture() = default;

// Guards the drawing pass, which uses the sample without a null check and divides by the total
// frequency. Single values need at least six; classed data needs two classes that hold a value, so
// the total cannot be 0 there.
bool CProbabilityPlotPicture::hasData(CProbabilityPlot& plot) const
{
    if (plot.SingleValued()) {
        auto* sample = qobject_cast<statsample::IOrderedSample*>(plot.OrderedSample().get());
        return sample && sample->Count() >= 6;
    }
    if (!plot.Boundaries())
        return false;
    const std::vector<int32_t> f = frequencies(plot);
    return f.size() >= 2 && std::count_if(f.begin(), f.end(), [](int32_t v) { return v >= 1; }) >= 2;
}

void CProbabilityPlotPicture::PaintChart(CProbabilityPlot& plot)
{
    m_watch.follow(plot);
    const Variant orientation = plot.Orientation(), singleValued(plot.SingleValued());
    // The mode is compared separately, as it is the plot's own property and not part of the cached
    // chart properties passed here.
    if (PropertiesChanged(plot, m_remembered.props) || differs(orientation, m_remembered.orientation) ||
        differs(singleValued, m_remembered.singleValued))
        m_watch.requestRedraw();
    const Variant left = plot.Left(), top = plot.Top();
    if (differs(left, m_remembered.left) || differs(top, m_remembered.top))
        m_surface.SetPosition(left, top);

    // Leaves before the copy and before the state is remembered, so a pending redraw survives
    // until there is enough data.
    if (!hasData(plot))
        return;
    if (m_watch.redrawNeeded()) {
        if (!m_surface.Begin(plot.hdc(), left, top, plot.Width(), plot.Height()))
            return;
        Draw(plot);
        m_watch.redrawn();
        ++m_drawCount;
    }
    m_surface.Present();
    m_remembered = Remembered{cacheProperties(plot), left, top, orientation, singleValued};
}

void CProbabilityPlotPicture::Draw(CProbabilityPlot& plot)
{
    m_frame = Frame{};
    Frame& fr = m_frame;
    m_surface.DrawRectangle(0, 0, Variant(m_surface.PixelWidth()), Variant(m_surface.PixelHeight()), kWhite, kWhite);
    m_surface.SetFont(Variant::missing(), Variant(number(plot.Width()) < 4000 || number(plot.Height()) < 3000 ? 8 : 12));

    const std::optional<double> lower = limitOf(plot.LSpecLimit()), upper = limitOf(plot.USpecLimit());

    // The class boundaries set the value scale in both modes, so a plot of single values needs
    // them as well.
    auto* bounds = qobject_cast<statsample::IBoundaries*>(plot.Boundaries().get());
    if (!bounds)
        throw vb::VbError::objectRequired();
    std::vector<double> b;
    for (int32_t i = 0; i < bounds->Count(); ++i)
        b.push_back(bounds->Value(Variant(i)).toDouble());
    if (b.empty())
        throw vb::VbError::subscript();
    // The scale spans the boundaries and is widened, never narrowed, by the limits. Boundaries
    // from 10 to 20 with limits 8 and 18 give 8 to 20.
    fr.lo = b.front();
    fr.hi = b.back();
    if (lower && *lower < fr.lo)
        fr.lo = *lower;
    if (upper && *upper > fr.hi)
        fr.hi = *upper;
    const double range = fr.hi - fr.lo;
    // Maps lo to 0 and hi to 1: on a scale from 10 to 30, the value 15 lands at 0.25. A scale
    // without extent raises an error as soon as the first boundary label is placed.
    auto xOf = [&](double v) {
        if (range == 0)
            throw vb::VbError(11, QStringLiteral("Division by zero"));
        return (v - fr.lo) / range;
    };

    // The range reaches at least five deviations each way, so that the labels from -5s to 5s fit.
    fr.zlo = std::min(StatFunc::PQuantil(0.00003 / 100), -5.0);
    fr.zhi = std::max(StatFunc::PQuantil(99.99997 / 100), 5.0);
    // Puts the mean at 0.5 and relies on ends that lie symmetrically about 0. With -5 and 5, one
    // deviation above the mean gives 1/10 + 0.5 = 0.6.
    auto yOfZ = [&](double z) { return z / (fr.zhi - fr.zlo) + 0.5; };
    auto yOf = [&](double p) { return yOfZ(StatFunc::PQuantil(p)); };

    const int32_t A = LabelAnchor(plot.hdc());
    auto label = [&](const QString& text, double pos, int32_t side, int32_t color) {
        AxisLabel l;
        l.Text = text;
        l.Value = pos;
        m_surface.MeasureText(text, l.Width, l.Height);
        l.Direction = side;
        // Labels above and below the plot are centred and spaced by width; those at the sides use
        // the font's anchor and are spaced by height.
        if (side % 2 != 0) {
            l.Anchor = rnd(l.Width / 2.0);
            l.Extent = l.Width;
        } else {
            l.Anchor = A;
            l.Extent = l.Height;
        }
        l.TextColor = color;
        l.BackColor = -1;
        return l;
    };
    auto use = [](ChartAxis& axis) {
        axis.Shown = axis.Labelled = true;
        axis.Min = 0;
        axis.Max = 1;
    };

    for (const char* pct : kPercentages)
        fr.left.Labels.push_back(label(QString::fromLatin1(pct), yOf(QByteArray(pct).toDouble() / 100), 2, kBlack));
    ResetLabelLevels(fr.left.Labels);
    use(fr.left);
    // Zero is left out, so the mean gets no label here; its bold grid line is added separately
    // below.
    for (int k : {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5})
        fr.right.Labels.push_back(label(QString::number(k) + QLatin1Char('s'), yOfZ(k), 0, kBlack));
    ResetLabelLevels(fr.right.Labels);
    use(fr.right);
    for (double v : b)
        fr.bottom.Labels.push_back(label(vb::formatNumber(v), xOf(v), 3, kBlack));
    AssignLabelLevels(fr.bottom.Labels);
    use(fr.bottom);
    if (lower)
        fr.top.Labels.push_back(label(DefineRes(0), range == 0 ? 0.5 : xOf(*lower), 1, kRed));
    if (upper)
        fr.top.Labels.push_back(label(DefineRes(1), range == 0 ? 0.5 : xOf(*upper), 1, kRed));
    if (!fr.top.Labels.empty()) {
        ResetLabelLevels(fr.top.Labels);
        use(fr.top);
    }
    LayoutAxes(m_surface, fr.left, fr.top, fr.right, fr.bottom, 0, 0);

    // Grid: percentages and boundaries thin, standard deviations and the mean bold.
    std::vector<WorldPoint> thin, bold;
    // Grid lines take their positions from the labels, so each line meets its label.
    for (const AxisLabel& l : fr.left.Labels)
        thin.insert(thin.end(), {{0, l.Value}, {1, l.Value}});
    for (const AxisLabel& l : fr.bottom.Labels)
        thin.insert(thin.end(), {{l.Value, 0}, {l.Value, 1}});
    for (const AxisLabel& l : fr.right.Labels)
        bold.insert(bold.end(), {{0, l.Value}, {1, l.Value}});
    bold.insert(bold.end(), {{0, 0.5}, {1, 0.5}});
    lines(m_surface, thin, kBlack, 0);
    lines(m_surface, bold, kBlack, 2);
    for (const auto& limit : {lower, upper})
        if (limit)
            lines(m_surface, {{xOf(*limit), 0}, {xOf(*limit), 1}}, kDarkRed, std::nullopt);

    // The points: plotting positions of the single values, or the share of
    // the values below each inner boundary.
    auto addPoint = [&](double value, double p) {
        // The normal quantile is infinite at 0 and 1, so such points are left out. A boundary with
        // only empty classes below it has a share of 0 and gets no point.
        if (p > 0 && p < 1)
            fr.points.push_back({xOf(value), yOf(p)});
    };
    if (plot.SingleValued()) {
        auto* sample = qobject_cast<statsample::IOrderedSample*>(plot.OrderedSample().get());
        const int32_t n = sample->Count();
        // Ranks run from 1 while the order statistics are indexed from 0. For ten values the
        // positions go from 0.625/10.25, about 0.061, to 9.625/10.25, about 0.939, so none reaches
        // 0 or 1.
        for (int32_t i = 1; i <= n; ++i)
            addPoint(sample->OrderStatistic(i - 1), (i - 0.375) / (n + 0.25));
    } else {
        // The share of the values in the classes below each inner boundary,
        // from the frequencies: they are counted even while the
        // classification is not classifying, which it is not after an
        // automatic classification, where asking it for its distribution
        // would fail.
        const std::vector<int32_t> f = frequencies(plot);
        double total = 0;
        for (int32_t v : f)
            total += v;
        double below = 0;
        // Class i - 1 ends at boundary i. Frequencies 2, 5, 3 give 0.2 at the first inner boundary
        // and 0.7 at the second; the last boundary, with a share of 1, is not visited. The second
        // condition covers frequencies that outnumber the boundaries.
        for (size_t i = 1; i < f.size() && i < b.size(); ++i) {
            below += f[i - 1];
            addPoint(b[i], below / total);
        }
    }
    const size_t m = fr.points.size();
    if (m == 0)
        return;
    DrawCrosses(fr.points, m_surface, kBlue, 2);

    // Least-squares line of y on x, cut to the unit square.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const WorldPoint& p : fr.points) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    // The sum of squared deviations of x. It is 0 when all points share one value, and then no
    // slope exists: the crosses remain, but no line is drawn and the frame stays marked as not
    // fitted.
    const double qxx = sxx - sx * sx / double(m);
    if (qxx == 0 || m == 1)
        return;
    // For the points (0.2, 0.3) and (0.6, 0.5), the deviation sums are 0.04 and 0.08, so the slope
    // is 0.5 and the intercept (0.8 - 0.5*0.8)/2 = 0.2.
    const double slope = (sxy - sx * sy / double(m)) / qxx;
    const double a = (sy - slope * sx) / double(m);
    // A level line is handled apart because the cuts below divide by the slope.
    if (slope == 0) {
        fr.lineFrom = {0, a};
        fr.lineTo = {1, a};
    } else {
        // A rising line that starts below the square is cut at y = 0, and one that leaves through
        // the top is cut at y = 1. Intercept -0.5 with slope 2 runs from (0.25, 0) to (0.75, 1).
        fr.lineFrom = a >= 0 ? WorldPoint{0, a} : WorldPoint{-a / slope, 0};
        fr.lineTo = a + slope >= 1 ? WorldPoint{(1 - a) / slope, 1} : WorldPoint{1, a + slope};
    }
    fr.fitted = true;
    m_surface.DrawPolylines(ToDevice(std::vector<WorldPoint>{fr.lineFrom, fr.lineTo}, m_surface), nullptr, kBlue, 0);
}

}  // namespace zarp::statgraph
