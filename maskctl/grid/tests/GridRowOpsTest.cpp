/*
 * Tests the row commands of the context menu: cut, copy, paste, insert, delete, select all and new
 * page. Each test makes a grid, fills it, selects whole rows and calls mnuCut_Click with the
 * number of the menu item. The outcome is read from the cells and from the trace, where DeleteRow
 * and ReBind tell the host about changed rows. Selecting empties the trace, so the expected events
 * are those raised after the latest selection.
 */
#include "GridTestEnv.h"

#include "maskctl/mask/dialogs/FakeMaskDialogs.h"
#include "platform/testsupport/TestPrompter.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::platform::Prompter;

namespace {

class GridRowOpsTest : public GridTest {
protected:
    /// Columns: 1 a, 2 b, 3 check "ok", 4 layout (yes/no input mode).
    int16_t makeRowGrid(const QString& maxRows = {})
    {
        const int16_t n = makeGrid({QStringLiteral("a,A,20,900,0,I,0,0,1,0,"), QStringLiteral("b,B,20,900,0,I,0,0,1,0,"),
                                    QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,"), QStringLiteral("pb,PB,1,300,1,I,0,0,1,0,")},
                                   maxRows);
        // The menu commands get no grid number and work on the current grid, so it has to be set
        // here.
        ed().setCurrentGrid(n);
        return n;
    }
    void fillRows(int count)
    {
        QStringList rows;
        // Odd rows are ticked (picture 1) and even rows are not (picture 2), so a row that moves
        // to the wrong place shows in its picture too.
        for (int r = 1; r <= count; ++r)
            rows << QStringLiteral("a%1^b%1^%2^").arg(r).arg(r % 2 ? "ja" : "nein");
        fill(1, rows);
    }
    void selectRows(int anchor, int to)
    {
        BeginQuiet quiet(ed());
        // Covers column 1 to the last one, which the menu treats as whole rows. An anchor below
        // the target gives a selection drawn upwards.
        grid(1).select(anchor, 1, to, grid(1).cols() - 1);
        trace.clear();
    }
    // Compares the first word of each trace line and keeps the order, so that focus and column
    // events do not disturb the expected lists.
    QStringList eventsNamed(const QStringList& names) const
    {
        QStringList out;
        for (const QString& line : trace)
            if (names.contains(line.section(u' ', 0, 0)))
                out << line;
        return out;
    }
    /// Text of each data row with its check picture ("a1|b1|1").
    QStringList rowsOf(int from, int to)
    {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << grid(1).textMatrix(r, 1) + u'|' + grid(1).textMatrix(r, 2) + u'|' + QString::number(grid(1).cellPicture(r, 3));
        return out;
    }
    // Pairs BeginUpdate with EndUpdate through its lifetime, so the update ends however the block
    // is left.
    struct BeginQuiet {
        explicit BeginQuiet(GridEditor& e) : ed(e) { ed.BeginUpdate(); }
        ~BeginQuiet() { ed.EndUpdate(); }
        GridEditor& ed;
    };
};

}  // namespace

TEST_F(GridRowOpsTest, CutAndDeleteRaiseTheirRowEventsInOrder)
{
    const struct {
        const char* name;
        // Item 1 cuts and item 7 deletes lines. The anchor may lie below the target row.
        int item, anchor, to;
        QStringList expected;
        int rowsAfter;
    } cases[] = {
        {"cut 3 to 5", 1, 3, 5, {"DeleteRow 3 True ", "DeleteRow 4 True ", "DeleteRow 5 True ", "ReBind 1"}, 5},
        {"cut selected upwards", 1, 5, 3, {"DeleteRow 3 True ", "DeleteRow 4 True ", "DeleteRow 5 True ", "ReBind 1"}, 5},
        {"delete lines rebinds twice", 7, 2, 3, {"DeleteRow 2 True ", "DeleteRow 3 True ", "ReBind 1", "ReBind 1"}, 6},
        // The entry row is no data row: a selection reaching it stops before it.
        {"delete down to the entry row", 7, 6, 8, {"DeleteRow 6 True ", "DeleteRow 7 True ", "ReBind 1", "ReBind 1"}, 6},
        {"cut down to the entry row", 1, 7, 8, {"DeleteRow 7 True ", "ReBind 1"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menue->ClearMask();
        makeRowGrid();
        fillRows(7);
        selectRows(c.anchor, c.to);
        ed().mnuCut_Click(int16_t(c.item));
        // The events carry the row numbers from before the removal, in rising order even for a
        // selection drawn upwards.
        EXPECT_EQ(eventsNamed({"DeleteRow", "ReBind"}), c.expected);
        // Cutting rows 3 to 5 of 7 leaves 4 data rows. With the entry row that makes 5, and the
        // header brings rows() to 6.
        EXPECT_EQ(grid(1).rows(), c.rowsAfter + 1) << "header, data rows and the entry row";
        EXPECT_EQ(grid(1).textMatrix(grid(1).rows() - 1, 0), "*");
        EXPECT_TRUE(menue->input().fields().m_bChange);
    }
}

TEST_F(GridRowOpsTest, InsertPasteAndNewPage)
{
    makeRowGrid();
    fillRows(3);
    selectRows(2, 2);
    ed().mnuCut_Click(6);
    EXPECT_EQ(eventsNamed({"DeleteRow", "ReBind"}), QStringList{"ReBind 1"});
    // The new row goes in above the selected one. Its check cell starts with picture 2, not
    // ticked, and the old row 2 moves down to 3.
    EXPECT_EQ(rowsOf(1, 4), (QStringList{"a1|b1|1", "||2", "a2|b2|2", "a3|b3|1"}));

    // A single cell: one row, no DeleteRow; a row with tabs announces its first cell.
    ed().hooks().clipboard = [] { return QStringLiteral("solo"); };
    selectRows(1, 1);
    ed().mnuCut_Click(3);
    EXPECT_EQ(eventsNamed({"DeleteRow", "ReBind"}), QStringList{"ReBind 1"});
    EXPECT_EQ(grid(1).textMatrix(1, 1), "solo");
    // Tabs part the cells, and ja in the third one has to arrive as a ticked check picture.
    ed().hooks().clipboard = [] { return QStringLiteral("12\tx\tja"); };
    selectRows(1, 1);
    ed().mnuCut_Click(3);
    // DeleteRow also announces pasted rows: False and the first cell's text stand for a new row,
    // True for a removed one.
    EXPECT_EQ(eventsNamed({"DeleteRow", "ReBind"}), (QStringList{"DeleteRow 1 False 12", "ReBind 1"}));
    EXPECT_EQ(rowsOf(1, 1), QStringList{"12|x|1"});

    // New page toggles the layout cell of the current row.
    selectRows(2, 2);
    ed().mnuCut_Click(14);
    EXPECT_EQ(grid(1).textMatrix(2, 4), "X");
    EXPECT_EQ(eventsNamed({"ReBind"}), QStringList{"ReBind 1"});
    // The same item on the same row a second time takes the X away again.
    ed().mnuCut_Click(14);
    EXPECT_TRUE(grid(1).textMatrix(2, 4).isEmpty());

    // Select all leaves the entry row out.
    ed().mnuCut_Click(4);
    EXPECT_EQ(grid(1).row(), 1);
    // The last row is the entry row, so the selection ends one above it.
    EXPECT_EQ(grid(1).rowSel(), grid(1).rows() - 2);
    EXPECT_EQ(grid(1).colSel(), grid(1).cols() - 1);
}

TEST_F(GridRowOpsTest, AFullGridRefusesPastedRows)
{
    // With a maximum of 3 and three rows filled there is no room left.
    makeRowGrid(QStringLiteral("3"));
    fillRows(3);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("maximum number of lines"));
    ed().hooks().clipboard = [] { return QStringLiteral("new\trow"); };
    selectRows(1, 1);
    ed().mnuCut_Click(3);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(rowsOf(1, 3), (QStringList{"a1|b1|1", "a2|b2|2", "a3|b3|1"}));
    // A refused paste must not tell the host about rows that never came.
    EXPECT_TRUE(eventsNamed({"DeleteRow", "ReBind"}).isEmpty());
}

TEST_F(GridRowOpsTest, AThousandRowsTravelThroughTheClipboardWhole)
{
    makeRowGrid();
    QStringList rows;
    for (int r = 1; r <= 1000; ++r)
        rows << QStringLiteral("a%1^b%1^%2^").arg(r).arg(r % 3 ? "ja" : "nein");
    fill(1, rows);
    // Cells with a tab, line breaks and a leading quote.
    grid(1).setTextMatrix(10, 1, QStringLiteral("tab\there"));
    // Tabs, line breaks and quotes have a meaning in the clipboard text itself. They come back as
    // cell content only if they are escaped when written and read.
    grid(1).setTextMatrix(11, 2, QStringLiteral("two\r\nlines"));
    grid(1).setTextMatrix(12, 1, QStringLiteral("\"quoted\" text"));
    // Taken after the special cells are set, so that the comparison at the end includes them.
    const QStringList before = rowsOf(1, 1000);

    selectRows(1, 1000);
    ed().mnuCut_Click(2);  // copy
    EXPECT_TRUE(ed().state().m_bRowsCopied);
    // Selects the same rows again and empties the trace, so that only the cut is counted.
    selectRows(1, 1000);
    ed().mnuCut_Click(1);  // cut
    EXPECT_EQ(grid(1).rows(), 2) << "header and entry row";
    EXPECT_EQ(eventsNamed({"DeleteRow"}).size(), 1000);

    // After the cut row 1 is the entry row, so the paste starts there.
    selectRows(1, 1);
    ed().mnuCut_Click(3);  // paste
    // 1000 pasted rows, the header and a new entry row.
    EXPECT_EQ(grid(1).rows(), 1002);
    EXPECT_EQ(rowsOf(1, 1000), before);
    EXPECT_EQ(eventsNamed({"DeleteRow"}).size(), 1000) << "one pasted-row event per row";
    EXPECT_EQ(eventsNamed({"ReBind"}), QStringList{"ReBind 1"});
    // The row numbers in column 0 have to run through to the last pasted row, with the star only
    // after it.
    EXPECT_EQ(grid(1).textMatrix(1000, 0), "1000");
    EXPECT_EQ(grid(1).textMatrix(1001, 0), "*");
}

TEST_F(GridRowOpsTest, TheMenuStatesFollowTheSelection)
{
    makeRowGrid();
    fillRows(3);
    selectRows(1, 2);
    ed().grdScroll_MouseDown(1, 2, 0, 0, 0);
    EXPECT_TRUE(ed().state().rowMenu.enabled[1]);
    EXPECT_FALSE(ed().state().rowMenu.enabled[3]) << "nothing copied yet";
    ed().mnuCut_Click(2);
    // A fresh right click after the copy: the states are set up in the mouse handler, where the
    // copied rows now enable item 3.
    ed().grdScroll_MouseDown(1, 2, 0, 0, 0);
    EXPECT_TRUE(ed().state().rowMenu.enabled[3]);
}
