#include "platform/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace zarp::platform {

namespace {
AtomicFile::RenameFunction g_rename = &::rename;
}

void AtomicFile::setRenameFunctionForTesting(RenameFunction fn) { g_rename = fn ? fn : &::rename; }

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));
    const QString dir = target.absolutePath();
    if (!QDir(dir).exists())
        return fail(QStringLiteral("folder %1 does not exist").arg(dir));

    QTemporaryFile tmp(dir + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        return fail(QStringLiteral("cannot create a temporary file in %1: %2").arg(dir, tmp.errorString()));
    if (tmp.write(data) != data.size() || !tmp.flush())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, tmp.errorString()));
    if (::fsync(tmp.handle()) != 0)
        return fail(QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // A replaced file keeps its permissions; a new one stays user-only (the
    // temporary file's 0600).
    if (target.exists())
        tmp.setPermissions(QFile(path).permissions());
    tmp.close();

    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (g_rename(from.constData(), to.constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        return fail(QStringLiteral("cannot replace %1: %2").arg(path, why));
    }
    tmp.setAutoRemove(false);  // it has become the target
    return true;
}

}  // namespace zarp::platform
