/*
 * Exercises the analysis dialog frmAnalyse mostly without a window: each test fills the header and
 * row lists, lets OptionButton_Click build the grid for a filter, then acts through the handlers
 * and checks cells, flags and handed-back rows. Rows are texts with "^" between the fields, and
 * columns and rows have to be loaded before the first filter click. The dialog has a
 * characteristic mode and a cavity mode, the latter with 14 or 15 columns. Questions to the user
 * are answered in advance through TestPrompter, because they open inside the call under test. The
 * last two tests put a real AnalyseWindow over the dialog.
 */
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/FlexGridView.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/values/ui/AnalyseWindow.h"
#include "reportlib/values/frmAnalyse.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <map>

#include <gtest/gtest.h>

using namespace zarp;
using values::frmAnalyse;
using zarp::testing::TestPrompter;

namespace {

// Holds one dialog and records what it emits: sent collects each row handed back as "index|text",
// catalogRequests counts the requests for the defect catalog. The library state is reset before
// and after each test, so nothing carries over between them.
class AnalyseDialog : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        foundation::resetLibraryState();
        // A fixed width per character and a fixed screen make the computed sizes independent of
        // the fonts and display of the machine.
        d.setTextWidth([](const QString& s) { return int32_t(s.size()) * 90; });
        d.setScreen(21000, 15000);
        connect();
    }
    void TearDown() override
    {
        // Removes any show hook, since it is static and would outlive this dialog.
        frmAnalyse::setShowHook({});
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
    void connect()
    {
        QObject::connect(&d, &frmAnalyse::datatransport, [this](int16_t& i, QString& t) { sent << QString::number(i) + u'|' + t; });
        QObject::connect(&d, &frmAnalyse::FUKata, [this] { ++catalogRequests; });
    }
    /// Cavity mode: the customer layout's 14 columns (FA the defect type).
    void cavityColumns(bool customer)
    {
        const QStringList headers = customer ? QStringList{"Nr.", "Merk/Pos", "Nest-Nr", "Istmass", "Sollmass", "OT", "UT", "FA", "ZA",
                                                           "nQr.", "Mn", "Mn.n.", "Sk", "KE"}
                                             : QStringList{"Nr.", "Merk/Pos", "Nest-Nr", "Istmass", "Sollmass", "OT", "UT", "WA",
                                                           "ZA", "EF", "nQr.", "Mn", "Mn.n.", "Sk", "KE"};
        d.Text_ColArray(headers[0], 0);
        for (int16_t i = 1; i < headers.size(); ++i) {
            // Slot 0 exists from the start; each further slot has to be made before its text is
            // set, since writing beyond the upper bound throws.
            d.redim_ColArray(i);
            d.Text_ColArray(headers[i], i);
        }
    }
    void rows(const QStringList& texts)
    {
        for (int16_t r = 0; r < texts.size(); ++r) {
            d.Text_RowArray(texts[r], r);
            // Makes the slot for the next pass, so after the last row one unused slot remains at
            // the end of the list.
            d.redim_RowArray(int16_t(r + 1));
        }
    }
    /// A cavity row of the standard layout: ratings empty but the given ones.
    static QString cavityRow(int nr, int cavity, const QString& value, const QString& mark, std::map<int, QString> ratings = {})
    {
        QString t = QString::number(nr) + u'^' + QString::number(nr) + u'^' + QString::number(cavity) + u'^' + value + QStringLiteral("^10^0.1^-0.1^");
        // The map is taken by value because operator[] adds an empty text for each rating not
        // given. Fields 0 to 6 are the fixed ones, 7 to 14 the ratings and 15 the mark, which lies
        // beyond the 15 grid columns. cavityRow(2, 1, "10.5", "x") gives
        // "2^2^1^10.5^10^0.1^-0.1^^^^^^^^^x^".
        for (int f = 1; f <= 8; ++f)
            t += ratings[f] + u'^';
        return t + mark + u'^';
    }
    /// Characteristic mode with the headers of the characteristic analysis.
    void characteristicColumns()
    {
        d.m_bAlleFormulare = true;
        for (const char* h : {"Char/Pos", "Act. Dim. Supplier", "Nom. Dim.", "UT", "LT", "appr.", "qual. acc.", "rej."})
            d.AddValue_ColArray(QString::fromLatin1(h));
        // Eight field names for the eight headers above: ok, bok and nok are columns 5, 6 and 7,
        // the ones the tests toggle and compare.
        d.AddSymString(QStringLiteral("pos^ist1^sollwert^ot^ut^ok^bok^nok^"));
    }
    void select(int row, int col)
    {
        d.grid().setRow(row);
        d.grid().setCol(col);
    }
    QStringList column(int col) const
    {
        QStringList out;
        // Row 0 holds the headers, so entry 0 of the result is grid row 1.
        for (int r = 1; r < d.grid().rows(); ++r)
            out << d.grid().textMatrix(r, col);
        return out;
    }

    frmAnalyse d{zarp::platform::Prompter::installed()};
    QStringList sent;
    int catalogRequests = 0;
};

}  // namespace

