// The Excel schema lines read one by one by the schema reader: rows, header
// and end lines, the lines it cannot take, and the part-report look-up in
// the block of a report type.
#include "reportlib/formats/excel/ExcelSchemaReader.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace zarp;
using model::ExcelSchemaReader;
using Problem = ExcelSchemaReader::Zeilenfolge::Problem;

namespace {

// Google Test builds a new fixture for each test, so a test starts with an empty reader. Tests
// that loop over cases and need a clean start assign a new ExcelSchemaReader themselves.
class ExcelSchemas : public ::testing::Test {
protected:
    ExcelSchemaReader reader;

    /// Feeds the lines; the problems of all of them, in order.
    QList<Problem> feed(const QStringList& lines)
    {
        // The problems of the lines are joined into one list, so an empty result means that no
        // line fed in this call raised one. It does not tell which line a problem came from; tests
        // that need this feed a single line.
        QList<Problem> problems;
        for (const QString& line : lines)
            problems += reader.AddZeile(line).probleme;
        return problems;
    }
    const ExcelSchemaReader& schemata() const { return reader; }
    // Schema positions count from 1, so the count is also the position of the newest schema.
    // Before the first NAME= line the count is 0, and callers that may be in that state test the
    // pointer before using it.
    std::shared_ptr<model::SchemaSyntax> last() const { return reader.schema(reader.anzSchemas()); }

    /// Row i of a schema as the export reads it: the row, kind and value
    /// kind at i, the two flags at i + 1.
    struct Row {
        QString row, art, wertArt, wertArtFeld;
        int16_t anzeige = 0, uebernahme = 0;
    };
    // The schema is taken by value on purpose: reading moves its index members, and the reader's
    // own schema needs them unchanged to append the next row in the right place.
    static Row row(model::SchemaSyntax s, int16_t i)
    {
        s.rowindex = s.artindex = s.wertartindex = s.wertartfeldindex = i;
        // The two flag tables are filled from position 1 while the other four start at 0, so the
        // flags of row 0 stand at 1.
        s.anzeigeindex = s.uebernahmeindex = int16_t(i + 1);
        return {s.TransArrayRow(), s.TransArrayArt(), s.TransArrayWertArt(), s.TransArrayWertArtFeld(), s.TransArrayAnzeige(),
                s.TransArrayUebernahme()};
    }
};

}  // namespace

