// The defect history control as a host uses it: made by ProgID from the
// built library, placed in a window, filled and driven late-bound by name,
// with the real mask control embedded; the user's clicks go through its
// toolbar and grid, and the host sees its events.
#include "FehlhistHost.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QThread>
#include <QListWidget>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::MemberKind;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// A named namespace: the test files are compiled as one unit.
namespace fehlhist_tests {

// The surface measures 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;

/// The mask of the corrective actions: caption and symbol of each field,
/// in the order of the record strings.
const char* const kFields[][2] = {{"Inspection", "prf_lfdnr"}, {"Action", "prf_fehl_lfdnr"}, {"Order", "anr"},    {"Characteristic", "merknummer"},
                                  {"Use", "erguser2"},         {"Stored", "prf_fehl_ts"},     {"Text", "text"}};

/// A defect history made by ProgID, in a shown window of its design size;
/// its events written down as "Name arg ...".
class FehlhistByProgId : public maskctl_testenv::FehlhistHost {
protected:
    /// Mode, the action mask, the grid rows and the records; then Work.
    void build(int mode, const QStringList& records, const QStringList& gridSymbols = {QStringLiteral("anr"), QStringLiteral("text")})
    {
        // The fill steps follow one order: mode, mask fields, grid rows, records, then Work. Tests
        // that need header data or test plan lines send them before this call, so that Work
        // already finds them.
        let(u"PpMode", Variant(int16_t(mode)));
        addMask(kFields);
        // The heading of each grid row is its symbol in capitals. The default symbols put the
        // order in row 1 and the text in row 2, so gridCell(2, 1) reads the text of the first
        // record.
        for (const QString& sym : gridSymbols)
            call(u"AddGrid", {Variant(sym.toUpper()), Variant(sym)});
        for (const QString& r : records)
            call(u"AddData", {Variant(r)});
        call(u"Work");
        QApplication::processEvents();
        // What the filling raised is dropped here, so a test that compares the whole event list
        // sees what its own steps caused and nothing else.
        events.clear();
    }
    QTableView* gridView() const { return surface->findChild<QTableView*>(QStringLiteral("grdHist")); }
    /// The record numbers over the grid's record columns.
    QStringList columnHeads() const
    {
        QStringList heads;
        QAbstractItemModel* m = gridView()->model();
        // The heads come back trimmed, and a column with a blank head gives an empty string. Tests
        // that filter the grid take those strings out before they compare.
        for (int c = 0; c < m->columnCount(); ++c)
            heads << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        return heads;
    }
    // Rows and columns count from 1 here and from 0 in the model: gridCell(1, 2) reads index(0,
    // 1), the first grid row of the second record.
    QString gridCell(int row, int col) const { return gridView()->model()->index(row - 1, col - 1).data().toString(); }
    /// A mouse click on a record column of the history grid.
    void clickColumn(int col)
    {
        QTableView* v = gridView();
        // The click goes to the first grid row of the column, so the grid needs at least one row
        // and the column must be in view; otherwise the rectangle gives no point on the record.
        const QRect cell = v->visualRect(v->model()->index(0, col - 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    /// A part's place in twips, within its parent.
    static QRect twips(const QWidget* w)
    {
        // The geometry is in whole pixels, so each result is a multiple of 15. That is why
        // computed twips are compared within one pixel and not exactly.
        const QRect g = w->geometry();
        return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
    }
    /// Toolbar keys the user sees, in toolbar order.
    QStringList visibleKeys() const
    {
        QStringList keys;
        // An action keeps its own visible flag when the toolbar around it is hidden. Without this
        // check the series tree alone (mode 9) would report keys the user cannot see.
        if (!part("tbToolbar")->isVisibleTo(surface))
            return keys;
        // This list sets the order in which the expected keys must be written. It also holds keys
        // no mode is expected to show, such as Print and Doku, so one that appears makes the
        // comparison fail.
        for (const char* k : {"Open", "NEWMASS", "ERAMASS", "Back", "Forward", "Delete", "Print", "Doku", "Insert", "_MSKOK", "_MSKNIO"})
            if (action(QString::fromLatin1(k))->isVisible())
                keys << QString::fromLatin1(k);
        return keys;
    }
    QStringList visibleFrames() const
    {
        QStringList frames;
        // isVisibleTo counts hidden parents up to the surface, so a frame inside a hidden one is
        // left out. The order of this list is the order the expected frames must have.
        for (const char* f : {"frmKopf", "frmData", "frmHist", "frmEreig", "frmTreeArt", "frmAufgabe"})
            if (part(f)->isVisibleTo(surface))
                frames << QString::fromLatin1(f);
        return frames;
    }
    /// The texts of the children of the first node with a text.
    QStringList childrenOf(const QString& text) const
    {
        // A text that no node has gives an invalid index, which the model reads as its root. The
        // result is then the top-level nodes and not an empty list.
        const QModelIndex i = find(text);
        QStringList texts;
        for (int r = 0; r < tree()->model()->rowCount(i); ++r)
            texts << tree()->model()->index(r, 0, i).data().toString();
        return texts;
    }
};

// Compares place and size one by one, each within a pixel. An expected 4450 twips is no multiple
// of 15, for example: the widget can stand at 4440 or at 4455, and both pass.
void expectNear(const QRect& actual, const QRect& expected, const char* what)
{
    SCOPED_TRACE(what);
    // Each measure is rounded to whole pixels once.
    EXPECT_NEAR(actual.x(), expected.x(), kTwipsPerPixel);
    EXPECT_NEAR(actual.y(), expected.y(), kTwipsPerPixel);
    EXPECT_NEAR(actual.width(), expected.width(), kTwipsPerPixel);
    EXPECT_NEAR(actual.height(), expected.height(), kTwipsPerPixel);
}

// Both lists follow the order in visibleKeys. The history modes step through, insert and erase
// records; the tree modes have Open and Delete instead. Saving and cancelling are in both.
const QStringList kHistoryKeys{"NEWMASS", "ERAMASS", "Back", "Forward", "Insert", "_MSKOK", "_MSKNIO"};
const QStringList kTreeKeys{"Open", "Delete", "_MSKOK", "_MSKNIO"};

// Each mode is set on a new control that has no mask and no records, so what is compared is the
// layout alone. Frames and keys are checked for every mode, and the switch below adds the places
// of frames for some of them; modes 2, 6 and 7 fall to its default.
TEST_F(FehlhistByProgId, EachDisplayModeShowsItsFramesAndToolbarKeys)
{
    const struct {
        const char* name;
        int mode;
        QStringList frames;
        QStringList keys;
    } cases[] = {
        // The tree frames keep their design state under the history frames.
        {"history", 0, {"frmKopf", "frmData", "frmHist", "frmEreig", "frmTreeArt"}, kHistoryKeys},
        {"history with characteristics", 1, {"frmKopf", "frmData", "frmHist", "frmEreig", "frmTreeArt"}, kHistoryKeys},
        // A control is laid out in mode 0 as it gets its size; mode 2 keeps that.
        {"no layout keeps the arrangement", 2, {"frmKopf", "frmData", "frmHist", "frmEreig", "frmTreeArt"}, kHistoryKeys},
        {"series tree", 3, {"frmKopf", "frmData", "frmEreig"}, kTreeKeys},
        {"article above series", 4, {"frmKopf", "frmData", "frmEreig", "frmTreeArt"}, kTreeKeys},
        {"grid data", 5, {"frmKopf", "frmData", "frmTreeArt"}, kTreeKeys},
        {"grid data 2", 6, {"frmKopf", "frmData", "frmTreeArt"}, kTreeKeys},
        {"articles", 7, {"frmKopf", "frmData", "frmTreeArt"}, kTreeKeys},
        {"tasks", 8, {"frmKopf", "frmEreig", "frmAufgabe"}, {"_MSKOK", "_MSKNIO"}},
        {"series tree alone", 9, {"frmKopf", "frmEreig"}, {}},
        {"record list", 10, {"frmKopf", "frmData", "frmTreeArt"}, kTreeKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every layout starts from a fresh control in its design state.
        makeControl();
        let(u"PpMode", Variant(int16_t(c.mode)));
        QApplication::processEvents();
        EXPECT_EQ(visibleFrames(), c.frames);
        EXPECT_EQ(visibleKeys(), c.keys);

        // In twips the design size is 14835 by 10815. U is the height left under the toolbar, and
        // K the height of the header frame, from which most of the frames below start.
        const int W = 989 * kTwipsPerPixel, H = 721 * kTwipsPerPixel;
        const int T = twips(part("tbToolbar")).height(), U = H - T;
        // Toolbar and header heights are read from the control and not written as numbers, so the
        // expected places follow whatever height these two take.
        const int K = twips(part("frmKopf")).height();
        const int L = 4450, A = 4326;  // 0.3 and 0.4 of the design size, taken at creation
        switch (c.mode) {
        case 0:
        case 1: {
            const QRect data(0, K, W, U - 2055 - K);
            // The data frame takes what header and history leave. The history keeps a height of
            // 2055 twips and ends at U.
            expectNear(twips(part("frmData")), data, "frmData");
            // QRect::bottom() is y + height - 1, so the 1 is added back to get the first twip
            // under the data frame, which is U - 2055.
            expectNear(twips(part("frmHist")), QRect(0, data.bottom() + 1, W, 2055), "frmHist");
            // With characteristics their tree takes a quarter of the width, 3709 of 14835 twips,
            // and the grid starts 100 twips to its right, at 3809. Without them the grid starts at
            // the left edge.
            const int merk = c.mode == 1 ? int(std::lround(0.25 * W)) : 0;
            EXPECT_EQ(part("tvMerk")->isVisibleTo(surface), c.mode == 1);
            EXPECT_NEAR(twips(part("grdHist")).x(), c.mode == 1 ? merk + 100 : 0, kTwipsPerPixel);
            break;
        }
        case 3:
            // The left column has the fixed width L and the data frame gets the rest, so both
            // frames together span the full width between header and lower edge.
            expectNear(twips(part("frmEreig")), QRect(0, K, L, U - K), "frmEreig");
            expectNear(twips(part("frmData")), QRect(L, K, W - L, U - K), "frmData");
            break;
        case 4:
            // The article tree has the fixed height A at the top of the left column. The series
            // tree below it starts at K + A and takes the remaining U - A - K.
            expectNear(twips(part("frmTreeArt")), QRect(0, K, L, A), "frmTreeArt");
            expectNear(twips(part("frmEreig")), QRect(0, K + A, L, U - A - K), "frmEreig");
            break;
        case 5:
            expectNear(twips(part("frmTreeArt")), QRect(0, K, L, U - K), "frmTreeArt");
            break;
        case 8: {
            // At the design size this width agrees with L to about a twip, so this test cannot
            // tell a stored column from a recomputed one. The resize test further down does.
            const int L8 = int(std::lround(0.3 * W));
            expectNear(twips(part("frmAufgabe")), QRect(L8, K, W - L8, U - K), "frmAufgabe");
            break;
        }
        case 9:
            // In this mode the toolbar is hidden, so the tree gets the full height H instead of U.
            // It starts at 0 and not under the header frame, though that frame still counts as
            // visible.
            expectNear(twips(part("frmEreig")), QRect(0, 0, W, H), "frmEreig");
            break;
        case 10: {
            const QRect data = twips(part("frmData"));
            const int label = twips(part("lblDetail")).height();
            EXPECT_TRUE(part("lstView")->isVisibleTo(surface));
            // The list lies inside the data frame, so its place is counted from that frame: x is 0
            // and y is the height of the detail label above it.
            expectNear(twips(part("lstView")), QRect(0, label, data.width(), data.height() - label), "lstView");
            break;
        }
        default:
            break;
        }
    }
}

// Some values of PpMode are switches and not layouts. The test sets them between real modes and
// checks that the arrangement on screen stays and that the permission they change shows up in the
// toolbar of the next mode.
TEST_F(FehlhistByProgId, SwitchesLeaveTheModeAndItsArrangement)
{
    let(u"PpMode", Variant(int16_t(3)));
    std::map<QString, QRect> before;
    for (const char* f : {"frmKopf", "frmData", "frmHist", "frmEreig", "frmTreeArt"})
        before[QString::fromLatin1(f)] = part(f)->geometry();
    const QStringList framesBefore = visibleFrames();
    // Mode 2 has no layout: the tree arrangement stays on screen.
    let(u"PpMode", Variant(int16_t(2)));
    EXPECT_EQ(visibleFrames(), framesBefore);
    // Geometry is compared in pixels without a tolerance: nothing was laid out again, so no frame
    // may have moved even by rounding.
    for (const auto& [name, g] : before)
        EXPECT_EQ(part(name.toLatin1().constData())->geometry(), g) << name.toStdString();

    // 111 sets the mask's grid navigation and keeps mode 3: a resize lays the tree out again.
    let(u"PpMode", Variant(int16_t(3)));
    let(u"PpMode", Variant(int16_t(111)));
    // The resize forces a new layout. Had 111 taken the place of mode 3, the frames listed
    // afterwards would no longer be the three of the series tree.
    surface->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(visibleFrames(), (QStringList{"frmKopf", "frmData", "frmEreig"}));

    // 103 then 101: saving is allowed again, deleting is not.
    let(u"PpMode", Variant(int16_t(103)));
    let(u"PpMode", Variant(int16_t(101)));
    // 103 and 101 have no toolbar of their own, so a real mode follows before the keys are read.
    // Mode 5 normally shows both Delete and Save, so a hidden Delete comes from the switches.
    let(u"PpMode", Variant(int16_t(5)));
    EXPECT_FALSE(action(QStringLiteral("Delete"))->isVisible());
    EXPECT_TRUE(action(QStringLiteral("_MSKOK"))->isVisible());
    // The grid-data modes send the rows of the mask's grid, whose
    // definitions go straight to the mask.
    call(u"AddMaskPos", {Variant(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,grid,500,"))});
    call(u"CreateFields");
    // The grid gets its column definition first, then the call with an empty text and True, and
    // its row last. The row a^ is what Save must hand back below.
    call(u"AddScrollData", {Variant(int16_t(1)), Variant(QStringLiteral("POSI=t,Text,20,1200,0,I,0,0,1,0,")), Variant(false)});
    call(u"AddScrollData", {Variant(int16_t(1)), Variant(QString()), Variant(true)});
    call(u"AddScroll", {Variant(int16_t(1)), Variant(QStringLiteral("a^"))});
    events.clear();
    press("_MSKOK");
    // The grid's row reaches the host before the command that reports the save, so the host has
    // the data in hand when the command arrives.
    EXPECT_EQ(events, (QStringList{"SendScrollData 1 a^", "CommClick $buchkett  0 "}));
    let(u"PpMode", Variant(int16_t(102)));
    let(u"PpMode", Variant(int16_t(5)));
    // 102 lifts the ban that 101 left in force, and Delete is back when mode 5 is set again.
    EXPECT_TRUE(action(QStringLiteral("Delete"))->isVisible());
}

// Mask lines are stored per area, and MenIndex names the area the next lines go to. Each area has
// its own limit of 300 lines, and the areas end at 10.
TEST_F(FehlhistByProgId, AnAreaStoresThreeHundredDefinitionLines)
{
    let(u"PpMode", Variant(int16_t(3)));
    let(u"MenIndex", Variant(int16_t(2)));
    // The lines F0 to F299 fill area 2 to its last place, so the line after the loop is the first
    // one that must be refused.
    for (int i = 0; i < 300; ++i)
        call(u"AddMaskPos", {Variant(QStringLiteral("F%1,f%1,-1,0,2000,285,20,73,1,0,,0").arg(i))});
    try {
        call(u"AddMaskPos", {Variant(QStringLiteral("Extra,extra,-1,0,2000,285,20,73,1,0,,0"))});
        // Reached if the call does not throw. Without it a line that was accepted would pass the
        // test silently, because the catch block would not run.
        ADD_FAILURE() << "the 301st line was taken";
    } catch (const ComError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Subscript out of range"));
    }
    // Another area still has room, an area beyond 10 none.
    let(u"MenIndex", Variant(int16_t(10)));
    call(u"AddMaskPos", {Variant(QStringLiteral("G,g,-1,0,2000,285,20,73,1,0,,0"))});
    // Choosing area 11 is itself accepted. The error comes with the first line stored there, which
    // is why the assignment stands outside the EXPECT_THROW.
    let(u"MenIndex", Variant(int16_t(11)));
    EXPECT_THROW(call(u"AddMaskPos", {Variant(QStringLiteral("G,g,-1,0,2000,285,20,73,1,0,,0"))}), ComError);
}

// The two modes treat their left column differently. The series tree keeps the width taken when
// the control was created, while the task mode takes 0.3 of the present width at each layout.
TEST_F(FehlhistByProgId, AResizeKeepsTheLeftColumnOfTheSeriesTreeAndRecomputesTheTaskOne)
{
    const struct {
        int mode;
        const char* frame;
        bool follows;
    } cases[] = {{3, "frmData", false}, {8, "frmAufgabe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        let(u"PpMode", Variant(int16_t(c.mode)));
        surface->resize(600, 500);
        QApplication::processEvents();
        // At 600 pixels the surface is 9000 twips wide. The task frame then starts at 2700, while
        // the data frame of the series tree stays at 4450.
        const int expected = c.follows ? int(std::lround(0.3 * 600 * kTwipsPerPixel)) : 4450;
        EXPECT_NEAR(twips(part(c.frame)).x(), expected, kTwipsPerPixel);
        // Back to the design size, so the second mode starts from the same surface as the first.
        surface->resize(989, 721);
        QApplication::processEvents();
    }
}

// --- history grid and actions ---------------------------------------------------

TEST_F(FehlhistByProgId, TheGridShowsOneColumnPerRecordAndASymbolLosesItsLineEnd)
{
    // Both symbols carry a line break, and one has text after it. The cells can be filled only if
    // the symbol is cut at the break: "text\nrest" must find the field text. The fifth and sixth
    // fields of the records are left empty.
    build(1, {"1^1^A1^10^^^first^", "1^2^A2^20^^^second^"}, {QStringLiteral("anr\r\n"), QStringLiteral("text\nrest")});
    EXPECT_EQ(columnHeads(), (QStringList{"1", "2"}));
    EXPECT_EQ(gridCell(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(gridCell(2, 2), QStringLiteral("second"));
    // The first record is current and shown in the mask: a click on the
    // other column loads it, unchanged, and Save asks before it sends.
    clickColumn(2);
    TestPrompter prompter;
    // Save puts its question even though nothing was edited, and the answer No must keep every
    // record from the host.
    prompter.answerMessage(Answer::No, QStringLiteral("Save changes?"));
    press("_MSKOK");
    EXPECT_TRUE(sent().isEmpty());
}

// The store takes 3001 records and refuses the next one with an error. The test then fills the
// grid, to show that the last accepted record is really kept and not just counted.
TEST_F(FehlhistByProgId, TheStoreHoldsThreeThousandAndOneRecords)
{
    // The records come before mask and grid definitions here, so the limit is tested on the store
    // alone. Work afterwards brings all three together.
    let(u"PpMode", Variant(int16_t(1)));
    for (int i = 0; i < 3001; ++i)
        call(u"AddData", {Variant(QStringLiteral("1^%1^^^^^^").arg(i + 1))});
    EXPECT_THROW(call(u"AddData", {Variant(QStringLiteral("1^9999^^^^^^"))}), ComError);
    addMask(kFields);
    call(u"AddGrid", {Variant(QStringLiteral("No")), Variant(QStringLiteral("prf_fehl_lfdnr"))});
    call(u"Work");
    EXPECT_EQ(gridView()->model()->columnCount(), 3001);
    // The single grid row shows the action number. Column 3001 must hold 3001, which proves that
    // the records stand in the order they were sent.
    EXPECT_EQ(gridCell(1, 3001), QStringLiteral("3001"));
}

// The new action takes its inspection number 3 and its order A9 from the header record. Its own
// number is the highest of the whole store plus one: 7 belongs to inspection 1, and still the new
// action of inspection 3 gets 8.
TEST_F(FehlhistByProgId, ANewActionTakesTheNextNumberOverTheWholeStore)
{
    TestPrompter prompter;
    let(u"SetKopf", Variant(QStringLiteral("A9^^^^^^3^^")));
    build(0, {"1^1^A1^^^^^", "2^2^A2^^^^^", "1^7^A3^^^^^"});
    call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("new"))});
    press("Insert");
    // The heads count the records in the store and do not show action numbers: the fourth column
    // is headed 4, while the action in it has the number 8.
    EXPECT_EQ(columnHeads(), (QStringList{"1", "2", "3", "4"}));
    prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press("_MSKOK");
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    // The size is asserted first because the next line reads the fourth record, which a shorter
    // list would not have.
    ASSERT_EQ(sent().size(), 4);
    EXPECT_EQ(sent()[3], QStringLiteral("3^8^A9^^^%1^new^").arg(today));
    // The event ende comes after the last record, so the host can take it as the end of the
    // transfer.
    EXPECT_EQ(events.last(), QStringLiteral("ende"));
}

// The next number is the highest one plus 1, as long as it fits: 32766 gives 32767. 32767 would
// give 32768, and 40000 is already out of range, so the field stays empty in both cases. The
// action is stored all the same.
TEST_F(FehlhistByProgId, ANumberBeyondSixteenBitsLeavesTheNewActionUnnumbered)
{
    // Action numbers are 16-bit: one past the largest is no number at all.
    const struct {
        const char* highest;
        const char* next;
    } cases[] = {{"32766", "32767"}, {"32767", ""}, {"40000", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        makeControl();
        TestPrompter prompter;
        // The grid's only row is the action number, so gridCell(1, 2) below reads the number the
        // new action received.
        build(0, {QStringLiteral("1^%1^A1^^^^^").arg(QLatin1String(c.highest))}, {QStringLiteral("prf_fehl_lfdnr")});
        call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("new"))});
        press("Insert");
        ASSERT_EQ(columnHeads(), (QStringList{"1", "2"}));
        EXPECT_EQ(gridCell(1, 2), QString::fromLatin1(c.next));
    }
}

// The language belongs to the control it was set on. The test sets it, lets a second control come
// into being and then checks a question, its title and the captions, so text fetched late from the
// library's shared state would show up.
TEST_F(FehlhistByProgId, TheQuestionsAndCaptionsKeepTheLanguageOfTheControlWhenAnotherOneIsCreated)
{
    build(0, {"1^1^A1^^^^one^"});
    call(u"SetLanguage", {Variant(int32_t(1031))});
    // A second control of the library resets the library's language.
    const auto other = ClassFactory::instance().create(QStringLiteral("HxMenue.Fehlhist"));
    // The second control must really exist, or the rest would pass without the language ever being
    // disturbed. It stays alive until the end of the test.
    ASSERT_TRUE(other);
    // In mode 0 the mask starts with a new action, so the click first makes the stored record the
    // one the deletion asks about.
    clickColumn(1);
    TestPrompter prompter;
    prompter.answerMessage(Answer::No, QStringLiteral("Soll der Eintrag gel\u00f6scht werden"));
    press("ERAMASS");
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].title, QStringLiteral("Fehlerkommentierung"));
    // The question was answered with No, so the record must still be in the grid.
    EXPECT_EQ(columnHeads(), QStringList{"1"});
    // The surface drawn again keeps its captions too.
    press("NEWMASS");
    EXPECT_EQ(surface->findChild<QPushButton*>(QStringLiteral("btnSave"))->text(), QStringLiteral("&Speichern"));
    EXPECT_EQ(action(QStringLiteral("_MSKNIO"))->text(), QStringLiteral("&Abbruch"));
    EXPECT_EQ(static_cast<QLabel*>(part("lblEreig"))->text(), QStringLiteral("Ereignisse  "));
}

// The limit is the eighth item of the header record, here 4. An empty value and 1 to 4 are
// accepted; 0, 5 and -1 bring a message that names the field by its mask caption, and the action
// is not stored.
TEST_F(FehlhistByProgId, UseIsCheckedAgainstItsLimit)
{
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {{"", true}, {"1", true}, {"4", true}, {"0", false}, {"5", false}, {"-1", false}};
    let(u"SetKopf", Variant(QStringLiteral("^^^^^^1^4^")));
    build(0, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TestPrompter prompter;
        // Each value starts with a cleared mask, so one that was refused before cannot affect the
        // next.
        press("NEWMASS");
        call(u"SetFeld", {Variant(QStringLiteral("erguser2")), Variant(QString::fromLatin1(c.value))});
        if (!c.accepted)
            prompter.answerMessage(Answer::Ok, QStringLiteral("Wrong contents in the field \"Use\""));
        // Counted after the new action was started, so the difference measured below comes from
        // Insert alone.
        const int before = int(columnHeads().size());
        press("Insert");
        EXPECT_EQ(int(columnHeads().size()), before + (c.accepted ? 1 : 0));
        // For a refused value this proves that the message really came, because its answer was
        // used up.
        EXPECT_TRUE(prompter.allAnswered());
    }
}

// With no record to send the host gets command 46 in place of SendData, then ende. Answering No
// raises nothing at all, not even ende.
TEST_F(FehlhistByProgId, SavingAnEmptyHistoryAsksAndEndsWithCommand46)
{
    build(0, {});
    {
        // The block ends the first prompter before the second one is made, so each question is
        // answered by its own.
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Save changes?"));
        press("_MSKOK");
        EXPECT_TRUE(events.isEmpty());
    }
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press("_MSKOK");
    EXPECT_EQ(events, (QStringList{"VarCommand 46", "ende"}));
}

// Edits and deletions stay inside the control until they are saved; then the whole store is sent
// in its own order, unchanged records included. Each block works on its own control, since a
// stored edit changes which question Cancel asks.
TEST_F(FehlhistByProgId, ApplyDeleteSaveAndCancelReachTheHostInStoreOrder)
{
    const QStringList records{"1^1^A1^^^^one^", "1^2^A2^^^^two^", "1^3^A3^^^^three^"};
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    {
        SCOPED_TRACE("apply stores into the current record, save sends them all");
        TestPrompter prompter;
        build(1, records);
        // In mode 1 the first record is in the mask, so Insert writes back into it and adds no
        // column. Storing also puts today's date into its sixth field.
        call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("ONE"))});
        press("Insert");
        // Insert has changed the store, but the host must hear nothing of it before the save.
        EXPECT_TRUE(events.isEmpty());
        prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
        press("_MSKOK");
        EXPECT_EQ(events, (QStringList{"SendData 1^1^A1^^^" + today + "^ONE^", "SendData " + records[1], "SendData " + records[2], "ende"}));
    }
    {
        SCOPED_TRACE("a deletion reaches the host with the next save");
        makeControl();
        TestPrompter prompter;
        build(1, records);
        clickColumn(2);
        prompter.answerMessage(Answer::Yes, QStringLiteral("Delete the entry?"));
        press("ERAMASS");
        // The remaining records are numbered afresh: the former third one now stands under head 2.
        EXPECT_EQ(columnHeads(), (QStringList{"1", "2"}));
        EXPECT_TRUE(events.isEmpty());
        prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
        press("_MSKOK");
        // There is no event of its own for the deletion. The host learns of it because the second
        // record does not come with the others.
        EXPECT_EQ(events, (QStringList{"SendData " + records[0], "SendData " + records[2], "ende"}));
    }
    {
        SCOPED_TRACE("cancel after a store offers to send");
        makeControl();
        TestPrompter prompter;
        build(1, records);
        call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("ONE"))});
        press("Insert");
        // After a store Cancel asks the same question as Save, and Yes sends everything just as
        // Save would. With nothing stored, as in the next block, its question is a different one
        // and Yes raises ende alone.
        prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
        press("_MSKNIO");
        EXPECT_EQ(events, (QStringList{"SendData 1^1^A1^^^" + today + "^ONE^", "SendData " + records[1], "SendData " + records[2], "ende"}));
    }
    {
        SCOPED_TRACE("cancel with nothing stored asks to end only");
        makeControl();
        TestPrompter prompter;
        build(1, records);
        prompter.answerMessage(Answer::Yes, QStringLiteral("Cancel processing?"));
        press("_MSKNIO");
        EXPECT_EQ(events, (QStringList{"ende"}));
    }
}

