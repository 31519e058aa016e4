#pragma once

#include "statgraph/ChartChangeWatch.h"
#include "statgraph/CStatGraphPicture.h"
#include "statgraph/PaintFunc.h"

#include <QMetaObject>

#include <optional>
#include <vector>

namespace zarp::statgraph {

class CHistogram;

/// The painter of a histogram: draws the chart into the memory bitmap of
/// its drawing surface, keeps it, and copies it to the chart's device
/// context. While nothing that affects the picture changed, a further paint
/// only copies the kept bitmap; a moved chart is copied to its new place.
class CHistogramPicture {
public:
    CHistogramPicture();
    ~CHistogramPicture();
    CHistogramPicture(const CHistogramPicture&) = delete;
    CHistogramPicture& operator=(const CHistogramPicture&) = delete;

    void PaintChart(CHistogram& chart);

    /// How many pictures were drawn (not only copied) so far.
    int drawCount() const { return m_drawCount; }
    bool needsRedraw() const { return m_watch.redrawNeeded(); }
    const CStatGraphPicture& surface() const { return m_surface; }

    /// What the drawing pass computed, kept for the library's own checks.
    struct Frame {
        int orientation = 0, appearance = 0, backplaneStyle = 0;
        double S0 = 0, S1 = 0;  ///< scale start and end
        double T = 0;           ///< frequency top
        double N = 0, C = 0, Fmax = 0, A = 0;
        int32_t n = 0;
        double mean = 0, stdDev = 0;
        bool curves = false;
        std::vector<double> b;       ///< boundaries b(0)..b(K)
        std::vector<int32_t> f;      ///< frequencies of the classes drawn
        std::vector<double> marks;   ///< frequency marks above 0
        bool limitsShown = false;
        std::optional<double> lower, upper;
        double D = 0;     ///< 3D bar depth, chart units
        int32_t d = 0;    ///< depth offset, pixels
        bool laidOut = false;
        ChartAxis left, top, right, bottom;
    };
    const Frame& lastFrame() const { return m_frame; }

private:
    struct Remembered {
        CachedChartProperties props;
        vb::Variant left, top, orientation, appearance, backplaneStyle;
    };

    void DrawHistogram(CHistogram& chart);
    // The plot content: grid, backplane, bars and limit lines.
    void drawPlot();
    void drawGrid();
    void drawBackplane();
    void drawFlatBars();
    void draw3DBars();
    void drawLimitLines();
    std::vector<DevicePoint> dev(const std::vector<WorldPoint>& points) const { return PaintFunc::ToDevice(points, m_surface); }
    /// A chart point given as (value, frequency), placed by the orientation.
    WorldPoint vf(double value, double frequency) const;

    CStatGraphPicture m_surface;
    ChartChangeWatch m_watch;
    Remembered m_remembered;
    Frame m_frame;
    int m_drawCount = 0;
};

}  // namespace zarp::statgraph
