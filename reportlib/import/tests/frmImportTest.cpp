// The import dialog without its window: preselection, the switches' locks,
// the checks of Import, the part-report lists and the file buttons.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/ReportSession.h"

using namespace zarp;
using namespace zarp::model::testenv;
using import::frmImport;
using import::ImportControl;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

// Drives the dialog object directly, without a widget: the tests set its fields, call the handlers
// a button would call, and read the controls and results back.
class ImportDialog : public ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // The report type is set after the base SetUp, and load() later hands this report to the
        // dialog. The stand-alone flag is global state, so it is set explicitly here; left on, it
        // would lock the controls the tests look at.
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        // A host that is not the stand-alone desktop.
        model::setStandAlone(false);
    }
    model::Zarp& zarp() const { return *typ.bericht()->zrpZarp(); }
    /// Loaded as the dispatcher loads it, with two protocol types.
    void load(frmImport& d, int16_t option)
    {
        // The order matters. Form_Load reads the option to preselect and the protocol types, so
        // both are set before it; ComboTeilBerInit fills the lists from m_berBericht, so the
        // report is set before that call. A test that needs switches, a schema or m_sTeilStr sets
        // them before calling load().
        d.m_iResult = option;
        // Names and patterns alternate, so these four pieces make two types. The file dialog test
        // counts two filters from the same string.
        d.m_sProtokoll = QStringLiteral("DFQ|*.dfq|STA|*.sta");
        d.Form_Load();
        d.m_berBericht = typ.bericht();
        d.ComboTeilBerInit();
    }
};

// A number that cannot be used falls back to option 1: 9 is out of range, 0 means none given, and
// 5 needs the SPC switch.
TEST_F(ImportDialog, PreselectsTheGivenOptionOrTheReportFile)
{
    const struct {
        const char* name;
        int16_t given;
        bool spc;
        int16_t selected;
    } cases[] = {
        {"part report", 3, false, 3}, {"excel", 2, false, 2}, {"spc with its switch", 5, true, 5},
        {"spc without its switch", 5, false, 1}, {"out of range", 9, false, 1}, {"none", 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmImport d{zarp::platform::Prompter::installed()};
        // Set before load(), because Form_Load applies the switch while it decides on the
        // preselection.
        d.SPCFreigabe = c.spc;
        load(d, c.given);
        // Form_Load writes the option actually chosen back, so a given 9 reads as 1 afterwards,
        // and m_iOption agrees with it.
        EXPECT_EQ(d.m_iResult, c.selected);
        EXPECT_EQ(d.m_iOption, c.selected);
        // Ordered by option number and not by position in the window: optEDS is option 4 and
        // optQDEImport is option 5, so opts[i - 1] belongs to option i.
        const ImportControl* opts[] = {&d.bfrimport, &d.optExcelimport, &d.optTeilImport, &d.optEDS, &d.optQDEImport};
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(opts[i - 1]->value, i == c.selected) << i;
            EXPECT_EQ(opts[i - 1]->bold, i == c.selected) << i;
        }
    }
}

// Choosing an option must also switch the former one off. Going from 1 to 3 clears the first
// option button, locks its path box and opens the path box and list of option 3.
TEST_F(ImportDialog, TheOptionRuleEnablesOnlyTheChosenGroup)
{
    frmImport d{zarp::platform::Prompter::installed()};
    load(d, 1);
    EXPECT_TRUE(d.DateipfadImport.enabled);
    EXPECT_FALSE(d.DateiPfadTeilImport.enabled);
    d.optionClick(3);
    EXPECT_FALSE(d.bfrimport.value);
    EXPECT_FALSE(d.DateipfadImport.enabled);
    EXPECT_TRUE(d.DateiPfadTeilImport.enabled);
    EXPECT_TRUE(d.ComboTeilberichtImport.enabled);
    // Without protocol types the part-report option cannot be chosen.
    frmImport ohne{zarp::platform::Prompter::installed()};
    // m_sProtokoll stays empty and m_iResult stays 0, so option 1 is preselected. The path box of
    // option 3 would be locked for that reason alone; the locked option button is what shows the
    // effect of the missing types.
    ohne.Form_Load();
    EXPECT_FALSE(ohne.optTeilImport.enabled);
    EXPECT_FALSE(ohne.DateiPfadTeilImport.enabled);
}

