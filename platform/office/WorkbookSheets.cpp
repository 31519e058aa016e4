/*
 * Edits whole sheets and rows of an open workbook: it duplicates a worksheet with the parts it
 * owns, copies one row onto another, and sets or reads sheet protection. A sheet copy works on the
 * package's XML text, from the sheet part down through its relationships and then up to the
 * workbook part that lists it, and puts the package back if a step throws. Row copies and
 * worksheet protection go through SheetModel, whose changed flag makes a later sheet copy write
 * the model into the package first. Sheet positions count from 1, while the sheet list and
 * localSheetId count from 0.
 */
#include "platform/office/Workbook.h"

#include "platform/office/CellAddress.h"
#include "platform/office/WorkbookModel.h"
#include "platform/office/XmlScan.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zarp::platform::office {

using namespace detail;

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
    // duplicatePart throws on these types, as keeping the target would leave two sheets pointing
    // at one part.
    for (QStringView t : {u"table", u"pivotTable", u"threadedComment", u"slicer", u"timeline", u"queryTable"})
        if (relType(type, t))
            return true;
    return false;
}

// Strips a trailing number in brackets, then counts up from 2 until no sheet has the name,
// ignoring case. "Data" gives "Data (2)"; copying "Data (2)" gives "Data (3)" rather than "Data
// (2) (2)".
QString uniqueSheetName(const QList<SheetEntry>& sheets, const QString& name)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    const QRegularExpressionMatch m = numbered.match(name);
    const QString base = m.hasMatch() ? m.captured(1) : name;
    for (int n = 2;; ++n) {
        // The suffix comes first because its length decides how much of the base fits: " (2)"
        // leaves 27 characters, " (10)" leaves 26.
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Sheet names hold at most 31 characters.
        const QString candidate = base.left(31 - suffix.size()) + suffix;
        if (std::none_of(sheets.cbegin(), sheets.cend(), [&](const SheetEntry& s) { return s.name.compare(candidate, Qt::CaseInsensitive) == 0; }))
            return candidate;
    }
}

// Quotes a name as formulas do, doubling inner apostrophes: O'Brien becomes 'O''Brien'. The result
// is not XML-escaped, so copySheetAfter escapes it before searching raw workbook text.
QString quotedSheet(const QString& name)
{
    return u'\'' + QString(name).replace(u'\'', QLatin1String("''")) + u'\'';
}

}  // namespace

// Copies a part under a free name, does the same for the parts it owns, and returns the new name.
// The whole recursion shares copied, from original part to copy, and idmap, from old shape-id
// block to new. A throw leaves the parts written so far in the package, so the caller has to
// restore it.
QString WorkbookModel::duplicatePart(const QString& part, QHash<QString, QString>& copied, const QHash<QString, QString>& idmap)
{
    if (copied.contains(part))
        return copied.value(part);
    const QString name = package.freePartName(part);
    // Recorded before the recursion below, so that a part reached twice is copied once and a cycle
    // of relationships ends at the lookup above.
    copied.insert(part, name);
    QByteArray bytes = package.data(part);
    package.setData(name, bytes);  // reserves the name for the parts below
    // Binary parts would be damaged by decoding and encoding, so their bytes pass through
    // unchanged.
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
                // An id is its block times 1024 plus an offset, and just the block changes. With
                // block 1 mapped to 5, id 1025 is block 1, offset 1, and becomes 5 * 1024 + 1 =
                // 5121. Ids in blocks outside the map keep their digits.
                const qint64 id = m.captured(2).toLongLong();
                const QString block = QString::number(id / 1024);
                out += QStringView(text).mid(last, m.capturedStart() - last);
                out += m.captured(1);
                out += idmap.contains(block) ? QString::number(idmap.value(block).toLongLong() * 1024 + id % 1024) : m.captured(2);
                last = m.capturedEnd();
            }
            out += QStringView(text).mid(last);
            text = out;
            // The blocks the drawing claims must agree with the renumbered ids: with 1 mapped to 5
            // and 2 to 6, a list of "1,2" becomes "5,6".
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
        // Relationship ids are carried over unchanged, because the copied XML refers to its
        // related parts by them.
        for (const Relationship& r : rels) {
            if (refusedInCopy(r.type))
                throw OfficeError(Reason::Unsupported, 1004,
                                  QStringLiteral("The sheet holds a part that cannot be copied (%1).").arg(r.type.section(u'/', -1)));
            // External and shared targets stay as written, so a relative one needs the copy to lie
            // in the same folder as the original. An owned part is copied first, and its new name
            // is then made relative to this copy.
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
    // An override applies to one part name, so the copy needs its own; a part typed by its file
    // extension needs none.
    if (package.hasOverride(part))
        package.setContentType(name, package.contentType(part));
    package.setData(name, bytes);
    return name;
}

