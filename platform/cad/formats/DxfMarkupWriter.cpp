/*
 * Turns markup shapes into DXF groups and splices them into the source bytes at positions found in
 * a single pass over its groups. The drawing's version sets the flags of a Writer, which decide
 * the form each shape takes, and the pass supplies the owner handle and the first free handle. The
 * Writer's one buffer is then filled and emptied in turn for the layer record, the entities and
 * the handle seed. That order matters: the seed is known only once the layer and the shapes have
 * drawn their handles. The edits are applied by ascending position and the result is saved as a
 * whole.
 */
#include "platform/cad/CadDrawing.h"

#include "platform/cad/formats/DxfGroups.h"
#include "platform/cad/formats/FormatLimits.h"

#include <QSaveFile>

#include <cmath>

// The DXF copy of a stamped drawing: the source file byte for byte, with
// the markup added as entities on a layer of its own. Only three places
// change: the layer table gains the layer, the entities section gains the
// shapes, and the handle seed moves past the handles given to them.

namespace zarp::cad {

namespace {

using formats::DxfGroup;

// Must stay in upper case: the search for an existing layer compares it with the upper-cased layer
// name.
const QByteArray kMarkupLayer = "ZARP_MARKUP";

// The flags, nextHandle and modelSpaceOwner have to be set before the first shape is written,
// because head() reads them for every entity.
struct Writer {
    QByteArray eol;
    QByteArray version;
    bool subclassMarkers = false;  ///< R13 and later
    bool lwPolyline = false;       ///< R14 and later
    bool trueColour = false;       ///< R2004 and later
    bool utf8 = false;             ///< R2007 and later
    bool handles = false;
    quint64 nextHandle = 1;
    // Handle of the model space block record, as spelt in the source; while it is empty, entities
    // are written without an owner group.
    QByteArray modelSpaceOwner;

    // Groups are only ever appended here; the caller copies the content out and clears it between
    // pieces.
    QByteArray out;

    void group(int code, const QByteArray& value)
    {
        // Codes are padded to three columns, so 0 is written as two blanks and a 0, while 100
        // fills the width.
        out += QByteArray::number(code).rightJustified(3, ' ') + eol + value + eol;
    }
    void number(int code, double v)
    {
        QByteArray text = QByteArray::number(v, 'f', 10);
        // Ten decimals are written and the trailing zeros cut: 2.5000000000 becomes 2.5, and
        // 3.0000000000 shrinks to "3." and gets one zero back as 3.0. The test for the point keeps
        // the zeros of a whole number from being cut.
        while (text.contains('.') && (text.endsWith('0')))
            text.chop(1);
        if (text.endsWith('.'))
            text += '0';
        group(code, text);
    }
    // Each call uses up a handle, so call it only for a handle that is written. Handles are
    // upper-case hexadecimal: 255 gives FF.
    QByteArray handle() { return QByteArray::number(nextHandle++, 16).toUpper(); }

    // Writes the groups every entity begins with; the caller adds the geometry after it. The order
    // counts, since a subclass marker applies to the groups that follow it: layer and colour
    // belong under AcDbEntity, the geometry under `subclass`.
    void head(const char* type, const QByteArray& owner, const char* subclass, QRgb colour)
    {
        group(0, type);
        if (handles)
            group(5, handle());
        if (subclassMarkers && !owner.isEmpty())
            group(330, owner);
        if (subclassMarkers)
            group(100, "AcDbEntity");
        group(8, kMarkupLayer);
        // The index is written in every version, as readers that know no true colour need it;
        // group 420 adds the exact RGB value without its alpha byte.
        group(62, QByteArray::number(formats::nearestAci(colour)));
        if (trueColour)
            group(420, QByteArray::number(colour & 0xffffffu));
        if (subclassMarkers && subclass)
            group(100, subclass);
    }

