#pragma once
// How every benchmark that gives a ratio against its floor measures it:
// both sides warmed before any run is timed, both timed in this thread's
// CPU time in every iteration (in turns first, so neither always runs on
// the other's caches), the same statistic taken of both (the median, named
// in the counters and the label), and the ratio only of like work: each
// side counts what it did (lines and values) and the benchmark fails when
// the counts differ.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

/// The calling thread's CPU time in nanoseconds: on a shared machine it
/// leaves out the time other processes held the core.
inline double threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

namespace zarp::bench {

/// What one run of a side did, counted by that side: a ratio compares only
/// runs that did the same.
struct Work {
    long long lines = 0;
    long long values = 0;
    bool operator==(const Work&) const = default;
};

/// One timed run of a side: its CPU time and its work.
struct Run {
    double ns = 0;
    Work work;
};

/// Runs work (returning its Work) in this thread's CPU time.
template <class F>
Run timed(F&& work)
{
    const double t = threadCpuNs();
    const Work w = std::forward<F>(work)();
    return {threadCpuNs() - t, w};
}

/// The median of the values (the mean of the middle two of an even count).
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

/// One side's Run: a side either times itself (returns a Run, for work it
/// must prepare or count outside the timed part) or returns its Work and
/// is timed whole.
template <class Side>
Run runSide(Side& side)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Side&>, Run>)
        return side();
    else
        return timed(side);
}

/// The medians of a comparison, for counters of a benchmark's own.
struct Medians {
    double oursNs = 0;
    double floorNs = 0;
    Work work;
    double ratio() const { return floorNs > 0 ? oursNs / floorNs : 0; }
};

/// Compares ours against floor in every iteration of state: each side run
/// `warmups` times untimed first, then both timed in every iteration, in
/// turns first. Sets the counters <ours>_median_ms, floor_median_ms,
/// ratio_of_medians, lines and values, the label naming the statistic, and
/// fails the benchmark when a run of either side did other work than the
/// first run of the floor. Returns the medians.
template <class Ours, class Floor>
Medians compareToFloor(benchmark::State& state, const std::string& ours, Ours&& oursSide, Floor&& floorSide, int warmups = 1)
{
    Medians m;
    std::vector<double> oursNs, floorNs;
    bool first = true;
    std::string wrong;
    auto check = [&](const Run& r, const char* side) {
        if (first) {
            m.work = r.work;
            first = false;
        } else if (!(r.work == m.work) && wrong.empty()) {
            char text[200];
            std::snprintf(text, sizeof text, "%s did other work than the floor: %lld lines, %lld values against %lld, %lld", side,
                          r.work.lines, r.work.values, m.work.lines, m.work.values);
            wrong = text;
        }
        return r;
    };
    for (int i = 0; i < warmups; ++i) {
        check(runSide(floorSide), "the floor");
        check(runSide(oursSide), ours.c_str());
    }
    bool floorFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == floorFirst)
                floorNs.push_back(check(runSide(floorSide), "the floor").ns);
            else
                oursNs.push_back(check(runSide(oursSide), ours.c_str()).ns);
        }
        floorFirst = !floorFirst;
        state.SetIterationTime(oursNs.back() / 1e9);
    }
    m.oursNs = median(oursNs);
    m.floorNs = median(floorNs);
    state.counters[ours + "_median_ms"] = m.oursNs / 1e6;
    state.counters["floor_median_ms"] = m.floorNs / 1e6;
    state.counters["ratio_of_medians"] = m.ratio();
    state.counters["lines"] = double(m.work.lines);
    state.counters["values"] = double(m.work.values);
    state.SetLabel("medians of " + std::to_string(oursNs.size()) + " runs a side, " + std::to_string(warmups) + " warm-up");
    if (!wrong.empty())
        state.SkipWithError(wrong.c_str());
    return m;
}

}  // namespace zarp::bench
