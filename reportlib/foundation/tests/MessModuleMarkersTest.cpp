/*
 * Checks how symbol markers, a number or a name between tildes, are translated, detected, made
 * from characters and turned into printable signs. The string table's LangNr gives the current
 * language, and reportLanguage in the common state adds a second one for printing. Both are shared
 * state, so the tests that depend on a language set it before they call anything. SymbolNummer
 * maps a name or a number text to the symbol's number and is handed to markersAsSigns as its
 * lookup.
 */
#include <gtest/gtest.h>

#include "common/CommonState.h"
#include "common/SymbolFonts.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleMarkers.h"

using namespace zarp::foundation;
using namespace zarp::foundation::MessModule;

namespace {
// The reset runs on both sides, so library state left by tests without this fixture doesn't reach
// these, and theirs isn't passed on.
struct MarkersTest : ::testing::Test {
    void SetUp() override { resetLibraryState(); }
    void TearDown() override { resetLibraryState(); }
};
}  // namespace

// A number turns into its name: 2266 gives Less_Equal under 1033 and Kleiner_Gleich under 1031.
// Having a text is not enough to be a symbol: 1636 has one in the tables, yet its marker stays. A
// bare 2266 without tildes and a marker that is already a name stay too.
TEST_F(MarkersTest, TranslatesNumberedMarkersIntoTheCurrentLanguage)
{
    struct Case {
        int32_t lang;
        QString in;
        QString out;
    } cases[] = {
        {1033, QStringLiteral("Ø ~2266~ 5"), QStringLiteral("Ø ~Less_Equal~ 5")},
        {1031, QStringLiteral("Ø ~2266~ 5"), QStringLiteral("Ø ~Kleiner_Gleich~ 5")},
        {1031, QStringLiteral("~2274~~2275~~2163~"), QStringLiteral("~Groß_Delta~~Klein_Omega~~Gesamtlauf~")},
        {1033, QStringLiteral("~2279~ ~1636~ ~Less_Equal~ 2266"), QStringLiteral("~2279~ ~1636~ ~Less_Equal~ 2266")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        zarp::platform::ownStringTable().LangNr = c.lang;
        // SymboleUebersetzen changes its argument in place and also returns it, hence the copy and
        // the two comparisons.
        QString text = c.in;
        EXPECT_EQ(SymboleUebersetzen(text), c.out);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(SymboleUebersetzen(text), c.out);  // a second pass changes nothing
    }
}

// The overload for a Variant writes the translation back into the value, just as the one for a
// text does.
TEST_F(MarkersTest, TranslatesATextHeldInAValue)
{
    zarp::platform::ownStringTable().LangNr = 1033;
    zarp::vb::Variant v(QStringLiteral("a ~2159~"));
    EXPECT_EQ(SymboleUebersetzen(v), QStringLiteral("a ~Position~"));
    EXPECT_EQ(v.toString(), QStringLiteral("a ~Position~"));
}

// A number counts in either language, a name only in the current one and in its exact case. In
// "~x~2266~" the tilde that ends "~x~" also opens "~2266~", so a search that used up tildes in
// pairs would miss the marker.
TEST_F(MarkersTest, HatSymbolKnowsBothFormsInTheCurrentLanguage)
{
    struct Case {
        int32_t lang;
        const char* text;
        bool expected;
    } cases[] = {
        {1031, "x ~Kleiner_Gleich~", true}, {1033, "x ~Kleiner_Gleich~", false},
        {1033, "~2266~", true}, {1031, "~2266~", true}, {1033, "~2150~", true},
        {1033, "~less_equal~", false}, {1033, "~2279~ ~1636~", false}, {1033, "", false},
        {1033, "~Total run-out~", true},
        // A marker's "~" may close the text before it, or stand alone.
        {1033, "~x~2266~", true}, {1033, "a~~2266~~", true}, {1033, "~2266", false}, {1033, "~226~6~", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lang << " " << c.text);
        zarp::platform::ownStringTable().LangNr = c.lang;
        EXPECT_EQ(HatSymbol(QString::fromUtf8(c.text)), c.expected);
    }
}

// Characters are replaced by the number, not by a name, so the result needs no language, and none
// is set here.
TEST_F(MarkersTest, CharactersWithAMarkerBecomeTheNumberedMarker)
{
    const struct {
        const char* name;
        const char* text;
        const char* stored;
    } cases[] = {
        {"signs", "≤ 5 ≥ 3", "~2266~ 5 ~2267~ 3"},
        {"Greek letters", "α β Ω", "~2271~ ~2272~ ~2276~"},
        {"a tolerance symbol", "⌖ 0,1", "~2159~ 0,1"},
        {"characters without a marker stay", "上海 ü €", "上海 ü €"},
        {"plain text comes back as it was", "Kunde", "Kunde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZeichenAlsMarker(QString::fromUtf8(c.text)), QString::fromUtf8(c.stored));
    }
    EXPECT_TRUE(HatMarker(U'≤'));
    EXPECT_FALSE(HatMarker(U'上'));
}

// The middle field of Bezug decides how its letters are joined: "$1$AB" prints A|B, "$0$AB" prints
// AB. Blanks inside the tildes, as in "~ 2152 ", keep a text from being a marker.
TEST_F(MarkersTest, APrintedMarkerIsItsSignInTheReportsOrTheSessionsNames)
{
    // A German report in an English session: numbers and names of either
    // language are signs on the page; anything else between tildes stays
    // as it is.
    zarp::platform::ownStringTable().LangNr = 1033;
    zarp::common::commonState().reportLanguage = 1031;
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"~2152~ Lagersitz", "\u25CB Lagersitz"},
        {"~Rundheit~ Lagersitz", "\u25CB Lagersitz"},
        {"~Roundness~ bearing seat", "\u25CB bearing seat"},
        {"Rz ~2266~ 6.3 ~Gr\u00f6\u00dfer_Gleich~ 1", "Rz \u2264 6.3 \u2265 1"},
        {"~2278~ 62 ~2271~ ~2274~ ~2275~", "\u00f8 62 \u03b1 \u0394 \u03c9"},
        {"~2159~~MKreis~~Bezug$1$AB~ Bohrungsbild", "\u2316\u24c2A|B Bohrungsbild"},
        {"~2159~~EKreis~~Bezug$0$AB~", "\u2316\u24baAB"},
        {"~Unbekannt~ ~2152~ ~ 2152 ~2279~", "~Unbekannt~ \u25CB ~ 2152 ~2279~"},
        {"no marker at all", "no marker at all"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(zarp::common::SymbolFonts::markersAsSigns(QString::fromUtf8(c.in), SymbolNummer), QString::fromUtf8(c.out));
    }
    // The number of a name, whichever language names it.
    EXPECT_EQ(SymbolNummer(QStringLiteral("Rundheit")), 2152);
    EXPECT_EQ(SymbolNummer(QStringLiteral("Roundness")), 2152);
    EXPECT_EQ(SymbolNummer(QStringLiteral("2266")), 2266);
    // A name that matches in neither language gives 0, and the match is case-sensitive.
    EXPECT_EQ(SymbolNummer(QStringLiteral("rundheit")), 0);
}
