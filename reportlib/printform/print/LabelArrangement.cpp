/*
 * Lays texts, check boxes, lines and pictures out as labels on A4 sheets and paints them on a
 * paged device or into a PDF. The caller fills tables of ^-joined text, loads an XML template and
 * then calls Arrange, which turns the Etikettendruck table into a sheet grid. For each label on a
 * page, paintPage goes through the template's elements and fills their placeholders from the ZARP
 * table. Template positions are millimetres from the label's corner and become device units only
 * while painting. A failed load leaves a message in m_error and no elements, so labels come out
 * empty.
 */
#include "reportlib/printform/print/LabelArrangement.h"

#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/XmlBounds.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zarp::printform {

namespace {

constexpr double kMmPerInch = 25.4;
/// Most labels one fill lays out (a count typed with four digits).
constexpr int kMaxLabels = 9999;
constexpr int kTextTooManyElements = 2801;    // "The label template holds more than %1 elements ..."
constexpr int kTextTooManyAttributes = 2802;  // "... an element with more than %1 attributes ..."

// A missing, unreadable or out-of-range number gives the fallback: with a fallback of 0, "12.5"
// yields 12.5 but "1500" yields 0.
double attr(const QXmlStreamAttributes& a, const char* name, double fallback = 0)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toString().toDouble(&ok);
    // Positions stay on a label sheet: a few hundred millimetres at most.
    return ok && std::isfinite(v) && std::abs(v) <= 1000 ? v : fallback;
}

}  // namespace

