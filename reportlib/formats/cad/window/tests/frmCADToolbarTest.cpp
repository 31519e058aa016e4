// The drawing window's toolbar keys on the recording fake viewer: the
// dispatch, the layer drop-down, deleting every balloon and removing the
// deleted ones with and without renumbering.
#include "StampingFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarp::cadimport::toolbartest {

using foundation::TreeNode;
using platform::Prompter;
using test::callLine;
using vb::Variant;

// The two helpers build Variants of different widths, 16-bit here and 32-bit in L, so an expected
// call states the integer type of an argument as well as its value.
Variant I(int v) { return Variant(int16_t(v)); }
Variant L(int32_t v) { return Variant(v); }

// Expected log line for a property assignment. The address of the assigned value goes in as the
// last argument; lines for method calls leave that argument out.
QString letLine(const QString& target, const com::Args& args, const Variant& value) { return callLine(target, false, args, &value); }

class CadToolbar : public test::StampingWindow {
protected:
    /// Five balloons numbered 1 to 5 at x 100, 110, ... 140; those named in
    /// `deleted` marked deleted through the toolbar.
    void fiveBalloons(std::initializer_list<int> deleted = {})
    {
        startStamping();
        for (int i = 1; i <= 5; ++i)
            stamp(QString::number(i), QString::number(90 + 10 * i), QStringLiteral("50"));
        // Balloon number d sits at index d - 1. This holds through the loop because marking a
        // balloon deleted leaves its node in the list, so later indexes don't shift.
        for (int d : deleted) {
            characteristics()[d - 1]->setSelected(true);
            window->Toolbar1_ButtonClick(QStringLiteral("mdelete"), 0);
        }
        // Drops the calls made by stamping and marking, so a test that reads the log afterwards
        // sees just what its own command sent.
        viewer->state.calls.clear();
    }
    // Node texts in the order characteristics() gives them, so a comparison checks the sequence as
    // well as the numbers.
    QStringList nodeTexts()
    {
        QStringList out;
        for (TreeNode* n : characteristics())
            out << n->Text();
        return out;
    }
};

TEST_F(CadToolbar, KeysRunTheirCommandAndOthersDoNothing)
{
    const QString zoom = QStringLiteral("SpicerViewCtrl.ZoomLevel");
    const QString layer = QStringLiteral("MarkCtrl.ActiveLayer");
    struct Case {
        const char* key;
        // The complete expected list, not a subset: an empty one means the key must send nothing
        // to the viewer. "Fit" and "ZOOM_PLUS" are there to pin that keys are matched
        // case-sensitively.
        QStringList actions;
    } cases[] = {
        {"fit", {letLine(zoom, {I(0)}, I(3))}},
        {"zoom_plus", {letLine(zoom, {I(0)}, I(1))}},
        {"zoom_minus", {letLine(zoom, {I(0)}, I(2))}},
        {"layer1", {letLine(layer, {}, L(101))}},
        {"layer2", {letLine(layer, {}, L(102))}},
        {"layer3", {letLine(layer, {}, L(103))}},
        {"layer", {}},
        {"Fit", {}},
        {"ZOOM_PLUS", {}},
        {"unknown", {}},
        {"", {}},
    };
    startStamping();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // All cases share one window and viewer, so the log is emptied before each key; otherwise
        // the calls of "fit" would still be there when "zoom_plus" is compared.
        viewer->state.calls.clear();
        window->Toolbar1_ButtonClick(QString::fromLatin1(c.key), 0);
        EXPECT_EQ(viewer->state.actions(), c.actions);
    }
}

