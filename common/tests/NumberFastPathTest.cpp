// ZahlWert and the pattern formatting of FormatWert take a fast path for
// plain numbers; it must give exactly what the full rules give.
#include <gtest/gtest.h>

#include "common/CommonState.h"
#include "common/MessModuleValues.h"

#include <QLocale>
#include <QStringList>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace zarp::common;
using zarp::common::MessModule::FormatWert;
using zarp::common::MessModule::ZahlWert;
using zarp::common::MessModule::formatFixed;
namespace general = zarp::common::MessModule::general;

namespace {

struct NumberFastPathTest : ::testing::Test {
    void SetUp() override { resetCommonState(); }
    void TearDown() override
    {
        // The default locale is process-wide, so one set by a test would stay in force for the
        // tests after it. It and the common state are put back here, also when a test returns
        // early.
        resetCommonState();
        QLocale::setDefault(QLocale::c());
    }

    // Compares the bit patterns, because == on doubles would take 0.0 and -0.0 as equal and would
    // fail for two NaNs even with identical bits.
    static void expectSameZahlWert(const QString& text)
    {
        const double fast = ZahlWert(text);
        const double full = general::ZahlWert(text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(full))
            << "\"" << text.toStdString() << "\": fast " << fast << ", full " << full;
    }

    static void expectSameFormat(double v, const QString& pattern)
    {
        EXPECT_EQ(FormatWert(v, pattern), general::FormatWert(v, pattern))
            << std::hexfloat << v << " with \"" << pattern.toStdString() << "\"";
    }
};

const QStringList kPatterns = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000000000000000000", "00.0##", "#.##", "0.#",
                               "000", ".00", "0.0000000000000000000000000000000000000000"};

}  // namespace

TEST_F(NumberFastPathTest, ZahlWertAgreesInEveryLocale)
{
    // Beside plain numbers there are texts above the largest double (1e309, 320 nines), below the
    // smallest (1e-400), with more digits than 64 bits hold, and with trailing or misplaced
    // characters.
    const QStringList texts = {"0", "-0", "1.5", "1,5", "  12  ", "1 2", "-2.5d1", "&H10", "", "-", "+.", "1.", ".5",
                               "0.1", "2.675", "1e308", "1e309", "1e999x", "2,5e999", "1,5e999", "1.5e999", "1e-400",
                               "4.9406564584124654e-324", "0.30000000000000004", "12345678901234567890123", "9.900",
                               "n.i.O.", "1.234,5", "1,234.5", QString(80, u'7'), "-" + QString(320, u'9')};
    // German uses the comma as decimal sign and the point for grouping, English the reverse. Under
    // each default locale the two readings are compared with each other, so no expected value is
    // needed here.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        for (const QString& t : texts)
            expectSameZahlWert(t);
    }
}

TEST_F(NumberFastPathTest, ZahlWertAgreesOnGeneratedNumbers)
{
    std::mt19937_64 rng(1005);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-8, 8);
    std::uniform_int_distribution<int> choice(0, 9);
    for (int i = 0; i < 10000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, scale(rng));
        // About half the texts have 0 to 9 fixed decimals, the others 8 to 17 significant digits;
        // 17 are enough to identify any finite double.
        QString t = choice(rng) < 5 ? QString::number(v, 'f', choice(rng)) : QString::number(v, 'g', choice(rng) + 8);
        if (choice(rng) == 0)
            t.replace(u'.', u',');
        // The suffix can land on a text that already has an exponent, as in 1.5e-07e999, or on one
        // whose point has become a comma.
        if (choice(rng) == 0)
            t += QStringLiteral("e999");
        expectSameZahlWert(t);
        if (HasFailure())
            return;
    }
}

TEST_F(NumberFastPathTest, FormatWertAgreesOnTrickyValues)
{
    // Halves at the pattern's last place and at the 15th significant digit,
    // carries through nines, the range ends, negative zero and non-finite values.
    const double values[] = {0, -0.0, 1, -1, 0.5, 1.5, 2.5, 1.005, 2.675, 1.0005, 0.0005, 0.00049999999999999, 9.9995,
                             99.9995, 999999.9999995, 0.999999999999999, 9.99999999999999e22, 1e15, 1e16, 123456789012345.6,
                             1000000000000005.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, -2.0 / 3, 1e-5, 1.5e-7, -4.5e-3, 5e-324,
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 1e300, -1e300,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // The double for 1.005 lies slightly below it, so 0.00 gives a different text depending on
    // whether the decimal or the binary value is rounded; both paths must choose alike.
    for (double v : values)
        for (const QString& p : kPatterns)
            expectSameFormat(v, p);
}

TEST_F(NumberFastPathTest, FormatWertAgreesOnGeneratedValues)
{
    std::mt19937_64 rng(2675);
    std::uniform_int_distribution<int> scale(-12, 18);
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    std::uniform_int_distribution<qsizetype> pattern(0, kPatterns.size() - 1);
    for (int i = 0; i < 30000; ++i) {
        double v;
        if (i % 4 == 0) {
            // Random bits reach the whole exponent range and can also give NaN, infinities and
            // subnormals.
            v = std::bit_cast<double>(anyBits(rng));
        } else {
            // Short decimals and their halves, as measured values are.
            std::uniform_int_distribution<long long> mant(-99999999999999999, 99999999999999999);
            // A mantissa of 12345678901234567 with scale 3 gives about 123.45678901234567; with 5
            // digits the text is 123.46, and that is read back as v.
            v = QString::number(double(mant(rng)) * std::pow(10.0, scale(rng) - 17), 'g', digits(rng)).toDouble();
            // With 2 digits this adds 0.005, so 123.46 becomes 123.465, a tie for the pattern
            // 0.00.
            if (i % 4 == 1)
                v += std::pow(10.0, -digits(rng)) / 2;
        }
        expectSameFormat(v, kPatterns.at(pattern(rng)));
        if (HasFailure())
            return;
    }
}

TEST_F(NumberFastPathTest, FormatFixedIsFormatWertWithAZerosPattern)
{
    // Zero decimals need the pattern 0 by itself, as joining would leave a point with nothing
    // behind it.
    for (double v : {0.0, 1.0005, -2.675, 9.9995, 1e20, 123.456})
        for (int d = 0; d <= 20; ++d)
            EXPECT_EQ(formatFixed(v, d), FormatWert(v, d == 0 ? QStringLiteral("0") : "0." + QString(d, u'0'))) << v << " " << d;
}