// Stepping away stores the edit without Insert. The first record goes out with the new text and
// today's date, while the second was shown but not edited and so keeps its empty date.
TEST_F(FehlhistByProgId, AnEditIsKeptWhenTheUserStepsToTheNextRecord)
{
    TestPrompter prompter;
    build(1, {"1^1^A1^^^^one^", "1^2^A2^^^^two^"});
    call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("edited"))});
    press("Forward");
    press("Back");
    prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press("_MSKOK");
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(sent(), (QStringList{"1^1^A1^^^" + today + "^edited^", "1^2^A2^^^^two^"}));
}

// In mode 0 the typed text belongs to a new action and not to record 1. Picking that record must
// therefore store the text as a second column, where row 2 shows it, instead of dropping it.
TEST_F(FehlhistByProgId, AStartedNewActionIsKeptWhenTheUserPicksARecord)
{
    build(0, {"1^1^A1^^^^one^"});
    call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("typed"))});
    clickColumn(1);
    EXPECT_EQ(columnHeads(), (QStringList{"1", "2"}));
    EXPECT_EQ(gridCell(2, 2), QStringLiteral("typed"));
}

// Save takes in an action that was typed but not yet inserted. It gets number 2, one past the
// stored 1. No header record was sent here, so its order stays empty.
TEST_F(FehlhistByProgId, AStartedNewActionIsSavedWithTheOthers)
{
    TestPrompter prompter;
    build(0, {"1^1^A1^^^^one^"});
    call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("typed"))});
    prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
    press("_MSKOK");
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(sent(), (QStringList{"1^1^A1^^^^one^", "1^2^^^^" + today + "^typed^"}));
}

