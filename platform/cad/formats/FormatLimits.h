#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>

// Limits and small helpers shared by the drawing-format readers and writers.
// Every file comes from outside (attachments, imports), so each reader stops
// with a reason instead of growing without bound.

namespace zarp::cad::formats {

/// Largest drawing file read at all (bytes); a bigger one is refused before reading.
inline constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
/// Longest line of a DXF or IGES file (characters, line end excluded): a
/// DXF value holds at most 2049 characters, an IGES record 80.
inline constexpr int kMaxLineLength = 4096;
/// Longest global section of an IGES file, and longest parameter data of
/// one of its notes (characters): real drawings stay far below.
inline constexpr qsizetype kMaxIgesSectionChars = 256 * 1024;
/// Deepest nesting of block references (INSERT in a block in a block ...).
inline constexpr int kMaxBlockDepth = 16;
/// Most strokes and texts one vector drawing may produce after blocks are expanded.
inline constexpr qint64 kMaxVectorItems = 1'000'000;
/// Most points in one flattened stroke.
inline constexpr int kMaxStrokePoints = 200'000;
/// Largest coordinate of a vector drawing after every transform: far beyond
/// any sheet, and small enough that extents and view arithmetic stay finite.
inline constexpr double kMaxCoordinate = 1e12;
/// Largest raster page (pixels): an A0 sheet at 200 dpi is about 62 million.
inline constexpr qint64 kMaxRasterPixels = 100'000'000;

/// The colour of an AutoCAD colour index 1..255; white (index 7 and 255)
/// becomes black because drawings are shown and printed on a white page.
QRgb aciColour(int index);
/// The colour index nearest to a colour (for writers whose format needs one).
int nearestAci(QRgb colour);
/// A colour as shown on the white page: white and near-white become black.
QRgb onWhitePage(QRgb colour);

}  // namespace zarp::cad::formats
