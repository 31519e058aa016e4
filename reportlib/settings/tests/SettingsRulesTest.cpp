// The rules of the settings pages, their key filters, the buttons that open
// dialogs and the form-type set-up.
#include "SettingsTestEnv.h"

#include "common/csvSep.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/clsFormular.h"

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;
using com::MemberKind;
using vb::Variant;
using zarp::testing::TestPrompter;

namespace {

class SettingsRules : public SettingsTest {};

TEST_F(SettingsRules, TheKeyFiltersOfTheNumberBoxes)
{
    // Start is put into the box directly, past the filter; keys are then typed one by one. In
    // "1.5.," the second point is dropped, and so is the comma, which would have become a third.
    // In a digits box "1.5" loses its point and keeps both digits, giving 15.
    struct Case {
        const char* name;
        const char* box;
        QString start;
        QString keys;
        QString result;
    } cases[] = {
        {"comma turns into a point", "txtVerInterval", QString(), QStringLiteral("1,5"), QStringLiteral("1.5")},
        {"a second point is swallowed", "txtVerInterval", QString(), QStringLiteral("1.5.,"), QStringLiteral("1.5")},
        {"each box judges its own text", "txtSchwellwert", QString(), QStringLiteral("2.5"), QStringLiteral("2.5")},
        {"minus and letters swallowed by the decimals", "txtVerStartNr", QString(), QStringLiteral("-a1x"), QStringLiteral("1")},
        {"minus swallowed by the digits", "txtAuto", QString(), QStringLiteral("-12"), QStringLiteral("12")},
        {"no point in a digits box", "txtAutoSave", QString(), QStringLiteral("1.5"), QStringLiteral("15")},
        {"backspace passes", "txtAuto", QStringLiteral("123"), QString(QChar(8)), QStringLiteral("12")},
        {"other control characters are swallowed", "txtAuto", QStringLiteral("1"), QString(QChar(1)) + QChar(13), QStringLiteral("1")},
        {"one digit of cavities", "txtNestAnzahl", QString(), QStringLiteral("45"), QStringLiteral("4")},
    };
    // The cases share one control, and a box keeps its text after its case. When the threshold box
    // gets its point, the interval box still holds "1.5", so a filter that looked at the wrong box
    // would swallow it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString box = QString::fromLatin1(k.box);
        // Set even when empty, because the second interval case would otherwise start with the
        // "1.5" of the first.
        ctl(box).text = k.start;
        for (QChar key : k.keys)
            c->pages().type(box, key);
        EXPECT_EQ(ctl(box).text, k.result);
    }
}

TEST_F(SettingsRules, TheCatalogueBoxFollowsTheWorkingModeAndStoresItsClickAtOnce)
{
    auto& p = c->pages();
    p.choose(QStringLiteral("optArbeitsweise(3)"));
    EXPECT_TRUE(ctl(QStringLiteral("chkKatImmer")).enabled);
    EXPECT_TRUE(ctl(QStringLiteral("lblArbeitsweise(3)")).bold);
    // Stored by the click itself; no Save follows.
    c->chkKatImmer_Click();
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("1"));
    p.choose(QStringLiteral("optArbeitsweise(1)"));
    EXPECT_FALSE(ctl(QStringLiteral("chkKatImmer")).enabled);
    // Leaving working mode 3 disables the box but does not clear it, so its value is still there
    // when the mode is chosen again.
    EXPECT_EQ(value("chkKatImmer"), 1) << "the mark stays";
    EXPECT_FALSE(ctl(QStringLiteral("lblArbeitsweise(3)")).bold);
    EXPECT_TRUE(ctl(QStringLiteral("lblArbeitsweise(1)")).bold);
    // Cancel does not undo the stored click.
    c->btnCancel_Click();
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("1"));
}

// A click the store does not take is reported by the box's caption, and
// the mark goes back to the setting in force; the next click is stored.
TEST_F(SettingsRules, ACatalogueClickTheStoreDoesNotTakeIsReportedAndTheMarkGoesBack)
{
    // The user store is moved to a file in a folder of its own, which can then be blocked without
    // touching the rest of the test's files. The reset comes after the variable is set, so that
    // the store is opened anew at that path.
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    // Gives the mark a known setting to go back to, written while the folder still takes files.
    store({{QStringLiteral("ArbeitsModusKatImmer"), QStringLiteral("0")}});
    c->pages().choose(QStringLiteral("optArbeitsweise(3)"));
    {
        // The folder is blocked and the prompter in place for this block alone; the second click
        // further down needs the store to work again.
        zarp::testing::BlockedFolder blocked(path(QStringLiteral("config")));
        // Without a real obstacle the click would simply be stored and the test would prove
        // nothing.
        ASSERT_TRUE(blocked.blocked());
        TestPrompter prompter;
        // The expected text stops in front of the file's path, which differs from run to run.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The setting \"Always display the selection catalogue\" was not saved.\n"
                                                                      "The settings file "));
        c->chkKatImmer_Click();
        // The click had turned the mark on; after the failed save it is back at the stored 0.
        EXPECT_EQ(value("chkKatImmer"), 0);
    }
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("0"));
    c->chkKatImmer_Click();
    // Since the mark went back to 0, the same click turns it on again instead of off.
    EXPECT_EQ(value("chkKatImmer"), 1);
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("1"));
}

