// The mask grid against a bare QStandardItemModel in the same run: filling
// 20,000 characteristic rows of 15 columns from row strings (as a host
// loads a report: hidden grid, one AddScroll per row, shown again, rows
// numbered), and moving to the end of the filled grid in a shown view.
// Both sides are timed in every iteration, so that load on a shared
// machine does not skew the ratio; the goal is a ratio of at most 2.
#include "bench/BenchMain.h"
#include "maskctl/grid/MaskGridView.h"
#include "maskctl/mask/Menue.h"
#include "platform/ui/FlexGridView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

using namespace zarp;

namespace {

constexpr int kRows = 20000;
constexpr int kCols = 15;

std::vector<QString> rowStrings()
{
    std::vector<QString> out;
    out.reserve(kRows);
    for (int r = 1; r <= kRows; ++r) {
        QString s = QString::number(r) + QStringLiteral("^Diameter ") + QString::number(r % 40 + 1);
        for (int c = 2; c < kCols; ++c)
            s += u'^' + QString::number(10.0 + ((r * 7 + c * 13) % 29) * 0.01, 'f', 3);
        out.push_back(s + u'^');
    }
    return out;
}

/// A mask control with one grid of 15 columns, as the mask definition makes it.
struct MaskWithGrid {
    mask::Menue menue;
    int16_t n = 0;
    MaskWithGrid()
    {
        menue.UserControl_Resize();
        menue.AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,merkmale"));
        n = menue.grid().addGrid(0);
        for (int c = 0; c < kCols; ++c)
            menue.grid().AddScrollData(n, QStringLiteral("POSI=c%1,Column*%1,20,900,0,I,0,0,1,0,").arg(c), false);
        menue.grid().AddScrollData(n, QString(), true);
    }
    void fill(const std::vector<QString>& rows)
    {
        mask::GridEditor& ed = menue.grid();
        ed.ClearGrid(n);
        ed.GridEnable(n, false);
        for (const QString& r : rows)
            ed.AddScroll(n, r);
        ed.GridEnable(n, true);
        ed.MakeNummerGrid(true, n);
    }
};

void floorFill(QStandardItemModel& model, const std::vector<QString>& rows)
{
    model.clear();
    model.setColumnCount(kCols);
    for (const QString& r : rows) {
        QList<QStandardItem*> items;
        items.reserve(kCols);
        const QStringList parts = r.split(u'^');
        for (int c = 0; c < kCols; ++c)
            items.append(new QStandardItem(c < parts.size() ? parts[c] : QString()));
        model.appendRow(items);
    }
}

}  // namespace

static void BM_RatioGridFillToStandardModel(benchmark::State& state)
{
    const std::vector<QString> rows = rowStrings();
    MaskWithGrid mask;
    QStandardItemModel model;
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        mask.fill(rows);
        oursNs += double(t.nsecsElapsed());
        t.restart();
        floorFill(model, rows);
        floorNs += double(t.nsecsElapsed());
        benchmark::DoNotOptimize(model.rowCount());
    }
    const double it = double(state.iterations());
    state.counters["grid_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
}
BENCHMARK(BM_RatioGridFillToStandardModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same filling while the grid is shown in its view.
static void BM_RatioShownGridFillToShownStandardModel(benchmark::State& state)
{
    const std::vector<QString> rows = rowStrings();
    MaskWithGrid mask;
    std::unique_ptr<mask::MaskGridView> view(mask::createMaskGridView(mask.menue, mask.n, nullptr));
    view->resize(1200, 800);
    view->show();
    QStandardItemModel model;
    QTableView floorView;
    floorView.setModel(&model);
    floorView.resize(1200, 800);
    floorView.show();
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        mask.fill(rows);
        QApplication::processEvents();
        oursNs += double(t.nsecsElapsed());
        t.restart();
        floorFill(model, rows);
        QApplication::processEvents();
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["grid_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
}
BENCHMARK(BM_RatioShownGridFillToShownStandardModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the first row to the last and back in a shown view: the grid runs
// its row events and places the cell editor; the floor only moves the
// view's current index.
static void BM_RatioGridScrollToEndToStandardModel(benchmark::State& state)
{
    const std::vector<QString> rows = rowStrings();
    MaskWithGrid mask;
    mask.fill(rows);
    std::unique_ptr<mask::MaskGridView> view(mask::createMaskGridView(mask.menue, mask.n, nullptr));
    view->resize(1200, 800);
    view->show();
    QStandardItemModel model;
    floorFill(model, rows);
    QTableView floorView;
    floorView.setModel(&model);
    floorView.resize(1200, 800);
    floorView.show();
    QApplication::processEvents();
    mask::GridEditor& ed = mask.menue.grid();
    const int16_t last = ed.AnzRows(mask.n);
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ed.SetGridRow(mask.n, last);
        QApplication::processEvents();
        ed.SetGridRow(mask.n, 1);
        QApplication::processEvents();
        oursNs += double(t.nsecsElapsed());
        t.restart();
        floorView.setCurrentIndex(model.index(kRows - 1, 1));
        floorView.scrollTo(model.index(kRows - 1, 1));
        QApplication::processEvents();
        floorView.setCurrentIndex(model.index(0, 1));
        floorView.scrollTo(model.index(0, 1));
        QApplication::processEvents();
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["grid_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
}
BENCHMARK(BM_RatioGridScrollToEndToStandardModel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
