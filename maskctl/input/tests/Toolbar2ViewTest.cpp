// The toolbar view under QTest: it shows the model and reports clicks.
#include "InputTestFixture.h"

#include "maskctl/input/Toolbar2View.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "maskctl/mask/MaskLibraryState.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

using namespace zarp;
using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {
class Toolbar2ViewTest : public InputFixture {};
}  // namespace

TEST_F(Toolbar2ViewTest, ShowsTheModeAndPassesClicks)
{
    Toolbar2View view(input());
    input().setToolmode(4);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Every shown button of mode 4 has a picture of its own or its key as text.
    for (int pos = 1; pos <= 36; ++pos) {
        const ToolButton& b = button(pos);
        if (b.style == ToolStyle::Separator || !b.visible)
            continue;
        QToolButton* w = view.buttonWidget(pos);
        ASSERT_NE(w, nullptr) << pos;
        EXPECT_TRUE(w->isVisible()) << pos;
        EXPECT_FALSE(w->icon().isNull()) << pos;
        // Without a language from the host the designed text numbers show
        // as texts (the library's default language), never as numbers.
        bool number = false;
        const int textNumber = b.toolTip.toInt(&number);
        EXPECT_EQ(w->toolTip(), number ? platform::ResourceModule::ResText(textNumber) : b.toolTip) << pos;
        w->toolTip().toInt(&number);
        EXPECT_FALSE(number) << pos << ' ' << w->toolTip().toStdString();
    }
    EXPECT_EQ(view.buttonWidget(6)->toolTip(), QStringLiteral("Edit Screen Contents."));
    EXPECT_FALSE(view.buttonWidget(12)->isVisible());

    QTest::mouseClick(view.buttonWidget(23), Qt::LeftButton);
    EXPECT_TRUE(events.contains(QStringLiteral("PrintData")));

    // A disabled button reports nothing; the model's state reaches the view.
    events.clear();
    input().setToolEnable(QStringLiteral("Print"), false);
    EXPECT_FALSE(view.buttonWidget(23)->isEnabled());
    QTest::mouseClick(view.buttonWidget(23), Qt::LeftButton);
    EXPECT_TRUE(events.isEmpty());

    // The SECURITY button shows its pressed state and picture.
    QTest::mouseClick(view.buttonWidget(20), Qt::LeftButton);
    EXPECT_TRUE(view.buttonWidget(20)->isChecked());
    EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand 35")});

    // Entries of the edit drop-down go to the dispatcher.
    events.clear();
    ASSERT_EQ(button(6).style, ToolStyle::DropDown);
    QMenu* edit = view.entryMenu(6);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->actions().size(), 4);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Clear screen contents"));
    edit->actions().at(0)->trigger();
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 30")));

    input().setToolbar(false);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(Toolbar2ViewTest, EveryPictureOfTheButtonsIsDrawn)
{
    for (const ToolButton& b : input().toolbar()) {
        if (b.image > 0) {
            EXPECT_FALSE(Toolbar2View::picture(b.image).isNull()) << b.key.toStdString();
        }
    }
    EXPECT_FALSE(Toolbar2View::picture(23).isNull());
    EXPECT_TRUE(Toolbar2View::picture(99).isNull());
}

TEST_F(Toolbar2ViewTest, ARefreshThatChangesNothingTouchesNoButtonButALanguageDoes)
{
    Toolbar2View view(input());
    input().setToolmode(4);
    int changes = 0;
    QSet<QAction*> changed;
    for (QAction* a : view.actions())
        QObject::connect(a, &QAction::changed, &view, [&changes, &changed, a] {
            ++changes;
            changed.insert(a);
        });
    // A load sets the same mode again and again.
    input().setToolmode(4);
    input().setToolEnable(QStringLiteral("Print"), true);
    EXPECT_EQ(changes, 0);
    // One button changed: the others are left as they are.
    input().setToolEnable(QStringLiteral("Print"), false);
    EXPECT_EQ(changed, QSet<QAction*>{view.actions().at(22)});
    EXPECT_FALSE(view.buttonWidget(23)->isEnabled());
    input().setToolEnable(QStringLiteral("Print"), true);
    changes = 0;

    // A tool tip that is a text number shows in the library's language:
    // another language shows anew though the buttons stay as they are.
    input().toolbar().at(5).toolTip = QStringLiteral("1198");
    input().setToolEnable(QStringLiteral("Print"), true);
    const QString before = view.actions().at(5)->toolTip();
    int32_t& language = g_nSprache();
    const int32_t was = language;
    language = was == 1031 ? 1033 : 1031;
    input().setToolEnable(QStringLiteral("Print"), true);
    EXPECT_NE(view.actions().at(5)->toolTip(), before);
    language = was;
    input().setToolEnable(QStringLiteral("Print"), true);
    EXPECT_EQ(view.actions().at(5)->toolTip(), before);
}

TEST_F(Toolbar2ViewTest, ADropDownShowsItsEntriesAsANewViewAfterEveryChange)
{
    struct Case {
        const char* name;
        std::function<void(ToolButton&)> change;
    };
    const std::vector<Case> cases{
        {"entry disabled", [](ToolButton& b) { b.entries.at(1).enabled = false; }},
        {"entries disabled and one hidden",
         [](ToolButton& b) {
             for (ToolEntry& e : b.entries)
                 e.enabled = false;
             b.entries.at(2).visible = false;
         }},
        {"entry text", [](ToolButton& b) { b.entries.at(0).text = QStringLiteral("Another text"); }},
        {"entry added",
         [](ToolButton& b) {
             ToolEntry added;
             added.key = QStringLiteral("Neu");
             added.text = QStringLiteral("New entry");
             b.entries.push_back(added);
         }},
        {"entry removed", [](ToolButton& b) { b.entries.pop_back(); }},
        {"button disabled with its entries",
         [](ToolButton& b) {
             b.enabled = false;
             b.entries.at(3).enabled = false;
         }},
    };
    const auto entriesOf = [](const Toolbar2View& view) {
        QStringList out;
        for (QAction* a : view.entryMenu(6)->actions())
            out << a->text() + (a->isVisible() ? u'+' : u'-') + (a->isEnabled() ? u'+' : u'-');
        return out.join(u'|').toStdString();
    };
    Toolbar2View view(input());
    input().setToolmode(4);
    ASSERT_EQ(button(6).style, ToolStyle::DropDown);
    const std::vector<ToolButton> designed = input().toolbar();
    for (const Case& c : cases) {
        // Each change goes on what the one before left, and back again.
        for (bool back : {false, true}) {
            if (back)
                input().toolbar().at(5) = designed.at(5);
            else
                c.change(input().toolbar().at(5));
            view.refresh();
            Toolbar2View fresh(input());
            EXPECT_EQ(entriesOf(view), entriesOf(fresh)) << c.name << (back ? " (back)" : "");
            EXPECT_EQ(view.actions().at(5)->isEnabled(), fresh.actions().at(5)->isEnabled()) << c.name;
        }
    }
    // The kept entries still report their own positions.
    input().toolbar().at(5).entries.at(0).enabled = false;
    view.refresh();
    input().toolbar().at(5).entries.at(0).enabled = true;
    view.refresh();
    events.clear();
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Clear screen contents"));
    view.entryMenu(6)->actions().at(0)->trigger();
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 30")));
}
