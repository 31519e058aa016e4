#include "platform/office/Workbook.h"

#include "platform/office/CellAddress.h"
#include "platform/office/LegacyConverter.h"
#include "platform/office/OoxmlPackage.h"
#include "platform/office/XmlScan.h"
#include "platform/text/AtomicFile.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace zarp::platform::office {

namespace {

using Reason = OfficeError::Reason;

const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kRelBase = kRelNs + u'/';
const QString kOfficeDocument = kRelBase + QStringLiteral("officeDocument");
const QString kTemplateType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
const QString kWorkbookType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
const QString kMacroTemplateType = QStringLiteral("application/vnd.ms-excel.template.macroEnabled.main+xml");
const QString kMacroWorkbookType = QStringLiteral("application/vnd.ms-excel.sheet.macroEnabled.main+xml");
const QString kDrawingMlNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
constexpr int kMaxCellText = 32767;

bool relType(const QString& type, QStringView name)
{
    return type.endsWith(u'/' + name.toString(), Qt::CaseInsensitive);
}

// Worksheet children in the order the file format requires; a new child goes
// in front of the first one that must follow it. Controls and OLE objects
// come wrapped in AlternateContent, which takes their place.
const QStringList kWorksheetOrder = {
    QStringLiteral("sheetPr"), QStringLiteral("dimension"), QStringLiteral("sheetViews"), QStringLiteral("sheetFormatPr"),
    QStringLiteral("cols"), QStringLiteral("sheetData"), QStringLiteral("sheetCalcPr"), QStringLiteral("sheetProtection"),
    QStringLiteral("protectedRanges"), QStringLiteral("scenarios"), QStringLiteral("autoFilter"), QStringLiteral("sortState"),
    QStringLiteral("dataConsolidate"), QStringLiteral("customSheetViews"), QStringLiteral("mergeCells"), QStringLiteral("phoneticPr"),
    QStringLiteral("conditionalFormatting"), QStringLiteral("dataValidations"), QStringLiteral("hyperlinks"),
    QStringLiteral("printOptions"), QStringLiteral("pageMargins"), QStringLiteral("pageSetup"), QStringLiteral("headerFooter"),
    QStringLiteral("rowBreaks"), QStringLiteral("colBreaks"), QStringLiteral("customProperties"), QStringLiteral("cellWatches"),
    QStringLiteral("ignoredErrors"), QStringLiteral("smartTags"), QStringLiteral("drawing"), QStringLiteral("legacyDrawing"),
    QStringLiteral("legacyDrawingHF"), QStringLiteral("drawingHF"), QStringLiteral("picture"), QStringLiteral("oleObjects"),
    QStringLiteral("AlternateContent"), QStringLiteral("controls"), QStringLiteral("webPublishItems"), QStringLiteral("tableParts"),
    QStringLiteral("extLst")};
const QStringList kChartsheetOrder = {
    QStringLiteral("sheetPr"), QStringLiteral("sheetViews"), QStringLiteral("sheetProtection"), QStringLiteral("customSheetViews"),
    QStringLiteral("pageMargins"), QStringLiteral("pageSetup"), QStringLiteral("headerFooter"), QStringLiteral("drawing"),
    QStringLiteral("legacyDrawing"), QStringLiteral("legacyDrawingHF"), QStringLiteral("drawingHF"), QStringLiteral("picture"),
    QStringLiteral("webPublishItems"), QStringLiteral("extLst")};
const QStringList kWorkbookOrder = {
    QStringLiteral("fileVersion"), QStringLiteral("fileSharing"), QStringLiteral("workbookPr"), QStringLiteral("AlternateContent"),
    QStringLiteral("revisionPtr"), QStringLiteral("workbookProtection"), QStringLiteral("bookViews"), QStringLiteral("sheets"),
    QStringLiteral("functionGroups"), QStringLiteral("externalReferences"), QStringLiteral("definedNames"), QStringLiteral("calcPr"),
    QStringLiteral("oleSize"), QStringLiteral("customWorkbookViews"), QStringLiteral("pivotCaches"), QStringLiteral("smartTagPr"),
    QStringLiteral("smartTagTypes"), QStringLiteral("webPublishing"), QStringLiteral("fileRecoveryPr"),
    QStringLiteral("webPublishObjects"), QStringLiteral("extLst")};

// Sets the child localName of doc's root: replaces an existing one or
// inserts elementText where the order puts it.
void putChild(QString& doc, const QStringList& order, const QString& localName, const QString& elementText, const QString& part)
{
    const QList<xml::Element> all = xml::scan(doc, [](const xml::Element& e) { return e.depth <= 1; }, part);
    const xml::Element& root = all.first();
    const qsizetype rank = order.indexOf(localName);
    for (qsizetype i = 1; i < all.size(); ++i) {
        const xml::Element& child = all[i];
        if (child.localName == localName) {
            doc.replace(child.start, child.end - child.start, elementText);
            return;
        }
        if (order.indexOf(child.localName) > rank) {
            doc.insert(child.start, elementText);
            return;
        }
    }
    doc.insert(root.contentEnd, elementText);
}

// The format's _xHHHH_ form for characters XML cannot carry (and for a
// literal "_x0041_" that would otherwise read back as "A").
QString codeCellText(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString t = text;
    t.replace(literal, QStringLiteral("_x005F_\\1"));
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, u'0'));
        else if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            out += c;
            out += t[++i];
        } else if (c.isSurrogate())
            continue;  // a lone half of a pair has no XML form
        else
            out += c;
    }
    return out;
}

