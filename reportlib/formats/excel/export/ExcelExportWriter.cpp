// The export driver: the template opened, the schema rows run in file
// order by their kind, the sheets protected and the workbook saved once.

#include "reportlib/formats/excel/export/ExcelExportWriter.h"

#include "common/CommonState.h"
#include "common/LeadingNumber.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zarp::excelexport {

using platform::ResourceModule::ResText;

namespace {
// Numbers of the texts from which guardedWrite builds its failure message.
constexpr int kTextBadContents = 2392;
constexpr int kTextExcelTable = 2393;
constexpr int kTextExcelColumn = 2394;
}  // namespace

namespace rowfields {

// Rounds halves to even, so "1.5" and "2.5" both give sheet 2. The bound keeps the conversion to
// int within range.
int sheetNumber(const QString& field)
{
    const double v = vb::Val(field);
    // Far beyond any workbook: no sheet, as 0 is.
    return std::abs(v) < 1e9 ? int(vb::roundHalfEven(v)) : 0;
}

int startRow(const QString& field) { return vb::CInt(vb::Val(field)); }

// List access that raises the VB subscript error instead of reading outside the list; run cleans
// up on that error and passes it on. The result refers into the list, which must outlive it.
const QString& at(const QStringList& list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw vb::VbError::subscript();
    return list[i];
}

int nextRow(int row)
{
    // Rows are limited to the 16-bit range although they are counted in an int.
    if (row >= 32767)
        throw vb::VbError::overflow();
    return row + 1;
}

// Reads the prefix of a measured text: "*2/5*1.2" gives the count 5 and true, since the digit
// after the star is 2. Text without such a prefix gives the default result.
Nests nests(const QString& measured)
{
    if (!measured.startsWith(u"*2/") && !measured.startsWith(u"*3/"))
        return {};
    const qsizetype end = measured.indexOf(u'*', 1);
    // Stands for a missing second star: positions 1 and 2 hold the digit and the slash, so a star
    // that is found lies at 3 or later.
    if (end < 3)
        throw vb::VbError::invalidCall();
    const auto count = vb::parseLocaleNumber(measured.mid(3, end - 3));
    if (!count)
        throw vb::VbError::typeMismatch();
    return {vb::CInt(*count), measured.at(1) == u'2'};
}

QString sampleValue(const QString& item)
{
    QString value = item;
    if (value.startsWith(u'*')) {
        const qsizetype second = value.indexOf(u'*', 1);
        if (second >= 0)
            value = value.mid(second + 1);
    }
    // The ratings after the value are no part of it: a cell takes the number.
    const qsizetype rating = value.indexOf(u'\u00b0');
    return rating < 0 ? value : value.left(rating);
}

int decimalsOf(QStringView text)
{
    // The later of the two signs counts as the decimal sign, so "1,234.5" has one decimal. A
    // missing sign is -1 and loses the comparison.
    const qsizetype sign = std::max(text.indexOf(u'.'), text.indexOf(u','));
    return sign < 0 ? 0 : int(text.size() - sign - 1);
}

// Decides whether a text may become a numeric cell and with which format. Point and comma both
// serve as decimal sign, but only one may occur, and never in first place: "1.234,5" and ".5" stay
// text.
std::optional<NumberCell> numberCell(QStringView text)
{
    const bool plus = text.startsWith(u'+');
    const qsizetype start = plus || text.startsWith(u'-') ? 1 : 0;
    const QStringView body = text.mid(start);
    qsizetype digits = 0;
    qsizetype significant = 0;
    qsizetype decimalSign = -1;
    // The number as the C library reads it, taken along the way: a column
    // of numbers is read without a locale's parser.
    char plain[64];
    qsizetype length = 0;
    // The spare place is for the minus sign. A plus is not copied, because from_chars does not
    // accept one.
    const bool fits = body.size() + 1 < qsizetype(sizeof plain);
    if (fits && text.startsWith(u'-'))
        plain[length++] = '-';
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'.' || c == u',') {
            if (decimalSign >= 0 || i == 0)
                return std::nullopt;
            decimalSign = i;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            // Leading zeros are not significant: "0.0012" counts two digits.
            if (c != u'0' || significant > 0)
                ++significant;
        } else {
            return std::nullopt;
        }
        if (fits)
            plain[length++] = c == u',' ? '.' : char(c.unicode());
    }
    const qsizetype whole = decimalSign < 0 ? body.size() : decimalSign;
    // "007" is a code, not seven; "1." is no number either.
    if (digits == 0 || (whole > 1 && body[0] == u'0') || decimalSign == body.size() - 1 || significant > 15)
        return std::nullopt;
    double number = 0;
    // Texts too long for the buffer, or refused by from_chars, go through the slower parser.
    if (!fits || std::from_chars(plain, plain + length, number).ec != std::errc()) {
        const auto value = common::MessModule::eitherDecimal(text.toString());
        if (!value)
            return std::nullopt;
        number = *value;
    }
    const int decimals = decimalsOf(text);
    QString format;
    if (decimals > 0 || plus) {
        // The format repeats the text's decimals: "12.50" starts as "0000" and becomes "0.00". A
        // plus sign is kept by a three-part format, so "+0.10" gives "+0.00;-0.00;0.00". A plain
        // "12" needs no format.
        QString digitsShown(decimals > 0 ? decimals + 2 : 1, u'0');
        if (decimals > 0)
            digitsShown[1] = u'.';
        format = plus ? QStringLiteral("+%1;-%1;%1").arg(digitsShown) : digitsShown;
    }
    return NumberCell{number, format};
}

}  // namespace rowfields

