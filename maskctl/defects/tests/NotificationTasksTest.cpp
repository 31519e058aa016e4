// The task mode of the defect history in-process: what no menu entry of
// the surface can reach (commands without a selected node, another language).
#include "maskctl/defects/Fehlhist.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

#include <QStringList>

using zarp::mask::defects::Fehlhist;
using zarp::mask::defects::TaskFrame;

namespace {

// Gives each test a Fehlhist in mode 8 with one task and three tree entries, and logs its events
// as name, blank and first argument.
class FehlhistTasks : public zarp::testing::IsolatedTest {
protected:
    FehlhistTasks() : IsolatedTest(true) {}
    void SetUp() override
    {
        // The base set-up and the state reset come before the control is made, so it starts from
        // fresh library state.
        IsolatedTest::SetUp();
        zarp::mask::resetMaskLibraryState();
        control = std::make_shared<Fehlhist>();
        QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [this](int, const QString& name, zarp::com::Args& args) {
            events << name + u' ' + (args.empty() ? QString() : args.front().toString());
        });
        control->setPpMode(8);
        control->AddData(QStringLiteral("100000^Alpha^EMPB^"));
        control->AddTreeData(QStringLiteral("0^Tasks^"), QString(), 0);
        control->AddTreeData(QStringLiteral("Quality^Q^X0^"), QStringLiteral("G"), 1);
        control->AddTreeData(QStringLiteral("Initial sample^EMPB^Q^"), QStringLiteral("R"), 2);
        control->Work();
    }
    void TearDown() override
    {
        // Released before the fixture's members go: events is declared after control and would be
        // destroyed first, while the event handler writes into it.
        control.reset();
        IsolatedTest::TearDown();
        zarp::mask::resetMaskLibraryState();
    }
    QStringList sent()
    {
        // Drops what earlier calls raised, so the result holds just the events of this Save.
        events.clear();
        control->run(Fehlhist::Command::Save);
        return events;
    }
    std::shared_ptr<Fehlhist> control;
    QStringList events;
};

}  // namespace

TEST_F(FehlhistTasks, NewAndCopyWithoutASelectedNodeDoNothing)
{
    ASSERT_EQ(control->serieNodes().SelectedItem(), nullptr);
    for (const auto c : {Fehlhist::TaskCommand::New, Fehlhist::TaskCommand::Copy, Fehlhist::TaskCommand::Delete}) {
        control->runTaskCommand(c);
        EXPECT_EQ(control->tasks().count(), 1);
        // -1 means that no task is shown, and the count of 1 shows that nothing was added or
        // deleted.
        EXPECT_EQ(control->tasks().current(), -1);
    }
    EXPECT_EQ(sent(), QStringList{"SendData 100000^Alpha^EMPB^"});
}

TEST_F(FehlhistTasks, LeavingTheThirdAddressBoxStoresTheTaskAndRebuildsTheNodes)
{
    // Without a shown task nothing is stored, but the nodes are made again.
    control->taskTextLeft(2);
    EXPECT_EQ(control->tasks().record(0), QStringLiteral("100000^Alpha^EMPB^"));
    control->tasks().show(0);
    control->tasks().frame().setText(7, QStringLiteral("Renamed"));
    control->taskTextLeft(1);
    // Leaving the box with index 1 stores nothing: the frame already says Renamed, the record
    // still Alpha. Index 2, the third box, stores it.
    EXPECT_EQ(control->tasks().record(0), QStringLiteral("100000^Alpha^EMPB^"));
    control->taskTextLeft(2);
    EXPECT_TRUE(control->tasks().record(0).startsWith(QStringLiteral("100000^Renamed^EMPB^^^^^^^^")));
    QStringList tasks;
    // The node collection counts from 1. Tags starting with A pick out the task nodes; a single
    // Renamed proves that the old node was replaced, not joined by a second.
    for (int i = 1; i <= control->serieNodes().Count(); ++i)
        if (control->serieNodes().Item(i)->Tag().startsWith(u'A'))
            tasks << control->serieNodes().Item(i)->Text();
    EXPECT_EQ(tasks, QStringList{"Renamed"});
}

TEST_F(FehlhistTasks, TheEditorsListsFollowTheLanguage)
{
    // 1031 is the Windows language number for German.
    control->SetLanguage(1031);
    const TaskFrame& frame = control->tasks().frame();
    EXPECT_EQ(frame.cycle().entries,
              (QStringList{"Einmalig, an einem Datum", "Täglich", "Wöchentlich", "Alle zwei Wochen", "Jährlich"}));
    EXPECT_EQ(frame.cycle().text, QStringLiteral("Einmalig, an einem Datum"));
    EXPECT_EQ(frame.weekday(0).entries.front(), QStringLiteral("Montag"));
    // Entries count from 0, so 11 is the twelfth month.
    EXPECT_EQ(frame.month().entries.value(11), QStringLiteral("Dezember"));
    EXPECT_EQ(frame.format(5).entries.size(), 4);
}

TEST_F(FehlhistTasks, ALanguageChangeKeepsTheListTextsOfTheShownTask)
{
    // Builds the last field of a task record: 72 positions joined by number signs, with English
    // texts where the frame shows lists.
    QStringList pos;
    for (int i = 0; i < 72; ++i)
        pos << QString();
    pos[7] = QStringLiteral("Beta");
    pos[21] = QStringLiteral("PDF");
    pos[51] = QStringLiteral("Friday");
    pos[60] = QStringLiteral("Weekly");
    pos[70] = QStringLiteral("May");
    for (int i = 40; i <= 47; ++i)
        pos[i] = QStringLiteral("0");
    pos[61] = QStringLiteral("1");
    const QString record = QStringLiteral("100001^Beta^EMPB^^^^^^^^") + pos.join(u'#') + u'^';
    control->AddData(record);
    control->tasks().show(1);
    // The language changes while the task is shown, so the lists turn German around texts chosen
    // in English.
    control->SetLanguage(1031);
    // The English text Weekly must still select its frame under the German list.
    EXPECT_EQ(control->tasks().frame().shownCycleFrame(), 2);
    control->tasks().leave();
    // Compared letter for letter: Friday, Weekly and May must come back neither translated nor
    // emptied.
    EXPECT_EQ(control->tasks().record(1), record);
}
