// The settings string as the settings control reads it (AddInst), builds
// it (Save) and stores the user's settings, called by name as a host does.
#include "SettingsTestEnv.h"

#include "common/csvSep.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/ReplaceCounter.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/LibraryPaths.h"

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;
using com::MemberKind;
using vb::Variant;

namespace {

// Adds nothing to SettingsTest. It only gives these tests a suite name, so each one starts with a
// new control and reset library state.
class SettingsString : public SettingsTest {};

TEST_F(SettingsString, AnEmptyStringEmptiesTheBoxesAndChoosesTheDefaults)
{
    // Every box is first given a value other than the expected one, since a box that AddInst never
    // touched would otherwise pass as emptied.
    for (int i = 0; i < 6; ++i)
        ctl(idx("txtFreiDef", i)).text = QStringLiteral("kept");
    ctl(QStringLiteral("chkVerAuto")).value = 1;
    for (const char* box : {"chkAutoSave", "chkExpSuch", "chkRud", "chkEinTll", "chkPrintSave", "chkUngueltig"})
        ctl(QString::fromLatin1(box)).value = 1;
    addInst(QString());
    for (const char* box : {"txtAuto", "txtAutoSave", "txtarbeitspfad", "txtAutoAbnehmer", "txtAutoIntern", "txtVerStartNr", "txtVerInterval",
                            "txtSchwellwert"}) {
        SCOPED_TRACE(box);
        EXPECT_TRUE(text(box).isEmpty());
    }
    for (const char* box : {"chkAutoSave", "chkExpSuch", "chkRud", "chkEinTll", "chkPrintSave", "chkUngueltig"}) {
        SCOPED_TRACE(box);
        EXPECT_EQ(value(box), 0);
    }
    // With no item to read, each option group falls back to a fixed choice, and the decimals to
    // optNachkomma(2) with the number 2.
    EXPECT_EQ(chosen("update"), QStringLiteral("optNurNeuer"));
    EXPECT_EQ(chosen("optTll"), QStringLiteral("optTll(2)"));
    // The free-field titles and chkVerAuto are the exceptions: an empty string leaves them as they
    // were. For the titles this follows from the minimum of 26 separators tested below.
    EXPECT_EQ(text("txtFreiDef(0)"), QStringLiteral("kept"));
    EXPECT_EQ(value("chkVerAuto"), 1);
    EXPECT_EQ(chosen("optNachkomma"), QStringLiteral("optNachkomma(2)"));
    EXPECT_EQ(text("txtNachkomma"), QStringLiteral("2"));
}

TEST_F(SettingsString, DecimalsComeFromTheStringOrOnTheDesktopFromTheUsersSettings)
{
    // The string is the same in every case: 16 separators put "ja" at position 16 and "2" at
    // position 17. What varies is the mode and the stored settings. "ja" chooses option 1, "nein"
    // option 0 and "kein" option 2, so a result other than option 1 with 2 must come from the
    // user's settings.
    struct Case {
        const char* name;
        bool standAlone;
        std::map<QString, QString> stored;
        QString option;
        QString number;
    } cases[] = {
        {"host mode reads positions 16 and 17", false, {{"Nachkomma", "nein"}}, QStringLiteral("optNachkomma(1)"), QStringLiteral("2")},
        {"desktop, nothing stored", true, {}, QStringLiteral("optNachkomma(1)"), QStringLiteral("2")},
        {"desktop, stored preset", true, {{"Nachkomma", "nein"}, {"NachkommaAnzahl", "4"}}, QStringLiteral("optNachkomma(0)"), QStringLiteral("4")},
        {"desktop, stored kein", true, {{"Nachkomma", "kein"}, {"NachkommaAnzahl", "4"}}, QStringLiteral("optNachkomma(2)"), QStringLiteral("4")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The first case leaves Nachkomma=nein in the store. Without this removal the second case
        // would not run with nothing stored.
        platform::UserSettings().remove(QStringLiteral("Zarp"), QStringLiteral("Settings"));
        store(k.stored);
        // The mode has to be set before AddInst, because it decides where AddInst takes the
        // decimals from.
        standAlone(k.standAlone);
        addInst(QStringLiteral("^^^^^^^^^^^^^^^^ja^2^"));
        EXPECT_EQ(chosen("optNachkomma"), k.option);
        EXPECT_EQ(text("txtNachkomma"), k.number);
        // The number can be edited only with the preset choice, option 0. With the other two it is
        // shown but locked.
        EXPECT_EQ(ctl(QStringLiteral("txtNachkomma")).enabled, k.option == u"optNachkomma(0)");
    }
}

TEST_F(SettingsString, OptionsCompareNumbersOrTextsAsTheirPositionsSay)
{
    // Position 6 is compared as a number, so "1.0" equals 1 and chooses optImmer. Position 11 is
    // compared as text, so "01" does not match "1" and the group falls back to optTll(2), the same
    // choice as for an empty string.
    struct Case {
        const char* name;
        QString settings;
        const char* group;
        QString option;
    } cases[] = {
        {"update 1.0 is 1", withItems({{6, "1.0"}}, 7), "update", QStringLiteral("optImmer")},
        {"update 2", withItems({{6, "2"}}, 7), "update", QStringLiteral("optKeinUpdate")},
        {"history 01 is no text of the list", withItems({{11, "01"}}, 12), "optTll", QStringLiteral("optTll(2)")},
        {"history 1", withItems({{11, "1"}}, 12), "optTll", QStringLiteral("optTll(0)")},
        {"history 3", withItems({{11, "3"}}, 12), "optTll", QStringLiteral("optTll(1)")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        addInst(k.settings);
        EXPECT_EQ(chosen(k.group), k.option);
    }
    // The regrouping box follows the parts-history choice.
    addInst(withItems({{11, "2"}}, 12));
    EXPECT_FALSE(ctl(QStringLiteral("chkEinTll")).enabled);
    addInst(withItems({{11, "3"}}, 12));
    EXPECT_TRUE(ctl(QStringLiteral("chkEinTll")).enabled);
}

TEST_F(SettingsString, FreeFieldTitlesNeed26Separators)
{
    // The string has items 22 and 23 but only 25 separators, one too few, so even the titles it
    // does hold are not taken over.
    addInst(withItems({{22, "A"}, {23, "B"}}, 25));
    EXPECT_TRUE(text("txtFreiDef(0)").isEmpty());
    // One separator more and the titles are read, with position 22 + n going to txtFreiDef(n): "D"
    // at 25 lands in box 3. Position 26 is not in the string, so box 4 stays empty.
    addInst(withItems({{22, "A"}, {23, "B"}, {24, "C"}, {25, "D"}}, 26));
    EXPECT_EQ(text("txtFreiDef(0)"), QStringLiteral("A"));
    EXPECT_EQ(text("txtFreiDef(3)"), QStringLiteral("D"));
    EXPECT_TRUE(text("txtFreiDef(4)").isEmpty());
}

TEST_F(SettingsString, PrintSaveAndCopyInvalidReadTheDigitOneAsCheckedAndSaveWritesWords)
{
    // Reading accepts the digit 1 for these two positions, while building writes the words "ja"
    // and "nein". A string that came in with "1" therefore goes out with "ja".
    addInst(withItems({{19, "1"}, {20, "1"}}, 21));
    EXPECT_EQ(value("chkPrintSave"), 1);
    EXPECT_EQ(value("chkUngueltig"), 1);
    common::csvSep built;
    built.setQuellstring(c->ErzeugeInstStr());
    EXPECT_EQ(built.varis(19), QStringLiteral("ja"));
    EXPECT_EQ(built.varis(20), QStringLiteral("ja"));
    // Any text that does not count as checked, such as "x", is normalised to "nein" when the
    // string is built.
    addInst(withItems({{19, "nein"}, {20, "x"}}, 21));
    built.setQuellstring(c->ErzeugeInstStr());
    EXPECT_EQ(built.varis(19), QStringLiteral("nein"));
    EXPECT_EQ(built.varis(20), QStringLiteral("nein"));
}

TEST_F(SettingsString, ABuiltStringPassedBackShowsTheSamePages)
{
    c->SetFlag_Event(QString(), 26);
    // The 33 separators cover positions 0 to 32. Items 3 and 7 hold "lost" because the control
    // does not carry them: they are read past and written back empty. Lists inside one item, such
    // as "l_b_nr$", use the dollar sign, as the caret already separates the items.
    const QString original = withItems({{0, "17"}, {1, "1"}, {2, "5"}, {3, "lost"}, {4, "l_b_nr$"}, {5, "f_typ$"}, {6, "1"}, {7, "lost"}, {9, "1"},
                                        {10, "1"}, {11, "3"}, {12, "1"}, {15, "/work"}, {16, "nein"}, {17, "3"}, {18, "4"}, {19, "ja"},
                                        {20, "ja"}, {21, "9"}, {22, "F1"}, {23, "F2"}, {24, "F3"}, {25, "F4"}, {26, "F5"}, {27, "F6"},
                                        {28, "1"}, {29, "2"}, {30, "0.5"}, {31, "10"}, {32, "1"}},
                                       33);
    addInst(original);
    const QString built = c->ErzeugeInstStr();
    // Only the word goes, its separator stays: "5^lost^l_b_nr$^" becomes "5^^l_b_nr$^". Later
    // items keep their positions, which is what the reader depends on.
    QString expected = original;
    expected.replace(QStringLiteral("lost"), QString());
    EXPECT_EQ(built, expected);
    // Reading the built string and building again must change nothing, otherwise the settings
    // would drift with each opening and saving of the pages.
    addInst(built);
    EXPECT_EQ(c->ErzeugeInstStr(), built);
    EXPECT_EQ(ctl(QStringLiteral("comVersionierung")).listIndex, 2);

    // Without the versioned selection, position 32 is not written.
    c->pages()[QStringLiteral("chkVersionierung")].value = 0;
    // Positions 0 to 31 remain, which Count gives as 32. The last item is left out altogether
    // rather than written empty.
    common::csvSep again;
    again.setQuellstring(c->ErzeugeInstStr());
    EXPECT_EQ(again.Count(), 32);
}

TEST_F(SettingsString, TheLockReleaseShowsForTheInstallationsAdministratorOnly)
{
    // An empty setting means the built-in default name applies. A name in the setting replaces the
    // default instead of adding a second administrator, as the last two cases show.
    struct Case {
        const char* name;
        QString setting;
        QString user;
        bool shown;
    } cases[] = {
        {"default administrator", QString(), QStringLiteral("vuzoro"), true},
        {"case counts", QString(), QStringLiteral("Vuzoro"), false},
        {"another user", QString(), QStringLiteral("tester"), false},
        {"the installation names its own", QStringLiteral("admin"), QStringLiteral("admin"), true},
        {"then the default no longer", QStringLiteral("admin"), QStringLiteral("vuzoro"), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Written in every case, also when empty, so that a name from an earlier case does not
        // carry over.
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("LockReleaseUser"),
                                                     k.setting);
        call(u"User", MemberKind::PropertyLet, {Variant(k.user)});
        // The button's visibility is read after a new AddInst, once both the setting and the user
        // are in place.
        addInst(QString());
        EXPECT_EQ(ctl(QStringLiteral("cmdFreeLockFiles")).visible, k.shown);
        EXPECT_EQ(ctl(QStringLiteral("Label14")).visible, k.shown);
    }
    // The AddInst calls of the loop may have left events behind, and the comparison below is with
    // the whole list.
    events.clear();
    c->cmdFreeLockFiles_Click();
    // The click hands the work to the host as VarCommand number 700 with an empty text, which the
    // recorder joins as "700, ".
    EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand(700, )")});
}

TEST_F(SettingsString, OnTheDesktopOnlyTheGeneralSettingsCanBeChanged)
{
    // A preset number of decimals, so that its box can be used too.
    store({{"Nachkomma", "nein"}});
    // The same control goes through both modes, host first, so the desktop pass also shows that
    // controls usable a moment ago become locked.
    for (const bool onDesktop : {false, true}) {
        SCOPED_TRACE(onDesktop ? "desktop" : "host");
        standAlone(onDesktop);
        addInst(QString());
        QStringList usable;
        for (const QString& n : c->pages().names())
            if (c->pages().usable(n))
                usable << n;
        usable.sort();
        if (onDesktop) {
            // The desktop list is compared as a whole. A control newly usable there fails the test
            // until it is added to desktopControls, while in host mode only a sample from the
            // pages is looked up.
            EXPECT_EQ(usable.join(u' ').toStdString(), desktopControls().join(u' ').toStdString());
        } else {
            for (const char* n : {"Tab(2)", "chkAutoSave", "txtSchwellwert", "optArbeitsweise(0)", "comHerkunft(0)", "chkKopf", "optNurNeuer",
                                  "btnUpdate", "btnDefKopf", "txtFreiDef(0)", "optTll(0)"})
                EXPECT_TRUE(usable.contains(QString::fromLatin1(n))) << n;
        }
    }
}

TEST_F(SettingsString, TheUsersSettingsFillThePagesAndSaveStoresThem)
{
    // The control already exists when these are stored, so they reach the pages through the
    // AddInst that follows.
    store({{"ArbeitsModus", "2"}, {"ArbeitsModusKopf", "1"}, {"Herkunft_1", "3"}, {"FillAutoMaterialBlatt", "1"}, {"AnzahlNester", "5"},
           {"ArbeitsModusKatImmer", "1"}});
    addInst(QString());
    EXPECT_EQ(chosen("optArbeitsweise"), QStringLiteral("optArbeitsweise(2)"));
    EXPECT_TRUE(ctl(QStringLiteral("lblArbeitsweise(2)")).bold);
    EXPECT_EQ(value("chkKopf"), 1);
    EXPECT_TRUE(ctl(QStringLiteral("chkKopf")).bold);
    // The store holds a number and the box shows its text: 3 appears as "OGI". Herkunft_0 has no
    // stored value and shows "ZAZ".
    EXPECT_EQ(ctl(QStringLiteral("comHerkunft(1)")).text, QStringLiteral("OGI"));
    EXPECT_EQ(ctl(QStringLiteral("comHerkunft(0)")).text, QStringLiteral("ZAZ"));
    EXPECT_EQ(value("chkAutoMatBlatt"), 1);
    EXPECT_EQ(text("txtNestAnzahl"), QStringLiteral("5"));
    // The stored tick is shown, but the box itself stays locked here.
    EXPECT_EQ(value("chkKatImmer"), 1);
    EXPECT_FALSE(ctl(QStringLiteral("chkKatImmer")).enabled);

    // One change of each kind follows: an option, a list text, a tick and an emptied number.
    // Herkunft_1 is left alone, to show that saving keeps its 3.
    c->pages().choose(QStringLiteral("optArbeitsweise(1)"));
    ctl(QStringLiteral("comHerkunft(2)")).text = QStringLiteral("SPC");
    c->pages().click(QStringLiteral("chkmailanhang"));
    ctl(QStringLiteral("txtNestAnzahl")).text = QString();
    events.clear();
    {
        // All keys in one replace of the store, so a kill leaves no mix.
        const zarp::testing::ReplaceCounter saves(platform::RegistryStore::user().filePath());
        c->btnSave_Click();
        EXPECT_EQ(saves.count(), 1);
    }
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModus")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Herkunft_1")), QStringLiteral("3"));
    // On saving, the text is turned back into its number: "SPC" is stored as 1.
    EXPECT_EQ(stored(QStringLiteral("Herkunft_2")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("EmailAnhang")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("AnzahlNester")), QString());
    EXPECT_TRUE(stored(QStringLiteral("Nachkomma")).isEmpty()) << "decimals are stored on the desktop only";
    // An assertion that stops the test, because the next lines index both events. The host
    // receives the settings string before it is told that the dialog has ended.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], QStringLiteral("SendData(") + c->ErzeugeInstStr() + u')');
    EXPECT_EQ(events[1], QStringLiteral("ende()"));

