/*
 * Saves a drawing with its markup layers as one zip archive and loads it back.
 * writeStampedDrawing() makes the entries as loose files in a temporary folder and then packs
 * them. readStampedDrawing() works in a fixed order: it compares the entry names with the known
 * set, unpacks under size limits, then reads the manifest, the drawing, the page picture of a
 * raster drawing, the source bytes and the markup. The XML entries are read through EntryReader,
 * and a parser that returns false with a reason ends the whole load without a result.
 */
#include "platform/cad/viewer/StampedDrawing.h"

#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include "platform/text/ResourceModule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <set>

namespace zarp::cad {

using platform::ResourceModule::ResText;

namespace {

// Written to the manifest and compared on loading, so a changed value makes files saved before
// unreadable.
const QString kFormatName = QStringLiteral("zarp-stamped-drawing");
// The five entry names an archive may hold. The reader matches them exactly and refuses an archive
// with any other name.
const QString kManifest = QStringLiteral("manifest.xml");
const QString kDrawing = QStringLiteral("drawing.xml");
const QString kPage = QStringLiteral("page.png");
const QString kSource = QStringLiteral("source.bin");
const QString kMarkup = QStringLiteral("markup.xml");

// Caps of what one file may hold.
constexpr qint64 kMaxEntryBytes = qint64(128) * 1024 * 1024;
// Two entries at the cap of 128 MiB already use up the total.
constexpr qint64 kMaxTotalBytes = qint64(256) * 1024 * 1024;
// Counted over all layers of a file together, not per layer.
constexpr int kMaxObjects = 200000;
constexpr int kMaxPoints = 100000;     // per polygon
constexpr int kMaxStrokes = 2000000;   // path elements and texts of the drawing
constexpr int kMaxLayers = 64;
constexpr int kMaxImageSide = 30000;

// Seventeen significant digits bring a double back bit for bit; 0.1 is written as
// 0.10000000000000001.
QString num(double v) { return QString::number(v, 'g', 17); }

const char* kindName(MarkupObject::Kind k)
{
    switch (k) {
    case MarkupObject::Kind::Polygon: return "polygon";
    case MarkupObject::Kind::Circle: return "circle";
    case MarkupObject::Kind::Text: return "text";
    }
    return "polygon";
}

// Writes each path element as an operator and two numbers. Qt keeps a cubic curve as three
// elements, so it becomes one C (first control point) and two D (second control point, end point):
// "M 0 0 C 1 0 D 2 1 D 3 1 ". The space at the end does no harm, as parsePath() skips empty parts.
// An empty path gives an empty string, which parsePath() accepts as an empty path.
QString pathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const char* op = e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : "D";
        d += QLatin1String(op) + QLatin1Char(' ') + QString::number(e.x, 'g', 12) + QLatin1Char(' ') + QString::number(e.y, 'g', 12) +
             QLatin1Char(' ');
    }
    return d;
}

