#include <gtest/gtest.h>

#include "platform/testsupport/ShippedStrings.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/VbError.h"

#include <iostream>

using namespace zarp::platform;
using zarp::testsupport::expectShippedTexts;
using zarp::testsupport::shippedLanguages;
using zarp::testsupport::shippedTable;

// The report library's table serves every language it ships in.
TEST(ReportTexts, EachLanguageGetsItsOwnTexts)
{
    const QStringList absent = expectShippedTexts(QStringLiteral("hxzarp"), {1001, 1602, 2207, 2255, 2476, 2266, 2150},
                                                  [](int32_t lang, int32_t n) { return ResourceModule::LadeResText(lang, n); });
    if (!absent.isEmpty())
        std::cout << "languages not shipped yet: " << absent.join(u' ').toStdString() << "\n";
}

TEST(ReportTexts, AppraisalWordsAsTheLanguagesUseThem)
{
    struct Case {
        int32_t lang;
        QString text;
    } cases[] = {{1031, QStringLiteral("i.O.")}, {1033, QStringLiteral("appr.")}, {1029, QStringLiteral("OK")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        if (!shippedTable(QStringLiteral("hxzarp"), c.lang) && !zarp::testsupport::kEveryLanguageShipped)
            continue;
        EXPECT_EQ(ResourceModule::LadeResText(c.lang, 1636), c.text);
    }
}

// A number without a text in a block that exists is empty in every
// language; a language without a table of its own gets the default
// lookup's text; a number no table has fails.
TEST(ReportTexts, NumbersMissingFromATableFallBack)
{
    const QString english = ResourceModule::LadeResText(1033, 1001);
    EXPECT_EQ(ResourceModule::LadeResText(1049, 1001), english);
    EXPECT_EQ(ResourceModule::LadeResText(1049, 2207), ResourceModule::LadeResText(1033, 2207));
    for (int lang : shippedLanguages(QStringLiteral("hxzarp"))) {
        SCOPED_TRACE(lang);
        if (!shippedTable(QStringLiteral("hxzarp"), lang))
            continue;
        EXPECT_EQ(ResourceModule::LadeResText(lang, 1024), QString());
        EXPECT_EQ(ResourceModule::LadeResText(lang | 0x10000, 1001), ResourceModule::LadeResText(lang, 1001));
    }
    try {
        ResourceModule::LadeResText(1033, 3999);
        ADD_FAILURE() << "no error";
    } catch (const zarp::vb::VbError& e) {
        EXPECT_EQ(e.number(), 326);
    }
}
