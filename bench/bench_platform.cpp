#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <benchmark/benchmark.h>

using namespace zarp::vb;

static void BM_Val(benchmark::State& state)
{
    const QString s = QStringLiteral("  12.5e3 mm");
    for (auto _ : state)
        benchmark::DoNotOptimize(Val(s));
}
BENCHMARK(BM_Val);

// Appending keyed items must stay linear overall.
static void BM_CollectionAddKeyed(benchmark::State& state)
{
    for (auto _ : state) {
        Collection c;
        for (int i = 0; i < state.range(0); ++i)
            c.add(Variant(int32_t(i)), QString::number(i));
        benchmark::DoNotOptimize(c.count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectionAddKeyed)->Range(1 << 8, 1 << 14)->Complexity();

BENCHMARK_MAIN();
