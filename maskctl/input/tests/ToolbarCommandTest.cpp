// The toolbar's modes and buttons, the command keys and the Ctrl shortcuts.
#include "InputTestFixture.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

using namespace zarp;
using namespace zarp::mask;
using namespace zarp::mask::testing;
using com::Args;
using com::MemberKind;
using platform::Prompter;
using vb::Variant;

namespace {

// The class adds nothing of its own: the mask, the recorded events and the helpers come from
// InputFixture, and the name only groups the tests below.
class ToolbarTest : public InputFixture {};

/// Records programs asked to start instead of starting them.
class RecordingStarter : public ProcessStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // One start becomes one string, with bars showing where each argument begins and ends.
        // Empty arguments keep their bar, so five arguments of which only the first is filled read
        // "program|value||||".
        started << (QStringList{program} + arguments).join(u'|');
        // Reporting success lets the caller go on as if the program were running.
        return true;
    }
    QStringList started;
};

}  // namespace

// --- modes -------------------------------------------------------------------------

TEST_F(ToolbarTest, EachModeShowsItsButtonSet)
{
    // Rows: position, then one column per mode 0 2 3 4 5 6 7 8 11 ("x" shown);
    // the desktop's set 8 has the MUX key (18) for a gauge interface.
    const char* matrix[] = {
        " 2 x.xx...xx", " 3 x.xx....x", " 4 x.xx....x", " 5 x.xx....x", " 6 x.xxxx..x", " 8 x.xx...xx",
        " 9 ..xx...x.", "10 x.xx....x", "11 ..xx.....", "12 x........x", "13 x........x", "14 x........x",
        "15 x........x", "16 ...x.....", "18 ...x...x.", "20 ..xx.....", "21 x.xx....x", "22 ..xx.....",
        "23 x.xxxx.xx", "24 xx.x...x.", "25 xxxxxxxxx", "26 x.x.....x", "28 x........x",
    };
    // The order must match the mark columns of the matrix, because the index m, not the mode
    // number, picks the column. Mode 5 has index 4, where only rows 6, 23 and 25 have an x, so "6
    // 23 25" is expected.
    const int modes[] = {0, 2, 3, 4, 5, 6, 7, 8, 11};
    for (size_t m = 0; m < std::size(modes); ++m) {
        SCOPED_TRACE(modes[m]);
        QStringList expected;
        for (const char* row : matrix) {
            const QString r = QString::fromLatin1(row);
            // "12 x........x" rows list modes 0 and 11 only.
            const QString marks = r.mid(3);
            // Rows with ten marks are told apart by their length. Mode 11 has index 8, which in
            // such a row is still a dot, so its mark is read from place 9 and mode 0's from place
            // 0; the modes between count as hidden.
            const bool shown = marks.size() == 10 ? (modes[m] == 0 || modes[m] == 11) && marks.at(modes[m] == 0 ? 0 : 9) == u'x'
                                                  : marks.at(qsizetype(m)) == u'x';
            if (shown)
                expected << r.left(2).trimmed();
        }
        // All modes run on the same toolbar without a reset, so a mode must also hide what the
        // mode before it had shown. The value goes in as a 16-bit Variant through the named
        // property, the way a host sets it.
        call("Toolmode", MemberKind::PropertyLet, {Variant(int16_t(modes[m]))});
        EXPECT_EQ(visibleButtons().toStdString(), expected.join(u' ').toStdString());
    }
}

