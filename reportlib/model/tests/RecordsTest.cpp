/*
 * Checks two record types: a nest that collects measured values as texts, and a row parsed from a
 * host text whose fields are separated by "#".
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "reportlib/model/IQSData.h"
#include "reportlib/model/clsNest.h"

using namespace zarp;
using namespace zarp::model;

TEST(clsNest, CollectsValuesWithAnEmptyTail)
{
    clsNest nest;
    EXPECT_EQ(nest.CountIstWert(), 0);
    EXPECT_EQ(nest.getNestWerte(), QString());
    EXPECT_EQ(nest.getIstWert(0), QString());
    nest.setIstWert(QStringLiteral("1.2"));
    nest.setIstWert(QStringLiteral("1.3"));
    nest.setIstWert(QStringLiteral("1.25"));
    EXPECT_EQ(nest.CountIstWert(), 3);
    EXPECT_EQ(nest.getIstWert(1), QStringLiteral("1.3"));
    // A blank follows each value, the last one included.
    EXPECT_EQ(nest.getNestWerte(), QStringLiteral("1.2 1.3 1.25 "));
    // Three values fill positions 0 to 2; position 3 is the readable empty tail, and position 4
    // throws.
    EXPECT_EQ(nest.getIstWert(3), QString());
    EXPECT_THROW(nest.getIstWert(4), vb::VbError);
    EXPECT_THROW(nest.getIstWert(-1), vb::VbError);
}

TEST(IQSData, RowsFromHostTexts)
{
    const auto row = IQSData::fromHostText(QStringLiteral("0# tag #sym#float#10#muss mehrfach#1.127.35##Beschreibung"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->m_sIQS_Tag, QStringLiteral(" tag "));
    EXPECT_EQ(row->m_sHx_Symantik, QStringLiteral("sym"));
    EXPECT_EQ(row->m_sEbene, QStringLiteral("1.127.35"));
    EXPECT_EQ(row->m_sValue, QString());
    EXPECT_EQ(row->m_sBeschreibung, QStringLiteral("Beschreibung"));
    // Eight fields are too few for a row; the text above has nine, counting the empty one, and its
    // blanks are kept.
    EXPECT_FALSE(IQSData::fromHostText(QStringLiteral("0#1#2#3#4#5#6#7")).has_value());

    IQSData copy = *row;
    copy.Clear();
    EXPECT_EQ(copy.m_sIQS_Tag, QString());
    EXPECT_EQ(copy.m_sBeschreibung, QString());
}
