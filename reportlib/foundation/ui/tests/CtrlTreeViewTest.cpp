/*
 * Tests the tree control from its label colours up to editing in a shown window. Most tests build
 * a Tree, drive it through nodes, mouse or keys, and then look at the node texts, the view or the
 * pixels of a grabbed image. Painting comes before the checks that use the label box, since the
 * delegate learns that box while it draws. Two kinds of label editing are covered: the control's
 * own editor with Unicode drawing on, and the view's editor with it off.
 */
#include <gtest/gtest.h>

#include "common/UserLocale.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"
#include "reportlib/foundation/ui/UnicodeTreeDelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace zarp::foundation;

namespace {

// A shown tree with three root nodes and a child, Unicode drawing on.
struct Tree {
    std::unique_ptr<CtrlTreeView> ctl = std::make_unique<CtrlTreeView>();
    TreeNode* a;
    TreeNode* b;
    TreeNode* c;

    Tree()
    {
        // Runs after the control has been built, as members are initialised before the
        // constructor's body. Together with the reset in the destructor it keeps library state
        // from passing from one test to the next.
        resetLibraryState();
        a = ctl->Nodes().Add(QStringLiteral("a"), QStringLiteral("Alpha"));
        b = ctl->Nodes().Add(QStringLiteral("b"), QStringLiteral("Beta Ω"));
        c = ctl->Nodes().Add(QStringLiteral("c"), QStringLiteral("Gamma"));
        // The child makes four nodes in all, but the roots still hold rows 0 to 2.
        ctl->Nodes().Add(a, TreeRelationship::Child, QStringLiteral("a1"), QStringLiteral("Kind"));
        ctl->setSubclass(true);
        ctl->resize(300, 200);
        ctl->show();
        ctl->activateWindow();
        // The ASSERT macros return from the function, which a constructor does not allow, so a
        // failure is noted and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(ctl.get()));
    }
    ~Tree() { resetLibraryState(); }

