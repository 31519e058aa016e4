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
    if (t.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        t.replace(literal, QStringLiteral("_x005F_\\1"));
    bool plain = true;
    for (const QChar c : std::as_const(t))
        plain = plain && c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE;
    if (plain)
        return t;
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
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?, counting the significant digits
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype n = text.size();
    if (i >= n || !text[i].isDigit() || text[i].unicode() > u'9')
        return false;
    const qsizetype intStart = i;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
        ++i;
    if (text[intStart] == u'0' && i - intStart > 1)
        return false;
    qsizetype significant = text[intStart] == u'0' ? 0 : i - intStart;
    if (i < n) {
        if (text[i] != u'.' || i + 1 >= n)
            return false;
        const qsizetype fracStart = ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
            ++i;
        if (i != n)
            return false;
        qsizetype fracEnd = n;
        while (fracEnd > fracStart && text[fracEnd - 1] == u'0')
            --fracEnd;
        qsizetype fracFirst = fracStart;
        if (significant == 0)
            while (fracFirst < fracEnd && text[fracFirst] == u'0')
                ++fracFirst;
        significant += fracEnd - fracFirst;
    }
    return significant <= 15;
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
        qsizetype size = head.size() + tail.size();
        for (const auto& [number, row] : rows) {
            size += 32;
            for (const auto& [column, cell] : row.cells)
                size += cell.raw.size();
        }
        out.reserve(size + 64);
        if (rows.empty()) {
            out += marker();
        } else {
            out += QStringLiteral("<%1sheetData>").arg(prefix);
            for (const auto& [number, row] : rows) {
                out += u'<';
                out += prefix;
                out += QLatin1String("row r=\"");
                out += QString::number(number);
                out += u'"';
                for (const auto& [name, value] : row.attributes)
                    out += QStringLiteral(" %1=\"%2\"").arg(name, xml::escape(value));
                if (row.cells.empty()) {
                    out += QLatin1String("/>");
                    continue;
                }
                out += u'>';
                for (const auto& [column, cell] : row.cells)
                    out += cell.raw;
                out += QLatin1String("</");
                out += prefix;
                out += QLatin1String("row>");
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
    const QString type = package.contentType(workbookPart);
    if (!type.contains(QLatin1String("spreadsheetml")) && !type.contains(QLatin1String("ms-excel")))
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
    if (s.worksheet) {
        const auto it = sheetModels.find(s.part);
        if (it != sheetModels.end())
            return it->second;
    }
    if (!s.worksheet || !package.has(s.part))
        throw OfficeError(Reason::NoSuchSheet, 9, QStringLiteral("Sheet %1 (\"%2\") has no cells.").arg(position).arg(s.name));
    return sheetModels.emplace(s.part, parseSheet(s.part, package.text(s.part))).first->second;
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
            throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The document part \"%1\" cannot be read: document type declarations are not accepted").arg(part));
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
    // One buffer per cell: a long column of writes is mostly allocation.
    const QString& p = sheet.prefix;
    QString& raw = cell.raw;
    raw.reserve(48 + 4 * p.size() + text.size());
    raw += u'<';
    raw += p;
    raw += QLatin1String("c r=\"");
    raw += CellAddress::columnName(a.column);
    raw += QString::number(a.row);
    raw += u'"';
    if (cell.style) {
        raw += QLatin1String(" s=\"");
        raw += QString::number(cell.style);
        raw += u'"';
    }
    auto close = [&](QLatin1String element) {
        raw += QLatin1String("</");
        raw += p;
        raw += element;
    };
    if (text.isEmpty()) {
        raw += QLatin1String("/>");
    } else if (isPlainNumber(text)) {
        cell.value = text;
        raw += QLatin1String("><");
        raw += p;
        raw += QLatin1String("v>");
        raw += text;
        close(QLatin1String("v>"));
        close(QLatin1String("c>"));
    } else {
        cell.type = QStringLiteral("inlineStr");
        cell.inlineText = codeCellText(text);
        raw += QLatin1String(" t=\"inlineStr\"><");
        raw += p;
        raw += QLatin1String("is><");
        raw += p;
        raw += QLatin1String("t xml:space=\"preserve\">");
        raw += xml::escape(cell.inlineText);
        close(QLatin1String("t>"));
        close(QLatin1String("is>"));
        close(QLatin1String("c>"));
    }
    row.cells[a.column] = std::move(cell);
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

namespace {

const QString kXdrNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kVmlNs = QStringLiteral("urn:schemas-microsoft-com:vml");

[[noreturn]] void noShape(const QString& sheet, const QString& name)
{
    throw OfficeError(Reason::NoSuchShape, 1004, QStringLiteral("The sheet \"%1\" has no shape named \"%2\".").arg(sheet, name));
}

bool inside(const xml::Element& inner, const xml::Element& outer)
{
    return inner.start >= outer.start && inner.end <= outer.end;
}

// The named shape of a drawing part and the elements of its text body.
struct ShapeText {
    xml::Element shape;
    std::optional<xml::Element> body;
    QList<xml::Element> parts;  // p, r, t, br, pPr, rPr inside the body, in order
    QString drawingPrefix;      // of DrawingML elements anywhere in the part
};

std::optional<ShapeText> findShape(const QString& text, const QString& name, const QString& part)
{
    const QList<xml::Element> all = xml::scan(text, [](const xml::Element& e) {
        return (e.namespaceUri == kXdrNs && (e.localName == u"sp" || e.localName == u"cNvPr" || e.localName == u"txBody"))
            || e.namespaceUri == kDrawingMlNs;
    }, part);
    ShapeText found;
    bool have = false;
    for (const xml::Element& e : all) {
        if (e.namespaceUri == kDrawingMlNs && found.drawingPrefix.isEmpty())
            found.drawingPrefix = e.prefix();
        if (have || e.localName != u"cNvPr" || e.attribute(u"name").compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The innermost shape holding this name.
        for (const xml::Element& sp : all)
            if (sp.localName == u"sp" && sp.namespaceUri == kXdrNs && inside(e, sp) && (!have || sp.start > found.shape.start)) {
                found.shape = sp;
                have = true;
            }
    }
    if (!have)
        return std::nullopt;
    for (const xml::Element& e : all)
        if (e.localName == u"txBody" && e.namespaceUri == kXdrNs && inside(e, found.shape))
            found.body = e;
    if (found.body)
        for (const xml::Element& e : all)
            if (e.namespaceUri == kDrawingMlNs && inside(e, *found.body)
                && (e.localName == u"p" || e.localName == u"t" || e.localName == u"br" || e.localName == u"pPr" || e.localName == u"rPr"))
                found.parts << e;
    return found;
}

QString bodyText(const QString& text, const ShapeText& shape)
{
    QStringList paragraphs;
    for (const xml::Element& p : shape.parts) {
        if (p.localName != u"p")
            continue;
        QString line;
        for (const xml::Element& e : shape.parts) {
            if (!inside(e, p))
                continue;
            if (e.localName == u"t")
                line += xml::unescape(QStringView(text).mid(e.tagEnd, e.contentEnd - e.tagEnd));
            else if (e.localName == u"br")
                line += u'\n';
        }
        paragraphs << line;
    }
    return paragraphs.join(u'\n');
}

// The part behind the relationship id of part.
QString relTarget(const OoxmlPackage& package, const QString& part, const QString& id)
{
    for (const Relationship& r : package.relationships(part))
        if (r.id == id)
            return r.targetPart;
    return {};
}

// A check box's shape in the legacy drawing and its Checked element.
struct VmlBox {
    xml::Element clientData;
    std::optional<xml::Element> checked;
};

std::optional<VmlBox> findVmlBox(const QString& text, const QString& shapeId, const QString& part)
{
    const QString id = QStringLiteral("_x0000_s") + shapeId;
    const QList<xml::Element> all = xml::scan(text, [](const xml::Element& e) {
        return e.localName == u"shape" || e.localName == u"ClientData" || e.localName == u"Checked";
    }, part);
    for (const xml::Element& shape : all) {
        if (shape.localName != u"shape" || shape.namespaceUri != kVmlNs)
            continue;
        if (shape.attribute(u"id") != id && shape.attribute(u"spid") != id)
            continue;
        for (const xml::Element& data : all) {
            if (data.localName != u"ClientData" || !inside(data, shape))
                continue;
            VmlBox box{data, std::nullopt};
            for (const xml::Element& c : all)
                if (c.localName == u"Checked" && inside(c, data))
                    box.checked = c;
            return box;
        }
    }
    return std::nullopt;
}

QString legacyDrawingPart(const OoxmlPackage& package, const SheetModel& sheet)
{
    QString doc;
    const auto legacy = sheet.tailChild(QStringLiteral("legacyDrawing"), &doc);
    if (!legacy)
        return {};
    return relTarget(package, sheet.part, legacy->attributes.value(kRelNs, QStringLiteral("id")).toString());
}

}  // namespace

QString WorkbookModel::shapeText(int position, const QString& name) const
{
    const SheetEntry& s = entry(position);
    const QString drawing = relatedPart(s.part, u"drawing");
    if (drawing.isEmpty())
        noShape(s.name, name);
    const QString text = package.text(drawing);
    const auto shape = findShape(text, name, drawing);
    if (!shape)
        noShape(s.name, name);
    return bodyText(text, *shape);
}

void WorkbookModel::setShapeText(int position, const QString& name, const QString& value)
{
    const SheetEntry& s = entry(position);
    const QString drawing = relatedPart(s.part, u"drawing");
    if (drawing.isEmpty())
        noShape(s.name, name);
    QString text = package.text(drawing);
    const auto shape = findShape(text, name, drawing);
    if (!shape)
        noShape(s.name, name);
    const QString a = shape->drawingPrefix.isEmpty() ? QStringLiteral("a") : shape->drawingPrefix;
    // The first paragraph's and the first run's formats carry over to the new text.
    QString pPr;
    QString rPr;
    std::optional<xml::Element> firstP;
    for (const xml::Element& e : shape->parts) {
        if (e.localName == u"p" && !firstP)
            firstP = e;
        else if (firstP && inside(e, *firstP) && e.localName == u"pPr" && pPr.isEmpty())
            pPr = text.mid(e.start, e.end - e.start);
        else if (firstP && inside(e, *firstP) && e.localName == u"rPr" && rPr.isEmpty())
            rPr = text.mid(e.start, e.end - e.start);
    }
    QString paragraphs;
    for (const QString& line : value.split(u'\n')) {
        paragraphs += QStringLiteral("<%1:p>").arg(a) + pPr;
        if (!line.isEmpty())
            paragraphs += QStringLiteral("<%1:r>%2<%1:t>%3</%1:t></%1:r>").arg(a, rPr, xml::escape(line));
        paragraphs += QStringLiteral("</%1:p>").arg(a);
    }
    if (shape->body && firstP) {
        qsizetype last = firstP->end;
        for (const xml::Element& e : shape->parts)
            if (e.localName == u"p")
                last = std::max(last, e.end);
        text.replace(firstP->start, last - firstP->start, paragraphs);
    } else if (shape->body) {
        text.insert(shape->body->contentEnd, paragraphs);
    } else {
        const QString xdr = shape->shape.prefix().isEmpty() ? QString() : shape->shape.prefix() + u':';
        const QString declare = shape->drawingPrefix.isEmpty() ? QStringLiteral(" xmlns:a=\"%1\"").arg(kDrawingMlNs) : QString();
        text.insert(shape->shape.contentEnd, QStringLiteral("<%1txBody%2><%3:bodyPr/><%3:lstStyle/>%4</%1txBody>").arg(xdr, declare, a, paragraphs));
    }
    package.setText(drawing, text);
    changed = true;
}

const Control& WorkbookModel::control(int position, const QString& name, SheetModel** sheetOut) const
{
    SheetModel& sheet = worksheet(position);
    if (sheetOut)
        *sheetOut = &sheet;
    for (const Control& c : std::as_const(sheet.controls))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    noShape(entry(position).name, name);
}

QString Workbook::shapeText(int position, const QString& name) const { return m->shapeText(position, name); }

void Workbook::setShapeText(int position, const QString& name, const QString& text) { m->setShapeText(position, name, text); }

CheckState Workbook::checkBox(int position, const QString& name) const
{
    SheetModel* sheet = nullptr;
    const Control& c = m->control(position, name, &sheet);
    const QString props = relTarget(m->package, sheet->part, c.relId);
    if (!props.isEmpty() && m->package.has(props)) {
        const auto root = xml::first(m->package.text(props), [](const xml::Element& e) { return e.depth == 0; }, props);
        const QString checked = root ? root->attribute(u"checked") : QString();
        if (checked.compare(u"Checked", Qt::CaseInsensitive) == 0)
            return CheckState::Checked;
        if (checked.compare(u"Mixed", Qt::CaseInsensitive) == 0)
            return CheckState::Mixed;
        return CheckState::Unchecked;
    }
    const QString vml = legacyDrawingPart(m->package, *sheet);
    const QString text = m->package.text(vml);
    const auto box = vml.isEmpty() ? std::nullopt : findVmlBox(text, c.shapeId, vml);
    if (!box)
        noShape(sheetName(position), name);
    if (!box->checked)
        return CheckState::Unchecked;
    const QString v = text.mid(box->checked->tagEnd, box->checked->contentEnd - box->checked->tagEnd).trimmed();
    return v == u"1" ? CheckState::Checked : v == u"2" ? CheckState::Mixed : CheckState::Unchecked;
}

void Workbook::setCheckBox(int position, const QString& name, CheckState state)
{
    SheetModel* sheet = nullptr;
    const Control& c = m->control(position, name, &sheet);
    const QString props = relTarget(m->package, sheet->part, c.relId);
    const QString vml = legacyDrawingPart(m->package, *sheet);
    // Both places are prepared before either is stored, so that a box found
    // in one place only changes nothing.
    QString propsText;
    if (!props.isEmpty() && m->package.has(props)) {
        propsText = m->package.text(props);
        const auto root = xml::first(propsText, [](const xml::Element& e) { return e.depth == 0; }, props);
        const QString tag = propsText.mid(root->start, root->tagEnd - root->start);
        const std::optional<QString> value = state == CheckState::Checked ? std::optional<QString>(QStringLiteral("Checked"))
                                             : state == CheckState::Mixed ? std::optional<QString>(QStringLiteral("Mixed"))
                                                                          : std::nullopt;
        propsText.replace(root->start, root->tagEnd - root->start, xml::withAttribute(tag, QStringLiteral("checked"), value));
    }
    QString vmlText;
    if (!vml.isEmpty()) {
        vmlText = m->package.text(vml);
        const auto box = findVmlBox(vmlText, c.shapeId, vml);
        if (box) {
            const QString x = box->clientData.prefix().isEmpty() ? QString() : box->clientData.prefix() + u':';
            const QString value = state == CheckState::Checked ? QStringLiteral("1") : QStringLiteral("2");
            if (box->checked && state == CheckState::Unchecked)
                vmlText.remove(box->checked->start, box->checked->end - box->checked->start);
            else if (box->checked)
                vmlText.replace(box->checked->start, box->checked->end - box->checked->start, QStringLiteral("<%1Checked>%2</%1Checked>").arg(x, value));
            else if (state != CheckState::Unchecked && box->clientData.contentEnd != box->clientData.tagEnd)
                vmlText.insert(box->clientData.contentEnd, QStringLiteral("<%1Checked>%2</%1Checked>").arg(x, value));
            else if (state != CheckState::Unchecked) {
                const xml::Element& d = box->clientData;
                const QString open = vmlText.mid(d.start, d.tagEnd - d.start - 2) + u'>';
                vmlText.replace(d.start, d.end - d.start, open + QStringLiteral("<%1Checked>%2</%1Checked></%3>").arg(x, value, d.qualifiedName));
            }
        } else {
            vmlText.clear();
        }
    }
    if (propsText.isEmpty() && vmlText.isEmpty())
        noShape(sheetName(position), name);
    if (!propsText.isEmpty())
        m->package.setText(props, propsText);
    if (!vmlText.isEmpty())
        m->package.setText(vml, vmlText);
    m->changed = true;
}

namespace {

// Relationship types whose parts belong to one sheet and are duplicated with
// it; parts of other types (pictures, embedded files) are shared.
bool ownedBySheet(const QString& type)
{
    for (QStringView t : {u"drawing", u"vmlDrawing", u"ctrlProp", u"comments", u"chart", u"chartUserShapes",
                          u"printerSettings", u"chartStyle", u"chartColorStyle", u"themeOverride"})
        if (relType(type, t))
            return true;
    return false;
}

// Types a copy cannot share and this stand-in does not rename.
bool refusedInCopy(const QString& type)
{
    for (QStringView t : {u"table", u"pivotTable", u"threadedComment", u"slicer", u"timeline", u"queryTable"})
        if (relType(type, t))
            return true;
    return false;
}

QString uniqueSheetName(const QList<SheetEntry>& sheets, const QString& name)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    const QRegularExpressionMatch m = numbered.match(name);
    const QString base = m.hasMatch() ? m.captured(1) : name;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Sheet names hold at most 31 characters.
        const QString candidate = base.left(31 - suffix.size()) + suffix;
        if (std::none_of(sheets.cbegin(), sheets.cend(), [&](const SheetEntry& s) { return s.name.compare(candidate, Qt::CaseInsensitive) == 0; }))
            return candidate;
    }
}

QString quotedSheet(const QString& name)
{
    return u'\'' + QString(name).replace(u'\'', QLatin1String("''")) + u'\'';
}

}  // namespace

