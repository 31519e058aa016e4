#include "platform/registry/Installation.h"

#include "platform/text/SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <unistd.h>

namespace zarp::platform::Installation {

QString root()
{
    QString dir = qEnvironmentVariable("ZARP_INSTALL_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(ZARP_BUNDLED_INSTALL);
    return QDir::cleanPath(dir);
}

namespace {

bool usable(const QString& dir)
{
    return SafeFolder::foreignLink(dir).isEmpty() && SafeFolder::makePrivate(dir);
}

}  // namespace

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
    // The parents as usual; the folder itself user-only from its first moment.
    QDir().mkpath(QFileInfo(dir).absolutePath());
    if (usable(dir))
        return dir;

    // No usable home folder: one of our own in the system's temporary
    // folder, where any user may have put something under the name first.
    const QString temp = QDir::cleanPath(QDir::tempPath());
    const QString shared = temp + QStringLiteral("/zarp-") + QString::number(::geteuid());
    if (usable(shared))
        return shared;
    // Taken by someone else: a fresh folder of a name nobody can guess,
    // kept for the rest of the process so that logs stay together.
    static QMutex lock;
    static QString fresh;
    const QMutexLocker locked(&lock);
    if (!fresh.isEmpty() && fresh.startsWith(temp + u'/') && usable(fresh))
        return fresh;
    QTemporaryDir made(shared + QStringLiteral("-XXXXXX"));
    if (!made.isValid())
        return {};
    made.setAutoRemove(false);
    fresh = QDir::cleanPath(made.path());
    return usable(fresh) ? fresh : QString();
}

}  // namespace zarp::platform::Installation
