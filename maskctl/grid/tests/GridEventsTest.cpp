/*
 * Checks what a cursor move, click or focus change in the grid sets off: the events and their
 * order, where the cursor ends and where the cell editor lies. Events are logged as text lines in
 * a shared trace, and enter places the start cell and leaves that trace empty, so a test can
 * compare all of it after one action. The modes that change the event list are therefore switched
 * on after enter. Moves made while the busy counter is raised run without reports.
 */
#include "GridTestEnv.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

// Starts each test with a grid of four columns and five data rows, so row 6 is the entry row.
// Column 3 is read-only, and moves onto it bounce.
class GridEventsTest : public GridTest {
protected:
    int16_t n = 0;
    void SetUp() override
    {
        GridTest::SetUp();
        n = makeTextGrid();
        fill(n, {QStringLiteral("r1a^r1b^r1c^r1d"), QStringLiteral("r2a^r2b^r2c^r2d"), QStringLiteral("r3a^r3b^r3c^r3d"),
                 QStringLiteral("r4a^r4b^r4c^r4d"), QStringLiteral("r5a^r5b^r5c^r5d")});
    }
};

}  // namespace

TEST_F(GridEventsTest, EveryMoveReportsInTheTabledOrder)
{
    // CellClick names the new cell, SendScrollStr then carries the row being left, and EnterRow
    // names the new row last. A move within the row has no EnterRow but reports AktCol and sets
    // m_bGridChange. Seven mode adds rowcolmove to row moves and cuts column moves down to the
    // click.
    const struct {
        const char* name;
        bool seven, cad;
        int fromRow, fromCol, toRow, toCol;
        QStringList expected;
        bool gridChange;
    } cases[] = {
        {"row 3 to 4", false, false, 3, 2, 4, 2, {"CellClick 0 1 4 2", "SendScrollStr 1 3 r3a^r3b^r3c^r3d^", "EnterRow 4"}, false},
        {"row 3 to 4, seven mode", true, false, 3, 2, 4, 2,
         {"CellClick 0 1 4 2", "SendScrollStr 1 3 r3a^r3b^r3c^r3d^", "EnterRow 4", "rowcolmove 4 2"}, false},
        {"row 3 to 4, CAD mode", false, true, 3, 2, 4, 2,
         {"CellClick 0 1 4 2", "SendScrollStr 1 3 r3a^r3b^r3c^r3d^", "EnterRow 4", "ZoomAktRow 4"}, false},
        // Row 6 is the entry row, the grid's last: no zoom.
        {"row 5 to the last row, CAD mode", false, true, 5, 2, 6, 2, {"CellClick 0 1 6 2", "SendScrollStr 1 5 r5a^r5b^r5c^r5d^", "EnterRow 6"}, false},
        {"column 1 to 2", false, false, 3, 1, 3, 2, {"CellClick 0 1 3 2", "AktCol 1", "SendScrollStr 1 3 r3a^r3b^r3c^r3d^"}, true},
        {"column 1 to 2, seven mode", true, false, 3, 1, 3, 2, {"CellClick 0 1 3 2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes are off while the start cell is entered, so a mode left over from the case
        // before cannot influence that move.
        ed().fields().m_bSevenMode = false;
        ed().fields().m_bCADMode = false;
        enter(n, c.fromRow, c.fromCol);
        ed().fields().m_bSevenMode = c.seven;
        ed().fields().m_bCADMode = c.cad;
        ed().fields().m_bGridChange = false;
        // Only one coordinate is set, because setting row and column one after the other would be
        // two moves with two sets of events.
        if (c.toRow != c.fromRow)
            grid(n).setRow(c.toRow);
        else
            grid(n).setCol(c.toCol);
        // The whole list is compared, so an extra event fails as well as a missing or misplaced
        // one.
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(ed().fields().m_bGridChange, c.gridChange);
        EXPECT_EQ(ed().state().m_nEnterRow, c.toRow);
        EXPECT_EQ(ed().state().m_nEnterCol, c.toCol);
        EXPECT_TRUE(ed().fields().changef7grid);
    }
}

TEST_F(GridEventsTest, ReadOnlyColumnsBounceBackSilently)
{
    enter(n, 2, 2);
    grid(n).setCol(3);
    EXPECT_TRUE(trace.isEmpty()) << trace.join(u'|').toStdString();
    EXPECT_EQ(grid(n).row(), 2);
    EXPECT_EQ(grid(n).col(), 2);
    // The move back runs under the busy counter, which has to be down again afterwards, or later
    // moves would go unreported.
    EXPECT_FALSE(ed().IsUpdating());

    // From another row: back to the cell entered last.
    grid(n).select(4, 3, 4, 3);
    EXPECT_EQ(grid(n).row(), 2);
    EXPECT_EQ(grid(n).col(), 2);
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(GridEventsTest, SevenModeSendsAReadOnlyFirstColumnToColumnThree)
{
    const int16_t g7 = makeGrid({QStringLiteral("n,N,5,500,0,I,0,0,1,1,"), QStringLiteral("x,X,5,500,0,I,0,0,0,0,"),
                                 QStringLiteral("v,V,5,500,0,I,0,0,1,0,")});
    fill(g7, {QStringLiteral("1^2^3")});
    enter(g7, 1, 3);
    ed().fields().m_bSevenMode = true;
    grid(g7).setCol(1);
    EXPECT_EQ(grid(g7).col(), 3);
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(GridEventsTest, ProgrammaticMovesUnderTheBusyCounterReportNothing)
{
    enter(n, 2, 2);
    ed().BeginUpdate();
    grid(n).setRow(4);
    ed().EndUpdate();
    EXPECT_TRUE(trace.isEmpty());
    // SetScrollCellFocus: the row move is quiet, the focus reports itself,
    // the column move after the counter dropped runs in full.
    ed().SetScrollCellFocus(n, 3, 4);
    // The line shows row 3 with the old column 2: the row has moved and the column has not. The
    // click on (3,4) follows when the column moves.
    EXPECT_EQ(trace.first(), QStringLiteral("FocusCell 1 3 2"));
    EXPECT_TRUE(trace.contains(QStringLiteral("CellClick 0 1 3 4")));
    EXPECT_EQ(grid(n).row(), 3);
    EXPECT_EQ(grid(n).col(), 4);
    EXPECT_FALSE(ed().IsUpdating());
}

TEST_F(GridEventsTest, TheEditorLiesOverTheNewCell)
{
    enter(n, 2, 2);
    const CellEditorBox& e = ed().state().editor;
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.text, QStringLiteral("r2b"));
    EXPECT_EQ(e.maxLength, 20);
    EXPECT_EQ(e.left, grid(n).cellLeft() - 15);
    EXPECT_EQ(e.top, grid(n).cellTop() - 15);
    EXPECT_EQ(e.width, grid(n).cellWidth());
    // The kind of cell comes from the sixth field of the column definition.
    EXPECT_EQ(ed().state().m_sAktHxTyp, QStringLiteral("I"));
    // A scroll of the grid hides it.
    grid(n).setTopRow(3);
    EXPECT_FALSE(ed().state().editor.visible);
}

TEST_F(GridEventsTest, RangeReportTypesEvaluateTheRowLeftBeforeTheRowEvents)
{
    menue->input().fields().m_sBerichtstyp = QStringLiteral("VDA24Range");
    // The hook writes into the same trace as the events, which makes its place among them visible.
    ed().hooks().rangeCheck = [this](int16_t row, int16_t gridIndex) { trace << QStringLiteral("range %1 %2").arg(row).arg(gridIndex); };
    enter(n, 2, 2);
    grid(n).setRow(3);
    ASSERT_GE(trace.size(), 3);
    EXPECT_EQ(trace[0], QStringLiteral("CellClick 0 1 3 2"));
    // The evaluation comes before the row left is sent, so what it changes in that row can still
    // be part of the text sent.
    EXPECT_EQ(trace[1], QStringLiteral("range 0 0"));
    EXPECT_TRUE(trace[2].startsWith(QStringLiteral("SendScrollStr 1 2")));
}

TEST_F(GridEventsTest, GotFocusReportsTheCellAndRunsTheChangeHandling)
{
    enter(n, 2, 2);
    ed().fields().m_bCADMode = true;
    ed().grdScroll_GotFocus(n);
    // No row is left here, so SendScrollStr and EnterRow are missing, unlike after a move.
    EXPECT_EQ(trace, (QStringList{"FocusCell 1 2 2", "CellClick 0 1 2 2", "ZoomAktRow 2"}));
    EXPECT_TRUE(ed().state().m_bGridFocused);
    EXPECT_TRUE(ed().fields().m_bGridEditBoxFocus);
}

TEST_F(GridEventsTest, AGridWithItsHeaderOnlyPassesTheFocusOn)
{
    const int16_t empty = makeGrid({QStringLiteral("a,A,5,500,0,I,0,0,1,0,")}, QStringLiteral("0"));
    ASSERT_EQ(grid(empty).rows(), 1);
    ed().SetCellFocus(n, 2, 2);
    trace.clear();
    ed().grdScroll_GotFocus(empty);
    // With the header as its only row the grid has no cell to take the focus, so it goes on to the
    // tab strip.
    EXPECT_EQ(ed().state().focus, GridFocus::TabStrip);
    EXPECT_FALSE(ed().state().editor.visible);
}

TEST_F(GridEventsTest, ClicksToggleCheckCellsAndTheEntryRowGrows)
{
    const int16_t c = makeGrid({QStringLiteral("t,T,5,500,0,I,0,0,1,0,"), QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,")});
    // "ja" is shown as the ticked picture 1 and "nein" as the empty box 2.
    fill(c, {QStringLiteral("x^ja"), QStringLiteral("y^nein")});
    auto& g = grid(c);
    EXPECT_EQ(g.cellPicture(1, 2), 1);
    EXPECT_EQ(g.cellPicture(2, 2), 2);
    enter(c, 2, 2);
    // The click handler is given only the grid, so the cell clicked is taken from the mouse
    // position, which must be set first.
    g.setMouseCell(2, 2);
    ed().grdScroll_Click(c);
    EXPECT_EQ(g.cellPicture(2, 2), 1);
    EXPECT_FALSE(ed().state().editor.visible);

    // A click in the entry row: a new row, ticked, the cursor on the new entry row.
    enter(c, 3, 2);
    g.setMouseCell(3, 2);
    ed().grdScroll_Click(c);
    // Header, two data rows and the entry row were four rows; the click makes row 3 a data row and
    // adds row 4 as the new entry row.
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cellPicture(3, 2), 1);
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.textMatrix(4, 0), QStringLiteral("*"));
    // Each column's text ends in a caret, so two empty columns give "^^". The tick lives in the
    // picture alone.
    EXPECT_EQ(ed().GetGridData(c, 3), QStringLiteral("^^"));
}

TEST_F(GridEventsTest, DoubleClicksSortOnCaptionsAndSaveElsewhere)
{
    QStringList calls;
    ed().hooks().save = [&] { calls << QStringLiteral("save"); };
    ed().hooks().sortDialog = [&](int16_t gridIndex, int16_t col) { calls << QStringLiteral("sort %1 %2").arg(gridIndex).arg(col); };
    enter(n, 2, 2);
    grid(n).setMouseCell(0, 2);
    ed().grdScroll_DblClick(n);
    grid(n).setMouseCell(2, 2);
    ed().grdScroll_DblClick(n);
    // The mouse is still on (2,2), where a double click saves. In report mode it does nothing, so
    // the list ends at two calls.
    ed().setBerichtModus(true);
    ed().grdScroll_DblClick(n);
    EXPECT_EQ(calls, (QStringList{"sort 1 2", "save"}));
}

TEST_F(GridEventsTest, SortByValueIsATotalOrder)
{
    QStringList texts{QStringLiteral("10"), QStringLiteral("b"), QStringLiteral("2.5"), QStringLiteral("a"), QStringLiteral("-1"), QStringLiteral("2.5")};
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        ed().setSortAbsteigend(descending);
        for (const QString& x : texts)
            for (const QString& y : texts) {
                const int xy = ed().grdScroll_Compare(n, x, y), yx = ed().grdScroll_Compare(n, y, x);
                // Swapping the arguments must flip the sign, or the order would depend on which
                // text comes first. Compared with itself a text must give 0, the only value equal
                // to its own negative.
                EXPECT_EQ(xy, -yx) << x.toStdString() << " " << y.toStdString();
            }
    }
    // Numbers first in the chosen direction, then the texts in their old order.
    const int16_t s = makeGrid({QStringLiteral("v,V,5,500,0,I,0,0,1,0,")});
    fill(s, texts);
    auto& g = grid(s);
    // The counter keeps the one-column selection from snapping back before the sort uses it.
    ed().BeginUpdate();
    // With eight rows, rows() - 2 is 6: the header and the entry row stay out of the sort.
    g.select(1, 1, g.rows() - 2, 1);
    ed().setSortAbsteigend(false);
    g.sort(zarp::platform::GridSort::Custom, [&](const QString& a, const QString& b) { return ed().grdScroll_Compare(s, a, b); });
    ed().EndUpdate();
    QStringList sorted;
    for (int r = 1; r <= 6; ++r)
        sorted << g.textMatrix(r, 1);
    // "b" stays before "a" as in the input, since texts keep their old order behind the numbers.
    EXPECT_EQ(sorted, (QStringList{"-1", "2.5", "2.5", "10", "b", "a"}));
}

TEST_F(GridEventsTest, SelectingAWholeColumnSnapsBackWholeRowsStay)
{
    enter(n, 2, 2);
    auto& g = grid(n);
    g.select(1, 2, g.rows() - 1, 2);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 2);
    // From the first to the last column counts as whole rows, so rows 2 and 3 stay selected.
    g.select(2, 1, 3, g.cols() - 1);
    EXPECT_EQ(g.rowSel(), 3);
    EXPECT_EQ(g.colSel(), g.cols() - 1);
    // Several columns in the middle: undone as well.
    g.select(2, 2, 2, 3);
    // Equal colSel and col mean that the selection has shrunk to a single column.
    EXPECT_EQ(g.colSel(), g.col());
}
