/*
 * Turns the text of an IGES file into strokes and texts of a CadDrawing. The source is cut into
 * 80-column records, the global section gives the two delimiters, and directory records are paired
 * into entries that point into the parameter records; all of this must be in place before drawing
 * starts. Unblanked entries are then drawn in file order, with parameters parsed on demand and
 * chained matrices multiplied together. A failure is kept in one shared error string, and the
 * drawing loop stops once that is set.
 */
#include "platform/cad/formats/FormatLimits.h"
#include "platform/cad/formats/IgesFormat.h"
#include "platform/cad/formats/VectorReaders.h"

#include <QHash>
#include <QLineF>
#include <QTransform>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

// The 2D subset of IGES a drawing needs: lines (110), circular arcs (100),
// copious data (106: points, linear paths, closed curves, witness lines),
// general notes (212) and the transformation matrices (124) entities point to.
// Records are 80 columns: data in 1-72, the section letter in 73, the
// sequence number in 74-80; files come with CR LF, LF or no line ends at all.

namespace zarp::cad::formats {

namespace {

constexpr double kPiIges = std::numbers::pi;
// Bounds the recursion of matrixOf(): an entity's own matrix is depth 0, so 17 nested matrices
// still resolve and an 18th fails.
constexpr int kMaxMatrixChain = 16;

// One record, held at exactly 80 bytes so that columns can be cut out without length checks.
// Column n is text[n - 1].
struct Record {
    char section = ' ';
    QByteArray text;  ///< columns 1..80, padded with blanks
};

struct Directory {
    int type = 0;
    long long parameterStart = 0;  ///< sequence number of the first parameter record
    long long parameterLines = 0;
    long long matrix = 0;           ///< directory sequence number of a 124, or 0
    long long colour = 0;
    int form = 0;
    bool blanked = false;
    int sequence = 0;  ///< the entry's own (odd) sequence number
};

/// A 3D affine map: rows of R | T.
struct Matrix {
    // Three rows of four with an implied last row 0 0 0 1. The default is the identity, which also
    // serves entities without a matrix.
    std::array<double, 12> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Projects onto the XY plane by leaving out the third row. z still matters as input, because a
    // tilted plane turns part of it into x or y.
    QPointF map(double x, double y, double z) const
    {
        return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7]};
    }
    // Returns the map that applies this matrix first and outer second, the product outer * this.
    // With a shift of 10 in x here and a scale by 2 in outer, m[3] becomes 2 * 10 + 0 = 20; in the
    // other order it would stay 10.
    Matrix then(const Matrix& outer) const
    {
        Matrix r;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                double v = 0;
                for (int k = 0; k < 3; ++k)
                    v += outer.m[size_t(row * 4 + k)] * m[size_t(k * 4 + col)];
                if (col == 3)
                    v += outer.m[size_t(row * 4 + 3)];
                r.m[size_t(row * 4 + col)] = v;
            }
        }
        return r;
    }
};

// A negative number, which IGES uses as a pointer to a colour definition, ends in the default like
// any unlisted one.
QRgb igesColour(long long number)
{
    switch (number) {
    case 2: return qRgb(255, 0, 0);
    case 3: return qRgb(0, 160, 0);
    case 4: return qRgb(0, 0, 255);
    case 5: return qRgb(200, 170, 0);
    case 6: return qRgb(255, 0, 255);
    case 7: return qRgb(0, 170, 170);
    default: return qRgb(0, 0, 0);  // none, black, white (on a white page) and colour definitions
    }
}

// Holds the state of a single read. It keeps references to the source and the drawing, so both
// must outlive it, and its records and entries are not reset between calls.
class IgesGeometryReader {
public:
    IgesGeometryReader(const QByteArray& source, double scale, CadDrawing& drawing)
        : m_source(source), m_scale(scale), m_drawing(drawing)
    {
    }

