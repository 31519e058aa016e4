// The report control's settings members called by name as a host calls
// them: the settings string (AddInst), the per-user settings list (GetInst,
// AddInst_User), the column list (SetMerkSym), the title-line and
// selection-list definitions (GetDefWahlKopf) and the server-path mapping.
#include "ControlTestEnv.h"

#include "common/MessModuleValues.h"
#include "platform/registry/UserSettings.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/settings/ZarpInst.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/maskdata/CatalogRequests.h"

#include <map>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using com::MemberKind;
using vb::Variant;

namespace {

using Stored = std::map<QString, QString>;

// Each test drives a fresh report control through its members by name, then reads the effect from
// the control's own parts and from the library-wide objects behind foundation::lib. Those objects
// are shared with the settings control, so a value set through one control can be checked through
// the other.
class SettingsMembers : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
    }
    void TearDown() override
    {
        // The dialog hook is reached through a global accessor, and a test may install a lambda
        // that refers to its own local variables. Emptying it here keeps a later test from calling
        // into a finished one.
        settings::settingsDialogs() = {};
        // The control is let go before the base class takes its environment down, the reverse of
        // the order in SetUp.
        c.reset();
        ControlTest::TearDown();
    }
    // Writes only the keys given; a key stored earlier in the same test keeps its value. A test
    // that needs a clean state must remove the section first.
    static void store(const Stored& values)
    {
        for (const auto& [key, value] : values)
            platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), key, value);
    }
    // Takes the host's way in, by member name and kind, so a failing member shows up here as an
    // exception.
    Variant call(QStringView name, MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }
    void addInst(const QString& s) { call(u"AddInst", MemberKind::Method, {Variant(s)}); }
    // Builds a settings string with exactly the given number of "^"-closed items, counted from 0.
    // Positions not named become empty, and an item at or beyond the count is dropped: {{9, "3"}}
    // with 10 gives nine "^" and then "3^". The map comes by value because operator[] adds the
    // empty entries.
    static QString withItems(std::map<int, QString> items, int separators)
    {
        QString s;
        for (int i = 0; i < separators; ++i)
            s += items[i] + u'^';
        return s;
    }
    // Looks for the switch-on in the recorded calls, not at a current state. A record left from an
    // earlier step would count as well, so the recording has to be cleared before the AddInst
    // being checked.
    bool sourceInvalidOn() const { return calls.calls.contains(QStringLiteral("m_bSourceUngueltig=true")); }
};

// --- AddInst ----------------------------------------------------------------------------

struct AddInstCase {
    const char* name;
    bool standAlone;
    // Per-user settings saved before the call; they matter for the decimals only when standAlone
    // is true.
    Stored stored;
    QString settings;
    bool nachkommaAuto;
    // Expected fixed number of decimals. It is -1 after "kein" and also when the string brings no
    // decimals at all.
    int nachkommaAnzahl;
    bool printSaves;
    bool sourceInvalid;
};

