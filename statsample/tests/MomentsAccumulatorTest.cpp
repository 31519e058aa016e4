#include "SampleTestSupport.h"

#include "statsample/COrderedSample.h"
#include "statsample/MomentsAccumulator.h"

#include <cmath>

using namespace zarp::statsample;
using namespace zarp::statsample::testing;

namespace {

// NIST StRD univariate summary statistics, lower-difficulty to
// higher-difficulty accuracy sets NumAcc1..NumAcc4, built as NIST defines
// them: NumAcc1 is 10000001, 10000003, 10000002; NumAcc2..4 are a centre
// value followed by 500 pairs centre - 0.1, centre + 0.1.
struct NumAcc {
    const char* name;
    std::vector<double> data;
    double mean;
    double sd;
};

std::vector<double> around(double centre)
{
    std::vector<double> d{centre};
    for (int i = 0; i < 500; ++i) {
        d.push_back(centre - 0.1);
        d.push_back(centre + 0.1);
    }
    return d;
}

std::vector<NumAcc> numAcc()
{
    return {
        {"NumAcc1", {10000001, 10000003, 10000002}, 10000002, 1},
        {"NumAcc2", around(1.2), 1.2, 0.1},
        {"NumAcc3", around(1000000.2), 1000000.2, 0.1},
        {"NumAcc4", around(10000000.2), 10000000.2, 0.1},
    };
}

// Log relative error: the number of correct significant digits.
double lre(double value, double certified) { return value == certified ? 15 : -std::log10(std::abs(value - certified) / std::abs(certified)); }

}  // namespace

TEST(MomentsAccumulator, MeetsTheNistAccuracySets)
{
    for (const NumAcc& set : numAcc()) {
        SCOPED_TRACE(set.name);
        MomentsAccumulator m;
        for (double x : set.data)
            m.add(x);
        // The data themselves carry a representation error of up to 1e-9
        // (0.1 is not a binary fraction near 1e7); 8 digits is what any
        // method can give on double input, the naive formula gives none.
        EXPECT_GE(lre(m.stdDev(), set.sd), 8);
        EXPECT_GE(lre(m.sum() / m.count(), set.mean), 13);
    }
}

TEST(MomentsAccumulator, RemovingUndoesAdding)
{
    MomentsAccumulator m;
    for (double x : around(10000000.2))
        m.add(x);
    m.add(5e7, 3);
    m.remove(5e7, 3);
    EXPECT_EQ(m.count(), 1001);
    EXPECT_GE(lre(m.stdDev(), 0.1), 6);
    m.remove(1, 5000);  // more than there are: empty again
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.stdDev(), 0);

    MomentsAccumulator one;
    one.add(3);
    EXPECT_EQ(one.stdDev(), 0);  // a single number has no spread
}

TEST_F(RegisteredLibrary, OrderedSampleStdDevMeetsTheNistAccuracySets)
{
    for (const NumAcc& set : numAcc()) {
        SCOPED_TRACE(set.name);
        auto obj = create("HxStatSample.OrderedSample");
        vb::VariantArray a(0, int(set.data.size()) - 1);
        for (int i = 0; i < a.size(); ++i)
            a[i] = Variant(set.data[size_t(i)]);
        obj->invoke(u"Insert", Method, {Variant(a)});
        EXPECT_GE(lre(obj->invoke(u"StdDev", Get).toDouble(), set.sd), 8);
        EXPECT_GE(lre(obj->invoke(u"Mean", Get).toDouble(), set.mean), 13);
        // After erasing the centre value the pairs alone remain: sd = 0.1 * sqrt(1000/999).
        obj->invoke(u"Erase", Method, {Variant(0)});
        if (set.data.size() > 3) {
            EXPECT_GE(lre(obj->invoke(u"StdDev", Get).toDouble(), 0.1 * std::sqrt(1000.0 / 999.0)), 8);
        }
    }
}
