/*
 * Checks how header values and grid rows are set, encoded, validated, cleared, sent to the host
 * and exchanged through files, with the control running on a fake mask. Calls reach the code in
 * two ways: by member name and kind through call and invoke, and directly on input(). Results show
 * up as raised events, as entries in mask.log, in the start log file and in the fake mask's own
 * cells. The events and mask.log lists keep growing within a test, so they are cleared between
 * stages that compare whole lists. Grids, rows and columns are numbered from 1 in calls and
 * messages, whereas mask.fields is indexed from 0.
 */
#include "InputTestFixture.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/tests/MaskTestEnv.h"
#include "platform/com/ComError.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

using namespace zarp;
using namespace zarp::mask;
using namespace zarp::mask::testing;
using com::Args;
using com::MemberKind;
using vb::Variant;

namespace {

// Resolves against the install folder given by the MASKINPUT_INSTALL macro, which has to expand to
// a string literal because QStringLiteral needs one. The name goes through Latin-1, so a path with
// other characters would come out wrong.
QString installFile(const char* name) { return QDir(QStringLiteral(MASKINPUT_INSTALL)).filePath(QString::fromLatin1(name)); }

/// A control on a fake mask, with every event it raises written down.
class FieldInputTest : public InputFixture {
protected:
    /// A header field of its own: symbol, kind, length, page.
    void field(const char* sym, int16_t kind, int16_t anz, int16_t page = 1, bool pflicht = false)
    {
        // The order of these calls matters: data strings carry no symbols and are matched to
        // fields by position, so adding a field in the middle of a test's setup shifts the
        // expected strings and field numbers.
        EinPosi p;
        p.sym = QString::fromLatin1(sym);
        p.HxMode = kind;
        p.Anz = anz;
        p.Seite = page;
        p.Pflicht = pflicht;
        mask.addDefinition(p);
    }
};

// The two characters that replace a line break inside a data string, so that a multi-line value
// stays on one line. Keeping them in a constant also avoids a C++ trap: in "\x0B\x0Cb" the letter
// b would be read as part of the hex escape.
const QString kBreak = QStringLiteral("\x0B\x0C");

}  // namespace

// --- header values and data strings ------------------------------------------------

TEST_F(FieldInputTest, DataStringDropsSeparatorsAndBlanksButKeepsMemos)
{
    field("a", HxModes::Text, 10);
    field("b", HxModes::Text, 10);
    field("c", HxModes::Text, 10);
    field("memo", HxModes::Memo, 255);
    field("tab", HxModes::Text, 10);
    // Field b stays unset on purpose: an empty value still contributes its "^", otherwise the
    // values after it would move up one position.
    mask.set(QStringLiteral("a"), QStringLiteral("A"));
    // In the data string " x^y " becomes "xy": the blanks around it go and so does the "^", which
    // would otherwise end the value early.
    mask.set(QStringLiteral("c"), QStringLiteral(" x^y "));
    // A memo loses its "^" but keeps its outer blanks, so " one\r\ntwo^ " turns into " one", the
    // break characters and "two ".
    mask.set(QStringLiteral("memo"), QStringLiteral(" one\r\ntwo^ "));
    // Trimming takes blanks and not tabs: "\tt " loses its last blank and keeps the leading tab.
    mask.set(QStringLiteral("tab"), QStringLiteral("\tt "));
    EXPECT_EQ(call("MakeDataString", MemberKind::Method).toString(),
              QStringLiteral("A^^xy^ one") + kBreak + QStringLiteral("two ^\tt^"));
    EXPECT_EQ(call("DataString", MemberKind::PropertyGet).toString(), input().MakeDataString());
    EXPECT_EQ(call("SymString", MemberKind::PropertyGet).toString(), QStringLiteral("a^b^c^memo^tab^"));
    EXPECT_EQ(call("GetFeld", MemberKind::PropertyGet, {Variant(QStringLiteral("memo"))}).toString(),
              QStringLiteral(" one") + kBreak + QStringLiteral("two "));
    // GetFeld returns a text field as it stands, blanks and "^" included. The memo above is
    // already encoded by GetFeld, so the two kinds differ here.
    EXPECT_EQ(call("GetFeld", MemberKind::PropertyGet, {Variant(QStringLiteral("c"))}).toString(), QStringLiteral(" x^y "));
    // Symbols are compared with their case, and an unknown symbol yields an empty string instead
    // of an error.
    EXPECT_EQ(call("GetFeld", MemberKind::PropertyGet, {Variant(QStringLiteral("C"))}).toString(), QString());
}

// Both source flags are set first and still give empty values. Only when m_bCopySave is also set
// do the two fields answer "ja", although nothing was ever stored in them.
TEST_F(FieldInputTest, CopyFlagsAnswerYesForTheirFields)
{
    field("ungueltig", HxModes::Text, 4);
    field("gr_nachbem", HxModes::Text, 4);
    input().fields().m_bSourceUngueltig = true;
    input().editState().m_bCopyNachbem = true;
    EXPECT_EQ(input().MakeDataString(), QStringLiteral("^^"));
    input().editState().m_bCopySave = true;
    EXPECT_EQ(input().MakeDataString(), QStringLiteral("ja^ja^"));
}

