/*
 * Turns the groups of an ASCII DXF file into the strokes and texts of a CadDrawing. collect()
 * first indexes layers, blocks and model-space entities; drawEntities() then walks the model space
 * and descends into blocks, handing down a Context. The order matters, because drawing looks up
 * layers and blocks by name. Drawing methods return no errors: the first one is kept in m_error,
 * which ends the walk and makes read() fail. The free functions at the end estimate text widths
 * and compute the extents of a finished vector drawing.
 */
#include "platform/cad/formats/DxfGroups.h"
#include "platform/cad/formats/DxfPlacement.h"
#include "platform/cad/formats/FormatLimits.h"
#include "platform/cad/formats/VectorReaders.h"

#include <QHash>
#include <QLineF>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

// Model-space geometry of an ASCII DXF file. Every curve is flattened into a
// polyline in the entity's own coordinates and then mapped by one affine
// transform (object coordinate system, block references, input scale), so
// nested blocks with rotation and non-uniform scale need no special cases.

namespace zarp::cad::formats {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStepDegrees = 5;  // flattening step of arcs: 72 points a full circle

/// One entity: the groups after its "0" group up to the next "0" group.
struct Entity {
    std::string_view type;
    // Both indices refer to m_groups, so that vector must stay unchanged once collect() has run.
    // An entity without groups has first equal to last, and lookups in it find nothing.
    size_t first = 0;  ///< index of the first group after the "0" group
    size_t last = 0;   ///< index of the next "0" group
};

// Entities stay in file order, because a POLYLINE or INSERT finds its VERTEX or ATTRIB records
// directly behind it. The base is the point of the block that is placed on a reference's insertion
// point.
struct Block {
    QPointF base;
    std::vector<Entity> entities;
};

struct Layer {
    QRgb colour = qRgb(0, 0, 0);
    bool hidden = false;
};

// What an entity inherits from the place where it is drawn. drawBlock() builds a new one for each
// level, so a nested block cannot alter the state of its parent.
struct Context {
    QTransform xf;           ///< entity (object) coordinates to drawing coordinates
    int depth = 0;           ///< block nesting
    QRgb blockColour = qRgb(0, 0, 0);
    QString blockLayer;      ///< the layer of the reference, for entities on layer "0"
};

/// Points of an arc counter-clockwise from a0 to a1 (degrees); the multiples
/// of the step are vertices, so the quadrant points (the extents) are exact.
/// Brings a counter-clockwise sweep from a0 to a1 into one turn of `period`
/// starting in [0, period): a1 > a0, at most one turn (equal ends: a whole
/// turn). False for an end that is no finite number. Any angle a file gives
/// ends up here, so the steps along the sweep always advance.
bool normaliseSweep(double& a0, double& a1, double period)
{
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return false;
    // fmod keeps the sign of its first argument: -90 stays -90 and needs one period added to
    // become 270.
    auto turn = [period](double a) {
        a = std::fmod(a, period);
        return a < 0 ? a + period : a;
    };
    a0 = turn(a0);
    a1 = turn(a1);
    // A sweep from 350 to 10 becomes 350 to 370. Equal ends, such as 0 and 360 after the
    // reduction, become a whole turn instead of an empty arc.
    if (a1 <= a0)
        a1 += period;
    return true;
}

QPolygonF arcPoints(QPointF c, double r, double a0, double a1)
{
    QPolygonF pts;
    // Written as a negated comparison so that a NaN radius is refused together with zero and
    // negative ones.
    if (!(r > 0) || !normaliseSweep(a0, a1, 360))
        return pts;
    auto at = [&](double deg) {
        const double rad = deg * kPi / 180;
        return QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad));
    };
    pts << at(a0);
    // Starts at the first multiple of the step after a0: an arc from 12 to 22 degrees gives 12,
    // 15, 20 and 22. The small margin keeps a multiple that coincides with the end from being
    // added twice.
    for (double a = (std::floor(a0 / kStepDegrees) + 1) * kStepDegrees; a < a1 - 1e-9; a += kStepDegrees)
        pts << at(a);
    pts << at(a1);
    return pts;
}

/// Points of the arc of a polyline segment with the given bulge (tangent of a
/// quarter of the included angle, positive counter-clockwise), p1 excluded.
QPolygonF bulgePoints(QPointF p1, QPointF p2, double bulge)
{
    QPolygonF pts;
    const double chord = QLineF(p1, p2).length();
    // A zero bulge is a straight segment, and coinciding points have no arc. Both would lead to a
    // useless radius below, so only the end point is returned.
    if (std::abs(bulge) < 1e-12 || chord < 1e-12) {
        pts << p2;
        return pts;
    }
    // For p1 (0,0), p2 (2,0) and bulge 1, theta is half a turn, r is 1 and the centre is (1,0).
    // The arc then runs from 180 to 360 degrees, below the chord. A negative bulge makes r
    // negative too, which puts the centre on the other side.
    const double theta = 4 * std::atan(bulge);
    const double r = chord / (2 * std::sin(theta / 2));
    const double a = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    const QPointF c(p1.x() + r * std::cos(a + kPi / 2 - theta / 2), p1.y() + r * std::sin(a + kPi / 2 - theta / 2));
    const double s = std::atan2(p1.y() - c.y(), p1.x() - c.x()) * 180 / kPi;
    const double e = s + theta * 180 / kPi;
    // arcPoints() only runs counter-clockwise, so a clockwise segment is computed from its end to
    // its start and then reversed.
    QPolygonF arc = theta > 0 ? arcPoints(c, std::abs(r), s, e) : arcPoints(c, std::abs(r), e, s);
    if (theta < 0)
        std::reverse(arc.begin(), arc.end());
    // Both computed ends are dropped: p1 is already in the caller's list, and p2 is appended
    // exactly as given, without rounding, so that segments join.
    arc.removeFirst();
    arc.removeLast();
    pts << arc << p2;
    return pts;
}

