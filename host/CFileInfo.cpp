/*
 * Answers questions about one file from values read in a single pass. setFilename clears the old
 * answers, checks that the file counts as existing, and asks ownBuildVersion for version data,
 * which applyVersion turns into display texts. The getters then return these stored values, so a
 * file that changes later is seen only after another setFilename.
 */
#include "host/CFileInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

namespace zarp::host {

void CFileInfo::reset()
{
    m_bExists = false;
    m_bHasVersionInfo = false;
    m_sFileVersion.clear();
    m_sProductVersion.clear();
    m_sFileType.clear();
    m_sFileSubType.clear();
    m_lFileSize = 0;
    m_dtFileDate = QDateTime();
    m_sLanguage.clear();
}

// The reset comes first because a missing file returns early and must not keep the previous file's
// size or version. The name itself is kept even then.
void CFileInfo::setFilename(const QString& name)
{
    reset();
    m_sFilename = name;
    const QFileInfo fi(name);
    // A normal file: folders and hidden files do not count.
    m_bExists = fi.exists() && fi.isFile() && !fi.isHidden();
    if (!m_bExists)
        return;
    VersionInfo info;
    if (ownBuildVersion(fi.absoluteFilePath(), info)) {
        m_bHasVersionInfo = true;
        applyVersion(info);
    }
    // Sizes beyond the 32-bit member are reported as its largest value.
    m_lFileSize = int32_t(std::min<qint64>(fi.size(), std::numeric_limits<int32_t>::max()));
}

void CFileInfo::applyVersion(const VersionInfo& info)
{
    const QString v = QStringLiteral("%1.%2.%3.%4").arg(info.major).arg(info.minor).arg(info.build).arg(info.revision);
    m_sFileVersion = v;
    m_sProductVersion = v;
    m_sFileType = fileTypeName(info.fileType);
    m_sFileSubType = fileSubTypeName(info.fileType, info.fileSubType);
}

QString CFileInfo::fileTypeName(uint32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("Application");
    case 2: return QStringLiteral("DLL");
    case 3: return QStringLiteral("Driver");
    case 4: return QStringLiteral("Font");
    case 5: return QStringLiteral("VxD");
    case 7: return QStringLiteral("Lib");
    default: return QStringLiteral("Unknown FileType (%1)").arg(type);
    }
}

// Only drivers (type 3) have subtype names. The subtype indexes the table: 1 gives "Printer drv",
// 10 "Comm drv", and 11 or more an empty text.
QString CFileInfo::fileSubTypeName(uint32_t type, uint32_t subType)
{
    if (type != 3)
        return {};
    static const char* const names[] = {"Unknown FileSubType", "Printer drv", "Keyboard drv", "Language drv", "Display drv", "Mouse drv",
                                        "Network drv",         "System drv",  "Installable",  "Sound drv",    "Comm drv"};
    return subType < std::size(names) ? QString::fromLatin1(names[subType]) : QString();
}

bool CFileInfo::ownBuildVersion(const QString& path, VersionInfo& out)
{
    // Linux files carry no version resource: the build knows its own version
    // and which files it made.
    VersionInfo v;
    v.major = ZARP_VERSION_MAJOR;
    v.minor = ZARP_VERSION_MINOR;
    v.build = ZARP_VERSION_PATCH;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Canonical paths make a symbolic link to the program count as the program. The application
    // path needs an application object, hence the instance check.
    if (QCoreApplication::instance() && canonical == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()) {
        v.fileType = 1;
        out = v;
        return true;
    }
    static const char* const libraries[] = {"libhxzarp.so", "libhxmenue.so", "libhxstatgraph.so", "libhxstatsample.so"};
    // The libraries are recognised by file name alone, whatever their folder; out stays untouched
    // when nothing matches.
    const QString name = QFileInfo(path).fileName();
    for (const char* lib : libraries)
        if (name == QLatin1String(lib)) {
            v.fileType = 2;
            out = v;
            return true;
        }
    return false;
}

}  // namespace zarp::host
