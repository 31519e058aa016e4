/*
 * Checks a tree whose nodes can be reached by key, by index or through their relatives, and the
 * notifications it sends while it changes. Add returns a pointer to the new node, and later calls
 * use it as the relative for placing others. The index runs through the whole tree in the order of
 * adding and is independent of a node's place. Recorder writes the notifications into one list, so
 * a test can check their order and also that none came too many. The last test is separate and
 * covers MaxVariant and MinVariant.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "reportlib/foundation/MSubclass.h"
#include "reportlib/foundation/TreeNodes.h"

#include <QStringList>

#include <functional>

using namespace zarp::foundation;

namespace {

// Keeps the order of the nodes, so comparing the texts also checks their places.
QStringList textsOf(const std::vector<TreeNode*>& nodes)
{
    QStringList out;
    for (const TreeNode* n : nodes)
        out << n->Text();
    return out;
}

// Returns 0 when the call succeeds, so a table can list good and failing calls side by side. Only
// VbError is caught; another exception leaves the function and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const zarp::vb::VbError& e) {
        return e.number();
    }
    return 0;
}

// Records what an item model would be told.
struct Recorder : TreeNodes::Observer {
    QStringList log;
    void nodeAboutToBeInserted(TreeNode* parent, int row) override
    {
        // Logs the parent's key and the row: "insert a@0" is a new first child of a. A node at the
        // top level has no parent and shows "-".
        log << QStringLiteral("insert %1@%2").arg(parent ? parent->Key() : QStringLiteral("-")).arg(row);
    }
    // The calls that follow a finished step log nothing, so each insertion or removal leaves a
    // single entry.
    void nodeInserted(TreeNode*) override {}
    // The key has to be read here, because nodeRemoved is not given the node.
    void nodeAboutToBeRemoved(TreeNode* n) override { log << QStringLiteral("remove ") + n->Key(); }
    void nodeRemoved() override {}
    void aboutToBeCleared() override { log << QStringLiteral("clear"); }
    void cleared() override {}
    void nodeChanged(TreeNode* n) override { log << QStringLiteral("changed ") + n->Key(); }
    void expandedChanged(TreeNode* n) override { log << QStringLiteral("expanded ") + n->Key(); }
    // The node is null when the selection is gone, which is logged as "-".
    void selectionChanged(TreeNode* n) override { log << QStringLiteral("selected ") + (n ? n->Key() : QStringLiteral("-")); }
    void ensureVisibleRequested(TreeNode* n) override { log << QStringLiteral("visible ") + n->Key(); }
};

}  // namespace

// Previous and Next place a node directly beside the relative, First and Last at the ends of the
// relative's siblings, and Child below it. A node placed before b2 therefore becomes a child of b
// as well.
TEST(TreeNodes, PlacesNodesByRelationship)
{
    TreeNodes nodes;
    TreeNode* b = nodes.Add(QStringLiteral("b"), QStringLiteral("B"));
    nodes.Add(b, TreeRelationship::Previous, QStringLiteral("a"), QStringLiteral("A"));
    nodes.Add(b, TreeRelationship::Next, QStringLiteral("c"), QStringLiteral("C"));
    nodes.Add(b, TreeRelationship::First, QStringLiteral("first"), QStringLiteral("First"));
    nodes.Add(b, TreeRelationship::Last, QStringLiteral("last"), QStringLiteral("Last"));
    TreeNode* b2 = nodes.Add(b, TreeRelationship::Child, QStringLiteral("b2"), QStringLiteral("B2"));
    nodes.Add(b2, TreeRelationship::Previous, QStringLiteral("b1"), QStringLiteral("B1"));

    EXPECT_EQ(textsOf(nodes.roots()), (QStringList{"First", "A", "B", "C", "Last"}));
    EXPECT_EQ(textsOf(b->childList()), (QStringList{"B1", "B2"}));
    EXPECT_EQ(b->Child()->Text(), QStringLiteral("B1"));
    EXPECT_EQ(b2->Parent(), b);
    EXPECT_EQ(b2->Previous()->Key(), QStringLiteral("b1"));
    EXPECT_EQ(b2->Next(), nullptr);
    EXPECT_EQ(b2->FirstSibling()->Key(), QStringLiteral("b1"));
    EXPECT_EQ(b->LastSibling()->Key(), QStringLiteral("last"));
    EXPECT_EQ(b2->Root(), b);
    // The path is made of the texts and not of the keys, joined by a backslash.
    EXPECT_EQ(b2->FullPath(), QStringLiteral("B\\B2"));
    // Index follows the order of adding, not the place in the tree.
    EXPECT_EQ(nodes.Count(), 7);
    // The order of adding was b, a, c, first, last, b2, b1, so b has index 1 although it is third
    // in its row, and b1 has 7 although it stands before b2.
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(nodes.Item(6), b2);
    EXPECT_EQ(nodes.Item(QStringLiteral("b1"))->Index(), 7);
}

// The cases share one tree and run in order, so nodes added by earlier cases are still there. The
// lambdas capture by reference, and Count is therefore read when its case runs, not when the table
// is built.
TEST(TreeNodes, KeyAndIndexErrors)
{
    TreeNodes nodes;
    nodes.Add(QStringLiteral("k"), QStringLiteral("K"));
    // Supplies a node that is valid but belongs elsewhere; using it as a relative gives the same
    // error as an unknown key.
    TreeNodes other;
    TreeNode* foreign = other.Add(QStringLiteral("x"), QStringLiteral("X"));
    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"duplicate key", [&] { nodes.Add(QStringLiteral("k"), QStringLiteral("again")); }, 35602},
        {"keys are case-sensitive", [&] { nodes.Add(QStringLiteral("K"), QStringLiteral("upper")); }, 0},
        {"numeric key", [&] { nodes.Add(QStringLiteral("12"), QStringLiteral("n")); }, 35603},
        {"empty keys may repeat", [&] { nodes.Add(QString(), QStringLiteral("1")); nodes.Add(QString(), QStringLiteral("2")); }, 0},
        {"unknown key", [&] { nodes.Item(QStringLiteral("nope")); }, 35601},
        {"index 0", [&] { nodes.Item(0); }, 35600},
        {"index past the end", [&] { nodes.Item(nodes.Count() + 1); }, 35600},
        {"relative of another tree", [&] { nodes.Add(foreign, TreeRelationship::Child, QStringLiteral("y"), QString()); }, 35601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.call), c.error);
    }
}

TEST(TreeNodes, RemoveTakesSubtreeAndSelection)
{
    TreeNodes nodes;
    Recorder rec;
    nodes.setObserver(&rec);
    TreeNode* a = nodes.Add(QStringLiteral("a"), QStringLiteral("A"));
    TreeNode* a1 = nodes.Add(a, TreeRelationship::Child, QStringLiteral("a1"), QStringLiteral("A1"));
    nodes.Add(a1, TreeRelationship::Child, QStringLiteral("a11"), QStringLiteral("A11"));
    // Added fourth, so its index is 4 until the two nodes of the removed subtree drop out and it
    // moves up to 2.
    TreeNode* b = nodes.Add(QStringLiteral("b"), QStringLiteral("B"));
    nodes.Item(QStringLiteral("a11"))->setSelected(true);
    // Drops the entries from building the tree, so that only those of the removal are compared.
    rec.log.clear();

    nodes.Remove(QStringLiteral("a1"));

    // The subtree is reported once, by its top node, and a11 gets no entry of its own. The
    // selection was on a11, so its loss follows as a second entry.
    EXPECT_EQ(rec.log, (QStringList{"remove a1", "selected -"}));
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.SelectedItem(), nullptr);
    EXPECT_EQ(nodes.find(QStringLiteral("a11")), nullptr);
    EXPECT_EQ(a->Children(), 0);
    EXPECT_EQ(b->Index(), 2);  // renumbered

    nodes.Clear();
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_TRUE(nodes.roots().empty());
}

// Setting the text or the selection to what it already is must not notify; each of the two shows
// up once in the log although it is set twice.
TEST(TreeNodes, NotifiesOnlyRealChanges)
{
    TreeNodes nodes;
    Recorder rec;
    nodes.setObserver(&rec);
    TreeNode* a = nodes.Add(QStringLiteral("a"), QStringLiteral("A"));
    TreeNode* a1 = nodes.Add(a, TreeRelationship::Child, QStringLiteral("a1"), QStringLiteral("A1"));
    TreeNode* a11 = nodes.Add(a1, TreeRelationship::Child, QStringLiteral("a11"), QStringLiteral("A11"));
    a11->setText(QStringLiteral("A11"));
    a11->setText(QStringLiteral("Ωμέγα"));
    a11->setSelected(true);
    a11->setSelected(true);
    // The parents a1 and a are still collapsed, which hides the node.
    EXPECT_FALSE(a11->Visible());
    // Expands the collapsed parents from the nearest one upwards, a1 and then a, and asks for the
    // node to be shown only after that.
    a11->EnsureVisible();

    EXPECT_EQ(rec.log, (QStringList{"insert -@0", "insert a@0", "insert a1@0", "changed a11", "selected a11", "expanded a1",
                                    "expanded a", "visible a11"}));
    EXPECT_TRUE(a11->Visible());
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(nodes.SelectedItem(), a11);
}

// The selected image goes before the expanded one, and that before the normal one.
TEST(TreeNodes, CurrentImageFollowsState)
{
    TreeNodes nodes;
    TreeNode* n = nodes.Add(nullptr, TreeRelationship::Last, QStringLiteral("n"), QStringLiteral("N"), ImageRef::byKey(QStringLiteral("closed")),
                            ImageRef::byIndex(3));
    EXPECT_EQ(n->currentImage(), ImageRef::byKey(QStringLiteral("closed")));
    n->setExpandedImage(ImageRef::byKey(QStringLiteral("open")));
    n->setExpanded(true);
    EXPECT_EQ(n->currentImage(), ImageRef::byKey(QStringLiteral("open")));
    // The node is now both expanded and selected, which shows which of the two images wins.
    n->setSelected(true);
    EXPECT_EQ(n->currentImage(), ImageRef::byIndex(3));
}

TEST(MSubclass, MaxAndMinPreferTheSecondOnTies)
{
    struct V {
        double v;
        int id;
        // Compares v only, so a and b below are equal in order, and id tells which of them was
        // returned.
        bool operator<(const V& o) const { return v < o.v; }
    };
    const V a{3, 1}, b{3, 2};
    EXPECT_EQ(MSubclass::MaxVariant(a, b).id, 2);
    // On a tie both functions return the second argument, so swapping the arguments would change
    // the result.
    EXPECT_EQ(MSubclass::MinVariant(a, b).id, 2);
    EXPECT_EQ(MSubclass::MaxVariant(2.0, 7.5), 7.5);
    EXPECT_EQ(MSubclass::MinVariant(1, 5), 1);
}
