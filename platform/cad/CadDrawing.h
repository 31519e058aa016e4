#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <optional>

namespace zarp::cad {

/// One text of a vector drawing, in drawing units with Y up.
struct DrawingText {
    QPointF position;  ///< insertion point (left end of the base line)
    double height = 2.5;
    double rotation = 0;  ///< degrees, counter-clockwise
    QString text;
    QRgb colour = 0xff000000;
};

/// One stroke of a vector drawing: lines, arcs, circles, polylines,
/// ellipses and splines flattened into a path, in drawing units with Y up.
struct DrawingStroke {
    QPainterPath path;
    QRgb colour = 0xff000000;
};

/// What a drawing file holds once read: vector geometry in drawing units
/// (DXF, IGES) or a raster page (JPG, TIF, CALS, PDF page 1).
struct CadDrawing {
    enum class Kind { Vector, Raster };
    Kind kind = Kind::Vector;
    QString sourcePath;
    QString format;          ///< lower-case extension without the dot: "dxf", "igs", "jpg", "tif", "pdf", "cal"
    QByteArray sourceBytes;  ///< the file as read, kept for the stamped drawing and the DXF copy

    QList<DrawingStroke> strokes;
    QList<DrawingText> texts;
    /// The extents of the drawing in drawing units (vector) or pixels (raster, Y down).
    QRectF extents;

    QImage image;      ///< the raster page
    double dpi = 200;  ///< the raster page's resolution
};

/// Reads a drawing by the extension of its path; the input scale multiplies
/// every coordinate of a vector drawing. Nothing, and the reason in
/// `error`, for a file that cannot be read (unknown or refused format,
/// damaged or oversized file).
std::optional<CadDrawing> loadDrawing(const QString& path, double inputScale, QString* error);

/// One markup object, as the DXF copy writes it: in drawing units, Y up.
struct MarkupShape {
    enum class Kind { Polygon, Circle, Text };
    Kind kind = Kind::Polygon;
    int layer = 0;
    int id = 0;
    QPolygonF points;  ///< Polygon
    QPointF centre;    ///< Circle; Text: insertion point
    double radius = 0;
    QString text;
    double textHeight = 0;
    QRgb lineColour = 0xff000000;
};

/// A TIFF of the page at the given resolution. False and the reason in `error` on failure.
bool writeTiff(const QImage& page, const QString& path, int dpi, QString* error);
/// A CALS Type 1 raster file (bilevel, CCITT Group 4) of the page.
bool writeCals(const QImage& page, const QString& path, int dpi, QString* error);
/// A copy of a DXF drawing with the markup shapes as entities on a layer of their own.
bool writeDxfWithMarkup(const QByteArray& dxfSource, const QList<MarkupShape>& shapes, const QString& path, QString* error);

}  // namespace zarp::cad