TEST_F(FieldInputTest, AddDataFillsByPositionCutsToLengthAndTreatsNoLengthAsUnlimited)
{
    field("short", HxModes::Text, 3);
    // Length 0 switches cutting off, whereas the field before it cuts "abcdef" to "abc" at length
    // 3.
    field("free", HxModes::Text, 0);
    field("memo", HxModes::Memo, 5);
    field("box", HxModes::JaNein, 4);
    field("rest", HxModes::Text, 10);
    // Given an old value so that the test can tell a field that was emptied from one that was
    // never touched.
    mask.set(QStringLiteral("rest"), QStringLiteral("old"));
    // Raised beforehand because loading has to lower it: freshly loaded data does not count as a
    // change by the user.
    input().fields().m_bChange = true;
    // Four items for five fields, with no "^" after the last one. The final item must still be
    // taken, and the fifth field must not keep its old content.
    call("AddData", MemberKind::Method, {Variant(QStringLiteral("abcdef^no limit here^x") + kBreak + QStringLiteral("y long^ja"))});
    EXPECT_EQ(input().GetFeld(QStringLiteral("short")), QStringLiteral("abc"));
    EXPECT_EQ(input().GetFeld(QStringLiteral("free")), QStringLiteral("no limit here"));
    EXPECT_EQ(mask.fields[2]->inhalt(), QStringLiteral("x\r\ny long")) << "memos are decoded, never cut";
    EXPECT_EQ(input().GetFeld(QStringLiteral("box")), QStringLiteral("ja"));
    EXPECT_EQ(input().GetFeld(QStringLiteral("rest")), QString()) << "missing items empty their fields";
    // Just the value that had to be cut is reported, with its cut text. The fields that took their
    // item unchanged, or were emptied, raise nothing.
    EXPECT_EQ(events, QStringList{QStringLiteral("SetFeld abc short")});
    EXPECT_TRUE(mask.log.contains(QStringLiteral("showJaNeinBox 4 ja")));
    EXPECT_FALSE(input().fields().m_bChange);
}

TEST_F(FieldInputTest, SingleFieldAccessorsFollowTheirCaseRules)
{
    field("l_b_nr", HxModes::Text, 4);
    field("free", HxModes::Text, 0);
    field("memo", HxModes::Memo, 0);
    // The arguments live in a variable here because SetFeld writes the cut value back into the
    // second one: "123456" goes in and "1234" comes out at length 4.
    Args args{Variant(QStringLiteral("l_b_nr")), Variant(QStringLiteral("123456"))};
    control->invoke(u"SetFeld", MemberKind::Method, args);
    EXPECT_EQ(args[1].toString(), QStringLiteral("1234")) << "the caller's variable holds the cut value";
    EXPECT_EQ(events, QStringList{QStringLiteral("SetFeld 1234 l_b_nr")});
    events.clear();

    QString v = QStringLiteral("x");
    // With the wrong case SetFeld finds no field, so the earlier "1234" stays and no event is
    // raised. SetFeldNoFocus below accepts the same spelling.
    input().SetFeld(QStringLiteral("L_B_NR"), v);
    EXPECT_EQ(input().GetFeld(QStringLiteral("l_b_nr")), QStringLiteral("1234")) << "SetFeld needs the exact symbol";

    v = QStringLiteral("abcdefg");
    input().SetFeldNoFocus(QStringLiteral("L_B_NR"), v);
    // The cut happens here as well and reaches the caller's variable, but unlike SetFeld it raises
    // no event, which the check for an empty list further down confirms.
    EXPECT_EQ(v, QStringLiteral("abcd"));
    EXPECT_EQ(input().GetFeld(QStringLiteral("l_b_nr")), QStringLiteral("abcd"));
    v = QStringLiteral("a value without a limit");
    input().SetFeldNoFocus(QStringLiteral("free"), v);
    EXPECT_EQ(input().GetFeld(QStringLiteral("free")), v) << "length 0 means no limit";
    EXPECT_TRUE(events.isEmpty());

    // The encoded break is turned back into CR LF when a memo is set, the reverse of what GetFeld
    // and MakeDataString do.
    v = QStringLiteral("a") + kBreak + QStringLiteral("b");
    input().SetFeld(QStringLiteral("memo"), v);
    EXPECT_EQ(mask.fields[2]->inhalt(), QStringLiteral("a\r\nb"));
}

TEST_F(FieldInputTest, DeferredFocusGoesToTheLastRequestedField)
{
    field("a", HxModes::Text, 4);
    field("b", HxModes::Text, 4);
    field("c", HxModes::Text, 4);
    // While this is on, focus requests are only remembered. Each new request replaces the one
    // before it, so there is a single pending field and not a queue.
    call("DoNotFeldFocus", MemberKind::PropertyLet, {Variant(true)});
    call("SetFeldFocus", MemberKind::Method, {Variant(QStringLiteral("b"))});
    QString v = QStringLiteral("1");
    // Setting a value asks for the focus too, so this replaces the request for b. The pending
    // number becomes 3, the position of c counted from 1.
    input().SetFeld(QStringLiteral("c"), v);
    EXPECT_EQ(input().state().m_nPendingFeld, 3);
    // A log that cannot be read counts as empty text, which satisfies the check that no focus call
    // has been written yet.
    const QString log = platform::TextFile::read(Module1::startLogPath()).value_or(QString());
    EXPECT_FALSE(log.contains(QStringLiteral("SetFocusX")));
    // Switching the property off carries out the remembered request once and resets the pending
    // number to -1, the mark for none. Exactly one SetFocusX for field 3 shows that b was dropped
    // and not focused in passing.
    call("DoNotFeldFocus", MemberKind::PropertyLet, {Variant(false)});
    EXPECT_EQ(input().state().m_nPendingFeld, -1);
    const QString after = platform::TextFile::read(Module1::startLogPath()).value_or(QString());
    EXPECT_EQ(after.count(QStringLiteral("SetFocusX")), 1);
    EXPECT_TRUE(after.contains(QStringLiteral("SetFocusX 3")));
}

