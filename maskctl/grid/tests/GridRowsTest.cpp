/*
 * Loads, numbers, limits, formats and measures the grids of a mask through the shared fixture, and
 * checks what each grid then shows. Most tests build a grid with makeGrid, hand it caret-separated
 * lines and read the cells back from the FlexGrid or with GetGridData. Lines go in one at a time
 * with AddScroll or as a batch with AddScrollRows; where both are tried, the line by line pass
 * runs first and its picture of the grid is what the batch must match. The event trace is shared
 * by all steps of a test, so it is cleared right before a step whose events count.
 */
#include "GridTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"

#include <malloc.h>

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

// Adds two readings of a grid to the fixture: rowStrings() takes the data rows alone, shown() also
// takes the header and the entry row, so it catches differences that the row texts hide.
class GridRowsTest : public GridTest {
protected:
    /// The lines as a report keeps them.
    static std::vector<zarp::platform::CompactText> kept(const QStringList& lines)
    {
        std::vector<zarp::platform::CompactText> out;
        for (const QString& line : lines)
            out.emplace_back(line);
        return out;
    }
    // Gives each data row as its label in column 0, a bar and its row string. GetGridData ends
    // every cell with a caret, so row 2 holding x, y, z in three columns reads "2|x^y^z^". AnzRows
    // leaves the entry row out.
    QStringList rowStrings(int16_t n)
    {
        QStringList out;
        for (int r = 1; r <= ed().AnzRows(n); ++r)
            out << grid(n).textMatrix(r, 0) + u'|' + ed().GetGridData(n, int16_t(r));
        return out;
    }
    /// Everything the grid shows: each cell's text, picture and its
    /// alignment, and the width of the number column.
    QStringList shown(int16_t n)
    {
        const zarp::platform::FlexGrid& g = grid(n);
        QStringList out{QStringLiteral("width %1").arg(g.colWidth(0))};
        // Row 0 and column 0 are included, so captions and row labels are compared along with the
        // data.
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                out << QStringLiteral("%1,%2 %3 %4 %5")
                           .arg(r)
                           .arg(c)
                           .arg(g.textMatrix(r, c))
                           .arg(g.cellPicture(r, c))
                           .arg(int(g.cellPictureAlignment(r, c)));
        return out;
    }
};

}  // namespace