TEST_F(AnalyseDialog, ListsKeepTheirSizeAndTheFirstAddedHeaderTakesTheFreeSlot)
{
    d.m_bAlleFormulare = true;
    d.Text_ColArray(QStringLiteral("first"), 0);
    // "A" replaces "first" in slot 0 and "B" goes to slot 1, which leaves slot 2 free. That is why
    // the upper bound is 2 while the grid shows two columns.
    d.AddValue_ColArray(QStringLiteral("A"));
    d.AddValue_ColArray(QStringLiteral("B"));
    EXPECT_EQ(d.Ubound_ColArray(), 2);
    EXPECT_THROW(d.Text_ColArray(QStringLiteral("late"), 3), vb::VbError);
    // The row list starts with slot 0 alone, so slot 1 is already out of range.
    EXPECT_THROW(d.Text_RowArray(QStringLiteral("late"), 1), vb::VbError);
    d.AddValue_RowArray(7);
    EXPECT_EQ(d.Ubound_RowArray(), 1);
    rows({QStringLiteral("1^2^^")});
    TestPrompter prompter;
    d.OptionButton_Click(0);
    EXPECT_EQ(d.grid().cols(), 2);  // one column per added header
    EXPECT_EQ(d.grid().textMatrix(0, 0), QStringLiteral("A"));
    EXPECT_EQ(d.grid().textMatrix(0, 1), QStringLiteral("B"));
    EXPECT_EQ(d.caption(), QStringLiteral("Characteristic Analysis"));
    EXPECT_FALSE(d.optionVisible(2));
    EXPECT_FALSE(d.optionVisible(3));
    EXPECT_TRUE(d.ergebnisVisible());
}

TEST_F(AnalyseDialog, FiltersShowRowsByTheirMark)
{
    cavityColumns(false);
    // The last argument is the mark the filters go by: "x" for a defective characteristic, "nx"
    // for a defective cavity, "nm" for not measurable. Filter 1 takes both "x" and "nx", filter 3
    // only "nx".
    rows({cavityRow(1, 1, "10", ""), cavityRow(2, 1, "10.5", "x"), cavityRow(2, 2, "11", "nx"), cavityRow(3, 1, "", "nm")});
    struct Case {
        const char* name;
        int16_t option;
        QStringList shown;  // column 0 and 2 of the rows shown
    } cases[] = {
        {"all", 0, {"1/1", "2/1", "2/2", "3/1"}},
        {"defective characteristics", 1, {"2/1", "2/2"}},
        {"not measurable", 2, {"3/1"}},
        {"defective cavities", 3, {"2/2"}},
    };
    TestPrompter prompter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each click builds the grid anew from the held rows, so the cases do not depend on one
        // another. Nothing was toggled, so no question about saving comes up.
        d.OptionButton_Click(c.option);
        QStringList shown;
        for (int r = 1; r < d.grid().rows(); ++r)
            shown << d.grid().textMatrix(r, 0) + u'/' + d.grid().textMatrix(r, 2);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(d.m_iOptionIndex, c.option);
    }
    EXPECT_EQ(d.grid().cols(), 15);
    EXPECT_TRUE(d.optionVisible(3));
    EXPECT_FALSE(d.ergebnisVisible());
}