    // The save above, in host mode, left Nachkomma empty. Only after the switch to the desktop
    // does the same button store the decimals, with option 0 written as "nein", the word the
    // reading side expects.
    standAlone(true);
    c->pages().choose(QStringLiteral("optNachkomma(0)"));
    ctl(QStringLiteral("txtNachkomma")).text = QStringLiteral("3");
    c->btnSave_Click();
    EXPECT_EQ(stored(QStringLiteral("Nachkomma")), QStringLiteral("nein"));
    EXPECT_EQ(stored(QStringLiteral("NachkommaAnzahl")), QStringLiteral("3"));
}

TEST_F(SettingsString, CancelAndEscapeEndWithoutSaving)
{
    // This leaves an unsaved change on the pages. If either way out saved, EmailAnhang would no
    // longer be empty.
    c->pages().click(QStringLiteral("chkmailanhang"));
    events.clear();
    call(u"ESC_event", MemberKind::Method);
    c->btnCancel_Click();
    EXPECT_EQ(events, (QStringList{QStringLiteral("ende()"), QStringLiteral("ende()")}));
    EXPECT_TRUE(stored(QStringLiteral("EmailAnhang")).isEmpty());
}

TEST_F(SettingsString, TheHostsListsArriveWithDollarSeparators)
{
    // The arguments are kept in a variable because AddSymData writes the converted list back into
    // the first one. The call helper takes its arguments by value and would hide that.
    com::Args args{Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^")), Variant(int16_t(3))};
    c->invoke(u"AddSymData", MemberKind::Method, args);
    EXPECT_EQ(args[0].toString(), QStringLiteral("f_typ$l_b_nr$a_b_nr$"));
    com::Args labels{Variant(QStringLiteral("Type^Report No.^")), Variant(int16_t(4))};
    c->invoke(u"AddSymData", MemberKind::Method, labels);
    com::Args other{Variant(QStringLiteral("a^b^")), Variant(int16_t(7))};
    c->invoke(u"AddSymData", MemberKind::Method, other);
    EXPECT_EQ(other[0].toString(), QStringLiteral("a$b$"));
    // The names sent with 3 and the labels sent with 4 are paired by position: f_typ with "Type",
    // l_b_nr with "Report No.". The third name, a_b_nr, has no label and gives an empty item, so
    // the answer keeps the order and length of the question.
    EXPECT_EQ(call(u"userzuordnung", MemberKind::Method, {Variant(QStringLiteral("l_b_nr^a_b_nr^f_typ^"))}).toString(),
              QStringLiteral("Report No.^^Type^"));
    // A name that is not in the list comes back unchanged instead of as an empty item.
    EXPECT_EQ(call(u"userzuordnung", MemberKind::Method, {Variant(QStringLiteral("zz^"))}).toString(), QStringLiteral("zz^"));
    EXPECT_TRUE(call(u"userzuordnung", MemberKind::Method, {Variant(QString())}).toString().isEmpty());
}

TEST_F(SettingsString, TheDataFolderEndsWithHxZarpAndItsFoldersExist)
{
    const QString data = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    EXPECT_EQ(data, path(QStringLiteral("data/")) + QStringLiteral("HxZarp/"));
    for (const char* sub : {"vorlagen", "daten", "tmp"})
        EXPECT_TRUE(QDir(data + QString::fromLatin1(sub)).exists()) << sub;
    EXPECT_EQ(foundation::lib<foundation::LibraryPaths>().LogPfad, data + QStringLiteral("tmp/"));
    // The folder registered in SetUp wins: a ClientInstallPath set later by the host does not move
    // the data folder.
    call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(QStringLiteral("/other/"))});
    EXPECT_EQ(foundation::lib<foundation::LibraryPaths>().DatenPfad, data);
}

}  // namespace

namespace {

TEST_F(SettingsString, ARegisteredFolderWithoutItsSeparatorGetsOne)
{
    // This overwrites the folder that SetUp registered. It must happen before the next control is
    // made, as the constructor alone works out the paths and creates the folders.
    platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                 path(QStringLiteral("plain")));
    const ZarpInst other;
    // The paths belong to the shared library state, not to one control, so the second control
    // changes them for the fixture's control too. TearDown resets that state.
    EXPECT_EQ(foundation::lib<foundation::LibraryPaths>().DatenPfad, path(QStringLiteral("plain")) + QStringLiteral("/HxZarp/"));
    EXPECT_TRUE(QDir(path(QStringLiteral("plain/HxZarp/daten"))).exists());
}

}  // namespace
