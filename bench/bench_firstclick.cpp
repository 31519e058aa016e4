// The first click on the Dimensions tab of a report in the desktop program
// (offscreen, the main window shown), as the user makes it: a mouse press
// and release on the mask's tab, which selects the page, focuses its grid,
// sends the grid's row to the report control, which shows the dimensions
// sheet, paginates it (a part report of more than 500 lines with its
// progress bar, while the mask is disabled) and places its lines, and the
// turn of the event loop that paints it. In this thread's CPU time, for a
// report whose dimensions hold 20,000 lines and one of 100,000 lines in
// four part reports, the medians of the runs; no run is left out:
//  - BM_FirstClickAfterStart: every run a fresh program started as the user
//    starts it (the start window and its wait, the report named on the
//    command line), then the click: the first one of the process;
//  - BM_FirstDimensionsClick: one program, every run the report opened
//    afresh in a new main window (not timed) and its first click.
// Counters: click_median_ms (the click), pagination_median_ms (the time the
// pagination's progress bar was up within that click, its share) and
// click_minus_pagination_median_ms (per run, the click less its pagination).
// Goal: click_minus_pagination_median_ms under 100 ms at any size.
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
#include "host/Module1.h"
#include "platform/text/StringTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kDimensionsTab = 2;
/// Runs this program as the started desktop program: the option, then the report.
constexpr const char* kAfterStartOption = "--start-and-click";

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

/// The thread CPU time the pagination's progress bar is up, summed over the
/// times it shows while this watches: the pagination's share of a click,
/// read where the user sees it.
class PaginationWatch : public QObject {
public:
    PaginationWatch() { qApp->installEventFilter(this); }
    ~PaginationWatch() override { qApp->removeEventFilter(this); }
    double ns() const { return m_ns; }
    int shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!qobject_cast<QProgressBar*>(watched))
            return false;
        if (event->type() == QEvent::ShowToParent && m_since < 0) {
            m_since = threadCpuNs();
            ++m_shown;
        } else if (event->type() == QEvent::HideToParent && m_since >= 0) {
            m_ns += threadCpuNs() - m_since;
            m_since = -1;
        }
        return false;
    }

private:
    double m_since = -1;
    double m_ns = 0;
    int m_shown = 0;
};

/// One first click: its CPU time and its pagination's share.
struct Click {
    double ns = -1;  ///< negative when the tab was not there or not selected
    double paginationNs = 0;
    int paginations = 0;
};

/// The first click on the dimensions tab of the report open in w.
Click firstClick(zarp::host::MainWindow& w)
{
    QTabBar* tabs = maskTabs(w);
    if (!tabs)
        return {};
    const PaginationWatch watch;
    const double t = threadCpuNs();
    clickTab(*tabs, kDimensionsTab);
    QApplication::processEvents();
    const double ns = threadCpuNs() - t;
    if (tabs->currentIndex() != kDimensionsTab)
        return {};
    return {ns, watch.ns(), watch.shown()};
}

/// The medians of the clicks as the counters; false (the benchmark failed)
/// when a click did not select the tab or did not paginate with the bar.
bool reportClicks(benchmark::State& state, const std::vector<Click>& clicks, const char* what)
{
    std::vector<double> click, pagination, rest;
    for (const Click& c : clicks) {
        if (c.ns < 0 || c.paginations == 0) {
            state.SkipWithError(c.ns < 0 ? "the dimensions tab was not there or not selected"
                                         : "the click did not paginate with the progress bar");
            return false;
        }
        click.push_back(c.ns);
        pagination.push_back(c.paginationNs);
        rest.push_back(c.ns - c.paginationNs);
    }
    using zarp::bench::median;
    state.counters["click_median_ms"] = median(click) / 1e6;
    state.counters["pagination_median_ms"] = median(pagination) / 1e6;
    state.counters["click_minus_pagination_median_ms"] = median(rest) / 1e6;
    state.counters["goal_ms"] = 100;
    state.SetLabel("medians of " + std::to_string(clicks.size()) + " " + what + ", none left out");
    return true;
}

/// The program started in a process of its own as the user starts it, with
/// report on the command line, and its first click; nothing when the
/// process failed.
Click clickAfterStart(const QString& report)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kAfterStartOption), report});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (out.size() != 3)
        return {};
    return {out.at(0).toDouble(), out.at(1).toDouble(), out.at(2).toInt()};
}

/// The child's side of clickAfterStart: the start, the first click, and its
/// figures on stdout.
int startAndClick(const QString& report)
{
    const std::unique_ptr<zarp::host::MainWindow> w = zarp::host::Module1::Main(report);
    if (!w || !w->docOpen())
        return 1;
    QApplication::processEvents();
    const Click c = firstClick(*w);
    std::printf("%.0f %.0f %d\n", c.ns, c.paginationNs, c.paginations);
    return 0;
}

void BM_FirstClickAfterStart(benchmark::State& state)
{
    const QString& report = g_setup->reports[int(state.range(0))];
    std::vector<Click> clicks;
    for (auto _ : state) {
        clicks.push_back(clickAfterStart(report));
        state.SetIterationTime(std::max(clicks.back().ns, 0.0) / 1e9);
    }
    reportClicks(state, clicks, "first clicks, each in a freshly started program");
}
BENCHMARK(BM_FirstClickAfterStart)->Arg(20000)->Arg(100000)->ArgName("lines")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstDimensionsClick(benchmark::State& state)
{
    const QString& report = g_setup->reports[int(state.range(0))];
    std::vector<Click> clicks;
    for (auto _ : state) {
        const std::unique_ptr<zarp::host::MainWindow> w = openShown(report);
        clicks.push_back(w ? firstClick(*w) : Click{});
        state.SetIterationTime(std::max(clicks.back().ns, 0.0) / 1e9);
    }
    reportClicks(state, clicks, "first clicks, each on the report opened afresh");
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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A started program of BM_FirstClickAfterStart: the stores are those of
    // the benchmark that started it (inherited).
    if (argc == 3 && std::strcmp(argv[1], kAfterStartOption) == 0) {
        QApplication app(argc, argv);
        return startAndClick(QString::fromLocal8Bit(argv[2]));
    }
    Setup setup;
    g_setup = &setup;
    QApplication app(argc, argv);
    zarp::platform::ownStringTable().LangNr = 1033;
    // Measured on a report that opens whole, or not at all.
    return runOnWholeReport(zarp::bench::opensWholeInDesktop(setup.reports[20000], 20000, false), argc, argv);
}