TEST_F(ToolbarTest, ModeFlagsKeysAndEntries)
{
    // Mode 2 shows only buttons 24 and 25 and gives them keys of their own, which the lookups by
    // key below depend on.
    input().setToolmode(2);
    EXPECT_EQ(button(24).key, QStringLiteral("MSKOK"));
    EXPECT_EQ(button(25).key, QStringLiteral("MSKNIO"));
    // ToolVisible compares exactly: the old keys are gone, the new ones reach the buttons.
    input().setToolVisible(QStringLiteral("SAVE"), false);
    // In mode 2 the key SAVE belongs to no button at position 24, so hiding SAVE must not touch
    // it.
    EXPECT_TRUE(button(24).visible);
    input().setToolVisible(QStringLiteral("MSKOK"), false);
    EXPECT_FALSE(button(24).visible);
    EXPECT_FALSE(input().state().m_bBerichtModus);

    input().setToolmode(5);
    EXPECT_TRUE(input().state().m_bBerichtModus);
    EXPECT_EQ(input().state().m_sMsgTitel, QStringLiteral("ZARP"));
    // This is a reference, not a copy: the checks after mode 6 read the same entries again and see
    // their new state. It holds only while a mode change leaves the button and its entry list in
    // place.
    const auto& edit = button(6).entries;
    ASSERT_EQ(edit.size(), 4u);
    EXPECT_TRUE(edit[0].enabled);
    // One check covers three entries: it fails as soon as a single one of them is enabled. Only
    // the first entry stays usable in mode 5.
    EXPECT_FALSE(edit[1].enabled || edit[2].enabled || edit[3].enabled);

    input().setToolmode(6);
    EXPECT_TRUE(input().state().m_bNoSaveQuestion);
    // Mode 6 goes further than mode 5 and hides the last three entries instead of just disabling
    // them.
    EXPECT_FALSE(edit[1].visible || edit[2].visible || edit[3].visible);

    input().setToolmode(11);
    EXPECT_TRUE(input().fields().m_bReadOnly);
}

TEST_F(ToolbarTest, ModesWithoutASetAndModeOneLeaveTheButtons)
{
    input().setToolmode(4);
    const QString set4 = visibleButtons();
    // Mode 9 has no button set. The number is stored all the same, so the state says 9 while the
    // buttons of mode 4 stay on show, and going back to normal finds no set to apply either.
    input().setToolmode(9);
    EXPECT_EQ(input().state().m_nToolMode, 9);
    EXPECT_EQ(visibleButtons(), set4);
    input().DoToolNormal(true);
    EXPECT_EQ(visibleButtons(), set4);

    // Mode 1 hides two things, but mode 0 brings back only the enter command. The toolbar waits
    // for an explicit setToolbar(true), so leaving mode 1 is not enough to see it again.
    input().setToolmode(1);
    EXPECT_FALSE(input().state().m_bToolbarVisible);
    EXPECT_FALSE(input().state().m_bCmdEnterVisible);
    input().setToolmode(0);
    EXPECT_FALSE(input().state().m_bToolbarVisible) << "stays hidden until Toolbar True";
    EXPECT_TRUE(input().state().m_bCmdEnterVisible);
    input().setToolbar(true);
    EXPECT_TRUE(input().state().m_bToolbarVisible);
}

