/*
 * Checks the calls through which the rest of the program opens the mask dialogs and gets plain
 * result values back. Each call blocks in a modal loop, so a test first queues the user's actions
 * with whenShown(), then makes the call, and afterwards compares the returned values. The queued
 * action has to close the form, or the call would not return.
 */
#include "maskctl/mask/dialogs/QtMaskDialogs.h"
#include "maskctl/mask/dialogs/frmExtraCharInput.h"
#include "maskctl/mask/dialogs/frmSort.h"
#include "maskctl/mask/dialogs/frmVor.h"
#include "maskctl/mask/dialogs/frmWinkelmass.h"
#include "maskctl/mask/dialogs/tests/DialogTestEnv.h"
#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using namespace zarp::mask;
using zarp::mask::dialogtest::DialogTest;

namespace {

struct QtMaskDialogsTest : DialogTest {
    zarp::testing::TestPrompter prompter;
    // Declared after prompter because members are built in that order, and the dialogs are given
    // the prompter when they are built.
    QtMaskDialogs dialogs{nullptr, prompter};

    // Acts on the modal form as soon as it is shown, as a user would.
    template <class Form>
    static void whenShown(std::function<void(Form&)> act)
    {
        // A zero timer fires once events are processed again, which happens inside the modal loop
        // of the call that follows. The action is captured by value, since the parameter is gone
        // by then.
        QTimer::singleShot(0, [act] {
            auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            act(*form);
        });
    }
};

}  // namespace

TEST_F(QtMaskDialogsTest, SpecialCharactersGiveTheEditedTextOnlyAfterOk)
{
    whenShown<frmExtraCharInput>([](frmExtraCharInput& f) {
        EXPECT_TRUE(f.Text1->isVisible());
        f.Text1->moveCursor(QTextCursor::End);
        f.Text1->insertPlainText(QStringLiteral(" neu"));
        f.btnCancel->click();
    });
    // The fourth value selects the multi-line box, and the text " neu" added there must be missing
    // from the result after Cancel.
    auto r = dialogs.showSonderzeichen({QStringLiteral("alt"), 0, false, true, QPoint(10, 20)});
    EXPECT_TRUE(r.wasCancel);
    EXPECT_EQ(r.text, QStringLiteral("alt"));

    whenShown<frmExtraCharInput>([](frmExtraCharInput& f) {
        f.Text->setText(QStringLiteral("neu"));
        f.btnOK->click();
    });
    r = dialogs.showSonderzeichen({QStringLiteral("alt"), 10, false, false, std::nullopt});
    EXPECT_FALSE(r.wasCancel);
    EXPECT_EQ(r.text, QStringLiteral("neu"));
}

TEST_F(QtMaskDialogsTest, SortPreselectsTheColumnAndReportsTheChoice)
{
    whenShown<frmSort>([](frmSort& f) {
        EXPECT_EQ(f.comList->currentText(), QStringLiteral("Merkmal"));
        f.chkNummer->click();
        f.btnOK->click();
    });
    // The preselected column counts from 1, so 2 means "Merkmal".
    const auto r = dialogs.showSort({{QStringLiteral("Nr."), QStringLiteral("Merkmal"), QStringLiteral("Datum")}, 2});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.column, QStringLiteral("Merkmal"));
    EXPECT_EQ(r.art, 2);
    EXPECT_EQ(r.mode, 1);
}

TEST_F(QtMaskDialogsTest, PresetReportsTheRangesOfBothTabs)
{
    whenShown<frmVor>([](frmVor& f) {
        // The range written by the caller does not touch the blank-lines box.
        EXPECT_FALSE(f.chkLeer->isChecked());
        EXPECT_EQ(f.txtVon[1]->text(), QStringLiteral("3"));
        // The blank lines follow the first tab's to-line, whichever tab is active.
        f.txtBis[0]->setText(QStringLiteral("18"));
        f.tabTabWahl->setCurrentIndex(1);
        f.txtBis[1]->setText(QStringLiteral("20"));
        f.txtStart->setText(QStringLiteral("10"));
        f.txtInc->setText(QStringLiteral("0.5"));
        f.btnOK->click();
    });
    const auto r = dialogs.showPreset({{QStringLiteral("Nr."), QStringLiteral("Merkmal")}, 3, 15, 12, true});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.column, QStringLiteral("Nr."));
    EXPECT_EQ(r.von, (std::array<QString, 2>{QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(r.bis, (std::array<QString, 2>{QStringLiteral("18"), QStringLiteral("20")}));
    EXPECT_EQ(r.start, QStringLiteral("10"));
    EXPECT_EQ(r.inc, QStringLiteral("0.5"));
}

TEST_F(QtMaskDialogsTest, AngleAndCalendarAnswer)
{
    whenShown<frmWinkelmass>([](frmWinkelmass& f) {
        f.txtBereich->setText(QStringLiteral("30"));
        f.btnOK->click();
    });
    const auto angle = dialogs.showWinkelmass(QStringLiteral("4"));
    EXPECT_EQ(angle.result, 1);
    EXPECT_EQ(angle.bereich, QStringLiteral("30"));

    // Closing works on any QDialog, so the concrete calendar class is not needed here. The date
    // passed in comes back unchanged when no day is picked.
    whenShown<QDialog>([](QDialog& f) { f.close(); });
    EXPECT_EQ(dialogs.showKalender(QStringLiteral("24.12.25"), std::nullopt), QStringLiteral("24.12.25"));
}
