#pragma once

#include "platform/vb/Variant.h"
#include "statgraph/CStatGraphPicture.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::statgraph {

class IStatGraph;

/// A point in world (data) units.
struct WorldPoint {
    double x = 0;
    double y = 0;
};

/// One label of an axis.
struct AxisLabel {
    QString Text;
    double Value = 0;  ///< the world value the label marks
    int32_t Left = 0;  ///< set by LayoutAxes for a drawn label
    int32_t Top = 0;
    int32_t Width = 0;  ///< size of the text, pixels
    int32_t Height = 0;
    /// Where the value lies inside the label along the axis: the label covers
    /// axis pixels p - Anchor + 1 to p - Anchor + Extent.
    int32_t Anchor = 0;
    int32_t Direction = 0;  ///< odd: extent along x; even: along y
    int32_t Extent = 0;
    int32_t OverhangBefore = 0;
    int32_t OverhangAfter = 0;
    int32_t TextColor = 0;
    int32_t BackColor = -1;
    bool Drawn = false;
    std::vector<int32_t> Levels;  ///< the thinning levels that show the label
};

/// One labelled axis (band) around the plot.
struct ChartAxis {
    bool Shown = false;
    bool Labelled = false;
    int32_t InnerGap = 0;
    int32_t OuterGap = 0;
    double Min = 0;
    double Max = 0;
    std::vector<AxisLabel> Labels;
};

/// What a painter remembers of a chart for the repaint decision.
struct CachedChartProperties {
    int32_t hdc = 0;
    vb::Variant Fontname, USpecLimit, LSpecLimit, Width, Height, ClassLimit, ScaleMarks, ShowSpecLimits;
};

/// What every chart painter needs besides its drawing surface: the world to
/// pixel transform (kept per surface), the layout of four labelled axes, the
/// thinning of labels, cross markers and the repaint decision.
namespace PaintFunc {

void SetTransform(CStatGraphPicture& surface, double originX, double originY, double spanX, double spanY);
/// Half the ascent plus the descent of the font of device context `hdc`:
/// the offset that puts a value on the middle of its side label (0 without
/// a device context).
int32_t LabelAnchor(int32_t hdc);
/// World to pixels with the surface's transform; vb::VbError 11 before a
/// transform was set (or with a zero span), 6 beyond 32-bit pixels.
std::vector<DevicePoint> ToDevice(const std::vector<WorldPoint>& points, const CStatGraphPicture& surface);
DevicePoint ToDevice(WorldPoint point, const CStatGraphPicture& surface);

/// Lays out the four axes around the plot, sets the transform and draws the
/// labels of Shown and Labelled axes (filling their Left, Top and Drawn).
/// False, with the transform (0, 1, 1, 1), when the strips leave no plot.
bool LayoutAxes(CStatGraphPicture& surface, ChartAxis& left, ChartAxis& top, ChartAxis& right, ChartAxis& bottom, int32_t spacingX = 0,
                int32_t spacingY = 0);
/// Widens Min and Max so that every label fits `length` pixels; false when
/// no range can fit them.
bool FitAxisRange(ChartAxis& axis, int32_t length);
/// The first thinning level whose labels keep `spacing` apart (else the top level).
int32_t LabelLevel(const ChartAxis& axis, int32_t spacing, const std::vector<DevicePoint>& points);
void ResetLabelLevels(std::vector<AxisLabel>& labels);
void AssignLabelLevels(std::vector<AxisLabel>& labels);
/// One twentieth of an inch in pixels.
void TickLength(int32_t& tickX, int32_t& tickY, const CStatGraphPicture& surface);
void DrawCrosses(const std::vector<WorldPoint>& points, CStatGraphPicture& surface, int32_t color, int32_t width);

/// The chart's drawing-relevant properties against remembered ones (Left and
/// Top excluded: a move needs no new picture).
bool PropertiesChanged(const IStatGraph& chart, const CachedChartProperties& cached);
CachedChartProperties cacheProperties(const IStatGraph& chart);
/// The runtime's "<>" of two values: Null compares as no difference,
/// Empty as 0 and as the empty text.
bool differs(const vb::Variant& a, const vb::Variant& b);

}  // namespace PaintFunc
}  // namespace zarp::statgraph