TEST_F(ToolbarTest, BatchButtonFromTheStartList)
{
    struct Case {
        const char* list;
        bool shown;
        ToolStyle style;
        QStringList keys;  // normal: the button's key; drop-down: the entries' keys
    };
    // A single program gets number 0 and a plain button; a semicolon makes a drop-down numbered
    // from 1. "a.sh;" therefore still gives two entries, the second with an empty program after
    // its "$". The part from "$" on is no program, so "$_" alone shows no button, just like an
    // empty list.
    const Case cases[] = {
        {"run.sh", true, ToolStyle::Normal, {"BATCH_0$run.sh"}},
        {"a.sh;b.sh$_", true, ToolStyle::DropDown, {"BATCH_1$a.sh", "BATCH_2$b.sh"}},
        {"a.sh;", true, ToolStyle::DropDown, {"BATCH_1$a.sh", "BATCH_2$"}},
        {"", false, ToolStyle::Normal, {}},
        {"$_", false, ToolStyle::Normal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The fixture is built anew for each row, because a drop-down once built is kept and would
        // carry its entries into the next row. References to buttons must be fetched after this
        // point.
        TearDown();
        SetUp();
        input().SetStartBatchFile(QString::fromLatin1(c.list));
        input().setToolmode(4);
        const ToolButton& b = button(35);
        EXPECT_EQ(b.visible, c.shown);
        // Button 26 is not in the set of mode 4 by itself; it comes and goes with the batch
        // button.
        EXPECT_EQ(button(26).visible, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(b.style, c.style);
        // The texts checked in both branches are fixed. A new row that shows the button needs
        // run.sh as its single program, or a.sh as the first one of its list.
        if (c.style == ToolStyle::Normal) {
            EXPECT_EQ(b.key, c.keys.value(0));
            EXPECT_EQ(b.toolTip, QStringLiteral("run.sh Run"));
        } else {
            QStringList keys;
            for (const ToolEntry& e : b.entries)
                keys << e.key;
            EXPECT_EQ(keys, c.keys);
            EXPECT_EQ(b.entries[0].text, QStringLiteral("1) a.sh Run"));
            EXPECT_EQ(b.entries[0].tag, QStringLiteral("a.sh"));
        }
    }
    // A second list leaves a built drop-down as it is.
    input().SetStartBatchFile(QStringLiteral("x.sh;y.sh;z.sh"));
    // The mode is what builds the button from the list, so it is set after each new list. The
    // three entries of the first list must outlast the single program of the second.
    input().setToolmode(4);
    input().SetStartBatchFile(QStringLiteral("other.sh"));
    input().setToolmode(4);
    EXPECT_EQ(button(35).entries.size(), 3u);
    // The last row of the table left a list that names "_" as replacement. The lists set since
    // then name none, so none may remain.
    EXPECT_EQ(input().state().m_sBlankErsatz, QString());
}

TEST_F(ToolbarTest, SearchButtonsAndBackRestoreModeFour)
{
    // This value and the start list are set before the mode, so that the mode takes them in: "0"
    // shows button 36, and "1" hides it once the mode is set again below.
    maskLib().g_sMandantNull = QStringLiteral("0");
    input().SetStartBatchFile(QStringLiteral("run.sh"));
    input().setToolmode(4);
    const QString set4 = visibleButtons();
    EXPECT_TRUE(set4.endsWith(QLatin1String("26 35 36")));
    input().DoToolNormal(false);
    // The search buttons replace the whole set but leave the mode number at 4. That number is what
    // allows DoToolNormal(true) to bring back the same set, including the batch buttons 26 and 35.
    EXPECT_EQ(visibleButtons(), QStringLiteral("27 28 29 30"));
    EXPECT_EQ(input().state().m_nToolMode, 4);
    input().DoToolNormal(true);
    EXPECT_EQ(visibleButtons(), set4);

    maskLib().g_sMandantNull = QStringLiteral("1");
    input().setToolmode(4);
    EXPECT_FALSE(button(36).visible);
}

TEST_F(ToolbarTest, AccessGroupFieldLinkAndSaveGrid)
{
    EXPECT_TRUE(button(14).pressed);
    input().setZugriffMode(1);
    EXPECT_TRUE(button(15).pressed);
    EXPECT_FALSE(button(14).pressed);
    // Access mode 0 does not go back to button 14: the button pressed last stays pressed.
    input().setZugriffMode(0);
    EXPECT_TRUE(button(15).pressed);

    input().setToolmode(4);
    const QString tip = button(5).toolTip;
    // Each call flips the state. The tool tip names what the next click will do, not the present
    // state, and button 24 is locked for as long as the field link is off.
    input().DoNoFeld();
    EXPECT_TRUE(button(5).pressed);
    EXPECT_EQ(button(5).toolTip, QStringLiteral("Activate field link (Ctrl+B)"));
    EXPECT_FALSE(button(24).enabled);
    input().DoNoFeld();
    EXPECT_FALSE(button(5).pressed);
    EXPECT_EQ(button(5).toolTip, QStringLiteral("Drops the field link (Ctrl+B)"));
    EXPECT_TRUE(button(24).enabled);
    EXPECT_FALSE(input().state().m_bNoFeld);
    Q_UNUSED(tip);

    input().setToolmode(3);
    EXPECT_FALSE(button(13).visible);
    // Mode 3 alone leaves button 13 hidden; naming a grid to save shows it without setting the
    // mode again.
    call("SaveGridNr", MemberKind::PropertyLet, {Variant(int16_t(2))});
    EXPECT_TRUE(button(13).visible);
}

TEST_F(ToolbarTest, ClicksPassTheKeysOfButtonsAndEntries)
{
    input().setToolmode(4);
    input().Toolbar2_ButtonClick(23);  // Print
    input().Toolbar2_ButtonClick(16);  // ASSISTENT
    input().Toolbar2_ButtonClick(1);   // Kill: hidden, no click
    // The prompter has to exist before the menu click, since the question is asked during that
    // call.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::No, QStringLiteral("Clear screen contents"));
    // Entries count from 1 here, like the buttons, so this is the entry at index 0 of the button's
    // list.
    input().Toolbar2_ButtonMenuClick(6, 1);  // entry Kill
    // The pattern keeps the events that do not begin with SendData. Comparing the whole rest
    // proves that the hidden button and the question answered No raised nothing.
    events = events.filter(QRegularExpression(QStringLiteral("^(?!SendData)")));
    EXPECT_EQ(events, (QStringList{QStringLiteral("PrintData"), QStringLiteral("Assistent")}));
}

// --- command keys ------------------------------------------------------------------

TEST_F(ToolbarTest, KeysRaiseTheirEventsAfterTheAnswers)
{
    define("l_sach_nr", HxModes::Text);
    struct Case {
        const char* key;
        std::vector<Prompter::Answer> answers;
        QStringList expected;  // events other than the data hand-over
    };
    const QStringList none;
    // Upper and lower case of these keys do not matter, as "rud" and "Quit" show. Where a key
    // raises several events their order counts: Kill gives 300, 3 and then 30. The rows share one
    // fixture, so what a key changes in the mask is still there for the rows below it.
    const Case cases[] = {
        {"Mandant", {}, {"MandantenUmbuchen"}},
        {"IQS", {}, {"IqsImportExport"}},
        {"rud", {}, {"SetRud"}},
        {"QDE", {}, {"SetQde"}},
        {"PROPERTY", {}, {"VarCommand 31"}},
        {"ERA", {}, {"VarCommand 1"}},
        {"Print", {}, {"PrintData"}},
        {"REWIND", {}, {"VarCommand 30", "VarCommand 200"}},
        {"RIGHT", {}, {"VarCommand 201"}},
        {"SEAOK", {}, {"VarCommand 202"}},
        {"MSKOK", {}, {"ende"}},
        {"MSKNIO", {}, {"ende"}},
        {"ASSISTENT", {}, {"Assistent"}},
        {"SAVE", {Prompter::No}, {}},
        {"SAVE", {Prompter::Yes}, {"VarCommand 2"}},
        {"Quit", {Prompter::No}, {}},
        {"Quit", {Prompter::Yes}, {"ende"}},
        {"Lese", {Prompter::No}, {}},
        {"Kill", {Prompter::Yes}, {"VarCommand 300", "VarCommand 3", "VarCommand 30"}},
        {"OLE", {}, {}},
        {"_MSKOK", {}, {}},
        {"", {}, {}},
        {"RUF", {}, {}},
        {"batch", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        events.clear();
        // A new prompter for each row keeps an answer that was not used from reaching the next
        // key.
        zarp::testing::TestPrompter prompter;
        for (Prompter::Answer a : c.answers)
            prompter.answerMessage(a);
        RecordingStarter starter;
        input().setProcessStarter(&starter);
        input().Kommando(QString::fromLatin1(c.key));
        // The starter lives only inside this loop pass, so the pointer is taken back before the
        // object goes away.
        input().setProcessStarter(nullptr);
        QStringList seen;
        // Data hand-overs and OLEClear are left out because they accompany commands without being
        // the answer to the key; the others are compared in full and in order.
        for (const QString& e : events)
            if (!e.startsWith(QLatin1String("SendData")) && !e.startsWith(QLatin1String("OLEClear")))
                seen << e;
        EXPECT_EQ(seen, c.expected);
        // No key of the table may start a program, not even "batch", which names neither a number
        // nor a program.
        EXPECT_TRUE(starter.started.isEmpty());
    }
}

TEST_F(ToolbarTest, SaveQuestionsAndMandatoryFields)
{
    // A changed report number asks its own question first.
    input().fields().m_bBerichtOpen = true;
    input().fields().m_blbnrAendern = true;
    // With this flag set, the save must also set m_bRUFSave. The flag stays set for the second
    // save below, which relies on it.
    input().fields().m_bRUFAnlegen = true;
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("has been changed.\r\n"));
        input().Kommando(QStringLiteral("SAVE"));
    }
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 2")));
    EXPECT_TRUE(input().fields().m_bRUFSave);
    // Complaint creation alone saves without asking.
    events.clear();
    input().fields().m_bBerichtOpen = false;
    // No answer is prepared here: with the report closed and only m_bRUFAnlegen left, the save
    // goes straight to its command.
    input().Kommando(QStringLiteral("SAVE"));
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 2")));

    // Quit of a changed mask: save Yes, but a mandatory field is empty.
    EinPosi& p = define("pflicht", HxModes::Text);
    p.Pflicht = true;
    // The mandatory mark is set on the definition and on the field looked up by name, so the save
    // finds it whichever of the two it reads.
    fieldNamed("pflicht").Pflicht = true;
    events.clear();
    input().fields().m_bChange = true;
    {
        zarp::testing::TestPrompter prompter;
        // The answers follow the order of the questions: cancel, then save, then a message that
        // can only be confirmed. The empty mandatory field stops the save and with it the quit, so
        // "ende" must not appear.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"))
            .answerMessage(Prompter::Yes, QStringLiteral("Save changes?"))
            .answerMessage(Prompter::Ok);
        input().Kommando(QStringLiteral("QUIT"));
    }
    EXPECT_FALSE(events.contains(QStringLiteral("ende")));
    // A locked report only asks whether to cancel.
    input().setGesperrt(true);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        // The mask still counts as changed, yet the lock drops the save question and the check of
        // mandatory fields, so a single Yes is enough to leave.
        input().Kommando(QStringLiteral("QUIT"));
    }
    EXPECT_EQ(events.last(), QStringLiteral("ende"));
    // With winstart set, the same key and answer end with another event, "zarpwinappquit" in place
    // of "ende".
    input().fields().winstart = true;
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        input().Kommando(QStringLiteral("QUIT"));
    }
    EXPECT_EQ(events.last(), QStringLiteral("zarpwinappquit"));
}

