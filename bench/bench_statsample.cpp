#include "bench/Ratio.h"
#include "statsample/CBoundaries.h"
#include "statsample/CClassedSample.h"
#include "statsample/CClassification.h"
#include "statsample/COrderedSample.h"
#include "statsample/LargeVector.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zarp::statsample;
using zarp::com::Args;
using zarp::com::MemberKind;
using zarp::vb::Variant;
using zarp::vb::VariantArray;

namespace {

constexpr int kMillion = 1000000;

// The same measurements as plain numbers; unrounded (no ties) on request.
std::vector<double> measuredNumbers(int n, unsigned seed = 1, bool rounded = true)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> dist(25.0, 0.05);
    std::vector<double> v(size_t(n), 0.0);
    for (double& x : v)
        x = rounded ? std::round(dist(rng) * 1000) / 1000 : dist(rng);
    return v;
}

// The ranks of the percentiles 1..99 read after the moments.
constexpr int kQuantiles = 99;
int32_t quantileRank(int q, size_t n) { return int32_t(double(q) / 100 * double(n - 1)); }

// The floor: a copy of the numbers sorted with std::sort, one pass for sum
// and sum of squares, and the percentiles read from the sorted copy. The
// copy gets the same huge-page advice as the sample's arrays, so that the
// ratio compares the work rather than the page faults.
/// What a statistics run gives: its result, and its work (the statistics
/// read and the numbers they were read from).
struct Statistics {
    double value = 0;
    zarp::bench::Work work;
};

