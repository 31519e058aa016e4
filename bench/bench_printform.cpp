// Paginating a dimensions part report on the sample dimensions form against
// a bare QFontMetricsF loop that measures the same cell texts once each, in
// the same run (both timed in every iteration, so load on a shared machine
// does not skew the ratio). The goal is a ratio of at most 1.5, and the cost
// grows linearly with the lines (2,000 and 20,000).
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <memory>
#include <vector>

using namespace zarp;

namespace {

struct Report {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet{zarp::platform::Prompter::installed()};
    std::vector<std::vector<QString>> cellTexts;  // per line, per grid column: what the floor measures

    explicit Report(int lines)
    {
        bench::loadDimensionsSheet(zarp, sheet, lines, false, true);
        sheet.m_dblZoom = 1.0;
        sheet.set_m_bFormLoad(true);
        const QStringList symbols = bench::dimensionSymbols().split(u'^');
        for (int n = 1; n <= lines; ++n) {
            const QStringList values = bench::dimensionLine(n, false).split(u'^');
            std::vector<QString> row;
            for (int16_t k = 0; k < sheet.m_nAnzScrollPos; ++k)
                row.push_back(values.value(symbols.indexOf(sheet.m_aScrollPos.at(size_t(k))->sSym)));
            cellTexts.push_back(std::move(row));
        }
    }
};

double floorMeasure(const Report& r)
{
    QFont font(r.sheet.m_sFont);
    font.setPointSizeF(r.sheet.m_dblScreenSize);
    const QFontMetricsF fm(font);
    double sum = 0;
    for (const auto& row : r.cellTexts)
        for (const QString& text : row)
            sum += fm.horizontalAdvance(text);
    return sum;
}

}  // namespace

static void BM_RatioPaginateToFontMetrics(benchmark::State& state)
{
    Report report(int(state.range(0)));
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        report.sheet.LocFormular(0);
        oursNs += double(t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(floorMeasure(report));
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["pages"] = report.sheet.m_nAnzPage;
    state.counters["paginate_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RatioPaginateToFontMetrics)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