/// A point of a NURBS curve (de Boor on homogeneous coordinates).
QPointF deBoor(int degree, const std::vector<double>& knots, const std::vector<QPointF>& ctrl, const std::vector<double>& weights, double u)
{
    const int n = int(ctrl.size()) - 1;
    // Finds the knot span that contains u. Stopping at n puts the end of the parameter range into
    // the last span, where no later knot would exceed u. The caller must have checked the knot
    // count and degree, as nothing is checked here.
    int k = degree;
    while (k < n && u >= knots[size_t(k + 1)])
        ++k;
    struct H {
        double x, y, w;
    };
    std::vector<H> d(size_t(degree + 1));
    // Points are multiplied by their weights so that the plain interpolation below also holds for
    // rational curves; the division at the end undoes it.
    for (int j = 0; j <= degree; ++j) {
        const size_t i = size_t(j + k - degree);
        const double w = weights.empty() ? 1.0 : weights[i];
        d[size_t(j)] = {ctrl[i].x() * w, ctrl[i].y() * w, w};
    }
    // Each round blends neighbours in place. j runs downwards because d[j - 1] must still hold the
    // value of the previous round.
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const double lo = knots[size_t(j + k - degree)], hi = knots[size_t(j + 1 + k - r)];
            // Repeated knots make spans of zero length, for which the blend takes the left
            // neighbour instead of dividing by zero.
            const double alpha = hi - lo > 1e-300 ? (u - lo) / (hi - lo) : 0.0;
            H& a = d[size_t(j)];
            const H& b = d[size_t(j - 1)];
            a = {(1 - alpha) * b.x + alpha * a.x, (1 - alpha) * b.y + alpha * a.y, (1 - alpha) * b.w + alpha * a.w};
        }
    const H& p = d[size_t(degree)];
    return std::abs(p.w) > 1e-300 ? QPointF(p.x / p.w, p.y / p.w) : QPointF(p.x, p.y);
}

/// An MTEXT value as plain lines: paragraph breaks split, formatting codes
/// (fonts, heights, colours, ...) removed, stacked texts shown as fractions.
QStringList mtextLines(const QString& raw)
{
    // A stack with upper part 1, lower part 2 and a separator becomes "1/2". Separators written as
    // ^ or # are shown as a slash too, and a stack without separator keeps only its upper part.
    return dxfMTextPlain(raw, QLatin1Char('\n'), [](const MTextStack& s) -> QString {
               QString frac = s.upper.toString();
               if (!s.kind.isNull()) {
                   frac += QLatin1Char('/');
                   frac += s.lower;
               }
               return frac.replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
           })
        .split(QLatin1Char('\n'));
}

class DxfGeometryReader {
public:
    DxfGeometryReader(const QByteArray& source, double scale, CadDrawing& drawing)
        : m_source(source), m_drawing(drawing)
    {
        m_scale = QTransform::fromScale(scale, scale);
    }

    bool read(QString* error)
    {
        // The text encoding is settled before anything is drawn, because decoded() depends on
        // m_utf8 and on the code page found by collect().
        if (!splitDxfGroups(m_source, m_groups, error))
            return false;
        const QByteArray version = dxfVersion(m_groups);
        m_utf8 = dxfTextsAreUtf8(version);
        if (!collect(error))
            return false;
        // The input scale is the outermost transform, so it applies once to everything, however
        // deeply blocks are nested.
        Context top;
        top.xf = m_scale;
        drawEntities(m_modelSpace, top);
        return finishVectorDrawing(m_drawing, m_error, error);
    }

private:
    const DxfGroup& g(size_t i) const { return m_groups[i]; }