Statistics floorStatistics(const std::vector<double>& numbers)
{
    std::vector<double> sorted;
    reserveLarge(sorted, numbers.size());
    sorted.assign(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    double sum = 0, squares = 0;
    for (const double x : numbers) {
        sum += x;
        squares += x * x;
    }
    const double n = double(numbers.size());
    const double mean = sum / n;
    double result = mean + std::sqrt((squares - sum * mean) / (n - 1));
    for (int q = 1; q <= kQuantiles; ++q)
        result += sorted[size_t(quantileRank(q, sorted.size()))];
    return {result, {kQuantiles + 2, qsizetype(sorted.size())}};
}

// The same through a new sample: the numbers inserted in one call, mean,
// standard deviation and the percentiles by order statistic.
Statistics sampleStatistics(const std::vector<double>& numbers)
{
    COrderedSample s;
    s.insert(numbers);
    double result = s.Mean() + s.StdDev();
    for (int q = 1; q <= kQuantiles; ++q)
        result += s.OrderStatistic(quantileRank(q, numbers.size()));
    return {result, {kQuantiles + 2, s.Count()}};
}

/// A side that runs statistics on the numbers, timed whole.
auto statisticsSide(Statistics (*statistics)(const std::vector<double>&), const std::vector<double>& numbers)
{
    return [statistics, &numbers] {
        return zarp::bench::timed([&] {
            const Statistics r = statistics(numbers);
            benchmark::DoNotOptimize(r.value);
            return r.work;
        });
    };
}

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

// The array path against its floor, both warmed and timed in every
// iteration (in turns first) in this thread's CPU time, so that the ratio is
// not skewed by load drifting on a shared machine; the medians compared.
// Every run allocates afresh in both, as a cold start does. Second
// argument 1: values to 1 µm (many ties), 0: unrounded.
static void BM_OrderedSampleStatisticsVsSortFloor(benchmark::State& state)
{
    const std::vector<double> numbers = measuredNumbers(int(state.range(0)), 1, state.range(1) != 0);
    zarp::bench::compareToFloor(state, "sample", statisticsSide(sampleStatistics, numbers), statisticsSide(floorStatistics, numbers));
}
BENCHMARK(BM_OrderedSampleStatisticsVsSortFloor)
    ->ArgsProduct({{kMillion, 10 * kMillion}, {1, 0}})
    ->ArgNames({"n", "rounded"})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The peer: numpy computing the same statistics from the same numbers
// (np.sort, mean, std and the percentiles read from the sorted copy), in a
// python3 process started for each iteration that times its own work in
// its thread's CPU time, so that neither the start of the interpreter nor
// reading the numbers counts. In turns with the sample, as above (numpy is
// warmed in its process by a first sort of the same numbers). Skipped where
// numpy is missing.
class NumpyPeer {
public:
    explicit NumpyPeer(const std::vector<double>& numbers)
    {
        QFile data(m_dir.filePath(QStringLiteral("numbers.f64")));
        data.open(QIODevice::WriteOnly);
        data.write(reinterpret_cast<const char*>(numbers.data()), qint64(numbers.size() * sizeof(double)));
        QFile script(m_dir.filePath(QStringLiteral("peer.py")));
        script.open(QIODevice::WriteOnly);
        script.write("import sys, time\n"
                     "import numpy as np\n"
                     "a = np.fromfile(sys.argv[1], dtype=np.float64)\n"
                     "n = len(a)\n"
                     "ranks = np.array([int(q / 100 * (n - 1)) for q in range(1, 100)])\n"
                     "np.sort(a)\n"
                     "t = time.thread_time_ns()\n"
                     "s = np.sort(a)\n"
                     "r = a.mean() + a.std(ddof=1) + s[ranks].sum()\n"
                     "print(time.thread_time_ns() - t, r, len(s))\n");
        // The system's interpreter, which the python3-numpy package serves.
        m_command = "/usr/bin/python3 '" + script.fileName().toStdString() + "' '" + data.fileName().toStdString() + "' 2>/dev/null";
    }

    /// One run (its CPU time negative without numpy): the statistics read
    /// and the numbers numpy sorted.
    zarp::bench::Run run() const
    {
        FILE* out = popen(m_command.c_str(), "r");
        if (!out)
            return {-1, {}};
        double ns = -1, result = 0;
        long long n = 0;
        if (std::fscanf(out, "%lf %lf %lld", &ns, &result, &n) != 3)
            ns = -1;
        return {pclose(out) == 0 ? ns : -1, {kQuantiles + 2, n}};
    }

private:
    QTemporaryDir m_dir;
    std::string m_command;
};

static void BM_OrderedSampleStatisticsVsNumpy(benchmark::State& state)
{
    const std::vector<double> numbers = measuredNumbers(int(state.range(0)), 1, state.range(1) != 0);
    const NumpyPeer peer(numbers);
    if (peer.run().ns < 0) {
        state.SkipWithError("/usr/bin/python3 with numpy (python3-numpy) is not installed");
        return;
    }
    // numpy is the floor here: the peer the sample is measured against.
    zarp::bench::compareToFloor(state, "sample", statisticsSide(sampleStatistics, numbers), [&] { return peer.run(); });
}
BENCHMARK(BM_OrderedSampleStatisticsVsNumpy)
    ->ArgsProduct({{kMillion}, {1, 0}})
    ->ArgNames({"n", "rounded"})
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// 10^5 single inserts as the entry window makes them (a Variant each, one
// event each), then the same statistics; the floor appends the numbers to
// a vector one by one and sorts once.
static void BM_OrderedSampleSingleInsertsVsSortFloor(benchmark::State& state)
{
    const std::vector<double> numbers = measuredNumbers(int(state.range(0)));
    zarp::bench::compareToFloor(
        state, "sample",
        [&] {
            return zarp::bench::timed([&] {
                COrderedSample s;
                for (const double x : numbers)
                    s.Insert(Variant(x));
                double result = s.Mean() + s.StdDev();
                for (int q = 1; q <= kQuantiles; ++q)
                    result += s.OrderStatistic(quantileRank(q, numbers.size()));
                benchmark::DoNotOptimize(result);
                return zarp::bench::Work{kQuantiles + 2, s.Count()};
            });
        },
        [&] {
            return zarp::bench::timed([&] {
                std::vector<double> grown;
                for (const double x : numbers)
                    grown.push_back(x);
                const Statistics r = floorStatistics(grown);
                benchmark::DoNotOptimize(r.value);
                return r.work;
            });
        });
}
BENCHMARK(BM_OrderedSampleSingleInsertsVsSortFloor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// Single values appended to a sample of 10^6 (it grows by the iterations,
// a few per cent): a binary search plus moving the entries behind the
// insertion point in the short run of recent appends, and now and then a
// merge of that run into the main one.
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