// The first argument of AddKopfDaten holds the keys by which records belong together, the second
// the fields they share. With no keys all records belong together, so Z reaches both, though their
// inspection numbers 1 and 2 differ.
TEST_F(FehlhistByProgId, AnEmptyKeyListSpreadsTheSharedFieldsIntoEveryRecord)
{
    TestPrompter prompter;
    call(u"AddKopfDaten", {Variant(QString()), Variant(QStringLiteral("anr^"))});
    build(1, {"1^1^A1^^^^one^", "2^2^A2^^^^two^"});
    call(u"SetFeld", {Variant(QStringLiteral("anr")), Variant(QStringLiteral("Z"))});
    press("Insert");
    EXPECT_EQ(gridCell(1, 1), QStringLiteral("Z"));
    EXPECT_EQ(gridCell(1, 2), QStringLiteral("Z"));
}

// A button inside the embedded mask has to be reported through the history control, because the
// host listens to that one and does not see the mask's own events.
TEST_F(FehlhistByProgId, AMaskCommandButtonReachesTheHost)
{
    let(u"PpMode", Variant(int16_t(1)));
    call(u"AddMaskPos", {Variant(QStringLiteral("Name,name,-1,0,2000,285,20,73,1,0,,0"))});
    call(u"AddMaskPos", {Variant(QStringLiteral("Run,cmd,-1,0,2000,285,20,1310,1,0,Run,0"))});
    call(u"Work");
    QApplication::processEvents();
    QPushButton* run = nullptr;
    for (QPushButton* b : part("vmsDialog")->findChildren<QPushButton*>())
        if (b->text().contains(QLatin1String("Run")))
            run = b;
    // Stops the test here if the mask has made no such button, since the next steps use the
    // pointer.
    ASSERT_NE(run, nullptr);
    events.clear();
    run->click();
    EXPECT_EQ(events, (QStringList{"CommClick Run ^ 0 "}));
}

