/*
 * Drives a grid's cell editor through its key, change, click and menu handlers and checks the cell
 * texts, pictures, cursor, events and dialog calls that result. A typical test builds a grid,
 * fills it from rows whose cells are parted by carets, places the cursor with enter, gives the
 * grid the focus and types. The first character goes through the grid and opens the editor, and
 * later ones go through the editor, which writes each change into the cell. Below the filled rows
 * stands an entry row marked "*", so one filled row makes three rows with the header. Loops often
 * reuse one grid, so a case has to undo or overwrite what the last one left.
 */
#include "GridTestEnv.h"

#include "maskctl/mask/dialogs/FakeMaskDialogs.h"
#include "platform/gauge/GaugeServer.h"
#include "common/MessModuleValues.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::platform::Prompter;

namespace {

// The helpers are tied to grid 1: type sends its first key there and cell reads from there. A test
// that rebuilds the grid in a loop must first remove the old one, or the new grid gets another
// index.
class GridEditingTest : public GridTest {
protected:
    /// Columns: 1 text, 2 numeric, 3 date, 4 check.
    int16_t makeEditGrid()
    {
        // In each definition the second field is the caption that dialogs list, the third the
        // length passed on as the longest text, and the sixth the kind of cell. I, G, D and C
        // stand for the text, numeric, date and check behaviour tested below.
        const int16_t n = makeGrid({QStringLiteral("t,Text,20,900,0,I,0,0,1,0,"), QStringLiteral("g,Num,20,900,0,G,0,0,1,0,"),
                                    QStringLiteral("d,Date,8,900,68,D,0,0,1,0,"), QStringLiteral("ok,OK,2,500,0,C,0,0,1,0,")});
        ed().setCurrentGrid(n);
        return n;
    }
    /// Types text into the current cell as the widget does: the first
    /// character through the grid, the rest through the open editor.
    void type(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            int16_t ascii = int16_t(text[i].unicode());
            // The focus is read again for each character because the first key may move it. With
            // "abc" the grid takes "a" and opens the editor, and "b" and "c" take the lower path.
            if (ed().state().focus != GridFocus::Editor) {
                ed().grdScroll_KeyPress(1, ascii);
                continue;
            }
            ed().EditBoxKeyPress(ascii);
            // The handler gets the character by reference and sets it to 0 to swallow the key. A
            // swallowed key must not reach the text, so insertion and change are both skipped.
            if (ascii == 0)
                continue;
            QString t = ed().state().editor.text;
            const int at = ed().state().editor.selStart;
            t.insert(at, QChar(ushort(ascii)));
            // The caret moves before EditBoxChange runs, so the change handling already sees the
            // position behind the new character: an insert at 2 leaves it at 3.
            ed().setEditorSelection(at + 1);
            ed().EditBoxChange(t);
        }
    }
    int16_t key(int16_t code, int16_t shift = 0)
    {
        ed().EditBoxKeyDown(code, shift);
        // Returns the code as the handler left it. 0 means the key was used up, which is how the
        // tests tell a handled or locked key from one passed on.
        return code;
    }
    QString cell(int row, int col) { return grid(1).textMatrix(row, col); }
};

}  // namespace