    // The || chain stops at the first preparing step that fails. An error during drawing ends the
    // loop instead and goes to finishVectorDrawing(), with the strokes made so far still in the
    // drawing.
    bool read(QString* error)
    {
        if (!split() || !readGlobal() || !readDirectory()) {
            if (error)
                *error = m_error;
            return false;
        }
        for (const Directory& d : m_entries) {
            // A blanked matrix still works for the entities that point to it, because matrixOf()
            // looks entries up without this test.
            if (d.blanked)
                continue;
            draw(d);
            if (!m_error.isEmpty())
                break;
        }
        return finishVectorDrawing(m_drawing, m_error, error);
    }

private:
    // Keeps the first reason, so a follow-up error cannot hide the cause. Callers that return no
    // bool rely on read() finding m_error set.
    bool fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    // Fills m_records. A single line end anywhere selects line mode for the whole file; otherwise
    // the source is cut every 80 bytes, so 160 bytes give two records.
    bool split()
    {
        const bool lineEnds = m_source.contains('\n') || m_source.contains('\r');
        qsizetype pos = 0;
        const qsizetype size = m_source.size();
        while (pos < size) {
            QByteArray line;
            if (lineEnds) {
                qsizetype end = pos;
                while (end < size && m_source[end] != '\n' && m_source[end] != '\r')
                    ++end;
                if (end - pos > kMaxLineLength)
                    return fail(QStringLiteral("Record %1 of the IGES file is too long.").arg(m_records.size() + 1));
                line = m_source.mid(pos, end - pos);
                pos = end;
                if (pos < size && m_source[pos] == '\r')
                    ++pos;
                if (pos < size && m_source[pos] == '\n')
                    ++pos;
                // Blank lines make no record, so they neither fail the length test below nor shift
                // the sequence numbers, which are counted.
                if (line.trimmed().isEmpty())
                    continue;
            } else {
                line = m_source.mid(pos, 80);
                pos += 80;
            }
            // Without column 73 a record has no section letter. Missing sequence columns are
            // merely padded, and text past column 80 is cut off.
            if (line.size() < 73)
                return fail(QStringLiteral("Record %1 of the IGES file is shorter than 73 columns.").arg(m_records.size() + 1));
            line = line.leftJustified(80, ' ', true);
            m_records.push_back(Record{line[72], line});
        }
        if (m_records.empty())
            return fail(QStringLiteral("The file is not an IGES drawing."));
        bool sawStartOrGlobal = false, sawTerminate = false;
        for (const Record& r : m_records) {
            sawStartOrGlobal |= r.section == 'S' || r.section == 'G';
            sawTerminate |= r.section == 'T';
        }
        if (!sawStartOrGlobal)
            return fail(QStringLiteral("The file is not an IGES drawing."));
        if (!sawTerminate)
            return fail(QStringLiteral("The IGES file ends early: its terminate record is missing."));
        return true;
    }

    /// Only the delimiters are needed from the global section.
    bool readGlobal()
    {
        QString global;
        for (const Record& r : m_records) {
            if (r.section != 'G')
                continue;
            // The records are joined untrimmed, because a Hollerith string may run across a record
            // boundary and its count includes the blanks.
            global += QString::fromLatin1(r.text.left(72));
            if (global.size() > kMaxIgesSectionChars)
                return fail(QStringLiteral("The global section of the IGES file is longer than %1 characters.").arg(kMaxIgesSectionChars));
        }
        const iges::Delimiters d = iges::delimiters(global);
        m_paramDelimiter = d.parameter.toLatin1();
        m_recordDelimiter = d.record.toLatin1();
        // parameters() tells the end of a field from the end of an entity by these characters, so
        // they must differ; blanks already serve as padding.
        if (m_paramDelimiter == m_recordDelimiter || m_paramDelimiter == ' ' || m_recordDelimiter == ' ')
            return fail(QStringLiteral("The global section of the IGES file is damaged."));
        return true;
    }