    // Keeps the first failure. Later ones are often only its consequences, and drawing methods may
    // therefore carry on until control returns to drawEntities().
    void fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
    }

    // Returns the first group with the code. A missing group is normal and gives the fallback; a
    // malformed one gives the fallback as well but also records the failure, so the file as a
    // whole is refused.
    double number(const Entity& e, int code, double fallback)
    {
        for (size_t i = e.first; i < e.last; ++i)
            if (g(i).code == code) {
                double v = 0;
                if (!dxfNumber(g(i).value, v)) {
                    fail(QStringLiteral("Line %1 of the DXF file holds no valid number.").arg(g(i).line + 1));
                    return fallback;
                }
                return v;
            }
        return fallback;
    }

    long long integer(const Entity& e, int code, long long fallback)
    {
        for (size_t i = e.first; i < e.last; ++i)
            if (g(i).code == code) {
                long long v = 0;
                if (!dxfInteger(g(i).value, v)) {
                    fail(QStringLiteral("Line %1 of the DXF file holds no valid number.").arg(g(i).line + 1));
                    return fallback;
                }
                return v;
            }
        return fallback;
    }

    // Gives an empty view both for a missing group and for an empty value; has() tells the two
    // apart.
    std::string_view text(const Entity& e, int code) const
    {
        for (size_t i = e.first; i < e.last; ++i)
            if (g(i).code == code)
                return g(i).value;
        return {};
    }

    bool has(const Entity& e, int code) const
    {
        for (size_t i = e.first; i < e.last; ++i)
            if (g(i).code == code)
                return true;
        return false;
    }

    QString decoded(std::string_view v) const { return dxfText(v, m_utf8, m_codePage); }

    // Layer and block names are compared without regard to case. Storing and looking up must both
    // go through this function, or a reference would miss its target.
    static QString key(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper(); }

    /// Splits the file into header values, layers, blocks and the model space.
    bool collect(QString* error)
    {
        std::string_view section;
        bool sawEof = false;
        Block* block = nullptr;
        for (size_t i = 0; i < m_groups.size(); ++i) {
            if (g(i).code != 0)
                continue;
            // An entity extends to the next group with code 0, so the loop below visits one entity
            // per pass.
            size_t next = i + 1;
            while (next < m_groups.size() && g(next).code != 0)
                ++next;
            const Entity e{g(i).value, i + 1, next};
            const std::string_view type = g(i).value;
            if (type == "SECTION") {
                // The header has no code 0 groups of its own, so all its variables belong to the
                // SECTION record. A variable's name is in a code 9 group and its value in the
                // group after it.
                section = e.first < e.last && g(e.first).code == 2 ? g(e.first).value : std::string_view();
                if (section == "HEADER")
                    for (size_t j = e.first; j + 1 < e.last; ++j)
                        if (g(j).code == 9 && g(j).value == "$DWGCODEPAGE")
                            m_codePage = QByteArray(g(j + 1).value.data(), qsizetype(g(j + 1).value.size()));
            } else if (type == "ENDSEC") {
                section = {};
                block = nullptr;
            } else if (type == "EOF") {
                sawEof = true;
                break;
            } else if (section == "TABLES" && type == "LAYER") {
                Layer layer;
                // A negative colour number means the layer is switched off, and bit 1 of group 70
                // means it is frozen. The clamp keeps the number within int before it is narrowed,
                // and aciColour() ignores the sign.
                const long long colour = integer(e, 62, 7);
                layer.hidden = colour < 0 || (integer(e, 70, 0) & 1);
                layer.colour = has(e, 420) ? onWhitePage(QRgb(integer(e, 420, 0))) : aciColour(int(std::clamp(colour, -255LL, 255LL)));
                m_layers.insert(key(text(e, 2)), layer);
            } else if (section == "BLOCKS") {
                if (type == "BLOCK") {
                    // The pointer into the hash stays valid while entities are added, because
                    // nothing is inserted until the next BLOCK, which replaces the pointer. A
                    // repeated block name overwrites the earlier definition.
                    block = &m_blocks[key(text(e, 2))];
                    *block = Block{QPointF(number(e, 10, 0), number(e, 20, 0)), {}};
                } else if (type == "ENDBLK") {
                    block = nullptr;
                } else if (block) {
                    block->entities.push_back(e);
                }
            } else if (section == "ENTITIES") {
                m_modelSpace.push_back(e);
            }
            // The loop's own increment then lands on the next code 0 group.
            i = next - 1;
        }
        // A bad number in a layer or block is reported ahead of a missing end mark, as it names
        // the more precise place.
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return false;
        }
        // A file without its EOF record is taken as cut off and refused, even if everything up to
        // there was readable.
        if (!sawEof) {
            if (error)
                *error = m_groups.empty() ? QStringLiteral("The file is not a DXF drawing.")
                                          : QStringLiteral("The DXF file ends early (line %1).").arg(m_groups.back().line + 1);
            return false;
        }
        return true;
    }

    QString layerOf(const Entity& e, const Context& ctx) const
    {
        // An entity on layer "0" inside a block takes the layer of the reference. A bolt drawn on
        // "0" and inserted on "PARTS" is thus hidden and coloured with "PARTS". At the top level
        // "0" is an ordinary layer.
        QString layer = key(text(e, 8));
        if (layer.isEmpty())
            layer = QStringLiteral("0");
        if (ctx.depth > 0 && layer == QLatin1String("0"))
            return ctx.blockLayer;
        return layer;
    }

    bool hiddenLayer(const QString& layer) const
    {
        const auto it = m_layers.constFind(layer);
        return it != m_layers.constEnd() && it->hidden;
    }

    QRgb colourOf(const Entity& e, const Context& ctx, const QString& layer)
    {
        // A true colour wins over the index. Index 0 takes the colour of the block reference, 1 to
        // 255 are direct, and the rest, including the default of 256, follow the layer. An
        // undefined layer gives black.
        if (has(e, 420))
            return onWhitePage(QRgb(integer(e, 420, 0)));
        const long long aci = integer(e, 62, 256);
        if (aci == 0)
            return ctx.blockColour;
        if (aci >= 1 && aci <= 255)
            return aciColour(int(aci));
        const auto it = m_layers.constFind(layer);
        return it != m_layers.constEnd() ? it->colour : qRgb(0, 0, 0);
    }

    /// Object coordinates (arbitrary axis rule of the extrusion direction) to
    /// world X/Y, including the elevation along the extrusion.
    QTransform ocs(const Entity& e, double elevation)
    {
        return dxfObjectToWorld(number(e, 210, 0), number(e, 220, 0), number(e, 230, 1), elevation);
    }

    // Strokes and texts share one limit. A full drawing is an error and not a silent cut, so that
    // nobody works with an incomplete picture.
    bool room()
    {
        if (m_drawing.strokes.size() + m_drawing.texts.size() >= kMaxVectorItems) {
            fail(QStringLiteral("The drawing holds more than %1 elements.").arg(kMaxVectorItems));
            return false;
        }
        return true;
    }

    /// Scales of block references multiply: a damaged file can overflow the numbers.
    bool finite(const QPolygonF& points)
    {
        // The finiteness test is needed beside the range test, since a comparison with NaN is
        // false and would let it through.
        for (const QPointF& p : points)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > kMaxCoordinate || std::abs(p.y()) > kMaxCoordinate) {
                fail(QStringLiteral("The drawing holds a coordinate out of range."));
                return false;
            }
        return true;
    }

    void addStroke(const QPolygonF& local, bool closed, const QTransform& xf, QRgb colour)
    {
        // A single point or an empty list is skipped without error, which lets the curve methods
        // hand over degenerate results unchecked.
        if (local.size() < 2 || !room())
            return;
        if (local.size() > kMaxStrokePoints) {
            fail(QStringLiteral("An element of the drawing has more than %1 points.").arg(kMaxStrokePoints));
            return;
        }
        // Points are checked after mapping, because it is the accumulated block scale that can
        // push harmless local values out of range.
        const QPolygonF mapped = xf.map(local);
        if (!finite(mapped))
            return;
        DrawingStroke s;
        s.colour = colour;
        s.path.moveTo(mapped.first());
        for (qsizetype i = 1; i < mapped.size(); ++i)
            s.path.lineTo(mapped[i]);
        if (closed)
            s.path.closeSubpath();
        m_drawing.strokes.append(std::move(s));
    }

    void addText(QPointF baseLeft, double height, double rotation, const QString& value, const QTransform& xf, QRgb colour)
    {
        if (value.trimmed().isEmpty() || !room())
            return;
        const double rad = rotation * kPi / 180;
        // Maps the insertion point, a point one text height above it and one a unit along the base
        // line, then measures height and angle from the results. With a scale of 2, a text of
        // height 2.5 at (1,1) ends up at (2,2) with height 5.
        const QPointF up(-std::sin(rad) * height, std::cos(rad) * height);
        const QPointF dir(std::cos(rad), std::sin(rad));
        const QPointF p0 = xf.map(baseLeft);
        const QPointF pUp = xf.map(baseLeft + up);
        const QPointF pDir = xf.map(baseLeft + dir);
        if (!finite(QPolygonF{p0, pUp, pDir}))
            return;
        DrawingText t;
        t.position = p0;
        t.height = QLineF(p0, pUp).length();
        t.rotation = std::atan2(pDir.y() - p0.y(), pDir.x() - p0.x()) * 180 / kPi;
        t.text = value;
        t.colour = colour;
        m_drawing.texts.append(std::move(t));
    }

    void drawEntities(const std::vector<Entity>& entities, const Context& ctx)
    {
        for (size_t i = 0; i < entities.size() && m_error.isEmpty(); ++i) {
            // Blocks referenced many times over many levels can mean endless work
            // without drawing anything; count every visit.
            if (++m_visits > 4 * kMaxVectorItems) {
                fail(QStringLiteral("The drawing holds more than %1 elements.").arg(kMaxVectorItems));
                return;
            }
            const Entity& e = entities[i];
            // Tested only at the top level, since entities inside a block belong to whichever
            // space the block is inserted in.
            if (ctx.depth == 0 && integer(e, 67, 0) == 1)
                continue;  // paper space
            // A polyline's vertices and a reference's attributes follow it up to SEQEND.
            size_t end = i + 1;
            if (e.type == "POLYLINE" || (e.type == "INSERT" && integer(e, 66, 0) == 1)) {
                while (end < entities.size() && entities[end].type != "SEQEND" &&
                    (entities[end].type == "VERTEX" || entities[end].type == "ATTRIB"))
                    ++end;
            }
            const QString layer = layerOf(e, ctx);
            // Hidden entities still go through the skipping below, otherwise the attributes of a
            // hidden reference would be drawn as texts of their own.
            if (!hiddenLayer(layer))
                drawEntity(e, entities, i + 1, end, ctx, layer);
            if (end > i + 1) {
                // For a POLYLINE at index 3 with vertices at 4 and 5 and SEQEND at 6, end is 6, i
                // moves to 5 and then 6, and the loop goes on at 7. A missing SEQEND is tolerated.
                i = end - 1;
                if (i + 1 < entities.size() && entities[i + 1].type == "SEQEND")
                    ++i;
            }
        }
    }

    void drawEntity(const Entity& e, const std::vector<Entity>& list, size_t subFirst, size_t subEnd, const Context& ctx, const QString& layer)
    {
        // Entity types not handled below are passed over without an error, so a drawing with
        // unknown objects still shows the rest.
        const QRgb colour = colourOf(e, ctx, layer);
        const std::string_view t = e.type;
        if (t == "LINE") {
            // A line's ends are world coordinates, so only the context's transform applies.
            // Circles, arcs and solids are given in object coordinates and go through ocs() first.
            addStroke(QPolygonF{QPointF(number(e, 10, 0), number(e, 20, 0)), QPointF(number(e, 11, 0), number(e, 21, 0))}, false, ctx.xf, colour);
        } else if (t == "CIRCLE" || t == "ARC") {
            const QTransform xf = ocs(e, number(e, 30, 0)) * ctx.xf;
            const QPointF c(number(e, 10, 0), number(e, 20, 0));
            if (t == "CIRCLE")
                addStroke(arcPoints(c, number(e, 40, 0), 0, 360), true, xf, colour);
            else
                addStroke(arcPoints(c, number(e, 40, 0), number(e, 50, 0), number(e, 51, 360)), false, xf, colour);
        } else if (t == "LWPOLYLINE") {
            drawLwPolyline(e, ctx, colour);
        } else if (t == "POLYLINE") {
            drawPolyline(e, list, subFirst, subEnd, ctx, colour);
        } else if (t == "ELLIPSE") {
            drawEllipse(e, ctx, colour);
        } else if (t == "SPLINE") {
            drawSpline(e, ctx, colour);
        } else if (t == "SOLID" || t == "TRACE" || t == "3DFACE") {
            const QTransform xf = t == "3DFACE" ? ctx.xf : ocs(e, number(e, 30, 0)) * ctx.xf;
            QPolygonF q{QPointF(number(e, 10, 0), number(e, 20, 0)), QPointF(number(e, 11, 0), number(e, 21, 0)),
                QPointF(number(e, 12, 0), number(e, 22, 0)), QPointF(number(e, 13, 0), number(e, 23, 0))};
            if (t != "3DFACE")
                std::swap(q[2], q[3]);  // solids list their corners in Z order
            addStroke(q, true, xf, colour);
        } else if (t == "LEADER") {
            QPolygonF pts;
            for (size_t i = e.first; i + 1 < e.last; ++i)
                if (g(i).code == 10 && g(i + 1).code == 20) {
                    double x = 0, y = 0;
                    if (dxfNumber(g(i).value, x) && dxfNumber(g(i + 1).value, y))
                        pts << QPointF(x, y);
                }
            addStroke(pts, false, ctx.xf, colour);
        } else if (t == "TEXT" || t == "ATTRIB") {
            drawText(e, ctx, colour);
        } else if (t == "MTEXT") {
            drawMText(e, ctx, colour);
        } else if (t == "INSERT") {
            drawInsert(e, list, subFirst, subEnd, ctx, colour, layer);
        } else if (t == "DIMENSION") {
            // The dimension's picture is an anonymous block ("*D...") in world coordinates.
            const auto it = m_blocks.constFind(key(text(e, 2)));
            if (it != m_blocks.constEnd())
                drawBlock(*it, ctx.xf, ctx, colour, layer);
        }
    }

    void drawLwPolyline(const Entity& e, const Context& ctx, QRgb colour)
    {
        // Group 38 holds one elevation for the whole polyline, whose vertices have only X and Y.
        const QTransform xf = ocs(e, number(e, 38, 0)) * ctx.xf;
        QPolygonF vertices;
        std::vector<double> bulges;
        for (size_t i = e.first; i < e.last; ++i) {
            double v = 0;
            // An X group counts as a vertex only with its Y group directly behind it. Each vertex
            // also adds a zero bulge, so both lists keep the same length, and a following group 42
            // replaces the bulge of the latest vertex.
            if (g(i).code == 10 && i + 1 < e.last && g(i + 1).code == 20) {
                double y = 0;
                if (!dxfNumber(g(i).value, v) || !dxfNumber(g(i + 1).value, y))
                    return fail(QStringLiteral("Line %1 of the DXF file holds no valid number.").arg(g(i).line + 1));
                vertices << QPointF(v, y);
                bulges.push_back(0);
            } else if (g(i).code == 42 && !bulges.empty() && dxfNumber(g(i).value, v)) {
                bulges.back() = v;
            }
        }
        polylineWithBulges(vertices, bulges, integer(e, 70, 0) & 1, xf, colour);
    }

    void polylineWithBulges(const QPolygonF& vertices, const std::vector<double>& bulges, bool closed, const QTransform& xf, QRgb colour)
    {
        if (vertices.isEmpty())
            return;
        QPolygonF pts;
        pts << vertices.first();
        const qsizetype n = vertices.size();
        // A closed polyline has one more segment, from the last vertex back to the first. The loop
        // stops once the point limit is passed, and addStroke() then reports the overrun.
        const qsizetype segments = closed ? n : n - 1;
        for (qsizetype i = 0; i < segments && pts.size() <= kMaxStrokePoints; ++i)
            pts << bulgePoints(vertices[i], vertices[(i + 1) % n], bulges[size_t(i)]);
        if (closed && pts.size() > 1)
            pts.removeLast();
        addStroke(pts, closed, xf, colour);
    }

    void drawPolyline(const Entity& e, const std::vector<Entity>& list, size_t first, size_t end, const Context& ctx, QRgb colour)
    {
        // Bit 1 means closed, 8 a 3D polyline, 16 and 64 the two kinds of mesh.
        const long long flags = integer(e, 70, 0);
        if (flags & (16 | 64))
            return;  // meshes and polyface meshes are surfaces, not drawing lines
        const bool is3d = flags & 8;
        // The vertices of a 3D polyline are world coordinates and have no bulges; those of a 2D
        // polyline lie in the object plane at the elevation of group 30.
        const QTransform xf = is3d ? ctx.xf : ocs(e, number(e, 30, 0)) * ctx.xf;
        QPolygonF vertices;
        std::vector<double> bulges;
        for (size_t i = first; i < end && i < list.size(); ++i) {
            const Entity& v = list[i];
            if (v.type != "VERTEX" || (integer(v, 70, 0) & 16))
                continue;  // spline frame points are not on the curve
            vertices << QPointF(number(v, 10, 0), number(v, 20, 0));
            bulges.push_back(is3d ? 0 : number(v, 42, 0));
        }
        polylineWithBulges(vertices, bulges, flags & 1, xf, colour);
    }

    void drawEllipse(const Entity& e, const Context& ctx, QRgb colour)
    {
        const QPointF c(number(e, 10, 0), number(e, 20, 0));
        // The major axis is a vector from the centre, not a point. With major (10,0), ratio 0.5
        // and an upward extrusion, the minor axis is (0,5); a downward extrusion flips it and with
        // it the direction of travel.
        const QPointF major(number(e, 11, 0), number(e, 21, 0));
        const double ratio = number(e, 40, 1);
        const double nz = number(e, 230, 1);
        // Minor axis = extrusion x major axis, scaled by the ratio.
        const QPointF minor = nz >= 0 ? QPointF(-major.y(), major.x()) * ratio : QPointF(major.y(), -major.x()) * ratio;
        // Groups 41 and 42 are curve parameters in radians, not angles as for an arc, which is why
        // the period is 2 pi. An ellipse without a major axis is skipped.
        double t0 = number(e, 41, 0), t1 = number(e, 42, 2 * kPi);
        if (!normaliseSweep(t0, t1, 2 * kPi) || QLineF(QPointF(), major).length() < 1e-12)
            return;
        // A full ellipse ends where it starts; the repeated point is removed below because the
        // path is closed instead.
        const bool full = t1 - t0 > 2 * kPi - 1e-9;
        QPolygonF pts;
        const double step = kStepDegrees * kPi / 180;
        auto at = [&](double t) { return c + major * std::cos(t) + minor * std::sin(t); };
        pts << at(t0);
        for (double t = (std::floor(t0 / step) + 1) * step; t < t1 - 1e-9; t += step)
            pts << at(t);
        pts << at(t1);
        if (full)
            pts.removeLast();
        addStroke(pts, full, ctx.xf, colour);
    }

    void drawSpline(const Entity& e, const Context& ctx, QRgb colour)
    {
        const int degree = int(integer(e, 71, 3));
        std::vector<double> knots, weights;
        std::vector<QPointF> ctrl;
        QPolygonF fit;
        // One pass collects knots (40), weights (41), control points (10) and fit points (11).
        // Unreadable values are left out, which makes the counts disagree and is caught by the
        // checks that follow.
        for (size_t i = e.first; i < e.last; ++i) {
            double v = 0;
            const int code = g(i).code;
            if ((code == 40 || code == 41) && dxfNumber(g(i).value, v))
                (code == 40 ? knots : weights).push_back(v);
            else if ((code == 10 || code == 11) && i + 1 < e.last && g(i + 1).code == code + 10) {
                double y = 0;
                if (dxfNumber(g(i).value, v) && dxfNumber(g(i + 1).value, y)) {
                    if (code == 10)
                        ctrl.emplace_back(v, y);
                    else
                        fit << QPointF(v, y);
                }
            }
        }
        // A curve of degree p with n control points needs n + p + 1 knots: 4 points of degree 3
        // need 8. The size tests must stand before the indexed ones, which would otherwise read
        // beyond the vector. The knots must also be in order and span a range that is not empty.
        const bool validKnots = degree >= 1 && degree <= 25 && ctrl.size() > size_t(degree) && knots.size() == ctrl.size() + size_t(degree) + 1 &&
            std::is_sorted(knots.begin(), knots.end()) && knots[size_t(degree)] < knots[ctrl.size()];
        if (!validKnots) {
            // Without a usable knot vector the fit points (else the control polygon) show the curve's course.
            if (fit.size() >= 2)
                addStroke(fit, false, ctx.xf, colour);
            else
                addStroke(QPolygonF(QList<QPointF>(ctrl.begin(), ctrl.end())), false, ctx.xf, colour);
            return;
        }
        // Weights that do not match the control points one to one are dropped, and deBoor() then
        // treats all of them as 1.
        if (weights.size() != ctrl.size())
            weights.clear();
        // The curve is defined only between these two knots. Sampling takes 16 steps per control
        // point within 32 to 4000, so 4 points give 64 steps and 65 vertices.
        const double u0 = knots[size_t(degree)], u1 = knots[ctrl.size()];
        const int samples = int(std::clamp<size_t>(ctrl.size() * 16, 32, 4000));
        QPolygonF pts;
        for (int s = 0; s <= samples; ++s)
            pts << deBoor(degree, knots, ctrl, weights, u0 + (u1 - u0) * s / samples);
        addStroke(pts, false, ctx.xf, colour);
    }

    void drawText(const Entity& e, const Context& ctx, QRgb colour)
    {
        const QTransform xf = ocs(e, number(e, 30, 0)) * ctx.xf;
        const QString value = decoded(text(e, 1));
        const double height = number(e, 40, 2.5);
        const double rotation = number(e, 50, 0);
        const double widthFactor = number(e, 41, 1);
        // The vertical alignment is in group 73 for TEXT but in group 74 for ATTRIB.
        const long long h = integer(e, 72, 0), v = integer(e, e.type == "ATTRIB" ? 74 : 73, 0);
        QPointF p(number(e, 10, 0), number(e, 20, 0));
        if ((h != 0 || v != 0) && has(e, 11)) {
            // Aligned texts: the alignment point is the anchor; move to the left end of the base line.
            const QPointF a(number(e, 11, 0), number(e, 21, 0));
            // A centred text "ABCD" of height 2.5 is estimated 6 wide, so dx is -3. With its
            // anchor at (10,0) it starts at (7,0), or at (10,-3) when turned by 90 degrees, since
            // the offset turns with the text.
            const double width = estimatedTextWidth(value, height) * widthFactor;
            double dx = 0, dy = 0;
            if (h == 1 || h == 4)
                dx = -width / 2;
            else if (h == 2)
                dx = -width;
            // Positions the base line relative to the anchor. For bottom alignment it is raised by
            // a fifth of the height, leaving room for descenders.
            if (h == 4 || v == 2)
                dy = -height / 2;
            else if (v == 3)
                dy = -height;
            else if (v == 1)
                dy = height * 0.2;
            if (h == 3 || h == 5)
                dx = 0;  // aligned and fit texts run from the first point
            const double rad = rotation * kPi / 180;
            p = (h == 3 || h == 5) ? p : a + QPointF(dx * std::cos(rad) - dy * std::sin(rad), dx * std::sin(rad) + dy * std::cos(rad));
        }
        addText(p, height, rotation, value, xf, colour);
    }

    void drawMText(const Entity& e, const Context& ctx, QRgb colour)
    {
        // Long texts are split over several groups 3, with the last piece in group 1, so the
        // pieces must be joined in this order before formatting codes are removed.
        QString raw;
        for (size_t i = e.first; i < e.last; ++i)
            if (g(i).code == 3)
                raw += decoded(g(i).value);
        raw += decoded(text(e, 1));
        const QStringList lines = mtextLines(raw);
        const double height = number(e, 40, 2.5);
        double rotation = number(e, 50, 0);
        // A direction vector, when present, takes the place of the angle in group 50.
        if (has(e, 11))
            rotation = std::atan2(number(e, 21, 0), number(e, 11, 1)) * 180 / kPi;
        // Attachment points count 1 to 9 by rows from the top left, so (attach - 1) % 3 is the
        // column and the ranges up to 3, 6 and 9 are the rows.
        const long long attach = std::clamp(integer(e, 71, 1), 1LL, 9LL);
        const double spacing = height * 5.0 / 3.0 * number(e, 44, 1);
        double widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, estimatedTextWidth(l, height));
        // Two lines of height 3 with factor 1 have a spacing of 5 and a block of 8. With middle
        // attachment top is 4, and the base lines lie at 1 and -4.
        const double block = height + spacing * double(lines.size() - 1);
        const double dx = ((attach - 1) % 3) * -widest / 2;
        const double top = (attach <= 3) ? 0 : (attach <= 6 ? block / 2 : block);
        // Rotation comes first, about the insertion point, then the shift to it. Since the
        // transform already turns the lines, addText() is given an angle of 0.
        const QTransform xf = QTransform().rotate(rotation) * QTransform::fromTranslate(number(e, 10, 0), number(e, 20, 0)) * ctx.xf;
        for (qsizetype i = 0; i < lines.size(); ++i)
            addText(QPointF(dx, top - height - spacing * double(i)), height, 0, lines[i], xf, colour);
    }

    void drawInsert(const Entity& e, const std::vector<Entity>& list, size_t first, size_t end, const Context& ctx, QRgb colour, const QString& layer)
    {
        // A reference to an undefined block draws nothing, but its attributes are still shown.
        const auto it = m_blocks.constFind(key(text(e, 2)));
        if (it != m_blocks.constEnd()) {
            // The placement maps block coordinates into those of the surrounding context, so
            // multiplying by ctx.xf last keeps the outer levels outermost.
            const QTransform place = dxfBlockPlacement(it->base, QPointF(number(e, 10, 0), number(e, 20, 0)), number(e, 41, 1), number(e, 42, 1),
                                                       number(e, 50, 0), ocs(e, number(e, 30, 0))) * ctx.xf;
            drawBlock(*it, place, ctx, colour, layer);
        }
        // Attributes are in world coordinates, not in the block's.
        for (size_t i = first; i < end && i < list.size(); ++i)
            if (list[i].type == "ATTRIB" && !(integer(list[i], 70, 0) & 1))
                drawText(list[i], ctx, colourOf(list[i], ctx, layerOf(list[i], ctx)));
    }

    void drawBlock(const Block& b, const QTransform& xf, const Context& ctx, QRgb colour, const QString& layer)
    {
        // This also ends a block that contains itself, directly or through others, with an error
        // instead of endless recursion.
        if (ctx.depth >= kMaxBlockDepth) {
            fail(QStringLiteral("The drawing nests blocks deeper than %1 levels.").arg(kMaxBlockDepth));
            return;
        }
        Context inner;
        inner.xf = xf;
        inner.depth = ctx.depth + 1;
        // These two resolve colour 0 and layer "0" inside the block. The caller passes values that
        // are already resolved, so they carry through several levels.
        inner.blockColour = colour;
        inner.blockLayer = layer;
        drawEntities(b.entities, inner);
    }

    // Held by reference, so the source bytes and the drawing must outlive the reader.
    const QByteArray& m_source;
    CadDrawing& m_drawing;
    QTransform m_scale;
    std::vector<DxfGroup> m_groups;
    bool m_utf8 = false;
    QByteArray m_codePage;
    QHash<QString, Layer> m_layers;
    // Filled by collect() and only read while drawing, so references to blocks stay valid through
    // the recursion.
    QHash<QString, Block> m_blocks;
    std::vector<Entity> m_modelSpace;
    QString m_error;
    // Counts across all nesting levels and is not reset, which bounds the total work for one file.
    qint64 m_visits = 0;
};

}  // namespace