TEST_F(GridEditingTest, EvaluationWordsInBothModes)
{
    makeEditGrid();
    fill(1, {"a^^^", "b^^^"});
    QStringList bewertung;
    QObject::connect(menue.get(), &zarp::com::ComObject::eventRaised, menue.get(), [&](int, const QString& name, zarp::com::Args& args) {
        if (name == QLatin1String("Bewertung"))
            bewertung << args[0].toString() + u' ' + args[1].toString();
    });
    ed().fields().m_bMessWertErfassung = true;
    // Ordinary mode: the mark stays until the next key, which writes the word
    // into cell and editor alike.
    const struct {
        QString mark, word;
    } ordinary[] = {{"-", "n.i.O."}, {"+", "i.O."}, {"#", "n.M."}, {"/", "n.gep."}};
    for (const auto& c : ordinary) {
        SCOPED_TRACE(c.mark.toStdString());
        // Cell (1,1) still holds the word of the case before. The first character typed through
        // the grid replaces it, so the cell reads "+" and not "n.i.O.+".
        enter(1, 1, 1);
        ed().setActiveControl(GridFocus::Grid, 1);
        type(c.mark);
        EXPECT_EQ(cell(1, 1), c.mark);
        key(16);
        EXPECT_EQ(cell(1, 1), c.word);
        EXPECT_EQ(ed().state().editor.text, c.word) << "the editor does not write the mark back";
        key(13);
        EXPECT_EQ(cell(1, 1), c.word);
    }
    // Four marks give four events in total, so the Enter that follows the written word must not
    // raise another.
    EXPECT_EQ(bewertung.size(), 4);

    // OK/NOK mode: "+" and "-" become the words at once, keypad keys too.
    menue->input().setSetOKNOK(true);
    // A fresh cell in row 2 keeps the words of the ordinary mode out of this part.
    enter(1, 2, 1);
    ed().setActiveControl(GridFocus::Grid, 1);
    type("+");
    EXPECT_EQ(cell(2, 1), "OK");
    EXPECT_EQ(key('A'), 0) << "keys are locked in a cell holding OK";
    // Drops the event that came with typing "+", so the sizes below count only what key 109
    // raises.
    bewertung.clear();
    // The minus key gets through the lock that stopped "A" and turns OK into NOK. It is still
    // swallowed, so no "-" lands behind the word.
    EXPECT_EQ(key(109), 0);
    EXPECT_EQ(cell(2, 1), "NOK");
    EXPECT_EQ(bewertung.size(), 1);
    EXPECT_EQ(key(109), 0);
    EXPECT_EQ(bewertung.size(), 1) << "already NOK: no event";
    key(114);  // F3 still clears
    EXPECT_TRUE(cell(2, 1).isEmpty());
}