QString unescapeCellText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression coded(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    for (auto it = coded.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// A text that becomes a number cell: a plain decimal with "." and at most
// 15 significant digits, without leading zeros, so that nothing is lost.
bool isPlainNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!plain.match(text).hasMatch())
        return false;
    QString digits = text;
    digits.remove(u'-').remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (text.contains(u'.'))
        while (digits.endsWith(u'0'))
            digits.chop(1);
    return digits.size() <= 15;
}

struct Cell {
    int column = 0;
    QString raw;
    QString type;     // t attribute
    int style = 0;    // s attribute
    QString value;    // <v>
    QString inlineText;
};

struct Row {
    QList<QPair<QString, QString>> attributes;  // besides r and spans
    std::map<int, Cell> cells;
};

struct Control {
    QString shapeId;
    QString relId;
    QString name;
};

// A worksheet read into rows; the rest of its text is kept as it was.
struct SheetModel {
    QString part;
    QString head;    // up to <sheetData
    QString tail;    // behind </sheetData>
    QString prefix;  // of the main namespace, with its colon
    std::map<int, Row> rows;
    QList<Control> controls;
    bool changed = false;

    QString marker() const { return QStringLiteral("<%1sheetData/>").arg(prefix); }

    QString text() const
    {
        QString out = head;
        out.reserve(head.size() + tail.size() + int(rows.size()) * 64);
        if (rows.empty()) {
            out += marker();
        } else {
            out += QStringLiteral("<%1sheetData>").arg(prefix);
            for (const auto& [number, row] : rows) {
                out += QStringLiteral("<%1row r=\"%2\"").arg(prefix).arg(number);
                for (const auto& [name, value] : row.attributes)
                    out += QStringLiteral(" %1=\"%2\"").arg(name, xml::escape(value));
                if (row.cells.empty()) {
                    out += QLatin1String("/>");
                    continue;
                }
                out += u'>';
                for (const auto& [column, cell] : row.cells)
                    out += cell.raw;
                out += QStringLiteral("</%1row>").arg(prefix);
            }
            out += QStringLiteral("</%1sheetData>").arg(prefix);
        }
        out += tail;
        return out;
    }

    // Changes a child behind the cells; the head never changes this way.
    void putTailChild(const QString& localName, const QString& elementText)
    {
        QString doc = head + marker() + tail;
        putChild(doc, kWorksheetOrder, localName, elementText, part);
        tail = doc.mid(head.size() + marker().size());
    }

