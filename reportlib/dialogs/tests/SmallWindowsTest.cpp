/*
 * Drives several small dialogs through their widgets and checks what ends up in the model behind
 * them, in a file or on the screen. Where a dialog has a separate model, the test fills the model
 * first, builds the window over it, acts on the window and reads the answer from the model. The
 * model is declared before its window and so outlives it. The load window has no such model and is
 * checked directly.
 */
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/frmLanguage.h"
#include "reportlib/dialogs/frmSetup.h"
#include "reportlib/dialogs/frmTextEingabe.h"
#include "reportlib/dialogs/ui/KatalogDialog.h"
#include "reportlib/dialogs/ui/LanguageDialog.h"
#include "reportlib/dialogs/ui/SetupDialog.h"
#include "reportlib/dialogs/ui/TextEingabeDialog.h"
#include "reportlib/dialogs/ui/frmLoad.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/LibraryState.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarp::dialogs;
using Answer = zarp::platform::Prompter::Answer;

namespace {

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

TEST(SetupWindow, SaveWritesTheFontAcceptAndCancelWriteNothing)
{
    const struct {
        const char* name;
        const char* button;
        bool changeOk;
        QByteArray file;
    } cases[] = {
        {"Save with the defaults", "Command3", true, "BOLD=True\r\nSIZE=10\r\n"},
        {"Accept", "Command1", true, "<none>"},
        {"Cancel", "Command2", false, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory; otherwise the file saved by the first case would still
        // be found by the Accept and Cancel cases.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        frmSetup s{zarp::platform::Prompter::installed()};
        s.setPelmoraPath(dir.path());
        SetupDialog w(s);
        w.findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(s.ChangeOk(), c.changeOk);
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("data/zarp.dat"))), c.file);
        EXPECT_EQ(s.settingsFile(), dir.filePath(QStringLiteral("data/zarp.dat")));
    }
}

TEST(SetupWindow, AFailedSaveIsShownAndLeavesChangeOkFalse)
{
    // "data" is a file here, so nothing can be written below it.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The prompter has to exist before the model, because the model takes whatever prompter is
    // installed at the moment it is constructed.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok);
    frmSetup s{zarp::platform::Prompter::installed()};
    s.setPelmoraPath(dir.path());
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.ChangeOk());
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_TRUE(prompter.seen()[0].text.startsWith(QStringLiteral("Cannot write the file ")));
    EXPECT_TRUE(prompter.seen()[0].text.endsWith(QStringLiteral("zarp.dat")));
}

TEST(TextEntryWindow, TypingStopsAtMaxLen)
{
    // A limit of 0 means no limit: of the eight typed letters, limit 5 keeps "abcde" and limit 0
    // keeps all eight.
    for (const int16_t limit : {int16_t(5), int16_t(0)}) {
        SCOPED_TRACE(limit);
        frmTextEingabe t;
        t.setMaxLen(limit);
        TextEingabeDialog w(t);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cavity entry"));
        QTest::keyClicks(w.box(), QStringLiteral("abcdefgh"));
        EXPECT_EQ(t.Text(), limit ? QStringLiteral("abcde") : QStringLiteral("abcdefgh"));
        EXPECT_EQ(w.box()->toPlainText(), t.Text());
    }
}

TEST(LanguageWindow, ADoubleClickPicksTheCodeAndNothingElseCloses)
{
    const struct {
        int row;
        QString code;
    } cases[] = {{1, "eng"}, {0, ""}, {2, "fre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        frmLanguage l;
        // The first row's code is the empty string, so the member starts with a value that no row
        // gives; otherwise an untouched member would look like a choice of row 0.
        l.m_sSprache = QStringLiteral("unset");
        LanguageDialog w(l);
        w.show();
        EXPECT_EQ(w.list()->currentRow(), 0);  // "Deutsch"
        // close() returns false when the window refuses the close event, and the model must then
        // still hold its starting value.
        EXPECT_FALSE(w.close());
        EXPECT_EQ(l.m_sSprache, QStringLiteral("unset"));
        w.list()->setCurrentRow(c.row);
        // Emitting the signal directly needs no item position and no exposed window.
        emit w.list()->itemDoubleClicked(w.list()->currentItem());
        EXPECT_EQ(l.m_sSprache, c.code);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(LoadWindow, CaptionsComeFromTheirNumbers)
{
    frmLoad w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Update of a type of report"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Loading of a type of report"));
    EXPECT_TRUE(w.lblTyp()->font().italic());
}

// The window has no code of its own: a caller names the type and drives the
// bar it shows below the label.
TEST(LoadWindow, ACallerDrivesTheBarTheWindowShows)
{
    frmLoad w;
    QProgressBar* bar = w.ProgressBar1();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")));
    w.lblTyp()->setText(QStringLiteral("vda25"));
    bar->setRange(0, 20);
    bar->setValue(5);
    w.show();
    // Visibility and positions are only meaningful once the window is really on screen and its
    // layout has run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->geometry().top(), w.lblTyp()->geometry().top());
    // The text is the share of the range: 5 of 0 to 20 gives 25%, and 20 gives 100%.
    EXPECT_EQ(bar->text(), QStringLiteral("25%"));
    bar->setValue(20);
    EXPECT_EQ(bar->text(), QStringLiteral("100%"));
}

TEST(KatalogWindow, ChoosingCGivesTwoAndTheCloseBoxCancels)
{
    zarp::foundation::resetLibraryState();
    frmKatalog k;
    // Three entries, each ended by ^, fill the rows 0 to 2, and the result of OK is the row
    // number, so C gives 2.
    k.FillKatalog(3, QStringLiteral("A^B$7^C^"));
    {
        KatalogDialog w(k);
        EXPECT_EQ(w.listWidget()->count(), 3);
        w.listWidget()->setCurrentRow(2);
        w.okButton()->click();
        EXPECT_EQ(k.m_iResult, 2);
    }
    // The close box chooses nothing: it counts as Cancel, not as entry 0.
    KatalogDialog w(k);
    w.show();
    EXPECT_TRUE(w.close());
    // The model still held 2 from the first dialog, so -1 can only have been written by closing
    // this one.
    EXPECT_EQ(k.m_iResult, -1);
}

}  // namespace
