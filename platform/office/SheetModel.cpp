/*
 * Takes a worksheet part apart into rows and cells, writes it back as UTF-8, and keeps the XML
 * around the cell table as untouched text. parseSheet makes one pass over the part and cuts it
 * into head, cell table and tail; a cell holds offsets into the kept source text instead of
 * strings of its own. bytes() joins head, rows and tail again, while putTailChild and tailChild
 * work on a short document in which marker() stands for the table. The remaining functions code
 * cell text, tell numbers from text, classify number formats and follow relationships to other
 * parts.
 */
#include "platform/office/WorkbookModel.h"

#include "platform/office/CellAddress.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <map>

namespace zarp::platform::office::detail {

// Relationship ids are looked up by this namespace and not by a prefix, since a file may bind any
// prefix to it.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kDrawingMlNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");

// Compares just the last path segment, so the transitional and the strict form of a type both
// match. The slash belongs to the comparison: without it "drawing" would also match a type ending
// in "/vmlDrawing".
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
// These lists hold local names without a prefix, because putChild compares them with localName.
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
    // Depth 0 is the root and depth 1 its children, so the first entry is the root and the loop
    // below can start at 1.
    const QList<xml::Element> all = xml::scan(doc, [](const xml::Element& e) { return e.depth <= 1; }, part);
    const xml::Element& root = all.first();
    // A name missing from order gets rank -1 and would land in front of the first child that order
    // does know.
    const qsizetype rank = order.indexOf(localName);
    for (qsizetype i = 1; i < all.size(); ++i) {
        const xml::Element& child = all[i];
        // An empty elementText removes the child. The function returns right after an edit because
        // the positions in the scanned list no longer fit doc.
        if (child.localName == localName) {
            doc.replace(child.start, child.end - child.start, elementText);
            return;
        }
        // With mergeCells (14) to insert, pageMargins (20) is the first to rank higher if
        // sheetData (5) comes before it, so the new child goes in front of pageMargins. Children
        // unknown to order have index -1 and are passed over.
        if (order.indexOf(child.localName) > rank) {
            doc.insert(child.start, elementText);
            return;
        }
    }
    // No child has to follow the new one, so it becomes the last inside the root.
    doc.insert(root.contentEnd, elementText);
}

// The format's _xHHHH_ form for characters XML cannot carry (and for a
// literal "_x0041_" that would otherwise read back as "A").
QString codeCellText(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    // Most texts have nothing to code: one look at each character tells.
    bool underscore = false;
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        underscore = underscore || u == u'_';
        // Tab and line feed clear plain as well, although the loop below keeps them as they are;
        // they merely take the slower way.
        plain = plain && u >= 0x20 && !QChar::isSurrogate(u) && u < 0xFFFE;
    }
    QString t = text;
    // "_x0041_" becomes "_x005F_x0041_", where 5F is the code of the underscore. This must come
    // before the loop, or the codes written there would be escaped in turn.
    if (underscore && t.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        t.replace(literal, QStringLiteral("_x005F_\\1"));
    if (plain)
        return t;
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const char16_t u = c.unicode();
        // U+0001 becomes "_x0001_". A carriage return is coded too, as "_x000D_", because XML
        // readers turn a bare one into a line feed.
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, u'0'));
        else if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            // Both halves of a pair are copied together, and the extra step of i keeps the low
            // half from being dropped as a lone one.
            out += c;
            out += t[++i];
        } else if (c.isSurrogate())
            continue;  // a lone half of a pair has no XML form
        else
            out += c;
    }
    return out;
}

// True means that codeCellText would leave the text alone and that it has no character needing an
// XML escape. False does not prove the opposite: a tab or a single underscore is enough for it.
bool isPlainCellText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "_" may start a look-alike of a coded character.
        if (u < 0x20 || QChar::isSurrogate(u) || u >= 0xFFFE || u == u'_' || u == u'&' || u == u'<' || u == u'>' || u == u'"')
            return false;
    }
    return true;
}

