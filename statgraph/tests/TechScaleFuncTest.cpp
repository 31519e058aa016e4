/*
 * Checks the decimal arithmetic behind the axis scales and the functions that choose class
 * boundaries, scale marks and the resolution of measured values. Results are compared as text, so
 * the number of decimals counts as well as the value. DecimalText is tested first because exact
 * sums and floors are what keep long rows of marks free of binary rounding. Tables of named cases
 * carry most of the work.
 */
#include "statgraph/DecimalText.h"
#include "statgraph/TechScaleFunc.h"

#include "platform/vb/VbError.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

using namespace zarp::statgraph;
using namespace zarp::statgraph::TechScaleFunc;
using zarp::vb::Variant;

namespace {
// Builds count marks, each from its index and not from the mark before, so rounding errors do not
// add up.
QStringList range(double from, double step, int count, int decimals)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(from + i * step, 'f', decimals);
    return out;
}
const std::optional<double> none;
}  // namespace

TEST(DecimalText, AddsExactlyBeyondDoublePrecision)
{
    // 29 significant digits, far more than a double holds. Adding 1e-9 turns the final 789 into
    // 790, and the trailing zero must be written.
    const auto a = DecimalText::parse(u"12345678901234567890.123456789");
    ASSERT_TRUE(a);
    const DecimalText sum = *a + DecimalText::fromScaled(1, -9);
    EXPECT_EQ(sum.toText(9), QStringLiteral("12345678901234567890.123456790"));
    EXPECT_EQ((DecimalText::fromScaled(1, -1) + DecimalText::fromScaled(2, -1)).toText(1), QStringLiteral("0.3"));
    EXPECT_EQ(DecimalText::fromScaled(-5, -2).toText(2), QStringLiteral("-0.05"));
    // The floor goes towards minus infinity: -0.05 becomes -0.1, not 0.0.
    EXPECT_EQ(DecimalText::fromScaled(-5, -2).floorTo(-1).toText(1), QStringLiteral("-0.1"));
    EXPECT_EQ(DecimalText::fromDouble(0.1).toText(3), QStringLiteral("0.100"));
    EXPECT_FALSE(DecimalText::parse(u"1.2.3"));
    EXPECT_FALSE(DecimalText::parse(u""));
}

TEST(DecimalText, UsesTheUsersDecimalSign)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const auto v = DecimalText::parse(u"3,25", german);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->toDouble(), 3.25);
    EXPECT_EQ(v->toText(2, german), QStringLiteral("3,25"));
    // The dot is not taken as a decimal sign in this locale; the text is refused rather than read
    // as another number.
    EXPECT_FALSE(DecimalText::parse(u"3.25", german));
}

