#pragma once

#include <QPointF>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <functional>

// How a DXF drawing places what it holds: object coordinate systems, block
// references and the formatting codes of multi-line texts. The viewer draws
// by these rules and the report library's DXF reader places and reads its
// characteristics by them, so that a balloon lands on the text as drawn.

namespace zarp::cad::formats {

/// The arbitrary-axis rule: object coordinates of an entity with this
/// extrusion direction (and elevation along it) to world X/Y. The usual
/// direction (0, 0, 1) gives the identity.
QTransform dxfObjectToWorld(double nx, double ny, double nz, double elevation);

/// What a block reference (INSERT) does to the coordinates of its block:
/// the block is scaled and rotated about its base point, which then lands
/// on the insertion point, in the reference's own object coordinates
/// (`objectToWorld`). Nested references multiply their placements, inner
/// first.
QTransform dxfBlockPlacement(QPointF base, QPointF insertion, double scaleX, double scaleY, double rotationDegrees,
                             const QTransform& objectToWorld);

/// A stacked text of a multi-line text: "\Supper^lower;" (a tolerance),
/// "\Supper/lower;" or "\Supper#lower;" (fractions); `kind` is '^', '/' or
/// '#', or null for a stack without a second part.
struct MTextStack {
    QStringView upper;
    QStringView lower;
    QChar kind;
};

/// The text of an MTEXT value without its formatting codes (fonts, heights,
/// widths, alignment, colours, tracking, oblique angle, under- and
/// overlining, braces); "\~" is a blank, "\\", "\{" and "\}" the character
/// itself, "\U+XXXX" that character. A paragraph break ("\P") becomes
/// `paragraph`; a stacked text becomes what `stack` makes of it.
QString dxfMTextPlain(QStringView raw, QChar paragraph, const std::function<QString(const MTextStack&)>& stack);

}  // namespace zarp::cad::formats
