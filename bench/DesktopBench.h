#pragma once
// What the desktop program's benchmarks share: the stores they give the
// program, and the check that a generated report opens whole in it.
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "host/MainWindow.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace zarp::bench {

/// The program's stores in a temporary folder: the registered libraries of
/// this build, its own user store and per-user folder, and a private copy
/// of the sample installation (the program writes logs, attachments and
/// settings into its installation; the checkout's stays as it is).
struct DesktopStores {
    PrivateInstallation installation;
    QTemporaryDir dir;
    std::map<QByteArray, QString> variables;

    DesktopStores()
    {
        QFile::copy(QStringLiteral(ZARP_BINARY_DIR "/machine.reg"), dir.filePath(QStringLiteral("machine.reg")));
        // The program finds its installation through its installation key.
        platform::RegistryStore(dir.filePath(QStringLiteral("machine.reg")))
            .setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"), QStringLiteral("Path"), installation.path());
        variables = {{"ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("machine.reg"))},
                     {"ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg"))},
                     {"ZARP_USER_DIR", dir.filePath(QStringLiteral("state"))},
                     {"ZARP_INSTALL_DIR", installation.path()}};
    }

    /// For the program run in this process.
    void applyHere() const
    {
        for (const auto& [name, value] : variables)
            qputenv(name.constData(), value.toLocal8Bit());
    }
    /// For the program run as a child process.
    void applyTo(QProcessEnvironment& env) const
    {
        for (const auto& [name, value] : variables)
            env.insert(QString::fromLatin1(name), value);
    }
};

/// Where the dimensions part report that the report control shows differs
/// from the lines writeDimensionsReportFile wrote: empty when every one of
/// the lines holds every value written. A line read in another column
/// order than it was written in keeps mostly empty columns, and what is
/// measured on it is not what a user's report costs. Names carrying a
/// tolerance symbol are shown in their marker form and are not compared.
inline QString openedAsWritten(com::ComObject& control, int lines, bool filled)
{
    const QStringList symbols = dimensionSymbols().split(u'^', Qt::SkipEmptyParts);
    auto shown = [&](int n) {
        return control.invoke(u"get_merkmal_wert", com::MemberKind::Method, {vb::Variant(int16_t(2)), vb::Variant(int16_t(n))}).toString();
    };
    for (int n = 1; n <= lines; ++n) {
        const QStringList opened = shown(n).split(u'^');
        const QHash<QString, QString> written = dimensionValues(n, true, filled);
        for (qsizetype k = 0; k < symbols.size(); ++k) {
            const QString value = written.value(symbols.at(k));
            if (!value.contains(u'~') && opened.value(k) != value)
                return QStringLiteral("line %1, column %2: \"%3\" written, \"%4\" opened").arg(n).arg(symbols.at(k), value, opened.value(k));
        }
    }
    return {};
}

/// Opens report in a main window of this process (stores already applied)
/// and checks it with openedAsWritten: empty when it opened whole, else
/// what is wrong.
inline QString opensWholeInDesktop(const QString& report, int lines, bool filled)
{
    host::MainWindow w;
    w.Form_Load(report);
    QApplication::processEvents();
    if (!w.docOpen() || !w.reportControl())
        return QStringLiteral("%1 did not open").arg(report);
    const QString difference = openedAsWritten(*w.reportControl(), lines, filled);
    return difference.isEmpty() ? QString() : report + QStringLiteral(": ") + difference;
}

}  // namespace zarp::bench