    std::optional<xml::Element> tailChild(const QString& localName, QString* doc) const
    {
        *doc = head + marker() + tail;
        return xml::first(*doc, [&](const xml::Element& e) { return e.depth == 1 && e.localName == localName; }, part);
    }
};

SheetModel parseSheet(const QString& part, const QString& text)
{
    SheetModel sheet;
    sheet.part = part;
    QXmlStreamReader reader(text);
    qsizetype dataStart = -1;
    qsizetype dataEnd = -1;
    int depth = 0;
    int rowNumber = 0;
    Row* row = nullptr;
    Cell cell;
    qsizetype cellStart = 0;
    bool inCell = false;
    QString textOf;   // "v", "t" (inline), or ""
    bool inPhonetic = false;
    auto fail = [&](const QString& why) {
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The document part \"%1\" cannot be read: %2").arg(part, why));
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        const qsizetype after = qsizetype(reader.characterOffset());
        if (token == QXmlStreamReader::DTD)
            fail(QStringLiteral("document type declarations are not accepted"));
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (depth == 0) {
                const QString q = reader.qualifiedName().toString();
                sheet.prefix = q.contains(u':') ? q.left(q.indexOf(u':') + 1) : QString();
            } else if (depth == 1 && name == u"sheetData") {
                dataStart = text.lastIndexOf(u'<', after - 1);
            } else if (depth == 2 && name == u"row" && dataStart >= 0) {
                const QXmlStreamAttributes attrs = reader.attributes();
                const QString r = attrs.value(QStringLiteral("r")).toString();
                rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt();
                if (rowNumber < 1 || rowNumber > CellAddress::kMaxRow)
                    fail(QStringLiteral("row number \"%1\"").arg(r));
                row = &sheet.rows[rowNumber];
                for (const QXmlStreamAttribute& a : attrs)
                    if (a.qualifiedName() != u"r" && a.qualifiedName() != u"spans")
                        row->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            } else if (depth == 3 && name == u"c" && row) {
                cell = Cell();
                cellStart = text.lastIndexOf(u'<', after - 1);
                inCell = true;
                const QXmlStreamAttributes attrs = reader.attributes();
                const QString r = attrs.value(QStringLiteral("r")).toString();
                if (r.isEmpty()) {
                    cell.column = row->cells.empty() ? 1 : row->cells.rbegin()->first + 1;
                } else {
                    const auto address = CellAddress::parse(r);
                    if (!address)
                        fail(QStringLiteral("cell address \"%1\"").arg(r));
                    cell.column = address->column;
                }
                cell.type = attrs.value(QStringLiteral("t")).toString();
                cell.style = attrs.value(QStringLiteral("s")).toInt();
            } else if (inCell && depth == 4 && name == u"v") {
                textOf = QStringLiteral("v");
            } else if (inCell && name == u"rPh") {
                inPhonetic = true;
            } else if (inCell && depth >= 5 && name == u"t" && !inPhonetic) {
                textOf = QStringLiteral("t");
            } else if (name == u"control") {
                const QXmlStreamAttributes attrs = reader.attributes();
                sheet.controls.append({attrs.value(QStringLiteral("shapeId")).toString(),
                                       attrs.value(kRelNs, QStringLiteral("id")).toString(),
                                       attrs.value(QStringLiteral("name")).toString()});
            }
            ++depth;
        } else if (token == QXmlStreamReader::Characters) {
            if (textOf == u"v")
                cell.value += reader.text();
            else if (textOf == u"t")
                cell.inlineText += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            const QStringView name = reader.name();
            if (inCell && (name == u"v" || name == u"t"))
                textOf.clear();
            else if (inCell && name == u"rPh")
                inPhonetic = false;
            else if (inCell && depth == 3 && name == u"c") {
                cell.raw = text.mid(cellStart, after - cellStart);
                if (cell.column < 1 || cell.column > CellAddress::kMaxColumn)
                    fail(QStringLiteral("cell column %1").arg(cell.column));
                row->cells[cell.column] = cell;
                inCell = false;
            } else if (depth == 2 && name == u"row") {
                row = nullptr;
            } else if (depth == 1 && name == u"sheetData") {
                dataEnd = after;
            }
        }
    }
    if (reader.hasError())
        fail(reader.errorString());
    if (dataStart < 0 || dataEnd < 0)
        fail(QStringLiteral("no cell table"));
    sheet.head = text.left(dataStart);
    sheet.tail = text.mid(dataEnd);
    return sheet;
}

