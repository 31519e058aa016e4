// The first click on the Dimensions tab of a report just opened in the
// desktop program (in process, offscreen, the main window shown), as the
// user makes it: a mouse press and release on the mask's tab, which selects
// the page, focuses its grid, sends the grid's row to the report control,
// which places the lines and shows the dimensions sheet, and the turn of
// the event loop that paints it. In this thread's CPU time, for a report
// whose dimensions hold 20,000 lines and one of 100,000 lines in four part
// reports; every run opens the report afresh (not timed). Goal: the
// median under 100 ms at any size.
//
// And the heap that opening the report adds, and opening it and clicking
// the tab (the first view of its dimensions), against the size of the
// file, also for a report of 6,000 lines (about 1.4 MB), where what any
// report costs weighs most; goal: at most 4 times it.
//
// Before any of it the 20,000-line report is opened once and must show
// every value written.
#include "bench/DesktopBench.h"
#include "bench/HeapCounter.h"
#include "host/MainWindow.h"
#include "platform/text/StringTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabBar>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kDimensionsTab = 2;

/// The program's stores and the reports by their lines in all.
struct Setup {
    zarp::bench::DesktopStores stores;
    std::map<int, QString> reports;

    Setup()
    {
        reports[20000] = zarp::bench::writeDimensionsReportFile(stores.dir.path(), 20000);
        // 25,000 lines in each of the four part reports.
        reports[100000] = zarp::bench::writeDimensionsReportFile(stores.dir.path(), 25000, false, 25000);
        // In a folder of its own: it takes the 20,000-line report's name.
        const QString smaller = stores.dir.filePath(QStringLiteral("smaller"));
        QDir().mkpath(smaller);
        reports[6000] = zarp::bench::writeDimensionsReportFile(smaller, 6000);
        stores.applyHere();
    }
};

Setup* g_setup = nullptr;

/// The main window shown, with the report opened as from the command line
/// and the events of opening it handled; null when it did not open.
std::unique_ptr<zarp::host::MainWindow> openShown(const QString& report)
{
    auto w = std::make_unique<zarp::host::MainWindow>();
    w->show();
    QApplication::processEvents();
    w->Form_Load(report);
    QApplication::processEvents();
    return w->docOpen() ? std::move(w) : nullptr;
}

/// The mask's page tabs in the window: the bar whose third tab is the
/// dimensions page.
QTabBar* maskTabs(QWidget& window)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>())
        if (bar->count() > kDimensionsTab && bar->tabText(kDimensionsTab).contains(QStringLiteral("Ma")))
            return bar;
    return nullptr;
}

/// A left click on tab index of bar, as the mouse makes it.
void clickTab(QTabBar& bar, int index)
{
    const QPointF at = bar.tabRect(index).center();
    const QPointF global = bar.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}

/// The CPU time of the first click on the dimensions tab of the report just
/// opened, to its painted page; negative when the tab was not there or the
/// click did not select it.
double firstClickNs(const QString& report)
{
    std::unique_ptr<zarp::host::MainWindow> w = openShown(report);
    QTabBar* tabs = w ? maskTabs(*w) : nullptr;
    if (!tabs)
        return -1;
    const double t = threadCpuNs();
    clickTab(*tabs, kDimensionsTab);
    QApplication::processEvents();
    const double ns = threadCpuNs() - t;
    return tabs->currentIndex() == kDimensionsTab ? ns : -1;
}

void BM_FirstDimensionsClick(benchmark::State& state)
{
    const QString& report = g_setup->reports[int(state.range(0))];
    // The first open and click of the process load the libraries and read
    // the forms and fonts: not counted.
    if (firstClickNs(report) < 0) {
        state.SkipWithError("the dimensions tab was not there or not selected");
        return;
    }
    std::vector<double> clicks;
    for (auto _ : state) {
        const double ns = firstClickNs(report);
        if (ns < 0) {
            state.SkipWithError("the dimensions tab was not there or not selected");
            return;
        }
        clicks.push_back(ns);
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["click_median_ms"] = zarp::bench::median(clicks) / 1e6;
    state.counters["goal_ms"] = 100;
    state.SetLabel("median of " + std::to_string(clicks.size()) + " first clicks, 1 warm-up");
}
BENCHMARK(BM_FirstDimensionsClick)->Arg(20000)->Arg(100000)->ArgName("lines")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

/// The heap peak of opening the report in the running program, and of
/// opening it and then clicking the dimensions tab, in bytes.
struct ViewHeap {
    double open = 0;
    double firstView = 0;
};
ViewHeap viewHeap(const QString& report)
{
    ViewHeap h;
    // The program is up, its window placed as stored (the start without a
    // file): the window's own buffers grow with the screen, not with the
    // report, and are not counted.
    for (bool click : {false, true}) {
        auto w = std::make_unique<zarp::host::MainWindow>();
        w->show();
        w->Form_Load();
        QApplication::processEvents();
        const double peak = heap::peakDuring([&] {
            w->Form_Load(report);
            QApplication::processEvents();
            if (QTabBar* tabs = click ? maskTabs(*w) : nullptr) {
                clickTab(*tabs, kDimensionsTab);
                QApplication::processEvents();
            }
        });
        (click ? h.firstView : h.open) = peak;
    }
    return h;
}

void BM_FirstViewHeapAgainstFile(benchmark::State& state)
{
    const QString& report = g_setup->reports[int(state.range(0))];
    const double fileSize = double(QFileInfo(report).size());
    viewHeap(report);  // libraries, forms and fonts read once for the process
    for (auto _ : state) {
        const ViewHeap h = viewHeap(report);
        state.counters["file_mb"] = fileSize / 1e6;
        state.counters["open_peak_x_file"] = h.open / fileSize;
        state.counters["first_view_peak_x_file"] = h.firstView / fileSize;
        state.counters["goal_peak_x_file"] = 4;
    }
}
BENCHMARK(BM_FirstViewHeapAgainstFile)->Arg(6000)->Arg(20000)->Arg(100000)->ArgName("lines")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    Setup setup;
    g_setup = &setup;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zarp::platform::ownStringTable().LangNr = 1033;
    // Measured on a report that opens whole, or not at all.
    return runOnWholeReport(zarp::bench::opensWholeInDesktop(setup.reports[20000], 20000, false), argc, argv);
}