bool writeEntry(const QString& path, const QByteArray& data)
{
    // An existing file is overwritten, and a write that takes fewer bytes than given counts as a
    // failure.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray manifestXml(const CadDrawing& d, double scale, const QString& description)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("stampeddrawing"));
    w.writeAttribute(QStringLiteral("format"), kFormatName);
    w.writeAttribute(QStringLiteral("version"), QString::number(kStampedDrawingVersion));
    w.writeStartElement(QStringLiteral("source"));
    w.writeAttribute(QStringLiteral("format"), d.format);
    // Stores the name without its folder, so sourcePath holds only a file name after loading.
    w.writeAttribute(QStringLiteral("name"), QFileInfo(d.sourcePath).fileName());
    w.writeAttribute(QStringLiteral("scale"), num(scale));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("description"), description);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray drawingXml(const CadDrawing& d)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("drawing"));
    w.writeAttribute(QStringLiteral("kind"), d.kind == CadDrawing::Kind::Raster ? QStringLiteral("raster") : QStringLiteral("vector"));
    w.writeAttribute(QStringLiteral("x"), num(d.extents.x()));
    w.writeAttribute(QStringLiteral("y"), num(d.extents.y()));
    w.writeAttribute(QStringLiteral("width"), num(d.extents.width()));
    w.writeAttribute(QStringLiteral("height"), num(d.extents.height()));
    w.writeAttribute(QStringLiteral("dpi"), num(d.dpi));
    for (const DrawingStroke& s : d.strokes) {
        w.writeStartElement(QStringLiteral("stroke"));
        // Hexadecimal without a prefix, which the reader parses with base 16: opaque red is
        // ffff0000. The colours in the markup entry are decimal instead.
        w.writeAttribute(QStringLiteral("colour"), QString::number(s.colour, 16));
        w.writeAttribute(QStringLiteral("d"), pathData(s.path));
        w.writeEndElement();
    }
    for (const DrawingText& t : d.texts) {
        w.writeStartElement(QStringLiteral("text"));
        w.writeAttribute(QStringLiteral("x"), num(t.position.x()));
        w.writeAttribute(QStringLiteral("y"), num(t.position.y()));
        w.writeAttribute(QStringLiteral("height"), num(t.height));
        w.writeAttribute(QStringLiteral("rotation"), num(t.rotation));
        w.writeAttribute(QStringLiteral("colour"), QString::number(t.colour, 16));
        w.writeCharacters(t.text);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Neither a layer's id nor an object's selection is written, so loaded layers have id 0 and
// nothing is selected. Because an empty layer 1 is left out, the loaded list may have no layer 1;
// other empty layers are kept.
QByteArray markupXml(const QList<MarkupLayer>& layers)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("markup"));
    for (const MarkupLayer& l : layers) {
        if (l.number == 1 && l.objects().isEmpty())
            continue;  // the drawing layer, without markup of its own
        w.writeStartElement(QStringLiteral("layer"));
        w.writeAttribute(QStringLiteral("number"), QString::number(l.number));
        for (const MarkupObject& o : l.objects()) {
            w.writeStartElement(QStringLiteral("object"));
            w.writeAttribute(QStringLiteral("id"), QString::number(o.id));
            w.writeAttribute(QStringLiteral("kind"), QLatin1String(kindName(o.kind)));
            w.writeAttribute(QStringLiteral("x"), num(o.centre.x()));
            w.writeAttribute(QStringLiteral("y"), num(o.centre.y()));
            w.writeAttribute(QStringLiteral("radius"), num(o.radius));
            w.writeAttribute(QStringLiteral("lineColour"), QString::number(o.lineColour));
            w.writeAttribute(QStringLiteral("fillColour"), QString::number(o.fillColour));
            w.writeAttribute(QStringLiteral("lineStyle"), QString::number(o.lineStyle));
            w.writeAttribute(QStringLiteral("fillStyle"), QString::number(o.fillStyle));
            w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidthMm));
            if (o.kind == MarkupObject::Kind::Text) {
                w.writeAttribute(QStringLiteral("font"), o.font);
                w.writeAttribute(QStringLiteral("textWidth"), num(o.textWidth));
                w.writeAttribute(QStringLiteral("textHeight"), num(o.textHeightMm));
                w.writeAttribute(QStringLiteral("angle"), num(o.angle));
                // Has to follow the last attribute: a child element closes the object's start tag,
                // and attributes can't be added to it after that.
                w.writeTextElement(QStringLiteral("text"), o.text);
            }
            for (const QPointF& p : o.points) {
                w.writeStartElement(QStringLiteral("point"));
                w.writeAttribute(QStringLiteral("x"), num(p.x()));
                w.writeAttribute(QStringLiteral("y"), num(p.y()));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

/// Reads one of our XML entries: no DTD (and so no entities of its own),
/// nothing outside the expected elements.
class EntryReader {
public:
    explicit EntryReader(const QByteArray& data) : r(data) {}

    QXmlStreamReader r;
    QString error;

    // Moves to the next start or end tag and passes over comments and text in between. False means
    // either the end of the document or a failure, so callers must look at error once their loop
    // ends.
    bool next()
    {
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
                error = QStringLiteral("a document type declaration or entity is not allowed");
                return false;
            }
            if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::EndElement)
                return true;
        }
        // Also catches an error raised outside this method, such as a child element met by
        // readElementText(), since atEnd() is true after any error.
        if (r.hasError())
            error = r.errorString();
        return false;
    }
    // Clears *ok on a bad value but never sets it, so a caller can read several attributes with
    // one flag and test it once. A missing attribute reads as empty text and fails; so do infinity
    // and anything beyond 1e12 either way.
    double number(const char* name, bool* ok)
    {
        bool good = false;
        const double v = r.attributes().value(QLatin1String(name)).toDouble(&good);
        if (!good || !std::isfinite(v) || std::abs(v) > 1e12)
            *ok = false;
        return good ? v : 0;
    }
    // Parses as 64 bits and checks the range before narrowing: 2147483648 clears *ok and does not
    // pass unnoticed as a negative number. The flag is shared between calls as in number().
    int32_t integer(const char* name, bool* ok)
    {
        bool good = false;
        const qint64 v = r.attributes().value(QLatin1String(name)).toLongLong(&good);
        if (!good || v < INT32_MIN || v > INT32_MAX)
            *ok = false;
        return good ? int32_t(v) : 0;
    }
    QString text(const char* name) const { return r.attributes().value(QLatin1String(name)).toString(); }
};