TEST_F(AnalyseDialog, FillColoursTheRowsAndTheCurrentCell)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", ""), cavityRow(2, 1, "10.5", "x"), cavityRow(3, 1, "10", "")});
    TestPrompter prompter;
    // After the fill row 1 is the current row, which gives it the light blue and its current cell
    // the blue. Rows 2 and 3 show the ordinary fill of even and odd rows.
    d.OptionButton_Click(0);
    const auto& g = d.grid();
    EXPECT_EQ(g.cellBackColor(1, 1), frmAnalyse::kBlue);  // the current cell
    EXPECT_EQ(g.cellBackColor(1, 3), frmAnalyse::kLightBlue);
    EXPECT_EQ(g.cellBackColor(2, 3), frmAnalyse::kLightGrey);
    EXPECT_EQ(g.cellBackColor(2, 8), frmAnalyse::kLightYellow);  // mark area of an even row
    EXPECT_EQ(g.cellBackColor(3, 3), frmAnalyse::kWhite);
    EXPECT_EQ(g.cellForeColor(2, 3), frmAnalyse::kRed);  // a defective row outside the mark area
    EXPECT_EQ(g.cellForeColor(2, 8), frmAnalyse::kBlack);
    // Moving into the defective row paints it; its red text shows near-white while current.
    select(2, 3);
    EXPECT_EQ(d.m_iAktRow, 2);
    EXPECT_EQ(g.cellBackColor(2, 3), frmAnalyse::kBlue);
    EXPECT_EQ(g.cellForeColor(2, 3), frmAnalyse::kNearWhite);
    // Row 1 is odd, so the fill it gets back is white and not the light grey of row 2.
    EXPECT_EQ(g.cellBackColor(1, 3), frmAnalyse::kWhite);  // the old row gets its fill again
    select(2, 4);
    EXPECT_EQ(g.cellForeColor(2, 3), frmAnalyse::kRed);  // leaving the cell turns it red again
    EXPECT_EQ(g.cellBackColor(2, 3), frmAnalyse::kLightBlue);
    // Window: width of the columns plus the frame, height of the rows plus the rest.
    EXPECT_EQ(d.window().height, 1000 + 2000);
    EXPECT_EQ(d.gridRect().width, d.window().width - 550);
}

