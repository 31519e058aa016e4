/*
 * Pins down how text becomes numbers and numbers become text under VB's rules: reading with Val
 * and IsNumeric, rounding with CInt, CLng, Fix and Int, writing with formatNumber and Str. The
 * table tests name the current case with SCOPED_TRACE, so a failure tells which text or value
 * broke. IsNumeric and formatNumber get their locale handed in, so the results do not depend on
 * the machine's settings. One formatting test compares against a reference built from
 * QString::number over many generated values.
 */
#include "platform/vb/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace zarp::vb;

// Val stops at the first character that cannot continue the number and returns what it has, 0 if
// that is nothing. An exponent counts only with digits behind it, so "2e" gives 2; D works like E,
// so "1.5D1" gives 15.
TEST(Val, ReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"  12abc", 12},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},        // 16-bit values are signed
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"1 2 3", 123},        // blanks inside are skipped
        {"-1.5e2x", -150},
        {"1.5D1", 15},
        {"3.", 3},
        {".5", 0.5},
        {"1,5", 1},            // "." only, whatever the locale
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"2e", 2},
        {"\t\n7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected);
    }
}

// Halves go to the even neighbour, and the range applies to the rounded value: 32767.4 becomes
// 32767 and passes, 32767.5 would become 32768 and throws, while -32768.5 becomes -32768 and still
// fits.
TEST(CInt, RoundsHalvesToEvenAndOverflows)
{
    struct Case {
        double in;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CInt(c.in), c.expected);
    }
    EXPECT_THROW(CInt(32767.5), VbError);
    EXPECT_THROW(CInt(-32769), VbError);
    // NaN compares false with every bound, so a test for "below the minimum or above the maximum"
    // alone would let it through.
    EXPECT_THROW(CInt(std::nan("")), VbError);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_THROW(CLng(2147483647.5), VbError);
    // EXPECT_THROW looks at the type only, so the number is read from a caught error.
    try {
        CInt(40000);
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// Unlike Val, the whole text must be a number, apart from blanks around it, so "12abc" and "1e"
// fail. Group signs need not stand at every third digit: "1,5,3" passes in en, but in de the comma
// is the decimal sign and may occur once.
TEST(IsNumeric, FollowsTheLocale)
{
    const QLocale c = QLocale::c();
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* text;
        bool underC;
        bool underDe;
        bool underEn;
    } cases[] = {
        {"1,5", false, true, true},  // en: "," groups digits
        {"1.5", true, true, true},   // de: "." groups digits
        {"  -12 ", true, true, true},
        {"1e3", true, true, true},
        {"1e", false, false, false},
        {"&H1F", true, true, true},
        {"&HXY", false, false, false},
        {"", false, false, false},
        {"abc", false, false, false},
        {"12abc", false, false, false},
        {"1,5,3", false, false, true},
        {"1,5.3", false, false, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        const QString s = QString::fromUtf8(t.text);
        EXPECT_EQ(IsNumeric(s, c), t.underC);
        EXPECT_EQ(IsNumeric(s, de), t.underDe);
        EXPECT_EQ(IsNumeric(s, en), t.underEn);
    }
    EXPECT_DOUBLE_EQ(*parseLocaleNumber(QStringLiteral("1,5"), de), 1.5);
    EXPECT_DOUBLE_EQ(*parseLocaleNumber(QStringLiteral("1.234,5"), de), 1234.5);
    EXPECT_TRUE(IsNumeric(Variant(), c));  // Empty counts as 0
    EXPECT_FALSE(IsNumeric(Variant::null(), c));
    EXPECT_TRUE(IsNumeric(Variant(2.5), c));
}

// At most fifteen significant digits are written, which hides binary noise: 0.1 + 0.2 is
// 0.30000000000000004 as a double and comes out as 0.3.
TEST(FormatNumber, WritesWhatCStrAndStrWrite)
{
    struct Case {
        double v;
        const char* c;
    } cases[] = {
        {0, "0"}, {1.5, "1.5"}, {-0.25, "-0.25"}, {100, "100"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {0.000012, "1.2E-05"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1.0 / 3, "0.333333333333333"}, {0.1 + 0.2, "0.3"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.c);
        EXPECT_EQ(formatNumber(t.v, QLocale::c()), QString::fromUtf8(t.c));
    }
    EXPECT_EQ(formatNumber(1.5, QLocale(QLocale::German)), QStringLiteral("1,5"));
    // Str keeps a place for the sign, so a positive number starts with a blank.
    EXPECT_EQ(Str(1.5), QStringLiteral(" 1.5"));
    EXPECT_EQ(Str(-1.5), QStringLiteral("-1.5"));
}

// Numbers between 1E-04 and 1E+15 are written with fifteen digits, correctly
// rounded and a halfway value away from zero, as QString::number writes them.
TEST(FormatNumber, FixedDigitsAsQtRoundsThem)
{
    // Fifteen significant digits: the first one stands at 10^exp10, so 14 - exp10 decimals follow.
    // 1234.5678 has exp10 = 3 and gets 11 decimals, 1234.56780000000, whose trailing zeros are
    // then cut.
    const auto reference = [](double v) {
        const int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        QString out = QString::number(v, 'f', std::max(0, 14 - exp10));
        // Zeros may go only behind a decimal point. Without this test 100000000000000, written
        // with no decimals, would shrink to 1.
        if (out.contains(u'.')) {
            while (out.endsWith(u'0'))
                out.chop(1);
            if (out.endsWith(u'.'))
                out.chop(1);
        }
        return out;
    };
    std::vector<double> values = {
        // Halfway at the last digit: 1 + 2^-15 has fifteen decimals.
        1.000030517578125, -1.000030517578125, 100000000000000.5, 10000000000000.25, 2.5, 0.125, 0.0001, 0.000999999999999999,
        999999999999999.9, 99999.999999999995, 0.1, -0.3, 1234.5678, 12.000000000000001, 7.0 / 3, -1e-4, 5e14 + 0.5,
    };
    // The fixed seed gives the same values on every run, so a failure can be repeated. The state
    // must not be zero, or the shifts and xors would leave it zero for good.
    std::uint64_t state = 88172645463325252ull;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // Random bits give every digit pattern; short binary fractions give ties.
        const double scale = std::pow(10.0, int(next() % 19) - 4);
        // The top 53 bits fill a double's mantissa exactly and give a fraction from 0 up to, but
        // not including, 1; the scale runs from 1E-04 to 1E+14.
        values.push_back((double(next() >> 11) / double(1ull << 53)) * scale * (i % 2 ? 1 : -1));
        values.push_back(std::ldexp(double(next() % 100000 + 1), -int(next() % 40)) * (i % 3 ? 1 : -1));
        // Few decimals, as coordinates have them, and their neighbours a bit away.
        const double decimal = double(next() % 1000000000) / std::pow(10.0, int(next() % 12));
        values.push_back(decimal);
        values.push_back(std::nextafter(decimal, 1e300));
        values.push_back(-std::nextafter(decimal, 0.0));
    }
    for (double v : values) {
        // log10(0) is minus infinity, which cannot be cast to int, so zero gets an exponent that
        // the range check below skips.
        const int exp10 = v == 0 ? -99 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
        if (exp10 < -4 || exp10 >= 15)
            continue;
        const QString want = reference(v);
        // Seventeen digits identify a double exactly, so the failing value can be rebuilt from the
        // message.
        ASSERT_EQ(formatNumber(v, QLocale::c()), want) << qPrintable(QString::number(v, 'g', 17));
    }
}

// Fix cuts toward zero and Int goes down to the next whole number, so they differ only below zero.
// VB's True is -1, a number with every bit set.
TEST(Rounding, FixAndInt)
{
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Int(-2.7), -3);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(boolValue(true), -1);
    EXPECT_EQ(boolValue(false), 0);
}