TEST_F(ImportDialog, StandAloneLeavesOnlyBackAndCancel)
{
    // Every switch on and a schema given: nothing but the desktop's flag
    // locks a control.
    for (const bool standAlone : {true, false}) {
        // Set before the dialog is built and loaded, since the locks are applied while loading.
        // The loop ends with false, the value SetUp also uses.
        model::setStandAlone(standAlone);
        // Option 4 is not among the given numbers, which is why the box table below holds a null
        // pointer in that place and is never read there.
        for (const int16_t given : {1, 2, 3, 5}) {
            SCOPED_TRACE(::testing::Message() << (standAlone ? "stand-alone, option " : "host, option ") << given);
            frmImport d{zarp::platform::Prompter::installed()};
            d.SPCFreigabe = d.EDSFreigabe = true;
            d.m_sSyntaxSchema = QStringLiteral("Standard^");
            load(d, given);
            // The flag locks controls but leaves the preselection alone: the given option is kept
            // in both modes.
            EXPECT_EQ(d.m_iResult, given);
            const std::pair<const char*, const ImportControl*> controls[] = {
                {"Frame", &d.Frame},
                {"bfrimport", &d.bfrimport},
                {"DateipfadImport", &d.DateipfadImport},
                {"cmdDatei1", &d.cmdDatei1},
                {"optExcelimport", &d.optExcelimport},
                {"txtboxExcelPfad", &d.txtboxExcelPfad},
                {"cmdDatei2", &d.cmdDatei2},
                {"ComboSchema", &d.ComboSchema},
                {"chkTyp", &d.chkTyp},
                {"comBericht", &d.comBericht},
                {"optTeilImport", &d.optTeilImport},
                {"DateiPfadTeilImport", &d.DateiPfadTeilImport},
                {"cmdDatei3", &d.cmdDatei3},
                {"ComboTeilberichtImport", &d.ComboTeilberichtImport},
                {"optQDEImport", &d.optQDEImport},
                {"txtArtikelNr", &d.txtArtikelNr},
                {"ComboTeilberichtImport2", &d.ComboTeilberichtImport2},
                {"optEDS", &d.optEDS},
                {"txtEDSPfad", &d.txtEDSPfad},
                {"cmdOK", &d.cmdOK},
            };
            // A host gets the options, Import and the chosen option's box.
            const ImportControl* box[] = {nullptr, &d.DateipfadImport, &d.txtboxExcelPfad, &d.DateiPfadTeilImport, nullptr, &d.txtArtikelNr};
            // Stand-alone, the whole table must be locked, including the frame and Import. For a
            // host, only controls that must be open are checked; the groups of the options not
            // chosen are locked by the option rule and are not asserted here.
            if (standAlone) {
                for (const auto& [name, c] : controls)
                    EXPECT_FALSE(c->enabled) << name;
            } else {
                // box is indexed by the option number itself, with an unused entry at 0. For
                // option 5, box[given] is the part number field.
                const ImportControl* offered[] = {&d.Frame,        &d.bfrimport, &d.optExcelimport, &d.optTeilImport,
                                                  &d.optQDEImport, &d.optEDS,    &d.cmdOK,          box[given]};
                for (const ImportControl* c : offered)
                    EXPECT_TRUE(c->enabled);
            }
            // Back and Cancel stay usable in both modes, because otherwise the user could not
            // leave the dialog through its buttons.
            EXPECT_TRUE(d.cmdZurueck.enabled);
            EXPECT_TRUE(d.cmdCancel.enabled);
        }
    }
}

