/*
 * Exercises Bericht from the outside. Each test writes a report-type file, and where needed a mask
 * file, into a temporary folder, installs the type by its key and then checks the report, the fake
 * form sheets, the language box, the header display and the logged mask calls. Loading a type does
 * nearly all the work, so the fakes must be attached and the library settings made before
 * setBerTyp runs. Mask lines are also fed straight into TransMaske to check single lines without a
 * file. Settings reached through lib, controlSession and commonState live outside the report and
 * are shared by whatever runs in the same test.
 */
#include "ModelTestEnv.h"
#include "BerichtFakes.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/Bericht.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

// Fixture that owns everything a report points to. A Bericht gets plain pointers to host, mask and
// box, so a report made in a test must end before the fixture does; the local unique_ptrs see to
// that.
class BerichtTest : public ModelTest {
protected:
    QTemporaryDir dir;
    // Declared before mask and host because both are constructed with a reference to it. Several
    // reports loaded in one test add to the same list, hence the clear() calls further down.
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeLanguageBox box;
    std::shared_ptr<FakeDisplay> display = std::make_shared<FakeDisplay>();

    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The report looks for its files in the folder daten below this path, which is where typ()
        // and maske() put them. The path ends in a slash, unlike the program path used in the
        // fallback test.
        foundation::lib<foundation::LibraryPaths>().DatenPfad = dir.path() + u'/';
    }

    // Builds a report with its fakes attached but no type yet. Tests that must set something on
    // the report before the type file is read start here instead of with lade().
    std::unique_ptr<Bericht> fresh()
    {
        auto b = std::make_unique<Bericht>(&host);
        b->setVmsDialog(&mask);
        b->ComboLanguage(&box);
        b->setDisKopf(display);
        return b;
    }

    // The key is given without its extension, as setBerTyp expects it; maske() takes the full file
    // name, as a DIALOG line gives it.
    void typ(const QString& key, const QStringList& lines) { writeFile(dir.path(), QStringLiteral("daten/") + key + QStringLiteral(".zrp"), lines); }
    void maske(const QString& name, const QStringList& lines) { writeFile(dir.path(), QStringLiteral("daten/") + name, lines); }

    // setBerTyp reads the type file at once and reports through InitState instead of its caller: 0
    // for success, 1 when no type file was installed, 2 when the mask failed.
    std::unique_ptr<Bericht> lade(const QString& key)
    {
        auto b = fresh();
        b->setBerTyp(key);
        return b;
    }
    // Index from 0 in the order in which the sheets were created, which is the order of the
    // accepted DISFORM lines.
    FakeForm& form(int i) { return *host.forms.at(i); }
};

// ---- open report: forms, pages and print languages ----

TEST_F(BerichtTest, ThreeFormsInTwoLanguagesGivePagesByHalfEvenRounding)
{
    typ(QStringLiteral("t3"), {QStringLiteral("DISFORM=a.frm"), QStringLiteral("DISFORM=b.frm"), QStringLiteral("DISFORM=c.frm"),
                               QStringLiteral("SPRACHE=Deutsch"), QStringLiteral("SEITE=a"), QStringLiteral("SEITE=b"),
                               QStringLiteral("SPRACHE=English"), QStringLiteral("SEITE=c")});
    auto b = lade(QStringLiteral("t3"));
    ASSERT_EQ(b->InitState(), 0);
    ASSERT_EQ(b->m_nAnzForms, 3);
    // Page counts can be set after loading because GetMaxPages asks the sheets when it is called.
    form(0).pages = 2;
    form(1).pages = 3;
    form(2).pages = 5;
    // Attachments are added to the page total: language 1 gives 2 pages of the first sheet plus 1.
    b->setAnlagen(1);

    // Language 1: forms from position 0; F / N = 1.5 sums only i = 0.
    EXPECT_EQ(b->DruckForm(0), host.forms[0]);
    EXPECT_EQ(b->DruckForm(1), host.forms[1]);
    EXPECT_EQ(b->GetMaxPages(), 2 + 1);

    // The box counts from 0 while print languages count from 1, so index 0 is Deutsch and index 1
    // is English.
    box.index = 0;
    b->setActivePage(1);
    box.index = 1;
    // SetLanguage keeps page 1 active but shows it from the row of the new language, so sheet c
    // replaces sheet a and sheet a loses its active mark.
    b->SetLanguage();
    // Language 2: 1.5 and 2.5 both round to 2.
    EXPECT_EQ(b->GetForm(0), host.forms[2]);
    EXPECT_EQ(b->DruckForm(1), host.forms[2]);
    EXPECT_EQ(b->GetMaxPages(), 5 + 1);
    EXPECT_EQ(b->frdFormular(), host.forms[2]);
    EXPECT_TRUE(form(2).isActive);
    EXPECT_FALSE(form(0).isActive);
    // Every sheet learns the number of print languages and of sheets.
    EXPECT_EQ(form(2).language, 2);
    EXPECT_EQ(form(2).anzahlForms, 3);
    EXPECT_EQ(form(0).maxLanguages, 2);
}

