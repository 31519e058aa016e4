// The notification tasks of the defect history control as a host uses
// them: the control made by ProgID from the built library, put in task mode,
// given tasks with AddData and the task view with AddTreeData; the user
// works in the series tree, its menu and the task editor's widgets, and the
// host receives the tasks with SendData on Save.
#include "FehlhistHost.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <optional>

using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// A named namespace: the test files are compiled as one unit.
namespace fehlhist_task_tests {

/// A settings list of 72 positions, empty but for the given ones.
QString settingsList(const std::map<int, QString>& values)
{
    // The join gives 71 separators whatever is passed, so a position is found by counting "#". For
    // {{7, "Alpha"}} that is seven "#", "Alpha", then 64 more "#".
    QStringList pos;
    // Only keys 0 to 71 are looked up; a value under another key is dropped without notice.
    for (int i = 0; i < 72; ++i)
        pos << (values.count(i) ? values.at(i) : QString());
    return pos.join(u'#');
}

/// Item i of a "^" record.
QString itemOf(const QString& record, int i) { return record.split(u'^').value(i); }

/// A defect history in task mode, made by ProgID and shown in a window; the
/// task view has a root, one module "Quality" (key Q) and one report type
/// "Initial sample" (key EMPB) under it.
class TasksByProgId : public maskctl_testenv::FehlhistHost {
protected:
    /// A new control in task mode in the window.
    void makeControl() override
    {
        // A fatal failure in the base only returns from the base. The macro makes this method
        // return as well, so the property is not set on a control that was never made.
        ASSERT_NO_FATAL_FAILURE(FehlhistHost::makeControl());
        let(u"PpMode", Variant(int16_t(8)));
    }
    void treeData(const QString& s, const QString& picture, int kind) { call(u"AddTreeData", {Variant(s), Variant(picture), Variant(int16_t(kind))}); }

