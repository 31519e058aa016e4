// The report explorer's record store, tree orders, counts, layout and
// members, driven by name as a host drives it, in its widget.
#include "ExplorerTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/MessModuleProtokoll.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"
#include "reportlib/settings/ControlStart.h"

#include <QFile>
#include <QLabel>
#include <QTreeView>

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;
using com::MemberKind;
using vb::Variant;

namespace {

class ExplorerTree : public ExplorerTest {};

// Report type, supplier no., buyer no., supplier, date, quantity, town.
const QStringList kRecords{
    QStringLiteral("VDA^L1^A1^Hansa^17.05.23^12^Berlin^"), QStringLiteral("VDA^L1^A2^Hansa^03.01.24^7^Dresden^"),
    QStringLiteral("PPAP^L2^A1^Ostwerk^28.11.22^105^berlin^"), QStringLiteral("VDA^^A3^Hansa^01.02.23^3^Bonn^"),
    QStringLiteral("^L3^^Nord^02.02.23^4^Kiel^"),
};

TEST_F(ExplorerTree, ARootClickListsEveryRecordAndTheCountLabelSaysSo)
{
    describe();
    add(kRecords);
    ASSERT_TRUE(doWork());
    c->NodeClick(root());
    // Column 1 is the supplier number, the first symbol of describe()'s column layout. The rows
    // keep the order in which the records were added, and the fourth record shows its missing
    // number as an empty cell.
    EXPECT_EQ(column(1), (QStringList{"L1", "L1", "L2", "", "L3"}));
    EXPECT_EQ(countLabel(), QStringLiteral("5 initial sample reports selected"));
}

TEST_F(ExplorerTree, NoEntryNodesListAndCountTheEmptyValues)
{
    describe();
    add(kRecords);
    doWork();
    // The empty report type is a first-level "No entry" with its count.
    EXPECT_EQ(texts(root()), (QStringList{"No entry (1)", "PPAP (1)", "VDA (3)"}));
    c->NodeClick(child(root(), QStringLiteral("No entry (1)")));
    EXPECT_EQ(column(1), QStringList{"L3"});
    // The empty supplier number below VDA is a second-level "No entry".
    foundation::TreeNode* vda = child(root(), QStringLiteral("VDA (3)"));
    // The text has no count here, because counts stand at the first level of the tree.
    foundation::TreeNode* none = child(vda, QStringLiteral("No entry"));
    ASSERT_TRUE(none);
    c->NodeClick(none);
    // Column 5 is the town. Bonn belongs to the one VDA record without a supplier number; the
    // record without a report type has none missing there and must not appear.
    EXPECT_EQ(column(5), QStringList{"Bonn"});
    c->NodeClick(child(none, QStringLiteral("A3")));
    // The label keeps its plural wording for a single record.
    EXPECT_EQ(countLabel(), QStringLiteral("1 initial sample reports selected"));
}

TEST_F(ExplorerTree, ReportTypeNodesShowTheirCountsAndTheLowerLevelsNone)
{
    describe();
    add(kRecords);
    doWork();
    foundation::TreeNode* vda = child(root(), QStringLiteral("VDA (3)"));
    ASSERT_TRUE(vda);
    EXPECT_EQ(vda->Image().index, 3);
    // "No entry" takes the place its text gives it, after L1 here and before PPAP at the first
    // level, not a fixed place at the top.
    EXPECT_EQ(texts(vda), (QStringList{"L1", "No entry"}));
    foundation::TreeNode* l1 = child(vda, QStringLiteral("L1"));
    EXPECT_TRUE(l1->Image().isNone());
    EXPECT_EQ(texts(l1), (QStringList{"A1", "A2"}));
    // A click passes the value without its count.
    c->NodeClick(l1);
    // Both L1 records are found below "VDA (3)". Were the count taken as part of the value, no
    // record would match and the list would be empty.
    EXPECT_EQ(column(1), (QStringList{"L1", "L1"}));
    // The view shows the same tree.
    EXPECT_EQ(w->viewNode(vda)->Text(), QStringLiteral("VDA (3)"));
}

TEST_F(ExplorerTree, CountsFollowRecordsAddedAfterTheyWereShown)
{
    describe();
    add(kRecords);
    doWork();
    // Arrives after the build, so the shown tree still says "VDA (3)" until something rebuilds it.
    add({QStringLiteral("VDA^L9^A9^Neu^^^^")});
    // Pressing the first button rebuilds the tree without another DoWork, and the count goes from
    // 3 to 4.
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("M1"))});
    EXPECT_TRUE(child(root(), QStringLiteral("VDA (4)"))) << texts(root()).join(u'|').toStdString();
    // A new record set counts afresh.
    let(u"m_lngZarps", Variant(int32_t(0)));
    add({QStringLiteral("VDA^L1^A1^^^^^"), QStringLiteral("PPAP^L1^A1^^^^^")});
    doWork();
    // One each: neither the four VDA records of the old set nor its empty report type may show up
    // again.
    EXPECT_EQ(texts(root()), (QStringList{"PPAP (1)", "VDA (1)"}));
}

