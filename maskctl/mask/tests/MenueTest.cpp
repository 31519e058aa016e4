/*
 * Drives the Menue control without a host and checks what it leaves behind: its mask state, files
 * under the install folder, stored settings, raised events and its member table. Each test builds
 * its own control, but the language, the modern design flag and the key router belong to the whole
 * library, so a value set through one control is seen by the next. Much of the work happens in the
 * constructor and at shutdown. Registry keys and settings are therefore written before a control
 * is built, and inner scopes end its life before the results are checked. Members are reached both
 * as C++ calls and by name or dispatch id, the way a COM client reaches them.
 */
#include "platform/com/MemberRows.h"
#include "MaskTestEnv.h"

#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/MaskHook.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "platform/com/ComError.h"
#include "platform/registry/Installation.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::com::Args;
using zarp::com::ComError;
using zarp::com::MemberKind;
using zarp::platform::RegistryStore;
using zarp::vb::Variant;

namespace {

// The kind is needed next to an id or name because the read and write rows of a property share one
// dispatch id.
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Method = MemberKind::Method;

class MenueTest : public MaskTest {
protected:
    /// A control with its look set up, as after its first resize.
    std::shared_ptr<Menue> shown()
    {
        auto m = std::make_shared<Menue>();
        m->UserControl_Resize();
        return m;
    }
    QStringList names;
    // Appends one line per event to names: the event name, then each argument after a space, so
    // VarCommand with 220 becomes "VarCommand 220". Events raised before this call are not seen,
    // and a second call for the same control would enter each event twice. The control is also the
    // connection's context, so the connection ends with it.
    void record(Menue& m)
    {
        QObject::connect(&m, &zarp::com::ComObject::eventRaised, &m, [this](int, const QString& name, Args& args) {
            QString line = name;
            for (const Variant& a : args)
                line += u' ' + a.toString();
            names << line;
        });
    }
};

// Both keys hold a Path value in the machine store. The main key is asked first, the edition key
// second.
const QString kMainKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main");
const QString kEditionKey = QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install");

}  // namespace

TEST_F(MenueTest, StartUpFindsTheInstallFolderAndStartsItsLog)
{
    // An empty main is not the same as a null one: it stores an empty Path, which must count as no
    // answer and let the edition key decide. With neither key the folder falls back to "install".
    const struct {
        const char* name;
        const char* main;     // null: key missing
        const char* edition;  // null: key missing
        const char* expected; // relative to the temporary folder
    } cases[] = {{"main key", "main", "edition", "main"},
                 {"main path empty", "", "edition", "edition"},
                 {"neither key", nullptr, nullptr, "install"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryStore::resetDefaults();
        RegistryStore& machine = RegistryStore::machine();
        // Without these deletions the Path stored by the first case would still be there in the
        // third, which expects neither key.
        machine.deleteKey(kMainKey);
        machine.deleteKey(kEditionKey);
        if (c.main)
            machine.setString(kMainKey, QStringLiteral("Path"), *c.main ? path(QString::fromUtf8(c.main)) : QString());
        if (c.edition)
            machine.setString(kEditionKey, QStringLiteral("Path"), path(QString::fromUtf8(c.edition)));
        // The constructor does the search, so the keys have to be in place by now. It also creates
        // the tmp folder and writes the start log checked below.
        Menue m;
        EXPECT_EQ(installFolder(), path(QString::fromUtf8(c.expected)));
        EXPECT_TRUE(QFileInfo(path(QString::fromUtf8(c.expected)) + QStringLiteral("/tmp")).isDir());
        // A log that can't be read becomes an empty string, so the checks below fail with a
        // message instead of reading an empty optional.
        const QString log = zarp::platform::TextFile::read(Module1::startLogPath()).value_or(QString());
        EXPECT_TRUE(log.startsWith(QStringLiteral("Startprotokoll HXMENUE am "))) << log.toStdString();
        EXPECT_TRUE(log.endsWith(QStringLiteral("\r\nHxMenue: -1\r\n")));
    }
}

TEST_F(MenueTest, StartUpSetsLibraryValuesAndGaugeSettings)
{
    // Saved before the control exists, because the constructor copies this value into the grid's
    // m_sKanal.
    zarp::platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("3"));
    {
        Menue m;
        EXPECT_EQ(g_sZahlFormat(), QStringLiteral("0.0000"));
        EXPECT_EQ(g_nSprache(), 1033);  // the tests run in the C locale
        EXPECT_EQ(m.grid().fields().m_sKanal, QStringLiteral("3"));
        EXPECT_EQ(m.grid().fields().m_sStecker, QStringLiteral("M"));
        EXPECT_EQ(m.mask().state().m_nAnzControls, 200);  // the page frames
        EXPECT_EQ(m.grid().state().m_nEnterRow, -1);
        EXPECT_FALSE(m.mask().state().m_bFontInit);
        EXPECT_EQ(menueHook().maskControlCount(), 1);
        // In the C locale a fresh choice would give 1033 again, so 1031 makes it visible whether
        // the second constructor leaves the language alone.
        g_nSprache() = 1031;
        Menue second;
        EXPECT_EQ(g_nSprache(), 1031);  // only a language of 0 is replaced
        EXPECT_EQ(menueHook().maskControlCount(), 2);
    }
    // Both controls ended with the scope above, and each must have signed off from the shared
    // count.
    EXPECT_EQ(menueHook().maskControlCount(), 0);
}