TEST(TechScaleFunc, BoundariesOfTheWorkedExamples)
{
    struct Case {
        const char* name;
        int32_t count;
        std::optional<double> low, high;
        int closure;
        QStringList expected;
    };
    // A positive count is a minimum and a negative one a maximum: 13 over 3.21 to 3.87 gives 14
    // classes of 0.05, -10 gives 7 classes of 0.1. n classes need n + 1 boundaries. With closure 2
    // a low end that falls on a boundary gets another class below it, so 0 to 95 starts at -10;
    // with closure 3 the boundary 0 itself is enough.
    const Case cases[] = {
        {"tenths to ten classes", 10, 0.1, 9.9, 2, range(0, 1, 11, 0)},
        {"open lower end at zero", 10, 0, 95, 2, range(-10, 10, 12, 0)},
        {"two decimals", 13, 3.21, 3.87, 2, range(3.20, 0.05, 15, 2)},
        {"at most ten", -10, 3.21, 3.87, 2, range(3.2, 0.1, 8, 1)},
        {"one class over zero", -1, -0.3, 0.7, 2, {"-1", "1"}},
        {"two classes over zero", 1, -0.3, 0.7, 2, {"-1", "0", "1"}},
        {"equal whole values", 10, 5, 5, 2, range(4.0, 0.1, 11, 1)},
        {"equal fractional values", 10, 5.3, 5.3, 2, range(5.0, 0.1, 11, 1)},
        {"equal negative values", 10, -2.5, -2.5, 2, range(-3.0, 0.1, 11, 1)},
        {"closed ends", -5, 0, 37, 3, range(0, 10, 5, 0)},
        {"closed ends to 100", -5, 0, 100, 3, range(0, 20, 6, 0)},
        {"no range given", 1, none, none, 2, {"-1", "0", "1"}},
        {"swapped ends", -10, 3.87, 3.21, 2, range(3.2, 0.1, 8, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(techBoundaries(c.count, c.low, c.high, c.closure), c.expected);
    }
}

TEST(TechScaleFunc, ScaleMarksOfTheWorkedExamples)
{
    // The range needs only 0 to 40, five marks; the two missing ones go one to each side, giving
    // -10 to 50.
    EXPECT_EQ(techScaleMarks(7, 10, 0, 37), range(-10, 10, 7, 0));
    // A step of 1 cannot span the range with four marks, so it grows to 50; 0, 50 and 100 cover it
    // and the fourth mark goes above.
    EXPECT_EQ(techScaleMarks(4, 1, 0, 100), range(0, 50, 4, 0));
    // The count from the range and the step; equal ends give the grid marks around the value.
    EXPECT_EQ(techScaleMarks(0, 1, none, none), (QStringList{"0", "1"}));
    EXPECT_EQ(techScaleMarks(0, 0.5, 2.2, 2.2), (QStringList{"2", "2.5"}));
    EXPECT_EQ(techScaleMarks(10, 0.1, 9.8, 10.7), range(9.8, 0.1, 10, 1));
    // Too few marks on the found step are padded, the odd one above.
    EXPECT_EQ(techScaleMarks(0, 0.1, 9.8, 10.7), range(9.6, 0.2, 9, 1));
    // With no count given, the count comes from dividing by the step, so a zero step is an error.
    EXPECT_THROW(techScaleMarks(0, 0, 1, 2), zarp::vb::VbError);
}

TEST(TechScaleFunc, LateBoundFormsReturnTextArraysFromZero)
{
    const Variant b = TechBoundaries(10, Variant(QStringLiteral("0.1")), Variant(9.9));
    ASSERT_TRUE(b.isArray());
    EXPECT_EQ(b.array().lbound(), 0);
    EXPECT_EQ(b.array().ubound(), 10);
    EXPECT_EQ(b.array()[3].type(), zarp::vb::VarType::String);
    // An unusable end takes the other's value.
    EXPECT_EQ(TechBoundaries(10, Variant(QStringLiteral("abc")), Variant(5)).array().size(), 11);
}

TEST(TechScaleFunc, ResolutionOfTheWorkedExamples)
{
    struct Case {
        const char* name;
        Variant first, second;
        Variant expected;
    };
    // The result is the finer step that fits both values: 12.5 lies on halves and 13 on ones,
    // giving 0.5, while 0.5 and 0.2 only meet on 0.1. Zero says nothing about resolution, so the
    // other value decides, and zero alone gives Null. Unusable text gives Empty.
    const Case cases[] = {
        {"half and whole", 12.5, 13, 0.5},
        {"five against two", 0.5, 0.2, 0.1},
        {"equal steps", 9.95, 10.05, 0.05},
        {"zero first", 0, 0.25, 0.05},
        {"zero second", 100, 0, 100.0},
        {"zero alone", 0, Variant::missing(), Variant::null()},
        {"text", QStringLiteral("abc"), Variant::missing(), Variant()},
        {"numeric text", QStringLiteral("0.04"), Variant::missing(), 0.02},
        {"unusable second", 1, QStringLiteral("x"), Variant()},
        {"exponent form", 3e-7, Variant::missing(), 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant r = Resolution(c.first, c.second);
        // The type is compared first, since it is what tells Null from Empty.
        ASSERT_EQ(r.type(), c.expected.type());
        if (r.type() == zarp::vb::VarType::Double) {
            EXPECT_NEAR(r.toDouble(), c.expected.toDouble(), 1e-15);
        }
    }
}

TEST(TechScaleFunc, InternalStepsWriteTheStepsDecimals)
{
    // The step is a mantissa and a power of ten, 5 and -2 for 0.05; the power also sets the
    // decimals written.
    EXPECT_EQ(TechAdd(QStringLiteral("3.20"), 5, -2), QStringLiteral("3.25"));
    EXPECT_EQ(TechAdd(QStringLiteral("0"), -10, 0), QStringLiteral("-10"));
    // The start is the value floored to a multiple of ten units of the given power: power -2 gives
    // tenths, so 3.21 becomes 3.2, written with two decimals. Power 0 floors -0.3 to -10, and
    // power 1 floors 95 to 0.
    EXPECT_EQ(TechStart(3.21, -2, 1), QStringLiteral("3.20"));
    EXPECT_EQ(TechStart(-0.3, -1, 1), QStringLiteral("-1.0"));
    EXPECT_EQ(TechStart(-0.3, 0, 1), QStringLiteral("-10"));
    EXPECT_EQ(TechStart(95, 1, 1), QStringLiteral("0"));
    EXPECT_EQ(TechStart(0.12, 3, 1), QStringLiteral("0"));
    // A value lying exactly on the bound passes at the low end with closure 3 but not 2, and at
    // the high end with 2 but not 1.
    EXPECT_TRUE(LowerBoundOk(1, 1, 3));
    EXPECT_FALSE(LowerBoundOk(1, 1, 2));
    EXPECT_TRUE(UpperBoundOk(1, 1, 2));
    EXPECT_FALSE(UpperBoundOk(1, 1, 1));
}

TEST(TechScaleFunc, OverflowReachesTheCaller)
{
    EXPECT_THROW(techBoundaries(2000000000, 0, 1e300), zarp::vb::VbError);
}