// Undoes codeCellText in a single pass from left to right. In "_x005F_x0041_" the first code gives
// "_" and the search goes on behind it, so the result is the literal "_x0041_" and not "A".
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
        // Four hex digits always fit 16 bits, so the conversion cannot overflow.
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// A text that becomes a number cell: a plain decimal with "." and at most
// 15 significant digits, without leading zeros, so that nothing is lost.
bool isPlainNumber(QStringView text)
{
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?, counting the significant digits
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype n = text.size();
    // Refuses an empty text and a lone "-". isDigit() also accepts digits of other scripts, which
    // the comparison with "9" keeps out.
    if (i >= n || !text[i].isDigit() || text[i].unicode() > u'9')
        return false;
    const qsizetype intStart = i;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
        ++i;
    // "007" stays text, as a number would lose its zeros; "0" and "0.5" pass.
    if (text[intStart] == u'0' && i - intStart > 1)
        return false;
    // Zeros at the end of the integer part count, so a 1 followed by fifteen zeros has 16 digits
    // and stays text.
    qsizetype significant = text[intStart] == u'0' ? 0 : i - intStart;
    if (i < n) {
        // Refuses "5." and also "1e5", since the integer part may be followed by nothing but a
        // point and digits.
        if (text[i] != u'.' || i + 1 >= n)
            return false;
        const qsizetype fracStart = ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
            ++i;
        if (i != n)
            return false;
        // Zeros that carry no precision are left out of the count: for "0.0012300" the two at the
        // end and the two behind the point go, which leaves 3 digits.
        qsizetype fracEnd = n;
        while (fracEnd > fracStart && text[fracEnd - 1] == u'0')
            --fracEnd;
        qsizetype fracFirst = fracStart;
        if (significant == 0)
            while (fracFirst < fracEnd && text[fracFirst] == u'0')
                ++fracFirst;
        significant += fracEnd - fracFirst;
    }
    // A double gives back any decimal of up to 15 significant digits unchanged; with more, digits
    // could be lost.
    return significant <= 15;
}

