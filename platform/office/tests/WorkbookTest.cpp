#include "platform/office/CellAddress.h"
#include "platform/office/Workbook.h"

#include <gtest/gtest.h>

using namespace zarp::platform::office;

TEST(CellAddress, ReadsA1Addresses)
{
    struct Case { const char* text; int row; int column; } cases[] = {
        {"A1", 1, 1}, {"b4", 4, 2}, {"$B$4", 4, 2}, {"$c7", 7, 3}, {"XFD1048576", 1048576, 16384}, {"aa10", 10, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = CellAddress::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->row, c.row);
        EXPECT_EQ(a->column, c.column);
    }
}

TEST(CellAddress, RefusesWhatIsNoSingleCell)
{
    for (const char* text : {"", "A", "1", "A0", "XFE1", "A1048577", "A1:B2", "AAAA1", "A01", "A1 ", "$$A1", "Ä1", "R1C1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CellAddress::parse(QString::fromUtf8(text)).has_value());
    }
}
