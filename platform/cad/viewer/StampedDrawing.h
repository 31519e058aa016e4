#pragma once

#include "platform/cad/CadDrawing.h"
#include "platform/cad/viewer/MarkupObject.h"

#include <QList>
#include <QString>

#include <optional>

namespace zarp::cad {

/// Our stamped-drawing file (".smf"): a ZIP archive of known entries only:
///
/// - "manifest.xml": format name "zarp-stamped-drawing", format version,
///   the source drawing's format and file name, the input scale and the
///   description given when saving;
/// - "drawing.xml": the drawing as the viewer showed it (strokes as paths,
///   texts, extents), so that the file shows the same without the readers;
///   for a raster drawing "page.png" holds the page instead;
/// - "source.bin": the source drawing's bytes as read (when known), for a
///   later DXF copy;
/// - "markup.xml": the markup layers with every object: identifier, kind,
///   geometry in page inches, colours, styles, sizes and angle.
///
/// Reading refuses unknown entries, entries over the size caps, documents
/// with a DTD, another format or a newer version, and more objects, points
/// or strokes than the caps below.
struct StampedDrawing {
    CadDrawing drawing;
    double scale = 1.0;
    QList<MarkupLayer> layers;  ///< the layers with markup; identifiers are the reader's to give
    QString description;
};

constexpr int kStampedDrawingVersion = 1;

bool writeStampedDrawing(const QString& path, const CadDrawing& drawing, double scale, const QList<MarkupLayer>& layers,
                         const QString& description, QString* error);
std::optional<StampedDrawing> readStampedDrawing(const QString& path, QString* error);

}  // namespace zarp::cad