TEST_F(ToolbarTest, CopyOfAnInvalidSourceHandsOverTwice)
{
    define("ungueltig", HxModes::Text);
    define("gr_nachbem", HxModes::Text);
    input().fields().m_bSourceUngueltig = true;
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Generate a new report"));
    input().Kommando(QStringLiteral("COPY"));
    QStringList seen;
    for (const QString& e : events)
        if (e.startsWith(QLatin1String("SendData")) || e.startsWith(QLatin1String("VarCommand")))
            seen << e;
    // Each value is followed by "^", in the order the fields were defined. "ja^^" is therefore
    // "ja" in ungueltig and an empty gr_nachbem, and "^ja^" the reverse. The first hand-over must
    // be saved with command 2 before the second one replaces it, so the order is compared as well.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SendData ja^^"), QStringLiteral("VarCommand 2"), QStringLiteral("SendData ^ja^"),
                                 QStringLiteral("VarCommand 33")}));
    EXPECT_TRUE(input().fields().m_bSourceUngueltig);
}

TEST_F(ToolbarTest, KillAndTeilkillOnAReadOnlyMask)
{
    input().fields().m_bReadOnly = true;
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes);
        input().Kommando(QStringLiteral("KILL"));
    }
    // Confirming KILL ends the read-only state and puts the mask into mode 4, whatever mode it had
    // before.
    EXPECT_FALSE(input().fields().m_bReadOnly);
    EXPECT_EQ(input().state().m_nToolMode, 4);
    // TEILKILL asks on a read-only and on a locked mask too; No changes
    // nothing, Yes ends read-only and empties the page.
    const struct {
        const char* key;
        bool readOnly, locked;
        Prompter::Answer answer;
    } cases[] = {
        {"Teilkill", true, false, Prompter::No},
        {"TEILKILL", true, false, Prompter::Yes},
        {"TEILKILL", false, true, Prompter::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        input().fields().m_bReadOnly = c.readOnly;
        input().setGesperrt(c.locked);
        // Starting from mode 1 makes a change to mode 4 visible. The log is cleared only
        // afterwards, so entries from this preparation do not count.
        input().setToolmode(1);
        mask.log.clear();
        {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(c.answer);
            input().Kommando(QString::fromLatin1(c.key));
        }
        const bool cleared = c.answer == Prompter::Yes;
        // The log entry serves as the sign that the page was emptied, which happens only after
        // Yes.
        EXPECT_EQ(mask.log.contains(QStringLiteral("hideCellEditor")), cleared);
        EXPECT_EQ(input().fields().m_bReadOnly, c.readOnly && !cleared);
        // Only leaving read-only changes the mode. The three rows give 1 (answered No), 4
        // (read-only and Yes) and 1 (only locked, although the page is emptied).
        EXPECT_EQ(input().state().m_nToolMode, c.readOnly && cleared ? 4 : 1);
    }
    input().setGesperrt(false);
}

