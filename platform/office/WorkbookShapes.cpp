/*
 * Reads and changes the text of drawing shapes and the state of form check boxes directly in the
 * XML of the package's parts. Each operation looks the part up from the sheet, scans its text into
 * elements that carry offsets, and cuts or splices the text at those offsets. Shape text lives in
 * the sheet's drawing part alone. A check box is found through the worksheet's control list and
 * may have its state in a control properties part, in the legacy VML drawing, or in both. Changed
 * text goes back into the package at the end of a setter, after the lookups that can fail with
 * NoSuchShape.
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

const QString kXdrNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kVmlNs = QStringLiteral("urn:schemas-microsoft-com:vml");

// Being noreturn lets control() end in this call without a return value.
[[noreturn]] void noShape(const QString& sheet, const QString& name)
{
    throw OfficeError(Reason::NoSuchShape, 1004, QStringLiteral("The sheet \"%1\" has no shape named \"%2\".").arg(sheet, name));
}

// The bounds are inclusive, so an element lies inside itself; callers tell elements apart by local
// name. Offsets hold only for the text that was scanned, which is why the setters make a single
// edit per scan.
bool inside(const xml::Element& inner, const xml::Element& outer)
{
    return inner.start >= outer.start && inner.end <= outer.end;
}

// The named shape of a drawing part and the elements of its text body.
struct ShapeText {
    xml::Element shape;
    // Empty for a shape that never had text: shapeText then gives "", and setShapeText builds a
    // body.
    std::optional<xml::Element> body;
    QList<xml::Element> parts;  // p, r, t, br, pPr, rPr inside the body, in order
    QString drawingPrefix;      // of DrawingML elements anywhere in the part
};

// Matches the name without regard to case; the first match in document order that lies in an sp
// wins. A cNvPr outside any sp, such as a picture's, is passed over and the search goes on.
std::optional<ShapeText> findShape(const QString& text, const QString& name, const QString& part)
{
    const QList<xml::Element> all = xml::scan(text, [](const xml::Element& e) {
        return (e.namespaceUri == kXdrNs && (e.localName == u"sp" || e.localName == u"cNvPr" || e.localName == u"txBody"))
            || e.namespaceUri == kDrawingMlNs;
    }, part);
    ShapeText found;
    bool have = false;
    // Runs on after the shape is found, because the DrawingML prefix may still be unknown and can
    // come from anywhere in the part.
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

// Paragraphs and line breaks both come out as "\n": a paragraph "A", break, "B" followed by a
// paragraph "C" reads "A\nB\nC". Written back through setShapeText, that text becomes three
// paragraphs.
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

// A check box's shape in the legacy drawing and its Checked element.
struct VmlBox {
    xml::Element clientData;
    std::optional<xml::Element> checked;
};

// Returns the first ClientData inside the first shape that matches and has one. Only the shape is
// checked for the VML namespace; ClientData and Checked go by local name.
std::optional<VmlBox> findVmlBox(const QString& text, const QString& shapeId, const QString& part)
{
    // A control with shape id "1025" is looked up as "_x0000_s1025", and either the id or the spid
    // attribute may carry it.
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

}  // namespace

// Goes through entry rather than worksheet, so the sheet's cells are not parsed and a chart sheet
// is not refused.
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
    // The parts are in document order, so the first paragraph is known before its own children
    // come up. The run format is the first rPr anywhere in that paragraph, even if its first run
    // has none.
    for (const xml::Element& e : shape->parts) {
        if (e.localName == u"p" && !firstP)
            firstP = e;
        else if (firstP && inside(e, *firstP) && e.localName == u"pPr" && pPr.isEmpty())
            pPr = text.mid(e.start, e.end - e.start);
        else if (firstP && inside(e, *firstP) && e.localName == u"rPr" && rPr.isEmpty())
            rPr = text.mid(e.start, e.end - e.start);
    }
    QString paragraphs;
    // Each line becomes a paragraph, and an empty line one without a run: "A\n\nB" gives three
    // paragraphs, the middle one bare. An empty value still gives one paragraph, as split returns
    // a single empty string.
    for (const QString& line : value.split(u'\n')) {
        paragraphs += QStringLiteral("<%1:p>").arg(a) + pPr;
        if (!line.isEmpty())
            paragraphs += QStringLiteral("<%1:r>%2<%1:t>%3</%1:t></%1:r>").arg(a, rPr, xml::escape(line));
        paragraphs += QStringLiteral("</%1:p>").arg(a);
    }
    if (shape->body && firstP) {
        // Everything from the start of the first paragraph to the end of the last is replaced at
        // once; the body properties and list style in front of it stay.
        qsizetype last = firstP->end;
        for (const xml::Element& e : shape->parts)
            if (e.localName == u"p")
                last = std::max(last, e.end);
        text.replace(firstP->start, last - firstP->start, paragraphs);
    } else if (shape->body) {
        text.insert(shape->body->contentEnd, paragraphs);
    } else {
        // The format wants txBody as the last child of the shape, so the new body goes in at the
        // end of its content. It needs bodyPr ahead of the paragraphs, and it declares the prefix
        // "a" itself when the part gave none to reuse.
        const QString xdr = shape->shape.prefix().isEmpty() ? QString() : shape->shape.prefix() + u':';
        const QString declare = shape->drawingPrefix.isEmpty() ? QStringLiteral(" xmlns:a=\"%1\"").arg(kDrawingMlNs) : QString();
        text.insert(shape->shape.contentEnd, QStringLiteral("<%1txBody%2><%3:bodyPr/><%3:lstStyle/>%4</%1txBody>").arg(xdr, declare, a, paragraphs));
    }
    package.setText(drawing, text);
    changed = true;
}

// The first control with the name wins, compared without regard to case. The result refers into
// the sheet model's own list, so it is valid only while that list stays unchanged. The sheet
// pointer is set before the search.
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

// The control properties decide whenever their part exists; the legacy drawing is read only
// without them. In both places a missing or unknown value counts as Unchecked.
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
        // Unchecked is passed on as no value, matching checkBox, which reads an absent attribute
        // as Unchecked.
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
            // The "2" stands for Mixed only: in the branches below that use value, the state is
            // never Unchecked.
            const QString value = state == CheckState::Checked ? QStringLiteral("1") : QStringLiteral("2");
            if (box->checked && state == CheckState::Unchecked)
                vmlText.remove(box->checked->start, box->checked->end - box->checked->start);
            else if (box->checked)
                vmlText.replace(box->checked->start, box->checked->end - box->checked->start, QStringLiteral("<%1Checked>%2</%1Checked>").arg(x, value));
            else if (state != CheckState::Unchecked && box->clientData.contentEnd != box->clientData.tagEnd)
                vmlText.insert(box->clientData.contentEnd, QStringLiteral("<%1Checked>%2</%1Checked>").arg(x, value));
            else if (state != CheckState::Unchecked) {
                const xml::Element& d = box->clientData;
                // Dropping two characters takes the "/>" off a self-closing tag, so that
                // "<x:ClientData/>" becomes "<x:ClientData>", can hold the Checked element and
                // gets a closing tag of its own.
                const QString open = vmlText.mid(d.start, d.tagEnd - d.start - 2) + u'>';
                vmlText.replace(d.start, d.end - d.start, open + QStringLiteral("<%1Checked>%2</%1Checked></%3>").arg(x, value, d.qualifiedName));
            }
        } else {
            // An empty text marks the drawing as having no such box, so it is neither stored nor
            // counted as found below.
            vmlText.clear();
        }
    }
    // Fails only when neither place has the box; one found in a single place is set there alone.
    if (propsText.isEmpty() && vmlText.isEmpty())
        noShape(sheetName(position), name);
    if (!propsText.isEmpty())
        m->package.setText(props, propsText);
    if (!vmlText.isEmpty())
        m->package.setText(vml, vmlText);
    m->changed = true;
}

}  // namespace zarp::platform::office