struct SheetEntry {
    QString name;
    QString part;
    QString relId;
    bool worksheet = false;
    bool chart = false;
};

enum class NumberKind { Plain, Date, Time, DateTime };

NumberKind kindOfFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if (id == 22)
        return NumberKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    if (code.isEmpty())
        return NumberKind::Plain;
    // The first section without quoted text, escapes and bracketed parts
    // (colours, conditions, locales) tells what the format shows.
    QString section;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"mm" || inner == u"ss")
                section += u'h';
            i = close < 0 ? code.size() : close;
        } else if (c == u';') {
            break;
        } else {
            section += c.toLower();
        }
    }
    const bool date = section.contains(u'y') || section.contains(u'd') || section.contains(u'e');
    const bool time = section.contains(u'h') || section.contains(u's');
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return NumberKind::Time;
    if (section.contains(u'm'))
        return NumberKind::Date;
    return NumberKind::Plain;
}

}  // namespace

class WorkbookModel {
public:
    OoxmlPackage package;
    QString fileName;
    QString workbookPart;
    QList<SheetEntry> sheets;
    mutable std::map<QString, SheetModel> sheetModels;  // by part, parsed when first used
    mutable std::optional<QStringList> sharedStrings;
    mutable std::optional<QList<NumberKind>> styleKinds;
    bool date1904 = false;
    bool changed = false;

    void readWorkbook();
    const SheetEntry& entry(int position) const;
    SheetModel& worksheet(int position) const;
    const QStringList& strings() const;
    NumberKind styleKind(int style) const;
    QString display(const Cell& cell, const QLocale& locale) const;
    QString relatedPart(const QString& part, QStringView type) const;
    QString shapeText(int position, const QString& name) const;
    void setShapeText(int position, const QString& name, const QString& text);
    const Control& control(int position, const QString& name, SheetModel** sheet = nullptr) const;
    int copySheetAfter(int source, int after);
    QString duplicatePart(const QString& part, QHash<QString, QString>& copied, const QHash<QString, QString>& idmap);
};

void WorkbookModel::readWorkbook()
{
    for (const Relationship& r : package.relationships(QString()))
        if (r.type == kOfficeDocument || relType(r.type, u"officeDocument"))
            workbookPart = r.targetPart;
    if (workbookPart.isEmpty() || !package.has(workbookPart))
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" is not a workbook.").arg(fileName));
    QHash<QString, Relationship> rels;
    for (const Relationship& r : package.relationships(workbookPart))
        rels.insert(r.id, r);
    const QString text = package.text(workbookPart);
    sheets.clear();
    xml::scan(text, [&](const xml::Element& e) {
        if (e.localName == u"workbookPr" && e.depth == 1) {
            const QString v = e.attribute(u"date1904");
            date1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
        }
        if (e.localName != u"sheet" || e.depth != 2)
            return false;
        SheetEntry s;
        s.name = e.attribute(u"name");
        s.relId = e.attributes.value(kRelNs, QStringLiteral("id")).toString();
        const Relationship r = rels.value(s.relId);
        s.part = r.targetPart;
        s.worksheet = relType(r.type, u"worksheet");
        s.chart = relType(r.type, u"chartsheet");
        sheets << s;
        return false;
    }, workbookPart);
    if (package.contentType(workbookPart).isEmpty())
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" is not a workbook.").arg(fileName));
}

const SheetEntry& WorkbookModel::entry(int position) const
{
    if (position < 1 || position > sheets.size())
        throw OfficeError(Reason::NoSuchSheet, 9, QStringLiteral("Subscript out of range: the workbook has no sheet %1.").arg(position));
    return sheets[position - 1];
}

