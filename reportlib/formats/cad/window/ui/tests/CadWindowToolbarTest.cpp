// The drawing window's toolbar on screen with the real viewer library on a
// DXF drawing: the buttons in their order, reading all characteristics with
// the hourglass, printing the balloons to a PDF, the layer drop-down and
// deleting every balloon.
#include "reportlib/formats/cad/window/ui/tests/CadWindowOnScreen.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/foundation/ui/CtrlTreeView.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace zarp::cadimport::toolbarscreentest {

using com::MemberKind;
using platform::ResourceModule::ResText;
using vb::Variant;

const QString kDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

// Runs an external tool to its end and returns its standard output decoded as UTF-8. The exit code
// is written only when the caller passes a pointer, and standard error is not part of the result.
QString run(const QString& tool, const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.start(tool, args);
    // Blocks for at most 30 seconds. The wait also collects the process's output, which the read
    // below depends on because no event loop runs here.
    p.waitForFinished(30000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test starts with the same drawing open in a window of fixed size, so toolbar and tree are
// laid out alike. The helpers address buttons by the object name of their action.
class CadToolbarOnScreen : public test::CadWindowOnScreen {
protected:
    void SetUp() override
    {
        CadWindowOnScreen::SetUp();
        open(kDrawing, QSize(1100, 700));
    }

    QAction* action(const char* key) { return window->findChild<QAction*>(QString::fromLatin1(key)); }
    // Clicks the real button widget instead of triggering the action, so a disabled button stays
    // without effect. A failed assertion here leaves this helper only; the calling test runs on.
    void click(const char* key)
    {
        QAction* a = action(key);
        ASSERT_NE(a, nullptr) << key;
        QWidget* button = window->toolBar()->widgetForAction(a);
        ASSERT_NE(button, nullptr) << key;
        // The click lands 4 pixels in from the left edge at half height, not in the centre of the
        // button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    int characteristicNodes()
    {
        int n = 0;
        auto& nodes = window->treeView()->Nodes();
        // Nodes are counted from 1 and the first is the root, so the search starts at 2. With the
        // root alone the loop does not run and the result is 0.
        for (int i = 2; i <= nodes.Count(); ++i)
            n += frmCAD::isCharacteristicNode(nodes.Item(i)) ? 1 : 0;
        return n;
    }
    /// The words of the printed page: print through the toolbar to a PDF
    /// that qpdf accepts.
    QStringList printedWords(const QString& name)
    {
        const QString pdf = path(name);
        {
            // The answers for the printer choice and the save name must be in place before the
            // click that asks for them. The prompter's scope ends before the PDF is examined.
            testing::TestPrompter prompter;
            prompter.answerPrinter(QStringLiteral("pdf-File")).answerSave(pdf);
            click("print");
        }
        int code = -1;
        const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
        // A failed check is recorded with qpdf's output as its message, but the words are still
        // extracted and returned.
        EXPECT_EQ(code, 0) << check.toStdString();
        // The final "-" sends the text to standard output, where run picks it up. Splitting at
        // white space gives whole words, so counting "1" later does not also count "12".
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

};

TEST_F(CadToolbarOnScreen, ButtonsStandInTheirOrderWithTipsAndKinds)
{
    struct Entry {
        const char* key;  // nullptr: a separator
        int tip;
        bool check;
    } expected[] = {
        {"read_all", 2345, false},   {"delete", 2346, false}, {"newnum", 2347, false},    {"read_select", 2425, true},
        {"print", 2348, false},      {nullptr, 0, false},     {"mdelete", 2349, false},   {"mrestore", 2350, false},
        {"move", 2351, true},        {"rotate_mit", 2352, true}, {"rotate_ohne", 2353, true}, {nullptr, 0, false},
        {"layer", 2424, false},      {nullptr, 0, false},     {"fit", 2354, false},       {"zoom_plus", 2355, false},
        {"zoom_minus", 2356, false},
    };
    const QList<QAction*> actions = window->toolBar()->actions();
    // The toolbar may hold further actions after the expected ones; just the leading entries are
    // compared, position by position.
    ASSERT_GE(actions.size(), int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Entry& e = expected[i];
        SCOPED_TRACE(i);
        QAction* a = actions[qsizetype(i)];
        // For a separator the tip and check fields of the table are placeholders and are not
        // compared.
        if (!e.key) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->objectName(), QString::fromLatin1(e.key));
        EXPECT_EQ(a->toolTip(), ResText(e.tip));
        EXPECT_EQ(a->isCheckable(), e.check);
        EXPECT_FALSE(a->icon().isNull());
    }
    QMenu* layers = action("layer")->menu();
    ASSERT_NE(layers, nullptr);
    QStringList entries;
    for (QAction* a : layers->actions())
        entries << a->objectName() + u'=' + a->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("layer1=") + ResText(2426), QStringLiteral("layer2=") + ResText(2427), QStringLiteral("layer3=") + ResText(2428)}));
    // Nothing selected yet: the balloon's own buttons are greyed (in their
    // place), nothing is deleted.
    EXPECT_FALSE(action("mdelete")->isEnabled());
    EXPECT_FALSE(action("mrestore")->isEnabled());
    EXPECT_FALSE(action("newnum")->isEnabled());
}

