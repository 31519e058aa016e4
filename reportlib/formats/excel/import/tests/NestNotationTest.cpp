// The sample lists and the cavity notation of characteristic tables read
// from a workbook.
#include "reportlib/formats/excel/import/ExcelSchemaImport.h"

#include <QLocale>

#include <gtest/gtest.h>

using zarp::excelimport::ExcelSchemaImport;

TEST(ExcelSchemaImport, SampleListsKeepInnerGapsAndDropTrailingOnes)
{
    // With the German locale "1,1" reads as a number and comes out as "1.1", while "a,b" is no
    // number and keeps its comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* name;
        QStringList cells;
        QString expected;
    } cases[] = {
        {"inner gap kept, trailing dropped", {"1,1", "", "1,3", "", ""}, "1.1;;1.3;"},
        {"leading gap kept", {"", "2"}, ";2;"},
        {"no value", {"", ""}, ""},
        {"text keeps its comma", {"a,b"}, "a,b;"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ExcelSchemaImport::probenListe(k.cells), k.expected);
    }
    // Failed EXPECTs do not leave the test, so the locale is put back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST(ExcelSchemaImport, EveryCavityKeepsItsPlaceInEachSample)
{
    // Samples end with ";" and cavities within a sample are split by ":". In the third case, three
    // lists give "*3/3*"; the second sample exists just for the third cavity, so two empty places
    // precede it: "::3.2;".
    const struct {
        const char* name;
        QStringList lists;
        QString expected;
    } cases[] = {
        {"two cavities", {"1.1;1.3;", "1.2;1.4;"}, "*3/2*1.1:1.2;1.3:1.4;"},
        {"first pair with a missing sample", {"1.1;", ""}, "*3/2*1.1:;"},
        {"third cavity with more samples", {"1.1;", "2.1;", "3.1;3.2;"}, "*3/3*1.1:2.1:3.1;::3.2;"},
        {"middle cavity missing the second sample", {"1.1;1.2;", "2.1;", "3.1;3.2;"}, "*3/3*1.1:2.1:3.1;1.2::3.2;"},
        {"inner gap of a cavity", {"1.1;;1.3;", "2.1;2.2;2.3;"}, "*3/2*1.1:2.1;:2.2;1.3:2.3;"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ExcelSchemaImport::nestZelle(k.lists), k.expected);
    }
}

TEST(ExcelSchemaImport, ColumnLettersAndNumbersMatch)
{
    // The letters count in base 26 without a zero: AZ is 1*26+26 = 52 and XFD is 24*676+6*26+4 =
    // 16384.
    for (const auto& [letters, n] : {std::pair{"A", 1}, {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BZ", 78}, {"XFD", 16384}}) {
        EXPECT_EQ(ExcelSchemaImport::spaltenNummer(QString::fromLatin1(letters)), n);
        EXPECT_EQ(ExcelSchemaImport::spaltenName(n), QString::fromLatin1(letters));
    }
    // A cell address is not a column name: a digit makes the result 0 instead of the number of the
    // letters before it.
    EXPECT_EQ(ExcelSchemaImport::spaltenNummer(QStringLiteral("A1")), 0);
}