// With no SPRACHE line the box stays empty, yet the division of forms by languages needs at least
// 1. Two forms over one language are both summed: 2 + 4 = 6.
TEST_F(BerichtTest, TypeWithoutPrintLanguagesCountsPagesAsOneLanguage)
{
    typ(QStringLiteral("ohne"), {QStringLiteral("DISFORM=a.frm"), QStringLiteral("DISFORM=b.frm"), QStringLiteral("SEITE=a"),
                                 QStringLiteral("SEITE=b")});
    auto b = lade(QStringLiteral("ohne"));
    ASSERT_EQ(b->InitState(), 0);
    form(0).pages = 2;
    form(1).pages = 4;
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(b->GetForm(1), host.forms[1]);
    EXPECT_EQ(b->GetMaxPages(), 6);
    EXPECT_EQ(form(0).maxLanguages, 1);
}

TEST_F(BerichtTest, ActivePageShowsTheFormOfThePageTable)
{
    // The first SEITE=b stands before any SPRACHE and does not shift the pages of Deutsch: page 1
    // is b and page 2 is a.
    typ(QStringLiteral("t"), {QStringLiteral("DISFORM=a.frm"), QStringLiteral("DISFORM=b.frm"), QStringLiteral("SEITE=b"),
                              QStringLiteral("SPRACHE=Deutsch"), QStringLiteral("SEITE=b"), QStringLiteral("SEITE=a")});
    auto b = lade(QStringLiteral("t"));
    // Showing a sheet publishes its part number in the shared form sheet state, which is checked
    // below.
    form(1).teilNr = 3;
    b->setActivePage(1);  // nothing selected: row 1
    EXPECT_EQ(b->frdFormular(), host.forms[1]);
    EXPECT_EQ(form(1).displays, 1);
    EXPECT_EQ(foundation::lib<foundation::FormSheetState>().g_nAktTeilNr, 3);
    b->setActivePage(2);
    EXPECT_EQ(b->frdFormular(), host.forms[0]);
    EXPECT_FALSE(form(1).isActive);
    // An unassigned page shows the form at position 0 (row 0 is never used).
    b->setActivePage(7);
    EXPECT_EQ(b->frdFormular(), host.forms[0]);
    EXPECT_EQ(b->ActivePage(), 7);
    // With the host closed the sheet still becomes the active one, but it is not displayed again,
    // so its counter stays at 1.
    host.closed = true;
    b->setActivePage(1);
    EXPECT_EQ(form(1).displays, 1);
    EXPECT_TRUE(form(1).isActive);
    // Both ends of the page range are checked; a page outside it raises an error instead of
    // falling back to position 0 as page 7 does.
    for (int16_t bad : {int16_t(0), int16_t(82)})
        EXPECT_THROW(b->setActivePage(bad), vb::VbError);
}

// Both files yield the sheet name x. Under this type key one SEITE=x line takes both sheets, as
// pages 1 and 2, while the page total counts only the first sheet: 4, not 4 + 9 = 13.
TEST_F(BerichtTest, VelmoraAssignsEveryFormOfTheName)
{
    typ(QStringLiteral("velmora"), {QStringLiteral("DISFORM=x.frm"), QStringLiteral("DISFORM=sub/x.frm"),
                                    QStringLiteral("SPRACHE=Deutsch"), QStringLiteral("SEITE=x")});
    auto b = lade(QStringLiteral("velmora"));
    form(0).pages = 4;
    form(1).pages = 9;
    b->setActivePage(2);
    EXPECT_EQ(b->frdFormular(), host.forms[1]);
    EXPECT_EQ(b->GetMaxPages(), 4);
}