TEST_F(ExplorerTree, WithoutCountsTheNodesKeepTheirValues)
{
    // The explorer from SetUp already exists, so the setting is stored first and a second explorer
    // made to start with it.
    storeKeys({{QStringLiteral("ExplorerAnzahl"), QStringLiteral("0")}});
    make();
    describe();
    add(kRecords);
    doWork();
    EXPECT_EQ(texts(root()), (QStringList{"No entry", "PPAP", "VDA"}));
}

TEST_F(ExplorerTree, BusinessLayerModeOneShowsOrderThreeForPartsAndDisablesBuyers)
{
    call(u"BizLayerModus", MemberKind::Method, {Variant(QStringLiteral("1"))});
    describe();
    // Orders 3 and 4 start with different symbols, supplier name and town, so the first level of
    // the tree tells which of them was used.
    call(u"AddTreeReihe", MemberKind::Method, {Variant(int16_t(3)), Variant(QStringLiteral("l_name1^f_typ^l_b_nr^"))});
    call(u"AddTreeReihe", MemberKind::Method, {Variant(int16_t(4)), Variant(QStringLiteral("ort^f_typ^l_b_nr^"))});
    add(kRecords);
    doWork();
    EXPECT_FALSE(c->buttonEnabled(3));
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("M4"))});
    // Button 4 shows the supplier names of order 3; its own order would have given towns such as
    // Bonn and Kiel. The names carry no counts in this mode.
    EXPECT_EQ(texts(root()), (QStringList{"Hansa", "Nord", "Ostwerk"}));
    // The pressed button stays 4 although the order shown is the third.
    EXPECT_EQ(c->pressedButton(), 4);
}

TEST_F(ExplorerTree, TheHundredthRecordGrowsTheStoreKeepingTheRecords)
{
    describe();
    for (int i = 0; i < 99; ++i)
        method(u"AddZarp", QStringLiteral("T%1^L^A^^^^^").arg(i % 3));
    // With 99 records the capacity is still 100. It grows when the hundredth record is added, not
    // the one after it.
    EXPECT_EQ(c->storeCapacity(), 100);
    method(u"AddZarp", QStringLiteral("LAST^L^A^^^^^"));
    EXPECT_EQ(c->storeCapacity(), 200);
    EXPECT_EQ(get(u"m_lngZarps").toLong(), 100);
    doWork();
    c->NodeClick(root());
    // The header row is taken off: 100 records, 101 rows.
    EXPECT_EQ(w->grid().rows() - 1, 100);
    // The newest record is last in the report type column, so growing the store keeps the order as
    // well.
    EXPECT_EQ(column(2).last(), QStringLiteral("LAST"));
}

