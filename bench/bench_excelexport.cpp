// The Excel export of a part report (1,000, 5,000 and 20,000 lines) through
// one schema row of kind 1 with 8 columns into a copy of the dimensions
// template, against a floor that writes the very same sheet XML bytes (the
// same cells with the same values, types and styles) with plain byte
// appends into a copy of the same template with QuaZip. The export should
// stay within twice the floor.
#include "bench/BenchMain.h"
#include "common/csvSep.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <benchmark/benchmark.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <charconv>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFirstRow = 8;
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kStylesPart = QStringLiteral("xl/styles.xml");
const QStringList kLetters{"A", "B", "C", "D", "E", "F", "G", "H"};

/// The dimensions template in the installation the benchmark runs on: its
/// private copy, not the checkout's.
QString templateFile()
{
    return zarp::platform::Installation::root() + QStringLiteral("/vorlagen/vda25_masse.xltx");
}

QStringList lineValues(int k)
{
    return {QString::number(k),          QStringLiteral("Bohrung %1").arg(k), QStringLiteral("L"),  QString::number(10 + k % 7),
            QStringLiteral("0.1"),       QStringLiteral("-0.1"),              QStringLiteral("%1.02;%1.01").arg(10 + k % 7),
            QStringLiteral("i.O.")};
}

struct Report {
    std::shared_ptr<zarp::common::csvSep> symbols = std::make_shared<zarp::common::csvSep>();
    zarp::model::Zarp zarp;
    zarp::model::SchemaSyntax schema;

    explicit Report(int lines)
    {
        symbols->setQuellstring(QStringLiteral("l_b_nr^"));
        zarp.csvSym(symbols);
        zarp.setDataString(QStringLiteral("B-1^"));
        zarp.AddTeilbericht(1, QStringLiteral("Maßprüfung"));
        zarp::model::TeilBericht* tb = zarp.teilBericht(1);
        tb->setSymbols(QStringLiteral("pos^merkbez^mass^sollwert^ot^ut^ist1^ok^"));
        for (int k = 1; k <= lines; ++k)
            tb->AddMerkStr(int16_t(k), lineValues(k).join(u'^') + u'^');
        schema.m_sType = QStringLiteral("export");
        schema.setTransArrayRow(QStringLiteral("ROW=1:1::%1:").arg(kFirstRow) + kLetters.join(u':'));
        schema.setTransArrayArt(QStringLiteral("1"));
    }
    const zarp::model::TeilBericht& part() const { return *zarp.teilBericht(1); }
};

void ours(const Report& report, const QString& target)
{
    zarp::excelexport::ExcelExportWriter writer(report.zarp, {});
    writer.run(report.schema, templateFile(), target);
}

// The floor: the least a program does to put the report's cells into the
// template's sheet. The template's sheet and cell formats are taken apart
// with plain byte searches (the template has no namespace prefix and no
// number formats of its own), the cells are appended as bytes, numbers
// formatted with std::to_chars, and the parts the export leaves alone are
// copied still compressed.

using Bytes = QByteArrayView;

/// The text between `name="` and the next quote inside tag; empty when none.
Bytes attribute(Bytes tag, Bytes name)
{
    for (qsizetype at = tag.indexOf(name); at >= 0; at = tag.indexOf(name, at + 1)) {
        const qsizetype open = at + name.size();
        if (tag[at - 1] == ' ' && open + 1 < tag.size() && tag[open] == '=' && tag[open + 1] == '"') {
            const qsizetype close = tag.indexOf('"', open + 2);
            return tag.sliced(open + 2, close - open - 2);
        }
    }
    return {};
}

int toInt(Bytes digits)
{
    int v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

int columnOf(Bytes address)
{
    int column = 0;
    for (const char c : address) {
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
    }
    return column;
}

void appendNumber(QByteArray& out, auto value)
{
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr - text);
}

/// A template cell as stored, with its column and cell format.
struct StoredCell {
    int column;
    int style;
    Bytes raw;
};

/// The template's sheet: its text before and behind the cell table and its
/// rows' cells as stored.
struct TemplateSheet {
    Bytes head, tail;
    std::map<int, std::vector<StoredCell>> rows;

