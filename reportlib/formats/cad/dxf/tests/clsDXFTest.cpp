/*
 * Tests the DXF reader from outside: drawings are written to temporary files or taken from
 * fixtures, imported through late-bound calls by member name, and the resulting records are
 * compared field by field. Generated drawings are built from group-code and value pairs, so a case
 * can put a chosen code, coordinate or byte sequence where it matters. The helpers of the fixture
 * class turn those pairs into a file and the reader's records back into plain strings.
 * Process-wide settings (message language, default locale, ANSI code page) affect the results, so
 * whatever a test changes has to be put back before the next one runs.
 */
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/dxf/tests/DxfTestFiles.h"
#include "reportlib/formats/cad/dxf/tests/TextCaseDrawings.h"

#include "platform/com/ComError.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/StringTable.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <functional>
#include <memory>

namespace zarp::cadimport {
namespace {

using namespace dxftest;
using com::Args;
using com::ComError;
using com::MemberKind;
using vb::Variant;

constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Method = MemberKind::Method;

// ZARP_SOURCE_DIR has to be a string literal, since it is joined to the rest at compile time. The
// path therefore does not depend on the directory the tests are started in.
QString fixture(const char* name) { return QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/") + QLatin1String(name); }

/// The error number a late-bound call fails with (0: it did not fail).
int vbErrorOf(const std::function<void()>& f)
{
    // Catches ComError alone; an exception of another type leaves the helper and fails the test
    // instead of passing for an error number.
    try {
        f();
    } catch (const ComError& e) {
        // The low 16 bits hold the VB error number: a code of 0x800A0009 gives 9, the number for
        // an index out of range.
        return e.code() & 0xFFFF;
    }
    // Since 0 stands for success, a call that wrongly succeeds shows up as 0 against the expected
    // number.
    return 0;
}

// Every access goes through `invoke` with a member name, never through the C++ methods, so a
// member that is renamed or dropped from the dispatch table breaks these tests even when the C++
// code still compiles.
class ClsDxf : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The version test compares the refusal message with its English wording, so the language
        // is fixed before each test rather than taken from the machine.
        platform::ownStringTable().LangNr = 1033;
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process. The placement test switches it to
        // German and does not restore it itself, so it is put back here, which also runs when an
        // ASSERT has ended the test early.
        QLocale::setDefault(QLocale::c());
        IsolatedTest::TearDown();
    }

    /// A reader as the drawing window holds it: an object called by name.
    static std::shared_ptr<clsDXF> reader(DxfSwitches switches = {}) { return std::make_shared<clsDXF>(zarp::platform::Prompter::installed(), switches); }

    static Variant get(clsDXF& r, const char* member, Variant index)
    {
        return r.invoke(QString::fromLatin1(member), Get, Args{std::move(index)});
    }
    // The index goes in as a 16-bit integer, so it must stay within that range. Values come back
    // as the reader's own text, which lets a test tell "5.0" from "5".
    static QString field(clsDXF& r, const char* member, int index) { return get(r, member, Variant(int16_t(index))).toString(); }
    static int count(clsDXF& r) { return r.invoke(u"Count", Get).toLong(); }
    static bool import(clsDXF& r, const QString& file) { return r.invoke(u"DXF_Import", Method, Args{Variant(file)}).toBool(); }

    QString write(const Pairs& pairs, const QByteArray& lineEnd = "\n")
    {
        // The counter gives each drawing of a test its own name, drawing1.dxf, drawing2.dxf and so
        // on, so a loop over cases does not overwrite a file written earlier.
        return writeFile(path(QStringLiteral("drawing%1.dxf").arg(++m_files)), dxfBytes(pairs, lineEnd));
    }
    /// A drawing from R2000 on with these blocks and entities.
    QString drawing(const Pairs& blockSection, const Pairs& entitySection = {}, const QString& version = QStringLiteral("AC1015"))
    {
        // Both sections are written even when their content is empty. An empty `version` leaves
        // out $ACADVER altogether.
        return write(header(version) + blocks(blockSection) + entities(entitySection));
    }

