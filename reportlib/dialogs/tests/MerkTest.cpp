/*
 * Drives the dialog that copies characteristics and test plans, mostly by calling the handlers of
 * its model directly and at the end through the real window. Load fills the lists from the report
 * and the library settings, CheckMode brings the options in line with the direction, and the
 * handlers for OK, Back, the origin button and the close box hide the dialog or record the answer.
 * A caller reads that answer from the mode, the origin flag and the part report number. Report
 * type, host modes and the stand-alone switch are shared state, so they are set before the step
 * that reads them and reset around each test.
 */
#include "reportlib/dialogs/frmMerk.h"
#include "reportlib/dialogs/ui/MerkDialog.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/Zarp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using zarp::dialogs::frmMerk;
using zarp::dialogs::MerkDialog;
using Answer = zarp::platform::Prompter::Answer;

namespace {

class MerkDialogTest : public ::testing::Test {
protected:
    // The origin names are filled in after the resets, since the origin list is built from them.
    void SetUp() override
    {
        zarp::foundation::resetLibraryState();
        zarp::model::resetReportSession();
        zarp::foundation::MessModule::FillHerkunftNamen();
    }
    void TearDown() override
    {
        frmMerk::setShower({});
        zarp::model::resetReportSession();
        zarp::foundation::resetLibraryState();
    }
    /// A report with the part reports named.
    static std::unique_ptr<zarp::model::Bericht> report(const QStringList& names)
    {
        auto r = std::make_unique<zarp::model::Bericht>(nullptr);
        // Part reports are numbered from 1 while the list counts from 0, so the first name becomes
        // part report 1.
        for (int i = 0; i < names.size(); ++i)
            r->zrpZarp()->AddTeilbericht(int16_t(i + 1), names[i]);
        return r;
    }
};

TEST_F(MerkDialogTest, ThePartReportOfferedFirstAndTheOneOkChooses)
{
    const QStringList two{QStringLiteral("Ergebnisse"), QStringLiteral("Ma\u00dfe")};
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Load picks the part report in the box and OK turns the text into a number. A name set in
    // m_sTeilStr comes before the report type, which starts the VDA kinds here on the second
    // entry. On OK an empty text means a new place behind the last, 3 + 1 = 4 for three parts and
    // 0 + 1 = 1 for none. An unknown text changes nothing, so the 7 stays.
    const struct {
        const char* name;
        const char* berTyp;
        QStringList parts;
        QString teilStr;
        // No value leaves the box as Load filled it; an empty string is a value and clears the
        // box.
        std::optional<QString> typed;  // text put into the box before OK
        QString shown;                 // the box's text when the dialog opens
        int16_t kopieTeil;             // after OK (it starts at 7)
    } cases[] = {
        {"vda24nest starts on the second", "vda24nest", two, {}, {}, two[1], 2},
        {"the kind compares without case", "VDA25", two, {}, {}, two[1], 2},
        {"another kind starts on the first", "tulvor_neu", two, {}, {}, two[0], 1},
        {"a named part report wins for every kind", "vda24nest", two, two[0], {}, two[0], 1},
        {"no part reports: the place after none", "vda24", {}, {}, {}, {}, 1},
        {"an empty text: the place after the last", "tulvor", three, {}, QString(), three[0], 4},
        {"a text that names none keeps the number", "tulvor", three, {}, QStringLiteral("Z"), three[0], 7},
        {"the last of equal names wins", "tulvor", {"X", "X"}, {}, {}, "X", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        zarp::foundation::lib<zarp::foundation::ReportTypeSettings>().AktBerTyp = QString::fromLatin1(k.berTyp);
        auto r = report(k.parts);
        frmMerk d{zarp::platform::Prompter::installed()};
        // The dialog gets a plain pointer and r keeps the ownership, so r is declared first and
        // outlives the dialog.
        d.m_berBericht = r.get();
        d.m_sTeilStr = k.teilStr;
        d.m_nKopieTeil = 7;
        d.Load();
        EXPECT_EQ(d.comBericht.items, k.parts);
        EXPECT_EQ(d.comBericht.text, k.shown);
        // The text is put in after Load, which sets the box itself and would replace it.
        if (k.typed)
            d.setTeilberichtText(*k.typed);
        // Without a test plan number OK would warn and leave the dialog open.
        d.txtArtNr.text = QStringLiteral("P-1");
        d.CheckMode();
        d.btnOK_Click();
        EXPECT_TRUE(d.hidden);
        EXPECT_TRUE(d.m_bHerkunft);
        // No direction was chosen in this test, and OK then answers with mode 2; a chosen import
        // stays 1, as the window test shows.
        EXPECT_EQ(d.m_nMode, 2);
        EXPECT_EQ(d.m_nKopieTeil, k.kopieTeil);
    }
}

TEST_F(MerkDialogTest, OkWithoutATestPlanNumberWarnsAndStaysOpen)
{
    // The prompter has to exist before the dialog, which is handed the installed one on
    // construction.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("You have to enter a test plan"));
    auto r = report({QStringLiteral("A"), QStringLiteral("B")});
    frmMerk d{zarp::platform::Prompter::installed()};
    d.m_berBericht = r.get();
    d.m_nMode = 1;
    d.CheckMode();
    d.btnOK_Click();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_FALSE(d.hidden);
    // What OK had done before the check stays done.
    EXPECT_TRUE(d.m_bHerkunft);
    EXPECT_EQ(d.m_nKopieTeil, 1);
    EXPECT_EQ(d.m_nMode, 1);
}

TEST_F(MerkDialogTest, TheModuleChoiceSetsTheOriginAndTheDirectionCaptions)
{
    const struct {
        const char* name;
        bool fpart;
        int entries;
        bool fpartOption;
    } cases[] = {{"without the FPART mode", false, 5, false}, {"in the FPART mode", true, 6, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Set before Load, which decides there on five or six origins and on the sixth option
        // button.
        zarp::foundation::lib<zarp::foundation::HostModes>().FpartModus = k.fpart;
        frmMerk d{zarp::platform::Prompter::installed()};
        d.Load();
        EXPECT_EQ(d.comHerkunft.items.size(), k.entries);
        EXPECT_EQ(d.optModul[5].visible, k.fpartOption);
        EXPECT_TRUE(d.optModul[0].value);
        EXPECT_EQ(d.optVonCaq.text, QStringLiteral("Import from Tessaro ZAZ"));
        // List and option buttons are two ways to the same origin number, and each handler updates
        // the other control. Position 1 is SPC in both, and the captions of the two directions
        // take over its name.
        d.comHerkunft_Click(1);
        EXPECT_EQ(d.m_nHerkunft, 1);
        EXPECT_TRUE(d.optModul[1].value);
        EXPECT_FALSE(d.optModul[0].value);
        EXPECT_EQ(d.optVonCaq.text, QStringLiteral("Import from Tessaro SPC"));
        EXPECT_EQ(d.optNachCaq.text, QStringLiteral("Export to Tessaro SPC"));
        // The way back: option 3 moves the list to position 3, OGI.
        d.optModul_Click(3);
        EXPECT_EQ(d.m_nHerkunft, 3);
        EXPECT_EQ(d.comHerkunft.text, QStringLiteral("OGI"));
        EXPECT_EQ(d.comHerkunft.index, 3);
    }
}

TEST_F(MerkDialogTest, TheDirectionOptionsAndTheWaysOut)
{
    frmMerk d{zarp::platform::Prompter::installed()};
    d.Load();
    // The mode is set first because CheckMode derives the selected option from it. Mode 1 is the
    // import, for which the three check boxes are off.
    d.m_nMode = 1;
    d.CheckMode();
    EXPECT_TRUE(d.optVonCaq.value);
    EXPECT_FALSE(d.chkOver.enabled || d.chkPPNeu.enabled || d.chkNew.enabled);
    d.optNachCaq_Click();
    // Choosing the export sets mode 0 and turns all three boxes on again.
    EXPECT_EQ(d.m_nMode, 0);
    EXPECT_TRUE(d.chkOver.enabled && d.chkPPNeu.enabled && d.chkNew.enabled);
    // The close box leaves the last direction click and tells no origin.
    d.optVonCaq_Click();
    d.Form_QueryUnload();
    EXPECT_TRUE(d.hidden);
    EXPECT_EQ(d.m_nMode, 1);
    // The mode alone does not show that the window was closed, as it still holds the 1 of the last
    // click; the origin flag makes the difference to OK.
    EXPECT_FALSE(d.m_bHerkunft);

    frmMerk back{zarp::platform::Prompter::installed()};
    back.Load();
    back.cmdZurueck_Click();
    // Back has a mode of its own, 3, so it can be told from both directions without the flag.
    EXPECT_EQ(back.m_nMode, 3);
    EXPECT_FALSE(back.m_bHerkunft);

    frmMerk origin{zarp::platform::Prompter::installed()};
    origin.m_nMode = 1;
    origin.CheckMode();
    // This button sets the same flag as OK but leaves the direction alone, and hides itself
    // afterwards.
    origin.btnHerkunft_Click();
    EXPECT_TRUE(origin.m_bHerkunft);
    EXPECT_EQ(origin.m_nMode, 1);
    EXPECT_FALSE(origin.btnHerkunft.visible);
}

TEST_F(MerkDialogTest, TheCatalogButtonHandsOverTheOriginAndTheBoxes)
{
    frmMerk d{zarp::platform::Prompter::installed()};
    // Set before Load, which keeps a given origin; the callback below receives it as "2".
    d.m_nHerkunft = 2;
    d.Load();
    d.txtArtNr.text = QStringLiteral("A1");
    d.txtArtBez.text = QStringLiteral("Welle");
    d.txtVersion.text = QStringLiteral("3");
    QStringList asked;
    // The origin is passed by reference, so a real catalogue could change it. This one only
    // records what it is given.
    d.ArtikelKat = [&](int32_t& n, const QString& nr, const QString& bez, const QString& ver) {
        asked << QString::number(n) << nr << bez << ver;
    };
    d.cmdKatalog_Click();
    EXPECT_EQ(asked, (QStringList{"2", "A1", "Welle", "3"}));
}

// In the desktop program the window offers only Back and Cancel; the
// caller's direction stays when the export option is selected by code.
TEST_F(MerkDialogTest, StandAloneOnlyBackAndCancelReactOnTheWindow)
{
    // The switch has to be on before the dialog and its window are built; TearDown resets the
    // report session.
    zarp::model::setStandAlone(true);
    auto r = report({QStringLiteral("A"), QStringLiteral("B")});
    frmMerk d{zarp::platform::Prompter::installed()};
    d.m_berBericht = r.get();
    d.Load();
    d.txtArtNr.text = QStringLiteral("P-1");
    d.m_nMode = 2;
    d.CheckMode();
    EXPECT_EQ(d.m_nMode, 2);
    MerkDialog w(d);
    QStringList usable;
    // The check covers controls inside disabled frames too, because Qt reports them as disabled
    // along with their parent.
    for (auto* part : w.findChildren<QWidget*>())
        if (!part->objectName().isEmpty() && !part->objectName().startsWith(u"qt_") && part->isEnabled())
            usable << part->objectName();
    usable.sort();
    EXPECT_EQ(usable.join(u' ').toStdString(), "btnCancel cmdZurueck");
    // OK reached by code does nothing either.
    d.btnOK_Click();
    EXPECT_FALSE(d.hidden);
    EXPECT_FALSE(d.m_bHerkunft);
    // A real click on Back still gets through to the model, unlike the OK call before it.
    w.findChild<QPushButton*>(QStringLiteral("cmdZurueck"))->click();
    EXPECT_TRUE(d.hidden);
    EXPECT_EQ(d.m_nMode, 3);
}

TEST_F(MerkDialogTest, TheWindowShowsTheChoicesAndHandsTheClicksOn)
{
    zarp::foundation::lib<zarp::foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24nest");
    auto r = report({QStringLiteral("Ergebnisse"), QStringLiteral("Ma\u00dfe"), QStringLiteral("Funktion")});
    frmMerk d{zarp::platform::Prompter::installed()};
    d.m_berBericht = r.get();
    d.Load();
    d.txtArtNr.text = QStringLiteral("P-1");
    d.CheckMode();
    // The window takes over what the model holds at this point, so Load, the number and CheckMode
    // come first.
    MerkDialog w(d);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Copy characteristics and test plans"));
    auto* bericht = w.findChild<QComboBox*>(QStringLiteral("comBericht"));
    EXPECT_EQ(bericht->currentText(), QStringLiteral("Ma\u00dfe"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtArtNr"))->text(), QStringLiteral("P-1"));
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("txtArtNr"))->font().bold());
    // The window is never shown, so isVisible would be false for every control; isVisibleTo tells
    // whether this one would appear with the window.
    EXPECT_FALSE(w.findChild<QRadioButton*>(QStringLiteral("optModul5"))->isVisibleTo(&w));
    // The click runs through the model and back: it sets the origin there, and the window then
    // shows the new list entry and captions.
    w.findChild<QRadioButton*>(QStringLiteral("optModul1"))->click();
    EXPECT_EQ(d.m_nHerkunft, 1);
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("comHerkunft"))->currentText(), QStringLiteral("SPC"));
    EXPECT_EQ(w.findChild<QRadioButton*>(QStringLiteral("optVonCaq"))->text(), QStringLiteral("Import from Tessaro SPC"));
    w.findChild<QRadioButton*>(QStringLiteral("optVonCaq"))->click();
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("chkNew"))->isEnabled());
    // Row 2 is the third part report, so OK turns the 2 from Load into a 3.
    bericht->setCurrentIndex(2);
    w.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(d.hidden);
    EXPECT_EQ(d.m_nMode, 1);
    EXPECT_EQ(d.m_nKopieTeil, 3);
}

}  // namespace
