// The drawing readers on a large drawing against a floor that reads the
// same file into its group-code/value pairs and does nothing else, so the
// ratio shows what the reader's rules cost on top of reading the file.
//
// DXF: 50,000 texts in 20,000 blocks (two or three texts each, TEXT and
// MTEXT, with a polyline), every block placed by an INSERT with scale
// factors; with every text of a block joined that gives 20,000 records,
// below the 16-bit record count.
#include "bench/BenchMain.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/dxf/tests/DxfTestFiles.h"

#include "platform/text/StringTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace zarp;
using namespace zarp::cad;
using namespace zarp::cad::dxftest;

namespace {

constexpr int kBlocks = 20000;
constexpr int kTexts = 50000;

struct Environment {
    QTemporaryDir dir;
    QString file;

    Environment()
    {
        platform::ownStringTable().LangNr = 1033;
        Pairs blockSection;
        Pairs inserts;
        int texts = 0;
        for (int b = 0; b < kBlocks; ++b) {
            // Three texts in the first blocks, two in the rest: 50,000 in all.
            const int n = b < kTexts - 2 * kBlocks ? 3 : 2;
            Pairs content;
            const QString name = QStringLiteral("DIM%1").arg(b);
            content += mtext(QStringLiteral("%1\\S +0.%2^-0.1;").arg(10 + b % 90).arg(b % 9 + 1), QStringLiteral("12.5"),
                                      QStringLiteral("4.25"), {{"71", "1"}, {"72", "5"}}, {{"7", "Standard"}, {"50", "0.0"}});
            content += lwpolyline();
            for (int t = 1; t < n; ++t)
                content += text(t == 1 ? QStringLiteral("%%c") : QStringLiteral("H7"), QStringLiteral("%1.0").arg(2 + 3 * t),
                                          QStringLiteral("4.25"), {{"7", "Standard"}});
            texts += n;
            blockSection += block(name, content);
            inserts += insert(name, QStringLiteral("%1.5").arg(b % 400), QStringLiteral("%1.25").arg(b / 400),
                                       {{"41", "1.0"}, {"42", "1.0"}, {"43", "1.0"}});
        }
        Q_ASSERT(texts == kTexts);
        file = writeFile(dir.filePath(QStringLiteral("large.dxf")),
                         dxfBytes(header(QStringLiteral("AC1015")) + blocks(blockSection) + entities(inserts), "\r\n"));
    }
};

Environment& environment()
{
    static Environment e;
    return e;
}

int importOnce(const QString& file)
{
    clsDXF reader(zarp::platform::Prompter::installed(), {true, false});
    if (!reader.DXF_Import(file))
        return -1;
    return reader.Count();
}

// The floor: the file read with QFile, decoded, split into lines and the
// lines paired into trimmed group codes and values.
qsizetype floorPairs(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // Split at each line feed (trimming drops the carriage return) by hand,
    // straight into pairs: QStringView::split takes several times as long.
    // Room for every pair up front (a pair takes at least three characters:
    // a code digit and two line feeds), as a reader that knows its file
    // would: growing the vector step by step would flatter the ratio. Pages
    // of the reservation that are never written cost nothing.
    std::vector<std::pair<QStringView, QStringView>> pairs;
    pairs.reserve(size_t(text.size() / 3 + 1));
    const QChar* p = text.constData();
    qsizetype start = 0;
    QStringView code;
    bool haveCode = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (p[i] != u'\n')
            continue;
        const QStringView line = QStringView(p + start, i - start).trimmed();
        start = i + 1;
        if (haveCode)
            pairs.emplace_back(code, line);
        else
            code = line;
        haveCode = !haveCode;
    }
    benchmark::DoNotOptimize(pairs.data());
    return qsizetype(pairs.size());
}

}  // namespace

static void BM_DxfImport50000Texts(benchmark::State& state)
{
    const Environment& e = environment();
    for (auto _ : state) {
        if (importOnce(e.file) != kBlocks)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_DxfImport50000Texts)->Unit(benchmark::kMillisecond);

static void BM_FloorDxfPairs(benchmark::State& state)
{
    const Environment& e = environment();
    for (auto _ : state) {
        if (floorPairs(e.file) <= 0)
            state.SkipWithError("floor failed");
    }
}
BENCHMARK(BM_FloorDxfPairs)->Unit(benchmark::kMillisecond);

// Both in every iteration, so that load on a shared machine drifting
// between two separate benchmarks does not skew the ratio. Goal: at most 3.
static void BM_RatioDxfImportToFloor(benchmark::State& state)
{
    const Environment& e = environment();
    double floor = 0;
    double import = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (floorPairs(e.file) <= 0)
            state.SkipWithError("floor failed");
        floor += double(t.nsecsElapsed());
        t.restart();
        if (importOnce(e.file) != kBlocks)
            state.SkipWithError("import failed");
        import += double(t.nsecsElapsed());
    }
    state.counters["floor_ms"] = benchmark::Counter(floor / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["import_ms"] = benchmark::Counter(import / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floor > 0 ? import / floor : 0;
    state.counters["file_mb"] = double(QFileInfo(e.file).size()) / 1e6;
}
BENCHMARK(BM_RatioDxfImportToFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