TEST_F(SettingsRules, VersioningAndDecimalsEnableTheirBoxes)
{
    auto& p = c->pages();
    // Empty data leaves automatic versioning off, so the interval box starts unusable.
    addInst(QString());
    c->DoWork();
    EXPECT_FALSE(p.usable(QStringLiteral("txtVerInterval")));
    p.click(QStringLiteral("chkVerAuto"));
    EXPECT_TRUE(p.usable(QStringLiteral("txtVerInterval")));
    EXPECT_TRUE(ctl(QStringLiteral("chkVerAuto")).bold);
    EXPECT_FALSE(ctl(QStringLiteral("chkVersionierung")).enabled) << "the host did not allow the versioned selection";
    // Option 0 goes with a number of decimals typed by the user and opens its box; option 1 closes
    // it again.
    p.choose(QStringLiteral("optNachkomma(0)"));
    EXPECT_TRUE(ctl(QStringLiteral("txtNachkomma")).enabled);
    p.choose(QStringLiteral("optNachkomma(1)"));
    EXPECT_FALSE(ctl(QStringLiteral("txtNachkomma")).enabled);

    // Flag 26 is the host's permission for the versioned selection. It is given before the data
    // that carries the selection.
    c->SetFlag_Event(QString(), 26);
    addInst(withItems({{32, "2"}}, 33));
    EXPECT_TRUE(ctl(QStringLiteral("comVersionierung")).enabled);
    EXPECT_TRUE(ctl(QStringLiteral("chkVersionierung")).bold);
    // The data's value 2 appears as list index 3: the two numbers are not the same and must not be
    // mixed up.
    EXPECT_EQ(ctl(QStringLiteral("comVersionierung")).listIndex, 3);
}

TEST_F(SettingsRules, TheSelectionListDialogRequiresTheSymbolsOfTheBusinessLayerMode)
{
    TitelDialogCall seen;
    // Stands in for the dialog and keeps a copy of what it was called with; no window opens and
    // nothing is changed.
    settingsDialogs().titel = [&](TitelDialogCall& d) { seen = d; };
    struct Case {
        const char* name;
        const char* mode;  // nullptr: no call
        QString pflicht;
    } cases[] = {
        {"no business layer", nullptr, QStringLiteral("l_b_nr^a_b_nr^f_typ^")},
        {"mode 2 means nothing", "2", QStringLiteral("l_b_nr^a_b_nr^f_typ^")},
        {"mode 1", "1", QStringLiteral("REPORT_NUMBER^FTYPE_NAME^")},
        {"mode 0", "0", QStringLiteral("SUPPLIER_ZARP_NR^CUSTOMER_ZARP_NR^FTYPE_NAME^")},
    };
    // The rows run on one control, and a mode stays set for the rows after it. Mode 2 therefore
    // comes before modes 1 and 0, while the default symbols still apply.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.mode)
            call(u"BizLayerModus", MemberKind::Method, {Variant(QString::fromLatin1(k.mode))});
        c->btnWahl_Click();
        EXPECT_EQ(seen.m_sPflichtSyms, k.pflicht);
    }
    c->btnDefKopf_Click();
    // The header definition requires no symbols. The call before it left a filled list in the
    // copy, so an empty one shows that this dialog was really called.
    EXPECT_TRUE(seen.m_sPflichtSyms.isEmpty());
}

