// The characteristic lines and column letters of the take-over from a
// workbook, and its map look-up.
#include "reportlib/export/excel/import/ExcelMerkmalUebernahme.h"
#include "reportlib/model/ExcelSchemaReader.h"

#include <gtest/gtest.h>

using zarp::excelimport::ExcelMerkmalUebernahme;

// The cases fix three rules: the second value gives way to the replacement, commas in the
// remaining values become points, and an eighth value from 1 to 199 moves into a ninth field as
// "*3/n*". Where the count is out of range or no number, the line ends after the seventh value.
TEST(ExcelMerkmalUebernahme, LinesTakeTheReplacementPointsAndTheCavityField)
{
    const struct {
        const char* name;
        QString tag;
        QString ersatz;
        QString expected;
    } cases[] = {
        {"four cavities", "10^D^Bohrung^1,5^0,1^-0,1^mm^4^^", "KRIT", "10^KRIT^Bohrung^1.5^0.1^-0.1^mm^^*3/4*^"},
        {"empty counts as one", "11^X^Nut^2,5^^^mm^^", "", "11^^Nut^2.5^^^mm^*3/1*^"},
        {"199 is the largest", "1^a^b^^^^^199^", "", "1^^b^^^^^*3/199*^"},
        {"200 gives none", "1^a^b^^^^^200^", "", "1^^b^^^^^"},
        {"0 gives none", "1^a^b^^^^^0^", "", "1^^b^^^^^"},
        {"text counts as 0", "1^a^b^^^^^viele^", "", "1^^b^^^^^"},
        {"fewer than eight values give none", "1^a^b,c^d^", "z", "1^z^b.c^d^"},
        {"the replacement keeps its comma", "1^a^b^", "1,5", "1^1,5^b^"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ExcelMerkmalUebernahme::zeile(k.tag, k.ersatz), k.expected);
    }
}

// An empty result covers two cases: no letters before the colon, and no colon at all, as in
// "ROW=A". In "ROW=AB:Pos:x" the second colon plays no part.
TEST(ExcelMerkmalUebernahme, ColumnLettersStandBetweenRowAndTheFirstColon)
{
    const struct {
        const char* row;
        const char* expected;
    } cases[] = {
        {"ROW=A:Pos", "A"}, {"ROW=AB:Pos:x", "AB"}, {"ROW=:Pos", ""}, {"ROW=A", ""}, {"ROW=", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row);
        EXPECT_EQ(ExcelMerkmalUebernahme::spaltenBuchstaben(QString::fromLatin1(k.row)), QString::fromLatin1(k.expected));
    }
}

TEST(ExcelMerkmalUebernahme, TheFirstMapEntryOfTheKeyDecides)
{
    zarp::model::ExcelSchemaReader reader;
    // The literal is split after "\x9f" because "e" is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    for (const char* z : {"<IMPORT>", "NAME=Teile", "ROW=A:Pos^1^1^", "MAP=a^D^KRIT^Ma\xc3\x9f" "e", "MAP=b^D^SC^Werkstoff", "MAP=c^^leer^Funktion",
                          "END"})
        reader.AddZeile(QString::fromUtf8(z));
    const auto& s = *reader.schema(1);
    const auto d = ExcelMerkmalUebernahme::zuordnung(s, QStringLiteral("D"));
    EXPECT_TRUE(d.gefunden);
    EXPECT_EQ(d.ersatz, QStringLiteral("KRIT"));
    EXPECT_EQ(d.teilbericht, QStringLiteral("Ma\u00dfe"));
    // A key without an entry must not fall back on the entry with the empty key, which only an
    // empty key finds.
    EXPECT_FALSE(ExcelMerkmalUebernahme::zuordnung(s, QStringLiteral("X")).gefunden);
    EXPECT_EQ(ExcelMerkmalUebernahme::zuordnung(s, QString()).teilbericht, QStringLiteral("Funktion"));
}
