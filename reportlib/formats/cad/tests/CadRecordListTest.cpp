/*
 * Checks the record list through its public calls, including the error numbers a VB caller knows.
 * A record is written into an open slot behind the last counted one; commit counts that slot and
 * leaves a new empty one, so Count and at have to agree about this border. The last test feeds
 * whole characteristic lines through AddCADMerkmal and reads the fields back.
 */
#include "reportlib/formats/cad/CadRecordList.h"

#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

// Gives the number of the VbError the call threw, or 0 when it threw nothing. An exception of
// another type passes through and fails the test.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(CadRecordList, OpenSlotAtTheTop)
{
    CadRecordList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.at(vb::Variant(int16_t(0))).sollwert.isEmpty());
    EXPECT_EQ(errorNumber([&] { list.at(vb::Variant(int16_t(1))); }), 9);
    EXPECT_EQ(errorNumber([&] { list.at(vb::Variant(int16_t(-1))); }), 9);
    EXPECT_EQ(errorNumber([&] { list.at(vb::Variant(QStringLiteral("x"))); }), 13);

    // The values are "10", "11" and "12", so index 2 gives "12", and index 3, equal to Count,
    // gives the empty open slot.
    for (int i = 0; i < 3; ++i) {
        list.open().sollwert = QString::number(i + 10);
        list.commit();
    }
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.at(vb::Variant(2.0)).sollwert, u"12");
    EXPECT_TRUE(list.at(vb::Variant(int32_t(3))).sollwert.isEmpty());
    list.clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(CadRecordList, CountOverflowsAbove32767Records)
{
    CadRecordList list;
    for (int i = 0; i < 32767; ++i)
        list.commit();
    EXPECT_EQ(list.Count(), 32767);
    // The commit past the limit succeeds; error 6, overflow, comes only when Count has to return
    // 32768 in 16 bits.
    list.commit();
    EXPECT_EQ(errorNumber([&] { list.Count(); }), 6);
}

TEST(CadRecordList, AddCADMerkmalReadsTheCharacteristicLine)
{
    struct Case {
        const char* line;
        bool added;
        int16_t number;
    };
    // The trailing "^" makes the tenth part. 40000 does not fit 16 bits, so its record is added
    // with number 0.
    const Case cases[] = {
        {"7^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40", false, 0},  // nine parts: nothing
        {"7^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^", true, 7},
        {"2.5^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^", true, 2},  // halves to even
        {"^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^", true, 0},     // empty: a running number later
        {"A1^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^", true, 0},
        {"40000^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^", true, 0},
        {"7^Bore^10^0.1^-0.1^mm^teil.dxf^12.5^40^#17", true, 7},  // a record's entity after the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CadRecordList list;
        list.AddCADMerkmal(QString::fromUtf8(c.line));
        ASSERT_EQ(list.Count(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const clsCADData& r = list.at(0);
        EXPECT_EQ(r.CharacteristicNumber, c.number);
        EXPECT_EQ(r.MerkmalBezeichnung, u"Bore");
        EXPECT_EQ(r.sollwert, u"10");
        EXPECT_EQ(r.ot, u"0.1");
        EXPECT_EQ(r.ut, u"-0.1");
        EXPECT_EQ(r.Einheit, u"mm");
        EXPECT_EQ(r.m_strZeichnung, u"teil.dxf");
        EXPECT_EQ(r.XKoordinate, u"12.5");
        EXPECT_EQ(r.YKoordinate, u"40");
        EXPECT_TRUE(list.at(1).sollwert.isEmpty());
    }
}

}  // namespace
}  // namespace zarp::cadimport