QByteArray SheetModel::bytes() const
{
    // Encoded chunk by chunk into one buffer: the part never stands whole
    // as text first.
    qsizetype size = head.size() + tail.size() + 64;
    // This is an estimate: 32 for the tags of a row plus the size its cells had when read. Long
    // row attributes can exceed it, and room() then enlarges the buffer.
    for (const auto& [number, row] : rows) {
        size += 32;
        for (const Cell& cell : row.cells)
            size += cell.rawSize;
    }
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray out(utf8.requiredSpace(size), Qt::Uninitialized);
    qsizetype used = 0;
    // Makes sure that most further bytes fit behind used. Doubling the size keeps the copying low
    // when the estimate was too small.
    auto room = [&](qsizetype most) {
        if (used + most > out.size())
            out.resize(std::max(2 * out.size(), used + most));
        return out.data() + used;
    };
    auto put = [&](QStringView chunk) { used = utf8.appendToBuffer(room(utf8.requiredSpace(chunk.size())), chunk) - out.data(); };
    // For ASCII text only: the bytes are copied without going through the encoder.
    auto putAscii = [&](QLatin1StringView chunk) { used = std::copy(chunk.begin(), chunk.end(), room(chunk.size())) - out.data(); };

    put(head);
    if (rows.empty()) {
        // The same text that putTailChild and tailChild set between head and tail.
        put(marker());
    } else {
        // prefix already includes its colon, so "x:" gives the tag name "x:sheetData" and an empty
        // prefix the bare name.
        put(QStringLiteral("<%1sheetData>").arg(prefix));
        for (const auto& [number, row] : rows) {
            putAscii(QLatin1StringView("<"));
            put(prefix);
            putAscii(QLatin1StringView("row r=\""));
            // Room for any 32-bit int with its sign, 11 characters at most. to_chars writes no
            // terminating null, so the length comes from the pointer it returns.
            char digits[12];
            putAscii(QLatin1StringView(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
            putAscii(QLatin1StringView("\""));
            // The reader resolved the references in these values, so they are escaped again. The
            // row number is not among them; it comes from the key of rows.
            for (const auto& [name, value] : row.attributes)
                put(QStringLiteral(" %1=\"%2\"").arg(name, xml::escape(value)));
            // A row without cells is still written, since its attributes may carry a height or a
            // style.
            if (row.cells.empty()) {
                putAscii(QLatin1StringView("/>"));
                continue;
            }
            putAscii(QLatin1StringView(">"));
            for (const Cell& cell : row.cells)
                put(raw(cell));
            putAscii(QLatin1StringView("</"));
            put(prefix);
            putAscii(QLatin1StringView("row>"));
        }
        put(QStringLiteral("</%1sheetData>").arg(prefix));
    }
    put(tail);
    // The buffer was allocated uninitialized and is usually larger than needed; what lies behind
    // used is no output.
    out.truncate(used);
    return out;
}

// localName must be a child that ranks after sheetData, such as mergeCells. Only the tail is taken
// back, cut at the lengths of head and marker, and that cut fits as long as the edit happens
// behind both.
void SheetModel::putTailChild(const QString& localName, const QString& elementText)
{
    QString doc = head + marker() + tail;
    putChild(doc, kWorksheetOrder, localName, elementText, part);
    tail = doc.mid(head.size() + marker().size());
}

// The element's positions count within *doc and not within tail, which is why the caller receives
// the document too. Children in head are found as well.
std::optional<xml::Element> SheetModel::tailChild(const QString& localName, QString* doc) const
{
    *doc = head + marker() + tail;
    return xml::first(*doc, [&](const xml::Element& e) { return e.depth == 1 && e.localName == localName; }, part);
}

// The binary search relies on put() keeping the columns ascending. The returned pointer leads into
// the row's own storage, so a later put() may invalidate it.
const Cell* RowCells::find(int column) const
{
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column, [](const Cell& c, int col) { return c.column < col; });
    return at != m_cells.end() && at->column == column ? &*at : nullptr;
}

// Keeps the columns ascending and free of duplicates; a later cell for the same column replaces
// the earlier one. Cells arriving in file order take the quick way of being appended.
void RowCells::put(Cell cell)
{
    if (m_cells.empty() || m_cells.back().column < cell.column) {
        m_cells.push_back(std::move(cell));
        return;
    }
    // The search cannot end behind the last cell, because the last column is at least cell.column
    // here; at may therefore be read unchecked. With columns 1, 3 and 5, a cell for 4 goes in
    // front of 5.
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), cell.column, [](const Cell& c, int col) { return c.column < col; });
    if (at->column == cell.column)
        *at = std::move(cell);
    else
        m_cells.insert(at, std::move(cell));
}