// No font is consulted, so the result depends only on the number of UTF-16 units and the height.
// Alignment and extents both use it and thus agree with each other.
double estimatedTextWidth(const QString& text, double height)
{
    // Average advance of a sans-serif font: about 0.6 of the text height.
    return 0.6 * height * double(text.size());
}

// An empty failure text means success. The extents are set only then, after all strokes and texts
// are in place.
bool finishVectorDrawing(CadDrawing& drawing, const QString& failure, QString* error)
{
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    drawing.extents = vectorExtents(drawing);
    return true;
}

QRectF vectorExtents(const CadDrawing& drawing)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Without this flag the starting zeros would count as a point, and a drawing far from the
    // origin would have extents reaching back to it.
    bool any = false;
    auto add = [&](QPointF p) {
        if (!any) {
            x0 = x1 = p.x(), y0 = y1 = p.y(), any = true;
            return;
        }
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    };
    for (const DrawingStroke& s : drawing.strokes)
        for (int i = 0; i < s.path.elementCount(); ++i)
            add(s.path.elementAt(i));
    for (const DrawingText& t : drawing.texts) {
        // A text contributes the four corners of its turned box, so a slanted text is covered as
        // well.
        const double rad = t.rotation * kPi / 180;
        const QPointF dir(std::cos(rad), std::sin(rad)), up(-std::sin(rad), std::cos(rad));
        const double w = estimatedTextWidth(t.text, t.height);
        add(t.position);
        add(t.position + dir * w);
        add(t.position + up * t.height);
        add(t.position + dir * w + up * t.height);
    }
    if (!any)
        return {};
    // As Y points up, the rectangle's top() is the lowest Y of the drawing. A drawing without
    // content gives a null rectangle.
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Strokes are added to the drawing as they are read, so after a failure it may hold part of the
// content and must be discarded.
bool readDxfGeometry(const QByteArray& source, double scale, CadDrawing& drawing, QString* error)
{
    DxfGeometryReader reader(source, scale, drawing);
    return reader.read(error);
}

}  // namespace zarp::cad::formats
