// The Excel-table import on its own: fixed and repeated cells read from
// workbooks made with openpyxl (fixtures/make_fixtures.py).
#include "maskctl/transfer/RivoExcelTabelle.h"

#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zarp::mask::transfer::RivoExcelTabelle;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

// Feeds the import with cell lists and compares all it sends, in order. A list is made of items
// closed by ^: M, J and N stand for month, year index and file name, D and X for a cell read as a
// date or as text. In the repeated list the first item also carries the start row. Rows are then
// sent one by one behind the fixed values, and the first empty row is still sent before reading
// stops. The lineal line precedes the data.
const QString kFixtures = QStringLiteral(TRANSFER_FIXTURES);

// One import with its recorder. The prompter is declared before the table because the table is
// constructed with it and members are initialised in declaration order. The callbacks capture
// this, so an object must stay where it was made and not be copied. Both callbacks write to one
// list, the prefix telling them apart, which makes the order between lineal and data checkable.
struct TableRun {
    TestPrompter prompter;
    RivoExcelTabelle table{prompter};
    QStringList sent;  // "L:" lineal, "D:" data
    TableRun()
    {
        table.month = 5;       // May
        table.yearIndex = 13;  // 2003
        table.sendLineal = [this](const QString& s) { sent << QStringLiteral("L:") + s; };
        table.sendData = [this](const QString& s) { sent << QStringLiteral("D:") + s; };
    }
};

}  // namespace

TEST(RivoExcelTabelle, FixedCellsStandBeforeEachRowUpToTheFirstEmptyRow)
{
    TableRun r;
    r.table.festePosi = QStringLiteral("M^J^N^DB2^");
    // Starts at row 5, where A holds 7 and C holds ok. Row 6 is empty in both columns, so it goes
    // out with blank items and ends the run.
    r.table.scrollPosi = QStringLiteral("XA5^XC^");
    EXPECT_EQ(r.table.readFiles(kFixtures, {QStringLiteral("w.xlsx")}), 1);
    EXPECT_EQ(r.sent, (QStringList{QStringLiteral("L:"), QStringLiteral("D:5^13^w.xlsx^01.03.03^7^ok^"),
                                   QStringLiteral("D:5^13^w.xlsx^01.03.03^^^")}));
}