LabelArrangement::LabelArrangement(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void LabelArrangement::Reset()
{
    m_tables.clear();
    m_elements.clear();
    m_sheet = Sheet{};
    m_error.clear();
    m_finished = false;
}

void LabelArrangement::DeclareTable(const QString& table, const QString& columns, const QString& perColumn)
{
    Table t;
    t.columns = columns.split(u'^');
    t.captions = perColumn.split(u'^');
    // A second declaration under the same name replaces the table together with its row, so
    // FillTable has to come afterwards.
    m_tables.insert(table, t);
}

void LabelArrangement::FillTable(const QString& table, const QString& values)
{
    // A row for an undeclared table is stored without column names, so value finds nothing in it.
    auto it = m_tables.find(table);
    if (it == m_tables.end())
        it = m_tables.insert(table, Table{});
    it->values = values.split(u'^');
}

QString LabelArrangement::value(const QString& table, const QString& column) const
{
    const auto it = m_tables.constFind(table);
    if (it == m_tables.cend())
        return {};
    const qsizetype k = it->columns.indexOf(column);
    // A row shorter than its column list reads as empty text at the missing places.
    return k >= 0 ? it->values.value(k) : QString();
}

QString LabelArrangement::expand(const QString& text) const
{
    // Group 1 is filled only for the caption form, group 2 holds the column name. "Nr.
    // {Teilnummer}" with the value 4711 becomes "Nr. 4711"; an unknown column leaves "Nr. ",
    // without the braces.
    static const QRegularExpression placeholder(QStringLiteral("\\{(caption:)?([^{}]+)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString column = m.captured(2);
        if (m.capturedLength(1) > 0) {
            const auto t = m_tables.constFind(QStringLiteral("ZARP"));
            if (t != m_tables.cend()) {
                const qsizetype k = t->columns.indexOf(column);
                out += k >= 0 ? t->captions.value(k) : QString();
            }
        } else {
            out += value(QStringLiteral("ZARP"), column);
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Returns the path to open, or an empty string if it does not resolve inside the data folder;
// callers treat that as no file. Without a data folder the path is only given forward slashes.
QString LabelArrangement::insideData(const QString& path) const
{
    const QString native = platform::PathHelper::toSlashes(path);
    if (m_dataFolder.isEmpty())
        return native;
    const QString root = platform::PathHelper::toSlashes(m_dataFolder);
    QString relative = native;
    if (native.startsWith(root, Qt::CaseInsensitive))
        relative = native.mid(root.size());
    // Cutting off the root leaves a leading slash, as in "/daten/x.xml", while resolveInside is
    // handed a path relative to the root.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const auto resolved = platform::PathHelper::resolveInside(root, relative);
    return resolved ? *resolved : QString();
}

void LabelArrangement::LoadTemplate(const QString& /*section*/, const QString& path)
{
    // The old elements go first, so a template that cannot be read never leaves the previous one
    // in use.
    m_elements.clear();
    const QString file = insideData(path);
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The label template cannot be read: ") + path;
        return;
    }
    // Templates are a few kilobytes; anything far larger is not one.
    parseTemplate(f.read(1 << 20));
}

bool LabelArrangement::parseTemplate(const QByteArray& xml)
{
    m_elements.clear();
    // Checked before the XML reader, which takes time growing with the
    // square of an element's attributes.
    if (platform::XmlBounds::mostAttributes(xml) > kMaxAttributes) {
        m_error = platform::ResourceModule::ResText(kTextTooManyAttributes).replace(QStringLiteral("%1"), QString::number(kMaxAttributes));
        return false;
    }
    QXmlStreamReader r(xml);
    bool inLabel = false;
    bool sawRoot = false;
    int elements = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Refused before the elements cost anything to draw.
            if (sawRoot && ++elements > kMaxElements) {
                m_error = platform::ResourceModule::ResText(kTextTooManyElements).replace(QStringLiteral("%1"), QString::number(kMaxElements));
                m_elements.clear();
                return false;
            }
            const auto name = r.name();
            const QXmlStreamAttributes a = r.attributes();
            if (!sawRoot) {
                if (name != u"labels") {
                    m_error = QStringLiteral("Not a label template.");
                    return false;
                }
                sawRoot = true;
                continue;
            }
            // The loop is flat: this flag alone tells whether a tag lies inside a label. The
            // elements of several label blocks end up in one list and are all drawn on every
            // label.
            if (name == u"label") {
                inLabel = true;
                continue;
            }
            if (!inLabel)
                continue;
            Element e;
            e.rect = QRectF(attr(a, "x"), attr(a, "y"), attr(a, "w"), attr(a, "h"));
            e.column = a.value(QLatin1String("column")).toString();
            e.bold = a.value(QLatin1String("bold")) == u"1" || a.value(QLatin1String("bold")) == u"true";
            const auto align = a.value(QLatin1String("align"));
            e.align = align == u"center" ? Qt::AlignHCenter : align == u"right" ? Qt::AlignRight : Qt::AlignLeft;
            if (name == u"frame") {
                e.kind = Element::Frame;
                r.skipCurrentElement();
            } else if (name == u"text") {
                e.kind = Element::Text;
                e.size = attr(a, "size", 9);
                // Text inside nested tags is taken along; without this option a nested tag would
                // be a reader error and the whole template would be refused.
                e.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"check") {
                e.kind = Element::Check;
                e.size = attr(a, "size", 3.5);
                e.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"line") {
                e.kind = Element::Line;
                // A line running left or up gives this rectangle a negative size. It must not be
                // normalized, since paintPage takes the two end points back from its corners.
                e.rect = QRectF(QPointF(attr(a, "x1"), attr(a, "y1")), QPointF(attr(a, "x2"), attr(a, "y2")));
                r.skipCurrentElement();
            } else if (name == u"image") {
                e.kind = Element::Image;
                r.skipCurrentElement();
            } else {
                r.skipCurrentElement();
                continue;
            }
            // attr lets numbers up to 1000 pass, so a size of 500 arrives here and becomes 9.
            if (!(e.size > 0 && e.size <= 200))
                e.size = 9;
            m_elements.append(e);
        } else if (r.isEndElement() && r.name() == u"label") {
            inLabel = false;
        }
    }
    // An error late in the file also drops the elements already read, so half a template is never
    // drawn. This includes a file cut off inside the root by LoadTemplate's limit of 1048576
    // bytes.
    if (r.hasError() || !sawRoot) {
        m_error = QStringLiteral("The label template is not valid: ") + r.errorString();
        m_elements.clear();
        return false;
    }
    return true;
}

void LabelArrangement::Arrange()
{
    const auto it = m_tables.constFind(QStringLiteral("Etikettendruck"));
    // The sheet is emptied first, so without the table pageCount gives 0 and not the pages of an
    // earlier fill.
    m_sheet = Sheet{};
    if (it == m_tables.cend())
        return;
    int count = 0;
    // Matching the start of the name covers both Anzahl and the pair Anzahl_1 and Anzahl_2, whose
    // counts are added. Negative or unreadable counts add nothing.
    for (qsizetype k = 0; k < it->columns.size(); ++k)
        if (it->columns.at(k).startsWith(QStringLiteral("Anzahl")))
            count += std::max(0, it->values.value(k).trimmed().toInt());
    m_sheet.count = std::min(count, kMaxLabels);
    m_sheet.perRow = std::max(0, value(QStringLiteral("Etikettendruck"), QStringLiteral("ProZeile")).toInt());
    m_sheet.perColumn = std::max(0, value(QStringLiteral("Etikettendruck"), QStringLiteral("ProSpalte")).toInt());
    m_sheet.widthMm = value(QStringLiteral("Etikettendruck"), QStringLiteral("mmBreite")).toDouble();
    m_sheet.heightMm = value(QStringLiteral("Etikettendruck"), QStringLiteral("mmHoehe")).toDouble();
}

void LabelArrangement::Finish() { m_finished = true; }

// The grid is centred on the page and filled row by row. With 2 by 4 labels of 105 by 74.2 mm,
// index 5 is column 1, row 2, so it starts 105 mm right of and 148.4 mm below the grid's corner.
QRectF LabelArrangement::Sheet::labelRect(int index) const
{
    if (perPage() <= 0)
        return {};
    const int onPage = index % perPage();
    const double left = (kPageWidthMm - perRow * widthMm) / 2.0;
    const double top = (kPageHeightMm - perColumn * heightMm) / 2.0;
    return {left + (onPage % perRow) * widthMm, top + (onPage / perRow) * heightMm, widthMm, heightMm};
}

int LabelArrangement::pageCount() const
{
    if (m_sheet.perPage() <= 0 || m_sheet.count <= 0)
        return 0;
    // Rounds up, so a partly filled sheet counts: 9 labels at 8 per page give (9 + 7) / 8 = 2.
    return (m_sheet.count + m_sheet.perPage() - 1) / m_sheet.perPage();
}

void LabelArrangement::paintPage(QPainter& p, int page) const
{
    // Gives device units per millimetre: at 300 dpi it is about 11.81, so a 105 mm label is about
    // 1240 units wide.
    const double dpmX = p.device()->logicalDpiX() / kMmPerInch;
    const double dpmY = p.device()->logicalDpiY() / kMmPerInch;
    auto px = [&](const QRectF& mm) { return QRectF(mm.x() * dpmX, mm.y() * dpmY, mm.width() * dpmX, mm.height() * dpmY); };
    p.save();
    // Page 1 of nine labels at eight per page starts at index 8 and stops after it, as the count
    // is reached.
    for (int i = page * m_sheet.perPage(); i < m_sheet.count && m_sheet.pageOf(i) == page; ++i) {
        const QRectF label = m_sheet.labelRect(i);
        for (const Element& e : m_elements) {
            const QRectF mm = e.rect.translated(label.topLeft());
            QPen pen(Qt::black);
            pen.setWidthF(0.25 * dpmX);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            switch (e.kind) {
            case Element::Frame:
                // A frame ignores its own rectangle and follows the label's edge 0.5 mm inside,
                // which keeps the frames of adjoining labels 1 mm apart.
                p.drawRect(px(label.adjusted(0.5, 0.5, -0.5, -0.5)));
                break;
            case Element::Line:
                p.drawLine(QPointF(mm.left() * dpmX, mm.top() * dpmY), QPointF(mm.right() * dpmX, mm.bottom() * dpmY));
                break;
            case Element::Text: {
                QFont f(QStringLiteral("Arial"));
                // Points are a physical size that Qt scales to the device, so dpmX and dpmY are
                // not applied here.
                f.setPointSizeF(e.size);
                f.setBold(e.bold);
                p.setFont(f);
                p.drawText(px(mm), int(e.align | Qt::AlignVCenter) | Qt::TextWordWrap, expand(e.text));
                break;
            }
            case Element::Check: {
                const QRectF box(mm.x(), mm.y(), e.size, e.size);
                p.drawRect(px(box));
                const QString v = value(QStringLiteral("ZARP"), e.column);
                if (v == u"True" || v == u"-1") {
                    p.drawLine(px(box).topLeft(), px(box).bottomRight());
                    p.drawLine(px(box).topRight(), px(box).bottomLeft());
                }
                if (!e.text.isEmpty()) {
                    QFont f(QStringLiteral("Arial"));
                    // The box size is in millimetres and the font size in points: a 3.5 mm box
                    // gets 7.7 point text, about 2.7 mm and so lower than the box.
                    f.setPointSizeF(e.size * 2.2);
                    p.setFont(f);
                    // The caption starts 1.5 mm right of the box and has at least 40 mm, even if
                    // the template gives no width.
                    p.drawText(px(QRectF(box.right() + 1.5, box.y() - 1, std::max(mm.width(), 40.0), e.size + 2)),
                               int(Qt::AlignLeft | Qt::AlignVCenter), expand(e.text));
                }
                break;
            }
            case Element::Image: {
                const QString file = insideData(e.column.isEmpty() ? e.text : value(QStringLiteral("ZARP"), e.column));
                const QImage picture(file);
                // A picture that is refused or cannot be loaded leaves its place blank, and the
                // rest of the label is still drawn.
                if (!file.isEmpty() && !picture.isNull())
                    p.drawImage(px(mm), picture);
                break;
            }
            }
        }
    }
    p.restore();
}

bool LabelArrangement::print(QPagedPaintDevice& device) const
{
    // Set before begin, so that it already holds for the first page. Without margins, millimetres
    // count from the paper's edge, as labelRect assumes.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // With no labels one blank page is still painted.
    const int pages = std::max(pageCount(), 1);
    for (int page = 0; page < pages; ++page) {
        // begin has already opened the first page, so calling newPage there too would put a blank
        // sheet in front.
        if (page > 0 && !device.newPage())
            return false;
        paintPage(p, page);
    }
    return p.end();
}

bool LabelArrangement::writePdf(const QString& path) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is gone at the end of this block, before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Tarvenwerk"));
        if (!print(writer))
            return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed print or a short write leaves an
    // existing file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(buffer.data()) == buffer.data().size() && file.commit();
}

}  // namespace zarp::printform
