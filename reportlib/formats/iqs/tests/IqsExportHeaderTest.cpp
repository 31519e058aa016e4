// The report header, the nest list and the file group of the IQS export,
// and the tables it refuses.
#include "IqsExportFixture.h"

#include "reportlib/formats/iqs/IqsTexts.h"

using namespace zarp;
using namespace zarp::iqs;
using namespace zarp::iqs::testenv;

namespace {

// One table of mapping rows with the report data it reads. The cover pairs are symbol and value;
// reportType and attachments go straight into the export input.
struct HeaderCase {
    const char* name;
    QList<std::pair<QString, QString>> cover;
    QString reportType;
    QStringList attachments;
    QStringList rows;  ///< below the root row
    QString expected;  ///< the root element
};

// A level path of one part makes this the root row; "1.1" is level 2 and "1.3.1" level 3. The
// tests put it first in their tables.
const QString kRoot = row(QStringLiteral("IQS"), QString(), QStringLiteral("1"));

}  // namespace

TEST_F(IqsExportTest, HeaderRowsFollowTheirSymbolForms)
{
    // Takes the occurrence before the type, and both may be left out, so a row that needs just a
    // type or a value list passes "" for the places before it.
    const auto r = [](const char* tag, const char* sym, const char* level, const char* occ = "", const char* type = "", const char* value = "") {
        return row(QString::fromUtf8(tag), QString::fromUtf8(sym), QString::fromUtf8(level), QString::fromUtf8(occ), QString::fromUtf8(type),
                   QString::fromUtf8(value));
    };
    // A repeating level-2 row with four level-3 rows below it. The cases append a level-2 row
    // "ENDE" to it, which also shows that the walk goes on after the group, whether or not the
    // group wrote an item.
    const QStringList fileGroup{r("DATEI", "datei", "1.3", "mehrfach"), r("D_ID", "datei_id", "1.3.1"), r("D_NAME", "datei_name", "1.3.2"),
                                r("D_DATUM", "datei_erstelldatum", "1.3.3"), r("D_Z", "datei_zeichnung", "1.3.4")};
    // Each case isolates one symbol form. For "x^y" with the values nein and ja, the second symbol
    // is the first ticked one, so the second entry of "1=eins^2=zwei" supplies the code 2. In the
    // attachment case plan.pdf and foto.jpg are passed over, but teil.igs keeps its place in the
    // full list and is numbered 2, not 1. The last two cases differ in nothing but the closing
    // "ENDE" row: without it the group is written for a.igs alone, with it for b.cal as well.
    const HeaderCase cases[] = {
        {"a table of the root row alone saves an empty root", {}, {}, {}, {}, "<IQS/>"},
        {"vda in a type key in capitals gives 4", {}, "VDA25", {}, {r("VDA", "vda", "1.1")}, "<IQS><VDA>4</VDA></IQS>"},
        {"a type key without vda gives 3", {}, "QS9000", {}, {r("VDA", "vda", "1.1")}, "<IQS><VDA>3</VDA></IQS>"},
        {"a flag list whose symbols all hold nein writes nothing", {{"a", "nein"}, {"b", "nein"}}, {}, {}, {r("F", "a$b$", "1.2")}, "<IQS/>"},
        {"a flag list with one filled symbol writes 1", {{"a", "nein"}, {"b", "x"}}, {}, {}, {r("F", "a$b$", "1.2")}, "<IQS><F>1</F></IQS>"},
        {"a flag list without its closing $ examines its first symbol only", {{"a", "nein"}, {"b", "ja"}}, {}, {}, {r("F", "a$b", "1.2")}, "<IQS/>"},
        {"a ticked choice whose value entry has no = writes nothing and stops the list",
         {{"x", "ja"}, {"y", "ja"}}, {}, {}, {r("C", "x^y", "1.2", "", "", "eins^2=zwei")}, "<IQS/>"},
        {"the first ticked choice gives its code", {{"x", "nein"}, {"y", "ja"}}, {}, {}, {r("C", "x^y", "1.2", "", "", "1=eins^2=zwei")}, "<IQS><C>2</C></IQS>"},
        {"a_name2 joins the list's second symbol", {{"a_name2", "Vogt"}, {"vorname", "Karin"}}, {}, {}, {r("N", "a_name2^vorname", "1.2")},
         "<IQS><N>'Vogt Karin'</N></IQS>"},
        {"a level-2 date of 10 characters writes nothing", {{"d", "01.02.2051"}}, {}, {}, {r("D", "d", "1.2", "", "date")}, "<IQS/>"},
        {"a year of 51 lies in the 1900s", {{"d", "01.02.51"}}, {}, {}, {r("D", "d", "1.2", "", "date")}, "<IQS><D>'1951/02/01'</D></IQS>"},
        {"a year of 50 lies in the 2000s", {{"d", "01.02.50"}}, {}, {}, {r("D", "d", "1.2", "", "date")}, "<IQS><D>'2050/02/01'</D></IQS>"},
        {"a char value keeps its own quote", {{"t", "O'Neil"}}, {}, {}, {r("T", "t", "1.2", "", "char")}, "<IQS><T>'O'Neil'</T></IQS>"},
        {"a numeric row with a text writes nothing", {{"n", "viel"}}, {}, {}, {r("N", "n", "1.2", "", "float")}, "<IQS/>"},
        {"a coded value writes its code for the text it names", {{"s", "ja"}}, {}, {}, {r("S", "s", "1.2", "", "", "1=ja^0=nein")}, "<IQS><S>1</S></IQS>"},
        {"a coded value writes nothing for another text", {{"s", "nein"}}, {}, {}, {r("S", "s", "1.2", "", "", "1=ja^0=nein")}, "<IQS/>"},
        {"the first filled symbol of a % list is quoted", {{"a", ""}, {"b", "Werk 2"}}, {}, {}, {r("W", "a%b%", "1.2")}, "<IQS><W>'Werk 2'</W></IQS>"},
        {"an empty symbol writes its fixed value when mandatory", {}, {}, {}, {r("M", "", "1.2", "muss", "", "X1"), r("K", "", "1.2", "kann", "", "X2")},
         "<IQS><M>X1</M></IQS>"},
        {"an empty report id gives 1", {}, {}, {}, {r("ID", "id", "1.2")}, "<IQS><ID>1</ID></IQS>"},
        {"the export date is today's", {}, {}, {}, {r("E", "export_datum", "1.2")}, "<IQS><E>'2026/12/14'</E></IQS>"},
        {"level3 while the level is Level 2 writes nothing", {{"level", "Level 2"}}, {}, {}, {r("L2", "level2", "1.2"), r("L3", "level3", "1.2")},
         "<IQS><L2>1</L2></IQS>"},
        {"a_bok_text and a_bok when a_bok is filled", {{"a_bok", "B7"}}, {}, {}, {r("T", "a_bok_text", "1.2"), r("B", "a_bok", "1.2")},
         "<IQS><T>1</T><B>'B7'</B></IQS>"},
        {"of three attachments only the second, a drawing, is a file item, numbered 2",
         {},
         {},
         {"C:\\Anlagen\\plan.pdf", "C:\\Anlagen\\teil.igs", "C:\\Anlagen\\foto.jpg"},
         fileGroup + QStringList{r("ENDE", "ausfertigung", "1.9")},
         "<IQS><DATEI><D_ID>2</D_ID><D_NAME>'teil.igs'</D_NAME><D_DATUM>'2005/03/04'</D_DATUM><D_Z>1</D_Z></DATEI><ENDE>1</ENDE></IQS>"},
        {"a report without attachments writes no file item", {}, {}, {}, fileGroup + QStringList{r("ENDE", "ausfertigung", "1.9")},
         "<IQS><ENDE>1</ENDE></IQS>"},
        {"no nests give no nest list",
         {},
         {},
         {},
         {r("NL", "nestliste", "1.5", "mehrfach"), r("NL_ID", "nestliste_id", "1.5.1"), r("NL_NR", "nestlite_nest_nr", "1.5.2"),
          r("ENDE", "ausfertigung", "1.9")},
         "<IQS><ENDE>1</ENDE></IQS>"},
        {"the last level-2 group row is written for its first item only",
         {},
         {},
         {"C:\\a.igs", "C:\\b.cal"},
         {r("DATEI", "datei", "1.3", "mehrfach"), r("D_ID", "datei_id", "1.3.1")},
         "<IQS><DATEI><D_ID>1</D_ID></DATEI></IQS>"},
        {"a group followed by a level-2 row is written for every item",
         {},
         {},
         {"C:\\a.igs", "C:\\b.cal"},
         {r("DATEI", "datei", "1.3", "mehrfach"), r("D_ID", "datei_id", "1.3.1"), r("ENDE", "ausfertigung", "1.9")},
         "<IQS><DATEI><D_ID>1</D_ID></DATEI><DATEI><D_ID>2</D_ID></DATEI><ENDE>1</ENDE></IQS>"},
    };
    // The checks in this loop do not stop the test, so one wrong case does not hide the later
    // ones; the trace adds the case name to a failure.
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the input that points to it and kept alive until compact() has returned.
        // It has no part reports, which is what the case without nests relies on.
        const TestReport report(c.cover, {});
        IqsExportInput in = input(QStringList{kRoot} + c.rows, &report);
        in.reportType = c.reportType;
        in.attachments = c.attachments;
        // Stands in for the file system, so the attachments need not exist. The name is the part
        // after the last backslash, "C:\Anlagen\teil.igs" giving "teil.igs", and the fixed day is
        // the one expected as '2005/03/04'.
        in.fileFacts = [](const QString& p) -> std::optional<IqsExportInput::FileFacts> {
            return IqsExportInput::FileFacts{p.section(u'\\', -1), QDateTime(QDate(2005, 3, 4), QTime(8, 0))};
        };
        EXPECT_EQ(compact(in), c.expected);
    }
}