namespace {

CellType cellType(QStringView t)
{
    static const std::pair<QStringView, CellType> known[] = {
        {u"s", CellType::Shared}, {u"n", CellType::Number},  {u"str", CellType::Formula}, {u"inlineStr", CellType::Inline},
        {u"b", CellType::Boolean}, {u"e", CellType::Error}, {u"d", CellType::Date}};
    // A missing type is kept apart from an explicit "n", and a name not in the table becomes Other
    // instead of an error.
    if (t.isEmpty())
        return CellType::None;
    for (const auto& [name, type] : known)
        if (t == name)
            return type;
    return CellType::Other;
}

// True when a reader fed the bytes counts characters as text counts them:
// UTF-8 without a byte-order mark, declared so or not at all, and nothing
// in text replaced when it was decoded.
bool readsAsDecoded(const QByteArray& bytes, const QString& text)
{
    // A replacement character may also stand in the file itself. Such a part takes the way through
    // the decoded text too, which costs memory but no correctness.
    if (bytes.startsWith("\xEF\xBB\xBF") || text.contains(QChar::ReplacementCharacter))
        return false;
    if (!bytes.startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    const qsizetype at = declaration.indexOf("encoding");
    // Behind the word "encoding" come an equals sign and a quote; mid(2, 5) skips both and takes
    // the five letters of the name. A blank after the equals sign fails the test and merely leads
    // to the way through the text.
    return end >= 0 && (at < 0 || declaration.mid(at + 8).trimmed().mid(2, 5).toLower() == "utf-8");
}

}  // namespace

// Throws OfficeError for malformed XML, a document type declaration, a row or cell address out of
// range and a part without a cell table.
SheetModel parseSheet(const QString& part, const QByteArray& bytes)
{
    SheetModel sheet;
    sheet.part = part;
    sheet.source = xml::decode(bytes);
    // text is sheet.source itself, so source must not change while the loop runs: the offsets of
    // the cells are positions in it.
    const QString& text = sheet.source;
    // Fed in pieces, the reader holds no copy of the whole part besides the
    // text (given the text, it would hold a UTF-8 and a UTF-16 one).
    QBuffer device;
    // Declared after device so that it is destroyed first, as it may still refer to it.
    QXmlStreamReader reader;
    if (readsAsDecoded(bytes, text)) {
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        reader.setDevice(&device);
    } else {
        reader.addData(text);
    }
    qsizetype dataStart = -1;
    qsizetype dataEnd = -1;
    int depth = 0;
    int rowNumber = 0;
    Row* row = nullptr;
    std::size_t cellsBefore = 0;  // in the row read last
    Cell cell;
    qsizetype cellStart = 0;
    bool inCell = false;
    QString textOf;   // "v", "t" (inline), or ""
    bool inPhonetic = false;
    // A cell's texts that do not stand in the read text as they are (an
    // inline string, a value with references resolved), stored behind it
    // once the whole text is read.
    QString resolved;
    // Appends chars to a cell text and keeps that text in one piece. With 1000 characters read and
    // 20 in resolved, a new text starts at 1020; a second piece follows directly if the first ends
    // where resolved ends. Otherwise, as with a first piece still standing in text, the earlier
    // piece is copied to the end first.
    auto grow = [&](qsizetype& at, int& size, QStringView chars) {
        const qsizetype end = text.size() + resolved.size();
        if (size == 0 || at + size != end) {
            const QString before = at < text.size() ? text.mid(at, size) : resolved.mid(at - text.size(), size);
            at = end;
            resolved += before;
        }
        resolved += chars;
        size += int(chars.size());
    };
    // Always throws. Code behind a call depends on that, such as the use of address after a failed
    // parse.
    auto fail = [&](const QString& why) {
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The document part \"%1\" cannot be read: %2").arg(part, why));
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Behind a tag this is the position after its closing bracket. The last "<" before it is
        // the start of the tag, since XML forbids that character in attribute values.
        const qsizetype after = qsizetype(reader.characterOffset());
        // Entities declared there could expand to far more text than the part holds.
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
                const QStringView r = attrs.value(QLatin1String("r"));
                // A row without a number follows the one before it, 6 after 5. An unreadable
                // number converts to 0 and fails the range check.
                rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt();
                if (rowNumber < 1 || rowNumber > CellAddress::kMaxRow)
                    fail(QStringLiteral("row number \"%1\"").arg(r));
                // Rows of a table are alike: room for as many cells as the
                // row before keeps a row's block from growing cell by cell.
                row = &sheet.rows[rowNumber];
                row->cells.reserve(cellsBefore);
                // r is written from the key of rows, and spans is an optional hint about the
                // columns in use that would go stale once cells are added.
                for (const QXmlStreamAttribute& a : attrs)
                    if (a.qualifiedName() != u"r" && a.qualifiedName() != u"spans")
                        row->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            } else if (depth == 3 && name == u"c" && row) {
                cell = Cell();
                cellStart = text.lastIndexOf(u'<', after - 1);
                inCell = true;
                const QXmlStreamAttributes attrs = reader.attributes();
                const QStringView r = attrs.value(QLatin1String("r"));
                if (r.isEmpty()) {
                    cell.column = row->cells.lastColumn() + 1;
                } else {
                    const auto address = CellAddress::parse(r);
                    if (!address)
                        fail(QStringLiteral("cell address \"%1\"").arg(r));
                    // Only the column is taken from the address; the cell belongs to the row
                    // element around it.
                    cell.column = address->column;
                }
                cell.type = cellType(attrs.value(QLatin1String("t")));
                // A missing style converts to 0, the format's default.
                cell.style = attrs.value(QLatin1String("s")).toInt();
            } else if (inCell && depth == 4 && name == u"v") {
                textOf = QStringLiteral("v");
            } else if (inCell && name == u"rPh") {
                inPhonetic = true;
            } else if (inCell && depth >= 5 && name == u"t" && !inPhonetic) {
                // Inline text stands at depth 5 directly in the string or at depth 6 within a run.
                // Phonetic hints hold the same element, but are not part of the cell's text.
                textOf = QStringLiteral("t");
            } else if (name == u"control") {
                // Accepted at any depth, as controls may be wrapped in AlternateContent.
                const QXmlStreamAttributes attrs = reader.attributes();
                sheet.controls.append({attrs.value(QStringLiteral("shapeId")).toString(),
                                       attrs.value(kRelNs, QStringLiteral("id")).toString(),
                                       attrs.value(QStringLiteral("name")).toString()});
            }
            // Raised after the start tag is handled and lowered before the end tag is, so an
            // element has the same depth in both branches: 2 for a row, 3 for a cell.
            ++depth;
        } else if (token == QXmlStreamReader::Characters) {
            if (textOf == u"v") {
                // The reader has taken the '<' behind the text.
                const QStringView chars = reader.text();
                const qsizetype end = text.lastIndexOf(u'<', after - 1);
                // For 12.5 the four characters before the "<" equal what was read, so the value is
                // just a position. For an escaped ampersand they differ and grow() stores the
                // resolved text. A second piece of a value goes there too.
                const bool asRead = cell.valueSize == 0 && end >= chars.size() &&
                                    QStringView(text).mid(end - chars.size(), chars.size()) == chars;
                if (asRead) {
                    cell.valueAt = end - chars.size();
                    cell.valueSize = int(chars.size());
                } else {
                    grow(cell.valueAt, cell.valueSize, chars);
                }
            } else if (textOf == u"t") {
                grow(cell.inlineAt, cell.inlineSize, reader.text());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // See the start branch: from here on depth is that of the element being closed.
            --depth;
            const QStringView name = reader.name();
            if (inCell && (name == u"v" || name == u"t"))
                textOf.clear();
            else if (inCell && name == u"rPh")
                inPhonetic = false;
            else if (inCell && depth == 3 && name == u"c") {
                cell.rawAt = cellStart;
                cell.rawSize = int(after - cellStart);
                // Checked here and not at the start tag, so it also catches a cell without an
                // address that follows one in the last column.
                if (cell.column < 1 || cell.column > CellAddress::kMaxColumn)
                    fail(QStringLiteral("cell column %1").arg(cell.column));
                row->cells.put(std::move(cell));
                inCell = false;
            } else if (depth == 2 && name == u"row" && row) {
                cellsBefore = row->cells.size();
                row = nullptr;
            } else if (depth == 1 && name == u"sheetData") {
                dataEnd = after;
            }
        }
    }
    // atEnd() is also true after an error, so a part that breaks off leaves the loop just as a
    // complete one does.
    if (reader.hasError())
        fail(reader.errorString());
    if (dataStart < 0 || dataEnd < 0)
        fail(QStringLiteral("no cell table"));
    sheet.head = text.left(dataStart);
    sheet.tail = text.mid(dataEnd);
    // Has to follow the cut of tail, which would otherwise take in the resolved texts. From here
    // on the offsets that grow() gave out, counted from the end of the read text, are valid in
    // source.
    sheet.source += resolved;
    return sheet;
}