    // Reads one 8-column field, counted from 0: index 6 is columns 49 to 56. A blank field is 0,
    // whereas text that is no whole number gives nullopt, so callers can tell damage from a
    // default.
    static std::optional<long long> field(const QByteArray& record, int index)
    {
        const QByteArray f = record.mid(index * 8, 8).trimmed();
        if (f.isEmpty())
            return 0;
        bool ok = false;
        const long long v = f.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return v;
    }

    // Numbers directory and parameter records by their position; the sequence columns are not
    // read. It stores pointers into m_records, so that vector must not grow afterwards.
    bool readDirectory()
    {
        std::vector<const Record*> lines;
        for (const Record& r : m_records) {
            if (r.section == 'D')
                lines.push_back(&r);
            else if (r.section == 'P')
                m_parameters.push_back(&r);
        }
        if (lines.size() % 2 != 0)
            return fail(QStringLiteral("The directory of the IGES file ends inside an entry."));
        if (lines.size() / 2 > size_t(kMaxVectorItems))
            return fail(QStringLiteral("The drawing holds more than %1 elements.").arg(kMaxVectorItems));
        // An entry takes the number of its first record, so entries are 1, 3, 5 and so on, which
        // is how matrix pointers name them.
        for (size_t i = 0; i < lines.size(); i += 2) {
            const QByteArray& a = lines[i]->text;
            const QByteArray& b = lines[i + 1]->text;
            Directory d;
            d.sequence = int(i + 1);
            const auto type = field(a, 0), start = field(a, 1), matrix = field(a, 6), status = field(a, 8);
            const auto colour = field(b, 2), count = field(b, 3), form = field(b, 4);
            // Status is left out of this test: an unreadable one does not reject the entry but
            // leaves it visible.
            if (!type || !start || !matrix || !colour || !count || !form)
                return fail(QStringLiteral("Directory entry %1 of the IGES file is damaged.").arg(d.sequence));
            d.type = int(*type);
            d.parameterStart = *start;
            d.parameterLines = *count;
            d.matrix = *matrix;
            d.colour = *colour;
            d.form = int(*form);
            // Status digits 1-2: 01 means blanked (not shown).
            const QByteArray statusText = a.mid(64, 8).trimmed().rightJustified(8, '0');
            // The padding restores leading zeros left blank in the file: 1000000 becomes 01000000
            // and is blanked, 10000 becomes 00010000 and is not.
            d.blanked = status && statusText.left(2) == "01";
            m_bySequence.insert(d.sequence, int(m_entries.size()));
            m_entries.push_back(d);
        }
        return true;
    }

    /// The parameters of an entry, split at the delimiters with Hollerith
    /// strings kept whole; the first is the entity type.
    std::optional<QList<QByteArray>> parameters(const Directory& d)
    {
        // Checked here and not in readDirectory(), so an entry whose parameters are not needed may
        // hold a bad pointer without failing the file.
        if (d.parameterStart < 1 || d.parameterStart > qint64(m_parameters.size())) {
            fail(QStringLiteral("Directory entry %1 of the IGES file points outside the parameter data.").arg(d.sequence));
            return std::nullopt;
        }
        QByteArray data;
        // A line count of 0 still reads one record; a count beyond the section stops at its last
        // record.
        const long long lines = std::max(1LL, d.parameterLines);
        // Parameter data ends at column 64. Columns 65 to 72 point back to the directory entry and
        // would otherwise end up inside the fields.
        for (long long k = 0; k < lines && d.parameterStart - 1 + k < qint64(m_parameters.size()); ++k)
            data += m_parameters[size_t(d.parameterStart - 1 + k)]->text.left(64);
        if (d.type == 212 && data.size() > kMaxIgesSectionChars) {
            fail(QStringLiteral("The note of directory entry %1 of the IGES file is longer than %2 characters.").arg(d.sequence).arg(kMaxIgesSectionChars));
            return std::nullopt;
        }
        QList<QByteArray> out;
        QByteArray current;
        for (qsizetype i = 0; i < data.size(); ++i) {
            const char c = data[i];
            // An H after a positive number starts a Hollerith string, taken by its count so that
            // delimiters inside are plain text: 5HA,B;C gives A,B;C. The jump lands on the
            // string's last character and the loop's ++i steps past it. Any other H is an ordinary
            // character.
            if (c == 'H' && !current.trimmed().isEmpty()) {
                bool ok = false;
                const int count = current.trimmed().toInt(&ok);
                if (ok && count > 0) {
                    current = data.mid(i + 1, count);
                    i += count;
                    continue;
                }
            }
            if (c == m_paramDelimiter || c == m_recordDelimiter) {
                out << current.trimmed();
                current.clear();
                if (c == m_recordDelimiter)
                    return out;
                continue;
            }
            current += c;
        }
        out << current.trimmed();
        return out;
    }

