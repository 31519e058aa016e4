#pragma once

#include "platform/cad/CadDrawing.h"
#include "platform/cad/viewer/MarkupObject.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

namespace zarp::cad {

/// The save types of the document.
namespace savetype {
constexpr int StampedDrawing = 601;     ///< our stamped drawing ".smf"
constexpr int StampedDrawing81 = 622;   ///< the same, asked for by viewer version 8.1 and later
constexpr int Tiff = 623;               ///< TIFF of the page with its markup
constexpr int Cals = 8;                 ///< CALS Type 1 raster of the page with its markup
constexpr int DxfWithMarkup = 529;      ///< DXF copy of a DXF drawing with the markup as entities
}  // namespace savetype

/// The opened drawing with its markup layers: the headless part of the
/// drawing viewer.
///
/// Units. A drawing unit is a unit of the drawing file (the reader's
/// coordinates). The page is the drawing's extents: `extents()` gives them
/// in drawing units, X1, Y1 the lower left, X2, Y2 the upper right corner,
/// Y up.
///
/// Markup is placed in page inches with Y down, and one page inch is 25.4
/// drawing units: a drawing point (x, y) lies at the page inches
/// X = (x - X1) / 25.4, Y = (Y2 - y) / 25.4, its distance from the page's
/// left and top edges. A marker placed from a reader's coordinates with
/// this formula lands on the reader's text for every drawing, also one
/// whose extents do not start at the origin.
///
/// The input scale of the viewer's settings (IGES and DXF) is applied when
/// the file is read and taken out again for the drawing units, so it never
/// moves markup against the drawing: it sets the paper size, one drawing
/// unit being `scale` millimetres on paper. Raster saves render the page
/// at that size. A raster drawing's units are millimetres at its resolution.
class DrawingDocument : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kPageId = 1;
    /// The largest raster a save renders, pixels per side.
    static constexpr int kMaxRasterSide = 20000;

    explicit DrawingDocument(QObject* parent = nullptr);
    ~DrawingDocument() override;

    /// Opens a drawing file by its extension (".smf": a stamped drawing with
    /// its markup), reading IGES and DXF with the viewer's input scale.
    /// False and the reason in `error` when it cannot be read; the document
    /// is then closed.
    bool open(const QString& path, QString* error);
    /// Shows a drawing read elsewhere; `scale` is the input scale it was read with.
    void openDrawing(CadDrawing drawing, double scale = 1.0);
    void close();
    bool isOpen() const { return m_drawing.has_value(); }
    const CadDrawing* drawing() const { return m_drawing ? &*m_drawing : nullptr; }
    double inputScale() const { return m_scale; }

    /// Page 1's identifier, 0 while nothing is open.
    int32_t pageId(int pageNumber = 1) const { return isOpen() && pageNumber == 1 ? kPageId : 0; }
    /// The identifier of layer `number` (1 the drawing), 0 when there is none.
    int32_t layerId(int number) const;
    /// Adds a markup layer with the next number; returns its identifier.
    int32_t newLayer();
    /// Removes a layer with its objects; false for an unknown identifier
    /// and for the drawing layer.
    bool deleteLayer(int32_t layerId);
    MarkupLayer* layer(int32_t layerId);
    const MarkupLayer* layer(int32_t layerId) const;
    const QList<MarkupLayer>& layers() const { return m_layers; }
    /// Replaces the text of text object `id` on layer `layerId` and repaints;
    /// false when the layer has no such text object.
    bool setObjectText(int32_t layerId, int32_t id, const QString& text);
    /// Replaces the markup layers (a stamped drawing read back).
    void setLayers(QList<MarkupLayer> layers);

    /// The page in drawing units (see the class comment).
    QRectF extents() const { return m_extents; }
    /// The page in page millimetres (page inches × 25.4, Y down): the frame
    /// the view and the raster saves show.
    QRectF pageRect() const;
    /// A drawing point as page inches, and back.
    QPointF toPageInches(QPointF drawingPoint) const;
    QPointF toDrawingUnits(QPointF pageInches) const;

    /// Draws the drawing and its markup on a painter in page millimetres.
    void paint(QPainter& p, bool inverted = false, bool showSelection = false) const;
    /// The page with its markup at `dpi` dots per inch of paper; a null
    /// image and the reason when it would be too large.
    QImage render(int dpi, QString* error) const;

    /// The raster kept by the edit control's rasterizing, used by the next
    /// raster save.
    void keepRaster(QImage page, int dpi);
    bool hasKeptRaster() const { return !m_raster.isNull(); }

    /// Writes the document in a save type; false and the reason on failure.
    bool save(int type, const QString& path, const QString& description, QString* error);

    /// The markup as DXF shapes in drawing units, Y up.
    QList<MarkupShape> markupShapes() const;

signals:
    /// The drawing, a layer or an object changed: views repaint.
    void changed();

public:
    /// Announces a change made through layer() or the markup objects.
    void notifyChanged() { emit changed(); }

private:
    void build();

    std::optional<CadDrawing> m_drawing;
    double m_scale = 1.0;
    QRectF m_extents;
    // The drawing in page millimetres, made once when it opens.
    QPainterPath m_strokesPath;
    struct Stroke {
        QPainterPath path;
        QRgb colour;
        bool filled = false;  ///< a text's glyphs
    };
    QList<Stroke> m_strokes;
    QRectF m_imageRect;
    QList<MarkupLayer> m_layers;
    int32_t m_nextLayerId = 101;
    QImage m_raster;
    int m_rasterDpi = 200;
};

}  // namespace zarp::cad
