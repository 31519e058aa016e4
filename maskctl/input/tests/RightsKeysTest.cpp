// Field rights and lock areas, header keys without widgets, field buttons
// and yes/no boxes.
#include "InputTestFixture.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/dialogs/FakeMaskDialogs.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/Conversions.h"

#include <QDate>

using namespace zarp;
using namespace zarp::mask;
using namespace zarp::mask::testing;
using com::Args;
using com::MemberKind;
using platform::Prompter;
using vb::Variant;

namespace {

/// A header box as the fields see it: text, colour, length and focus.
class RecordingBox : public MaskControl {
public:
    QString typeName() const override { return QStringLiteral("RecordingBox"); }
    bool setText(const QString& s) override
    {
        value = s;
        return true;
    }
    std::optional<QString> text() const override { return value; }
    // Only records the number and cuts nothing off value, so a test sees the exact length the
    // input code asked for.
    bool setMaxLength(int32_t n) override
    {
        maxLength = n;
        return true;
    }
    bool setBackColor(int32_t c) override
    {
        back = c;
        return true;
    }
    // Tests also write this directly, as typing would change a box. No event follows from that, so
    // they call EingabeChange or a focus handler afterwards to let the input code read the new
    // text.
    QString value;
    // Both numbers start at -1, a value that none of the checks expects, so a call that never came
    // cannot pass for one that did.
    int32_t maxLength = -1;
    int32_t back = -1;
};

// Adds the host's side of lock areas to the fixture. The other tests here drive the handlers of
// FieldInput directly and read the results from the fake mask, the recorded events and the input
// state.
class RightsKeysTest : public InputFixture {
protected:
    /// Lock areas: the host keeps a state per area and answers as told.
    enum class HostAnswer { Grant, Refuse, Silent };
    // Connects a host that answers in one of three ways. The answer to Block travels back through
    // m_bBlock and not through the event's arguments: Grant stores the wished state and reports
    // it, Refuse reports the state it already had, and Silent leaves m_bBlock as the control set
    // it. The control is the context of both connections, so they end with it, and a test that
    // makes a new control has to call this again.
    void hostLocks(HostAnswer answer)
    {
        // Answers a query for an area's state by calling back into SetSperre while the event is
        // still being raised. The index operator adds a missing area as false, so an area the host
        // has not heard of counts as unlocked.
        QObject::connect(&control->events(), &MenueEvents::GetSperrMode, control.get(),
                         [this](int16_t& area) { input().SetSperre(hostLocked[area]); });
        QObject::connect(&control->events(), &MenueEvents::Block, control.get(), [this, answer](int16_t& area, int16_t& mode) {
            if (answer == HostAnswer::Grant) {
                // Mode 1 is the wish to lock; any other mode stores the area as open.
                hostLocked[area] = mode == 1;
                input().fields().m_bBlock = mode == 1;
            } else if (answer == HostAnswer::Refuse) {
                input().fields().m_bBlock = hostLocked[area];
            }
        });
    }
    // Lock state by area number, as the host remembers it. It belongs to the fixture and not to
    // the control, so it outlives a TearDown and SetUp made inside a test and must be cleared by
    // hand there.
    std::map<int16_t, bool> hostLocked;
};

}  // namespace

// --- rights and lock areas ---------------------------------------------------------

TEST_F(RightsKeysTest, FieldRightsStopAtTheFirstWritableUnblockedField)
{
    // define returns the stored definition itself, so flags set on the result reach the mask.
    define("a", HxModes::Text).Block = true;
    define("b", HxModes::Text);
    define("c", HxModes::Text);
    QStringList asked;
    // A host that grants every request and notes it as "field:right". As the right is never
    // refused, only the Block flags decide how far the search runs.
    QObject::connect(&control->events(), &MenueEvents::CheckRight, control.get(), [&](QString& field, QString& right) {
        asked << field + u':' + right;
        input().fields().m_bRightValue = true;
    });
    input().setToolmode(4);
    input().CheckFieldRights();
    // The blocked field a is asked for too, but its granted right is not enough, so the search
    // goes on to b. That one is granted and unblocked and ends it, which is why c is missing from
    // the list.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("a:write"), QStringLiteral("b:write")}));
    EXPECT_TRUE(input().fields().m_bSaveBar);
    EXPECT_EQ(input().state().m_nToolMode, 4);

    // Every field blocked: toolbar mode 5 although the host grants all.
    for (auto& d : mask.defs)
        d->Block = true;
    // The tool mode is still 4 from above, so the 5 expected below has to come from this call.
    input().CheckFieldRights();
    EXPECT_FALSE(input().fields().m_bSaveBar);
    EXPECT_EQ(input().state().m_nToolMode, 5);
}

