#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"';
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            *os << "\\x" << std::hex << int(c.unicode()) << std::dec;
        else
            *os << QString(c).toStdString();
    }
    *os << '"';
}

namespace office_test {

inline QString fixture(const char* name)
{
    return QStringLiteral(OFFICE_FIXTURES "/") + QString::fromUtf8(name);
}

/// Every entry of a zip file with its unpacked bytes.
inline QMap<QString, QByteArray> zipEntries(const QString& path)
{
    QMap<QString, QByteArray> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        entries.insert(zip.getCurrentFileName(), f.readAll());
    }
    return entries;
}

/// Debian's python with openpyxl, or "" (the checks through it are skipped).
inline QString pythonWithOpenpyxl()
{
    static const QString found = [] {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                   ? QStringLiteral("/usr/bin/python3") : QString();
    }();
    return found;
}

/// Runs a python script with arguments; its standard output (UTF-8).
inline QString runPython(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(pythonWithOpenpyxl(), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace office_test
