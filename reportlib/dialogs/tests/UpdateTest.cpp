// The report-type update notice through its window: the two forms chosen by
// Update and the answer m_bNeu of each way to close it.
#include "reportlib/dialogs/frmUpdate.h"
#include "reportlib/dialogs/ui/UpdateDialog.h"

#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zarp::dialogs::frmUpdate;
using zarp::dialogs::UpdateDialog;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

// Both helpers search by object name and give null when nothing matches, so renaming a widget in
// the window breaks these tests.
QPushButton* updateButton(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
QLabel* updateLabel(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }

TEST(UpdateDialogWindow, UpdateChoosesTheWarningOrTheInformationForm)
{
    for (const bool warn : {true, false}) {
        SCOPED_TRACE(warn ? "warning" : "information");
        frmUpdate u{zarp::platform::Prompter::installed()};
        // The text looks like markup on purpose: a label that interpreted it would swallow the
        // "<b>" on screen.
        u.lblBericht = QStringLiteral("vda25<b>");
        u.lblAlt = QStringLiteral("3B");
        u.lblNeu = QStringLiteral("4A");
        // The form is chosen before the window is built over the model.
        u.setUpdate(warn);
        UpdateDialog w(u);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Report update"));
        // The captions are the same in both forms; only the visibility of the widgets differs.
        EXPECT_EQ(updateLabel(&w, "Label3")->text(), QStringLiteral("WARNING"));
        EXPECT_EQ(updateButton(&w, "Command1")->text(), QStringLiteral("Update Now"));
        EXPECT_EQ(updateButton(&w, "Command2")->text(), QStringLiteral("Transfer later"));
        EXPECT_EQ(updateButton(&w, "btnOk")->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(updateLabel(&w, "Label5")->text(), QStringLiteral("Report Name:"));
        // The window is never shown here, so isVisible would be false for every child. isVisibleTo
        // tells whether the child would appear if the window did.
        for (const char* shownInWarning : {"Label3", "Label4"})
            EXPECT_EQ(updateLabel(&w, shownInWarning)->isVisibleTo(&w), warn) << shownInWarning;
        EXPECT_EQ(updateLabel(&w, "Label6")->isVisibleTo(&w), !warn);
        EXPECT_EQ(updateButton(&w, "Command1")->isVisibleTo(&w), warn);
        EXPECT_EQ(updateButton(&w, "Command2")->isVisibleTo(&w), warn);
        EXPECT_EQ(updateButton(&w, "btnOk")->isVisibleTo(&w), !warn);
        EXPECT_EQ(updateButton(&w, "Command1")->isDefault(), warn);
        // The values show as given, in blue bold.
        const struct {
            const char* name;
            const char* text;
        } values[] = {{"lblBericht", "vda25<b>"}, {"lblAlt", "3B"}, {"lblNeu", "4A"}};
        for (const auto& v : values) {
            QLabel* l = updateLabel(&w, v.name);
            EXPECT_EQ(l->text(), QString::fromUtf8(v.text));
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
            EXPECT_TRUE(l->font().bold());
            EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        }
    }
}

TEST(UpdateDialogWindow, EachWayToCloseGivesItsAnswer)
{
    struct Row {
        const char* name;
        bool warn;
        std::function<void(UpdateDialog&)> act;
        // The replies to the questions the action brings up, in order; empty where no question is
        // expected.
        std::vector<Answer> asked;
        bool stillOpen;
        // The expected m_bNeu, which is true only for the two rows that press Update Now, by mouse
        // or by Enter.
        bool neu;
    };
    // Both helpers build an action to be run later on the window of the row. The captured pointer
    // refers to a string literal, so it is still valid then.
    const auto click = [](const char* b) { return [b](UpdateDialog& w) { updateButton(&w, b)->click(); }; };
    const auto key = [](Qt::Key k) { return [k](UpdateDialog& w) { QTest::keyClick(&w, k); }; };
    // "Transfer later" asks back first: No leaves the window open, Yes closes it, and the answer
    // is false either way. The close boxes ask nothing and also give false.
    const Row rows[] = {
        {"Update Now", true, click("Command1"), {}, false, true},
        {"Enter presses Update Now", true, key(Qt::Key_Return), {}, false, true},
        {"Transfer later, No keeps the notice", true, click("Command2"), {Answer::No}, true, false},
        {"Transfer later, Yes", true, click("Command2"), {Answer::Yes}, false, false},
        {"the close box of the warning", true, [](UpdateDialog& w) { w.close(); }, {}, false, false},
        {"Ok", false, click("btnOk"), {}, false, false},
        {"Escape presses Ok", false, key(Qt::Key_Escape), {}, false, false},
        {"the close box of the information", false, [](UpdateDialog& w) { w.close(); }, {}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestPrompter prompter;
        for (Answer a : r.asked)
            prompter.answerMessage(a, QStringLiteral("forego the update anyway?"));
        frmUpdate u{zarp::platform::Prompter::installed()};
        u.setUpdate(r.warn);
        UpdateDialog w(u);
        w.show();
        // Key presses are meant for a window that is on screen, so the action waits until it is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        r.act(w);
        EXPECT_EQ(w.isVisible(), r.stillOpen);
        EXPECT_EQ(u.m_bNeu, r.neu);
    }
}

TEST(UpdateDialogWindow, ShowOpensTheWindowModallyAndWithoutOneLeavesTheAnswerFalse)
{
    frmUpdate u{zarp::platform::Prompter::installed()};
    u.setUpdate(true);
    // Without an installed window the call returns at once and must not count as consent to the
    // update.
    u.Show();
    EXPECT_FALSE(u.m_bNeu);
    UpdateDialog::install();
    // Queued before Show, which blocks until the window closes; the click then happens inside the
    // modal loop.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<UpdateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        updateButton(w, "Command1")->click();
    });
    u.Show();
    frmUpdate::setShower({});
    // The same model gave false after the first Show, so this value comes from the click in the
    // second.
    EXPECT_TRUE(u.m_bNeu);
}

}  // namespace
