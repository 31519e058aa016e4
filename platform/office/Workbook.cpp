/*
 * Reads and writes the cells of Excel workbooks directly in their package of XML parts. Opening or
 * creating fills the package and calls readWorkbook, which builds the sheet list; worksheets,
 * shared strings and cell formats are parsed at first use and cached in the model. Reading looks a
 * cell up by row and column and makes text of it by its type and style. Writing appends the cell's
 * new XML to the sheet's source text and marks sheet and model as changed. Saving puts the changed
 * sheets into a copy of the package and writes that out.
 */
#include "platform/office/Workbook.h"

#include "platform/office/CellAddress.h"
#include "platform/office/LegacyConverter.h"
#include "platform/office/OoxmlPackage.h"
#include "platform/office/WorkbookModel.h"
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

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace zarp::platform::office {

using namespace detail;

namespace {

const QString kOfficeDocument = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QString kTemplateType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
const QString kWorkbookType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
const QString kMacroTemplateType = QStringLiteral("application/vnd.ms-excel.template.macroEnabled.main+xml");
const QString kMacroWorkbookType = QStringLiteral("application/vnd.ms-excel.sheet.macroEnabled.main+xml");
// The most characters a cell holds.
constexpr int kMaxCellText = 32767;

}  // namespace

// Finds the workbook part through the package's relationships and lists its sheets in document
// order, charts included. The model's package and fileName must be set before, since the sheets
// come from the one and the errors name the other.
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
    // The callback does the work itself and returns false, so no elements are collected. Depth 0
    // is the root: workbookPr stands at depth 1, a sheet inside sheets at depth 2.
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
    // The relationship type is the same for Word and Excel files; the content type tells them
    // apart.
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

// Returns the cells of a worksheet, parsing the part on the first call and answering later ones
// from sheetModels. lastWorksheet spares the map lookup when the same sheet is asked for again, as
// in a loop over cells; it points into sheetModels, so that entry must not be moved or erased
// while it is set.
SheetModel& WorkbookModel::worksheet(int position) const
{
    const SheetEntry& s = entry(position);
    if (s.worksheet) {
        if (lastWorksheet && lastWorksheet->part == s.part)
            return *lastWorksheet;
        const auto it = sheetModels.find(s.part);
        if (it != sheetModels.end())
            return *(lastWorksheet = &it->second);
    }
    if (!s.worksheet || !package.has(s.part))
        throw OfficeError(Reason::NoSuchSheet, 9, QStringLiteral("Sheet %1 (\"%2\") has no cells.").arg(position).arg(s.name));
    return *(lastWorksheet = &sheetModels.emplace(s.part, parseSheet(s.part, package.data(s.part))).first->second);
}

QString WorkbookModel::relatedPart(const QString& part, QStringView type) const
{
    for (const Relationship& r : package.relationships(part))
        if (relType(r.type, type) && !r.external)
            return r.targetPart;
    return {};
}

// Cells of type Shared hold an index into this list, so one entry is appended for each si element,
// even an empty one; skipping one would shift the later texts. The pieces of a rich text, each in
// its own t, are joined into one entry.
const QStringList& WorkbookModel::strings() const
{
    if (sharedStrings)
        return *sharedStrings;
    // Set before the part is looked up, so a workbook without shared strings keeps an empty list
    // and is not searched again.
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
                // rPh holds the phonetic reading of East Asian text. Its t elements are skipped,
                // or the reading would be added to the visible text.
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

// Maps the style number of a cell to its number format. The number is the position of an xf inside
// cellXfs, so the list keeps document order. The reference can point into that list, which
// styleWithFormat extends or drops; take what is needed before calling it.
const StyleFormat& WorkbookModel::styleFormat(int style) const
{
    if (!styleFormats) {
        styleFormats.emplace();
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
                    // cellStyleXfs holds xf elements at the same depth, and they are no cell
                    // formats. The range of cellXfs tells the two apart. If it is missing, both
                    // bounds stay -1 and no xf passes.
                    xfsStart = e.start;
                    xfsEnd = e.end;
                }
            }
            for (const xml::Element& e : found)
                if (e.localName == u"xf" && e.start > xfsStart && e.end <= xfsEnd) {
                    const int id = e.attribute(u"numFmtId").toInt();
                    const auto own = codes.constFind(id);
                    // A code the file defines for an id wins over the built-in one; ids without an
                    // entry, such as the 49 that create() uses, fall back to builtInFormat.
                    styleFormats->append({kindOfFormat(id, codes.value(id)), own != codes.cend() ? *own : builtInFormat(id)});
                }
        }
    }
    static const StyleFormat general;
    return style >= 0 && style < styleFormats->size() ? styleFormats->at(style) : general;
}

