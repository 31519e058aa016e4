// Importing a workbook of 5,000 to 30,000 rows by 10 number columns through
// a kind-1 schema entry (columns by letters, read until the first empty row)
// into a dimensions part report, against a floor that reads the same sheet's
// XML into strings with QuaZip and QXmlStreamReader. Goal: at most 2 at
// every size, so that the import grows linearly as the floor does. (A part
// report holds at most 32,500 lines: 30,000 is the last doubling that fits.)
// The workbook reading alone (open, then every row's texts) is measured
// against the same floor at 5,000 to 40,000 rows, with the peak heap of
// either side (counted once, outside the timing) and the page faults: what
// a side touches first costs faults that the other may not pay. Both
// report the time per row of either side.
#include "bench/BenchMain.h"
#include "bench/HeapCounter.h"
#include "platform/office/Workbook.h"
#include "platform/registry/Installation.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/excel/import/ExcelSchemaImport.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/BerichtFakesCore.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <string>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

constexpr int kColumns = 10;
constexpr int16_t kTeil = 2;  // the dimensions part report of VDA25
constexpr int16_t kSheet = 2;

class NoMask : public excelimport::IExcelImportMask {
public:
    bool CheckBlockFelder(const QString&) override { return false; }
    void SetFeldNoFocus(const QString&, const QString&) override {}
    void AddScroll(int16_t, const QString&) override {}
    void SetScrollRow(int16_t, const QString&, int16_t) override {}
    void GridEnable(int16_t, bool) override {}
};

/// The table written into the fixture's second sheet, saved in folder.
QString writeTable(const QTemporaryDir& folder, int rows)
{
    auto wb = platform::office::Workbook::open(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/einzel.xlsx"));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            wb.setCellText(kSheet, excelimport::ExcelSchemaImport::spaltenName(c) + QString::number(r),
                           QString::number(r * 0.01 + c, 'f', 2));
    for (int r = rows + 1; r <= rows + 3; ++r)  // the fixture's own rows below go
        for (int c = 1; c <= 3; ++c)
            wb.setCellText(kSheet, excelimport::ExcelSchemaImport::spaltenName(c) + QString::number(r), QString());
    return wb.saveAs(folder.filePath(QStringLiteral("gross.xlsx")));
}

struct Environment {
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    BerichtstypEngine typ{host};
    QString book;
    SchemaSyntax schema;

    explicit Environment(int rows)
    {
        foundation::resetLibraryState();
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        typ.m_pMask = &mask;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));

        book = writeTable(dir, rows);

        ExcelSchemaReader reader;
        QString row = QStringLiteral("ROW=2:2:-1:1");
        for (int c = 1; c <= kColumns; ++c)
            row += u':' + excelimport::ExcelSchemaImport::spaltenName(c);
        for (const QString& line : {QStringLiteral("<IMPORT>"), QStringLiteral("NAME=Gross"), row + QStringLiteral("^1^1^1"), QStringLiteral("END")})
            reader.AddZeile(line);
        schema = *reader.schema(1);
    }
};

/// The floor: the sheet part unzipped and every value read into a string.
QStringList floorRead(const QString& path)
{
    QStringList values;
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet2.xml"));
    QuaZipFile f(&zip);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"v")
            values << x.readElementText();
    }
    return values;
}

/// The times both comparisons give (thread CPU time summed over the
/// iterations): either side's, per row too, the opening of ours, the ratio.
void putTimes(benchmark::State& state, int rows, const std::string& ours, double floorNs, double oursNs, double openNs)
{
    const auto perIteration = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
    state.counters["floor_ms"] = perIteration(floorNs / 1e6);
    state.counters[ours + "_ms"] = perIteration(oursNs / 1e6);
    state.counters["open_ms"] = perIteration(openNs / 1e6);
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
    state.counters["floor_us_per_row"] = perIteration(floorNs / 1e3 / rows);
    state.counters[ours + "_us_per_row"] = perIteration(oursNs / 1e3 / rows);
}

static void BM_RatioExcelImportToFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Environment e(rows);
    NoMask mask;
    double floor = 0;
    double import = 0;
    double open = 0;  // of the import: opening the workbook and parsing the sheet
    // Thread CPU time: on the shared machine other processes' load slows the
    // wall time of either side unevenly.
    for (auto _ : state) {
        double t = threadCpuNs();
        const QStringList values = floorRead(e.book);
        floor += threadCpuNs() - t;
        benchmark::DoNotOptimize(values);

        e.typ.bericht()->zrpZarp()->teilBericht(kTeil)->Clear();
        t = threadCpuNs();
        const auto book = platform::office::Workbook::open(e.book);
        benchmark::DoNotOptimize(book.cellText(kSheet, QStringLiteral("A1")));  // the sheet is parsed on first use
        open += threadCpuNs() - t;
        const auto result =
            excelimport::ExcelSchemaImport(*e.typ.bericht(), book, mask, platform::Prompter::installed()).einlesen(e.schema);
        import += threadCpuNs() - t;
        if (!result.ok || e.typ.bericht()->zrpZarp()->teilBericht(kTeil)->anzmerk() != rows || values.size() < rows * kColumns)
            state.SkipWithError("the import did not read every row");
    }
    putTimes(state, rows, "import", floor, import, open);
}
BENCHMARK(BM_RatioExcelImportToFloor)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(30000)->ArgName("rows")->Unit(benchmark::kMillisecond);

/// Minor page faults of this thread so far.
double threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt);
}

static void BM_RatioWorkbookReadToFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString book = writeTable(dir, rows);
    QList<int> columns;
    for (int c = 1; c <= kColumns; ++c)
        columns << c;
    qsizetype texts = 0;
    const auto readAll = [&](double* openNs) {
        const double t = threadCpuNs();
        const auto wb = platform::office::Workbook::open(book);
        benchmark::DoNotOptimize(wb.cellText(kSheet, QStringLiteral("A1")));  // the sheet is parsed on first use
        if (openNs)
            *openNs += threadCpuNs() - t;
        texts = 0;
        for (int r = 1; r <= rows; ++r)
            texts += wb.rowTexts(kSheet, r, columns).size();
    };
    const double floorPeak = heap::peakDuring([&] { benchmark::DoNotOptimize(floorRead(book)); });
    const double readPeak = heap::peakDuring([&] { readAll(nullptr); });
    double floor = 0, read = 0, floorFaults = 0, readFaults = 0;
    double open = 0;  // of the reading: opening the workbook and parsing the sheet
    for (auto _ : state) {
        double f = threadFaults();
        double t = threadCpuNs();
        const QStringList values = floorRead(book);
        floor += threadCpuNs() - t;
        floorFaults += threadFaults() - f;
        benchmark::DoNotOptimize(values);

        f = threadFaults();
        t = threadCpuNs();
        readAll(&open);
        read += threadCpuNs() - t;
        readFaults += threadFaults() - f;
        if (texts != qsizetype(rows) * kColumns || values.size() < rows * kColumns)
            state.SkipWithError("the workbook did not give every cell");
    }
    state.counters["floor_peak_mb"] = floorPeak / 1e6;
    state.counters["read_peak_mb"] = readPeak / 1e6;
    state.counters["floor_faults"] = benchmark::Counter(floorFaults, benchmark::Counter::kAvgIterations);
    state.counters["read_faults"] = benchmark::Counter(readFaults, benchmark::Counter::kAvgIterations);
    putTimes(state, rows, "read", floor, read, open);
}
BENCHMARK(BM_RatioWorkbookReadToFloor)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->ArgName("rows")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