    // Coordinates are kept as text on purpose: a text that no INSERT moves keeps the spelling of
    // the file ("10.0"), while a computed place is written as a number ("105").
    struct Record {
        QString sollwert, ot, ut, einheit, x, y;
    };
    // Reads exactly `Count` records, so the open record behind the last one does not appear in the
    // result.
    static std::vector<Record> records(clsDXF& r)
    {
        std::vector<Record> out;
        for (int i = 0; i < count(r); ++i)
            out.push_back({field(r, "sollwert", i), field(r, "ot", i), field(r, "ut", i), field(r, "Einheit", i), field(r, "XKoordinate", i),
                           field(r, "YKoordinate", i)});
        return out;
    }

private:
    // Starts at 0 for every test, because GoogleTest creates a new fixture object for each.
    int m_files = 0;
};

// --- the members every reader offers -------------------------------------

TEST_F(ClsDxf, NewReaderHasOneOpenRecord)
{
    auto r = reader();
    // Count is 0 although index 0 can be read: the record still open lies one past the counted
    // ones. Index 1 and negative indices fail with 9, and an index that is not a number fails with
    // 13 (type mismatch).
    EXPECT_EQ(count(*r), 0);
    EXPECT_EQ(field(*r, "sollwert", 0), u"");
    EXPECT_EQ(vbErrorOf([&] { get(*r, "sollwert", Variant(int16_t(1))); }), 9);
    EXPECT_EQ(vbErrorOf([&] { get(*r, "XKoordinate", Variant(int32_t(-1))); }), 9);
    EXPECT_EQ(vbErrorOf([&] { get(*r, "ot", Variant(QStringLiteral("x"))); }), 13);
    // Rotation checks no index at all.
    EXPECT_EQ(get(*r, "Rotation", Variant(int16_t(99))).toDouble(), 0.0);
    EXPECT_EQ(r->invoke(u"GesamtEinheit", Get).toString(), u"mm");
    EXPECT_EQ(r->invoke(u"KoordinatenSystemTyp", Get).toString(), u"DXF");
    // The members only the other readers carry.
    for (const char* other : {"ZKoordinate", "merkbez", "Zeichnung", "CAD_FilePath", "IGES_Import"}) {
        // Clients look members up by name, so a name this reader does not carry must resolve to
        // the unknown id instead of to a member that does nothing.
        SCOPED_TRACE(other);
        EXPECT_EQ(r->dispIdOf(QString::fromLatin1(other)), com::DispIdUnknown);
    }
}

TEST_F(ClsDxf, AddCADMerkmalAppendsCharacteristicLines)
{
    auto r = reader();
    // This line has nine fields and no closing "^", so it is ignored and Count stays 0. The lines
    // below split into ten fields, the tenth being empty after the last "^" or holding "#4".
    Args nine{Variant(QStringLiteral("7^Bore^12345^0.1^-0.1^mm^teil.dxf^12.5^40"))};
    r->invoke(u"AddCADMerkmal", Method, nine);
    EXPECT_EQ(count(*r), 0);
    for (const char* line : {"7^Bore^12345^0.1^-0.1^mm^teil.dxf^12.5^40^", "8^Slot^5^^^mm^teil.dxf^1^2^#4", "A1^Hole^3^^^mm^teil.dxf^3^4^"}) {
        Args args{Variant(QString::fromLatin1(line))};
        r->invoke(u"AddCADMerkmal", Method, args);
    }
    ASSERT_EQ(count(*r), 3);
    // The index is a floating-point variant here, which must work as well as the integer ones.
    EXPECT_EQ(get(*r, "CharacteristicNumber", Variant(0.0)).toLong(), 7);
    EXPECT_EQ(field(*r, "XKoordinate", 0), u"12.5");
    EXPECT_EQ(field(*r, "YKoordinate", 0), u"40");
    // The width of the text box is the length of the nominal text.
    EXPECT_EQ(field(*r, "boxwidth", 0), u"5");
    // The width counts characters and not the size of the number: "12345" above gives 5, "5" gives
    // 1.
    EXPECT_EQ(field(*r, "boxwidth", 1), u"1");
    // An unreadable number is kept as 0 (the window numbers such balloons).
    EXPECT_EQ(get(*r, "CharacteristicNumber", Variant(int16_t(2))).toLong(), 0);
    // Three records are counted, so index 3 is the open record: readable, with empty text and
    // width 0.
    EXPECT_EQ(field(*r, "sollwert", 3), u"");
    EXPECT_EQ(field(*r, "boxwidth", 3), u"0");

    r->invoke(u"Clear", Method);
    EXPECT_EQ(count(*r), 0);
}

// --- versions --------------------------------------------------------------

TEST_F(ClsDxf, RefusesVersionsItDoesNotKnow)
{
    struct Case {
        const char* version;
        bool accepted;
    };
    // The refused versions include one that holds format placeholders, so the message must not
    // expand the version a second time. The empty version stands for a drawing that declares none,
    // which is accepted.
    const Case cases[] = {{"AC1012", false}, {"AC1040", false}, {"X%sY%1", false}, {"AC1014", true}, {"AC1009", true},
                          {"AC1015", true},  {"AC1018", true},  {"AC1021", true},  {"AC1024", true}, {"AC1027", true},
                          {"AC1032", true},  {"", true}};
    for (const Case& c : cases) {
        const QString version = QString::fromLatin1(c.version);
        SCOPED_TRACE(c.version);
        auto r = reader();
        const bool r12 = version == u"AC1009";
        // An R12 text counts without a block around it, whereas the later versions need one, as
        // the characteristic comes from a block's texts. Either way an accepted file holds one
        // text and gives one record.
        const QString file = r12 ? write(header(version) + Pairs{{"0", "TEXT"}, {"8", "0"}, {"10", "1.0"}, {"20", "2.0"}, {"1", "5"}})
                                 : drawing(block(QStringLiteral("A"), text(QStringLiteral("5"), QStringLiteral("1.0"), QStringLiteral("2.0")))
                                           , {}, version);
        testing::TestPrompter prompter;
        // An answer is prepared for refused versions alone; for the others the list of messages
        // seen has to stay empty.
        if (!c.accepted)
            prompter.answerMessage(platform::Prompter::Ok);
        EXPECT_EQ(import(*r, file), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(count(*r), 1);
            EXPECT_TRUE(prompter.seen().isEmpty());
            continue;
        }
        EXPECT_EQ(count(*r), 0);
        ASSERT_EQ(prompter.seen().size(), 1);
        // The version goes into the text as it stands, whatever it holds.
        EXPECT_EQ(prompter.seen().at(0).text, QStringLiteral("The %1 version (DXF format) is not supported.").arg(version));
    }
}

// --- reading the texts of blocks -------------------------------------------

TEST_F(ClsDxf, TextsOfABlockBecomeOneCharacteristic)
{
    const QString x10 = QStringLiteral("10.0"), x20 = QStringLiteral("20.0"), y = QStringLiteral("5.0");
    struct Case {
        const char* name;
        Pairs content;
        std::vector<Record> expected;
    };
    // Traced through the second case: the texts at x 20 and x 10 are joined from left to right to
    // "12 ±0,1", which splits into "12 " and the tolerances 0,1 and -0,1. The place mixes the two
    // texts: x 10.0 is that of "12", but y 5.0 is that of "±0,1", the first in the file. A plain
    // number gets the unit mm, a value led by ø gets none, and %%d gives °.
    const Case cases[] = {
        {"stacked tolerances of a multi-line text",
         block("A", mtext(QStringLiteral("25\\S 0^-0.1;"), x10, y)),
         {{"25", "0", "-0.1", "mm", "10.0", "5.0"}}},
        {"the left text comes first whatever the file order",
         block("A", text(QStringLiteral("±0,1"), x20, y) + text(QStringLiteral("12"), x10, QStringLiteral("6.0"))),
         {{"12 ", "0,1", "-0,1", "mm", "10.0", "5.0"}}},
        {"plus and minus tolerances after a diameter",
         block("A", text(QStringLiteral("%%c10 +0.1 -0.2"), x10, y)),
         {{"ø10 ", "0.1", "-0.2", "", "10.0", "5.0"}}},
        {"a plus without two numbers keeps the rest as upper tolerance",
         block("A", text(QStringLiteral("10 +0.1 H7"), x10, y)),
         {{"10 ", "0.1 H7", "", "mm", "10.0", "5.0"}}},
        {"degrees",
         block("A", text(QStringLiteral("45%%d"), x10, y)),
         {{"45", "", "", "°", "10.0", "5.0"}}},
        {"three numbers split at blanks",
         block("A", text(QStringLiteral("8 0.2 -0.1"), x10, y)),
         {{"8", "0.2", "-0.1", "mm", "10.0", "5.0"}}},
        {"plus-minus code",
         block("A", text(QStringLiteral("6%%p0.05"), x10, y)),
         {{"6", "0.05", "-0.05", "mm", "10.0", "5.0"}}},
        {"a stacked tolerance under height and alignment codes",
         block("A", mtext(QStringLiteral("\\A0;5000{\\H0.50x;\\S+0.10^ -0.20;}"), x10, y)),
         {{"5000", "0.10", "-0.20", "mm", "10.0", "5.0"}}},
        {"a stacked tolerance after a diameter, in a font and colour",
         block("A", mtext(QStringLiteral("{\\fArial|b0|i0;\\C1;%%c12\\W0.8;{\\H0.7x;\\S+0.1^-0.05;}}"), x10, y)),
         {{"ø12", "0.1", "-0.05", "", "10.0", "5.0"}}},
        {"a stacked fraction stays one value",
         block("A", mtext(QStringLiteral("\\Q15;\\T1.1;\\S1/2;\\P\\Linch"), x10, y)),
         {{"1/2 inch", "", "", "", "10.0", "5.0"}}},
        {"formatting codes are dropped, the tolerance font becomes markers",
         block("A", mtext(QStringLiteral("\\A1;{\\fgdt;j}\\U+22050.1{\\fgdt;m}"), x10, y)),
         {{"~Position~ø0.1~MKreis~", "", "", "", "10.0", "5.0"}}},
        {"the n of the tolerance font is a diameter",
         block("A", text(QStringLiteral("n12"), x10, y, {{"7", "TOLERANCE"}})),
         {{"ø12", "", "", "", "10.0", "5.0"}}},
        {"a text outside any block gives nothing", {}, {}},
        {"every block with texts gives one record",
         block("A", text(QStringLiteral("1"), x10, y)) + block("B", lwpolyline()) + block("C", text(QStringLiteral("2"), x20, y)),
         {{"1", "", "", "mm", "10.0", "5.0"}, {"2", "", "", "mm", "20.0", "5.0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = reader();
        // Every case also carries the text "99" outside any block. From R13 on such a text gives
        // no record, so a stray one would show up in the count.
        const QString file = drawing(c.content, text(QStringLiteral("99"), x10, y));
        ASSERT_TRUE(import(*r, file));
        const auto got = records(*r);
        // Stops here on a different count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].sollwert, c.expected[i].sollwert);
            EXPECT_EQ(got[i].ot, c.expected[i].ot);
            EXPECT_EQ(got[i].ut, c.expected[i].ut);
            EXPECT_EQ(got[i].einheit, c.expected[i].einheit);
            EXPECT_EQ(got[i].x, c.expected[i].x);
            EXPECT_EQ(got[i].y, c.expected[i].y);
        }
    }
}

TEST_F(ClsDxf, EveryTextOwnRecordSplitsABlock)
{
    // The file order a, b, c runs from right to left (x 30, 20, 10), so sorted and unsorted output
    // cannot be confused.
    const Pairs three = block("A", text(QStringLiteral("a"), QStringLiteral("30"), QStringLiteral("0")) +
                                       text(QStringLiteral("b"), QStringLiteral("20"), QStringLiteral("0")) +
                                       text(QStringLiteral("c"), QStringLiteral("10"), QStringLiteral("0")));
    for (bool own : {false, true}) {
        SCOPED_TRACE(own);
        auto r = reader({true, own});
        ASSERT_TRUE(import(*r, drawing(three)));
        const auto got = records(*r);
        // Joined, the texts are sorted by x to "c b a" and the record sits at the smallest x, 10.
        // Kept apart, they stay in file order, so "c" is the third record.
        if (!own) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].sollwert, u"c b a");
            EXPECT_EQ(got[0].x, u"10");
        } else {
            ASSERT_EQ(got.size(), 3u);
            EXPECT_EQ(got[2].sollwert, u"c");
        }
    }
}

