#include "host/DeskSettings.h"

#include "platform/registry/UserSettings.h"

#include <QStandardPaths>

namespace zarp::host {

namespace {
QString get(const char* section, const char* key, const QString& defaultValue = {})
{
    return platform::UserSettings().get(DeskSettings::app(), QString::fromLatin1(section), QString::fromLatin1(key), defaultValue);
}
}  // namespace

int DeskSettings::splashSeconds()
{
    bool ok = false;
    const int n = get("Settings", "SplashSeconds", QStringLiteral("3")).toInt(&ok);
    return ok && n >= 0 && n <= 60 ? n : 3;
}

QString DeskSettings::workingFolder() { return get("Settings", "WorkingFolder"); }

void DeskSettings::setWorkingFolder(const QString& folder)
{
    platform::UserSettings().save(app(), QStringLiteral("Settings"), QStringLiteral("WorkingFolder"), folder.trimmed());
}

DeskSettings::Rights DeskSettings::rights()
{
    Rights r;
    r.lock = get("Rights", "Lock", QStringLiteral("1")).trimmed() == u"1";
    r.unlock = get("Rights", "Unlock", QStringLiteral("0")).trimmed() == u"1";
    return r;
}

QString DeskSettings::defaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zarp/tessaro.sqlite");
}

DeskSettings::Database DeskSettings::database()
{
    Database d;
    d.driver = get("Database", "Driver", QStringLiteral("QSQLITE")).trimmed().toUpper();
    d.name = get("Database", "Database");
    if (d.name.isEmpty() && d.driver == u"QSQLITE")
        d.name = defaultDatabaseFile();
    d.host = get("Database", "Host");
    d.port = get("Database", "Port").toInt();
    d.user = get("Database", "User");
    d.passwordFile = get("Database", "PasswordFile");
    return d;
}

}  // namespace zarp::host