// Runs one click on the area's menu entry for each pair of host answer and starting state. Granted
// clicks flip the state: open becomes locked with the "!=!" mark, locked becomes open without it.
// Refused and unanswered clicks end where they began.
TEST_F(RightsKeysTest, LockAreaFollowsTheHostsAnswer)
{
    struct Case {
        HostAnswer answer;
        bool startLocked;
        bool endLocked;
        const char* caption;
    };
    const Case cases[] = {
        {HostAnswer::Grant, false, true, "!=!Area"},
        {HostAnswer::Grant, true, false, "Area"},
        {HostAnswer::Refuse, false, false, "Area"},
        {HostAnswer::Refuse, true, true, "!=!Area"},
        {HostAnswer::Silent, false, false, "Area"},
        {HostAnswer::Silent, true, true, "!=!Area"},  // fails closed: a silent host never opens an area
    };
    for (const Case& c : cases) {
        // The trace number holds both inputs: the tens are the answer in enum order, the units the
        // starting state. 21 is thus the silent host with an area locked at the start.
        SCOPED_TRACE(int(c.answer) * 10 + int(c.startLocked));
        // Each case needs a fresh control and mask. This TearDown pairs with the SetUp that the
        // test framework ran before the body, and the SetUp of the last round pairs with the
        // framework's closing TearDown.
        TearDown();
        // Replaced between the two calls because the old control is gone by then and the new one
        // not yet attached, so no control is working on the definitions that vanish here.
        mask = FakeMaskSurface();
        SetUp();
        hostLocked.clear();
        // x and the grid share area 1 while y belongs to no area. The click has to change the
        // first two together and leave y unblocked.
        define("x", HxModes::Text).BlockBereich = QStringLiteral("1");
        define("grid", HxModes::Grid).BlockBereich = QStringLiteral("1");
        define("y", HxModes::Text);
        hostLocks(c.answer);
        input().AddSecurityToolBar(QStringLiteral("Area"), QStringLiteral("1"));
        // A new entry starts disabled, so it is switched on before the click.
        input().SetSecurityToolBar(true, 1);
        // Brings host and control to the same locked state. The host's entry is set first, so a
        // query for the area's state already finds it locked.
        if (c.startLocked) {
            hostLocked[1] = true;
            input().TeilSperrung(1);
        }
        // Drops what the preparation logged, so the "rearrange" found below comes from the click.
        mask.log.clear();
        input().Toolbar2_ButtonMenuClick(20, 1);
        EXPECT_EQ(mask.defs[0]->Block, c.endLocked);
        EXPECT_EQ(mask.defs[1]->Block, c.endLocked);
        EXPECT_FALSE(mask.defs[2]->Block);
        // Buttons and menu entries are counted from 1 in calls, but the entries vector from 0, so
        // entry 1 of the click is entries[0] here.
        EXPECT_EQ(button(20).entries[0].text, QString::fromLatin1(c.caption));
        EXPECT_TRUE(mask.log.contains(QStringLiteral("rearrange")));
    }
}

TEST_F(RightsKeysTest, SecurityEntriesAndLockedState)
{
    input().AddSecurityToolBar(QStringLiteral("One"), QStringLiteral("1"));
    // A second entry for the same area is dropped without an error, and the first caption stays,
    // as the "One" in the texts below shows.
    input().AddSecurityToolBar(QStringLiteral("One again"), QStringLiteral("1"));
    EXPECT_EQ(button(20).entries.size(), 1u);
    EXPECT_EQ(button(20).style, ToolStyle::DropDown);
    EXPECT_FALSE(button(20).entries[0].enabled);
    // With area 1 as the sole entry, number 3 would leave a gap and throws, as does a text that is
    // no number. Reading an entry that does not exist throws too, while setting one does nothing.
    EXPECT_THROW(input().AddSecurityToolBar(QStringLiteral("Three"), QStringLiteral("3")), std::exception);
    EXPECT_THROW(input().AddSecurityToolBar(QStringLiteral("X"), QStringLiteral("x")), std::exception);
    EXPECT_THROW(input().CheckSecurityToolBar(2), std::exception);
    input().SetSecurityToolBar(true, 5);  // above the entries: nothing

    input().TeilSperrung(1);
    // Locking does not look for a mark that is already there, so two calls put "!=!" in front
    // twice.
    input().TeilSperrung(1);
    EXPECT_EQ(button(20).entries[0].text, QStringLiteral("!=!!=!One"));
    // The check changes the caption as well as giving a result: it takes one mark off, turning
    // "!=!!=!One" into "!=!One". The result stays false until SetSecurityToolBar has switched the
    // entry on.
    EXPECT_FALSE(input().CheckSecurityToolBar(1));
    EXPECT_EQ(button(20).entries[0].text, QStringLiteral("!=!One"));
    input().SetSecurityToolBar(true, 1);
    EXPECT_TRUE(input().CheckSecurityToolBar(1));

    // SetToolbarSperr changes the button only, Gesperrt the edit buttons too.
    input().setToolmode(4);
    call("SetToolbarSperr", MemberKind::PropertyLet, {Variant(true)});
    EXPECT_TRUE(button(20).pressed);
    EXPECT_EQ(button(20).image, 23);
    EXPECT_TRUE(button(24).enabled);
    call("Gesperrt", MemberKind::PropertyLet, {Variant(true)});
    // The menu of button 6 is locked only in part: its second entry goes off with these buttons
    // and its first stays usable.
    for (int pos : {2, 3, 5, 8, 9, 24})
        EXPECT_FALSE(button(pos).enabled) << pos;
    EXPECT_FALSE(button(6).entries[1].enabled);
    EXPECT_TRUE(button(6).entries[0].enabled);
    call("Gesperrt", MemberKind::PropertyLet, {Variant(false)});
    EXPECT_TRUE(button(24).enabled);
    EXPECT_EQ(button(20).image, 24);
}

