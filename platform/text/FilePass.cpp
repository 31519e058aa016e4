#include "platform/text/FilePass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace zarp::platform {

namespace {

using Answer = std::optional<struct stat>;

Answer ask(int (*call)(const char*, struct stat*), const QString& path)
{
    struct stat st {};
    if (call(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

struct Answers {
    int depth = 0;
    // What the path itself is (a link not followed): one question a path.
    QHash<QString, Answer> itself;
    // What a link leads to.
    QHash<QString, Answer> followed;
    QHash<QString, QString> canonical;

    const Answer& itselfOf(const QString& path)
    {
        auto it = itself.find(path);
        if (it == itself.end())
            it = itself.insert(path, ask(&::lstat, path));
        return *it;
    }

    Answer statOf(const QString& path)
    {
        const Answer& own = itselfOf(path);
        if (!own || !S_ISLNK(own->st_mode))
            return own;
        auto it = followed.find(path);
        if (it == followed.end())
            it = followed.insert(path, ask(&::stat, path));
        return *it;
    }

    // Each folder on the way asked about once: the canonical parent, then
    // the entry in it, followed only where it is a link.
    QString canonicalOf(const QString& path)
    {
        if (path == u"/")
            return path;
        if (const auto known = canonical.constFind(path); known != canonical.cend())
            return *known;
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString parent = canonicalOf(slash == 0 ? QStringLiteral("/") : path.left(slash));
        QString result;
        if (!parent.isEmpty()) {
            const QString here = (parent == u"/" ? QString() : parent) + path.mid(slash);
            if (const Answer& own = itselfOf(here))
                result = S_ISLNK(own->st_mode) ? QFileInfo(here).canonicalFilePath() : here;
        }
        canonical.insert(path, result);
        return result;
    }
};

thread_local Answers* t_pass = nullptr;

}  // namespace

FilePass::FilePass()
{
    if (!t_pass)
        t_pass = new Answers;
    ++t_pass->depth;
}

FilePass::~FilePass()
{
    if (--t_pass->depth == 0) {
        delete t_pass;
        t_pass = nullptr;
    }
}

int FilePass::stat(const QString& path, struct stat* st)
{
    const Answer answer = t_pass ? t_pass->statOf(path) : ask(&::stat, path);
    if (!answer)
        return -1;
    *st = *answer;
    return 0;
}

QString FilePass::canonicalPath(const QString& path)
{
    // Only a clean absolute path is taken apart by its folders.
    if (!t_pass || !path.startsWith(u'/') || path != QDir::cleanPath(path))
        return QFileInfo(path).canonicalFilePath();
    return t_pass->canonicalOf(path);
}

void FilePass::forget()
{
    if (t_pass) {
        t_pass->itself.clear();
        t_pass->followed.clear();
        t_pass->canonical.clear();
    }
}

}  // namespace zarp::platform
