// Help > About as the user reaches it: the program's about box with its own
// caption, the version of this build and the maker's lines of the
// program's string table; OK closes it.
#include "host/tests/DeskTestEnv.h"

#include "reportlib/dialogs/ui/frmAboutNew.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using zarp::host::MainWindow;

// The menu call does not return while the box is open, so the box is examined from a timer
// callback and the checks follow once it has closed.
TEST_F(DeskWindowTest, HelpAboutShowsTheProgramsAboutBox)
{
    MainWindow w;
    w.Form_Load();
    w.show();
    // Copies of what the box showed, because the box may no longer exist when the checks run.
    struct Seen {
        bool shown = false;
        bool ownedByTheWindow = false;
        QString caption, version, name, web, office;
    } seen;
    // Must be queued before the menu entry is triggered. The zero timeout fires in the event loop
    // that runs while the box is up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<zarp::dialogs::frmAboutNew*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.ownedByTheWindow = box->parentWidget() == &w;
        seen.caption = box->windowTitle();
        seen.version = box->lblVersion()->text();
        seen.name = box->findChild<QLabel*>(QStringLiteral("lblHxName_0"))->text();
        seen.web = box->findChild<QLabel*>(QStringLiteral("Label1_0"))->text();
        seen.office = box->findChild<QLabel*>(QStringLiteral("Label2_0"))->text();
        // Last step of the callback: the click ends the box, and only then does trigger() below
        // return.
        box->cmdOK()->click();
    });
    w.item(QStringLiteral("mnuHelpAbout"))->trigger();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.ownedByTheWindow);
    EXPECT_EQ(seen.caption, QStringLiteral("About ZARP Varir Edition"));
    EXPECT_EQ(seen.version, QStringLiteral("Version " ZARP_TEST_VERSION));
    EXPECT_EQ(seen.name, QStringLiteral("Tarvenwerk GmbH"));
    EXPECT_EQ(seen.web, QStringLiteral("www.tarvenwerk.example"));
    EXPECT_EQ(seen.office, QStringLiteral("Tarvenwerk GmbH, Werkstrasse 12"));
    // No modal window left means that OK really closed the box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
