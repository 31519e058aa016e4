#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Variant.h"

#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace zarp::statgraph {

/// A point in pixels of a chart bitmap (origin top left, y down).
struct DevicePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const DevicePoint&) const = default;
};

/// The mapping of world coordinates to pixels of one surface: world x at
/// column 0, world y at row 0, and the world spans mapped onto
/// PixelWidth - 1 and PixelHeight - 1 pixels.
struct ChartTransform {
    double OriginX = 0;
    double OriginY = 0;
    double SpanX = 0;
    double SpanY = 0;
    bool set = false;
};

/// 24-bit RGB with red in the low byte.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
namespace colors {
constexpr int32_t kWhite = rgb(255, 255, 255);
constexpr int32_t kBlack = rgb(0, 0, 0);
constexpr int32_t kRed = rgb(255, 0, 0);
constexpr int32_t kBlue = rgb(0, 0, 255);
}  // namespace colors

/// Pixel positions round as the runtime's CLng does (halves to even).
inline int32_t rnd(double v) { return vb::CLng(v); }
/// A chart property as a number; an unset (Empty) one counts as 0.
inline double number(const vb::Variant& v) { return v.isEmpty() ? 0.0 : v.toDouble(); }

/// The drawing surface of one chart painter: an off-screen bitmap of the
/// chart's pixel size with the current fill, line and text tools, drawn
/// with the pixel conventions of the platform's graphics interface
/// (exclusive right and bottom edges, pen width 0 drawing one pixel, no
/// antialiasing), and copied onto the target device context by Present.
/// Positions and sizes given to Begin and SetPosition are twips.
class CStatGraphPicture {
public:
    CStatGraphPicture();
    ~CStatGraphPicture();
    CStatGraphPicture(const CStatGraphPicture&) = delete;
    CStatGraphPicture& operator=(const CStatGraphPicture&) = delete;

    /// Starts a new picture of that size on a device context; false (the
    /// earlier picture kept) for no or an unknown context or no size.
    bool Begin(gdi::Hdc hdc, const vb::Variant& left, const vb::Variant& top, const vb::Variant& width, const vb::Variant& height);
    /// Moves the output position without drawing.
    void SetPosition(const vb::Variant& left, const vb::Variant& top);
    /// Copies the bitmap onto the target at the pixel position.
    void Present();

    int32_t PixelLeft() const { return m_pixelLeft; }
    int32_t PixelTop() const { return m_pixelTop; }
    int32_t PixelWidth() const { return m_pixelWidth; }
    int32_t PixelHeight() const { return m_pixelHeight; }
    int32_t DpiX() const { return m_dpiX; }
    int32_t DpiY() const { return m_dpiY; }
    bool hasPicture() const { return !m_image.isNull(); }

    /// Removes (include 0) or adds (include 1) a rectangle to the clip region.
    void Clip(int32_t x, int32_t y, int32_t w, int32_t h, int32_t include);
    /// One text at a point; align 0 top left, 1 top right, 2 bottom left,
    /// 3 bottom right at (x, y).
    void DrawLabel(const QString& text, int32_t x, int32_t y, std::optional<int32_t> textColor = {}, std::optional<int32_t> backColor = {},
                   std::optional<int32_t> align = {});
    void MeasureText(const QString& text, int32_t& width, int32_t& height) const;
    int32_t TextColor() const { return m_textColor; }
    void letTextColor(int32_t c) { m_textColor = c; }
    /// -1 = transparent.
    int32_t BackColor() const { return m_backOpaque ? m_backColor : -1; }
    void letBackColor(int32_t c);
    /// Each argument applies only when present (Missing leaves it): size in
    /// points (numeric), bold and italic (Booleans), orientation (whole
    /// number of quarter turns), face name (a text of at most 31 characters).
    void SetFont(const vb::Variant& name = vb::Variant::missing(), const vb::Variant& size = vb::Variant::missing(),
                 const vb::Variant& bold = vb::Variant::missing(), const vb::Variant& italic = vb::Variant::missing(),
                 const vb::Variant& orientation = vb::Variant::missing());
    int32_t FillColor() const { return m_fillColor; }
    void letFillColor(int32_t c) { m_fillColor = c; }
    int32_t LineWidth() const { return m_lineWidth; }
    void letLineWidth(int32_t w) { m_lineWidth = std::max<int32_t>(0, w); }
    int32_t LineColor() const { return m_lineColor; }
    void letLineColor(int32_t c) { m_lineColor = c; }

    /// Filled and outlined rectangle from (x, y) to (x + width, y + height),
    /// right and bottom edge excluded; the tools given apply to this call only.
    void DrawRectangle(int32_t x, int32_t y, const vb::Variant& width, const vb::Variant& height, std::optional<int32_t> fillColor = {},
                       std::optional<int32_t> lineColor = {}, std::optional<int32_t> lineWidth = {});
    /// One polyline per count, consecutive in `points`; without counts all
    /// points form one polyline.
    void DrawPolylines(const std::vector<DevicePoint>& points, const std::vector<int32_t>* counts = nullptr, std::optional<int32_t> lineColor = {},
                       std::optional<int32_t> lineWidth = {});
    /// Filled polygons, one per count (odd-even fill).
    void DrawPolygons(const std::vector<DevicePoint>& points, const std::vector<int32_t>* counts = nullptr, std::optional<int32_t> fillColor = {},
                      std::optional<int32_t> lineColor = {}, std::optional<int32_t> lineWidth = {});

    /// One call of the line output: (first point, point count) per polyline.
    using PolylineCall = std::vector<std::pair<int32_t, int32_t>>;
    /// How DrawPolylines splits polylines into calls of at most 8192 points.
    static std::vector<PolylineCall> polylineCalls(const std::vector<int32_t>& counts);

    /// The transform of the painting helpers for this surface.
    ChartTransform& transform() { return m_transform; }
    const ChartTransform& transform() const { return m_transform; }

    /// The bitmap (for the library's own checks).
    const QImage& bitmap();

private:
    struct Font {
        int32_t height = 0;  // cell height, pixels
        int32_t width = 0;   // average character width, pixels
        int32_t escapement = 0;  // tenths of a degree
        int32_t weight = 400;
        bool italic = false;
        QString face;
    };
    QPainter& painter();
    void endPainting();
    QFont qfont() const;

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    int32_t m_pixelLeft = 0;
    int32_t m_pixelTop = 0;
    int32_t m_pixelWidth = 0;
    int32_t m_pixelHeight = 0;
    gdi::Hdc m_targetDc = 0;
    int32_t m_dpiX = 96;
    int32_t m_dpiY = 96;
    QRegion m_clip;
    int32_t m_fillColor = 0;
    int32_t m_lineWidth = 0;
    int32_t m_lineColor = 0;
    Font m_font;
    int32_t m_textColor = 0;
    int32_t m_backColor = rgb(255, 255, 255);
    bool m_backOpaque = true;
    ChartTransform m_transform;
};

}  // namespace zarp::statgraph