TEST_F(MenueTest, TheLastMaskControlTakesTheKeyRouterAway)
{
    // A text box of another control of the library keeps living.
    auto box = std::make_unique<CtrlTextbox>();
    {
        Menue m;
        EXPECT_TRUE(menueHook().isHookInstalled());
        // A lower bound, so text boxes that the control registers itself do not matter.
        EXPECT_GE(menueHook().boxCount(), 1);
    }
    EXPECT_FALSE(menueHook().isHookInstalled());
    EXPECT_EQ(menueHook().boxCount(), 0);
}

TEST_F(MenueTest, TheLibrarysDebugLogGoesOffAfterAFailedWrite)
{
    const QString folder = path(QStringLiteral("logs"));
    const QString log = folder + QStringLiteral("/hxmenue.log");
    zarp::platform::UserSettings().save(QStringLiteral("HxMenue"), QStringLiteral("Log"), QStringLiteral("File"), log);
    // The hook is shared by the whole library, so state left by earlier tests is cleared once the
    // new log path is stored.
    menueHook().resetForTesting();
    menueHook().WriteDebugLog(QStringLiteral("first"));  // its folder is missing
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder exists now, so this write would succeed if the log were still on. The missing
    // file shows that the first failure switched it off for good.
    menueHook().WriteDebugLog(QStringLiteral("second"));
    EXPECT_FALSE(QFile::exists(log));
    // Keeps the switched-off log from carrying over into later tests.
    menueHook().resetForTesting();
}