TEST_F(AnalyseDialog, TogglingMarksInEitherMode)
{
    TestPrompter prompter;
    {
        SCOPED_TRACE("characteristic mode: one of ok, bok, nok");
        characteristicColumns();
        // Row 1 starts with "x" in column 5 and row 2 with a capital "X" in column 7. The further
        // "x" of row 2 is its mark, field 8, which has no column.
        rows({QStringLiteral("1^10.05^10^0.1^-0.1^x^^^^"), QStringLiteral("2^10.3^10^0.1^-0.1^^^X^x^")});
        d.OptionButton_Click(0);
        select(1, 7);
        d.FlexGridAnalyse_DblClick();
        // Setting column 7 cleared the "x" in column 5, because at most one of the three marks may
        // stand in a row.
        EXPECT_EQ(column(5), (QStringList{"", ""}));
        EXPECT_EQ(column(7), (QStringList{"x", "X"}));
        select(2, 7);
        // Key 13 is Enter and toggles like a double click.
        d.FlexGridAnalyse_KeyDown(13);  // "X" clears as well
        EXPECT_EQ(column(7), (QStringList{"x", ""}));
        select(2, 2);  // outside the mark area
        d.FlexGridAnalyse_DblClick();
        EXPECT_EQ(d.grid().textMatrix(2, 2), QStringLiteral("10"));
        EXPECT_TRUE(d.geaendert());
    }
    {
        SCOPED_TRACE("cavity mode: a single cell; the defect type asks the catalog over its picture");
        // A second dialog, since d is already in characteristic mode and holds changes. Its
        // catalog requests are counted apart from those of the fixture.
        frmAnalyse c{zarp::platform::Prompter::installed()};
        c.setTextWidth([](const QString& s) { return int32_t(s.size()) * 90; });
        int requests = 0;
        QObject::connect(&c, &frmAnalyse::FUKata, [&] { ++requests; });
        c.Text_ColArray(QStringLiteral("Nr."), 0);
        for (int16_t i = 1; i <= 13; ++i) {
            c.redim_ColArray(i);
            c.Text_ColArray(QStringLiteral("h%1").arg(i), i);
        }
        c.Text_RowArray(QStringLiteral("1^1^1^10^10^0.1^-0.1^^^^^^^^^"), 0);
        c.redim_RowArray(1);
        c.OptionButton_Click(0);
        // Fourteen columns select the customer layout, where column 7 is the defect type. The test
        // stops here otherwise, as the cells below would not mean the same.
        ASSERT_EQ(c.grid().cols(), 14);
        EXPECT_EQ(c.grid().cellPicture(1, 7), frmAnalyse::kDefectPicture);
        EXPECT_EQ(c.grid().cellPictureAlignment(1, 7), zarp::platform::PictureAlignment::RightTop);
        c.grid().setCol(8);
        c.FlexGridAnalyse_DblClick();
        c.grid().setCol(9);
        c.FlexGridAnalyse_KeyDown(13);
        // Both cells keep their "x": in cavity mode a mark does not clear its neighbours.
        EXPECT_EQ(c.grid().textMatrix(1, 8), QStringLiteral("x"));
        EXPECT_EQ(c.grid().textMatrix(1, 9), QStringLiteral("x"));
        c.grid().setCol(7);
        // The current cell alone is not enough. The dialog asks the catalog only after
        // FlexGridAnalyse_MouseMove has found the mouse over the picture.
        c.FlexGridAnalyse_KeyDown(13);
        c.FlexGridAnalyse_DblClick();
        EXPECT_EQ(requests, 0);  // not over the picture
        c.FlexGridAnalyse_MouseMove(1, 7);
        EXPECT_EQ(c.grid().mousePointer(), frmAnalyse::kCustomPointer);
        c.FlexGridAnalyse_DblClick();
        c.FlexGridAnalyse_Click();
        // The double click and the single click each ask once. The cell stays empty until SetFeld
        // brings the answer.
        EXPECT_EQ(requests, 2);
        EXPECT_EQ(c.grid().textMatrix(1, 7), QString());
        c.SetFeld(QStringLiteral("Lunker"));  // the catalog's answer
        EXPECT_EQ(c.grid().textMatrix(1, 7), QStringLiteral("Lunker"));
        c.FlexGridAnalyse_MouseMove(1, 8);
        EXPECT_EQ(c.grid().mousePointer(), 0);
    }
}

TEST_F(AnalyseDialog, ContextMenuMarksColumnsCavitiesAndSelections)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", ""), cavityRow(1, 2, "10", ""), cavityRow(2, 1, "10", ""), cavityRow(2, 2, "10", "")});
    TestPrompter prompter;
    d.OptionButton_Click(0);
    select(1, 6);
    d.mnualle_Click();  // column 6 is no mark column
    EXPECT_EQ(column(6), (QStringList{"-0.1", "-0.1", "-0.1", "-0.1"}));
    // Row 3 is cavity 1 of characteristic 2, so marking all cavities reaches rows 3 and 4 and
    // leaves characteristic 1 alone.
    select(3, 8);
    d.mnuallenester_Click();
    EXPECT_EQ(column(8), (QStringList{"", "", "x", "x"}));
    d.mnualle_Click();
    EXPECT_EQ(column(8), (QStringList{"x", "x", "x", "x"}));
    d.mnuleernester_Click();
    // Clearing the cavities works over the same rows 3 and 4; the marks mnualle_Click set in rows
    // 1 and 2 stay.
    EXPECT_EQ(column(8), (QStringList{"x", "x", "", ""}));
    // A selection from (2, 9) to (3, 10); dragged backwards it marks nothing.
    d.grid().select(2, 9, 3, 10);
    // The mouse handlers take over the corners of the selection, which mnumark_Click then uses;
    // setting the grid's selection alone is not what a user does.
    d.FlexGridAnalyse_MouseDown(1);
    d.FlexGridAnalyse_MouseUp();
    d.mnumark_Click();
    EXPECT_EQ(column(9), (QStringList{"", "x", "x", ""}));
    EXPECT_EQ(column(10), (QStringList{"", "x", "x", ""}));
    d.grid().select(3, 11, 2, 11);
    d.FlexGridAnalyse_MouseDown(1);
    d.FlexGridAnalyse_MouseUp();
    d.grid().select(3, 11, 2, 11);
    d.mnumark_Click();
    EXPECT_EQ(column(11), (QStringList{"", "", "", ""}));
    // A selection of one cell: only row 2 loses its mark, row 3 of the same column keeps it.
    d.grid().select(2, 9, 2, 9);
    d.FlexGridAnalyse_MouseDown(2);
    d.FlexGridAnalyse_MouseUp();
    d.mnumarkleer_Click();
    EXPECT_EQ(column(9), (QStringList{"", "", "x", ""}));
    EXPECT_FALSE(d.geaendert());  // the menu never counts as a change
    d.ButtonAbbrechen_Click();    // so cancel does not ask
    EXPECT_TRUE(d.hidden());
    EXPECT_TRUE(prompter.allAnswered());
}

