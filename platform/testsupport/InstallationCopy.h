#pragma once
// Private copies of the sample installation for tests and benchmarks: what
// the programs write into their installation (logs, attachments, stored
// settings) lands in the copy, never in the checkout.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zarp::testing {

/// Copies every folder and file below from to the same place below to, writable by
/// the owner (a copy of the sample installation that a test may change).
inline void copyTree(const QString& from, const QString& to)
{
    // Every folder, the empty ones too: a copy without them is an
    // installation the program first has to complete.
    QDir().mkpath(to);
    QDirIterator folders(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QDir().mkpath(to + folders.next().mid(from.size()));
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

}  // namespace zarp::testing
