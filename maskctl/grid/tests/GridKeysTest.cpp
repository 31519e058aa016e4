/*
 * Drives the grid editor's key handlers directly and checks the cell text, the editor box, the
 * undo fields and the raised events. Each test puts the current cell in place with enter, then
 * plays the key code and the character as two separate calls. Both handlers change their code in
 * place, so a 0 that comes back means the key was swallowed. The grid has three filled rows and an
 * empty entry row as row 4, which several expected positions and row counts depend on.
 */
#include "GridTestEnv.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

class GridKeysTest : public GridTest {
protected:
    int16_t n = 0;
    void SetUp() override
    {
        GridTest::SetUp();
        // Column 1 takes text, column 2 has type G, which filters typed characters, and column 3
        // has type C, whose cells show a check picture instead of text.
        n = makeGrid({QStringLiteral("a,A,20,1000,0,I,0,0,1,0,"), QStringLiteral("g,G,10,800,0,G,0,0,1,0,"), QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,")});
        fill(n, {QStringLiteral("abc^1.5^ja"), QStringLiteral("def^2^nein"), QStringLiteral("ghi^3^ja")});
    }
    /// One key through KeyDown and, unless swallowed, its character through KeyPress.
    int16_t keyDown(int16_t code, int16_t shift = 0)
    {
        // The handler takes code by reference. What is returned is the code it leaves behind: 13
        // stays 13 in normal mode but becomes 0 in navigation mode.
        ed().grdScroll_KeyDown(n, code, shift);
        return code;
    }
    // Plays the character step alone. The handler may rewrite the character: in a G column a comma
    // comes back as a full stop and a refused letter as 0.
    int16_t keyPress(QChar ch)
    {
        int16_t ascii = int16_t(ch.unicode());
        ed().grdScroll_KeyPress(n, ascii);
        return ascii;
    }
};

}  // namespace

TEST_F(GridKeysTest, NavigationModeEnterWrapsAndStopsAtTheEdge)
{
    // Type 0 walks along the rows, type 1 down the columns, over 4 rows (entry row included) and 3
    // columns. In type 0 cell (1,3) leads to (2,1), but (4,3) has no row below and falls back to
    // (4,1). In type 1 cell (4,1) leads to (1,2) and (4,3) falls back to (1,3).
    const struct {
        const char* name;
        int16_t navTyp;
        int row, col, toRow, toCol;
    } cases[] = {
        {"along the row", 0, 1, 1, 1, 2},
        {"end of row to the next row", 0, 1, 3, 2, 1},
        {"last column of the last row stays in that row", 0, 4, 3, 4, 1},
        {"down the column", 1, 1, 2, 2, 2},
        {"last row to the next column", 1, 4, 1, 1, 2},
        {"last row of the last column stays in that column", 1, 4, 3, 1, 3},
    };
    ed().fields().m_bNav = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed().fields().m_iNavTyp = c.navTyp;
        enter(n, c.row, c.col);
        EXPECT_EQ(keyDown(13), 0);
        EXPECT_EQ(grid(n).row(), c.toRow);
        EXPECT_EQ(grid(n).col(), c.toCol);
    }
}

TEST_F(GridKeysTest, NavigationModeDeleteClearsAndReports)
{
    ed().fields().m_bNav = true;
    enter(n, 4, 1);  // the empty entry row
    EXPECT_EQ(keyDown(46), 46);
    EXPECT_TRUE(trace.isEmpty());
    enter(n, 2, 1);
    // Reset first, so that the flag found set below can only come from this key.
    ed().fields().m_bGridChange = false;
    // Backspace clears the whole cell here, just as Delete does.
    EXPECT_EQ(keyDown(8), 8);
    EXPECT_EQ(grid(n).textMatrix(2, 1), QString());
    EXPECT_TRUE(ed().fields().m_bGridChange);
    // AktCol counts columns from 0, so column 1 is reported as 0. The row goes out after the
    // clearing: in ^2^^ the first field is already empty, 2 is column 2 and the check column sends
    // no text.
    EXPECT_EQ(trace, (QStringList{"AktCol 0", "SendScrollStr 1 2 ^2^^", "FocusCell 1 2 1"}));
}