    QWidget* viewport() const { return ctl->treeView()->viewport(); }
    // Meant for root nodes: the index is built without a parent, so a child's row would find a
    // root instead. The result is in viewport pixels.
    QRect rowRect(TreeNode* n) const
    {
        return ctl->treeView()->visualRect(ctl->treeView()->model()->index(n->row(), 0));
    }
    void moveMouseTo(const QPoint& p) const
    {
        // Sent straight to the viewport, so the result does not depend on where the real mouse
        // pointer is.
        QMouseEvent move(QEvent::MouseMove, p, viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    // The fixed format makes pixels opaque, so they can be compared directly with qRgb values.
    QImage render() const { return viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

int countPixels(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& match)
{
    int n = 0;
    // Clipped to the image, since reading a pixel outside it is invalid. An area wholly outside
    // counts 0.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += match(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// Types text as a keyboard layout would deliver it (QTest only knows ASCII).
void typeText(QWidget* w, const QString& text)
{
    // Goes by 16-bit units, so a character made of two of them would arrive as two separate
    // presses. The texts used here need one unit per character.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Red has a tolerance because smoothed letter edges blend with the background: (200, 60, 60) still
// counts. Navy and white are compared exactly, as they are looked for in filled areas and letter
// cores.
bool isRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isNavy(QRgb p) { return p == qRgb(0, 0, 128); }
bool isWhite(QRgb p) { return p == qRgb(255, 255, 255); }

}  // namespace

// Checks the colour choice without a widget. The cases with two states fix the order: selected
// wins over hot, and hot replaces the black of equal colours but leaves their white box.
TEST(CtrlTreeView, LabelColoursFollowState)
{
    using D = UnicodeTreeDelegate;
    const QColor blue(0, 0, 255), white(255, 255, 255), black(0, 0, 0), navy(0, 0, 128), red(255, 0, 0), grey(128, 128, 128);
    struct Case {
        const char* name;
        QColor fore, back;
        bool selected, hot;
        QColor text, box;
        bool bold;
    } cases[] = {
        {"plain", blue, white, false, false, blue, white, false},
        {"hot", blue, white, false, true, red, white, false},
        {"equal colours", grey, grey, false, false, black, white, false},
        {"equal colours and hot", grey, grey, false, true, red, white, false},
        {"selected", blue, white, true, false, white, navy, true},
        {"selected and hot", grey, grey, true, true, white, navy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const D::LabelColors got = D::labelColors(c.fore, c.back, c.selected, c.hot);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.back, c.box);
        EXPECT_EQ(got.bold, c.bold);
    }
}

TEST(CtrlTreeView, DrawsSelectedNodeBoldWhiteOnNavyAndHotNodeRed)
{
    Tree t;
    // The three roots share the roles: b is selected, c lies under the mouse, and a stays plain
    // for comparison.
    t.b->setSelected(true);
    t.moveMouseTo(t.rowRect(t.c).center());
    EXPECT_EQ(t.ctl->delegate().hotNode(), t.c);
    const QImage img = t.render();

    // Read after render(), because painting the selected node is what sets the box.
    const QRect box = t.ctl->delegate().labelRect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(t.rowRect(t.b).contains(box.center()));
    // The box is navy with white text, and exactly the bold text's extent plus 2.
    const int navy = countPixels(img, box, isNavy);
    const int white = countPixels(img, box, isWhite);
    // Navy on more than half of the area shows a filled box and not just an outline; the white
    // pixels are the letters.
    EXPECT_GT(navy, box.width() * box.height() / 2);
    EXPECT_GT(white, 10);
    QFont bold = t.ctl->treeView()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold, t.viewport());
    // The measuring rectangle is far larger than the label, so it does not limit the width. The 2
    // is one pixel of box on either side.
    EXPECT_EQ(box.width(), fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, t.b->Text()).width() + 2);
    EXPECT_EQ(box.height(), fm.height() + 2);
    // QRect's right and bottom are the last pixels inside, so this corner shows that the fill
    // reaches the edge of the recorded box.
    EXPECT_EQ(img.pixel(box.right(), box.bottom()), qRgb(0, 0, 128));

    EXPECT_GT(countPixels(img, t.rowRect(t.c), isRed), 10);
    EXPECT_EQ(countPixels(img, t.rowRect(t.a), isRed), 0);
    EXPECT_EQ(countPixels(img, t.rowRect(t.a), isNavy), 0);

    // Away from the nodes nothing is hot any more.
    t.moveMouseTo(QPoint(5, t.viewport()->height() - 3));
    // Needs a new image, since the earlier one was taken while c was hot.
    EXPECT_EQ(countPixels(t.render(), t.rowRect(t.c), isRed), 0);
}

TEST(CtrlTreeView, TreeLinesStyleDrawsLinesBesideTheNodes)
{
    // Two children of an open node: the lines run through the branch area
    // left of their labels, the plus/minus style leaves a leaf's area empty.
    Tree t;
    // With a second child, the test covers both a child that has a sibling below it and the last
    // one.
    t.ctl->Nodes().Add(t.a, TreeRelationship::Child, QStringLiteral("a2"), QStringLiteral("Kind 2"));
    t.a->setExpanded(true);
    const QTreeView* view = t.ctl->treeView();
    const QModelIndex parent = view->model()->index(t.a->row(), 0);
    // The strip from the viewport's left edge up to the child's item, as high as its row. The
    // parent index is needed because child rows count from 0 under their parent.
    const auto branchArea = [&](int child) {
        const QRect r = view->visualRect(view->model()->index(child, 0, parent));
        return QRect(0, r.top(), r.left(), r.height());
    };
    // Darker than the light background by a clear margin, so faint shades do not count as a line.
    const auto isDrawn = [](QRgb p) { return qGray(p) < 200; };
    struct Case {
        int style;
        bool lines;
    };
    for (const Case c : {Case{CtrlTreeView::tvwTreelinesPlusMinusPictureText, true}, Case{CtrlTreeView::tvwPlusMinusText | 1, false}}) {
        SCOPED_TRACE(c.style);
        t.ctl->setStyle(c.style);
        const QImage img = t.render();
        for (int child : {0, 1}) {
            SCOPED_TRACE(child);
            const QRect area = branchArea(child);
            ASSERT_FALSE(area.isEmpty());
            const int drawn = countPixels(img, area, isDrawn);
            // A dotted vertical line sets about every second pixel, so a third of the height is a
            // bound it passes: a row of 18 needs more than 6 dark pixels. The other style must
            // leave the strip untouched.
            if (c.lines)
                EXPECT_GT(drawn, area.height() / 3);
            else
                EXPECT_EQ(drawn, 0);
        }
    }
}

// Takes the control's own editor through a whole edit: open on the selected node, type Greek text
// at the end, and store it with Return.
TEST(CtrlTreeView, KeepsAGreekLabelEditAfterEnter)
{
    Tree t;
    t.c->setSelected(true);
    t.ctl->StartLabelEdit();
    ASSERT_TRUE(t.ctl->isEditing());
    QLineEdit* ed = t.ctl->labelEditor();
    EXPECT_EQ(ed->text(), QStringLiteral("Gamma"));
    // "Gamma" has five characters, so the caret stands behind the last one and typed text is
    // appended.
    EXPECT_EQ(ed->cursorPosition(), 5);
    EXPECT_TRUE(ed->hasFocus());
    // The editor covers the label box and reaches the right edge.
    const QRect frame = ed->parentWidget()->geometry();
    // QRect's right edge is the last column inside, so it equals the width less 1.
    EXPECT_EQ(frame.right(), t.ctl->width() - 1);

    QTest::keyClick(ed, Qt::Key_Right);  // at the end: stays in the editor
    EXPECT_TRUE(ed->hasFocus());
    typeText(ed, QStringLiteral(" Ωμέγα"));
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_FALSE(t.ctl->isEditing());
    EXPECT_EQ(t.c->Text(), QStringLiteral("Gamma Ωμέγα"));
}

TEST(CtrlTreeView, LeavingTheEditorKeepsTheText)
{
    Tree t;
    // The editor opens for the selected node, so the selection has to come first.
    t.a->setSelected(true);
    t.ctl->StartLabelEdit();
    QLineEdit* ed = t.ctl->labelEditor();
    ed->setCursorPosition(0);
    QTest::keyClick(ed, Qt::Key_Left);  // at the start: stays
    EXPECT_TRUE(ed->hasFocus());
    QTest::keyClick(ed, Qt::Key_Escape);  // no cancelling
    // Typed after Escape, so it reaches the node only if the editor is still open. The caret is at
    // 0, which puts it before "Alpha".
    typeText(ed, QStringLiteral("中"));
    t.ctl->treeView()->setFocus();  // focus leaves the editor
    EXPECT_FALSE(t.ctl->isEditing());
    EXPECT_EQ(t.a->Text(), QStringLiteral("中Alpha"));
}

// Covers both reasons for refusing: no node is selected, or the selected one has not been painted
// and there is no label box to lay the editor on.
TEST(CtrlTreeView, StartLabelEditNeedsASelectedPaintedNode)
{
    Tree t;
    t.ctl->Nodes().select(nullptr);
    t.ctl->StartLabelEdit();
    EXPECT_FALSE(t.ctl->isEditing());

    // This control is not shown, so its selected node has no painted label.
    CtrlTreeView hidden;
    hidden.setSubclass(true);
    hidden.Nodes().Add(QStringLiteral("x"), QStringLiteral("X"))->setSelected(true);
    hidden.StartLabelEdit();
    EXPECT_FALSE(hidden.isEditing());
}

// Checks both directions between nodes and view, then hit testing, and at the end the removal of a
// node under edit.
TEST(CtrlTreeView, FollowsTheNodeCollection)
{
    Tree t;
    // Ensure-visible expands the parent in the view.
    TreeNode* kid = t.ctl->Node(QStringLiteral("a1"));
    kid->EnsureVisible();
    EXPECT_TRUE(t.ctl->treeView()->isExpanded(t.ctl->treeView()->model()->index(0, 0)));
    // Selection in the view reaches the nodes and back.
    t.ctl->treeView()->setCurrentIndex(t.ctl->treeView()->model()->index(1, 0));
    // Root row 1 is b, the second node added.
    EXPECT_EQ(t.ctl->SelectedItem(), t.b);
    t.c->setSelected(true);
    EXPECT_EQ(t.ctl->treeView()->currentIndex().row(), 2);
    // Hit test in twips of the control.
    const QRect r = t.rowRect(t.c);
    // The row rectangle is in viewport pixels, while HitTest counts from the control's own corner.
    const QPoint p = t.viewport()->mapTo(t.ctl.get(), r.center());
    // An inch has 1440 twips, so at 96 dots per inch one pixel is 15 twips.
    const double tw = 1440.0 / t.ctl->logicalDpiX();
    EXPECT_EQ(t.ctl->HitTest(p.x() * tw, p.y() * (1440.0 / t.ctl->logicalDpiY())), t.c);
    EXPECT_EQ(t.ctl->HitTest(5 * tw, (t.ctl->height() - 3) * tw), nullptr);
    // Removing the edited node while editing loses nothing else.
    t.ctl->StartLabelEdit();
    ASSERT_TRUE(t.ctl->isEditing());
    // The editor is still open while its node goes, so EndLabelEdit has to cope with a node that
    // no longer exists.
    t.ctl->Nodes().Remove(t.c);
    t.ctl->EndLabelEdit();
    // Four nodes at the start, the child included, less the removed one.
    EXPECT_EQ(t.ctl->Nodes().Count(), 3);
}

TEST(CtrlTreeView, GivesTheLibraryTheUsersLanguageOnCreation)
{
    resetLibraryState();
    const int32_t user = zarp::common::userLanguageId();
    auto& table = zarp::platform::ownStringTable();
    // The second start value must differ from the user's language, or the check would pass without
    // the control setting it. A user with 1031 therefore starts from 1036.
    for (const int32_t before : {0, user == 1031 ? 1036 : 1031}) {
        SCOPED_TRACE(before);
        table.LangNr = before;  // a language a host chose, or none yet
        { CtrlTreeView tree; }
        // The control is already destroyed here; the language it set has to remain.
        EXPECT_EQ(table.LangNr, user);
    }
    resetLibraryState();
}

// Without Unicode drawing the view edits the label itself: Return keeps the
// typed text, Escape leaves the label as it was.
TEST(CtrlTreeView, TheViewsOwnEditorWritesTheNode)
{
    const struct {
        Qt::Key key;
        const char* label;
    } cases[] = {{Qt::Key_Return, "Gamma 7"}, {Qt::Key_Escape, "Gamma"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        // A new tree for each key, since the Return case changes the label.
        Tree t;
        t.ctl->setSubclass(false);
        t.c->setSelected(true);
        t.ctl->StartLabelEdit();
        // With Unicode drawing off, the editor is a line edit that the view creates below itself,
        // so it is looked up there and not through labelEditor().
        auto* ed = t.ctl->treeView()->findChild<QLineEdit*>();
        ASSERT_NE(ed, nullptr);
        ed->setFocus();
        QApplication::processEvents();
        ed->setText(QStringLiteral("Gamma 7"));
        QTest::keyClick(ed, k.key);
        // Qt's delegate stores the text after Return through a queued call, so pending events have
        // to run before the node is read.
        QApplication::processEvents();
        EXPECT_EQ(t.c->Text(), QString::fromLatin1(k.label));
    }
}
