// The form-type release dialog through its window: release strings shown in
// the lists and rebuilt from them, the language buttons, and Cancel.
#include "reportlib/dialogs/frmFormular.h"
#include "reportlib/dialogs/ui/FormularDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using zarp::dialogs::frmFormular;
using zarp::dialogs::FormularDialog;

namespace {

/// Form types 1 to 4, each in the five print languages the desktop program
/// releases; form type 5 has no print language.
void fill(frmFormular& f)
{
    // The codes are made-up keys for the model, and their order here sets the order of the
    // available list. The later tests address languages by that row: 0 is Deutsch, 1 English, 3
    // Italiano.
    const std::pair<const char*, const char*> languages[] = {
        {"Deutsch", "7"}, {"English", "9"}, {"Français", "10"}, {"Italiano", "12"}, {"Español", "16"}};
    for (int nr = 1; nr <= 4; ++nr) {
        // AddSprache takes the row AddFormular returns, which counts from 0, while the form type's
        // number counts from 1. Form type 3 is therefore row 2 in every test below.
        const int row = f.AddFormular(QString::number(nr), QStringLiteral("PPAP %1").arg(nr), QStringLiteral("Form %1").arg(nr));
        for (const auto& [name, code] : languages)
            f.AddSprache(row, QString::fromUtf8(name), QString::fromUtf8(code));
    }
    f.AddFormular(QStringLiteral("5"), QStringLiteral("Plain"), QStringLiteral("No print language"));
}

// Reads what the window shows, not what the model holds. An empty list gives an empty result, so a
// caller that takes first() has to check the row count before.
QStringList texts(const QTreeWidget* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Finds a button by its object name at any depth below the widget. An unknown name gives null, and
// the callers use the result at once, so renaming a button in the window means renaming it here.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// Selects one row by code, without a click and without making it the current item. The old
// selection is cleared first so that a button sees this row alone; the row must exist.
void select(QTreeWidget* list, int row)
{
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

TEST(FormularDialogWindow, ReleaseStringsRoundTripThroughTheLists)
{
    struct Row {
        const char* name;
        const char* release;
        const char* result;
        QStringList shownReleased;  // languages of form type 1 in the released list
    };
    // In a release string "^" ends a form type and ":" ends its number and each code. In "1:7:9^"
    // the 9 has no colon after it and is lost, while "1^" still releases type 1 and comes back as
    // "1:^". Types come back in the list's order, but codes keep the order of the release: type 3
    // returns "12:9:" although 9 was added before 12.
    const Row rows[] = {
        {"the code after the last colon is no code", "1:7:9^", "1:7:^", {"Deutsch"}},
        {"two codes", "1:7:9:^", "1:7:9:^", {"Deutsch", "English"}},
        {"a type without languages", "1^", "1:^", {}},
        {"the desktop's release", "1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^", "1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^",
         {"Deutsch", "English", "Français", "Italiano", "Español"}},
        {"unknown types and codes are dropped, the list's order kept", "9:7:^2:9:^1:99:7:^", "1:7:^2:9:^", {"Deutsch"}},
        {"a code given twice is released twice", "1:7:7:^", "1:7:7:^", {"Deutsch", "Deutsch"}},
        {"a type without print languages", "5:7:^", "5:^", {}},
        {"nothing released", "", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case gets its own model, declared before the window so that it outlives it. The
        // release is set after the types and languages exist and is evaluated by Work, before the
        // window is built from the result.
        frmFormular f;
        fill(f);
        f.SetValues(QString::fromUtf8(r.release));
        f.Work();
        FormularDialog w(f);
        ASSERT_EQ(w.formList()->topLevelItemCount(), 5);
        EXPECT_EQ(texts(w.formList(), 1).first(), QStringLiteral("PPAP 1"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("PPAP 1"));
        EXPECT_EQ(texts(w.releasedList(), 0), r.shownReleased);
        // The available list keeps all five languages whatever is released: with "1:7:9:^" the
        // released list has two rows and this one still five.
        EXPECT_EQ(texts(w.availableList(), 0).size(), 5);
        // Form type 1's lists take changes exactly when it is released.
        EXPECT_EQ(w.releasedList()->isEnabled(), f.formulare().first().checked);
        button(&w, "cmdOK")->click();
        EXPECT_EQ(f.m_iResult, 1);
        EXPECT_EQ(f.GetResult(), QString::fromUtf8(r.result));
    }
}

TEST(FormularDialogWindow, LanguageButtonsWorkOnTheCurrentReleasedTypeOnly)
{
    frmFormular f;
    fill(f);
    // The extra entry goes to row 5 of form type 1's available list, behind the five languages
    // from fill.
    f.AddSprache(0, QStringLiteral("Deutsch"), QStringLiteral("8"));  // same language, another code
    f.SetValues(QStringLiteral("1:7:^"));
    f.Work();
    FormularDialog w(f);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTreeWidget* available = w.availableList();

    // "<<" on a language released already, even under another code, changes nothing.
    select(available, 5);
    // Row 5 is Deutsch under code 8. The released list already has Deutsch under code 7, and the
    // button compares by name. SetValues is less strict: it takes "1:7:7:^" with both entries.
    button(&w, "Command1")->click();
    select(available, 1);
    button(&w, "Command1")->click();
    EXPECT_EQ(texts(w.releasedList(), 0), (QStringList{"Deutsch", "English"}));
    // A double click in the available list is "<<", in the released list ">>".
    const QPoint italiano = available->visualItemRect(available->topLevelItem(3)).center();
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the list. The plain click selects the row first, as the first click of a user would.
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, italiano);
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, italiano);
    EXPECT_EQ(texts(w.releasedList(), 0), (QStringList{"Deutsch", "English", "Italiano"}));
    select(w.releasedList(), 0);
    button(&w, "Command3")->click();
    EXPECT_EQ(texts(w.releasedList(), 0), (QStringList{"English", "Italiano"}));
    // Command4 appends only what is missing, in the order of the available list: English and
    // Italiano stay in front, then come Deutsch, Français and Español. Deutsch is added once, from
    // row 0, so row 5 with code 8 is passed over; the 7 in the last release string of this test
    // shows it.
    button(&w, "Command4")->click();
    EXPECT_EQ(texts(w.releasedList(), 0), (QStringList{"English", "Italiano", "Deutsch", "Français", "Español"}));
    button(&w, "Command2")->click();
    EXPECT_TRUE(texts(w.releasedList(), 0).isEmpty());
    // Filling the emptied list again puts the languages into the available list's order, which the
    // release string at the end relies on.
    button(&w, "Command4")->click();

    // An unchecked type shows its lists disabled; nothing changes them.
    QTreeWidgetItem* second = w.formList()->topLevelItem(1);
    w.formList()->setCurrentItem(second);
    // setCurrentItem is no click, so the click signal is sent by hand to make the window switch to
    // the second form type.
    emit w.formList()->itemClicked(second, 1);
    EXPECT_EQ(f.aktuell(), 1);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("PPAP 2"));
    EXPECT_FALSE(w.availableList()->isEnabled());
    // Rows can still be selected by code in a disabled list, so this checks that neither of the
    // two adding buttons gets through to the model.
    for (const char* b : {"Command1", "Command4"}) {
        select(w.availableList(), 0);
        button(&w, b)->click();
    }
    EXPECT_TRUE(f.formulare().at(1).freigegeben.isEmpty());

    // Checking a type makes it current with its lists enabled; unchecking
    // type 1 keeps its languages but leaves it out of the release until it
    // is checked again.
    second->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(w.availableList()->isEnabled());
    select(w.availableList(), 1);
    button(&w, "Command1")->click();
    // Unchecking also makes the type current, so the window goes back from row 1 to row 0 and
    // shows its five languages, now disabled.
    w.formList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.aktuell(), 0);
    EXPECT_FALSE(w.releasedList()->isEnabled());
    EXPECT_EQ(texts(w.releasedList(), 0).size(), 5);
    EXPECT_EQ(f.GetResult(), QStringLiteral("2:9:^"));
    w.formList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.GetResult(), QStringLiteral("1:7:9:10:12:16:^2:9:^"));
}