namespace {

// True for a stored number that vb::formatNumber writes back digit for digit:
// -?(0|[1-9][0-9]*)(\.[0-9]*[1-9])? with at most 15 significant digits (a
// double keeps 15), not below 0.0001 (formatNumber turns to an exponent
// there), not "-0", and not all nines (the one form where the rounded
// logarithm can pick the next power of ten). Spreadsheets store most
// numbers this way, and reading them needs no double round trip.
bool isShortestNumber(QStringView v)
{
    // "12.5" has 3 significant digits and passes; "1.50" fails on its last 0, "007" on its leading
    // zeros, "1e5" on the character after the 1 and "0.9" as all nines. A number that fails is not
    // lost: display sends it the slower way through a double.
    qsizetype i = v.startsWith(u'-') ? 1 : 0;
    const qsizetype n = v.size();
    if (i >= n || v[i] < u'0' || v[i] > u'9')
        return false;
    const qsizetype intStart = i;
    while (i < n && v[i] >= u'0' && v[i] <= u'9')
        ++i;
    const bool zeroInt = v[intStart] == u'0';
    if (zeroInt && i - intStart > 1)
        return false;
    qsizetype significant = zeroInt ? 0 : i - intStart;
    bool allNines = true;
    for (qsizetype k = intStart; k < i && !zeroInt; ++k)
        allNines = allNines && v[k] == u'9';
    if (i < n) {
        if (v[i] != u'.' || i + 1 >= n || v[n - 1] == u'0')
            return false;
        qsizetype k = ++i;
        while (i < n && v[i] >= u'0' && v[i] <= u'9')
            ++i;
        if (i != n)
            return false;
        if (zeroInt) {
            while (k < n && v[k] == u'0')
                ++k;
            // k stands on the first digit after the zeros, and intStart + 2 is the first decimal
            // place. "0.0001" gives 5 - 0 - 2 = 3 and passes, "0.00001" gives 4 and fails.
            if (k - intStart - 2 > 3)  // 0.000d is the smallest
                return false;
        }
        // Zeros in front of the first digit that counts are left out: "0.0012" has two significant
        // digits. With a whole part other than 0, k was not moved, so "1.005" counts 1 + 3 = 4.
        significant += n - k;
        for (; k < n; ++k)
            allNines = allNines && v[k] == u'9';
    } else if (zeroInt && intStart > 0) {
        return false;  // "-0" reads as "0"
    }
    return significant <= 15 && !(allNines && significant > 0);
}

}  // namespace

const QString& WorkbookModel::decimalPoint(const QLocale& locale) const
{
    if (!decimalPoints || decimalPoints->first != locale)
        decimalPoints.emplace(locale, locale.decimalPoint());
    return decimalPoints->second;
}

