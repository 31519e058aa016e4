/*
 * Checks the normal quantile PQuantil and the normal distribution function Phi in three ways:
 * against worked values, against refused arguments, and against a table of reference values read
 * from a file.
 */
#include "statgraph/StatFunc.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace zarp::statgraph::StatFunc;
using zarp::com::ComError;

TEST(StatFunc, WorkedExamples)
{
    // The approximation does not give exactly 0 at the median, so its own small offset is expected
    // here.
    EXPECT_NEAR(PQuantil(0.5), -1.01e-7, 0.01e-7);
    EXPECT_NEAR(PQuantil(0.975), 1.9603949, 5e-8);
    EXPECT_NEAR(PQuantil(0.025), -1.9603949, 5e-8);
    EXPECT_NEAR(PQuantil(0.99), 2.32679, 5e-6);
    EXPECT_NEAR(PQuantil(0.00003), -4.01283, 5e-6);
    EXPECT_NEAR(PQuantil(0.9999997), 4.99100, 5e-6);
    EXPECT_EQ(Phi(0, 1, 0), 0.5);
    EXPECT_NEAR(Phi(0, 1, 1.96), 0.9750020, 5e-8);
    EXPECT_NEAR(Phi(0, 1, -1.96), 0.0249980, 5e-8);
    // Both sides standardise to the same argument, (12 - 10) / 2 = 1, so exact equality is
    // demanded.
    EXPECT_EQ(Phi(10, 2, 12), Phi(0, 1, 1));
    EXPECT_NEAR(Phi(0, 1, 1), 0.8413447, 5e-8);
    EXPECT_NEAR(Phi(0, 1, 3), 0.9986502, 5e-8);
}

TEST(StatFunc, RefusesArgumentsOutsideTheDomain)
{
    // The ends 0 and 1 are refused too, since their quantiles are infinite; NaN must not slip
    // through the range check.
    for (double p : {0.0, 1.0, -0.1, 1.5, std::nan("")}) {
        SCOPED_TRACE(p);
        try {
            PQuantil(p);
            ADD_FAILURE() << "no error";
        } catch (const ComError& e) {
            EXPECT_EQ(e.code(), int32_t(0x80040309u));
            EXPECT_EQ(e.description(), QStringLiteral("PQuantil - Argument error"));
        }
    }
    for (double sigma : {0.0, -1.0}) {
        try {
            Phi(0, sigma, 1);
            ADD_FAILURE() << "no error";
        } catch (const ComError& e) {
            EXPECT_EQ(e.code(), int32_t(0x8004030Au));
            EXPECT_EQ(e.description(), QStringLiteral("Phi - Argument error"));
        }
    }
}

// The committed table holds scipy's exact values (see the script beside
// it); the approximations must keep their published error bounds.
TEST(StatFunc, StaysWithinTheApproximationBoundsOfTheReference)
{
    QFile file(QStringLiteral(STATGRAPH_TESTDATA "/normal_reference.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int quantiles = 0, values = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ');
        // Skips comment lines and lines without exactly three fields: kind, argument, expected
        // value.
        if (f.size() != 3 || f[0].startsWith(u'#'))
            continue;
        const double a = f[1].toDouble();
        const double b = f[2].toDouble();
        SCOPED_TRACE(f.join(u' ').toStdString());
        if (f[0] == u"q") {
            EXPECT_LT(std::fabs(PQuantil(a) - b), 4.5e-4);
            ++quantiles;
        } else {
            EXPECT_LT(std::fabs(Phi(0, 1, a) - b), 1.5e-7);
            // Shifted and scaled so that it standardises back to a, and must meet the same
            // reference value.
            EXPECT_LT(std::fabs(Phi(3, 0.5, 3 + 0.5 * a) - b), 1.5e-7);
            ++values;
        }
    }
    // An empty or unreadable table would pass the loop without a single check; these counts
    // prevent that.
    EXPECT_GT(quantiles, 20);
    EXPECT_GT(values, 60);
}
