#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zarp::testing {

/// An "xdg-open" of the test's own, first on PATH while the object lives:
/// notes every file it is asked to open and ends as the desktop's opener
/// does: with exit code 2 for a missing file, else with `exitCode` after
/// printing `complaint` (for example "no method available").
class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitCode = 0, const QByteArray& complaint = {}) : m_path(qgetenv("PATH"))
    {
        const QString script = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(log()) + "'\n"
                    "[ -e \"$1\" ] || { echo \"xdg-open: file '$1' does not exist\" >&2; exit 2; }\n"
                    "echo '" + complaint + "' >&2\nexit " + QByteArray::number(exitCode) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
    }
    ~FakeDesktopOpener() { qputenv("PATH", m_path); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    /// The files it was asked to open, in order.
    QStringList opened() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString log() const { return m_bin.filePath(QStringLiteral("opened.log")); }

    QByteArray m_path;
    QTemporaryDir m_bin;
};

}  // namespace zarp::testing