    /// The tasks, the tree and Work, as a host sends them.
    void build(const QStringList& tasks)
    {
        // Work is called last, once both the task records and the tree nodes are in. A task record
        // holds number, name and report type key, separated by "^".
        for (const QString& t : tasks)
            call(u"AddData", {Variant(t)});
        // The records below the root hold caption, own key and parent key, and the last argument
        // is 0 for the root, 1 for a module, 2 for a report type and 3 for a task. The module
        // names X0 as its parent and appears under the root. The report type's key EMPB is what
        // the tasks' third item refers to.
        treeData(QStringLiteral("0^Tasks^"), QString(), 0);
        treeData(QStringLiteral("Quality^Q^X0^"), QStringLiteral("G"), 1);
        treeData(QStringLiteral("Initial sample^EMPB^Q^"), QStringLiteral("R"), 2);
        call(u"Work");
        tree()->expandAll();
        QApplication::processEvents();
        // The tests count only the events that follow the loading; the cancel test compares the
        // complete list.
        events.clear();
    }
    /// A click on a node of the fully opened tree.
    void click(const QString& text)
    {
        // Tests add nodes after build, by a menu command or by AddTreeData. A node in a collapsed
        // branch has no rectangle to click, so the tree is opened again before each click.
        tree()->expandAll();
        FehlhistHost::click(text);
    }
    QMenu* menu() const { return surface->findChild<QMenu*>(QStringLiteral("mnuTree")); }
    /// A right click on the tree; the menu, when it opens, is left open.
    void rightClick()
    {
        // Only the context menu event is sent, without a mouse press, so this helper does not
        // touch the selection. The point need not lie on the wanted node, because the commands
        // work on the node selected before.
        QWidget* vp = tree()->viewport();
        const QPoint at(5, 5);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
        QApplication::sendEvent(vp, &e);
        QApplication::processEvents();
    }
    /// Right click and pick a menu entry.
    void command(const char* entry)
    {
        rightClick();
        // A failed assertion in this helper leaves the helper only; the calling test goes on with
        // its next statement.
        ASSERT_TRUE(menu()->isVisible()) << entry;
        QAction* a = menu()->findChild<QAction*>(QString::fromLatin1(entry));
        // Triggering a disabled action does nothing and reports nothing, so the enabled state is
        // checked first.
        ASSERT_TRUE(a && a->isEnabled()) << entry;
        // Triggering an action from code does not close the menu as a real pick does. Left open,
        // it would let the visibility check of the next command pass without a new menu having
        // opened.
        menu()->close();
        a->trigger();
        QApplication::processEvents();
    }
    // The index is also the position in the settings list: box 7 shows position 7, the task's
    // name. The other widgets are offset: comFormat(0) belongs to position 20, chkKanal(0) to 40,
    // comZyklus to 60 and chkAktiv to 61.
    QLineEdit* text(int i) const { return surface->findChild<QLineEdit*>(QStringLiteral("txtVar(%1)").arg(i)); }
    QCheckBox* check(const QString& name) const { return surface->findChild<QCheckBox*>(name); }
    QComboBox* combo(const QString& name) const { return surface->findChild<QComboBox*>(name); }
    // Its enabled state is how the tests tell whether a task is bound to the editor.
    QWidget* editor() const { return surface->findChild<QWidget*>(QStringLiteral("frmAufgabeInhalt")); }
    /// Save pressed; the records the host received.
    QStringList save()
    {
        // Earlier events are dropped, so the returned list belongs to this Save alone. Any event
        // other than SendData during the Save fails the test.
        events.clear();
        QAction* ok = surface->findChild<QAction*>(QStringLiteral("_MSKOK"));
        ok->trigger();
        QApplication::processEvents();
        QStringList out;
        for (const QString& e : events) {
            EXPECT_TRUE(e.startsWith(QLatin1String("SendData"))) << e.toStdString();
            // "SendData" and the blank after it take nine characters; the rest is the record. A
            // deleted task arrives as "SendData " and so gives an empty string, which keeps its
            // place in the list.
            out << e.mid(9);
        }
        return out;
    }
};

TEST_F(TasksByProgId, TheTaskViewShowsModulesReportTypesAndTasksWithItsCaptions)
{
    // The number 7 shows that a task numbered below 100000 gets its node like the others.
    build({"100000^Alpha^EMPB^", "7^Host task^EMPB^", "100001^Stray^NONE^"});
    // A task whose report type has no node gets none.
    EXPECT_EQ(outline(), (QStringList{"Tasks", "  Quality", "    Initial sample", "      Alpha", "      Host task"}));
    EXPECT_EQ(surface->findChild<QLabel*>(QStringLiteral("lblEreig"))->text(), QStringLiteral("Report types and tasks  "));
    EXPECT_EQ(surface->findChild<QLabel*>(QStringLiteral("lblDetailAuf"))->text(), QStringLiteral("Task details  "));
    QStringList keys;
    // The visible keys are collected in the order of this list, so one comparison proves that the
    // last two are shown and the nine before them are hidden.
    for (const char* k : {"Open", "NEWMASS", "ERAMASS", "Back", "Forward", "Delete", "Print", "Doku", "Insert", "_MSKOK", "_MSKNIO"})
        if (surface->findChild<QAction*>(QString::fromLatin1(k))->isVisible())
            keys << QString::fromLatin1(k);
    EXPECT_EQ(keys, (QStringList{"_MSKOK", "_MSKNIO"}));
    // No task is shown before the user picks one.
    EXPECT_TRUE(surface->findChild<QWidget*>(QStringLiteral("frmAufgabe"))->isVisible());
    EXPECT_FALSE(editor()->isEnabled());
    const QStringList cycles{"Once, on a date", "Daily", "Weekly", "Every two weeks", "Yearly"};
    QStringList entries;
    for (int i = 0; i < combo(QStringLiteral("comZyklus"))->count(); ++i)
        entries << combo(QStringLiteral("comZyklus"))->itemText(i);
    EXPECT_EQ(entries, cycles);
    // Entries count from 0: index 2 is March and index 6 is Sunday, so no blank entry leads either
    // list and the week begins with Monday.
    EXPECT_EQ(combo(QStringLiteral("comMonat(0)"))->itemText(2), QStringLiteral("March"));
    EXPECT_EQ(combo(QStringLiteral("comWoche(1)"))->itemText(6), QStringLiteral("Sunday"));
    // The lists speak the session's language; the task details' captions
    // are the same German words in every language.
    QStringList captions;
    // The search also finds hidden widgets, so the captions in the cycle frames that are not shown
    // at the moment are covered too.
    for (const QLabel* l : editor()->findChildren<QLabel*>())
        captions << l->text();
    for (const QAbstractButton* b : editor()->findChildren<QAbstractButton*>())
        captions << b->text();
    for (const char* german : {"Reporttyp", "Bezeichnung", "Suchbedinungen", "Zyklus", "Datum", "Uhrzeit", "Wochentag", "Monat", "Infos",
                               "Text als E-Mail Betreff nutzen", "Gerät", "Adresse ( Bezeichnung / Telefonnummer,....)", "Format",
                               "Internet", "E-Mail", "Intranet", "SMS", "PDA", "Drucker", "Datei", "gültig von", "gültig bis", "Aktiv"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(german))) << german;
    for (const char* english : {"Report type", "Cycle", "Weekday", "Device", "Printer", "valid from", "Active", "Use the text as e-mail subject"})
        EXPECT_FALSE(captions.contains(QString::fromLatin1(english))) << english;
}

TEST_F(TasksByProgId, ANewTaskTakesTheNextNumberAboveTheStoredOnes)
{
    // The expected number is one above the highest stored number, but at least 100000. With
    // 100002, 99999 and 5 stored it is 100003; with only 12 stored it is 100000. Gaps are not
    // filled: 100000 and 100004 give 100005, not 100001.
    const struct {
        const char* name;
        QStringList stored;
        int expected;
    } cases[] = {
        {"empty store", {}, 100000},
        {"highest plus one", {"100000^A^EMPB^", "100004^B^EMPB^"}, 100005},
        {"host numbers below do not lower it", {"100002^A^EMPB^", "99999^H^EMPB^", "5^I^EMPB^"}, 100003},
        {"only host numbers", {"12^H^EMPB^"}, 100000},
        {"empty and non-numeric numbers are skipped", {"^E^EMPB^", "abc^N^EMPB^", "100000^A^EMPB^"}, 100001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh control, since tasks kept from the case before would raise the
        // next number.
        makeControl();
        build(c.stored);
        click(QStringLiteral("Initial sample"));
        command("mnuNeu");
        const QString name = QStringLiteral("Initial sample(%1)").arg(c.expected);
        EXPECT_EQ(text(7)->text(), name);
        EXPECT_EQ(text(8)->text(), QStringLiteral("Initial sample"));
        EXPECT_TRUE(editor()->isEnabled());
        EXPECT_TRUE(find(name).isValid());
        const QStringList sent = save();
        // Save sends the stored tasks along with the new one, which comes last.
        ASSERT_EQ(sent.size(), c.stored.size() + 1);
        EXPECT_EQ(itemOf(sent.back(), 0), QString::number(c.expected));
    }
}

TEST_F(TasksByProgId, ANewTasksFirstStoringAppendsTheSettingsOfTheUntouchedFrame)
{
    build({"100000^Alpha^EMPB^"});
    click(QStringLiteral("Initial sample"));
    command("mnuNeu");
    // No click comes between the menu command and Save, so Save itself has to store the task shown
    // in the editor.
    const QStringList sent = save();
    ASSERT_EQ(sent.size(), 2);
    // Alpha was never shown, so it goes out as it came in, still without a settings list.
    EXPECT_EQ(sent[0], QStringLiteral("100000^Alpha^EMPB^"));
    // Even an untouched editor writes values: the first cycle entry, "0" for the active box and
    // for each of the eight channel boxes, and the two names. The remaining positions stay empty.
    std::map<int, QString> untouched{{60, "Once, on a date"}, {61, "0"}, {7, "Initial sample(100001)"}, {8, "Initial sample"}};
    for (int i = 40; i <= 47; ++i)
        untouched[i] = QStringLiteral("0");
    // Eight "^" follow EMPB, which leaves items 3 to 9 empty and puts the settings list at item
    // 10. The closing "^" makes eleven in all.
    EXPECT_EQ(sent[1], QStringLiteral("100001^Initial sample(100001)^EMPB^^^^^^^^") + settingsList(untouched) + u'^');
}

TEST_F(TasksByProgId, ARecordSurvivesShowingAndStoringOverAllPositions)
{
    std::map<int, QString> values;
    for (int i = 0; i < 18; ++i)
        values[i] = QStringLiteral("v%1").arg(i);
    // Storing writes the name box to item 1 as well as to position 7. With "v7" here, item 1 would
    // come back changed and the record would not match.
    values[7] = QStringLiteral("Alpha");
    const char* const formats[] = {"PDF", "HTML", "XML", "Text", "PDF", "HTML", "XML"};
    for (int i = 0; i < 7; ++i)
        values[20 + i] = QString::fromLatin1(formats[i]);
    // Boxes that are on and off alternate unevenly, so a shifted index would show. Channel 0 is on
    // and channel 1 off, which the row checks below rely on.
    const char* const channels = "10110101";
    for (int i = 0; i < 8; ++i)
        values[40 + i] = QString(QChar::fromLatin1(channels[i]));
    values[50] = QStringLiteral("Monday");
    values[51] = QStringLiteral("Friday");
    values[52] = QStringLiteral("Sunday");
    values[60] = QStringLiteral("Weekly");
    values[61] = QStringLiteral("1");
    values[70] = QStringLiteral("March");
    // The texts h3, h9 and h11 stand at items 3, 9 and 11, outside the number, name, report type
    // and settings. They must come through a storing unchanged.
    const QString record = QStringLiteral("100000^Alpha^EMPB^h3^^^^^^h9^") + settingsList(values) + QStringLiteral("^h11^");
    build({record});
    click(QStringLiteral("Alpha"));
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_EQ(text(2)->text(), QStringLiteral("v2"));
    EXPECT_EQ(combo(QStringLiteral("comZyklus"))->currentText(), QStringLiteral("Weekly"));
    // The frame's index is that of the cycle entry: "Weekly" is entry 2, counted from 0.
    EXPECT_TRUE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(2)"))->isVisible());
    EXPECT_FALSE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(0)"))->isVisible());
    // Each channel's row follows its check box.
    EXPECT_TRUE(check(QStringLiteral("chkKanal(0)"))->isChecked());
    EXPECT_TRUE(text(0)->isEnabled());
    EXPECT_FALSE(text(1)->isEnabled());
    EXPECT_FALSE(combo(QStringLiteral("comFormat(1)"))->isEnabled());
    EXPECT_TRUE(check(QStringLiteral("chkAktiv"))->isChecked());
    // Leaving the task stores the editor's contents into its record, so the comparison after it
    // covers both reading and writing.
    click(QStringLiteral("Quality"));
    EXPECT_EQ(save(), QStringList{record});
}

TEST_F(TasksByProgId, ACycleTextThatIsNoEntryLeavesTheShownFrame)
{
    build({QStringLiteral("100000^Alpha^EMPB^^^^^^^^") + settingsList({{60, "Daily"}}) + u'^'});
    click(QStringLiteral("Alpha"));
    QComboBox* cycle = combo(QStringLiteral("comZyklus"));
    EXPECT_TRUE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(1)"))->isVisible());
    // The selection makes the first key replace the old text. "Hourly" matches none of the five
    // entries, so the frame of "Daily", index 1, stays; "Yearly" is entry 4 and switches to that
    // frame.
    cycle->lineEdit()->selectAll();
    QTest::keyClicks(cycle->lineEdit(), QStringLiteral("Hourly"));
    EXPECT_TRUE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(1)"))->isVisible());
    cycle->lineEdit()->selectAll();
    QTest::keyClicks(cycle->lineEdit(), QStringLiteral("Yearly"));
    EXPECT_TRUE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(4)"))->isVisible());
    EXPECT_FALSE(surface->findChild<QFrame*>(QStringLiteral("frmZyklus(1)"))->isVisible());
}

TEST_F(TasksByProgId, AClickOnAModuleStoresTheShownTaskAndDisablesTheEditor)
{
    build({"100000^Alpha^EMPB^", "100001^Beta^EMPB^"});
    click(QStringLiteral("Beta"));
    text(7)->selectAll();
    QTest::keyClicks(text(7), QStringLiteral("Renamed"));
    click(QStringLiteral("Quality"));
    EXPECT_FALSE(editor()->isEnabled());
    const QStringList sent = save();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral("100000^Alpha^EMPB^"));
    EXPECT_EQ(itemOf(sent[1], 1), QStringLiteral("Renamed"));
    // The name is kept twice, as item 1 of the record and at position 7 of the settings, and a
    // rename has to reach both.
    EXPECT_EQ(itemOf(sent[1], 10).split(u'#').value(7), QStringLiteral("Renamed"));
}

TEST_F(TasksByProgId, TheMenuOffersTheCommandsOfTheSelectedNode)
{
    build({"100000^Alpha^EMPB^"});
    struct Case {
        const char* name;
        const char* node;  ///< clicked first; none: nothing selected
        bool opens;
        bool neu, work, era, copy;
    };
    // The cases share one control and the selection carries over, so the case with nothing
    // selected has to come first.
    const Case cases[] = {
        {"nothing selected", nullptr, false, false, false, false, false},
        {"root", "Tasks", true, false, false, false, false},
        {"module", "Quality", true, false, false, false, false},
        {"report type", "Initial sample", true, true, false, false, false},
        {"task", "Alpha", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.node)
            click(QString::fromLatin1(c.node));
        rightClick();
        // The menu object exists even where it does not open; that case is told by its visibility
        // alone.
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->isVisible(), c.opens);
        if (!c.opens)
            continue;
        QStringList captions;
        for (QAction* a : menu()->actions())
            captions << a->text();
        EXPECT_EQ(captions, (QStringList{"Neue Aufgabe", "Bearbeiten", "Löschen", "Aufgabe kopieren"}));
        auto enabled = [this](const char* n) { return menu()->findChild<QAction*>(QString::fromLatin1(n))->isEnabled(); };
        EXPECT_EQ(enabled("mnuNeu"), c.neu);
        EXPECT_EQ(enabled("mnuWork"), c.work);
        EXPECT_EQ(enabled("mnuEra"), c.era);
        EXPECT_EQ(enabled("mnuCopy"), c.copy);
        // Closed here so that the visibility in the next case tells of that case's own right
        // click.
        menu()->close();
    }
}

