// Help > Contents as the user reaches it: the user guide beside the program
// opens in the program the desktop has for it; a guide that is missing or
// cannot be read is named, and a desktop without such a program says so.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <unistd.h>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

/// Stands in for the desktop's opener of files: notes what it was asked to show.
class FileOpener : public QObject {
    Q_OBJECT
public:
    FileOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(DeskWindowTest, HelpContentsOpensTheUserGuideBesideTheProgram)
{
    const QString guide = MainWindow::helpDocument();
    EXPECT_EQ(guide, QCoreApplication::applicationDirPath() + QStringLiteral("/zarporvanhlp.pdf"));
    ASSERT_TRUE(QFile::exists(guide)) << "the build writes the guide beside the program";
    EXPECT_TRUE(bytesOf(guide).startsWith("%PDF"));
    FileOpener opener;
    MainWindow w;
    w.Form_Load();
    TestPrompter prompter;  // nothing is asked
    w.item(QStringLiteral("mnuHelpContents"))->trigger();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(guide));
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(DeskWindowTest, ADocumentThatCannotBeShownIsNamedWithTheReason)
{
    MainWindow w;
    FileOpener opener;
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
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(DeskWindowTest, ADocumentWithoutAProgramForItsTypeEndsInAnEmptyErrorMessage)
{
    // A handler that refuses stands for a desktop without a program for the type.
    class Refuser : public QObject {
    public:
        Refuser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "nothing"); }
        ~Refuser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    };
    const QString picture = path(QStringLiteral("FOTO.JPEG"));
    writeBytes(picture, "\xFF\xD8\xFF");
    MainWindow w;
    TestPrompter prompter;
    {
        Refuser refuser;  // no slot of that name: the opener fails
        prompter.answerMessage(Prompter::Ok, QString());
        w.ShowDocument(picture);
    }
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_FALSE(prompter.seen().isEmpty());
    EXPECT_EQ(prompter.seen().last().text, QString());
}

#include "HelpContentsTest.moc"
