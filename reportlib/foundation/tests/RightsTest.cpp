/*
 * Checks three classes that are configured with texts split at "$": rights for a field, a list of
 * required fields, and a list of symbols. Each object keeps what earlier calls gave it. Rights add
 * up, and field values stay until they are overwritten or cleared, so the expected results depend
 * on the order of the calls.
 */
#include <gtest/gtest.h>

#include "reportlib/foundation/clsAutoFelder.h"
#include "reportlib/foundation/clsRechte.h"
#include "reportlib/foundation/clsSperrBereiche.h"

using namespace zarp::foundation;

// AddRights takes the field from before the "$" and the rights, split at ":", from after it.
// SetRights adds rights in the same way but leaves the field alone. Neither takes a right away.
TEST(clsRechte, RightsStringsOnlyGrant)
{
    clsRechte r;
    r.AddRights(QStringLiteral("kopf1$read"));
    EXPECT_EQ(r.GetField(), QStringLiteral("kopf1"));
    EXPECT_TRUE(r.CheckRight(QStringLiteral("read")));
    EXPECT_FALSE(r.CheckRight(QStringLiteral("write")));

    r.SetRights(QStringLiteral("other$write"));  // SetRights keeps the field
    EXPECT_EQ(r.GetField(), QStringLiteral("kopf1"));
    EXPECT_TRUE(r.CheckRight(QStringLiteral("read")));
    EXPECT_TRUE(r.CheckRight(QStringLiteral("write")));

    // Both rights are held by now, so these words fail only because they are not exactly "read" or
    // "write".
    for (const char* word : {"READ", "Write", "", "exec"})
        EXPECT_FALSE(r.CheckRight(QString::fromUtf8(word))) << word;

    // A new object is needed, as r already holds both rights. Without a "$" the text sets neither
    // field nor right.
    clsRechte n;
    n.AddRights(QStringLiteral("nodollar read:write"));
    EXPECT_EQ(n.GetField(), QString());
    EXPECT_FALSE(n.GetRead());
    n.AddRights(QStringLiteral("f$READ:x:write$read"));  // text after a second "$" is ignored
    EXPECT_EQ(n.GetField(), QStringLiteral("f"));
    EXPECT_FALSE(n.GetRead());
    EXPECT_TRUE(n.GetWrite());
}

// The list is walked from the left. Each plain entry before the first group must be filled; then
// the group decides, and one filled member is enough. In "a$g1:g2" that means a and either g1 or
// g2, while in "g1:g2$a" the entry a has no say. The value "nein" counts as empty in a group but
// as filled in a plain field.
TEST(clsSperrBereiche, CheckSperreGroupCases)
{
    // Steps run one after the other on the same object, so the expected result reflects all values
    // set so far.
    struct Step {
        const char* feld;
        const char* value;
        bool expected;  // CheckSperre after the step
    };
    struct Case {
        const char* name;
        const char* pflicht;
        bool initially;
        std::vector<Step> steps;
    } cases[] = {
        {"two plain entries", "a$b", false, {{"a", "1", false}, {"b", "2", true}, {"a", "", false}}},
        {"plain then group", "a$g1:g2", false, {{"a", "1", false}, {"g2", "x", true}, {"a", "", false}}},
        {"group first decides", "g1:g2$a", false, {{"g1", "x", true}, {"a", "", true}}},
        {"group member set to nein is empty", "g1:g2", false, {{"g1", "x", true}, {"g1", "nein", false}}},
        {"plain field set to nein is filled", "a", false, {{"a", "nein", true}}},
        {"empty list never qualifies", "", false, {{"a", "x", false}}},
        {"trailing $ gives an empty entry", "a$", false, {{"a", "1", false}}},
        {"names are case-sensitive", "a$b", false, {{"A", "1", false}, {"b", "1", false}}},
        {"unfilled group: later plain entries cannot make it true", "g1:g2$a", false, {{"a", "1", false}}},
        {"second group entry uses the first group", "a$g1:g2$h1:h2", false,
         {{"a", "1", false}, {"h1", "x", false}, {"g1", "x", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsSperrBereiche b;
        b.SetPlichtFelder(QString::fromUtf8(c.pflicht));
        // Asked before any value is set: a list that was only just assigned must not qualify, not
        // even an empty one.
        EXPECT_EQ(b.CheckSperre(), c.initially);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.feld);
            b.SetFeld(QString::fromUtf8(s.feld), QString::fromUtf8(s.value));
            EXPECT_EQ(b.CheckSperre(), s.expected);
        }
    }
}

// Clear resets the flag and the plain values but keeps the list and the group's values.
TEST(clsSperrBereiche, ClearEmptiesPlainValuesOnly)
{
    clsSperrBereiche b;
    b.SetPlichtFelder(QStringLiteral("g1:g2$a"));
    b.SetFeld(QStringLiteral("g1"), QStringLiteral("x"));
    b.SetFeld(QStringLiteral("a"), QStringLiteral("y"));
    b.m_bGesperrt = true;
    b.Clear();
    EXPECT_FALSE(b.m_bGesperrt);
    EXPECT_TRUE(b.CheckSperre());  // the group's value survived

    // A list without a group is needed to see that the plain value is gone, because in the list
    // above the group alone decides.
    clsSperrBereiche p;
    p.SetPlichtFelder(QStringLiteral("a"));
    p.SetFeld(QStringLiteral("a"), QStringLiteral("y"));
    p.Clear();
    EXPECT_FALSE(p.CheckSperre());
}

TEST(clsAutoFelder, FieldListFromDollarList)
{
    clsAutoFelder f;
    f.m_strAutoSym = QStringLiteral("date");
    f.SetAutoFelder(QStringLiteral("d1$d2"));
    // The Ubound equals the number of symbols, which count from 0: "d1$d2" gives 2, with d2 at
    // index 1. Index 2 and negative ones give an empty text.
    ASSERT_EQ(f.GetAutoSymUbound(), 2);
    EXPECT_EQ(f.GetAutoSym(1), QStringLiteral("d2"));
    EXPECT_EQ(f.GetAutoSym(2), QString());
    f.SetAutoFelder(QStringLiteral("d1$"));  // a trailing "$" leaves an empty symbol
    EXPECT_EQ(f.GetAutoSymUbound(), 2);
    EXPECT_EQ(f.GetAutoSym(-1), QString());
    // An empty list still counts as one empty symbol; only Clear brings the Ubound down to 0.
    f.SetAutoFelder(QString());
    EXPECT_EQ(f.GetAutoSymUbound(), 1);
    EXPECT_EQ(f.GetAutoSym(0), QString());
    f.Clear();
    EXPECT_EQ(f.GetAutoSymUbound(), 0);
    EXPECT_EQ(f.m_strAutoSym, QString());
}
