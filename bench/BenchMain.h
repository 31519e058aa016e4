#pragma once

#include "bench/Ratio.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/InstallationCopy.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// The installation of a benchmark program while this lives: a private copy
/// of the one it would use, named by ZARP_INSTALL_DIR, so that what the code
/// measured writes into its installation (start log, previous entries,
/// calibration) stays out of the checkout's bundled one.
class PrivateInstallation {
public:
    PrivateInstallation()
    {
        if (!m_dir.isValid())
            qFatal("no folder for the private copy of the installation");
        m_path = m_dir.filePath(QStringLiteral("install"));
        zarp::testing::copyTree(zarp::platform::Installation::root(), m_path);
        settleFolders();
        qputenv("ZARP_INSTALL_DIR", m_path.toLocal8Bit());
    }
    const QString& path() const { return m_path; }

    /// Returns once no folder of the installation changed within the last
    /// seconds: the program writes into its installation as it starts (its
    /// start log), and a user's later work comes well after that.
    void waitUntilSettled() const
    {
        time_t newest = 0;
        const auto note = [&](const QString& folder) {
            struct stat st {};
            if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
                newest = std::max(newest, st.st_mtim.tv_sec);
        };
        QDirIterator it(m_path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            note(it.next());
        note(m_path);
        // The program counts a folder settled two whole seconds after its change.
        while (std::time(nullptr) <= newest + 2)
            ::usleep(100 * 1000);
    }

private:
    // A user's installation was not written a moment ago: the program keeps
    // what it looked up in folders only once they have settled, and a copy
    // made just before the measurement would make every run look again.
    void settleFolders() const
    {
        const timespec past{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {past, past};
        QDirIterator it(m_path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, 0);
        ::utimensat(AT_FDCWD, QFile::encodeName(m_path).constData(), times, 0);
    }

    QTemporaryDir m_dir;
    QString m_path;
};

/// Runs the registered benchmarks inside a Qt application of the given kind
/// (QCoreApplication, QGuiApplication or QApplication) on a private
/// installation; the GUI kinds draw on the offscreen platform unless the
/// caller chose another.
template <class App>
int runBenchmarksIn(int argc, char** argv)
{
    // A plain core application leaves the platform alone: its benchmarks may
    // start programs that should draw where the caller draws.
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    const PrivateInstallation installation;
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// Runs the registered benchmarks on a generated report, unless it was not
/// read as written (`wrong` says what differs): figures measured on a report
/// read in part would say nothing.
inline int runOnWholeReport(const QString& wrong, int argc, char** argv)
{
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "The generated report is not read as written: %s\n", qPrintable(wrong));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
