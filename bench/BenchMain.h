#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <ctime>
#include <type_traits>

/// The calling thread's CPU time in nanoseconds: on a shared machine it
/// leaves out the time other processes held the core.
inline double threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

/// Runs the registered benchmarks inside a Qt application of the given kind
/// (QCoreApplication, QGuiApplication or QApplication); the GUI kinds draw
/// on the offscreen platform unless the caller chose another.
template <class App>
int runBenchmarksIn(int argc, char** argv)
{
    // A plain core application leaves the platform alone: its benchmarks may
    // start programs that should draw where the caller draws.
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
