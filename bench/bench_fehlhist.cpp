// The defect history's column click on a history of 3,000 records shown in
// 10 grid rows: the edited record in the mask is stored, the grid is filled
// again and the clicked record is loaded; against the floor of filling a
// bare FlexGrid with the same texts (3,000 columns, header and 10 rows),
// both warmed and timed in every iteration, the medians compared. The goal: the click in at most twice the floor.
#include "bench/BenchMain.h"
#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/FehlhistWidget.h"
#include "maskctl/mask/MaskWidgets.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Conversions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

using namespace zarp::mask::defects;
using zarp::platform::FlexGrid;
using zarp::vb::Variant;

namespace {

constexpr int kRecords = 3000;
constexpr int kRows = 10;

QString symbol(int k) { return QStringLiteral("feld%1").arg(k); }

/// Record i: its action number, then ten values shown in the grid.
QString record(int i)
{
    QString r = QStringLiteral("%1^^").arg(i + 1);
    for (int k = 0; k < kRows; ++k)
        r += QStringLiteral("R%1 value %2^").arg(i).arg(k);
    return r;
}

/// The texts the grid shows: the record numbers and the values, per column.
std::vector<QStringList> gridTexts()
{
    std::vector<QStringList> cols;
    for (int i = 0; i < kRecords; ++i) {
        QStringList c{zarp::vb::Str(i + 1)};
        for (int k = 0; k < kRows; ++k)
            c << QStringLiteral("R%1 value %2").arg(i).arg(k);
        cols.push_back(c);
    }
    return cols;
}

void fillBare(FlexGrid& g, const std::vector<QStringList>& cols)
{
    g.setCols(1);
    g.setCols(int(cols.size()) + 1);
    for (size_t c = 0; c < cols.size(); ++c)
        for (int r = 0; r <= kRows; ++r)
            g.setTextMatrix(r, int(c) + 1, cols[c][r]);
}

/// A history control in its window, filled as a host fills it.
struct History {
    History()
    {
        window.resize(989, 721);
        control->surfaceWidget(&window)->resize(989, 721);
        control->setPpMode(1);
        control->AddMaskPos(QStringLiteral("No,prf_fehl_lfdnr,-1,0,2000,285,20,73,1,0,,0"));
        control->AddMaskPos(QStringLiteral("Stored,prf_fehl_ts,-1,0,2000,285,20,73,1,0,,0"));
        for (int k = 0; k < kRows; ++k) {
            control->AddMaskPos(QStringLiteral("F%1,%2,-1,0,2000,285,40,73,1,0,,0").arg(k).arg(symbol(k)));
            control->AddGrid(QStringLiteral("Row %1").arg(k), symbol(k));
        }
        for (int i = 0; i < kRecords; ++i)
            control->AddData(record(i));
        control->Work();
    }
    QWidget window;
    std::shared_ptr<Fehlhist> control = std::make_shared<Fehlhist>();
};

/// What a grid shows: its record columns and the texts in them that are
/// not empty.
zarp::bench::Work gridWork(const FlexGrid& g)
{
    zarp::bench::Work w;
    w.lines = g.cols() - 1;
    for (int c = 1; c < g.cols(); ++c)
        for (int r = 0; r <= kRows; ++r)
            w.values += g.textMatrix(r, c).isEmpty() ? 0 : 1;
    return w;
}

}  // namespace

static void BM_RatioColumnClickToBareGridFill(benchmark::State& state)
{
    static const bool installed = (zarp::mask::installMaskWidget(), installFehlhistWidget(), true);
    (void)installed;
    const std::vector<QStringList> texts = gridTexts();
    History h;
    FlexGrid bare(kRows + 1, 1);
    int col = 1;
    int edits = 0;
    zarp::bench::compareToFloor(
        state, "click",
        [&] {
            // The user edits the record in the mask and clicks the other column.
            h.control->SetFeld(symbol(0), QStringLiteral("edit %1").arg(++edits));
            col = col == 1 ? 2 : 1;
            const double t = threadCpuNs();
            h.control->gridMouseDown(col);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, gridWork(h.control->grid())};
        },
        [&] {
            const double t = threadCpuNs();
            fillBare(bare, texts);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, gridWork(bare)};
        });
    state.counters["goal_ratio"] = 2;
    // 1 when the last click stored the edit of the record it left.
    const int left = col == 1 ? 2 : 1;
    state.counters["stored"] = h.control->grid().textMatrix(1, left).startsWith(QLatin1String("edit")) ? 1 : 0;
}
BENCHMARK(BM_RatioColumnClickToBareGridFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