TEST_F(MenueTest, DefinitionLinesSetUpTheLookAndGrowTheArray)
{
    Menue m;
    // A control never shown still keeps the first mask's lines.
    m.AddMaskPos(QStringLiteral("Name,sym,-1,500,1000,300,20,73,2"));
    EXPECT_TRUE(m.mask().state().m_bFontInit);
    EXPECT_EQ(m.mask().state().m_nAnzPosi, 1);
    EXPECT_EQ(m.mask().state().m_sDialogTitel, QStringLiteral("Tessaro. Dialog."));
    EXPECT_EQ(m.mask().state().m_nDimPosi, 2000);
    m.ClearMask();
    // The eighth field selects the kind of line. With 1100 the third field sets the tab stop
    // (250), with 1101 the row height (330). Neither line takes a slot, so the position count
    // stays 0.
    m.AddMaskPos(QStringLiteral(",,250,,,,,1100"));
    m.AddMaskPos(QStringLiteral(",,330,,,,,1101"));
    EXPECT_EQ(m.mask().state().m_nAnzPosi, 0);
    EXPECT_EQ(m.mask().state().m_nFeldTabStop, 250);
    EXPECT_EQ(m.mask().state().m_nZeilenHoehe, 330);
    // 40000 does not fit a 16-bit integer, whose largest value is 32767. The line must leave no
    // trace, or the count below would be 2002.
    m.AddMaskPos(QStringLiteral("A,a,40000"));  // dropped
    // This line does take a slot, number 0. Its 15th field becomes ScrollRange.
    m.AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5"));
    EXPECT_TRUE(m.mask().state().m_bMaxRows);
    // Starts at 1 because slot 0 is taken, so the number in each symbol equals its index. The 2000
    // lines bring the count to 2001, past the first dimension of 2000, and the array grows by 20.
    // It holds one element more than the dimension, 2021 for 2020, since index 0 is used as well.
    // Slot 0 must survive the growth with its ScrollRange.
    for (int i = 1; i < 2001; ++i)
        m.AddMaskPos(QStringLiteral("F%1,f%1,-1").arg(i));
    EXPECT_EQ(m.mask().state().m_nAnzPosi, 2001);
    EXPECT_EQ(m.mask().state().m_nDimPosi, 2020);
    EXPECT_EQ(m.mask().state().m_aPosi.size(), 2021u);
    EXPECT_EQ(m.mask().state().m_aPosi[2000]->sym, QStringLiteral("f2000"));
    EXPECT_EQ(m.mask().state().m_aPosi[0]->ScrollRange, QStringLiteral("scroll"));
}

TEST_F(MenueTest, ClearMaskRaisesOLEClearAndDropsTheDefinitions)
{
    auto m = shown();
    // Recording starts before the definitions are added, so the single OLEClear expected below
    // also shows that adding lines and setting pages raise no event.
    record(*m);
    m->AddMaskPos(QStringLiteral("A,a,-1"));
    m->setSetPages(QStringLiteral("Kopf^Merkmale"));
    EXPECT_TRUE(m->ClearMask());
    EXPECT_EQ(m->mask().state().m_nAnzPosi, 0);
    EXPECT_TRUE(m->mask().state().tabs.empty());
    EXPECT_EQ(names, QStringList{QStringLiteral("OLEClear")});
    Menue bare;  // no mask, no look
    EXPECT_TRUE(bare.ClearMask());
}

