// The desktop program with a 20,000-line report (in process, offscreen):
//  - File > Save with the main window shown (the report control's progress
//    bar on screen) against the same save of the same window while it is
//    hidden (nothing is painted); goal: ratio at most 1.5;
//  - the heap that opening the report in the running program adds (peak
//    and kept) against the size of the file, once; goal: peak under 4
//    times the file. The same
//    for a report whose lines are filled in as users fill them (measured
//    values, gauge, remark): about twice the bytes per line;
//  - the report control's LoadMessWerte, called by name on the control the
//    desktop created and set up, of reports of 1,000, 20,000 and 100,000
//    lines, all in the dimensions part report or spread over the four part
//    reports (a part report holds at most 32,500 lines: 100,000 only
//    spread), against the least work any program must do to load that
//    file (read its bytes piece by piece, decode, split at the line ends,
//    keep each line as a text of its own: floorLoad); goal: at most 3
//    times it at 20,000 and 100,000 lines, under 5 ms at 1,000;
//  - the report type set again on that control (part of every load).
// Each ratio is of the medians of both sides, warmed and timed in CPU time
// in every iteration, and of the same work (bench/Ratio.h).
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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kLines = 20000;

/// A report the control loads: its file and the lines of its dimensions
/// part report.
struct LoadReport {
    QString file;
    int dimensionLines = 0;
};

/// The program's stores in a folder of their own (a private copy of the
/// bundled installation among them), the 20,000-line report and the
/// reports the control loads, by lines and part reports filled.
struct Setup {
    zarp::bench::DesktopStores stores;
    QTemporaryDir& dir = stores.dir;
    QString report;
    QString filled;
    QString sample;
    std::map<std::pair<int, int>, LoadReport> loads;

    Setup()
    {
        sample = dir.filePath(QStringLiteral("sample.bfr"));
        QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), sample);
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        report = zarp::bench::writeDimensionsReportFile(dir.path(), kLines);
        filled = zarp::bench::writeDimensionsReportFile(dir.path(), kLines, true);
        for (const auto& [lines, parts] : {std::pair{1000, 1}, {20000, 1}, {1000, 4}, {20000, 4}, {100000, 4}}) {
            // A folder each: the reports of one part report share a name.
            const QString folder = dir.filePath(QStringLiteral("load_%1_%2").arg(lines).arg(parts));
            QDir().mkpath(folder);
            const int dimensionLines = lines / parts;
            const QString file = parts == 1 ? zarp::bench::writeDimensionsReportFile(folder, lines)
                                            : zarp::bench::writeDimensionsReportFile(folder, dimensionLines, false, dimensionLines);
            loads[{lines, parts}] = {file, dimensionLines};
        }
        stores.applyHere();
    }
};

Setup* g_setup = nullptr;

/// The main window with the report opened as from the command line.
std::unique_ptr<zarp::host::MainWindow> openedWindow(bool shown, const QString& report = g_setup->report)
{
    auto w = std::make_unique<zarp::host::MainWindow>();
    if (shown) {
        w->show();
        QApplication::processEvents();
    }
    w->Form_Load(report);
    QApplication::processEvents();
    return w->docOpen() ? std::move(w) : nullptr;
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

/// What the report control holds: its characteristic lines and the values
/// in them, read back by name part report by part report (parts of them),
/// counted as reportWork counts them in a file.
zarp::bench::Work controlWork(zarp::com::ComObject& control, int parts)
{
    zarp::bench::Work w;
    for (int16_t t = 1; t <= parts; ++t)
        for (int16_t n = 1;; ++n) {
            const QString line =
                control.invoke(u"get_merkmal_wert", zarp::com::MemberKind::Method, {zarp::vb::Variant(t), zarp::vb::Variant(n)}).toString();
            if (line.isEmpty() || line == QLatin1String("-1"))
                break;
            addLineWork(line, w);
        }
    return w;
}

/// The part reports of a report file.
int partsOf(const QString& file)
{
    QList<QString> lines;
    floorLoad(file, lines);
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(QLatin1String("BERICHT=")); }));
}

void BM_SaveShownAgainstHidden(benchmark::State& state)
{
    std::unique_ptr<zarp::host::MainWindow> w = openedWindow(false);
    if (!w) {
        state.SkipWithError("the report did not open");
        return;
    }
    auto save = [&](bool shown) {
        w->setVisible(shown);
        QApplication::processEvents();
        const double t = threadCpuNs();
        w->mnuFileSave_Click();
        const double ns = threadCpuNs() - t;
        QApplication::processEvents();
        return zarp::bench::Run{ns, reportFileWork(g_setup->report)};
    };
    zarp::bench::compareToFloor(state, "shown_save", [&] { return save(true); }, [&] { return save(false); });
    state.counters["goal_ratio"] = 1.5;
}

