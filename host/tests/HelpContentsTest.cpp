// Help > Contents as the user reaches it: the user guide of the
// installation opens in the program's own viewer, whatever viewer the
// desktop has; a missing or unreadable guide is named.
#include "host/tests/DeskTestEnv.h"

#include "host/DocumentViewer.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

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

TEST_F(DeskWindowTest, HelpContentsShowsTheUserGuideOfTheInstallationInTheProgramsOwnViewer)
{
    // The desktop's opener stands for a desktop without a PDF viewer: it
    // takes the file and shows nothing.
    FileOpener opener;
    MainWindow w;
    w.Form_Load();
    w.item(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_TRUE(opener.opened.isEmpty());
    auto* viewer = qobject_cast<zarp::host::DocumentViewer*>(w.documentViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->path(), install() + QStringLiteral("/zarporvanhlp.pdf"));
    // Two to four pages of guide.
    EXPECT_GE(viewer->pageCount(), 2);
    EXPECT_LE(viewer->pageCount(), 4);
    viewer->close();
}

TEST_F(DeskWindowTest, ADocumentThatCannotBeShownIsNamedWithTheReason)
{
    FileOpener opener;
    MainWindow w;
    const QString damaged = path(QStringLiteral("zarporvanhlp.pdf"));
    writeBytes(damaged, "not a PDF");
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("The document ") + damaged + QStringLiteral(" cannot be opened: it is damaged or not a PDF file."));
        w.ShowDocument(damaged);
    }
    ASSERT_NE(w.documentViewer(), nullptr);
    EXPECT_FALSE(w.documentViewer()->isVisible());
    // Another kind of file goes to the desktop's opener.
    const QString sheet = path(QStringLiteral("sheet.txt"));
    writeBytes(sheet, "text");
    w.ShowDocument(sheet);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toLocalFile(), sheet);
}

TEST_F(DeskWindowTest, HelpContentsNamesAMissingUserGuide)
{
    // An installation of the test's own, without the guide.
    const QString own = path(QStringLiteral("install"));
    QDir().mkpath(own + QStringLiteral("/daten"));
    zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"),
                                                       QStringLiteral("Path"), own);
    FileOpener opener;
    MainWindow w;
    w.Form_Load();
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The user guide ") + own + QStringLiteral("/zarporvanhlp.pdf is missing"));
    w.item(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_TRUE(opener.opened.isEmpty());
}

#include "HelpContentsTest.moc"
