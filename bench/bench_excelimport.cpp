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
// report the time per row of either side; each ratio is of the medians of
// both sides, warmed, and of the same rows and values.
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

#include <algorithm>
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

/// The floor: the sheet part unzipped and every value read into a string
/// (values); the rows holding values and the values that are not empty.
zarp::bench::Work floorRead(const QString& path, QStringList& values)
{
    values.clear();
    zarp::bench::Work w;
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet2.xml"));
    QuaZipFile f(&zip);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&f);
    bool rowCounted = false;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"row") {
            rowCounted = false;
        } else if (x.name() == u"v") {
            values << x.readElementText();
            if (values.constLast().isEmpty())
                continue;
            ++w.values;
            if (!rowCounted)
                ++w.lines;
            rowCounted = true;
        }
    }
    return w;
}

/// What the import left in the part report: its lines and the values in
/// them that are not empty.
zarp::bench::Work importedWork(const model::TeilBericht& tb)
{
    zarp::bench::Work w;
    for (int16_t n = 1; n <= tb.anzmerk(); ++n) {
        ++w.lines;
        for (QStringView field : QStringView(tb.MerkStr(n)).split(u'^'))
            w.values += field.isEmpty() ? 0 : 1;
    }
    return w;
}

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the rows and values each read.
static void BM_RatioExcelImportToFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Environment e(rows);
    NoMask mask;
    QStringList values;
    model::TeilBericht& tb = *e.typ.bericht()->zrpZarp()->teilBericht(kTeil);
    const auto m = zarp::bench::compareToFloor(
        state, "import",
        [&] {
            tb.Clear();
            const double t = threadCpuNs();
            const auto book = platform::office::Workbook::open(e.book);
            const auto result = excelimport::ExcelSchemaImport(*e.typ.bericht(), book, mask, platform::Prompter::installed()).einlesen(e.schema);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, result.ok ? importedWork(tb) : zarp::bench::Work{}};
        },
        [&] { return zarp::bench::timed([&] { return floorRead(e.book, values); }); });
    state.counters["floor_us_per_row"] = m.floorNs / 1e3 / rows;
    state.counters["import_us_per_row"] = m.oursNs / 1e3 / rows;
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_RatioExcelImportToFloor)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(30000)
    ->ArgName("rows")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
    QStringList values;
    // Every row's texts; the rows holding texts and the texts not empty.
    const auto readAll = [&] {
        zarp::bench::Work w;
        const auto wb = platform::office::Workbook::open(book);
        for (int r = 1; r <= rows; ++r) {
            const QStringList texts = wb.rowTexts(kSheet, r, columns);
            const auto filled = std::count_if(texts.cbegin(), texts.cend(), [](const QString& v) { return !v.isEmpty(); });
            w.values += filled;
            w.lines += filled ? 1 : 0;
        }
        return w;
    };
    const double floorPeak = heap::peakDuring([&] { benchmark::DoNotOptimize(floorRead(book, values)); });
    const double readPeak = heap::peakDuring([&] { benchmark::DoNotOptimize(readAll()); });
    // The page faults of each side's runs: what a side touches first costs
    // faults that the other may not pay.
    double floorFaults = 0, readFaults = 0;
    auto faultsOf = [](double& sum, auto&& work) {
        const double f = threadFaults();
        const zarp::bench::Run r = zarp::bench::timed(work);
        sum += threadFaults() - f;
        return r;
    };
    const auto m = zarp::bench::compareToFloor(
        state, "read", [&] { return faultsOf(readFaults, readAll); },
        [&] { return faultsOf(floorFaults, [&] { return floorRead(book, values); }); });
    state.counters["floor_peak_mb"] = floorPeak / 1e6;
    state.counters["read_peak_mb"] = readPeak / 1e6;
    state.counters["floor_faults"] = benchmark::Counter(floorFaults, benchmark::Counter::kAvgIterations);
    state.counters["read_faults"] = benchmark::Counter(readFaults, benchmark::Counter::kAvgIterations);
    state.counters["floor_us_per_row"] = m.floorNs / 1e3 / rows;
    state.counters["read_us_per_row"] = m.oursNs / 1e3 / rows;
}
BENCHMARK(BM_RatioWorkbookReadToFloor)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->ArgName("rows")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
