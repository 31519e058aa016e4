/*
 * Drives the pick, catalogue and login dialogs by calling their click handlers directly and
 * reading the outcome from their public fields. A flag tells the caller whether the matching text
 * counts: auswahltext is checked only together with auswahltextflag, while newtext, deletetext and
 * senden report the other ways out.
 */
#include "host/CatalogDialogs.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using zarp::host::Dialogform;
using zarp::host::frmLogin;
using zarp::host::KatDialog;

TEST(CatalogDialogs, DialogformPicksAddsAndDeletes)
{
    Dialogform d;
    // The tab splits key from description. The blank after the tab is deliberate: the description
    // is expected as "Erste", so it arrives trimmed.
    d.Katalog->addItems({QStringLiteral("A1\t Erste"), QStringLiteral("ohne Tab")});
    // Nothing selected: nothing happens.
    d.OKButton_Click();
    EXPECT_FALSE(d.auswahltextflag);
    d.Katalog->item(0)->setSelected(true);
    d.Katalog_Click();
    EXPECT_EQ(d.newentry->text(), QStringLiteral("A1"));
    EXPECT_EQ(d.beschreibung->text(), QStringLiteral("Erste"));
    d.OKButton_Click();
    EXPECT_TRUE(d.auswahltextflag);
    EXPECT_EQ(d.auswahltext, QStringLiteral("A1"));
    // An entry without a tab closes the dialog but picks nothing.
    Dialogform e;
    e.Katalog->addItem(QStringLiteral("ohne Tab"));
    e.Katalog->item(0)->setSelected(true);
    e.show();
    e.OKButton_Click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(e.auswahltextflag);
    // New entry needs a text.
    e.newentry->clear();
    e.Newbutton_Click();
    EXPECT_FALSE(e.newtext);
    e.newentry->setText(QStringLiteral("B2"));
    e.Newbutton_Click();
    EXPECT_TRUE(e.newtext);
    e.Deletebutton_Click();
    EXPECT_TRUE(e.deletetext);
}

TEST(CatalogDialogs, KatDialogAndLogin)
{
    KatDialog k;
    k.Katalog->addItems({QStringLiteral("4711\tSchraube"), QStringLiteral("0815")});
    // Here an entry without a tab is a valid pick and its whole text is the result, unlike in
    // Dialogform, where such an entry leaves the flag unset.
    k.Katalog->item(1)->setSelected(true);
    k.OKButton_Click();
    EXPECT_TRUE(k.auswahltextflag);
    EXPECT_EQ(k.auswahltext, QStringLiteral("0815"));

    frmLogin l{zarp::platform::Prompter::installed()};
    l.show();
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("'Note' ist leer"));
        l.cmdOK_Click();
    }
    EXPECT_TRUE(l.isVisible());
    EXPECT_FALSE(l.senden);
    l.txtnote->setPlainText(QStringLiteral("   "));  // blanks count as a note
    l.cmdOK_Click();
    EXPECT_TRUE(l.senden);
    EXPECT_FALSE(l.isVisible());
    // Cancelling takes back the senden flag that the accepted click has just set.
    l.cmdCancel_Click();
    EXPECT_FALSE(l.senden);
}