TEST_F(ClsDxf, DirectionOfAMultiLineTextChoosesTheJoiningAxis)
{
    // Two texts: "A" left and above, "B" right and below. Along X "A" comes
    // first; a text turned by 90 degrees (either way) is joined by Y.
    struct Case {
        const char* dx;
        const char* dy;
        const char* joined;
        const char* x;
        const char* y;
    };
    // A direction of (0, 1) or (0, -1) is a quarter turn and sorts by y: B at 10 comes before A at
    // 20, giving "B A". A half turn (-1, 0) still sorts by x in rising order, not reversed.
    const Case cases[] = {{"1.0", "0.0", "A B", "5.0", "20.0"}, {"0.0", "1.0", "B A", "5.0", "10.0"}, {"0.0", "-1.0", "B A", "5.0", "10.0"},
                          {"-1.0", "0.0", "A B", "5.0", "20.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.dx, c.dy).toStdString());
        // Group codes 11, 21 and 31 hold the direction of the text's x axis. They are passed as
        // `before` and so stand ahead of the value in the file.
        const Pairs dir{{"11", c.dx}, {"21", c.dy}, {"31", "0.0"}};
        auto r = reader();
        ASSERT_TRUE(import(*r, drawing(block("A", mtext("A", "5.0", "20.0", dir) + mtext("B", "15.0", "10.0", dir)))));
        ASSERT_EQ(count(*r), 1);
        EXPECT_EQ(field(*r, "sollwert", 0), QString::fromLatin1(c.joined));
        // The coordinate along the joining axis is that of the text sorted first, the other one
        // that of the first text in the file. For "B A" this gives x 5.0 from A and y 10.0 from B.
        EXPECT_EQ(field(*r, "XKoordinate", 0), QString::fromLatin1(c.x));
        EXPECT_EQ(field(*r, "YKoordinate", 0), QString::fromLatin1(c.y));
    }
}

TEST_F(ClsDxf, OtherEntitiesDoNotWriteIntoAText)
{
    const QString x = QStringLiteral("5.0"), y = QStringLiteral("7.0");
    // Carries the same codes as a text (10, 20 and 1). Were they still assigned to the text before
    // it, the record would read "<>" at 300, 400 instead of "12" at 5, 7.
    const Pairs dimension{{"0", "DIMENSION"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbDimension"}, {"2", "*D1"},
                          {"10", "300.0"},    {"20", "400.0"},       {"1", "<>"}};
    const Pairs hatch{{"0", "HATCH"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbHatch"}, {"10", "0.0"}, {"20", "0.0"}, {"2", "SOLID"}};
    struct Case {
        const char* name;
        Pairs after;
    };
    const Case cases[] = {
        {"polyline", lwpolyline()},
        {"insert", insert("B", "100.0", "200.0")},
        {"dimension", dimension},
        {"hatch", hatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Block references are switched off, so the coordinates stay as written in the file and a
        // difference can come only from codes of the entity that follows.
        auto r = reader({false, false});
        ASSERT_TRUE(import(*r, drawing(block("A", text("12", x, y) + c.after))));
        ASSERT_EQ(count(*r), 1);
        EXPECT_EQ(field(*r, "sollwert", 0), u"12");
        EXPECT_EQ(field(*r, "XKoordinate", 0), x);
        EXPECT_EQ(field(*r, "YKoordinate", 0), y);
    }
}

TEST_F(ClsDxf, ValuesOfUnusedCodesAreNotTakenForCodes)
{
    // The "1" of the attachment point (71) or of the alignment (72) stands
    // right before a code the reader keeps.
    const QString x = QStringLiteral("5.0"), y = QStringLiteral("7.0");
    struct Case {
        const char* name;
        Pairs entity;
    };
    // In the first case the lines run "71", "1", "1", "12". Taking the value of 71 for group code
    // 1 would make the next line, "1", the text. In the second case the same slip would replace
    // "12" by "11". In the third, skipping the empty value would shift every later code and value
    // by one line.
    const Case cases[] = {
        {"multi-line text attached top left", mtext("12", x, y, {{"71", "1"}})},
        {"centred text", text("12", x, y, {{"72", "1"}, {"11", "6.0"}, {"21", "7.0"}, {"31", "0.0"}})},
        {"empty value of a kept code", text("12", x, y, {{"7", ""}, {"72", "1"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = reader();
        ASSERT_TRUE(import(*r, drawing(block("A", c.entity))));
        ASSERT_EQ(count(*r), 1);
        EXPECT_EQ(field(*r, "sollwert", 0), u"12");
        EXPECT_EQ(field(*r, "XKoordinate", 0), x);
    }
}

// --- block references --------------------------------------------------------

TEST_F(ClsDxf, InsertsPlaceTheTextsOfTheirBlock)
{
    // German writes a decimal comma. The case that expects "107.75" shows that computed
    // coordinates keep the point whatever the default locale is.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A block whose base point is not 0,0 (it lands on the insertion point).
    const auto based = [](const char* name, const char* x, const char* y, const Pairs& entities) {
        // Changes the base point alone: the loop stops at the first code 30, which ends the
        // block's own coordinates, so the 10 and 20 of the entities behind it stay as they are.
        Pairs b = block(name, entities);
        for (auto& [code, value] : b) {
            if (code == u"10")
                value = QString::fromLatin1(x);
            else if (code == u"20")
                value = QString::fromLatin1(y);
            if (code == u"30")
                break;
        }
        return b;
    };
    // The text lies at (5, 3). Scaled by 2 and 3 and placed at (100, 50) it lands on 100 + 10 =
    // 110 and 50 + 9 = 59. Turned by 90 degrees it becomes (-3, 5), so an INSERT at (200, 200)
    // puts it at (197, 205).
    const Pairs a = block("A", text("12", "5.0", "3.0"));
    // For the nested and turned case: (1, 1) turned by 90 degrees is (-1, 1), moved by 100 it is
    // (99, 1), less the base point of B (-1, 1), doubled (-2, 2), and at (1000, 1000) it ends at
    // (998, 1002). The order of these steps matters; subtracting the base point after scaling
    // would give another place.
    const Pairs inner = block("A", text("12", "1.0", "1.0"));
    struct Case {
        const char* name;
        Pairs blockSection;
        Pairs inserts;
        bool blockRefs;
        const char* x;
        const char* y;
    };
    // Two INSERTs of one block still give one record, placed by the first that the model space
    // reaches. The block that inserts itself shows that nesting ends: each level adds 1 to x, and
    // the expected 17 is the text's own 1 plus sixteen levels.
    const Case cases[] = {
        {"scale 2", a, insert("A", "100.0", "50.0", {{"41", "2.0"}, {"42", "3.0"}}), true, "110", "59"},
        {"no scale factors", a, insert("A", "100.0", "50.0"), true, "105", "53"},
        {"a negative factor mirrors", a, insert("A", "100.0", "50.0", {{"41", "-1.0"}}), true, "95", "53"},
        {"turned by 90 degrees", a, insert("A", "200.0", "200.0", {{"50", "90"}}), true, "197", "205"},
        {"turned and scaled", a, insert("A", "200.0", "200.0", {{"41", "2.0"}, {"50", "180"}}), true, "190", "197"},
        {"decimal result with a point", a, insert("A", "100.25", "50.0", {{"41", "1.5"}}), true, "107.75", "53"},
        {"the first of two INSERTs", a, insert("A", "100.0", "50.0") + insert("A", "200.0", "80.0"), true, "105", "53"},
        {"another block's INSERT", a, insert("B", "100.0", "50.0"), true, "5.0", "3.0"},
        {"switched off", a, insert("A", "100.0", "50.0"), false, "5.0", "3.0"},
        {"base point", based("A", "50.0", "50.0", text("12", "60.0", "55.0")), insert("A", "0.0", "0.0"), true, "10", "5"},
        {"nested (inner INSERT first)", inner + block("B", insert("A", "100.0", "0.0")), insert("B", "1000.0", "1000.0"), true, "1101", "1001"},
        {"nested and turned", inner + based("B", "100.0", "0.0", insert("A", "100.0", "0.0", {{"50", "90"}})),
         insert("B", "1000.0", "1000.0", {{"41", "2.0"}, {"42", "2.0"}}), true, "998", "1002"},
        // Only INSERTs the drawing's model space reaches place a block.
        {"nested, the outer block never placed", inner + block("B", insert("A", "100.0", "0.0")), {}, true, "1.0", "1.0"},
        {"the first INSERT in a block never placed", inner + block("B", insert("A", "5000.0", "5000.0")), insert("A", "300.0", "300.0"), true,
         "301", "301"},
        {"an INSERT on a paper-space sheet", a, insert("A", "7000.0", "7000.0", {{"67", "1"}}), true, "5.0", "3.0"},
        {"a sheet's INSERT before the drawing's", a, insert("A", "7000.0", "7000.0", {{"67", "1"}}) + insert("A", "100.0", "50.0"), true,
         "105", "53"},
        {"a block that inserts itself", block("A", text("12", "1.0", "1.0") + insert("A", "1.0", "0.0")), insert("A", "0.0", "0.0"), true, "17",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = reader({c.blockRefs, false});
        // The INSERT ends the file: the last one counts like the others.
        ASSERT_TRUE(import(*r, drawing(c.blockSection, c.inserts)));
        ASSERT_EQ(count(*r), 1);
        // The comparison is one of text: "105" stands for a computed place, while "5.0" proves
        // that no placement was applied at all.
        EXPECT_EQ(field(*r, "XKoordinate", 0), QString::fromLatin1(c.x));
        EXPECT_EQ(field(*r, "YKoordinate", 0), QString::fromLatin1(c.y));
    }
}

TEST_F(ClsDxf, TheLastInsertOfAFileCounts)
{
    // The INSERT is the last entity, with neither ENDSEC nor EOF after it.
    QByteArray bytes = dxfBytes(header(QStringLiteral("AC1015")) + blocks(block("A", text("12", "5.0", "3.0"))) +
                                Pairs{{"0", "SECTION"}, {"2", "ENTITIES"}} + insert("A", "100.0", "50.0") + Pairs{{"0", "SEQEND"}});
    // Cuts off the closing SEQEND and EOF pairs, 19 bytes. The literal has to match the layout
    // `dxfBytes` writes, with codes three places wide and single line feeds.
    bytes.chop(int(qstrlen("  0\nSEQEND\n  0\nEOF\n")));
    auto r = reader();
    // The added code 8 still belongs to the INSERT. No group code 0 follows to end the entity, so
    // the reader has to complete it at the end of the file; without that the text would stay at
    // 5.0 instead of 105.
    ASSERT_TRUE(import(*r, writeFile(path(QStringLiteral("last.dxf")), bytes + "  8\n0\n")));
    ASSERT_EQ(count(*r), 1);
    EXPECT_EQ(field(*r, "XKoordinate", 0), u"105");
}

TEST_F(ClsDxf, ClearForgetsEverythingRead)
{
    const QString file = drawing(block("A", text("12", "5.0", "3.0")) + block("B", text("7", "1.0", "1.0")), insert("A", "100.0", "0.0"));
    auto r = reader();
    ASSERT_TRUE(import(*r, file));
    EXPECT_EQ(count(*r), 2);
    EXPECT_EQ(r->invoke(u"GesamtEinheit", Get).toString(), u"mm");
    r->invoke(u"Clear", Method);
    EXPECT_EQ(count(*r), 0);
    // A cleared reader reads the drawing as a new one would.
    ASSERT_TRUE(import(*r, file));
    // Blocks left over from the first import would be joined again and give more than two records.
    // The x of 105 (5 + 100) shows that the INSERTs were read afresh too.
    ASSERT_EQ(count(*r), 2);
    EXPECT_EQ(field(*r, "XKoordinate", 0), u"105");
}

// --- version AC1009 (R12) ----------------------------------------------------

TEST_F(ClsDxf, R12TextsAfterTheLastBlockFormOneGroup)
{
    // R12 entities are written here without the handles (5) and subclass markers (100) that the
    // shared helpers add, which is why the pairs are spelled out.
    const Pairs r12Block{{"0", "BLOCK"}, {"8", "0"}, {"2", "A"}, {"70", "0"}, {"10", "0.0"}, {"20", "0.0"}, {"3", "A"},
                         {"0", "TEXT"},  {"8", "0"}, {"10", "1.0"}, {"20", "2.0"}, {"40", "2.5"}, {"1", "7"},
                         {"0", "ENDBLK"}, {"8", "0"}};
    const auto r12Text = [](const char* value, const char* x, const Pairs& extra = {}) {
        return Pairs{{"0", "TEXT"}, {"8", "0"}, {"10", x}, {"20", "9.0"}, {"30", "0.0"}, {"40", "2.5"}, {"1", value}} + extra;
    };
    const Pairs line{{"0", "LINE"}, {"8", "0"}, {"10", "400.0"}, {"20", "500.0"}, {"11", "600.0"}, {"21", "700.0"}};
    // The LINE entities between and after the texts carry codes 10 and 20 of their own, which must
    // not reach the text read before them. The alignment point 11 of "b" lies at 21 and must not
    // replace its x of 20.
    const Pairs ents = r12Text("a", "30.0") + line + r12Text("b", "20.0", {{"72", "1"}, {"11", "21.0"}, {"21", "9.0"}}) +
                       r12Text("c", "10.0", {{"62", "1"}}) + line;
    const QString file = write(header(QStringLiteral("AC1009")) + blocks(r12Block) + entities(ents));
    for (bool own : {false, true}) {
        SCOPED_TRACE(own);
        auto r = reader({true, own});
        ASSERT_TRUE(import(*r, file));
        const auto got = records(*r);
        // The block's own text "7" comes first, and the three texts of the entities section form
        // one further group, hence two records. With every text kept apart the same file gives
        // four, in file order.
        if (!own) {
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].sollwert, u"7");
            EXPECT_EQ(got[0].x, u"1.0");
            EXPECT_EQ(got[1].sollwert, u"c b a");
            EXPECT_EQ(got[1].x, u"10.0");
            EXPECT_EQ(got[1].y, u"9.0");
        } else {
            ASSERT_EQ(got.size(), 4u);
            EXPECT_EQ(got[1].sollwert, u"a");
            EXPECT_EQ(got[1].x, u"30.0");
            EXPECT_EQ(got[2].sollwert, u"b");
            EXPECT_EQ(got[3].sollwert, u"c");
        }
    }
}

// --- files ---------------------------------------------------------------------

TEST_F(ClsDxf, ReadsLineFeedAndCarriageReturnFiles)
{
    const Pairs content = header(QStringLiteral("AC1015")) + blocks(block("A", text("12", "5.0", "3.0")));
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        auto r = reader();
        ASSERT_TRUE(import(*r, write(content, end)));
        ASSERT_EQ(count(*r), 1);
        EXPECT_EQ(field(*r, "XKoordinate", 0), u"5.0");
    }
    // Breaks are looked for many bytes at a time: names of every length up
    // to such a stretch put each separator (a CR LF split too) at every
    // place in it.
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        for (int length = 1; length <= 64; ++length) {
            SCOPED_TRACE(length);
            // The name appears twice in the block and once in the INSERT, so each added character
            // shifts the bytes behind those places by one, two and three.
            const QString name(length, u'B');
            auto r = reader();
            ASSERT_TRUE(import(*r, write(header(QStringLiteral("AC1015")) + blocks(block(name, text("12", "5.0", "3.0"))) +
                                             entities(insert(name, "100.0", "50.0")),
                                         end)));
            const auto got = records(*r);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].sollwert, u"12");
            EXPECT_EQ(got[0].x, u"105");
        }
    }
    // With CR LF separators a line feed alone stays inside its line.
    auto r = reader();
    // The line ends are CR LF, so the feed inside "1\n2" is part of the value and must not shift
    // the pairing of codes and values.
    ASSERT_TRUE(import(*r, write(header(QStringLiteral("AC1015")) + blocks(block("A", text("1\n2", "5.0", "3.0"))), "\r\n")));
    ASSERT_EQ(count(*r), 1);
    EXPECT_EQ(field(*r, "sollwert", 0), u"1\n2");
}

TEST_F(ClsDxf, FilesItCannotReadFailTheImport)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    };
    const Case cases[] = {
        // No separator in the first five characters: no lines to scan.
        {"no line break in the first five characters", QByteArray("      0\nSECTION\n"), 9},
        {"fewer than five characters", QByteArray("0 SE"), 62},
        {"empty", QByteArray(), 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = reader();
        // Each case rewrites the same file; opening it for writing discards the bytes of the case
        // before.
        const QString file = writeFile(path(QStringLiteral("bad.dxf")), c.bytes);
        EXPECT_EQ(vbErrorOf([&] { import(*r, file); }), c.error);
    }
    auto r = reader();
    // This file is never written, so opening it fails with 53 (file not found) rather than with
    // one of the content errors above.
    EXPECT_EQ(vbErrorOf([&] { import(*r, path(QStringLiteral("missing.dxf"))); }), 53);
}

TEST_F(ClsDxf, FilesOfAnySizeAndLineLengthAreRead)
{
    const QByteArray good = dxfBytes(header(QStringLiteral("AC1015")) + blocks(block("A", text("12", "5.0", "3.0"))));
    // A value far longer than any a drawing program writes.
    const QByteArray padding(100000, 'x');
    QByteArray longLine = good;
    // The padding goes right before the "12" of the text, so the whole value, 100000 characters
    // and "12", has to come back as the nominal.
    longLine.insert(good.indexOf("12\n"), padding);
    const auto crlf = [](QByteArray b) { return b.replace("\n", "\r\n"); };
    // With CR LF separators a line feed alone is part of the line.
    QByteArray feeds;
    // Adds stretches of 100 bytes until the length exceeds 100000, which ends at 1001 stretches or
    // 100100 bytes.
    while (feeds.size() <= 100000)
        feeds += QByteArray(99, 'x') + '\n';
    // The line ends are converted first and the feeds inserted afterwards; the other way round the
    // feeds would become CR LF too and break the value into many lines.
    QByteArray lineFeedsInside = crlf(good);
    lineFeedsInside.insert(lineFeedsInside.indexOf("12\r\n"), feeds);
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray nominal;
    };
    const Case cases[] = {
        {"a long line", longLine, padding + "12"},
        {"a long line, CR LF", crlf(longLine), padding + "12"},
        {"line feeds alone in a long line, CR LF", lineFeedsInside, feeds + "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = reader();
        ASSERT_TRUE(import(*r, writeFile(path(QStringLiteral("long.dxf")), c.bytes)));
        ASSERT_EQ(count(*r), 1);
        EXPECT_EQ(field(*r, "sollwert", 0), QString::fromLatin1(c.nominal));
    }

    // A file of more than 64 MB: the drawing, then zero bytes (sparse)
    // that form the last line, which the scan never reads.
    QFile big(path(QStringLiteral("big.dxf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(good);
    // Growing the file fills it with zero bytes up to 65 MB. They hold no line break, so they all
    // belong to the one line after EOF.
    ASSERT_TRUE(big.resize(qint64(65) * 1024 * 1024));
    // Closed before the import, so that what was written has left the buffer when the reader opens
    // the file.
    big.close();
    auto r = reader();
    ASSERT_TRUE(import(*r, big.fileName()));
    ASSERT_EQ(count(*r), 1);
    EXPECT_EQ(field(*r, "sollwert", 0), u"12");
}

TEST_F(ClsDxf, TextsBeyondAsciiAreReadInTheFilesEncoding)
{
    // Texts and block names in the code page before R2007 and in UTF-8
    // from then on; "@x@" stands for a character's bytes.
    struct Case {
        const char* name;
        const char* version;
        const char* codePage;
        std::vector<std::pair<QByteArray, QByteArray>> bytes;
        Record expected;
    };
    // The pair helpers write Latin-1, which cannot express UTF-8 or Shift_JIS text. The drawing is
    // therefore built with ASCII tokens that are exchanged for raw bytes once it is complete.
    const std::vector<std::pair<QByteArray, QByteArray>> ansi{{"@dia@", "\xF8"}, {"@pm@", "\xB1"}, {"@ae@", "\xE4"}, {"@nb@", "\xA0"}};
    const std::vector<std::pair<QByteArray, QByteArray>> utf8{
        {"@dia@", "\xC3\xB8"}, {"@pm@", "\xC2\xB1"}, {"@ae@", "\xC3\xA4"}, {"@nb@", "\xC2\xA0"}};
    // In Shift_JIS the second byte of this katakana is a backslash.
    const std::vector<std::pair<QByteArray, QByteArray>> sjis{{"@dia@", "\x83\x5C"}, {"@pm@", "+"}, {"@ae@", "\x82\xA0"}, {"@nb@", " "}};
    const Case cases[] = {
        {"code page", "AC1015", "Windows-1252", ansi, {"ø8", "0.1", "-0.1", "", "105", "53"}},
        {"UTF-8", "AC1021", "Windows-1252", utf8, {"ø8", "0.1", "-0.1", "", "105", "53"}},
        {"a double-byte code page", "AC1015", "Shift_JIS", sjis, {"\u30BD8", "0.1", "", "", "105", "53"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextFile::setAnsiCodePage(QString::fromLatin1(c.codePage));
        // A block named with an umlaut, placed by its INSERT; an entity
        // name and a value between no-break spaces.
        QByteArray bytes = dxfBytes(header(QString::fromLatin1(c.version)) +
                                    blocks(block("M@ae@", text("@dia@8@pm@0.1", "5.0", "3.0")) + block("N", text("@nb@7@nb@", "1.0", "1.0"))) +
                                    entities(insert("M@ae@", "100.0", "50.0")));
        // Ends with the x of 1.0 so that it matches the text of block N and not the one of the
        // first block, which lies at 5.0.
        const QByteArray plainName = "\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n1.0\n";
        ASSERT_TRUE(bytes.contains(plainName));
        // `mid(5)` drops the leading line feed and TEXT, five bytes, and keeps the rest from the
        // next line feed on. This has to happen before the tokens are exchanged, because it adds
        // two more of them.
        bytes.replace(plainName, "\n@nb@TEXT@nb@" + plainName.mid(5));
        for (const auto& [token, replacement] : c.bytes)
            bytes.replace(token, replacement);
        auto r = reader();
        const bool read = import(*r, writeFile(path(QStringLiteral("encoded.dxf")), bytes));
        // Reset before the ASSERT, which would leave the test at once and hand the code page on to
        // the tests that follow.
        platform::TextFile::setAnsiCodePage(QString());
        ASSERT_TRUE(read);
        const auto got = records(*r);
        ASSERT_EQ(got.size(), 2u);
        // The x of 105 also depends on the names: the block and the INSERT have to decode to the
        // same text for the placement to find its block.
        const Record& g = got[0];
        EXPECT_EQ(g.sollwert, c.expected.sollwert);
        EXPECT_EQ(g.ot, c.expected.ot);
        EXPECT_EQ(g.ut, c.expected.ut);
        EXPECT_EQ(g.einheit, c.expected.einheit);
        EXPECT_EQ(g.x, c.expected.x);
        EXPECT_EQ(g.y, c.expected.y);
        EXPECT_EQ(got[1].sollwert, u"7");
    }
}

// --- drawings written by a CAD library ----------------------------------------

TEST_F(ClsDxf, RecordsSitWhereEzdxfPlacesTheirTexts)
{
    QFile json(fixture("expected.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(json.readAll()).object();
    // A JSON file that cannot be parsed gives an empty object, and the loop below would then pass
    // without checking a single drawing.
    ASSERT_EQ(expected.size(), 9);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        auto r = reader();
        ASSERT_TRUE(import(*r, fixture(it.key().toLatin1().constData())));
        const QJsonArray want = it.value().toArray();
        ASSERT_EQ(count(*r), want.size());
        for (int i = 0; i < want.size(); ++i) {
            const QJsonObject w = want.at(i).toObject();
            SCOPED_TRACE(w.value(u"block").toString().toStdString());
            // Compared as numbers with a small margin, since the reader's text and the JSON value
            // may spell the same place differently.
            EXPECT_NEAR(field(*r, "XKoordinate", i).toDouble(), w.value(u"x").toDouble(), 1e-9);
            EXPECT_NEAR(field(*r, "YKoordinate", i).toDouble(), w.value(u"y").toDouble(), 1e-9);
        }
    }
}

TEST_F(ClsDxf, FixtureDrawingsGiveTheirCharacteristics)
{
    struct Case {
        const char* file;
        int index;
        Record expected;
    };
    // Nominal texts are compared with their blanks: record 8 is "5000 " in the R12 drawing and
    // "5000" in the later versions. Coordinates such as "30.0" are those of a text no INSERT
    // moves, while "105" is a computed one.
    const Case cases[] = {
        {"r2000.dxf", 0, {"12 ", "0,1", "-0,1", "mm", "105", "53"}},
        {"r2000.dxf", 1, {"ø8 ", "0.1", "-0.2", "", "104", "92"}},
        {"r2000.dxf", 2, {"45", "", "", "°", "105", "11"}},
        {"r2000.dxf", 3, {"25", "0", "-0.1", "mm", "52", "72"}},
        {"r2004.dxf", 3, {"25", "0", "-0.1", "mm", "52", "72"}},
        {"r14.dxf", 4, {"7.5", "", "", "mm", "30.0", "40.0"}},
        {"r12.dxf", 0, {"12 ", "0,1", "-0,1", "mm", "105", "53"}},
        {"r12.dxf", 3, {"25", "0", "-0.1", "mm", "52", "72"}},
        {"r12.dxf", 8, {"5000 ", "0.10", "-0.20", "mm", "302", "2"}},
        {"r2000.dxf", 8, {"5000", "0.10", "-0.20", "mm", "302", "2"}},
        {"r2007.dxf", 8, {"5000", "0.10", "-0.20", "mm", "302", "2"}},
        {"r2010.dxf", 8, {"5000", "0.10", "-0.20", "mm", "302", "2"}},
        {"r2010.dxf", 0, {"12 ", "0,1", "-0,1", "mm", "105", "53"}},
        {"r2018.dxf", 8, {"5000", "0.10", "-0.20", "mm", "302", "2"}},
        {"r2018.dxf", 1, {"ø8 ", "0.1", "-0.2", "", "104", "92"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.file)).arg(c.index).toStdString());
        auto r = reader();
        ASSERT_TRUE(import(*r, fixture(c.file)));
        const auto got = records(*r);
        // Guards the access below, as operator[] does not check its index.
        ASSERT_GT(got.size(), size_t(c.index));
        const Record& g = got[size_t(c.index)];
        EXPECT_EQ(g.sollwert, c.expected.sollwert);
        EXPECT_EQ(g.ot, c.expected.ot);
        EXPECT_EQ(g.ut, c.expected.ut);
        EXPECT_EQ(g.einheit, c.expected.einheit);
        EXPECT_EQ(g.x, c.expected.x);
        EXPECT_EQ(g.y, c.expected.y);
    }
}

TEST_F(ClsDxf, TextCaseDrawingsGiveWhatTheirTextsHoldWhereEzdxfPlacesThem)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        auto r = reader();
        ASSERT_TRUE(import(*r, textCaseFile(c.file)));
        const auto got = records(*r);
        // `ezdxfRecords` returns an empty list when its JSON file cannot be opened, so this
        // comparison also stops a run without expected places, which would otherwise be read as 0,
        // 0.
        ASSERT_EQ(got.size(), size_t(ezdxfRecords(c.file).size()));
        const Record& g = got.at(size_t(c.index));
        // Both sides are UTF-8 here, so texts such as "Länge 12 " and "Ø 16 " compare byte for
        // byte and stay readable when a check fails.
        EXPECT_EQ(g.sollwert.toStdString(), c.sollwert);
        EXPECT_EQ(g.ot.toStdString(), c.ot);
        EXPECT_EQ(g.ut.toStdString(), c.ut);
        EXPECT_EQ(g.einheit.toStdString(), c.einheit);
        const QPointF at = ezdxfPlace(c);
        // The reader's own text is printed on failure, because a coordinate that is not a number
        // would appear only as 0 after the conversion.
        EXPECT_NEAR(g.x.toDouble(), at.x(), 1e-9) << g.x.toStdString();
        EXPECT_NEAR(g.y.toDouble(), at.y(), 1e-9) << g.y.toStdString();
    }
}

}  // namespace
}  // namespace zarp::cadimport
