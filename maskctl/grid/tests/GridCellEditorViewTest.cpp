/*
 * Tests the grid widget together with the editor behind it: key and mouse events go to the
 * widgets, then the cells, the cell editor and the traced events are compared. The main fixture
 * shows a text, a numeric and a date column with two filled rows. typeAt puts the cursor on a cell
 * and sends the first key to the grid, which has to open the cell editor, and the remaining keys
 * to that editor. Popup menus are built without being shown and their actions triggered directly.
 * The evaluation button needs a different column, so its test builds its own grid and view.
 */
#include "GridTestEnv.h"

#include "maskctl/grid/MaskGridView.h"
#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::platform::Prompter;

namespace {

/// A grid shown in its view; keys are typed as a user types them.
class GridCellEditorViewTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Columns: 1 text, 2 numeric, 3 date.
        makeGrid({QStringLiteral("t,Text,20,1200,0,I,0,0,1,0,"), QStringLiteral("g,Num,20,1200,0,G,0,0,1,0,"),
                  QStringLiteral("d,Date,8,1200,68,D,0,0,1,0,")});
        ed().setCurrentGrid(1);
        fill(1, {"a^^", "b^^"});
        view.reset(createMaskGridView(*menue, 1, nullptr));
        view->resize(600, 300);
        view->show();
        // A widget gets the keyboard focus only in the active window, and the tests assert on
        // focus, so the window is activated and the pending events are handled first.
        QApplication::setActiveWindow(view.get());
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The view works on the menue of the base fixture, so it has to go before the base tears
        // down.
        view.reset();
        GridTest::TearDown();
    }
    // Finds the line edit among the view's children whether it is shown or not, so tests can also
    // check that it is hidden.
    QLineEdit* cellEditor() const { return view->findChild<QLineEdit*>(); }
    /// Puts the cursor on a cell and types text: the first key into the
    /// grid, the others into the cell editor it opens.
    void typeAt(int row, int col, const QString& text)
    {
        grid(1).setRow(row);
        grid(1).setCol(col);
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        type(view.get(), text.left(1));
        // A failed ASSERT returns from typeAt only; the calling test goes on with its own checks.
        ASSERT_TRUE(cellEditor()->isVisible());
        ASSERT_TRUE(cellEditor()->hasFocus());
        type(cellEditor(), text.mid(1));
    }
    /// Keys as a keyboard sends them: a Latin-1 letter with its own key
    /// (Qt names those by the capital's code), any other character as text.
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            // Example: ö is 0xF6, its capital 0xD6, which is Qt::Key_Odiaeresis; the text of the
            // event still carries the small letter.
            if (ch.unicode() < 0x80)
                QTest::keyClicks(w, QString(ch));
            else
                QTest::sendKeyEvent(QTest::Click, w, ch.unicode() < 0x100 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    QString cell(int row, int col) { return grid(1).textMatrix(row, col); }

    std::unique_ptr<MaskGridView> view;
};

}  // namespace

TEST_F(GridCellEditorViewTest, TypedCellsAndEnterNavigation)
{
    // rowAfter and colAfter are where Enter has to leave the cursor. With navTyp 0 it goes one
    // column on, and from column 3 of row 1 to column 1 of row 2; with navTyp 1 it goes one row
    // down. The stored text differs from the typed one where the column has a format: 1,5x loses
    // its x and gets a point, and 010124 gets its dots.
    const struct {
        const char* name;
        int16_t navTyp;
        int col;
        QString typed, stored;
        int rowAfter, colAfter;
    } cases[] = {
        {"text along the row", 0, 1, "Bore", "Bore", 1, 2},
        {"signs and letters without a key code", 0, 1, "B~Größer_Gleich~ 5 µm", "B~Größer_Gleich~ 5 µm", 1, 2},
        {"numeric filter", 0, 2, "1,5x", "1.5", 1, 3},
        {"last column wraps to the next row", 0, 3, "010124", "01.01.24", 2, 1},
        {"down the column", 1, 2, "42", "42", 2, 2},
    };
    // The cases share one grid and each starts in row 1, whose cells may still hold earlier text.
    // That Bore is stored and not aBore shows that the first key replaces the old content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed().fields().m_iNavTyp = c.navTyp;
        typeAt(1, c.col, c.typed);
        EXPECT_EQ(cell(1, c.col), c.stored) << "every key is in the cell at once";
        QTest::keyClick(cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        // Compared again because Enter must leave the text as the keys wrote it.
        EXPECT_EQ(cell(1, c.col), c.stored);
        EXPECT_EQ(grid(1).row(), c.rowAfter);
        EXPECT_EQ(grid(1).col(), c.colAfter);
        EXPECT_FALSE(cellEditor()->isVisible());
        EXPECT_TRUE(view->hasFocus());
    }
}