// Position 16 holds the decimals mode, 17 their number, 19 saving on print and 20 the invalid mark
// of the source. In stand-alone mode the user's stored decimals take the place of positions 16 and
// 17.
TEST_F(SettingsMembers, AddInstSetsTheDecimalsAndThePrintAndCopyFlagsByPosition)
{
    // Sixteen empty items put "ja" at position 16 and "-1" at 17. The host mode keeps the -1,
    // while stand-alone mode with nothing stored ends with 0.
    const QString desk = QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^");
    const AddInstCase cases[] = {
        {"empty string, host mode", false, {}, QString(), false, -1, false, false},
        {"desktop string, host mode: automatic with -1", false, {}, desk, true, -1, false, false},
        {"desktop string, stand-alone, nothing stored", true, {}, desk, true, 0, false, false},
        {"stand-alone: stored preset decimals win", true, {{"Nachkomma", "nein"}, {"NachkommaAnzahl", "3"}}, desk, false, 3, false, false},
        {"stand-alone: stored kein", true, {{"Nachkomma", "kein"}, {"NachkommaAnzahl", "3"}}, desk, false, -1, false, false},
        {"preset decimals keep their number", false, {}, withItems({{16, "nein"}, {17, "4"}}, 18), false, 4, false, false},
        {"nein with empty number gives 0", false, {}, withItems({{16, "nein"}}, 18), false, 0, false, false},
        {"kein clears the number", false, {}, withItems({{16, "kein"}, {17, "4"}}, 18), false, -1, false, false},
        {"ja words at 19 and 20", false, {}, withItems({{19, "ja"}, {20, "ja"}}, 21), false, -1, true, true},
        {"digit 1 at 19 and 20", false, {}, withItems({{19, "1"}, {20, "1"}}, 21), false, -1, true, true},
        {"nein at 19 and 20", false, {}, withItems({{19, "nein"}, {20, "nein"}}, 21), false, -1, false, false},
    };
    for (const AddInstCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops what the case before stored; otherwise its "Nachkomma" would still win in the next
        // stand-alone case.
        platform::UserSettings().remove(QStringLiteral("Zarp"), QStringLiteral("Settings"));
        store(k.stored);
        calls.calls.clear();
        // The mode has to be set ahead of AddInst, which decides by it where the decimals come
        // from. It is set for host cases too, since it outlasts a single call.
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(k.standAlone)});
        addInst(k.settings);
        const auto& mm = foundation::lib<foundation::ValueFormat>();
        EXPECT_EQ(mm.NachkommaModus, k.nachkommaAuto);
        EXPECT_EQ(mm.NachkommaFest, k.nachkommaAnzahl);
        EXPECT_EQ(c->hostSettings().bSpeichernBeimDruck, k.printSaves);
        EXPECT_EQ(sourceInvalidOn(), k.sourceInvalid);
    }
}

// The settings control only stores the desktop user's decimals; the report
// control takes them at its next AddInst, as it takes every user setting.
TEST_F(SettingsMembers, DecimalsSavedOnTheDesktopReachTheLibraryAtTheNextAddInst)
{
    const QString desk = QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^");
    auto settingsControl = std::make_shared<settings::ZarpInst>();
    // The desktop sets the mode through the settings control; it holds for
    // the whole library.
    settingsControl->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    // Nothing is stored yet, so the string's "ja" gives the automatic mode and the number becomes
    // 0 instead of the string's -1.
    addInst(desk);
    const auto& running = foundation::lib<foundation::ValueFormat>();
    ASSERT_TRUE(running.NachkommaModus);
    ASSERT_EQ(running.NachkommaFest, 0);

    settingsControl->invoke(u"AddInst", MemberKind::Method, {Variant(desk)});
    // Option 0 is the choice of preset decimals: saving it stores "nein", and the text box
    // supplies the number 3.
    settingsControl->pages().choose(settings::idx("optNachkomma", 0));
    settingsControl->pages()[QStringLiteral("txtNachkomma")].text = QStringLiteral("3");
    settingsControl->btnSave_Click();
    const auto stored = [](const char* key) {
        return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key));
    };
    EXPECT_EQ(stored("Nachkomma"), QStringLiteral("nein"));
    EXPECT_EQ(stored("NachkommaAnzahl"), QStringLiteral("3"));
    // Saving has written the user settings only; the running library still has the values of the
    // first AddInst.
    EXPECT_TRUE(running.NachkommaModus);
    EXPECT_EQ(running.NachkommaFest, 0);

    // The string is the same as before and still says "ja" and "-1", so the change to 3 fixed
    // decimals can come only from the stored settings.
    addInst(desk);
    EXPECT_FALSE(running.NachkommaModus);
    EXPECT_EQ(running.NachkommaFest, 3);
}