// Import has three outcomes. An empty path is told and keeps the dialog open; a fitting ending
// closes it with the path kept; a wrong ending closes it with the path emptied, and only option 3
// shows a message for that.
TEST_F(ImportDialog, ImportChecksTheFileName)
{
    // closes and keepsPath are independent: "/a/b.csv" for option 2 closes the dialog but loses
    // its path. An empty path counts as kept because it is empty before and after. Capitals matter
    // for option 1, where B.BFR is dropped, but not for LAUF.DFQ in option 3 or x.DAT in option 4.
    const struct {
        const char* name;
        int16_t option;
        QString path;
        const char* message;  // told, or none
        bool closes;
        bool keepsPath;
    } cases[] = {
        {"empty report path", 1, QString(), "No file selected.", false, true},
        {"report file", 1, QStringLiteral("/a/b.bfr"), nullptr, true, true},
        {"report xml", 1, QStringLiteral("/a/b.xml"), nullptr, true, true},
        {"report in capitals", 1, QStringLiteral("/a/B.BFR"), nullptr, true, false},
        {"workbook", 2, QStringLiteral("/a/b.xlsx"), nullptr, true, true},
        {"not a workbook", 2, QStringLiteral("/a/b.csv"), nullptr, true, false},
        {"protocol in capitals", 3, QStringLiteral("/a/LAUF.DFQ"), nullptr, true, true},
        {"type no protocol lists", 3, QStringLiteral("/a/lauf.txt"), "File type not available.", true, false},
        {"empty part-report path", 3, QString(), "No file selected.", false, true},
        {"imds", 4, QStringLiteral("/a/x.DAT"), nullptr, true, true},
        {"not imds", 4, QStringLiteral("/a/x.txt"), nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Form_Unload stores the paths in the library state and Form_Load reads them back, so
        // without the reset one case would start with the path of the case before.
        foundation::resetLibraryState();
        frmImport d{zarp::platform::Prompter::installed()};
        // Option 4 is locked without this switch. It is set for every case, as it does not disturb
        // the others.
        d.EDSFreigabe = true;
        load(d, c.option);
        ImportControl* box[] = {&d.DateipfadImport, &d.txtboxExcelPfad, &d.DateiPfadTeilImport, &d.txtEDSPfad};
        // Filled after load(), because loading puts the remembered paths into the boxes and would
        // overwrite this one.
        box[c.option - 1]->text = c.path;
        d.txtArtikelNr.text = QStringLiteral("4711");
        {
            TestPrompter prompter;
            if (c.message)
                prompter.answerMessage(Answer::Ok, QString::fromLatin1(c.message));
            d.cmdOK_Click();
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(d.hidden, c.closes);
        // Import leaves the option number as the result, even when the path was refused or the
        // dialog stayed open.
        EXPECT_EQ(d.m_iResult, c.option);
        EXPECT_EQ(box[c.option - 1]->text, c.keepsPath ? c.path : QString());
        // The part number is handed over on closing whichever option was chosen, not just for
        // option 5.
        if (c.closes) {
            EXPECT_EQ(d.m_sArtikelNr, QStringLiteral("4711"));
        }
        // No window closes here, so the unload step is called by hand, also for the cases in which
        // the dialog stayed open.
        d.Form_Unload();
        const auto& mm = foundation::lib<foundation::DialogMemory>();
        const QString kept[] = {mm.ImportBerichtPfad, mm.ImportExcelPfad, mm.ImportTeilPfad, mm.ImportEDSPfad};
        // kept follows the order of box, so option - 1 fits both. A refused path is remembered as
        // empty, not as the text the user entered.
        EXPECT_EQ(kept[c.option - 1], c.keepsPath ? c.path : QString());
    }
}

// The three ways out differ only in the result: 0 for Back, -1 for Cancel and for the close box.
TEST_F(ImportDialog, BackCancelAndTheCloseBoxKeepTheOption)
{
    const struct {
        const char* name;
        void (frmImport::*button)();
        int16_t result;
    } cases[] = {
        {"back", &frmImport::cmdZurueck_Click, 0},
        {"cancel", &frmImport::cmdCancel_Click, -1},
        {"close box", &frmImport::Form_QueryUnload, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmImport d{zarp::platform::Prompter::installed()};
        load(d, 2);
        // Option 2 was preselected and 3 is clicked, so finding 3 afterwards shows that m_iOption
        // follows the last click and that leaving does not reset it.
        d.optionClick(3);
        (d.*c.button)();
        EXPECT_TRUE(d.hidden);
        EXPECT_EQ(d.m_iResult, c.result);
        EXPECT_EQ(d.m_iOption, 3);
    }
}

TEST_F(ImportDialog, PartReportListsShowMaterialNamesAndPreselect)
{
    // The test renames part reports 1 to 3, so it stops here if the report type brings fewer.
    ASSERT_GE(zarp().m_nAnzTeilberichte, 3);
    zarp().teilBericht(1)->setName(QStringLiteral("Substances"));
    // Written in lower case and with a number on purpose: it must still be shown as "Ingredients",
    // while "Substances" shows as "Material data sheet".
    zarp().teilBericht(2)->setName(QStringLiteral("substances 1"));
    zarp().teilBericht(3)->setName(QStringLiteral("Ma\u00dfe"));
    {
        frmImport d{zarp::platform::Prompter::installed()};
        load(d, 3);
        EXPECT_EQ(d.ComboTeilberichtImport.items.value(0), QStringLiteral("Material data sheet"));
        EXPECT_EQ(d.ComboTeilberichtImport.items.value(1), QStringLiteral("Ingredients"));
        EXPECT_EQ(d.ComboTeilberichtImport2.items, d.ComboTeilberichtImport.items);
        // No name given: the second entry for this type.
        EXPECT_EQ(d.ComboTeilberichtImport.text, QStringLiteral("Ingredients"));
        d.Form_Unload();
        // Unloading hands back the text the list shows, not the stored name: "Ingredients" instead
        // of "substances 1".
        EXPECT_EQ(d.m_sTeilBerichtImport, QStringLiteral("Ingredients"));
        EXPECT_EQ(d.m_sTeilBerichtImport2, QStringLiteral("Ingredients"));
    }
    {
        frmImport d{zarp::platform::Prompter::installed()};
        // Must be set before load(), because ComboTeilBerInit looks for this name while it fills
        // the lists.
        d.m_sTeilStr = QStringLiteral("Ma\u00dfe");
        load(d, 3);
        // The list counts from 0 and m_iTeilBericht from 1, so the third part report is index 2
        // here and 3 below. Both lists get the same preselection.
        EXPECT_EQ(d.ComboTeilberichtImport.index, 2);
        EXPECT_EQ(d.ComboTeilberichtImport2.text, QStringLiteral("Ma\u00dfe"));
        EXPECT_EQ(d.m_iTeilBericht, 3);
    }
    {
        // One part report and no name match: entry 2 is not there.
        zarp().m_nAnzTeilberichte = 1;
        frmImport d{zarp::platform::Prompter::installed()};
        load(d, 3);
        // The fallback to the second entry finds only one, so nothing is selected and the text
        // handed back at unload is empty.
        EXPECT_EQ(d.ComboTeilberichtImport.index, -1);
        d.Form_Unload();
        EXPECT_TRUE(d.m_sTeilBerichtImport.isEmpty());
    }
}

TEST_F(ImportDialog, AFileButtonAsksThroughTheFileDialogAndKeepsTheChoice)
{
    // Put into the shared memory before load(), since Form_Load fills the path box from there.
    foundation::lib<foundation::DialogMemory>().ImportTeilPfad = QStringLiteral("C:\\mess\\alt.dfq");
    frmImport d{zarp::platform::Prompter::installed()};
    load(d, 3);
    EXPECT_EQ(d.DateiPfadTeilImport.text, QStringLiteral("C:\\mess\\alt.dfq"));
    {
        TestPrompter prompter;
        // The answer lies in another folder and has another ending than the remembered path, so
        // the box, the stored path and the stored ending must all change visibly.
        prompter.answerFileDialog(platform::Prompter::FileResult{{QStringLiteral("/daten/lauf.sta")}, 1});
        d.cmdDatei_Click(3);
        EXPECT_TRUE(prompter.allAnswered());
        // The kept path's folder, the protocol types as filters.
        EXPECT_TRUE(prompter.lastFileRequest().folder.contains(QStringLiteral("mess"))) << prompter.lastFileRequest().folder.toStdString();
        EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Import"));
        EXPECT_EQ(prompter.lastFileRequest().filters.size(), 2);
    }
    EXPECT_EQ(d.DateiPfadTeilImport.text, QStringLiteral("/daten/lauf.sta"));
    // The choice is remembered at once, before any Form_Unload, and the ending is kept without its
    // dot.
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().ImportTeilPfad, QStringLiteral("/daten/lauf.sta"));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().ImportTeilExt, QStringLiteral("sta"));
    {
        // Cancelled: nothing changes.
        TestPrompter prompter;
        // An empty optional stands for a cancelled file dialog; the path chosen before must
        // survive it.
        prompter.answerFileDialog(std::nullopt);
        d.cmdDatei_Click(3);
    }
    EXPECT_EQ(d.DateiPfadTeilImport.text, QStringLiteral("/daten/lauf.sta"));
}

}  // namespace
