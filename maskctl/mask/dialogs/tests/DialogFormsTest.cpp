/*
 * Drives the real dialog widgets with simulated keys and clicks and checks what they show and what
 * they leave in their models. Most tests follow one path: fill the model, call Form_Load() to
 * bring its values and the translated texts into the widgets, show the form, act on it, and read
 * the model after a button has closed it. The order matters, since texts and lists are filled by
 * Form_Load() and mouse positions are taken from shown widgets. The last test runs
 * LoadFormLanguage() on a plain widget instead of a dialog.
 */
#include "maskctl/mask/dialogs/LoadFormLanguage.h"
#include "maskctl/mask/dialogs/frmExtraCharInput.h"
#include "maskctl/mask/dialogs/frmKalender.h"
#include "maskctl/mask/dialogs/frmLagetoleranz.h"
#include "maskctl/mask/dialogs/frmSort.h"
#include "maskctl/mask/dialogs/frmVor.h"
#include "maskctl/mask/dialogs/frmWinkelmass.h"
#include "maskctl/mask/dialogs/tests/DialogTestEnv.h"
#include "platform/testsupport/TestPrompter.h"
#include "common/ui/FormSprache.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zarp::mask;
using zarp::mask::dialogtest::DialogTest;
using zarp::testing::TestPrompter;

