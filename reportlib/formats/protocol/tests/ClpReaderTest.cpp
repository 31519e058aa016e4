/*
 * Checks how the CLP reader turns tab-separated rows into "^"-separated report lines. Each test
 * builds protocol definitions line by line, writes a small file into a temporary directory,
 * imports it and compares the lines, the chosen type's index and, for failures, the status. The
 * definitions decide which type is used, which columns reach which symbols and which rows are
 * taken.
 */
#include "reportlib/formats/protocol/clsMessProtokollImpCLP.h"
#include "reportlib/formats/protocol/tests/ProtocolFixtures.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

namespace zarp::protocol {
namespace {

using testenv::writeFile;

// Six symbols, so every expected line has six carets, empty positions included; ist1 is the last
// of them.
const QString kClpSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^ist1^");
// "Teil" names the part a row belongs to. "Bez2" is mapped by one case only, which joins two
// columns in one symbol.
const QString kHeader = QStringLiteral("Teil\tBez\tSoll\tOT\tUT\tIst\tBez2\n");

/// Definitions with a CLP type of the given write mode and column map.
model::MessProtokollDefinitionen clpType(const QString& mode, const QStringList& maps)
{
    model::MessProtokollDefinitionen defs;
    // A NAME line begins a type and the lines after it fill that type. The *.sta type comes first,
    // so the CLP type gets index 2 and a reader that just took the first type would be noticed.
    for (const QString& line : QStringList{QStringLiteral("NAME=Other"), QStringLiteral("TYP=*.sta"), QStringLiteral("NAME=CLP"),
                                           QStringLiteral("TYP=*.clp"), QStringLiteral("MODE=") + mode, QStringLiteral("SEARCH=pos")})
        defs.AddZeile(line);
    for (const QString& map : maps)
        defs.AddZeile(QStringLiteral("MAP=") + map);
    defs.AddZeile(QStringLiteral("<ENDE>"));
    return defs;
}

// Leaves pos unmapped on purpose: the reader then fills the first position with the row's number.
const QStringList kMap{QStringLiteral("Bez^merkbez"), QStringLiteral("Soll^sollwert"), QStringLiteral("OT^ot"), QStringLiteral("UT^ut"),
                       QStringLiteral("Ist^ist1")};

// An empty expected list still requires Import to succeed; it means that no row gave a line.
struct ClpCase {
    const char* name;
    const char* mode;
    QStringList map;
    QString rows;  // after the header line
    QStringList expected;
};

TEST(ClpReader, TakesMappedColumnsIntoTheSymbolOrder)
{
    // Numbers count the lines produced, not the rows read. In the mode 2 case, "vorher" has no
    // part and becomes 1, A of P1 becomes 2, B of P2 is skipped, and the later C of P1 becomes 3.
    // Decimal commas turn into points with all digits kept, so "12,500" gives "12.500".
    const ClpCase cases[] = {
        // The whole tolerance and nominal: a cut value would be another number.
        {"example row", "2", kMap, QStringLiteral("P1\tBohrung\t12,500\t0,0125\t-0,0125\t12,503\n"),
         {QStringLiteral("1^Bohrung^12.500^0.0125^-0.0125^12.503^")}},
        {"long values stay whole", "2", kMap, QStringLiteral("P1\tB\t123.4567891\t0,01254\t-0,01254\t1\n"),
         {QStringLiteral("1^B^123.4567891^0.01254^-0.01254^1^")}},
        {"blanks trimmed after", "2", kMap, QStringLiteral("P1\t  Nut \t  12,5 \t\t\t\n"), {QStringLiteral("1^Nut^12.5^^^^")}},
        {"caret in a value", "2", kMap, QStringLiteral("P1\ta^b\t1\t\t\t\n"), {QStringLiteral("1^a_b^1^^^^")}},
        {"two columns into one symbol", "2", kMap + QStringList{QStringLiteral("Bez2^merkbez")},
         QStringLiteral("P1\tBohrung\t1\t\t\t\tmitte\n"), {QStringLiteral("1^Bohrung mitte^1^^^^")}},
        {"rows numbered in the first position", "3", kMap, QStringLiteral("P1\tA\t1\n\nP1\tB\t2\n"),
         {QStringLiteral("1^A^1^^^^"), QStringLiteral("2^B^2^^^^")}},
        {"short row contributes nothing and takes no number", "3", kMap, QStringLiteral("P1\nP1\tB\n"), {QStringLiteral("1^B^^^^^")}},
        {"mapped empty first position stays empty", "3", QStringList{QStringLiteral("Teil^pos"), QStringLiteral("Bez^merkbez")},
         QStringLiteral("\tA\n"), {QStringLiteral("^A^^^^^")}},
        {"unknown symbol and unknown column ignored", "2", QStringList{QStringLiteral("Bez^nirgends"), QStringLiteral("Fehlt^merkbez")},
         QStringLiteral("P1\tA\n"), {}},
        {"mode 2 takes the first measured part", "2", kMap, QStringLiteral("\tvorher\nP1\tA\nP2\tB\nP1\tC\n"),
         {QStringLiteral("1^vorher^^^^^"), QStringLiteral("2^A^^^^^"), QStringLiteral("3^C^^^^^")}},
        {"mode 4 takes all rows", "4", kMap, QStringLiteral("P1\tA\nP2\tB\n"), {QStringLiteral("1^A^^^^^"), QStringLiteral("2^B^^^^^")}},
        {"only the header", "2", kMap, QString(), {}},
    };
    for (const ClpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto defs = clpType(QString::fromLatin1(c.mode), c.map);
        QTemporaryDir tmp;
        // A fresh reader for each case, because imports append and lines of an earlier case would
        // remain.
        clsMessProtokollImpCLP reader(defs);
        ASSERT_TRUE(reader.Import(writeFile(tmp, QStringLiteral("p.clp"), kHeader + c.rows), kClpSymbols));
        // The type is found by its *.clp pattern, behind the *.sta type at 1.
        EXPECT_EQ(reader.m_iAktProtokoll, 2);
        QStringList got;
        for (int i = 0; i < reader.UboundMerkmalArray(); ++i)
            got << reader.GetMerkmal(i);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ClpReader, UsesTheFirstClpTypeAndAppendsOnASecondImport)
{
    auto defs = clpType(QStringLiteral("3"), {QStringLiteral("Bez^merkbez")});
    // A second *.clp type that maps the same column to ist1. Had it been used, the line would be
    // "1^^^^^A^" instead of "1^A^^^^^".
    defs.AddZeile(QStringLiteral("NAME=CLP 2"));
    defs.AddZeile(QStringLiteral("TYP=*.clp"));
    defs.AddZeile(QStringLiteral("MAP=Bez^ist1"));
    QTemporaryDir tmp;
    const QString file = writeFile(tmp, QStringLiteral("p.clp"), kHeader + QStringLiteral("P1\tA\n"));
    clsMessProtokollImpCLP reader(defs);
    ASSERT_TRUE(reader.Import(file, kClpSymbols));
    ASSERT_TRUE(reader.Import(file, kClpSymbols));
    EXPECT_EQ(reader.m_iAktProtokoll, 2);
    EXPECT_EQ(reader.UboundMerkmalArray(), 2);
    // The appended line is numbered 1 again: numbering restarts with each import. Index 2 is past
    // the end and gives an empty string.
    EXPECT_EQ(reader.GetMerkmal(1), QStringLiteral("1^A^^^^^"));
    EXPECT_EQ(reader.GetMerkmal(2), QString());
}

TEST(ClpReader, TheExampleDefinitionGivesTheTypeItReads)
{
    model::MessProtokollDefinitionen defs;
    for (const char* line : {"NAME=CLP", "TYP=*.clp", "MODE=6", "SEARCH=pos", "MAP=Istwert^ist1", "END", "<ENDE>"})
        defs.AddZeile(QString::fromLatin1(line));
    // Neither "END" nor "<ENDE>" counts as a type, and the one defined has index 1, as 0 is the
    // default type.
    ASSERT_EQ(defs.Anzahl(), 1);
    const auto& typ = *defs.Typ(1);
    EXPECT_EQ(typ.m_sName, QStringLiteral("CLP"));
    EXPECT_EQ(typ.m_sWriteMode, QStringLiteral("6"));
    EXPECT_EQ(typ.m_sSearchCols, QStringLiteral("pos"));

    QTemporaryDir tmp;
    // The CRLF line ends matter: Istwert is the last column, so a carriage return left in place
    // would spoil both the header match and the values.
    const QString file = writeFile(tmp, QStringLiteral("part.clp"), QStringLiteral("Teil\tIstwert\r\nP1\t12,503\r\nP2\t12,497\r\n"));
    clsMessProtokollImpCLP reader(defs);
    ASSERT_TRUE(reader.Import(file, QStringLiteral("pos^merkbez^ist1^")));
    EXPECT_EQ(reader.m_iAktProtokoll, 1);
    // Mode 6 takes the rows of every part.
    ASSERT_EQ(reader.UboundMerkmalArray(), 2);
    // merkbez has no mapping here and stays as an empty position between the number and the value.
    EXPECT_EQ(reader.GetMerkmal(0), QStringLiteral("1^^12.503^"));
    EXPECT_EQ(reader.GetMerkmal(1), QStringLiteral("2^^12.497^"));
}

TEST(ClpReader, FailsWithoutTypeOrFile)
{
    QTemporaryDir tmp;
    const QString file = writeFile(tmp, QStringLiteral("p.clp"), kHeader + QStringLiteral("P1\tA\n"));
    model::MessProtokollDefinitionen none;
    // Without a NAME line before it, this TYP line begins no type of its own.
    none.AddZeile(QStringLiteral("TYP=*.clp"));  // the default type at 0 does not count
    clsMessProtokollImpCLP withoutType(none);
    EXPECT_FALSE(withoutType.Import(file, kClpSymbols));
    EXPECT_EQ(withoutType.m_iAktProtokoll, -1);
    EXPECT_EQ(withoutType.status(), ProtocolStatus::NoProtocolType);

    const auto defs = clpType(QStringLiteral("2"), kMap);
    clsMessProtokollImpCLP reader(defs);
    // The type exists here, so the failure comes from the file alone.
    EXPECT_FALSE(reader.Import(tmp.filePath(QStringLiteral("missing.clp")), kClpSymbols));
    EXPECT_EQ(reader.status(), ProtocolStatus::FileUnreadable);
    EXPECT_EQ(reader.UboundMerkmalArray(), 0);
}

}  // namespace
}  // namespace zarp::protocol
