/*
 * Takes a control through its life as a host drives it: creation, start data, DoWork, loading a
 * report, DoPruef, drawing, saving or cancelling, and the end through Clear and
 * UserControl_Terminate. The tests watch it from outside: events holds what the host is told,
 * calls.calls what the mask is asked to do, and mask the header and grid rows it received. These
 * records belong to the fixture, so tests clear them where earlier entries would blur a check. The
 * library state reached through lib, session and controlSession is shared between controls, and
 * several tests check what one control may change there while another lives.
 */
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/FormSheetState.h"
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/model/MessProtokollDefinitionen.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

class ReportLifecycle : public ControlTest {};

/// Data lines of each part report of a report file (MERK= lines after each BERICHT=).
QList<int> rowsPerPart(const QByteArray& file)
{
    QList<int> rows;
    for (const QByteArray& raw : file.split('\n')) {
        // Splitting at the line feed leaves the carriage return of a Windows line end in place;
        // trimming removes it.
        const QByteArray line = raw.trimmed();
        // BERICHT= opens a new count and MERK= raises the latest one, so BERICHT, MERK, MERK,
        // BERICHT gives {2, 0}. The test for an empty list keeps last() from being called when a
        // MERK= line comes before the first BERICHT= line.
        if (line.startsWith("BERICHT="))
            rows << 0;
        else if (line.startsWith("MERK=") && !rows.isEmpty())
            ++rows.last();
    }
    return rows;
}

}  // namespace

TEST_F(ReportLifecycle, LoadingTheExamplesThroughTheMembersFillsTheMask)
{
    const QStringList files = QDir(QStringLiteral(ZARP_SOURCE_DIR "/examples")).entryList({QStringLiteral("*.bfr")});
    // Without this a wrong folder would give an empty list, and the loop below would pass without
    // checking anything.
    ASSERT_GE(files.size(), 5);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // The mask outlives the controls made in this loop. Rows left from the previous example
        // would otherwise be counted in the sum below.
        mask.grids.clear();
        mask.headerData.clear();
        auto c = makeControl();
        desktopStart(*c);
        c->Set_Language_Event(name.contains(QStringLiteral("eng")) ? QStringLiteral("eng") : QString());
        c->DoWork();
        c->Clear();
        TestPrompter prompter;  // any message fails the test
        ASSERT_TRUE(c->LoadMessWerte(example(name)));
        c->DoPruef();
        c->piczeichnen();

        // The header string in the mask's field order, and every grid row.
        ASSERT_NE(c->bericht(), nullptr);
        EXPECT_FALSE(mask.headerData.isEmpty());
        EXPECT_EQ(mask.headerData, c->bericht()->zrpZarp()->DataString());
        // Counted from the raw file and not through the loader, so a row the loader drops shows up
        // as a difference.
        const QList<int> expected = rowsPerPart(readAll(example(name)));
        int total = 0;
        for (int n : expected)
            total += n;
        int filled = 0;
        for (const QStringList& rows : std::as_const(mask.grids))
            filled += int(rows.size());
        EXPECT_EQ(filled, total);
        for (int part = 1; part <= int(expected.size()); ++part) {
            // Grids are keyed from 1 while expected starts at 0. Parts without rows are skipped
            // here; a stray row in one of them would still upset the total above.
            if (expected[part - 1] > 0) {
                EXPECT_EQ(mask.grids.value(part).size(), expected[part - 1]) << "part " << part;
            }
        }
        EXPECT_TRUE(calls.calls.contains(QStringLiteral("Work")));
        EXPECT_TRUE(calls.calls.contains(QStringLiteral("tabStrip_Click")));
        // Other tool modes may be set on the way; what counts is the one in force at the end.
        EXPECT_EQ(calls.calls.filter(QStringLiteral("Toolmode=")).last(), QStringLiteral("Toolmode=8"));
        c->Clear();
        c->UserControl_Terminate();
    }
}

TEST_F(ReportLifecycle, DoWorkWithoutAHostIdentityClosesTheControl)
{
    // desktopStart is left out, so DoWork finds no host identity. It must then tell the host 299
    // and ende() in this order, hide the control and open no report.
    auto c = makeControl();
    c->DoWork();
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(299, )"), QStringLiteral("ende()")}));
    EXPECT_TRUE(c->closed());
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("m_bReadOnly=true")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Toolmode=7")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Visible=false")));
    EXPECT_EQ(c->bericht(), nullptr);
}

