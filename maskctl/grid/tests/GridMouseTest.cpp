/*
 * Plays right clicks, mouse moves and focus losses against small grids and checks the menu,
 * pointer, column widths and raised events that follow. The mouse handlers get zero coordinates;
 * for moves the cell under the pointer is set beforehand with setMouseCell. Focus tests name the
 * control that takes the focus before they call the handler, because the outcome depends on it.
 * Several tests call a handler twice, since it compares with what an earlier call recorded.
 */
#include "GridTestEnv.h"

#include "maskctl/mask/Module1.h"
#include "platform/text/TextFile.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

class GridMouseTest : public GridTest {
protected:
    // Grids are numbered in the order they are made, so n is 1 and second is 2. The menu cases use
    // these numbers directly.
    int16_t n = 0, second = 0;
    void SetUp() override
    {
        GridTest::SetUp();
        n = makeTextGrid();
        second = makeTextGrid();
        fill(n, {QStringLiteral("a^b^c^d"), QStringLiteral("e^f^g^h")});
        fill(second, {QStringLiteral("a^b^c^d")});
    }
    // Button 2 is the right one.
    void rightClick(int16_t grid) { ed().grdScroll_MouseDown(grid, 2, 0, 0, 0); }
};

}  // namespace

TEST_F(GridMouseTest, RightClicksChooseTheMenu)
{
    // The norm menu wins even when the other two flags are set as well. Cases two and three differ
    // only in the grid number, which shows that the flags alone do not bring up the comparison
    // menu.
    const struct {
        const char* name;
        bool norm, bewertung, autoVergleich;
        int16_t grid;
        GridPopup expected;
    } cases[] = {
        {"norm column", true, true, true, 1, GridPopup::Norm},
        {"measurement column of grid 1 with the comparison", false, true, true, 1, GridPopup::AutoVergleich},
        {"measurement column of grid 2: only grid 1 offers the comparison", false, true, true, 2, GridPopup::Kontext},
        {"plain column", false, false, false, 1, GridPopup::Kontext},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are written in each round because the cases share one editor and would
        // otherwise inherit them.
        ed().fields().m_bNormSpalte = c.norm;
        ed().fields().m_bBewertungSpalte = c.bewertung;
        ed().setAutoVergleich(c.autoVergleich);
        rightClick(c.grid);
        EXPECT_EQ(ed().state().lastPopup, c.expected);
        EXPECT_TRUE(ed().state().m_bGridClicked);
    }
}

TEST_F(GridMouseTest, TheRowMenuOffersCutAndCopyForWholeRowsOnly)
{
    auto& g = grid(n);
    ed().BeginUpdate();
    // Whole rows means a selection from column 1 to the last column. The later one covers only
    // columns 1 and 2 of 4 and loses item 1.
    g.select(1, 1, 2, g.cols() - 1);
    ed().EndUpdate();
    rightClick(n);
    EXPECT_TRUE(ed().state().rowMenu.enabled[1]);
    EXPECT_TRUE(ed().state().rowMenu.enabled[2]);
    EXPECT_FALSE(ed().state().rowMenu.enabled[3]);
    EXPECT_EQ(ed().state().m_nUndoRow, 1);
    ed().BeginUpdate();
    g.select(1, 1, 1, 2);
    ed().EndUpdate();
    rightClick(n);
    EXPECT_FALSE(ed().state().rowMenu.enabled[1]);
    // Measured-value entry hides items 8 to 15 for good.
    ed().fields().m_bMessWertErfassung = true;
    // The second click runs with the flag off again and still finds items 8 and 15 hidden, while
    // item 7, just outside the range, stays visible.
    rightClick(n);
    ed().fields().m_bMessWertErfassung = false;
    rightClick(n);
    EXPECT_TRUE(ed().state().rowMenu.visible[7]);
    EXPECT_FALSE(ed().state().rowMenu.visible[8]);
    EXPECT_FALSE(ed().state().rowMenu.visible[15]);
}