// A row's parts lie in separate tables that belong together only by position. A row that leaves
// out its kind or value kind must therefore still take up a place in those tables, or later rows
// would read the values of another row.
TEST_F(ExcelSchemas, RowLinesKeepKindAndValueKindAtTheRowsPosition)
{
    struct Case {
        const char* name;
        QString line;
        Row expected;
    };
    // "ROW=first field^1^0^1^2:sollwert" splits at the carets into the row text, flags 1 and 0,
    // kind 1 and "2:sollwert", which splits again into value kind 2 and field sollwert. A flag
    // takes its leading number: " 3 flags" gives 3 and "x" gives 0.
    const QList<Case> cases{
        {"three fields", QStringLiteral("ROW=l_b_nr:B4:1^1^1"), {QStringLiteral("ROW=l_b_nr:B4:1"), {}, {}, {}, 1, 1}},
        {"closing caret", QStringLiteral("ROW=l_b_nr:B4:1^1^1^"), {QStringLiteral("ROW=l_b_nr:B4:1"), {}, {}, {}, 1, 1}},
        {"value kind and field",
         QStringLiteral("ROW=first field^1^0^1^2:sollwert"),
         {QStringLiteral("ROW=first field"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("sollwert"), 1, 0}},
        {"value kind alone, third part ignored",
         QStringLiteral("ROW=2:1::8:A^ 3 flags^x^4^1:ok:more^ignored"),
         {QStringLiteral("ROW=2:1::8:A"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("ok"), 3, 0}},
        {"value kind without field", QStringLiteral("ROW=a^-2^7^^5"), {QStringLiteral("ROW=a"), {}, QStringLiteral("5"), {}, -2, 7}},
    };
    // One schema per case, and all cases in one schema: the lists stay in
    // step, whatever the rows before have.
    feed({QStringLiteral("<EXPORT>"), QStringLiteral("NAME=all")});
    // No END is fed here, so the five rows gather in the one schema "all".
    for (const Case& k : cases)
        EXPECT_TRUE(feed({k.line}).isEmpty());
    // The copy is taken before the loop below opens further schemas, after which last() means
    // another one.
    const model::SchemaSyntax all = *last();
    // Five rows give an upper bound of 4 for rows and kinds but 5 for the flags, whose position 0
    // stays unused. The test stops here on a mismatch, as reading by position below would then
    // leave the tables.
    ASSERT_EQ(all.uboundTransArrayRow(), cases.size() - 1);
    EXPECT_EQ(all.uboundTransArrayArt(), cases.size() - 1);
    EXPECT_EQ(all.uboundTransArrayAnzeige(), cases.size());
    for (int16_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        feed({QStringLiteral("NAME=") + QString::fromLatin1(k.name), k.line, QStringLiteral("END")});
        // The same expectation holds for the row alone at position 0 and for the row at position i
        // behind the others, which shows that earlier rows do not shift it.
        for (const Row& got : {row(*last(), 0), row(all, i)}) {
            EXPECT_EQ(got.row, k.expected.row);
            EXPECT_EQ(got.art, k.expected.art);
            EXPECT_EQ(got.wertArt, k.expected.wertArt);
            EXPECT_EQ(got.wertArtFeld, k.expected.wertArtFeld);
            EXPECT_EQ(got.anzeige, k.expected.anzeige);
            EXPECT_EQ(got.uebernahme, k.expected.uebernahme);
        }
        // One stored row has upper bound 0, the same as a new schema without rows; a second row
        // would make it 1.
        EXPECT_EQ(last()->uboundTransArrayRow(), 0);
    }
}

// A bad line must do three things: report exactly one syntax problem, leave the tables and the
// start row as they were, and not disturb the lines that follow it.
TEST_F(ExcelSchemas, LinesThatCannotBeTakenAreSyntaxProblemsAndReadingGoesOn)
{
    struct Case {
        const char* name;
        QStringList lines;  // the bad line is the last one
    };
    // 70000 and 40000 are valid numbers but lie above 32767, the largest 16-bit signed value, so
    // they count as unreadable and are not cut down. ART= and SPERRE= need a schema to write to,
    // which only a NAME= line creates.
    const QList<Case> cases{
        {"row with two fields", {QStringLiteral("NAME=s"), QStringLiteral("ROW=l_b_nr:B4:1^1")}},
        {"row flag beyond 16 bits", {QStringLiteral("NAME=s"), QStringLiteral("ROW=l_b_nr:B4:1^70000^1")}},
        {"start row no number", {QStringLiteral("NAME=s"), QStringLiteral("STARTZEILE=x")}},
        {"start row beyond 16 bits", {QStringLiteral("NAME=s"), QStringLiteral("STARTZEILE=40000")}},
        {"kind before the first schema", {QStringLiteral("ART=2")}},
        {"lock before the first schema", {QStringLiteral("SPERRE=0")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new reader per case keeps the schemas of the case before from making last() return
        // something here.
        reader = ExcelSchemaReader();
        // The lines leading up to the bad one must be taken without a problem. For the cases of
        // one line this list is empty and nothing is fed.
        EXPECT_TRUE(feed(k.lines.mid(0, k.lines.size() - 1)).isEmpty());
        EXPECT_EQ(feed({k.lines.last()}), QList<Problem>{Problem::Syntax});
        // Nothing of the line is stored ...
        if (const auto s = last()) {
            EXPECT_EQ(s->uboundTransArrayRow(), 0);
            // This bound tells no row from one row, which the row table's bound cannot: one stored
            // row would raise it to 1.
            EXPECT_EQ(s->uboundTransArrayAnzeige(), 0);
            EXPECT_EQ(s->uboundTransArrayArt(), 0);
            EXPECT_EQ(s->m_iAnfangsZeile, 0);
        }
        // ... and the lines after it are read.
        EXPECT_TRUE(feed({QStringLiteral("NAME=next"), QStringLiteral("ART=2"), QStringLiteral("SPERRE=0"), QStringLiteral("ROW=l_b_nr:B4:1^1^1^"),
                          QStringLiteral("STARTZEILE=12"), QStringLiteral("VORLAGE=report.xltx"), QStringLiteral("END")})
                        .isEmpty());
        ASSERT_TRUE(last());
        EXPECT_EQ(last()->m_sName, QStringLiteral("next"));
        EXPECT_EQ(last()->m_sArt, QStringLiteral("2"));
        // A new schema starts locked, so false here proves that the SPERRE=0 line was read.
        EXPECT_FALSE(last()->m_bExcelSperre);
        EXPECT_EQ(last()->uboundTransArrayRow(), 0);
        EXPECT_EQ(row(*last(), 0).row, QStringLiteral("ROW=l_b_nr:B4:1"));
        EXPECT_EQ(last()->m_iAnfangsZeile, 12);
        // The start row is kept in the schema and can also be asked of the reader, even after END
        // has closed the schema.
        EXPECT_EQ(schemata().startZeile(), 12);
        EXPECT_EQ(last()->m_sVorlageDatei, QStringLiteral("report.xltx"));
        EXPECT_FALSE(schemata().inSchema());
    }
}

// A header line sets the type of the schemas named after it, until another header comes. A schema
// named before the first header keeps an empty type.
TEST_F(ExcelSchemas, HeaderLinesSetTheModeAndOnlyImportSchemasAreListedForTheImport)
{
    feed({QStringLiteral("NAME=before any header"), QStringLiteral("END"), QStringLiteral("<IMPORT>"), QStringLiteral("NAME=Supplier"),
          QStringLiteral("DEFAULTPATH=C:\\in"), QStringLiteral("STARTSPALTE=B"), QStringLiteral("MAP=A^pos^1"), QStringLiteral("END"),
          QStringLiteral("<EXPORT>"), QStringLiteral("NAME=Buyer"), QStringLiteral("AUSWERTUNG=ID^l_b_nr^"), QStringLiteral("END")});
    EXPECT_EQ(schemata().anzSchemas(), 3);
    EXPECT_EQ(schemata().schema(1)->m_sType, QString());
    EXPECT_EQ(schemata().schema(2)->m_sType, QStringLiteral("import"));
    EXPECT_EQ(schemata().schema(3)->m_sType, QStringLiteral("export"));
    // The schema with the empty type is listed along with the import one, and only the export
    // schema is left out. A caret follows each name, the last one too.
    EXPECT_EQ(schemata().importSchemas(), QStringLiteral("before any header^Supplier^"));
    EXPECT_EQ(schemata().schema(2)->m_sHauptSpalte, QStringLiteral("B"));
    // Both values are still there although the schemas whose lines set them have been ended.
    EXPECT_EQ(schemata().defaultPath(), QStringLiteral("C:\\in"));
    EXPECT_EQ(schemata().auswertung(), QStringLiteral("ID^l_b_nr^"));
    // A copy again, because reading the map moves its index.
    model::SchemaSyntax s = *schemata().schema(2);
    EXPECT_EQ(s.uboundTransArrayMap(), 0);
    s.mapindex = 0;
    EXPECT_EQ(s.TransArrayMap(), QStringLiteral("A^pos^1"));
    EXPECT_TRUE(schemata().schemaEnde());
    // The control's clear drops them.
    reader.clear();
    EXPECT_EQ(schemata().anzSchemas(), 0);
    // Asking for a position that no longer exists gives null and does not throw.
    EXPECT_EQ(schemata().schema(1), nullptr);
}

TEST_F(ExcelSchemas, EndLinesCloseSchemaAndBlockAndTheServerLinesSaySo)
{
    // The row line comes after " END" on purpose: that it is stored shows the schema was still
    // open.
    feed({QStringLiteral("NAME=s"), QStringLiteral(" END"), QStringLiteral("ROW=a^1^1^")});
    EXPECT_TRUE(schemata().inSchema());  // END after a blank does not close it
    EXPECT_EQ(last()->uboundTransArrayRow(), 0);
    EXPECT_EQ(row(*last(), 0).row, QStringLiteral("ROW=a"));
    // The TYP= line leaves a report-type block open. The first "<ENDE>" below is used up by
    // closing it, and only the second one, outside a block, is reported as server syntax.
    for (const QString& line : {QStringLiteral("ENDE"), QStringLiteral("TYP=vda25")})
        EXPECT_FALSE(reader.AddZeile(line).serverSyntax);
    // "<ENDE>" inside a block only closes it.
    EXPECT_FALSE(reader.AddZeile(QStringLiteral("<ENDE>")).serverSyntax);
    EXPECT_FALSE(schemata().inSchema());
    EXPECT_FALSE(schemata().inTypBlock());
    EXPECT_TRUE(reader.AddZeile(QStringLiteral("<ENDE>")).serverSyntax);
}

// The look-up returns the number behind the caret of the matching BERICHT= entry and, as a side
// effect, sets the symbol line that tbSymZeile() gives out. The two must be read in that order.
TEST_F(ExcelSchemas, PartReportNumberByNameInTheBlockOfTheReportsType)
{
    struct Case {
        const char* name;
        QString typ;       // the TYP= line's value
        QString berTyp;    // the open report's type
        int16_t expected;  // for "Dimensions"
    };
    // The report's type matches in either case, but the block's own spelling must be lower case:
    // TYP=VDA25 is found neither by "vda25" nor by "VDA25".
    const QList<Case> cases{
        {"lower-case block, lower-case type", QStringLiteral("vda25"), QStringLiteral("vda25"), 2},
        {"lower-case block, upper-case type", QStringLiteral("vda25"), QStringLiteral("VDA25"), 2},
        {"upper-case block never matches", QStringLiteral("VDA25"), QStringLiteral("vda25"), 0},
        {"upper-case block, upper-case type", QStringLiteral("VDA25"), QStringLiteral("VDA25"), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reader = ExcelSchemaReader();
        // The first block also has a "Dimensions", numbered 7, so a look-up that left the report's
        // block would show. Symbol lines pair with entries by order: "no caret^" belongs to the
        // entry without a number, "pos^merkbez^" to "Dimensions^2", the third entry.
        feed({QStringLiteral("TYP=other"), QStringLiteral("BERICHT=Dimensions^7"), QStringLiteral("TBSYM=x^"), QStringLiteral("END"),
              QStringLiteral("TYP=") + k.typ, QStringLiteral("BERICHT=Results^1"), QStringLiteral("TBSYM=pos^ok^"),
              QStringLiteral("BERICHT=Dimensions"), QStringLiteral("BERICHT=Dimensions^2"), QStringLiteral("TBSYM=no caret^"),
              QStringLiteral("TBSYM=pos^merkbez^")});
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Dimensions"), k.berTyp), k.expected);
        // Without a matching block nothing was looked up, so the new reader's symbol line is still
        // empty and the remaining checks do not apply.
        if (!k.expected) {
            EXPECT_EQ(reader.tbSymZeile(), QString());
            continue;
        }
        EXPECT_EQ(reader.tbSymZeile(), QStringLiteral("pos^merkbez^"));
        EXPECT_EQ(schemata().aktTypBlock(), 2);
        // A name in no entry: 0 and no symbol line.
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Materials"), k.berTyp), 0);
        EXPECT_EQ(reader.tbSymZeile(), QString());
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Results"), k.berTyp), 1);
        EXPECT_EQ(reader.tbSymZeile(), QStringLiteral("pos^ok^"));
        // Lookups leave the open block's next entry where it was.
        feed({QStringLiteral("BERICHT=Functions^3"), QStringLiteral("END")});
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Functions"), k.berTyp), 3);
        EXPECT_EQ(reader.tbSymZeile(), QString());  // it has no symbol line
        // This look-up puts a filled symbol line in place, so that the next check can tell "kept"
        // from "cleared". A name not found clears the line; a type not found leaves it.
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Results"), k.berTyp), 1);
        // A report type without a block: 0, and the symbol line stays as it was.
        EXPECT_EQ(reader.SchemaTeilberichtNr(QStringLiteral("Results"), QStringLiteral("vda25eng")), 0);
        EXPECT_EQ(reader.tbSymZeile(), QStringLiteral("pos^ok^"));
    }
}

// Positions count over all schemas, whatever their type: "in" is 1, "no template" 2, "a" 3,
// "capitals" 4 and "b" 5. The import template is not on offer, nor is "report.XLT" with its ending
// in capitals.
TEST_F(ExcelSchemas, ExportTemplatesOnOfferAndTheirSchemaPositions)
{
    feed({QStringLiteral("<IMPORT>"), QStringLiteral("NAME=in"), QStringLiteral("VORLAGE=import.xltx"), QStringLiteral("END"),
          QStringLiteral("<EXPORT>"), QStringLiteral("NAME=no template"), QStringLiteral("END"), QStringLiteral("NAME=a"),
          QStringLiteral("VORLAGE=first.xltx"), QStringLiteral("END"), QStringLiteral("NAME=capitals"), QStringLiteral("VORLAGE=report.XLT"),
          QStringLiteral("END"), QStringLiteral("NAME=b"), QStringLiteral("VORLAGE=second.xls"), QStringLiteral("END")});
    // The two lists need not be of equal length: "third.xltx" gives one name but two positions, so
    // they must not be walked in step.
    const struct {
        const char* wunsch;
        QStringList namen;
        QList<int16_t> positionen;
    } cases[] = {
        {"", {QStringLiteral("first.xltx"), QStringLiteral("second.xls")}, {3, 5}},
        {"second.xls", {QStringLiteral("second.xls")}, {5}},
        // A name no schema has: at the positions of every schema with a template.
        {"third.xltx", {QStringLiteral("third.xltx")}, {3, 5}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.wunsch);
        const auto offer = reader.exportVorlagen(QString::fromLatin1(k.wunsch));
        EXPECT_EQ(offer.namen, k.namen);
        EXPECT_EQ(offer.positionen, k.positionen);
    }
    EXPECT_TRUE(ExcelSchemaReader().exportVorlagen(QString()).namen.isEmpty());
}

// The name comes from a schema line and is joined to a folder later, so anything that could lead
// out of that folder is refused: both kinds of slash, a drive letter and a leading dot. The caret
// is refused too.
TEST_F(ExcelSchemas, ATemplateNameMustBeAPlainFileNameOfTheTemplateFolder)
{
    const QStringList refused{QStringLiteral("../report.xltx"), QStringLiteral("..\\report.xltx"), QStringLiteral("sub/report.xltx"),
                              QStringLiteral("C:\\vorlagen\\report.xltx"), QStringLiteral("/etc/report.xlsx"), QStringLiteral(".."),
                              QStringLiteral(".hidden.xltx"), QStringLiteral("a^b.xltx")};
    feed({QStringLiteral("<EXPORT>"), QStringLiteral("NAME=out")});
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // The refusal has a problem kind of its own and hands the name back, while the schema's
        // template stays empty.
        const auto folge = reader.AddZeile(QStringLiteral("VORLAGE=") + name);
        EXPECT_EQ(folge.probleme, QList<Problem>{Problem::Vorlage});
        EXPECT_EQ(folge.vorlage, name);
        EXPECT_EQ(last()->m_sVorlageDatei, QString());
        // The static check must agree with what the line reader does, as it can be called on its
        // own.
        EXPECT_FALSE(ExcelSchemaReader::istEinfacherVorlagenName(name));
    }
    // The schema stayed open through the refusals, and blanks and brackets in a name are allowed.
    EXPECT_TRUE(feed({QStringLiteral("VORLAGE=Bericht 2 (neu).xltx")}).isEmpty());
    EXPECT_EQ(last()->m_sVorlageDatei, QStringLiteral("Bericht 2 (neu).xltx"));
}
