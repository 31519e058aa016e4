/*
 * Builds the names under which auto-save files are written and kept, without touching the disk.
 * The file name comes from the report type, the folder from the library's paths, and a kept file's
 * name extends its full path by user and time.
 */
#include "reportlib/control/AutoSaveFiles.h"

#include "platform/text/PathHelper.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"

namespace zarp::control::AutoSaveFiles {

namespace {

const QString kPrefix = QStringLiteral("autosave.");

QString fileNamePart(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c == u'/' || c == QChar(u'\0'))
            c = u'-';
    return out;
}

QString folderWithSlash(QString dir)
{
    // Slashes are unified first, so the check for a trailing one needs to know only "/".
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
    // Tested before the slash is added, as an empty path would otherwise become "/", the root
    // folder.
    return temp.isEmpty() ? QString() : folderWithSlash(temp);
}

QString keptName(const QString& path, const QString& user, const QDateTime& now)
{
    return path + u'_' + fileNamePart(user) + u'_' + now.toString(QStringLiteral("MMddyy")) + u'_' + now.toString(QStringLiteral("HHmm"));
}

}  // namespace zarp::control::AutoSaveFiles