TEST_F(ToolbarTest, MerkSavAndLetzteFollowTheirGrid)
{
    input().setSaveGridNr(2);
    mask.aktGrid = 1;
    input().Kommando(QStringLiteral("MERKSAV"));
    // The same key with the same grid numbers raises nothing here and one event after mode 4 is
    // set, so it is the mode that opens it.
    EXPECT_TRUE(events.isEmpty());
    input().setToolmode(4);
    input().Kommando(QStringLiteral("MERKSAV"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QLatin1String("SaveMerk")));

    // LETZTE after a grid click with nothing remembered does nothing.
    mask.gridAt(1).rows = {{QStringLiteral("a")}};
    input().setGridClicked(true);
    input().Kommando(QStringLiteral("LETZTE"));
    // Joining the log makes this a search inside every entry, so a cell write with any grid,
    // position or text would be found. The check further down needs one entry to match as a whole.
    EXPECT_FALSE(mask.log.join(u';').contains(QLatin1String("setCellText")));
    mask.undo = {QStringLiteral("old"), 1, 1};
    input().Kommando(QStringLiteral("LETZTE"));
    EXPECT_TRUE(mask.log.contains(QStringLiteral("setCellText 1 1 1 old")));
    // Restoring uses up the remembered text: its row goes from 1 back to 0.
    EXPECT_EQ(mask.undo.row, 0);
}