TEST_F(CadToolbar, ReadSelectFollowsTheButtonState)
{
    startStamping();
    // The second argument is the button's state, 1 for pressed and 0 for released. Both the
    // window's flag and the stored command value have to follow it.
    window->Toolbar1_ButtonClick(QStringLiteral("read_select"), 1);
    EXPECT_TRUE(window->m_bBereichLesen);
    EXPECT_EQ(window->command(QStringLiteral("read_select")).value, 1);
    window->Toolbar1_ButtonClick(QStringLiteral("read_select"), 0);
    EXPECT_FALSE(window->m_bBereichLesen);
    EXPECT_EQ(window->command(QStringLiteral("read_select")).value, 0);
    // The state only counts for this key.
    window->Toolbar1_ButtonClick(QStringLiteral("fit"), 1);
    // The flag was cleared by the release above, so a handler that took the state 1 of "fit" for
    // its own would turn it on again here.
    EXPECT_FALSE(window->m_bBereichLesen);
}

TEST_F(CadToolbar, ChosenLayerEntryStaysDisabledUntilAnotherIsChosen)
{
    startStamping();
    // Writes one digit per layer entry in the order layer1, layer2, layer3, so "101" means that
    // just layer2 is disabled.
    auto enabled = [&] {
        QString out;
        for (const char* key : {"layer1", "layer2", "layer3"})
            out += window->command(QString::fromLatin1(key)).enabled ? u'1' : u'0';
        return out;
    };
    // Before any choice from the drop-down all three entries are available.
    EXPECT_EQ(enabled(), u"111");
    window->Toolbar1_ButtonMenuClick(QStringLiteral("layer2"));
    EXPECT_EQ(enabled(), u"101");
    EXPECT_EQ(viewer->state.actions(), QStringList{letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102))});
    window->Toolbar1_ButtonMenuClick(QStringLiteral("layer3"));
    // Choosing layer3 disables it and also has to enable layer2 again: "101" becomes "110".
    EXPECT_EQ(enabled(), u"110");
}

TEST_F(CadToolbar, PrintLeavesTheBalloonLayerActiveAndColoursOnlyASelectedPointer)
{
    testing::TestPrompter prompter;
    startStamping();
    window->Toolbar1_ButtonClick(QStringLiteral("print"), 0);
    // Layer 102 is made active before the dialog opens, and no later assignment follows, so it
    // stays active. This test selects no balloon, hence the list holds no colouring call.
    EXPECT_EQ(viewer->state.actions(), (QStringList{letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102)),
                                                    callLine(QStringLiteral("SpicerViewCtrl.PrintDialog"), false, {})}));
}

TEST_F(CadToolbar, DeleteAnsweredNoChangesNothing)
{
    fiveBalloons({2});
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::No, QStringLiteral("Wollen Sie alle gestempelten Merkmale löschen?"));
    window->Toolbar1_ButtonClick(QStringLiteral("delete"), 0);
    // The node marked deleted still counts among the five nodes, while the label counts the
    // remaining balloons: 5 - 1 = 4.
    EXPECT_EQ(characteristics().size(), 5);
    EXPECT_EQ(window->lblAnzahl, 4);
    EXPECT_TRUE(window->command(QStringLiteral("newnum")).enabled);
    EXPECT_TRUE(viewer->state.actions().isEmpty());
}

TEST_F(CadToolbar, DeleteAnsweredYesLeavesTheRootAndKeepsRecordsAndMarkers)
{
    fiveBalloons({2, 4});
    // Taken after stamping, so the comparison further down shows that deleting the balloons
    // doesn't reset the object counter.
    const int32_t objects = window->m_lObjektNr;
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Wollen Sie alle gestempelten Merkmale löschen?"));
    window->Toolbar1_ButtonClick(QStringLiteral("delete"), 0);
    // Only the root may be left. Tree items are counted from 1, so Item(1) is that root; the
    // assertion guards the access.
    ASSERT_EQ(window->tree().Count(), 1);
    EXPECT_EQ(window->tree().Item(1)->Text(), u"Merkmale");
    EXPECT_EQ(window->lblAnzahl, 0);
    EXPECT_FALSE(window->command(QStringLiteral("newnum")).enabled);
    // Deleting clears the tree but not the reader: the records of all five balloons remain,
    // including the two marked deleted beforehand.
    EXPECT_EQ(reader->Count(), 5);
    EXPECT_EQ(window->m_lObjektNr, objects);
    // The order matters: SelectAllObjectsOnLayer takes no layer argument, so 102 has to be active
    // before it, and the deletion then works on that selection. Layer 101 is made active
    // afterwards and the refresh comes last.
    EXPECT_EQ(viewer->state.actions(), (QStringList{
                                            letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102)),
                                            callLine(QStringLiteral("MarkCtrl.SelectAllObjectsOnLayer"), false, {}),
                                            callLine(QStringLiteral("MarkCtrl.DeleteSelectedObjects"), false, {}),
                                            letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(101)),
                                            callLine(QStringLiteral("SpicerViewCtrl.Refresh"), false, {}),
                                        }));
    // The balloon commands find nothing selected afterwards.
    window->Toolbar1_ButtonClick(QStringLiteral("mdelete"), 0);
    // Marking with no balloon left must not count the label below zero.
    EXPECT_EQ(window->lblAnzahl, 0);
}