TEST_F(FieldInputTest, CheckPflichtAsksRightsInOrderAndStopsAtTheFirstFailingField)
{
    // Only a gets a value. An empty mandatory field fails only if the user may write to it, so
    // "locked" is passed over, b ends the check, and c is never asked about.
    field("a", HxModes::Text, 4, 1, true);
    field("locked", HxModes::Text, 4, 1, true);
    field("b", HxModes::Text, 4, 1, true);
    field("c", HxModes::Text, 4, 1, true);
    mask.set(QStringLiteral("a"), QStringLiteral("x"));
    input().fields().m_bRightsFlag = true;
    QStringList asked;
    QObject::connect(&control->events(), &MenueEvents::CheckRight, control.get(), [&](QString& field, QString& right) {
        asked << field + u' ' + right;
        // The answer travels through m_bRightValue on the control and not through the event's
        // parameters, so the handler has to set it for each question. The parameter named field
        // hides the helper method of that name.
        control->input().fields().m_bRightValue = field != QLatin1String("locked");
    });
    // Qt runs no handlers for an object whose signals are blocked. In that state nobody would
    // answer and the list of questions would stay empty.
    control->events().blockSignals(false);
    EXPECT_FALSE(call("CheckPflicht", MemberKind::Method).toBool());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("a write"), QStringLiteral("locked write"), QStringLiteral("b write")}));
}

TEST_F(FieldInputTest, CheckPflichtNeedsMandatoryCellsButNotTheEntryRow)
{
    mask.gridAt(1).def->AddData(QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"));
    mask.gridAt(1).def->AddData(QStringLiteral("POSI=text,Text,5,500,0,I,0,0,1,0,"));
    auto& g = mask.gridAt(1);
    // Row 1 has a number but no text and passes, so the second column is not mandatory. Row 2
    // lacks its number, which fails the check as soon as the row counts as data.
    g.rows = {{QStringLiteral("1"), QString()}, {QString(), QString()}};
    g.appendRow = true;
    EXPECT_TRUE(input().CheckPflicht()) << "the entry row is no data";
    // The cells stay the same and just the role of the last row changes, so the different result
    // comes from appendRow alone.
    g.appendRow = false;
    EXPECT_FALSE(input().CheckPflicht());
}

TEST_F(FieldInputTest, PlaceholderTextsBecomeTheirNumbers)
{
    // Only the name behind a tilde is replaced and the tildes themselves stay: "~Less_Equal~"
    // gives "~2266~", and "a~Root" works without a closing tilde. Unknown names and names in the
    // wrong case pass through unchanged.
    const struct {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"empty", QString(), QString()},
        {"no tilde", QStringLiteral("Less_Equal"), QStringLiteral("Less_Equal")},
        {"enclosed", QStringLiteral("~Less_Equal~"), QStringLiteral("~2266~")},
        {"after a letter", QStringLiteral("a~Root"), QStringLiteral("a~2277")},
        {"unknown part", QStringLiteral("~Nothing~"), QStringLiteral("~Nothing~")},
        {"case matters", QStringLiteral("~root~"), QStringLiteral("~root~")},
        {"only tildes", QStringLiteral("~~"), QStringLiteral("~~")},
    };
    g_nSprache() = 1033;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldInput::MakePlatzhalter(c.in), c.out);
    }
}

// --- hand-over to the host -------------------------------------------------------------