// The id decides first, then the code. An empty code with an id outside the ranges below counts as
// a plain number.
NumberKind kindOfFormat(int id, const QString& code)
{
    // Ids 27 to 36 and 50 to 58 are built-in formats of East Asian languages, for which a file may
    // hold no code; here they count as dates.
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
            // The next character is shown literally, used as a width or repeated, so its letter
            // says nothing about the kind.
            ++i;
        } else if (c == u'[') {
            // "[Red]" must not count, as its e and d would look like a date. "[h]" is elapsed time
            // and leaves an h behind, so "[h]:mm" is read as a time. An unclosed bracket ends the
            // scan.
            const qsizetype close = code.indexOf(u']', i);
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"mm" || inner == u"ss")
                section += u'h';
            i = close < 0 ? code.size() : close;
        } else if (c == u';') {
            break;
        } else if (QStringView(code).mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            i += 6;  // the plain number's keyword: its "e" is no year
        } else if ((c == u'E' || c == u'e') && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            ++i;  // an exponent, not a year
        } else {
            section += c.toLower();
        }
    }
    // An e that is still left is a year in East Asian formats.
    const bool date = section.contains(u'y') || section.contains(u'd') || section.contains(u'e');
    const bool time = section.contains(u'h') || section.contains(u's');
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return NumberKind::Time;
    // An m alone means months. As minutes it stands beside h or s, and "h:mm" has already returned
    // as a time above.
    if (section.contains(u'm'))
        return NumberKind::Date;
    return NumberKind::Plain;
}

