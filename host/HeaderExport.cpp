/*
 * Gathers cover-sheet fields from report lines and files them as rows in a database.
 * CollectHeaderLine stores symbols and values, and value() pairs them by position, so the lines
 * must be collected before the export. ExportHeaderData connects and runs exportTo, in one
 * transaction where the driver has them; exportTo finds or adds the parties, contacts, names and
 * report numbers. Statements go through clsData, which holds one named connection and a list of
 * queries addressed by index. A failed statement travels as Failure up to ExportHeaderData, which
 * rolls back and returns its text.
 */
#include "host/HeaderExport.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace zarp::host {

// --- clsData -------------------------------------------------------------------

clsData::clsData() : m_name(QStringLiteral("zarpdesk-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// The order matters: Qt wants no query and no handle left on a connection when removeDatabase is
// called, so the queries go first and then m_db. The check covers an object that never connected.
clsData::~clsData()
{
    Disconnect();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool clsData::Connect_ODBC(const QString& ConnectionString, const QString& User, const QString& Psw)
{
    return open(QStringLiteral("QODBC"), ConnectionString, {}, 0, User, Psw);
}

// The port is a number behind the last colon of DataSource: "server:5432" gives host "server" and
// port 5432, while "server" and "C:\data" stay whole with port 0. The provider is trimmed and put
// in capitals to match Qt's driver names, such as QPSQL.
bool clsData::Connect_OLEDB(const QString& Provider, const QString& DataSource, const QString& Catalog, const QString& User, const QString& Psw)
{
    // Each part goes to the driver as given: a ";" or "=" inside a value (a
    // password, a path) stays part of that value.
    const qsizetype colon = DataSource.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? DataSource.mid(colon + 1).toInt(&ok) : 0;
    const QString host = ok ? DataSource.left(colon) : DataSource;
    return open(Provider.trimmed().toUpper(), Catalog, host, ok ? port : 0, User, Psw);
}

// Each call starts afresh: the connection of the same name is removed first, once its queries and
// handle are gone. On failure the reason is left in m_error.
bool clsData::open(const QString& driver, const QString& database, const QString& host, int port, const QString& user, const QString& password)
{
    Disconnect();
    if (QSqlDatabase::contains(m_name)) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_error = QStringLiteral("Database driver %1 is not installed.").arg(driver);
        return false;
    }
    m_db = QSqlDatabase::addDatabase(driver, m_name);
    // These settings take effect only when made before open(). Empty texts and port 0 are not
    // passed on, which leaves the driver its own defaults.
    m_db.setDatabaseName(database);
    if (!host.isEmpty())
        m_db.setHostName(host);
    if (port > 0)
        m_db.setPort(port);
    if (!user.isEmpty())
        m_db.setUserName(user);
    if (!password.isEmpty())
        m_db.setPassword(password);
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    return true;
}

// Runs one statement and returns its index, or -1 with the reason in m_error. The values must be
// in the order of the "?" marks. Null texts are bound as "" because in SQL a comparison with NULL
// matches no row, so a lookup for a blank value would never find it.
int clsData::AddRecordset(const QString& sql, const QVariantList& values)
{
    auto q = std::make_unique<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        m_error = q->lastError().text();
        return -1;
    }
    // An empty text is a text, never NULL.
    for (const QVariant& v : values)
        q->addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    if (!q->exec()) {
        m_error = q->lastError().text();
        return -1;
    }
    // Steps onto the first row, so callers can test HasRow and read at once. After an INSERT or an
    // empty result the query is on no row.
    q->next();
    m_sets.push_back(std::move(q));
    return int(m_sets.size()) - 1;
}

// A bad index, a closed set and a set without a current row all give an empty text, just like an
// empty field; HasRow tells them apart.
QString clsData::ReadRecordset(int nNr, const QString& field) const
{
    if (nNr < 0 || nNr >= int(m_sets.size()) || !m_sets[size_t(nNr)] || !m_sets[size_t(nNr)]->isValid())
        return {};
    return m_sets[size_t(nNr)]->value(field).toString();
}

bool clsData::HasRow(int nNr) const
{
    return nNr >= 0 && nNr < int(m_sets.size()) && m_sets[size_t(nNr)] && m_sets[size_t(nNr)]->isValid();
}

bool clsData::MoveNext(int nNr)
{
    return HasRow(nNr) && m_sets[size_t(nNr)]->next();
}

// The slot is emptied but not erased, so the indexes of other open sets stay valid. Closing the
// same set twice returns false.
bool clsData::CloseRecordset(int nNr)
{
    if (nNr < 0 || nNr >= int(m_sets.size()) || !m_sets[size_t(nNr)])
        return false;
    m_sets[size_t(nNr)].reset();
    return true;
}

// The queries are destroyed before the connection closes. Indexes handed out earlier mean nothing
// afterwards.
bool clsData::Disconnect()
{
    m_sets.clear();
    if (m_db.isOpen())
        m_db.close();
    return true;
}

// --- HeaderExport ------------------------------------------------------------------

void HeaderExport::CollectHeaderLine(const QString& line)
{
    // Takes everything behind the first "=", so a value may contain "=" itself: "KOPFDATA=x=1^y"
    // gives "x=1^y".
    const auto after = [&] { return line.mid(line.indexOf(u'=') + 1); };
    if (line.contains(QLatin1String("TYP=")))
        m_sTyp += after();
    else if (line.contains(QLatin1String("KOPFSYM=")))
        m_symbols = after().split(u'^');
    else if (line.contains(QLatin1String("KOPFDATA=")))
        m_values = after().split(u'^');
}

// Looks up a field by its symbol's position. "a_nr^a_name1^" splits into three elements, of which
// the loop visits the first two. The first match wins, and an unknown symbol and one without a
// value both give an empty text.
QString HeaderExport::value(const QString& sym) const
{
    // The empty element behind the list's closing "^" is no symbol.
    for (int i = 0; i + 1 < m_symbols.size(); ++i)
        if (m_symbols[i] == sym)
            return i < m_values.size() ? m_values[i] : QString();
    return {};
}

// Turns day, month, year into year, month, day by position: "05.03.24" becomes "2024.03.05" and
// "05.03.1999" becomes "1999.03.05". Only a text of ten characters is taken to have a four-digit
// year. The parts must be numbers, otherwise the result is empty; whether the day exists in the
// calendar is not checked.
QString HeaderExport::ToDbDate(const QString& date)
{
    const QString year = date.size() == 10 ? date.right(4) : date.right(2);
    const QString month = date.mid(3, 2);
    const QString day = date.left(2);
    const auto numeric = [](const QString& s) {
        bool ok = false;
        s.trimmed().toDouble(&ok);
        return ok && !s.isEmpty();
    };
    if (!numeric(day) || !numeric(month) || !numeric(year))
        return {};
    QString y = year;
    // Two-digit years up to 50 fall in this century and the rest in the last: "50" is 2050, "51"
    // is 1951.
    if (y.size() == 2)
        y = (y.toInt() <= 50 ? QStringLiteral("20") : QStringLiteral("19")) + y;
    return y + u'.' + month + u'.' + day;
}

// AddRecordset has already stepped to the first row, so HasRow alone answers. A failed query
// throws, so it cannot be mistaken for "not there", which would lead callers to insert.
bool HeaderExport::exists(clsData& db, const QString& sql, const QVariantList& values)
{
    const int n = db.AddRecordset(sql, values);
    if (n < 0)
        throw Failure{db.lastError()};
    const bool found = db.HasRow(n);
    db.CloseRecordset(n);
    return found;
}

// A statement without rows still takes a slot in the list, so it is closed at once.
void HeaderExport::exec(clsData& db, const QString& sql, const QVariantList& values)
{
    const int n = db.AddRecordset(sql, values);
    if (n < 0)
        throw Failure{db.lastError()};
    db.CloseRecordset(n);
}

// Returns the number of the matching row, or adds a row under the next number and returns that.
// columns and values run in parallel and must be equally long. Table and column names are put into
// the SQL text, so they must be constants; the values are bound.
QString HeaderExport::findOrAdd(clsData& db, const QString& table, const QString& numberColumn, const QStringList& columns,
                                const QStringList& values, bool numericNumber, const QString& zeroWhenEmpty)
{
    QStringList conditions;
    QVariantList bound;
    // Blank fields are left out of the comparison, so a report giving only a name matches a row
    // that has the same name and also a street. With several matches the first row returned
    // counts.
    for (int i = 0; i < columns.size(); ++i)
        if (!values[i].isEmpty()) {
            conditions << columns[i] + QStringLiteral(" = ?");
            bound << values[i];
        }
    // With no field filled in there is nothing to look up or add; the empty number tells the
    // caller to skip the contacts.
    if (conditions.isEmpty())
        return {};
    int n = db.AddRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(numberColumn, table, conditions.join(QStringLiteral(" AND "))), bound);
    if (n < 0)
        throw Failure{db.lastError()};
    if (db.HasRow(n)) {
        const QString number = db.ReadRecordset(n, numberColumn);
        db.CloseRecordset(n);
        return number;
    }
    db.CloseRecordset(n);
    const QString number = QString::number(highest(db, table, numberColumn) + 1);
    QVariantList insert;
    // The values go in column order with the number last, as in the INSERT below, which therefore
    // has one mark more than there are columns. A blank value in the zeroWhenEmpty column is
    // stored as 0.
    for (int i = 0; i < columns.size(); ++i)
        insert << (values[i].isEmpty() && columns[i] == zeroWhenEmpty ? QVariant(0) : QVariant(values[i]));
    insert << (numericNumber ? QVariant(number.toLongLong()) : QVariant(number));
    QStringList marks;
    for (int i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral("?");
    exec(db, QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (%4)").arg(table, columns.join(u','), numberColumn, marks.join(u',')), insert);
    return number;
}

// Adds up to two contacts for the party with this number, each only if no such row exists. syms
// must hold seven symbols, as they are read by index.
void HeaderExport::contacts(clsData& db, const QString& table, const QString& numberColumn, const QString& number, const QStringList& syms)
{
    // syms: name, department, telephone, fax, e-mail, further name, its department.
    static const QStringList columns{QStringLiteral("Name"), QStringLiteral("Abteilung"), QStringLiteral("Telefon"), QStringLiteral("Fax"),
                                     QStringLiteral("E_Mail")};
    QStringList first;
    for (int i = 0; i < 5; ++i)
        first << value(syms[i]);
    // The number is the first condition and the first bound value; both lists must grow together
    // to keep the marks and values in step.
    QStringList conditions{numberColumn + QStringLiteral(" = ?")};
    QVariantList bound{number};
    int given = 0;
    for (int i = 0; i < 5; ++i)
        if (!first[i].isEmpty()) {
            conditions << columns[i] + QStringLiteral(" = ?");
            bound << first[i];
            ++given;
        }
    const QString where = QStringLiteral("SELECT * FROM %1 WHERE ").arg(table);
    // The first contact needs at least two of its five fields: a telephone number alone adds
    // nothing, a name with a telephone number does.
    if (given >= 2 && !exists(db, where + conditions.join(QStringLiteral(" AND ")), bound)) {
        QVariantList insert{number};
        for (const QString& v : first)
            insert << v;
        exec(db, QStringLiteral("INSERT INTO %1 (%2,Name,Abteilung,Telefon,Fax,E_Mail) VALUES (?,?,?,?,?,?)").arg(table, numberColumn), insert);
    }
    // The further contact is stored with whichever of name and department is given, and skipped
    // when it repeats the first contact.
    const QString name = value(syms[5]);
    const QString dept = value(syms[6]);
    if (!name.isEmpty() && !dept.isEmpty()) {
        if ((name != first[0] || dept != first[1]) &&
            !exists(db, where + numberColumn + QStringLiteral(" = ? AND Name = ? AND Abteilung = ?"), {number, name, dept}))
            exec(db, QStringLiteral("INSERT INTO %1 (%2,Name,Abteilung) VALUES (?,?,?)").arg(table, numberColumn), {number, name, dept});
    } else if (!name.isEmpty()) {
        if (name != first[0] && !exists(db, where + numberColumn + QStringLiteral(" = ? AND Name = ?"), {number, name}))
            exec(db, QStringLiteral("INSERT INTO %1 (%2,Name) VALUES (?,?)").arg(table, numberColumn), {number, name});
    } else if (!dept.isEmpty()) {
        if (dept != first[1] && !exists(db, where + numberColumn + QStringLiteral(" = ? AND Abteilung = ?"), {number, dept}))
            exec(db, QStringLiteral("INSERT INTO %1 (%2,Abteilung) VALUES (?,?)").arg(table, numberColumn), {number, dept});
    }
}

// With alsoEmpty a blank name is stored as a row too, but only once, because the lookup finds the
// blank row on later exports.
void HeaderExport::addName(clsData& db, const QString& table, const QString& name, bool alsoEmpty)
{
    if (name.isEmpty() && !alsoEmpty)
        return;
    if (!exists(db, QStringLiteral("SELECT * FROM %1 WHERE Name = ?").arg(table), {name}))
        exec(db, QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(table), {name});
}

// Numbers kept as text would sort "9" above "10"; converting them here gives 10, so the next
// number is 11. Text that is no number counts as 0, and an empty table gives 0, so numbering
// starts at 1.
qlonglong HeaderExport::highest(clsData& db, const QString& table, const QString& column)
{
    // The highest number in use, whatever order the rows come in; read here,
    // as casts and aggregates over text columns are spelt differently by
    // each data source.
    const int n = db.AddRecordset(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    if (n < 0)
        throw Failure{db.lastError()};
    qlonglong top = 0;
    // The query already stands on its first row, so the loop tests HasRow first and calls MoveNext
    // only afterwards.
    for (bool row = db.HasRow(n); row; row = db.MoveNext(n))
        top = std::max(top, db.ReadRecordset(n, column).trimmed().toLongLong());
    db.CloseRecordset(n);
    return top;
}

// Enters a report number once; a blank or known one changes nothing, so repeating an export adds
// no second row.
void HeaderExport::registerReport(clsData& db, const QString& table, const QString& numberColumn, const QString& reportNo, const QString& firm)
{
    if (reportNo.isEmpty() || exists(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, numberColumn), {reportNo}))
        return;
    int n = db.AddRecordset(QStringLiteral("SELECT ID FROM Dateien WHERE Dateiname = ?"), {m_sFile});
    if (n < 0)
        throw Failure{db.lastError()};
    // The file's ID comes from Dateien when its name is listed there, otherwise it is one above
    // the highest ID in use.
    qlonglong fileId = 0;
    if (db.HasRow(n)) {
        fileId = db.ReadRecordset(n, QStringLiteral("ID")).toLongLong();
        db.CloseRecordset(n);
    } else {
        db.CloseRecordset(n);
        fileId = highest(db, QStringLiteral("Dateien"), QStringLiteral("ID")) + 1;
    }
    exec(db, QStringLiteral("INSERT INTO %1 (%2,Datei_ID,Firma) VALUES (?,?,?)").arg(table, numberColumn), {reportNo, fileId, firm});
}

bool HeaderExport::ConnectTessaro(clsData& db, QString* error)
{
    if (db.Connect_ODBC(QStringLiteral("tessaro"), QString(), QString()))
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

// Returns false with the reason in error, if given, when connecting, starting, writing or
// committing fails. Only Failure is caught here, so code called from exportTo has to report
// database errors that way to get the rollback.
bool HeaderExport::ExportHeaderData(QString* error)
{
    clsData db;
    if (!ConnectTessaro(db, error))
        return false;
    // A reference to the connection inside db, valid only while db lives and stays connected.
    auto& conn = db.datconn();
    // A data source without transactions keeps what was written before a failure.
    const bool atomic = conn.driver()->hasFeature(QSqlDriver::Transactions);
    if (atomic && !conn.transaction()) {
        if (error)
            *error = conn.lastError().text();
        return false;
    }
    try {
        exportTo(db);
    } catch (const Failure& f) {
        if (atomic)
            conn.rollback();
        if (error)
            *error = f.text;
        return false;
    }
    // The commit can fail by itself; its error text is taken before the rollback, which could
    // replace it.
    if (atomic && !conn.commit()) {
        if (error)
            *error = conn.lastError().text();
        conn.rollback();
        return false;
    }
    db.Disconnect();
    return true;
}

// Writes the tables in dependency order: each party comes before its contacts, which need its
// number. The column list and the symbol list of a findOrAdd call are matched by position, so a
// change to one needs the same change to the other.
void HeaderExport::exportTo(clsData& db)
{
    const auto values = [&](std::initializer_list<const char*> syms) {
        QStringList out;
        for (const char* s : syms)
            out << value(QString::fromLatin1(s));
        return out;
    };
    const QString customer =
        findOrAdd(db, QStringLiteral("Abnehmer"), QStringLiteral("Nr"),
                  {QStringLiteral("a_name1"), QStringLiteral("a_nr"), QStringLiteral("a_strasse"), QStringLiteral("a_adr1"), QStringLiteral("a_adr3")},
                  values({"a_name1", "a_nr", "a_strasse", "a_adr1", "a_adr3"}), false);
    if (!customer.isEmpty())
        contacts(db, QStringLiteral("Abn_Ansprechpartner"), QStringLiteral("Abnehmernr"), customer,
                 {QStringLiteral("a_zch"), QStringLiteral("a_abt_name"), QStringLiteral("a_abt_tel"), QStringLiteral("a_abt_fax"),
                  QStringLiteral("a_abt_mail"), QStringLiteral("a_ansprech"), QStringLiteral("a_abteilung")});
    addName(db, QStringLiteral("Abteilung"), value(QStringLiteral("a_abt_name")), true);
    addName(db, QStringLiteral("Abteilung"), value(QStringLiteral("a_abteilung")), true);
    addName(db, QStringLiteral("Land"), value(QStringLiteral("a_adr1")), false);
    // Only the supplier's l_nr is stored as 0 when blank; the lookup still ignores the blank
    // field.
    const QString supplier = findOrAdd(db, QStringLiteral("Lieferant"), QStringLiteral("nummer"),
                                       {QStringLiteral("l_name1"), QStringLiteral("l_nr"), QStringLiteral("l_strasse"), QStringLiteral("l_adr1"),
                                        QStringLiteral("l_adr2"), QStringLiteral("l_adr3")},
                                       values({"l_name1", "l_nr", "l_strasse", "l_adr1", "l_adr2", "l_adr3"}), false, QStringLiteral("l_nr"));
    // The column names differ from the symbols here, so "l_sach_nr" fills Sachnr purely by its
    // place in the list. Laufnr is bound as a number, not as text.
    findOrAdd(db, QStringLiteral("Sachnummer"), QStringLiteral("Laufnr"),
              {QStringLiteral("Sachnr"), QStringLiteral("Zeichnungsnr"), QStringLiteral("Stand"), QStringLiteral("Datum1"), QStringLiteral("Aenderungsnr"),
               QStringLiteral("Benennung")},
              values({"l_sach_nr", "l_zeichnr", "l_stand", "l_datum", "l_aend_nr", "l_ben"}), true);
    if (!supplier.isEmpty())
        contacts(db, QStringLiteral("Ansprechpartner"), QStringLiteral("Lieferantennr"), supplier,
                 {QStringLiteral("l_zch"), QStringLiteral("l_abt_name"), QStringLiteral("l_abt_tel"), QStringLiteral("l_abt_fax"),
                  QStringLiteral("l_abt_mail"), QStringLiteral("l_ansprech"), QStringLiteral("l_abteilung")});
    addName(db, QStringLiteral("Abteilung"), value(QStringLiteral("l_abt_name")), true);
    addName(db, QStringLiteral("Abteilung"), value(QStringLiteral("l_abteilung")), true);
    const QString lm = value(QStringLiteral("l_lm_einheit"));
    const QString me = value(QStringLiteral("l_meinheit"));
    // Units are added only when neither of the two is known. With "kg" and "mm" both new, two rows
    // are added; when both are the same, one.
    if (!exists(db, QStringLiteral("SELECT * FROM Einheit WHERE Name = ? OR Name = ?"), {lm, me})) {
        if (!me.isEmpty())
            exec(db, QStringLiteral("INSERT INTO Einheit (Name) VALUES (?)"), {me});
        if (!lm.isEmpty() && lm != me)
            exec(db, QStringLiteral("INSERT INTO Einheit (Name) VALUES (?)"), {lm});
    }
    addName(db, QStringLiteral("Benennung"), value(QStringLiteral("l_ben")), false);
    addName(db, QStringLiteral("Land"), value(QStringLiteral("l_adr1")), false);
    registerReport(db, QStringLiteral("zarp"), QStringLiteral("l_b_nr"), value(QStringLiteral("l_b_nr")), value(QStringLiteral("l_name1")));
    registerReport(db, QStringLiteral("Abn_zarp"), QStringLiteral("a_b_nr"), value(QStringLiteral("a_b_nr")), value(QStringLiteral("a_name1")));
}

// Gives an empty text both when the ID is unknown and when the query fails; unlike the export
// methods it does not throw, but lastError() of db holds the reason for a failure.
QString HeaderExport::FileNameById(clsData& db, const QString& id)
{
    const int n = db.AddRecordset(QStringLiteral("SELECT Dateiname FROM Dateien WHERE ID = ?"), {id});
    if (n < 0)
        return {};
    const QString name = db.ReadRecordset(n, QStringLiteral("Dateiname"));
    db.CloseRecordset(n);
    return name;
}

}  // namespace zarp::host