TEST_F(RightsKeysTest, CatalogFieldsBlockFlagsAndReadOnly)
{
    // The reference is still used after further definitions are added. That works because the
    // mask's list holds pointers, so a growing list does not move the definitions themselves.
    EinPosi& kat = define("kat", HxModes::KatalogAufruf);
    kat.katname = QStringLiteral("Werk");
    define("text", HxModes::Text);
    define("grid", HxModes::Grid).Block = true;
    define("grid2", HxModes::Grid);
    auto& g = mask.gridAt(1);
    // The sixth part of a line is the column's kind as a character, and its code is the number
    // seen in the result: K gives 75 and [ gives 91. The last part is the catalog name, empty for
    // column b.
    for (const char* line : {"POSI=a,A,5,500,0,K,0,0,1,0,Kat1", "POSI=b,B,5,500,0,I,0,0,1,0,", "POSI=c,C,5,500,0,[,0,0,1,0,Kat2"})
        g.def->AddData(QString::fromLatin1(line));
    g.rows = {{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")}};
    mask.set(QStringLiteral("kat"), QStringLiteral("W1"));
    // Each entry ends with "^". A header field gives symbol, catalog, kind and text; a grid cell
    // adds grid, row and column, counted from 1. "c:Kat2:91:r:1:2:3" is therefore the text r in
    // grid 1, row 2, column 3. Cells follow row by row, and column b, which has no catalog, is
    // left out.
    EXPECT_EQ(input().GetKatFelder().toStdString(),
              "kat:Werk:75:W1^a:Kat1:75:x:1:1:1^c:Kat2:91:z:1:1:3^a:Kat1:75:p:1:2:1^c:Kat2:91:r:1:2:3^");

    // The number counts grids and not definitions: 1 is the blocked grid although it was defined
    // third, and 2 is grid2, which is open. A text that fits no grid gives false.
    EXPECT_TRUE(input().CheckBlockFelder(QStringLiteral("1")));
    EXPECT_FALSE(input().CheckBlockFelder(QStringLiteral("2")));
    EXPECT_FALSE(input().CheckBlockFelder(QStringLiteral("nosuch")));
    kat.BlockBereich = QStringLiteral("2");
    EXPECT_TRUE(input().CheckAutoFelder(QStringLiteral("kat"), QStringLiteral("2")));
    EXPECT_FALSE(input().CheckAutoFelder(QStringLiteral("kat"), QStringLiteral("1")));
    call("setReadOnly", MemberKind::Method, {Variant(QStringLiteral("text")), Variant(true)});
    EXPECT_TRUE(mask.defs[1]->ReadOnly);
    call("Control_Enabled", MemberKind::PropertyLet, {Variant(false)});
    EXPECT_TRUE(mask.log.contains(QStringLiteral("controlsEnabled 0")));
}

// --- header keys ---------------------------------------------------------------------

TEST_F(RightsKeysTest, KeyFilterByFieldKind)
{
    define("num", HxModes::Numerisch);
    define("date", HxModes::Datum);
    EinPosi& big = define("big", HxModes::Text);
    big.Gross = true;
    // The live field was made inside define, before the flag was set, and carries a Gross of its
    // own, so the flag is set in both places.
    fieldNamed("big").Gross = true;
    define("plain", HxModes::Text);
    struct Case {
        int16_t field;
        char16_t in;
        char16_t out;
    };
    // An output of 0 means the key is swallowed. Backspace (8) and Enter (13) have to pass the
    // numeric filter, or such a field could not be corrected or left by key. "^" is refused even
    // in the plain field, as it ends the entries in strings such as the one from GetKatFelder.
    const Case cases[] = {
        {1, u',', u'.'}, {1, u'a', 0}, {1, u'7', u'7'}, {1, 8, 8}, {1, 13, 13}, {1, u'^', 0},
        {2, u'5', u'5'}, {2, u',', u'.'}, {2, u'-', u'.'}, {2, u'x', 0}, {2, 8, 8},
        {3, u'a', u'A'}, {3, u'\u00e4', u'\u00c4'}, {3, u'^', 0}, {4, u'a', u'a'}, {4, u'^', 0},
    };
    for (const Case& c : cases) {
        int16_t key = int16_t(c.in);
        // The filter changes the key through the argument list, so the result is read from a[1]
        // and the local key keeps its old value.
        Args a{Variant(c.field), Variant(key)};
        callRef("txtEingabe_KeyPress", MemberKind::Method, a);
        EXPECT_EQ(a[1].toLong(), int32_t(c.out)) << c.field << " " << int(c.in);
    }
    // With the field link dropped a date field takes any key.
    input().DoNoFeld();
    int16_t key = 'x';
    input().EingabeKeyFilter(2, key);
    EXPECT_EQ(key, 'x');
}

TEST_F(RightsKeysTest, FunctionKeysOfAHeaderField)
{
    define("a", HxModes::Text);
    define("d", HxModes::Datum);
    define("k", HxModes::KatalogAufruf).katname = QStringLiteral("Kat");
    // The catalog field k gets no box, as its keys are checked by the events they raise and not by
    // a text.
    RecordingBox boxA, boxD;
    mask.fields[0]->setInpObj(&boxA);
    mask.fields[1]->setInpObj(&boxD);
    FakeMaskDialogs dialogs;
    input().setDialogs(&dialogs);

    // F2 of a field that never had a text empties it; typed texts become its previous entry.
    boxA.value = QStringLiteral("first");
    // Two changes in a row, first with a text and then empty. The empty one must not replace the
    // remembered text, or F2 (113) could not bring "first" back after it. F3 (114) then empties
    // the field again.
    input().EingabeChange(1);
    boxA.value.clear();
    input().EingabeChange(1);
    int16_t code = 113;
    input().EingabeKeyDown(1, code, 0);
    EXPECT_EQ(boxA.value, QStringLiteral("first"));
    code = 114;
    input().EingabeKeyDown(1, code, 0);
    EXPECT_EQ(boxA.value, QString());
    code = 113;
    input().EingabeKeyDown(2, code, 0);
    EXPECT_EQ(boxD.value, QString());

    code = 118;  // F7 in a date field: today
    input().EingabeKeyDown(2, code, 0);
    EXPECT_EQ(boxD.value, QDate::currentDate().toString(QStringLiteral("dd.MM.yy")));

    // F7 (118) and Enter (13) both call the catalog of field k, hence two events. The code is set
    // anew in each round because the handler may set it to 0.
    events.clear();
    for (int16_t key : {int16_t(118), int16_t(13)}) {
        code = key;
        input().EingabeKeyDown(3, code, 0);
    }
    EXPECT_EQ(events.filter(QStringLiteral("KataAufruf")).size(), 2);

    // F8: the dialog's text goes into the field, a cancel changes nothing.
    dialogs.sonderzeichenAnswers.push_back({false, QStringLiteral("\u00b1 5")});
    code = 119;
    input().EingabeKeyDown(1, code, 0);
    EXPECT_EQ(boxA.value, QStringLiteral("\u00b1 5"));
    ASSERT_EQ(dialogs.sonderzeichenSeen.size(), 1u);
    // The limit handed to the dialog is the field's length, here the 20 that define uses by
    // default.
    EXPECT_EQ(dialogs.sonderzeichenSeen[0].maxLength, 20);
    code = 119;
    // No answer is queued this time, so the call stands for the cancel.
    input().EingabeKeyDown(1, code, 0);
    EXPECT_EQ(boxA.value, QStringLiteral("\u00b1 5"));

    // Esc leaves through DoQuit; Ctrl+C stays for the box.
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::No, QStringLiteral("Cancel processing?"));
        // Code 27 is Esc. A code of 0 afterwards marks the key as used up, even though the
        // question is answered with No and nothing is left.
        code = 27;
        input().EingabeKeyDown(1, code, 0);
        EXPECT_EQ(code, 0);
    }
    code = 67;
    // A shift value of 2 is Ctrl. The code comes back unchanged for C (67), while Ctrl+K (75) is
    // taken by the control and zeroed whatever the answer to its question.
    input().EingabeKeyDown(1, code, 2);
    EXPECT_EQ(code, 67);
    code = 75;
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::No, QStringLiteral("Clear screen contents"));
        input().EingabeKeyDown(1, code, 2);
    }
    EXPECT_EQ(code, 0);
}