TEST_F(ToolbarTest, CtrlATogglesTheSecurityButtonThenRunsItsKey)
{
    // The key toggles the button whether or not it is shown or enabled; the
    // SECURITY key then locks (35) or unlocks (34) by the state just given,
    // except on a button with lock areas, which only changes its look.
    const struct {
        const char* name;
        int16_t mode;  ///< 4 shows the button, 0 hides it
        bool enabled;
        bool lockAreas;
        bool pressedBefore;  ///< afterwards the other; picture 23 when pressed, else 24
        const char* event;
    } cases[] = {
        {"shown and released", 4, true, false, false, "VarCommand 35"},
        {"shown and pressed", 4, true, false, true, "VarCommand 34"},
        {"disabled", 4, false, false, false, "VarCommand 35"},
        {"hidden", 0, true, false, true, "VarCommand 34"},
        {"with lock areas", 4, true, true, false, nullptr},
    };
    // A click on the pressed button releases it and unlocks the same way.
    input().setToolmode(4);
    // Pressing the button through this property raises no event, which is why the list below holds
    // only the event of the click.
    input().setSetToolbarSperr(true);
    input().Toolbar2_ButtonClick(20);
    EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand 34")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input().setToolmode(c.mode);
        input().setToolEnable(QStringLiteral("SECURITY"), c.enabled);
        // The loop does not take the area away again, so the row that adds it comes last.
        if (c.lockAreas)
            input().AddSecurityToolBar(QStringLiteral("Area"), QStringLiteral("1"));
        // The pressed state is set after the mode and the enabling, so neither of them can alter
        // the starting point of the row.
        input().setSetToolbarSperr(c.pressedBefore);
        events.clear();
        // 65 is the code of the letter A; the result true says that the key was handled.
        EXPECT_TRUE(input().CtrlKeyCommand(65));
        EXPECT_EQ(button(20).pressed, !c.pressedBefore);
        EXPECT_EQ(button(20).image, c.pressedBefore ? 24 : 23);
        EXPECT_EQ(events, c.event ? QStringList{QString::fromLatin1(c.event)} : QStringList{});
    }
}