TEST_F(SettingsMembers, AnEmptyStringLeavesAutoSaveAndVersioningAndEmptiesTheRest)
{
    // Positions 1 and 2 are automatic saving and its minutes, 6 the form update mode, 15 the
    // working folder, 28 to 30 versioning with start and step, and 31 the threshold.
    addInst(withItems({{1, "1"}, {2, "10"}, {6, "1"}, {15, "/work"}, {28, "1"}, {29, "1.5"}, {30, "0.1"}, {31, "20"}}, 32));
    // The version numbers arrive with a point but are kept with the separator of the locale, so
    // the expected text is built from it: with a comma, "1.5" is held as "1,5".
    const QString dec = common::MessModule::LocaleInfo(14);
    EXPECT_TRUE(c->autoSave().on());
    EXPECT_EQ(c->autoSave().minutes(), 10);
    EXPECT_EQ(c->hostSettings().nFormularUpdateMode, 1);
    // The update mode is held twice, by the host settings and by the type engine, and AddInst has
    // to bring both to the same value.
    EXPECT_EQ(c->typeEngine().m_nFormularUpdateMode, 1);
    EXPECT_EQ(controlState().ArbeitsPfad, QStringLiteral("/work"));
    EXPECT_TRUE(c->hostSettings().bBerichtVersionen);
    EXPECT_EQ(c->hostSettings().sStartVersion, QStringLiteral("1") + dec + u'5');
    EXPECT_EQ(c->hostSettings().sVersionSchritt, QStringLiteral("0") + dec + u'1');
    EXPECT_EQ(c->hostSettings().sSchwellWert, QStringLiteral("20"));

    // An empty string does not reset everything. The switches for automatic saving and versioning
    // and the start version stay, while the minutes fall to 0 and the update mode, folder,
    // threshold and head symbols are emptied.
    addInst(QString());
    EXPECT_TRUE(c->autoSave().on());
    EXPECT_EQ(c->autoSave().minutes(), 0);
    EXPECT_EQ(c->hostSettings().nFormularUpdateMode, 0);
    EXPECT_TRUE(controlState().ArbeitsPfad.isEmpty());
    EXPECT_TRUE(c->hostSettings().bBerichtVersionen);
    EXPECT_EQ(c->hostSettings().sStartVersion, QStringLiteral("1") + dec + u'5');
    EXPECT_TRUE(c->hostSettings().sSchwellWert.isEmpty());
    EXPECT_TRUE(c->typeEngine().m_sKopfSym.isEmpty());
}

// Position 9 says 3 throughout the first two calls and is ignored. Without a stored number the
// result is 8, with "5" stored it is 5.
TEST_F(SettingsMembers, TheNumberOfCavitiesComesFromTheUsersSettingNotFromPosition9)
{
    addInst(withItems({{9, "3"}}, 10));
    EXPECT_EQ(values::valuesState().AnzahlNester, 8);
    store({{"AnzahlNester", "5"}});
    addInst(withItems({{9, "3"}}, 10));
    EXPECT_EQ(values::valuesState().AnzahlNester, 5);
    // A stored but empty number counts like a missing one and gives 8 again, not 0 and not the
    // earlier 5.
    store({{"AnzahlNester", ""}});
    addInst(QString());
    EXPECT_EQ(values::valuesState().AnzahlNester, 8);
}

TEST_F(SettingsMembers, TheUsersSettingsReachTheLibraryAtEachAddInst)
{
    auto& mm = foundation::lib<foundation::HostModes>();
    mm.ArbeitsModus = 1;
    store({{"Herkunft_1", "3"}, {"ArbeitsModusKopf", "1"}, {"UserFont_Fontsize", "1"}, {"SeitenAnzahl", "1"}, {"EmailAnhang", "1"},
           {"FillAutoMaterialBlatt", "1"}});
    addInst(QString());
    EXPECT_EQ(c->catalog().herkunft(), 3);
    EXPECT_TRUE(mm.ArbeitsModusKopf);
    EXPECT_TRUE(foundation::lib<foundation::PageSwitches>().g_bUserFont);
    // This flag runs against its setting: a stored "1" makes it false, a stored "0" makes it true.
    EXPECT_FALSE(c->typeEngine().m_bSeitenAnzahl);
    EXPECT_TRUE(foundation::lib<foundation::HostModes>().EmailAnhang);
    EXPECT_TRUE(controlState().AutoMaterialBlatt);

    // The switches are stored as "0" and not removed, which shows that AddInst also turns a
    // setting off that an earlier call turned on.
    store({{"ArbeitsModusKopf", "0"}, {"UserFont_Fontsize", "0"}, {"SeitenAnzahl", "0"}, {"EmailAnhang", "0"}, {"FillAutoMaterialBlatt", "0"}});
    addInst(QString());
    EXPECT_FALSE(mm.ArbeitsModusKopf);
    EXPECT_FALSE(foundation::lib<foundation::PageSwitches>().g_bUserFont);
    EXPECT_TRUE(c->typeEngine().m_bSeitenAnzahl);
    EXPECT_FALSE(foundation::lib<foundation::HostModes>().EmailAnhang);
    EXPECT_FALSE(controlState().AutoMaterialBlatt);

    // A stored origin that is no number fails the member, as the host sees it.
    store({{"Herkunft_1", "x"}});
    EXPECT_ANY_THROW(addInst(QString()));
}