// The box is usable only if there is a choice to make and the program does not run stand-alone. At
// most five languages are taken, so six lines leave five entries.
TEST_F(BerichtTest, PrintLanguageBoxEnabledOnlyWithSeveralLanguages)
{
    struct Case {
        const char* name;
        int languages;
        bool standAlone;
        bool enabled;
    } cases[] = {{"one language", 1, false, false}, {"two languages", 2, false, true}, {"stand-alone", 3, true, false},
                 {"six lines, five read", 6, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Session state that outlives each report, so every case sets it anew.
        model::controlSession().StandAlone = c.standAlone;
        QStringList lines;
        for (int i = 1; i <= c.languages; ++i)
            lines << QStringLiteral("SPRACHE=L%1").arg(i);
        typ(QStringLiteral("t"), lines);
        // Starts enabled so that the disabled cases show that loading really switched it off.
        box.enabled = true;
        auto b = lade(QStringLiteral("t"));
        EXPECT_EQ(box.enabled, c.enabled);
        EXPECT_EQ(box.ListCount(), std::min(c.languages, 5));
        // The first language is selected after loading, whether or not the box can be used.
        EXPECT_EQ(box.text, c.languages > 0 ? QStringLiteral("L1") : QString());
        EXPECT_EQ(foundation::lib<foundation::FormSheetState>().g_nAnzDruckSprachen, box.ListCount());
    }
}

TEST_F(BerichtTest, ClearEmptiesTheInstanceAndKeepsTheType)
{
    typ(QStringLiteral("t"), {QStringLiteral("TEILBERICHT=Maße"), QStringLiteral("DISFORM=a.frm"), QStringLiteral("INDEX=3b")});
    // The symbol lists come from the mask control: one for the header and one for each grid,
    // counted from 1. They must be there before the type is loaded, since loading copies them into
    // the data.
    mask.symString = QStringLiteral("l_b_nr^");
    mask.scrollSyms[1] = QStringLiteral("pos^merkbez^");
    auto b = lade(QStringLiteral("t"));
    // Values are matched to header symbols by position, so 4711 belongs to l_b_nr.
    b->zrpZarp()->setDataString(QStringLiteral("4711^"));
    b->zrpZarp()->teilBericht(1)->AddMerkStr(1, QStringLiteral("1^Bohrung^"));
    b->setId(QStringLiteral("ID1"));
    b->setSperre(QStringLiteral("hans^01.02.24"));
    b->setProps(QStringLiteral("angelegt"));
    // One value is given, but the text read back is padded to three fields; after Clear the same
    // three stand empty.
    EXPECT_EQ(b->Props(), QStringLiteral("angelegt^^"));
    b->hist().AddHist(QStringLiteral("1^x^"));
    b->ole().AddOLE(QStringLiteral("/tmp/a.pdf"), QString());
    b->setAnlagen(2);

    b->Clear();
    EXPECT_EQ(b->zrpZarp()->VariSym(QStringLiteral("l_b_nr")), QString());
    EXPECT_EQ(b->zrpZarp()->teilBericht(1)->anzmerk(), 0);
    // Clear removes the rows of a part report but keeps its columns, which belong to the type.
    // Without them new rows could not be read by symbol.
    EXPECT_EQ(b->zrpZarp()->teilBericht(1)->Symbols(), QStringLiteral("pos^merkbez^"));
    EXPECT_EQ(b->Id(), QString());
    EXPECT_EQ(b->Sperre(), QString());
    EXPECT_EQ(b->Props(), QStringLiteral("^^"));
    // An empty history reports -1, not 0.
    EXPECT_EQ(b->hist().Count(), -1);
    EXPECT_EQ(b->ole().Count(), 1);
    EXPECT_EQ(b->Anlagen(), 2);
    EXPECT_EQ(b->m_nAnzForms, 1);
    EXPECT_EQ(b->m_sIndex, QStringLiteral("3b"));
}

// The host still holds the sheets when the report ends, so the report has to drop its data and
// mask from them; otherwise a sheet would keep a pointer to a mask it no longer belongs to.
TEST_F(BerichtTest, EndOfLifeUnbindsTheFormSheets)
{
    typ(QStringLiteral("t"), {QStringLiteral("DISFORM=a.frm")});
    auto b = lade(QStringLiteral("t"));
    ASSERT_TRUE(form(0).zarp);
    EXPECT_EQ(form(0).mask, &mask);
    b.reset();
    EXPECT_FALSE(form(0).zarp);
    EXPECT_EQ(form(0).mask, nullptr);
}

// ---- report-type definition file ----

TEST_F(BerichtTest, TypeFileKeysFillTheOpenReport)
{
    // Lines starting with # or ; are skipped even when they contain a valid key, and an unknown
    // key is passed over without stopping the file. NACHKOMMA=2.5 ends up as 2.
    typ(QStringLiteral("voll"),
        {QStringLiteral("# Kommentar NAME=falsch"), QStringLiteral("; INDEX=falsch"), QStringLiteral("NAME=Maske A"),
         QStringLiteral("INDEX=12c"), QStringLiteral("NACHKOMMA=2.5"), QStringLiteral("GRA=0"), QStringLiteral("LOGIK=VDA22"),
         QStringLiteral("TEILBERICHT=Maße"), QStringLiteral("TEILBERICHT=Werkstoff"), QStringLiteral("KOPFSYM=l_b_nr:Bericht"),
         QStringLiteral("KOPFSYM=l_sach_nr"), QStringLiteral("unbekannt=1"), QStringLiteral("LOGIK=vda23")});
    mask.symString = QStringLiteral("l_b_nr^l_sach_nr^");
    mask.scrollSyms[1] = QStringLiteral("pos^mass^");
    mask.scrollSyms[2] = QStringLiteral("pos^mat^");
    auto b = lade(QStringLiteral("voll"));
    ASSERT_EQ(b->InitState(), 0);
    EXPECT_EQ(b->m_sName, QStringLiteral("Maske A"));
    EXPECT_EQ(b->m_sIndex, QStringLiteral("12c"));
    EXPECT_EQ(b->AnzNachKomma(), 2);
    EXPECT_FALSE(b->m_bGrafik);
    EXPECT_EQ(b->Logik(), 2);
    const auto& z = *b->zrpZarp();
    // Part reports count from 1 in file order and each takes the symbols of the grid with the same
    // number, so Werkstoff gets those of grid 2.
    ASSERT_EQ(z.m_nAnzTeilberichte, 2);
    EXPECT_EQ(z.teilBericht(2)->Name(), QStringLiteral("Werkstoff"));
    EXPECT_EQ(z.teilBericht(2)->Symbols(), QStringLiteral("pos^mat^"));
    EXPECT_EQ(z.SymString(), QStringLiteral("l_b_nr^l_sach_nr^"));
    // KOPFSYM takes symbol:label. Without a label the symbol itself is shown, and a colon is added
    // in both cases.
    EXPECT_EQ(display->entries, (QStringList{QStringLiteral("Bericht:"), QStringLiteral("l_sach_nr:")}));
    // A type without SPRACHE lines shows a fixed text in a disabled box.
    EXPECT_EQ(box.text, QStringLiteral("Default"));
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(foundation::lib<foundation::ReportTypeSettings>().AktBerTyp, QStringLiteral("voll"));
}

TEST_F(BerichtTest, HostHeaderListReplacesKopfSymLines)
{
    typ(QStringLiteral("t"), {QStringLiteral("KOPFSYM=l_b_nr:Bericht")});
    auto b = fresh();
    // Entries are separated by $ and the text after the last $ is not taken, so three pieces give
    // two entries. The list must be set before setBerTyp, because the header is filled while the
    // type loads.
    b->m_sKopfSym = QStringLiteral("l_sach_nr:Sachnummer$l_kunde$l_rest:verloren");
    b->setBerTyp(QStringLiteral("t"));
    EXPECT_EQ(display->entries, (QStringList{QStringLiteral("Sachnummer:"), QStringLiteral("l_kunde:")}));
}

TEST_F(BerichtTest, LanguageWordsAndSuffixesFindTheTypeFile)
{
    // Search order shown by the cases: the key with the host suffix, the plain key, then other
    // known suffixes. A language word in the key is cut out once, wherever it stands, if the key
    // has no file of its own: strengler loses eng and becomes strler, xfrespa loses fre and
    // becomes xspa. The language numbers are Windows locale ids, 1031 German, 1033 English, 1036
    // French; 0 means no file was read or its word is unknown.
    struct Case {
        const char* name;
        QStringList files;
        QString suffix;
        QString key;
        int state;
        QString berTyp;
        int32_t language;  ///< of the file read: its language word, German for a plain type
    } cases[] = {
        {"own file wins", {"vda25eng", "vda25"}, "", "vda25eng", 0, "vda25eng", 1033},
        {"English key read as plain type", {"vda25"}, "", "vda25eng", 0, "vda25", 1031},
        {"word inside a key is removed too", {"stlr"}, "", "strengler", 1, "strler", 0},
        {"only the first word is tried", {"x"}, "", "xfrespa", 1, "xspa", 0},
        {"host suffix", {"vda25fre", "vda25"}, "fre", "vda25", 0, "vda25", 1036},
        {"shortened key keeps host suffix", {"vda25fre"}, "fre", "vda25eng", 0, "vda25", 1036},
        {"other suffixes tried in turn", {"vda25spa", "vda25fre"}, "xx", "vda25", 0, "vda25", 1036},
        {"a word the system does not know", {"vda25xx", "vda25"}, "xx", "vda25", 0, "vda25", 0},
        {"words are case-sensitive", {"vda25"}, "", "vda25ENG", 1, "vda25ENG", 0},
        {"missing", {}, "", "vda25", 1, "vda25", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case must go, or a fallback could find them and hide a wrong
        // search order.
        QDir(dir.path() + QStringLiteral("/daten")).removeRecursively();
        for (const QString& f : c.files)
            typ(f, {QStringLiteral("INDEX=") + f});
        foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = c.suffix;
        auto b = lade(c.key);
        EXPECT_EQ(b->InitState(), c.state);
        EXPECT_EQ(b->BerTyp(), c.berTyp);
        // BerTyp holds the shortened key, while the shared setting keeps the key as it was asked
        // for. The host suffix is left as it was even when another one led to the file.
        EXPECT_EQ(foundation::lib<foundation::ReportTypeSettings>().AktBerTyp, c.key);
        EXPECT_EQ(foundation::lib<foundation::ReportTypeSettings>().SprachZusatz, c.suffix);
        EXPECT_EQ(common::commonState().reportLanguage, c.language);
    }
    // Without any host suffix the other suffixes are still tried, and fre comes before spa
    // although spa was written first.
    QDir(dir.path() + QStringLiteral("/daten")).removeRecursively();
    typ(QStringLiteral("vda25spa"), {QStringLiteral("INDEX=s")});
    typ(QStringLiteral("vda25fre"), {QStringLiteral("INDEX=f")});
    foundation::lib<foundation::ReportTypeSettings>().SprachZusatz.clear();
    EXPECT_EQ(lade(QStringLiteral("vda25"))->m_sIndex, QStringLiteral("f"));
}

TEST_F(BerichtTest, KeysThatAreNotNamesAreNotInstalled)
{
    // A type file outside the types folder, and one a key could reach.
    writeFile(dir.path(), QStringLiteral("tmp/fremd.zrp"), {QStringLiteral("INDEX=1a")});
    writeFile(dir.path(), QStringLiteral("fremd.zrp"), {QStringLiteral("INDEX=1a")});
    // This type exists, so the key with a trailing line break fails for its form and not for want
    // of a file.
    typ(QStringLiteral("gut"), {QStringLiteral("INDEX=1a")});
    // Path parts, dots, blanks, control characters and an empty key are all refused with state 1,
    // before any value of a file reaches the report.
    const char* keys[] = {"../tmp/fremd", "..\\fremd", "gut/../../fremd", "/etc/passwd", "gut.zrp", "a b", "", "gut\n"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        auto b = lade(QString::fromUtf8(key));
        EXPECT_EQ(b->InitState(), 1);
        EXPECT_EQ(b->m_sIndex, QString());
    }
    // A host suffix cannot lead out either.
    foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = QStringLiteral("/../../fremd");
    EXPECT_EQ(lade(QStringLiteral("gut"))->InitState(), 1);
}

TEST_F(BerichtTest, FileNamesAreFoundIgnoringCase)
{
    // Folder, file name and extension differ in case from what the report asks for, and the DIALOG
    // entry uses a backslash as folder separator. This tells something only on a file system that
    // distinguishes case.
    writeFile(dir.path(), QStringLiteral("Daten/VDA25.ZRP"), {QStringLiteral("DIALOG=Masken\\Vda25.MSK")});
    writeFile(dir.path(), QStringLiteral("Daten/masken/vda25.msk"), {QStringLiteral("<KOPF>")});
    auto b = lade(QStringLiteral("vda25"));
    EXPECT_EQ(b->InitState(), 0);
    // CreateFields is logged only while a mask is processed, so it shows that the mask file was
    // found too.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("CreateFields")));
}

TEST_F(BerichtTest, DataFolderFallsBackToProgramPath)
{
    // With no data path set, the folder is data below the program path, not daten. The form path
    // is built from the same folder.
    foundation::lib<foundation::LibraryPaths>().DatenPfad.clear();
    writeFile(dir.path(), QStringLiteral("data/t.zrp"), {QStringLiteral("DISFORM=a.frm")});
    auto b = fresh();
    b->setProgramPath(dir.path());
    b->setBerTyp(QStringLiteral("t"));
    EXPECT_EQ(b->InitState(), 0);
    EXPECT_EQ(form(0).path, dir.path() + QStringLiteral("/data/a.frm"));
}

TEST_F(BerichtTest, FailingStepsOfALineAreSkipped)
{
    // Both lines fail on their own: the number leaves the decimals at 0, and the form path outside
    // the folder creates no sheet, so f0 is still sheet 0.
    QStringList lines{QStringLiteral("NACHKOMMA=99999"), QStringLiteral("DISFORM=../../fremd.frm")};
    // One line more than fits in each list: of 82 forms 81 are kept, and of 22 header symbols 21.
    for (int i = 0; i < 82; ++i)
        lines << QStringLiteral("DISFORM=f%1.frm").arg(i);
    for (int i = 0; i < 22; ++i)
        lines << QStringLiteral("KOPFSYM=s%1").arg(i);
    // These lines follow all the failing ones; the language of sheet 0 and the index prove that
    // reading went on.
    lines << QStringLiteral("SPRACHE=Deutsch") << QStringLiteral("SEITE=f0") << QStringLiteral("INDEX=2b");
    typ(QStringLiteral("t"), lines);
    auto b = lade(QStringLiteral("t"));
    EXPECT_EQ(b->InitState(), 0);
    EXPECT_EQ(b->AnzNachKomma(), 0);
    EXPECT_EQ(b->m_nAnzForms, 81);
    EXPECT_EQ(form(0).name, QStringLiteral("f0"));
    EXPECT_EQ(display->entries.size(), 21);
    EXPECT_EQ(form(0).language, 1);
    EXPECT_EQ(b->m_sIndex, QStringLiteral("2b"));
}

TEST_F(BerichtTest, MaskFailureStopsTheTypeFileWithState2)
{
    // Unlike a failing form or number, a missing mask file ends the reading. The part report
    // before the DIALOG line stays, the INDEX after it is never reached, and the mask remains
    // hidden.
    typ(QStringLiteral("t"), {QStringLiteral("TEILBERICHT=Maße"), QStringLiteral("DIALOG=fehlt.msk"), QStringLiteral("INDEX=1a")});
    auto b = lade(QStringLiteral("t"));
    EXPECT_EQ(b->InitState(), 2);
    EXPECT_EQ(b->zrpZarp()->m_nAnzTeilberichte, 1);
    EXPECT_EQ(b->m_sIndex, QString());
    EXPECT_FALSE(mask.visible);
}

TEST_F(BerichtTest, NewFormsModeLeavesFormsToTheHost)
{
    // In this mode the type file's DISFORM, SPRACHE and SEITE lines are ignored and the language
    // box is left untouched; the host passes the same lines in later.
    foundation::lib<foundation::ReportTypeSettings>().NeueFormulare = true;
    box.text = QStringLiteral("vorher");
    typ(QStringLiteral("t"), {QStringLiteral("DISFORM=a.frm"), QStringLiteral("SPRACHE=Deutsch"), QStringLiteral("SEITE=a")});
    auto b = lade(QStringLiteral("t"));
    EXPECT_EQ(b->m_nAnzForms, 0);
    EXPECT_EQ(box.text, QStringLiteral("vorher"));
    // A layout line counts only if the key stands at its start, so the last line adds no language.
    // Mask lines are more lenient, as shown further down.
    for (const char* line : {"DISFORM=a.frm", "SEITE=a", "SPRACHE=Deutsch", "SEITE=a", "x SPRACHE=English"})
        b->AddDataBerichtsLayout(QString::fromUtf8(line));
    EXPECT_EQ(b->m_nAnzForms, 1);
    EXPECT_EQ(box.items, QStringList{QStringLiteral("Deutsch")});
    EXPECT_EQ(form(0).language, 1);
}

// ---- mask file ----

TEST_F(BerichtTest, MaskLinesDriveTheMaskControlInFileOrder)
{
    typ(QStringLiteral("t"), {QStringLiteral("NAME=Prüfmaske"), QStringLiteral("DIALOG=t.msk")});
    maske(QStringLiteral("t.msk"),
          {QStringLiteral("; Kommentar POSI=x"), QStringLiteral("<KOPF>"), QStringLiteral("POSI=Nr.,l_b_nr,-1,0,2000,285,20,73,1"),
           QStringLiteral("BER=1^Lieferant^l_b_nr"), QStringLiteral("TAB=1800"), QStringLiteral("POSI=,,-1,-1,-1,-1,15,1000,2"),
           QStringLiteral("<SCROLL>"), QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"), QStringLiteral("NEST=4"),
           QStringLiteral("<SCROLL>"), QStringLiteral("POSI=merkbez,Merkmal,60,2000,0,I,0,0,1,0,"),
           QStringLiteral("SEITEN=Kopf^Maße"), QStringLiteral("STP=5"), QString()});
    auto b = lade(QStringLiteral("t"));
    ASSERT_EQ(b->InitState(), 0);
    // The first <SCROLL> ends the header and so triggers CreateFields. Each later <SCROLL>, and
    // the end of the file, closes the open grid with an empty line and true. Inside a grid POSI
    // lines go on whole, key included. NEST and STP make no mask call and are kept in the report.
    EXPECT_EQ(log.calls,
              (QStringList{QStringLiteral("Visible=false"), QStringLiteral("MaskenName=Prüfmaske"),
                           QStringLiteral("AddMaskPos(Nr.,l_b_nr,-1,0,2000,285,20,73,1)"),
                           QStringLiteral("AddSecurityToolBar(Lieferant,1)"), QStringLiteral("FeldTabStop=1800"),
                           QStringLiteral("AddMaskPos(,,-1,-1,-1,-1,15,1000,2)"), QStringLiteral("CreateFields"),
                           QStringLiteral("AddScrollData(1,POSI=pos,Nr.,5,500,0,G,1,1,1,0,,false)"),
                           QStringLiteral("AddScrollData(1,,true)"),
                           QStringLiteral("AddScrollData(2,POSI=merkbez,Merkmal,60,2000,0,I,0,0,1,0,,false)"),
                           QStringLiteral("SetPages=Kopf^Maße"), QStringLiteral("AddScrollData(2,,true)"),
                           QStringLiteral("ArrangeFields"), QStringLiteral("Visible=true")}));
    EXPECT_EQ(b->m_nNestMode, 4);
    EXPECT_EQ(b->m_nMaxStp, 5);
}

// A mask file kept from an earlier report drives the mask as its lines do
// when each is given on its own, keys standing anywhere in a line included.
TEST_F(BerichtTest, AMaskReadFromItsKeptFileActsAsItsLinesGivenOneByOne)
{
    const QStringList lines = {QStringLiteral("<KOPF>"), QStringLiteral("POSI=Nr.,l_b_nr,-1,0,2000,285,20,73,1"),
                               QStringLiteral("AUTO_BLOCK=sperre^l_b_nr,l_datum^"), QStringLiteral("AUTO_SAVE=sichern^l_b_nr^"),
                               QStringLiteral("BER=1^Lieferant^l_b_nr"), QStringLiteral("x TAB=1800"), QStringLiteral("NEST=4 STP=9"),
                               QStringLiteral("POSI=,,-1,-1,-1,-1,15,1000,2"), QStringLiteral("<SCROLL>"),
                               QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"), QStringLiteral("SEITEN=Kopf^Maße"),
                               QStringLiteral("STP=5"), QStringLiteral("ohne Schlüssel")};
    typ(QStringLiteral("t"), {QStringLiteral("DIALOG=t.msk")});
    maske(QStringLiteral("t.msk"), lines);
    // Takes a snapshot of the shared log and the report's counters, so it must run before the log
    // is cleared for the next load.
    const auto observed = [&](const Bericht& b) {
        return QStringList{log.calls.join(u'|'), QString::number(b.m_nNestMode), QString::number(b.m_nMaxStp),
                           QString::number(b.GetAutoFelderUbound()), QString::number(b.GetAutoSaveFelderUbound()),
                           QString::number(b.GetBereichsArrayUbound())};
    };
    QList<QStringList> read;
    // The second pass finds the file already kept from the first and must give the same result.
    for (int i = 0; i < 2; ++i) {
        log.calls.clear();
        auto b = lade(QStringLiteral("t"));
        ASSERT_EQ(b->InitState(), 0);
        read << observed(*b);
    }
    auto b = fresh();
    log.calls.clear();
    for (const QString& line : lines)
        b->TransMaske(line, false);
    // An empty line with true stands for the end of the file: it closes the open grid and arranges
    // the fields.
    b->TransMaske(QString(), true);
    const QStringList byLine = observed(*b);
    EXPECT_EQ(read[1], read[0]);
    // The file read hides the mask while it reads.
    EXPECT_EQ(read[0][0], QStringLiteral("Visible=false|") + byLine[0] + QStringLiteral("|Visible=true"));
    EXPECT_EQ(read[0].mid(1), byLine.mid(1));
    // NEST 4, STP 5 from the later line, then one entry each for AUTO_BLOCK, AUTO_SAVE and BER.
    EXPECT_EQ(byLine.mid(1), (QStringList{"4", "5", "1", "1", "1"}));
}

TEST_F(BerichtTest, TypeFilesAreReadAgainWhenChanged)
{
    const QString typFile = dir.path() + QStringLiteral("/daten/t.zrp");
    typ(QStringLiteral("t"), {QStringLiteral("INDEX=1a"), QStringLiteral("DIALOG=t.msk")});
    maske(QStringLiteral("t.msk"), {QStringLiteral("POSI=A,a")});
    // Kept between loads from here on.
    EXPECT_EQ(lade(QStringLiteral("t"))->m_sIndex, QStringLiteral("1a"));
    // The cases build on each other and must run in this order: the index 3c written in place is
    // still expected when only the mask file changes.
    const struct {
        const char* name;
        // An ASSERT inside such a function leaves only that function, not the test; the checks
        // after it still run.
        std::function<void()> change;
        int state;
        QString index, maskPos;
    } cases[] = {
        {"unchanged", [] {}, 0, QStringLiteral("1a"), QStringLiteral("AddMaskPos(A,a)")},
        {"the type file saved anew, same size",
         [&] { typ(QStringLiteral("t"), {QStringLiteral("INDEX=2b"), QStringLiteral("DIALOG=t.msk")}); }, 0, QStringLiteral("2b"),
         QStringLiteral("AddMaskPos(A,a)")},
        {"the type file changed in place, same size",
         [&] {
             QFile f(typFile);
             const QDateTime before = QFileInfo(typFile).lastModified();
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // INDEX= fills the bytes 0 to 5, so the value starts at 6; two characters replace two
             // and the size stays the same.
             ASSERT_TRUE(f.seek(6));
             f.write("3c");
             // With the size unchanged only the time can reveal the change, and two writes in
             // quick succession might carry the same one. Ten seconds make the difference certain.
             ASSERT_TRUE(f.setFileTime(before.addSecs(10), QFileDevice::FileModificationTime));
         },
         0, QStringLiteral("3c"), QStringLiteral("AddMaskPos(A,a)")},
        {"the mask file changed", [&] { maske(QStringLiteral("t.msk"), {QStringLiteral("POSI=B,bb")}); }, 0, QStringLiteral("3c"),
         QStringLiteral("AddMaskPos(B,bb)")},
        {"the type file removed", [&] { ASSERT_TRUE(QFile::remove(typFile)); }, 1, QString(), QString()},
        {"the type file back", [&] { typ(QStringLiteral("t"), {QStringLiteral("INDEX=4d"), QStringLiteral("DIALOG=t.msk")}); }, 0,
         QStringLiteral("4d"), QStringLiteral("AddMaskPos(B,bb)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        log.calls.clear();
        auto b = lade(QStringLiteral("t"));
        EXPECT_EQ(b->InitState(), c.state);
        EXPECT_EQ(b->m_sIndex, c.index);
        // The case without a type file names no call, so the lookup of an empty text must find
        // nothing.
        EXPECT_EQ(log.calls.contains(c.maskPos), !c.maskPos.isEmpty()) << log.calls.join(u'|').toStdString();
    }
}

TEST_F(BerichtTest, MaskWithoutGridsCreatesFieldsAtTheEnd)
{
    typ(QStringLiteral("t"), {QStringLiteral("DIALOG=t.msk")});
    maske(QStringLiteral("t.msk"), {QStringLiteral("POSI=A,a")});
    // The report restores the visibility it found instead of always showing the mask, so the last
    // call is Visible=false here.
    mask.visible = false;
    lade(QStringLiteral("t"));
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("Visible=false"), QStringLiteral("AddMaskPos(A,a)"),
                                      QStringLiteral("CreateFields"), QStringLiteral("ArrangeFields"),
                                      QStringLiteral("Visible=false")}));
}

TEST_F(BerichtTest, FreeFieldTitlesReplaceLabels)
{
    // A title replaces the label by the number in the symbol: freidef3 takes T3. The replaced line
    // is rebuilt from the fields before the last comma, so 2000 is lost unless a comma follows it.
    // Lines with only three fields, a number beyond the six titles or no titles at all pass
    // unchanged.
    struct Case {
        const char* name;
        QStringList titles;
        QString line;
        QString sent;
    } cases[] = {
        {"title of its number", {"T1", "T2", "T3", "T4", "T5", "T6"}, "POSI=Frei,freidef3,-1,0,2000,", "T3,freidef3,-1,0,2000,"},
        {"last field dropped", {"T1", "T2", "T3", "T4", "T5", "T6"}, "POSI=Frei,freidef1,-1,0,2000", "T1,freidef1,-1,0,"},
        {"no titles from the host", {}, "POSI=Frei,freidef3,-1,0,2000,", "Frei,freidef3,-1,0,2000,"},
        {"only three fields", {"T1", "T2", "T3", "T4", "T5", "T6"}, "POSI=Frei,freidef3,-1", "Frei,freidef3,-1"},
        {"not a free field", {"T1", "T2", "T3", "T4", "T5", "T6"}, "POSI=Frei,freidef7,-1,0", "Frei,freidef7,-1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::lib<foundation::ReportTypeSettings>().FreiDefTitel = c.titles;
        auto b = fresh();
        log.calls.clear();
        b->TransMaske(c.line, false);
        EXPECT_EQ(log.calls, QStringList{QStringLiteral("AddMaskPos(") + c.sent + u')'});
    }
}

TEST_F(BerichtTest, AutoFieldAndLockAreaLinesFillTheLists)
{
    auto b = fresh();
    // Incomplete lines are dropped: AUTO_BLOCK without symbols and BER without a field list. An
    // area number may occur twice and then gives two areas.
    for (const char* line : {"AUTO_BLOCK=date^l_datum$l_datum2", "AUTO_BLOCK=username", "AUTO_SAVE=userlogin^l_user",
                             "BER=1^Lieferant^l_b_nr$l_a:l_b", "BER=2^Kunde", "BER=1^Nochmal^x"})
        b->TransMaske(QString::fromUtf8(line), false);
    // Despite the name this is the number of entries, so valid positions run from 0 to one less,
    // and position 1 gives null.
    ASSERT_EQ(b->GetAutoFelderUbound(), 1);
    EXPECT_EQ(b->GetAutoFelderArray(0)->m_strAutoSym, QStringLiteral("date"));
    EXPECT_EQ(b->GetAutoFelderArray(0)->GetAutoSym(1), QStringLiteral("l_datum2"));
    EXPECT_EQ(b->GetAutoFelderArray(1), nullptr);
    ASSERT_EQ(b->GetAutoSaveFelderUbound(), 1);
    EXPECT_EQ(b->GetAutoSaveFelderArray(0)->m_strAutoSym, QStringLiteral("userlogin"));
    ASSERT_EQ(b->GetBereichsArrayUbound(), 2);
    EXPECT_EQ(b->GetBereichsArray(1)->m_iIndex, 1);
    EXPECT_EQ(b->GetBereichsArray(1)->m_strBereichsName, QStringLiteral("Nochmal"));
    auto area = b->GetBereichsArray(0);
    // In l_b_nr$l_a:l_b the $ joins conditions and the colon separates alternatives. With l_b_nr
    // alone the second condition is open; l_b then fulfils it although l_a stays empty.
    area->SetFeld(QStringLiteral("l_b_nr"), QStringLiteral("1"));
    EXPECT_FALSE(area->CheckSperre());
    area->SetFeld(QStringLiteral("l_b"), QStringLiteral("x"));
    EXPECT_TRUE(area->CheckSperre());
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("AddSecurityToolBar(Lieferant,1)"),
                                      QStringLiteral("AddSecurityToolBar(Nochmal,1)")}));
}

