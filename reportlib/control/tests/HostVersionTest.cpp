/*
 * Checks how HostVersionGate turns a host's version text into flags and a number of ende events. A
 * table covers single versions, each on a new gate; the other tests cover a second apply on the
 * same gate and the ordering given by compare.
 */
#include "reportlib/control/HostVersion.h"

#include <gtest/gtest.h>

using zarp::control::HostVersionGate;

TEST(HostVersionGate, VersionTableGivesTheFlagsAndEvents)
{
    struct Row {
        const char* version;
        bool newHost, oldHost, accepted, refused;
        int endes;
    };
    const Row rows[] = {
        {"4.30e", true, true, true, false, 2},   // new by characters 3 and 4 ("30"), then old host
        {"4.12", true, false, true, true, 2},    // new, then below "4.30e": refused
        {"5.00a", false, true, true, false, 1},
        {"6.9.29", false, false, true, false, 1},
        {"6.9.30", true, false, true, false, 2},
        {"6.10", true, false, true, false, 2},
        {"", false, false, false, true, 1},
        {"10.0", true, false, true, false, 2},   // a two-digit major is accepted like 6.10
        {"12.3b", true, false, true, false, 2},
        {"Beta", false, false, true, false, 1},  // a letter lies above both thresholds
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        // A new gate for each row, because flags set by an earlier apply can remain.
        HostVersionGate g;
        g.apply(QString::fromLatin1(r.version));
        EXPECT_EQ(g.newHost, r.newHost);
        EXPECT_EQ(g.oldHost, r.oldHost);
        EXPECT_EQ(g.accepted, r.accepted);
        EXPECT_EQ(g.refused, r.refused);
        EXPECT_EQ(g.endeEvents, r.endes);
    }
}

TEST(HostVersionGate, ASecondVersionNeverClearsTheNewHostFlag)
{
    HostVersionGate g;
    g.apply(QStringLiteral("6.10"));
    // On a new gate "5.00a" gives only oldHost; here newHost remains from "6.10", so both are set.
    g.apply(QStringLiteral("5.00a"));
    EXPECT_TRUE(g.newHost);
    EXPECT_TRUE(g.oldHost);
    EXPECT_EQ(g.minVersion, QStringLiteral("4.30e"));
}

TEST(HostVersionGate, ComparesMajorVersionsByValue)
{
    EXPECT_GT(HostVersionGate::compare(QStringLiteral("10.0"), QStringLiteral("6.02k")), 0);
    EXPECT_LT(HostVersionGate::compare(QStringLiteral("4.12"), QStringLiteral("4.30e")), 0);
    EXPECT_EQ(HostVersionGate::compare(QStringLiteral("6.02k"), QStringLiteral("6.02k")), 0);
    // An empty version sorts below the minimum, in line with the refused "" row of the table.
    EXPECT_LT(HostVersionGate::compare(QString(), QStringLiteral("4.30e")), 0);
}