TEST_F(GridEditingTest, EnterMovesByNavigationType)
{
    // The grid has four columns, two data rows and the entry row 3. Along the row, column 4 is
    // followed by column 1 of the next row, or by column 3 in seven mode. Down the column, row 2
    // counts as the last one: (2,2) leads to (1,3), not into the entry row.
    const struct {
        const char* name;
        int16_t navTyp;
        bool seven;
        int row, col, rowAfter, colAfter;
    } cases[] = {
        {"along the row", 0, false, 1, 2, 1, 3},
        {"last column starts the next row", 0, false, 1, 4, 2, 1},
        {"seven mode starts at column 3", 0, true, 1, 4, 2, 3},
        {"down the column", 1, false, 1, 2, 2, 2},
        {"last row goes to the top of the next column", 1, true, 2, 2, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the grid of the case before, so that makeEditGrid builds grid 1 again, the index
        // that fill, enter and the checks use.
        menue->ClearMask();
        ed().fields().m_bSevenMode = c.seven;
        ed().fields().m_iNavTyp = c.navTyp;
        makeEditGrid();
        fill(1, {"a^1^^", "b^2^^"});
        enter(1, c.row, c.col);
        ed().setActiveControl(GridFocus::Grid, 1);
        type("1");
        EXPECT_EQ(key(13), 0);
        EXPECT_EQ(grid(1).row(), c.rowAfter);
        EXPECT_EQ(grid(1).col(), c.colAfter);
        // Enter gives the focus back to the grid, so the next character typed opens the editor in
        // the new cell.
        EXPECT_EQ(ed().state().focus, GridFocus::Grid);
    }
}

TEST_F(GridEditingTest, TheDefaultButtonIsTheCellEditorsEnterOnlyWhileTheGridHasTheFocus)
{
    const struct {
        const char* name;
        bool gridFocus, fieldFocus;
        int colAfter;
    } cases[] = {
        {"grid editor focused: Enter commits and moves on", true, false, 2},
        {"a header field has the focus too: nothing", true, true, 1},
        {"no grid editor focus: nothing", false, false, 1},
    };
    makeEditGrid();
    fill(1, {"a^1^^", "b^2^^"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The detour over (2,2) makes the next enter a real move. Cases that do not move on leave
        // the cursor on (1,1), and entering the same cell again would change nothing.
        enter(1, 2, 2);
        enter(1, 1, 1);
        ed().setActiveControl(GridFocus::Grid, 1);
        type("xy");
        // Both flags are set after typing, so that cmdEnter_Click sees the values of the case and
        // not what the focus handling left in them.
        ed().fields().m_bGridEditBoxFocus = c.gridFocus;
        menue->input().fields().m_bEditBoxFocus = c.fieldFocus;
        ed().cmdEnter_Click();
        EXPECT_EQ(grid(1).row(), 1);
        EXPECT_EQ(grid(1).col(), c.colAfter);
        EXPECT_EQ(ed().state().focus, c.colAfter == 1 ? GridFocus::Editor : GridFocus::Grid) << "the editor stays open unless Enter moved on";
        // The text is in the cell even where Enter did nothing, because each change is written
        // through while typing. Enter only has to move the cursor.
        EXPECT_EQ(cell(1, 1), "xy");
        menue->input().fields().m_bEditBoxFocus = false;
    }
}

TEST_F(GridEditingTest, TypingIntoTheEntryRowAddsTheNextOne)
{
    makeEditGrid();
    fill(1, {"a^^^"});
    // Header, one data row and the entry row.
    ASSERT_EQ(grid(1).rows(), 3);
    enter(1, 2, 1);
    ed().setActiveControl(GridFocus::Grid, 1);
    type("new");
    // Three characters add one row, not three. The first turns row 2 into a data row and puts a
    // new entry row below it, so the other two are typed into an ordinary row.
    EXPECT_EQ(grid(1).rows(), 4);
    EXPECT_EQ(cell(2, 1), "new");
    EXPECT_EQ(grid(1).textMatrix(2, 0), "2");
    EXPECT_EQ(grid(1).textMatrix(3, 0), "*");
    EXPECT_EQ(grid(1).cellPicture(2, 4), 2) << "the entered row shows an empty box";
}

TEST_F(GridEditingTest, CopyPasteAndCutWorkOnTheSelectedText)
{
    makeEditGrid();
    fill(1, {"a^^^"});
    // The caret ends behind pasted text and at the start of a cut. Pasting "XY" over the two
    // characters at 1 turns "abcdefg" into "aXYdefg" with the caret at 1 + 2 = 3. Copying leaves
    // start and text alone, and an empty selection must not overwrite the clipboard.
    const struct {
        const char* name;
        int16_t key;
        int start, length;
        QString clipboardBefore, text, clipboard;
        int caret;
    } cases[] = {
        {"copy takes the selection", 'C', 2, 3, "old", "abcdefg", "cde", 2},
        {"copy of nothing keeps the clipboard", 'C', 3, 0, "old", "abcdefg", "old", 3},
        {"paste replaces the selection", 'V', 1, 2, "XY", "aXYdefg", "XY", 3},
        {"paste at the caret", 'V', 7, 0, "!", "abcdefg!", "!", 8},
        {"cut takes the selection out", 'X', 0, 3, "old", "defg", "abc", 0},
        {"cut of nothing changes nothing", 'X', 4, 0, "old", "abcdefg", "old", 4},
    };
    QString clipboard;
    // Both hooks hold a reference to the local string, so they may only be called while this test
    // body runs.
    ed().hooks().setClipboard = [&](const QString& t) { clipboard = t; };
    ed().hooks().clipboard = [&] { return clipboard; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(1, 1, 1);
        ed().setActiveControl(GridFocus::Grid, 1);
        type("abcdefg");
        clipboard = c.clipboardBefore;
        // The selection is set after typing, since typing moves the caret to the end, here 7.
        ed().setEditorSelection(c.start, c.length);
        // The 2 is the Ctrl bit of the shift mask. The returned 0 keeps the letter itself from
        // being typed as well.
        EXPECT_EQ(key(c.key, 2), 0);
        EXPECT_EQ(ed().state().editor.text, c.text);
        EXPECT_EQ(cell(1, 1), c.text) << "the cell holds what the editor shows";
        EXPECT_EQ(clipboard, c.clipboard);
        EXPECT_EQ(ed().state().editor.selStart, c.caret);
        key(114);  // F3 empties the cell for the next case
    }
}

TEST_F(GridEditingTest, KeyFiltersAndDates)
{
    makeEditGrid();
    fill(1, {"a^^^", "b^^^"});
    enter(1, 1, 2);
    ed().setActiveControl(GridFocus::Grid, 1);
    type("1,5x^");
    EXPECT_EQ(cell(1, 2), "1.5") << "numeric: comma to point, letters and ^ dropped";

    enter(1, 1, 3);
    ed().setActiveControl(GridFocus::Grid, 1);
    // A point follows the second and the fourth digit, so six digits fill the eight places of the
    // date column.
    type("310423");
    EXPECT_EQ(cell(1, 3), "31.04.23") << "the points come by themselves";
    zarp::testing::TestPrompter prompter;
    // April has 30 days, yet the text is accepted while it is typed; the date is only checked when
    // a key leaves the cell. The answer has to be queued before that key, because the message
    // comes up inside its handler.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Wrong date format"));
    key(40);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(cell(1, 3).isEmpty());

    enter(1, 2, 3);
    ed().setActiveControl(GridFocus::Grid, 1);
    // The counterpart with a day that exists: the same key leaves the cell, the text stays, and no
    // answer is queued because no message is expected.
    type("300423");
    key(40);
    EXPECT_EQ(cell(2, 3), "30.04.23");
}

TEST_F(GridEditingTest, EvaluationButtonRaisesItsEvents)
{
    makeGrid({QStringLiteral("t,Text,20,900,0,I,0,0,1,0,"), QStringLiteral("m,Mess,20,900,6,I,0,0,1,0,mess")});
    ed().setCurrentGrid(1);
    fill(1, {"a^1", "b^2"});
    enter(1, 1, 2);
    ed().btnButt_Click();
    EXPECT_EQ(trace.filter("ButClick").size(), 1);
    trace.clear();
    // With the check mode on, the same button reports row by row instead of raising ButClick. Two
    // data rows and the entry row make three reports.
    ed().fields().m_iCheckMode = 1;
    ed().btnButt_Click();
    EXPECT_EQ(trace.filter("CheckModeAlleArray").size(), 3) << "every row, the entry row included";
    EXPECT_EQ(trace.filter("MerkmalArray").size(), 3);
    // The blank at the end matters: filter looks for a substring, and "CheckModeAlle" alone would
    // also match the three CheckModeAlleArray lines.
    EXPECT_EQ(trace.filter("CheckModeAlle ").size(), 1);
    EXPECT_TRUE(trace.filter("ButClick").isEmpty());
}

TEST_F(GridEditingTest, RangePercentagesAndPictures)
{
    // The percentage is the deviation from the nominal value 10, measured against the tolerance on
    // its side. 10.05 is 0.05 above with 0.1 allowed, which gives 50. 10.2 would be 200, but
    // anything outside is reported as 101 or -101. The lower tolerance may carry either sign: 9.95
    // gives -50 with -0.1 and with 0.1. A side with tolerance 0 is outside at once, as 9.5 shows.
    const struct {
        double ot, ut, ist;
        int16_t mode;
        double percent;
        int16_t image;
    } cases[] = {
        {0.1, -0.1, 10.05, 0, 50, 12}, {0.1, -0.1, 10.1, 0, 100, 6},  {0.1, -0.1, 10.2, 0, 101, 3},
        {0.1, -0.1, 9.9, 0, -100, 5},  {0.1, -0.1, 10, 0, 0, 4},       {0.1, -0.1, 10.015, 0, 15, 8},
        {0.1, -0.1, 10.025, 0, 25, 10}, {0.1, -0.1, 9.95, 0, -50, 20}, {0.1, 0, 9.5, 1, -101, 27},
        {0.1, 0, 10.1, 1, 100, 47},    {0, 0.1, 10.3, 2, 101, 49},    {0, 0.1, 9.95, 2, -50, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ist);
        // 10.05 - 10 is not exactly 0.05 in binary. Without the rounding a value on the limit,
        // such as 10.1, could miss 100 and so get the wrong picture.
        const double p = zarp::common::MessModule::Runden(GridEditor::BereichsProzent(10, c.ot, c.ut, c.ist), 5);
        EXPECT_DOUBLE_EQ(p, c.percent);
        EXPECT_EQ(GridEditor::rangeImage(p, c.mode), c.image);
    }

    // The report type has to stand before fill, because the pictures are set as each row is added.
    menue->input().fields().m_sBerichtstyp = QStringLiteral("vda24range");
    makeGrid({QStringLiteral("sollwert,Soll,9,900,0,I,0,0,1,0,"), QStringLiteral("ot,OT,9,900,0,I,0,0,1,0,"),
              QStringLiteral("ut,UT,9,900,0,I,0,0,1,0,"), QStringLiteral("ist1,Ist1,9,900,0,I,0,0,1,0,"),
              QStringLiteral("ist1_range,R1,9,900,0,I,0,0,1,0,"), QStringLiteral("ist2,Ist2,9,900,0,I,0,0,1,0,"),
              QStringLiteral("ist2_range,R2,9,900,0,I,0,0,1,0,")});
    // In row 1 the value 10.05 gives 50 and picture 12 in column 5, and 10.2 gives 101 and picture
    // 3 in column 7, as in the table above. Row 2 has the same values but empty tolerances.
    fill(1, {"10^0.1^-0.1^10.05^^10.2^", "10^^^10.05^^10.2^"});
    EXPECT_EQ(grid(1).cellPicture(1, 5), GridPictures::RangeBase + 12) << "AddScroll evaluates its row";
    EXPECT_EQ(grid(1).cellPicture(1, 7), GridPictures::RangeBase + 3);
    EXPECT_EQ(grid(1).cellPicture(2, 7), 0) << "no tolerances: the second range picture goes";
}

// The picture of the current cell from a percentage; the current cell stays.
TEST_F(GridEditingTest, SetBereichsBildPicturesTheCurrentCell)
{
    const int16_t n = makeTextGrid();
    fill(n, {"a^b^c^d", "e^f^g^h"});
    // 77 is merely a marker: a picture that none of the cases sets, so "left alone" can be told
    // from "removed" and from "replaced".
    const int16_t none = 0, kept = 77;
    const struct {
        const char* name;
        double wert;
        // Grid 0 means the current grid. Flag 1 paints the cell, while flags 0 and 4 and mode 4
        // take the picture away and leave colour and alignment as they were. The unknown mode 3
        // still gives the cell its face but sets no picture.
        int16_t modus, flag, grid;
        int16_t picture;
        bool faced;  // button-face background, centred picture
    } cases[] = {
        {"both tolerances, current grid", 50, 0, 1, 0, int16_t(GridPictures::RangeBase + 12), true},
        {"outside below", -101, 0, 1, 1, int16_t(GridPictures::RangeBase + 2), true},
        {"upper only, outside", 101, 1, 1, 1, int16_t(GridPictures::RangeBase + 48), true},
        {"lower only", -50, 2, 1, 1, int16_t(GridPictures::RangeBase + 59), true},
        {"unknown mode keeps the picture", 50, 3, 1, 1, kept, true},
        {"flag 0 removes it", 50, 0, 0, 1, none, false},
        {"flag 4 removes it", 50, 0, 4, 1, none, false},
        {"mode 4 removes it", 50, 4, 1, 1, none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed().setCurrentGrid(n);
        enter(n, 2, 2);
        // Marker picture, white background and left-top alignment are put back for each case;
        // otherwise a cell painted by the case before would pass without being painted again.
        grid(n).setCellPicture(2, 2, kept);
        grid(n).setCellBackColor(2, 2, GridColors::White);
        grid(n).setCellPictureAlignment(2, 2, zarp::platform::PictureAlignment::LeftTop);
        ed().SetBereichsBild(c.wert, c.modus, c.flag, c.grid);
        EXPECT_EQ(grid(n).cellPicture(2, 2), c.picture);
        EXPECT_EQ(grid(n).cellBackColor(2, 2), c.faced ? GridColors::ButtonFace : GridColors::White);
        EXPECT_EQ(grid(n).cellPictureAlignment(2, 2),
                  c.faced ? zarp::platform::PictureAlignment::CenterCenter : zarp::platform::PictureAlignment::LeftTop);
        EXPECT_EQ(grid(n).cellPicture(1, 2), none) << "only the current cell";
        EXPECT_EQ(grid(n).row(), 2);
        EXPECT_EQ(grid(n).col(), 2);
    }
    EXPECT_THROW(ed().SetBereichsBild(50, 0, 1, 9), zarp::vb::VbError) << "a grid that does not exist";
}

TEST_F(GridEditingTest, F8AsksForTheCellsTextAndTheEntryRowGrowsOnOk)
{
    const struct {
        const char* name;
        int row;
        bool ok;
        QString cellAfter;
        int rowsAfter;
    } cases[] = {
        {"Cancel keeps the cell", 1, false, "a", 3},
        {"OK writes a data row", 1, true, "\u00d8 2", 3},
        {"OK in the entry row adds the next one", 2, true, "\u00d8 2", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake per case starts with empty lists, so the size of 1 below counts this case's
        // call only.
        FakeMaskDialogs dialogs;
        menue->input().setDialogs(&dialogs);
        makeEditGrid();
        fill(1, {"a^^^"});
        enter(1, c.row, 2);  // a move onto the cell places the editor there
        enter(1, c.row, 1);
        // Only the OK cases queue an answer; with none queued the fake dialog acts as cancelled.
        if (c.ok)
            dialogs.sonderzeichenAnswers.push_back({false, QStringLiteral("\u00d8 2")});
        int16_t f8 = 119;
        ed().grdScroll_KeyDown(1, f8, 0);
        ASSERT_EQ(dialogs.sonderzeichenSeen.size(), 1u);
        EXPECT_EQ(dialogs.sonderzeichenSeen[0].text, c.row == 1 ? "a" : "");
        EXPECT_EQ(dialogs.sonderzeichenSeen[0].maxLength, 20) << "the column's length";
        EXPECT_EQ(cell(c.row, 1), c.cellAfter);
        EXPECT_EQ(grid(1).rows(), c.rowsAfter);
        EXPECT_EQ(grid(1).textMatrix(grid(1).rows() - 1, 0), "*");
        // The fake dies at the end of this pass, so the pointer to it has to go first. The grids
        // are unloaded so that the next case builds grid 1 again.
        menue->input().setDialogs(nullptr);
        ed().unloadGrids();
    }
}

TEST_F(GridEditingTest, PresetWritesTextsAndNumbersButNeverTheEntryRow)
{
    FakeMaskDialogs dialogs;
    menue->input().setDialogs(&dialogs);
    makeEditGrid();
    fill(1, {"a^^^", "b^^^", "c^^^", "d^^^", "e^^^", "f^^^", "g^^^", "h^^^", "i^^^"});
    ASSERT_EQ(grid(1).rows(), 11);
    {
        // The raised counter keeps the selection handling quiet; otherwise a selection within one
        // column could be undone before the dialog reads it.
        ed().BeginUpdate();
        // Selected from the bottom up on purpose: the dialog must still be offered 4 to 7.
        grid(1).select(7, 1, 4, 1);
        ed().EndUpdate();
    }
    IMaskDialogs::PresetResult number;
    number.ok = true;
    number.mode = 2;
    number.column = "Num";
    // Each range has two entries, the first for the "Preset" tab and the second for the "Number"
    // tab. Mode 2 numbers by the second pair, so rows 2 to 4 get 1.5, 1.75 and 2, and the 9 is not
    // used.
    number.von = {"9", "2"};
    number.bis = {"9", "4"};
    number.start = "1.5";
    number.inc = "0.25";
    dialogs.presetAnswers.push_back(number);
    menue->input().fields().m_bChange = false;
    trace.clear();
    ed().mnuCut_Click(11);
    ASSERT_EQ(dialogs.presetSeen.size(), 1u);
    EXPECT_EQ(dialogs.presetSeen[0].von, 4);
    EXPECT_EQ(dialogs.presetSeen[0].bis, 7);
    // The highest row offered is the last data row; row 10 is the entry row.
    EXPECT_EQ(dialogs.presetSeen[0].bisMax, 9);
    EXPECT_EQ(dialogs.presetSeen[0].columns, (QStringList{"Text", "Num", "Date", "OK"}));
    EXPECT_EQ((QStringList{cell(2, 2), cell(3, 2), cell(4, 2)}), (QStringList{"1.5", "1.75", "2"}));
    EXPECT_EQ(trace.filter("ReBind"), QStringList{"ReBind 1"});
    EXPECT_TRUE(menue->input().fields().m_bChange);

    IMaskDialogs::PresetResult text;
    text.ok = true;
    text.mode = 1;
    text.column = "OK";
    // Mode 1 takes the first pair, 8 to 15. Without leer no rows are added, so writing stops at
    // row 9. In the check column "ja" turns into the ticked picture 1 and leaves no text.
    text.von = {"8", "1"};
    text.bis = {"15", "1"};
    text.vor = "ja";
    dialogs.presetAnswers.push_back(text);
    ed().mnuCut_Click(11);
    EXPECT_EQ(grid(1).rows(), 11);
    EXPECT_EQ(grid(1).cellPicture(9, 4), 1);
    EXPECT_TRUE(cell(9, 4).isEmpty());
    EXPECT_NE(grid(1).cellPicture(10, 4), 1) << "the entry row stays empty";

    // With leer set, the missing rows up to 15 are created first, and then all of 8 to 15 can be
    // written.
    text.leer = true;
    dialogs.presetAnswers.push_back(text);
    ed().mnuCut_Click(11);
    EXPECT_EQ(grid(1).rows(), 17) << "rows 1 to 15, then the entry row";
    EXPECT_EQ(grid(1).cellPicture(15, 4), 1);
    EXPECT_EQ(grid(1).textMatrix(16, 0), "*");

    // Numbering with blank lines: the rows come from the "Preset" tab's
    // to-line, the numbers go over the "Number" tab's range.
    number.leer = true;
    number.von = {"1", "17"};
    number.bis = {"20", "19"};
    number.start = "10";
    number.inc = "5";
    dialogs.presetAnswers.push_back(number);
    ed().mnuCut_Click(11);
    EXPECT_EQ(grid(1).rows(), 22) << "rows 1 to 20, then the entry row";
    // Rows 16 and 20 lie just outside the range 17 to 19 and show that the added rows stay blank
    // there.
    EXPECT_EQ((QStringList{cell(16, 2), cell(17, 2), cell(18, 2), cell(19, 2), cell(20, 2)}), (QStringList{"", "10", "15", "20", ""}));
}

TEST_F(GridEditingTest, SortKindsKeepTextsThatAreNoDates)
{
    FakeMaskDialogs dialogs;
    menue->input().setDialogs(&dialogs);
    makeEditGrid();
    // Kind 1 compares as text, so "10" comes before "9". Kind 2 puts numbers before texts. Kind 3
    // puts entries that are no dates first when ascending. Mode 2 turns the direction round.
    // Two-digit years fall into two centuries: 29 sorts as 2029 and 99 as 1999, so 15.01.99 comes
    // last when descending.
    const struct {
        const char* name;
        QStringList texts;
        int16_t art, mode;
        QStringList expected;
    } cases[] = {
        {"alphabetical ignores case", {"ABD", "9", "abc", "10"}, 1, 1, {"10", "9", "abc", "ABD"}},
        {"by value", {"10", "9", "x", "1.5"}, 2, 1, {"1.5", "9", "10", "x"}},
        {"by value descending", {"10", "9", "1.5"}, 2, 2, {"10", "9", "1.5"}},
        {"by date", {"03.04.21", "15.01.20", "", "12345678"}, 3, 1, {"", "12345678", "15.01.20", "03.04.21"}},
        {"by date descending", {"03.04.21", "15.01.99", "31.12.29"}, 3, 2, {"31.12.29", "03.04.21", "15.01.99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed().ClearGrid(1);
        QStringList rows;
        // Two leading carets put the text into column 3, the one the dialog's answer names by its
        // caption.
        for (const QString& t : c.texts)
            rows << QStringLiteral("^^%1^").arg(t);
        fill(1, rows);
        dialogs.sortAnswers.push_back({true, "Date", c.art, c.mode});
        trace.clear();
        ed().SortGrid(1, 0);
        QStringList got;
        for (int r = 1; r <= c.texts.size(); ++r) {
            got << cell(r, 3);
            // The row numbers do not travel with their rows: column 0 reads 1, 2, 3 again after
            // the sort.
            EXPECT_EQ(grid(1).textMatrix(r, 0), QString::number(r));
        }
        EXPECT_EQ(got, c.expected);
        // The entry row stays out of the sort. By date an empty text comes first, so it would
        // otherwise move to the top.
        EXPECT_EQ(grid(1).textMatrix(grid(1).rows() - 1, 0), "*");
        EXPECT_TRUE(cell(grid(1).rows() - 1, 3).isEmpty());
        EXPECT_EQ(trace.filter("ReBind"), QStringList{"ReBind 1"});
        EXPECT_TRUE(grid(1).visible());
    }
}

TEST_F(GridEditingTest, ASimulatedGaugeFillsAColumnValueByValue)
{
    auto gauge = std::make_shared<zarp::platform::gauge::SimulatedGaugeServer>();
    ed().CreateValdex(gauge);
    EXPECT_TRUE(gauge->opened());
    makeEditGrid();
    fill(1, {"a^^^"});
    ed().fields().m_sStecker.clear();
    enter(1, 1, 2);
    ed().setActiveControl(GridFocus::Grid, 1);
    // Opens the editor in the numeric column, since a gauge value is written only while an editor
    // is open.
    type("0");
    for (const char* v : {"12.50", "7,0", "3"})
        gauge->queueValue(QString::fromLatin1(v));
    ed().RequestValdexValue();
    // With the plug cleared, the request falls back to "M" and channel 0. Later answers are
    // matched against this pair.
    EXPECT_EQ(gauge->lastRequest().stecker, "M");
    EXPECT_EQ(gauge->lastRequest().kanal, 0);
    EXPECT_EQ(ed().fields().m_sKanal, "1");

    // Each value goes into the current cell, the cursor moves down and the
    // editor opens there again, as the user's next keystroke would.
    auto deliver = [&] {
        ASSERT_TRUE(gauge->deliverNext());
        type("");
        if (ed().state().focus != GridFocus::Editor) {
            int16_t ascii = '0';
            // The "0" only opens the editor and is replaced by the next value, so the cell ends as
            // "7" and not "07". In the entry row this key also adds the next row.
            ed().grdScroll_KeyPress(1, ascii);
        }
    };
    deliver();
    // Values go through the number format: "12.50" loses its last zero and "7,0" becomes "7".
    EXPECT_EQ(cell(1, 2), "12.5");
    EXPECT_EQ(grid(1).row(), 2);
    deliver();
    EXPECT_EQ(cell(2, 2), "7") << "the entry row took the value and a new one follows";
    EXPECT_EQ(grid(1).row(), 3);
    EXPECT_EQ(grid(1).textMatrix(4, 0), "*");
    deliver();
    EXPECT_EQ(cell(3, 2), "3");
    // Only one request was made by hand, so the other two were sent by the editor itself as the
    // values came in.
    EXPECT_EQ(gauge->requestCount(), 3);

    // An answer for another plug or channel is dropped.
    gauge->report(2000, "99", "X", 4);
    EXPECT_NE(cell(grid(1).row(), 2), "99");
    // No editor open: nothing is written.
    gauge->queueValue("5");
    ed().RequestValdexValue();
    // The editor is closed between request and answer, so the value arrives with nowhere to go.
    ed().setActiveControl(GridFocus::Other);
    ed().EditBoxClose();
    ASSERT_TRUE(gauge->deliverNext());
    EXPECT_NE(cell(grid(1).row(), 2), "5");

    zarp::testing::TestPrompter prompter;
    // Three answers for four reports: 1004, 1200 and 1008 show a message in this order, and 1007
    // is expected to show none.
    prompter.answerMessage(Prompter::Ok, "No gauge connected").answerMessage(Prompter::Ok, "MUX Timeout").answerMessage(Prompter::Ok, "own text");
    gauge->report(1004, {}, {}, 0);
    gauge->report(1200, {}, {}, 0);
    gauge->report(1008, "own text", {}, 0);
    gauge->report(1007, {}, {}, 0);
    EXPECT_TRUE(prompter.allAnswered());

    // A line without a clear value is shown as sent, for the open request
    // only, and nothing is written.
    const QString before = cell(grid(1).row(), 2);
    ed().RequestValdexValue();
    prompter.answerMessage(Prompter::Ok, "The gauge sent no clear value; the cell is left as it was. Sent: \"ERR 2\"");
    // The first report names plug X and channel 4, which nobody asked for. Only the second matches
    // the open request and uses the single queued answer.
    gauge->report(1009, "ERR 2", "X", 4);
    gauge->report(1009, "ERR 2", "M", 0);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(cell(grid(1).row(), 2), before);
}
