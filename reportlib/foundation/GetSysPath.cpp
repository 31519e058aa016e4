#include "reportlib/foundation/GetSysPath.h"

#include "platform/registry/Installation.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>

namespace zarp::foundation::GetSysPath {

namespace {

std::optional<QStandardPaths::StandardLocation> locationOf(int32_t nCsidl)
{
    switch (nCsidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return QStandardPaths::DesktopLocation;
    case CSIDL_PROGRAMS: return QStandardPaths::ApplicationsLocation;
    case CSIDL_PERSONAL: return QStandardPaths::DocumentsLocation;
    case CSIDL_MYMUSIC: return QStandardPaths::MusicLocation;
    case CSIDL_MYVIDEO: return QStandardPaths::MoviesLocation;
    case CSIDL_FONTS: return QStandardPaths::FontsLocation;
    // Both application-data folders are the XDG data home: there is no
    // roaming profile to tell them apart.
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: return QStandardPaths::GenericDataLocation;
    case CSIDL_INTERNET_CACHE: return QStandardPaths::GenericCacheLocation;
    case CSIDL_MYPICTURES: return QStandardPaths::PicturesLocation;
    case CSIDL_PROFILE: return QStandardPaths::HomeLocation;
    default: return std::nullopt;
    }
}

}  // namespace

QString SpezialOrdner(int32_t nCsidl, bool bErzeugen, bool bPruefen)
{
    const auto location = locationOf(nCsidl);
    if (!location)
        return {};
    QString path = QStandardPaths::writableLocation(*location);
    if (path.isEmpty())
        return {};
    path = QDir::cleanPath(path);
    if (bErzeugen && !QDir().mkpath(path))
        return {};
    if (bPruefen && !QDir(path).exists())
        return {};
    return path;
}

QString AppDatenPfad()
{
    QString path = SpezialOrdner(CSIDL_APPDATA, false, false);
    // Without a home data folder the user-only per-user folder: a fixed name
    // in the shared temporary folder could be another user's link.
    if (path.isEmpty())
        path = platform::Installation::userDir();
    if (path.isEmpty())
        return {};
    return path + QStringLiteral("\\tessaro\\");
}

}  // namespace zarp::foundation::GetSysPath
