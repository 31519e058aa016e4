/*
 * Feeds small protocol texts to the protocol readers and compares the "^"-separated characteristic
 * lines they produce. A text is written to a temporary file, imported by member name, and the
 * collected lines are fetched by index. Only the CLP reader is called directly, because it takes
 * its column definitions in the constructor and the symbols with the import. A reader keeps its
 * lines from one import to the next, so tests that need an empty start create a new one.
 */
#include "reportlib/formats/protocol/clsMessProtokollImpCLP.h"
#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"
#include "reportlib/formats/protocol/clsMessProtokollImpSTA.h"
#include "reportlib/model/MessProtokollDefinitionen.h"
#include "reportlib/formats/protocol/tests/ProtocolFixtures.h"

#include "platform/com/ComError.h"

namespace zarp::protocol {
namespace {

using testenv::PublicReader;

// Column order of the expected lines: each symbol takes one field and its closing "^". The seven
// symbols stand in the order of the seven fields of an STA line, so the output can be compared
// field by field.
const QString kStaSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^ist1^");

class StaReader : public PublicReader {
protected:
    void SetUp() override
    {
        // The base resets the library state, so this has to come before the reader is created.
        PublicReader::SetUp();
        create(clsMessProtokollImpSTA::staticClassInfo(), kStaSymbols);
    }
};

struct StaCase {
    const char* name;
    const char* line;
    const char* expected;  // nullptr: the line is skipped
};

TEST_F(StaReader, TurnsEachUsableLineIntoACharacteristicLine)
{
    // Seven fields are the minimum and further ones are ignored. Numbers are rewritten, so "+0,1"
    // becomes 0.1 and "0,050" becomes 0.05. Text in a number field gives 0, also for the actual
    // value ("x"), whereas an empty, blank or plus-only actual value stays empty. Texts lose their
    // outer blanks, but the position keeps them (" 7 ").
    const StaCase cases[] = {
        {"example", "10;Bohrung;12,5;+0,1;-0,1;mm;12,53", "10^Bohrung^12.5^0.1^-0.1^mm^12.53^"},
        {"trailing separator", "10;Bohrung;12,5;+0,1;-0,1;mm;12,53;", "10^Bohrung^12.5^0.1^-0.1^mm^12.53^"},
        {"more fields", "10;Bohrung;12,5;+0,1;-0,1;mm;12,53;x;y", "10^Bohrung^12.5^0.1^-0.1^mm^12.53^"},
        {"six fields", "10;Bohrung;12,5;+0,1;-0,1;mm", nullptr},
        {"all empty", ";;;;;;", nullptr},
        {"only a plus", ";;+;;;;", nullptr},
        {"blank texts", "; ;;;; ;", nullptr},
        {"empty tolerance gives 0", "1;Nut;10;;0,050;mm;10", "1^Nut^10^0^0.05^mm^10^"},
        {"unit after the number", "1;Nut;12.5 mm;0;0;;12.5", "1^Nut^12.5^0^0^^12.5^"},
        {"text gives 0", "1;Nut;abc;0;0;;x", "1^Nut^0^0^0^^0^"},
        {"column titles", "Pos;Name;Soll;OT;UT;Einheit;Ist", "Pos^Name^0^0^0^Einheit^0^"},
        {"blanks around texts", " 7 ;  Nut  ;1;0;0; mm ;1", " 7 ^Nut^1^0^0^mm^1^"},
        {"small number in exponent form", "1;Nut;0,00001;0;0;;1", "1^Nut^1E-05^0^0^^1^"},
        // A part that was not measured must not be merged as a measured 0.
        {"empty actual value stays empty", "1;Nut;10;0,1;-0,1;mm;", "1^Nut^10^0.1^-0.1^mm^^"},
        {"blank actual value stays empty", "1;Nut;10;0,1;-0,1;mm; ", "1^Nut^10^0.1^-0.1^mm^^"},
        {"plus alone as actual value", "1;Nut;10;0,1;-0,1;mm;+", "1^Nut^10^0.1^-0.1^mm^^"},
    };
    for (const StaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each row, since the lines of earlier rows would otherwise still be in
        // the result.
        create(clsMessProtokollImpSTA::staticClassInfo(), kStaSymbols);
        // The import must succeed for skipped lines too: an unusable line is left out, it does not
        // fail the file.
        ASSERT_TRUE(import(QString::fromLatin1(c.line) + QStringLiteral("\r\n")));
        EXPECT_EQ(lines(), c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{});
    }
}

// A "^" in a text field must not shift the columns after it: each reader
// puts a blank in its place in a description, a "_" in a number or unit.
TEST_F(StaReader, ACaretInATextFieldLeavesEveryColumnInItsPlace)
{
    // Maps column titles to symbols. "Teil" has no entry, so P1 appears nowhere in the result and
    // the position comes out as 1.
    model::MessProtokollDefinitionen clp;
    for (const char* line : {"NAME=CLP", "TYP=*.clp", "MODE=2", "MAP=Bez^merkbez", "MAP=Soll^sollwert", "MAP=OT^ot", "MAP=UT^ut",
                             "MAP=Einheit^mass", "MAP=Ist^ist1", "<ENDE>"})
        clp.AddZeile(QString::fromLatin1(line));
    // The "dfq" row has no tolerance keys, so ot and ut stay as empty columns. The "clp" row
    // expects "_" in the description as well.
    const struct {
        const char* reader;
        const char* file;
        const char* expected;
    } cases[] = {
        {"sta", "13;Bohrung^X;10;0,028;0,013;mm;10,03", "13^Bohrung X^10^0.028^0.013^mm^10.03^"},
        {"sta", "1^3;Nut;10;0;0;m^m;10", "1_3^Nut^10^0^0^m_m^10^"},
        {"dfq sta", "13;Bohrung^X;10;0,028;0,013;mm;10,03", "13^Bohrung X^10^0.028^0.013^mm^10.03^"},
        {"dfq", "K2001 1^3\nK2002 Bohrung^X\nK2101 10\nK2142 m^m\n10.03\n", "1_3^Bohrung X^10^^^m_m^10.03^"},
        {"clp", "Teil\tBez\tSoll\tOT\tUT\tEinheit\tIst\nP1\tBohrung^X\t10\t0,028\t0,013\tm^m\t10,03\n",
         "1^Bohrung_X^10^0.028^0.013^m_m^10.03^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + ' ' + c.file);
        const QString reader = QString::fromLatin1(c.reader);
        if (reader == u"clp") {
            clsMessProtokollImpCLP r(clp);
            ASSERT_TRUE(r.Import(testenv::writeFile(tmp, QStringLiteral("p.clp"), QString::fromLatin1(c.file)), kStaSymbols));
            // The title row must not count as a characteristic; index 0 is read only once one line
            // is certain.
            ASSERT_EQ(r.UboundMerkmalArray(), 1);
            EXPECT_EQ(r.GetMerkmal(0), QString::fromLatin1(c.expected));
            continue;
        }
        // Both "dfq" and "dfq sta" use the DFQ class; the member called decides which format it
        // reads.
        create(reader == u"sta" ? clsMessProtokollImpSTA::staticClassInfo() : clsMessProtokollImpDFQ::staticClassInfo(), kStaSymbols);
        ASSERT_TRUE(import(QString::fromLatin1(c.file) + QStringLiteral("\r\n"), reader == u"dfq sta" ? u"ImportSTA" : u"Import"));
        EXPECT_EQ(lines(), QStringList{QString::fromLatin1(c.expected)});
    }
}

TEST_F(StaReader, PutsValuesAtTheirSymbolsAndDropsMissingOnes)
{
    // Set after the reader was created, so the import has to use the symbols valid when it runs.
    // "x" has no value and leaves an empty column, while fields without a symbol, such as the
    // unit, disappear.
    bericht.zrpZarp()->teilBericht(1)->setSymbols(QStringLiteral("ist1^x^pos^sollwert^"));
    ASSERT_TRUE(import(QStringLiteral("10;Bohrung;12,5;+0,1;-0,1;mm;12,53\n")));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("12.53^^10^12.5^")});
}

TEST_F(StaReader, SecondImportAppendsAndAFileWithoutLinesGivesNone)
{
    ASSERT_TRUE(import(QString()));
    EXPECT_EQ(reader->invoke(u"UboundMerkmalArray", com::MemberKind::PropertyGet).toInteger(), 0);
    // Asking for a line that does not exist gives an empty string, not an error.
    EXPECT_EQ(reader->invoke(u"GetMerkmal", com::MemberKind::PropertyGet, {vb::Variant(int16_t(0))}).toString(), QString());
    // The empty line in the middle is skipped, and the last line counts although no line end
    // follows it.
    ASSERT_TRUE(import(QStringLiteral("1;A;1;0;0;;1\n\n2;B;2;0;0;;2")));
    ASSERT_TRUE(import(QStringLiteral("3;C;3;0;0;;3\n")));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1^A^1^0^0^^1^"), QStringLiteral("2^B^2^0^0^^2^"), QStringLiteral("3^C^3^0^0^^3^")}));
}

TEST_F(StaReader, MissingFileOrReportFailsWithoutLines)
{
    // One successful import first, so that the end of the test can show that failures leave its
    // line alone.
    ASSERT_TRUE(import(QStringLiteral("1;A;1;0;0;;1\n")));
    EXPECT_FALSE(importPath(tmp.filePath(QStringLiteral("missing.sta"))));
    // The report has only part report 1, so number 2 finds none.
    reader->invoke(u"m_iTeilberichtsNr", com::MemberKind::PropertyLet, {vb::Variant(int16_t(2))});
    EXPECT_FALSE(import(QStringLiteral("2;B;1;0;0;;1\n")));
    // Back to the valid number, so that the next failure can come only from the empty report
    // reference.
    reader->invoke(u"m_iTeilberichtsNr", com::MemberKind::PropertyLet, {vb::Variant(int16_t(1))});
    reader->invoke(u"Bericht", com::MemberKind::PropertySet, {vb::Variant(vb::Variant::ObjectRef())});
    EXPECT_FALSE(import(QStringLiteral("3;C;1;0;0;;1\n")));
    // The lines of the import that worked stay.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("1^A^1^0^0^^1^")});
}

TEST_F(StaReader, RefusesFilesBeyondItsLineCounter)
{
    const QString line = QStringLiteral("1;A;1;0;0;;1\n");
    // 32767 is the largest 16-bit signed value; one line more must fail.
    ASSERT_TRUE(import(line.repeated(32767)));
    EXPECT_EQ(lines().size(), 32767);
    create(clsMessProtokollImpSTA::staticClassInfo(), kStaSymbols);
    EXPECT_FALSE(import(line.repeated(32768)));
    // A file that is too long is refused as a whole: none of its first 32767 lines are kept.
    EXPECT_EQ(lines().size(), 0);
    EXPECT_EQ(dynamic_cast<clsMessProtokollImpSTA&>(*reader).status(), ProtocolStatus::TooLarge);
}

TEST_F(StaReader, RefusesAnotherObjectAsReport)
{
    // A valid object, but a protocol reader and not a report, so the refusal depends on its type
    // and not on a null reference.
    auto other = clsMessProtokollImpSTA::staticClassInfo().create();
    try {
        reader->invoke(u"Bericht", com::MemberKind::PropertySet, {vb::Variant(vb::Variant::ObjectRef(other))});
        FAIL() << "no type mismatch";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.code(), com::hr::fromVbError(13));
    }
}

TEST_F(StaReader, DfqReaderReadsStaFilesAlike)
{
    const QString text = QStringLiteral("10;Bohrung;12,5;+0,1;-0,1;mm;12,53\n1;Nut;10;0,1;-0,1;mm;\n");
    ASSERT_TRUE(import(text));
    // Fetched before the reader is replaced, as its lines go with it. The second input line covers
    // the empty actual value, which both readers must treat the same.
    const QStringList sta = lines();
    create(clsMessProtokollImpDFQ::staticClassInfo(), kStaSymbols);
    ASSERT_TRUE(import(text, u"ImportSTA"));
    EXPECT_EQ(lines(), sta);
}

}  // namespace
}  // namespace zarp::protocol
