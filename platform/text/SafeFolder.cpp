/*
 * Creates, inspects and deletes folders and files with POSIX calls that look at a link itself
 * rather than at its target. makePrivate and claimPrivateFile judge and change one open
 * descriptor, so the object checked is the object whose mode is narrowed; removeTree hands over to
 * the recursive removeAt. Failures come back as return values.
 */
#include "platform/text/SafeFolder.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarp::platform::SafeFolder {

namespace {

// Cleaning drops a final slash, which matters for links: lstat or open on "work/" would follow a
// link named work, even with O_NOFOLLOW.
QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(path));
}

// Removes name inside the folder dirFd. Folders are opened without
// following a link, so that a link swapped in while we work is unlinked
// instead of entered.
bool removeAt(int dirFd, const char* name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
        return false;
    }
    // Once this succeeds dir owns fd and closedir closes it; fd is closed by hand just when it
    // fails.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names first, removals after: a folder changing under readdir may skip entries.
    QByteArrayList names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names << n;
    }
    // removeAt stands left of &&, so one entry that cannot be removed does not keep the rest from
    // being tried.
    bool ok = true;
    for (const QByteArray& n : std::as_const(names))
        ok = removeAt(::dirfd(dir), n.constData()) && ok;
    ::closedir(dir);
    return ok && (::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

bool makePrivate(const QString& folder)
{
    const QByteArray path = nativeName(folder);
    if (path.isEmpty() || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Mode 0755 gives 055 here and is set to 0700; 0700 gives 0 and is left alone.
    if (ok && (st.st_mode & 077))
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool removeTree(const QString& folder)
{
    const QByteArray path = nativeName(folder);
    // Cleaning can end at the root: "/tmp/.." becomes "/".
    if (path.isEmpty() || path == "/")
        return false;
    return removeAt(AT_FDCWD, path.constData());
}

QString foreignLink(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const uid_t self = ::geteuid();
    QString prefix;
    // "/home/a/x" is tested as "/home", "/home/a", then "/home/a/x".
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        prefix += u'/' + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(prefix).constData(), &st) != 0)
            break;  // the rest does not exist yet
        if (S_ISLNK(st.st_mode) && st.st_uid != 0 && st.st_uid != self)
            return prefix;
    }
    return {};
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(nativeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool claimPrivateFile(int fd, uid_t self)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != self || st.st_nlink != 1)
        return false;
    // The owner's bits stay as they are: 0644 becomes 0600, with no execute bit added.
    return !(st.st_mode & 077) || ::fchmod(fd, st.st_mode & 0700) == 0;
}

}  // namespace zarp::platform::SafeFolder
