#include "reportlib/control/AutoSaveFiles.h"

#include "platform/registry/Installation.h"
#include "platform/text/PathHelper.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace zarp::control::AutoSaveFiles {

namespace {

const QString kPrefix = QStringLiteral("autosave.");

QString plainPart(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!plain)
            c = u'-';
    }
    return out;
}

bool writable(const QString& dir)
{
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open();
}

QString folderWithSlash(QString dir)
{
    dir = platform::PathHelper::toSlashes(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

}  // namespace

QString fileName(const QString& typeKey, const QString& reportId)
{
    if (!model::Bericht::IstTypSchluessel(typeKey))
        return {};
    // Type keys are matched ignoring case: one file per report whatever
    // the case the report file gave its type in.
    QString name = kPrefix + typeKey.toLower();
    if (!reportId.isEmpty())
        name += u'.' + plainPart(reportId);
    return name;
}

QString folder()
{
    const QString temp = foundation::lib<foundation::LibraryPaths>().LogPfad;
    if (!temp.isEmpty() && writable(platform::PathHelper::toSlashes(temp)))
        return folderWithSlash(temp);
    const QString own = foundation::GetSysPath::AppDatenPfad();
    const QString fallback = own.isEmpty() ? folderWithSlash(platform::Installation::userDir()) : folderWithSlash(own) + QStringLiteral("tmp/");
    QDir().mkpath(fallback);
    return fallback;
}

QStringList candidates(const QString& dir, const QString& typeKey)
{
    if (!model::Bericht::IstTypSchluessel(typeKey))
        return {};
    const QString base = kPrefix + typeKey.toLower();
    QFileInfoList found;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString n = fi.fileName();
        // Live files only: kept ones carry "_" after the id.
        if ((n == base || (n.startsWith(base + u'.') && n.size() > base.size() + 1)) && !n.mid(base.size()).contains(u'_'))
            found << fi;
    }
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList out;
    for (const QFileInfo& fi : found)
        out << fi.absoluteFilePath();
    return out;
}

QString keptName(const QString& path, const QString& user, const QDateTime& now)
{
    return path + u'_' + plainPart(user) + u'_' + now.toString(QStringLiteral("MMddyy")) + u'_' + now.toString(QStringLiteral("HHmm"));
}

}  // namespace zarp::control::AutoSaveFiles