TEST_F(TasksByProgId, ARightPressLeavesTheHighlightOnTheNodeTheMenuWorksOn)
{
    build({"100000^Alpha^EMPB^", "100001^Beta^EMPB^"});
    click(QStringLiteral("Alpha"));
    // This sends the press and release on Beta without a context menu event, so only the effect of
    // the press on the selection is tested. Current index and selection are checked separately
    // because Qt keeps them apart.
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, tree()->visualRect(find(QStringLiteral("Beta"))).center());
    QApplication::processEvents();
    EXPECT_EQ(tree()->currentIndex().data().toString(), QStringLiteral("Alpha"));
    const QModelIndexList selected = tree()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("Alpha"));
    TestPrompter prompter;
    // The question comes up while the command runs, so its answer has to be set beforehand.
    prompter.answerMessage(Answer::Yes, QStringLiteral("Delete the entry?"));
    command("mnuEra");
    EXPECT_FALSE(find(QStringLiteral("Alpha")).isValid());
    EXPECT_TRUE(find(QStringLiteral("Beta")).isValid());
}

TEST_F(TasksByProgId, ADeletedTaskIsSentAsAnEmptyStringAndItsSlotStaysEmpty)
{
    build({"100000^Alpha^EMPB^", "100001^Beta^EMPB^", "100002^Gamma^EMPB^"});
    click(QStringLiteral("Beta"));
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Delete the entry?"));
        command("mnuEra");
    }
    EXPECT_TRUE(find(QStringLiteral("Beta")).isValid());
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Delete the entry?"));
        command("mnuEra");
    }
    EXPECT_FALSE(find(QStringLiteral("Beta")).isValid());
    // The editor showed the deleted task: what is typed now goes nowhere.
    EXPECT_FALSE(editor()->isEnabled());
    // Setting the text from code works on a disabled box too. Were the editor still bound to Beta,
    // the click on the module would store "Ghost" in the emptied slot.
    text(7)->setText(QStringLiteral("Ghost"));
    click(QStringLiteral("Quality"));
    EXPECT_EQ(save(), (QStringList{"100000^Alpha^EMPB^", "", "100002^Gamma^EMPB^"}));
}

