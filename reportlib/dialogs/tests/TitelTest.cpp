// The title line and selection list dialog through its window: the lists it
// offers, the editing buttons, the mandatory symbols on Accept, Cancel and
// the close box, and the label lookup without a window.
#include "reportlib/dialogs/frmTitel.h"
#include "reportlib/dialogs/ui/TitelDialog.h"

#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zarp::dialogs::frmTitel;
using zarp::dialogs::TitelDialog;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

/// The available variables of a selection list, labels unsorted; f_typ_alt
/// contains the symbol f_typ, and "Part" labels two variables.
void fill(frmTitel& t)
{
    // Each item in these strings ends with $, and a variable finds its label by position. There
    // are seven of each: the last variable, leer, is paired with the empty label between the final
    // two separators. A list that is extended on one side only therefore leaves variables without
    // any label.
    t.m_sQuellVaris = QStringLiteral("l_b_nr$a_b_nr$f_typ$f_typ_alt$t_name$t_name2$leer$");
    t.m_sQuellLbls = QStringLiteral("Supplier no.$Customer no.$Form type$Old form type$Part$Part$$");
    t.m_sDefVaris = QStringLiteral("l_b_nr$a_b_nr$f_typ$");
}

// The texts come in display order, so comparing the result with a list checks the sorting as well
// as the content.
QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Looks the button up by object name and gives null if there is none; the callers use the result
// without a check, so the names here must match those the window sets.
QPushButton* push(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// Leaves exactly one entry selected. When several entries share the text, such as "Part", the
// first one is taken. The function returns void because ASSERT_FALSE needs that, and a failure
// ends only this helper, not the test that called it.
void select(QListWidget* list, const QString& text)
{
    list->clearSelection();
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    found.first()->setSelected(true);
}

/// What a caller of the dialog keeps: the chosen list unless it was cancelled.
QString kept(const frmTitel& t, const QString& before) { return t.strReturn == u"-1" ? before : t.m_sZielVaris; }

TEST(TitelDialogWindow, OffersTheLabelsSortedAndShowsTheChosenListByLabel)
{
    frmTitel t{zarp::platform::Prompter::installed()};
    fill(t);
    // A variable beyond the labels is neither ordered nor offered.
    t.m_sQuellVaris += QStringLiteral("zz_extra$");
    // One variable whose label is shared, one that the available list does not know, and one with
    // a label of its own.
    t.m_sZielVaris = QStringLiteral("t_name$fremd$l_b_nr$");
    // The members are filled before DoWork and the window is built after it. The same order holds
    // in the other window tests here.
    t.DoWork();
    TitelDialog w(t);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Define title line"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblQuell"))->text(), QStringLiteral("Available variable"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblZiel"))->text(), QStringLiteral("Title definition"));
    EXPECT_EQ(push(&w, "btnDef")->text(), QStringLiteral("Default"));
    EXPECT_EQ(push(&w, "btnNeu")->text(), QStringLiteral("New"));
    // A variable without a label is not offered; one chosen already is.
    EXPECT_EQ(entries(w.quellList()), (QStringList{"Customer no.", "Form type", "Old form type", "Part", "Part", "Supplier no."}));
    // A chosen variable the list does not offer shows under its own name.
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Part", "fremd", "Supplier no."}));
    // The members come back ordered by label, the empty label first.
    EXPECT_EQ(t.m_sQuellLbls.split(u'$').mid(0, 3), (QStringList{"", "Customer no.", "Form type"}));
    // Variables move together with their labels: the labels "", "Customer no." and "Form type" at
    // the front mean leer, a_b_nr and f_typ at the front of the variables.
    EXPECT_EQ(t.m_sQuellVaris.split(u'$').mid(0, 3), (QStringList{"leer", "a_b_nr", "f_typ"}));
    EXPECT_TRUE(t.m_sQuellVaris.endsWith(QStringLiteral("$zz_extra$")));

    // No default button: Enter accepts nothing.
    w.show();
    // The key goes to the list, which has no use for it, so a default button would be pressed by
    // it and close the window.
    QTest::keyClick(w.zielList(), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    push(&w, "btnOK")->click();
    EXPECT_FALSE(w.isVisible());
    // Two variables of one label: the label stands for the first in the sorted list.
    const QString first = t.m_sQuellVaris.split(u'$').at(t.m_sQuellLbls.split(u'$').indexOf(QStringLiteral("Part")));
    // The chosen list goes from variables to labels and back. The unknown fremd survives as
    // itself, but "Part" belongs to both t_name and t_name2, so the expected variable is worked
    // out from the sorted members and not written down.
    EXPECT_EQ(t.m_sZielVaris, first + QStringLiteral("$fremd$l_b_nr$"));
    // An empty strReturn means the list was accepted; a cancelled dialog leaves "-1" there.
    EXPECT_TRUE(t.strReturn.isEmpty());
}

TEST(TitelDialogWindow, EditingButtonsAndDoubleClicks)
{
    // Declared before the model, which takes the installed prompter when it is constructed.
    TestPrompter prompter;
    frmTitel t{zarp::platform::Prompter::installed()};
    fill(t);
    t.m_sZielVaris = QStringLiteral("f_typ$");
    t.DoWork();
    TitelDialog w(t);
    w.show();
    // The double clicks below are aimed at item positions, which are settled only after the window
    // has been laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // ">>" without a selection asks for one and changes nothing.
    prompter.answerMessage(Answer::Ok, QStringLiteral("Select an entry"));
    push(&w, "btnAdd")->click();
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Form type"}));
    // ">>" on a chosen entry changes nothing; on another appends it.
    select(w.quellList(), QStringLiteral("Form type"));
    push(&w, "btnAdd")->click();
    select(w.quellList(), QStringLiteral("Customer no."));
    push(&w, "btnAdd")->click();
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Form type", "Customer no."}));
    // A double click in the available list adds, in the chosen list removes.
    const auto dclick = [](QListWidget* list, const QString& text) {
        // visualItemRect gives viewport coordinates, so the mouse events are sent to the viewport
        // and not to the list itself.
        const QPoint at = list->visualItemRect(list->findItems(text, Qt::MatchExactly).first()).center();
        // A plain click goes first, as in a real double click, so the entry is already selected
        // when the double click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    dclick(w.quellList(), QStringLiteral("Supplier no."));
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Form type", "Customer no.", "Supplier no."}));
    dclick(w.zielList(), QStringLiteral("Form type"));
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Customer no.", "Supplier no."}));
    select(w.zielList(), QStringLiteral("Customer no."));
    push(&w, "btnSub")->click();
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Supplier no."}));
    // Default gives the labels of m_sDefVaris in that string's order: l_b_nr, a_b_nr, f_typ.
    // "Supplier no." was already chosen and still appears only once.
    push(&w, "btnDef")->click();
    EXPECT_EQ(entries(w.zielList()), (QStringList{"Supplier no.", "Customer no.", "Form type"}));
    push(&w, "btnNeu")->click();
    EXPECT_TRUE(entries(w.zielList()).isEmpty());
    // An empty list without mandatory symbols is accepted as "".
    push(&w, "btnOK")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(t.m_sZielVaris, QString());
}

TEST(TitelDialogWindow, MandatorySymbolsAreWholeChosenVariables)
{
    struct Row {
        const char* name;
        const char* mandatory;
        const char* chosen;
        // The labels named by the refusal messages, in the order they appear; an empty list means
        // Accept goes through and closes the window.
        QStringList missingLabels;
    };
    // The mandatory symbols end with ^ and the chosen variables with $. In the second row a plain
    // text search would find f_typ inside f_typ_alt and wrongly be satisfied; comparing whole
    // variables finds l_b_nr only, so one message for "Form type" is expected. The order of the
    // chosen variables does not matter, as the "complete" row shows.
    const Row rows[] = {
        {"the report control's selection list", "l_b_nr^a_b_nr^f_typ^", "l_b_nr$", {"Customer no.", "Form type"}},
        {"a variable that contains a symbol does not stand for it", "l_b_nr^f_typ^", "l_b_nr$f_typ_alt$", {"Form type"}},
        {"complete", "l_b_nr^a_b_nr^f_typ^", "f_typ$a_b_nr$l_b_nr$", {}},
        {"business layer 1", "REPORT_NUMBER^FTYPE_NAME^", "REPORT_NUMBER$FTYPE_NAME_X$", {"FTYPE_NAME"}},
        {"business layer 1, complete", "REPORT_NUMBER^FTYPE_NAME^", "FTYPE_NAME$REPORT_NUMBER$", {}},
        {"no mandatory symbols", "", "t_name$", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The replies are queued before the click, one for each missing symbol, because the
        // messages come up while the click is being handled.
        TestPrompter prompter;
        for (const QString& lbl : r.missingLabels)
            prompter.answerMessage(Answer::Ok, QStringLiteral("The title line has to contain the mandatory field  ") + lbl);
        frmTitel t{zarp::platform::Prompter::installed()};
        fill(t);
        // Both strings grow by the same two items, which keeps the pairing by position intact.
        // FTYPE_NAME itself is in neither list, so the message for it shows the variable's own
        // name.
        t.m_sQuellVaris += QStringLiteral("REPORT_NUMBER$FTYPE_NAME_X$");
        t.m_sQuellLbls += QStringLiteral("REPORT_NUMBER$FTYPE_NAME_X$");
        t.m_sZielVaris = QString::fromUtf8(r.chosen);
        t.m_sPflichtSyms = QString::fromUtf8(r.mandatory);
        t.DoWork();
        TitelDialog w(t);
        w.show();
        push(&w, "btnOK")->click();
        // Every queued reply must have been used, so a refusal reports all the missing symbols and
        // does not stop at the first.
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(w.isVisible(), !r.missingLabels.isEmpty());
        // The chosen variables come back unchanged through their labels, whether the list was
        // accepted or refused.
        EXPECT_EQ(t.m_sZielVaris, QString::fromUtf8(r.chosen));
    }
}

TEST(TitelDialogWindow, AfterARefusedAcceptCancelAndTheCloseBoxKeepTheCallersList)
{
    const QString before = QStringLiteral("l_b_nr$a_b_nr$f_typ$");
    for (const char* how : {"Cancel", "Escape", "close box"}) {
        SCOPED_TRACE(how);
        TestPrompter prompter;
        // Two of the three mandatory variables are removed below, so a single Accept brings up two
        // messages, in the order of m_sPflichtSyms.
        prompter.answerMessage(Answer::Ok, QStringLiteral("Customer no.")).answerMessage(Answer::Ok, QStringLiteral("Form type"));
        frmTitel t{zarp::platform::Prompter::installed()};
        fill(t);
        t.m_sZielVaris = before;
        t.m_sPflichtSyms = QStringLiteral("l_b_nr^a_b_nr^f_typ^");
        t.DoWork();
        TitelDialog w(t);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        select(w.zielList(), QStringLiteral("Customer no."));
        push(&w, "btnSub")->click();
        select(w.zielList(), QStringLiteral("Form type"));
        push(&w, "btnSub")->click();
        push(&w, "btnOK")->click();
        // The rest of the pass makes sense only if the window is still open; closed already, it
        // could not be cancelled.
        ASSERT_TRUE(w.isVisible());
        // The refused list is already in m_sZielVaris ...
        EXPECT_EQ(t.m_sZielVaris, QStringLiteral("l_b_nr$"));
        if (QLatin1String(how) == "Cancel")
            push(&w, "btnCancel")->click();
        else if (QLatin1String(how) == "Escape")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        // ... but the caller sees a cancelled dialog and keeps its own.
        EXPECT_EQ(t.strReturn, QStringLiteral("-1"));
        // The list in the model is the shortened "l_b_nr$" by now; the caller keeps its own only
        // because strReturn is looked at first.
        EXPECT_EQ(kept(t, before), before);
    }
}

TEST(TitelDialogWindow, ShowOpensTheWindowModallyAndWithoutOneEndsAsCancelled)
{
    frmTitel t{zarp::platform::Prompter::installed()};
    fill(t);
    t.DoWork();
    // No window class has been installed at this point, so the call returns without user input and
    // the result reads as cancelled.
    t.Show();
    EXPECT_EQ(t.strReturn, QStringLiteral("-1"));

    frmTitel u{zarp::platform::Prompter::installed()};
    fill(u);
    u.DoWork();
    TitelDialog::install();
    // Show does not return until the window closes, so the clicks have to be queued beforehand.
    // The timer fires inside the modal event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<TitelDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        push(w, "btnDef")->click();
        push(w, "btnOK")->click();
    });
    u.Show();
    // The shower is static and would stay installed for the tests that follow; an empty one
    // restores the state without a window.
    frmTitel::setShower({});
    EXPECT_TRUE(u.strReturn.isEmpty());
    EXPECT_EQ(u.m_sZielVaris, QStringLiteral("l_b_nr$a_b_nr$f_typ$"));
}

TEST(TitelLabels, ZuordnungGivesTheLabelOfEachVariable)
{
    // Variables and labels end their items with $, while the list to translate and the result use
    // ^.
    struct Row {
        const char* name;
        const char* varis;
        const char* lbls;
        const char* list;
        const char* result;
    };
    // In the second row a_b_nr is the second variable and so gets the second label, "Customer
    // no.", and l_b_nr gets the first; the result follows the order of the list, not that of the
    // variables. An unknown variable falls back to its own name, but a known one with an empty
    // label gives an empty item, so "leer^" becomes "^".
    const Row rows[] = {
        {"each variable its own label", "l_b_nr$l_name$", "l_b_nr$l_name$", "l_b_nr^l_name^", "l_b_nr^l_name^"},
        {"labels by position, unsorted", "l_b_nr$a_b_nr$", "Supplier no.$Customer no.$", "a_b_nr^l_b_nr^", "Customer no.^Supplier no.^"},
        {"an unknown variable stands for itself", "l_b_nr$", "Supplier no.$", "x^l_b_nr^", "x^Supplier no.^"},
        {"a known variable with an empty label", "l_b_nr$leer$", "Supplier no.$$", "leer^", "^"},
        {"what follows the last separator is no item", "l_b_nr$", "Supplier no.$", "l_b_nr^rest", "Supplier no.^"},
        {"empty", "l_b_nr$", "Supplier no.$", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        frmTitel t{zarp::platform::Prompter::installed()};
        t.m_sQuellVaris = QString::fromUtf8(r.varis);
        t.m_sQuellLbls = QString::fromUtf8(r.lbls);
        QString list = QString::fromUtf8(r.list);
        EXPECT_EQ(t.zuordnung(list), QString::fromUtf8(r.result));
        // The lookup works on unsorted members and must leave them in the order the caller gave.
        EXPECT_EQ(t.m_sQuellVaris, QString::fromUtf8(r.varis));
    }
}

}  // namespace