TEST_F(FieldInputTest, SendeAlleDatenOfTheSampleMaskReachesTheHostInOrder)
{
    mask.loadMask(installFile("daten/vda25.msk"));
    // Fatal checks, because the grid numbers and the expected strings below rest on this layout
    // and would only produce misleading failures with another one.
    ASSERT_EQ(mask.gridCount(), 4);
    ASSERT_EQ(mask.fieldCount(), 46);
    mask.set(QStringLiteral("l_b_nr"), QStringLiteral("EMPB-2026-017"));
    // The outer blanks and the "^" must be gone from the header string, or the count of separators
    // below would no longer match the number of fields.
    mask.set(QStringLiteral("l_lieferant"), QStringLiteral(" Tarvenwerk GmbH^ "));
    mask.set(QStringLiteral("l_grund_neuteil"), QStringLiteral("ja"));
    mask.set(QStringLiteral("l_grund_text"), QStringLiteral("Erstmuster\r\nzweite Zeile"));
    mask.set(QStringLiteral("l_name_kd"), QStringLiteral("Ζωή Παπαδοπούλου"));
    // Cover sheet results, dimensions (format column empty) with a line break and a placeholder, functions.
    mask.gridAt(1).rows = {{QStringLiteral("1"), QStringLiteral("Maße"), QStringLiteral("i.O."), QString(), QString()}};
    mask.gridAt(2).rows = {
        {QStringLiteral("1"), QStringLiteral("Länge"), QString(), QString(), QStringLiteral("25"), QStringLiteral("0.1"),
         QStringLiteral("-0.1"), QStringLiteral("25.02"), QString(), QString(), QStringLiteral("i.O."), QStringLiteral("Messschieber"),
         QStringLiteral("zwei\r\nZeilen")},
        {QStringLiteral("2"), QStringLiteral("~Less_Equal~ 0.2"), QString(), QString(), QString(), QString(), QString(),
         QStringLiteral("0.15"), QString(), QString(), QStringLiteral("i.O."), QString(), QString()}};
    // Grid 4 exists in this mask but gets no rows, and the expected list accordingly has no entry
    // for it.
    mask.gridAt(3).rows = {{QStringLiteral("1"), QStringLiteral("Dichtheit"), QStringLiteral("1 bar"), QStringLiteral("dicht"),
                            QString(), QStringLiteral("i.O."), QString(), QStringLiteral("#attr")}};
    input().editState().m_bBerichtModus = true;
    g_nSprache() = 1033;

    call("SendeAlleDaten", MemberKind::Method);

    const QString header = input().MakeDataString();
    EXPECT_TRUE(header.startsWith(QStringLiteral("EMPB-2026-017^^^Tarvenwerk GmbH^"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("^Erstmuster") + kBreak + QStringLiteral("zweite Zeile^")));
    EXPECT_TRUE(header.contains(QStringLiteral("^Ζωή Παπαδοπούλου^")));
    // One "^" for each of the 46 fields, whether filled or empty. A value that let a "^" through
    // would raise the count and shift later fields for the receiver.
    EXPECT_EQ(header.count(u'^'), 46);
    const QString dims1 = QStringLiteral("1^Länge^^^25^0.1^-0.1^25.02^^^i.O.^Messschieber^zwei") + kBreak + QStringLiteral("Zeilen^");
    // The placeholder is replaced by its number on the way out, while the tildes and the rest of
    // the cell, " 0.2", are kept.
    const QString dims2 = QStringLiteral("2^~2266~ 0.2^^^^^^0.15^^^i.O.^^^");
    // The host relies on this order: header first, then grid by grid and row by row, each row sent
    // twice, once with its grid number and once with grid and row number. The end marker comes
    // last and uses the same event as the header.
    const QStringList expected{
        QStringLiteral("SendData ") + header,
        QStringLiteral("SendScrollData 1 1^Maße^i.O.^^^"),
        QStringLiteral("SendScrollStr 1 1 1^Maße^i.O.^^^"),
        QStringLiteral("SendScrollData 2 ") + dims1,
        QStringLiteral("SendScrollStr 2 1 ") + dims1,
        QStringLiteral("SendScrollData 2 ") + dims2,
        QStringLiteral("SendScrollStr 2 2 ") + dims2,
        QStringLiteral("SendScrollData 3 1^Dichtheit^1 bar^dicht^^i.O.^^#attr^"),
        QStringLiteral("SendScrollStr 3 1 1^Dichtheit^1 bar^dicht^^i.O.^^#attr^"),
        QStringLiteral("SendData HXMENUE_ENDE"),
    };
    EXPECT_EQ(events, expected);
    // The flag marks a running hand-over and has to be down again afterwards, since cells are
    // rendered differently while one is in progress.
    EXPECT_FALSE(input().state().m_bSendeAlle);

    const QString log = platform::TextFile::read(Module1::startLogPath()).value_or(QString());
    // Behind the readable row the log lists its UTF-16 code units in hex, which shows characters
    // that a viewer may garble: "1^Maße" begins 0031, 005E, 004D, and its ß is 00DF.
    EXPECT_TRUE(log.contains(QStringLiteral("SendeAlleDaten: SendScrollData:1^Maße^i.O.^^^\r\n/0031/005E/004D/0061/00DF/0065")));

    // Outside the report mask the host gets no end marker.
    events.clear();
    input().editState().m_bBerichtModus = false;
    input().SendeAlleDaten();
    EXPECT_EQ(events.size(), expected.size() - 1);
    // With the marker left out, the last event is the one that stood just before it, the second
    // form of grid 3's only row.
    EXPECT_EQ(events.last(), expected[expected.size() - 2]);
}

TEST_F(FieldInputTest, SendeAlleDatenRendersCheckColumnsAndCountsRowsByTheGridsRules)
{
    auto& g = mask.gridAt(1);
    g.def->AddData(QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"));
    g.def->AddData(QStringLiteral("POSI=done,Erledigt,4,500,0,C,0,0,1,0,"));
    g.rows = {{QStringLiteral("1"), QString()}, {QStringLiteral("2"), QString()}, {QStringLiteral("3"), QString()}, {QString(), QString()}};
    // Keyed by row and column. Row 1 has a tick, row 2 has a readable picture without one, and row
    // 3 has no entry at all, which must come out as "nein" and leave a note in the log.
    g.pictures = {{{1, 2}, true}, {{2, 2}, false}};  // row 3: unreadable
    g.appendRow = true;

    input().SendeAlleDaten();
    EXPECT_EQ(events, (QStringList{QStringLiteral("SendData "), QStringLiteral("SendScrollData 1 1^ja^"), QStringLiteral("SendScrollStr 1 1 1^ja^"),
                                   QStringLiteral("SendScrollData 1 2^nein^"), QStringLiteral("SendScrollStr 1 2 2^nein^"),
                                   QStringLiteral("SendScrollData 1 3^nein^"), QStringLiteral("SendScrollStr 1 3 3^nein^")}))
        << "the entry row stays back; an unreadable picture is no tick";
    // Back at 0 means that each start of a screen update was matched by an end. A leftover count
    // would leave the mask in its updating state.
    EXPECT_EQ(mask.updating, 0);
    EXPECT_TRUE(platform::TextFile::read(Module1::startLogPath())
                    .value_or(QString())
                    .contains(QStringLiteral("check picture unreadable, grid 1 row 3 column 2")));
    // Outside the hand-over a check column gives its text.
    EXPECT_EQ(input().GetScrollRowString(1, 1), QStringLiteral("1^^"));

    // A grid with a row limit hands over every row.
    events.clear();
    // The entry row is held back only in a grid without a row limit. With a limit set, the fourth
    // row counts although appendRow is still true: one header event plus two for each of four rows
    // makes nine.
    g.maxRows = QStringLiteral("500");
    input().SendeAlleDaten();
    EXPECT_EQ(events.size(), 1 + 2 * 4);
}

TEST_F(FieldInputTest, MerkSaveSendsTheEnteredRowOfTheSaveGridOnly)
{
    field("a", HxModes::Text, 4);
    mask.set(QStringLiteral("a"), QStringLiteral("v"));
    auto& g = mask.gridAt(1);
    g.def->AddData(QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"));
    g.rows = {{QStringLiteral("1")}, {QStringLiteral("2")}};
    // The current row belongs to grid 1, but aktGrid does not point there yet. The first MerkSave
    // therefore sends nothing, not even the header.
    mask.rowGrid = 1;
    mask.row = 2;
    call("SaveGridNr", MemberKind::PropertyLet, {Variant(int16_t(1))});
    EXPECT_TRUE(input().state().m_bMerkSaveVisible);
    input().MerkSave();
    EXPECT_TRUE(events.isEmpty()) << "the current grid is not the save grid";
    mask.aktGrid = 1;
    input().MerkSave();
    // In report mode the header is still sent but the row part stays empty, so the second event
    // ends after the blank that separates the two parts.
    input().editState().m_bBerichtModus = true;
    input().MerkSave();
    EXPECT_EQ(events, (QStringList{QStringLiteral("SaveMerk v^ 2^"), QStringLiteral("SaveMerk v^ ")}));
}

// --- exchange file ---------------------------------------------------------------------

TEST_F(FieldInputTest, ExchangeFileRoundTripGivesTheSameBytes)
{
    mask.loadMask(installFile("daten/vda25.msk"));
    mask.set(QStringLiteral("l_b_nr"), QStringLiteral("Nr. 7"));
    mask.set(QStringLiteral("l_benennung"), QStringLiteral("齿轮箱 Ζ"));
    mask.set(QStringLiteral("l_grund_text"), QStringLiteral("a\r\nb"));
    // Covers the three kinds of line break, CR LF, a lone LF and a lone CR. All are stored as the
    // same two characters, so a lone LF comes back as CR LF. What survives the round trip
    // unchanged is the file and not each cell.
    mask.gridAt(2).rows = {{QStringLiteral("1"), QStringLiteral("x^y"), QStringLiteral("two\r\nlines"), QStringLiteral("lone\nLF"),
                            QStringLiteral("lone\rCR"), QString(), QString(), QStringLiteral("Ωμέγα"), QString(), QString(), QString(),
                            QString(), QString()}};
    const QString first = path(QStringLiteral("first.txt"));
    const QString second = path(QStringLiteral("second.txt"));
    call("SaveDataToFile", MemberKind::Method, {Variant(first)});
    const QByteArray bytes = IsolatedTest::bytesOf(first);
    // The byte order mark of little-endian UTF-16. The Greek and Chinese values need an encoding
    // that can hold them both.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    // Splitting at CR LF yields one record per line only because breaks inside cells are stored
    // encoded. value() returns an empty string for an index that is out of range, so a short file
    // fails the comparisons instead of crashing.
    const QStringList lines = platform::TextFile::decode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("# ZARP Austauschformat V1.00a"));
    EXPECT_TRUE(lines.value(1).startsWith(u'#'));
    EXPECT_EQ(lines.value(2), QStringLiteral("# "));
    EXPECT_EQ(lines.value(3), QStringLiteral("<KOPF> ") + input().MakeSymString());
    EXPECT_EQ(lines.value(4), input().MakeDataString());
    EXPECT_EQ(lines.value(5), QStringLiteral("<SCROLL> pos^merkbez^ok^bem1^bem2^"));
    // Grid 1 has no rows, so its symbol line is followed directly by that of grid 2, and the first
    // row of grid 2 lands at index 7.
    EXPECT_EQ(lines.value(7), QStringLiteral("1^xy^two") + kBreak + QStringLiteral("lines^lone") + kBreak + QStringLiteral("LF^lone") + kBreak +
                                  QStringLiteral("CR^^^Ωμέγα^^^^^^"));

    events.clear();
    call("ReadDataFromFile", MemberKind::Method, {Variant(first)});
    // Reading clears the mask first and raises the same two commands as Clear_ev(False). Only the
    // start of the list is compared, which leaves room for events raised while the data is filled
    // in.
    EXPECT_EQ(events.mid(0, 2), (QStringList{QStringLiteral("VarCommand 300"), QStringLiteral("VarCommand 3")}));
    EXPECT_EQ(input().GetFeld(QStringLiteral("l_benennung")), QStringLiteral("齿轮箱 Ζ"));
    EXPECT_EQ(input().GetFeld(QStringLiteral("l_grund_text")), QStringLiteral("a") + kBreak + QStringLiteral("b"));
    EXPECT_EQ(mask.cellText(2, 1, 3), QStringLiteral("two\r\nlines")) << "line breaks come back as CR LF";
    EXPECT_EQ(mask.cellText(2, 1, 2), QStringLiteral("xy")) << "a \"^\" is not stored";
    EXPECT_TRUE(mask.log.contains(QStringLiteral("numberRows 4")));

    input().SaveDataToFile(second);
    // Equal bytes show that the stored form is stable: what was normalised in the first save is
    // not altered again by reading and saving.
    EXPECT_EQ(IsolatedTest::bytesOf(second), bytes);
}

TEST_F(FieldInputTest, ReadDataFromFileKeepsTheMaskWhenTheFileCannotBeRead)
{
    field("a", HxModes::Text, 10);
    mask.set(QStringLiteral("a"), QStringLiteral("keep"));
    const QString missing = path(QStringLiteral("nowhere/missing.txt"));
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("missing.txt"));
    g_nSprache() = 1033;
    // The file has to be read before the mask is cleared. In the reverse order a missing file
    // would cost the user the data on screen and raise the clear events.
    input().ReadDataFromFile(missing);
    EXPECT_EQ(input().GetFeld(QStringLiteral("a")), QStringLiteral("keep"));
    EXPECT_TRUE(events.isEmpty()) << "nothing was cleared";
    // Fatal, because the next line takes the first message by index.
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_TRUE(prompter.seen()[0].text.startsWith(QStringLiteral("The exchange file cannot be read:")));
}

TEST_F(FieldInputTest, SaveDataToFileKeepsTheOldFileWhenItCannotWrite)
{
    field("a", HxModes::Text, 10);
    const QString target = path(QStringLiteral("park.txt"));
    IsolatedTest::writeBytes(target, QByteArray("old"));
    // Lets the final rename fail with an I/O error. The new content must reach the target only
    // through that step, so the old bytes are still there afterwards.
    platform::AtomicFile::setRenameFunctionForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok);
    input().SaveDataToFile(target);
    // The replacement is installed through a static function and not on an object, so without this
    // reset it would stay in place and make later saves fail too.
    platform::AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_EQ(IsolatedTest::bytesOf(target), QByteArray("old"));
    EXPECT_TRUE(prompter.allAnswered());
}