    QByteArray text(const QString& value) const
    {
        // A value is one line of the file, so a line break inside it would be read as the next
        // group code.
        QString flat = value;
        flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (utf8)
            return flat.toUtf8();
        QByteArray ascii;
        // Works on UTF-16 units: Ø (U+00D8) becomes \U+00D8, and a character beyond the basic
        // plane becomes two such codes, one for each surrogate. Control characters below 32 are
        // dropped.
        for (const QChar c : flat) {
            if (c.unicode() >= 32 && c.unicode() < 127)
                ascii += char(c.unicode());
            else if (c.unicode() >= 127)
                ascii += "\\U+" + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
        }
        return ascii;
    }

    void shape(const MarkupShape& s)
    {
        const QRgb colour = s.lineColour;
        if (s.kind == MarkupShape::Kind::Circle) {
            head("CIRCLE", modelSpaceOwner, "AcDbCircle", colour);
            number(10, s.centre.x()), number(20, s.centre.y()), number(30, 0), number(40, s.radius);
        } else if (s.kind == MarkupShape::Kind::Text) {
            head("TEXT", modelSpaceOwner, "AcDbText", colour);
            number(10, s.centre.x()), number(20, s.centre.y()), number(30, 0);
            // A height of zero or less falls back to 2.5 drawing units.
            number(40, s.textHeight > 0 ? s.textHeight : 2.5);
            group(1, text(s.text));
            // A TEXT entity has its subclass marker twice, the second time after the text's own
            // groups.
            if (subclassMarkers)
                group(100, "AcDbText");
        } else {
            polygon(s.points, colour);
        }
    }