    explicit TemplateSheet(Bytes xml)
    {
        const qsizetype open = xml.indexOf("<sheetData>");
        const qsizetype close = xml.indexOf("</sheetData>");
        head = xml.first(open);
        tail = xml.sliced(close + 12);
        for (qsizetype at = xml.indexOf("<row ", open); at >= 0 && at < close; at = xml.indexOf("<row ", at + 1)) {
            const qsizetype tagEnd = xml.indexOf('>', at);
            const qsizetype end = xml[tagEnd - 1] == '/' ? tagEnd : xml.indexOf("</row>", tagEnd);
            std::vector<StoredCell>& cells = rows[toInt(attribute(xml.sliced(at, tagEnd - at), "r"))];
            for (qsizetype c = xml.indexOf("<c ", tagEnd); c >= 0 && c < end; c = xml.indexOf("<c ", c + 1)) {
                const qsizetype cTagEnd = xml.indexOf('>', c);
                const qsizetype cEnd = xml[cTagEnd - 1] == '/' ? cTagEnd + 1 : xml.indexOf("</c>", cTagEnd) + 4;
                const Bytes tag = xml.sliced(c, cTagEnd - c);
                cells.push_back({columnOf(attribute(tag, "r")), toInt(attribute(tag, "s")), xml.sliced(c, cEnd - c)});
            }
        }
    }
};

/// The cell formats of the styles part and the ones the cells add: a copy
/// of a format with a number format of its own, once per format and code.
struct Styles {
    QByteArray xml;
    std::vector<Bytes> xfs;  // into xml, in their order
    std::vector<int> numberFormats;
    qsizetype xfsTag = 0, xfsEnd = 0;
    std::map<std::pair<int, QByteArray>, int> added;
    QByteArray addedXfs, addedCodes;

    explicit Styles(QByteArray bytes) : xml(std::move(bytes))
    {
        const Bytes all(xml);
        xfsTag = all.indexOf("<cellXfs");
        xfsEnd = all.indexOf("</cellXfs>", xfsTag);
        for (qsizetype at = all.indexOf("<xf ", xfsTag); at >= 0 && at < xfsEnd; at = all.indexOf("<xf ", at + 1)) {
            const qsizetype tagEnd = all.indexOf('>', at);
            const qsizetype end = all[tagEnd - 1] == '/' ? tagEnd + 1 : all.indexOf("</xf>", tagEnd) + 5;
            xfs.push_back(all.sliced(at, end - at));
            numberFormats.push_back(toInt(attribute(all.sliced(at, tagEnd - at), "numFmtId")));
        }
    }
    /// 0 General, 49 text, and so on; General for a style not there.
    int numberFormat(int style) const { return style < int(numberFormats.size()) ? numberFormats[style] : 0; }
    int withFormat(int style, const QByteArray& code)
    {
        const auto [it, isNew] = added.try_emplace({style, code}, int(xfs.size() + added.size()));
        if (isNew) {
            int id = 164;
            for (const auto& [key, index] : added)
                id += key.second != code && index < it->second;
            const Bytes base = xfs[style];
            const qsizetype valueAt = base.indexOf("numFmtId=\"") + 10;
            const qsizetype tagEnd = base.indexOf('>');
            const qsizetype close = base[tagEnd - 1] == '/' ? tagEnd - 1 : tagEnd;
            addedXfs += base.first(valueAt);
            appendNumber(addedXfs, id);
            addedXfs += base.sliced(base.indexOf('"', valueAt), close - base.indexOf('"', valueAt));
            addedXfs += " applyNumberFormat=\"1\"";
            addedXfs += base.sliced(close);
            if (!addedCodes.contains("formatCode=\"" + code + '"')) {
                addedCodes += "<numFmt numFmtId=\"";
                appendNumber(addedCodes, id);
                addedCodes += "\" formatCode=\"" + code + "\"/>";
            }
        }
        return it->second;
    }
    /// The part with the added formats (the template has none of its own).
    QByteArray part() const
    {
        if (added.empty())
            return xml;
        QByteArray out = xml;
        out.insert(xfsEnd, addedXfs);
        const qsizetype countAt = out.indexOf("count=\"", xfsTag) + 7;
        QByteArray count;
        appendNumber(count, xfs.size() + added.size());
        out.replace(countAt, out.indexOf('"', countAt) - countAt, count);
        QByteArray formats = "<numFmts count=\"";
        appendNumber(formats, std::count(addedCodes.cbegin(), addedCodes.cend(), '<'));
        formats += "\">" + addedCodes + "</numFmts>";
        out.replace(out.indexOf("<numFmts count=\"0\"/>"), 20, formats);
        return out;
    }
};