TEST_F(FehlhistByProgId, TheMasksOwnDataEndAndCommandsStayWithTheControl)
{
    // Work clears the mask, which raises its numbered commands 300 and 3.
    build(1, {"1^1^A1^^^^one^"});
    // build clears the event list after its own Work, so Work runs a second time to have its
    // events on record. Other kinds of events are allowed; those the host could take for a save or
    // an end are not.
    let(u"PpMode", Variant(int16_t(1)));
    call(u"Work");
    for (const QString& e : events)
        EXPECT_FALSE(e.startsWith(QLatin1String("VarCommand")) || e.startsWith(QLatin1String("SendData")) || e == QLatin1String("ende")) << e.toStdString();
}

// --- series tree ----------------------------------------------------------------

/// The node where a budget stops a branch of the series tree.
const QString kLinksNotShown = QStringLiteral("More links (not shown)");

/// A series in display mode 3: area 0 the series, area 1 events, area 2
/// inspections, area 3 checked characteristics and area 4 defects; each
/// area has a stored mask with the fields of its symbols. The tree is the
/// user's: nodes are clicked in the shown view.
class SeriesTreeByProgId : public FehlhistByProgId {
protected:
    // Mode 3 comes first, so that the mask lines are stored under the area MenIndex names. The
    // symbols of an area also give the order of the values in its records: area 2 reads "A1^1^" as
    // anr A1 and prf 1.
    void SetUp() override
    {
        FehlhistByProgId::SetUp();
        let(u"PpMode", Variant(int16_t(3)));
        const char* const symbols[] = {"nr^name", "anr^text", "anr^prf", "prf^merk", "anr^merknummer^text"};
        for (int area = 0; area < 5; ++area) {
            let(u"MenIndex", Variant(int16_t(area)));
            for (const QString& sym : QString::fromLatin1(symbols[area]).split(u'^'))
                call(u"AddMaskPos", {Variant(QStringLiteral("%1,%1,-1,0,2000,285,20,73,1,0,,0").arg(sym))});
            call(u"AddTreeSym", {Variant(QString::fromLatin1(symbols[area])), Variant(int16_t(area))});
        }
    }
    // Nests the records of the area to under those of the area from. The keys say which pairs
    // belong together, and an empty text matches all of them.
    void link(int from, int to, const QString& keys) { call(u"AddKett", {Variant(int16_t(from)), Variant(int16_t(to)), Variant(keys)}); }
    // Takes the area first for easier reading, while AddTreeData wants it last. kopf is the text
    // the record's node shows.
    void record(int area, const QString& values, const QString& kopf) { call(u"AddTreeData", {Variant(values), Variant(kopf), Variant(int16_t(area))}); }
    /// The series record first, then the host's records; SetKopf and Work.
    void send(const std::vector<std::tuple<int, QString, QString>>& records)
    {
        // The root takes its text from the name in this record, so the heading passed along does
        // not appear in the tree.
        record(0, QStringLiteral("7^Series 7^"), QStringLiteral("ignored"));
        for (const auto& [area, values, kopf] : records)
            record(area, values, kopf);
        let(u"SetKopf", Variant(QStringLiteral("^")));
        call(u"Work");
        // A mouse click needs a node that is laid out on screen, and nodes in a closed branch have
        // no rectangle to click on.
        tree()->expandAll();
        QApplication::processEvents();
        events.clear();
    }
};

