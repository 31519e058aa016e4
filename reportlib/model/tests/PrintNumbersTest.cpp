// Measured values already written with the line's decimals are printed as
// they stand, without formatting: that must give exactly what formatting
// their value gives.
#include "ModelTestEnv.h"

#include "common/MessModuleValues.h"
#include "reportlib/model/PrintNumbers.h"
#include "reportlib/foundation/ValueFormat.h"

#include <QLocale>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

using namespace zarp;
using namespace zarp::model;

namespace {

class PrintNumbersTest : public testenv::ModelTest {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        testenv::ModelTest::TearDown();
    }

    // Where the text counts as written already, it must be what formatting
    // its value writes, and a number in the locale.
    static void expectShortcutHolds(const QString& text, int32_t d)
    {
        const double v = common::MessModule::ZahlWert(text);
        const QString formatted = PrintNumbers::withDecimals(v, d);
        EXPECT_EQ(PrintNumbers::withDecimals(text, v, d), formatted) << text.toStdString() << " with " << d;
        if (PrintNumbers::isWrittenWithDecimals(text, d)) {
            EXPECT_EQ(text, formatted) << text.toStdString() << " with " << d;
            EXPECT_TRUE(PrintNumbers::isNumber(text)) << text.toStdString();
        }
    }
};

}  // namespace

TEST_F(PrintNumbersTest, WrittenTextsAreRecognisedExactly)
{
    struct Case {
        const char* text;
        int d;
        bool written;
    } cases[] = {
        {"9.900", 3, true},   {"-9.900", 3, true},  {"0.000", 3, true},     {"-0.000", 3, false},  // "-0.000" prints as "0.000"
        {"-0.001", 3, true},  {"9.90", 3, false},   {"9.9000", 3, false},   {"09.900", 3, false},
        {"+9.900", 3, false}, {"9", 0, true},       {"9.", 0, false},       {"0", 0, true},
        {"-0", 0, false},     {" 9.900", 3, false}, {"9.900 ", 3, false},   {"9,900", 3, false},
        {"1e3", 0, false},    {"", 0, false},       {"-", 0, false},        {"123456789012.345", 3, true},
        {"1234567890123.456", 3, false},  // 16 digits: beyond the digits a double keeps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintNumbers::isWrittenWithDecimals(QString::fromLatin1(c.text), c.d), c.written) << c.text;
        expectShortcutHolds(QString::fromLatin1(c.text), c.d);
    }
}

TEST_F(PrintNumbersTest, ShortcutAgreesWithFormattingOnGeneratedValues)
{
    // Plain decimals of every length up to 17 digits, halves included, under
    // "." and "," as the user's decimal sign.
    std::mt19937_64 rng(903);
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_int_distribution<int> decimals(0, 8);
    std::uniform_int_distribution<int> digit(0, 9);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (int i = 0; i < 20000; ++i) {
            const int n = digits(rng);
            const int frac = std::min(decimals(rng), n);
            QString t = (i % 3 == 0) ? QStringLiteral("-") : QString();
            for (int k = 0; k < n; ++k) {
                if (k == n - frac && frac > 0)
                    t += (k == 0 ? QStringLiteral("0.") : QStringLiteral("."));
                t += QChar(u'0' + digit(rng));
            }
            const int d = (i % 2 == 0) ? frac : decimals(rng);
            expectShortcutHolds(t, d);
            if (HasFailure())
                return;
        }
    }
}

