/*
 * Checks the low-level IGES readers on short strings: splitting the global section into
 * parameters, finding its delimiters and converting number fields. The tests walk tables of cases
 * and put the case in the trace, so that a failure shows which row broke.
 */
#include "platform/cad/formats/IgesFormat.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarp::cad::formats {
namespace {

TEST(IgesFormat, GlobalParametersKeepHollerithStringsAndDelimiters)
{
    struct Case {
        const char* name;
        const char* g;
        QStringList items;
        const char* delimiters = ",;";  ///< parameter and record delimiter
    };
    const auto list = [](std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l)
            out << QString::fromLatin1(s);
        return out;
    };
    // In "1H,,1H;,3Ha,b,2;" the count 3 takes "a,b" whole, so its comma does not split the
    // parameter. A count larger than the text left takes what there is.
    const Case cases[] = {
        {"declared", "1H,,1H;,3Ha,b,2;", list({"1H,", "1H;", "3Ha,b", "2"})},
        {"defaults", ",,3Ha,b,2;", list({"", "", "3Ha,b", "2"})},
        {"other delimiters", "1H//1H#/3Ha/b/2#x", list({"1H/", "1H#", "3Ha/b", "2"}), "/#"},
        {"count beyond the end", "1H,,1H;,9Hab", list({"1H,", "1H;", "9Hab"})},
        {"huge count", ",,99999999999999999999Hab", list({"", "", "99999999999999999999Hab"})},
        {"no record delimiter", "1,2,", list({"1", "2", ""})},
        {"empty", "", QStringList()},
        {"blank before a number", "1H,,1H;, 2,x;", list({"1H,", "1H;", " 2", "x"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(iges::globalParameters(QString::fromLatin1(c.g)), c.items);
        const iges::Delimiters d = iges::delimiters(QString::fromLatin1(c.g));
        EXPECT_EQ(d.parameter, QLatin1Char(c.delimiters[0]));
        EXPECT_EQ(d.record, QLatin1Char(c.delimiters[1]));
    }
}

TEST(IgesFormat, RealsAreWholeWithExponent)
{
    struct Case {
        const char* field;
        std::optional<double> value;
    };
    // D marks an exponent just as E does: "1.5D-1" is 0.15. The whole field must parse, so a space
    // inside, a missing exponent digit or an overflow such as "1D400" gives no value.
    const Case cases[] = {
        {"123.456", 123.456}, {"1.5D1", 15}, {"1.5E+01", 15}, {"2.5D+01", 25}, {"1.5D-1", 0.15}, {" 100. ", 100},
        {".5", 0.5}, {"-12.75", -12.75}, {"", std::nullopt}, {"1.5D", std::nullopt}, {"abc", std::nullopt},
        {"1.5 D1", std::nullopt}, {"1D400", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto v = iges::real(QString::fromLatin1(c.field));
        // An ASSERT, since the dereference of c.value below needs both sides to agree.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
    }
    EXPECT_EQ(iges::numberText(*iges::real(u"1.5D-1")), u"0.15");
    EXPECT_EQ(iges::numberText(-0.0), u"0");
}

}  // namespace
}  // namespace zarp::cad::formats
