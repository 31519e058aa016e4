/*
 * Checks how cover sheet values reach the database tables and how file version data is read and
 * named. A database test hands header lines to a HeaderExport, sets m_sFile where the file number
 * matters, and calls ExportHeaderData. The outcome is then read through a separate query on the
 * database file, so the exporter's own reading is not what proves its writing. The fixture makes a
 * new database before each of its tests, so row counts and assigned numbers start from a known
 * state. The date conversion needs no database and stands outside the fixture.
 */
#include "host/CFileInfo.h"
#include "host/HeaderExport.h"
#include "host/tests/TessaroSource.h"
#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

using zarp::host::CFileInfo;
using zarp::host::clsData;
using zarp::host::HeaderExport;

namespace {

class SupplierDatabase : public zarp::testing::IsolatedTest {
protected:
    // Only the sql() helper is given this path. ExportHeaderData gets none and has to reach the
    // same database through its own data source.
    QString dbFile;
    void SetUp() override
    {
        IsolatedTest::SetUp();
        dbFile = zarp::testing::TessaroSource::fresh();
    }

    // Returns the query's output as text. Rows are parted by a line feed and columns are joined
    // inside the statement, so a missing or extra row changes the compared string.
    QString sql(const QString& statements) { return zarp::testing::sqlite3(dbFile, statements); }

    // `syms` and `data` run in parallel: the nth name takes the nth value, and both lists close
    // with "^". So "l_name1^l_b_nr^" with "Neu^EMPB-2^" gives l_name1 the value Neu and l_b_nr the
    // value EMPB-2. m_sFile stays for the caller to set.
    static HeaderExport collected(const QString& syms, const QString& data)
    {
        HeaderExport e;
        e.CollectHeaderLine(QStringLiteral("TYP=vda25"));
        e.CollectHeaderLine(QStringLiteral("KOPFSYM=") + syms);
        e.CollectHeaderLine(QStringLiteral("KOPFDATA=") + data);
        e.CollectHeaderLine(QStringLiteral("MERK=1^x^"));
        return e;
    }
};

// Twenty names, so a value list used with them needs twenty "^" as well. An empty value still
// needs its own "^", or the values after it move to the wrong names.
const QString kSyms = QStringLiteral(
    "l_name1^l_nr^l_strasse^l_b_nr^l_zch^l_abt_name^l_abt_tel^l_sach_nr^l_zeichnr^l_ben^l_meinheit^l_lm_einheit^l_adr1^a_name1^a_nr^a_b_nr^a_zch^"
    "a_abt_name^a_adr1^a_ansprech^");

}  // namespace