TEST_F(GridRowsTest, RowStringsGoInAndComeBack)
{
    // Each case sets the mask's modes, then names the rows put in and the strings expected back.
    // With three columns "1^2" is padded to "1^2^^", a fourth value is dropped, and the pair
    // \x0b\x0c becomes a line break. In a check column "ja" and "nein" turn into pictures and read
    // back empty, unless the whole mask is being sent. With pages set, a row with X in the yes/no
    // column is labelled "__" instead of its number.
    const struct {
        const char* name;
        QString berichtstyp, pages;
        bool seven, messwert, sendeAlle;
        QStringList columns, rows, expected;
        QString lastLabel;
    } cases[] = {
        {"plain rows before the entry row", {}, {}, false, false, false,
         {"a,A,9,900,0,I,0,0,1,0,", "b,B,9,900,0,I,0,0,1,0,", "c,C,9,900,0,I,0,0,1,0,"},
         {"1^2", "x^y^z^dropped", QString::fromUtf8("two\x0b\x0cwords^~2266~ 5")},
         {"1|1^2^^", "2|x^y^z^", "3|two\r\nwords^~2266~ 5^^"}, "*"},
        {"seven mode: the first value lands in column 3, no entry row", {}, {}, true, false, false,
         {"n,N,9,900,0,I,0,0,1,0,", "m,M,9,900,0,I,0,0,1,0,", "v,V,9,900,0,I,0,0,1,0,"},
         {"first"}, {"1|^^first^"}, "1"},
        {"check pictures: ja is ticked, the text goes", {}, {}, false, false, false,
         {"t,T,9,900,0,I,0,0,1,0,", "ok,OK,2,500,0,C,0,0,1,0,"}, {"a^ja", "b^nein"}, {"1|a^^", "2|b^^"}, "*"},
        {"check pictures when the whole mask is sent", {}, {}, false, false, true,
         {"t,T,9,900,0,I,0,0,1,0,", "ok,OK,2,500,0,C,0,0,1,0,"}, {"a^ja", "b^nein"}, {"1|a^ja^", "2|b^nein^"}, "*"},
        {"the psa complaints row", QStringLiteral("PSA"), {}, false, true, false,
         {"t,T,9,900,0,I,0,0,1,0,", "u,U,9,900,0,I,0,0,1,0,"},
         {"1^1", "2^2", "3^3", "4^4", "ja^nein"},
         {"1|1^1^", "2|2^2^", "3|3^3^", "4|4^4^", "Complaints|ja^nein^"}, "*"},
        // Last: a page list stays with the control.
        {"ten rows and more: the number column widens", {}, {}, false, false, false,
         {"a,A,9,900,0,I,0,0,1,0,"},
         {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11"},
         {"1|r1^", "2|r2^", "3|r3^", "4|r4^", "5|r5^", "6|r6^", "7|r7^", "8|r8^", "9|r9^", "10|r10^", "11|r11^"}, "*"},
        // Last: a page list stays with the control.
        {"page breaks in a mask with pages", {}, QStringLiteral("One^Two"), false, false, false,
         {"t,T,9,900,0,I,0,0,1,0,", "pb,PB,1,300,1,I,0,0,1,0,"}, {"a^", "b^X"}, {"1|a^^", "__|b^X^"}, "*"},
        {"pages without a yes/no column: no row is a page break", {}, QStringLiteral("One^Two"), false, false, false,
         {"t,T,9,900,0,I,0,0,1,0,", "u,U,9,900,0,I,0,0,1,0,"}, {"X^a", "X", "b^X"}, {"1|X^a^", "2|X^^", "3|b^X^"}, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Line by line as hosts add them, then all at once as a report
        // file is loaded: the grid must show the same.
        QStringList byLine;
        // The order matters: the first pass fills byLine, the second is compared with it.
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(atOnce ? "at once" : "line by line");
            // Each pass starts from a cleared mask, and the modes are set before makeGrid so that
            // they already hold while the grid is built. The flags are written in every pass,
            // which also takes back what the case before had set.
            menue->ClearMask();
            menue->input().fields().m_sBerichtstyp = c.berichtstyp;
            if (!c.pages.isEmpty())
                menue->setSetPages(c.pages);
            ed().fields().m_bSevenMode = c.seven;
            ed().fields().m_bMessWertErfassung = c.messwert;
            menue->input().setSendeAlle(c.sendeAlle);
            const int16_t n = makeGrid(c.columns);
            // The grid stays disabled to the end of the pass, unlike in fill(). Labels and entry
            // row must therefore be right from adding the rows alone.
            ed().GridEnable(n, false);
            if (atOnce) {
                ed().AddScrollRows(n, kept(c.rows));
            } else {
                for (const QString& r : c.rows)
                    ed().AddScroll(n, r);
            }
            EXPECT_EQ(rowStrings(n), c.expected);
            // The last row is the entry row with its "*", except in seven mode, where the single
            // data row is the last one and shows "1".
            EXPECT_EQ(grid(n).textMatrix(grid(n).rows() - 1, 0), c.lastLabel);
            if (atOnce)
                EXPECT_EQ(shown(n), byLine);
            else
                byLine = shown(n);
        }
    }
}

// The expected cells pin the small rules too: a tab ends a cell just as a caret does, \x0b and
// \x0c become a line break only as an adjacent pair in that order, and a placeholder gets its name
// only when it fills the whole cell and is known. So "~2266~" becomes "~Less_Equal~", while
// "~9999~" stays as it is.
TEST_F(GridRowsTest, LineBreaksTabsAndPlaceholdersAnywhereInALine)
{
    // Lines are searched a block at a time (eight characters of a text,
    // sixteen bytes of a kept line): the marks sit before, across and after
    // such blocks, and at the end of a line; a line beyond Latin-1 is kept
    // otherwise and searched as text.
    const struct {
        const char16_t* line;
        // Three cells per line; those the line does not supply are expected empty.
        QStringList cells;
    } cases[] = {
        {u"abcdefghijklmnop^q^r", {"abcdefghijklmnop", "q", "r"}},
        {u"abcdefg\x0b\x0cij^k", {"abcdefg\r\nij", "k", ""}},
        {u"abcdefgh\x0b\x0cij", {"abcdefgh\r\nij", "", ""}},
        {u"\x0b\x0c^^\x0b\x0c", {"\r\n", "", "\r\n"}},
        {u"x\x0b\x0b\x0c\x0c", {"x\x0b\r\n\x0c", "", ""}},
        {u"abcdefghij\x0b", {"abcdefghij\x0b", "", ""}},
        {u"abcdefghijklmno~^x", {"abcdefghijklmno~", "x", ""}},
        {u"0123456789abcdef\t^y", {"0123456789abcdef", "", "y"}},
        {u"0123456\t", {"0123456", "", ""}},
        {u"0123456789abcde~^x", {"0123456789abcde~", "x", ""}},
        {u"0123456789abcdef\x0b\x0c^x", {"0123456789abcdef\r\n", "x", ""}},
        {u"0123456789abcdef0123456789abcde\t^z", {"0123456789abcdef0123456789abcde", "", "z"}},
        {u"0123456789abcdef0123456789abcdef~", {"0123456789abcdef0123456789abcdef~", "", ""}},
        {u"Ma\u00dfe \u03a9 0123456789\x0b\x0c^x", {"Ma\u00dfe \u03a9 0123456789\r\n", "x", ""}},
        {u"Ma\u00dfe \u03a9^x^y", {"Ma\u00dfe \u03a9", "x", "y"}},
        {u"Bohrung 7^~2266~^mm", {"Bohrung 7", "~Less_Equal~", "mm"}},
        {u"Bohrung 17 mit Fase^10.5^~2150~", {"Bohrung 17 mit Fase", "10.5", "~Flatness~"}},
        // Made in the room the row before left: shorter, and not named.
        {u"x^~2266~", {"x", "~Less_Equal~", ""}},
        {u"y^~9999~^z", {"y", "~9999~", "z"}},
        {u"^", {"", "", ""}},
        {u"", {"", "", ""}},
    };
    const QStringList columns{"a,A,40,900,0,I,0,0,1,0,", "b,B,40,900,0,I,0,0,1,0,", "c,C,40,900,0,I,0,0,1,0,"};
    QStringList lines;
    // All lines go into one grid in the order of the table, because some cases depend on the row
    // that was made just before them.
    for (const auto& c : cases)
        lines << QString::fromUtf16(c.line);
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "line by line");
        menue->ClearMask();
        const int16_t n = makeGrid(columns);
        ed().GridEnable(n, false);
        if (atOnce) {
            ed().AddScrollRows(n, kept(lines));
        } else {
            for (const QString& line : lines)
                ed().AddScroll(n, line);
        }
        // Case i sits in row i + 1, below the header, and its cells start at column 1, after the
        // number column.
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(lines[qsizetype(i)].toStdString());
            QStringList cells;
            for (int c = 1; c <= 3; ++c)
                cells << grid(n).textMatrix(int(i) + 1, c);
            EXPECT_EQ(cells, cases[i].cells);
        }
    }
}

