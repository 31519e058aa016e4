/*
 * Times the report model in memory: adding lines to a TeilBericht, reading a column back, forming
 * the print value of a measured cell, and looking up cover values in a Zarp. The TeilBericht
 * benchmarks share one synthetic line, which fill repeats. Where the size varies it goes to
 * SetComplexityN, so that the library can fit the growth.
 */
#include "common/CommonState.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zarp;
using namespace zarp::model;

namespace {

const QString kSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^format^ist1^eh^mass^ok^");

// One line with many samples, as large reports carry them.
QString lineData(int n)
{
    QStringList samples;
    for (int i = 0; i < 50; ++i)
        samples << QString::number(9.9 + (i % 7) * 0.04, 'f', 3);
    // The fields follow kSymbols one for one: the two carets after the samples leave eh empty, so
    // that mm falls under mass and i.O. under ok.
    return QString::number(n) + QStringLiteral("^Bohrung^10^+0.1^-0.1^#wert #xq^") + samples.join(u';') +
           QStringLiteral("^^mm^i.O.^");
}

void fill(TeilBericht& tb, int lines)
{
    tb.setSymbols(kSymbols);
    // Built once, so its formatting is not repeated per line; the pos field therefore reads 0
    // throughout.
    const QString data = lineData(0);
    for (int n = 1; n <= lines; ++n)
        tb.AddMerkStr(static_cast<int16_t>(n), data);
}

}  // namespace

// Adding lines must stay linear in their number.
static void BM_AddMerkStr(benchmark::State& state)
{
    for (auto _ : state) {
        TeilBericht tb;
        fill(tb, int(state.range(0)));
        benchmark::DoNotOptimize(tb.anzmerk());
    }
    state.SetComplexityN(state.range(0));
}
// Runs 256, 512, 4096 and 16384 lines; line numbers are int16_t and end at 32767.
BENCHMARK(BM_AddMerkStr)->Range(1 << 8, 1 << 14)->Complexity();

// Reading one column of every line: linear in the number of lines.
static void BM_GetSymStringAllLines(benchmark::State& state)
{
    TeilBericht tb;
    fill(tb, int(state.range(0)));
    for (auto _ : state) {
        for (int16_t n = 1; n <= tb.anzmerk(); ++n)
            benchmark::DoNotOptimize(tb.GetSymString(n, QStringLiteral("ok")));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetSymStringAllLines)->Range(1 << 8, 1 << 14)->Complexity();

// The print value of a measured-value cell with 50 samples.
static void BM_GetSymValueMeasured(benchmark::State& state)
{
    // Set before the timed loop; nothing here resets either setting afterwards.
    common::commonState().StdFormat = QStringLiteral("0.0000");
    foundation::lib<foundation::ValueFormat>().WertNachkomma = 3;
    TeilBericht tb;
    fill(tb, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(tb.GetSymValue(5, QStringLiteral("ist1"), QString()));
}
BENCHMARK(BM_GetSymValueMeasured);

// Cover values by symbol on a cover sheet of many symbols.
static void BM_VariSym(benchmark::State& state)
{
    auto symbols = std::make_shared<common::csvSep>();
    QStringList syms;
    QStringList values;
    for (int i = 0; i < state.range(0); ++i) {
        syms << QStringLiteral("feld%1").arg(i);
        values << QString::number(i);
    }
    symbols->setQuellstring(syms.join(u'^') + u'^');
    Zarp zarp;
    zarp.csvSym(symbols);
    zarp.setDataString(values.join(u'^') + u'^');
    // One iteration looks up each symbol once, so a constant-time lookup shows as O(N), a scan of
    // the symbols as O(N^2).
    for (auto _ : state)
        for (const QString& s : syms)
            benchmark::DoNotOptimize(zarp.VariSym(s));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VariSym)->Range(1 << 6, 1 << 12)->Complexity();

BENCHMARK_MAIN();
