// The mask grid against a bare QStandardItemModel in the same run: filling
// 20,000 characteristic rows of 15 columns from row strings (as a host
// loads a report: hidden grid, one AddScroll per row, shown again, rows
// numbered), and moving to the end of the filled grid in a shown view.
// Both sides are warmed and timed in every iteration, so that load on a
// shared machine does not skew the ratio; the goal is a ratio of at most 2.
#include "bench/BenchMain.h"
#include "maskctl/grid/MaskGridView.h"
#include "maskctl/mask/Menue.h"
#include "platform/ui/FlexGridView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

/// What the mask grid holds: its rows holding values and the values.
bench::Work gridWork(const platform::FlexGrid& g)
{
    bench::Work w;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        long long filled = 0;
        for (int c = g.fixedCols(); c < g.cols(); ++c)
            filled += g.textMatrix(r, c).isEmpty() ? 0 : 1;
        w.values += filled;
        w.lines += filled ? 1 : 0;
    }
    return w;
}

/// The same of the floor's model.
bench::Work modelWork(const QStandardItemModel& model)
{
    bench::Work w;
    for (int r = 0; r < model.rowCount(); ++r) {
        long long filled = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            filled += model.item(r, c) && !model.item(r, c)->text().isEmpty() ? 1 : 0;
        w.values += filled;
        w.lines += filled ? 1 : 0;
    }
    return w;
}

}  // namespace

// Each ratio: both sides warmed and timed in every iteration in this
// thread's CPU time, the medians compared, the work (rows and values
// filled, or rows passed) counted on both.
static void BM_RatioGridFillToStandardModel(benchmark::State& state)
{
    const std::vector<QString> rows = rowStrings();
    MaskWithGrid mask;
    QStandardItemModel model;
    bench::compareToFloor(
        state, "grid",
        [&] {
            const double t = threadCpuNs();
            mask.fill(rows);
            const double ns = threadCpuNs() - t;
            return bench::Run{ns, gridWork(*mask.menue.grid().grid(mask.n))};
        },
        [&] {
            const double t = threadCpuNs();
            floorFill(model, rows);
            const double ns = threadCpuNs() - t;
            return bench::Run{ns, modelWork(model)};
        });
}
BENCHMARK(BM_RatioGridFillToStandardModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
    bench::compareToFloor(
        state, "grid",
        [&] {
            const double t = threadCpuNs();
            mask.fill(rows);
            QApplication::processEvents();
            const double ns = threadCpuNs() - t;
            return bench::Run{ns, gridWork(*mask.menue.grid().grid(mask.n))};
        },
        [&] {
            const double t = threadCpuNs();
            floorFill(model, rows);
            QApplication::processEvents();
            const double ns = threadCpuNs() - t;
            return bench::Run{ns, modelWork(model)};
        });
}
BENCHMARK(BM_RatioShownGridFillToShownStandardModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// From the first row to the last and back in a shown view: the grid runs
// its row events and places the cell editor; the floor only moves the
// view's current index. The work: the last row reached.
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
    const platform::FlexGrid& cells = *ed.grid(mask.n);
    bench::compareToFloor(
        state, "grid",
        [&] {
            long long reached = 0;
            return bench::timed([&] {
                ed.SetGridRow(mask.n, last);
                QApplication::processEvents();
                reached = cells.row() - cells.fixedRows() + 1;
                ed.SetGridRow(mask.n, 1);
                QApplication::processEvents();
                return bench::Work{reached, 0};
            });
        },
        [&] {
            return bench::timed([&] {
                floorView.setCurrentIndex(model.index(kRows - 1, 1));
                floorView.scrollTo(model.index(kRows - 1, 1));
                QApplication::processEvents();
                const long long reached = floorView.currentIndex().row() + 1;
                floorView.setCurrentIndex(model.index(0, 1));
                floorView.scrollTo(model.index(0, 1));
                QApplication::processEvents();
                return bench::Work{reached, 0};
            });
        });
}
BENCHMARK(BM_RatioGridScrollToEndToStandardModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
