/*
 * Pins down how csvSep cuts a text into items, changes them and joins them again. Count gives the
 * highest index rather than the number of items: 0 for "a", 2 for "a^b^" and -1 for an empty text.
 * Most edits follow from one rule, that a write at or beyond Count grows the list so that an empty
 * item stays at the end.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "common/csvSep.h"

using zarp::common::csvSep;

namespace {
csvSep fromText(const QString& text, const QString& trenner = QStringLiteral("^"))
{
    csvSep l;
    // The separator must be set first, because the text is cut with the one in force when it
    // arrives.
    l.setTrenner(trenner);
    l.setQuellstring(text);
    return l;
}
}  // namespace

TEST(csvSep, SplitsAndJoins)
{
    // The separator is matched by case, may be longer than one character, and cuts nothing when
    // empty. Blanks around items are kept.
    struct Case {
        const char* text;
        const char* trenner;
        int16_t count;
        QStringList items;
    } cases[] = {
        {"", "^", -1, {}},
        {"a", "^", 0, {QStringLiteral("a")}},
        {"a^b^", "^", 2, {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {"^", "^", 1, {QString(), QString()}},
        {"^a", "^", 1, {QString(), QStringLiteral("a")}},
        {"1.2;1.3;", ";", 2, {QStringLiteral("1.2"), QStringLiteral("1.3"), QString()}},
        {"aXb", "x", 0, {QStringLiteral("aXb")}},
        {"a<>b<><>", "<>", 3, {QStringLiteral("a"), QStringLiteral("b"), QString(), QString()}},
        {"a^b", "", 0, {QStringLiteral("a^b")}},
        {" a ^ b ", "^", 1, {QStringLiteral(" a "), QStringLiteral(" b ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const csvSep l = fromText(QString::fromUtf8(c.text), QString::fromUtf8(c.trenner));
        EXPECT_EQ(l.Count(), c.count);
        EXPECT_EQ(l.items(), c.items);
        EXPECT_EQ(l.quellstring(), QString::fromUtf8(c.text));
    }
}

TEST(csvSep, NewListHasOneEmptyItem)
{
    // A new list is not the same as one given an empty text, which has no items and a Count of -1.
    csvSep l;
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.quellstring(), QString());
    EXPECT_EQ(l.varis(0), QString());
    EXPECT_EQ(l.trenner(), QStringLiteral("^"));
}

TEST(csvSep, WritingAtCountAppendsAndKeepsTheEmptyTail)
{
    csvSep l;
    l.setVaris(0, QStringLiteral("x"));
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.quellstring(), QStringLiteral("x^"));
    l.setVaris(1, QStringLiteral("y"));
    EXPECT_EQ(l.quellstring(), QStringLiteral("x^y^"));

    csvSep ab = fromText(QStringLiteral("a^b"));
    ab.setVaris(0, QStringLiteral("z"));
    EXPECT_EQ(ab.quellstring(), QStringLiteral("z^b"));
    // The last item is replaced and an empty one added, even though the list did not end in an
    // empty item before.
    ab.setVaris(1, QStringLiteral("x"));
    EXPECT_EQ(ab.quellstring(), QStringLiteral("z^x^"));

    csvSep gap = fromText(QStringLiteral("a^"));
    // Count goes from 1 to 5, the index plus one; items 1 to 3 are empty and so is the new tail.
    gap.setVaris(4, QStringLiteral("e"));
    EXPECT_EQ(gap.Count(), 5);
    EXPECT_EQ(gap.quellstring(), QStringLiteral("a^^^^e^"));
}

TEST(csvSep, OutOfRangeIndicesAreQuiet)
{
    csvSep l = fromText(QStringLiteral("a^b^"));
    EXPECT_EQ(l.varis(-1), QString());
    EXPECT_EQ(l.varis(3), QString());
    l.setVaris(-1, QStringLiteral("x"));
    EXPECT_EQ(l.quellstring(), QStringLiteral("a^b^"));

    csvSep none = fromText(QString());
    // Here -1 equals Count, so the index counts as a write at the end and Count becomes 0.
    none.setVaris(-1, QStringLiteral("x"));  // grows an itemless list, stores nothing
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.varis(0), QString());

    csvSep big;
    big.setVaris(32767, QStringLiteral("x"));  // the growth would overflow 16 bits
    EXPECT_EQ(big.Count(), 0);
    big.setVaris(32766, QStringLiteral("y"));
    EXPECT_EQ(big.Count(), 32767);
    EXPECT_EQ(big.varis(32766), QStringLiteral("y"));
}

TEST(csvSep, CountResizesAndGuardsItsWidth)
{
    csvSep l = fromText(QStringLiteral("a^b^c"));
    // The argument is the new highest index: 1 keeps two items, 3 pads to four.
    l.setCount(1);
    EXPECT_EQ(l.quellstring(), QStringLiteral("a^b"));
    l.setCount(3);
    EXPECT_EQ(l.quellstring(), QStringLiteral("a^b^^"));
    EXPECT_THROW(l.setCount(-1), zarp::vb::VbError);

    QString many;
    // 32769 separators make 32770 items, whose highest index, 32769, is over the 16-bit limit of
    // 32767. Setting the text still works; asking for Count throws.
    for (int i = 0; i < 32769; ++i)
        many += u'^';
    const csvSep huge = fromText(many);
    EXPECT_THROW(huge.Count(), zarp::vb::VbError);
}

TEST(csvSep, ChangingTheSeparatorDoesNotSplitAgain)
{
    csvSep l = fromText(QStringLiteral("1.2;1.3;"), QStringLiteral(";"));
    l.setTrenner(QStringLiteral("^"));
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.quellstring(), QStringLiteral("1.2^1.3^"));
}

TEST(csvSep, OneCharacterSeparatorsCutAsQStringSplit)
{
    // The items, empty or not, and whether they are null, as QString::split gives them.
    for (const char* text : {"a", "a;b;", ";", ";;", ";a;;b;", "9.900;9.940;10.010", "abc", "a;b;c;d;e;f;g;h;i;j;k"}) {
        const QString t = QString::fromLatin1(text);
        const QStringList expected = t.split(u';', Qt::KeepEmptyParts);
        const QStringList items = fromText(t, QStringLiteral(";")).items();
        ASSERT_EQ(items, expected) << text;
        // Comparing QStrings treats null and empty as equal, so the difference needs its own
        // check.
        for (qsizetype i = 0; i < items.size(); ++i)
            EXPECT_EQ(items.at(i).isNull(), expected.at(i).isNull()) << text << " item " << i;
    }
}
