// The fast path of Val and the locale reader must give exactly what the full
// rules give: the same bits of every double and the same verdict on IsNumeric.
#include "platform/vb/Conversions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string_view>

using namespace zarp::vb;

namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

::testing::AssertionResult sameDouble(double fast, double full)
{
    if (bits(fast) == bits(full))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fast " << fast << " (" << std::hex << bits(fast) << "), full " << full << " ("
                                         << bits(full) << ")";
}

::testing::AssertionResult sameNumber(std::optional<double> fast, std::optional<double> full)
{
    if (fast.has_value() != full.has_value())
        return ::testing::AssertionFailure() << "fast " << (fast ? "reads " + std::to_string(*fast) : "rejects") << ", full "
                                             << (full ? "reads " + std::to_string(*full) : "rejects");
    if (!fast)
        return ::testing::AssertionSuccess();
    return sameDouble(*fast, *full);
}

// The locales the readers meet: "." or "," as decimal sign, groups of ",",
// "." or a non-ASCII blank, and none at all.
std::vector<QLocale> locales()
{
    QLocale noGroups(QLocale::English, QLocale::UnitedStates);
    noGroups.setNumberOptions(QLocale::RejectGroupSeparator);
    return {QLocale::c(),
            QLocale(QLocale::German, QLocale::Germany),
            QLocale(QLocale::English, QLocale::UnitedStates),
            QLocale(QLocale::French, QLocale::France),
            QLocale(QLocale::German, QLocale::Switzerland),
            noGroups};
}

// Every reader on one text: Val, and the locale reader in every locale.
void expectSameEverywhere(const QString& text)
{
    SCOPED_TRACE(("text \"" + text + "\"").toStdString());
    EXPECT_TRUE(sameDouble(Val(text), general::Val(text)));
    const std::optional<double> plain = valPlain(text);
    if (plain) {
        EXPECT_TRUE(sameDouble(*plain, general::Val(text)));
    }
    // Its bytes, where it is ASCII, read as the text does.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        const QByteArray bytes = text.toLatin1();
        EXPECT_TRUE(sameNumber(valPlain(std::string_view(bytes.constData(), size_t(bytes.size()))), plain));
    }
    for (const QLocale& locale : locales()) {
        SCOPED_TRACE(locale.name().toStdString());
        const std::optional<double> full = general::parseLocaleNumber(text, locale);
        EXPECT_TRUE(sameNumber(parseLocaleNumber(text, locale), full));
        EXPECT_EQ(IsNumeric(text, locale), full.has_value());
    }
}

}  // namespace

TEST(NumberReading, FastPathAgreesOnTrickyTexts)
{
    const QStringList texts = {
        // plain forms
        "0", "1", "-0", "+0", "-0.0", "0.000", "1.", ".5", "-.5", "+.5", "1.5", "-12.25", "+7", "007", "0.1", "2.675", "1.005",
        "9.900", "10.035", "-0.0049",
        // correct rounding: 17 and more significant digits, halfway cases
        "0.30000000000000004", "1.7976931348623157e308", "2.2250738585072014e-308", "9007199254740993",
        "9007199254740992.5", "123456789012345678901234567890", "0.1000000000000000055511151231257827",
        "4.9406564584124654e-324", "2.4703282292062327e-324", "1e-320", "1e-400", "1e308", "1e309", "-1e309",
        "1.7976931348623158e308", "1.7976931348623159e308",
        // exponents
        "1e3", "1E3", "1e+3", "1e-3", "1.5D2", "1.5d-2", "2e", "2e+", "2e-x", "1e3.5", "1e0000000000000000000005", "1e-0",
        "0e999999", "1e999999999999", "1e-999999999999",
        // blanks
        "  12  ", "\t12\t", "\r\n12\n", "1 2", "1 .5", "- 5", "1e 5", "1 e5", "1. 5", "12 abc", "  ", " - ", "1\u00a02",
        "\u00a012\u00a0", "\u3000" "5", "1\v", "\f1",
        // separators and locale signs
        "1,5", "1.234,5", "1,234.5", "1,234,567", "1.234.567", "1,5,3", "1,5.3", "1.5.3", ",5", "5,", "1\u00a0234,5",
        "1\u202f234,5", "1'234.5", "1\u2019234.5",
        // radix forms and other text
        "&H10", "&h1f", "&HFFFF", "&HFFFFFFFF", "&H100000000", "&O17", "&O8", "&", "&X1", "&H", "", "-", "+", "+.", ".",
        "-.", "e5", "abc", "12abc", "n.i.O.", "i.O.", "9.9-10.1", "1.5°x", "1.5%", "(1)", "$1", "1E5x", "١٢", "１２",
        // lengths around the fast path's buffer and far beyond
        QString(63, u'9'), QString(64, u'9'), QString(65, u'9'), "0." + QString(70, u'0') + "1",
        "1." + QString(400, u'3'), QString(400, u'1') + "e-380", "-" + QString(310, u'9'),
    };
    for (const QString& t : texts)
        expectSameEverywhere(t);
}