TEST(ExchangeFileReader, FeedsHeaderAndGridsInFileOrder)
{
    // Holds the odd cases together: comment lines, an unknown section, empty lines in both kinds
    // of section, a second header line after a grid section, and a last line without CR LF. The
    // unknown section and the comments produce no entries.
    const QString text = QStringLiteral(
        "# ZARP Austauschformat V1.00a\r\n#\r\n# \r\n<KOPF> a^b^\r\nfirst^\r\n\r\n<other>\r\n<SCROLL> p^q^\r\n1^x\x0B\x0Cy^\r\n"
        "<SCROLL> r^\r\n<KOPF> z^\r\n\r\n2^");
    const auto entries = ExchangeFile::read(text);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].text, QStringLiteral("first^"));
    // The symbols are what follows the tag, including the blank after it. Code that compares them
    // has to allow for that blank.
    EXPECT_EQ(entries[0].symbols, QStringLiteral(" a^b^"));
    EXPECT_EQ(entries[1].kind, ExchangeFile::Entry::Kind::Header) << "an empty line is a header data string";
    EXPECT_EQ(entries[1].text, QString());
    EXPECT_EQ(entries[2].kind, ExchangeFile::Entry::Kind::Row);
    // Grid numbers are not written in the file. They come from counting the <SCROLL> lines, so a
    // grid without rows still needs its line to keep the later numbers right.
    EXPECT_EQ(entries[2].grid, 1);
    EXPECT_EQ(entries[2].text, QStringLiteral("1^x\r\ny^"));
    EXPECT_EQ(entries[2].symbols, QStringLiteral(" p^q^"));
    EXPECT_EQ(entries[3].grid, 2);
    // In a grid section an empty line is a row with empty text and not a gap to be skipped.
    EXPECT_EQ(entries[3].text, QString());
    EXPECT_EQ(entries[3].symbols, QStringLiteral(" z^")) << "<KOPF> changes the symbols, not the section";
    EXPECT_EQ(entries[4].text, QStringLiteral("2^"));
}