QString WorkbookModel::display(const SheetModel& sheet, const Cell& cell, const QLocale& locale) const
{
    const QStringView value = sheet.value(cell);
    const CellType t = cell.type;
    // A number already in its shortest form needs no more than the locale's decimal sign. The
    // style must be asked too, because a date format turns the same digits into a date: 45292 is a
    // date or a plain number by its style alone.
    if ((t == CellType::None || t == CellType::Number) && isShortestNumber(value) && styleKind(cell.style) == NumberKind::Plain) {
        const QString& dec = decimalPoint(locale);
        return dec == u"." ? value.toString() : value.toString().replace(u'.', dec);
    }
    if (t == CellType::Inline)
        return unescapeCellText(sheet.inlineText(cell).toString());
    if (t == CellType::Shared) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        const QStringList& all = strings();
        return ok && index >= 0 && index < all.size() ? all[index] : QString();
    }
    if (t == CellType::Formula || t == CellType::Error)
        return unescapeCellText(value.toString());
    if (t == CellType::Boolean)
        return vb::Variant(value.trimmed() == u"1" || value.trimmed() == u"true").toString();
    if (t == CellType::Date) {
        const QDateTime when = QDateTime::fromString(value.trimmed().toString(), Qt::ISODate);
        return when.isValid() ? when.date().toString(QStringLiteral("dd.MM.yy")) : value.toString();
    }
    if (value.trimmed().isEmpty())
        return {};
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok)
        return value.toString();
    const NumberKind kind = styleKind(cell.style);
    // 2958465 is 9999-12-31 in the 1900 system, the last day a serial number can name. Above it,
    // and for negative values, a cell with a date format shows the bare number.
    if (kind == NumberKind::Plain || v < 0 || v >= 2958466)
        return vb::formatNumber(v, locale);
    // Serial days: from 1900-01-01 = 1 with the fictitious 29 February 1900
    // (serial 60) of the 1900 system, or from 1904-01-01 = 0.
    const double days = std::floor(v);
    QDate date;
    // Serial 1 gives 1899-12-31 plus 1 day, 1900-01-01. Serial 60, the day that never was, is set
    // back to 1900-02-28, the same as 59. From 61 on the base is a day earlier to make up for it:
    // 61 gives 1900-03-01. A value below 1 is a bare time of day and falls on 1899-12-30.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(days));
    else if (days >= 1)
        date = QDate(1899, 12, 31).addDays(qint64(days) - (days == 60 ? 1 : 0));
    else
        date = QDate(1899, 12, 30);
    // The fraction is the part of the day gone by: 0.5 times 86400 is 43200 seconds, 12:00:00.
    // Rounding is needed because a double rarely hits a second exactly.
    const int seconds = int(std::lround((v - days) * 86400.0)) % 86400;
    const QString time = QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
    switch (kind) {
    case NumberKind::Time:
        return time;
    case NumberKind::DateTime:
        // Midnight is left off: 45292 shows 01.01.24, while 45292.5 shows 01.01.24 12:00:00.
        return seconds == 0 ? date.toString(QStringLiteral("dd.MM.yy")) : date.toString(QStringLiteral("dd.MM.yy")) + u' ' + time;
    default:
        return date.toString(QStringLiteral("dd.MM.yy"));
    }
}

// Defaulted here, where WorkbookModel is complete, since m owns one through a unique_ptr. A
// workbook moved from has no model left, so methods that read the model must not be called on it.
Workbook::Workbook() = default;
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

Workbook Workbook::open(const QString& path)
{
    Workbook book;
    book.m = std::make_unique<WorkbookModel>();
    // Set first because readWorkbook names the file in its errors. For a converted file it stays
    // the name the caller gave.
    book.m->fileName = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" was not found.").arg(path));
    if (LegacyConverter::isLegacy(path)) {
        // The folder and the converted file are deleted when this block ends, so load has to
        // finish reading inside it.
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

// Builds a workbook with one empty sheet from fixed parts and reads it back through readWorkbook,
// so a created workbook goes through the same model as an opened one. The names have to agree
// across the parts: the content type override, the relationship target and the part name all lead
// to the same sheet.
Workbook Workbook::create()
{
    static const char* const kParts[][2] = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Tabelle1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
         "</Relationships>"},
        // Style 0, which every cell without a style of its own uses, is the
        // text format, so that typed-in values stay texts too.
        {"xl/styles.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"1\"><xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData/></worksheet>"},
    };
    Workbook book;
    book.m = std::make_unique<WorkbookModel>();
    book.m->fileName = QStringLiteral("Mappe1.xlsx");
    for (const auto& part : kParts)
        book.m->package.setData(QString::fromLatin1(part[0]), QByteArray(part[1]));
    book.m->readWorkbook();
    book.m->changed = true;
    return book;
}

QString Workbook::name() const { return m->fileName; }

int Workbook::sheetCount() const { return int(m->sheets.size()); }

int Workbook::worksheetCount() const
{
    return int(std::count_if(m->sheets.cbegin(), m->sheets.cend(), [](const SheetEntry& s) { return s.worksheet; }));
}

// Turns a count of worksheets into a position among all sheets. With a worksheet, a chart and a
// worksheet, n = 2 gives 3, because seen rises only on worksheets. An n below 1 matches nothing
// and throws.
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
    const Cell* cell = row->second.cells.find(a.column);
    return cell ? m->display(sheet, *cell, locale) : QString();
}

