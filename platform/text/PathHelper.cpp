#include "platform/text/PathHelper.h"

#include <QDir>
#include <QFileInfo>

namespace zarp::platform {

namespace {

// The longest existing prefix of path, made canonical, followed by the
// rest: a path that does not exist yet can still be checked against a root.
QString canonicalish(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!p.isEmpty()) {
        const QFileInfo fi(p);
        if (fi.exists()) {
            const QString canon = fi.canonicalFilePath();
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

bool PathHelper::isAbsoluteWindowsPath(const QString& path)
{
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return true;
    return path.startsWith(u'\\') || path.startsWith(u'/');
}

std::optional<QString> PathHelper::resolveInside(const QString& root, const QString& relativePath)
{
    if (isAbsoluteWindowsPath(relativePath))
        return std::nullopt;
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QStringList parts = toSlashes(relativePath).split(u'/', Qt::SkipEmptyParts);
    QStringList resolved;
    bool exists = true;
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (resolved.isEmpty())
                return std::nullopt;
            resolved.removeLast();
            continue;
        }
        QString name = part;
        if (exists) {
            const QDir dir(resolved.isEmpty() ? cleanRoot : cleanRoot + u'/' + resolved.join(u'/'));
            if (!dir.exists(part)) {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                exists = false;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        name = e;
                        exists = true;
                        break;
                    }
                }
            }
        }
        resolved << name;
    }
    const QString result = resolved.isEmpty() ? cleanRoot : cleanRoot + u'/' + resolved.join(u'/');
    if (!isInside(cleanRoot, result))
        return std::nullopt;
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