// The reverse of pathData(): takes operator, x and y three at a time. The points of a curve wait
// in pending until the third arrives. On false the path may already hold the elements read so far,
// so the caller has to discard it.
bool parsePath(QStringView d, QPainterPath* path, int* budget)
{
    const auto parts = d.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() % 3 != 0)
        return false;
    QList<QPointF> pending;  // control points of a curve
    for (qsizetype i = 0; i < parts.size(); i += 3) {
        // The budget belongs to the whole drawing, so many short strokes run it down just as one
        // long stroke does.
        if (--*budget < 0)
            return false;
        bool okx = false, oky = false;
        const double x = parts[i + 1].toDouble(&okx), y = parts[i + 2].toDouble(&oky);
        if (!okx || !oky || !std::isfinite(x) || !std::isfinite(y))
            return false;
        const QStringView op = parts[i];
        if (op == u"M") {
            path->moveTo(x, y);
        } else if (op == u"L") {
            path->lineTo(x, y);
        } else if (op == u"C" || op == u"D") {
            if (op == u"C" && !pending.isEmpty())
                return false;
            // A curve needs a point to start from; on an empty path Qt would silently begin at the
            // origin.
            if (op == u"C" && path->elementCount() == 0)
                return false;
            pending.append(QPointF(x, y));
            // A C and its two D make three points, and only then is the curve added. For "C 1 0 D
            // 2 1 D 3 1" that is cubicTo((1, 0), (2, 1), (3, 1)).
            if (pending.size() == 3) {
                path->cubicTo(pending[0], pending[1], pending[2]);
                pending.clear();
            } else if (op == u"D" && pending.size() == 1) {
                return false;
            }
        } else {
            return false;
        }
    }
    // Points left over mean that the data stopped in the middle of a curve.
    return pending.isEmpty();
}

// Checks the root element, the format and the version before it stores anything in out, so that a
// foreign file is refused with a fitting reason.
bool readManifest(const QByteArray& data, StampedDrawing* out, QString* error)
{
    EntryReader e(data);
    bool ok = true;
    if (!e.next() || e.r.name() != u"stampeddrawing") {
        *error = e.error.isEmpty() ? QStringLiteral("the manifest is not one of a stamped drawing") : e.error;
        return false;
    }
    if (e.text("format") != kFormatName) {
        *error = QStringLiteral("the manifest names another format");
        return false;
    }
    const int version = e.integer("version", &ok);
    // Earlier versions are accepted, from 1 up to the one this program writes; a later one is
    // refused.
    if (!ok || version < 1 || version > kStampedDrawingVersion) {
        *error = QStringLiteral("the format version %1 is not supported").arg(e.text("version"));
        return false;
    }
    // Elements other than source and description are passed over here, whereas the drawing and
    // markup readers refuse what they don't know.
    while (e.next()) {
        if (e.r.isStartElement() && e.r.name() == u"source") {
            out->drawing.format = e.text("format").toLower().left(8);
            out->drawing.sourcePath = e.text("name");
            out->scale = e.number("scale", &ok);
            // A missing, zero or negative scale does not fail the load but counts as 1.
            if (!ok || out->scale <= 0)
                out->scale = 1.0;
        } else if (e.r.isStartElement() && e.r.name() == u"description") {
            out->description = e.r.readElementText().left(1000);
        }
    }
    if (!e.error.isEmpty()) {
        *error = e.error;
        return false;
    }
    return true;
}