TEST_F(ReportLifecycle, DoWorkStartsTheAutoSaveTimerForOneTo99Minutes)
{
    struct Row {
        const char* settings;
        bool label;
        int interval;
    };
    // The first item switches the label, the second gives the minutes. The interval is 600 per
    // minute, so it counts tenths of a second: 10 minutes give 6000 and 99 give 59400. With 0 or
    // 100 minutes the label stays but the interval is 0, so no timer runs.
    const Row rows[] = {
        {"^1^10^", true, 6000}, {"^1^99^", true, 59400}, {"^1^100^", true, 0}, {"^1^0^", true, 0}, {"^0^10^", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.settings);
        auto c = makeControl();
        c->setZarpwinapp(true);
        c->AddInst(QString::fromLatin1(r.settings));
        c->DoWork();
        EXPECT_EQ(c->autoSave().labelShown(), r.label);
        EXPECT_EQ(c->autoSave().interval(), r.interval);
    }
}

TEST_F(ReportLifecycle, NewZarpEmptiesTheReportAndTellsTheHost)
{
    auto c = makeControl();
    desktopStart(*c);
    c->DoWork();
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    // Makes sure there is something to empty; otherwise the check for an empty Id after NewZarp
    // would prove nothing.
    ASSERT_FALSE(c->bericht()->Id().isEmpty());
    // Drops the events of starting and loading, so the exact comparison below covers NewZarp
    // alone.
    events.clear();
    // The marks the form sheets draw by: the new report starts without them.
    model::controlSession().Ungueltig = true;
    model::controlSession().ZiziGrafik = true;
    foundation::lib<foundation::FormSheetState>().g_bZiziLogo = true;
    EXPECT_TRUE(c->NewZarp());
    EXPECT_FALSE(model::controlSession().Ungueltig);
    EXPECT_FALSE(model::controlSession().ZiziGrafik);
    EXPECT_FALSE(foundation::lib<foundation::FormSheetState>().g_bZiziLogo);
    EXPECT_TRUE(c->bericht()->Id().isEmpty());
    // Props joins its items with carets, which remain when the items are empty. They are removed
    // before the test for emptiness.
    EXPECT_TRUE(c->bericht()->Props().remove(u'^').isEmpty());
    EXPECT_TRUE(c->bericht()->Sperre().isEmpty());
    EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand(704, )")});
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetID=")));
}

TEST_F(ReportLifecycle, TheFirstReportTypeRunsTheDeferredSetUpAndClearDropsTheReport)
{
    auto c = makeControl();
    desktopStart(*c);
    // There is no DoWork in this test: setting the report type is enough to create a report.
    c->setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_NE(c->bericht(), nullptr);
    EXPECT_TRUE(c->m_bInit);  // the first report type ran the deferred set-up
    c->Clear();
    EXPECT_EQ(c->bericht(), nullptr);
}

TEST_F(ReportLifecycle, AddFormPosWithoutAnOpenReportFillsTheControlsOwnSheet)
{
    auto c = makeControl();
    desktopStart(*c);
    c->setBerichtstyp(QStringLiteral("vda25"));  // runs the set-up
    // The set-up stays done while the report goes, which is the state this test needs.
    c->Clear();
    ASSERT_EQ(c->bericht(), nullptr);
    // Calls the member by its name with Variant arguments, as a host would. The last argument
    // picks the list: 0 adds to the fixed positions, 1 to the scrolling ones.
    const auto add = [&](const char* sym, int16_t mode) {
        c->invoke(u"AddFormPos", com::MemberKind::Method,
                  {vb::Variant(QString::fromLatin1(sym)), vb::Variant(QString()), vb::Variant(int32_t(100)), vb::Variant(int32_t(200)),
                   vb::Variant(int32_t(300)), vb::Variant(mode)});
    };
    add("l_b_nr", 0);
    add("pos", 1);
    const auto* sheet = dynamic_cast<const printform::PrintForm*>(c->ownSheet());
    // ownSheet() may hand out another kind of sheet, for which the cast gives null. The test has
    // to stop here, before the pointer is used.
    ASSERT_NE(sheet, nullptr);
    // The counts are asserted, not just expected, because element 0 of both lists is read next.
    ASSERT_EQ(sheet->definition().m_nAnzPos, 1);
    ASSERT_EQ(sheet->definition().m_nAnzScrollPos, 1);
    EXPECT_EQ(sheet->definition().m_aPos[0]->sSym, QStringLiteral("l_b_nr"));
    EXPECT_EQ(sheet->definition().m_aScrollPos[0]->sSym, QStringLiteral("pos"));
}

