#include "platform/registry/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarp::platform::Installation {

QString root()
{
    QString dir = qEnvironmentVariable("ZARP_INSTALL_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(ZARP_BUNDLED_INSTALL);
    return QDir::cleanPath(dir);
}

QString userDir()
{
    QString dir = qEnvironmentVariable("ZARP_USER_DIR");
    if (dir.isEmpty()) {
        QString state = qEnvironmentVariable("XDG_STATE_HOME");
        if (state.isEmpty())
            state = QDir::homePath() + QStringLiteral("/.local/state");
        dir = state + QStringLiteral("/zarp");
    }
    dir = QDir::cleanPath(dir);
    if (!QDir(dir).exists()) {
        // The parents as usual; the folder itself user-only from its first moment.
        QDir().mkpath(QFileInfo(dir).absolutePath());
        QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

}  // namespace zarp::platform::Installation
