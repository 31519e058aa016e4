#include "platform/text/FilePass.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace zarp::platform {

namespace {

struct Answers {
    int depth = 0;
    QHash<QString, std::optional<struct stat>> byPath;
    QHash<QString, QString> canonical;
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
    if (!t_pass)
        return ::stat(QFile::encodeName(path).constData(), st);
    const auto known = t_pass->byPath.constFind(path);
    if (known != t_pass->byPath.cend()) {
        if (!*known)
            return -1;
        *st = **known;
        return 0;
    }
    const int r = ::stat(QFile::encodeName(path).constData(), st);
    t_pass->byPath.insert(path, r == 0 ? std::optional<struct stat>(*st) : std::nullopt);
    return r;
}

QString FilePass::canonicalPath(const QString& path)
{
    if (!t_pass)
        return QFileInfo(path).canonicalFilePath();
    const auto known = t_pass->canonical.constFind(path);
    if (known != t_pass->canonical.cend())
        return *known;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    t_pass->canonical.insert(path, canonical);
    return canonical;
}

void FilePass::forget()
{
    if (t_pass) {
        t_pass->byPath.clear();
        t_pass->canonical.clear();
    }
}

}  // namespace zarp::platform