SheetModel& WorkbookModel::worksheet(int position) const
{
    const SheetEntry& s = entry(position);
    if (!s.worksheet || !package.has(s.part))
        throw OfficeError(Reason::NoSuchSheet, 9, QStringLiteral("Sheet %1 (\"%2\") has no cells.").arg(position).arg(s.name));
    auto it = sheetModels.find(s.part);
    if (it == sheetModels.end())
        it = sheetModels.emplace(s.part, parseSheet(s.part, package.text(s.part))).first;
    return it->second;
}

QString WorkbookModel::relatedPart(const QString& part, QStringView type) const
{
    for (const Relationship& r : package.relationships(part))
        if (relType(r.type, type) && !r.external)
            return r.targetPart;
    return {};
}

const QStringList& WorkbookModel::strings() const
{
    if (sharedStrings)
        return *sharedStrings;
    sharedStrings.emplace();
    const QString part = relatedPart(workbookPart, u"sharedStrings");
    if (part.isEmpty())
        return *sharedStrings;
    QXmlStreamReader reader(package.text(part));
    QString current;
    bool inItem = false;
    bool inText = false;
    int phonetic = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            break;
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (reader.name() == u"rPh") {
                ++phonetic;
            } else if (inItem && reader.name() == u"t" && phonetic == 0) {
                inText = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == u"si") {
                sharedStrings->append(unescapeCellText(current));
                inItem = false;
            } else if (reader.name() == u"rPh") {
                --phonetic;
            } else if (reader.name() == u"t") {
                inText = false;
            }
        } else if (token == QXmlStreamReader::Characters && inText) {
            current += reader.text();
        }
    }
    if (reader.hasError())
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The document part \"%1\" cannot be read: %2").arg(part, reader.errorString()));
    return *sharedStrings;
}

NumberKind WorkbookModel::styleKind(int style) const
{
    if (!styleKinds) {
        styleKinds.emplace();
        const QString part = relatedPart(workbookPart, u"styles");
        if (!part.isEmpty()) {
            QHash<int, QString> codes;
            qsizetype xfsStart = -1;
            qsizetype xfsEnd = -1;
            const QList<xml::Element> found = xml::scan(package.text(part), [](const xml::Element& e) {
                return (e.depth == 2 && (e.localName == u"numFmt" || e.localName == u"xf")) || (e.depth == 1 && e.localName == u"cellXfs");
            }, part);
            for (const xml::Element& e : found) {
                if (e.localName == u"numFmt")
                    codes.insert(e.attribute(u"numFmtId").toInt(), e.attribute(u"formatCode"));
                else if (e.localName == u"cellXfs") {
                    xfsStart = e.start;
                    xfsEnd = e.end;
                }
            }
            for (const xml::Element& e : found)
                if (e.localName == u"xf" && e.start > xfsStart && e.end <= xfsEnd) {
                    const int id = e.attribute(u"numFmtId").toInt();
                    styleKinds->append(kindOfFormat(id, codes.value(id)));
                }
        }
    }
    return style >= 0 && style < styleKinds->size() ? styleKinds->at(style) : NumberKind::Plain;
}