TEST_F(MenueTest, SetPagesShortensCaptionsByTheTabSetting)
{
    // The setting holds one flag per page, and a 1 cuts the caption to three letters: "Merkmale"
    // becomes "Mer". It counts only with a closing ^. "0^1^0^" splits into four parts for three
    // pages and is applied, while "0^1^0" has three parts and is ignored. An empty list still
    // gives one tab, with an empty caption.
    const struct {
        const char* name;
        const char* pages;
        const char* setting;  // null: none stored
        QStringList captions;
    } cases[] = {
        {"parts with final ^", "Kopf^Merkmale^Anlagen", "0^1^0^", {"Kopf", "Mer", "Anlagen"}},
        {"parts without final ^", "Kopf^Merkmale^Anlagen", "0^1^0", {"Kopf", "Merkmale", "Anlagen"}},
        {"no setting", "Kopf^Merkmale", nullptr, {"Kopf", "Merkmale"}},
        {"list ending in ^", "Kopf^", nullptr, {"Kopf", ""}},
        {"empty list", "", nullptr, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zarp::platform::UserSettings settings;
        // Removes the flags of the case before, which would otherwise shorten captions in the
        // cases without a setting.
        settings.remove(QStringLiteral("Pruefung"), QStringLiteral("Init"));
        if (c.setting)
            settings.save(QStringLiteral("Pruefung"), QStringLiteral("Init"), QStringLiteral("Tab"), QString::fromUtf8(c.setting));
        Menue m;
        // The mask name is also the section under which the Tab flags are stored, so it is set
        // before the pages that use them.
        m.setMaskenName(QStringLiteral("Pruefung"));
        m.setSetPages(QString::fromUtf8(c.pages));
        QStringList captions, tips;
        for (const MaskTab& t : m.mask().state().tabs) {
            captions << t.caption;
            tips << t.toolTip;
        }
        EXPECT_EQ(captions, c.captions);
        // Tool tips keep the full page names even where the caption was cut.
        EXPECT_EQ(tips, QString::fromUtf8(c.pages).split(u'^'));
        EXPECT_TRUE(m.mask().state().m_bHasPages);
        EXPECT_EQ(m.mask().state().m_nAktSeite, 1);
    }
}

TEST_F(MenueTest, WritesTheLayoutFile)
{
    auto m = shown();
    m->AddMaskPos(QStringLiteral("Name,sym,-1,500,1000,300,20,73,2"));
    m->AddMaskPos(QStringLiteral("Datum,datum,400,250,900,285,8,68,1,255,,18,,(4)"));
    m->AddMaskPos(QStringLiteral(",,300,,,,,1100"));
    // The umlaut and the long dash lie outside ASCII, so the comparison with the expected file
    // also covers the encoding.
    m->AddMaskPos(QString::fromUtf8("Prüfer – Name,pruefer,-1,0,2000,285,40,75,1,0,kat1,1,9.5"));
    m->AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5"));
    record(*m);
    m->WriteLayoutFile();
    EXPECT_EQ(bytesOf(installFolder() + QStringLiteral("/tmp/hxmenue.txt")), bytesOf(QStringLiteral(MASKCTL_TESTDATA "/layout_expected.txt")));
    // Six fits one event for each of the four positions, framed by the two commands; the tab stop
    // line takes no slot. Of the four, the first is checked in full: its fourth field goes out as
    // 0 instead of 500, and the fields missing after the ninth are filled in.
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names.first(), QStringLiteral("VarCommand 220"));
    EXPECT_EQ(names[1], QStringLiteral("SendScrollData -1 Name,sym,-1,0,1000,300,20,73,2,16777215,,4,8,0"));
    EXPECT_EQ(names.last(), QStringLiteral("VarCommand 221"));

    names.clear();
    // The file cannot be written here, yet the same six events must still be raised.
    installAt(path(QStringLiteral("nowhere")));  // no tmp folder: ignored
    m->WriteLayoutFile();
    EXPECT_EQ(names.size(), 6);
}

TEST_F(MenueTest, FontNameNeedsTheLookAndSwitchesTheSymbolFont)
{
    Menue m;
    // The font belongs to the look, which does not exist before the first resize or focus. The
    // call must answer with a COM error, and the focus event below then sets the look up.
    EXPECT_THROW(m.invoke(u"FontName", Let, {Variant(QStringLiteral("Arial"))}), ComError);
    m.UserControl_GotFocus();
    const int16_t before = m.mask().state().m_nDatumBreite;
    EXPECT_GT(before, 570);
    // A leading character 1 marks a symbol font and is stripped from the stored name. The escape
    // ends at the H because that is no hex digit; a name beginning with A to F would be swallowed
    // into it.
    m.setFontName(QStringLiteral("\x01Hx Form- und Lagetoleranzen"));
    EXPECT_TRUE(m.mask().state().m_bSymbolFont);
    EXPECT_EQ(m.mask().state().m_fntMaske->name, QStringLiteral("Hx Form- und Lagetoleranzen"));
    m.invoke(u"FontName", Let, {Variant(QStringLiteral("Courier New"))});
    EXPECT_FALSE(m.mask().state().m_bSymbolFont);
}