// --- previous entries ---------------------------------------------------------------------

TEST_F(FieldInputTest, PreviousEntriesSurviveTwoControlLifetimes)
{
    const QString folder = path(QStringLiteral("inst"));
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    // Runs one complete life of a control. Folder and type are set before SetF2Feld because
    // together they name the file, and the termination call closes the cycle so that the next
    // lifetime can find the values.
    const auto lifetime = [&](const QString& type, const std::function<void(Menue&)>& work) {
        Menue m;
        m.input().fields().m_sF2pfad = folder;
        m.input().fields().m_sBerichtstyp = type;
        m.invoke(u"SetF2Feld", MemberKind::Method);
        work(m);
        m.UserControl_Terminate();
    };
    lifetime(QStringLiteral("vda25"), [](Menue& m) {
        m.input().previousEntries().setVaris(1, QStringLiteral("EMPB-1"));
        m.input().previousEntries().setVaris(3, QStringLiteral("Kunde α"));
    });
    const QString file = folder + QStringLiteral("/tmp/vda25f2data");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(IsolatedTest::bytesOf(file).left(2), QByteArray("\xFF\xFE", 2));
    lifetime(QStringLiteral("vda25"), [](Menue& m) {
        EXPECT_EQ(m.input().previousEntries().varis(1), QStringLiteral("EMPB-1"));
        // Adds one value without touching the others. The third lifetime finds all of them, so
        // saving keeps what was loaded before.
        m.input().previousEntries().setVaris(2, QStringLiteral("second run"));
    });
    lifetime(QStringLiteral("vda25"), [](Menue& m) {
        const common::csvSep& list = m.input().previousEntries();
        // Slot 0 holds the type the list belongs to, and the entries proper start at 1. The copy
        // made below still says "vda25" there although its file name says "other", and none of its
        // entries are taken over.
        EXPECT_EQ(list.varis(0), QStringLiteral("vda25"));
        EXPECT_EQ(list.varis(1), QStringLiteral("EMPB-1"));
        EXPECT_EQ(list.varis(2), QStringLiteral("second run"));
        EXPECT_EQ(list.varis(3), QStringLiteral("Kunde α"));
    });
    // Another type's file is ignored as a whole; a key that is no plain name names no file.
    QFile::copy(file, folder + QStringLiteral("/tmp/otherf2data"));
    lifetime(QStringLiteral("other"), [](Menue& m) { EXPECT_EQ(m.input().previousEntries().varis(1), QString()); });
    lifetime(QStringLiteral("../escape"), [](Menue& m) { m.input().previousEntries().setVaris(1, QStringLiteral("x")); });
    // If the key were joined to the path as it stands, "tmp/../escapef2data" would end up in the
    // folder above tmp, which is the place checked here.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/escapef2data")));
}