TEST_F(RightsKeysTest, FocusChangeAndLeaveOfHeaderFields)
{
    define("l_b_nr", HxModes::Text);
    define("d", HxModes::Datum);
    define("k", HxModes::KatalogAufruf);
    RecordingBox b1, b2, b3;
    mask.fields[0]->setInpObj(&b1);
    mask.fields[1]->setInpObj(&b2);
    mask.fields[2]->setInpObj(&b3);
    input().EingabeGotFocus(1);
    EXPECT_EQ(b1.back, 0xADF0FD);
    // Header fields and memos keep separate numbers for the one in use, and taking the focus in
    // one kind sets the other to -1.
    EXPECT_EQ(input().fields().changecell, 1);
    EXPECT_EQ(input().fields().changecellMEMO, -1);
    b1.value = QStringLiteral("R-1");
    input().EingabeChange(1);
    EXPECT_TRUE(events.contains(QStringLiteral("ChangeLbnr R-1")));
    EXPECT_TRUE(input().fields().m_bChange);
    input().EingabeLostFocus(1);
    EXPECT_EQ(b1.back, 0xFFFFFF);

    // An impossible date: message, focus back, and still ChangeFeld.
    events.clear();
    // April has 30 days, so the text has the right form and fails only as a date. The prompter has
    // to exist before the field is left, since the message comes up inside EingabeLostFocus.
    b2.value = QStringLiteral("31.04.12");
    input().EingabeChange(2);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("DD.MM.YY"));
        input().EingabeLostFocus(2);
    }
    EXPECT_EQ(mask.focused, 2);
    EXPECT_EQ(events.last(), QStringLiteral("ChangeFeld 31.04.12 d"));

    // Leaving a filled catalog field asks the host to check it.
    events.clear();
    b3.value = QStringLiteral("K1");
    input().EingabeChange(3);
    input().EingabeLostFocus(3);
    // The list is compared as a whole: the check comes before ChangeFeld, and the change itself
    // raised nothing more.
    EXPECT_EQ(events, (QStringList{QStringLiteral("CheckFeld K1 k 75"), QStringLiteral("ChangeFeld K1 k")}));

    // Rights with lock areas: every change is checked, trimmed.
    events.clear();
    // Both are needed for the check at each change: the rights flag and at least one lock area in
    // the toolbar. " x " reaches the host as "x".
    input().fields().m_bRightsFlag = true;
    input().AddSecurityToolBar(QStringLiteral("A"), QStringLiteral("1"));
    b1.value = QStringLiteral(" x ");
    input().EingabeChange(1);
    EXPECT_TRUE(events.contains(QStringLiteral("CheckFeld x l_b_nr 0")));

    // With the field link dropped the box takes 256 characters.
    input().DoNoFeld();
    input().EingabeGotFocus(2);
    EXPECT_EQ(b2.maxLength, 256);
}