TEST_F(TasksByProgId, ACopyTakesTheShownTasksSettingsWithANewNumberAndName)
{
    // The check box positions and the cycle are filled with what the editor itself would write, so
    // storing the shown Alpha leaves its record as it was. An empty position 40, for example,
    // would come back as "0".
    std::map<int, QString> values{{1, "qa@example.com"}, {7, "Alpha"}, {60, "Daily"}, {17, "06:00"}, {61, "1"}};
    for (int i = 40; i <= 47; ++i)
        values[i] = QString::number(i == 41 ? 1 : 0);
    const QString settings = settingsList(values);
    build({QStringLiteral("100000^Alpha^EMPB^^^^^^^^") + settings + u'^'});
    click(QStringLiteral("Alpha"));
    command("mnuCopy");
    EXPECT_EQ(text(7)->text(), QStringLiteral("Alpha(100001)"));
    EXPECT_TRUE(find(QStringLiteral("Alpha(100001)")).isValid());
    const QStringList sent = save();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral("100000^Alpha^EMPB^^^^^^^^") + settings + u'^');
    QStringList copied = settings.split(u'#');
    // The copy differs from its source in two positions: 7 takes the new name with the number, and
    // 8 takes the source's name. A new task is filled alike, with the report type's caption at 8.
    copied[7] = QStringLiteral("Alpha(100001)");
    copied[8] = QStringLiteral("Alpha");
    EXPECT_EQ(sent[1], QStringLiteral("100001^Alpha(100001)^EMPB^^^^^^^^") + copied.join(u'#') + u'^');
}