namespace {

// SetUp() of the base selects language 1033 before each test, so English texts are expected unless
// a test changes g_nSprache() itself, which it must do before Form_Load().
struct DialogFormsTest : DialogTest {
    TestPrompter prompter;
};

// Sends a single click and then the double click, as a real mouse does. The row is made current
// first because that can scroll the list, and the rectangle must be read after scrolling. The
// rectangle is in viewport coordinates, so the events go to the viewport and not to the list
// itself.
void doubleClickRow(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

TEST_F(DialogFormsTest, ExtraCharInputEditsTheFieldText)
{
    frmExtraCharInput form(prompter);
    form.model().m_strText = QStringLiteral("Ø 5");
    // The limit of 20 is what the steps below run into: 3 characters at the start, 5 after "ab",
    // 17 after the 12 characters of "~Less_Equal~" and 18 after "±".
    form.model().m_nMaxLength = 20;
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text block entry"));
    EXPECT_TRUE(form.Text->isVisible());
    EXPECT_FALSE(form.Text1->isVisible());
    EXPECT_TRUE(form.cmdFormLage->isVisible());
    EXPECT_EQ(form.List->count(), 16);
    EXPECT_EQ(form.lblMaxEingabe->text(), QStringLiteral("Maximum entry length:"));
    EXPECT_EQ(form.lblMaxChars->text(), QStringLiteral("20"));
    EXPECT_EQ(form.btnSave->toolTip(), QStringLiteral("Save a text block. The whole text will be saved."));

    form.Text->setFocus();
    form.Text->setCursorPosition(0);
    QTest::keyClicks(form.Text, QStringLiteral("a^b"));  // "^" separates data values: refused
    EXPECT_EQ(form.Text->text(), QStringLiteral("abØ 5"));
    doubleClickRow(form.List, 4);
    EXPECT_EQ(form.Text->text(), QStringLiteral("ab~Less_Equal~Ø 5"));
    form.List->setFocus();
    form.List->setCurrentRow(2);
    QTest::keyClick(form.List, Qt::Key_Space);
    EXPECT_EQ(form.Text->text(), QStringLiteral("ab~Less_Equal~±Ø 5"));
    // Full: typing and the list add nothing more.
    QTest::keyClicks(form.Text, QStringLiteral("xyz"));
    EXPECT_EQ(form.Text->text(), QStringLiteral("ab~Less_Equal~±xyØ 5"));
    doubleClickRow(form.List, 0);
    EXPECT_EQ(form.Text->text().size(), 20);

    form.setTolerancePicker([](QWidget*) { return QStringLiteral("~Position~"); });
    // The 16 selected characters are "ab~Less_Equal~±x". The callout takes their place, so the box
    // shrinks from 20 to 14 characters and the limit does not stand in the way.
    form.Text->setSelection(0, 16);
    form.cmdFormLage->click();
    EXPECT_EQ(form.Text->text(), QStringLiteral("~Position~yØ 5"));

    // The text is kept before the click so that the model can be compared with exactly what the
    // box showed when OK was pressed.
    const QString edited = form.Text->text();
    form.btnOK->click();
    EXPECT_FALSE(form.model().m_bWasCancel);
    EXPECT_EQ(form.model().m_strText, edited);
}

TEST_F(DialogFormsTest, ExtraCharInputMultiLineKeepsCrLfAndCancels)
{
    zarp::mask::g_nSprache() = 1031;
    frmExtraCharInput form(prompter);
    form.model().m_strText = QStringLiteral("eins\r\nzwei");
    form.model().m_bMultiLine = true;
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Textbausteineingabe"));
    EXPECT_TRUE(form.Text1->isVisible());
    EXPECT_EQ(form.lblMaxEingabe->text(), QStringLiteral("Zeilenumbruch mit STRG_RETURN. Maximale Länge:"));
    EXPECT_EQ(form.lblMaxChars->text(), QStringLiteral("0"));
    // The widget holds line ends as "\n" while the model uses "\r\n"; editBox() converts back,
    // which is checked further down.
    EXPECT_EQ(form.Text1->toPlainText(), QStringLiteral("eins\nzwei"));
    form.Text1->setFocus();
    QTest::keyClick(form.Text1, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.Text1, QStringLiteral("drei"));
    EXPECT_EQ(form.editBox().text, QStringLiteral("eins\r\nzwei\r\ndrei"));
    // The caret has to be counted in the converted text: its end is 16 with two "\r\n" pairs,
    // whereas the widget itself counts 14 characters.
    EXPECT_EQ(form.editBox().selStart, form.editBox().text.size());
    form.btnCancel->click();
    EXPECT_TRUE(form.model().m_bWasCancel);
    // Cancel leaves the model's text as it was before the dialog, without the typed line.
    EXPECT_EQ(form.model().m_strText, QStringLiteral("eins\r\nzwei"));
}

TEST_F(DialogFormsTest, ExtraCharInputInSymbolFontModeHidesTheToleranceButton)
{
    frmExtraCharInput form(prompter);
    form.model().m_bFormLage = true;
    // The mask's text holds the tolerance font's codes; the box shows symbols.
    form.model().m_strText = QString(QChar(0x201A)) + QStringLiteral(" 0.1");
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.List->count(), 29);
    EXPECT_FALSE(form.cmdFormLage->isVisible());
    EXPECT_EQ(form.Text->text(), QStringLiteral("⏤ 0.1"));
    // OK without any edit must map the shown symbol back to the same code, 0x201A; otherwise
    // opening and confirming the dialog would alter the mask's text.
    form.btnOK->click();
    EXPECT_EQ(form.model().m_strText, QString(QChar(0x201A)) + QStringLiteral(" 0.1"));
}

TEST_F(DialogFormsTest, TolerancePickerBuildsTheCallout)
{
    frmLagetoleranz form;
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tolerances of Position and Form"));
    EXPECT_EQ(form.cmbList->count(), 14);
    EXPECT_EQ(form.cmbList->currentIndex(), 0);
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Reference:"));

    form.cmbList->setCurrentIndex(9);
    // Clicks the middle of a cell. It relies on the grid having an item in that cell, because the
    // rectangle is taken from the item.
    auto clickCell = [&](int row, int col) {
        const QRect r = form.MSHFlexGrid1->visualItemRect(form.MSHFlexGrid1->item(row, col));
        QTest::mouseClick(form.MSHFlexGrid1->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickCell(1, 0);  // text column: nothing
    EXPECT_FALSE(form.isTicked(1));
    clickCell(1, 1);
    EXPECT_TRUE(form.isTicked(1));
    form.MSHFlexGrid1->setFocus();
    form.MSHFlexGrid1->setCurrentCell(2, 1);
    // Only the release of the space bar is sent, and that alone toggles the tick: the first one
    // sets row 2, the second clears it again.
    QTest::keyRelease(form.MSHFlexGrid1, Qt::Key_Space);
    EXPECT_TRUE(form.isTicked(2));
    QTest::keyRelease(form.MSHFlexGrid1, Qt::Key_Space);
    EXPECT_FALSE(form.isTicked(2));

    form.txtBezug->setFocus();
    // "~", "$" and "^" are refused, which keeps the reference from breaking the callout, where "~"
    // encloses the parts and "$" separates the fields. "D" is dropped as the fourth character, so
    // "ABC" remains.
    QTest::keyClicks(form.txtBezug, QStringLiteral("A~B$^CD"));
    EXPECT_EQ(form.txtBezug->text(), QStringLiteral("ABC"));
    form.chkReihenfolge->setChecked(true);
    form.btnOK->click();
    // The parts follow one another in a fixed order: the symbol of list entry 9, the ticked row 1,
    // then the reference. Row 2 was unticked again and adds nothing.
    EXPECT_EQ(form.model().m_strResult, QStringLiteral("~Position~~MKreis~~Bezug$1$ABC~"));
}

TEST_F(DialogFormsTest, TolerancePickerCancelAndEscapeGiveNothing)
{
    frmLagetoleranz form;
    form.Form_Load();
    form.show();
    // The key goes to the form itself, so this takes the dialog's own Escape handling. An empty
    // result tells the caller that there is nothing to insert.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.model().m_strResult.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DialogFormsTest, SortDialogShowsTheRememberedChoice)
{
    {
        frmSort first;
        first.Form_Load();
        first.show();
        EXPECT_EQ(first.windowTitle(), QStringLiteral("Sort"));
        EXPECT_TRUE(first.chkAlpha->isChecked());
        EXPECT_TRUE(first.chkAlpha->font().bold());
        EXPECT_TRUE(first.chkAuf->isChecked());
        first.chkDatum->click();
        first.chkAuf->click();
        first.btnAbbruch->click();
        EXPECT_FALSE(first.model().m_bOK);
    }
    frmSort next;
    next.comList->addItems({QStringLiteral("Nr."), QStringLiteral("Merkmal"), QStringLiteral("Datum")});
    next.Form_Load();
    EXPECT_TRUE(next.chkDatum->isChecked());
    EXPECT_TRUE(next.chkDatum->font().bold());
    EXPECT_FALSE(next.chkAlpha->font().bold());
    EXPECT_FALSE(next.chkAuf->isChecked());
    // The column number counts from 1, so 3 selects the third entry, "Datum".
    next.SelectList(3);
    EXPECT_EQ(next.comList->currentText(), QStringLiteral("Datum"));
    next.btnOK->click();
    EXPECT_TRUE(next.model().m_bOK);
    // Type 3 comes from the date choice and mode 2 from the cleared chkAuf, both carried over from
    // the first form.
    EXPECT_EQ(next.model().m_nArt, 3);
    EXPECT_EQ(next.model().m_nMode, 2);
}

TEST_F(DialogFormsTest, PresetDialogTicksBlankLinesBeyondTheLastLine)
{
    frmVor form;
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preset"));
    EXPECT_EQ(form.tabTabWahl->tabText(0), QStringLiteral("&Preset"));
    EXPECT_EQ(form.tabTabWahl->tabText(1), QStringLiteral("&Number"));
    EXPECT_EQ(form.model().m_nMode, 1);
    form.model().m_nBisMax = 12;
    form.txtBis[0]->setText(QStringLiteral("15"));  // written before adding is allowed: no change
    EXPECT_FALSE(form.chkLeer->isChecked());
    form.model().m_bAllowAdd = true;
    form.txtBis[0]->clear();
    QTest::keyClicks(form.txtBis[0], QStringLiteral("15"));
    EXPECT_TRUE(form.chkLeer->isChecked());
    EXPECT_TRUE(form.chkLeer->isEnabled());
    // The second tab's button fills the whole range, 1 to m_nBisMax, into that tab's boxes. A
    // range ending at the last line needs no blank lines, so the box is unticked and disabled.
    form.btnAll[1]->click();
    EXPECT_EQ(form.txtVon[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(form.txtBis[1]->text(), QStringLiteral("12"));
    EXPECT_FALSE(form.chkLeer->isChecked());
    EXPECT_FALSE(form.chkLeer->isEnabled());

    form.tabTabWahl->setCurrentIndex(1);
    EXPECT_EQ(form.model().m_nMode, 2);
    // The letter is refused and the comma turned into a point, which gives "1.5". Backspace must
    // get past the same key filter, or typed digits could not be removed.
    QTest::keyClicks(form.txtStart, QStringLiteral("1a,5"));
    EXPECT_EQ(form.txtStart->text(), QStringLiteral("1.5"));
    QTest::keyClick(form.txtStart, Qt::Key_Backspace);
    EXPECT_EQ(form.txtStart->text(), QStringLiteral("1."));
    form.btnOK->click();
    EXPECT_TRUE(form.model().m_bOK);
    // The start value reaches the model as typed; the trailing point of "1." is not tidied up.
    EXPECT_EQ(form.model().txtStart, QStringLiteral("1."));
}

TEST_F(DialogFormsTest, AngleDialogKeepsItsGermanLabels)
{
    for (int32_t lang : {1033, 1031}) {
        zarp::mask::g_nSprache() = lang;
        frmWinkelmass form;
        form.model().m_strMerkmalsNr = QStringLiteral("7");
        form.Form_Load();
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Winkelmasse"));
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Nennmaßbereich des kürzeren Schenkels:"));
        EXPECT_EQ(form.lblMerkmalNr->text(), QStringLiteral("7"));
        EXPECT_EQ(form.btnCancel->text(), lang == 1033 ? QStringLiteral("&Cancel") : QStringLiteral("&Abbruch"));
        // The comma becomes a point, so the second point is refused, as are "-" and "x". "12.5"
        // plus "3" and "4" makes six characters, and the remaining "5" and "6" no longer fit.
        QTest::keyClicks(form.txtBereich, QStringLiteral("12,5.-x3456"));
        EXPECT_EQ(form.txtBereich->text(), QStringLiteral("12.534"));  // at most 6 characters
    }
    // Three separate forms are used so that each way of closing starts from a fresh model: -1 for
    // Escape, 0 for the close box and 1 for OK.
    frmWinkelmass cancelled;
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.model().m_iResult, -1);
    frmWinkelmass closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.model().m_iResult, 0);
    frmWinkelmass confirmed;
    confirmed.show();
    confirmed.btnOK->click();
    EXPECT_EQ(confirmed.model().m_iResult, 1);
}

TEST_F(DialogFormsTest, CalendarReturnsThePickedDay)
{
    frmKalender form(nullptr, QDate(2026, 12, 13));
    // The two-digit year 25 is read as 2025, and this date takes precedence over the one given to
    // the constructor.
    form.setDatum(QStringLiteral("24.12.25"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(form.calKalender->selectedDate(), QDate(2025, 12, 24));
    EXPECT_EQ(form.calKalender->minimumDate(), QDate(1980, 1, 1));
    EXPECT_EQ(form.calKalender->maximumDate(), QDate(2040, 12, 31));
    form.calKalender->setSelectedDate(QDate(1970, 5, 5));  // outside: refused
    // A date before the range moves the selection to the first permitted day; it does not stay on
    // 24.12.2025.
    EXPECT_EQ(form.calKalender->selectedDate(), QDate(1980, 1, 1));
    form.calKalender->setSelectedDate(QDate(2026, 1, 3));
    // The days are drawn by a table view inside QCalendarWidget, and Return has to be sent there
    // to pick the selected day and close the form. The view has no accessor, so it is looked up by
    // type.
    auto* days = form.calKalender->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(form.Datum(), QStringLiteral("03.01.26"));
    EXPECT_FALSE(form.isVisible());

    frmKalender closed(nullptr, QDate(2026, 12, 13));
    closed.setDatum(QStringLiteral("__.__.__"));
    closed.show();
    closed.close();
    // Closing without a pick hands back the original string, even one that is an empty input mask
    // and no date.
    EXPECT_EQ(closed.Datum(), QStringLiteral("__.__.__"));
}

TEST_F(DialogFormsTest, LoadFormLanguageSkipsWhatIsNoNumberAndGoesOn)
{
    QWidget form;
    form.setProperty(zarp::common::ResourceModule::kTagProperty, QStringLiteral("1136"));
    // The label with the unusable tag is created before the others, so the texts expected below
    // also show that one bad tag does not end the walk through the children.
    auto* odd = new QLabel(QStringLiteral("design"), &form);
    odd->setProperty(zarp::common::ResourceModule::kTagProperty, QStringLiteral("abc"));
    auto* label = new QLabel(QStringLiteral("design"), &form);
    label->setProperty(zarp::common::ResourceModule::kTagProperty, QStringLiteral("1137"));
    auto* button = new QPushButton(QStringLiteral("design"), &form);
    button->setProperty(zarp::common::ResourceModule::kTagProperty, QStringLiteral("0"));
    // Tooltips carry their text number in the tooltip itself. "1099x" merely begins with a number,
    // so it must stay as it is and not be read as 1099.
    button->setToolTip(QStringLiteral("1099x"));
    auto* check = new QCheckBox(QStringLiteral("design"), &form);
    check->setProperty(zarp::common::ResourceModule::kTagProperty, QStringLiteral("1133"));
    check->setToolTip(QStringLiteral("1101"));
    Module1::LoadFormLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sort"));
    EXPECT_EQ(odd->text(), QStringLiteral("design"));
    EXPECT_EQ(label->text(), QStringLiteral("Column:"));
    EXPECT_EQ(button->text(), QStringLiteral("design"));  // 0: no text
    EXPECT_EQ(button->toolTip(), QStringLiteral("1099x"));
    EXPECT_EQ(check->text(), QStringLiteral("Ascending order"));
    EXPECT_EQ(check->toolTip(), QStringLiteral("Cancel text block entry"));
}
