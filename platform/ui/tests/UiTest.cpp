/*
 * Checks the scripted prompter, the twip conversions and the font lookups. The prompter tests
 * queue answers on a TestPrompter and then ask through Prompter::current(), which yields the
 * innermost one alive. Where the prompter itself should report a failure, EXPECT_NONFATAL_FAILURE
 * captures it, and the test passes only if the message contains the given text.
 */
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QImage>

using namespace zarp::platform;
using zarp::testing::TestPrompter;

TEST(TestPrompter, AnswersInOrderAndRecordsWhatWasAsked)
{
    TestPrompter p;
    // Answers are used up in the order queued. The nullopt answer comes back as nullopt, distinct
    // from any text.
    p.answerMessage(Prompter::No, QStringLiteral("quit")).answerInput(QStringLiteral("42")).answerInput(std::nullopt).answerOpen({QStringLiteral("/a.bfr")});
    Prompter& current = Prompter::current();
    EXPECT_EQ(&current, &p);
    EXPECT_FALSE(current.question(QStringLiteral("Do you want to quit the document?"), QStringLiteral("ZARP")));
    EXPECT_EQ(current.input(QStringLiteral("Number"), QStringLiteral("ZARP")), QStringLiteral("42"));
    EXPECT_EQ(current.input(QStringLiteral("Number"), QStringLiteral("ZARP")), std::nullopt);
    EXPECT_EQ(current.openFiles(QStringLiteral("Open"), QString(), QString(), false), QStringList{QStringLiteral("/a.bfr")});
    // ASSERT rather than EXPECT, because a shorter list would make the index below invalid.
    ASSERT_EQ(p.seen().size(), 4);
    EXPECT_EQ(p.seen()[0].kind, QStringLiteral("message"));
    EXPECT_TRUE(p.allAnswered());
}

TEST(TestPrompter, AnUnexpectedPromptFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TestPrompter p;
            Prompter::current().inform(QStringLiteral("surprise"), QStringLiteral("ZARP"));
        },
        "unexpected message prompt: surprise");
    EXPECT_NONFATAL_FAILURE(
        {
            TestPrompter p;
            p.answerInput(QStringLiteral("x"));
            Prompter::current().inform(QStringLiteral("wrong kind"), QStringLiteral("ZARP"));
        },
        "expected a input prompt");
    // The failure comes when p is destroyed with an answer left over, so its whole lifetime has to
    // lie inside the captured statement.
    EXPECT_NONFATAL_FAILURE({ TestPrompter p; p.answerMessage(Prompter::Ok); }, "never asked for");
}

TEST(TestPrompter, RestoresThePreviousPrompter)
{
    Prompter* before = &Prompter::current();
    {
        TestPrompter outer;
        {
            TestPrompter inner;
            EXPECT_EQ(&Prompter::current(), &inner);
        }
        EXPECT_EQ(&Prompter::current(), &outer);
    }
    EXPECT_EQ(&Prompter::current(), before);
}

TEST(StrictPrompter, FailsAnyPromptOutsideAScript)
{
    EXPECT_NONFATAL_FAILURE(Prompter::current().inform(QStringLiteral("hello"), QStringLiteral("ZARP")), "unscripted message prompt: hello");
}

TEST(Twips, ConvertAtTheDeviceResolution)
{
    EXPECT_DOUBLE_EQ(Twips::toPixels(1440, 96), 96);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(96, 96), 1440);
    // An inch is 1440 twips, so 96 dpi gives 1440 / 96 = 15 and 120 dpi gives 12.
    EXPECT_DOUBLE_EQ(Twips::perPixel(96), 15);
    EXPECT_DOUBLE_EQ(Twips::perPixel(120), 12);
    QImage img(10, 10, QImage::Format_RGB32);
    // QImage keeps whole dots per metre: 300 dpi is stored as 11811, slightly under 300, hence the
    // tolerances below. Unequal resolutions expose swapped axes.
    img.setDotsPerMeterX(qRound(300 / 0.0254));
    img.setDotsPerMeterY(qRound(150 / 0.0254));
    EXPECT_NEAR(Twips::toPixelsX(1440, img), 300, 0.5);
    EXPECT_NEAR(Twips::toPixelsY(1440, img), 150, 0.5);
    EXPECT_NEAR(Twips::fromPixelsX(300, img), 1440, 3);
}

TEST(Fonts, FormFontsHaveMetricCompatibleFaces)
{
    EXPECT_EQ(Fonts::resolvedFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Fonts::resolvedFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(Fonts::resolvedFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
}

TEST(Fonts, TheSymbolFontDrawsTheToleranceSymbols)
{
    const QFont f = Fonts::symbolFont();
    // flatness, cylindricity, position, total run-out, and the circled letters
    for (char32_t c : {U'\u23E5', U'\u232D', U'\u2316', U'\u2330', U'\u24BA', U'\u24C2', U'\u24C5'}) {
        // Names the failing character by its decimal code, such as 9189 for U+23E5.
        SCOPED_TRACE(int(c));
        EXPECT_TRUE(Fonts::hasGlyph(f, c));
    }
}
