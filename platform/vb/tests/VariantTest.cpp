/*
 * Checks the VB value types: Variant conversions, arrays with their own bounds, the keyed
 * Collection, and 16- and 32-bit arithmetic that throws on overflow instead of wrapping. The array
 * and Collection tests build up their objects step by step, so later expectations depend on the
 * adds, copies and removals before them.
 */
#include "platform/vb/Collection.h"
#include "platform/vb/Int16.h"
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

using namespace zarp::vb;

TEST(Variant, ConvertsWithTheRuntimesRules)
{
    EXPECT_EQ(Variant(true).toDouble(), -1);
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    EXPECT_EQ(Variant(int16_t(-1)).toBool(), true);
    EXPECT_EQ(Variant(QStringLiteral("false")).toBool(), false);
    EXPECT_EQ(Variant(QStringLiteral(" 2.5 ")).toInteger(), 2);
    EXPECT_EQ(Variant(3.5).toInteger(), 4);
    EXPECT_EQ(Variant().toString(), QString());
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_EQ(Variant(2.5).toString(), QStringLiteral("2.5"));
    // A Single must be written with its own precision: widened to a double, 1.1f would show as
    // 1.10000002384186.
    EXPECT_EQ(Variant(1.1f).toString(), QStringLiteral("1.1"));
    // VB counts days from 30 December 1899, so 36526 is 1 January 2000, and the .5 is noon.
    EXPECT_EQ(Variant::date(36526.5).toString(), QStringLiteral("01.01.2000 12:00:00"));
    EXPECT_THROW(Variant(QStringLiteral("abc")).toDouble(), VbError);
    EXPECT_THROW(Variant::null().toString(), VbError);
    EXPECT_THROW(Variant(70000).toInteger(), VbError);
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_TRUE(Variant::missing().isError());
    EXPECT_EQ(Variant::missing().type(), VarType::Error);
    EXPECT_EQ(Variant(int16_t(1)).type(), VarType::Integer);
    EXPECT_EQ(Variant(1).type(), VarType::Long);
}

TEST(Variant, ArraysHaveBoundsAndValueSemantics)
{
    Variant a(VariantArray(1, 3));
    a.array()[1] = Variant(QStringLiteral("x"));
    // The copy must own its elements; with a shared array, writing "y" below would change a as
    // well.
    Variant copy = a;
    copy.array()[1] = Variant(QStringLiteral("y"));
    EXPECT_EQ(a.array()[1].toString(), QStringLiteral("x"));
    EXPECT_EQ(copy.array()[1].toString(), QStringLiteral("y"));
    EXPECT_EQ(a.array().lbound(), 1);
    EXPECT_EQ(a.array().ubound(), 3);
    EXPECT_THROW(a.array()[0], VbError);
    EXPECT_THROW(a.array().ubound(2), VbError);

    // Two dimensions, 0 to 1 and 1 to 3. redimPreserve moves the upper bound of the last one and
    // keeps each element at its indices; the new places start Empty.
    VariantArray m({{0, 1}, {1, 3}});
    m.at({1, 2}) = Variant(12);
    m.at({0, 3}) = Variant(3);
    m.redimPreserve(4);
    EXPECT_EQ(m.at({1, 2}).toLong(), 12);
    EXPECT_EQ(m.at({0, 3}).toLong(), 3);
    EXPECT_TRUE(m.at({1, 4}).isEmpty());
    EXPECT_EQ(m.ubound(2), 4);
}

TEST(Collection, IsOneBasedWithCaseInsensitiveKeys)
{
    Collection c;
    c.add(Variant(QStringLiteral("a")), QStringLiteral("KeyA"));
    c.add(Variant(QStringLiteral("c")), QStringLiteral("KeyC"));
    // The 2 means "before item 2", which gives a, b, c. The next call puts d behind c and gives it
    // no key.
    c.add(Variant(QStringLiteral("b")), QStringLiteral("KeyB"), 2);
    c.addAfterKey(Variant(QStringLiteral("d")), QString(), QStringLiteral("keyc"));
    ASSERT_EQ(c.count(), 4);
    EXPECT_EQ(c.item(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(c.item(2).toString(), QStringLiteral("b"));
    EXPECT_EQ(c.item(3).toString(), QStringLiteral("c"));
    EXPECT_EQ(c.item(4).toString(), QStringLiteral("d"));
    EXPECT_EQ(c.item(QStringLiteral("KEYC")).toString(), QStringLiteral("c"));
    EXPECT_THROW(c.item(0), VbError);
    EXPECT_THROW(c.item(QStringLiteral("none")), VbError);
    try {
        c.add(Variant(1), QStringLiteral("keya"));
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 457);
    }
    // Removal closes the gap, and the keys must follow their items: b, c, d remain, so keyc moves
    // from 3 to 2.
    c.remove(QStringLiteral("KeyA"));
    EXPECT_EQ(c.item(QStringLiteral("keyb")).toString(), QStringLiteral("b"));
    EXPECT_EQ(c.indexOf(QStringLiteral("keyc")), 2);
    EXPECT_FALSE(c.contains(QStringLiteral("keya")));
    // The removed key can be used again.
    c.add(Variant(5), QStringLiteral("KeyA"));
    EXPECT_EQ(c.indexOf(QStringLiteral("keya")), 4);
}

TEST(Int16, OverflowRaisesError6)
{
    EXPECT_EQ(addInteger(32766, 1), 32767);
    EXPECT_THROW(addInteger(32767, 1), VbError);
    // 200 * 200 is 40000, beyond an Integer's 32767 but well within a Long.
    EXPECT_THROW(mulInteger(200, 200), VbError);
    EXPECT_EQ(mulLong(200, 200), 40000);
    EXPECT_THROW(addLong(2147483647, 1), VbError);
    EXPECT_EQ(intDiv<int16_t>(-7, 2), -3);
    EXPECT_THROW(intDiv<int16_t>(-32768, -1), VbError);
    // The low word of -2 has its upper bits set; they must not spill into the high word, which has
    // to come back as 5.
    EXPECT_EQ(loWord(makeLong(-2, 5)), -2);
    EXPECT_EQ(hiWord(makeLong(-2, 5)), 5);
}