bool readDrawingXml(const QByteArray& data, CadDrawing* d, QString* error)
{
    EntryReader e(data);
    bool ok = true;
    if (!e.next() || e.r.name() != u"drawing") {
        *error = e.error.isEmpty() ? QStringLiteral("the drawing entry is damaged") : e.error;
        return false;
    }
    // Any value other than "raster", a missing one included, makes a vector drawing.
    d->kind = e.text("kind") == u"raster" ? CadDrawing::Kind::Raster : CadDrawing::Kind::Vector;
    d->extents = QRectF(e.number("x", &ok), e.number("y", &ok), e.number("width", &ok), e.number("height", &ok));
    d->dpi = e.number("dpi", &ok);
    if (!ok || d->dpi <= 0 || d->dpi > 100000)
        d->dpi = 200;
    // One allowance for elements and path data together: a stroke with four path elements costs
    // five.
    int budget = kMaxStrokes;
    while (e.next()) {
        if (!e.r.isStartElement())
            continue;
        if (--budget < 0) {
            *error = QStringLiteral("the drawing holds more than %1 strokes").arg(kMaxStrokes);
            return false;
        }
        if (e.r.name() == u"stroke") {
            DrawingStroke s;
            s.colour = QRgb(e.text("colour").toUInt(nullptr, 16));
            if (!parsePath(e.r.attributes().value(QLatin1String("d")), &s.path, &budget)) {
                *error = QStringLiteral("a stroke of the drawing is damaged (line %1)").arg(e.r.lineNumber());
                return false;
            }
            d->strokes.append(std::move(s));
        } else if (e.r.name() == u"text") {
            DrawingText t;
            t.position = QPointF(e.number("x", &ok), e.number("y", &ok));
            t.height = e.number("height", &ok);
            t.rotation = e.number("rotation", &ok);
            t.colour = QRgb(e.text("colour").toUInt(nullptr, 16));
            // Read after the attributes, because readElementText() moves the reader on to the end
            // tag.
            t.text = e.r.readElementText().left(10000);
            if (!ok) {
                *error = QStringLiteral("a text of the drawing is damaged (line %1)").arg(e.r.lineNumber());
                return false;
            }
            d->texts.append(std::move(t));
        } else {
            *error = QStringLiteral("unknown element \"%1\" in the drawing").arg(e.r.name().left(40));
            return false;
        }
    }
    if (!e.error.isEmpty()) {
        *error = e.error;
        return false;
    }
    return true;
}

