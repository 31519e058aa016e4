/*
 * Checks the FlexGrid model, the FlexGridView that shows it and the translation of Qt keys into
 * key codes. Most grid tests build a small grid, change it and compare cell texts, colours or the
 * lines an observer recorded. The tests of batched calls run the same work on a second grid one
 * row at a time and demand equal results. View tests follow changes both ways, from grid to view
 * and from view to grid, where the model leaves out the fixed row and column and so counts one
 * less than the grid.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/KeyCodes.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <QStringList>

using namespace zarp::platform;

namespace {

/// Writes every notification of a grid as one line.
struct FlexGridRecorder : FlexGridObserver {
    // Holds the lines in the order the grid sent them, so a test can check sequence and number as
    // well as content.
    QStringList lines;
    void rowColChanged() override { lines << QStringLiteral("rowcol"); }
    void selChanged() override { lines << QStringLiteral("sel"); }
    void rowsInserted(int first, int count) override { lines << QStringLiteral("ins %1 %2").arg(first).arg(count); }
    void rowsRemoved(int first, int count) override { lines << QStringLiteral("rem %1 %2").arg(first).arg(count); }
};

/// addSharedItems of the rows given, in their order.
void addShared(FlexGrid& g, std::vector<FlexGrid::SharedItem> items, int index = -1)
{
    // The callback moves item i out of the vector, so it can deliver an index just once. The
    // vector is a by-value parameter and lives until the call returns.
    g.addSharedItems(int(items.size()), [&](int i) { return std::move(items[size_t(i)]); }, index);
}

QStringList column(const FlexGrid& g, int col)
{
    // Starts below the fixed rows, so the header's text is not in the list.
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

}  // namespace

TEST(FlexGrid, ItemsFillColumnsAndInsertWhereAsked)
{
    // Row 0 is the header, row 1 the one data row. Inserting at 1 and then at 2 pushes the "*" row
    // down to row 3.
    FlexGrid g(2, 3);
    g.setTextMatrix(1, 0, QStringLiteral("*"));
    // Tabs split the item into columns. With three columns the fourth part has nowhere to go, and
    // an item with fewer parts leaves the remaining cells empty.
    g.addItem(QStringLiteral("1\ta\tb\tdropped"), 1);
    g.addItem(QStringLiteral("2\tc"), 2);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "*"}));
    EXPECT_EQ(column(g, 1), (QStringList{"a", "c", ""}));
    EXPECT_EQ(column(g, 2), (QStringList{"b", "", ""}));
    g.removeItem(1);
    EXPECT_EQ(column(g, 1), (QStringList{"c", ""}));
    EXPECT_THROW(g.removeItem(0), zarp::vb::VbError);  // the header stays
    // After the removal the grid has rows 0 to 2, so reading row 9 must throw and not return an
    // empty text.
    EXPECT_THROW(g.textMatrix(9, 0), zarp::vb::VbError);
}

TEST(FlexGrid, OnlyRealMovesAreReported)
{
    FlexGrid g(5, 4);
    FlexGridRecorder rec;
    g.addObserver(&rec);
    // A new grid's current row is 1, the first below the header.
    g.setRow(1);  // already there
    EXPECT_TRUE(rec.lines.isEmpty());
    g.setRow(3);
    g.setCol(2);
    // A move of the current cell sends two notices, the cell first and then the selection that
    // follows it.
    EXPECT_EQ(rec.lines, (QStringList{"rowcol", "sel", "rowcol", "sel"}));
    rec.lines.clear();
    g.setRowSel(4);
    // Extending the selection leaves the current cell at row 3, so no "rowcol" may appear.
    EXPECT_EQ(rec.lines, QStringList{"sel"});
    EXPECT_EQ(g.rowSel(), 4);
    g.setColSel(3);
    // The list was not cleared since setRowSel, so the first entry is from there and the second
    // from setColSel.
    EXPECT_EQ(rec.lines, (QStringList{"sel", "sel"}));
    EXPECT_EQ(g.colSel(), 3);
    EXPECT_EQ(g.rowSel(), 4);  // the rows stay selected
    EXPECT_EQ(g.col(), 2);
    g.setColSel(3);  // already there
    EXPECT_EQ(rec.lines.size(), 2);
    EXPECT_THROW(g.setColSel(4), zarp::vb::VbError);
    g.setRow(2);  // the selection shrinks to the new cell
    EXPECT_EQ(g.rowSel(), 2);
    EXPECT_EQ(g.colSel(), 2);
    // Five rows are numbered 0 to 4, so 5 is the first invalid one.
    EXPECT_THROW(g.setRow(5), zarp::vb::VbError);
    EXPECT_THROW(g.setCol(-1), zarp::vb::VbError);
    // Shrinking moves the cell silently into the grid.
    rec.lines.clear();
    // Rows 2, 3 and 4 go, reported as first row 2 and count 3. The current row was 2 and moves to
    // 1, the last one left, without "rowcol" or "sel".
    g.setRows(2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(rec.lines, QStringList{"rem 2 3"});
    // The recorder was declared after the grid and is destroyed before it, so it has to be taken
    // off the grid first.
    g.removeObserver(&rec);
}

TEST(FlexGrid, CellRectanglesFollowWidthsHeightsAndScrolling)
{
    FlexGrid g(10, 4);
    g.setColWidth(0, 400);
    g.setColWidth(1, 1000);
    g.setRowHeight(0, 500);
    g.setRow(4);
    g.setCol(2);
    // Column 2 starts after columns 0 and 1: 400 + 1000 = 1400.
    EXPECT_EQ(g.cellLeft(), 1400);
    // Row 4 lies below the header's 500 and the three rows 1 to 3 at default height.
    EXPECT_EQ(g.cellTop(), 500 + 3 * FlexGrid::kDefaultRowHeight);
    g.setTopRow(3);
    // With row 3 on top, rows 1 and 2 are scrolled away, and just the fixed header and row 3
    // remain above the cell.
    EXPECT_EQ(g.cellTop(), 500 + FlexGrid::kDefaultRowHeight);
    g.setRowHeightMin(300);
    // The row has no height of its own, so the new minimum lifts it to 300.
    EXPECT_EQ(g.cellHeight(), 300);
}

TEST(FlexGrid, SortsStablyByTheKeyColumns)
{
    FlexGrid g(1, 3);
    for (const char* item : {"1\tb\tx", "2\tA\ty", "3\ta\tz", "4\tB\tw"})
        g.addItem(QString::fromLatin1(item));
    // The selected columns are the sort keys, here column 1 alone. Column 0 holds the insertion
    // numbers and shows the resulting order.
    g.select(1, 1, 1, 1);
    g.sort(GridSort::StringNoCaseAscending);
    // Without case, "A" of item 2 ties with "a" of item 3, and "b" of item 1 with "B" of item 4.
    // Ties keep the order they had.
    EXPECT_EQ(column(g, 0), (QStringList{"2", "3", "1", "4"}));
    g.sort(GridSort::StringNoCaseDescending);
    // Descending swaps the two groups but must not reverse the ties inside them: 1 stays before 4
    // and 2 before 3.
    EXPECT_EQ(column(g, 0), (QStringList{"1", "4", "2", "3"}));
    // The comparison receives the key cells' texts. By character code capitals come before small
    // letters, hence A, B, a, b.
    g.sort(GridSort::Custom, [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive); });
    EXPECT_EQ(column(g, 1), (QStringList{"A", "B", "a", "b"}));
    // Cell formats travel with their rows.
    g.setCellPicture(1, 2, 1);
    g.sort(GridSort::StringDescending);
    // The picture was put on the row with "A", then row 1. Descending with case gives b, a, B, A,
    // which takes that row and its picture to row 4.
    EXPECT_EQ(g.cellPicture(4, 2), 1);
}

TEST(FlexGrid, ModelMirrorsTheGridAndTheViewMovesItsCell)
{
    FlexGrid g(1, 3);
    g.setTextMatrix(0, 1, QStringLiteral("Two\rlines"));
    FlexGridView view(g, nullptr);
    FlexGridItemModel& m = view.gridModel();
    // The grid has just its header row, which the model offers as header data and does not count.
    EXPECT_EQ(m.rowCount(), 0);
    g.addItems({QStringLiteral("1\ta\tb"), QStringLiteral("2\tc\td")});
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), 2);
    // Model index (1, 0) is grid cell (2, 1), since row 0 and column 0 of the grid are headers to
    // the model.
    EXPECT_EQ(m.data(m.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("c"));
    // The grid's line break is a carriage return; the model must turn it into the newline that Qt
    // breaks lines at.
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Two\nlines"));
    EXPECT_EQ(m.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("2"));
    g.setCellBackColor(2, 2, 0x0000FF);
    // Grid colours keep red in the lowest byte, so 0x0000FF is pure red and not blue.
    EXPECT_EQ(m.data(m.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));

    // From view to grid: model cell (1, 1) becomes grid row 2, column 2. The setRow after it tests
    // the opposite direction.
    view.setCurrentIndex(m.index(1, 1));
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 2);
    g.setRow(1);
    EXPECT_EQ(view.currentIndex().row(), 0);
    g.removeItem(1);
    EXPECT_EQ(m.rowCount(), 1);

    // Column alignments: general texts sit left; row labels keep the
    // header's own until column 0 has an alignment.
    auto align = [](const QVariant& v) { return Qt::Alignment(v.toInt()); };
    EXPECT_EQ(align(m.data(m.index(0, 0), Qt::TextAlignmentRole)), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(m.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).isValid());
    g.setColAlignment(1, CellAlignment::RightBottom);
    g.setColAlignment(0, CellAlignment::CenterTop);
    EXPECT_EQ(align(m.data(m.index(0, 0), Qt::TextAlignmentRole)), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(align(m.headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), Qt::AlignHCenter | Qt::AlignTop);
    // A column's alignment applies to its data cells; the column header must still report none.
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    // Three columns are numbered 0 to 2, so 3 is out of range.
    EXPECT_THROW(g.setColAlignment(3, CellAlignment::LeftTop), zarp::vb::VbError);
}

namespace {

// Stands in for the code that handles a grid's key events. The key code comes by reference, and
// setting it to 0 swallows the key, which is what swallowDown switches on.
struct KeyRecorder : FlexGridInput {
    QStringList lines;
    bool swallowDown = false;
    void keyDown(int16_t& code, int16_t shift) override
    {
        lines << QStringLiteral("down %1 %2").arg(code).arg(shift);
        if (swallowDown)
            code = 0;
    }
    void keyPress(int16_t& ascii) override { lines << QStringLiteral("press %1").arg(ascii); }
};

}  // namespace

TEST(KeyCodes, TranslatesQtKeysIntoCodesShiftsAndCharacters)
{
    // shift adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift is 3. code names the key
    // and stays 88 for "x" and "X", while ascii is the character typed, 0 where there is none.
    // Ctrl+V carries no text, so its 22 has to come from the letter: 86 - 64 = 22.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        int16_t code, shift, ascii;
    } cases[] = {
        {"letter", Qt::Key_X, Qt::NoModifier, "x", 88, 0, 'x'},
        {"capital", Qt::Key_X, Qt::ShiftModifier, "X", 88, 1, 'X'},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "", 86, 2, 22},
        {"Ctrl+Shift+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, "", 46, 3, 0},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
        {"F2", Qt::Key_F2, Qt::NoModifier, "", 113, 0, 0},
        {"Ctrl+F9", Qt::Key_F9, Qt::ControlModifier, "", 120, 2, 0},
        {"Alt+F12", Qt::Key_F12, Qt::AltModifier, "", 123, 4, 0},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", 34, 0, 0},
        {"arrow", Qt::Key_Left, Qt::NoModifier, "", 37, 0, 0},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", 32, 0, 32},
        {"comma", Qt::Key_Comma, Qt::NoModifier, ",", 188, 0, ','},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, '5'},
        {"umlaut", Qt::Key_Adiaeresis, Qt::NoModifier, "\xc3\xa4", 0, 0, 0xe4},
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, "", 17, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are UTF-8: the umlaut's two bytes become the single character 0xe4, which is
        // then expected as its ascii value.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
        EXPECT_EQ(KeyCodes::keyCode(e), c.code);
        EXPECT_EQ(KeyCodes::shiftState(e), c.shift);
        EXPECT_EQ(KeyCodes::keyAscii(e), c.ascii);
    }
}

TEST(KeyCodes, TheViewAsksKeyDownThenKeyPressAndStopsWhenSwallowed)
{
    FlexGrid g(4, 3);
    KeyRecorder rec;
    FlexGridView view(g, &rec);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&view, &x);
    // The letter reports its key code 88 first and then its character, 120 for a small "x".
    EXPECT_EQ(rec.lines, (QStringList{"down 88 0", "press 120"}));
    rec.lines.clear();
    rec.swallowDown = true;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    // A swallowed keyDown must also suppress the keyPress that would follow, so one line is
    // expected.
    EXPECT_EQ(rec.lines, QStringList{"down 40 0"});
    EXPECT_EQ(g.row(), 1);  // swallowed: the grid did not move
    rec.swallowDown = false;
    // Puts the grid on its first data row, so that the same Down key, no longer swallowed, leads
    // from row 1 to row 2.
    view.setCurrentIndex(view.gridModel().index(0, 0));
    QApplication::sendEvent(&view, &down);
    EXPECT_EQ(g.row(), 2);
}

TEST(FlexGrid, AViewOutlivesItsGridQuietly)
{
    // Held by pointer so that the grid can be destroyed while the view still exists.
    auto g = std::make_unique<FlexGrid>(3, 3);
    KeyRecorder rec;
    FlexGridView view(*g, &rec);
    EXPECT_EQ(view.gridModel().rowCount(), 2);
    // The model has to notice the grid's end and turn empty. A view still reaching for the grid
    // would read freed memory on the next key event.
    g.reset();
    EXPECT_FALSE(view.gridModel().hasGrid());
    EXPECT_EQ(view.gridModel().rowCount(), 0);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&view, &x);
    // Without a grid the key must not reach the input handler either.
    EXPECT_TRUE(rec.lines.isEmpty());
}

TEST(FlexGrid, ColoursOfARunOfCellsReadLikeColoursSetCellByCell)
{
    constexpr int32_t kNone = FlexGrid::kNoColor;
    // Colours are given as row, first column, last column, text colour and background, with both
    // columns included.
    FlexGrid g(6, 5);
    // A run of a row at once.
    g.setRowColors(1, 1, 4, 0, 0xFFFFFF);
    // One cell changed afterwards: the others keep the run's colours.
    g.setRowColors(2, 1, 4, 0, 0xFFFFFF);
    // Changes the background alone; the text colour 0 from the run must still be read for this
    // cell.
    g.setCellBackColor(2, 2, 0x0000FF);
    // A picture in between, then the run again in other colours.
    g.setRowColors(3, 1, 4, 0, 0xFFFFFF);
    g.setCellPicture(3, 3, 1);
    // The second run recolours the cell with the picture too, but must leave the picture in place.
    g.setRowColors(3, 1, 4, 0x00FF00, 0xF6F6F6);
    // Two overlapping runs: the later one wins where they overlap.
    g.setRowColors(4, 1, 2, 0x111111, 0x222222);
    // Columns 1 to 2 and then 2 to 4 overlap in column 2, which is expected to show 0x333333 on
    // 0x444444.
    g.setRowColors(4, 2, 4, 0x333333, 0x444444);
    struct Cell {
        int row, col;
        int32_t fore, back;
    };
    // Includes column 0 and the header row, which no run touched and which must still answer
    // kNone.
    const Cell cells[] = {
        {1, 0, kNone, kNone},   {1, 1, 0, 0xFFFFFF},        {1, 4, 0, 0xFFFFFF},        {2, 1, 0, 0xFFFFFF},
        {2, 2, 0, 0x0000FF},    {2, 3, 0, 0xFFFFFF},        {3, 1, 0x00FF00, 0xF6F6F6}, {3, 3, 0x00FF00, 0xF6F6F6},
        {4, 1, 0x111111, 0x222222}, {4, 2, 0x333333, 0x444444}, {4, 4, 0x333333, 0x444444}, {0, 1, kNone, kNone},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(g.cellForeColor(c.row, c.col), c.fore) << c.row << ',' << c.col;
        EXPECT_EQ(g.cellBackColor(c.row, c.col), c.back) << c.row << ',' << c.col;
    }
    EXPECT_EQ(g.cellPicture(3, 3), 1);
    // A cleared grid has none.
    g.clear();
    EXPECT_EQ(g.cellBackColor(1, 1), kNone);

    // Columns taken away and added again start without colours.
    FlexGrid narrow(2, 5);
    narrow.setRowColors(1, 1, 4, 0, 0xFFFFFF);
    // Cuts the run to columns 1 and 2. Column 3 must not find its old colour again when the grid
    // is widened.
    narrow.setCols(3);
    narrow.setCols(5);
    EXPECT_EQ(narrow.cellBackColor(1, 2), 0xFFFFFF);
    EXPECT_EQ(narrow.cellBackColor(1, 3), kNone);
}

TEST(FlexGrid, AlternatingRowColoursReadAndReportAsRowByRow)
{
    // Grids prepared alike are coloured once at a time and once row by row:
    // every cell's colours and every report must be the same.
    constexpr int32_t kNone = FlexGrid::kNoColor;
    // Writes each changed range as "row,column-row,column", so differences in how the changes are
    // split up or ordered would show.
    struct CellsRecorder : FlexGridObserver {
        QStringList lines;
        void cellsChanged(int r1, int c1, int r2, int c2) override { lines << QStringLiteral("%1,%2-%3,%4").arg(r1).arg(c1).arg(r2).arg(c2); }
    };
    // row1 greater than row2, or col1 greater than col2, is an empty range that must do nothing.
    // The last case first gives 299 rows different colours and then recolours 21 of them.
    const struct {
        const char* name;
        std::function<void(FlexGrid&)> prepare;
        int row1, row2, col1, col2;
        int32_t fore, odd, even;
    } cases[] = {
        {"plain rows", [](FlexGrid&) {}, 1, 8, 1, 3, 0, 0xFFFFFF, 0xF6F6F6},
        {"coloured already, some alike",
         [](FlexGrid& g) {
             g.setRowColors(1, 1, 3, 0, 0xFFFFFF);
             g.setRowColors(2, 1, 3, 0, 0xFFFFFF);
             g.setRowColors(3, 1, 2, 0, 0xFFFFFF);
             g.setRowColors(4, 0, 3, 5, 6);
         },
         1, 8, 1, 3, 0, 0xFFFFFF, 0xF6F6F6},
        {"cell formats and single cells",
         [](FlexGrid& g) {
             g.setCellPicture(2, 2, 1);
             g.setRowColors(3, 1, 3, 0, 0xF6F6F6);
             g.setCellBackColor(3, 2, 0x0000FF);
             g.setCellForeColor(5, 1, 7);
         },
         1, 8, 1, 3, 0, 0xFFFFFF, 0xF6F6F6},
        {"the grid's own colours", [](FlexGrid& g) { g.setRowColors(2, 1, 3, 1, 2); }, 1, 8, 1, 3, kNone, kNone, kNone},
        {"from an even row, part of the columns", [](FlexGrid&) {}, 2, 7, 2, 3, 0, 1, 2},
        {"no rows", [](FlexGrid&) {}, 5, 4, 1, 3, 0, 1, 2},
        {"no columns", [](FlexGrid&) {}, 1, 8, 3, 2, 0, 1, 2},
        {"as many runs as the grid keeps",
         [](FlexGrid& g) {
             for (int r = 1; r < g.rows(); ++r)
                 g.setRowColors(r, 1, 2, r, 0x10000 + r);
         },
         250, 270, 1, 3, 0, 0xFFFFFF, 0xF6F6F6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Observers first: a grid tells its observers when it goes.
        CellsRecorder onceRec, byRowRec;
        FlexGrid once(300, 4), byRow(300, 4);
        // Both grids get the same starting state before they are observed, so the recorders see
        // the colouring alone.
        c.prepare(once);
        c.prepare(byRow);
        once.addObserver(&onceRec);
        byRow.addObserver(&byRowRec);
        once.setAlternatingRowColors(c.row1, c.row2, c.col1, c.col2, c.fore, c.odd, c.even);
        // The reference result. Odd row numbers take the odd colour whatever the first row is: a
        // range from row 2 starts with the even colour.
        for (int r = c.row1; r <= c.row2; ++r)
            byRow.setRowColors(r, c.col1, c.col2, c.fore, r % 2 == 1 ? c.odd : c.even);
        EXPECT_EQ(onceRec.lines, byRowRec.lines);
        for (int r = 0; r < once.rows(); ++r)
            for (int col = 0; col < once.cols(); ++col) {
                // ASSERT ends the test at the first difference; with 300 rows of 4 cells, EXPECT
                // could print well over a thousand failures.
                ASSERT_EQ(once.cellForeColor(r, col), byRow.cellForeColor(r, col)) << r << ',' << col;
                ASSERT_EQ(once.cellBackColor(r, col), byRow.cellBackColor(r, col)) << r << ',' << col;
                ASSERT_EQ(once.cellPicture(r, col), byRow.cellPicture(r, col)) << r << ',' << col;
            }
        // Later single cells read as after row-by-row colouring too.
        once.setCellBackColor(c.row1 + 1, 2, 0x123456);
        byRow.setCellBackColor(c.row1 + 1, 2, 0x123456);
        for (int col = 0; col < once.cols(); ++col)
            EXPECT_EQ(once.cellBackColor(c.row1 + 1, col), byRow.cellBackColor(c.row1 + 1, col)) << col;
    }
    // An observer that takes a row away when told of the first change: the
    // rows after it are found again, as row by row.
    struct RowTaker : FlexGridObserver {
        FlexGrid* grid = nullptr;
        bool done = false;
        void cellsChanged(int, int, int, int) override
        {
            // The flag is set before the row is removed, so a change reported during the removal
            // cannot take a second row.
            if (!std::exchange(done, true))
                grid->removeItem(1);
        }
    };
    RowTaker onceTaker, byRowTaker;
    // With 12 rows, one can go during the run and rows 1 to 10 still exist. Without that spare the
    // later rows would be out of range.
    FlexGrid once(12, 3), byRow(12, 3);
    onceTaker.grid = &once;
    byRowTaker.grid = &byRow;
    once.addObserver(&onceTaker);
    byRow.addObserver(&byRowTaker);
    once.setAlternatingRowColors(1, 10, 1, 2, 0, 1, 2);
    for (int r = 1; r <= 10; ++r)
        byRow.setRowColors(r, 1, 2, 0, r % 2 == 1 ? 1 : 2);
    // The loops index both grids by one row count, so a difference has to stop the test here.
    ASSERT_EQ(once.rows(), byRow.rows());
    for (int r = 0; r < once.rows(); ++r)
        for (int col = 0; col < once.cols(); ++col)
            EXPECT_EQ(once.cellBackColor(r, col), byRow.cellBackColor(r, col)) << r << ',' << col;

    // Rows beyond the grid fail as setRowColors does, after the rows before them.
    FlexGrid g(4, 3);
    // Rows 0 to 3 exist, so row 4 throws after rows 1 to 3 were coloured. Row 3 is odd and
    // therefore already has background 1.
    EXPECT_THROW(g.setAlternatingRowColors(1, 5, 1, 2, 0, 1, 2), zarp::vb::VbError);
    EXPECT_EQ(g.cellBackColor(3, 1), 1);
    // Here the columns are at fault: 3 is one past the last.
    EXPECT_THROW(g.setAlternatingRowColors(1, 2, 1, 3, 0, 1, 2), zarp::vb::VbError);
}

TEST(FlexGridView, RowsInsertedOrRemovedAroundTheCursorAreNoMoves)
{
    // The grid keeps its current cell as numbers: a row inserted at or above
    // it, a row removed above it or under it, and a reset report no move,
    // and the view shows the grid's cell afterwards.
    const struct {
        // rowAfter is the grid row expected as current after the change. It stays 4 even when
        // another row has moved under that number, except where the grid ends sooner: cut to 3
        // rows, its last is row 2.
        const char* name;
        std::function<void(FlexGrid&)> change;
        int rowAfter;
    } cases[] = {
        {"two rows inserted above", [](FlexGrid& g) { g.addItems({QStringLiteral("n\tx"), QStringLiteral("m\ty")}, 2); }, 4},
        {"a row inserted at the current row", [](FlexGrid& g) { g.addItem(QStringLiteral("n\tx"), 4); }, 4},
        {"a row inserted at the top", [](FlexGrid& g) { g.addItem(QStringLiteral("n\tx"), 1); }, 4},
        {"a row removed above", [](FlexGrid& g) { g.removeItem(1); }, 4},
        {"the current row removed", [](FlexGrid& g) { g.removeItem(4); }, 4},
        {"the grid cut short under the cursor", [](FlexGrid& g) { g.setRows(3); }, 2},
        {"rows added at the end", [](FlexGrid& g) { g.setRows(9); }, 4},
        {"a column added", [](FlexGrid& g) { g.setCols(4); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g(1, 3);
        g.addItems({QStringLiteral("1\ta\tb"), QStringLiteral("2\tc\td"), QStringLiteral("3\te\tf"), QStringLiteral("4\tg\th"),
                    QStringLiteral("5\ti\tj")});
        FlexGridView view(g, nullptr);
        view.resize(400, 300);
        view.show();
        g.setRow(4);
        g.setCol(2);
        // Lets pending view work finish before the recorder is attached, so that notices from the
        // setup do not count against the change.
        QApplication::processEvents();
        FlexGridRecorder rec;
        g.addObserver(&rec);
        c.change(g);
        // A move that the view sends late, from the event loop, would also be caught by the checks
        // below.
        QApplication::processEvents();
        EXPECT_FALSE(rec.lines.contains(QStringLiteral("rowcol"))) << rec.lines.join(u',').toStdString();
        EXPECT_FALSE(rec.lines.contains(QStringLiteral("sel"))) << rec.lines.join(u',').toStdString();
        EXPECT_EQ(g.row(), c.rowAfter);
        EXPECT_EQ(g.col(), 2);
        // The view counts without the header, so grid row 4 is view row 3 and grid column 2 is
        // view column 1.
        EXPECT_EQ(view.currentIndex().row(), g.row() - 1) << "the view shows the grid's current row";
        EXPECT_EQ(view.currentIndex().column(), 1);
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        // The selection has to follow the current cell; a leftover from the old position would
        // make two entries.
        EXPECT_EQ(selected.size(), 1);
        EXPECT_TRUE(selected.contains(view.currentIndex()));

        // The user's next move starts from there and reports once.
        rec.lines.clear();
        // Up leads to rowAfter - 1. The smallest rowAfter is 2, so there is a data row above in
        // each case.
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(&view, &up);
        EXPECT_EQ(rec.lines, (QStringList{"rowcol", "sel"}));
        EXPECT_EQ(g.row(), c.rowAfter - 1);
        g.removeObserver(&rec);
    }
}

TEST(FlexGrid, RowLabelsReadBackAsTheyWereSet)
{
    // Labels that are numbers are kept as numbers; every label, number or
    // not, reads back as the text it was given, whatever happens around it.
    const struct {
        // The labels include the borders of number storage and texts that look like numbers but
        // would change on the way back: "007" would lose its zeros and the far east digits their
        // script.
        const char* name;
        QString label;
    } cases[] = {
        {"number", QStringLiteral("17")},
        {"zero", QStringLiteral("0")},
        {"largest number kept as one", QStringLiteral("65534")},
        {"next number", QStringLiteral("65535")},
        {"large number", QStringLiteral("999999999")},
        {"ten digits", QStringLiteral("1234567890")},
        {"leading zero", QStringLiteral("007")},
        {"negative", QStringLiteral("-3")},
        {"marked", QStringLiteral("__")},
        {"digits and letters", QStringLiteral("12a")},
        {"empty", QStringLiteral("")},
        {"none", QString()},
        {"far east digits", QStringLiteral("١٢")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g(1, 5);
        // The first list fills columns from 0, here the label and a null blank. The shared text is
        // split at '^' and continues in column 2: "a", "Maße", "c" in columns 2, 3 and 4.
        g.addSharedItem({c.label, QString()}, QStringLiteral("a^Maße^c"), u'^');
        g.addSharedItem({QStringLiteral("2"), QStringLiteral("own")}, QStringLiteral("d^e"), u'^');
        // Inserted at row 1, which moves the tested row to 2 and the second shared item to 3.
        g.addItem(QStringLiteral("x\ty"), 1);
        EXPECT_EQ(g.textMatrix(2, 0), c.label);
        // QString compares null and empty as equal, so this check is needed to tell the "none"
        // case from the "empty" one.
        EXPECT_EQ(g.textMatrix(2, 0).isNull(), c.label.isNull());
        EXPECT_TRUE(g.textMatrix(2, 1).isNull());
        EXPECT_EQ(g.textMatrix(2, 3), QStringLiteral("Maße"));
        EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("2"));
        EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("own"));
        // A part set: every cell becomes the row's own, the label included.
        g.setTextMatrix(2, 4, QStringLiteral("z"));
        EXPECT_EQ(g.textMatrix(2, 0), c.label);
        EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("a"));
        // Relabelled as a number and back.
        g.setTextMatrix(3, 0, QStringLiteral("41"));
        g.setTextMatrix(3, 0, c.label);
        EXPECT_EQ(g.textMatrix(3, 0), c.label);
        // Changing the label must not disturb the cells beside it, whether they come from the list
        // or from the shared text.
        EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("own"));
        EXPECT_EQ(g.textMatrix(3, 2), QStringLiteral("d"));
        g.removeItem(1);
        EXPECT_EQ(g.textMatrix(1, 0), c.label);
        // Narrowing to one column keeps the label. Narrowing to none drops it, and widening
        // afterwards must not bring it back.
        g.setCols(1);
        EXPECT_EQ(g.textMatrix(1, 0), c.label);
        g.setCols(0);
        g.setCols(2);
        EXPECT_TRUE(g.textMatrix(1, 0).isNull());
    }
}

TEST(FlexGrid, TextIsAnswersAsTheCellsTextCompares)
{
    // Number labels are compared without their text: every kind of cell
    // must answer as its textMatrix does.
    const QString labels[] = {QStringLiteral("17"),  QStringLiteral("0"),   QStringLiteral("65534"), QStringLiteral("65535"),
                              QStringLiteral("007"), QStringLiteral("X"),   QStringLiteral("__"),    QStringLiteral(""),
                              QString(),             QStringLiteral("170")};
    // Holds near misses on purpose: "1" and "170" share digits with 17, "00" equals 0 as a number
    // but not as text, and "x" differs from "X" by case alone.
    const char* texts[] = {"17", "170", "1", "0", "00", "65534", "65535", "007", "X", "x", "__", "", "a", "own", "d"};
    for (const QString& label : labels) {
        SCOPED_TRACE(label.toStdString());
        // Collects different kinds of rows: shared items in rows 1 and 2, numbered items in 3 and
        // 4, a plain item in row 5. Row 1 then gets a cell of its own, and row 4's number label is
        // replaced by the label under test.
        FlexGrid g(1, 5);
        g.addSharedItem({label, QString()}, QStringLiteral("a^X^c"), u'^');
        g.addSharedItem({QStringLiteral("2"), QStringLiteral("own")}, QStringLiteral("d^e"), u'^');
        addShared(g, {{17, 0, zarp::platform::CompactText(QStringLiteral("X\t\tX")), u'\t'}, {170, 1, {}, u'^'}});
        g.addItem(QStringLiteral("x\tX"));
        g.setTextMatrix(1, 4, QStringLiteral("own"));  // every cell of the row its own
        g.setTextMatrix(4, 0, label);
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                for (const char* t : texts) {
                    const QLatin1StringView text(t);
                    // textMatrix is the yardstick here: the shortcut may be quicker but must never
                    // answer differently from comparing the full text.
                    EXPECT_EQ(g.textIs(r, c, text), g.textMatrix(r, c) == text) << r << "," << c << " " << t;
                }
        // rows() is one past the last row and has to fail even though no text is built.
        EXPECT_THROW(g.textIs(g.rows(), 0, QLatin1StringView("X")), zarp::vb::VbError);
    }
}

TEST(FlexGrid, NumberedItemsAtOnceReadAsSharedItemsOneByOne)
{
    // "blanks beyond the columns" asks for a number and two blanks in a grid of two columns, so
    // one blank and the whole shared text find no place.
    const struct {
        const char* name;
        int cols, number, blanks;
    } cases[] = {
        {"number", 5, 17, 0},
        {"zero", 5, 0, 0},
        {"largest number kept as one", 5, 65534, 2},
        {"next number", 5, 65535, 2},
        {"large number", 5, 999999999, 0},
        {"blanks beyond the columns", 2, 3, 2},
        {"label only", 1, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows inserted before the last row, and added after it (where they
        // are made in place).
        FlexGrid one(2, c.cols), many(2, c.cols), atEnd(2, c.cols);
        FlexGridRecorder oneSaw, atEndSaw;
        one.addObserver(&oneSaw);
        atEnd.addObserver(&atEndSaw);
        // The same row start as the numbered items have, written as texts: the number and then
        // null blanks.
        QStringList lead{QString::number(c.number)};
        for (int b = 0; b < c.blanks; ++b)
            lead << QString();
        // Both calls insert at row 1, so the second item ends up above the first. The batches
        // therefore list "d\te" before "a^Maße^c".
        one.addSharedItem(lead, QStringLiteral("a^Maße^c"), u'^', 1);
        one.addSharedItem(lead, QStringLiteral("d\te"), u'\t', 1);
        addShared(many, {{c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("d\te")), u'\t'},
                         {c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("a^Maße^c")), u'^'}},
                  1);
        one.addSharedItem(lead, QStringLiteral("f^g^h"), u'^');
        one.addSharedItem(lead, QString(), u'^');
        addShared(atEnd, {{c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("d\te")), u'\t'},
                          {c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("a^Maße^c")), u'^'}},
                  1);
        addShared(atEnd, {{c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("f^g^h")), u'^'},
                          {c.number, c.blanks, {}, u'^'}});
        addShared(many, {{c.number, c.blanks, zarp::platform::CompactText(QStringLiteral("f^g^h")), u'^'},
                         {c.number, c.blanks, {}, u'^'}},
                  many.rows());
        // A batch reports once with its count. The grid starts with 2 rows, two more come in at
        // row 1, and the next batch is appended at row 4.
        EXPECT_EQ(atEndSaw.lines, (QStringList{QStringLiteral("ins 1 2"), QStringLiteral("ins 4 2")}));
        // Four single calls give four notices, against two for the batches.
        EXPECT_EQ(oneSaw.lines.size(), 4);
        for (const FlexGrid* g : {&many, &atEnd}) {
            ASSERT_EQ(g->rows(), one.rows());
            for (int r = 0; r < one.rows(); ++r)
                for (int col = 0; col < c.cols; ++col) {
                    EXPECT_EQ(g->textMatrix(r, col), one.textMatrix(r, col)) << r << "," << col;
                    // Compares null as well, since a blank made as an empty string would pass the
                    // text comparison.
                    EXPECT_EQ(g->textMatrix(r, col).isNull(), one.textMatrix(r, col).isNull()) << r << "," << col;
                }
        }
    }
}

TEST(FlexGrid, SharedItemsGoWhereTheyAreInsertedAndARowThatCannotBeMadeLeavesTheGrid)
{
    // Reads the whole grid, header included, so that two grids or two moments can be compared at
    // once.
    const auto cells = [](const FlexGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                out << g.textMatrix(r, c);
        return out;
    };
    // Makes item i with label i + 1, no blanks and a shared text of two parts.
    const auto item = [](int i) { return FlexGrid::SharedItem{i + 1, 0, CompactText(QStringLiteral("new%1^y").arg(i)), u'^'}; };
    // At the end, before a few rows (made in place, the few put back after
    // them) and before many (made aside): they read as rows added one by one.
    for (const int before : {0, 1, 3, 40}) {
        SCOPED_TRACE(before);
        FlexGrid one(1, 3), batch(1, 3);
        for (FlexGrid* g : {&one, &batch})
            for (int r = 1; r <= before + 2; ++r)
                g->addSharedItem({QString::number(100 + r)}, QStringLiteral("old%1^x").arg(r), u'^');
        // The grid has 1 + before + 2 rows, so the index is 3 in each round, and before is the
        // number of rows behind the insertion.
        const int index = one.rows() - before;
        // Single inserts need an index that moves along; at a fixed index the items would end up
        // in reverse order.
        for (int i = 0; i < 3; ++i)
            one.addSharedItem({QString::number(i + 1)}, QStringLiteral("new%1^y").arg(i), u'^', index + i);
        batch.addSharedItems(3, item, index);
        EXPECT_EQ(cells(batch), cells(one));

        // A failed batch ends every change it announced (a view's model
        // cannot be left inside an insertion), each with the rows it names.
        struct Notices : FlexGridObserver {
            const FlexGrid* grid = nullptr;
            QStringList lines;
            // Writes down the row count at the time of the notice, which shows whether it came
            // before or after the rows changed.
            void note(const char* what, int first, int count) { lines << QStringLiteral("%1 %2 %3 rows=%4").arg(what).arg(first).arg(count).arg(grid->rows()); }
            void rowsAboutToBeInserted(int first, int count) override { note("ins?", first, count); }
            void rowsInserted(int first, int count) override { note("ins", first, count); }
            void rowsAboutToBeRemoved(int first, int count) override { note("rem?", first, count); }
            void rowsRemoved(int first, int count) override { note("rem", first, count); }
        } notices;
        notices.grid = &batch;
        batch.addObserver(&notices);
        // Taken after the successful batch, so the failing one has to leave a grid that already
        // holds shared items untouched.
        const QStringList was = cells(batch);
        const int rows = batch.rows();
        // Throws on the second of three items, when one has been delivered and one is still to
        // come.
        const auto failing = [&](int i) {
            if (i == 1)
                throw std::bad_alloc();
            return item(i);
        };
        EXPECT_THROW(batch.addSharedItems(3, failing, index), std::bad_alloc);
        EXPECT_EQ(cells(batch), was);
        const auto line = [&](const char* what, int n) { return QStringLiteral("%1 %2 3 rows=%3").arg(what).arg(index).arg(n); };
        // Rows made aside (before many) are announced only once made.
        const QStringList told = before > 16 ? QStringList()
                                             : QStringList{line("ins?", rows), line("ins", rows + 3), line("rem?", rows + 3), line("rem", rows)};
        // For the rounds made in place, the three announced rows are inserted and then removed
        // again, each step with its notice before and after. In the round with 40 rows behind, the
        // failure comes before any announcement.
        EXPECT_EQ(notices.lines, told);
        batch.removeObserver(&notices);
    }
}

TEST(FlexGrid, WideGridsAndSeparatorsBeyondLatin1ReadBackTheirParts)
{
    // Counts and a separator larger than a row record keeps in place.
    FlexGrid g(1, 70000);
    // The euro sign lies beyond Latin-1, so it does not fit in one byte. The parts follow the
    // label: "a" in column 1, "b" in 2, "c" in 3.
    g.addSharedItem({QStringLiteral("1")}, QStringLiteral("a€b€c"), u'€');
    g.addSharedItem({QStringLiteral("2")}, QStringLiteral("d^e"), u'^');
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("b"));
    EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("c"));
    EXPECT_TRUE(g.textMatrix(1, 69999).isEmpty());
    EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("e"));
    g.setTextMatrix(0, 69999, QStringLiteral("last"));
    EXPECT_EQ(g.textMatrix(0, 69999), QStringLiteral("last"));
    // Setting a cell far to the right must keep the parts the row already showed, as the next
    // check on "d" confirms.
    g.setTextMatrix(2, 69998, QStringLiteral("z"));
    EXPECT_EQ(g.textMatrix(2, 1), QStringLiteral("d"));
    EXPECT_EQ(g.textMatrix(2, 69998), QStringLiteral("z"));
    // Narrowed and widened again: the parts narrowing dropped stay dropped.
    g.setCols(3);
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("b"));
    // Column 3 held "c" before the narrowing. Finding it here again would mean that the dropped
    // part was still being read from the shared text.
    g.setCols(70000);
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("b"));
    EXPECT_TRUE(g.textMatrix(1, 3).isEmpty());
    EXPECT_EQ(g.textMatrix(0, 0), QString());
    EXPECT_TRUE(g.textMatrix(0, 69999).isEmpty());
}

TEST(FlexGrid, RowHeightsAndManyDifferentColourRunsStayPerRow)
{
    FlexGrid g(300, 3);
    g.setRowHeight(5, 500);
    g.setRowHeight(6, 700);
    // -1 takes the row's own height away, and the default applies again.
    g.setRowHeight(6, -1);
    EXPECT_EQ(g.rowHeight(5), 500);
    EXPECT_EQ(g.rowHeight(6), FlexGrid::kDefaultRowHeight);
    // More different runs than the grid keeps as runs: each row keeps its own.
    for (int r = 1; r < g.rows(); ++r)
        g.setRowColors(r, 1, 2, r, 0x10000 + r);
    for (int r = 1; r < g.rows(); ++r) {
        // Text colour and background are worked out from the row number, so a colour that landed
        // on a wrong row would show up.
        ASSERT_EQ(g.cellForeColor(r, 2), r) << r;
        ASSERT_EQ(g.cellBackColor(r, 1), 0x10000 + r) << r;
        ASSERT_EQ(g.cellBackColor(r, 0), FlexGrid::kNoColor) << r;
    }
    // The height was set before the 299 colour runs and must have survived them.
    EXPECT_EQ(g.rowHeight(5), 500);
    // Emptied, the grid keeps its shape.
    g.setTextMatrix(5, 1, QStringLiteral("x"));
    // Clearing removes texts and colours, while the rows and their heights stay.
    g.clear();
    EXPECT_EQ(g.rowHeight(5), 500);
    EXPECT_TRUE(g.textMatrix(5, 1).isNull());
    EXPECT_EQ(g.cellBackColor(5, 1), FlexGrid::kNoColor);
}

TEST(FlexGrid, RowsLetGoOfTheirTextsWithoutTakingThemFromOthers)
{
    // The report keeps the lines the grid shows, in the same memory: rows
    // removed, cleared or dropped with their grid leave the report's lines
    // whole, and the grid's other rows too.
    std::vector<CompactText> report;
    // Line i reads "i^Bohrung^" with i % 50 letters after it, so the texts differ in length from
    // 10 up to 62 characters and are easy to check again from i alone.
    for (int i = 0; i < 3000; ++i)
        report.push_back(CompactText::unshared(QStringLiteral("%1^Bohrung^%2").arg(i).arg(QString(i % 50, u'x'))));
    auto fill = [&](FlexGrid& g) {
        std::vector<FlexGrid::SharedItem> items;
        // Copies the report's texts into the items, so that the report keeps its own hold on them
        // when the items are moved into the grid.
        for (size_t i = 0; i < report.size(); ++i)
            items.push_back({int(i) + 1, 0, report[i], u'^'});
        addShared(g, std::move(items));
    };
    auto reportWhole = [&] {
        // Every seventh line is a sample that keeps the test quick. ASSERT leaves just the lambda,
        // so the test itself goes on after a failure.
        for (size_t i = 0; i < report.size(); i += 7)
            ASSERT_EQ(report[i].toString(), QStringLiteral("%1^Bohrung^%2").arg(i).arg(QString(int(i) % 50, u'x'))) << i;
    };
    {
        FlexGrid g(1, 4);
        fill(g);
        g.setRows(1001);
        reportWhole();
        EXPECT_EQ(g.textMatrix(1000, 1), QStringLiteral("999"));
        EXPECT_EQ(g.textMatrix(1000, 3), QString(999 % 50, u'x'));
        g.clear();
        reportWhole();
        EXPECT_TRUE(g.textMatrix(500, 1).isEmpty());
        fill(g);
        EXPECT_EQ(g.textMatrix(1001 + 2999, 1), QStringLiteral("2999"));
    }
    // The grid has been destroyed at the end of the block, and the report must still be whole.
    reportWhole();
    // The report goes first, then a grid that still shows its lines.
    auto g = std::make_unique<FlexGrid>(1, 4);
    fill(*g);
    report.clear();
    // Now the other way round: with the report gone, the grid's rows have to keep the texts alive
    // by themselves.
    EXPECT_EQ(g->textMatrix(3000, 1), QStringLiteral("2999"));
    EXPECT_EQ(g->textMatrix(1, 2), QStringLiteral("Bohrung"));
    // Releases the texts when the grid is their last holder.
    g.reset();
}