TEST_F(MenueTest, SetLanguageSetsTheTextsOncePerInstance)
{
    auto first = shown();
    // Set before SetLanguage to show that this tool tip is left as it is while its neighbours
    // receive their texts.
    first->mask().texts().toolbar[6].toolTip = QStringLiteral("set at run time");
    first->SetLanguage(1033);
    const MaskTexts& t = first->mask().texts();
    EXPECT_EQ(t.button(QStringLiteral("SAVE"))->toolTip, QStringLiteral("Save Data Record (Ctrl+S)"));
    EXPECT_EQ(t.toolbar[6].toolTip, QStringLiteral("set at run time"));
    EXPECT_EQ(t.toolbar[2].toolTip, QStringLiteral("Deletes the selected data record"));  // toolbar mode 0
    EXPECT_EQ(t.toolbar[5].entries[0].text, QStringLiteral("Clear mask"));
    EXPECT_EQ(t.toolbar[5].entries[3].text, QStringLiteral("Delete ZARP Part Report (CTRL + T)"));
    EXPECT_EQ(t.mnuCut.entries[0].caption, QStringLiteral("C&ut"));
    EXPECT_EQ(t.mnuCut.entries[4].caption, QStringLiteral("-"));
    EXPECT_EQ(t.mnuCut.entries[13].caption, QStringLiteral("Ne&w page"));
    EXPECT_EQ(t.mnutextbox.entries[4].caption, QStringLiteral("Select &all"));
    EXPECT_EQ(t.mnuTab.entries[5].caption, QStringLiteral("Default width"));
    EXPECT_EQ(t.zuletzt.caption, QStringLiteral("Last modification by"));
    EXPECT_EQ(t.autoVergleich.caption, QStringLiteral("Automatic comparison"));
    EXPECT_EQ(maskLib().g_sFrageSpeichern, QStringLiteral("Save changes?"));
    EXPECT_EQ(first->mask().state().m_sTxtDatumFalsch, QStringLiteral("Wrong date format. Please use the following format: DD.MM.YY"));

    first->SetLanguage(1031);  // a second call changes nothing, the language included
    EXPECT_EQ(g_nSprache(), 1033);
    EXPECT_EQ(t.button(QStringLiteral("SAVE"))->toolTip, QStringLiteral("Save Data Record (Ctrl+S)"));

    // A new instance may set the language once more. That changes the language and the question
    // texts of the whole library, while the captions of the first control, still read through t,
    // stay English.
    auto second = shown();
    second->invokeById(0x60030235, Method, {Variant(int32_t(1031))});
    EXPECT_EQ(g_nSprache(), 1031);  // for the whole library
    EXPECT_EQ(maskLib().g_sFrageSpeichern, QStringLiteral("Sollen Änderungen gespeichert werden?"));
    EXPECT_EQ(second->mask().texts().button(QStringLiteral("SAVE"))->toolTip, QStringLiteral("Datensatz speichern (Strg+S)"));
    EXPECT_EQ(t.button(QStringLiteral("SAVE"))->toolTip, QStringLiteral("Save Data Record (Ctrl+S)"));  // captions stay
}

TEST_F(MenueTest, ModernDesignStaysOnceSet)
{
    Menue m;
    m.setSetModernDesign(true);
    EXPECT_EQ(m.mask().look().backColor, 0xE2DACC);
    EXPECT_EQ(m.mask().look().frameBackColor[200], 0xE2DACC);
    EXPECT_EQ(m.mask().look().eingabeForeColor, 0xEDE5DD);
    // Clears the library's flag but does not repaint this control, which keeps the modern colours.
    m.setSetModernDesign(false);
    EXPECT_FALSE(maskLib().g_bModernDesign);
    EXPECT_EQ(m.mask().look().backColor, 0xE2DACC);
    // Set directly, without the property, to see what a constructor takes from the flag: the page
    // frames get the modern colour, the control's own background does not.
    maskLib().g_bModernDesign = true;
    Menue later;
    EXPECT_EQ(later.mask().look().frameBackColor[1], 0xE2DACC);
    EXPECT_NE(later.mask().look().backColor, 0xE2DACC);
}

