#pragma once

#include "statgraph/ChartChangeWatch.h"
#include "statgraph/CStatGraphPicture.h"
#include "statgraph/PaintFunc.h"

#include <QMetaObject>

#include <vector>

namespace zarp::statgraph {

class CProbabilityPlot;

/// The painter of a normal probability plot: the single values or the
/// cumulative class shares on a probability grid, with a least-squares
/// line, the class boundaries, the tolerance limits and a scale of
/// standard deviations. Keeps its bitmap like the other chart painters.
class CProbabilityPlotPicture {
public:
    CProbabilityPlotPicture();
    ~CProbabilityPlotPicture();
    CProbabilityPlotPicture(const CProbabilityPlotPicture&) = delete;
    CProbabilityPlotPicture& operator=(const CProbabilityPlotPicture&) = delete;

    void PaintChart(CProbabilityPlot& plot);

    /// How many pictures were drawn (not only copied) so far.
    int drawCount() const { return m_drawCount; }
    bool needsRedraw() const { return m_watch.redrawNeeded(); }
    const CStatGraphPicture& surface() const { return m_surface; }

    /// What the drawing pass computed, kept for the library's own checks.
    struct Frame {
        double lo = 0, hi = 0;     ///< value range of the x axis
        double zlo = 0, zhi = 0;   ///< probability range in standard deviations
        std::vector<WorldPoint> points;  ///< the plotted points, unit square
        bool fitted = false;
        WorldPoint lineFrom, lineTo;  ///< the fitted line, clipped
        ChartAxis left, top, right, bottom;
    };
    const Frame& lastFrame() const { return m_frame; }

private:
    struct Remembered {
        CachedChartProperties props;
        vb::Variant left, top, orientation, singleValued;
    };

    bool hasData(CProbabilityPlot& plot) const;
    void Draw(CProbabilityPlot& plot);

    CStatGraphPicture m_surface;
    ChartChangeWatch m_watch;
    Remembered m_remembered;
    Frame m_frame;
    int m_drawCount = 0;
};

}  // namespace zarp::statgraph