TEST_F(GridKeysTest, NormalModeKeyTable)
{
    QStringList calls;
    // The hook answers true for each key, yet only some codes are swallowed. Ctrl+V must keep its
    // code because the paste itself happens in KeyPress, on character 22.
    ed().hooks().ctrlKeyCommand = [&](int16_t k) {
        calls << QStringLiteral("ctrl %1").arg(k);
        return true;
    };
    ed().hooks().quit = [&] { calls << QStringLiteral("quit"); };
    ed().hooks().save = [&] { calls << QStringLiteral("save"); };
    ed().hooks().focusNextPosi = [&](int16_t g, int16_t d) { calls << QStringLiteral("next %1 %2").arg(g).arg(d); };
    const struct {
        const char* name;
        int16_t code, shift, keptCode;
        const char* call;  // null: none
    } cases[] = {
        {"Ctrl+F9 goes to the command keys and is swallowed", 120, 2, 0, "ctrl 120"},
        {"Ctrl+C goes on as a character", 67, 2, 67, "ctrl 67"},
        {"Ctrl+V goes on", 86, 2, 86, "ctrl 86"},
        {"the Ctrl key alone is no shortcut", 17, 2, 17, nullptr},
        {"Esc quits", 27, 0, 0, "quit"},
        {"Enter saves and stays for KeyPress", 13, 0, 13, "save"},
        {"PageUp", 33, 0, 33, "next 1 1"},
        {"PageDown", 34, 0, 34, "next 1 -1"},
        {"F9 to F12 do nothing here", 121, 0, 121, nullptr},
        {"arrows are the grid's", 40, 0, 40, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        enter(n, 1, 1);
        EXPECT_EQ(keyDown(c.code, c.shift), c.keptCode);
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList());
    }
    // Ctrl+Shift+Delete is no shortcut: it clears like Delete.
    enter(n, 1, 1);
    // Shift 3 is Shift (1) plus Ctrl (2). The shortcut cases above pass 2 alone.
    EXPECT_EQ(keyDown(46, 3), 46);
    EXPECT_EQ(grid(n).textMatrix(1, 1), QString());
    // In normal mode clearing raises no SendScrollStr, unlike the same key in navigation mode.
    EXPECT_EQ(trace, QStringList{"FocusCell 1 1 1"});
}

// F3 (114) empties the cell and keeps its text in the undo buffer. F2 (113) writes that text back
// and uses the buffer up, so the next F2 falls through to the value list.
TEST_F(GridKeysTest, F3ThenF2RestoresASecondF2TakesThePreviousEntry)
{
    enter(n, 2, 1);
    keyDown(114);
    EXPECT_EQ(grid(n).textMatrix(2, 1), QString());
    EXPECT_EQ(ed().state().m_sUndoText, QStringLiteral("def"));
    keyDown(113);
    EXPECT_EQ(grid(n).textMatrix(2, 1), QStringLiteral("def"));
    EXPECT_EQ(ed().state().editor.text, QStringLiteral("def"));
    // Row 0 marks an empty undo buffer, since data rows start at 1.
    EXPECT_EQ(ed().state().m_nUndoRow, 0);
    trace.clear();
    keyDown(113);  // the grid's value lists are empty
    EXPECT_EQ(grid(n).textMatrix(2, 1), QString());
    EXPECT_EQ(trace, QStringList{"FocusCell 1 2 1"});
}

TEST_F(GridKeysTest, TheFirstTypedCharacterOpensTheEditorWithItsUndoBuffer)
{
    // The typed x replaces the whole of abc instead of being added to it. The old text survives
    // only in the undo buffer, together with its row and column.
    enter(n, 1, 1);
    EXPECT_EQ(keyPress(u'x'), u'x');
    EXPECT_EQ(grid(n).textMatrix(1, 1), QStringLiteral("x"));
    const CellEditorBox& e = ed().state().editor;
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.text, QStringLiteral("x"));
    // The caret stands behind the x, so the next character is appended and does not overwrite it.
    EXPECT_EQ(e.selStart, 1);
    EXPECT_EQ(ed().state().m_sUndoText, QStringLiteral("abc"));
    EXPECT_EQ(ed().state().m_nUndoRow, 1);
    EXPECT_EQ(ed().state().m_nUndoCol, 1);
    EXPECT_EQ(ed().state().focus, GridFocus::Editor);
    // "^" and small letters are the editor's business, not this handler's.
    enter(n, 2, 1);
    keyPress(u'^');
    EXPECT_EQ(grid(n).textMatrix(2, 1), QStringLiteral("^"));
}