TEST_F(ReportLifecycle, AReportThatIsGoneLeavesNoFormSheetHeld)
{
    // Each sheet keeps its decoded form picture (about 1.5 MB), and the
    // process-wide picture cache keeps a picture while anyone holds it: a
    // sheet held past its report would keep its picture for good.
    struct Way {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*leave)(ZarpMess&);
    };
    const Way ways[] = {
        {"Clear", [](ZarpMess& c) { c.Clear(); }},
        {"UserControl_Terminate", [](ZarpMess& c) { c.UserControl_Terminate(); }},
        {"another report opened",
         [](ZarpMess& c) {
             c.Clear();
             // A failed ASSERT_TRUE returns from this lambda, not from the test. It compiles here
             // because the lambda returns void.
             ASSERT_TRUE(testenv::loadAsTheDesktop(c, example(QStringLiteral("vda25_deckblatt.bfr"))));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto c = makeControl();
        desktopStart(*c);
        c->DoWork();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        c->piczeichnen();
        // Weak pointers watch the sheets without owning them. Shared pointers would keep the
        // sheets alive themselves, and the check below could not succeed.
        std::vector<std::weak_ptr<model::IPrintForm>> sheets;
        for (int16_t i = 0; i < c->bericht()->m_nAnzForms; ++i)
            sheets.push_back(c->bericht()->DruckForm(i));
        // With no sheets the loop over expired() would pass without having tested anything.
        ASSERT_FALSE(sheets.empty());
        way.leave(*c);
        for (std::size_t i = 0; i < sheets.size(); ++i)
            EXPECT_TRUE(sheets[i].expired()) << "sheet " << i;
        // In the second way this is a repeated call, which a control has to bear.
        c->UserControl_Terminate();
    }
}

TEST_F(ReportLifecycle, DoCommandSaveAndQuitAskFirst)
{
    auto c = makeControl();
    desktopStart(*c);
    c->DoWork();
    ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_deckblatt.bfr"))));
    {
        // One answer is queued for two commands. The lower-case command must therefore ask
        // nothing, since a message without a queued answer fails the test. The block ends this
        // prompter before the one answering Yes is created.
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::No, QStringLiteral("finished"));
        events.clear();
        c->DoCommand(QStringLiteral("SAVE"));
        c->DoCommand(QStringLiteral("save"));  // exact text only
        EXPECT_TRUE(events.isEmpty());
    }
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("finished"));
    c->DoCommand(QStringLiteral("SAVE"));
    // The report's data must have gone to the host as well; the comparison after this looks at the
    // closing events alone.
    EXPECT_GT(events.filter(QStringLiteral("SendData(TYP=VDA25)")).size(), 0);
    // Takes the events from MessEnd() to the end, so nothing may follow ende(). If MessEnd() is
    // missing, indexOf gives -1, mid returns the whole list and the comparison fails.
    EXPECT_EQ(events.mid(events.indexOf(QStringLiteral("MessEnd()"))),
              (QStringList{QStringLiteral("MessEnd()"), QStringLiteral("VarCommand(299, )"), QStringLiteral("ende()")}));
    EXPECT_TRUE(c->closed());
}