// The titles sit at positions 22 to 27 and are taken as a block once the string has 26 separators;
// a shorter string leaves the old ones in place.
TEST_F(SettingsMembers, FreeFieldTitlesNeed26SeparatorsAndALaterStringReplacesThem)
{
    auto& titel = foundation::lib<foundation::ReportTypeSettings>().FreiDefTitel;
    // A copy is needed, because titel refers to the live list that AddInst changes.
    const QStringList before = titel;
    addInst(withItems({{22, "A"}, {23, "B"}, {24, "C"}}, 25));
    EXPECT_EQ(titel, before);

    // With 26 separators the helper drops "E" and "F" at positions 26 and 27, so the last two
    // titles come out empty.
    addInst(withItems({{22, "A"}, {23, "B"}, {24, "C"}, {25, "D"}, {26, "E"}, {27, "F"}}, 26));
    ASSERT_GE(titel.size(), 6);
    EXPECT_EQ(titel.mid(0, 6), (QStringList{"A", "B", "C", "D", "", ""}));

    addInst(withItems({{22, "N1"}, {23, "N2"}, {24, "N3"}, {25, "N4"}, {26, "N5"}, {27, "N6"}}, 28));
    EXPECT_EQ(titel.mid(0, 6), (QStringList{"N1", "N2", "N3", "N4", "N5", "N6"}));
}

