// File > Report Explorer: the entry and its toolbar key stay hidden and
// disabled, so no user reaches them; the command itself does what the
// program's menu says and fails nowhere, with or without a report, a
// settings control or an explorer.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QToolBar>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;

TEST_F(DeskWindowTest, TheReportExplorerEntryIsHiddenAndDisabledInEveryState)
{
    MainWindow w;
    w.Form_Load();
    QAction* entry = w.item(QStringLiteral("mnuFileOpenExplorer"));
    ASSERT_NE(entry, nullptr);
    for (const int state : {0, 1, 2, 0}) {
        w.SetMenuState(state);
        EXPECT_FALSE(entry->isVisible()) << state;
        EXPECT_FALSE(entry->isEnabled()) << state;
    }
    for (const char* key : {"tb:Explorer", "tb:M1", "tb:Find", "tb:Save", "tb:MAIL"}) {
        EXPECT_FALSE(w.item(QString::fromLatin1(key))->isVisible()) << key;
        EXPECT_FALSE(w.item(QString::fromLatin1(key))->isEnabled()) << key;
    }
}

TEST_F(DeskWindowTest, TheReportExplorerCommandAsksForTheShownReportAndSetsUpTheExplorer)
{
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("lager.bfr")));
    // The settings control names the labels of the explorer's columns.
    w.mnuFileProperties_Click();
    ASSERT_NE(w.settingsControl(), nullptr);
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::No, QStringLiteral("Quit the form?"));
        w.mnuFileOpenExplorer_Click();
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(w.explorerControl(), nullptr);
    EXPECT_TRUE(w.reportContainer()->isVisibleTo(&w));
    {
        TestPrompter prompter;
        // The explorer is handed no reports and says so.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Quit the form?")).answerMessage(Prompter::Ok, QStringLiteral("No data found."));
        w.mnuFileOpenExplorer_Click();
    }
    ASSERT_NE(w.explorerControl(), nullptr);
    EXPECT_FALSE(w.reportContainer()->isVisibleTo(&w));
    EXPECT_FALSE(w.settingsContainer()->isVisibleTo(&w));
    EXPECT_EQ(w.explorerControl()->invoke(u"listview_tag", MemberKind::PropertyGet).toString(), QString());
    EXPECT_FALSE(w.item(QStringLiteral("mnuFileOpen"))->isEnabled());
    EXPECT_TRUE(w.item(QStringLiteral("mnuFileClose"))->isEnabled());
    // The tree keys reach the explorer.
    w.Toolbar_ButtonClick(QStringLiteral("M2"));
    // File > Close: the explorer goes, then the report through the mask's question.
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }
    EXPECT_EQ(w.explorerControl(), nullptr);
    EXPECT_EQ(w.reportControl(), nullptr);
    EXPECT_TRUE(w.item(QStringLiteral("mnuFileOpen"))->isEnabled());
}

TEST_F(DeskWindowTest, TheReportExplorerCommandWithoutAnyControlFailsNowhere)
{
    MainWindow w;
    w.Form_Load();
    // No report is shown, so nothing is asked; the explorer says it has no reports.
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No data found.")).answerMessage(Prompter::Ok, QStringLiteral("No data found."));
    w.mnuFileOpenExplorer_Click();
    for (const char* key : {"M1", "M4", "Explorer", "MAIL", "CANCEL"})
        w.Toolbar_ButtonClick(QString::fromLatin1(key));
    w.mnuFileClose_Click();
    EXPECT_EQ(w.explorerControl(), nullptr);
    EXPECT_TRUE(w.toolbar()->isVisibleTo(&w));
}