    /// Parameter i as a real; an empty one is 0. A field that is no number
    /// clears *ok.
    static double num(const QList<QByteArray>& p, qsizetype i, bool* ok)
    {
        // An index past the list is an error, unlike an empty field. *ok is never set to true
        // here, so callers can read several values and test once.
        if (i >= p.size()) {
            *ok = false;
            return 0;
        }
        if (p[i].isEmpty())
            return 0;
        const std::optional<double> r = iges::real(QString::fromLatin1(p[i]));
        if (!r)
            *ok = false;
        return r.value_or(0);
    }

    // Follows the pointer recursively, since a matrix may itself point to another that applies
    // after it. No pointer gives the identity; nullopt means that an error has been recorded.
    std::optional<Matrix> matrixOf(long long pointer, int depth)
    {
        if (pointer <= 0)
            return Matrix{};
        if (depth > kMaxMatrixChain) {
            fail(QStringLiteral("The transformation matrices of the IGES file refer to each other in a circle."));
            return std::nullopt;
        }
        const auto it = m_bySequence.constFind(int(pointer));
        if (it == m_bySequence.constEnd() || m_entries[size_t(*it)].type != 124)
            return Matrix{};  // a dangling pointer: draw untransformed
        const Directory& d = m_entries[size_t(*it)];
        const auto p = parameters(d);
        if (!p)
            return std::nullopt;
        bool ok = true;
        Matrix m;
        for (int k = 0; k < 12; ++k)
            m.m[size_t(k)] = num(*p, k + 1, &ok);
        if (!ok) {
            fail(QStringLiteral("Entity %1 of the IGES file holds no valid number.").arg(d.sequence));
            return std::nullopt;
        }
        const auto outer = matrixOf(d.matrix, depth + 1);
        if (!outer)
            return std::nullopt;
        return m.then(*outer);
    }

    // Strokes and texts share one limit, so both addStroke() and drawNote() ask here before they
    // append.
    bool room()
    {
        if (m_drawing.strokes.size() + m_drawing.texts.size() >= kMaxVectorItems)
            return fail(QStringLiteral("The drawing holds more than %1 elements.").arg(kMaxVectorItems));
        return true;
    }

    // Fewer than two points draw nothing and are no error. All points are checked before the path
    // is built, so a bad one leaves no partial stroke.
    void addStroke(const QPolygonF& pts, bool closed, QRgb colour)
    {
        if (pts.size() < 2 || !room())
            return;
        // The limit alone would not do: a comparison with NaN is false, so NaN would pass it
        // without the isfinite tests.
        for (const QPointF& p : pts)
            if (!std::isfinite(p.x() * m_scale) || !std::isfinite(p.y() * m_scale) || std::abs(p.x() * m_scale) > kMaxCoordinate ||
                std::abs(p.y() * m_scale) > kMaxCoordinate)
                return (void)fail(QStringLiteral("The drawing holds a coordinate out of range."));
        DrawingStroke s;
        s.colour = colour;
        s.path.moveTo(pts.first() * m_scale);
        for (qsizetype i = 1; i < pts.size(); ++i)
            s.path.lineTo(pts[i] * m_scale);
        if (closed)
            s.path.closeSubpath();
        m_drawing.strokes.append(std::move(s));
    }