// Follows the nesting with two pointers: layer and object are null outside such an element. A
// layer is accepted only at the top, an object only inside a layer, and points or text only inside
// an object of the matching kind. Anything else ends the load.
bool readMarkupXml(const QByteArray& data, QList<MarkupLayer>* layers, QString* error)
{
    EntryReader e(data);
    if (!e.next() || e.r.name() != u"markup") {
        *error = e.error.isEmpty() ? QStringLiteral("the markup entry is damaged") : e.error;
        return false;
    }
    int objects = 0;
    std::set<int> numbers;
    MarkupLayer* layer = nullptr;
    MarkupObject* object = nullptr;
    auto bad = [&](const QString& what) {
        *error = QStringLiteral("%1 (markup line %2)").arg(what).arg(e.r.lineNumber());
        return false;
    };
    while (e.next()) {
        // Set anew for each element, so the flag speaks only for the attributes of this one.
        bool ok = true;
        if (e.r.isEndElement()) {
            if (e.r.name() == u"object")
                object = nullptr;
            else if (e.r.name() == u"layer")
                layer = nullptr;
            continue;
        }
        const auto name = e.r.name();
        if (name == u"layer" && !layer && !object) {
            const int number = e.integer("number", &ok);
            // insert() reports false in second for a number already present. It comes after the
            // range check, so only valid numbers enter the set.
            if (!ok || number < 1 || number > 1000 || !numbers.insert(number).second || layers->size() >= kMaxLayers)
                return bad(QStringLiteral("a layer number is missing, repeated or out of range"));
            layers->append(MarkupLayer(0, number));
            // Points into the list, which may move its contents when it grows. That can't happen
            // while the pointer is in use, as a new layer is only added when layer is null.
            layer = &layers->last();
        } else if (name == u"object" && layer && !object) {
            if (++objects > kMaxObjects)
                return bad(QStringLiteral("more than %1 markup objects").arg(kMaxObjects));
            MarkupObject o;
            const QString kind = e.text("kind");
            if (kind == u"polygon")
                o.kind = MarkupObject::Kind::Polygon;
            else if (kind == u"circle")
                o.kind = MarkupObject::Kind::Circle;
            else if (kind == u"text")
                o.kind = MarkupObject::Kind::Text;
            else
                return bad(QStringLiteral("unknown object kind"));
            o.id = e.integer("id", &ok);
            o.centre = QPointF(e.number("x", &ok), e.number("y", &ok));
            o.radius = e.number("radius", &ok);
            o.lineColour = e.integer("lineColour", &ok);
            o.fillColour = e.integer("fillColour", &ok);
            o.lineStyle = int16_t(e.integer("lineStyle", &ok));
            o.fillStyle = int16_t(e.integer("fillStyle", &ok));
            o.lineWidthMm = e.number("lineWidth", &ok);
            if (o.kind == MarkupObject::Kind::Text) {
                o.font = e.text("font").left(64);
                o.textWidth = e.number("textWidth", &ok);
                o.textHeightMm = e.number("textHeight", &ok);
                o.angle = e.number("angle", &ok);
            }
            // Identifiers must be unique within a layer, but two layers may use the same one. The
            // first find() builds the layer's index and append() then keeps it up to date, so this
            // check does not search the list for each object.
            if (!ok || layer->find(o.id))
                return bad(QStringLiteral("an object's values are missing, out of range or its identifier repeated"));
            // Stays valid until the layer's next append, which can't come before the object's end
            // tag has set the pointer to null.
            object = &layer->append(std::move(o));
        } else if (name == u"point" && object && object->kind == MarkupObject::Kind::Polygon) {
            if (object->points.size() >= kMaxPoints)
                return bad(QStringLiteral("more than %1 points in a polygon").arg(kMaxPoints));
            object->points.append(QPointF(e.number("x", &ok), e.number("y", &ok)));
            if (!ok)
                return bad(QStringLiteral("a point is damaged"));
        } else if (name == u"text" && object && object->kind == MarkupObject::Kind::Text) {
            object->text = e.r.readElementText().left(10000);
        } else {
            return bad(QStringLiteral("unexpected element \"%1\"").arg(name.left(40)));
        }
    }
    if (!e.error.isEmpty()) {
        *error = e.error;
        return false;
    }
    return true;
}

// A file that can't be opened gives an empty array, which the XML readers refuse because it has no
// root element.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

