#pragma once

#include <QString>

namespace zarp::host {

/// The program's connection to the supplier database of the header data
/// export, kept per user under the application "ZARP Varir-Edition". The
/// report library's settings are the settings control's (File > Properties).
class DeskSettings {
public:
    /// Section "Database": where the header data export writes.
    struct Database {
        QString driver;        ///< "Driver": "QSQLITE" (default) or "QPSQL"
        QString name;          ///< "Database": the SQLite file (default in the user's data folder) or the PostgreSQL database
        QString host;          ///< "Host"
        int port = 0;          ///< "Port" (0: the driver's default)
        QString user;          ///< "User"
        QString passwordFile;  ///< "PasswordFile": a file holding the password (no password kept in the settings)
    };
    static Database database();
    /// The SQLite file used when none is set: "zarp/tessaro.sqlite" in the user's data folder.
    static QString defaultDatabaseFile();

    static QString app() { return QStringLiteral("ZARP Varir-Edition"); }
};

}  // namespace zarp::host
