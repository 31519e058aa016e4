// The article store of the collective entry on its own: growth of the
// article array and of an article's line array, exact article numbers and
// clearing.
#include "maskctl/transfer/ArtikelStore.h"

#include <gtest/gtest.h>

using zarp::mask::transfer::ArtikelStore;
using zarp::mask::transfer::cArtListe;

// Checks the two layers of the store separately: first the line array of a single article, then
// the array of articles with its lookup by number. In both, the size of the array and the count in
// use are different things: writing can raise both, while lowering the count or clearing leaves
// the size alone.
TEST(cArtListe, LinesGrowInStepsOfOneHundredAndKeepTheirText)
{
    // The new bound is the smallest multiple of 100 above the index, and the count is index + 1.
    // So 199 fits in 0..200, but 200, the bound itself, already grows the array to 300, and 1234
    // gives 1300 and a count of 1235.
    const struct {
        const char* name;
        int16_t index;
        int32_t maxIndex;
        int16_t anz;
    } cases[] = {
        {"last slot of a new article", 99, 100, 100},
        {"index 100 grows to 0..200", 100, 200, 101},
        {"index 199 stays in 0..200", 199, 200, 200},
        {"index 200 grows to 0..300", 200, 300, 201},
        {"a far index grows far enough", 1234, 1300, 1235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cArtListe a;
        EXPECT_EQ(a.maxIndex(), 100);
        for (int16_t i = 0; i < 100; ++i)
            a.setZeile(i, QStringLiteral("A^%1^").arg(i));
        a.setZeile(c.index, QStringLiteral("new^"));
        EXPECT_EQ(a.maxIndex(), c.maxIndex);
        EXPECT_EQ(a.Anz(), c.anz);
        EXPECT_EQ(a.Zeile(c.index), QStringLiteral("new^"));
        // Stops at 98 because the first case overwrites slot 99.
        for (int16_t i = 0; i < 99; ++i)
            ASSERT_EQ(a.Zeile(i), QStringLiteral("A^%1^").arg(i));
    }
}

TEST(cArtListe, OutsideIndexesReadEmptyAndACountKeepsOldSlots)
{
    cArtListe a;
    a.setZeile(0, QStringLiteral("x^"));
    a.setZeile(1, QStringLiteral("y^"));
    EXPECT_EQ(a.Zeile(-1), QString());
    // Slots run from 0 to 100, so 101 is the first index past the end.
    EXPECT_EQ(a.Zeile(101), QString());
    a.setZeile(-1, QStringLiteral("z^"));
    EXPECT_EQ(a.Anz(), 2);
    a.setAnz(0);
    // Only the count went back: the slot keeps its text until written again.
    EXPECT_EQ(a.Zeile(1), QStringLiteral("y^"));
    // Writing at Anz() appends. With the count at 0 this overwrites slot 0.
    a.setZeile(a.Anz(), QStringLiteral("w^"));
    EXPECT_EQ(a.Anz(), 1);
    EXPECT_EQ(a.Zeile(0), QStringLiteral("w^"));
}

TEST(ArtikelStore, TheEleventhArticleGrowsTheStoreToTwentyOneSlots)
{
    ArtikelStore s;
    // Eleven slots, yet the eleventh article, at index 10, grows the store by ten: as with the
    // lines, reaching the highest slot is enough.
    EXPECT_EQ(s.capacity(), 11);
    for (int i = 0; i < 10; ++i)
        s.AppendArtLine(QStringLiteral("A%1").arg(i), QStringLiteral("A%1^v%1^").arg(i));
    EXPECT_EQ(s.capacity(), 11);
    s.AppendArtLine(QStringLiteral("A10"), QStringLiteral("A10^v10^"));
    EXPECT_EQ(s.capacity(), 21);
    EXPECT_EQ(s.count(), 11);
    for (int16_t i = 0; i < 11; ++i) {
        EXPECT_EQ(s.article(i).ArtNr(), QStringLiteral("A%1").arg(i));
        EXPECT_EQ(s.article(i).Zeile(0), QStringLiteral("A%1^v%1^").arg(i));
    }
}

TEST(ArtikelStore, NumbersCompareExactlyAndAnEmptyOneMakesNothing)
{
    ArtikelStore s;
    EXPECT_EQ(s.ArtIndex(QString()), -1);
    // ArtIndex() adds a number it does not know and returns its index, while find() only looks, so
    // the search for c below leaves the count at 3.
    EXPECT_EQ(s.ArtIndex(QStringLiteral("a")), 0);
    EXPECT_EQ(s.ArtIndex(QStringLiteral("A")), 1);
    EXPECT_EQ(s.ArtIndex(QStringLiteral("a")), 0);
    s.AppendArtLine(QString(), QStringLiteral("^x^"));
    s.SetArtLine(QString(), QStringLiteral("^x^"), 0);
    EXPECT_EQ(s.count(), 2);
    s.SetArtLine(QStringLiteral("b"), QStringLiteral("b^1^"), 3);
    EXPECT_EQ(s.article(2).Anz(), 4);
    EXPECT_EQ(s.find(QStringLiteral("c")), -1);
    EXPECT_EQ(s.count(), 3);
}

TEST(ArtikelStore, ClearingEmptiesTheArticlesAndKeepsTheSize)
{
    ArtikelStore s;
    // Fifteen articles push the capacity to 21, so the check after clearing can tell a kept size
    // from a reset one.
    for (int i = 0; i < 15; ++i)
        s.ArtIndex(QStringLiteral("A%1").arg(i));
    s.ClearArticles();
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.capacity(), 21);
    EXPECT_EQ(s.find(QStringLiteral("A0")), -1);
    EXPECT_EQ(s.ArtIndex(QStringLiteral("B")), 0);
}