TEST_F(TasksByProgId, AnUnknownTaskNumberBindsNoTaskAndCopyThenDoesNothing)
{
    build({"100000^Alpha^EMPB^"});
    // A task node the host adds after Work, without a task record.
    treeData(QStringLiteral("Ghost^424242^EMPB^"), QString(), 3);
    click(QStringLiteral("Ghost"));
    EXPECT_FALSE(editor()->isEnabled());
    // The menu goes by the kind of node, so the copy entry is enabled here although no task is
    // bound; triggering it must add no record.
    command("mnuCopy");
    click(QStringLiteral("Quality"));
    EXPECT_EQ(save(), QStringList{"100000^Alpha^EMPB^"});
}

TEST_F(TasksByProgId, SeparatorsTypedIntoTheEditorAreRefused)
{
    // Position 40 is "1" so that the row of channel 0 is enabled and its boxes take the typed
    // keys.
    build({QStringLiteral("100000^Alpha^EMPB^^^^^^^^") + settingsList({{7, "Alpha"}, {40, "1"}}) + u'^'});
    click(QStringLiteral("Alpha"));
    QTest::keyClicks(text(0), QStringLiteral("a#b^c"));
    EXPECT_EQ(text(0)->text(), QStringLiteral("abc"));
    QComboBox* format = combo(QStringLiteral("comFormat(0)"));
    QTest::keyClicks(format->lineEdit(), QStringLiteral("P#D^F"));
    EXPECT_EQ(format->currentText(), QStringLiteral("PDF"));
    click(QStringLiteral("Quality"));
    const QStringList sent = save();
    ASSERT_EQ(sent.size(), 1);
    // The record was loaded with eleven "^". One more from the typed text would shift the items
    // after it, and an extra "#" would likewise shift the settings, hence the check for 72
    // positions.
    EXPECT_EQ(sent[0].count(u'^'), 11);
    const QStringList pos = itemOf(sent[0], 10).split(u'#');
    ASSERT_EQ(pos.size(), 72);
    EXPECT_EQ(pos[0], QStringLiteral("abc"));
    EXPECT_EQ(pos[20], QStringLiteral("PDF"));
}

