#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace zarp::host {

/// A database connection with numbered result sets (SQL text from the
/// program only; values go in as bound parameters). Members report failure
/// by their result.
class clsData {
public:
    clsData();
    ~clsData();
    clsData(const clsData&) = delete;
    clsData& operator=(const clsData&) = delete;

    /// Opens an ODBC data source (a data source name or a driver connection
    /// string); false on any error, also where no ODBC driver is installed.
    bool Connect_ODBC(const QString& ConnectionString, const QString& User, const QString& Psw);
    /// Opens the connection of the text "PROVIDER=<Provider>;data source=
    /// <DataSource>;Initial Catalog=<Catalog>;user id=<User>;password=<Psw>":
    /// the provider names the database driver ("QSQLITE", "QPSQL", "QODBC"),
    /// the data source its host (with ":port" where needed), the catalog the
    /// database (for SQLite its file). False on any error.
    bool Connect_OLEDB(const QString& Provider, const QString& DataSource, const QString& Catalog, const QString& User, const QString& Psw);
    /// A result set on a statement: its number, -1 on any error.
    int AddRecordset(const QString& sql, const QVariantList& values = {});
    /// Field of the current row of result set nNr (first row after AddRecordset).
    QString ReadRecordset(int nNr, const QString& field) const;
    /// The result set holds a current row.
    bool HasRow(int nNr) const;
    /// Moves result set nNr to its next row; false past the last one.
    bool MoveNext(int nNr);
    bool CloseRecordset(int nNr);
    /// Closes every result set, then the connection.
    bool Disconnect();

    QSqlDatabase& datconn() { return m_db; }
    QString lastError() const { return m_error; }

private:
    bool open(const QString& driver, const QString& database, const QString& host, int port, const QString& user, const QString& password);

    QString m_name;
    QSqlDatabase m_db;
    std::vector<std::unique_ptr<QSqlQuery>> m_sets;
    QString m_error;
};

/// A record of transfer data: public fields only.
struct clsTransData {
    QString TransStr;
    QString TableStr;
    QString DatenSatzVergleich;
    QString Art;
    QString Name_ID;
    int16_t ZARP_ID = 0;
    int16_t AutoNummer = 0;
    int16_t Lieferant_ID = 0;
    int16_t Kunde_ID = 0;
    int16_t Ansprech_Lieferant_ID = 0;
    int16_t Ansprech_Kunde_ID = 0;
    int16_t Ansprech_Lieferant_Kurz_ID = 0;
    int16_t Ansprech_Kunde_Kurz_ID = 0;
    int16_t Sache_Kunde_ID = 0;
    int16_t Sache_Lieferant_ID = 0;
    int16_t Daten_ID = 0;
    int16_t Teilbericht_ID = 0;
    int16_t Merkmal_ID = 0;
};

/// The cover sheet of a report, collected from its report-file lines, and
/// its export into the supplier database: supplier, customer, their
/// contacts, departments, countries, units, designations, the part and the
/// report's registration. Every statement binds its values; nothing of the
/// report becomes SQL text.
class HeaderExport {
public:
    /// Keeps the type ("TYP=", appended), the symbols ("KOPFSYM=") or the
    /// values ("KOPFDATA=") of one report-file line; other lines are ignored.
    void CollectHeaderLine(const QString& line);

    /// Writes the collected cover sheet into the "tessaro" data source, in
    /// one transaction where its driver has them: on any failure nothing
    /// stays written and the reason is in `error`.
    bool ExportHeaderData(QString* error = nullptr);

    /// The file registered under an identifier in "Dateien" (empty when none).
    static QString FileNameById(clsData& db, const QString& id);

    /// "dd.mm.yy" or "dd.mm.yyyy" as "yyyy.mm.dd"; a two-digit year up to 50
    /// is 20yy, above 19yy; empty when day, month or year is not a number.
    static QString ToDbDate(const QString& date);

    /// Opens the supplier database: the ODBC data source "tessaro" with an
    /// empty user name and password (the data source holds any login).
    static bool ConnectTessaro(clsData& db, QString* error = nullptr);

    /// Path of the open report file (registration of the report).
    QString m_sFile;

    const QString& reportType() const { return m_sTyp; }
    /// The value of a cover-sheet symbol (empty when it is not collected).
    QString value(const QString& sym) const;

private:
    struct Failure {
        QString text;
    };
    /// The number of the row holding the given values, else of a row added
    /// with the next number; empty when no value is given. The insert writes
    /// an empty value of column zeroWhenEmpty as 0.
    QString findOrAdd(clsData& db, const QString& table, const QString& numberColumn, const QStringList& columns, const QStringList& values,
                      bool numericNumber, const QString& zeroWhenEmpty = {});
    void contacts(clsData& db, const QString& table, const QString& numberColumn, const QString& number, const QStringList& syms);
    void addName(clsData& db, const QString& table, const QString& name, bool alsoEmpty);
    void exportTo(clsData& db);
    qlonglong highest(clsData& db, const QString& table, const QString& column);
    void registerReport(clsData& db, const QString& table, const QString& numberColumn, const QString& reportNo, const QString& firm);
    bool exists(clsData& db, const QString& sql, const QVariantList& values);
    void exec(clsData& db, const QString& sql, const QVariantList& values);

    QString m_sTyp;
    QStringList m_symbols;
    QStringList m_values;
};

}  // namespace zarp::host
