// The desktop program with a 20,000-line report (in process, offscreen):
//  - File > Save with the main window shown (the report control's progress
//    bar on screen) against the same save of the same window while it is
//    hidden (nothing is painted), both in every iteration; goal: ratio at
//    most 1.5;
//  - the heap that opening the report in the running program adds (peak
//    and kept) against the size of the file, once; goal: peak under 4
//    times the file. The same
//    for a report whose lines are filled in as users fill them (measured
//    values, gauge, remark): about twice the bytes per line;
//  - the report control's LoadMessWerte of the 20,000-line report, called
//    by name on the control the desktop created and set up, against the
//    least work any program must do to read that file (read, decode, split
//    into lines and fields, convert the numbers), both in CPU time; goal:
//    at most 3 times it.
// Before any of it the generated reports are opened once and must show
// every value written: nothing is measured on lines read in the wrong
// column order.
#include "bench/DesktopBench.h"
#include "bench/HeapCounter.h"
#include "bench/ReportFileFloor.h"
#include "host/MainWindow.h"
#include "platform/com/ComObject.h"
#include "platform/text/StringTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kLines = 20000;

/// The program's stores in a folder of their own (a private copy of the
/// bundled installation among them), and the 20,000-line report.
struct Setup {
    zarp::bench::DesktopStores stores;
    QTemporaryDir& dir = stores.dir;
    QString report;
    QString filled;
    QString sample;

    Setup()
    {
        sample = dir.filePath(QStringLiteral("sample.bfr"));
        QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), sample);
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        report = zarp::bench::writeDimensionsReportFile(dir.path(), kLines);
        filled = zarp::bench::writeDimensionsReportFile(dir.path(), kLines, true);
        stores.applyHere();
    }
};

Setup* g_setup = nullptr;

/// The main window with the report opened as from the command line.
std::unique_ptr<zarp::host::MainWindow> openedWindow(bool shown)
{
    auto w = std::make_unique<zarp::host::MainWindow>();
    if (shown) {
        w->show();
        QApplication::processEvents();
    }
    w->Form_Load(g_setup->report);
    QApplication::processEvents();
    return w->docOpen() ? std::move(w) : nullptr;
}