bool writeStampedDrawing(const QString& path, const CadDrawing& drawing, double scale, const QList<MarkupLayer>& layers,
                         const QString& description, QString* error)
{
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        if (error)
            *error = ResText(112);
        return false;
    }
    QStringList files{tmp.filePath(kManifest), tmp.filePath(kMarkup)};
    // From here on ok is chained with &&, so after the first failure the later writes are skipped
    // and a single check below covers them all.
    bool ok = writeEntry(files[0], manifestXml(drawing, scale, description)) && writeEntry(files[1], markupXml(layers));
    if (drawing.kind == CadDrawing::Kind::Raster) {
        files << tmp.filePath(kPage);
        // Fails for a raster drawing without a picture, since a null image can't be saved.
        ok = ok && drawing.image.save(files.last(), "PNG");
    }
    // Written for raster drawings too, as it carries the kind, the extents and the dpi.
    files << tmp.filePath(kDrawing);
    ok = ok && writeEntry(files.last(), drawingXml(drawing));
    if (!drawing.sourceBytes.isEmpty()) {
        files << tmp.filePath(kSource);
        ok = ok && writeEntry(files.last(), drawing.sourceBytes);
    }
    if (!ok) {
        if (error)
            *error = ResText(111);
        return false;
    }
    // Zip failures arrive as exceptions and leave as false with their description. The loose files
    // must last until closeArchive() is done; tmp removes them when the function returns.
    try {
        platform::zip::ZipArchive zip;
        zip.createArchive(path);
        for (const QString& f : files)
            zip.addFile(f, QString());
        zip.closeArchive();
    } catch (const vb::VbError& e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

std::optional<StampedDrawing> readStampedDrawing(const QString& path, QString* error)
{
    QString reason;
    // Puts the file name and the reason into one message and gives the empty result, so each check
    // can return it directly. The caller may pass no error string.
    auto failWith = [&](const QString& why) {
        if (error)
            *error = ResText(110).arg(QFileInfo(path).fileName(), why);
        return std::nullopt;
    };
    const std::set<QString> known{kManifest, kDrawing, kPage, kSource, kMarkup};
    QStringList names;
    try {
        names = platform::zip::ZipArchive::entryNames(path);
    } catch (const vb::VbError& e) {
        return failWith(e.description());
    }
    // Six names can't all be known and different, so the loop below would refuse them as well;
    // this ends sooner.
    if (names.size() > int(known.size()))
        return failWith(QStringLiteral("it holds more entries than it may"));
    std::set<QString> seen;
    // Runs before anything is unpacked. As names must match exactly, one with a folder part does
    // not get as far as the extraction.
    for (const QString& n : names)
        if (!known.count(n) || !seen.insert(n).second)
            return failWith(QStringLiteral("it holds an unknown or repeated entry \"%1\"").arg(n.left(80)));
    // The page is not asked for yet, because only the drawing entry tells whether it is needed.
    // The source is optional throughout.
    if (!seen.count(kManifest) || !seen.count(kMarkup) || !seen.count(kDrawing))
        return failWith(QStringLiteral("its manifest, drawing or markup is missing"));

    QTemporaryDir tmp;
    if (!tmp.isValid())
        return failWith(QStringLiteral("no temporary folder could be made"));
    try {
        platform::zip::ZipArchive(platform::zip::ExtractLimits{kMaxEntryBytes, kMaxTotalBytes, int(known.size())}).Extract(path, tmp.path());
    } catch (const vb::VbError& e) {
        return failWith(e.description());
    }
    StampedDrawing out;
    if (!readManifest(readAll(tmp.filePath(kManifest)), &out, &reason))
        return failWith(reason);
    if (!readDrawingXml(readAll(tmp.filePath(kDrawing)), &out.drawing, &reason))
        return failWith(reason);
    // For a vector drawing a page entry may be present, but it is not read.
    if (out.drawing.kind == CadDrawing::Kind::Raster) {
        if (!seen.count(kPage))
            return failWith(QStringLiteral("the raster page is missing"));
        QImage page;
        QFile pf(tmp.filePath(kPage));
        if (!pf.open(QIODevice::ReadOnly))
            return failWith(QStringLiteral("the raster page cannot be read"));
        const QByteArray png = pf.readAll();
        // The PNG header gives the size before anything is unpacked.
        if (png.size() < 24 || !png.startsWith("\x89PNG"))
            return failWith(QStringLiteral("the raster page is not a PNG picture"));
        // A PNG holds its width at byte 16 and its height at byte 20, highest byte first: 00 00 04
        // 00 is 1024. The casts to uchar keep bytes from 0x80 up from becoming negative, and those
        // to quint32 let the top byte be shifted by 24 without overflow.
        const quint32 w = (quint32(uchar(png[16])) << 24) | (quint32(uchar(png[17])) << 16) | (quint32(uchar(png[18])) << 8) | uchar(png[19]);
        const quint32 h = (quint32(uchar(png[20])) << 24) | (quint32(uchar(png[21])) << 16) | (quint32(uchar(png[22])) << 8) | uchar(png[23]);
        // Compared as unsigned, so a size with the top bit set counts as too large and not as
        // negative.
        if (w == 0 || h == 0 || w > quint32(kMaxImageSide) || h > quint32(kMaxImageSide))
            return failWith(QStringLiteral("the raster page is larger than %1 pixels per side").arg(kMaxImageSide));
        if (!page.loadFromData(png, "PNG"))
            return failWith(QStringLiteral("the raster page is damaged"));
        out.drawing.image = page;
    }
    if (seen.count(kSource))
        out.drawing.sourceBytes = readAll(tmp.filePath(kSource));
    // Any failure up to this point drops out as a whole; the caller never gets a drawing without
    // its markup.
    if (!readMarkupXml(readAll(tmp.filePath(kMarkup)), &out.layers, &reason))
        return failWith(reason);
    return out;
}

}  // namespace zarp::cad
