// File > Report Explorer as a user reaches it: the reports of the data
// folder and of the recent reports' folders are listed, and the chosen one
// opens.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

/// The explorer's list row whose first cell (the report type) is `type`; -1 without one.
int rowOfType(const QAbstractItemModel& list, const QString& type)
{
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.index(r, 0).data().toString() == type)
            return r;
    return -1;
}

/// Runs a command that ends the open report, answering the mask's question.
void answeringTheQuit(Prompter::Answer answer, const std::function<void()>& command)
{
    TestPrompter prompter;
    prompter.answerMessage(answer, QStringLiteral("?"));
    command();
}

}  // namespace

TEST_F(DeskWindowTest, TheReportExplorerListsTheReportsAndOpensTheChosenOne)
{
    QDir().mkpath(path(QStringLiteral("reports")));
    const QString german = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("reports/lager.bfr"));
    MainWindow w;
    // Opened once, the German report's folder is among the recent ones.
    openShown(w, german);
    answeringTheQuit(Prompter::Yes, [&] { w.mnuFileClose_Click(); });
    ASSERT_FALSE(w.docOpen());
    const QString english = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("reports/housing.bfr"));
    QAction* menu = w.item(QStringLiteral("mnuFileOpenExplorer"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_TRUE(menu->isEnabled());
    EXPECT_TRUE(w.item(QStringLiteral("tb:Explorer"))->isVisible());
    menu->trigger();
    ASSERT_NE(w.explorerContainer(), nullptr);
    ASSERT_TRUE(w.explorerContainer()->isVisible());
    auto* tree = w.explorerContainer()->findChild<QTreeView*>();
    auto* list = w.explorerContainer()->findChild<QTableView*>(QStringLiteral("lvListView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    // The tree's root holds every report: a click on it lists them all.
    const QModelIndex root = tree->model()->index(0, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(root).center());
    QApplication::processEvents();
    // The two reports of the recent folder and the installation's master copy.
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_GE(rowOfType(*list->model(), QStringLiteral("VDA25")), 0);
    const int row = rowOfType(*list->model(), QStringLiteral("VDA25ENG"));
    ASSERT_GE(row, 0);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    for (int i = 0; i < 5 && !w.docOpen(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(w.docOpen());
    EXPECT_EQ(w.fileName(), english);
    EXPECT_EQ(w.explorerControl(), nullptr);
}

TEST_F(DeskWindowTest, TheReportExplorerClosesThroughFileCloseAndAsksForAnOpenReportFirst)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("lager.bfr"));
    MainWindow w;
    openShown(w, file);
    // The open report goes first, through the mask's question; No keeps it.
    answeringTheQuit(Prompter::No, [&] { w.mnuFileOpenExplorer_Click(); });
    EXPECT_TRUE(w.docOpen());
    EXPECT_EQ(w.explorerControl(), nullptr);
    answeringTheQuit(Prompter::Yes, [&] { w.mnuFileOpenExplorer_Click(); });
    EXPECT_FALSE(w.docOpen());
    ASSERT_NE(w.explorerControl(), nullptr);
    EXPECT_FALSE(w.item(QStringLiteral("mnuFileOpen"))->isEnabled());
    ASSERT_TRUE(w.item(QStringLiteral("mnuFileClose"))->isEnabled());
    w.item(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_EQ(w.explorerControl(), nullptr);
    EXPECT_TRUE(w.item(QStringLiteral("mnuFileOpen"))->isEnabled());
    EXPECT_TRUE(w.item(QStringLiteral("tb:Open"))->isVisible());
}

TEST_F(DeskWindowTest, TheReportExplorersColumnsAreLabelledInTheSessionsLanguage)
{
    auto& language = zarp::platform::ownStringTable().LangNr;
    const int32_t before = language;
    const struct {
        int32_t language;
        const char* labels[3];  ///< of the first three columns
    } sessions[] = {
        {1033, {"Form type", "Report number (supplier)", "Report number (customer)"}},
        {1031, {"Formulartyp", "Berichtsnummer (Lieferant)", "Berichtsnummer (Abnehmer)"}},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.language);
        language = s.language;
        MainWindow w;
        w.Form_Load();
        w.mnuFileOpenExplorer_Click();
        ASSERT_NE(w.explorerContainer(), nullptr);
        auto* list = w.explorerContainer()->findChild<QTableView*>(QStringLiteral("lvListView"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->model()->columnCount(), 3);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(s.labels[c]));
    }
    language = before;
}
