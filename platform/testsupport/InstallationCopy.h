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

/// Copies every file below from to the same place below to, writable by
/// the owner (a copy of the sample installation that a test may change).
inline void copyTree(const QString& from, const QString& to)
{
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