QString Workbook::numberFormat(int position, const QString& addressText) const
{
    const SheetModel& sheet = m->worksheet(position);
    const CellAddress a = address(addressText);
    // A cell not written yet is written with style 0 (see writeCell).
    int style = 0;
    if (const auto row = sheet.rows.find(a.row); row != sheet.rows.end())
        if (const Cell* cell = row->second.cells.find(a.column))
            style = cell->style;
    return m->styleFormat(style).code;
}

// Gives one text per entry of columns, in that order, with empty texts for missing cells, so the
// caller can match by index. The columns are all checked before the first is read. The row is
// looked up once for the whole call, where cellText would parse an address and search the row for
// each cell.
QStringList Workbook::rowTexts(int position, int rowNumber, const QList<int>& columns, const QLocale& locale) const
{
    const SheetModel& sheet = m->worksheet(position);
    for (const int column : columns)
        if (rowNumber < 1 || rowNumber > CellAddress::kMaxRow || column < 1 || column > CellAddress::kMaxColumn)
            throw OfficeError(Reason::BadAddress, 1004, QStringLiteral("\"%1\" is not the address of a cell.")
                                                            .arg(CellAddress::columnName(column) + QString::number(rowNumber)));
    QStringList texts;
    texts.reserve(columns.size());
    const auto row = sheet.rows.find(rowNumber);
    for (const int column : columns) {
        if (row == sheet.rows.end()) {
            texts.append(QString());
            continue;
        }
        const Cell* cell = row->second.cells.find(column);
        texts.append(cell ? m->display(sheet, *cell, locale) : QString());
    }
    return texts;
}

// Guess lets the text decide: one that isPlainNumber accepts is stored as a number. Use
// setCellString where digits must stay text.
void Workbook::setCellText(int position, const QString& addressText, QStringView text)
{
    writeCell(position, addressText, text, CellKind::Guess);
}

void Workbook::setCellString(int position, const QString& addressText, QStringView text)
{
    writeCell(position, addressText, text, CellKind::String);
}

void Workbook::setCellNumber(int position, const QString& addressText, double value, const QString& numberFormat)
{
    if (!std::isfinite(value))
        throw OfficeError(Reason::Unsupported, 13, QStringLiteral("A cell holds no number %1.").arg(value));
    // The shortest text that reads back as the same double. Not the C++
    // library's form: from 1e16 on it writes other digits ("...096" for
    // "...100"), and saved files must not change.
    writeCell(position, addressText, QString::number(value, 'g', QLocale::FloatingPointShortest), CellKind::Number, numberFormat);
}