    // The type filter comes before the parsing, so damaged parameters of a type that is not drawn
    // do not fail the file.
    void draw(const Directory& d)
    {
        static const QList<int> kDrawn{100, 106, 110, 212};
        if (!kDrawn.contains(d.type))
            return;
        const auto p = parameters(d);
        if (!p)
            return;
        const auto m = matrixOf(d.matrix, 0);
        if (!m)
            return;
        bool ok = true;
        const QRgb colour = igesColour(d.colour);
        if (d.type == 110) {
            const QPointF a = m->map(num(*p, 1, &ok), num(*p, 2, &ok), num(*p, 3, &ok));
            const QPointF b = m->map(num(*p, 4, &ok), num(*p, 5, &ok), num(*p, 6, &ok));
            if (ok)
                addStroke(QPolygonF{a, b}, false, colour);
        } else if (d.type == 100) {
            const double z = num(*p, 1, &ok);
            const double cx = num(*p, 2, &ok), cy = num(*p, 3, &ok);
            const double sx = num(*p, 4, &ok), sy = num(*p, 5, &ok), ex = num(*p, 6, &ok), ey = num(*p, 7, &ok);
            if (!ok)
                return (void)fail(QStringLiteral("Entity %1 of the IGES file holds no valid number.").arg(d.sequence));
            const double r = std::hypot(sx - cx, sy - cy);
            const double a0 = std::atan2(sy - cy, sx - cx);
            double a1 = std::atan2(ey - cy, ex - cx);
            // Coinciding ends mean a whole circle. Rounding could put a1 a hair above a0 and leave
            // almost no arc, so the sweep is then set outright.
            const bool full = std::hypot(ex - sx, ey - sy) < 1e-9 * std::max(1.0, r);
            // atan2 gives angles from -pi to pi, so an end at or below the start gets a turn
            // added: from 90 to 0 degrees becomes 90 to 360, a sweep of 270.
            while (a1 <= a0)
                a1 += 2 * kPiIges;
            if (full)
                a1 = a0 + 2 * kPiIges;
            if (!(r > 0))
                return;
            // Counter-clockwise in the arc's own plane; multiples of 5 degrees as vertices.
            const double step = 5 * kPiIges / 180;
            QPolygonF pts;
            // Mapping the points, and not the centre and radius, lets an arc in a tilted plane
            // come out as the ellipse it projects to.
            auto at = [&](double a) { return m->map(cx + r * std::cos(a), cy + r * std::sin(a), z); };
            pts << at(a0);
            // Starts at the first multiple above a0: from 12 degrees the vertices are 12, 15, 20
            // and so on. The margin keeps a vertex from nearly doubling the end point, which is
            // added separately.
            for (double a = (std::floor(a0 / step) + 1) * step; a < a1 - 1e-9; a += step)
                pts << at(a);
            pts << at(a1);
            if (full)
                pts.removeLast();
            addStroke(pts, full, colour);
        } else if (d.type == 106) {
            drawCopious(d, *p, *m, colour);
        } else if (d.type == 212) {
            drawNote(d, *p, *m, colour);
        }
        if (!ok)
            fail(QStringLiteral("Entity %1 of the IGES file holds no valid number.").arg(d.sequence));
    }

    void drawCopious(const Directory& d, const QList<QByteArray>& p, const Matrix& m, QRgb colour)
    {
        static const QList<int> kForms{1, 2, 11, 12, 40, 63};
        if (!kForms.contains(d.form))
            return;
        bool ok = true;
        const long long ip = static_cast<long long>(num(p, 1, &ok));
        const long long n = static_cast<long long>(num(p, 2, &ok));
        if (!ok || ip < 1 || ip > 3 || n < 0 || n > kMaxStrokePoints)
            return (void)fail(QStringLiteral("Entity %1 of the IGES file is damaged.").arg(d.sequence));
        QPolygonF pts;
        // Here the points share the z in p[3] and follow as x, y pairs from p[4]; three points
        // fill p[4] to p[9].
        if (ip == 1) {
            const double z = num(p, 3, &ok);
            for (long long i = 0; i < n && ok; ++i)
                pts << m.map(num(p, 4 + 2 * i, &ok), num(p, 5 + 2 * i, &ok), z);
        } else {
            // With ip 2 the points are x, y, z triples from p[3]. With ip 3 three more values
            // follow each point and are skipped, so the second point starts at p[9].
            const int tuple = ip == 2 ? 3 : 6;
            for (long long i = 0; i < n && ok; ++i)
                pts << m.map(num(p, 3 + tuple * i, &ok), num(p, 4 + tuple * i, &ok), num(p, 5 + tuple * i, &ok));
        }
        if (!ok)
            return (void)fail(QStringLiteral("Entity %1 of the IGES file holds no valid number.").arg(d.sequence));
        if (d.form == 40 && pts.size() >= 2)
            pts.removeFirst();  // a witness line's first point only marks the gap to the part
        addStroke(pts, d.form == 63, colour);
    }