QString WorkbookModel::display(const Cell& cell, const QLocale& locale) const
{
    const QString& t = cell.type;
    if (t == u"inlineStr")
        return unescapeCellText(cell.inlineText);
    if (t == u"s") {
        bool ok = false;
        const int index = cell.value.trimmed().toInt(&ok);
        const QStringList& all = strings();
        return ok && index >= 0 && index < all.size() ? all[index] : QString();
    }
    if (t == u"str" || t == u"e")
        return unescapeCellText(cell.value);
    if (t == u"b")
        return vb::Variant(cell.value.trimmed() == u"1" || cell.value.trimmed() == u"true").toString();
    if (t == u"d") {
        const QDateTime when = QDateTime::fromString(cell.value.trimmed(), Qt::ISODate);
        return when.isValid() ? when.date().toString(QStringLiteral("dd.MM.yy")) : cell.value;
    }
    if (cell.value.trimmed().isEmpty())
        return {};
    bool ok = false;
    const double v = cell.value.trimmed().toDouble(&ok);
    if (!ok)
        return cell.value;
    const NumberKind kind = styleKind(cell.style);
    if (kind == NumberKind::Plain || v < 0 || v >= 2958466)
        return vb::formatNumber(v, locale);
    // Serial days: from 1900-01-01 = 1 with the fictitious 29 February 1900
    // (serial 60) of the 1900 system, or from 1904-01-01 = 0.
    const double days = std::floor(v);
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(days));
    else if (days >= 1)
        date = QDate(1899, 12, 31).addDays(qint64(days) - (days == 60 ? 1 : 0));
    else
        date = QDate(1899, 12, 30);
    const int seconds = int(std::lround((v - days) * 86400.0)) % 86400;
    const QString time = QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
    switch (kind) {
    case NumberKind::Time:
        return time;
    case NumberKind::DateTime:
        return seconds == 0 ? date.toString(QStringLiteral("dd.MM.yy")) : date.toString(QStringLiteral("dd.MM.yy")) + u' ' + time;
    default:
        return date.toString(QStringLiteral("dd.MM.yy"));
    }
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

Workbook Workbook::open(const QString& path)
{
    Workbook book;
    book.m = std::make_unique<WorkbookModel>();
    book.m->fileName = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" was not found.").arg(path));
    if (LegacyConverter::isLegacy(path)) {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw OfficeError(Reason::NotWritten, 75, QStringLiteral("No temporary folder for converting \"%1\".").arg(path));
        book.m->package = OoxmlPackage::load(LegacyConverter::convert(path, folder.path()));
    } else {
        book.m->package = OoxmlPackage::load(path);
    }
    book.m->readWorkbook();
    return book;
}

QString Workbook::name() const { return m->fileName; }

int Workbook::sheetCount() const { return int(m->sheets.size()); }

int Workbook::worksheetCount() const
{
    return int(std::count_if(m->sheets.cbegin(), m->sheets.cend(), [](const SheetEntry& s) { return s.worksheet; }));
}

int Workbook::worksheetPosition(int n) const
{
    int seen = 0;
    for (qsizetype i = 0; i < m->sheets.size(); ++i)
        if (m->sheets[i].worksheet && ++seen == n)
            return int(i) + 1;
    throw OfficeError(Reason::NoSuchSheet, 9, QStringLiteral("Subscript out of range: the workbook has no worksheet %1.").arg(n));
}

QString Workbook::sheetName(int position) const { return m->entry(position).name; }

bool Workbook::isChartSheet(int position) const { return m->entry(position).chart; }

namespace {
CellAddress address(const QString& text)
{
    const auto a = CellAddress::parse(text);
    if (!a)
        throw OfficeError(Reason::BadAddress, 1004, QStringLiteral("\"%1\" is not the address of a cell.").arg(text));
    return *a;
}
}  // namespace

QString Workbook::cellText(int position, const QString& addressText, const QLocale& locale) const
{
    const SheetModel& sheet = m->worksheet(position);
    const CellAddress a = address(addressText);
    const auto row = sheet.rows.find(a.row);
    if (row == sheet.rows.end())
        return {};
    const auto cell = row->second.cells.find(a.column);
    return cell == row->second.cells.end() ? QString() : m->display(cell->second, locale);
}