/// The report control of a window that opened the report once (held in
/// w): the control exists, its report type is chosen and the libraries,
/// forms and fonts are read; what the window wrote into the installation
/// as it started has settled, as it has when a user works in it. Null, the
/// run skipped, when it did not open.
zarp::com::ComObject* openedControl(benchmark::State& state, std::unique_ptr<zarp::host::MainWindow>& w,
                                    const QString& report = g_setup->report)
{
    w = openedWindow(false, report);
    zarp::com::ComObject* control = w ? w->reportControl() : nullptr;
    if (!control)
        state.SkipWithError("the report did not open");
    else
        g_setup->stores.installation.waitUntilSettled();
    return control;
}

/// Arguments: the report's lines, and the part reports they fill (1: the
/// dimensions part report, 4: each of the four an equal share).
void BM_ControlLoadAgainstFloor(benchmark::State& state)
{
    const LoadReport& report = g_setup->loads.at({int(state.range(0)), int(state.range(1))});
    std::unique_ptr<zarp::host::MainWindow> w;
    zarp::com::ComObject* control = openedControl(state, w, report.file);
    if (!control)
        return;
    const int parts = partsOf(report.file);
    QList<QString> lines;
    zarp::bench::compareToFloor(
        state, "load",
        [&] {
            const double t = threadCpuNs();
            const bool loaded =
                control->invoke(u"LoadMessWerte", zarp::com::MemberKind::Method, {zarp::vb::Variant(report.file)}).toBool();
            const double ns = threadCpuNs() - t;
            QApplication::processEvents();
            return zarp::bench::Run{ns, loaded ? controlWork(*control, parts) : zarp::bench::Work{}};
        },
        [&] {
            // The lines of the run before are let go before the clock starts.
            QList<QString>().swap(lines);
            const double t = threadCpuNs();
            floorLoad(report.file, lines);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, reportWork(lines)};
        },
        2);
    // At 1,000 lines the fixed work of every load (the type switch and the
    // mask fill) outweighs the lines: the goal there is a time.
    if (state.range(0) <= 1000)
        state.counters["goal_load_ms"] = 5;
    else
        state.counters["goal_ratio"] = 3;
}

/// The report type set again on the desktop's control, as every load does
/// before it reads the lines: after the first set the report holds no
/// lines, so what is timed is the type alone (its type file, mask and
/// sheets). Median of the runs, in CPU time.
void BM_ControlTypeSet(benchmark::State& state)
{
    std::unique_ptr<zarp::host::MainWindow> w;
    zarp::com::ComObject* control = openedControl(state, w);
    if (!control)
        return;
    const zarp::vb::Variant type = control->invoke(u"berichtstyp", zarp::com::MemberKind::PropertyGet);
    const auto set = [&] {
        const double t = threadCpuNs();
        control->invoke(u"berichtstyp", zarp::com::MemberKind::PropertyLet, {type});
        const double ns = threadCpuNs() - t;
        QApplication::processEvents();
        return ns;
    };
    for (int i = 0; i < 3; ++i)
        set();
    std::vector<double> runs;
    for (auto _ : state) {
        const double ns = set();
        runs.push_back(ns);
        state.SetIterationTime(ns / 1e9);
    }
    if (control->invoke(u"berichtstyp", zarp::com::MemberKind::PropertyGet).toString() != type.toString())
        state.SkipWithError("the type did not stay set");
    state.counters["set_median_ms"] = zarp::bench::median(runs) / 1e6;
}

BENCHMARK(BM_OpenHeapAgainstFile)->Unit(benchmark::kMillisecond)->Iterations(1);
// The time shown is the program's side, in CPU time.
BENCHMARK(BM_SaveShownAgainstHidden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ControlLoadAgainstFloor)
    ->Args({1000, 1})
    ->Args({1000, 4})
    ->ArgNames({"lines", "parts"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(41);
BENCHMARK(BM_ControlLoadAgainstFloor)
    ->Args({20000, 1})
    ->Args({20000, 4})
    ->Args({100000, 4})
    ->ArgNames({"lines", "parts"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK(BM_ControlTypeSet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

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
    for (auto it = setup.loads.cbegin(); wrong.isEmpty() && it != setup.loads.cend(); ++it)
        wrong = zarp::bench::opensWholeInDesktop(it->second.file, it->second.dimensionLines, false);
    return runOnWholeReport(wrong, argc, argv);
}
