#include "platform/text/PathHelper.h"

#include "platform/text/FilePass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <vector>

namespace zarp::platform {

namespace {

// The longest existing prefix of path, made canonical, followed by the
// rest: a path that does not exist yet can still be checked against a root.
QString canonicalish(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!p.isEmpty()) {
        struct stat st;
        if (FilePass::stat(p, &st) == 0) {
            const QString canon = FilePass::canonicalPath(p);
            return rest.isEmpty() ? canon : QDir::cleanPath(canon + u'/' + rest);
        }
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash < 0)
            break;
        rest = rest.isEmpty() ? p.mid(slash + 1) : p.mid(slash + 1) + u'/' + rest;
        p = slash == 0 ? QStringLiteral("/") : p.left(slash);
        if (p == u"/" && !rest.isEmpty())
            return QDir::cleanPath(u'/' + rest);
    }
    return QDir::cleanPath(path);
}

}  // namespace

QString PathHelper::toSlashes(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString PathHelper::folderForm(const QString& folder)
{
    QString dir = toSlashes(folder);
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool PathHelper::isAbsoluteWindowsPath(const QString& path)
{
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return true;
    return path.startsWith(u'\\') || path.startsWith(u'/');
}

namespace {

// What a directory looked like when a name was resolved in it. Adding,
// removing or renaming an entry (a symbolic link included) changes its
// modification and change times; another directory put in its place (or
// reached through a link set elsewhere) has another device or inode.
struct FolderStamp {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
};

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::optional<FolderStamp> stampOf(const QString& path)
{
    struct stat st;
    if (FilePass::stat(path, &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderStamp{path, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

bool unchanged(const FolderStamp& s)
{
    const auto now = stampOf(s.path);
    return now && now->device == s.device && now->inode == s.inode && sameTime(now->modified, s.modified) &&
           sameTime(now->changed, s.changed);
}

// A folder whose entries changed within the last moments may change again
// within the same tick of the file-system clock, leaving its modification
// time as it was: such a resolution is not kept. (A later change of an
// entry sets that time to the present, which differs from a settled one.)
bool settled(const FolderStamp& s)
{
    constexpr time_t kSettledSeconds = 2;
    return s.modified.tv_sec + kSettledSeconds < std::time(nullptr);
}

struct Resolution {
    std::optional<QString> result;
    std::vector<FolderStamp> folders;  // every folder a name was looked up in
};

// Report types name the same files on every load (the type file, its mask
// and forms), and each resolution walks the folders and follows every
// link of the path: a resolution is kept while the folders it looked into
// stay as they were.
class ResolutionCache {
public:
    std::optional<std::optional<QString>> find(const QString& key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(key);
        if (it == m_entries.cend())
            return std::nullopt;
        for (const FolderStamp& s : it->folders) {
            if (!unchanged(s)) {
                m_entries.erase(it);
                return std::nullopt;
            }
        }
        return it->result;
    }

    void keep(const QString& key, Resolution r)
    {
        for (const FolderStamp& s : r.folders)
            if (!settled(s))
                return;
        QMutexLocker lock(&m_mutex);
        // Far more than the files of the installed types; a program that
        // resolves ever new names starts over instead of growing.
        constexpr qsizetype kMaxEntries = 1024;
        if (m_entries.size() >= kMaxEntries)
            m_entries.clear();
        m_entries.insert(key, std::move(r));
    }

private:
    QMutex m_mutex;
    QHash<QString, Resolution> m_entries;
};

ResolutionCache& resolutionCache()
{
    static ResolutionCache cache;
    return cache;
}

// The entry of folder whose name equals part but for case; the first in
// name order when there are several. A plain read of the folder tells
// whether there is none or just one, which is what a type's names mostly
// meet (a sheet without calibration file); only several need the sorted list.
std::optional<QString> caseInsensitiveEntry(const QString& folder, const QString& part)
{
    const auto sortedFirst = [&]() -> std::optional<QString> {
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0)
                return e;
        return std::nullopt;
    };
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return sortedFirst();
    std::optional<QString> match;
    bool several = false;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString entry = QFile::decodeName(n);
        if (entry.compare(part, Qt::CaseInsensitive) != 0)
            continue;
        if (match) {
            several = true;
            break;
        }
        match = entry;
    }
    ::closedir(d);
    return several ? sortedFirst() : match;
}

Resolution resolveUncached(const QString& cleanRoot, const QString& relativePath)
{
    Resolution r;
    const QStringList parts = PathHelper::toSlashes(relativePath).split(u'/', Qt::SkipEmptyParts);
    QStringList resolved;
    bool exists = true;
    bool stamped = true;
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (resolved.isEmpty())
                return r;
            resolved.removeLast();
            continue;
        }
        QString name = part;
        if (exists) {
            const QString folder = resolved.isEmpty() ? cleanRoot : cleanRoot + u'/' + resolved.join(u'/');
            // Stamped before it is read: a change while it is read shows later.
            if (const auto stamp = stampOf(folder))
                r.folders.push_back(*stamp);
            else
                stamped = false;
            const QDir dir(folder);
            if (!dir.exists(part)) {
                const auto found = caseInsensitiveEntry(folder, part);
                exists = found.has_value();
                if (found)
                    name = *found;
            }
        }
        resolved << name;
    }
    const QString result = resolved.isEmpty() ? cleanRoot : cleanRoot + u'/' + resolved.join(u'/');
    const QString canonRoot = canonicalish(cleanRoot);
    const QString canonResult = canonicalish(result);
    const QString below = canonRoot.endsWith(u'/') ? canonRoot : canonRoot + u'/';
    if (canonResult == canonRoot || canonResult.startsWith(below))
        r.result = result;
    // The root itself, where the check above starts: a link above it that
    // now points elsewhere gives it another inode.
    if (const auto stamp = stampOf(cleanRoot))
        r.folders.push_back(*stamp);
    else
        stamped = false;
    // A link below the root leads to folders whose changes the stamps do
    // not see: such a resolution is checked anew every time.
    const bool linkFree = canonResult == canonRoot + result.mid(cleanRoot.size());
    if (!stamped || !linkFree)
        r.folders.clear();
    return r;
}

}  // namespace

std::optional<QString> PathHelper::resolveInside(const QString& root, const QString& relativePath)
{
    if (isAbsoluteWindowsPath(relativePath))
        return std::nullopt;
    // An absolute root needs no file-system call: the report types resolve
    // their files under the same installation folder on every load.
    const QString cleanRoot = QDir::cleanPath(root.startsWith(u'/') ? root : QFileInfo(root).absoluteFilePath());
    const QString key = cleanRoot + u'\0' + relativePath;
    auto& cache = resolutionCache();
    if (auto known = cache.find(key))
        return *known;
    Resolution r = resolveUncached(cleanRoot, relativePath);
    std::optional<QString> result = r.result;
    if (!r.folders.empty())
        cache.keep(key, std::move(r));
    return result;
}

bool PathHelper::isInside(const QString& root, const QString& path)
{
    const QString r = canonicalish(root);
    const QString p = canonicalish(path);
    return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}

void PathHelper::addMapping(const QString& windowsPrefix, const QString& nativeFolder)
{
    QString prefix = toSlashes(windowsPrefix);
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    m_mappings.append({prefix, nativeFolder});
}

QString PathHelper::toNative(const QString& path, const QString& base) const
{
    const QString p = toSlashes(path);
    for (const auto& [prefix, folder] : m_mappings) {
        if (p.startsWith(prefix, Qt::CaseInsensitive) && (p.size() == prefix.size() || p[prefix.size()] == u'/')) {
            const auto r = resolveInside(folder, p.mid(prefix.size() + 1));
            if (r)
                return *r;
        }
    }
    if (!isAbsoluteWindowsPath(path) && !base.isEmpty()) {
        if (const auto r = resolveInside(base, path))
            return *r;
    }
    return p;
}

}  // namespace zarp::platform