TEST_F(SettingsRules, TheDefinitionDialogsChangeTheListsOnlyWhenAccepted)
{
    QString titel = QStringLiteral("f_typ$");
    // Defaults arrive separated by carets and reach the dialog separated by dollar signs, "d1^d2^"
    // as "d1$d2$".
    com::Args defaults{Variant(QStringLiteral("d1^d2^")), Variant(int16_t(2))};
    c->invoke(u"AddSymData", MemberKind::Method, defaults);
    // Field 4 holds the header's list and field 5 the selection list. They start out different, so
    // a dialog that was given the wrong one is noticed.
    addInst(withItems({{4, "l_b_nr$"}, {5, "a_b_nr$"}}, 6));
    TitelDialogCall seen;
    QString answer;
    bool givesUp = false;
    settingsDialogs().titel = [&](TitelDialogCall& d) {
        // Copied before the answer is written, so the copy shows the list the dialog was opened
        // with.
        seen = d;
        d.m_sZielVaris = answer;
        // Giving up is told by "-1" here, while the changed list is left in the call. The caller
        // has to look at this value before it takes the list.
        if (givesUp)
            d.strReturn = QStringLiteral("-1");
    };
    answer = QStringLiteral("l_b_nr$f_typ$");
    c->btnWahl_Click();
    EXPECT_EQ(seen.m_sZielVaris, QStringLiteral("a_b_nr$"));
    EXPECT_EQ(seen.m_sDefVaris, QStringLiteral("d1$d2$"));
    EXPECT_EQ(c->m_sWahlVaris, answer);
    // A refused Accept, then the close box: the dialog gives up.
    givesUp = true;
    answer = QStringLiteral("refused$");
    c->btnWahl_Click();
    c->btnDefKopf_Click();
    EXPECT_EQ(c->m_sWahlVaris, QStringLiteral("l_b_nr$f_typ$"));
    // Both dialogs gave up with "refused$" in hand, and neither list took it.
    EXPECT_EQ(c->titelVaris(), QStringLiteral("l_b_nr$"));
    givesUp = false;
    answer = titel;
    c->btnDefKopf_Click();
    common::csvSep built;
    // The accepted lists must also reach the string that is handed back to the host, in the same
    // fields 4 and 5 they came from.
    built.setQuellstring(c->ErzeugeInstStr());
    EXPECT_EQ(built.varis(4), titel);
    EXPECT_EQ(built.varis(5), QStringLiteral("l_b_nr$f_typ$"));
}

TEST_F(SettingsRules, ACancelledFolderDialogKeepsTheWorkingDirectory)
{
    TestPrompter prompter;
    ctl(QStringLiteral("txtarbeitspfad")).text = QStringLiteral("/old");
    // An empty folder is how the prompter reports a cancelled dialog.
    prompter.answerFolder(QString());
    c->CmdPfad_Click();
    EXPECT_EQ(text("txtarbeitspfad"), QStringLiteral("/old"));
    prompter.answerFolder(QStringLiteral("/new"));
    c->CmdPfad_Click();
    EXPECT_EQ(text("txtarbeitspfad"), QStringLiteral("/new"));
}

TEST_F(SettingsRules, InfoShowsTheAboutBoxWithTheSystemInformation)
{
    // Starts without a value, so a box that was not opened is told apart from one opened without
    // the system information.
    std::optional<bool> system;
    settingsDialogs().about = [&](bool s) { system = s; };
    c->btnInfo_Click();
    EXPECT_EQ(system, true);
}

// --- form types -------------------------------------------------------------------------

/// A release dialog that shows the release it was given and keeps the
/// checked form types and languages as the dialog's GetResult builds them:
/// types of the list in its order, codes the type offers.
struct FakeReleaseDialog {
    // Cancel still fills in a result, as the dialog call below shows, so the control has to go by
    // m_iResult.
    bool accept = true;
    QString choice;  ///< the release the user ends with; empty: the shown one
    FormularDialogCall seen;
    void operator()(FormularDialogCall& d)
    {
        // Taken before the result is written: the copy holds the release as the control passed it
        // in.
        seen = d;
        d.result = choice.isEmpty() ? d.release : choice;
        d.m_iResult = accept ? 1 : 0;
    }
};

TEST_F(SettingsRules, AddFormularReadsOnlyCompleteDefinitions)
{
    const auto add = [&](const char* s) { call(u"AddFormular", MemberKind::Method, {Variant(QString::fromUtf8(s))}); };
    // Two fields before the colon where three are needed.
    add("A^B:Deutsch^7$");
    // Three fields but no colon, so the definition is not complete either.
    add("A^B^1");
    EXPECT_TRUE(c->formulare().isEmpty());
    // A language counts once its closing dollar sign is there: Deutsch is taken, the unfinished
    // English is not, and the form type itself stays.
    add("A^B^1:Deutsch^7$English^9");
    add("PPAP^Production part approval^3:Deutsch^7$English^9$");
    // A form type without languages is complete as long as the colon is there.
    add("X^Y^4:");
    ASSERT_EQ(c->formulare().size(), 3);
    const auto& first = *c->formulare()[0];
    EXPECT_EQ(first.m_strNr, QStringLiteral("1"));
    // Here the upper bound is the number of languages, not the last index: 1 for one language,
    // read at index 0, and 0 for none.
    ASSERT_EQ(first.UboundPrintLanguages(), 1);
    EXPECT_EQ(first.getPrintLanguages(0)->m_strLanguage, QStringLiteral("Deutsch"));
    EXPECT_EQ(c->formulare()[1]->m_strName, QStringLiteral("PPAP"));
    EXPECT_EQ(c->formulare()[1]->UboundPrintLanguages(), 2);
    EXPECT_EQ(c->formulare()[2]->UboundPrintLanguages(), 0);
    // A new settings control starts with an empty list.
    const ZarpInst other;
    // Looks at the first control, not the new one: the list is shared, and making another control
    // empties it for both.
    EXPECT_TRUE(c->formulare().isEmpty());
}