TEST_F(BerichtTest, MaskLineKeysCountWhereverTheyStand)
{
    auto b = fresh();
    // The key is searched for anywhere, but the cut is a fixed five characters from the start of
    // the line: two blanks plus POS are removed from the first line, leaving I=A,a. Without the
    // full key and its equals sign nothing is sent.
    for (const char* line : {"  POSI=A,a", "x=y POSI=B,b", "POSI", "POS=C,c", "OSI=D,d"})
        b->TransMaske(QString::fromUtf8(line), false);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("AddMaskPos(I=A,a)"), QStringLiteral("AddMaskPos(OSI=B,b)")}));
}

TEST_F(BerichtTest, BadLockAreaNumberFailsTheMaskAndLeavesItHidden)
{
    typ(QStringLiteral("t"), {QStringLiteral("DIALOG=t.msk")});
    // The area number must be numeric. The failure ends the mask at this line, so the POSI after
    // it is not sent, CreateFields does not follow and the visibility is not restored.
    maske(QStringLiteral("t.msk"), {QStringLiteral("<KOPF>"), QStringLiteral("POSI=A,a"), QStringLiteral("BER=eins^Lieferant^a"),
                                    QStringLiteral("POSI=B,b")});
    auto b = lade(QStringLiteral("t"));
    EXPECT_EQ(b->InitState(), 2);
    EXPECT_FALSE(mask.visible);
    EXPECT_EQ(log.calls.last(), QStringLiteral("AddMaskPos(A,a)"));
    EXPECT_EQ(b->GetBereichsArrayUbound(), 0);
}

}  // namespace