TEST(RivoExcelTabelle, CellListsAndTheirEdges)
{
    // An item without its closing ^ is dropped: "M^J" yields the month alone, and "XA5" leaves no
    // repeated item, so the fixed values go out once. A fixed item that cannot be read also drops
    // those after it: C5 holds ok, not a date, so N is missing too. Cases starting at row 6 use
    // its empty cells to get exactly one row.
    const struct {
        const char* name;
        const char* feste;
        const char* scroll;
        QStringList data;
    } cases[] = {
        {"no start row reads nothing", "M^", "XA^", {}},
        {"a repeated list without closing separator gives the fixed values alone", "M^", "XA5", {"5^"}},
        {"a fixed list without closing separator gives the month alone", "M^J", "XA5^", {"5^7^", "5^^"}},
        {"a fixed cell as text", "XB2^XC5^", "XC6^", {"01.03.03^ok^^"}},
        {"a date cell that holds no date ends the fixed part", "M^DC5^N^", "XA6^", {"5^^"}},
        {"a reference that is no cell ends the fixed part", "M^X!!^N^", "XA6^", {"5^^"}},
        {"a start row of 0 reads nothing", "M^", "XA0^", {}},
        {"a start row past the last row reads nothing", "M^", "XA40000^", {}},
        {"a column that is no letter ends the workbook", "M^", "XA5^X5^", {}},
        {"further characters of later items are ignored", "", "XA5^XC99^", {"7^ok^", "^^"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun r;
        r.table.festePosi = QString::fromUtf8(c.feste);
        r.table.scrollPosi = QString::fromUtf8(c.scroll);
        // The result counts workbooks, not rows, so it is 1 even where no data is sent.
        EXPECT_EQ(r.table.readFiles(kFixtures, {QStringLiteral("w.xlsx")}), 1);
        QStringList expected{QStringLiteral("L:")};
        for (const QString& d : c.data)
            expected << QStringLiteral("D:") + d;
        EXPECT_EQ(r.sent, expected);
    }
}

TEST(RivoExcelTabelle, LinealJoinsBothSymbolListsUnchanged)
{
    const struct {
        const char* feste;
        const char* scroll;
        const char* lineal;
    } cases[] = {
        {"A^B^", "C^D^", "A^B^C^D^"},
        {"A^B", "C^D^", "A^BC^D^"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineal);
        TableRun r;
        r.table.festePosiSym = QString::fromUtf8(c.feste);
        r.table.scrollPosiSym = QString::fromUtf8(c.scroll);
        // An item without a start row sends no data, which leaves the lineal line on its own.
        r.table.scrollPosi = QStringLiteral("XA^");
        r.table.readOne(kFixtures + QStringLiteral("/w.xlsx"));
        EXPECT_EQ(r.sent, QStringList{QStringLiteral("L:") + QString::fromUtf8(c.lineal)});
    }
}

TEST(RivoExcelTabelle, DateColumnEndsAtItsFirstEmptyRow)
{
    TableRun r;
    r.table.festePosi = QStringLiteral("N^");
    // Rows 3 and 4 hold dates; row 5 is empty and is the third line sent.
    r.table.scrollPosi = QStringLiteral("DA3^XB^");
    EXPECT_EQ(r.table.readFiles(kFixtures, {QStringLiteral("dates.xlsx")}), 1);
    EXPECT_EQ(r.sent, (QStringList{QStringLiteral("L:"), QStringLiteral("D:dates.xlsx^31.01.24^first^"),
                                   QStringLiteral("D:dates.xlsx^29.02.24^second^"), QStringLiteral("D:dates.xlsx^^^")}));
}

TEST(RivoExcelTabelle, EveryWorkbookIsCountedAlsoOneThatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/w.xlsx"), dir.filePath(QStringLiteral("a.xlsx"))));
    QFile broken(dir.filePath(QStringLiteral("b.xlsx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a workbook");
    broken.close();
    TableRun r;
    r.table.festePosi = QStringLiteral("N^");
    r.table.scrollPosi = QStringLiteral("XC5^");
    // b.xlsx is no workbook and c.xlsx does not exist. Both count towards the 3 but send nothing,
    // and a.xlsx is still read after the broken one. The lineal line is sent once for the whole
    // run, not per workbook.
    EXPECT_EQ(r.table.readFiles(dir.path(), {QStringLiteral("b.xlsx"), QStringLiteral("a.xlsx"), QStringLiteral("c.xlsx")}), 3);
    EXPECT_EQ(r.sent, (QStringList{QStringLiteral("L:"), QStringLiteral("D:a.xlsx^ok^"), QStringLiteral("D:a.xlsx^^")}));
}

TEST(RivoExcelTabelle, OneWorkbookIsReadUnderItsFullPath)
{
    TableRun r;
    r.table.festePosi = QStringLiteral("N^");
    r.table.scrollPosi = QStringLiteral("XC6^");
    const QString path = kFixtures + QStringLiteral("/w.xlsx");
    // Here N gives the path as handed in, whereas readFiles() sends the bare file name.
    EXPECT_EQ(r.table.readOne(path), 1);
    EXPECT_EQ(r.sent, (QStringList{QStringLiteral("L:"), QStringLiteral("D:") + path + QStringLiteral("^^")}));
}

TEST(RivoExcelTabelle, NoWorkbooksSaysSoAndSendsNothing)
{
    TableRun r;
    r.prompter.answerMessage(Prompter::Ok, QStringLiteral("No Excel Sheets found"));
    r.table.scrollPosi = QStringLiteral("XA5^");
    // Without workbooks the result is -1 and not 0, and even the lineal line is left out.
    EXPECT_EQ(r.table.readFiles(kFixtures, {}), -1);
    EXPECT_TRUE(r.sent.isEmpty());
}
