// Opening a report by the identifier the supplier database registers it
// under: the file opens as after File > Open; a missing or foreign entry is
// named, and the identifier never becomes part of the statement.
#include "host/HeaderExport.h"
#include "host/tests/DeskTestEnv.h"
#include "host/tests/TessaroSource.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

using zarp::host::clsData;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

// One window runs through four identifiers in turn. The three that must fail come first, while no
// report is open, so docOpen() can be expected false after each; 7 comes last and leaves its
// report open for the checks after the loop.
TEST_F(DeskWindowTest, AReportOpensByTheIdentifierTheSupplierDatabaseRegistersItUnder)
{
    const QString dbFile = zarp::testing::TessaroSource::fresh();
    const QString report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    // Rows 7 and 8 exist and 9 does not, so the cases tell a missing entry from one whose file is
    // no report.
    zarp::testing::sqlite3(dbFile, QStringLiteral("INSERT INTO Dateien (ID, Dateiname) VALUES (7, '%1'), (8, '/tmp/bericht.txt');").arg(report));
    MainWindow w;
    w.Form_Load();
    // Spliced into a WHERE clause as text, "7 OR 1=1" would match every row; "File not found!"
    // shows that it matched none.
    const struct {
        const char* id;
        const char* message;  // nullptr: the report opens
    } cases[] = {
        {"9", "File not found!"},
        {"7 OR 1=1", "File not found!"},
        {"8", "File has incorrect BFR format."},
        {"7", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TestPrompter prompter;
        // The answer has to be queued before the call that raises the message. For 7 nothing is
        // queued, so allAnswered() has nothing outstanding.
        if (c.message)
            prompter.answerMessage(Prompter::Ok, QString::fromLatin1(c.message));
        w.OpenReportById(QString::fromLatin1(c.id));
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(w.docOpen(), !c.message);
    }
    EXPECT_EQ(w.fileName(), report);
    EXPECT_TRUE(w.item(QStringLiteral("mnuFileSave"))->isEnabled());
    // Reading a symbol through the control shows that the report's content was loaded, not just
    // its name taken over.
    EXPECT_EQ(w.reportControl()->invoke(u"ZarpSymValue", zarp::com::MemberKind::PropertyGet, {zarp::vb::Variant(QStringLiteral("l_b_nr"))}).toString(),
              QStringLiteral("EMPB-2026-1142"));
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
    w.mnuFileClose_Click();
}

TEST_F(DeskWindowTest, WithoutTheDataSourceNoReportOpens)
{
    // Registered where a "tessaro" would serve it: the child has none.
    const QString report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    zarp::testing::sqlite3(zarp::testing::TessaroSource::fresh(), QStringLiteral("INSERT INTO Dateien (ID, Dateiname) VALUES (7, '%1')").arg(report));
    // The lambda reports by its return value and stderr, because a failed EXPECT in a child
    // process would not reach the parent's results.
    zarp::testing::expectWithoutTessaro([] {
        MainWindow w;
        w.Form_Load();
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("File not found!"));
        w.OpenReportById(QStringLiteral("7"));
        if (!prompter.allAnswered() || w.docOpen()) {
            std::fprintf(stderr, "no \"File not found!\", or a report opened\n");
            return false;
        }
        return true;
    });
}

TEST(ClsData, ConnectionsByTheirKindOpenOrSayNo)
{
    // Declared before db, so the directory is removed only after db is destroyed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("db.sqlite"));
    clsData db;
    EXPECT_TRUE(db.Connect_OLEDB(QStringLiteral("QSQLITE"), QString(), file, QString(), QString()));
    const int set = db.AddRecordset(QStringLiteral("SELECT 1 AS eins"));
    ASSERT_GE(set, 0);
    EXPECT_EQ(db.ReadRecordset(set, QStringLiteral("eins")), QStringLiteral("1"));
    EXPECT_TRUE(db.CloseRecordset(set));
    // Only one recordset was opened, so set + 1 is a number never handed out.
    EXPECT_FALSE(db.CloseRecordset(set + 1));
    EXPECT_TRUE(db.Disconnect());
    // A provider that is no driver, and a data source no ODBC driver serves.
    EXPECT_FALSE(db.Connect_OLEDB(QStringLiteral("SQLOLEDB"), QStringLiteral("server"), QStringLiteral("tessaro"), QStringLiteral("sa"), QString()));
    EXPECT_FALSE(db.Connect_ODBC(QStringLiteral("DSN=zarp-nowhere"), QString(), QString()));
    // Both connects failed after the Disconnect, so there is no connection to query; -1 lies
    // outside the valid numbers, which start at 0.
    EXPECT_EQ(db.AddRecordset(QStringLiteral("SELECT 1")), -1);
}