// The nominal size is 10 with tolerances of 0.1 and -0.1, so values from 9.9 to 10.1 pass. A cell
// may hold several values separated by ";", and one failing value rejects the row.
TEST_F(AnalyseDialog, CompareButtonJudgesTheValuesAgainstTheTolerances)
{
    characteristicColumns();
    struct Case {
        const char* name;
        const char* values;
        const char* approved;
        const char* rejected;
    } cases[] = {
        {"inside", "9.95;10.05", "x", ""},
        {"above", "10.2", "", "x"},
        {"below", "9.8", "", "x"},
        {"on the limit within the slack", "10.100000001", "x", ""},
        {"comma as decimal point", "10,15", "", "x"},
        {"empty: the value 0 fails", "", "", "x"},
        {"text: the value 0 fails", "n.M.", "", "x"},
        {"a passing value beside an empty one fails", "10.0;", "", "x"},
        {"a cavity value with its rating marks", "10.05\u00b0\u00b0X\u00b0\u00b0\u00b0\u00b0\u00b0", "x", ""},
        {"a failing cavity value with its rating marks", "10.2\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0", "", "x"},
    };
    QStringList texts;
    for (const Case& c : cases)
        texts << QStringLiteral("%1^%2^10^0.1^-0.1^^^^^").arg(texts.size() + 1).arg(QString::fromUtf8(c.values));
    rows(texts);
    TestPrompter prompter;
    d.OptionButton_Click(0);
    // A filler in the column shows that the comparison also clears "rej." for passing rows and
    // does not merely leave an empty cell empty.
    for (int r = 1; r < d.grid().rows(); ++r)
        d.grid().setTextMatrix(r, 7, QStringLiteral("?"));  // "rej." before the comparison
    d.btnErgebnis_Click();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const int r = int(k) + 1;
        EXPECT_EQ(d.grid().textMatrix(r, 5), QString::fromLatin1(c.approved));
        EXPECT_EQ(d.grid().textMatrix(r, 7), QString::fromLatin1(c.rejected));
        EXPECT_EQ(d.grid().textMatrix(r, 6), QString());  // "qual. acc." untouched
    }
    // Writing the results does not count as a change by the user.
    EXPECT_FALSE(d.geaendert());
}

