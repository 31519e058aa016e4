#include "platform/text/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarp::platform {

namespace {

AtomicFile::RenameFunction g_rename = &::rename;
AtomicFile::FolderSyncFunction g_folderSync = &::fsync;

const QLatin1StringView kMarker(".zarp-tmp.");

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The host part of the temporary names: letters, digits and "-" only, so
// that the name splits back unambiguously.
QString hostTag(const QString& host)
{
    QString tag = host.left(40);
    for (QChar& c : tag)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-')
            c = u'-';
    return tag.isEmpty() ? QStringLiteral("host") : tag;
}

const QString& thisHost()
{
    static const QString tag = hostTag(QSysInfo::machineHostName());
    return tag;
}

QString randomPart()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s(6, Qt::Uninitialized);
    for (QChar& c : s)
        c = QLatin1Char(kChars[QRandomGenerator::global()->bounded(36)]);
    return s;
}

// The target's name shortened so that the whole temporary name stays well
// inside the file system's 255 bytes.
QString namePart(const QString& fileName)
{
    QString n = fileName;
    while (QFile::encodeName(n).size() > 120)
        n.chop(1);
    return n;
}

bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    // Signal 0 only asks; EPERM means it exists under another user.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

void AtomicFile::setRenameFunctionForTesting(RenameFunction fn) { g_rename = fn ? fn : &::rename; }
void AtomicFile::setFolderSyncFunctionForTesting(FolderSyncFunction fn) { g_folderSync = fn ? fn : &::fsync; }

QString AtomicFile::temporaryPath(const QString& target, qint64 pid, const QString& host)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + namePart(info.fileName()) + kMarker
        + (host.isEmpty() ? thisHost() : hostTag(host)) + u'.' + QString::number(pid) + u'.' + randomPart();
}

int AtomicFile::removeLeftovers(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\..*\.zarp-tmp\.([A-Za-z0-9-]+)\.([0-9]{1,10})\.[a-z0-9]{6}$)"));
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*") + kMarker + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        const bool old = now - qint64(st.st_mtime) > qint64(kLeftoverAgeMinutes) * 60;
        // Another host's pid says nothing here; our own pid may be another
        // thread writing right now.
        const bool dead = m.captured(1) == thisHost() && pid != qint64(::getpid()) && processIsGone(pid);
        if ((old || dead) && ::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* error, FileAccess access)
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

    removeLeftovers(dir);

    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    struct stat old {};
    const bool replacing = ::stat(to.constData(), &old) == 0;
    // While it is written the temporary file is no more open than the
    // result will be: a new data file takes the umask at once, anything
    // else starts user-only and gets its mode before the rename.
    const mode_t createMode = access == FileAccess::Data && !replacing ? 0666 : 0600;

    QByteArray from;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        from = QFile::encodeName(temporaryPath(target.absoluteFilePath(), ::getpid()));
        fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(QStringLiteral("cannot create a temporary file in %1: %2").arg(dir, errnoText(errno)));
    auto abandon = [&](const QString& why) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(from.constData());
        return fail(why);
    };

    if (!writeAll(fd, data) || ::fsync(fd) != 0)
        return abandon(QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno)));
    // Failing to set the mode leaves the file user-only: safe, so not an error.
    if (access == FileAccess::Private) {
        if (::fchmod(fd, 0600) != 0)
            qWarning("cannot make %s user-only: %s", qPrintable(path), std::strerror(errno));
    } else if (replacing) {
        // Keep the group where we may (a shared folder's group), then the mode.
        if (old.st_gid != ::getegid() && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // not a member of that group: the file gets ours
        }
        if (::fchmod(fd, old.st_mode & 0777) != 0)
            qWarning("cannot keep the mode of %s: %s", qPrintable(path), std::strerror(errno));
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno)));

    if (g_rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        return abandon(QStringLiteral("cannot replace %1: %2").arg(path, errnoText(err)));
    }

    // The rename lives in the folder: flush it too, or a power loss can
    // bring back the old name (or none).
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (g_folderSync(dirFd) != 0 && errno != EINVAL)
            qWarning("cannot flush the folder %s: %s", qPrintable(dir), std::strerror(errno));
        ::close(dirFd);
    }
    return true;
}

}  // namespace zarp::platform
