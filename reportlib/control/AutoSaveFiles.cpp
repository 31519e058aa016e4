#include "reportlib/control/AutoSaveFiles.h"

#include "platform/registry/Installation.h"
#include "platform/text/PathHelper.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"

#include <QDir>
#include <QTemporaryFile>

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

QString fileName(const QString& typeKey)
{
    if (!model::Bericht::IstTypSchluessel(typeKey))
        return {};
    // Type keys are matched ignoring case: one file per type whatever the
    // case the report file gave its type in.
    return kPrefix + typeKey.toLower();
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

QString keptName(const QString& path, const QString& user, const QDateTime& now)
{
    return path + u'_' + plainPart(user) + u'_' + now.toString(QStringLiteral("MMddyy")) + u'_' + now.toString(QStringLiteral("HHmm"));
}

}  // namespace zarp::control::AutoSaveFiles