TEST_F(GridCellEditorViewTest, EvaluationMarksBecomeWordsInBothModes)
{
    ed().fields().m_bMessWertErfassung = true;
    typeAt(1, 1, "-");
    QTest::keyClick(cellEditor(), Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "n.i.O.");
    // One event for the key and Enter together: leaving the cell must not report the same mark
    // again.
    EXPECT_EQ(trace.filter("Bewertung").size(), 1);

    // With this setting the same kind of mark gives OK or NOK, and the word is in the cell before
    // Enter.
    menue->input().setSetOKNOK(true);
    typeAt(2, 1, "+");
    EXPECT_EQ(cell(2, 1), "OK");
    // The lock checked below does not stop another mark: minus still turns OK into NOK.
    QTest::keyClick(cellEditor(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(cell(2, 1), "NOK");
    QTest::keyClick(cellEditor(), Qt::Key_A);
    EXPECT_EQ(cell(2, 1), "NOK") << "the word is locked";
}

TEST_F(GridCellEditorViewTest, EntryRowGrowsAndBadDatesAreRejected)
{
    // Row 0, the two filled rows and the empty entry row. Typing into the entry row, number 3,
    // makes it a data row and adds row 4 as the new entry row, marked with a star in column 0.
    ASSERT_EQ(grid(1).rows(), 4);
    typeAt(3, 1, "c");
    EXPECT_EQ(grid(1).rows(), 5);
    EXPECT_EQ(cell(3, 1), "c");
    EXPECT_EQ(grid(1).textMatrix(4, 0), "*");

    zarp::testing::TestPrompter prompter;
    // The answer is queued before the typing, because no user is there to close the message when
    // it comes.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Wrong date format"));
    typeAt(1, 3, "310423");
    // 31 April gets its dots like a valid date and stays in the cell while the editor is open.
    // Leaving with Down brings the message and empties the cell.
    EXPECT_EQ(cell(1, 3), "31.04.23");
    QTest::keyClick(cellEditor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(cell(1, 3).isEmpty());
}

namespace {
// Follows the entry texts down through the submenus. The first entry with the text decides; null
// comes back when no entry has it or when it has no submenu for the rest of the path. Texts must
// match exactly, with the & of the shortcut, and the path must not be empty.
QAction* actionAt(QMenu* menu, const QStringList& path)
{
    for (QAction* a : menu->actions()) {
        if (a->text() != path.front())
            continue;
        if (path.size() == 1)
            return a;
        return a->menu() ? actionAt(a->menu(), path.mid(1)) : nullptr;
    }
    return nullptr;
}
}  // namespace

TEST_F(GridCellEditorViewTest, PopupsRunTheirHandlers)
{
    // The norm menu sends the codes of the chosen path.
    QStringList requests;
    // Plays the host. GridSpalteSym carries column, grid, symbol and mode, so args[2] is the
    // symbol, and the answer goes into m_iGridSpalteNr: column 2 for ot, column 3 for any other.
    // VarCommand is recorded with the text the field holds at that moment.
    QObject::connect(menue.get(), &zarp::com::ComObject::eventRaised, menue.get(), [&](int, const QString& name, zarp::com::Args& args) {
        if (name == QLatin1String("GridSpalteSym"))
            ed().fields().m_iGridSpalteNr = args[2].toString() == QLatin1String("ot") ? 2 : 3;
        else if (name == QLatin1String("VarCommand"))
            requests << ed().fields().m_sNormTrans;
    });
    grid(1).setTextMatrix(1, 1, QStringLiteral("25"));
    grid(1).setTextMatrix(1, 2, QString());
    grid(1).setTextMatrix(1, 3, QString());
    grid(1).setRow(1);
    grid(1).setCol(1);
    std::unique_ptr<QMenu> norm(buildGridPopup(ed(), GridPopup::Norm, nullptr));
    QAction* a = actionAt(norm.get(), {"DIN 16901", "General tolerances", "130", "Tool-Independent Dimensions"});
    ASSERT_TRUE(a);
    a->trigger();
    // One trigger raises VarCommand twice, first with the request and then with the field empty.
    // The 25 in the request is the text of cell 1, 1.
    EXPECT_EQ(requests, (QStringList{"1250^25^1251^1321^1325^1^^", ""}));
    requests.clear();
    a = actionAt(norm.get(), {"DIN EN ISO 4759-3:2000", "Maximum Dimensions for Drill Holes", "H13"});
    ASSERT_TRUE(a);
    a->trigger();
    EXPECT_EQ(requests, (QStringList{"1776^25^1336^1634^^1^^", ""}));

    // The row menu: cut and copy need whole rows; paste needs a copy first.
    ed().BeginUpdate();
    // Rows 1 and 2 from column 1 to the last one, which counts as whole rows and so enables Copy.
    grid(1).select(1, 1, 2, grid(1).cols() - 1);
    ed().EndUpdate();
    ed().grdScroll_MouseDown(1, 2, 0, 0, 0);
    std::unique_ptr<QMenu> rows(buildGridPopup(ed(), GridPopup::Kontext, nullptr));
    EXPECT_TRUE(actionAt(rows.get(), {"&Copy"})->isEnabled());
    EXPECT_FALSE(actionAt(rows.get(), {"&Paste"})->isEnabled());
    actionAt(rows.get(), {"&Copy"})->trigger();
    EXPECT_TRUE(ed().state().m_bRowsCopied);
}

TEST_F(GridCellEditorViewTest, RangeAndCheckPicturesAreDrawn)
{
    // Checks only that each number yields a picture, not what the picture shows.
    for (const int16_t picture : {int16_t(1), int16_t(2), int16_t(GridPictures::RangeBase + 3), int16_t(GridPictures::RangeBase + 12),
                                  int16_t(GridPictures::RangeBase + 59)}) {
        SCOPED_TRACE(picture);
        grid(1).setCellPicture(1, 1, picture);
        const QVariant shown = view->model()->data(view->model()->index(0, 0), Qt::DecorationRole);
        EXPECT_FALSE(shown.value<QPixmap>().isNull());
    }
}

TEST_F(GridCellEditorViewTest, CtrlKeysCopyAndCutWhatIsSelectedAndDropTheRest)
{
    QString clipboard = QStringLiteral("kept");
    // Both hooks work on the local string, so the test neither reads nor changes the clipboard of
    // the desktop.
    ed().hooks().setClipboard = [&](const QString& t) { clipboard = t; };
    ed().hooks().clipboard = [&] { return clipboard; };
    typeAt(1, 1, QStringLiteral("Bore 12"));
    QLineEdit* box = cellEditor();
    // Nothing selected: the clipboard keeps its text.
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard, QStringLiteral("kept"));
    // The last two characters selected with Shift+Left, then cut.
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(box->selectedText(), QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard, QStringLiteral("12"));
    // The blank before the cut digits stays: neither the cell nor the editor trims its text.
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bore "));
    EXPECT_EQ(box->text(), QStringLiteral("Bore "));
    // Pasted back at the caret.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bore 12"));
    // A Ctrl key without a command is dropped: the editor does not undo
    // the typing.
    type(box, QStringLiteral("x"));
    ASSERT_EQ(box->text(), QStringLiteral("Bore 12x"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("Bore 12x"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bore 12x"));
}

namespace {
class GridEvaluationButtonViewTest : public GridTest {};
}  // namespace

TEST_F(GridEvaluationButtonViewTest, ShowsBesideTheEditorAndRaisesButClickWhenClicked)
{
    makeGrid({QStringLiteral("t,Text,20,1200,0,I,0,0,1,0,"), QStringLiteral("m,Mess,200,1800,6,I,0,0,1,0,mess")});
    ed().setCurrentGrid(1);
    fill(1, {"a^1", "b^2"});
    std::unique_ptr<MaskGridView> view(createMaskGridView(*menue, 1, nullptr));
    view->resize(600, 300);
    view->show();
    QApplication::setActiveWindow(view.get());
    grid(1).setRow(1);
    grid(1).setCol(2);
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(view.get(), QStringLiteral("9"));
    auto* button = view->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // Drops what the typing raised, so that the count below covers the click alone.
    trace.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(trace.filter("ButClick").size(), 1);

    // A click on a cell of the column shows the button without typing; the
    // event carries the cell's own text.
    const QRect second = view->visualRect(view->model()->index(2, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    // The pointer found earlier still serves, because the view moves its one button from cell to
    // cell.
    ASSERT_TRUE(button->isVisible());
    trace.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    const QStringList raised = trace.filter("ButClick");
    ASSERT_EQ(raised.size(), 1);
    EXPECT_TRUE(raised.first().contains(QStringLiteral(" 2 "))) << raised.first().toStdString();
}
