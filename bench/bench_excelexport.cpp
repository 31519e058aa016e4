// The Excel export of a 5,000-line part report through one schema row of
// kind 1 with 8 columns (40,000 cells) into a copy of the dimensions
// template, against a floor that writes the same 40,000 cells as plain
// sheet XML with QXmlStreamWriter into a copy of the same template with
// QuaZip. The export should stay within twice the floor.
#include "bench/BenchMain.h"
#include "common/csvSep.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <benchmark/benchmark.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

constexpr int kLines = 5000;
constexpr int kColumns = 8;
const QString kTemplate = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/vda25_masse.xltx");
const QStringList kLetters{"A", "B", "C", "D", "E", "F", "G", "H"};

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

    Report()
    {
        symbols->setQuellstring(QStringLiteral("l_b_nr^"));
        zarp.csvSym(symbols);
        zarp.setDataString(QStringLiteral("B-1^"));
        zarp.AddTeilbericht(1, QStringLiteral("Maßprüfung"));
        zarp::model::TeilBericht* tb = zarp.teilBericht(1);
        tb->setSymbols(QStringLiteral("pos^merkbez^mass^sollwert^ot^ut^ist1^ok^"));
        for (int k = 1; k <= kLines; ++k)
            tb->AddMerkStr(int16_t(k), lineValues(k).join(u'^') + u'^');
        schema.m_sType = QStringLiteral("export");
        schema.setTransArrayRow(QStringLiteral("ROW=1:1::8:") + kLetters.join(u':'));
        schema.setTransArrayArt(QStringLiteral("1"));
    }
};

void ours(const Report& report, const QString& target)
{
    zarp::excelexport::ExcelExportWriter writer(report.zarp, {});
    writer.run(report.schema, kTemplate, target);
}

/// The sheet with the 40,000 cells as plain rows, the template's other
/// parts copied.
void floorWrite(const QString& target)
{
    QByteArray sheet;
    QBuffer buffer(&sheet);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeStartElement(QStringLiteral("sheetData"));
    for (int k = 1; k <= kLines; ++k) {
        const QString row = QString::number(7 + k);
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("r"), row);
        const QStringList values = lineValues(k);
        for (int c = 0; c < kColumns; ++c) {
            w.writeStartElement(QStringLiteral("c"));
            w.writeAttribute(QStringLiteral("r"), kLetters[c] + row);
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
            w.writeStartElement(QStringLiteral("is"));
            w.writeTextElement(QStringLiteral("t"), values[c]);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    QuaZip in(kTemplate);
    in.open(QuaZip::mdUnzip);
    QuaZip out(target);
    out.open(QuaZip::mdCreate);
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        const QString name = in.getCurrentFileName();
        QByteArray data = sheet;
        if (name != u"xl/worksheets/sheet1.xml") {
            QuaZipFile part(&in);
            part.open(QIODevice::ReadOnly);
            data = part.readAll();
        }
        QuaZipFile entry(&out);
        entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        entry.write(data);
        entry.close();
    }
    out.close();
}

/// What a workbook's first sheet holds below the template's head (row 8
/// on): its rows and the cells with a value (a "v", or an inline "t"),
/// counted outside the timed part; the template's empty styled cells are
/// not values.
zarp::bench::Work sheetWork(const QString& book)
{
    QuaZip zip(book);
    zarp::bench::Work w;
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")))
        return w;
    QuaZipFile part(&zip);
    part.open(QIODevice::ReadOnly);
    QXmlStreamReader r(part.readAll());
    bool data = false;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement) {
            if (r.name() == u"row") {
                data = r.attributes().value(QLatin1String("r")).toInt() >= 8;
                w.lines += data ? 1 : 0;
            } else if ((r.name() == u"v" || r.name() == u"t") && data) {
                ++w.values;
            }
        }
    return w;
}

}  // namespace

// Both warmed and timed in every iteration; the work is the rows and cells
// each wrote below the template's head. Goal: at most 2.
static void BM_RatioExcelExportToPlainSheetXml(benchmark::State& state)
{
    const Report report;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString b = dir.filePath(QStringLiteral("floor.xlsx"));
    auto side = [](auto&& write, const QString& book) {
        const double t = threadCpuNs();
        write();
        const double ns = threadCpuNs() - t;
        return zarp::bench::Run{ns, sheetWork(book)};
    };
    zarp::bench::compareToFloor(
        state, "export", [&] { return side([&] { ours(report, a); }, a); }, [&] { return side([&] { floorWrite(b); }, b); });
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_RatioExcelExportToPlainSheetXml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
