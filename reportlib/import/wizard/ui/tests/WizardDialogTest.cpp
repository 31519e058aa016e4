// The wizard's start page offscreen: the preselection and lock rule, the
// bold caption of the selected option, Next, Cancel and Escape.
#include "reportlib/import/wizard/frmAssistent.h"
#include "reportlib/import/wizard/ui/WizardDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zarp::import::frmAssistent;
using zarp::import::WizardDialog;

namespace {

// The dialog layer is a process-wide static. It is removed after each test because a layer
// installed in a test captures that test's local variables by reference.
class WizardPage : public ::testing::Test {
protected:
    void TearDown() override { frmAssistent::setShower({}); }
};

TEST_F(WizardPage, PreselectionAndLockRule)
{
    // remembered is the value in result before Load. The last field tells whether options 1 to 3
    // are enabled; option 4 is expected to be enabled in every row.
    struct Row {
        const char* name;
        int16_t remembered;
        bool locked;
        int16_t selected;
        bool firstThreeEnabled;
    };
    const Row rows[] = {
        {"first start", 0, false, 0, true},
        {"import from reports remembered", 1, false, 1, true},
        {"back from the import dialog", 3, false, 3, true},
        {"export remembered", 4, false, 4, true},
        {"out of range", 7, false, 0, true},
        {"locked, test plans remembered", 2, true, 4, false},
        {"locked, external data remembered", 3, true, 4, false},
        {"locked, first start", 0, true, 4, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        frmAssistent page;
        // Load reads result as the preselection and the window reads the page when it is built, so
        // the order is result, Load, window.
        page.result = r.remembered;
        page.Load(r.locked);
        WizardDialog d(page);
        EXPECT_EQ(page.selected(), r.selected);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            QRadioButton* o = d.option(n);
            EXPECT_EQ(o->isEnabled(), n == 4 || r.firstThreeEnabled);
            EXPECT_EQ(o->isChecked(), n == r.selected);
            EXPECT_EQ(o->font().bold(), n == r.selected);
        }
        // A disabled option does not take a selection.
        page.select(1);
        // Unlocked rows move to 1, whatever was selected before, while locked rows stay at 4.
        EXPECT_EQ(page.selected(), r.firstThreeEnabled ? 1 : r.selected);
    }
}

TEST_F(WizardPage, NextCancelAndEscapeEndThePageWithTheirChoice)
{
    // act is what the user does in the open window, and result is what the caller finds after
    // Show.
    struct Row {
        const char* name;
        int16_t remembered;
        std::function<void(WizardDialog&)> act;
        int16_t result;
    };
    const Row rows[] = {
        {"Next without a selection", 0, [](WizardDialog& d) { d.nextButton()->click(); }, 0},
        {"click an option, Next",
         0,
         [](WizardDialog& d) {
             // click() checks the button and so fires toggled, which passes the choice to the page
             // and makes the caption bold before Next is pressed.
             d.option(2)->click();
             EXPECT_TRUE(d.option(2)->font().bold());
             d.nextButton()->click();
         },
         2},
        {"Next keeps the preselection", 3, [](WizardDialog& d) { d.nextButton()->click(); }, 3},
        {"Cancel after export", 4, [](WizardDialog& d) { d.cancelButton()->click(); }, 0},
        {"Escape on an option",
         4,
         [](WizardDialog& d) {
             d.option(4)->setFocus();
             // The radio button does not use Escape itself, so the key travels up to the dialog's
             // keyPressEvent.
             QTest::keyClick(d.option(4), Qt::Key_Escape);
         },
         0},
        {"Escape on a button does nothing, then Next",
         4,
         [](WizardDialog& d) {
             d.nextButton()->setFocus();
             QTest::keyClick(d.nextButton(), Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             d.nextButton()->click();
         },
         4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Shows that the action took place. Without it the rows that expect 0 could pass although
        // nothing was pressed, because Show cancels a page that was not ended.
        bool ran = false;
        frmAssistent::setShower([&](frmAssistent& page) {
            WizardDialog d(page);
            // exec blocks until the window closes, so the action is queued beforehand and runs
            // once the modal loop is turning.
            QTimer::singleShot(0, [&] {
                // Keyboard focus belongs to the active window, so the window is activated before
                // the rows that set the focus.
                QApplication::setActiveWindow(&d);
                r.act(d);
                ran = true;
                // An action that leaves the window open would keep exec waiting forever. Closing
                // it this way does not end the page, so Show then cancels it.
                if (d.isVisible())
                    d.done(0);
            });
            d.exec();
        });
        frmAssistent page;
        page.result = r.remembered;
        page.Show(false);
        EXPECT_TRUE(ran);
        EXPECT_EQ(page.result, r.result);
    }
}

TEST_F(WizardPage, NeitherButtonIsTheDefaultAndWithoutAWindowThePageCancels)
{
    frmAssistent page;
    page.Load(false);
    WizardDialog d(page);
    EXPECT_FALSE(d.nextButton()->isDefault());
    EXPECT_FALSE(d.cancelButton()->isDefault());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);

    // No dialog layer is installed in this test, so Show cancels at once and the preselected 3
    // becomes 0.
    frmAssistent headless;
    headless.result = 3;
    headless.Show(false);
    EXPECT_EQ(headless.result, 0);
}

}  // namespace
