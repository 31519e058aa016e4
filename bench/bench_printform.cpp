// Paginating a dimensions part report on the sample dimensions form against
// a bare QFontMetricsF loop that measures the same cell texts once each, in
// the same run (both warmed and timed in every iteration, so load on a
// shared machine does not skew the ratio; the medians compared). The goal is a ratio of at most 1.5, and the cost
// grows linearly with the lines (2,000 and 20,000).
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <benchmark/benchmark.h>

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
        sheet.set_m_dblZoom(1.0);
        sheet.set_m_bFormLoad(true);
        const QStringList symbols = bench::dimensionSymbols().split(u'^');
        for (int n = 1; n <= lines; ++n) {
            const QStringList values = bench::dimensionLine(n, false).split(u'^');
            std::vector<QString> row;
            for (int16_t k = 0; k < sheet.definition().m_nAnzScrollPos; ++k)
                row.push_back(values.value(symbols.indexOf(sheet.definition().m_aScrollPos.at(size_t(k))->sSym)));
            cellTexts.push_back(std::move(row));
        }
    }
};

/// The floor: every cell text measured once; the lines and cells measured.
bench::Work floorMeasure(const Report& r)
{
    QFont font(r.sheet.view().m_sFont);
    font.setPointSizeF(r.sheet.definition().m_dblScreenSize);
    const QFontMetricsF fm(font);
    double sum = 0;
    bench::Work w;
    for (const auto& row : r.cellTexts) {
        for (const QString& text : row)
            sum += fm.horizontalAdvance(text);
        ++w.lines;
        w.values += qsizetype(row.size());
    }
    benchmark::DoNotOptimize(sum);
    return w;
}

/// The lines pagination placed on a page, and their cells.
bench::Work placedWork(const Report& r)
{
    bench::Work w;
    const model::TeilBericht& tb = *r.zarp->teilBericht(2);
    for (int16_t n = 1; n <= tb.anzmerk(); ++n)
        if (tb.Posi(n) && tb.Posi(n)->Page() > 0) {
            ++w.lines;
            w.values += r.sheet.definition().m_nAnzScrollPos;
        }
    return w;
}

}  // namespace

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the lines placed (measured) and their cells.
static void BM_RatioPaginateToFontMetrics(benchmark::State& state)
{
    Report report(int(state.range(0)));
    bench::compareToFloor(
        state, "paginate",
        [&] {
            const bench::Run r = bench::timed([&] {
                report.sheet.LocFormular(0);
                return bench::Work{};
            });
            return bench::Run{r.ns, placedWork(report)};
        },
        [&] { return bench::timed([&] { return floorMeasure(report); }); });
    state.counters["pages"] = report.sheet.pagination().m_nAnzPage;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RatioPaginateToFontMetrics)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