TEST_F(SupplierDatabase, AHostileHeaderValueIsStoredAsText)
{
    // Pasted into a statement's text, the quote and parenthesis would end the value and the rest
    // would run as a command. Stored as a value, it comes back character for character.
    const QString hostile = QStringLiteral("'); DROP TABLE Lieferant;--");
    HeaderExport e = collected(kSyms, hostile + QStringLiteral("^^Hauptstr. 1^EMPB-1^Vogt^QS^0631^4G0 301^Z-301^Lagergehäuse^mm^mm^Deutschland^"
                                                               "Musterwerke AG^K-77^AB-9^Bauer^Einkauf^Deutschland^Krause^"));
    e.m_sFile = QStringLiteral("/r/a.bfr");
    QString error;
    ASSERT_TRUE(e.ExportHeaderData(&error)) << error.toStdString();
    // A second export of the same cover sheet finds every party again.
    ASSERT_TRUE(e.ExportHeaderData(&error)) << error.toStdString();
    // The quality suite keeps a supplier without number as number 0.
    EXPECT_EQ(sql(QStringLiteral("SELECT l_name1 || '|' || l_nr || '|' || nummer FROM Lieferant")), hostile + QStringLiteral("|0|1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT a_name1 || '|' || Nr FROM Abnehmer")), QStringLiteral("Musterwerke AG|1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Lieferantennr || '|' || Name || '|' || Abteilung || '|' || Telefon FROM Ansprechpartner")),
              QStringLiteral("1|Vogt|QS|0631"));
    // One contact value alone is not enough; the further contact is added.
    EXPECT_EQ(sql(QStringLiteral("SELECT Name || '|' || IFNULL(Abteilung, '-') FROM Abn_Ansprechpartner ORDER BY Name")),
              QStringLiteral("Bauer|Einkauf\nKrause|-"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Sachnr || '|' || Benennung || '|' || Laufnr FROM Sachnummer")), QStringLiteral("4G0 301|Lagergehäuse|1"));
    // Both unit fields hold "mm" and the sheet is exported twice, yet one row results.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Einheit")), QStringLiteral("1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM Land")), QStringLiteral("Deutschland"));
    // The empty department once.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) || '|' || group_concat(Name, ',') FROM (SELECT Name FROM Abteilung ORDER BY Name)")),
              QStringLiteral("3|,Einkauf,QS"));
    // No file is registered beforehand, so the file gets number 1, and the second export keeps to
    // a single row.
    EXPECT_EQ(sql(QStringLiteral("SELECT l_b_nr || '|' || Datei_ID || '|' || Firma FROM zarp")), QStringLiteral("EMPB-1|1|") + hostile);
    EXPECT_EQ(sql(QStringLiteral("SELECT a_b_nr || '|' || Firma FROM Abn_zarp")), QStringLiteral("AB-9|Musterwerke AG"));
}

TEST_F(SupplierDatabase, AFailingStatementLeavesNothingBehind)
{
    HeaderExport e = collected(kSyms, QStringLiteral("Hallberg^^^EMPB-1^^^^^^^^^^Musterwerke AG^^^^^^^"));
    // Without this table one of the export's statements fails. The customer named in the same
    // sheet must then be absent from Abnehmer.
    sql(QStringLiteral("DROP TABLE Einheit"));
    QString error;
    EXPECT_FALSE(e.ExportHeaderData(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Abnehmer")), QStringLiteral("0"));
}

TEST_F(SupplierDatabase, NewNumbersFollowTheHighestAndTheFileIsLookedUp)
{
    // Numbers kept as text, the highest neither last nor first as text.
    sql(QStringLiteral("INSERT INTO Lieferant (l_name1, nummer) VALUES ('Alt', '7'), ('Älter', '10'), ('Ältest', '3');"
                       "INSERT INTO Dateien (ID, Dateiname) VALUES (12, '/r/a.bfr'), (4, '/r/b.bfr');"));
    // As text '7' sorts after '10' and would lead to 8. Compared as numbers the highest is 10, so
    // Neu gets 11.
    HeaderExport e = collected(QStringLiteral("l_name1^l_b_nr^a_name1^a_b_nr^"), QStringLiteral("Neu^EMPB-2^Musterwerke AG^AB-3^"));
    e.m_sFile = QStringLiteral("/r/a.bfr");
    QString error;
    ASSERT_TRUE(e.ExportHeaderData(&error)) << error.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT nummer FROM Lieferant WHERE l_name1 = 'Neu'")), QStringLiteral("11"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Datei_ID FROM zarp WHERE l_b_nr = 'EMPB-2'")), QStringLiteral("12"));
    // A file the registry does not hold gets the number after the highest.
    HeaderExport other = collected(QStringLiteral("l_name1^l_b_nr^"), QStringLiteral("Neu^EMPB-3^"));
    other.m_sFile = QStringLiteral("/r/c.bfr");
    ASSERT_TRUE(other.ExportHeaderData(&error)) << error.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT Datei_ID FROM zarp WHERE l_b_nr = 'EMPB-3'")), QStringLiteral("13"));

    clsData db;
    ASSERT_TRUE(HeaderExport::ConnectTessaro(db, &error)) << error.toStdString();
    EXPECT_EQ(HeaderExport::FileNameById(db, QStringLiteral("12")), QStringLiteral("/r/a.bfr"));
    // As part of a condition this text would match every row. It has to yield an empty name, not
    // the first file found.
    EXPECT_EQ(HeaderExport::FileNameById(db, QStringLiteral("12 OR 1=1")), QString());
}

