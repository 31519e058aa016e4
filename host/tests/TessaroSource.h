#pragma once

// The supplier database of the tests: the ODBC data source "tessaro" of a
// private ODBC configuration, serving a SQLite file through Debian's SQLite
// ODBC driver; the machine's and the user's ODBC configurations are never
// read. The ODBC driver manager reads its configuration once per process
// and keeps it, so the configuration is one for the whole test program and
// each test writes the SQLite file anew; a test of a missing data source
// runs its part in a child process. The file is written and read back by
// the sqlite3 command, so that the program's database code checks nothing
// of itself.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace zarp::testing {

/// Runs statements on a SQLite file with the sqlite3 command; its output, trimmed.
inline QString sqlite3(const QString& dbFile, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {dbFile, sql});
    EXPECT_TRUE(p.waitForFinished(30000)) << "sqlite3 did not run";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class TessaroSource {
public:
    /// Points the process's ODBC configuration at a folder of its own whose
    /// "tessaro" serves an empty supplier database (the tables only), written
    /// anew; the SQLite file's path.
    static QString fresh()
    {
        const QString file = folder(true) + QStringLiteral("/tessaro.sqlite");
        QFile::remove(file);
        sqlite3(file, QString::fromLatin1(kTables));
        return file;
    }

    /// Points the ODBC configuration at one without a "tessaro" source: only
    /// in a child process that has not used ODBC yet.
    static void none() { folder(false); }

private:
    static QString folder(bool withTessaro)
    {
        static QTemporaryDir dir;
        const QString path = dir.filePath(withTessaro ? QStringLiteral("odbc") : QStringLiteral("odbc-none"));
        QDir().mkpath(path);
        QFile drivers(path + QStringLiteral("/odbcinst.ini"));
        EXPECT_TRUE(drivers.open(QIODevice::WriteOnly | QIODevice::Truncate));
        drivers.write("[SQLite3]\nDriver=libsqlite3odbc.so\n");
        QFile sources(path + QStringLiteral("/odbc.ini"));
        EXPECT_TRUE(sources.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sources.write(withTessaro ? "[tessaro]\nDriver=SQLite3\nDatabase=" + path.toUtf8() + "/tessaro.sqlite\n"
                                 : QByteArray("[lager]\nDriver=SQLite3\nDatabase=" + path.toUtf8() + "/lager.sqlite\n"));
        qputenv("ODBCSYSINI", path.toLocal8Bit());
        qputenv("ODBCINI", (path + QStringLiteral("/odbc.ini")).toLocal8Bit());
        return path;
    }

    /// The tables the export writes and the registry of report files.
    static constexpr char kTables[] =
        "CREATE TABLE Abnehmer (a_name1 TEXT, a_nr TEXT, a_strasse TEXT, a_adr1 TEXT, a_adr3 TEXT, Nr TEXT);"
        "CREATE TABLE Abn_Ansprechpartner (Abnehmernr TEXT, Name TEXT, Abteilung TEXT, Telefon TEXT, Fax TEXT, E_Mail TEXT);"
        "CREATE TABLE Lieferant (l_name1 TEXT, l_nr TEXT, l_strasse TEXT, l_adr1 TEXT, l_adr2 TEXT, l_adr3 TEXT, nummer TEXT);"
        "CREATE TABLE Ansprechpartner (Lieferantennr TEXT, Name TEXT, Abteilung TEXT, Telefon TEXT, Fax TEXT, E_Mail TEXT);"
        "CREATE TABLE Sachnummer (Sachnr TEXT, Zeichnungsnr TEXT, Stand TEXT, Datum1 TEXT, Aenderungsnr TEXT, Benennung TEXT, Laufnr INTEGER);"
        "CREATE TABLE Abteilung (Name TEXT);"
        "CREATE TABLE Land (Name TEXT);"
        "CREATE TABLE Einheit (Name TEXT);"
        "CREATE TABLE Benennung (Name TEXT);"
        "CREATE TABLE zarp (l_b_nr TEXT, Datei_ID INTEGER, Firma TEXT);"
        "CREATE TABLE Abn_zarp (a_b_nr TEXT, Datei_ID INTEGER, Firma TEXT);"
        "CREATE TABLE Dateien (ID INTEGER PRIMARY KEY, Dateiname TEXT);";
};

/// Runs `part` in a child process (a fresh start of the test program, whose
/// ODBC configuration has no "tessaro"); the test fails unless it returns
/// true. `part` says on stderr what it found wrong.
inline void expectWithoutTessaro(const std::function<bool()>& part)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TessaroSource::none();
            const bool ok = part();
            std::fflush(nullptr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace zarp::testing