TEST_F(MenueTest, ShutdownWritesThePreviousEntryFile)
{
    QDir().mkpath(path(QStringLiteral("f2/tmp")));
    {
        Menue m;
        m.input().fields().m_sF2pfad = path(QStringLiteral("f2"));
        m.input().fields().m_sBerichtstyp = QStringLiteral("vda");
        // The first part is replaced by the report type, and each other part becomes a line of its
        // own. The empty part between 4711 and Müller gives a blank line, and so does the empty
        // part after the last ^.
        m.input().previousEntries().setQuellstring(QStringLiteral("skipped^4711^^Müller^"));
        // Shutdown is called by name while the object still lives, and the count must be 0 at
        // once. The file is compared after the destructor has run too, so that must not spoil the
        // content.
        m.invoke(u"UserControl_Terminate", Method);
        EXPECT_EQ(menueHook().maskControlCount(), 0);
        EXPECT_EQ(m.mask().state().m_nAnzControls, 0);
    }
    // The file starts with the byte order mark FF FE, followed by UTF-16 little endian text. Its
    // name is the report type followed by "f2data".
    const QByteArray expected = QByteArray("\xFF\xFE", 2) + zarp::platform::TextFile::encodeRaw(QString::fromUtf8("vda\r\n4711\r\n\r\nMüller\r\n\r\n"),
                                                                                                zarp::platform::TextEncoding::Utf16Le);
    EXPECT_EQ(bytesOf(path(QStringLiteral("f2/tmp/vdaf2data"))), expected);
}

TEST_F(MenueTest, ShutdownRefusesKeysThatAreNoPlainNames)
{
    QDir().mkpath(path(QStringLiteral("f2/tmp")));
    // The key becomes part of a file name, so a separator in it could lead out of f2/tmp. The
    // write would happen when the control is destroyed at the end of each pass.
    for (const char* key : {"../vda", "..\\..\\vda", "/etc/vda"}) {
        SCOPED_TRACE(key);
        Menue m;
        m.input().fields().m_sF2pfad = path(QStringLiteral("f2"));
        m.input().fields().m_sBerichtstyp = QString::fromUtf8(key);
    }
    {
        Menue m;  // no folder: nothing is written, not even beside the program
        m.input().fields().m_sBerichtstyp = QStringLiteral("vda");
    }
    // "../vda" would land in f2, and two steps up would land in the temporary folder itself. Where
    // a backslash is an ordinary character, the file would appear in tmp under that odd name. All
    // three places are therefore checked.
    EXPECT_EQ(QDir(path(QStringLiteral("f2/tmp"))).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(path(QStringLiteral("f2"))).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("vdaf2data"))));
}

TEST_F(MenueTest, QuestionEventsAreAnsweredThroughPublicFields)
{
    Menue m;
    // No host: the "no answer" values.
    EXPECT_EQ(m.askGridSpalteSym(0, 2, QStringLiteral("ot"), 2), -1);
    EXPECT_FALSE(m.askCheckRight(QStringLiteral("t_nr"), QStringLiteral("write")));

    QString seenSym;
    // The arguments are references, so a handler can change what later listeners receive. The
    // answer goes a different way, through a public field written by its dispatch id: 1 + 2 + 3 =
    // 6, which the ask call returns.
    QObject::connect(&m.events(), &MenueEvents::GridSpalteSym, &m, [&](int16_t& col, int16_t& grid, QString& sym, int16_t&) {
        seenSym = sym;
        sym = QStringLiteral("written");
        m.invokeById(0x40030285, Let, {Variant(int16_t(col + grid + 3))});
    });
    QString symAfterSignal;
    // The sink is served after the signal and so finds "written" instead of "ot".
    m.connectionPoint().advise(zarp::com::EventSink::fromFunction([&](zarp::com::DispId id, const QString&, Args& a) {
        if (id == events::GridSpalteSym)
            symAfterSignal = a[2].toString();
        if (id == events::CheckRight)
            m.invoke(u"m_bRightValue", Let, {Variant(a[0].toString() == QLatin1String("t_nr"))});
    }));
    EXPECT_EQ(m.askGridSpalteSym(1, 2, QStringLiteral("ot"), 2), 6);
    EXPECT_EQ(seenSym, QStringLiteral("ot"));
    EXPECT_EQ(symAfterSignal, QStringLiteral("written"));
    EXPECT_TRUE(m.askCheckRight(QStringLiteral("t_nr"), QStringLiteral("write")));
    // A "no" straight after a "yes" shows that the answer comes from this event and not from the
    // call before.
    EXPECT_FALSE(m.askCheckRight(QStringLiteral("other"), QStringLiteral("write")));
}