TEST_F(SupplierDatabase, AMissingDataSourceIsReportedAndNothingIsWritten)
{
    // The callback reports through its return value and stderr: true stands for a failed export
    // with a reason, a refused connection and -1 from AddRecordset.
    zarp::testing::expectWithoutTessaro([] {
        HeaderExport e = collected(QStringLiteral("l_name1^"), QStringLiteral("Hallberg^"));
        QString error;
        if (e.ExportHeaderData(&error) || error.isEmpty()) {
            std::fprintf(stderr, "the export succeeded or gave no reason\n");
            return false;
        }
        clsData db;
        if (HeaderExport::ConnectTessaro(db) || db.AddRecordset(QStringLiteral("SELECT 1")) != -1) {
            std::fprintf(stderr, "a connection opened\n");
            return false;
        }
        return true;
    });
}

TEST(HeaderDates, ToDbDate)
{
    // Two-digit years turn over after 50: 50 becomes 2050 and 51 becomes 1951. Four digits are
    // kept, and a day or month that is no number gives an empty string.
    const std::pair<const char*, const char*> rows[] = {
        {"03.12.01", "2001.12.03"}, {"03.12.50", "2050.12.03"}, {"03.12.51", "1951.12.03"},
        {"03.12.2026", "2026.12.03"}, {"xx.12.01", ""},         {"03.ab.01", ""},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(HeaderExport::ToDbDate(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(SupplierDatabase, FileInfoOfPlainFilesAndTypeNames)
{
    CFileInfo info;
    info.setFilename(path(QStringLiteral("fehlt.txt")));
    EXPECT_FALSE(info.Exists());
    EXPECT_EQ(info.FileSize(), 0);
    writeBytes(path(QStringLiteral("a.txt")), QByteArray(1234, 'x'));
    info.setFilename(path(QStringLiteral("a.txt")));
    EXPECT_TRUE(info.Exists());
    EXPECT_FALSE(info.HasVersionInfo());
    EXPECT_TRUE(info.FileVersion().isEmpty());
    EXPECT_EQ(info.FileSize(), 1234);
    // A folder is no file.
    info.setFilename(path(QString()));
    EXPECT_FALSE(info.Exists());

    EXPECT_EQ(CFileInfo::fileTypeName(0), QStringLiteral("Unknown FileType (0)"));
    EXPECT_EQ(CFileInfo::fileTypeName(7), QStringLiteral("Lib"));
    EXPECT_EQ(CFileInfo::fileSubTypeName(3, 10), QStringLiteral("Comm drv"));
    EXPECT_EQ(CFileInfo::fileSubTypeName(3, 11), QString());
    EXPECT_EQ(CFileInfo::fileSubTypeName(4, 1), QString());  // a font has no subtype
    CFileInfo::VersionInfo v;
    // 40000 does not fit a signed 16-bit number, so a narrowing to one would show as a negative
    // part. The two parts left unset print as 0.
    v.major = 40000;
    v.minor = 2;
    v.fileType = 1;
    info.applyVersion(v);
    EXPECT_EQ(info.FileVersion(), QStringLiteral("40000.2.0.0"));
    EXPECT_EQ(info.FileType(), QStringLiteral("Application"));

    // The test program is no file of the build's own; the program's
    // libraries are.
    CFileInfo::VersionInfo own;
    EXPECT_TRUE(CFileInfo::ownBuildVersion(QStringLiteral(HXZARP_LIBRARY), own));
    EXPECT_EQ(own.fileType, 2u);
}