// Each "$"-closed name becomes "symbol:label$". Without the host's lists the name serves as both,
// and a last name without its "$" is left out. The text as received is kept beside it in
// sSymDaten[4].
TEST_F(SettingsMembers, TheTitleLineBecomesTheHeadSymbolList)
{
    struct Case {
        const char* name;
        QString titel;
        QString kopf;
    } cases[] = {
        {"closed list", QStringLiteral("l_b_nr$l_name$"), QStringLiteral("l_b_nr:l_b_nr$l_name:l_name$")},
        {"last item unclosed", QStringLiteral("l_b_nr$l_name"), QStringLiteral("l_b_nr:l_b_nr$")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        addInst(withItems({{4, k.titel}}, 5));
        EXPECT_EQ(c->typeEngine().m_sKopfSym, k.kopf);
        EXPECT_EQ(c->hostSettings().sSymDaten[4], k.titel);
    }
    // With the host's lists the symbols and labels are looked up.
    call(u"AddSymData", MemberKind::Method, {Variant(QStringLiteral("l_b_nr^l_name^")), Variant(int16_t(3))});
    call(u"AddSymData", MemberKind::Method, {Variant(QStringLiteral("Report No.^Supplier^")), Variant(int16_t(4))});
    call(u"AddSymData", MemberKind::Method, {Variant(QStringLiteral("BNR$NAME$")), Variant(int16_t(7))});
    // Names are matched by their place in the lists: "l_b_nr" is first in list 3, so it takes
    // "Report No." from list 4 and "BNR" from list 7. The unknown "x" gets an empty symbol and its
    // own name as label, ":x$".
    addInst(withItems({{4, "l_b_nr$l_name$x$"}, {5, "f_typ$"}}, 6));
    EXPECT_EQ(c->typeEngine().m_sKopfSym, QStringLiteral("BNR:Report No.$NAME:Supplier$:x$"));
    EXPECT_EQ(c->hostSettings().sSymDaten[5], QStringLiteral("f_typ$"));
}

// --- GetInst and AddInst_User -----------------------------------------------------------

TEST_F(SettingsMembers, GetInstBuildsTheSettingsListFromTheUsersSettings)
{
    EXPECT_EQ(call(u"GetInst", MemberKind::PropertyGet).toString(),
              QStringLiteral("herkunft0=0^herkunft1=0^herkunft2=0^arbeitsweise=1^arbeitsweise_kopf=0^auto_material=0^user_font=0^"
                             "seiten_anzahl=0^mail_anhang=0^anzahl_nester=8^druck_lief=0^kat_immer=0^"));
    // A stored working mode of 0 is reported as 1, the same as with nothing stored; 2 and 3 pass
    // through unchanged.
    const std::pair<const char*, const char*> modes[] = {{"0", "arbeitsweise=1^"}, {"2", "arbeitsweise=2^"}, {"3", "arbeitsweise=3^"}};
    for (const auto& [stored, entry] : modes) {
        SCOPED_TRACE(stored);
        store({{"ArbeitsModus", stored}});
        EXPECT_TRUE(call(u"GetInst", MemberKind::PropertyGet).toString().contains(QString::fromLatin1(entry)));
    }
}

// The values count purely by position, in the order in which GetInst lists its entries, but
// without the keys.
TEST_F(SettingsMembers, AddInstUserAppliesThePlainValues)
{
    auto& lib = foundation::lib<foundation::PageSwitches>();
    foundation::lib<foundation::HostModes>().ArbeitsModus = 2;
    // Set to true first, so that a list that leaves the flag alone can be told from one that
    // clears it.
    lib.g_bAdressTausch = true;
    const auto user = [&](const QString& s) { call(u"AddInst_User", MemberKind::Method, {Variant(s)}); };
    // The empty tenth value gives 8 cavities, and the "1" at the eighth turns m_bSeitenAnzahl off,
    // as the stored setting does in AddInst.
    user(QStringLiteral("0^0^4^1^1^1^1^1^1^^0^0^"));  // twelve values
    EXPECT_EQ(c->catalog().herkunft(), 4);
    EXPECT_TRUE(foundation::lib<foundation::HostModes>().ArbeitsModusKopf);
    EXPECT_TRUE(controlState().AutoMaterialBlatt);
    EXPECT_TRUE(lib.g_bUserFont);
    EXPECT_FALSE(c->typeEngine().m_bSeitenAnzahl);
    EXPECT_TRUE(foundation::lib<foundation::HostModes>().EmailAnhang);
    EXPECT_EQ(values::valuesState().AnzahlNester, 8);
    EXPECT_TRUE(lib.g_bAdressTausch) << "twelve values leave the part fields' exchange alone";

    // Only the thirteenth value reaches the exchange flag; its "0" clears it here.
    user(QStringLiteral("0^0^1^1^0^0^0^0^0^6^0^0^0^"));  // thirteen
    EXPECT_EQ(c->catalog().herkunft(), 1);
    EXPECT_TRUE(c->typeEngine().m_bSeitenAnzahl);
    EXPECT_EQ(values::valuesState().AnzahlNester, 6);
    EXPECT_FALSE(lib.g_bAdressTausch);

    // An empty list is accepted and changes nothing: the origin stays at 1 from the call before.
    user(QString());
    EXPECT_EQ(c->catalog().herkunft(), 1);
    // GetInst's entries carry keys: no number at the working mode's place.
    EXPECT_ANY_THROW(user(call(u"GetInst", MemberKind::PropertyGet).toString()));
}

// --- paths, column list, definitions ------------------------------------------------------

TEST_F(SettingsMembers, PfadAnpassenMapsServerPathsBelowTheDataFolder)
{
    struct Case {
        const char* name;
        bool dataFolder;
        QString in, out;
    } cases[] = {
        {"data", true, QStringLiteral("/data/vda.zrp"), QStringLiteral("daten\\vda.zrp")},
        {"pcx in a line", true, QStringLiteral("FILE=/pcx/logo.bmp"), QStringLiteral("FILE=vorlagen\\logo.bmp")},
        {"case counts", true, QStringLiteral("/Data/x"), QStringLiteral("\\Data\\x")},
        {"no data folder", false, QStringLiteral("/data/vda.zrp"), QStringLiteral("\\data\\vda.zrp")},
    };
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    const QString folder = mm.DatenPfad;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        mm.DatenPfad = k.dataFolder ? folder : QString();
        // PfadAnpassen rewrites its argument in place, so it works on a copy of the table's text.
        QString p = k.in;
        ZarpMess::PfadAnpassen(p);
        EXPECT_EQ(p, k.out);
    }
}

TEST_F(SettingsMembers, TheDataFolderIsTheSameFolderWhicheverControlSetsItInWhicheverForm)
{
    // A host may give the folder with "\" or "/", with or without its final
    // separator, to the report control or to the settings control.
    auto settingsControl = std::make_shared<settings::ZarpInst>();
    auto& paths = foundation::lib<foundation::LibraryPaths>();
    const QString folder = path(QStringLiteral("inst"));
    // The stored form uses "/" and ends in exactly one, whichever of the four spellings came in;
    // code that appends a file name relies on that ending.
    const QString expected = folder + u'/';
    for (const QString& given : {folder, expected, QString(folder).replace(u'/', u'\\'), QString(folder).replace(u'/', u'\\') + u'\\'}) {
        for (com::ComObject* control : {static_cast<com::ComObject*>(c.get()), static_cast<com::ComObject*>(settingsControl.get())}) {
            // Cleared before each call, or a control that ignored the value would pass on the
            // folder left by the one before.
            paths.DatenPfad.clear();
            control->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(given)});
            EXPECT_EQ(paths.DatenPfad, expected) << qPrintable(control->classInfo().name) << " given " << qPrintable(given);
        }
    }
}

