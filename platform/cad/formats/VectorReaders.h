#pragma once

#include "platform/cad/CadDrawing.h"

#include <QByteArray>
#include <QString>

// The vector readers behind loadDrawing, reachable with bytes for the fuzz target.

namespace zarp::cad::formats {

/// ASCII DXF (R12 to R2018): model-space geometry, texts and expanded blocks,
/// each coordinate multiplied by `scale`. False and the reason on a damaged file.
bool readDxfGeometry(const QByteArray& source, double scale, CadDrawing& drawing, QString* error);

/// IGES drawings (lines, circular arcs, copious data, general notes with
/// their transformation matrices), each coordinate multiplied by `scale`.
bool readIgesGeometry(const QByteArray& source, double scale, CadDrawing& drawing, QString* error);

/// Ends a vector reading: false with the first failure in `error` when
/// there was one, else true with the drawing's extents set.
bool finishVectorDrawing(CadDrawing& drawing, const QString& failure, QString* error);

/// The bounding box of everything drawn: the strokes' points and the
/// estimated boxes of the texts.
QRectF vectorExtents(const CadDrawing& drawing);

/// Estimated width of a text line in a simple sans font (drawing units).
double estimatedTextWidth(const QString& text, double height);

}  // namespace zarp::cad::formats