// Gives the number of a cell format that equals style but shows numbers by code, adding one to the
// styles part on the first request. The old format is copied, not changed, because other cells may
// use it. Results are kept by style and code, so a column of cells adds one format, not one per
// cell.
int WorkbookModel::styleWithFormat(int style, const QString& code)
{
    const QPair<int, QString> key(style, code);
    if (const auto known = formatStyles.constFind(key); known != formatStyles.cend())
        return *known;
    const QString part = relatedPart(workbookPart, u"styles");
    if (part.isEmpty())
        throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("The workbook \"%1\" has no cell formats to add a number format to.").arg(fileName));
    QString doc = package.text(part);
    const QList<xml::Element> found = xml::scan(doc, [](const xml::Element& e) {
        return e.depth == 0 || (e.depth == 1 && (e.localName == u"numFmts" || e.localName == u"cellXfs"))
               || (e.depth == 2 && (e.localName == u"numFmt" || e.localName == u"xf"));
    }, part);
    std::optional<xml::Element> root, formats, cellFormats;
    for (const xml::Element& e : found) {
        if (e.depth == 0)
            root = e;
        else if (e.localName == u"numFmts")
            formats = e;
        else if (e.localName == u"cellXfs")
            cellFormats = e;
    }
    QList<xml::Element> xfs;
    int formatId = -1;
    // Ids below 164 are the built-in formats.
    int nextId = 164;
    for (const xml::Element& e : found) {
        if (e.localName == u"xf" && cellFormats && e.start > cellFormats->start && e.end <= cellFormats->end)
            xfs << e;
        if (e.localName == u"numFmt" && formats && e.start > formats->start && e.end <= formats->end) {
            const int id = e.attribute(u"numFmtId").toInt();
            // Custom ids 164 and 165 make nextId 166, above each id found. So after the fallback
            // below, formatId equals nextId exactly when the format is new, which the later test
            // relies on.
            nextId = std::max(nextId, id + 1);
            if (e.attribute(u"formatCode") == code)
                formatId = id;
        }
    }
    if (!root || !cellFormats || style < 0 || style >= xfs.size())
        throw OfficeError(Reason::Unsupported, 1004, QStringLiteral("The cell format %1 of \"%2\" cannot take a number format.").arg(style).arg(fileName));
    if (formatId < 0)
        formatId = nextId;
    const QString p = root->prefix().isEmpty() ? QString() : root->prefix() + u':';
    const auto tagOf = [&doc](const xml::Element& e) { return doc.mid(e.start, e.tagEnd - e.start); };

    // Changed from the back of the part to the front, so that every range
    // found stays valid: the cell formats stand behind the number formats.
    const xml::Element& source = xfs[style];
    // The whole element is copied with its children, such as an alignment. Its start tag alone is
    // rewritten, and applyNumberFormat is set so that the new id takes effect.
    QString copy = doc.mid(source.start, source.end - source.start);
    copy.replace(0, source.tagEnd - source.start,
                 xml::withAttribute(xml::withAttribute(tagOf(source), QStringLiteral("numFmtId"), QString::number(formatId)),
                                    QStringLiteral("applyNumberFormat"), QStringLiteral("1")));
    // The copy goes in behind the last xf, which leaves the start tag of cellXfs where it was.
    // tagOf reads doc as it now is, so from here on it may be used only on ranges in front of the
    // latest change.
    doc.insert(cellFormats->contentEnd, copy);
    doc.replace(cellFormats->start, cellFormats->tagEnd - cellFormats->start,
                xml::withAttribute(tagOf(*cellFormats), QStringLiteral("count"), QString::number(xfs.size() + 1)));
    if (formatId == nextId) {
        const QString entry = QStringLiteral("<%1numFmt numFmtId=\"%2\" formatCode=\"%3\"/>").arg(p).arg(formatId).arg(xml::escape(code));
        if (!formats) {
            // The number formats come first in a style sheet.
            doc.insert(root->tagEnd, QStringLiteral("<%1numFmts count=\"1\">%2</%1numFmts>").arg(p, entry));
        } else {
            int count = 0;
            for (const xml::Element& e : found)
                count += e.localName == u"numFmt" && e.start > formats->start && e.end <= formats->end;
            QString tag = xml::withAttribute(tagOf(*formats), QStringLiteral("count"), QString::number(count + 1));
            // An empty numFmts may be a single self-closing tag with nowhere to insert. It is then
            // opened by cutting the slash and bracket, filled and closed anew.
            if (formats->contentEnd == formats->tagEnd && tag.endsWith(QLatin1String("/>"))) {
                tag.chop(2);
                doc.replace(formats->start, formats->end - formats->start, tag + u'>' + entry + QStringLiteral("</%1numFmts>").arg(p));
            } else {
                doc.insert(formats->contentEnd, entry);
                doc.replace(formats->start, formats->tagEnd - formats->start, tag);
            }
        }
    }
    package.setText(part, doc);
    const int added = int(xfs.size());
    // The formats read before stay as they were, the new one follows them.
    if (styleFormats && styleFormats->size() == added)
        styleFormats->append({kindOfFormat(formatId, code), code});
    else
        styleFormats.reset();
    formatStyles.insert(key, added);
    return added;
}

namespace {

// Room for a cell's XML made at the end of a text at once, filled without a
// check per chunk and cut to what was written: a column of cells is mostly
// these few chunks.
class CellRoom {
public:
    // The value of most must cover all that will be put, as put checks nothing. The text must not
    // be changed in another way while a CellRoom lives: m_at points into its buffer, which a
    // reallocation would replace.
    CellRoom(QString& text, qsizetype most) : m_text(text), m_start(text.size())
    {
        text.resize(m_start + most);
        m_begin = m_at = reinterpret_cast<char16_t*>(text.data()) + m_start;
    }
    CellRoom(const CellRoom&) = delete;
    CellRoom& operator=(const CellRoom&) = delete;
    ~CellRoom() { m_text.resize(end()); }