TEST_F(PrintNumbersTest, RoundedValuesAreWrittenAsTheFullFormatterWritesThem)
{
    // withDecimals writes the rounded value from its integer multiple of
    // 10^-d where that has at most 15 digits: compare with the pattern
    // formatter on halves, carries, signs and sizes around that limit.
    std::mt19937_64 rng(1015);
    std::uniform_int_distribution<int> scale(-10, 18);
    std::uniform_int_distribution<int> decimals(0, 20);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    const double fixed[] = {0, -0.0, 0.5, -0.5, 1.0005, -1.0005, 2.675, 9.9995, -9.9995, 0.0004, -0.0004, 999999999999.9995,
                            123456789012345.0, 999999999999999.4, 1e15, 1e16, -1e16};
    auto check = [](double v, int32_t d) {
        double rounded = 0;
        try {
            rounded = common::MessModule::Runden(v, static_cast<int16_t>(d));
        } catch (...) {
            return;  // overflow: no text either way
        }
        EXPECT_EQ(PrintNumbers::withDecimals(v, d).toStdString(),
                  common::MessModule::general::FormatWert(rounded, PrintNumbers::decimalsPattern(d)).toStdString())
            << std::hexfloat << v << " with " << d;
    };
    for (double v : fixed)
        for (int32_t d = 0; d <= 20; ++d)
            check(v, d);
    for (int i = 0; i < 30000 && !HasFailure(); ++i) {
        const double v = i % 5 == 0 ? std::bit_cast<double>(anyBits(rng)) : unit(rng) * std::pow(10.0, scale(rng));
        check(v, decimals(rng) % (i % 2 == 0 ? 21 : 5));
    }
}

TEST_F(PrintNumbersTest, PlainDecimalsAreNumbersInEveryLocale)
{
    const QStringList texts = {"1", "-1", "+1", "1.", ".5", "-.5", "+.5", "007.700", "12345678901234567890",
                               "1234567890.123456789", "-0", "0.000000000000000001"};
    const QStringList others = {"", "-", "+", ".", "-.", "1.2.3", "1,5", " 1", "1 ", "1e5", "123456789012345678901",
                                "0.00000000000000000001", "--1", "1-"};
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        QLocale::setDefault(locale);
        for (const QString& t : texts) {
            EXPECT_TRUE(PrintNumbers::isPlainDecimal(t)) << t.toStdString();
            EXPECT_TRUE(PrintNumbers::isNumber(t)) << t.toStdString() << " in " << locale.name().toStdString();
            // The "." is the decimal sign, whatever the locale's: the nearest double.
            EXPECT_EQ(PrintNumbers::numberValue(t), std::strtod(t.toLatin1().constData(), nullptr))
                << t.toStdString() << " in " << locale.name().toStdString();
        }
        for (const QString& t : others)
            EXPECT_FALSE(PrintNumbers::isPlainDecimal(t)) << t.toStdString();
    }
}

TEST_F(PrintNumbersTest, LimitsPrintAsTheFullRulesWriteThem)
{
    // A nominal value or limit as a print value shows it; a plain decimal
    // without fixed decimals takes a shortcut that must agree with the
    // full rules in every locale.
    struct Case {
        QLocale locale;
        int decimals;
        const char* text;
        const char* expected;
    } cases[] = {
        {QLocale::c(), -1, "+0.1", "+0.1"},
        {QLocale::c(), -1, "10", "10"},
        {QLocale::c(), -1, ".5", ".5"},
        {QLocale::c(), -1, "0,1", "0.1"},
        {QLocale::c(), -1, "M8", "M8"},
        {QLocale::c(), -1, "", ""},
        {QLocale::c(), -1, "12345678901234567890", "12345678901234567890"},
        {QLocale(QLocale::German, QLocale::Germany), -1, "-0.05", "-0.05"},
        {QLocale(QLocale::German, QLocale::Germany), -1, "-0,05", "-0.05"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), -1, "0.1", "0.1"},
        {QLocale::c(), 2, "+0.1", "0.10"},
        {QLocale::c(), 2, "0,125", "0.13"},
        {QLocale::c(), 2, "M8", "M8"},
        {QLocale(QLocale::German, QLocale::Germany), 1, "10.25", "10.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + std::to_string(c.decimals) + " " + c.text);
        QLocale::setDefault(c.locale);
        foundation::lib<foundation::ValueFormat>().WertNachkomma = c.decimals;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PrintNumbers::printed(text), QString::fromUtf8(c.expected));
        const QString full = PrintNumbers::isNumber(text) ? PrintNumbers::withPointSign(PrintNumbers::fitToDecimals(text)) : text;
        EXPECT_EQ(PrintNumbers::printed(text), full);
    }
}