QString WorkbookModel::duplicatePart(const QString& part, QHash<QString, QString>& copied, const QHash<QString, QString>& idmap)
{
    if (copied.contains(part))
        return copied.value(part);
    const QString name = package.freePartName(part);
    copied.insert(part, name);
    QByteArray bytes = package.data(part);
    package.setData(name, bytes);  // reserves the name for the parts below
    const QString suffix = QFileInfo(part).suffix().toLower();
    if (suffix == u"xml" || suffix == u"vml") {
        QString text = xml::decode(bytes);
        if (!idmap.isEmpty()) {
            // Legacy shape ids are unique in the workbook: the copy's shapes
            // move to blocks of 1024 of their own.
            static const QRegularExpression shapeIds(QStringLiteral("(_x0000_s|shapeId=\")(\\d+)"));
            static const QRegularExpression idmapData(QStringLiteral("(<[\\w]*:?idmap\\b[^>]*\\bdata=\")([^\"]*)(\")"));
            QString out;
            qsizetype last = 0;
            for (auto it = shapeIds.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const qint64 id = m.captured(2).toLongLong();
                const QString block = QString::number(id / 1024);
                out += QStringView(text).mid(last, m.capturedStart() - last);
                out += m.captured(1);
                out += idmap.contains(block) ? QString::number(idmap.value(block).toLongLong() * 1024 + id % 1024) : m.captured(2);
                last = m.capturedEnd();
            }
            out += QStringView(text).mid(last);
            text = out;
            const QRegularExpressionMatch d = idmapData.match(text);
            if (d.hasMatch()) {
                QStringList blocks = d.captured(2).split(u',');
                for (QString& b : blocks)
                    b = idmap.value(b.trimmed(), b);
                text.replace(d.capturedStart(2), d.capturedLength(2), blocks.join(u','));
            }
        }
        bytes = xml::encode(text);
    }
    const QList<Relationship> rels = package.relationships(part);
    if (!rels.isEmpty()) {
        QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
        for (const Relationship& r : rels) {
            if (refusedInCopy(r.type))
                throw OfficeError(Reason::Unsupported, 1004,
                                  QStringLiteral("The sheet holds a part that cannot be copied (%1).").arg(r.type.section(u'/', -1)));
            QString target = r.target;
            if (!r.external && ownedBySheet(r.type) && package.has(r.targetPart))
                target = OoxmlPackage::relativeTarget(name, duplicatePart(r.targetPart, copied, idmap));
            out += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"%4/>")
                       .arg(xml::escape(r.id), xml::escape(r.type), xml::escape(target),
                            r.external ? QStringLiteral(" TargetMode=\"External\"") : QString());
        }
        out += QStringLiteral("</Relationships>");
        package.setText(OoxmlPackage::relsName(name), out);
    }
    if (package.hasOverride(part))
        package.setContentType(name, package.contentType(part));
    package.setData(name, bytes);
    return name;
}