TEST_F(GridRowsTest, RowsAtOnceStopTheEntryRowAtTheRowLimit)
{
    // The rows that fit below the limit go before the entry row, the rest
    // after it, in one batch or in two that meet the limit anywhere.
    const struct {
        const char* limit;
        // Sizes of the successive AddScrollRows calls. Limit 4 with batches of 2 and 3 is crossed
        // inside the second batch, limit 2 with 2 and 2 is met exactly at the end of the first,
        // and limit 5 with 3 is not reached.
        std::vector<int> batches;
    } cases[] = {
        {"2", {3}}, {"1", {3}}, {"5", {3}}, {"3", {3}}, {"4", {2, 3}}, {"2", {2, 2}}, {"3", {1, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("limit ") + c.limit + ", batches of " + std::to_string(c.batches.front()));
        QStringList rows;
        // Rows are numbered through all batches and alternate their check value: "r1^ja",
        // "r2^nein", "r3^ja". A picture put in the wrong row thus shows up in the comparison.
        for (const int size : c.batches)
            for (int i = 0; i < size; ++i)
                rows << QStringLiteral("r%1^%2").arg(rows.size() + 1).arg(rows.size() % 2 ? QStringLiteral("nein") : QStringLiteral("ja"));
        QStringList byLine;
        bool appendByLine = false;
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(atOnce ? "at once" : "line by line");
            menue->ClearMask();
            const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,"), QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,")},
                                       QString::fromLatin1(c.limit));
            // The grid is emptied but left enabled, so here the rows arrive in a grid that is
            // being shown.
            ed().ClearGrid(n);
            if (atOnce) {
                qsizetype from = 0;
                for (const int size : c.batches) {
                    // Cuts the next batch out of the common list; from moves on by the batch size,
                    // so every row is handed over once and in order.
                    ed().AddScrollRows(n, kept(rows.mid(from, size)));
                    from += size;
                }
            } else {
                // The batch borders play no part here: one row after the other gives the result
                // that any split must reach.
                for (const QString& r : rows)
                    ed().AddScroll(n, r);
            }
            if (atOnce) {
                EXPECT_EQ(shown(n), byLine);
                // shown() would reveal a missing "*", but not whether the editor itself still
                // believes it has an entry row, so that is compared separately.
                EXPECT_EQ(ed().HasAppendRow(n), appendByLine);
            } else {
                byLine = shown(n);
                appendByLine = ed().HasAppendRow(n);
            }
        }
    }
}