TEST_F(ToolbarTest, CtrlShortcutsRunTheirCommandWithoutTheirButton)
{
    // Mode 7 shows QUIT alone; NoFeld mode disables SAVE too.
    const struct {
        char key;
        const char* question;  ///< asked and answered No; null: none
        const char* event;     ///< raised; null: none
    } cases[] = {
        {'B', nullptr, nullptr},
        {'D', nullptr, "doculinking"},
        {'H', nullptr, "VarCommand 31"},
        {'I', nullptr, "Assistent"},
        {'K', "Clear screen contents", nullptr},
        {'L', nullptr, "VarCommand 1"},
        {'N', "Generate a new report", nullptr},
        {'P', nullptr, "PrintData"},
        {'Q', "Cancel processing?", nullptr},
        {'R', "complaint", nullptr},
        {'S', "Save changes?", nullptr},
        {'T', "Delete the part report?", nullptr},
        {'W', "Replace screen contents", nullptr},
    };
    input().setToolmode(7);
    input().fields().m_bRUF = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        events.clear();
        zarp::testing::TestPrompter prompter;
        if (c.question)
            prompter.answerMessage(Prompter::No, QString::fromLatin1(c.question));
        // The state is remembered per row because B flips it. B is the first row, so the rows
        // after it run with the field link off, which is how S meets a disabled button.
        const bool noFeld = input().state().m_bNoFeld;
        EXPECT_TRUE(input().CtrlKeyCommand(int16_t(c.key)));
        // Counting the questions also catches one that was not expected, not only one that is
        // missing.
        EXPECT_EQ(prompter.seen().size(), c.question ? 1 : 0);
        if (c.event) {
            EXPECT_TRUE(events.contains(QString::fromLatin1(c.event))) << events.join(u'|').toStdString();
        } else {
            // A question answered No, or a key that only changes state, must leave no event at
            // all, not even a data hand-over.
            EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
        }
        EXPECT_EQ(input().state().m_bNoFeld, c.key == 'B' ? !noFeld : noFeld);
    }
    // MERKE writes the mask into its file.
    QFile::remove(input().GetMerkeDatei());
    EXPECT_TRUE(input().CtrlKeyCommand('M'));
    EXPECT_TRUE(QFile::exists(input().GetMerkeDatei()));
    // A letter without a command gives false, which leaves the key to the caller.
    EXPECT_FALSE(input().CtrlKeyCommand('Z'));
}

TEST_F(ToolbarTest, SaveAndQuitShortcutsReachAHostThatHidesTheToolbar)
{
    input().setToolbar(false);
    EXPECT_TRUE(input().CtrlKeyCommand('S'));
    EXPECT_TRUE(input().CtrlKeyCommand('Q'));
    // Without the toolbar the mask neither asks nor saves by itself: it passes 51 for save and 50
    // for quit on to the host.
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand 51"), QStringLiteral("VarCommand 50")}));
    // The start mask runs QUIT with its question even without a toolbar.
    events.clear();
    input().fields().winstart = true;
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::No, QStringLiteral("Cancel processing?"));
    input().DoQuit();
    EXPECT_TRUE(events.isEmpty());
    // "teilell" in any case and rights without a writable field: no save.
    input().setToolbar(true);
    input().fields().m_sBerichtstyp = QStringLiteral("TeilELL");
    input().DoSave();
    // The type is cleared so that the second save is held back by the rights alone. The mask has
    // no field at all here, hence none that may be written. The check at the end covers both
    // saves.
    input().fields().m_sBerichtstyp.clear();
    input().fields().m_bRightsFlag = true;
    input().DoSave();
    EXPECT_TRUE(events.isEmpty());
}

