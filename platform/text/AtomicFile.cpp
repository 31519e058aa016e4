#include "platform/text/AtomicFile.h"

#include "platform/text/FilePass.h"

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

AtomicFile::Writer::Writer(const QString& path, FileAccess access) : m_path(path), m_access(access)
{
    // The file and its folder change from here on.
    FilePass::forget();
    const QFileInfo target(path);
    if (target.isDir()) {
        fail(QStringLiteral("%1 is a folder").arg(path));
        return;
    }
    m_dir = target.absolutePath();
    if (!QDir(m_dir).exists()) {
        fail(QStringLiteral("folder %1 does not exist").arg(m_dir));
        return;
    }

    removeLeftovers(m_dir);

    m_to = QFile::encodeName(target.absoluteFilePath());
    struct stat old {};
    m_replacing = ::stat(m_to.constData(), &old) == 0;
    m_oldMode = old.st_mode;
    m_oldGid = old.st_gid;
    // While it is written the temporary file is no more open than the
    // result will be: a new data file takes the umask at once, anything
    // else starts user-only and gets its mode before the rename.
    const mode_t createMode = access == FileAccess::Data && !m_replacing ? 0666 : 0600;

    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_from = QFile::encodeName(temporaryPath(target.absoluteFilePath(), ::getpid()));
        m_fd = ::open(m_from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        m_from.clear();
        fail(QStringLiteral("cannot create a temporary file in %1: %2").arg(m_dir, errnoText(err)));
    }
}

AtomicFile::Writer::~Writer() { abandon(); }

bool AtomicFile::Writer::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    abandon();
    return false;
}

void AtomicFile::Writer::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_from.isEmpty()) {
        ::unlink(m_from.constData());
        m_from.clear();
    }
    m_done = true;
}

bool AtomicFile::Writer::append(QByteArrayView bytes)
{
    if (!ok())
        return false;
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("cannot write %1: %2").arg(m_path, errnoText(errno)));
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::Writer::commit()
{
    if (!ok())
        return false;
    if (::fsync(m_fd) != 0)
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, errnoText(errno)));
    // Failing to set the mode leaves the file user-only: safe, so not an error.
    if (m_access == FileAccess::Private) {
        if (::fchmod(m_fd, 0600) != 0)
            qWarning("cannot make %s user-only: %s", qPrintable(m_path), std::strerror(errno));
    } else if (m_replacing) {
        // Keep the group where we may (a shared folder's group), then the mode.
        if (m_oldGid != ::getegid() && ::fchown(m_fd, uid_t(-1), m_oldGid) != 0) {
            // not a member of that group: the file gets ours
        }
        if (::fchmod(m_fd, m_oldMode & 0777) != 0)
            qWarning("cannot keep the mode of %s: %s", qPrintable(m_path), std::strerror(errno));
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return fail(QStringLiteral("cannot write %1: %2").arg(m_path, errnoText(errno)));

    if (g_rename(m_from.constData(), m_to.constData()) != 0) {
        const int err = errno;
        return fail(QStringLiteral("cannot replace %1: %2").arg(m_path, errnoText(err)));
    }
    m_from.clear();  // it is the target now
    m_done = true;
    FilePass::forget();

    // The rename lives in the folder: flush it too, or a power loss can
    // bring back the old name (or none).
    const int dirFd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (g_folderSync(dirFd) != 0 && errno != EINVAL)
            qWarning("cannot flush the folder %s: %s", qPrintable(m_dir), std::strerror(errno));
        ::close(dirFd);
    }
    return true;
}

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* error, FileAccess access)
{
    Writer writer(path, access);
    if (writer.append(data) && writer.commit())
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

}  // namespace zarp::platform