TEST_F(SettingsRules, TheReleaseDialogRaises701OnAcceptAndKeepsTheOldReleaseOnCancel)
{
    FakeReleaseDialog dialog;
    // Passes the call on to the local dialog by reference, so changing accept or choice between
    // two openings takes effect.
    settingsDialogs().formular = [&](FormularDialogCall& d) { dialog(d); };
    for (const char* f : {"T1^one^1:Deutsch^7$English^9$Francais^10$Italiano^12$Espanol^16$", "T2^two^2:English^9$", "T3^three^3:Italiano^12$English^9$",
                          "T4^four^4:Deutsch^7$English^9$Italiano^12$"})
        call(u"AddFormular", MemberKind::Method, {Variant(QString::fromLatin1(f))});
    // One group per form type, its number first and then its language codes: "2:9:^" is type 2 in
    // English, "3:12:9:^" type 3 in Italiano and English. The codes are those of the definitions
    // above.
    const QString desk = QStringLiteral("1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^");
    call(u"SetAktFormularData", MemberKind::Method, {Variant(desk)});

    dialog.accept = false;
    dialog.choice = QStringLiteral("1:^");
    call(u"StartFormData", MemberKind::Method);
    EXPECT_TRUE(events.isEmpty());
    // The dialog had "1:^" as its result, but it was cancelled: no event is raised and the release
    // stays as the host set it.
    EXPECT_EQ(c->aktFormularData(), desk);
    EXPECT_EQ(dialog.seen.release, desk);
    EXPECT_EQ(dialog.seen.formulare.size(), 4);

    // The next dialog shows the kept release; Accept hands the new one over.
    dialog.accept = true;
    call(u"StartFormData", MemberKind::Method);
    EXPECT_EQ(dialog.seen.release, desk);
    // The same choice, now accepted, is raised as command 701 with the new release as its second
    // argument.
    EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand(701, 1:^)")});
    EXPECT_EQ(c->aktFormularData(), QStringLiteral("1:^"));

    // The host's handler may change the release it is handed.
    answerVarCommand = true;
    varCommandAnswer = QStringLiteral("1:7:^");
    dialog.choice = QStringLiteral("1:7:9:^");
    // The button opens the same dialog as StartFormData. The user's "1:7:9:^" goes to the host,
    // whose answer "1:7:^" is the one that is kept.
    c->cmdFreeLockFormular_Click();
    EXPECT_EQ(c->aktFormularData(), QStringLiteral("1:7:^"));
}

TEST_F(SettingsRules, WithoutFormTypesTheReleaseDialogDoesNotOpen)
{
    FakeReleaseDialog dialog;
    bool opened = false;
    settingsDialogs().formular = [&](FormularDialogCall& d) {
        opened = true;
        dialog(d);
    };
    // No form type has been added, so the call ends without a dialog and without an event.
    call(u"StartFormData", MemberKind::Method);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(ctl(QStringLiteral("cmdFreeLockFormular")).visible);
    call(u"SetFormSettings", MemberKind::Method);
    // SetFormSettings shows the button and its label even though the list of form types is still
    // empty.
    EXPECT_TRUE(ctl(QStringLiteral("cmdFreeLockFormular")).visible);
    EXPECT_TRUE(ctl(QStringLiteral("Label15")).visible);
}

TEST_F(SettingsRules, MoreThanThirtyFormTypesAreNotTaken)
{
    // Each definition is complete, with a colon and no languages, so the limit alone can turn one
    // away.
    for (int i = 1; i <= 32; ++i)
        call(u"AddFormular", MemberKind::Method, {Variant(QStringLiteral("T^d^%1:").arg(i))});
    EXPECT_EQ(c->formulare().size(), 30);
    // The first thirty stay and numbers 31 and 32 are dropped; later definitions do not push out
    // earlier ones.
    EXPECT_EQ(c->formulare().last()->m_strNr, QStringLiteral("30"));
}

}  // namespace