    // Takes the points by value because the repeated closing point is removed. Fewer than two
    // points write nothing.
    void polygon(QPolygonF pts, QRgb colour)
    {
        if (pts.size() < 2)
            return;
        // A rectangle given as five points, the last equal to the first, becomes four vertices and
        // the closed flag. Two equal points stay an open line.
        const bool closed = pts.size() > 2 && pts.first() == pts.last();
        if (closed)
            pts.removeLast();
        if (lwPolyline) {
            head("LWPOLYLINE", modelSpaceOwner, "AcDbPolyline", colour);
            group(90, QByteArray::number(pts.size()));
            group(70, closed ? "1" : "0");
            for (const QPointF& p : pts)
                number(10, p.x()), number(20, p.y());
        } else if (subclassMarkers) {
            // R13 knows no light-weight polyline; lines keep it simple.
            const qsizetype segments = closed ? pts.size() : pts.size() - 1;
            // The remainder leads the last segment of a closed outline back to the start: with
            // four points, i = 3 joins point 3 to point 0. An open line of three points gives two
            // segments.
            for (qsizetype i = 0; i < segments; ++i) {
                const QPointF a = pts[i], b = pts[(i + 1) % pts.size()];
                head("LINE", modelSpaceOwner, "AcDbLine", colour);
                number(10, a.x()), number(20, a.y()), number(30, 0), number(11, b.x()), number(21, b.y()), number(31, 0);
            }
        } else {
            // The oldest form is a sequence of entities: group 66 announces the vertices and
            // SEQEND ends them. Each of them draws its own handle when handles are in use.
            head("POLYLINE", {}, nullptr, colour);
            group(66, "1");
            number(10, 0), number(20, 0), number(30, 0);
            group(70, closed ? "1" : "0");
            for (const QPointF& p : pts) {
                head("VERTEX", {}, nullptr, colour);
                number(10, p.x()), number(20, p.y()), number(30, 0);
                group(70, "0");
            }
            head("SEQEND", {}, nullptr, colour);
        }
    }
};

// Always returns false, so that a caller can report and leave in one statement; `error` may be
// null.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

bool writeDxfWithMarkup(const QByteArray& dxfSource, const QList<MarkupShape>& shapes, const QString& path, QString* error)
{
    if (dxfSource.size() > formats::kMaxFileBytes)
        return fail(error, QStringLiteral("The drawing is larger than %1 MB.").arg(formats::kMaxFileBytes / (1024 * 1024)));
    std::vector<DxfGroup> groups;
    QString why;
    if (!formats::splitDxfGroups(dxfSource, groups, &why))
        return fail(error, QStringLiteral("The DXF copy cannot be written: %1").arg(why));

    Writer w;
    // One CR LF anywhere in the source selects CR LF for the added groups.
    w.eol = dxfSource.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    w.version = formats::dxfVersion(groups);
    // The version codes have equal length, so comparing them as text orders them: AC1015 turns on
    // subclass markers and light-weight polylines but neither true colour nor UTF-8. A drawing
    // without a version is treated as AC1009, with all four off.
    const QByteArray v = w.version.isEmpty() ? QByteArray("AC1009") : w.version;
    w.subclassMarkers = v >= "AC1012";
    w.lwPolyline = v >= "AC1014";
    w.trueColour = v >= "AC1018";
    w.utf8 = v >= "AC1021";

    // Find the places to change.
    std::string_view section, table;
    // These point into `groups`, which must not be changed until the edits have been built from
    // them.
    const DxfGroup* handSeed = nullptr;
    const DxfGroup* layerEndTab = nullptr;
    const DxfGroup* entitiesEnd = nullptr;
    const DxfGroup* eof = nullptr;
    // The new layer shares the plot style and material of the first layer that names them.
    QByteArray layerTableHandle, plotStyle, material;
    bool hasMarkupLayer = false;
    quint64 maxHandle = 0;
    std::string_view entry;  // the table entry or entity being read
    QByteArray entryName;
    for (size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& g = groups[i];
        const auto value = QByteArray(g.value.data(), qsizetype(g.value.size()));
        // The whole drawing is searched, since a new handle must differ from those of tables,
        // blocks and objects too. Values that are not hexadecimal are passed over.
        if (g.code == 5 || g.code == 105) {
            bool ok = false;
            const quint64 h = value.toULongLong(&ok, 16);
            if (ok)
                maxHandle = std::max(maxHandle, h);
        }
        if (g.code == 0) {
            entry = g.value;
            if (g.value == "EOF") {
                eof = &g;
                break;
            }
            // A section or table opens unnamed until its name group follows,
            // as the reader takes it: one without a name is no ENTITIES.
            if (g.value == "SECTION")
                section = {};
            else if (g.value == "TABLE")
                table = {};
            if (g.value == "ENDSEC") {
                if (section == "ENTITIES")
                    entitiesEnd = &g;
                section = {};
            } else if (g.value == "ENDTAB") {
                if (table == "LAYER")
                    layerEndTab = &g;
                table = {};
            }
            continue;
        }
        // A section's and a table's name is the group right after it, as the reader takes it.
        const bool first = i > 0 && groups[i - 1].code == 0;
        // `entry` tells a table's own handle from those of its records: once the first LAYER
        // record begins, group 5 no longer matches the TABLE case.
        if (g.code == 2 && entry == "SECTION" && first)
            section = g.value;
        else if (g.code == 2 && entry == "TABLE" && first)
            table = g.value;
        else if (g.code == 5 && entry == "TABLE" && table == "LAYER")
            layerTableHandle = value;
        else if (g.code == 2 && entry == "LAYER" && value.toUpper() == kMarkupLayer)
            hasMarkupLayer = true;
        else if (g.code == 390 && entry == "LAYER" && plotStyle.isEmpty())
            plotStyle = value;
        else if (g.code == 347 && entry == "LAYER" && material.isEmpty())
            material = value;
        else if (g.code == 2 && entry == "BLOCK_RECORD")
            entryName = value.toUpper();
        else if (g.code == 9 && g.value == "$HANDSEED" && i + 1 < groups.size())
            handSeed = &groups[i + 1];
        if (entry == "BLOCK_RECORD" && entryName == "*MODEL_SPACE" && w.modelSpaceOwner.isEmpty()) {
            // The handle comes before the name; look back within the record.
            for (size_t k = i; k > 0 && groups[k].code != 0; --k)
                if (groups[k].code == 5)
                    w.modelSpaceOwner = QByteArray(groups[k].value.data(), qsizetype(groups[k].value.size()));
        }
    }
    if (!eof)
        return fail(error, QStringLiteral("The DXF copy cannot be written: the drawing ends early."));
    // An older drawing without a handle seed gets entities without handles.
    w.handles = handSeed || w.subclassMarkers;
    if (w.handles) {
        bool ok = false;
        const quint64 seed = handSeed ? QByteArray(handSeed->value.data(), qsizetype(handSeed->value.size())).toULongLong(&ok, 16) : 0;
        // The larger of the two wins, so a seed that lags behind the handles in use cannot cause a
        // duplicate: seed 20 with highest handle 2F starts at 30 (hexadecimal).
        w.nextHandle = std::max(ok ? seed : 0, maxHandle + 1);
    }

    // The layer record, then the entities.
    QByteArray layerRecord;
    // A drawing that already has the layer, for instance from an earlier stamping, keeps its
    // record as it is.
    if (layerEndTab && !hasMarkupLayer) {
        w.out.clear();
        w.group(0, "LAYER");
        if (w.handles)
            w.group(5, w.handle());
        if (w.subclassMarkers) {
            if (!layerTableHandle.isEmpty())
                w.group(330, layerTableHandle);
            w.group(100, "AcDbSymbolTableRecord");
            w.group(100, "AcDbLayerTableRecord");
        }
        w.group(2, kMarkupLayer);
        w.group(70, "0");
        w.group(62, "1");
        w.group(6, "CONTINUOUS");
        if (v >= "AC1015") {
            w.group(370, "-3");
            if (!plotStyle.isEmpty())
                w.group(390, plotStyle);
            if (!material.isEmpty())
                w.group(347, material);
        }
        layerRecord = w.out;
    }
    w.out.clear();
    // Without an ENTITIES section a complete one is built, to go in just before EOF.
    if (!entitiesEnd) {
        w.group(0, "SECTION");
        w.group(2, "ENTITIES");
    }
    for (const MarkupShape& s : shapes)
        w.shape(s);
    if (!entitiesEnd)
        w.group(0, "ENDSEC");
    const QByteArray entities = w.out;
    QByteArray seedGroup;
    // Only now is nextHandle past every handle given out above.
    if (handSeed) {
        w.out.clear();
        w.group(5, QByteArray::number(w.nextHandle, 16).toUpper());
        seedGroup = w.out;
    }

    // Splice: the places are in file order (header, tables, entities, end).
    struct Edit {
        // Equal positions make a pure insertion; only the seed edit replaces source bytes.
        qsizetype at, removeUntil;
        QByteArray text;
    };
    std::vector<Edit> edits;
    if (handSeed)
        edits.push_back({handSeed->start, handSeed->end, seedGroup});
    if (!layerRecord.isEmpty())
        edits.push_back({layerEndTab->start, layerEndTab->start, layerRecord});
    const qsizetype entitiesAt = entitiesEnd ? entitiesEnd->start : eof->start;
    edits.push_back({entitiesAt, entitiesAt, entities});
    // The loop below only moves forward through the source, so it needs the edits in ascending
    // order.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    QByteArray result;
    result.reserve(dxfSource.size() + layerRecord.size() + entities.size() + 64);
    qsizetype pos = 0;
    for (const Edit& e : edits) {
        result += dxfSource.mid(pos, e.at - pos);
        // A source without a line end after its last value still gets a clean join.
        if (!result.isEmpty() && !result.endsWith('\n'))
            result += w.eol;
        result += e.text;
        // Continues behind the replaced bytes: an edit at 100 with removeUntil 112 copies up to
        // 100, adds its text and resumes at 112.
        pos = e.removeUntil > e.at ? e.removeUntil : e.at;
    }
    result += dxfSource.mid(pos);

    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(result) != result.size() || !file.commit())
        return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

}  // namespace zarp::cad