TEST_F(ReportLifecycle, DoCommandByNameAsksYesOrNoBeforeItEndsTheReport)
{
    // One command with one answer. SAVE and QUIT put different questions and start their closing
    // events differently, but share the last two.
    struct Case {
        const char* command;
        const char* question;
        platform::Prompter::Answer answer;
        const char* firstEvent;  // nothing when the report stays open
    } const cases[] = {
        {"SAVE", "finished", platform::Prompter::No, nullptr},
        {"SAVE", "finished", platform::Prompter::Yes, "MessEnd()"},
        {"QUIT", "cancel the sampling", platform::Prompter::No, nullptr},
        {"QUIT", "cancel the sampling", platform::Prompter::Yes, "MessQuit()"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.command << " answered " << k.answer);
        auto c = makeControl();
        desktopStart(*c);
        c->DoWork();
        ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_deckblatt.bfr"))));
        TestPrompter prompter;
        prompter.answerMessage(k.answer, QString::fromLatin1(k.question));
        // Loading has raised events of its own; after a No the list has to be empty.
        events.clear();
        // Goes through the member's name, where DoCommandSaveAndQuitAskFirst calls the method
        // directly.
        c->invoke(u"DoCommand", com::MemberKind::Method, {vb::Variant(QString::fromLatin1(k.command))});
        EXPECT_TRUE(prompter.allAnswered());
        if (!k.firstEvent) {
            EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
            EXPECT_FALSE(c->closed());
            continue;
        }
        // Events before this one, such as the data sent on SAVE, are left out of the comparison.
        const qsizetype first = events.indexOf(QString::fromLatin1(k.firstEvent));
        ASSERT_GE(first, 0) << events.join(u' ').toStdString();
        EXPECT_EQ(events.mid(first), (QStringList{QString::fromLatin1(k.firstEvent), QStringLiteral("VarCommand(299, )"), QStringLiteral("ende()")}));
        EXPECT_TRUE(c->closed());
    }
}

TEST_F(ReportLifecycle, UserGivesRightsAndTheSecurityButton)
{
    struct Row {
        const char* user;
        bool lock, unlock;
        const char* name;
    };
    // The text is split at carets into login, right to lock, right to unlock and full name.
    // "meier^1^0^Hans Meier^QS" gives lock but not unlock; a bare "meier" gives neither right and
    // an empty name.
    const Row rows[] = {{"meier", false, false, ""}, {"meier^1^0^Hans Meier^QS", true, false, "Hans Meier"}, {"meier^1^1", true, true, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.user);
        // The list is shared by the rounds, so a SECURITY entry from the previous user could
        // otherwise satisfy the checks below.
        calls.calls.clear();
        auto c = makeControl();
        c->setUser(QString::fromLatin1(r.user));
        EXPECT_EQ(c->hostSettings().sUserLogin, QStringLiteral("meier"));
        EXPECT_EQ(c->mayLock(), r.lock);
        EXPECT_EQ(c->mayUnlock(), r.unlock);
        EXPECT_EQ(c->hostSettings().sUserName, QString::fromLatin1(r.name));
        // The button is shown to users without rights too; whether it is enabled follows the right
        // to lock alone.
        EXPECT_TRUE(calls.calls.contains(QStringLiteral("ToolVisible(SECURITY,true)")));
        EXPECT_TRUE(calls.calls.contains(QStringLiteral("ToolEnable(SECURITY,") + model::testenv::b(r.lock) + u')'));
    }
}

TEST_F(ReportLifecycle, BehaviourFlagsAndTheirMembers)
{
    auto c = makeControl();
    c->SetFlag_Event(QString(), 15);
    EXPECT_FALSE(c->behaviourFlag(15));  // an empty complaint definition changes nothing
    // Reaches the same flag 15 through its own member, this time with a definition that is not
    // empty.
    c->RUF_event(QStringLiteral("def"));
    EXPECT_TRUE(c->behaviourFlag(15));
    c->SetFlag_Event(QStringLiteral("Lotus"), 17);
    EXPECT_FALSE(c->behaviourFlag(17));
    // A client of "0" is stored in the session, but the mask must not be told of it.
    c->SetFlag_Event(QStringLiteral("0"), 22);
    EXPECT_EQ(model::session().Mandant, QStringLiteral("0"));
    EXPECT_TRUE(calls.calls.filter(QStringLiteral("SetMandant=")).isEmpty());
    // Two calls with mode 34: the second signature text takes the place of the first at index 0
    // and is not added behind it.
    c->SetFlag_Event(QStringLiteral("a^b.png^"), 34);
    c->SetFlag_Event(QStringLiteral("c^d.png^"), 34);
    EXPECT_EQ(model::session().Unterschriften[0], QStringLiteral("c^d.png^"));
    // These modes set their flag even with an empty text. Modes 15, 17, 22 and 34 are missing here
    // because their text matters and they are handled above.
    for (int mode : {1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 18, 19, 20, 21, 24, 25, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39}) {
        c->SetFlag_Event(QString(), int16_t(mode));
        EXPECT_TRUE(c->behaviourFlag(mode)) << mode;
    }
    // The members set the same flags as their modes.
    auto other = makeControl();
    // Called on a fresh control, because the loop has already set 7, 13 and 14 on the first one.
    other->Etiketten_Event();
    other->OLE_Event();
    other->AutoIdFlag_Event();
    EXPECT_TRUE(other->behaviourFlag(13));
    EXPECT_TRUE(other->behaviourFlag(14));
    EXPECT_TRUE(other->behaviourFlag(7));
}