double secondsOf(auto&& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

/// The heap that opening a report in a shown main window adds: its peak,
/// and what stays while the report is open, in bytes.
struct OpenHeap {
    double peak = 0;
    double kept = 0;
    bool opened = false;
};
OpenHeap openHeap(const QString& report)
{
    // The program is up, its window placed as stored (the start without a
    // file): the window's own buffers grow with the screen, not with the
    // report, and are not counted.
    auto w = std::make_unique<zarp::host::MainWindow>();
    w->show();
    w->Form_Load();
    QApplication::processEvents();
    OpenHeap h;
    h.peak = heap::peakDuring([&] {
        w->Form_Load(report);
        QApplication::processEvents();
    });
    h.kept = double(heap::inUse.load());
    h.opened = w->docOpen();
    return h;
}

void BM_OpenHeapAgainstFile(benchmark::State& state)
{
    const double fileSize = double(QFileInfo(g_setup->report).size());
    const double filledSize = double(QFileInfo(g_setup->filled).size());
    for (auto _ : state) {
        // The first open also loads the libraries and reads the forms and
        // fonts once for the process: not counted. The small sample shows
        // what any report costs.
        openHeap(g_setup->sample);
        const OpenHeap sample = openHeap(g_setup->sample);
        const OpenHeap large = openHeap(g_setup->report);
        const OpenHeap filled = openHeap(g_setup->filled);
        if (!sample.opened || !large.opened || !filled.opened) {
            state.SkipWithError("a report did not open");
            return;
        }
        state.counters["file_mb"] = fileSize / 1e6;
        state.counters["sample_peak_mb"] = sample.peak / 1e6;
        state.counters["open_peak_mb"] = large.peak / 1e6;
        state.counters["open_kept_mb"] = large.kept / 1e6;
        state.counters["peak_x_file"] = large.peak / fileSize;
        state.counters["kept_x_file"] = large.kept / fileSize;
        // What the 20,000 lines cost beyond any report (forms, pictures, mask).
        state.counters["lines_peak_x_file"] = (large.peak - sample.peak) / fileSize;
        state.counters["filled_file_mb"] = filledSize / 1e6;
        state.counters["filled_peak_mb"] = filled.peak / 1e6;
        state.counters["filled_peak_x_file"] = filled.peak / filledSize;
        state.counters["filled_lines_peak_x_file"] = (filled.peak - sample.peak) / filledSize;
        state.counters["goal_peak_x_file"] = 4;
    }
}

void BM_SaveShownAgainstHidden(benchmark::State& state)
{
    std::unique_ptr<zarp::host::MainWindow> w = openedWindow(false);
    if (!w) {
        state.SkipWithError("the report did not open");
        return;
    }
    double hidden = 0, shown = 0;
    int n = 0;
    for (auto _ : state) {
        w->hide();
        QApplication::processEvents();
        hidden += secondsOf([&] { w->mnuFileSave_Click(); });
        w->show();
        QApplication::processEvents();
        shown += secondsOf([&] { w->mnuFileSave_Click(); });
        QApplication::processEvents();
        ++n;
    }
    state.counters["hidden_ms"] = hidden / n * 1000;
    state.counters["shown_ms"] = shown / n * 1000;
    state.counters["ratio"] = hidden > 0 ? shown / hidden : 0;
    state.counters["goal_ratio"] = 1.5;
}

void BM_ControlLoadAgainstFloor(benchmark::State& state)
{
    // The desktop opened the report once: the control exists, its report
    // type is chosen and the libraries, forms and fonts are read.
    std::unique_ptr<zarp::host::MainWindow> w = openedWindow(false);
    zarp::com::ComObject* control = w ? w->reportControl() : nullptr;
    if (!control) {
        state.SkipWithError("the report did not open");
        return;
    }
    // Thread CPU time: on the shared machine other processes' load slows
    // the wall time of either side unevenly.
    double floor = 0, load = 0;
    int n = 0;
    FloorRead read;
    for (auto _ : state) {
        double t = threadCpuNs();
        const qsizetype lines = floorRead(g_setup->report, read);
        floor += threadCpuNs() - t;
        benchmark::DoNotOptimize(read.numbers.data());
        t = threadCpuNs();
        const bool loaded = control->invoke(u"LoadMessWerte", zarp::com::MemberKind::Method, {zarp::vb::Variant(g_setup->report)}).toBool();
        const double ns = threadCpuNs() - t;
        load += ns;
        state.SetIterationTime(ns / 1e9);
        QApplication::processEvents();
        if (!loaded || lines < kLines) {
            state.SkipWithError("the control or the floor did not read the report");
            return;
        }
        ++n;
    }
    state.counters["floor_ms"] = floor / n / 1e6;
    state.counters["load_ms"] = load / n / 1e6;
    state.counters["ratio"] = floor > 0 ? load / floor : 0;
    state.counters["goal_ratio"] = 3;
}

BENCHMARK(BM_OpenHeapAgainstFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveShownAgainstHidden)->Unit(benchmark::kMillisecond)->Iterations(5);
// The time shown is the load's CPU time; the minimum over repetitions is
// the figure least disturbed by other work on the machine.
BENCHMARK(BM_ControlLoadAgainstFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

int main(int argc, char** argv)
{
    Setup setup;
    g_setup = &setup;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zarp::platform::ownStringTable().LangNr = 1033;
    // Measured on reports that open whole, or not at all.
    QString wrong = zarp::bench::opensWholeInDesktop(setup.report, kLines, false);
    if (wrong.isEmpty())
        wrong = zarp::bench::opensWholeInDesktop(setup.filled, kLines, true);
    return runOnWholeReport(wrong, argc, argv);
}
