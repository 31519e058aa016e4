// Help > Contents as the user reaches it: the user guide beside the program
// opens in the program the desktop has for it; a guide that is missing or
// cannot be read is named, and a desktop without such a program says so.
// The desktop's opener is an "xdg-open" of the test's own.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/FakeDesktopOpener.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <unistd.h>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::FakeDesktopOpener;
using zarp::testing::TestPrompter;

TEST_F(DeskWindowTest, HelpContentsOpensTheUserGuideBesideTheProgram)
{
    const QString guide = MainWindow::helpDocument();
    EXPECT_EQ(guide, QCoreApplication::applicationDirPath() + QStringLiteral("/zarporvanhlp.pdf"));
    ASSERT_TRUE(QFile::exists(guide)) << "the build writes the guide beside the program";
    EXPECT_TRUE(bytesOf(guide).startsWith("%PDF"));
    FakeDesktopOpener opener;
    MainWindow w;
    w.Form_Load();
    TestPrompter prompter;  // nothing is asked
    w.item(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_EQ(opener.opened(), QStringList{guide});
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(DeskWindowTest, ADocumentThatCannotBeShownIsNamedWithTheReason)
{
    MainWindow w;
    FakeDesktopOpener opener;
    {
        SCOPED_TRACE("missing");
        TestPrompter prompter;
        const QString missing = path(QStringLiteral("zarporvanhlp.pdf"));
        prompter.answerMessage(Prompter::Ok, QStringLiteral("File: '") + missing + QStringLiteral("' not found."));
        w.ShowDocument(missing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    if (geteuid() != 0) {
        SCOPED_TRACE("no access");
        const QString locked = path(QStringLiteral("gesperrt.pdf"));
        writeBytes(locked, "%PDF-1.4\n");
        QFile::setPermissions(locked, {});
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot access '") + locked + QStringLiteral("'\n\nAccess denied."));
        w.ShowDocument(locked);
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_F(DeskWindowTest, ADocumentWithoutAProgramForItsTypeEndsInAnEmptyErrorMessage)
{
    // The desktop has no program for the type: its opener says so and fails.
    FakeDesktopOpener opener(3, "xdg-open: no method available for opening");
    const QString picture = path(QStringLiteral("FOTO.JPEG"));
    writeBytes(picture, "\xFF\xD8\xFF");
    MainWindow w;
    w.Form_Load();
    for (const QString& document : {MainWindow::helpDocument(), picture}) {
        SCOPED_TRACE(document.toStdString());
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QString());
        if (document == MainWindow::helpDocument())
            w.item(QStringLiteral("mnuHelpContents"))->trigger();
        else
            w.ShowDocument(document);
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_FALSE(prompter.seen().isEmpty());
        EXPECT_EQ(prompter.seen().last().text, QString());
    }
    EXPECT_EQ(opener.opened(), (QStringList{MainWindow::helpDocument(), picture}));
}