using namespace rowfields;

ExcelExportWriter::ExcelExportWriter(const model::Zarp& zarp, WriteFailure writeFailure)
    : m_zarp(zarp), m_writeFailure(std::move(writeFailure))
{
}

bool ExcelExportWriter::isOk(const QString& value)
{
    return common::verdictOf(value) == common::Verdict::Pass || value == u"j" || value == u"i" || value == u"y";
}

bool ExcelExportWriter::isNotOk(const QString& value) { return common::verdictOf(value) == common::Verdict::Fail || value == u"n"; }

// Fills the template and saves it to the target. The schema is taken by value because reading a
// table means moving its index fields. An error in a row is rethrown, so saveAs is not reached.
QString ExcelExportWriter::run(model::SchemaSyntax schema, const QString& templatePath, const QString& target)
{
    m_schema = std::move(schema);
    m_partReport = 0;
    m_checkBoxOffset = 0;
    m_recordsFilled = false;
    platform::office::Workbook wb = platform::office::Workbook::open(templatePath);
    m_wb = &wb;
    // m_wb points to a local workbook and must not outlive it. Declared after wb, the guard is
    // destroyed first and resets the pointer on every way out, exceptions included.
    struct Release {
        platform::office::Workbook*& wb;
        ~Release() { wb = nullptr; }
    } release{m_wb};

    try {
        // Starts at 0, since the reader stores the first row and its kind there. A kind not listed
        // below is passed over.
        for (int16_t i = 0; i <= m_schema.uboundTransArrayRow(); ++i) {
            m_schema.artindex = i;
            const QString kind = m_schema.TransArrayArt();
            if (kind.isEmpty())
                plainRow(i);
            else if (kind == u"1")
                columnsRow(i);
            else if (kind == u"2")
                composedRow(i);
            else if (kind == u"3")
                samplesRow(i);
            else if (kind == u"4")
                pagedRow(i);
            else if (kind == u"5")
                perLineRow(i);
        }
    } catch (const vb::VbError&) {
        // The characteristic record list is shared: a row that stopped half
        // way leaves it as every finished row does.
        if (m_recordsFilled)
            clearRecords();
        throw;
    }
    // Protected in the same save: a protection that fails leaves no
    // unprotected workbook behind.
    if (m_schema.m_bExcelSperre) {
        for (int n = 1; n <= wb.sheetCount(); ++n)
            wb.protectSheet(n);
    }
    return wb.saveAs(target);
}

// Points the row and value-kind tables at row i, so it must run before TransArrayWertArt or
// TransArrayWertArtFeld is read for that row. The added ":" gives one empty field at the end:
// "ROW=2:1" has three entries.
ExcelExportWriter::RowLine ExcelExportWriter::rowLine(int16_t i)
{
    m_schema.rowindex = i;
    m_schema.wertartindex = i;
    m_schema.wertartfeldindex = i;
    return {(m_schema.TransArrayRow() + u':').split(u':')};
}

// Resolves the common head of table rows: "ROW=2:1:x:10:A" means part report 2, sheet 1, start row
// 10. A line with fewer than two fields is skipped, but an unknown part report raises an error.
std::optional<ExcelExportWriter::TableRow> ExcelExportWriter::tableRow(int16_t i)
{
    RowLine line = rowLine(i);
    if (line.f.size() <= 2)
        return std::nullopt;
    const model::TeilBericht& tb = partReport(line.f[0]);
    const int first = startRow(at(line.f, 3));
    // Copied out because line is moved into the result below.
    const QString sheetField = line.f[1];
    const int sheet = sheetNumber(sheetField);
    return TableRow{std::move(line), tb, first, sheetField, sheet};
}