TEST_F(ExplorerTree, AColumnLayoutOfOneHundredAndTwentySymbolsGivesOneHundredColumns)
{
    describe();
    QString lineal;
    // Even positions get an unknown symbol and odd ones a known one, so columns 0 and 1 show both
    // cases. Of the 120 symbols, the last 20 are dropped.
    for (int i = 0; i < 120; ++i)
        lineal += (i % 2 ? QStringLiteral("ort") : QStringLiteral("gibtsnicht")) + u'^';
    let(u"Lineal", Variant(lineal));
    ASSERT_EQ(c->list().columns().size(), 100u);
    EXPECT_EQ(c->list().columns()[0].width, 300);  // a symbol not in the list: no caption
    EXPECT_EQ(c->list().columns()[1].caption, QStringLiteral("Town"));
    EXPECT_GT(c->list().columns()[1].width, 300);
    EXPECT_EQ(w->grid().cols(), 100);
}

TEST_F(ExplorerTree, ASplitterDraggedTooFarStopsAndIsRemembered)
{
    c->imgSplitter_MouseDown();
    // The move is given relative to the splitter's present left edge, so this aims at position
    // 200, below the limit of 500.
    c->imgSplitter_MouseMove(float(200 - c->layout().part(QStringLiteral("imgSplitter")).left));
    EXPECT_EQ(c->layout().part(QStringLiteral("picSplitter")).left, 500);
    EXPECT_TRUE(w->part(QStringLiteral("picSplitter"))->isVisible());
    c->imgSplitter_MouseUp();
    // Read directly, because stored() looks under "Zarp" and this value lies under "HxZarp". What
    // is stored is the drag position, before the layout widens it.
    EXPECT_EQ(platform::UserSettings().get(QStringLiteral("HxZarp"), QStringLiteral("Settings"), QStringLiteral("ViewCol")), QStringLiteral("500"));
    // Two limits apply: the drag stops at 500, but the tree is laid out no narrower than 1500.
    EXPECT_EQ(c->layout().part(QStringLiteral("tvTreeView")).width, 1500);
    EXPECT_FALSE(w->part(QStringLiteral("picSplitter"))->isVisible());
    // The next explorer starts with the splitter there.
    make();
    // The stored 500 is again raised to 1500 when the new explorer lays itself out.
    EXPECT_EQ(c->layout().part(QStringLiteral("imgSplitter")).left, 1500);
}

TEST_F(ExplorerTree, SizeControlsClampsAndANarrowControlWidens)
{
    com::Args args{Variant(float(100))};
    // Invoked with a list of its own, since the member writes the position it used back into the
    // argument: 100 becomes 1500.
    c->invoke(u"SizeControls", MemberKind::Method, args);
    EXPECT_EQ(args[0].toDouble(), 1500.0);
    // 2500 twips wide becomes 3000 wide, and so does the widget.
    w->resize(int(2500 / 15), 400);
    EXPECT_EQ(c->layout().width(), 3000);
    EXPECT_EQ(w->width(), 200);
}

TEST_F(ExplorerTree, VersionNumbersAsPlainWholeNumbers)
{
    EXPECT_EQ(versionText(4, 0, 1110), QStringLiteral("4.0.1110"));
    EXPECT_EQ(versionNumber(4, 0), 400);
    // Compared with the library's own default values, so a new version number does not break the
    // test.
    EXPECT_EQ(get(u"Version").toString(), versionText());
    EXPECT_EQ(get(u"VersNr").toInteger(), versionNumber());
}

TEST_F(ExplorerTree, SetLanguageShowsTheGermanTexts)
{
    describe();
    add(kRecords);
    doWork();
    // The second pass sets German while German is already on; the texts must come out the same.
    for (int pass = 0; pass < 2; ++pass) {
        call(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1031))});
        EXPECT_EQ(root()->Text(), QStringLiteral("Berichte"));
        EXPECT_EQ(w->viewNode(root())->Text(), QStringLiteral("Berichte"));
        EXPECT_EQ(w->part(QStringLiteral("lblTitle(0)"))->property("text").toString(), QStringLiteral("Übersichtsbaum"));
        c->NodeClick(root());
        EXPECT_EQ(countLabel(), QStringLiteral("5 Erstmusterprüfberichte ausgewählt"));
    }
}