TEST_F(RightsKeysTest, NavigationAcrossPagesAndIntoTheGrid)
{
    define("a", HxModes::Text, 10, 1);
    define("b", HxModes::Text, 10, 1);
    define("line", HxModes::Strich, 0, 1);
    define("grid", HxModes::Grid, 0, 1);
    // c and d are fields 3 and 4, since the separator and the grid take no field number.
    define("c", HxModes::Text, 10, 2);
    define("d", HxModes::Text, 10, 2);
    // The code is a copy that the navigation may set to 0. Returning it shows whether the key was
    // used up, and clearing the log first limits it to this one key.
    auto key = [this](int16_t field, int16_t code) {
        mask.log.clear();
        input().FeldKeyNavigation(field, code, 0);
        return code;
    };
    // Tab (9) moves on to field 2 and is used up.
    EXPECT_EQ(key(1, 9), 0);
    EXPECT_EQ(mask.log, QStringList{QStringLiteral("focusField 2")});
    // Down before a grid (one separator between): cell (1, 1), key unchanged.
    EXPECT_EQ(key(2, 40), 40);
    EXPECT_EQ(mask.log, QStringList{QStringLiteral("cellFocus 1 1 1")});
    // Tab in the last field of page 2: nothing after it.
    mask.page = 2;
    // At the end of the last page the key keeps its code and the mask gets no call at all.
    EXPECT_EQ(key(4, 9), 9);
    EXPECT_TRUE(mask.log.isEmpty());
    // Up from the first field of page 2 goes back to page 1 and its last field.
    EXPECT_EQ(key(3, 38), 0);
    // Up (38) changes the page first and sets the focus after that, as the field to focus lies on
    // the page just opened.
    EXPECT_EQ(mask.log, (QStringList{QStringLiteral("selectPrevPage"), QStringLiteral("focusLastFieldOfPage"), QStringLiteral("focusField 2")}));
    EXPECT_EQ(mask.page, 1);
    // PageDown in the last field: the next page; PageUp in field 1: the previous one.
    mask.page = 2;
    // PageDown (34) and PageUp (33) only turn the page here; the exact comparison shows that no
    // focus call follows.
    key(4, 34);
    EXPECT_EQ(mask.log, QStringList{QStringLiteral("selectNextPage")});
    key(1, 33);
    EXPECT_EQ(mask.log, QStringList{QStringLiteral("selectPrevPage")});
    events.clear();
    key(3, 112);
    EXPECT_EQ(events, QStringList{QStringLiteral("GetHelp c 0")});
}