TEST_F(AnalyseDialog, AcceptHandsBackTheRowsOfEachLayout)
{
    TestPrompter prompter;
    {
        SCOPED_TRACE("characteristic mode: number, ok, bok, nok, column 2");
        characteristicColumns();
        rows({QStringLiteral("7^10.05^10^0.1^-0.1^x^^^^")});
        d.OptionButton_Click(0);
        d.ButtonOk_Click();
        // The index counts from 1. Behind it come the number 7, "x" for ok, empty bok and nok, and
        // the 10 from column 2.
        EXPECT_EQ(sent, (QStringList{"1|7^x^^^10^"}));
        EXPECT_TRUE(d.m_bOk);
        EXPECT_TRUE(d.hidden());
    }
    for (bool customer : {true, false}) {
        SCOPED_TRACE(customer ? "customer layout" : "standard layout");
        frmAnalyse c{zarp::platform::Prompter::installed()};
        QStringList got;
        QObject::connect(&c, &frmAnalyse::datatransport, [&](int16_t& i, QString& t) { got << QString::number(i) + u'|' + t; });
        std::swap(c.m_bAlleFormulare, d.m_bAlleFormulare);
        c.m_bAlleFormulare = false;
        const int cols = customer ? 14 : 15;
        c.Text_ColArray(QStringLiteral("Nr."), 0);
        for (int16_t i = 1; i < cols; ++i) {
            c.redim_ColArray(i);
            c.Text_ColArray(QStringLiteral("h%1").arg(i), i);
        }
        QString row = QStringLiteral("4^P4^12^1.0^10^0.1^-0.1^");
        // Seven fields precede the ratings, so the customer layout has 7 of them and the standard
        // layout 8. The "X" is the second rating, column 8.
        for (int f = 1; f <= cols - 7; ++f)
            row += (f == 2 ? QStringLiteral("X") : QString()) + u'^';
        c.Text_RowArray(row + QStringLiteral("^"), 0);
        c.redim_RowArray(1);
        c.OptionButton_Click(0);
        c.ButtonOk_Click();
        // Number, ratings, then the cavity number 12 from column 2. The two texts differ by one
        // "^" because the standard layout has one rating more.
        EXPECT_EQ(got, QStringList{customer ? QStringLiteral("1|4^^X^^^^^^12^") : QStringLiteral("1|4^^X^^^^^^^12^")});
    }
}

TEST_F(AnalyseDialog, FilterChangeAfterTogglesAsksToKeepThem)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", "x"), cavityRow(1, 2, "10.5", "nx"), cavityRow(2, 1, "10", "")});
    TestPrompter prompter;
    // Filter 1 shows the rows marked "x" and "nx", so the toggle below hits cavity 1 of
    // characteristic 1.
    d.OptionButton_Click(1);
    select(1, 8);
    d.FlexGridAnalyse_DblClick();
    // The answer has to be queued before the click, because the question is asked inside
    // OptionButton_Click.
    prompter.answerMessage(platform::Prompter::No, QStringLiteral("Save changes?"));
    d.OptionButton_Click(0);
    EXPECT_EQ(column(8), (QStringList{"", "", ""}));  // rebuilt: the toggle is gone
    EXPECT_FALSE(d.geaendert());
    EXPECT_FALSE(d.hidden());
    // With all rows shown, row 3 is cavity 1 of characteristic 2, the row missing under filter 1.
    select(3, 9);
    d.FlexGridAnalyse_DblClick();
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Save changes?"));
    d.OptionButton_Click(3);
    // Yes works like accepting: the dialog hands back its rows and closes instead of showing the
    // new filter, although m_iOptionIndex already has the new choice.
    EXPECT_TRUE(d.hidden());
    EXPECT_TRUE(d.m_bOk);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.m_iOptionIndex, 3);
    ASSERT_EQ(sent.size(), 3);  // the rows of the old filter
    // Characteristic 2, the ratings of columns 7 to 14 with the "x" toggled in column 9, and
    // cavity 1 at the end.
    EXPECT_EQ(sent[2], QStringLiteral("3|2^^^x^^^^^^1^"));
}

TEST_F(AnalyseDialog, CancelAndEscAskOnlyWhenTheyShould)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", "")});
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("No data found."));
    d.OptionButton_Click(1);  // nothing defective
    // Only the header row is left when no row fits the filter.
    EXPECT_EQ(d.grid().rows(), 1);
    select(0, 1);
    d.OptionButton_Click(0);
    select(1, 8);
    d.FlexGridAnalyse_DblClick();
    prompter.answerMessage(platform::Prompter::No, QStringLiteral("Are you sure you do not want to save the changes?"));
    // A toggle is pending, so the button asks about losing it; No keeps the dialog open.
    d.ButtonAbbrechen_Click();
    EXPECT_FALSE(d.hidden());
    prompter.answerMessage(platform::Prompter::No, QStringLiteral("Cancel the evaluation?"));
    // Key 27 is Esc. It asks a question of its own, even with the toggle still pending, and Yes
    // closes without the one about saving.
    d.FlexGridAnalyse_KeyDown(27);
    EXPECT_FALSE(d.hidden());
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Cancel the evaluation?"));
    d.FlexGridAnalyse_KeyDown(27);
    EXPECT_TRUE(d.hidden());
    EXPECT_FALSE(d.m_bOk);
    EXPECT_EQ(d.m_iOptionIndex, 0);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AnalyseDialog, ALockedReportIsShownForViewingOnly)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", "")});
    // The lock is set before the grid is filled. No answer is queued here, as cancelling a locked
    // report closes it without a question.
    d.setBerichtGesperrt(true);
    TestPrompter prompter;
    d.OptionButton_Click(0);
    EXPECT_FALSE(d.okVisible());
    EXPECT_FALSE(d.grid().enabled());
    d.ButtonAbbrechen_Click();
    EXPECT_TRUE(d.hidden());
    EXPECT_FALSE(d.m_bOk);
}