// Follows the entry row through a limit of 3: present with two data rows, gone with the third,
// back after a deletion.
TEST_F(GridRowsTest, RowLimitKeepsAnExplicitEntryRow)
{
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")}, QStringLiteral("3"));
    EXPECT_TRUE(ed().HasAppendRow(n));
    // Header and entry row; the two data rows added next make it 4, with the entry row at index 3.
    EXPECT_EQ(grid(n).rows(), 2);
    fill(n, {QStringLiteral("r1"), QStringLiteral("r2")});
    EXPECT_EQ(grid(n).rows(), 4);
    EXPECT_EQ(grid(n).textMatrix(3, 0), QStringLiteral("*"));
    // The third row fills the grid: no entry row is left, and no data row is taken for one.
    trace.clear();
    fill(n, {QStringLiteral("r3")});
    EXPECT_FALSE(ed().HasAppendRow(n));
    EXPECT_EQ(ed().AnzRows(n), 3);
    // AnzRowsAlle counts the entry row as well, so being equal to AnzRows means that none is left.
    EXPECT_EQ(ed().AnzRowsAlle(n), 3);
    EXPECT_EQ(rowStrings(n), (QStringList{"1|r1^", "2|r2^", "3|r3^"}));
    // The entry row leaves without a DeleteRow or any other event, so the host does not hear of a
    // row it never had.
    EXPECT_TRUE(trace.isEmpty()) << trace.join(u'|').toStdString();
    // Room again after a deletion: the entry row comes back at the end.
    ed().DeleteGridRow(n, 2);
    // The entry row is checked only after the refresh that follows the deletion. By then r3 has
    // moved up and is numbered 2.
    ed().RefreshGrid();
    EXPECT_EQ(rowStrings(n), (QStringList{"1|r1^", "2|r3^"}));
    EXPECT_EQ(grid(n).textMatrix(3, 0), QStringLiteral("*"));
    EXPECT_TRUE(grid(n).visible());
}