QString builtInFormat(int id)
{
    // The built-in formats that are the same in every language.
    static const std::map<int, QString> codes{
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")}, {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")}, {13, QStringLiteral("# ?\?/?\?")},
        {14, QStringLiteral("mm-dd-yy")}, {15, QStringLiteral("d-mmm-yy")}, {16, QStringLiteral("d-mmm")},
        {17, QStringLiteral("mmm-yy")}, {18, QStringLiteral("h:mm AM/PM")}, {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")}, {22, QStringLiteral("m/d/yy h:mm")},
        {37, QStringLiteral("#,##0 ;(#,##0)")}, {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
        {39, QStringLiteral("#,##0.00;(#,##0.00)")}, {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
        {45, QStringLiteral("mm:ss")}, {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mmss.0")},
        {48, QStringLiteral("##0.0E+0")}, {49, QStringLiteral("@")},
    };
    // An unknown id gives an empty string, which kindOfFormat also accepts as a code. In code 13
    // the escaped question marks keep the compiler from seeing a trigraph.
    const auto code = codes.find(id);
    return code == codes.end() ? QString() : code->second;
}

// The part behind the relationship id of part.
QString relTarget(const OoxmlPackage& package, const QString& part, const QString& id)
{
    // An unknown id and an external target both give an empty name.
    for (const Relationship& r : package.relationships(part))
        if (r.id == id)
            return r.targetPart;
    return {};
}

QString legacyDrawingPart(const OoxmlPackage& package, const SheetModel& sheet)
{
    // Must live as long as legacy is used, since that element describes this text.
    QString doc;
    const auto legacy = sheet.tailChild(QStringLiteral("legacyDrawing"), &doc);
    if (!legacy)
        return {};
    return relTarget(package, sheet.part, legacy->attributes.value(kRelNs, QStringLiteral("id")).toString());
}

}  // namespace zarp::platform::office::detail
