#pragma once

#include <QString>

namespace zarp::host {

/// The program's own small settings: the splash time, the working folder,
/// the lock rights and the supplier database connection. Kept per user under the application
/// "ZARP Varir-Edition". The report library's settings are the settings
/// control's (File > Properties).
class DeskSettings {
public:
    /// Section "Settings", key "SplashSeconds" (default 3, 0 = no splash).
    static int splashSeconds();

    /// Section "Settings", key "WorkingFolder": the working folder typed in
    /// File > Properties, where the report's file dialogs start ("" none).
    static QString workingFolder();
    static void setWorkingFolder(const QString& folder);

    /// Section "Rights": what this user may do to the lock of a report,
    /// key "Lock" (default "1") and key "Unlock" (default "0"); only "1"
    /// grants. Unlocking undoes a released report, so nobody has it unless
    /// the setting gives it.
    struct Rights {
        bool lock = true;
        bool unlock = false;
    };
    static Rights rights();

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
