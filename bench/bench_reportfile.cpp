// Load and save of a large report file against a bare split of the same
// file into lines and "^" fields (read and decoded the same way), so the
// ratio of the two shows what the report model costs on top of parsing.
#include "platform/registry/Installation.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/tests/BerichtFakes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

constexpr int kZeilen = 20000;

struct Umgebung {
    QTemporaryDir dir;
    QString datei;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeFileHost control;
    BerichtstypEngine typ{host};
    ReportFileEngine engine{typ, control};

    // The recording fakes keep every form sheet (and through it every
    // report) and every call: forget them between iterations.
    void vergiss()
    {
        host.forms.clear();
        log.calls.clear();
        mask.grids.clear();
    }

    Umgebung()
    {
        foundation::resetLibraryState();
        auto& mm = foundation::lib().MessModule;
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        mm.WertTrenner[0] = QStringLiteral(";");
        mm.StandAlone = true;
        platform::ownStringTable().LangNr = 1033;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));

        // The dimension part report of the sample type with 10 samples per line.
        QStringList lines{QStringLiteral("TYP=VDA25"), QStringLiteral("ID=bench"), QStringLiteral("VERSION=2.2"),
                          QStringLiteral("SEP=;"), QStringLiteral("ANL=0"), QStringLiteral("PROPS=^^"), QStringLiteral("SPERRE="),
                          QStringLiteral("KOPFSYM=") + mask.symString, QStringLiteral("KOPFDATA=") + mask.symString};
        const QStringList teile{QStringLiteral("Ergebnisse"), QStringLiteral("Maße"), QStringLiteral("Funktion"),
                                QStringLiteral("Werkstoff")};
        for (int t = 1; t <= 4; ++t) {
            lines << QStringLiteral("BERICHT=") + teile.at(t - 1) << QStringLiteral("TBSYM=") + mask.scrollSyms.value(t);
            if (t != 2)
                continue;
            for (int n = 1; n <= kZeilen; ++n) {
                QStringList samples;
                for (int i = 0; i < 10; ++i)
                    samples << QString::number(300 + ((n + i) % 21 - 10) * 0.01, 'f', 2);
                lines << QStringLiteral("MERK=%1^Durchmesser %1^L^202^300^+0.1^-0.1^%2^^i.O.^Messschieber^^").arg(n).arg(samples.join(u';'));
            }
        }
        lines << QStringLiteral("HIST=2^13.12.26^10:30:12^bench^^") << QStringLiteral("END");
        datei = dir.path() + QStringLiteral("/bench.bfr");
        platform::TextFile::writeLines(datei, lines, platform::TextEncoding::Ansi);
    }
};

Umgebung& umgebung()
{
    static Umgebung u;
    return u;
}

}  // namespace

static void BM_LoadAndSave20000Lines(benchmark::State& state)
{
    Umgebung& u = umgebung();
    const QString out = u.dir.path() + QStringLiteral("/out.bfr");
    for (auto _ : state) {
        u.vergiss();
        if (u.engine.LoadMessWerte(u.datei) != -1 || !u.engine.SendMessWerte(out))
            state.SkipWithError("load or save failed");
    }
}
BENCHMARK(BM_LoadAndSave20000Lines)->Unit(benchmark::kMillisecond);

static void BM_SplitLinesAndFields20000Lines(benchmark::State& state)
{
    Umgebung& u = umgebung();
    for (auto _ : state) {
        QFile f(u.datei);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        const QString text = platform::TextFile::decode(f.readAll());
        qsizetype felder = 0;
        for (const QStringView line : QStringView(text).split(u'\n'))
            felder += line.split(u'^').size();
        benchmark::DoNotOptimize(felder);
    }
}
BENCHMARK(BM_SplitLinesAndFields20000Lines)->Unit(benchmark::kMillisecond);

// Both in every iteration, so that the ratio is not skewed by load on a
// shared machine drifting between two separate benchmarks.
static void BM_RatioLoadSaveToSplit(benchmark::State& state)
{
    Umgebung& u = umgebung();
    const QString out = u.dir.path() + QStringLiteral("/out.bfr");
    double split = 0;
    double ladenSpeichern = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile f(u.datei);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        const QString text = platform::TextFile::decode(f.readAll());
        qsizetype felder = 0;
        for (const QStringView line : QStringView(text).split(u'\n'))
            felder += line.split(u'^').size();
        benchmark::DoNotOptimize(felder);
        split += double(t.nsecsElapsed());
        t.restart();
        u.vergiss();
        if (u.engine.LoadMessWerte(u.datei) != -1 || !u.engine.SendMessWerte(out))
            state.SkipWithError("load or save failed");
        ladenSpeichern += double(t.nsecsElapsed());
    }
    state.counters["split_ms"] = benchmark::Counter(split / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["load_save_ms"] = benchmark::Counter(ladenSpeichern / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = split > 0 ? ladenSpeichern / split : 0;
}
BENCHMARK(BM_RatioLoadSaveToSplit)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
