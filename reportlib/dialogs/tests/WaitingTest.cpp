// The waiting window: its bar follows the control, Hide ends the modal
// display, and a Hide that came first keeps it from showing at all.
#include "reportlib/dialogs/frmWaiting.h"
#include "reportlib/dialogs/ui/WaitingDialog.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

using zarp::dialogs::frmWaiting;
using zarp::dialogs::WaitingDialog;

namespace {

class WaitingWindowTest : public ::testing::Test {
protected:
    // The shower is static and shared by all tests, so it is cleared after each one, even when an
    // assertion ended the test early.
    void TearDown() override { frmWaiting::setShower({}); }
};

TEST_F(WaitingWindowTest, HideDuringTheModalDisplayEndsItInEitherLayer)
{
    for (bool widget : {false, true}) {
        SCOPED_TRACE(widget ? "Qt window" : "headless");
        if (widget)
            WaitingDialog::install();
        else
            frmWaiting::setShower({});
        frmWaiting w;
        w.setMax(4);
        w.setBarVisible(true);
        // Stays at -1 if no window is found, a value the bar would not show after setValue(2).
        int seen = -1;
        bool wasShown = false;
        QString title;
        // Runs inside the blocking Show below, so the captured locals are still alive. The Hide at
        // its end is what lets Show return.
        QTimer::singleShot(0, [&] {
            wasShown = w.shown();
            w.setValue(2);
            // Without a window the cast gives null, and the bar and title are then not checked.
            if (auto* d = qobject_cast<WaitingDialog*>(QApplication::activeModalWidget())) {
                seen = d->bar()->value();
                title = d->windowTitle();
            }
            w.Hide();
        });
        w.Show();
        EXPECT_TRUE(wasShown);
        EXPECT_TRUE(w.hidden());
        EXPECT_FALSE(w.shown());
        if (widget) {
            EXPECT_EQ(seen, 2);
            EXPECT_EQ(title, QStringLiteral("Laden...."));
        }
    }
}

TEST_F(WaitingWindowTest, AHideBeforeShowKeepsTheWindowFromShowing)
{
    for (bool widget : {false, true}) {
        SCOPED_TRACE(widget ? "Qt window" : "headless");
        if (widget)
            WaitingDialog::install();
        else
            frmWaiting::setShower({});
        frmWaiting w;
        w.Hide();
        bool modalSeen = false;
        // Were the window to show, this would find it and end the test's wait.
        QTimer::singleShot(0, [&] {
            modalSeen = w.shown();
            if (!w.hidden())
                w.Hide();
        });
        w.Show();
        EXPECT_FALSE(modalSeen);
        EXPECT_FALSE(w.shown());
        // Show returned without waiting, so the timer may still be pending. It refers to locals of
        // this pass and has to run before they go away.
        QApplication::processEvents();
    }
}

TEST_F(WaitingWindowTest, EscapeDoesNotCloseTheWindow)
{
    frmWaiting w;
    WaitingDialog d(w);
    d.show();
    // Escape reaches a QDialog through reject(), so calling it directly has the same effect as the
    // key.
    d.reject();
    EXPECT_TRUE(d.isVisible());
    w.Hide();
}

}  // namespace