// --- clearing ---------------------------------------------------------------------------

TEST_F(FieldInputTest, ClearVariantsRaiseTheirEventsInOrder)
{
    field("a", HxModes::Text, 10);
    mask.gridAt(1).def->AddData(QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"));
    ToolButton* security = control->mask().texts().button(QStringLiteral("SECURITY"));
    ASSERT_NE(security, nullptr);
    // Clearing has to disable both entries and strip the "!=!" in front of the first text, while
    // the second text has no such prefix.
    security->entries = {{QStringLiteral("BLOCK_1"), QStringLiteral("!=!Lieferant"), {}, true}, {QStringLiteral("BLOCK_2"), QStringLiteral("Kunde"), {}, true}};

    const struct {
        const char* name;
        std::function<void()> run;
        bool reportMask;
        QStringList events;
        // The expected change flag after the call. The variants that start a new entry leave the
        // mask marked as changed.
        bool changed;
        bool firstTab;  // page 1 shown again
    } cases[] = {
        {"Clear in the report mask", [&] { call("Clear", MemberKind::Method); }, true,
         {QStringLiteral("OLEClear"), QStringLiteral("VarCommand 300"), QStringLiteral("VarCommand 3")}, false, true},
        {"Clear_ev(False)", [&] { call("Clear_ev", MemberKind::Method, {Variant(false)}); }, false,
         {QStringLiteral("VarCommand 300"), QStringLiteral("VarCommand 3")}, false, true},
        {"Clear_new", [&] { call("Clear_new", MemberKind::Method); }, true, {QStringLiteral("VarCommand 3")}, true, false},
        {"Clear_noev", [&] { call("Clear_noev", MemberKind::Method); }, true, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mask.set(QStringLiteral("a"), QStringLiteral("x"));
        mask.gridAt(1).rows = {{QStringLiteral("1")}};
        input().editState().m_bBerichtModus = c.reportMask;
        // Starts from the opposite of the expected value, so a variant that forgets to set the
        // flag cannot pass by luck.
        input().fields().m_bChange = !c.changed;
        events.clear();
        mask.log.clear();
        c.run();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(input().fields().m_bChange, c.changed);
        EXPECT_EQ(input().GetFeld(QStringLiteral("a")), QString());
        EXPECT_TRUE(mask.gridAt(1).rows.empty());
        EXPECT_EQ(mask.updating, 0);
        EXPECT_EQ(mask.log.contains(QStringLiteral("selectFirstTab")), c.firstTab);
        EXPECT_TRUE(mask.log.contains(QStringLiteral("focusFirstField")));
    }
    // Checked once after the loop, so this shows the combined effect of the four variants and not
    // which of them reset the button.
    EXPECT_EQ(security->entries[0].text, QStringLiteral("Lieferant"));
    EXPECT_FALSE(security->entries[0].enabled);
    EXPECT_FALSE(security->entries[1].enabled);
}

TEST_F(FieldInputTest, TeilKillEmptiesTheCurrentPageOnly)
{
    field("p1", HxModes::Text, 10, 1);
    field("p2a", HxModes::Text, 10, 2);
    field("p2b", HxModes::Text, 10, 2);
    // This definition places the grid on page 2, while the columns are described separately
    // through the grid's own def.
    EinPosi grid;
    grid.HxMode = HxModes::Grid;
    grid.Seite = 2;
    mask.addDefinition(grid);
    mask.gridAt(1).def->AddData(QStringLiteral("POSI=pos,Nr.,5,500,0,G,1,1,1,0,"));
    mask.gridAt(1).rows = {{QStringLiteral("1")}};
    mask.set(QStringLiteral("p1"), QStringLiteral("stays"));
    mask.set(QStringLiteral("p2a"), QStringLiteral("goes"));
    mask.page = 2;
    input().DoTeilKill();
    // An empty value leaves two blanks in the event text. p2b raises its event although it was
    // empty already, and the grid is reported by its number after the fields of the page.
    EXPECT_EQ(events, (QStringList{QStringLiteral("SetFeld  p2a"), QStringLiteral("SetFeld  p2b"), QStringLiteral("ClearTeilbericht 1")}));
    EXPECT_EQ(input().GetFeld(QStringLiteral("p1")), QStringLiteral("stays"));
    EXPECT_EQ(input().GetFeld(QStringLiteral("p2a")), QString());
    // Unlike loading or a full Clear, emptying a single page counts as a change.
    EXPECT_TRUE(input().fields().m_bChange);
}

TEST_F(FieldInputTest, PlainPropertiesStoreTheirValues)
{
    call("SetOKNOK", MemberKind::PropertyLet, {Variant(true)});
    call("SetID", MemberKind::PropertyLet, {Variant(QStringLiteral("id-7"))});
    call("SetMandant", MemberKind::PropertyLet, {Variant(QStringLiteral("Werk 2"))});
    call("SetMandantNull", MemberKind::PropertyLet, {Variant(QStringLiteral("0"))});
    call("SetMerkMode", MemberKind::PropertyLet, {Variant(int16_t(3))});
    EXPECT_TRUE(input().state().m_bOKNOK);
    EXPECT_EQ(input().state().m_sID, QStringLiteral("id-7"));
    // The two client values are kept in the state of the mask library and not in the control's
    // input state like the others.
    EXPECT_EQ(maskLib().g_sMandant, QStringLiteral("Werk 2"));
    EXPECT_EQ(maskLib().g_sMandantNull, QStringLiteral("0"));
    EXPECT_EQ(input().state().m_nMerkMode, 3);
}

TEST_F(FieldInputTest, WorkNumbersEveryGridAndFocusesOnlyBeforeALoad)
{
    // Asking for a grid is enough to create it in the fake mask, which is why the results are
    // ignored.
    mask.gridAt(1);
    mask.gridAt(2);
    call("Work", MemberKind::Method);
    EXPECT_EQ(mask.log, (QStringList{QStringLiteral("numberRows 1"), QStringLiteral("numberRows 2"), QStringLiteral("focusFirstField"),
                                     QStringLiteral("refreshTexts")}));
    EXPECT_EQ(mask.aktGrid, 0);
    mask.log.clear();
    // Even an empty data string counts as a load. From then on Work numbers the rows and refreshes
    // the texts but leaves the focus alone.
    input().AddData(QString(), std::nullopt);
    input().Work();
    EXPECT_EQ(mask.log, (QStringList{QStringLiteral("numberRows 1"), QStringLiteral("numberRows 2"), QStringLiteral("refreshTexts")}));
}

TEST_F(FieldInputTest, ScrollSymStringOnTheControlItself)
{
    // Without a mask of its own the control answers from its grid definitions: none yet.
    control->input().setSurface(nullptr);
    EXPECT_EQ(call("ScrollSymString", MemberKind::PropertyGet, {Variant(int16_t(1))}).toString(), QString());
    EXPECT_EQ(call("SymString", MemberKind::PropertyGet).toString(), QString());
    // The fake mask has to be attached again before the sample is loaded, or the last query would
    // still be answered from the control's own, empty definitions.
    control->input().setSurface(&mask);
    mask.loadMask(installFile("daten/vda25.msk"));
    EXPECT_EQ(call("ScrollSymString", MemberKind::PropertyGet, {Variant(int16_t(3))}).toString(),
              QStringLiteral("pos^merkbez^spezifikation^ist1^ist2^ok^bem1^format^"));
}