    void drawNote(const Directory& d, const QList<QByteArray>& p, const Matrix& m, QRgb colour)
    {
        bool ok = true;
        const long long strings = static_cast<long long>(num(p, 1, &ok));
        if (!ok || strings < 0 || strings > 10000)
            return (void)fail(QStringLiteral("Entity %1 of the IGES file is damaged.").arg(d.sequence));
        for (long long s = 0; s < strings; ++s) {
            // A string takes 12 parameters: the first block starts at p[2] and the second at
            // p[14], with their texts last, at p[13] and p[25].
            const qsizetype base = 2 + qsizetype(s) * 12;
            if (base + 11 >= p.size())
                return (void)fail(QStringLiteral("Entity %1 of the IGES file is damaged.").arg(d.sequence));
            const double height = num(p, base + 2, &ok);
            const double angle = num(p, base + 5, &ok);
            const double x = num(p, base + 8, &ok), y = num(p, base + 9, &ok), z = num(p, base + 10, &ok);
            if (!ok)
                return (void)fail(QStringLiteral("Entity %1 of the IGES file holds no valid number.").arg(d.sequence));
            if (!room())
                return;
            const QPointF origin = m.map(x, y, z);
            if (!std::isfinite(origin.x() * m_scale) || !std::isfinite(origin.y() * m_scale) || std::abs(origin.x() * m_scale) > kMaxCoordinate ||
                std::abs(origin.y() * m_scale) > kMaxCoordinate || !std::isfinite(height * m_scale))
                return (void)fail(QStringLiteral("The drawing holds a coordinate out of range."));
            // Direction and height are measured after mapping, so the matrix affects both. If it
            // doubles lengths, a string of height 3 at angle 0 has its up point 6 units from the
            // origin: height 6 before m_scale, rotation still 0.
            const QPointF along = m.map(x + std::cos(angle), y + std::sin(angle), z);
            const QPointF up = m.map(x - std::sin(angle) * height, y + std::cos(angle) * height, z);
            DrawingText t;
            t.position = origin * m_scale;
            t.height = QLineF(origin, up).length() * m_scale;
            t.rotation = std::atan2(along.y() - origin.y(), along.x() - origin.x()) * 180 / kPiIges;
            t.text = QString::fromLatin1(p[base + 11]);
            t.colour = colour;
            if (!t.text.trimmed().isEmpty())
                m_drawing.texts.append(std::move(t));
        }
    }

    const QByteArray& m_source;
    double m_scale = 1;
    CadDrawing& m_drawing;
    // Filled by split() and unchanged afterwards, because m_parameters points into it.
    std::vector<Record> m_records;
    std::vector<const Record*> m_parameters;
    std::vector<Directory> m_entries;
    QHash<int, int> m_bySequence;
    char m_paramDelimiter = ',';
    char m_recordDelimiter = ';';
    QString m_error;
};

}  // namespace

bool readIgesGeometry(const QByteArray& source, double scale, CadDrawing& drawing, QString* error)
{
    IgesGeometryReader reader(source, scale, drawing);
    return reader.read(error);
}

}  // namespace zarp::cad::formats