// --- BATCH --------------------------------------------------------------------------

TEST_F(ToolbarTest, BatchStartsTheListedProgramWithEachValueAsOneArgument)
{
    const QString recorder = QStringLiteral(ARGV_RECORDER);
    const QString out = path(QStringLiteral("argv.txt"));
    // The variable must be set before the start, because the recorder inherits it and learns from
    // it where to write its arguments.
    setEnv("ZARP_ARGV_FILE", out);
    define("l_sach_nr", HxModes::Text);
    define("l_zeichnr", HxModes::Text);
    define("l_stand", HxModes::Text);
    // Blanks, quotes, a semicolon and "$(id)" would be split or run if the values passed through a
    // shell. They must arrive letter for letter, each as one argument.
    mask.set(QStringLiteral("l_sach_nr"), QStringLiteral("A 12 \"B\""));
    mask.set(QStringLiteral("l_zeichnr"), QStringLiteral("Z;rm -rf x"));
    mask.set(QStringLiteral("l_stand"), QStringLiteral("$(id) 'q'"));
    input().setSetMandant(QStringLiteral("Client One"));
    input().setSetID(QStringLiteral("42"));

    // A key naming another program than the list's entry starts nothing.
    RecordingStarter starter;
    input().setProcessStarter(&starter);
    input().SetStartBatchFile(QStringLiteral("first.sh;") + recorder);
    // The program in the key has to agree with the list at that number. Here position 2 is named
    // with another program, 3 lies past the end, 0 is the form for a single program, and the last
    // two have no number or a wrong name.
    for (const char* key : {"BATCH_2$/bin/sh", "BATCH_3$/bin/sh", "BATCH_0$/bin/sh", "BATCH", "batch_2$x"})
        input().Kommando(QString::fromLatin1(key));
    EXPECT_TRUE(starter.started.isEmpty());
    // Without a starter of its own the input starts real programs, which the recorder needs.
    input().setProcessStarter(nullptr);

    input().Kommando(QStringLiteral("BATCH_2$") + recorder);
    QElapsedTimer t;
    t.start();
    // The program runs detached, so only its file tells that it has run. After ten seconds the
    // wait ends, and opening the file then fails the test.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Dropping empty parts removes the rest after the last line break. It would also hide an empty
    // argument, so all five values are filled.
    const QStringList argv = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(argv, (QStringList{QStringLiteral("A 12 \"B\""), QStringLiteral("Z;rm -rf x"), QStringLiteral("$(id) 'q'"),
                                 QStringLiteral("Client One"), QStringLiteral("42")}));
    EXPECT_EQ(input().state().m_sBatchDatei, recorder);
}

TEST_F(ToolbarTest, BatchReplacesBlanksWhenTheListNamesAReplacement)
{
    define("l_sach_nr", HxModes::Text);
    define("l_zeichnr", HxModes::Text);
    define("l_stand", HxModes::Text);
    mask.set(QStringLiteral("l_sach_nr"), QStringLiteral("12 34"));
    RecordingStarter starter;
    input().setProcessStarter(&starter);
    input().SetStartBatchFile(QStringLiteral("/opt/a.sh;/opt/b.sh$_"));
    input().Kommando(QStringLiteral("BATCH_2$/opt/b.sh"));
    // The key names the program without the "$_" of the list. The blank in "12 34" becomes "_",
    // and the four empty values are still passed, so each argument keeps its place.
    EXPECT_EQ(starter.started, QStringList{QStringLiteral("/opt/b.sh|12_34||||")});
}