const model::TeilBericht& ExcelExportWriter::partReport(const QString& f0)
{
    // Skips the four characters of "ROW=" that the reader leaves in the first field.
    const auto number = vb::parseLocaleNumber(f0.mid(4));
    if (!number)
        throw vb::VbError::typeMismatch();
    m_partReport = vb::CInt(*number);
    const model::TeilBericht* tb = m_zarp.teilBericht(m_partReport);
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *tb;
}

void ExcelExportWriter::writeValue(int sheet, const QString& address, QStringView value)
{
    // The template's formatting decides. A cell formatted as text ("@") gets a string even for a
    // number, and the format derived from the value is passed on only where the template says
    // General: "12.50" then shows both decimals.
    const auto number = numberCell(value);
    const QString format = number ? m_wb->numberFormat(sheet, address) : QString();
    if (!number || format == u"@")
        m_wb->setCellString(sheet, address, value);
    else
        m_wb->setCellNumber(sheet, address, number->value,
                            format.compare(u"General", Qt::CaseInsensitive) == 0 ? number->format : QString());
}

// Writes a value without letting a VbError stop the export. A failed write is reported with value,
// sheet and address, then tried again as text in apostrophes; if that fails too, the cell is given
// up quietly.
void ExcelExportWriter::guardedWrite(int sheet, const QString& sheetField, const QString& address, QStringView value)
{
    try {
        writeValue(sheet, address, value);
        return;
    } catch (const vb::VbError&) {
    }
    const QString text = value.toString();
    if (m_writeFailure)
        m_writeFailure(ResText(kTextBadContents) + u'=' + text + QStringLiteral("\r\n") + ResText(kTextExcelTable) + u'=' + sheetField
                       + u' ' + ResText(kTextExcelColumn) + u'=' + address);
    try {
        m_wb->setCellString(sheet, address, QString(u'\'' + text + u'\''));
    } catch (const vb::VbError&) {
    }
}

void ExcelExportWriter::fillRecords(const model::TeilBericht& tb)
{
    // Set before the list is touched, so that run clears it even when filling stops half way.
    m_recordsFilled = true;
    // This list belongs to the shared model state, and its previous contents are lost.
    // Characteristic k of the part report ends up at index k - 1.
    auto& list = model::modelState().MerkmalDaten;
    list.clear();
    const int16_t count = tb.anzmerk();
    list.reserve(count);
    for (int16_t k = 1; k <= count; ++k) {
        auto r = std::make_shared<model::clsMerkmalData>();
        r->nr = tb.GetSymString(k, QStringLiteral("pos"));
        r->Bezeichnung = tb.GetSymString(k, QStringLiteral("merkbez"));
        r->sollwert = tb.GetSymString(k, QStringLiteral("sollwert"));
        r->ot = tb.GetSymString(k, QStringLiteral("ot"));
        r->ut = tb.GetSymString(k, QStringLiteral("ut"));
        r->Einheit = tb.GetSymString(k, QStringLiteral("mass"));
        r->Bemerkung = tb.GetSymString(k, QStringLiteral("spezifikation"));
        r->Istwert = tb.GetSymString(k, QStringLiteral("ist1"));
        r->ok = tb.GetSymString(k, QStringLiteral("ok"));
        r->xmin = tb.GetSymString(k, QStringLiteral("xmin"));
        r->xmax = tb.GetSymString(k, QStringLiteral("xmax"));
        r->xq = tb.GetSymString(k, QStringLiteral("xq"));
        r->ogw = tb.GetSymString(k, QStringLiteral("ogw"));
        r->ugw = tb.GetSymString(k, QStringLiteral("ugw"));
        r->spalte1 = tb.GetSymString(k, QStringLiteral("spalte1"));
        r->spalte2 = tb.GetSymString(k, QStringLiteral("spalte2"));
        r->spalte3 = tb.GetSymString(k, QStringLiteral("spalte3"));
        list.append(std::move(r));
    }
}

// Leaves a single null entry, not an empty list, so readers must expect null at index 0.
void ExcelExportWriter::clearRecords() { model::modelState().MerkmalDaten = {nullptr}; }

}  // namespace zarp::excelexport