TEST_F(AnalyseDialog, ResizingSnapsToTheSmallestSizeButLeavesMinimisedAlone)
{
    d.Form_Resize(3000, 2000);
    // Both measures are below the minimum and are raised to 3300 by 2900. The buttons keep their
    // distance from the right edge: cancel starts at 1575 and OK at 190.
    EXPECT_EQ(d.window().width, 3300);
    EXPECT_EQ(d.window().height, 2900);
    EXPECT_EQ(d.abbrechenRect().left, 3300 - 1725);
    EXPECT_EQ(d.okRect().left, 3300 - 1725 - 1335 - 50);
    // A width of 2400 is taken as minimised, so the height of 5000 is ignored and the former size
    // stays.
    d.Form_Resize(2400, 5000);
    EXPECT_EQ(d.window().height, 2900);
}

TEST_F(AnalyseDialog, TheWindowShowsTheGridAndItsButtonsAct)
{
    characteristicColumns();
    d.setBerichtGesperrt(false);
    // The "x" of the first row is its mark, field 8, so the "rej." column starts empty and the one
    // found there later comes from the compare button.
    rows({QStringLiteral("1^10.3^10^0.1^-0.1^^^^x^"), QStringLiteral("2^10^10^0.1^-0.1^^^^^")});
    TestPrompter prompter;
    d.OptionButton_Click(0);
    values::AnalyseWindow w(d);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Characteristic Analysis"));
    // The view's model counts data rows only; the header row of the grid is not among them.
    EXPECT_EQ(w.gridView()->model()->rowCount(), 2);
    auto* compare = w.findChild<QPushButton*>(QStringLiteral("btnErgebnis"));
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->text(), QStringLiteral("Comparison of Results"));
    QTest::mouseClick(compare, Qt::LeftButton);
    // 10.3 lies above 10.1 and gets "rej.", while 10 gets "appr.", so the click reached the dialog
    // behind the window.
    EXPECT_EQ(d.grid().textMatrix(1, 7), QStringLiteral("x"));
    EXPECT_EQ(d.grid().textMatrix(2, 5), QStringLiteral("x"));
    EXPECT_EQ(w.contextMenu()->actions().size(), 6);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    EXPECT_TRUE(d.hidden());
    // Both rows are handed back, the approved one as well as the rejected one.
    EXPECT_EQ(sent.size(), 2);
}

TEST_F(AnalyseDialog, AMaximisedWindowKeepsItsPlaceWhenTheFilterChanges)
{
    cavityColumns(false);
    rows({cavityRow(1, 1, "10", ""), cavityRow(2, 1, "10.5", "x")});
    d.OptionButton_Click(0);
    values::AnalyseWindow w(d);
    w.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w.isMaximized());
    // Taken after maximising, so the comparison is with the maximised state and not with the size
    // worked out for the first filter.
    const frmAnalyse::Rect before = d.window();
    // This filter leaves one row of the two; a window of its own size would become lower here.
    d.OptionButton_Click(1);
    QApplication::processEvents();
    // The height and the centred place belong to a window of its own size;
    // a maximised one keeps what the user chose.
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(d.window().height, before.height);
    EXPECT_EQ(d.window().top, before.top);
    EXPECT_EQ(d.window().left, before.left);
}