void Workbook::setCellText(int position, const QString& addressText, const QString& text)
{
    SheetModel& sheet = m->worksheet(position);
    const CellAddress a = address(addressText);
    if (text.size() > kMaxCellText)
        throw OfficeError(Reason::TooLong, 1004,
                          QStringLiteral("The text for cell %1 is longer than a cell holds (%2 characters).").arg(a.toString()).arg(kMaxCellText));
    Row& row = sheet.rows[a.row];
    Cell cell;
    cell.column = a.column;
    const auto old = row.cells.find(a.column);
    if (old != row.cells.end())
        cell.style = old->second.style;
    const QString p = sheet.prefix;
    QString open = QStringLiteral("<%1c r=\"%2\"").arg(p, a.toString());
    if (cell.style)
        open += QStringLiteral(" s=\"%1\"").arg(cell.style);
    if (text.isEmpty()) {
        cell.raw = open + QStringLiteral("/>");
    } else if (isPlainNumber(text)) {
        cell.value = text;
        cell.raw = open + QStringLiteral("><%1v>%2</%1v></%1c>").arg(p, text);
    } else {
        cell.type = QStringLiteral("inlineStr");
        cell.inlineText = codeCellText(text);
        cell.raw = open + QStringLiteral(" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%2</%1t></%1is></%1c>").arg(p, xml::escape(cell.inlineText));
    }
    row.cells[a.column] = cell;
    sheet.changed = true;
    m->changed = true;
}

QString Workbook::ooxmlPath(const QString& path)
{
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".xlt"), Qt::CaseInsensitive))
        return path + (path.back().isLower() ? u'x' : u'X');
    return path;
}

QString Workbook::saveAs(const QString& requested)
{
    const QString path = ooxmlPath(requested);
    OoxmlPackage out = m->package;
    for (const auto& [part, sheet] : m->sheetModels)
        if (sheet.changed)
            out.setText(part, sheet.text());
    QString workbook = out.text(m->workbookPart);
    bool workbookChanged = false;
    if (m->changed) {
        // Cached results of formulas may be stale now; the calculation chain
        // may name cells that hold no formula any more. Both are rebuilt by
        // the spreadsheet when it opens the file.
        const QString chain = m->relatedPart(m->workbookPart, u"calcChain");
        if (!chain.isEmpty()) {
            out.remove(chain);
            out.removeContentType(chain);
            out.removeRelationshipsTo(m->workbookPart, chain);
        }
        const auto calc = xml::first(workbook, [](const xml::Element& e) { return e.depth == 1 && e.localName == u"calcPr"; }, m->workbookPart);
        const QString prefix = xml::first(workbook, [](const xml::Element& e) { return e.depth == 0; }, m->workbookPart)->prefix();
        const QString p = prefix.isEmpty() ? QString() : prefix + u':';
        const QString calcTag = calc ? xml::withAttribute(workbook.mid(calc->start, calc->tagEnd - calc->start), QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"))
                                     : QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(p);
        if (calc)
            workbook.replace(calc->start, calc->tagEnd - calc->start, calcTag);
        else
            putChild(workbook, kWorkbookOrder, QStringLiteral("calcPr"), calcTag, m->workbookPart);
        workbookChanged = true;
    }
    if (workbookChanged)
        out.setText(m->workbookPart, workbook);
    const QString type = out.contentType(m->workbookPart);
    const bool asTemplate = path.endsWith(QLatin1String(".xltx"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".xltm"), Qt::CaseInsensitive);
    if (!asTemplate && type == kTemplateType)
        out.setContentType(m->workbookPart, kWorkbookType);
    else if (!asTemplate && type == kMacroTemplateType)
        out.setContentType(m->workbookPart, kMacroWorkbookType);
    else if (asTemplate && type == kWorkbookType)
        out.setContentType(m->workbookPart, kTemplateType);
    const QByteArray bytes = out.zip();
    QString error;
    if (!AtomicFile::write(path, bytes, &error))
        throw OfficeError(Reason::NotWritten, 75, QStringLiteral("The workbook \"%1\" could not be saved: %2").arg(path, error));
    return path;
}

QString Workbook::shapeText(int, const QString&) const { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
void Workbook::setShapeText(int, const QString&, const QString&) { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
CheckState Workbook::checkBox(int, const QString&) const { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
void Workbook::setCheckBox(int, const QString&, CheckState) { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
int Workbook::copySheetAfter(int, int) { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
void Workbook::copyRow(int, int, int, int) { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
void Workbook::protectSheet(int) { throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("not yet")); }
bool Workbook::isSheetProtected(int) const { return false; }

}  // namespace zarp::platform::office
