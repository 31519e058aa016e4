// Merging the lines of a 5,000-characteristic DFQ protocol (as its reader
// hands them over: position, description, nominal, tolerances and five
// samples, in the part report's column order) into a dimensions part
// report of 5,000 lines, against a floor that matches the same lines by
// "pos" through a hash map and appends the samples. Goal: at most 3.
#include "bench/BenchMain.h"
#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/tests/BerichtFakesCore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

constexpr int kLines = 5000;
constexpr int16_t kTeil = 2;  // the dimensions part report of VDA25

struct Environment {
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeFileHost control;
    BerichtstypEngine typ{host};
    ReportFileEngine engine{typ, control, zarp::platform::Prompter::installed()};
    QStringList held;
    protocol::ReaderZeilen reader;
    int16_t ist = -1;

    Environment()
    {
        foundation::resetLibraryState();
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        const TeilBericht* tb = typ.bericht()->zrpZarp()->teilBericht(kTeil);
        const int columns = int(tb->Symbols().count(u'^'));
        ist = tb->SymPosi(QStringLiteral("ist1"));
        auto line = [&](int n, const QString& samples) {
            QStringList f(columns + 1);
            f[tb->SymPosi(QStringLiteral("pos"))] = QString::number(n);
            f[tb->SymPosi(QStringLiteral("merkbez"))] = QStringLiteral("Durchmesser %1").arg(n);
            f[tb->SymPosi(QStringLiteral("sollwert"))] = QStringLiteral("300");
            f[tb->SymPosi(QStringLiteral("ot"))] = QStringLiteral("0.1");
            f[tb->SymPosi(QStringLiteral("ut"))] = QStringLiteral("-0.1");
            f[ist] = samples;
            return f.join(u'^');
        };
        auto samples = [](int n, int from) {
            QStringList s;
            for (int i = from; i < from + 5; ++i)
                s << QString::number(300 + ((n + i) % 21 - 10) * 0.01, 'f', 2);
            return s.join(u';');
        };
        for (int n = 1; n <= kLines; ++n)
            held << line(n, samples(n, 0));
        // The protocol lists its characteristics in another order than the report.
        for (int k = 0; k < kLines; ++k) {
            const int n = (k * 2903) % kLines + 1;
            reader.zeilen << line(n, samples(n, 5));
        }
    }
};

/// The floor: the held lines keyed by "pos" in a hash map; each imported
/// line finds its line there and its samples are appended to "ist1".
void floorMerge(QStringList& held, const QStringList& lines, int16_t ist)
{
    QHash<QString, qsizetype> byPos;
    byPos.reserve(held.size());
    for (qsizetype i = 0; i < held.size(); ++i)
        byPos.insert(held.at(i).section(u'^', 0, 0), i);
    for (const QString& l : lines) {
        const QStringList in = l.split(u'^');
        const auto it = byPos.constFind(in.at(0));
        if (it == byPos.cend()) {
            held << l;
            continue;
        }
        QStringList f = held.at(*it).split(u'^');
        f[ist] = f.at(ist) + u';' + in.at(ist);
        held[*it] = f.join(u'^');
    }
}

/// What a merged line list holds: its lines and the samples of column ist.
zarp::bench::Work mergedWork(const QStringList& lines, int16_t ist)
{
    zarp::bench::Work w;
    for (const QString& l : lines) {
        ++w.lines;
        for (QStringView v : QStringView(l.section(u'^', ist, ist)).split(u';'))
            w.values += v.isEmpty() ? 0 : 1;
    }
    return w;
}

// Both warmed and timed in every iteration in this thread's CPU time (the
// held lines copied outside it), the medians compared; the work is the
// lines and samples each left, and the two lists must be equal.
static void BM_RatioDfqMergeToFloor(benchmark::State& state)
{
    Environment e;
    QStringList a, b;
    zarp::bench::compareToFloor(
        state, "merge",
        [&] {
            b = e.held;
            const zarp::bench::Run r = zarp::bench::timed([&] {
                protocol::MergeReaderZeilen(e.engine.import(), b, e.reader, protocol::MachineFormat::Dfq, kTeil);
                return zarp::bench::Work{};
            });
            return zarp::bench::Run{r.ns, mergedWork(b, e.ist)};
        },
        [&] {
            a = e.held;
            const zarp::bench::Run r = zarp::bench::timed([&] {
                floorMerge(a, e.reader.zeilen, e.ist);
                return zarp::bench::Work{};
            });
            return zarp::bench::Run{r.ns, mergedWork(a, e.ist)};
        });
    if (a != b)
        state.SkipWithError("the merge and the floor disagree");
}
BENCHMARK(BM_RatioDfqMergeToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