// The key list sets two conditions: anr must be equal on both sides, and the characteristic number
// must read as zero. Empty text, 0 and abc do so; 0.5 does not, so the value is not cut to a whole
// number first.
TEST_F(SeriesTreeByProgId, ALinkNestsTheRecordsWhoseKeysAgreeAndWhoseCharacteristicReadsAsZero)
{
    link(2, 4, QStringLiteral("anr=anr^$merknull^"));
    const struct {
        const char* merknummer;
        bool nested;
    } cases[] = {{"", true}, {"0", true}, {"abc", true}, {"5", false}, {"0.5", false}};
    std::vector<std::tuple<int, QString, QString>> records{{2, QStringLiteral("A1^1^"), QStringLiteral("Insp A1")},
                                                           {2, QStringLiteral("A2^2^"), QStringLiteral("Insp A2")}};
    QStringList expected;
    for (const auto& c : cases) {
        const QString kopf = QStringLiteral("Defect [%1]").arg(QLatin1String(c.merknummer));
        records.emplace_back(4, QStringLiteral("A1^%1^t^").arg(QLatin1String(c.merknummer)), kopf);
        if (c.nested)
            expected << kopf;
    }
    send(records);
    EXPECT_EQ(childrenOf(QStringLiteral("Insp A1")), expected);
    // All defects carry the order A1, so the second inspection must stay without children whatever
    // their characteristic number is.
    EXPECT_EQ(childrenOf(QStringLiteral("Insp A2")), QStringList{});
}

// Without keys nothing tells the records apart, so the link gives every pair: both characteristics
// appear under both inspections, although orders and numbers differ.
TEST_F(SeriesTreeByProgId, AnEmptyKeyListNestsEveryTargetRecordUnderEverySourceRecord)
{
    link(2, 3, QString());
    send({{2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")},
          {2, QStringLiteral("A2^2^"), QStringLiteral("Insp 2")},
          {3, QStringLiteral("1^M1^"), QStringLiteral("Char M1")},
          {3, QStringLiteral("2^M2^"), QStringLiteral("Char M2")}});
    for (const char* source : {"Insp 1", "Insp 2"})
        EXPECT_EQ(childrenOf(QString::fromLatin1(source)), (QStringList{"Char M1", "Char M2"})) << source;
}

// A branch ends where the next record already stands above it. With the self link Insp 1 holds
// Insp 2, which does not hold Insp 1 again; with two areas the path runs Insp 1, Char M1, Insp 2
// and stops.
TEST_F(SeriesTreeByProgId, LinksFormingACycleGiveAFiniteTreeAndASecondSetKopfTheSameOne)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> links;
        QStringList underFirst;  ///< the subtree of the first inspection's own node
    } cases[] = {
        {"an area linked to itself", {{2, 2}}, {"Inspections", "  Insp 1", "    Insp 2", "  Insp 2", "    Insp 1"}},
        {"two areas linked both ways",
         {{2, 3}, {3, 2}},
         {"Inspections", "  Insp 1", "    Char M1", "      Insp 2", "  Insp 2", "    Char M1", "      Insp 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeControl();
        // A new control knows no areas, so the mode, masks and symbols have to be sent again
        // before the links.
        SetUp();
        for (const auto& [from, to] : c.links)
            link(from, to, QString());
        send({{2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")},
              {2, QStringLiteral("A2^2^"), QStringLiteral("Insp 2")},
              {3, QStringLiteral("1^M1^"), QStringLiteral("Char M1")}});
        const QStringList tree = outline();
        const qsizetype at = tree.indexOf(QStringLiteral("  Inspections"));
        ASSERT_GE(at, 0);
        QStringList inspections;
        // Collects the header and the lines below it that are indented by four blanks or more, up
        // to the next header. Taking two blanks off each makes the result independent of the root
        // above.
        for (qsizetype i = at; i < tree.size() && (i == at || tree[i].startsWith(QLatin1String("    "))); ++i)
            inspections << tree[i].mid(2);
        EXPECT_EQ(inspections, c.underFirst);
        // SetKopf builds the tree again from the stored records. Copies left over from the first
        // build would make the outline longer.
        let(u"SetKopf", Variant(QStringLiteral("^")));
        EXPECT_EQ(outline(), tree);
    }
}

// The budget goes level by level. Under each record the first three levels need 8 + 56 + 336 = 400
// copies, and the fourth would need 1680, so the remaining 600 run out there. A walk in depth
// would spend them on the first branches.
TEST_F(SeriesTreeByProgId, AWidelyMatchingSelfLinkGivesEachRecordAThousandCopiesNearestFirst)
{
    // Nine inspections all linked to each other would nest them in every
    // order, close to a million copies.
    link(2, 2, QString());
    std::vector<std::tuple<int, QString, QString>> records;
    for (int i = 1; i <= 9; ++i)
        records.emplace_back(2, QStringLiteral("A%1^%1^").arg(i), QStringLiteral("Insp %1").arg(i));
    send(records);
    // Root, six headers, nine records and a thousand copies under each; the
    // branches the budget stopped say so.
    const QStringList lines = outline();
    // The marker nodes are counted apart because they come on top of the budget. The other lines
    // must add up to exactly 9016.
    const qsizetype cut = std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.trimmed() == kLinksNotShown; });
    EXPECT_EQ(lines.size() - cut, 1 + 6 + 9 + 9 * 1000);
    EXPECT_GT(cut, 0);
    // Every record shows all its eight links at the first level.
    const QModelIndex inspections = find(QStringLiteral("Inspections"));
    ASSERT_EQ(tree()->model()->rowCount(inspections), 9);
    // Eight children under each record means that none of them is a marker standing in for links
    // that were cut.
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(tree()->model()->rowCount(tree()->model()->index(r, 0, inspections)), 8) << r;
}