// The limit restrains the user, not the host: five rows loaded into a grid limited to 3 all stay,
// are renumbered and are sent back, while attempts to add more are turned down.
TEST_F(GridRowsTest, ARowLimitKeepsEveryRowOfAReportButTakesNoNewOne)
{
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")}, QStringLiteral("3"));
    // Loaded as the host loads a report: emptied, filled, shown.
    ed().ClearGrid(n);
    fill(n, {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r4"), QStringLiteral("r5")});
    const QStringList loaded{"1|r1^", "2|r2^", "3|r3^", "4|r4^", "5|r5^"};
    EXPECT_EQ(rowStrings(n), loaded);
    EXPECT_EQ(ed().AnzRowsAlle(n), 5) << "no entry row";
    // Being over the limit must not be reported to the host as deleted rows.
    EXPECT_TRUE(trace.filter(QStringLiteral("DeleteRow")).isEmpty()) << trace.join(u'|').toStdString();

    // Renumbering after an edit keeps them too.
    ed().setCurrentGrid(n);
    ed().MakeNummer(true);
    EXPECT_EQ(rowStrings(n), loaded);

    // The user adds nothing: neither a line nor pasted rows.
    zarp::testing::TestPrompter prompter;
    // One answer is set up for the two menu actions below, and allAnswered() checks that the
    // message did appear.
    prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("maximum number of lines"));
    // Gives the paste action text to work with, so that the unchanged rows are not merely due to
    // an empty clipboard.
    ed().hooks().clipboard = [] { return QStringLiteral("pasted"); };
    grid(n).setRow(2);
    ed().mnuCut_Click(6);
    ed().mnuCut_Click(3);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_FALSE(ed().HasAppendRow(n));
    EXPECT_EQ(rowStrings(n), loaded);

    // Saving hands the host every row.
    trace.clear();
    menue->input().SendeAlleDaten();
    // Filtered by name, since only the row events matter here. Each carries the grid number, the
    // row number and the row string, in row order.
    EXPECT_EQ(trace.filter(QStringLiteral("SendScrollStr")),
              (QStringList{"SendScrollStr 1 1 r1^", "SendScrollStr 1 2 r2^", "SendScrollStr 1 3 r3^", "SendScrollStr 1 4 r4^",
                           "SendScrollStr 1 5 r5^"}));
}

TEST_F(GridRowsTest, CountsOfClearedGrids)
{
    const int16_t withEntry = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")});
    const int16_t without = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")});
    // Makes the second grid the target of a column mapping from the first. A target has no entry
    // row, which is the difference the counts below show.
    ed().AddNorm(QStringLiteral("1,2,1,1"));
    for (int16_t n : {withEntry, without}) {
        fill(n, {QStringLiteral("x")});
        ed().ClearGrid(n);
    }
    EXPECT_EQ(ed().AnzRows(withEntry), 0);
    EXPECT_EQ(ed().AnzRows(without), 0);
    // After clearing, AnzRowsAlle still counts the entry row of the first grid, while the mapped
    // grid has nothing below its header.
    EXPECT_EQ(ed().AnzRowsAlle(withEntry), 1);
    EXPECT_EQ(ed().AnzRowsAlle(without), 0);
    EXPECT_EQ(grid(withEntry).textMatrix(1, 0), QStringLiteral("*"));
    // A grid number beyond the mask changes nothing.
    ed().AddScroll(9, QStringLiteral("x"));
    // Nothing is asserted after these two calls; the test passes if neither throws.
    ed().ClearGrid(9);
}

TEST_F(GridRowsTest, SingleRowMembers)
{
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,"), QStringLiteral("b,B,7,900,0,I,0,0,1,0,"), QStringLiteral("c,C,9,900,0,I,0,0,1,0,")});
    fill(n, {QStringLiteral("1^2^3"), QStringLiteral("4^5^6")});
    // The number of parts decides what AddMerkmal does. One part replaces the first cell, two
    // parts leave the row "4^5^6^" untouched, and three parts set the first two cells and ignore
    // the third, giving "p^q^6^".
    ed().AddMerkmal(n, 1, QStringLiteral("only"));
    ed().AddMerkmal(n, 2, QStringLiteral("p^q"));
    EXPECT_EQ(ed().GetGridData(n, 1), QStringLiteral("only^2^3^"));
    EXPECT_EQ(ed().GetGridData(n, 2), QStringLiteral("4^5^6^"));
    ed().AddMerkmal(n, 2, QStringLiteral("p^q^r"));
    EXPECT_EQ(ed().GetGridData(n, 2), QStringLiteral("p^q^6^"));

    trace.clear();
    // Replaces the whole row instead of merging: "x^y" over "only^2^3^" leaves the third cell
    // empty. The host is told of it by a DeleteRow event for the old row.
    ed().SetScrollRow(n, QStringLiteral("x^y"), 1);
    EXPECT_EQ(trace, QStringList{"DeleteRow 1 True "});
    EXPECT_EQ(ed().GetGridData(n, 1), QStringLiteral("x^y^^"));

    // A colour other than 0 puts ">>" in place of the row number, and 0 brings the number back.
    // The header row is left alone.
    ed().MarkLine(n, 2, 0xFF0000);
    EXPECT_EQ(grid(n).textMatrix(2, 0), QStringLiteral(">>"));
    ed().MarkLine(n, 2, 0);
    EXPECT_EQ(grid(n).textMatrix(2, 0), QStringLiteral("2"));
    ed().MarkLine(n, 0, 1);
    EXPECT_EQ(grid(n).textMatrix(0, 0), QString());

    // The 7 is the third field of column b's definition line.
    EXPECT_EQ(ed().GetColLenth(n, 1), 7);
    EXPECT_EQ(ed().GetGridDataMatrix(n, 2, 2), QStringLiteral("q"));
    EXPECT_THROW(ed().GetGridDataMatrix(n, 9, 1), zarp::vb::VbError);
    EXPECT_THROW(ed().RemoveLostScrollRow(n), zarp::vb::VbError);

    // The column is found by its symbol "c" and the value lands in a new third data row. The five
    // rows are then the header, three data rows and the entry row. With the unknown symbol further
    // down the call has to return without throwing.
    ed().CheckOtherGridAutoValue(QStringLiteral("auto"), QStringLiteral("c"), 3, 3);
    EXPECT_EQ(grid(n).rows(), 5);
    EXPECT_EQ(ed().GetGridData(n, 3), QStringLiteral("^^auto^"));
    ed().CheckOtherGridAutoValue(QStringLiteral("auto"), QStringLiteral("nope"), 1, 1);
}

// Shows that a partial numbering leaves earlier labels as they are, which callers have to allow
// for when rows further up have changed.
TEST_F(GridRowsTest, NumberingStartsTwoRowsAboveTheCurrentRow)
{
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")});
    QStringList rows;
    for (int i = 0; i < 12; ++i)
        rows << QString::number(i);
    fill(n, rows);
    auto& g = grid(n);
    // Overwrites the labels of all data rows, so that every label written anew can be told from
    // one left alone.
    for (int r = 1; r <= 12; ++r)
        g.setTextMatrix(r, 0, QStringLiteral("?"));
    ed().BeginUpdate();
    g.setRow(10);
    ed().EndUpdate();
    // With row 10 current the numbering starts at 10 - 2 = 8: row 7 keeps its "?", rows 8 to 12
    // are numbered, and row 13, the entry row, gets its "*".
    ed().MakeNummerGrid(false, n);
    EXPECT_EQ(g.textMatrix(7, 0), QStringLiteral("?"));
    EXPECT_EQ(g.textMatrix(8, 0), QStringLiteral("8"));
    EXPECT_EQ(g.textMatrix(12, 0), QStringLiteral("12"));
    EXPECT_EQ(g.textMatrix(13, 0), QStringLiteral("*"));
    ed().BeginUpdate();
    g.setRow(2);
    ed().EndUpdate();
    // With row 2 current, two rows above would be the header, so the first data row is the
    // earliest one to be numbered.
    ed().MakeNummerGrid(false, n);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("1"));
}