TEST_F(PrintNumbersTest, MeasuredValuesPrintTheSameWithAndWithoutTheShortcut)
{
    // A cell mixing written values, values to be rounded, words and ranges,
    // printed through the format with the line's decimals.
    foundation::lib<foundation::ValueFormat>().WertNachkomma = 3;
    TeilBericht tb;
    testenv::fillOneLine(tb, {{QStringLiteral("ist1"), QStringLiteral("9.900;10.1004;-0.000;10.250;n.i.O.;9.95-10.05;0.1")},
                              {QStringLiteral("format"), QStringLiteral("#wert")}});
    // Nominal 10 +0.1/-0.1: 10.1004 lies beyond the limit although it prints as 10.100.
    EXPECT_EQ(tb.GetSymValue(1, QStringLiteral("ist1"), QString()).toStdString(),
              "9.900;[10.100];[0.000];[10.250];[n.i.O.];9.950-10.050;[0.100]");
}

// The usual "#wert" cell is judged from views of the cell, plain decimals
// written straight into the output; every item must print as the full rules
// read and write it, and as the list path prints it.
TEST_F(PrintNumbersTest, CellValuesPrintAsTheFullRulesReadThem)
{
    std::mt19937 gen(16);
    const QString words[] = {QStringLiteral("n.gep."), QStringLiteral("n.M."), QStringLiteral("i.O."),
                             QStringLiteral("n.i.O.")};
    // Plain decimals as gauges and hands write them: signs, leading zeros,
    // a bare point at either end, more or fewer decimals than the line.
    auto number = [&gen] {
        const int form = int(gen() % 8);
        const double v = 9.8 + double(gen() % 4000) / 10000.0;
        switch (form) {
        case 0: return QString::number(v, 'f', 3);
        case 1: return QString::number(v, 'f', int(gen() % 7));
        case 2: return QStringLiteral("+") + QString::number(v, 'f', 4);
        case 3: return QStringLiteral("0") + QString::number(v, 'f', 2);
        case 4: return QStringLiteral(".") + QString::number(gen() % 1000);
        case 5: return QString::number(gen() % 20) + QStringLiteral(".");
        case 6: return QStringLiteral("-") + QString::number(v - 10, 'f', 5).remove(u'-');
        default: return QString::number(v, 'f', 3) + QString::number(gen() % 10);  // beyond the line: rounded
        }
    };
    for (int d : {0, 3, 4}) {
        foundation::lib<foundation::ValueFormat>().WertNachkomma = d;
        for (int round = 0; round < 300; ++round) {
            QStringList items;
            QStringList expected;
            const int count = 1 + int(gen() % 12);
            for (int i = 0; i < count; ++i) {
                if (gen() % 6 == 0) {
                    const QString& w = words[gen() % 4];
                    items << w;
                    expected << (w == u"n.i.O." ? u'[' + w + u']' : w);
                    continue;
                }
                if (gen() % 10 == 0) {
                    items << QString();  // an empty position is left out
                    continue;
                }
                const QString t = number();
                items << t;
                const double v = common::MessModule::general::ZahlWert(t);
                QString w = PrintNumbers::isWrittenWithDecimals(t, d) ? t : PrintNumbers::withDecimals(v, d);
                // Nominal 10 +0.1/-0.1 with the tolerance of values on a limit.
                if (v > 10.1 + 1e-8 || v < 9.9 - 1e-8)
                    w = u'[' + w + u']';
                expected << w;
            }
            const QString cell = items.join(u';');
            TeilBericht tb;
            testenv::fillOneLine(tb, {{QStringLiteral("ist1"), cell}, {QStringLiteral("format"), QStringLiteral("#wert")}});
            const QString printed = tb.GetSymValue(1, QStringLiteral("ist1"), QString());
            ASSERT_EQ(printed.toStdString(), expected.join(u';').toStdString()) << cell.toStdString() << " with " << d;
            tb.MathInit(1);
            ASSERT_EQ(tb.DruckWert(testenv::valueList(cell), cell, QStringLiteral("#wert"), TeilBericht::kListe, 1, QString()),
                      printed)
                << cell.toStdString();
        }
    }
}
