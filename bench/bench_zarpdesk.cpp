// Start-up of the desktop program: from process start to the first painted
// main window with a 20,000-line report open (named on the command line),
// against a bare Qt program that shows an empty main window, in the same
// run. The program always shows its start window for three seconds before
// it loads anything; that wait is part of the floor. Goal: opening the
// report adds under 1 s.
#include "bench/DesktopBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kLines = 20000;

struct Setup {
    zarp::bench::DesktopStores stores;
    QString report;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    Setup()
    {
        report = zarp::bench::writeDimensionsReportFile(stores.dir.path(), kLines);
        // The program's own stores (a private copy of the bundled
        // installation among them).
        stores.applyTo(env);
        // Each program is ended, once its main window is painted, by the
        // benchmark's own watcher loaded into it.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_PAINT_EXIT));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

/// Wall time of one run of a program, in seconds (negative when it failed).
double runOnce(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(setup().env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_EmptyMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = runOnce(QStringLiteral(FIRST_PAINT_WINDOW), {});
        if (s < 0) {
            state.SkipWithError("the empty window program failed");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_ZarpdeskWith20000Lines(benchmark::State& state)
{
    if (setup().report.isEmpty()) {
        state.SkipWithError("the report could not be written");
        return;
    }
    for (auto _ : state) {
        const double s = runOnce(QStringLiteral(ZARPDESK_PROGRAM), {setup().report});
        if (s < 0) {
            state.SkipWithError("zarpdesk failed");
            return;
        }
        state.SetIterationTime(s);
    }
}

/// The start window's fixed time, which every start of the program waits.
constexpr double kSplashSeconds = 3.0;

/// Both programs, each run once untimed first and then in turns in every
/// iteration, in wall time (the start window waits its time whatever the
/// processor does); the counter is what the report open adds to the empty
/// window and the start window's time, of the medians. Each run counts as
/// one when its program ended well: the report opens whole (checked
/// before the runs).
void BM_ReportOpenAdds(benchmark::State& state)
{
    bool failed = false;
    auto side = [&](const QString& program, const QStringList& args) {
        const double s = runOnce(program, args);
        failed = failed || s < 0;
        return zarp::bench::Run{s * 1e9, {s < 0 ? 0 : 1, 0}};
    };
    const auto m = zarp::bench::compareToFloor(
        state, "zarpdesk", [&] { return side(QStringLiteral(ZARPDESK_PROGRAM), {setup().report}); },
        [&] { return side(QStringLiteral(FIRST_PAINT_WINDOW), {}); });
    if (failed)
        state.SkipWithError("a program failed");
    state.counters["splash_ms"] = kSplashSeconds * 1000;
    state.counters["added_median_ms"] = (m.oursNs - m.floorNs) / 1e6 - kSplashSeconds * 1000;
    state.counters["goal_ms"] = 1000;
}

BENCHMARK(BM_EmptyMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZarpdeskWith20000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReportOpenAdds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose where to draw; the programs measured
    // draw where this one does.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Measured on a report that opens whole: opened once in this process
    // with the same stores first.
    setup().stores.applyHere();
    return runOnWholeReport(zarp::bench::opensWholeInDesktop(setup().report, kLines, false), argc, argv);
}