TEST_F(GridRowsTest, FormattingAlignsColumnsKeepsTheCellAndGivesSevenModeItsHeader)
{
    using zarp::platform::CellAlignment;
    // Column b is read-only, which is why its cell in row 3 is expected in ButtonFace, while the
    // editable cell in row 2 has the colour of alternate rows.
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,"), QStringLiteral("b,B,9,900,0,I,0,0,1,1,")});
    fill(n, {QStringLiteral("1^2"), QStringLiteral("3^4"), QStringLiteral("5^6")});
    auto& g = grid(n);
    EXPECT_EQ(g.colAlignment(0), CellAlignment::CenterTop);
    EXPECT_EQ(g.colAlignment(1), CellAlignment::LeftCenter);
    EXPECT_EQ(g.colAlignment(2), CellAlignment::LeftCenter);
    EXPECT_EQ(g.cellBackColor(2, 1), GridColors::AltRow);
    EXPECT_EQ(g.cellBackColor(3, 2), GridColors::ButtonFace);

    // The current cell stays, without a row event, and the grid is shown again.
    enter(n, 2, 1);
    // Formatting may move the current cell while it works, but has to put it back. enter() has
    // just cleared the trace, so any row event raised on the way would be seen below.
    ed().FormatGridRows(true, n);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    EXPECT_TRUE(trace.isEmpty()) << trace.join(u'|').toStdString();
    EXPECT_TRUE(g.visible());
    // A hidden grid stays hidden (the host shows it when it is filled).
    g.setVisible(false);
    ed().FormatGridRows(true, n);
    EXPECT_FALSE(g.visible());
    g.setVisible(true);

    // Seven mode: no entry row, and a grid without a header row gets one back.
    ed().fields().m_bSevenMode = true;
    // Takes the header row away, so that the formatting call has to restore it.
    g.setFixedRows(0);
    ed().FormatGridRows(true, n);
    EXPECT_EQ(g.fixedRows(), 1);
    // Three data rows and nothing else: the entry row the grid had before seven mode is gone.
    EXPECT_EQ(ed().AnzRowsAlle(n), 3);
    EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("3"));
}

TEST_F(GridRowsTest, MeasuredValueTemplateInPsaMasksWithPages)
{
    menue->input().fields().m_sBerichtstyp = QStringLiteral("psa");
    menue->setSetPages(QStringLiteral("One"));
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,"), QStringLiteral("ist1,I1,40,900,0,I,0,0,1,0,")});
    fill(n, {QStringLiteral("a^"), QStringLiteral("b^7")});
    // Plays the host: when asked about the symbol "ist1" it answers through m_iGridSpalteNr with
    // 2, the grid column where that symbol stands.
    QObject::connect(&menue->events(), &MenueEvents::GridSpalteSym, menue.get(), [this](int16_t&, int16_t&, QString& sym, int16_t&) {
        if (sym == QLatin1String("ist1"))
            ed().fields().m_iGridSpalteNr = 2;
    });
    ed().MakeNummerGrid(true, n);
    // Only the empty cell receives the template; the 7 already entered in row 2 must survive.
    EXPECT_EQ(grid(n).textMatrix(1, 2), QStringLiteral("*3/5*::::;::::;::::;::::;::::"));
    EXPECT_EQ(grid(n).textMatrix(2, 2), QStringLiteral("7"));
}