    /// Where the next chunk goes in the text.
    qsizetype end() const { return m_start + (m_at - m_begin); }
    void put(char16_t c) { *m_at++ = c; }
    void put(QStringView chunk) { m_at = std::copy(chunk.utf16(), chunk.utf16() + chunk.size(), m_at); }
    void put(QLatin1StringView chunk) { m_at = std::copy(chunk.begin(), chunk.end(), m_at); }
    void putDecimal(int n)
    {
        char digits[12];
        put(QLatin1StringView(digits, std::to_chars(digits, digits + sizeof digits, n).ptr));
    }
    void putColumnName(int column)
    {
        char letters[4];
        char* first = std::end(letters);
        // Columns count from 1 and there is no zero digit, hence the minus 1. For column 28, 27 %
        // 26 = 1 gives B, then 27 / 26 = 1 gives A in front, so AB. Four letters are room enough
        // for 475254 columns.
        for (; column > 0; column = (column - 1) / 26)
            *--first = char('A' + (column - 1) % 26);
        put(QLatin1StringView(first, std::end(letters)));
    }

private:
    QString& m_text;
    qsizetype m_start;
    char16_t* m_begin;
    char16_t* m_at;
};

}  // namespace

// The setters all end here and differ in kind and number format. Sheet, address and length are
// checked, and a new style made, before the rows are touched, so an error there leaves the sheet's
// cells as they were. A cell written over keeps its style unless a number format asks for a
// variant.
void Workbook::writeCell(int position, const QString& addressText, QStringView text, CellKind kind, const QString& numberFormat)
{
    SheetModel& sheet = m->worksheet(position);
    const CellAddress a = address(addressText);
    if (text.size() > kMaxCellText)
        throw OfficeError(Reason::TooLong, 1004,
                          QStringLiteral("The text for cell %1 is longer than a cell holds (%2 characters).").arg(a.toString()).arg(kMaxCellText));
    auto row = sheet.rows.lower_bound(a.row);
    const bool rowThere = row != sheet.rows.end() && row->first == a.row;
    Cell cell;
    cell.column = a.column;
    if (rowThere)
        if (const Cell* old = row->second.cells.find(a.column))
            cell.style = old->style;
    if (!numberFormat.isEmpty())
        cell.style = m->styleWithFormat(cell.style, numberFormat);
    const bool number = !text.isEmpty() && (kind == CellKind::Number || (kind == CellKind::Guess && isPlainNumber(text)));
    // Most texts stand in the XML as they are; the others are coded and escaped.
    const bool plain = !number && isPlainCellText(text);
    const QString coded = text.isEmpty() || number || plain ? QString() : codeCellText(text.toString());
    const QString escaped = xml::escape(coded);
    if (!rowThere) {
        // Rows of a table are alike: room for as many cells as the row
        // before keeps a new row's block from growing cell by cell.
        const std::size_t before = row == sheet.rows.begin() ? 0 : std::prev(row)->second.cells.size();
        row = sheet.rows.emplace_hint(row, a.row, Row());
        row->second.cells.reserve(before);
    }

    // The cell's XML goes straight behind the sheet's texts.
    const QString& p = sheet.prefix;
    {
        // Room for the longest case: an inline text needs six prefixes and under 100 characters of
        // tags and attributes beside its text. escaped is empty for plain texts and numbers, so
        // the longer of the two sizes counts. The block has to end before sheet.store below,
        // because only then is the source cut to its real length.
        CellRoom out(sheet.source, 128 + 8 * p.size() + std::max(text.size(), escaped.size()));
        // rawAt, valueAt and inlineAt are offsets into source, not pointers, so they stay right
        // when later cells make it grow.
        cell.rawAt = out.end();
        auto close = [&](QLatin1StringView element) {
            out.put(QLatin1StringView("</"));
            out.put(p);
            out.put(element);
        };
        out.put(u'<');
        out.put(p);
        out.put(QLatin1StringView("c r=\""));
        out.putColumnName(a.column);
        out.putDecimal(a.row);
        out.put(u'"');
        if (cell.style) {
            out.put(QLatin1StringView(" s=\""));
            out.putDecimal(cell.style);
            out.put(u'"');
        }
        if (text.isEmpty()) {
            out.put(QLatin1StringView("/>"));
        } else if (number) {
            out.put(QLatin1StringView("><"));
            out.put(p);
            out.put(QLatin1StringView("v>"));
            cell.valueAt = out.end();
            cell.valueSize = int(text.size());
            out.put(text);
            close(QLatin1StringView("v>"));
            close(QLatin1StringView("c>"));
        } else {
            cell.type = CellType::Inline;
            out.put(QLatin1StringView(" t=\"inlineStr\"><"));
            out.put(p);
            out.put(QLatin1StringView("is><"));
            out.put(p);
            out.put(QLatin1StringView("t xml:space=\"preserve\">"));
            cell.inlineAt = out.end();
            // display expects the text without XML escapes, so the size is that of coded. For a&b
            // that is 3 while the XML takes 7, and inlineAt is then moved to a stored copy; if
            // nothing was escaped, the text inside the XML serves as it is.
            cell.inlineSize = int(plain ? text.size() : coded.size());
            out.put(plain ? text : QStringView(escaped));
            close(QLatin1StringView("t>"));
            close(QLatin1StringView("is>"));
            close(QLatin1StringView("c>"));
        }
        cell.rawSize = int(out.end() - cell.rawAt);
    }
    // Escaping only ever lengthens a text: where it did, the string as
    // stored follows the XML.
    if (escaped.size() != coded.size())
        cell.inlineAt = sheet.store(coded);
    // The cell goes in last, when its ranges are final. Both marks are needed: the sheet's makes
    // saveAs write this part anew, the model's makes it ask for recalculation.
    row->second.cells.put(std::move(cell));
    sheet.changed = true;
    m->changed = true;
}