TEST(NumberReading, PlainFormsTakeTheFastPath)
{
    // Where the fast path declines, the full rules answer, so a fast path that
    // declines everything would pass the comparisons above.
    for (const char* plain : {"1.5", "  -12.25  ", "+.5", "1e3", "7mm", "9.900;9.940", "0", "abc", ""})
        EXPECT_TRUE(valPlain(QString::fromLatin1(plain)).has_value()) << plain;
    for (const char* other : {"1 2", "- 5", "&H10", "1e309", "1e-400", "4.9406564584124654e-324"})
        EXPECT_FALSE(valPlain(QString::fromLatin1(other)).has_value()) << other;
}

TEST(NumberReading, FastPathAgreesOnGeneratedNumbers)
{
    // Values as measurements, statistics and limits are written: random
    // doubles in fixed, general and exponent form, with signs, blanks and
    // trailing text.
    std::mt19937_64 rng(20260613);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    std::uniform_int_distribution<int> choice(0, 9);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(rng) * std::pow(10.0, scale(rng));
        if (choice(rng) == 0)
            v = std::bit_cast<double>(anyBits(rng));  // every exponent, NaN and infinity texts too
        QString t;
        switch (choice(rng) % 5) {
        case 0: t = QString::number(v, 'f', choice(rng)); break;
        case 1: t = QString::number(v, 'g', 17); break;
        case 2: t = QString::number(v, 'e', choice(rng) + 5); break;
        case 3: t = QString::number(v, 'g', choice(rng) + 1); break;
        default: t = QString::number(v, 'f', 3); break;
        }
        switch (choice(rng)) {
        case 0: t = QStringLiteral("  ") + t + QStringLiteral(" "); break;
        case 1: t.replace(u'e', u'D'); break;
        case 2: t += u"mm"; break;
        case 3: t.replace(u'.', u','); break;
        case 4: t.insert(t.size() / 2, u' '); break;
        default: break;
        }
        expectSameEverywhere(t);
        if (HasFailure())
            return;
    }
}

TEST(NumberReading, FastPathAgreesOnRandomCharacterSoup)
{
    // Short texts from the characters that matter to the readers, in every
    // order: the fast path must decline wherever it cannot be sure.
    const QString alphabet = QStringLiteral("0123456789012345678901234.,.,+-eEdD  \t&HhOo9x\u00a0'");
    std::mt19937_64 rng(16);
    std::uniform_int_distribution<int> length(0, 10);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 30000; ++i) {
        QString t;
        for (int n = length(rng); n > 0; --n)
            t += alphabet.at(pick(rng));
        expectSameEverywhere(t);
        if (HasFailure())
            return;
    }
}

TEST(NumberReading, LocaleSignsFollowTheLocaleAsked)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(numberSigns(de).decimal, QStringLiteral(","));
    EXPECT_EQ(numberSigns(en).decimal, QStringLiteral("."));
    EXPECT_EQ(numberSigns(de).group, QStringLiteral("."));
    EXPECT_FALSE(numberSigns(QLocale::c()).groupsAllowed);
    // Asked in turn, in any order, each locale keeps its own signs; one that
    // rejects groups is a locale of its own.
    QLocale strictDe = de;
    strictDe.setNumberOptions(de.numberOptions() | QLocale::RejectGroupSeparator);
    const QLocale fr(QLocale::French, QLocale::France);
    for (const QLocale* l : std::initializer_list<const QLocale*>{&de, &strictDe, &de, &en, &strictDe, &fr, &de, &de, &en}) {
        const NumberSigns& signs = numberSigns(*l);
        EXPECT_EQ(signs.decimal, l->decimalPoint()) << l->name().toStdString();
        EXPECT_EQ(signs.group, l->groupSeparator()) << l->name().toStdString();
        EXPECT_EQ(signs.groupsAllowed, l != &strictDe) << l->name().toStdString();
    }
    // A changed default locale takes effect at once.
    const QLocale before;
    QLocale::setDefault(de);
    EXPECT_EQ(*parseLocaleNumber(QStringLiteral("1,5")), 1.5);
    QLocale::setDefault(en);
    EXPECT_EQ(*parseLocaleNumber(QStringLiteral("1,5")), 15);
    QLocale::setDefault(before);
}