TEST_F(MenueTest, MembersAnswerByNameAndDispatchId)
{
    Menue m;
    // COM clients may bind to the numbers instead of the names, so an id must not change once it
    // is in use. Names are found regardless of case, which the upper-case lookup checks.
    const struct {
        const char* name;
        zarp::com::DispId id;
    } ids[] = {{"MaskenName", 0x6803021b}, {"ClearMask", 0x60030271},     {"AddMaskPos", 0x6003026d},  {"SetLanguage", 0x60030235},
               {"GetScrollCell", 0x60030273}, {"Toleranzen_Sichern", 0x60030240}, {"Gesperrt", 0x68030229},
               {"UserControl_Terminate", 0x6003032d}, {"m_sStecker", 0x40030207}, {"m_bGridEditBoxFocus", 0x400302a4}};
    for (const auto& c : ids) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.dispIdOf(QString::fromUtf8(c.name)), c.id);
        EXPECT_EQ(m.dispIdOf(QString::fromUtf8(c.name).toUpper()), c.id);
    }
    // A property pair answers one id for reading and writing.
    m.invokeById(0x40030274, Let, {Variant(true)});
    EXPECT_TRUE(m.input().fields().m_bChange);
    EXPECT_TRUE(m.invoke(u"m_bChange", Get).toBool());
    m.invoke(u"GridMinColWidth", Let, {Variant(int16_t(120))});
    EXPECT_EQ(m.invokeById(0x6803021c, Get).toInteger(), 120);
    EXPECT_THROW(m.invoke(u"MaskenName", Get), ComError);  // write-only

    const auto* table = Menue::staticClassInfo().table;
    // This is the row of Toleranzen_Sichern, by the id listed above. The assertion after it ends
    // the test before a null row is read.
    const auto* terminate = table->find(0x60030240, Method);
    ASSERT_NE(terminate, nullptr);
    EXPECT_FALSE(terminate->params[0].byRef);  // Toleranzen_Sichern takes its line by value
    EXPECT_TRUE(table->find(0x60030276, Method)->params[3].byRef);
    EXPECT_TRUE(table->find(0x600302f3, Method)->params[2].optional);
    ASSERT_NE(table->event(events::ClearTeilbericht), nullptr);
    EXPECT_EQ(table->event(events::GridSpalteSym)->params[2].name, QStringLiteral("sym"));
}

TEST_F(MenueTest, EachMemberIsDeclaredOnceAcrossTheParts)
{
    // The parts bring their own rows; a second row for a dispatch id and
    // kind would silently hide the first, and a name must keep its id.
    const auto* table = Menue::staticClassInfo().table;
    std::set<std::pair<zarp::com::DispId, int>> seen;
    std::map<QString, zarp::com::DispId> idOfName;
    for (const zarp::com::Member& member : table->members()) {
        SCOPED_TRACE(member.name.toStdString());
        // The pair of id and kind must be unique, not the id alone, because a property has one row
        // for reading and one for writing under the same id.
        EXPECT_TRUE(seen.insert({member.dispId, int(member.kind)}).second);
        // emplace keeps the first id stored for a name, so a later row of that name with another
        // id fails the comparison. Lower case is used because lookup ignores case.
        const auto [it, added] = idOfName.emplace(member.name.toLower(), member.dispId);
        EXPECT_EQ(it->second, member.dispId);
    }
    // The members of the control's interface.
    EXPECT_EQ(idOfName.size(), 156u);
    EXPECT_EQ(table->events().size(), 55u);
}

TEST_F(MenueTest, NoMemberIsUnavailable)
{
    // Every part of the control is built: no row of the member table is a
    // row that only answers "not available".
    for (const zarp::com::Member& member : Menue::staticClassInfo().table->members()) {
        SCOPED_TRACE(member.name.toStdString());
        // Compares the row's handler itself, so no member has to be called.
        EXPECT_NE(member.invoke, &zarp::com::rows_detail::notAvailable);
    }
}
