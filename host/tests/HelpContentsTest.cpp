// Help > Contents as the user reaches it: the user guide of the
// installation is handed to the desktop's opener, and a missing guide is
// named.
#include "host/tests/DeskTestEnv.h"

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

TEST_F(DeskWindowTest, HelpContentsShowsTheUserGuideOfTheInstallation)
{
    FileOpener opener;
    MainWindow w;
    w.Form_Load();
    w.item(QStringLiteral("mnuHelpContents"))->trigger();
    ASSERT_EQ(opener.opened.size(), 1);
    const QString shown = opener.opened[0].toLocalFile();
    EXPECT_EQ(shown, install() + QStringLiteral("/zarporvanhlp.pdf"));
    QFile pdf(shown);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Two to four pages of guide.
    const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/");
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 4);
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
