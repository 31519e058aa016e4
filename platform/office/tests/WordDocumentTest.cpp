#include "OfficeTestSupport.h"

#include "platform/office/WordDocument.h"

#include <gtest/gtest.h>

using namespace zarp::platform::office;
using office_test::fixture;

namespace {
const QString CR(QChar(13));
const QString END = QString(QChar(13)) + QChar(7);
}  // namespace

TEST(WordDocument, ReadsTheTopLevelTablesInDocumentOrder)
{
    const WordDocument document = WordDocument::open(fixture("tables.docx"));
    ASSERT_EQ(document.tables().size(), 3);  // the table nested in table 2 is part of its cell
    EXPECT_EQ(document.tables()[0].cellCount(), 2);
    EXPECT_EQ(document.tables()[1].cellCount(), 8);  // nine cells, one merged into the one above it
    EXPECT_EQ(document.tables()[2].cellCount(), 5);
}

TEST(WordDocument, GivesTheFirstCellOfAColumnAsWordDoes)
{
    const WordDocument document = WordDocument::open(fixture("tables.docx"));
    struct Case { int table; int column; QString text; } cases[] = {
        {0, 1, QStringLiteral("T1") + END},
        {1, 1, QStringLiteral("eins") + CR + QStringLiteral("zwei") + END},
        {1, 2, END},                                                              // one empty paragraph
        {1, 3, QStringLiteral("a") + CR + QStringLiteral("innen") + END + CR + END},  // a nested table's cell inside
        {2, 1, QStringLiteral("Pos\t1") + CR + QStringLiteral("2") + END},
        {2, 2, QStringLiteral("10,5±0,1") + CR + QStringLiteral("20±0,2") + END},
        {2, 5, QStringLiteral("v5") + END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table << " column " << c.column);
        EXPECT_EQ(document.tables()[c.table].firstCellOfColumn(c.column), c.text);
    }
    // The import splits at CR: the part after the last CR is the end mark alone.
    EXPECT_EQ(document.tables()[2].firstCellOfColumn(1).split(CR).last(), QString(QChar(7)));
}

TEST(WordDocument, AColumnBeyondTheFirstRowIsAnError)
{
    const WordDocument document = WordDocument::open(fixture("tables.docx"));
    for (int column : {0, 3}) {
        try {
            document.tables()[0].firstCellOfColumn(column);
            ADD_FAILURE() << column;
        } catch (const OfficeError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST(WordDocument, RefusesAWorkbook)
{
    try {
        WordDocument::open(fixture("cells.xlsx"));
        ADD_FAILURE() << "opened";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::Unreadable);
    }
}