TEST_F(GridKeysTest, CutThenF2BringsTheTextBack)
{
    enter(n, 3, 1);
    keyDown(88, 2);
    // Character 24 is what Ctrl+X yields and 22 is what Ctrl+V yields. The cut is played as both
    // steps here, while the later one sends only the character.
    keyPress(QChar(24));
    EXPECT_EQ(grid(n).textMatrix(3, 1), QString());
    keyPress(QChar(22));
    EXPECT_EQ(ed().state().editor.text, QStringLiteral("ghi"));
    EXPECT_EQ(grid(n).textMatrix(3, 1), QString());  // paste goes to the editor only
    // The paste itself recorded the (now empty) cell; a cut then F2 restores.
    enter(n, 2, 1);
    keyPress(QChar(24));
    keyDown(113);
    EXPECT_EQ(grid(n).textMatrix(2, 1), QStringLiteral("def"));
}

TEST_F(GridKeysTest, NumericColumnsFilterTheFirstCharacter)
{
    enter(n, 1, 2);
    EXPECT_EQ(ed().state().m_sAktHxTyp, QStringLiteral("G"));
    // A refused character leaves the old value alone. An accepted one replaces it, so 1.5 becomes
    // a lone full stop.
    EXPECT_EQ(keyPress(u'q'), 0);
    EXPECT_EQ(grid(n).textMatrix(1, 2), QStringLiteral("1.5"));
    EXPECT_EQ(keyPress(u','), u'.');
    EXPECT_EQ(grid(n).textMatrix(1, 2), QStringLiteral("."));
}

TEST_F(GridKeysTest, SpaceInCheckCellsAndOnTheEntryRow)
{
    auto& g = grid(n);
    enter(n, 2, 3);
    keyPress(u' ');
    // Picture 1 is ticked and 2 is not. Row 2 was filled with nein, so one Space ticks it without
    // opening the editor.
    EXPECT_EQ(g.cellPicture(2, 3), 1);
    EXPECT_FALSE(ed().state().editor.visible);
    // On the entry row a new, ticked row comes with a new entry row.
    enter(n, 4, 3);
    keyPress(u' ');
    // The grid had 5 rows: header, three filled rows and the entry row. Row 4 turns into a data
    // row and the cursor moves on to the new entry row 5.
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(g.cellPicture(4, 3), 1);
    EXPECT_EQ(g.row(), 5);
    EXPECT_EQ(g.textMatrix(5, 0), QStringLiteral("*"));
    // Space on the entry row in a text column: check cells say no, the editor opens with a blank.
    enter(n, 5, 1);
    keyPress(u' ');
    EXPECT_EQ(g.rows(), 7);
    EXPECT_EQ(g.cellPicture(5, 3), 2);
    EXPECT_EQ(g.textMatrix(5, 1), QStringLiteral(" "));
    EXPECT_EQ(ed().state().editor.text, QStringLiteral(" "));
    EXPECT_EQ(g.textMatrix(6, 0), QStringLiteral("*"));
}

TEST_F(GridKeysTest, SpaceInACheckColumnOfAGridWithoutEntryRowChangesNothing)
{
    ed().AddNorm(QStringLiteral("2,1,1,1"));  // grid 1 is now a target: no entry row
    auto& g = grid(n);
    // Without this guard the test could pass or fail for the wrong reason, as the entry row is
    // what it wants gone.
    ASSERT_FALSE(ed().HasAppendRow(n));
    enter(n, 2, 3);
    const int16_t before = g.cellPicture(2, 3);
    keyPress(u' ');
    // The same Space on the same cell ticks it in the test before, where the grid still has its
    // entry row.
    EXPECT_EQ(g.cellPicture(2, 3), before);
}