TEST_F(RightsKeysTest, MemoTextInDataStrings)
{
    // Return becomes 0x0B, line feed 0x0C, and "^" is dropped for good, so decoding gives the line
    // break back but not the "^".
    const QString stored = FieldInput::EncodeMemoText(QStringLiteral("a\r\nb^c"));
    // The literal is split because a hex escape takes in all hex digits after it, and b and c
    // would be read as part of the number.
    EXPECT_EQ(stored, QStringLiteral("a\x0B\x0C" "bc"));
    EXPECT_EQ(FieldInput::DecodeMemoText(stored), QStringLiteral("a\r\nbc"));
    EXPECT_EQ(FieldInput::DecodeMemoText(QString()), QString());
}

// --- field buttons and yes/no boxes ------------------------------------------------

TEST_F(RightsKeysTest, CatalogButtonRaisesTheEventOfItsKind)
{
    const struct {
        int16_t kind;
        const char* event;
    } kinds[] = {{75, "KataAufruf Kat s1 v1"}, {91, "KataFest Kat s2 v2"}, {107, "KataFest Kat s3 v3"}, {43, "KataAdd Kat s4 v4 43"},
                 {775, "KataAufrufMemo Kat s5 v5"}, {125, "KataDB Kat s6 "}, {126, "KataDBTeileSuch Kat s7^s1^s2^s3^s4^s5^s6^s7^ "}};
    // All seven fields are defined before the first click, because the event of kind 126 lists the
    // symbols of every field after its own: "s7^" and then "s1^" to "s7^".
    int n = 0;
    for (const auto& k : kinds) {
        ++n;
        // Held in a variable so that the characters passed to define stay valid during the call.
        const QByteArray sym = "s" + QByteArray::number(n);
        define(sym.constData(), k.kind).katname = QStringLiteral("Kat");
        mask.set(QString::fromLatin1(sym), QStringLiteral("v%1").arg(n));
    }
    n = 0;
    for (const auto& k : kinds) {
        ++n;
        events.clear();
        mask.log.clear();
        input().btnKata_Click(int16_t(n));
        // Stops the test here, as the next line reads the first event.
        ASSERT_FALSE(events.isEmpty()) << k.kind;
        // Compares the beginning only, so arguments after the shown part may vary.
        EXPECT_TRUE(events[0].startsWith(QString::fromLatin1(k.event))) << events[0].toStdString();
        EXPECT_TRUE(mask.log.contains(QStringLiteral("focusField %1").arg(n)));
    }
    // While winstart is set, a click on the button raises no event.
    input().fields().winstart = true;
    events.clear();
    input().btnKata_Click(1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RightsKeysTest, CommandAndDateButtons)
{
    EinPosi& cmd = define("cmd", HxModes::Button);
    // The button is found by its ObjIndex and not by its place: it is the first definition but
    // answers to 3.
    cmd.ObjIndex = 3;
    cmd.katname = QStringLiteral("Run");
    define("d", HxModes::Datum);
    input().btnComm_Click(3);
    EXPECT_EQ(events.value(0), QStringLiteral("CommClick Run ^ 0 "));

    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    FakeMaskDialogs dialogs;
    input().setDialogs(&dialogs);
    // The date is the second definition but field 1, as a command button has no live field.
    input().btnTagesdatum_Click(1);
    EXPECT_EQ(fieldNamed("d").inhalt(), today);
    // The calendar sees the field's text; an empty answer keeps it.
    dialogs.kalenderAnswers.push_back(QString());
    input().btnKalender_Click(1);
    EXPECT_EQ(dialogs.kalenderSeen.at(0).first, today);
    EXPECT_EQ(fieldNamed("d").inhalt(), today);
    dialogs.kalenderAnswers.push_back(QStringLiteral("01.02.26"));
    input().btnKalender_Click(1);
    EXPECT_EQ(fieldNamed("d").inhalt(), QStringLiteral("01.02.26"));

    // Locked, read-only, no right or a locked area: the date stays.
    const struct {
        const char* what;
        // Each condition is set alone and undone afterwards, so no guard can hide that another has
        // stopped working. For the missing right it is enough to turn on rights checking, since no
        // host is connected to grant it.
        std::function<void()> set, reset;
    } guards[] = {
        {"locked", [&] { input().setGesperrt(true); }, [&] { input().setGesperrt(false); }},
        {"read-only", [&] { input().fields().m_bReadOnly = true; }, [&] { input().fields().m_bReadOnly = false; }},
        {"no right", [&] { input().fields().m_bRightsFlag = true; }, [&] { input().fields().m_bRightsFlag = false; }},
        {"blocked", [&] { mask.defs[1]->Block = true; }, [&] { mask.defs[1]->Block = false; }},
    };
    for (const auto& g : guards) {
        SCOPED_TRACE(g.what);
        g.set();
        input().btnTagesdatum_Click(1);
        // An answer is waiting in case the calendar opens, so a write that slips through would
        // show as 03.03.26. Unused answers are removed afterwards and cannot reach the next round.
        dialogs.kalenderAnswers.push_back(QStringLiteral("03.03.26"));
        input().btnKalender_Click(1);
        dialogs.kalenderAnswers.clear();
        EXPECT_EQ(fieldNamed("d").inhalt(), QStringLiteral("01.02.26"));
        g.reset();
    }
}

TEST_F(RightsKeysTest, YesNoBoxToggles)
{
    define("jn", HxModes::JaNein);
    Feld& f = fieldNamed("jn");
    f.setInhalt(QStringLiteral("nein"));
    // Classic design: a double click toggles, a single click does not.
    input().picBox_Click(1);
    EXPECT_EQ(f.inhalt(), QStringLiteral("nein"));
    input().picBox_DblClick(1);
    EXPECT_EQ(f.inhalt(), QStringLiteral("ja"));
    EXPECT_EQ(mask.pictures[1], 6);
    // A single event for both calls: the click before it neither toggled nor reported anything.
    EXPECT_EQ(events, QStringList{QStringLiteral("ChangeFeld ja jn")});
    EXPECT_TRUE(input().fields().m_bChange);

    // Modern design: click and double click each toggle.
    maskLib().g_bModernDesign = true;
    events.clear();
    // Two toggles lead from "ja" to "nein" and back, so the text alone would look untouched; the
    // count of two events proves that both took place.
    input().picBox_Click(1);
    input().picBox_DblClick(1);
    EXPECT_EQ(f.inhalt(), QStringLiteral("ja"));
    EXPECT_EQ(events.size(), 2);
    maskLib().g_bModernDesign = false;

    // Focus, Space from empty, F3 clears, FELD reaches the focused box.
    f.setInhalt(QString());
    input().picBox_GotFocus(1);
    EXPECT_EQ(mask.boxColors[1], 0xFF0000);
    int16_t code = 32;
    input().picBox_KeyDown(1, code, 0);
    EXPECT_EQ(f.inhalt(), QStringLiteral("ja"));
    // Has to run before the box loses the focus, since FELD finds its target through m_nAktPicBox,
    // which goes back to -1 on leaving.
    input().Kommando(QStringLiteral("FELD"));
    EXPECT_EQ(f.inhalt(), QString());
    EXPECT_EQ(mask.pictures[1], 0);
    input().picBox_LostFocus(1);
    EXPECT_EQ(input().state().m_nAktPicBox, -1);

    // Modern pictures for every value and focus.
    maskLib().g_bModernDesign = true;
    // The picture depends on text and focus together: "ja" gives 7 with the focus and 6 without,
    // another text 5 with it, and an empty one 8 without.
    EXPECT_EQ(input().ShowJaNeinBox(1, QStringLiteral("ja"), true), 7);
    EXPECT_EQ(input().ShowJaNeinBox(1, QStringLiteral("ja"), false), 6);
    EXPECT_EQ(input().ShowJaNeinBox(1, QStringLiteral("x"), true), 5);
    EXPECT_EQ(input().ShowJaNeinBox(1, QString(), false), 8);
}

TEST_F(RightsKeysTest, CtrlAloneMarksWhereAFieldDragBegins)
{
    define("jn", HxModes::JaNein);
    const struct {
        const char* name;
        int16_t shift;
        bool drags;
    } cases[] = {{"Ctrl alone", 2, true}, {"no key", 0, false}, {"Ctrl and Shift", 3, false}, {"Alt", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shift counts 1, Ctrl 2 and Alt 4, and the value has to be exactly 2. Ctrl with Shift
        // makes 3 and does not drag.
        EXPECT_EQ(FieldInput::startsDrag(c.shift), c.drags);
        // Each kind of control keeps the press position (rounded) only when it drags.
        input().EingabeMouseDown(1, c.shift, 10.4f, 20.6f);
        EXPECT_EQ(input().state().m_nDragX, c.drags ? 10 : 0);
        EXPECT_EQ(input().state().m_nDragY, c.drags ? 21 : 0);
        input().DisplayMouseDown(1, c.shift, 30.f, 40.f);
        EXPECT_EQ(input().state().m_nDragX, c.drags ? 30 : 0);
        // 50.5 becomes 51, so halves are rounded up here and not to the nearest even number, which
        // would be 50.
        input().picBox_MouseDown(1, 1, c.shift, 50.5f, 60.f);
        EXPECT_EQ(input().state().m_nDragX, c.drags ? 51 : 0);
        EXPECT_EQ(input().state().m_nDragY, c.drags ? 60 : 0);
        // A press that does not drag leaves the old position in place, so this Ctrl press at 0, 0
        // puts it back for the next case, which expects 0.
        input().EingabeMouseDown(1, 2, 0.f, 0.f);
    }
    // A press in a header field forgets the grid click; a display field or a box does not.
    input().setGridClicked(true);
    input().DisplayMouseDown(1, 0, 1.f, 1.f);
    input().picBox_MouseDown(1, 1, 0, 1.f, 1.f);
    EXPECT_TRUE(input().state().m_bGridClicked);
    input().EingabeMouseDown(1, 0, 1.f, 1.f);
    EXPECT_FALSE(input().state().m_bGridClicked);
}

TEST_F(RightsKeysTest, MemoFocusAndTheSpecialCharacterKey)
{
    define("text", HxModes::Text);
    define("memo", HxModes::Memo);
    RecordingBox text, memo;
    mask.fields[0]->setInpObj(&text);
    mask.fields[1]->setInpObj(&memo);
    FakeMaskDialogs dialogs;
    input().setDialogs(&dialogs);

    // Mirrors the focus of a header field: the memo number is set and changecell goes to -1, which
    // is how SONDER below finds the memo.
    input().MemoGotFocus(2);
    EXPECT_EQ(input().fields().changecellMEMO, 2);
    EXPECT_EQ(input().fields().changecell, -1);
    EXPECT_EQ(events.value(0), QStringLiteral("CellClick 1 0 2 0"));
    // SONDER works on the memo used last, as a multi-line text.
    memo.value = QStringLiteral("a");
    dialogs.sonderzeichenAnswers.push_back({false, QStringLiteral("a\r\nb")});
    input().Kommando(QStringLiteral("SONDER"));
    ASSERT_EQ(dialogs.sonderzeichenSeen.size(), 1u);
    EXPECT_TRUE(dialogs.sonderzeichenSeen[0].multiLine);
    EXPECT_EQ(memo.value, QStringLiteral("a\r\nb"));
    EXPECT_EQ(fieldNamed("memo").inhalt(), QStringLiteral("a\r\nb"));
    // The box and the field hold real line breaks; GetFeld hands out the encoded form of
    // EncodeMemoText.
    EXPECT_EQ(input().GetFeld(QStringLiteral("memo")), QStringLiteral("a\x0B\x0C" "b"));
    // Memos feed no previous entries; leaving raises ChangeFeld.
    EXPECT_EQ(input().previousEntries().varis(2), QString());
    events.clear();
    input().MemoLostFocus(2);
    // The event carries the text with its real line breaks, not in encoded form.
    EXPECT_EQ(events, QStringList{QStringLiteral("ChangeFeld a\r\nb memo")});

    // A header field afterwards: single line again; a grid click leaves the fields alone.
    input().EingabeGotFocus(1);
    dialogs.sonderzeichenAnswers.push_back({false, QStringLiteral("x")});
    input().Kommando(QStringLiteral("SONDER"));
    EXPECT_FALSE(dialogs.sonderzeichenSeen.at(1).multiLine);
    input().setGridClicked(true);
    input().Kommando(QStringLiteral("SONDER"));
    // Still two, so with the grid click set the command did not open the dialog for the header
    // field.
    EXPECT_EQ(dialogs.sonderzeichenSeen.size(), 2u);
}