TEST_F(GridRowsTest, ColumnSetUp)
{
    const int16_t n = makeGrid({QStringLiteral("a,Two*lines,9,1100,0,I,0,1,1,0,"), QStringLiteral("h,Hidden,9,700,0,I,0,0,0,0,"),
                                QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,"), QStringLiteral("z,Z,9,1300,0,I,0,0,1,0,")});
    auto& g = grid(n);
    // Four defined columns and the number column in front, so defined column k is grid column k.
    EXPECT_EQ(g.cols(), 5);
    // A "*" in a caption stands for a line break, which is also why the header row is two lines
    // high.
    EXPECT_EQ(ed().GetColName(n, 1), QStringLiteral("Two\rlines"));
    // Column a is marked NotNull in its definition and gets a bold caption; column z is not.
    EXPECT_TRUE(g.cellFontBold(0, 1));
    EXPECT_FALSE(g.cellFontBold(0, 4));
    EXPECT_EQ(g.rowHeight(0), 468);  // 195 twips a line, 1.2 times, two lines
    EXPECT_EQ(g.colWidth(1), 1100);
    // A column that is not visible has width 0, whatever its definition says, here 700.
    EXPECT_EQ(g.colWidth(2), 0);
    // Row 1 is the entry row: its check column carries a picture before anything is entered.
    EXPECT_EQ(g.cellPicture(1, 3), 2);
    EXPECT_FALSE(ed().IsUpdating());

    // Saved widths: columns 0 to Cols-2 take them, the last keeps its own,
    // the hidden column stays hidden.
    g.setColWidth(0, 400);
    g.setColWidth(1, 1500);
    g.setColWidth(3, 600);
    ed().SaveGridSettings(n);
    EXPECT_EQ(zarp::platform::UserSettings().get(QStringLiteral("HxMenue"), QStringLiteral("Init"), QStringLiteral("Grid_1")),
              QStringLiteral("400:1500:0:600:1300:"));
    // Changed after saving, so that the reload below can show that the last column keeps 999 and
    // does not take the saved 1300.
    g.setColWidth(4, 999);
    ed().AddScrollData(n, QString(), true);
    EXPECT_EQ(g.colWidth(0), 400);
    EXPECT_EQ(g.colWidth(1), 1500);
    EXPECT_EQ(g.colWidth(2), 0);
    EXPECT_EQ(g.colWidth(3), 600);
    EXPECT_EQ(g.colWidth(4), 999);
    // Returns to the defined widths, 1100 instead of the saved 1500 for column 1, while the number
    // column keeps its 400.
    ed().RestoreOrgGrid(n);
    EXPECT_EQ(g.colWidth(0), 400);
    EXPECT_EQ(g.colWidth(1), 1100);
    EXPECT_EQ(g.colWidth(2), 0);

    // A saved list made for other columns is not used.
    zarp::platform::UserSettings().save(QStringLiteral("HxMenue"), QStringLiteral("Init"), QStringLiteral("Grid_1"), QStringLiteral("1:2:"));
    // The list has two widths for five columns. Had it been used, column 1 would now be 2 wide
    // instead of 1100.
    ed().AddScrollData(n, QString(), true);
    EXPECT_EQ(g.colWidth(1), 1100);
    EXPECT_EQ(g.colWidth(2), 0);
}

TEST_F(GridRowsTest, ColumnsTakeTheirDefinedWidthsWhateverTheirCaptions)
{
    const int16_t n = makeGrid({QStringLiteral("k,A caption far wider than its column,9,300,0,I,0,1,1,0,"),
                                QStringLiteral("m,Two*long caption lines,9,400,0,I,0,0,1,0,")});
    auto& g = grid(n);
    EXPECT_EQ(g.colWidth(1), 300);
    EXPECT_EQ(g.colWidth(2), 400);
    // Stands for columns dragged wide, so that the return to 300 and 400 is visible.
    g.setColWidth(1, 2000);
    g.setColWidth(2, 2000);
    ed().RestoreOrgGrid(n);
    EXPECT_EQ(g.colWidth(1), 300);
    EXPECT_EQ(g.colWidth(2), 400);
}

TEST_F(GridRowsTest, DefinitionLinesForMissingGridsAreRefusedWithAMessage)
{
    // One answer for each call below: the mask has a single grid, so both the column line and the
    // closing call for grid 2 bring up the message.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("Not enough scroll areas defined"))
        .answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("Not enough scroll areas defined"));
    makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")});
    ed().AddScrollData(2, QStringLiteral("POSI=a,A,9,900,0,I,0,0,1,0,"), false);
    ed().AddScrollData(2, QString(), true);
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(GridRowsTest, DefinitionFilesStayInsideTheDataFolder)
{
    const int16_t n = makeGrid({QStringLiteral("a,A,9,900,0,I,0,0,1,0,")});
    ed().AddScrollEin(n, QStringLiteral("..\\..\\outside.def"));
    // The refused file leaves the grid without column definitions: column a is gone too, only the
    // number column remains, and AnzEin is 0.
    EXPECT_EQ(grid(n).cols(), 1);
    EXPECT_EQ(ed().state().m_aGridDef[1]->AnzEin(), 0);
}

// A host fills the grid with lines it keeps itself (the report holds every
// line it hands over): the grid keeps those strings and reads its cells
// from them, so that a long report is not held a second time, cut into a
// string per cell.
TEST_F(GridRowsTest, RowsFromTheHostAddLessThanTheirTextOnTheHeap)
{
    // Fourteen columns, while each line below has 13 values, so the last column stays empty.
    QStringList columns;
    for (int c = 0; c < 14; ++c)
        columns << QStringLiteral("c%1,C%1,20,900,0,I,0,0,1,0,").arg(c);
    const int16_t n = makeGrid(columns);
    constexpr int kRows = 4000;
    QStringList lines;
    qsizetype textBytes = 0;
    for (int r = 1; r <= kRows; ++r) {
        QStringList samples;
        // Ten readings between 299.90 and 300.10, six characters each; row 1 starts with 300 + (1
        // - 10) * 0.01 = 299.91. Joined they make 69 characters, the bulk of a line.
        for (int i = 0; i < 10; ++i)
            samples << QString::number(300 + ((r + i) % 21 - 10) * 0.01, 'f', 2);
        lines << QStringLiteral("%1^Durchmesser %1^L^202^300^+0.1^-0.1^%2^^i.O.^Messschieber^^").arg(r).arg(samples.join(u';'));
        textBytes += lines.back().size() * qsizetype(sizeof(QChar));
    }
    ed().GridEnable(n, false);
    // Read after the lines were built, so their own text is not counted, only what the grid adds.
    // uordblks is the number of bytes in allocated heap blocks.
    const size_t before = mallinfo2().uordblks;
    for (const QString& line : std::as_const(lines)) {
        // Goes through the control's invoke() with Variants, the way a host calls it, so copies
        // made on that path count as well.
        zarp::com::Args add{zarp::vb::Variant(n), zarp::vb::Variant(line)};
        menue->invoke(QStringLiteral("AddScroll"), zarp::com::MemberKind::Method, add);
    }
    const size_t added = mallinfo2().uordblks - before;
    ed().GridEnable(n, true);
    // Row 1 has 126 characters or 252 bytes, so about 189 bytes may be added for it. A second full
    // copy of the text would already exceed that.
    EXPECT_LT(double(added), 0.75 * double(textBytes)) << added << " bytes added for " << textBytes << " bytes of lines";

    // The cells read as the lines say, also after one of them was changed.
    const QStringList first = lines.front().split(u'^');
    for (int c = 1; c <= 13; ++c)
        EXPECT_EQ(grid(n).textMatrix(1, c), first.value(c - 1)) << c;
    // Changing one cell must not disturb the others of its row: columns 2 and 8 still have to
    // match the line. section() counts from 0, so part 7 belongs to column 8.
    ed().SetScrollCell(n, 2, 3, QStringLiteral("geändert"));
    EXPECT_EQ(grid(n).textMatrix(2, 3), QStringLiteral("geändert"));
    EXPECT_EQ(grid(n).textMatrix(2, 2), QStringLiteral("Durchmesser 2"));
    EXPECT_EQ(grid(n).textMatrix(2, 8), lines.at(1).section(u'^', 7, 7));
    EXPECT_EQ(grid(n).textMatrix(kRows, 0), QString::number(kRows));
}
