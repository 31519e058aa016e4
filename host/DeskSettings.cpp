/*
 * Reads the database connection from the per-user settings, with defaults for what is not set.
 * Nothing is kept between calls to database(), and no connection is opened here.
 */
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

QString DeskSettings::defaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zarp/tessaro.sqlite");
}

DeskSettings::Database DeskSettings::database()
{
    Database d;
    // Trimming and capitals come before the comparison below, so " qsqlite " also gets the default
    // file. Other drivers keep an empty name.
    d.driver = get("Database", "Driver", QStringLiteral("QSQLITE")).trimmed().toUpper();
    d.name = get("Database", "Database");
    if (d.name.isEmpty() && d.driver == u"QSQLITE")
        d.name = defaultDatabaseFile();
    d.host = get("Database", "Host");
    // Text that is no number gives port 0.
    d.port = get("Database", "Port").toInt();
    d.user = get("Database", "User");
    d.passwordFile = get("Database", "PasswordFile");
    return d;
}

}  // namespace zarp::host