TEST_F(ExplorerTree, DoWorkWithoutRecordsSaysNoDataFound)
{
    zarp::testing::TestPrompter prompter;
    // The answer has to be in place before DoWork, which shows the message during the call.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("No data found."));
    describe();
    EXPECT_TRUE(doWork());
    // The tree holds its root and nothing else, and DoWork still reports success.
    EXPECT_EQ(c->tree().Count(), 1);
    // value(0) gives an empty entry if no message came, so the check fails instead of reading past
    // the end.
    EXPECT_EQ(prompter.seen().value(0).title, QStringLiteral("Initial Sample Report"));
}

TEST_F(ExplorerTree, ShortcutsSwitchWithoutCountsAndCtrlQEnds)
{
    describe();
    call(u"AddTreeReihe", MemberKind::Method, {Variant(int16_t(2)), Variant(QStringLiteral("l_name1^f_typ^l_b_nr^"))});
    add(kRecords);
    doWork();
    // The shortcut and the button M2 lead to the same order and the same pressed button; they
    // differ in the counts, which the button adds.
    c->CtrlShortcut(76);  // Ctrl+L
    EXPECT_EQ(texts(root()), (QStringList{"Hansa", "Nord", "Ostwerk"}));
    EXPECT_EQ(c->pressedButton(), 2);
    call(u"ButtonClick", MemberKind::Method, {Variant(QStringLiteral("M2"))});
    // Hansa has three records, two of type VDA with supplier L1 and one without a supplier number:
    // the count follows the first symbol of the order in use, not the report type.
    EXPECT_EQ(texts(root()), (QStringList{"Hansa (3)", "Nord (1)", "Ostwerk (1)"}));
    c->CtrlShortcut(81);
    EXPECT_EQ(events, QStringList{"ende()"});
}

TEST_F(ExplorerTree, EveryRecordHasItsLineInTheStartLog)
{
    describe();
    add(kRecords.mid(0, 2));
    doWork();
    QFile log(foundation::MessModule::ProtokollDatei());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    // The two lines must follow each other directly, each ended by a carriage return and a line
    // feed. Other lines may stand before and after them.
    EXPECT_TRUE(text.contains(QStringLiteral("HxZarp: addZarp=") + kRecords[0] + QStringLiteral("\r\nHxZarp: addZarp=") + kRecords[1] + QStringLiteral("\r\n")))
        << text.toStdString();
}

TEST_F(ExplorerTree, TheRightButtonAnywhereEnds)
{
    describe();
    add(kRecords);
    doWork();
    c->TreeMouseDown(2);
    c->ListMouseDown(2);
    c->UserControl_MouseDown(2);
    // The left button must add nothing: the four events are the three right clicks and the ESC
    // call.
    c->TreeMouseDown(1);
    call(u"ESC_event", MemberKind::Method);
    EXPECT_EQ(events, (QStringList{"ende()", "ende()", "ende()", "ende()"}));
}

TEST_F(ExplorerTree, TheTreeIgnoresClicksWhileItIsBuilt)
{
    describe();
    add(kRecords);
    // Before the first build the busy bar shows and the tree takes no click.
    EXPECT_TRUE(c->busy());
    // The root is there before the first build, but the click lists nothing and the grid keeps its
    // header row alone.
    c->NodeClick(root());
    EXPECT_EQ(w->grid().rows(), 1);
    doWork();
    EXPECT_FALSE(c->busy());
    EXPECT_FALSE(w->part(QStringLiteral("pgProgressbar"))->isVisible());
}

}  // namespace