TEST_F(IqsExportTest, TheRootAloneGivesTheDeclarationAndAnEmptyRoot)
{
    // Checks the bytes of the finished file, which compact() leaves out: the declaration, the line
    // breaks and the closing line end. No report is passed here, as the root row reads no value.
    const QByteArray bytes = exportIqsXml(input({kRoot}));
    EXPECT_EQ(bytes.toStdString(), std::string("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS/>\n"));
}

TEST_F(IqsExportTest, TablesThatCannotServeAreRefusedBeforeAnythingIsWritten)
{
    const auto r = [](const char* tag, const char* sym, const char* level, const char* occ = "") {
        return row(QString::fromUtf8(tag), QString::fromUtf8(sym), QString::fromUtf8(level), QString::fromUtf8(occ));
    };
    // A table with the error it must raise: the text number and the arguments for that text, in
    // order.
    struct Case {
        const char* name;
        QStringList rows;
        int text;
        QStringList args;
    };
    // Row numbers in the arguments count from 1 and include the root. In the nest case the rows
    // are root, M, MID, N, NID and E, so "4" names N, the row that opens the group; NID lies on
    // level 4 and E on level 2, so no level-3 row follows. "1A" is refused because an XML name
    // cannot begin with a digit. In the last case a level-3 row follows the root directly, so
    // there is no level-2 element to hold it.
    const Case cases[] = {
        {"no rows", {}, kTextNoRoot, {}},
        {"a first row of level 2", {r("A", "a", "1.1"), kRoot}, kTextNoRoot, {}},
        {"a second root", {kRoot, r("A", "ausfertigung", "1.1"), r("B", "", "7")}, kTextSecondRoot, {"3"}},
        {"a nest group with no level-3 row after it",
         {kRoot, r("M", "merkmal", "1.127", "mehrfach"), r("MID", "merkmal_id", "1.127.1"), r("N", "nest", "1.127.35", "mehrfach"),
          r("NID", "nest_id", "1.127.35.1"), r("E", "ausfertigung", "1.9")},
         kTextOpenNestGroup,
         {"4"}},
        {"an element name XML cannot carry", {kRoot, r("1A", "ausfertigung", "1.1")}, kTextBadTag, {"1A", "2"}},
        {"a row below a level with no element", {kRoot, r("X", "datei_id", "1.1.1")}, kTextNoParent, {"2"}},
    };
    const TestReport report({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IqsExportInput in = input(c.rows, &report);
        // One file is attached but no fileFacts function is set; the errors expected here concern
        // the table itself.
        in.attachments = QStringList{QStringLiteral("a.igs")};
        try {
            exportIqsXml(in);
            // Reached when no exception came, which would otherwise let the case pass without a
            // check.
            ADD_FAILURE() << "exported";
        } catch (const IqsExportError& e) {
            EXPECT_EQ(e.textNumber, c.text);
            EXPECT_EQ(e.args, c.args);
        }
    }
}

TEST_F(IqsExportTest, CharactersOutsideTheCodePageBecomeCharacterReferences)
{
    // The value mixes three kinds of characters: Cyrillic letters and an emoji that windows-1250
    // lacks, Polish letters and ß that it has, and markup characters.
    const TestReport report({{QStringLiteral("name"), QStringLiteral("Жуков Łódź <ß> \U0001F600")}}, {});
    // Missing characters are expected as decimal references, Ж (U+0416) as &#1046;. The emoji is a
    // surrogate pair in a QString but has to come out as the single reference &#128512;, not as
    // two halves. In the expected text the literal is split after \xF3 because the following "d"
    // would be read as another hex digit.
    const QByteArray bytes = exportIqsXml(input({kRoot, row(QStringLiteral("N"), QStringLiteral("name"), QStringLiteral("1.1"), {}, QStringLiteral("char"))}, &report));
    // Ł, ó and ź are in windows-1250 (A3, F3, 9F); ß is DF.
    EXPECT_EQ(bytes.toStdString(), std::string("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS>\n  <N>'&#1046;&#1091;&#1082;&#1086;&#1074; \xA3\xF3""d\x9F &lt;\xDF&gt; &#128512;'</N>\n</IQS>\n"));
}

TEST_F(IqsExportTest, AMissingAttachmentFailsTheExport)
{
    const TestReport report({}, {});
    IqsExportInput in = input({kRoot, row(QStringLiteral("DATEI"), QStringLiteral("datei"), QStringLiteral("1.3"), QStringLiteral("mehrfach")),
                               row(QStringLiteral("D_ID"), QStringLiteral("datei_id"), QStringLiteral("1.3.1")),
                               row(QStringLiteral("D_NAME"), QStringLiteral("datei_name"), QStringLiteral("1.3.2"))},
                              &report);
    // An .igs file, so that the file group takes it up and asks for its facts.
    in.attachments = QStringList{QStringLiteral("C:\\weg\\teil.igs")};
    // An empty result says that the file cannot be found.
    in.fileFacts = [](const QString&) { return std::optional<IqsExportInput::FileFacts>(); };
    try {
        exportIqsXml(in);
        ADD_FAILURE() << "exported";
    } catch (const IqsExportError& e) {
        EXPECT_EQ(e.textNumber, kTextNoAttachment);
        // The error carries the full path as it was attached, not just the file name.
        EXPECT_EQ(e.args, QStringList{QStringLiteral("C:\\weg\\teil.igs")});
    }
}