// Inserts a copy of worksheet source behind position after and returns the copy's position. Since
// positions count from 1, after is also the 0-based index the copy gets. The sheet list changes
// last, once the package edits are done, so the handler has just the package to put back.
int WorkbookModel::copySheetAfter(int source, int after)
{
    const SheetEntry src = entry(source);
    entry(after);
    if (!src.worksheet)
        throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("Only worksheets can be copied (\"%1\" is a chart sheet).").arg(src.name));
    SheetModel& model = worksheet(source);
    // Everything happens on a copy of the package, which replaces it at the end.
    const OoxmlPackage before = package;
    // The edits below go straight into package; before is the snapshot the handler assigns back
    // when one of them throws.
    try {
        // duplicatePart reads the package, so edits still held in the model must be written there
        // first or the copy would miss them.
        if (model.changed)
            package.setData(src.part, model.bytes());
        // The legacy shape-id blocks of the sheet's drawings, and the first
        // free block of the workbook.
        static const QRegularExpression idmapData(QStringLiteral("<[\\w]*:?idmap\\b[^>]*\\bdata=\"([^\"]*)\""));
        int highest = 0;
        QStringList sourceBlocks;
        const QString ownVml = legacyDrawingPart(package, model);
        // Block numbers must be unique across the workbook, so highest covers the VML drawings of
        // all sheets, while sourceBlocks takes those of this sheet's own drawing.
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
        // If 4 is the highest block in use and the sheet has 1 and 2, they map to 5 and 6. Without
        // a legacy drawing the map stays empty and duplicatePart leaves the text alone.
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
                // Sheet ids need not follow the tab order or be free of gaps, so the new id is one
                // above the highest, not a count.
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
        // localSheetId is a 0-based tab index, so the new tab shifts those at or behind it: with
        // newIndex 2, a 2 becomes 3 and a 1 stays. Names without the attribute belong to the whole
        // workbook and are skipped.
        for (const xml::Element& n : std::as_const(names)) {
            bool ok = false;
            const int local = n.attribute(u"localSheetId").toInt(&ok);
            if (!ok)
                continue;
            const QString tag = workbook.mid(n.start, n.tagEnd - n.start);
            if (local >= newIndex)
                edits << Edit{n.start, n.tagEnd - n.start, xml::withAttribute(tag, QStringLiteral("localSheetId"), QString::number(local + 1))};
            // A name local to the source gets a twin for the copy. If the copy goes in front of
            // the source, the original is shifted as well: source index 2 and newIndex 1 leave the
            // original at 3 and the twin at 1.
            if (local == sourceIndex) {
                QString content = workbook.mid(n.tagEnd, n.contentEnd - n.tagEnd);
                // The search runs over raw XML, so the old and new names are escaped to match it.
                const QString target = xml::escape(quotedSheet(newName)) + u'!';
                content.replace(xml::escape(quotedSheet(src.name)) + u'!', target);
                static const QRegularExpression plainNameChars(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
                // A plain name may also stand unquoted. The lookbehind keeps Data! from matching
                // inside MyData!. The replacement is quoted because the new name holds a space and
                // brackets: Data!$A$1 becomes 'Data (2)'!$A$1.
                if (plainNameChars.match(src.name).hasMatch())
                    content.replace(QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_.'])%1!").arg(QRegularExpression::escape(src.name))), target);
                const QString copyTag = xml::withAttribute(tag, QStringLiteral("localSheetId"), QString::number(newIndex));
                edits << Edit{n.end, 0, copyTag + content + workbook.mid(n.contentEnd, n.end - n.contentEnd)};
            }
        }
        // The code below uses sheet positions as indexes into sheetElements, which works only if
        // both lists have one entry per sheet.
        if (sheetElements.size() != sheets.size())
            throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The sheet list of the workbook cannot be read."));
        // The copy's entry is the source's with a new name, id and
        // relationship, so that namespace declarations made on it stay.
        const xml::Element& anchor = sheetElements.at(after - 1);
        const xml::Element& original = sheetElements.at(sourceIndex);
        QString tag = workbook.mid(original.start, original.tagEnd - original.start);
        // Just the start tag is copied, so an entry written with a separate end tag is closed
        // here.
        if (!tag.endsWith(QLatin1String("/>")))
            tag = tag.left(tag.size() - 1) + QStringLiteral("/>");
        // The relationships namespace may be bound to another prefix than r. The attribute is
        // therefore found by namespace and its spelling reused; otherwise withAttribute would add
        // a second id beside the old one.
        QString relAttribute = QStringLiteral("r:id");
        for (const QXmlStreamAttribute& a : original.attributes)
            if (a.namespaceUri() == kRelNs && a.name() == u"id")
                relAttribute = a.qualifiedName().toString();
        tag = xml::withAttribute(tag, QStringLiteral("name"), newName);
        tag = xml::withAttribute(tag, QStringLiteral("sheetId"), QString::number(highestId + 1));
        tag = xml::withAttribute(tag, relAttribute, relId);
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
        // Index after in this list is position after + 1, the same place the new sheet element
        // took in the workbook part.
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

// Corners are inclusive, and mergeRange orders them so that top <= bottom and left <= right.
struct MergeRange {
    int top, left, bottom, right;
};

// Parses a merge reference, or returns nullopt if a corner is not a cell address. A single cell
// serves as both corners, and reversed corners are sorted: C5:A2 gives rows 2 to 5 and columns 1
// to 3.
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
    // The whole of doc is scanned, so the range test is what limits the result to children of this
    // block.
    for (const xml::Element& e : xml::scan(doc, [](const xml::Element& e) { return e.depth == 2 && e.localName == u"mergeCell"; }, sheet.part))
        if (e.start > block->start && e.end <= block->end)
            refs << e.attribute(u"ref");
    return refs;
}

void setMerges(SheetModel& sheet, const QStringList& refs)
{
    QString text;
    // The schema wants at least one mergeCell in the element, so an empty list passes empty text
    // instead of a count of 0.
    if (!refs.isEmpty()) {
        text = QStringLiteral("<%1mergeCells count=\"%2\">").arg(sheet.prefix).arg(refs.size());
        for (const QString& r : refs)
            text += QStringLiteral("<%1mergeCell ref=\"%2\"/>").arg(sheet.prefix, xml::escape(r));
        text += QStringLiteral("</%1mergeCells>").arg(sheet.prefix);
    }
    sheet.putTailChild(QStringLiteral("mergeCells"), text);
}

}  // namespace

// Replaces row toRow with a copy of row fromRow, on the same sheet or another. The new row is
// built apart in copy and stored at the end. A source row that is not there gives an empty copy,
// which erases the target row.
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
        for (const Cell& cell : source->second.cells) {
            Cell c = cell;
            // Copied out first: the texts go into the target's store, which
            // may be the source's own.
            QString raw = from.raw(cell).toString();
            QString value = from.value(cell).toString();
            QString inlineText = from.inlineText(cell).toString();
            const QString address = CellAddress{toRow, cell.column}.toString();
            // The first ">" ends the cell's start tag, the one place its address stands. Copying
            // row 3 to row 7 turns r="B3" into r="B7".
            const qsizetype close = raw.indexOf(u'>');
            raw.replace(0, close + 1, xml::withAttribute(raw.left(close + 1), QStringLiteral("r"), address));
            // Group 2 holds the formula element's attributes, where a shared or array formula has
            // its t.
            const QRegularExpressionMatch f = formula.match(raw);
            // A formula keeps its meaning only on the same row; a shared or
            // array formula only where its group is.
            const bool keep = fromRow == toRow && (f.captured(2).isEmpty() || !f.captured(2).contains(QLatin1String("t=")));
            if (f.hasMatch() && !keep) {
                // A dropped formula leaves its last result behind. A Formula cell is rewritten as
                // an inline string, so its value moves to inlineText; a cell of another type loses
                // just the formula element and keeps its value.
                if (c.type == CellType::Formula) {
                    c.type = CellType::Inline;
                    inlineText = value;
                    value.clear();
                    raw = QStringLiteral("<%1c r=\"%2\"%3 t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%4</%1t></%1is></%1c>")
                              .arg(to.prefix, address, c.style ? QStringLiteral(" s=\"%1\"").arg(c.style) : QString(), xml::escape(inlineText));
                } else {
                    raw.remove(f.capturedStart(), f.capturedLength());
                }
            }
            // c still has offsets into the source's store, so all three texts are stored again and
            // their offsets and sizes replaced.
            c.rawAt = to.store(raw);
            c.rawSize = int(raw.size());
            c.valueAt = to.store(value);
            c.valueSize = int(value.size());
            c.inlineAt = to.store(inlineText);
            c.inlineSize = int(inlineText.size());
            copy.cells.put(std::move(c));
        }
    }
    // Merges lying in the source row replace those touching the target row.
    const QStringList fromMerges = merges(from);
    QStringList toMerges = merges(to);
    QStringList kept;
    // A reference that does not parse is kept, since it cannot be shown to touch the row. Copying
    // to row 7 drops A6:A8, because it crosses that row.
    for (const QString& ref : std::as_const(toMerges)) {
        const auto r = mergeRange(ref);
        if (!r || toRow < r->top || toRow > r->bottom)
            kept << ref;
    }
    // Only merges within the single source row come along: from row 3 to row 7, B3:D3 becomes
    // B7:D7, while B3:D4 is not copied.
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

// Turns protection on without a password. A worksheet gets the element through its model, a chart
// sheet in the package text, where the attribute is content instead of sheet.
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
        // The new element takes the root's prefix, without which it would fall outside the sheet's
        // namespace when that is not the default one.
        const QString p = root->prefix().isEmpty() ? QString() : root->prefix() + u':';
        putChild(text, kChartsheetOrder, QStringLiteral("sheetProtection"), QStringLiteral("<%1sheetProtection content=\"1\" objects=\"1\"/>").arg(p), s.part);
        m->package.setText(s.part, text);
    }
    m->changed = true;
}

// The element alone is not enough: the attribute that protectSheet sets must read 1 or true. A
// missing attribute reads as empty and counts as unprotected, which is also the schema's default.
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