TEST_F(SettingsMembers, AnEmptyColumnListLeavesTheRulerOn)
{
    const auto ruler = [&] { return call(u"getMerkmalLineal", MemberKind::PropertyGet).toString(); };
    call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(QStringLiteral("pos^"))});
    EXPECT_EQ(ruler(), QStringLiteral("1"));
    // Emptying the column list brings the count to -1 but does not take back the ruler that "pos^"
    // left on.
    call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(QString())});
    EXPECT_EQ(ruler(), QStringLiteral("1"));
    EXPECT_EQ(foundation::lib<foundation::FieldRights>().MerkSym.Count(), -1);
}

TEST_F(SettingsMembers, GetDefWahlKopfHandsTheListsToTheDialogAndKeepsThemOnCancel)
{
    const auto def = [&](const char* mode) { return call(u"GetDefWahlKopf", MemberKind::Method, {Variant(QString::fromLatin1(mode))}).toString(); };
    // No dialog is installed at this point, and the member reports that as an error instead of
    // returning an empty text.
    EXPECT_ANY_THROW(def("0")) << "no dialog: not available";

    settings::TitelDialogCall seen;
    QString answer;
    bool cancel = false;
    // Stands in for the dialog. The request is copied before the answer is written into it, so
    // seen keeps the lists as the control handed them over.
    settings::settingsDialogs().titel = [&](settings::TitelDialogCall& d) {
        seen = d;
        d.m_sZielVaris = answer;
        if (cancel)
            d.strReturn = QStringLiteral("-1");
    };
    // Each list carries its own number, which shows where the dialog's fields come from. They are
    // given with "^" and arrive with "$": list 2, "s2^t2^", is seen as "s2$t2$".
    for (int mode = 1; mode <= 7; ++mode)
        call(u"AddSymData", MemberKind::Method, {Variant(QStringLiteral("s%1^t%1^").arg(mode)), Variant(int16_t(mode))});

    answer = QStringLiteral("l_b_nr$a_b_nr$f_typ$");
    EXPECT_EQ(def("0"), answer);
    // Mode "0" edits the selection list and names three symbols that must stay in it; mode "1"
    // edits the title line and requires none.
    EXPECT_EQ(seen.m_sPflichtSyms, QStringLiteral("l_b_nr^a_b_nr^f_typ^"));
    EXPECT_EQ(seen.m_sDefVaris, QStringLiteral("s2$t2$"));
    EXPECT_EQ(seen.m_sZielVaris, QStringLiteral("s6$t6$"));
    EXPECT_EQ(seen.m_sQuellVaris, QStringLiteral("s3$t3$"));
    EXPECT_EQ(seen.m_sQuellLbls, QStringLiteral("s4$t4$"));
    // The accepted answer goes into the same slot that AddInst fills from position 5; for mode "1"
    // it is slot 4.
    EXPECT_EQ(c->hostSettings().sSymDaten[5], answer);

    answer = QStringLiteral("x$");
    EXPECT_EQ(def("1"), answer);
    EXPECT_TRUE(seen.m_sPflichtSyms.isEmpty());
    EXPECT_EQ(seen.m_sDefVaris, QStringLiteral("s1$t1$"));
    EXPECT_EQ(c->hostSettings().sSymDaten[4], answer);

    // A dialog given up (Cancel or its close box after a refused Accept)
    // hands back "-1" and the lists stay.
    cancel = true;
    // The dialog still leaves this text in its target field, so the last check would fail if the
    // control stored the field without looking at the "-1".
    answer = QStringLiteral("refused$");
    EXPECT_EQ(def("0"), QStringLiteral("-1"));
    EXPECT_EQ(c->hostSettings().sSymDaten[5], QStringLiteral("l_b_nr$a_b_nr$f_typ$"));
}

}  // namespace