// Old endings get an x in matching case, as the file is written in the new format: A.xls becomes
// A.xlsx and A.XLT becomes A.XLTX. Other paths stay as they are.
QString Workbook::ooxmlPath(const QString& path)
{
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".xlt"), Qt::CaseInsensitive))
        return path + (path.back().isLower() ? u'x' : u'X');
    return path;
}

QString Workbook::saveAs(const QString& requested)
{
    const QString path = ooxmlPath(requested);
    // Changes go into a copy, so saving does not alter the package of the open workbook, which can
    // be edited and saved again. Only sheets marked as changed are turned into bytes anew.
    OoxmlPackage out = m->package;
    for (const auto& [part, sheet] : m->sheetModels)
        if (sheet.changed)
            out.setData(part, sheet.bytes());
    QString workbook = out.text(m->workbookPart);
    bool workbookChanged = false;
    if (m->changed) {
        // Cached results of formulas may be stale now; the calculation chain
        // may name cells that hold no formula any more. Both are rebuilt by
        // the spreadsheet when it opens the file.
        const QString chain = m->relatedPart(m->workbookPart, u"calcChain");
        if (!chain.isEmpty()) {
            // Part, content type and relationship go together; one left behind would name a part
            // that is not there.
            out.remove(chain);
            out.removeContentType(chain);
            out.removeRelationshipsTo(m->workbookPart, chain);
        }
        const auto calc = xml::first(workbook, [](const xml::Element& e) { return e.depth == 1 && e.localName == u"calcPr"; }, m->workbookPart);
        const QString prefix = xml::first(workbook, [](const xml::Element& e) { return e.depth == 0; }, m->workbookPart)->prefix();
        const QString p = prefix.isEmpty() ? QString() : prefix + u':';
        const QString calcTag = calc ? xml::withAttribute(workbook.mid(calc->start, calc->tagEnd - calc->start), QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"))
                                     : QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(p);
        // Replacing just the start tag keeps whatever the element holds. A new calcPr goes through
        // putChild with kWorkbookOrder, because the schema fixes the order of the workbook's
        // children.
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
    // The content type has to agree with the ending, or Excel refuses the file. A template filled
    // in and saved as .xlsx therefore becomes a workbook here.
    if (!asTemplate && type == kTemplateType)
        out.setContentType(m->workbookPart, kWorkbookType);
    else if (!asTemplate && type == kMacroTemplateType)
        out.setContentType(m->workbookPart, kMacroWorkbookType);
    else if (asTemplate && type == kWorkbookType)
        out.setContentType(m->workbookPart, kTemplateType);
    // The archive is complete in memory before the target is touched, so an error while zipping
    // leaves an existing file alone.
    const QByteArray bytes = out.zip();
    QString error;
    if (!AtomicFile::write(path, bytes, &error))
        throw OfficeError(Reason::NotWritten, 75, QStringLiteral("The workbook \"%1\" could not be saved: %2").arg(path, error));
    return path;
}

}  // namespace zarp::platform::office