TEST_F(ReportLifecycle, TheLastControlToEndEmptiesTheSharedLists)
{
    auto first = makeControl();
    auto second = makeControl();
    // An entry in the list shared by both controls; it shows when the list is emptied.
    foundation::lib<foundation::FieldRights>().FeldRechte.append(foundation::clsRechte());
    first->UserControl_Terminate();
    EXPECT_EQ(foundation::lib<foundation::FieldRights>().FeldRechte.size(), 1);
    // The count of live controls must fall once per control and not once per call: from 2 to 1 by
    // the first call, and still 1 after this one. A second decrement would empty the lists while
    // the second control is in use.
    first->UserControl_Terminate();  // the runtime's second run does no harm
    EXPECT_EQ(controlState().liveControls, 1);
    second->UserControl_Terminate();
    EXPECT_TRUE(foundation::lib<foundation::FieldRights>().FeldRechte.isEmpty());
}

TEST_F(ReportLifecycle, EachControlKeepsItsOwnMeasuringProtocolTypes)
{
    auto first = makeControl();
    first->AddMessProtokoll(QStringLiteral("NAME=Zeiss"));
    // This line marks the definitions as complete, which Komplett() reports for the first control
    // further down.
    first->AddMessProtokoll(QStringLiteral("<ENDE>"));
    // A control created later starts with only the default type and does
    // not empty the list of the first.
    auto second = makeControl();
    EXPECT_EQ(second->messProtokolle().Typen().size(), 1);
    EXPECT_FALSE(second->messProtokolle().Komplett());
    second->AddMessProtokoll(QStringLiteral("NAME=Mitutoyo"));
    // The default type has index 0, so one NAME= line makes two entries and the named type is
    // found at index 1.
    ASSERT_EQ(first->messProtokolle().Typen().size(), 2);
    EXPECT_EQ(first->messProtokolle().Typ(1)->m_sName, QStringLiteral("Zeiss"));
    EXPECT_TRUE(first->messProtokolle().Komplett());
    ASSERT_EQ(second->messProtokolle().Typen().size(), 2);
    EXPECT_EQ(second->messProtokolle().Typ(1)->m_sName, QStringLiteral("Mitutoyo"));
    first->UserControl_Terminate();
    // Ending the first control must not touch the second one's list. Anzahl() is one less than the
    // size of Typen(), which includes the default type.
    EXPECT_EQ(second->messProtokolle().Anzahl(), 1);
    second->UserControl_Terminate();
}