/// A report value that a cell holds as a number: an optional sign, digits
/// without a leading zero, "." or "," and more digits.
bool isNumber(Bytes v)
{
    qsizetype i = !v.empty() && (v[0] == '+' || v[0] == '-') ? 1 : 0;
    const qsizetype whole = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i;
    if (i == whole || (v[whole] == '0' && i - whole > 1))
        return false;
    if (i < v.size() && (v[i] == '.' || v[i] == ',')) {
        const qsizetype fraction = ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
        if (i == fraction)
            return false;
    }
    return i == v.size();
}

void appendEscaped(QByteArray& out, Bytes text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (uchar(c) < 0x20 && c != '\t' && c != '\n') {
                static const char hex[] = "0123456789ABCDEF";
                out += "_x00";
                out += hex[uchar(c) >> 4];
                out += hex[c & 15];
                out += '_';
            } else {
                out += c;
            }
        }
    }
}

/// Appends the cell of one report value in column letter of row.
void appendCell(QByteArray& out, Styles& styles, Bytes letter, Bytes row, int style, Bytes value)
{
    out += "<c r=\"";
    out += letter;
    out += row;
    out += '"';
    const int format = styles.numberFormat(style);
    const bool number = format != 49 && isNumber(value);
    if (number && format == 0) {
        const qsizetype sign = std::max(value.indexOf('.'), value.indexOf(','));
        const qsizetype decimals = sign < 0 ? 0 : value.size() - sign - 1;
        if (decimals > 0 || value[0] == '+') {
            QByteArray digits = decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
            style = styles.withFormat(style, value[0] == '+' ? '+' + digits + ";-" + digits + ';' + digits : digits);
        }
    }
    if (style) {
        out += " s=\"";
        appendNumber(out, style);
        out += '"';
    }
    if (value.empty()) {
        out += "/>";
    } else if (number) {
        char text[32];
        const qsizetype n = std::min<qsizetype>(value.size(), 31);
        std::copy_n(value.data(), n, text);
        std::replace(text, text + n, ',', '.');
        double v = 0;
        std::from_chars(text + (text[0] == '+'), text + n, v);
        out += "><v>";
        appendNumber(out, v);
        out += "</v></c>";
    } else {
        out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        appendEscaped(out, value);
        out += "</t></is></c>";
    }
}

/// The sheet with the report's lines from row 8 on, each cell merged into
/// the template's row by column.
QByteArray floorSheet(const zarp::model::TeilBericht& tb, const TemplateSheet& sheet, Styles& styles)
{
    QByteArray out;
    out.reserve(sheet.head.size() + sheet.tail.size() + qsizetype(tb.anzmerk()) * 700);
    out += sheet.head;
    out += "<sheetData>";
    const QByteArray letters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const std::vector<StoredCell> none;
    auto appendRow = [&](int number, const std::vector<StoredCell>& stored, const QByteArray* line) {
        char text[12];
        const Bytes row(text, std::to_chars(text, text + sizeof text, number).ptr - text);
        out += "<row r=\"";
        out += row;
        out += "\">";
        auto cell = stored.begin();
        if (line) {
            qsizetype start = 0;
            for (int c = 1; c <= 8; ++c) {
                const qsizetype end = line->indexOf('^', start);
                if (end < 0)
                    break;
                for (; cell != stored.end() && cell->column < c; ++cell)
                    out += cell->raw;
                const bool over = cell != stored.end() && cell->column == c;
                appendCell(out, styles, letters[c - 1], row, over ? cell->style : 0, Bytes(*line).sliced(start, end - start));
                cell += over;
                start = end + 1;
            }
        }
        for (; cell != stored.end(); ++cell)
            out += cell->raw;
        out += "</row>";
    };
    auto stored = sheet.rows.begin();
    const int lines = tb.anzmerk();
    for (int j = 1; j <= lines; ++j) {
        const int number = kFirstRow - 1 + j;
        for (; stored != sheet.rows.end() && stored->first < number; ++stored)
            appendRow(stored->first, stored->second, nullptr);
        const bool over = stored != sheet.rows.end() && stored->first == number;
        const QByteArray line = tb.MerkStr(int16_t(j)).toUtf8();
        appendRow(number, over ? stored->second : none, &line);
        stored = over ? std::next(stored) : stored;
    }
    for (; stored != sheet.rows.end(); ++stored)
        appendRow(stored->first, stored->second, nullptr);
    // Protected as the schema asks: the template has no sheetCalcPr, so the
    // protection follows the cell table.
    out += "</sheetData><sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>";
    out += sheet.tail;
    return out;
}