TEST_F(TasksByProgId, ARecordWithoutNumbersAtTheCheckBoxesLoadsWithTheBoxesCleared)
{
    const struct {
        const char* name;
        QString record;
    } cases[] = {
        {"no settings list", QStringLiteral("100000^Alpha^EMPB^")},
        {"short settings list", QStringLiteral("100000^Alpha^EMPB^^^^^^^^a#b#c^")},
        {"text at the boxes", QStringLiteral("100000^Alpha^EMPB^^^^^^^^") + settingsList({{40, "x"}, {41, "yes"}, {61, "on"}}) + u'^'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeControl();
        build({c.record});
        click(QStringLiteral("Alpha"));
        EXPECT_TRUE(editor()->isEnabled());
        // Without a name in the settings the name box shows the task's name.
        EXPECT_EQ(text(7)->text(), QStringLiteral("Alpha"));
        EXPECT_FALSE(check(QStringLiteral("chkKanal(0)"))->isChecked());
        EXPECT_FALSE(check(QStringLiteral("chkAktiv"))->isChecked());
        // The editor is bound to the task: its edits are stored there.
        text(7)->selectAll();
        QTest::keyClicks(text(7), QStringLiteral("Edited"));
        click(QStringLiteral("Quality"));
        const QStringList sent = save();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(itemOf(sent[0], 1), QStringLiteral("Edited"));
        const QStringList pos = itemOf(sent[0], 10).split(u'#');
        ASSERT_EQ(pos.size(), 72);
        // Whatever stood at the boxes, be it nothing or "x", is stored as "0", and a short list
        // such as "a#b#c" is filled up to 72 positions.
        for (int i = 40; i <= 47; ++i)
            EXPECT_EQ(pos[i], QStringLiteral("0")) << i;
        EXPECT_EQ(pos[61], QStringLiteral("0"));
    }
}

TEST_F(TasksByProgId, AFullStoreTakesNoNewTaskAndTheEditorStaysUnbound)
{
    QStringList tasks;
    // The store holds 300 tasks, here 100000 to 100299. Both places of %1 take the number, so the
    // first record is "100000^T100000^EMPB^".
    for (int i = 0; i < 300; ++i)
        tasks << QStringLiteral("%1^T%1^EMPB^").arg(100000 + i);
    build(tasks);
    call(u"AddData", {Variant(QStringLiteral("999999^Over^EMPB^"))});
    // The last task is shown first, then left, so a binding that wrongly remained would point at a
    // real record. The text "Lost" and the clicks after it would then end up in that record.
    click(QStringLiteral("T100299"));
    click(QStringLiteral("Initial sample"));
    command("mnuNeu");
    EXPECT_FALSE(editor()->isEnabled());
    text(7)->setText(QStringLiteral("Lost"));
    click(QStringLiteral("T100000"));
    click(QStringLiteral("T100299"));
    click(QStringLiteral("Initial sample"));
    const QStringList sent = save();
    // Neither the task added by the host beyond the limit nor the one from the menu was taken.
    ASSERT_EQ(sent.size(), 300);
    EXPECT_EQ(itemOf(sent[299], 1), QStringLiteral("T100299"));
    EXPECT_EQ(itemOf(sent[0], 1), QStringLiteral("T100000"));
}

TEST_F(TasksByProgId, EditGivesTheNameBoxTheFocus)
{
    build({"100000^Alpha^EMPB^"});
    // Qt reports a focus widget only for the active window.
    QApplication::setActiveWindow(window.get());
    click(QStringLiteral("Alpha"));
    // The focus is first put in another box, so the check at the end cannot pass merely because
    // the name box already had it.
    text(10)->setFocus();
    command("mnuWork");
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), text(7));
}

TEST_F(TasksByProgId, CancelAsksOnlyWhetherToCancelAndSendsNoTask)
{
    build({"100000^Alpha^EMPB^"});
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes, QStringLiteral("Cancel processing?"));
    surface->findChild<QAction*>(QStringLiteral("_MSKNIO"))->trigger();
    // The whole list is compared, so a single SendData besides "ende" would fail the test.
    EXPECT_EQ(events, QStringList{"ende"});
}

}  // namespace fehlhist_task_tests
