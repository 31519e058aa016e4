#include "bench/BenchMain.h"
#include "platform/text/TextFile.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace zarp::vb;

static void BM_Val(benchmark::State& state)
{
    const QString s = QStringLiteral("  12.5e3 mm");
    for (auto _ : state)
        benchmark::DoNotOptimize(Val(s));
}
BENCHMARK(BM_Val);

// Appending keyed items must stay linear overall.
static void BM_CollectionAddKeyed(benchmark::State& state)
{
    for (auto _ : state) {
        Collection c;
        for (int i = 0; i < state.range(0); ++i)
            c.add(Variant(int32_t(i)), QString::number(i));
        benchmark::DoNotOptimize(c.count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectionAddKeyed)->Range(1 << 8, 1 << 14)->Complexity();

// A file of one line without a line end, read chunk by chunk as the report
// reader reads it, against the floor of reading the whole file at once and
// decoding it. A reader that searched the unfinished line again for every
// chunk would take time growing with the square of the size: the ratio and
// the time per megabyte stay flat over the sizes when it is linear.
static void BM_TextReaderOneLongLineToFloor(benchmark::State& state)
{
    const qsizetype megabytes = qsizetype(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.bfr"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray piece = QByteArray("KOPFDATA=0123456789^").repeated(52429);  // 1 MB
        for (qsizetype i = 0; i < megabytes; ++i)
            f.write(piece);
    }
    // Both warmed and timed in every iteration in this thread's CPU time,
    // the medians compared; the work is the characters each decoded.
    const auto m = zarp::bench::compareToFloor(
        state, "reader",
        [&] {
            zarp::platform::TextFileReader r;
            QString text;
            return zarp::bench::timed([&] {
                if (!r.open(path))
                    return zarp::bench::Work{};
                while (r.appendChunk(text)) {
                }
                return zarp::bench::Work{1, text.size()};
            });
        },
        [&] {
            return zarp::bench::timed([&] {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                return zarp::bench::Work{1, zarp::platform::TextFile::decode(f.readAll()).size()};
            });
        });
    state.counters["reader_ms_per_mb"] = m.oursNs / 1e6 / double(megabytes);
}
BENCHMARK(BM_TextReaderOneLongLineToFloor)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
