// The second half of the histogram drawing pass: grid lines, normal-curve
// backplanes, bars and spec-limit lines, all in chart coordinates mapped
// by the transform that the layout of the label bands set.
#include "statgraph/CHistogramPicture.h"

#include "platform/vb/Conversions.h"
#include "statgraph/StatFunc.h"

#include <cmath>
#include <functional>

namespace zarp::statgraph {

using PaintFunc::ToDevice;

namespace {
constexpr double kPi = 3.14159265358979;
constexpr int32_t kGrid = rgb(239, 239, 239);
constexpr int32_t kCumulativeArea = rgb(60, 60, 60);
constexpr int32_t kCumulativeOutline = rgb(200, 200, 200);
constexpr int32_t kLimit = rgb(255, 0, 0);
constexpr int32_t kBar = rgb(64, 85, 128);
constexpr int32_t kBarSide = rgb(0, 0, 200);
constexpr int32_t kBarOutline = rgb(192, 192, 192);


// Two-point lines as the surface takes them.
struct Lines {
    std::vector<DevicePoint> points;
    std::vector<int32_t> counts;
    void add(DevicePoint a, DevicePoint b)
    {
        points.push_back(a);
        points.push_back(b);
        counts.push_back(2);
    }
};
}  // namespace

void CHistogramPicture::drawPlot()
{
    const Frame& fr = m_frame;
    drawGrid();
    if (fr.backplaneStyle != 0 && fr.curves)
        drawBackplane();
    switch (fr.appearance) {
    case 0:
        drawFlatBars();
        drawLimitLines();
        break;
    case 1:
        drawLimitLines();
        draw3DBars();
        break;
    default:
        drawLimitLines();
        break;
    }
}

void CHistogramPicture::drawGrid()
{
    const Frame& fr = m_frame;
    for (size_t i = 0; i < fr.marks.size(); ++i) {
        const double v = fr.marks[i];
        const std::vector<DevicePoint> line =
            fr.orientation == 0 ? dev({vf(fr.S0, v), vf(fr.S1, v)}) : dev({vf(fr.S1, v), vf(fr.S0, v)});
        m_surface.DrawPolylines(line, nullptr, kGrid);
        // A rectangle between the line's end points has no extent across the
        // line and so leaves no mark.
        const bool even = i % 2 == 0;
        m_surface.DrawRectangle(std::min(line[0].x, line[1].x), std::min(line[0].y, line[1].y), vb::Variant(std::abs(line[1].x - line[0].x)),
                                vb::Variant(std::abs(line[1].y - line[0].y)), even ? rgb(100, 100, 100) : rgb(160, 160, 160),
                                even ? rgb(128, 128, 128) : rgb(192, 192, 192));
    }
}

void CHistogramPicture::drawBackplane()
{
    const Frame& fr = m_frame;
    const bool o0 = fr.orientation == 0;
    // Pixel lines of the value axis: columns x0..x1 (orientation 0) or rows
    // y0 up to y1 (orientation 1), and the frequency 0 and T lines across.
    const DevicePoint c1 = ToDevice(o0 ? WorldPoint{fr.S0, fr.T} : WorldPoint{0, fr.S1}, m_surface);
    const DevicePoint c2 = ToDevice(o0 ? WorldPoint{fr.S1, 0} : WorldPoint{fr.T, fr.S0}, m_surface);
    const int32_t first = o0 ? c1.x : c2.y;        // pixel of S0 along the value axis
    const int32_t steps = o0 ? c2.x - c1.x : c2.y - c1.y;  // pixel lines - 1
    const int32_t base = o0 ? c2.y : c1.x;         // frequency 0 across
    const int32_t topEnd = o0 ? c1.y : c2.x;       // frequency T across
    if (steps <= 0 || fr.T <= 0)
        return;  // a scale on a single pixel line has no values along it

    auto area = [&](const std::function<double(double)>& h, int32_t gFrom, int32_t gTo, int32_t color) {
        Lines lines;
        for (int32_t g = std::max(0, gFrom); g <= std::min(steps, gTo); ++g) {
            const double v = fr.S0 + (fr.S1 - fr.S0) * g / steps;
            const int32_t reach = rnd(base + (topEnd - base) * h(v) / fr.T);
            if (o0)
                lines.add({first + g, base}, {first + g, reach});
            else
                lines.add({base, first - g}, {reach, first - g});
        }
        m_surface.DrawPolylines(lines.points, &lines.counts, color);
    };
    // The line index g of a limit on the value axis.
    auto lineOf = [&](double limit) {
        const DevicePoint p = ToDevice(o0 ? WorldPoint{limit, 0} : WorldPoint{0, limit}, m_surface);
        return o0 ? p.x - first : first - p.y;
    };

    if (fr.backplaneStyle == 2 || fr.backplaneStyle == 3) {
        area([&](double v) { return fr.N * StatFunc::Phi(fr.mean, fr.stdDev, v); }, 0, steps, kCumulativeArea);
        Lines outline;
        std::vector<WorldPoint> pts;
        std::vector<int32_t> counts;
        double cumulative = 0;
        for (size_t i = 0; i < fr.f.size(); ++i) {
            cumulative += fr.f[i];
            for (const WorldPoint& p : {vf(fr.b[i], 0), vf(fr.b[i], cumulative), vf(fr.b[i + 1], cumulative), vf(fr.b[i + 1], 0), vf(fr.b[i], 0)})
                pts.push_back(p);
            counts.push_back(5);
        }
        m_surface.DrawPolylines(dev(pts), &counts, kCumulativeOutline);
    }
    if (fr.backplaneStyle == 1 || fr.backplaneStyle == 3) {
        auto density = [&](double v) {
            const double z = (v - fr.mean) / fr.stdDev;
            return fr.A * std::exp(-z * z / 2) / (std::sqrt(2 * kPi) * fr.stdDev);
        };
        area(density, 0, steps, o0 ? rgb(200, 200, 200) : rgb(192, 192, 192));
        if (fr.limitsShown) {
            if (fr.lower) {
                const int32_t g = lineOf(*fr.lower);
                if (g >= 0 && g <= steps)
                    area(density, 0, g, kLimit);
            }
            if (fr.upper) {
                const int32_t g = lineOf(*fr.upper);
                if (g >= 0 && g <= steps)
                    area(density, g, steps, kLimit);
            }
        }
    }
}

void CHistogramPicture::drawFlatBars()
{
    const Frame& fr = m_frame;
    std::vector<WorldPoint> pts;
    std::vector<int32_t> counts;
    for (size_t i = 0; i < fr.f.size(); ++i) {
        for (const WorldPoint& p : {vf(fr.b[i], 0), vf(fr.b[i], fr.f[i]), vf(fr.b[i + 1], fr.f[i]), vf(fr.b[i + 1], 0)})
            pts.push_back(p);
        counts.push_back(4);
    }
    if (!pts.empty())
        m_surface.DrawPolygons(dev(pts), &counts, kBar, kBarOutline);
}

void CHistogramPicture::draw3DBars()
{
    const Frame& fr = m_frame;
    const bool o0 = fr.orientation == 0;
    const std::vector<int32_t> faces{4, 4};
    for (size_t i = 0; i < fr.f.size(); ++i) {
        const double b = fr.b[i], b1 = fr.b[i + 1], f = fr.f[i], D = fr.D;
        std::vector<WorldPoint> world;
        if (o0)
            world = {{b, f}, {b, 0}, {b + D, 0}, {b + D, f}, {b, f}, {b1 - D, f}, {b1, f}, {b + D, f}};
        else
            world = {{0, b + D}, {0, b}, {f, b}, {f, b + D}, {0, b + D}, {0, b1}, {f, b1}, {f, b + D}};
        std::vector<DevicePoint> p = dev(world);
        // The front face and the front edge of the top face move by the depth.
        for (size_t j : {0, 1, 2, 3, 4, 7}) {
            if (o0)
                p[j].y += fr.d;
            else
                p[j].x -= fr.d;
        }
        m_surface.DrawPolygons(p, &faces, kBar, kBarOutline);
        const DevicePoint p2 = p[2], p3 = p[3], q = p[6];
        const std::vector<DevicePoint> side{p2, p3, q, {q.x + (p2.x - p3.x), q.y + (p2.y - p3.y)}};
        m_surface.DrawPolygons(side, nullptr, kBarSide, kBarOutline);
    }
}

void CHistogramPicture::drawLimitLines()
{
    const Frame& fr = m_frame;
    if (!fr.limitsShown)
        return;
    std::vector<WorldPoint> pts;
    for (const auto& limit : {fr.lower, fr.upper}) {
        if (limit) {
            pts.push_back(vf(*limit, 0));
            pts.push_back(vf(*limit, fr.T));
        }
    }
    const std::vector<int32_t> counts(pts.size() / 2, 2);
    m_surface.DrawPolylines(dev(pts), &counts, kLimit);
}

}  // namespace zarp::statgraph