QByteArray unpacked(QuaZip& zip)
{
    QuaZipFile part(&zip);
    part.open(QIODevice::ReadOnly);
    return part.readAll();
}

void floorWrite(const zarp::model::TeilBericht& tb, const QString& target)
{
    QuaZip in(templateFile());
    in.open(QuaZip::mdUnzip);
    in.setCurrentFile(kSheetPart);
    const QByteArray templateSheet = unpacked(in);
    in.setCurrentFile(kStylesPart);
    Styles styles(unpacked(in));
    const QByteArray sheet = floorSheet(tb, TemplateSheet(templateSheet), styles);

    QuaZip out(target);
    out.open(QuaZip::mdCreate);
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        QuaZipFileInfo64 info;
        in.getCurrentFileInfo(&info);
        QuaZipFile entry(&out);
        if (info.name == kSheetPart || info.name == kStylesPart) {
            entry.open(QIODevice::WriteOnly, QuaZipNewInfo(info.name));
            entry.write(info.name == kSheetPart ? sheet : styles.part());
            entry.close();
            continue;
        }
        QuaZipFile part(&in);
        int method = 0, level = 0;
        part.open(QIODevice::ReadOnly, &method, &level, true);
        entry.open(QIODevice::WriteOnly, QuaZipNewInfo(info), nullptr, info.crc, method, level, true);
        entry.write(part.readAll());
        entry.close();
    }
    out.close();
}

QByteArray part(const QString& book, const QString& name)
{
    QuaZip zip(book);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    return unpacked(zip);
}

/// What a workbook's first sheet holds below the template's head (row 8
/// on): its rows and the cells with a value (a "v", or an inline "t"),
/// counted outside the timed part; the template's empty styled cells are
/// not values.
zarp::bench::Work sheetWork(const QString& book)
{
    zarp::bench::Work w;
    QXmlStreamReader r(part(book, kSheetPart));
    bool data = false;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement) {
            if (r.name() == u"row") {
                data = r.attributes().value(QLatin1String("r")).toInt() >= kFirstRow;
                w.lines += data ? 1 : 0;
            } else if ((r.name() == u"v" || r.name() == u"t") && data) {
                ++w.values;
            }
        }
    return w;
}

}  // namespace

// Both warmed and timed in every iteration; the work is the rows and cells
// each wrote below the template's head, and before any run is timed the
// two sheets and cell formats are checked to be the same bytes. Goal: at
// most 2.
static void BM_RatioExcelExportToPlainSheetXml(benchmark::State& state)
{
    const Report report(int(state.range(0)));
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString b = dir.filePath(QStringLiteral("floor.xlsx"));
    ours(report, a);
    floorWrite(report.part(), b);
    const bool same = !part(a, kSheetPart).isEmpty() && part(a, kSheetPart) == part(b, kSheetPart)
                      && part(a, kStylesPart) == part(b, kStylesPart);
    if (!same) {
        state.SkipWithError("the floor's sheet or cell formats are not the export's");
        return;
    }
    auto side = [](auto&& write, const QString& book) {
        const double t = threadCpuNs();
        write();
        const double ns = threadCpuNs() - t;
        return zarp::bench::Run{ns, sheetWork(book)};
    };
    zarp::bench::compareToFloor(
        state, "export", [&] { return side([&] { ours(report, a); }, a); },
        [&] { return side([&] { floorWrite(report.part(), b); }, b); });
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_RatioExcelExportToPlainSheetXml)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
