// The control's commands in the mask modes and the date of a stored action,
// in-process: the trees that show an area's record call LoadBereichMaske.
#include "maskctl/defects/Fehlhist.h"

#include "common/SystemClock.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

using zarp::mask::defects::Fehlhist;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

// Gives each test a fresh control and records every event it raises as one text line, the event
// name followed by its arguments separated by spaces, so tests can compare whole events as
// strings.
class FehlhistCommands : public zarp::testing::IsolatedTest {
protected:
    FehlhistCommands() : IsolatedTest(true) {}
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The library state outlives a control, so it is reset before one is built and again after
        // it is gone.
        zarp::mask::resetMaskLibraryState();
        control = std::make_shared<Fehlhist>();
        QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [this](int, const QString& name, zarp::com::Args& args) {
            QString line = name;
            for (const auto& a : args)
                line += u' ' + a.toString();
            events << line;
        });
    }
    void TearDown() override
    {
        // The control goes first, while the clock and the isolated environment it was built in
        // still stand.
        control.reset();
        zarp::common::SystemClock::setForTesting({});
        IsolatedTest::TearDown();
        zarp::mask::resetMaskLibraryState();
    }
    std::shared_ptr<Fehlhist> control;
    QStringList events;
};

}  // namespace

TEST_F(FehlhistCommands, MaskModesReportTheShownAreaAndKeepTheTopAreaFromDeletion)
{
    control->setPpMode(3);
    control->setMenIndex(0);
    // The second entry, name, is the key that SetFeld uses and that comes back in the event.
    control->AddMaskPos(QStringLiteral("Name,name,-1,0,2000,285,20,73,1,0,,0"));
    control->setMenIndex(2);
    control->AddMaskPos(QStringLiteral("Note,note,-1,0,2000,285,20,73,1,0,,0"));
    control->Work();

    // Before a tree showed a record nothing is reported.
    control->run(Fehlhist::Command::Save);
    control->run(Fehlhist::Command::Delete);
    EXPECT_TRUE(events.isEmpty());

    control->LoadBereichMaske(0);
    control->SetFeld(QStringLiteral("name"), QStringLiteral("Lot 7"));
    // Drops whatever loading and filling raised, so the comparison sees the events of Save alone.
    events.clear();
    control->run(Fehlhist::Command::Save);
    // The arguments are the area, the values and the field names, each value and name closed by ^.
    EXPECT_EQ(events, (QStringList{"SendChangeMask 0 Lot 7^ name^"}));
    {
        // A deletion of the top area would reach the host as a save of it.
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Records of the top area cannot be deleted here."));
        events.clear();
        // A deletion is reported with the area number negated, and 0 negated is still 0, so area 0
        // gets a message instead of an event.
        control->run(Fehlhist::Command::Delete);
        EXPECT_TRUE(events.isEmpty());
    }
    control->LoadBereichMaske(2);
    events.clear();
    control->run(Fehlhist::Command::Delete);
    // Area 2 becomes -2, and the unfilled field leaves just its closing ^.
    EXPECT_EQ(events, (QStringList{"SendChangeMask -2 ^ note^"}));
}

TEST_F(FehlhistCommands, AStoredActionCarriesItsDateInTheDataForm)
{
    // A regional short date would read 3/5/2026 here.
    zarp::common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); });
    control->setPpMode(1);
    control->AddMaskPos(QStringLiteral("Stored,prf_fehl_ts,-1,0,2000,285,20,73,1,0,,0"));
    control->AddMaskPos(QStringLiteral("Text,text,-1,0,2000,285,20,73,1,0,,0"));
    control->AddGrid(QStringLiteral("Stored"), QStringLiteral("prf_fehl_ts"));
    // The row starts with an empty date and the text "first", so the date checked below must come
    // from Apply.
    control->AddData(QStringLiteral("^first^"));
    control->Work();
    control->SetFeld(QStringLiteral("text"), QStringLiteral("changed"));
    control->run(Fehlhist::Command::Apply);
    EXPECT_EQ(control->grid().textMatrix(1, 1), QStringLiteral("05.03.26"));
}

TEST_F(FehlhistCommands, AProgramInTheDocumentListIsRefusedInTheControlsLanguage)
{
    const QString script = path(QStringLiteral("anleitung.sh"));
    // The file really exists, so the refusal cannot stem from a missing file.
    writeBytes(script, "#!/bin/sh\n");
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok);
    // Made under the prompter, which it asks through.
    const auto own = std::make_shared<Fehlhist>();
    // Set before opening, since the expected message is the German one.
    own->SetLanguage(1031);
    own->openDocument(script);
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Programme und Skripte werden nicht ge\u00f6ffnet:\n") + QFileInfo(script).absoluteFilePath());
}