TEST_F(CadToolbar, RemovingDeletedBalloonsWithAndWithoutRenumbering)
{
    struct Case {
        const char* name;
        Prompter::Answer answer;
        QStringList texts;
        QStringList lineStarts;
        QStringList balloons;
        // After Yes the numbers run 1 to 3 without gaps and the command is disabled. After No the
        // gaps in 1, 3, 5 remain, so it stays enabled although the deleted nodes are gone.
        bool newnumEnabled;
    } cases[] = {
        {"yes renumbers", Prompter::Yes, {"1", "2", "3"}, {"1", "2", "3"}, {"1", "2", "3"}, false},
        {"no keeps the numbers", Prompter::No, {"1", "3", "5"}, {"1", "3", "5"}, {"1", "3", "5"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new window, so the tree and object counter left by the previous
        // answer don't affect the next one.
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        fiveBalloons({2, 4});
        const int32_t before = window->m_lObjektNr;
        testing::TestPrompter prompter;
        prompter.answerMessage(c.answer, QStringLiteral("Sollen Merkmale neu nummeriert werden?"));
        window->Toolbar1_ButtonClick(QStringLiteral("newnum"), 0);
        EXPECT_EQ(nodeTexts(), c.texts);
        QStringList starts, objects;
        for (TreeNode* n : characteristics()) {
            // The text before the first caret of the tag is the balloon's number; it must agree
            // with the node text for both answers.
            starts << n->Tag().section(u'^', 0, 0);
            // The field after the third # holds the number of the balloon's first object, the
            // pointer.
            objects << n->Tag().section(u'#', 3, 3);
        }
        EXPECT_EQ(starts, c.lineStarts);
        EXPECT_EQ(balloonNumbers(), c.balloons);
        // New objects counted on: each balloon is pointer, circle and number.
        EXPECT_EQ(objects, (QStringList{QString::number(before + 1), QString::number(before + 4), QString::number(before + 7)}));
        // Three balloons of three objects each use nine numbers, and the counter ends on the last
        // one used.
        EXPECT_EQ(window->m_lObjektNr, before + 9);
        EXPECT_EQ(window->command(QStringLiteral("newnum")).enabled, c.newnumEnabled);
        // Balloon 3 of the five sits at x 120: 5 left and 10 up of its text.
        EXPECT_EQ(calls(QStringLiteral("MarkCtrl.PlaceCircle")).value(1),
                  callLine(QStringLiteral("MarkCtrl.PlaceCircle"), false,
                           {L(102), L(20), L(before + 5), L(0), Variant(115 / 25.4), Variant((297 - 60) / 25.4), Variant(115 / 25.4 - 0.15),
                            Variant(0.1), I(5), L(255), L(0), I(1), I(2)}));
        // Just the first four calls are compared, because the redrawing of the remaining balloons
        // follows them. The old drawing has to be cleared from layer 102 first.
        EXPECT_EQ(viewer->state.actions().mid(0, 4),
                  (QStringList{letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(102)),
                               callLine(QStringLiteral("MarkCtrl.SelectAllObjectsOnLayer"), false, {}),
                               callLine(QStringLiteral("MarkCtrl.DeleteSelectedObjects"), false, {}),
                               letLine(QStringLiteral("MarkCtrl.ActiveLayer"), {}, L(101))}));
    }
}

TEST_F(CadToolbar, RemovingWithCancelChangesNothing)
{
    fiveBalloons({2});
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Cancel, QStringLiteral("Sollen Merkmale neu nummeriert werden?"));
    window->Toolbar1_ButtonClick(QStringLiteral("newnum"), 0);
    // Node 2 is still listed although it is marked deleted: cancelling neither removes nor
    // renumbers.
    EXPECT_EQ(nodeTexts(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(window->command(QStringLiteral("newnum")).enabled);
    EXPECT_TRUE(viewer->state.actions().isEmpty());
}

TEST_F(CadToolbar, RemovingWithNothingDeletedStillRedrawsEveryBalloon)
{
    fiveBalloons();
    testing::TestPrompter prompter;
    // No question text is given here, just the answer. With No, the numbers 1 to 5 must come back
    // unchanged from the redraw.
    prompter.answerMessage(Prompter::No);
    window->Toolbar1_ButtonClick(QStringLiteral("newnum"), 0);
    EXPECT_EQ(balloonNumbers(), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(CadToolbar, UprightTextGetsItsRedrawnBalloonTenLeft)
{
    startStamping();
    clsCADData upright = test::record(QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("50"));
    // A quarter turn in radians, which makes the text upright; the second record keeps its default
    // rotation for comparison.
    upright.Rotation = 1.570796;
    reader->add(upright);
    reader->add(test::record(QStringLiteral("30"), QStringLiteral("200"), QStringLiteral("50")));
    // The nodes are created directly instead of by stamping. The second argument is the reader
    // index, so 0 and 1 must match the order in which the records were added.
    window->MerkmalKnotenAnlegen(QStringLiteral("1^^20^^^^^^^#1"), 0, QString());
    window->MerkmalKnotenAnlegen(QStringLiteral("2^^30^^^^^^^#2"), 1, QString());
    viewer->state.calls.clear();
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::No);
    window->Toolbar1_ButtonClick(QStringLiteral("newnum"), 0);
    const QStringList circles = calls(QStringLiteral("MarkCtrl.PlaceCircle"));
    ASSERT_EQ(circles.size(), 2);
    // Upright text at x 100 puts the circle at 100 - 10 = 90, while the other at x 200 gets 200 -
    // 5 = 195. The comma before and the # after the number make the whole argument match, not just
    // the end of a longer number.
    EXPECT_TRUE(circles[0].contains(QStringLiteral(", %1#,").arg(QString::number(90 / 25.4, 'g', 15)))) << circles[0].toStdString();
    EXPECT_TRUE(circles[1].contains(QStringLiteral(", %1#,").arg(QString::number(195 / 25.4, 'g', 15)))) << circles[1].toStdString();
}

TEST_F(CadToolbar, AFailingViewerEndsTheCommandWithAMessage)
{
    struct Case {
        const char* name;
        const char* key;
        bool menu;
        const char* failing;
        // Empty for commands that run without asking; for the others, the answer that lets the
        // command go on to the failing call.
        std::optional<Prompter::Answer> question;
    } cases[] = {
        {"delete", "delete", false, "MarkCtrl.SelectAllObjectsOnLayer", Prompter::Yes},
        {"remove deleted", "newnum", false, "MarkCtrl.DeleteSelectedObjects", Prompter::No},
        {"zoom", "zoom_plus", false, "SpicerViewCtrl.ZoomLevel", std::nullopt},
        {"layer", "layer3", true, "MarkCtrl.ActiveLayer", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        fiveBalloons({2});
        // Set after the balloons are stamped, because stamping needs a working viewer.
        viewer->state.failing = QStringList{QString::fromLatin1(c.failing)};
        testing::TestPrompter prompter;
        // The question's answer is queued ahead of the failure message, in the order in which the
        // command shows them.
        if (c.question)
            prompter.answerMessage(*c.question);
        prompter.answerMessage(Prompter::Ok, QString::fromLatin1(c.failing) + QStringLiteral(" failed"));
        // Layer entries arrive through the drop-down handler, the other keys through the button
        // handler. Neither may let the viewer's error escape to the caller.
        if (c.menu)
            EXPECT_NO_THROW(window->Toolbar1_ButtonMenuClick(QString::fromLatin1(c.key)));
        else
            EXPECT_NO_THROW(window->Toolbar1_ButtonClick(QString::fromLatin1(c.key), 0));
        // Lets the next round stamp its balloons again.
        viewer->state.failing.clear();
    }
}

// --- the reader-index lookup ---------------------------------------------------------------------

TEST_F(CadToolbar, ReaderIndexLookupForgetsRemovedNodes)
{
    struct Case {
        const char* name;
        const char* key;
        Prompter::Answer answer;
    } cases[] = {{"delete", "delete", Prompter::Yes}, {"remove deleted", "newnum", Prompter::Yes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        // All five are marked deleted, so "newnum" empties the list just as "delete" does and both
        // cases can share the checks below.
        fiveBalloons({1, 2, 3, 4, 5});
        testing::TestPrompter prompter;
        prompter.answerMessage(c.answer);
        window->Toolbar1_ButtonClick(QString::fromLatin1(c.key), 0);
        ASSERT_TRUE(characteristics().isEmpty());
        // Reader record 2 gets a node again, numbered as the first one.
        EXPECT_TRUE(window->MerkmalKnotenAnlegen(QStringLiteral("^^7^^^^^^^#1"), 2, QString()));
        ASSERT_EQ(characteristics().size(), 1);
        EXPECT_EQ(characteristics()[0]->Text(), u"1");
        // The same reader index a second time finds the node just created, so no other is added
        // and the result is false.
        EXPECT_FALSE(window->MerkmalKnotenAnlegen(QStringLiteral("^^7^^^^^^^#1"), 2, QString()));
    }
}

TEST_F(CadToolbar, ReaderIndexLookupFollowsNodesRemovedOrAddedElsewhere)
{
    fiveBalloons();
    // The tree view's owner removes node "2" itself.
    window->tree().Remove(characteristics()[1]);
    // Index 1 belonged to the removed node. True means a node was created, so the lookup noticed a
    // removal that didn't go through a toolbar command.
    EXPECT_TRUE(window->MerkmalKnotenAnlegen(QStringLiteral("^^7^^^^^^^#1"), 1, QString()));
    EXPECT_EQ(characteristics().last()->Text(), u"5");
    // Another tree for the window: its nodes are found by their reader index.
    foundation::TreeNodes other;
    TreeNode* root = other.Add(QString(), QStringLiteral("Merkmale"));
    TreeNode* n = other.Add(root, foundation::TreeRelationship::Child, QString(), QStringLiteral("9"));
    // The field after the second # is the reader index, here 4. That is why the call below with
    // index 4 finds this node and returns false.
    n->setTag(QStringLiteral("9^^1^^^^^^^#1#4#1"));
    window->setTreeNodes(&other);
    EXPECT_FALSE(window->MerkmalKnotenAnlegen(QStringLiteral("^^7^^^^^^^#1"), 4, QString()));
    // The root isn't counted, so the tree with two nodes has one characteristic.
    EXPECT_EQ(window->characteristicCount(), 1);
    // Passing null returns the window to its own tree, and does so before the local one goes out
    // of scope. The count there is 5 stamped - 1 removed + 1 added = 5.
    window->setTreeNodes(nullptr);
    EXPECT_EQ(window->characteristicCount(), 5);
}

}  // namespace zarp::cadimport::toolbartest