int WorkbookModel::copySheetAfter(int source, int after)
{
    const SheetEntry src = entry(source);
    entry(after);
    if (!src.worksheet)
        throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("Only worksheets can be copied (\"%1\" is a chart sheet).").arg(src.name));
    SheetModel& model = worksheet(source);
    // Everything happens on a copy of the package, which replaces it at the end.
    const OoxmlPackage before = package;
    try {
        if (model.changed)
            package.setText(src.part, model.text());
        // The legacy shape-id blocks of the sheet's drawings, and the first
        // free block of the workbook.
        static const QRegularExpression idmapData(QStringLiteral("<[\\w]*:?idmap\\b[^>]*\\bdata=\"([^\"]*)\""));
        int highest = 0;
        QStringList sourceBlocks;
        const QString ownVml = legacyDrawingPart(package, model);
        for (const QString& name : package.partNames()) {
            if (!name.endsWith(QLatin1String(".vml"), Qt::CaseInsensitive))
                continue;
            const QRegularExpressionMatch d = idmapData.match(package.text(name));
            if (!d.hasMatch())
                continue;
            for (const QString& b : d.captured(1).split(u',')) {
                highest = std::max(highest, b.trimmed().toInt());
                if (name.compare(ownVml, Qt::CaseInsensitive) == 0)
                    sourceBlocks << b.trimmed();
            }
        }
        QHash<QString, QString> idmap;
        for (const QString& b : std::as_const(sourceBlocks))
            idmap.insert(b, QString::number(++highest));

        QHash<QString, QString> copied;
        const QString newPart = duplicatePart(src.part, copied, idmap);
        // The copy is not selected: two selected tabs would group the sheets.
        QString sheetText = package.text(newPart);
        const auto view = xml::first(sheetText, [](const xml::Element& e) { return e.localName == u"sheetView"; }, newPart);
        if (view) {
            const QString tag = sheetText.mid(view->start, view->tagEnd - view->start);
            sheetText.replace(view->start, view->tagEnd - view->start, xml::withAttribute(tag, QStringLiteral("tabSelected"), std::nullopt));
            package.setText(newPart, sheetText);
        }

        QString relType;
        for (const Relationship& r : package.relationships(workbookPart))
            if (r.id == src.relId)
                relType = r.type;
        const QString relId = package.addRelationship(workbookPart, relType, OoxmlPackage::relativeTarget(workbookPart, newPart));
        const QString newName = uniqueSheetName(sheets, src.name);

        QString workbook = package.text(workbookPart);
        const QList<xml::Element> found = xml::scan(workbook, [](const xml::Element& e) {
            return (e.depth == 2 && (e.localName == u"sheet" || e.localName == u"definedName")) || (e.depth == 1 && e.localName == u"sheets");
        }, workbookPart);
        QList<xml::Element> sheetElements;
        QList<xml::Element> names;
        int highestId = 0;
        for (const xml::Element& e : found) {
            if (e.localName == u"sheet") {
                sheetElements << e;
                highestId = std::max(highestId, e.attribute(u"sheetId").toInt());
            } else if (e.localName == u"definedName") {
                names << e;
            }
        }
        // Edits from the end of the text backwards keep the earlier ranges valid.
        struct Edit {
            qsizetype start;
            qsizetype length;
            QString text;
        };
        QList<Edit> edits;
        const int sourceIndex = source - 1;
        const int newIndex = after;  // 0-based index of the copy
        for (const xml::Element& n : std::as_const(names)) {
            bool ok = false;
            const int local = n.attribute(u"localSheetId").toInt(&ok);
            if (!ok)
                continue;
            const QString tag = workbook.mid(n.start, n.tagEnd - n.start);
            if (local >= newIndex)
                edits << Edit{n.start, n.tagEnd - n.start, xml::withAttribute(tag, QStringLiteral("localSheetId"), QString::number(local + 1))};
            if (local == sourceIndex) {
                QString content = workbook.mid(n.tagEnd, n.contentEnd - n.tagEnd);
                const QString target = xml::escape(quotedSheet(newName)) + u'!';
                content.replace(xml::escape(quotedSheet(src.name)) + u'!', target);
                static const QRegularExpression plainNameChars(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
                if (plainNameChars.match(src.name).hasMatch())
                    content.replace(QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_.'])%1!").arg(QRegularExpression::escape(src.name))), target);
                const QString copyTag = xml::withAttribute(tag, QStringLiteral("localSheetId"), QString::number(newIndex));
                edits << Edit{n.end, 0, copyTag + content + workbook.mid(n.contentEnd, n.end - n.contentEnd)};
            }
        }
        const xml::Element& anchor = sheetElements.at(after - 1);
        QString tag = workbook.mid(sourceIndex < sheetElements.size() ? sheetElements[sourceIndex].start : anchor.start,
                                   (sourceIndex < sheetElements.size() ? sheetElements[sourceIndex] : anchor).tagEnd
                                       - (sourceIndex < sheetElements.size() ? sheetElements[sourceIndex] : anchor).start);
        if (!tag.endsWith(QLatin1String("/>")))
            tag = tag.left(tag.size() - 1) + QStringLiteral("/>");
        QString relAttribute = QStringLiteral("r:id");
        for (const QXmlStreamAttribute& a : sheetElements[sourceIndex].attributes)
            if (a.namespaceUri() == kRelNs && a.name() == u"id")
                relAttribute = a.qualifiedName().toString();
        tag = xml::withAttribute(tag, QStringLiteral("name"), newName);
        tag = xml::withAttribute(tag, QStringLiteral("sheetId"), QString::number(highestId + 1));
        tag = xml::withAttribute(tag, relAttribute, relId);
        tag = xml::withAttribute(tag, QStringLiteral("state"), std::nullopt);
        edits << Edit{anchor.end, 0, tag};
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
        for (const Edit& e : std::as_const(edits))
            workbook.replace(e.start, e.length, e.text);
        package.setText(workbookPart, workbook);

        SheetEntry entry;
        entry.name = newName;
        entry.part = newPart;
        entry.relId = relId;
        entry.worksheet = true;
        sheets.insert(after, entry);
        changed = true;
        return after + 1;
    } catch (...) {
        package = before;
        throw;
    }
}

int Workbook::copySheetAfter(int source, int after) { return m->copySheetAfter(source, after); }

namespace {

struct MergeRange {
    int top, left, bottom, right;
};

std::optional<MergeRange> mergeRange(const QString& ref)
{
    const QStringList ends = ref.split(u':');
    const auto a = CellAddress::parse(ends.value(0));
    const auto b = CellAddress::parse(ends.value(1, ends.value(0)));
    if (!a || !b)
        return std::nullopt;
    return MergeRange{std::min(a->row, b->row), std::min(a->column, b->column), std::max(a->row, b->row), std::max(a->column, b->column)};
}

QStringList merges(const SheetModel& sheet)
{
    QString doc;
    QStringList refs;
    const auto block = sheet.tailChild(QStringLiteral("mergeCells"), &doc);
    if (!block)
        return refs;
    for (const xml::Element& e : xml::scan(doc, [](const xml::Element& e) { return e.depth == 2 && e.localName == u"mergeCell"; }, sheet.part))
        if (e.start > block->start && e.end <= block->end)
            refs << e.attribute(u"ref");
    return refs;
}

void setMerges(SheetModel& sheet, const QStringList& refs)
{
    QString text;
    if (!refs.isEmpty()) {
        text = QStringLiteral("<%1mergeCells count=\"%2\">").arg(sheet.prefix).arg(refs.size());
        for (const QString& r : refs)
            text += QStringLiteral("<%1mergeCell ref=\"%2\"/>").arg(sheet.prefix, xml::escape(r));
        text += QStringLiteral("</%1mergeCells>").arg(sheet.prefix);
    }
    sheet.putTailChild(QStringLiteral("mergeCells"), text);
}

}  // namespace

void Workbook::copyRow(int fromPosition, int fromRow, int toPosition, int toRow)
{
    SheetModel& from = m->worksheet(fromPosition);
    SheetModel& to = m->worksheet(toPosition);
    for (int r : {fromRow, toRow})
        if (r < 1 || r > CellAddress::kMaxRow)
            throw OfficeError(Reason::BadAddress, 1004, QStringLiteral("Row %1 does not exist.").arg(r));
    if (&from == &to && fromRow == toRow)
        return;
    Row copy;
    const auto source = from.rows.find(fromRow);
    if (source != from.rows.end()) {
        copy.attributes = source->second.attributes;
        static const QRegularExpression formula(QStringLiteral("<(\\w+:)?f(\\s[^>]*)?(/>|>.*?</(\\w+:)?f>)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        for (const auto& [column, cell] : source->second.cells) {
            Cell c = cell;
            const QString address = CellAddress{toRow, column}.toString();
            const qsizetype close = c.raw.indexOf(u'>');
            c.raw.replace(0, close + 1, xml::withAttribute(c.raw.left(close + 1), QStringLiteral("r"), address));
            const QRegularExpressionMatch f = formula.match(c.raw);
            // A formula keeps its meaning only on the same row; a shared or
            // array formula only where its group is.
            const bool keep = fromRow == toRow && (f.captured(2).isEmpty() || !f.captured(2).contains(QLatin1String("t=")));
            if (f.hasMatch() && !keep) {
                if (c.type == u"str") {
                    c.type = QStringLiteral("inlineStr");
                    c.inlineText = c.value;
                    c.value.clear();
                    c.raw = QStringLiteral("<%1c r=\"%2\"%3 t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%4</%1t></%1is></%1c>")
                                .arg(to.prefix, address, c.style ? QStringLiteral(" s=\"%1\"").arg(c.style) : QString(), xml::escape(c.inlineText));
                } else {
                    c.raw.remove(f.capturedStart(), f.capturedLength());
                }
            }
            copy.cells[column] = c;
        }
    }
    // Merges lying in the source row replace those touching the target row.
    const QStringList fromMerges = merges(from);
    QStringList toMerges = merges(to);
    QStringList kept;
    for (const QString& ref : std::as_const(toMerges)) {
        const auto r = mergeRange(ref);
        if (!r || toRow < r->top || toRow > r->bottom)
            kept << ref;
    }
    for (const QString& ref : fromMerges) {
        const auto r = mergeRange(ref);
        if (r && r->top == fromRow && r->bottom == fromRow)
            kept << CellAddress{toRow, r->left}.toString() + u':' + CellAddress{toRow, r->right}.toString();
    }
    if (kept != toMerges)
        setMerges(to, kept);
    if (copy.cells.empty() && copy.attributes.isEmpty())
        to.rows.erase(toRow);
    else
        to.rows[toRow] = copy;
    to.changed = true;
    m->changed = true;
}

void Workbook::protectSheet(int position)
{
    const SheetEntry& s = m->entry(position);
    if (s.worksheet) {
        SheetModel& sheet = m->worksheet(position);
        sheet.putTailChild(QStringLiteral("sheetProtection"),
                           QStringLiteral("<%1sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>").arg(sheet.prefix));
        sheet.changed = true;
    } else {
        QString text = m->package.text(s.part);
        const auto root = xml::first(text, [](const xml::Element& e) { return e.depth == 0; }, s.part);
        if (!root)
            throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The sheet \"%1\" cannot be read.").arg(s.name));
        const QString p = root->prefix().isEmpty() ? QString() : root->prefix() + u':';
        putChild(text, kChartsheetOrder, QStringLiteral("sheetProtection"), QStringLiteral("<%1sheetProtection content=\"1\" objects=\"1\"/>").arg(p), s.part);
        m->package.setText(s.part, text);
    }
    m->changed = true;
}

bool Workbook::isSheetProtected(int position) const
{
    const SheetEntry& s = m->entry(position);
    std::optional<xml::Element> protection;
    if (s.worksheet) {
        QString doc;
        protection = m->worksheet(position).tailChild(QStringLiteral("sheetProtection"), &doc);
    } else {
        protection = xml::first(m->package.text(s.part), [](const xml::Element& e) { return e.depth == 1 && e.localName == u"sheetProtection"; }, s.part);
    }
    if (!protection)
        return false;
    const QString v = protection->attribute(s.worksheet ? u"sheet" : u"content");
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

}  // namespace zarp::platform::office