// Even the direct links alone come to 120 records times 40 copies, and each further level
// multiplies by up to 40. The budget must therefore give every record its first level before any
// branch goes deeper.
TEST_F(SeriesTreeByProgId, EveryRecordShowsItsDirectLinksWhenTheTreesBudgetRunsOut)
{
    // Three areas in a ring, forty records each, each linked to every record
    // of the next area: far more copies than the whole tree may hold.
    link(2, 3, QString());
    link(3, 4, QString());
    link(4, 2, QString());
    // The records are sent here and not with send(), because that one opens the whole tree in the
    // view.
    record(0, QStringLiteral("7^Series 7^"), QStringLiteral("ignored"));
    for (int i = 1; i <= 40; ++i) {
        record(2, QStringLiteral("A%1^%1^").arg(i), QStringLiteral("Insp %1").arg(i));
        record(3, QStringLiteral("%1^M%1^").arg(i), QStringLiteral("Char %1").arg(i));
        record(4, QStringLiteral("A%1^%1^t^").arg(i), QStringLiteral("Defect %1").arg(i));
    }
    // Read through the model, unexpanded: a view of a hundred thousand
    // nodes expanded takes long.
    let(u"SetKopf", Variant(QStringLiteral("^")));
    call(u"Work");
    QApplication::processEvents();
    const QAbstractItemModel* m = tree()->model();
    for (const char* header : {"Inspections", "Checked Characteristics", "Error characteristics"}) {
        SCOPED_TRACE(header);
        const QModelIndex h = find(QString::fromLatin1(header));
        ASSERT_EQ(m->rowCount(h), 40);
        for (int r = 0; r < 40; ++r) {
            const QModelIndex own = m->index(r, 0, h);
            // Exactly 40 rows, none of them a marker, proves that the direct links are complete
            // for every record of each area.
            ASSERT_EQ(m->rowCount(own), 40) << own.data().toString().toStdString();
            for (int k = 0; k < 40; ++k)
                EXPECT_NE(m->index(k, 0, own).data().toString(), kLinksNotShown);
        }
    }
    // The last record, past the budget, shows its links one level deep and
    // says that there is more below each.
    const QModelIndex defects = find(QStringLiteral("Error characteristics"));
    // The search has no recursive flag and starts at the header's first child, so it finds the
    // record's own node and not one of its many copies deeper in the tree.
    const QModelIndexList own = m->match(m->index(0, 0, defects), Qt::DisplayRole, QStringLiteral("Defect 40"), 1, Qt::MatchExactly);
    ASSERT_EQ(own.size(), 1);
    const QModelIndex last = own.front();
    ASSERT_EQ(m->rowCount(last), 40);
    for (int k = 0; k < 40; ++k) {
        const QModelIndex copy = m->index(k, 0, last);
        // Below the first level each copy has one child, and that is the marker: the branch was
        // stopped by the budget and did not simply end.
        ASSERT_EQ(m->rowCount(copy), 1) << copy.data().toString().toStdString();
        EXPECT_EQ(m->index(0, 0, copy).data().toString(), kLinksNotShown);
    }
}