TEST_F(ReportLifecycle, MeasuringProtocolDefinitions)
{
    auto c = makeControl();
    // A NAME= line opens a type, and the lines after it fill that type; TYP= before the first
    // NAME= goes to the default one. MAP= splits at the caret into source and destination, and a
    // MAP= without a caret adds nothing.
    for (const char* line : {"TYP=*.pre", "NAME=Zeiss", "TYP=*.clp", "SEARCH=pos", "MODE=1", "MAP=Nominal^sollwert", "MAP=Actual^",
                             "MAP=nocaret", "SEARCH=xTYP=y", "END", "<ENDE> "})
        c->AddMessProtokoll(QString::fromLatin1(line));
    const auto& types = c->messProtokolle().Typen();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0]->m_sTyp, QStringLiteral("*.pre"));  // before the first NAME=
    const auto& zeiss = *types[1];
    EXPECT_EQ(zeiss.m_sName, QStringLiteral("Zeiss"));
    // TYP= is looked for anywhere in the line, and then the first four characters are cut off.
    // "SEARCH=xTYP=y" thus loses "SEAR" and leaves "CH=xTYP=y", which replaces "*.clp", while the
    // search columns keep "pos".
    EXPECT_EQ(zeiss.m_sTyp, QStringLiteral("CH=xTYP=y"));  // TYP= is tested before SEARCH=
    EXPECT_EQ(zeiss.m_sSearchCols, QStringLiteral("pos"));
    EXPECT_EQ(zeiss.m_sWriteMode, QStringLiteral("1"));
    // Two of the three MAP= lines count. The entries are numbered from 0, so index 1 is the one
    // for Actual with its empty destination.
    ASSERT_EQ(zeiss.UboundMessProtData(), 2);
    EXPECT_EQ(zeiss.GetMessProtData(1)->m_strSourceCol, QStringLiteral("Actual"));
    EXPECT_TRUE(zeiss.GetMessProtData(1)->m_strDestinationCol.isEmpty());
    // "<ENDE> " with a blank does not close the definitions; "<ENDE>" does.
    c->AddMessProtokoll(QStringLiteral("<ENDE>"));
    c->AddMessProtokoll(QStringLiteral("NAME=After"));
    // NAME= still adds a type after the closing line: the default, Zeiss and After make 3. types
    // is a reference and so sees the growth.
    EXPECT_EQ(types.size(), 3);
}

TEST_F(ReportLifecycle, DoPruefInBuyerModeStartsOnPageTwo)
{
    auto c = makeControl();
    desktopStart(*c);
    // The working mode is given before DoWork and loading, so that it is in force when DoPruef
    // picks the page.
    c->setArbeitsModus(QStringLiteral("1"));
    c->DoWork();
    ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_deckblatt.bfr"))));
    calls.calls.clear();
    c->DoPruef();
    // Looks at the end of the recorded calls, from the point where moving the focus is held back.
    // The order is part of the check: the page is turned and the field chosen before the change
    // mark is cleared and focus handling is released.
    const QStringList tail = calls.calls.mid(calls.calls.indexOf(QStringLiteral("DoNotFeldFocus=true")));
    EXPECT_EQ(tail, (QStringList{QStringLiteral("DoNotFeldFocus=true"), QStringLiteral("SetFeld(zrp_verw,Buyer)"), QStringLiteral("TabClick=2"),
                                 QStringLiteral("SetFeldFocus=a_b_nr"), QStringLiteral("setChangeMode(false)"),
                                 QStringLiteral("DoNotFeldFocus=false")}));
}

TEST_F(ReportLifecycle, DoPruefHandsTheComparisonThresholdToTheMask)
{
    auto c = makeControl();
    desktopStart(*c);
    // The settings travel as one text joined by carets. Index 31 is its 32nd item, and the empty
    // ones around it only keep the position.
    QStringList items(33);
    items[31] = QStringLiteral("0.75");
    c->AddInst(items.join(u'^'));
    c->SetFlag_Event(QString(), 18);
    c->DoWork();
    ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_deckblatt.bfr"))));
    c->DoPruef();
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("MessWert_AutoVergleich=0.75")));
}

TEST_F(ReportLifecycle, WithoutADataFolderLogsAndWorkFilesGoToTheUserOnlyFolder)
{
    // The data folder cannot be made: a file stands where its parent should be.
    writeBytes(path(QStringLiteral("blocker")), "x");
    // Has to be set before makeControl(), since the control tries to create its data folder while
    // it is being made.
    platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                 path(QStringLiteral("blocker/data/")));
    // Declared outside the block so that the control outlives the prompter, which is needed only
    // while the control is created.
    std::shared_ptr<ZarpMess> c;
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Path/File access error"));
        c = makeControl();
    }
    const auto& mm = foundation::lib<foundation::LibraryPaths>();
    EXPECT_TRUE(mm.DatenPfad.isEmpty());
    EXPECT_EQ(mm.LogPfad, platform::Installation::userDir() + u'/');
    // The fallback must be the user's own folder and not the temporary folder itself.
    EXPECT_NE(QDir::cleanPath(mm.LogPfad), QDir::cleanPath(QDir::tempPath()));
    // Masks out the read and write bits of group and others; an empty result means that neither
    // can read or write there.
    EXPECT_EQ(QFileInfo(mm.LogPfad).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}
