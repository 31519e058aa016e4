// The characteristic lines and column letters of the take-over from a
// workbook, its map look-up, and the check list's columns and rows.
#include "reportlib/formats/excel/import/ExcelMerkmalUebernahme.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "platform/office/Workbook.h"

#include <QLocale>

#include <gtest/gtest.h>

using zarp::excelimport::ExcelMerkmalUebernahme;

TEST(ExcelMerkmalUebernahme, LinesTakeTheReplacementPointsAndTheCavityField)
{
    // The replacement takes the second place, and the eighth value, the cavity count, is removed
    // and comes back as a closing field. "10^D^Bohrung^1,5^0,1^-0,1^mm^4^^" has nine values;
    // without the 4 eight remain, the last one empty, and "*3/4*" follows. Counts from 1 to 199
    // give the field. An empty count is taken as 1, while a count outside that range is removed
    // without a successor.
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

TEST(ExcelMerkmalUebernahme, ColumnLettersStandBetweenRowAndTheFirstColon)
{
    // The first colon ends the letters, so "AB:Pos:x" gives "AB". Without a colon the result is
    // empty, even though "ROW=A" holds a letter.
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
    // Two entries share the key D, and a third has an empty key. The literal is split before "e"
    // because the compiler would otherwise take that letter as a further digit of \x9f.
    for (const char* z : {"<IMPORT>", "NAME=Teile", "ROW=A:Pos^1^1^", "MAP=a^D^KRIT^Ma\xc3\x9f" "e", "MAP=b^D^SC^Werkstoff", "MAP=c^^leer^Funktion",
                          "END"})
        reader.AddZeile(QString::fromUtf8(z));
    const auto& s = *reader.schema(1);
    const auto d = ExcelMerkmalUebernahme::zuordnung(s, QStringLiteral("D"));
    EXPECT_TRUE(d.gefunden);
    // KRIT comes from the first entry with key D; the later one would give SC and "Werkstoff".
    EXPECT_EQ(d.ersatz, QStringLiteral("KRIT"));
    EXPECT_EQ(d.teilbericht, QStringLiteral("Ma\u00dfe"));
    EXPECT_FALSE(ExcelMerkmalUebernahme::zuordnung(s, QStringLiteral("X")).gefunden);
    // An empty key is looked up like any other and finds the entry whose key is empty.
    EXPECT_EQ(ExcelMerkmalUebernahme::zuordnung(s, QString()).teilbericht, QStringLiteral("Funktion"));
}

TEST(ExcelMerkmalUebernahme, TheCheckListHasTheVisibleColumnsAndTheRowsFromTheStartRow)
{
    // The take-over workbook of fixtures/make_uebernahme.py by a schema that
    // shows some entries and transfers all but the remark.
    zarp::model::ExcelSchemaReader reader;
    for (const char* z : {"<IMPORT>", "NAME=Teile", "ROW=A:Pos^1^1^", "ROW=B:Art^0^1^", "ROW=C:Merkmal^1^1^", "ROW=D:Sollwert^1^1^", "ROW=E:OT^1^1^",
                          "ROW=F:UT^1^1^", "ROW=G:Einheit^0^1^", "ROW=H:Nester^1^1^", "ROW=I:Bemerkung^1^0^", "STARTZEILE=3", "STARTSPALTE=A", "END"})
        reader.AddZeile(QString::fromUtf8(z));
    const auto& s = *reader.schema(1);
    // The measuring function counts 100 per character, which makes the padding visible: three
    // characters of "Pos" and five more give 800.
    const auto spalten = ExcelMerkmalUebernahme::spalten(s, [](const QString& text) { return int(text.size()) * 100; });
    QStringList koepfe;
    // Of the two digits in a ROW line the first stands for shown, the second for transferred. Art
    // and Einheit have 0 and 1, Bemerkung has 1 and 0, so six of the nine entries remain behind
    // the leading column.
    for (const auto& sp : spalten)
        koepfe << sp.kopf;
    // Shown and transferred entries only; the first column hides the row.
    EXPECT_EQ(koepfe, (QStringList{QString(), QStringLiteral("Pos"), QStringLiteral("Merkmal"), QStringLiteral("Sollwert"), QStringLiteral("OT"),
                                   QStringLiteral("UT"), QStringLiteral("Nester")}));
    EXPECT_EQ(spalten.value(0).breite, 0);
    EXPECT_EQ(spalten.value(1).breite, 800);  // "PosXXXXX"
    EXPECT_EQ(spalten.value(2).breite, 1200);  // "MerkmalXXXXX"

    // Numbers in the workbook read in the German user's form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The destructor resets the locale even when the ASSERT below leaves the test early.
    const struct Restore {
        ~Restore() { QLocale::setDefault(QLocale::c()); }
    } restore;
    const auto mappe = zarp::platform::office::Workbook::open(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/uebernahme.xlsx"));
    const auto zeilen = ExcelMerkmalUebernahme::zeilen(s, mappe, s.m_iAnfangsZeile, s.m_sHauptSpalte);
    // Rows 3 to 8 of the sheet.
    ASSERT_EQ(zeilen.size(), 6);
    // The texts follow the visible columns without the leading hidden one, and numbers keep the
    // comma of the German form.
    EXPECT_EQ(zeilen.at(0).texte,
              (QStringList{QStringLiteral("10"), QStringLiteral("Bohrung"), QStringLiteral("1,5"), QStringLiteral("0,1"), QStringLiteral("-0,1"),
                           QStringLiteral("4")}));
    // The tag holds the transferred entries too, shown or not, here "D" and "mm"; the remark is
    // not transferred and leaves an empty last value. This is the form zeile() takes, which then
    // turns the commas into points.
    EXPECT_EQ(zeilen.at(0).tag, QStringLiteral("10^D^Bohrung^1,5^0,1^-0,1^mm^4^^"));
    // The cavity cell is empty here and stays empty in the tag; counting it as 1 is left to
    // zeile().
    EXPECT_EQ(zeilen.at(1).tag, QStringLiteral("11^X^Nut^2,5^0,2^0^mm^^^"));
    // Index 5 is row 8 of the sheet, as reading starts at row 3.
    EXPECT_EQ(zeilen.at(5).texte.value(0), QStringLiteral("23"));
}