TEST_F(GridMouseTest, MouseMovesKeepMinimumWidthsAndNoticeResizedColumns)
{
    auto& g = grid(n);
    enter(n, 2, 1);
    ASSERT_TRUE(ed().state().editor.visible);
    ed().setGridMinColWidth(300);
    g.setColWidth(2, 100);
    g.setMouseCell(1, 1);
    // The pointer is over column 1, yet column 2 is raised from 100 to 300: the minimum is not
    // limited to the column under the mouse.
    ed().grdScroll_MouseMove(n, 0, 0, 0, 0);
    EXPECT_EQ(g.colWidth(2), 300);
    EXPECT_TRUE(ed().state().editor.visible);  // the first look only records the sum
    g.setColWidth(1, 1500);
    // The width sum now differs from the recorded one, and that closes the editor.
    ed().grdScroll_MouseMove(n, 0, 0, 0, 0);
    EXPECT_FALSE(ed().state().editor.visible);
    EXPECT_EQ(g.mousePointer(), 0);

    // Wider than 32767 twips: the 16-bit sum overflows and the log says so.
    g.setColWidth(3, 32000);
    // Columns 1 and 3 alone give 1500 + 32000 = 33500, which no longer fits into 16 bits.
    ed().grdScroll_MouseMove(n, 0, 0, 0, 0);
    // The flag has to be cleared on the error path too, not just after a normal move.
    EXPECT_FALSE(ed().state().m_bInMouseMove);
    // A log that cannot be read counts as empty, so the check below fails with a message instead
    // of an exception.
    const QString log = zarp::platform::TextFile::read(Module1::startLogPath()).value_or(QString());
    EXPECT_TRUE(log.contains(QStringLiteral("Grid MouseMove Fehler:Overflow"))) << log.toStdString();
}

TEST_F(GridMouseTest, CheckCellsGetTheCustomPointer)
{
    const int16_t c = makeGrid({QStringLiteral("t,T,5,500,0,I,0,0,1,0,"), QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,")});
    fill(c, {QStringLiteral("x^ja")});
    grid(c).setMouseCell(1, 2);
    ed().grdScroll_MouseMove(c, 0, 0, 0, 0);
    EXPECT_EQ(grid(c).mousePointer(), 99);
    // Moving off the check cell has to bring the standard pointer back, so the same grid is tested
    // twice.
    grid(c).setMouseCell(1, 1);
    ed().grdScroll_MouseMove(c, 0, 0, 0, 0);
    EXPECT_EQ(grid(c).mousePointer(), 0);
}

TEST_F(GridMouseTest, LosingTheFocusReportsTheRowUnlessTheEditorTookIt)
{
    ed().SetCellFocus(n, 2, 2);
    trace.clear();
    // To the editor: nothing is raised.
    ed().setActiveControl(GridFocus::Editor);
    ed().grdScroll_LostFocus(n);
    EXPECT_TRUE(trace.isEmpty());
    EXPECT_FALSE(ed().fields().m_bGridEditBoxFocus);
    // To a header field: the editor goes first, then the row is reported.
    ed().grdScroll_GotFocus(n);
    // Drops whatever taking the focus raised, so that the trace shows the loss alone.
    trace.clear();
    ed().setActiveControl(GridFocus::Other);
    ed().grdScroll_LostFocus(n);
    // AktCol counts from 0, so 1 stands for column 2, the focused one.
    EXPECT_EQ(trace, (QStringList{"AktCol 1", "SendScrollStr 1 2 e^f^g^h^"}));
    EXPECT_FALSE(ed().state().editor.visible);
    EXPECT_EQ(grid(n).backColorSel(), GridColors::AltRow);  // an even row
    EXPECT_EQ(grid(n).foreColorSel(), 0);
    EXPECT_FALSE(ed().fields().changef7grid);
}

TEST_F(GridMouseTest, AGridWithItsHeaderOnlyKeepsItsFlagsOnFocusLoss)
{
    // A maximum of 0 rows leaves neither a data row nor an entry row that could be reported.
    const int16_t empty = makeGrid({QStringLiteral("a,A,5,500,0,I,0,0,1,0,")}, QStringLiteral("0"));
    // Set beforehand, so that a handler which went on to reset its flags would be noticed.
    ed().fields().m_bGridEditBoxFocus = true;
    ed().setActiveControl(GridFocus::Other);
    ed().grdScroll_LostFocus(empty);
    EXPECT_TRUE(ed().fields().m_bGridEditBoxFocus);
    EXPECT_TRUE(trace.isEmpty());
}
