// The about boxes of the library: the lines of frmAboutNew and the plain
// system form of frmAbout.
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/dialogs/ui/frmAboutNew.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using zarp::dialogs::frmAbout;
using zarp::dialogs::frmAboutNew;

namespace {

// Searches the whole widget tree below w by object name and gives null when no label matches, so
// the tests use it to read a label as well as to prove one absent.
QLabel* aboutLabel(QWidget* w, const QString& name) { return w->findChild<QLabel*>(name); }

TEST(AboutNewBox, ShowsTheGivenLinesDarkBlueOnPaleWithTheBuildsVersion)
{
    frmAboutNew::Texts texts;
    texts.caption = QStringLiteral("About it");
    texts.versionPrefix = QStringLiteral("Version");
    texts.hxName = {QStringLiteral("Maker & Co"), QStringLiteral("Second")};
    texts.web = {QStringLiteral("www.maker.example"), QStringLiteral("info@maker.example")};
    for (int i = 0; i < 8; ++i)
        texts.offices[size_t(i)] = QStringLiteral("office line %1").arg(i);
    frmAboutNew box(texts);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About it"));
    EXPECT_EQ(box.lblVersion()->text(), QStringLiteral("Version ") + QStringLiteral(ZARP_TEST_VERSION));
    EXPECT_EQ(aboutLabel(&box, QStringLiteral("lblHxName_0"))->text(), QStringLiteral("Maker & Co"));
    EXPECT_EQ(aboutLabel(&box, QStringLiteral("Label1_1"))->text(), QStringLiteral("info@maker.example"));
    EXPECT_EQ(aboutLabel(&box, QStringLiteral("Label2_7"))->text(), QStringLiteral("office line 7"));
    EXPECT_EQ(box.lblVersion()->palette().color(QPalette::WindowText), QColor(0, 51, 102));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(245, 247, 250));
    // A label without a picture would still be found, so the pixmap itself is tested.
    for (const char* picture : {"pctTastatur", "pctName", "pctLogo"})
        EXPECT_FALSE(aboutLabel(&box, QLatin1String(picture))->pixmap().isNull()) << picture;
    EXPECT_TRUE(box.cmdOK()->text().isEmpty());
    EXPECT_FALSE(box.cmdOK()->icon().isNull());

    // The picture button, Enter and Escape close it.
    for (const int how : {0, 1, 2}) {
        // The box is reused for the three rounds, so it has to be shown again after the previous
        // one closed it. Waiting for exposure makes sure the window is up before the click or key
        // arrives.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        if (how == 0)
            box.cmdOK()->click();
        else
            QTest::keyClick(&box, how == 1 ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible()) << how;
    }
}

TEST(AboutNewBox, TheLibrarysCopyReadsItsOwnTable)
{
    const auto texts = frmAboutNew::libraryTexts();
    EXPECT_EQ(texts.caption, QStringLiteral("About ZARP"));
    EXPECT_EQ(texts.versionPrefix, QStringLiteral("OCX Version"));
    EXPECT_EQ(texts.hxName[0], QStringLiteral("Tarvenwerk"));
    frmAboutNew box(texts);
    // Neither call may disturb the version line: it stays prefix, blank and build version.
    box.setSystem(true);
    box.setTitel(QStringLiteral("ignored"));
    EXPECT_EQ(box.lblVersion()->text(), QStringLiteral("OCX Version ") + QStringLiteral(ZARP_TEST_VERSION));
    // The box filled with the test's own lines has this picture; here the lookup has to come back
    // null while pctLogo remains.
    EXPECT_EQ(aboutLabel(&box, QStringLiteral("pctName")), nullptr);
    EXPECT_NE(aboutLabel(&box, QStringLiteral("pctLogo")), nullptr);
}

TEST(AboutBox, TheSystemFormHidesTheReportAreas)
{
    frmAbout about;
    about.setTitel(QStringLiteral("Data of the installed report type"));
    // isVisible needs the window itself to be shown. Without show the hidden areas of the system
    // form below would pass untested.
    about.show();
    EXPECT_TRUE(about.lblBericht()->isVisible());
    EXPECT_EQ(aboutLabel(&about, QStringLiteral("Label1"))->text(), QStringLiteral("Quality software for the supplier industry"));
    EXPECT_EQ(aboutLabel(&about, QStringLiteral("Label2"))->text(), QStringLiteral("All rights reserved."));
    frmAbout system;
    // The mode is set before show, so the areas are already hidden when the form first appears.
    system.setSystem(true);
    system.show();
    EXPECT_FALSE(system.lblBericht()->isVisible());
    EXPECT_FALSE(system.lblInstPath()->isVisible());
    EXPECT_EQ(system.lblVersion()->text(), QStringLiteral("OCX Version ") + QStringLiteral(ZARP_TEST_VERSION));
}

}  // namespace