TEST(FormularDialogWindow, CancelAndTheCloseBoxLeaveTheChangedReleaseToRead)
{
    // Form type 9 is not in the list and is dropped on reading, so it appears in neither result
    // below.
    const QString old = QStringLiteral("1:7:9:^3:12:9:^9:7:^");
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        frmFormular f;
        fill(f);
        f.SetValues(old);
        f.Work();
        FormularDialog w(f);
        w.show();
        // Form type 1 is current when the window opens, so this empties its languages; rows 2 and
        // 3 below are form types 3 and 4.
        button(&w, "Command2")->click();
        w.formList()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        w.formList()->topLevelItem(3)->setCheckState(0, Qt::Checked);
        if (closeBox)
            w.close();
        else
            button(&w, "cmdCancel")->click();
        EXPECT_FALSE(w.isVisible());
        // Cancelling does not restore the old release. A caller has to look at m_iResult before it
        // uses GetResult, which builds its string from the changed state.
        EXPECT_EQ(f.m_iResult, 0);
        // The state the user left: form 1 without languages, form 3
        // unchecked (its languages kept for a later check), form 4 added.
        EXPECT_EQ(f.GetResult(), QStringLiteral("1:^4:^"));
        // The window is only hidden, so a check mark set now still reaches the model. Form type 3
        // comes back with its codes in the released order, 12 before 9.
        w.formList()->topLevelItem(2)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(f.GetResult(), QStringLiteral("1:^3:12:9:^4:^"));
    }
}

TEST(FormularDialogWindow, ShowOpensTheWindowModallyAndWithoutOneEndsAsCancelled)
{
    frmFormular f;
    fill(f);
    f.SetValues(QStringLiteral("2:9:^"));
    f.Work();
    // With no window installed Show returns at once with the result 0 and leaves the release as it
    // was.
    f.Show();
    EXPECT_EQ(f.m_iResult, 0);
    EXPECT_EQ(f.GetResult(), QStringLiteral("2:9:^"));

    FormularDialog::install();
    // The steps must be queued before Show, which returns only after the modal window is closed;
    // they run inside its event loop.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<FormularDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Formular Einrichtung"));
        EXPECT_EQ(button(w, "cmdOK")->text(), QStringLiteral("&Accept"));
        EXPECT_EQ(button(w, "cmdCancel")->text(), QStringLiteral("Cancel"));
        w->formList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // Enter presses Accept.
        QTest::keyClick(w, Qt::Key_Return);
    });
    f.Show();
    // The installed window opener is static and would stay in place for later tests, so it is
    // taken out again.
    frmFormular::setShower({});
    EXPECT_EQ(f.m_iResult, 1);
    // Form type 1 was checked without a language and is released as "1:^", ahead of type 2 as in
    // the list.
    EXPECT_EQ(f.GetResult(), QStringLiteral("1:^2:9:^"));
}

}  // namespace
