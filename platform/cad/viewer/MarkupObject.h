#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

namespace zarp::cad {

/// Millimetres per inch: page inches and page millimetres.
inline constexpr double kMmPerInch = 25.4;

/// A colour as the callers pass it: a VB RGB value 0x00BBGGRR (255 red,
/// 16711680 blue, 8388608 navy).
QColor colourFromVb(int32_t rgb);

/// Line styles of markup objects: 0 none, 1 solid, 2 dashed, 3 dotted,
/// 4 dash-dot, 5 dash-dot-dot.
/// Fill styles: 0 and 1 hollow, 2 opaque in the paper colour (the drawing
/// does not show through), 3 hatched and 4 solid in the fill colour.
namespace markupstyle {
constexpr int16_t FillHollow = 1;
constexpr int16_t FillPaper = 2;
constexpr int16_t FillHatched = 3;
constexpr int16_t FillSolid = 4;
}  // namespace markupstyle

/// One object of a markup layer, in page inches with Y down (the callers'
/// units), under the identifier the caller chose.
struct MarkupObject {
    enum class Kind { Polygon, Circle, Text };
    Kind kind = Kind::Polygon;
    int32_t id = 0;
    QPolygonF points;  ///< Polygon: the corners in order
    /// Circle: the centre. Text: the middle of the text box's top edge.
    QPointF centre;
    double radius = 0;        ///< Circle, inches
    QString text;             ///< Text
    QString font = QStringLiteral("Arial");
    double textWidth = 0;     ///< Text: the widest the text may be, inches (0: no limit)
    double textHeightMm = 3.5;
    double angle = 0;         ///< Text: degrees, clockwise on the page
    int32_t lineColour = 0;
    int32_t fillColour = 0;
    int16_t lineStyle = 1;
    int16_t fillStyle = markupstyle::FillHollow;
    double lineWidthMm = 0.1;
    bool selected = false;

    /// The area the object covers, page inches.
    QRectF bounds() const;
    /// Moves the object by d inches.
    void translate(QPointF d);
    /// Turns the object about `pivot` by `degrees` (clockwise on the page).
    void rotate(QPointF pivot, double degrees);
    /// Draws the object on a painter whose units are page millimetres.
    void paint(QPainter& p, bool inverted) const;
};

/// A markup layer of the page: number 1 is the drawing itself, the callers
/// add the others. Identifiers of layers are the document's.
///
/// Objects are found by identifier through a lookup the layer keeps beside
/// its list, so that placing thousands of balloons stays linear. It follows
/// append(); editObjects() hands the list out for other changes and the
/// lookup is made anew on its next use. An object's identifier is not
/// changed in place.
class MarkupLayer {
public:
    MarkupLayer() = default;
    MarkupLayer(int32_t layerId, int layerNumber) : id(layerId), number(layerNumber) {}

    int32_t id = 0;
    int number = 0;

    const QList<MarkupObject>& objects() const { return m_objects; }
    /// The list for changes other than adding at the end.
    QList<MarkupObject>& editObjects()
    {
        m_indexed = false;
        return m_objects;
    }
    /// Adds the object at the end; the one the layer keeps.
    MarkupObject& append(MarkupObject o);

    /// The first object with the identifier, or none.
    MarkupObject* find(int32_t objectId);
    const MarkupObject* find(int32_t objectId) const;

private:
    QList<MarkupObject> m_objects;
    // The place in m_objects of the first object of each identifier, while
    // m_indexed.
    mutable QHash<int32_t, qsizetype> m_places;
    mutable bool m_indexed = false;
};

}  // namespace zarp::cad