TEST_F(CadToolbarOnScreen, ReadAllStampsEveryRecordUnderTheHourglassAndPrintsTheBalloons)
{
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "qpdf and pdftotext are needed";
    // The drawing may contain the same numbers as text of its own, so this baseline has to be
    // printed before any balloon is stamped.
    const QStringList before = printedWords(QStringLiteral("before.pdf"));

    QList<int> cursors;
    // Notes the override cursor at the moment of each busyChanged signal, with -1 standing for no
    // override cursor.
    QObject::connect(engine.get(), &frmCAD::busyChanged, [&cursors](bool) {
        const QCursor* c = QApplication::overrideCursor();
        cursors << (c ? int(c->shape()) : -1);
    });
    click("read_all");
    // Exactly two signals are expected: at the first the wait cursor is already set, at the second
    // it is already gone.
    EXPECT_EQ(cursors, (QList<int>{int(Qt::WaitCursor), -1}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const int n = characteristicNodes();
    ASSERT_GT(n, 0);
    EXPECT_EQ(window->countLabel()->text(), QString::number(n));
    EXPECT_EQ(window->treeView()->SelectedItem(), window->treeView()->Nodes().Item(1));

    // Every balloon number is printed once more than the drawing has it.
    const QStringList after = printedWords(QStringLiteral("after.pdf"));
    for (int i = 1; i <= n; ++i) {
        const QString number = QString::number(i);
        // If the drawing prints "2" three times by itself, the stamped page must have it four
        // times.
        EXPECT_EQ(after.count(number), before.count(number) + 1) << i;
    }
}

TEST_F(CadToolbarOnScreen, ChosenLayerIsActiveAndItsEntryDisabled)
{
    // Turns a layer number into the library's layer ID, since ActiveLayer is compared by ID and
    // not by number.
    auto layerId = [&](int n) { return engine->spicerDoc()->invoke(u"layerID", MemberKind::PropertyGet, {Variant(int32_t(1)), Variant(int32_t(n))}).toLong(); };
    action("layer2")->trigger();
    EXPECT_EQ(engine->spicerMarkup()->invoke(u"ActiveLayer", MemberKind::PropertyGet).toLong(), layerId(2));
    EXPECT_TRUE(action("layer1")->isEnabled());
    EXPECT_FALSE(action("layer2")->isEnabled());
    EXPECT_TRUE(action("layer3")->isEnabled());
    // Switching again shows that the entry disabled before is released when another layer is
    // chosen.
    action("layer3")->trigger();
    EXPECT_EQ(engine->spicerMarkup()->invoke(u"ActiveLayer", MemberKind::PropertyGet).toLong(), layerId(3));
    EXPECT_TRUE(action("layer2")->isEnabled());
    EXPECT_FALSE(action("layer3")->isEnabled());
}

TEST_F(CadToolbarOnScreen, CheckButtonsShowWhatTheWindowDid)
{
    // Shift without a characteristic does nothing, so the button springs back.
    click("move");
    EXPECT_FALSE(action("move")->isChecked());
    click("read_select");
    EXPECT_TRUE(action("read_select")->isChecked());
    // The engine's flag has to follow the button both ways: set by the first click, cleared by the
    // second.
    EXPECT_TRUE(engine->m_bBereichLesen);
    click("read_select");
    EXPECT_FALSE(engine->m_bBereichLesen);

    click("read_all");
    auto& nodes = window->treeView()->Nodes();
    ASSERT_GT(nodes.Count(), 1);
    // With a characteristic selected, the same click on "move" that had no effect above now holds.
    nodes.Item(2)->setSelected(true);
    click("move");
    EXPECT_TRUE(action("move")->isChecked());
    click("rotate_mit");
    EXPECT_TRUE(action("rotate_mit")->isChecked());
    // Starting a rotation ends the move, so the two buttons are not checked together.
    EXPECT_FALSE(action("move")->isChecked());
}

TEST_F(CadToolbarOnScreen, DeleteAllLeavesTheRootAndZeroBalloons)
{
    click("read_all");
    // Without this guard an empty tree would pass the checks below with nothing deleted.
    ASSERT_GT(characteristicNodes(), 0);
    testing::TestPrompter prompter;
    // The Yes must be queued before the click, because the question is asked while the click is
    // handled.
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Wollen Sie alle gestempelten Merkmale löschen?"));
    click("delete");
    EXPECT_EQ(window->treeView()->Nodes().Count(), 1);
    EXPECT_EQ(window->countLabel()->text(), u"0");
    EXPECT_FALSE(action("newnum")->isEnabled());
}

TEST_F(CadToolbarOnScreen, BalloonMenuOfALiveCharacteristicEnablesRemovingDeletedOnes)
{
    click("read_all");
    auto& nodes = window->treeView()->Nodes();
    ASSERT_GT(nodes.Count(), 1);
    // Reading alone leaves the button disabled, so the change checked below comes from selecting
    // the node and the right click.
    ASSERT_FALSE(action("newnum")->isEnabled());
    nodes.Item(2)->setSelected(true);
    QWidget* tree = window->treeView()->treeView()->viewport();
    QTest::mouseClick(tree, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(action("newnum")->isEnabled());
    window->balloonMenu()->hide();
}

TEST_F(CadToolbarOnScreen, ButtonsKeepTheirPlaceWhenACharacteristicIsClicked)
{
    click("read_all");
    auto& nodes = window->treeView()->Nodes();
    ASSERT_GT(nodes.Count(), 1);
    QToolBar* bar = window->toolBar();
    // A hidden button counts as an empty rectangle, so the list changes when a button moves,
    // vanishes or appears. Actions without a widget are left out.
    const auto places = [&] {
        QList<QRect> out;
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a))
                out << (w->isVisible() ? w->geometry() : QRect());
        return out;
    };
    const QList<QRect> before = places();
    // Taken before the selection, because the second click must aim at the old position.
    const QRect fit = bar->widgetForAction(action("fit"))->geometry();

    // The user clicks the first characteristic in the tree: its balloon's
    // delete key comes alive where it stood.
    QTreeView* tree = window->treeView()->treeView();
    const QModelIndex root = tree->model()->index(0, 0);
    // A row under a collapsed parent has an empty visual rectangle, so the root is expanded before
    // the row is measured.
    tree->expand(root);
    const QRect row = tree->visualRect(tree->model()->index(0, 0, root));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(window->treeView()->SelectedItem(), nodes.Item(2));
    EXPECT_TRUE(action("mdelete")->isEnabled());
    EXPECT_FALSE(action("mrestore")->isEnabled());
    EXPECT_EQ(places(), before);

    // A second click where "fit" stood fits the view; nothing zooms in.
    int fits = 0, zooms = 0;
    // Connected after the first click, so the counters see the second one alone.
    QObject::connect(action("fit"), &QAction::triggered, [&] { ++fits; });
    QObject::connect(action("zoom_plus"), &QAction::triggered, [&] { ++zooms; });
    // Looks up whichever widget lies at the old centre now. Had the buttons shifted, the click
    // would reach a neighbour and the counters would show it.
    QWidget* under = bar->childAt(fit.center());
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(bar, fit.center()));
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(zooms, 0);
}

}  // namespace zarp::cadimport::toolbarscreentest