// A header stands for a whole area and not for one record. The list gets a column for each symbol
// of the area, and its rows are sorted: A1 comes first though B7 was sent before it.
TEST_F(SeriesTreeByProgId, AHeaderClickListsItsAreaAndDisablesSaving)
{
    send({{2, QStringLiteral("B7^2^"), QStringLiteral("Insp 2")}, {2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")}, {3, QStringLiteral("1^M1^"), QStringLiteral("Char")}});
    click(QStringLiteral("Inspections"));
    auto* list = surface->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(surface));
    QStringList heads, rows;
    for (int c = 0; c < list->columnCount(); ++c)
        heads << list->headerItem()->text(c);
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << list->topLevelItem(r)->text(0) + u'|' + list->topLevelItem(r)->text(1);
    EXPECT_EQ(heads, (QStringList{"anr", "prf"}));
    EXPECT_EQ(rows, (QStringList{"A1|1", "B7|2"}));
    EXPECT_FALSE(surface->findChild<QPushButton*>(QStringLiteral("btnSave"))->isEnabled());
    EXPECT_FALSE(action(QStringLiteral("_MSKOK"))->isEnabled());
    // No record is shown: Save reports nothing.
    surface->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    // A disabled button ignores click(), so neither this nor the click on the header may have
    // raised anything.
    EXPECT_EQ(events, QStringList{});
}

TEST_F(SeriesTreeByProgId, ARecordClickShowsItInItsAreasMaskAndTheSeriesCannotBeDeleted)
{
    send({{2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")}});
    click(QStringLiteral("Insp 1"));
    press("_MSKOK");
    // The host gets the area, the values and the symbols that name them, in the same order. As
    // this is the entire event list, the click on the node raised nothing itself.
    EXPECT_EQ(events, QStringList{"SendChangeMask 2 A1^1^ anr^prf^"});
    events.clear();
    click(QStringLiteral("Series 7"));
    TestPrompter prompter;
    // The series record is the root on which the other areas hang, so Delete answers with a
    // message, and the host gets no event.
    prompter.answerMessage(Answer::Ok, QStringLiteral("Records of the top area cannot be deleted here."));
    press("Delete");
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(events, QStringList{});
}

// The arrow in the node's text decides, not the kind of node: an event without it and the header
// of the area do nothing on a double click. For the one with the arrow the whole text goes to the
// host, which has to find the series in it.
TEST_F(SeriesTreeByProgId, ADoubleClickOnAnEventPointingToAnotherSeriesAsksForIt)
{
    const struct {
        const char* node;
        bool refresh;
    } cases[] = {{"Moved => Series 9", true}, {"Delivered", false}, {"Events", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        makeControl();
        SetUp();
        // The arrow is in the heading, while the values of that record hold just the word Moved,
        // so it must be the node's text that is looked at.
        send({{1, QStringLiteral("A1^Moved^"), QStringLiteral("Moved => Series 9")}, {1, QStringLiteral("A1^Delivered^"), QStringLiteral("Delivered")}});
        const QStringList before = outline();
        click(QString::fromLatin1(c.node), true);
        QStringList raised;
        for (const QString& e : events)
            if (e.startsWith(QLatin1String("CommClick")))
                raised << e;
        if (c.refresh) {
            EXPECT_EQ(raised, QStringList{QStringLiteral("CommClick $refresh %1 0 ").arg(QLatin1String(c.node))});
            // The tree is emptied at once and stays so until the host sends the other series.
            EXPECT_EQ(outline(), QStringList{});
        } else {
            EXPECT_EQ(raised, QStringList{});
            EXPECT_EQ(outline(), before);
        }
    }
}

// All six headers are there although a single inspection was sent, so an area without records
// still shows its header. After the refresh the old inspection must be gone, while masks and
// symbols stay and need not be sent again.
TEST_F(SeriesTreeByProgId, RefreshEmptiesTheTreeAndAsksForTheSeriesAgain)
{
    send({{2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")}});
    // The root is named by the series record and keeps its headers in text order.
    EXPECT_EQ(childrenOf(QStringLiteral("Series 7")),
              (QStringList{"Checked Characteristics", "Complaints", "Error characteristics", "Events", "Inspections", "Part Master Data"}));
    press("Open");
    EXPECT_EQ(outline(), QStringList{});
    // The control asks with a numbered command that carries no data; sending the records again is
    // left to the host.
    EXPECT_EQ(events, QStringList{"VarCommand 500"});
    // The series sent again makes a new root with its headers.
    send({{2, QStringLiteral("A2^2^"), QStringLiteral("Insp 2")}});
    EXPECT_EQ(childrenOf(QStringLiteral("Inspections")), QStringList{"Insp 2"});
}

// --- article tree ---------------------------------------------------------------

/// The article tree over the series of SeriesTreeByProgId: the areas'
/// masks are stored, area 0 holds the articles' records in the article mode.
class ArticleTreeByProgId : public SeriesTreeByProgId {
protected:
    void SetUp() override
    {
        SeriesTreeByProgId::SetUp();
        // From here on the inherited helpers look at and click in the article tree. A test that
        // calls send() has to switch back first, because that helper opens the tree named here.
        treeName = QStringLiteral("tvArtikel");
    }
    // A line holds number, name and parent number. An empty parent makes the article the root of a
    // new tree.
    void article(const QString& line) { call(u"AddBuildList", {Variant(line)}); }
    /// The article structure of most tests, children given out of text order.
    void buildArticles()
    {
        article(QStringLiteral("100^Bracket^"));
        article(QStringLiteral("300^Arm^100"));
        article(QStringLiteral("200^^100"));
        // A second article 300: its children go under it, the latest one.
        article(QStringLiteral("300^Lever^100"));
        article(QStringLiteral("400^Bolt^300"));
        // No article 999 in the tree: dropped.
        article(QStringLiteral("500^Lost^999"));
    }
    // Picks the command clicks out of the events, so a test can count the requests whatever else a
    // click raises.
    QStringList commClicks() const
    {
        QStringList raised;
        for (const QString& e : events)
            if (e.startsWith(QLatin1String("CommClick")))
                raised << e;
        return raised;
    }
};

// Children are sorted by their text, and an empty name leaves out the brackets. The bolt goes
// under the Lever, the later of the two articles numbered 300. A line with an empty parent throws
// the old tree away before it starts its own.
TEST_F(ArticleTreeByProgId, LinesBuildTheTreeAndARootLineReplacesIt)
{
    // The article mode marks the tags; the parents are found all the same.
    for (int mode : {4, 7}) {
        SCOPED_TRACE(mode);
        makeControl();
        SetUp();
        let(u"PpMode", Variant(int16_t(mode)));
        // The line with two items must fail before it touches the tree: the outline compared next
        // has no article 600.
        buildArticles();
        // A line needs three items, even empty ones: this one changes nothing.
        EXPECT_THROW(article(QStringLiteral("600^Short")), ComError);
        tree()->expandAll();
        EXPECT_EQ(outline(), (QStringList{"100 (Bracket)", "  200", "  300 (Arm)", "  300 (Lever)", "    400 (Bolt)"}));
        article(QStringLiteral("900^New^"));
        article(QStringLiteral("910^Part^900"));
        tree()->expandAll();
        EXPECT_EQ(outline(), (QStringList{"900 (New)", "  910 (Part)"}));
    }
}

// The series on screen belongs to another article as soon as one is clicked, so it is emptied
// before the host answers. The word in the command depends on the mode, and the article goes out
// by its number without the name.
TEST_F(ArticleTreeByProgId, OutsideTheArticleModeAClickEmptiesTheSeriesAndAsksTheHostForTheArticle)
{
    const struct {
        int mode;
        const char* word;
    } cases[] = {{4, "$refresh"}, {5, "$refreshchild"}, {6, "$refreshchild2"}, {10, "$refresh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        makeControl();
        SetUp();
        let(u"PpMode", Variant(int16_t(c.mode)));
        buildArticles();
        // send() opens the tree named here, so the series is filled under its own name, and the
        // helpers then go back to the article tree for the click.
        treeName = QStringLiteral("tvSerie");
        send({{2, QStringLiteral("A1^1^"), QStringLiteral("Insp 1")}});
        ASSERT_FALSE(outline().isEmpty());
        treeName = QStringLiteral("tvArtikel");
        tree()->expandAll();
        // The double click asks nothing more than its first click did.
        click(QStringLiteral("400 (Bolt)"), true);
        // Exactly one request is expected, although the helper sends a click and then a double
        // click.
        EXPECT_EQ(commClicks(), QStringList{QStringLiteral("CommClick %1 400 0 ").arg(QLatin1String(c.word))});
        treeName = QStringLiteral("tvSerie");
        EXPECT_EQ(outline(), QStringList{});
    }
}

// In this mode nothing is asked from the host, as the articles' records are already stored in area
// 0. A click on the root lists them all, and any other node shows the record with its number.
TEST_F(ArticleTreeByProgId, InTheArticleModeTheRootListsTheRecordsAndAnArticleShowsItsOwn)
{
    let(u"PpMode", Variant(int16_t(7)));
    buildArticles();
    record(0, QStringLiteral("300^Arm record^"), QStringLiteral("ignored"));
    record(0, QStringLiteral("100^Bracket record^"), QStringLiteral("ignored"));
    let(u"SetKopf", Variant(QStringLiteral("^")));
    call(u"Work");
    tree()->expandAll();
    QApplication::processEvents();
    events.clear();

    click(QStringLiteral("100 (Bracket)"));
    auto* list = surface->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(surface));
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << list->topLevelItem(r)->text(0) + u'|' + list->topLevelItem(r)->text(1);
    // The rows are sorted by number, though 300 was sent before 100.
    EXPECT_EQ(rows, (QStringList{"100|Bracket record", "300|Arm record"}));
    EXPECT_FALSE(action(QStringLiteral("_MSKOK"))->isEnabled());

    // Saving hands the shown record back as a record of area 0.
    const struct {
        const char* node;
        bool twice;
        const char* saved;
    } cases[] = {
        {"100 (Bracket)", true, "SendChangeMask 0 100^Bracket record^ nr^name^"},
        {"300 (Lever)", false, "SendChangeMask 0 300^Arm record^ nr^name^"},
        // An article without a record shows the mask of area 0 empty.
        {"200", false, "SendChangeMask 0 ^^ nr^name^"},
    };
    // The double click on the root goes past the list to the root's own record. The Lever shows
    // "Arm record", since a record is found by the number 300 alone. Article 200 has no record, so
    // its two fields come back empty as ^^.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        events.clear();
        click(QString::fromLatin1(c.node), c.twice);
        EXPECT_FALSE(list->isVisibleTo(surface));
        press("_MSKOK");
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.saved)});
    }
}

TEST_F(FehlhistByProgId, TheArticleLabelNamesWhatTheArticleFrameShows)
{
    const struct {
        int mode;
        const char* label;
    } cases[] = {{7, "Part Name  "}, {4, "Serial No.:"}, {10, "Records  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        makeControl();
        let(u"PpMode", Variant(int16_t(c.mode)));
        QApplication::processEvents();
        // The texts are compared with their trailing blanks, which are part of the captions.
        EXPECT_EQ(surface->findChild<QLabel*>(QStringLiteral("lblArtikel"))->text(), QString::fromLatin1(c.label));
    }
}

// --- characteristic tree and documents ------------------------------------------------

/// The history with its test plan (display mode 1): five records, the
/// characteristics of two operations; the tree is the user's.
class TestPlanByProgId : public FehlhistByProgId {
protected:
    // The characteristics are sent before build, so that Work sees them together with the records.
    // The five records cover each filter case: M1 is there twice, M4 has no record, and M9 belongs
    // to no operation.
    void SetUp() override
    {
        FehlhistByProgId::SetUp();
        treeName = QStringLiteral("tvMerk");
        // Operation 5 holds M1 and M3, operation 10 M2 and M4; M9 is in no operation.
        QStringList records;
        for (const char* merk : {"M1", "M2", "M3", "M1", "M9"})
            records << QStringLiteral("1^%1^A^%2^^^t^").arg(records.size() + 1).arg(QLatin1String(merk));
        for (const char* c : {"5^M1^Width^Plan 7", "10^M2^Height^Plan ignored", "5^M3^Depth", "10^M4"})
            merkmal(QString::fromLatin1(c));
        build(1, records);
        tree()->expandAll();
        QApplication::processEvents();
    }
    // A line holds operation, characteristic, name and plan, and the last two may be left out. The
    // first plan given names the root; a later one changes nothing.
    void merkmal(const QString& line) { call(u"AddMerkmal", {Variant(line)}); }
    QString filterLabel() const { return surface->findChild<QLabel*>(QStringLiteral("lblFilter"))->text(); }
};

// Text order puts Operation 10 before Operation 5, as 1 sorts before 5. A characteristic without a
// name keeps the blank after its number, hence "M4 ". The line sent after Work still finds its way
// into the tree.
TEST_F(TestPlanByProgId, CharacteristicsGroupByOperationInTextOrder)
{
    // The same characteristic twice gives two equal nodes.
    merkmal(QStringLiteral("5^M1^Width"));
    tree()->expandAll();
    EXPECT_EQ(outline(), (QStringList{"Plan 7", "  Operation 10", "    M2 Height", "    M4 ", "  Operation 5", "    M1 Width", "    M1 Width", "    M3 Depth"}));
}

// The steps run on one control, so each filter has to replace the one before and not narrow it.
// Operation 5 covers M1 and M3 and so shows records 1, 3 and 4; only the root brings back record
// 5, whose characteristic is in no operation.
TEST_F(TestPlanByProgId, AClickFiltersTheGridAndTheLabelNamesTheFilter)
{
    EXPECT_EQ(filterLabel(), QString());
    const struct {
        const char* node;
        QStringList records;
        const char* label;
    } steps[] = {
        {"Operation 10", {"2"}, "  Operation 10"},
        // A characteristic of another operation: the group filter goes.
        {"M1 Width", {"1", "4"}, "  Characteristic M1"},
        {"Operation 5", {"1", "3", "4"}, "  Operation 5"},
        {"Plan 7", {"1", "2", "3", "4", "5"}, "  Whole test order"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.node);
        click(QString::fromLatin1(s.node));
        QStringList heads = columnHeads();
        // Columns with a blank head are no records and are taken out. Those that remain keep their
        // numbers from the store, so the filter for M1 gives 1 and 4, not 1 and 2.
        heads.removeAll(QString());
        EXPECT_EQ(heads, s.records);
        EXPECT_EQ(filterLabel(), QString::fromLatin1(s.label));
    }
    EXPECT_TRUE(surface->findChild<QLabel*>(QStringLiteral("lblFilter"))->isVisibleTo(surface));
}

TEST_F(TestPlanByProgId, AFilterClickKeepsTheShownRecordsEditsAndNeverCopiesIt)
{
    // Record 1 is shown; the user edits it and then picks a filter.
    call(u"SetFeld", {Variant(QStringLiteral("text")), Variant(QStringLiteral("edited"))});
    click(QStringLiteral("Plan 7"));
    // Row 2 is the text, so the edit has reached the store before the filter drew the grid again.
    EXPECT_EQ(gridCell(2, 1), QStringLiteral("edited"));
    // The record left in the mask is no new action: picking another one
    // does not store it a second time.
    clickColumn(2);
    QStringList heads = columnHeads();
    heads.removeAll(QString());
    EXPECT_EQ(heads, (QStringList{"1", "2", "3", "4", "5"}));
    // Record 2 was picked and is now in the mask, so Insert must write back into it and leave the
    // count at five.
    press("Insert");
    heads = columnHeads();
    heads.removeAll(QString());
    EXPECT_EQ(heads, (QStringList{"1", "2", "3", "4", "5"}));
}

/// A history whose record names documents in its document fields; the
/// viewer is the argument recorder.
class DocumentsByProgId : public FehlhistByProgId {
protected:
    // The three document fields follow the seven usual ones, and a record lists its paths in that
    // order. The files are really created, and the argument recorder writes what it receives into
    // the file named by the environment variable.
    void SetUp() override
    {
        FehlhistByProgId::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("my docs"));
        withBlanks = dir.filePath(QStringLiteral("my docs/report \"final\" v2.pdf"));
        script = dir.filePath(QStringLiteral("run.sh"));
        for (const QString& f : {withBlanks, script})
            writeBytes(f, "x");
        let(u"PpMode", Variant(int16_t(1)));
        for (const auto& f : kFields)
            call(u"AddMaskPos", {Variant(QStringLiteral("%1,%2,-1,0,2000,285,20,73,1,0,,0").arg(QLatin1String(f[0]), QLatin1String(f[1])))});
        // Paths are long: 250 characters each.
        for (int i = 0; i < 3; ++i)
            call(u"AddMaskPos", {Variant(QStringLiteral("Doc %1,dokref_0%1,-1,0,2000,285,250,73,1,0,,0").arg(i))});
        call(u"AddGrid", {Variant(QStringLiteral("TEXT")), Variant(QStringLiteral("text"))});
        // The second document field is empty; the second record names none.
        call(u"AddData", {Variant(QStringLiteral("1^1^A^M1^^^t^%1^^%2^").arg(withBlanks, script))});
        call(u"AddData", {Variant(QStringLiteral("1^2^A^M1^^^t^^^^"))});
        call(u"Work");
        QApplication::processEvents();
        out = path(QStringLiteral("argv.txt"));
        setEnv("ZARP_ARGV_FILE", out);
    }
    QListWidget* list() const { return surface->findChild<QListWidget*>(QStringLiteral("lstDoku")); }
    void showList()
    {
        surface->findChild<QPushButton*>(QStringLiteral("btnDoku"))->click();
        QApplication::processEvents();
    }
    void open(int row)
    {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        QApplication::processEvents();
    }
    // Keeps two states apart: an empty text is stored as a setting with no value, while no text at
    // all removes the setting. The control reacts differently to the two.
    static void setViewer(const std::optional<QString>& viewer)
    {
        zarp::platform::UserSettings settings;
        if (viewer)
            settings.save(QStringLiteral("HXMESS"), QStringLiteral("STYLE"), QStringLiteral("VIEWER"), *viewer);
        else
            settings.remove(QStringLiteral("HXMESS"), QStringLiteral("STYLE"), QStringLiteral("VIEWER"));
    }
    QString withBlanks, script, out;
};

TEST_F(DocumentsByProgId, TheListNamesTheRecordsDocumentsAndTheViewerGetsThePathAsOneArgument)
{
    // The list is opened before the viewer is set, so the setting must be read when a document is
    // picked.
    showList();
    ASSERT_TRUE(list()->isVisibleTo(surface));
    QStringList entries;
    for (int r = 0; r < list()->count(); ++r)
        entries << list()->item(r)->text();
    // The empty second field makes no entry, so the script from the third field is row 1 of the
    // list.
    EXPECT_EQ(entries, (QStringList{withBlanks, script}));

    setViewer(QStringLiteral(ARGV_RECORDER));
    open(0);
    QElapsedTimer t;
    t.start();
    // The viewer runs as a process of its own, so the test waits for its file, looking every 20 ms
    // and giving up after 10 seconds.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    // Blanks and quotes stay inside the one argument: no command line is built.
    EXPECT_EQ(QString::fromUtf8(bytesOf(out)), withBlanks + u'\n');
    EXPECT_FALSE(list()->isVisibleTo(surface));
}

// Row 1 is the script. With an empty setting the user is asked to name a viewer and the list stays
// for another try. With no setting the desktop opener gets the file, refuses it with a message,
// and the list closes.
TEST_F(DocumentsByProgId, WithoutAViewerTheDesktopOpensTheDocumentAndAnEmptyOneIsAskedFor)
{
    const struct {
        const char* name;
        std::optional<QString> viewer;
        const char* message;
        bool listStays;
    } cases[] = {
        {"empty setting", QString(), "Please define a viewer (e.g. in HxMeasure)", true},
        // The desktop opener refuses to run a script.
        {"no setting", std::nullopt, "Programs and scripts are not opened", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setViewer(c.viewer);
        showList();
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QString::fromLatin1(c.message));
        open(1);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(list()->isVisibleTo(surface), c.listStays);
        // The recorder would have written this file, so in neither case was a viewer started.
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Asking for the documents of a record that has none empties the list but does not close it: it
// was open from the first record and stays open.
TEST_F(DocumentsByProgId, ARecordWithoutDocumentsLeavesTheListAsItWas)
{
    showList();
    ASSERT_TRUE(list()->isVisibleTo(surface));
    clickColumn(2);
    showList();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(list()->isVisibleTo(surface));
}

// --- header ---------------------------------------------------------------------

TEST_F(FehlhistByProgId, TheHeaderIsDrawnAsWideAsItsFrameAndGrowsWithItsSpecs)
{
    int previous = 0;
    for (int specs : {0, 2, 6}) {
        SCOPED_TRACE(specs);
        makeControl();
        // The empty text goes first in every round, so the rounds differ in the number of label
        // and value pairs alone.
        call(u"AddText", {Variant(QString())});
        for (int i = 0; i < specs; ++i)
            call(u"AddText", {Variant(QStringLiteral("Label %1:Value %1").arg(i))});
        // The specs have to be there before Work runs inside build, since the picture is read
        // right after it.
        build(0, {});
        auto* pic = surface->findChild<QLabel*>(QStringLiteral("picKopf"));
        ASSERT_NE(pic, nullptr);
        const QPixmap drawn = pic->pixmap();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.width(), pic->width());
        EXPECT_EQ(drawn.height(), part("frmKopf")->height());
        // previous starts at 0, so the first round just needs a picture with some height; the
        // later ones must be strictly higher than the round before.
        EXPECT_GT(drawn.height(), previous);
        previous = drawn.height();
    }
}

}  // namespace fehlhist_tests
