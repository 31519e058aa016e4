#include "statsample/CBoundaries.h"
#include "statsample/CClassedSample.h"
#include "statsample/CClassification.h"
#include "statsample/COrderedSample.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace zarp::statsample;
using zarp::com::Args;
using zarp::com::MemberKind;
using zarp::vb::Variant;
using zarp::vb::VariantArray;

namespace {

constexpr int kMillion = 1000000;

// Normally distributed measurements around a nominal value, with ties from
// the 1 µm resolution of the gauge.
VariantArray measurements(int n, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> dist(25.0, 0.05);
    VariantArray a(0, n - 1);
    for (int i = 0; i < n; ++i)
        a[i] = Variant(std::round(dist(rng) * 1000) / 1000);
    return a;
}

std::shared_ptr<COrderedSample> filledSample(int n)
{
    auto s = std::make_shared<COrderedSample>();
    s->Insert(Variant(measurements(n)));
    return s;
}

}  // namespace

// One array of 10^6 values: the new entries are sorted once and merged.
static void BM_OrderedSampleInsertArray(benchmark::State& state)
{
    const Variant values(measurements(int(state.range(0))));
    for (auto _ : state) {
        COrderedSample s;
        s.Insert(values);
        benchmark::DoNotOptimize(s.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderedSampleInsertArray)->Arg(kMillion)->Unit(benchmark::kMillisecond);

// Single values appended to a sample of 10^6 (it grows by the iterations,
// a few per cent): a binary search plus moving the index entries behind
// the insertion point.
static void BM_OrderedSampleAppendOne(benchmark::State& state)
{
    auto s = filledSample(int(state.range(0)));
    std::mt19937 rng(2);
    std::normal_distribution<double> dist(25.0, 0.05);
    for (auto _ : state)
        s->Insert(Variant(dist(rng)));
}
BENCHMARK(BM_OrderedSampleAppendOne)->Arg(kMillion)->Unit(benchmark::kMicrosecond);

// Building a sample value by value, as the entry window does.
static void BM_OrderedSampleBuildByInserts(benchmark::State& state)
{
    const VariantArray values = measurements(int(state.range(0)));
    for (auto _ : state) {
        COrderedSample s;
        for (const Variant& v : values.values())
            s.Insert(v);
        benchmark::DoNotOptimize(s.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderedSampleBuildByInserts)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

static void BM_OrderedSampleMeanAndStdDev(benchmark::State& state)
{
    auto s = filledSample(kMillion);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->Mean());
        benchmark::DoNotOptimize(s->StdDev());
    }
}
BENCHMARK(BM_OrderedSampleMeanAndStdDev);

static void BM_OrderedSampleOrderStatisticAndTie(benchmark::State& state)
{
    auto s = filledSample(kMillion);
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->OrderStatistic(i));
        benchmark::DoNotOptimize(s->Tie(i));
        i = (i + 7919) % kMillion;
    }
}
BENCHMARK(BM_OrderedSampleOrderStatisticAndTie);

static void BM_OrderedSampleDistribution(benchmark::State& state)
{
    auto s = filledSample(kMillion);
    std::mt19937 rng(4);
    std::normal_distribution<double> dist(25.0, 0.05);
    std::vector<double> quantiles(4096);
    for (double& q : quantiles)
        q = dist(rng);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->Distribution(quantiles[i++ & 4095]));
}
BENCHMARK(BM_OrderedSampleDistribution);

// Late binding after the first lookup: by name (case-insensitive hash) and by id.
static void BM_LateBoundCallByName(benchmark::State& state)
{
    auto s = filledSample(1000);
    const QString name = QStringLiteral("distribution");
    Args args{Variant(25.0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(s->invoke(name, MemberKind::PropertyGet, args));
}
BENCHMARK(BM_LateBoundCallByName);

static void BM_LateBoundCallById(benchmark::State& state)
{
    auto s = filledSample(1000);
    Args args{Variant(25.0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(s->invokeById(2, MemberKind::PropertyGet, args));
}
BENCHMARK(BM_LateBoundCallById);

namespace {
struct Classed {
    std::shared_ptr<COrderedSample> sample;
    std::shared_ptr<CBoundaries> bounds = std::make_shared<CBoundaries>();
    std::shared_ptr<CClassification> classification = std::make_shared<CClassification>();
    std::shared_ptr<CClassedSample> classed = std::make_shared<CClassedSample>();

    Classed(int n, int classes) : sample(filledSample(n))
    {
        VariantArray b(0, classes);
        for (int i = 0; i <= classes; ++i)
            b[i] = Variant(24.5 + i * 1.0 / classes);  // whole measurements land on boundaries
        bounds->letValue(Variant::missing(), Variant(b));
        classification->setBoundaries(bounds);
        classification->letClassifying(1);
        classed->setClassification(classification);
        classed->setOrderedSample(sample);
    }
};
}  // namespace

// One recount of 10^6 values into 20 classes: per class a binary search and
// the run of equal values, no pass over the sample.
static void BM_ClassedSampleRecount(benchmark::State& state)
{
    Classed c(kMillion, 20);
    for (auto _ : state)
        c.classed->Recompute();
}
BENCHMARK(BM_ClassedSampleRecount)->Unit(benchmark::kMicrosecond);

// An insertion into a sample of 10^6 with its classed sample recounting.
static void BM_ClassedSampleInsertOne(benchmark::State& state)
{
    Classed c(kMillion, 20);
    std::mt19937 rng(3);
    std::normal_distribution<double> dist(25.0, 0.05);
    for (auto _ : state)
        c.sample->Insert(Variant(std::round(dist(rng) * 1000) / 1000));
}
BENCHMARK(BM_ClassedSampleInsertOne)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
