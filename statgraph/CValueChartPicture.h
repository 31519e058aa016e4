#pragma once

#include "statgraph/ChartChangeWatch.h"
#include "statgraph/CStatGraphPicture.h"
#include "statgraph/CValueChart.h"
#include "statgraph/PaintFunc.h"

#include <QMetaObject>

#include <optional>
#include <vector>

namespace zarp::statgraph {

/// The painter of a value chart: draws the values in recording order into
/// the memory bitmap of its drawing surface, keeps it, and copies it to
/// the chart's device context. While nothing that affects the picture
/// changed, a further paint only copies the kept bitmap; a moved chart is
/// copied to its new place.
class CValueChartPicture {
public:
    CValueChartPicture();
    ~CValueChartPicture();
    CValueChartPicture(const CValueChartPicture&) = delete;
    CValueChartPicture& operator=(const CValueChartPicture&) = delete;

    void PaintChart(CValueChart& chart);

    /// The next run of values from `position` on: `index` is the sample
    /// index of the value at `position` (advanced past gaps in place) and
    /// `run` how many values follow without a gap, cut at `left` positions
    /// from the start; a run of 0 or less ends the values.
    static void NextValueRun(int32_t& position, const std::vector<CValueChart::Gap>& gaps, int32_t left, int32_t n, int32_t& index,
                             int32_t& run);

    /// How many pictures were drawn (not only copied) so far.
    int drawCount() const { return m_drawCount; }
    bool needsRedraw() const { return m_watch.redrawNeeded(); }
    const CStatGraphPicture& surface() const { return m_surface; }

    /// What the drawing pass computed, kept for the library's own checks.
    struct Frame {
        double scaleLow = 0, scaleHigh = 0;
        int32_t N = 0;  ///< number of positions
        int32_t a = 0;  ///< first shown position
        int32_t L = 0;  ///< shown positions
        int32_t C = 0;  ///< divisions
        int32_t s = 0;  ///< positions per division
        bool limitsShown = false;
        std::optional<double> lower, upper;
        ChartAxis left, right, bottom;
    };
    const Frame& lastFrame() const { return m_frame; }

private:
    struct Remembered {
        CachedChartProperties props;
        vb::Variant left, top;
        int32_t displayStart = 0, displayLength = 0, columns = 0;
        vb::Variant meanLine;
        std::vector<CValueChart::Gap> gaps;
    };

    void Draw(CValueChart& chart);
    void drawValues(CValueChart& chart);

    CStatGraphPicture m_surface;
    ChartChangeWatch m_watch;
    Remembered m_remembered;
    Frame m_frame;
    int m_drawCount = 0;
};

}  // namespace zarp::statgraph
