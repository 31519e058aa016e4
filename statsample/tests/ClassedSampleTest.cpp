/*
 * Joins a sample and a classification through a ClassedSample and checks the frequencies that come
 * out. The fixture sets the boundaries 0, 10 and 20, hence two classes, and switches classifying
 * on; join then attaches both sides. From there a change to the sample or the boundaries leads to
 * a recount. While classifying is on, that ends in new frequencies or, when a value lies outside
 * the classes, in InvalidClassification with classifying switched off.
 */
#include "SampleTestSupport.h"

#include "statsample/CClassedSample.h"

#include <random>

using namespace zarp::statsample;
using namespace zarp::statsample::testing;

namespace {

class ClassedSample : public RegisteredLibrary {
protected:
    void SetUp() override
    {
        RegisteredLibrary::SetUp();
        obj = create("HxStatSample.ClassedSample");
        sample = create("HxStatSample.OrderedSample");
        classification = create("HxStatSample.Classification");
        bounds = create("HxStatSample.Boundaries");
        bounds->invoke(u"Value", Let, {array({Variant(0.0), Variant(10.0), Variant(20.0)})});
        classification->invoke(u"Boundaries", Set, {ref(bounds)});
        classification->invoke(u"Classifying", Let, {Variant(1)});
    }
    static Variant ref(const std::shared_ptr<ComObject>& o) { return Variant(Variant::ObjectRef(o)); }
    // One Insert per value, so a joined object recounts after each of them rather than once for
    // the lot.
    void fill(std::initializer_list<double> values)
    {
        for (double v : values)
            sample->invoke(u"Insert", Method, {Variant(v)});
    }
    // The sample goes in while no classification is there, which raises InvalidClassification;
    // tests that count events therefore start their log after calling this.
    void join()
    {
        obj->invoke(u"OrderedSample", Set, {ref(sample)});
        obj->invoke(u"Classification", Set, {ref(classification)});
    }
    std::vector<double> frequencies() { return doubles(classification->invoke(u"Frequencies", Get)); }
    int32_t classifying() { return classification->invoke(u"Classifying", Get).toLong(); }

    std::shared_ptr<ComObject> obj, sample, classification, bounds;
};

}  // namespace

TEST_F(ClassedSample, CountsValuesOnBoundariesByTheirFlags)
{
    struct Case {
        const char* name;
        bool flags[3];
        std::vector<double> frequencies;  // empty: the sample does not fit
    };
    // A set flag moves a value on the boundary up. With the first set, 0, 5, 10, 10 fall in the
    // lower class and 15, 20 in the upper: 4 and 2. Setting the middle flag too moves both tens
    // up: 2 and 4.
    const Case cases[] = {
        {"all clear: 0 lies outside", {false, false, false}, {}},
        {"first set", {true, false, false}, {4, 2}},
        {"first and middle set", {true, true, false}, {2, 4}},
        {"all set: 20 lies outside", {true, true, true}, {}},
    };
    fill({0, 5, 10, 10, 15, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detached first, so that the marker and the flag changes below start no recount.
        obj->invoke(u"Classification", Set, {Variant(Variant::ObjectRef())});
        classification->invoke(u"Frequencies", Let, {array({Variant(9), Variant(9)})});  // a marker the recount must replace
        for (int i = 0; i < 3; ++i)
            bounds->invoke(u"Value", Let, {Variant(i), Variant(c.flags[i])});
        // A case that does not fit leaves classifying at 0, so each round switches it on again.
        classification->invoke(u"Classifying", Let, {Variant(1)});
        obj->invoke(u"OrderedSample", Set, {ref(sample)});
        // Opened after the sample is set, so the log holds what attaching the classification alone
        // raises.
        EventLog events(obj.get());
        obj->invoke(u"Classification", Set, {ref(classification)});
        if (c.frequencies.empty()) {
            EXPECT_EQ(events.take(), QStringList{QStringLiteral("InvalidClassification")});
            EXPECT_EQ(classifying(), 0);
            EXPECT_EQ(frequencies(), (std::vector<double>{9, 9}));
        } else {
            EXPECT_EQ(events.take(), QStringList{QStringLiteral("ClassedSampleChanged")});
            EXPECT_EQ(classifying(), 1);
            EXPECT_EQ(frequencies(), c.frequencies);
        }
    }
}

TEST_F(ClassedSample, ReportsAMissingClassificationOnEveryAttach)
{
    EventLog events(obj.get());
    obj->invoke(u"OrderedSample", Set, {ref(sample)});
    obj->invoke(u"OrderedSample", Set, {ref(sample)});
    EXPECT_EQ(events.take(), QStringList(2, QStringLiteral("InvalidClassification")));
    obj->invoke(u"OrderedSample", Set, {ref(bounds)});  // not a sample: stored as none
    EXPECT_EQ(comObject(obj->invoke(u"OrderedSample", Get)), nullptr);
}

TEST_F(ClassedSample, RecountsOnEveryChangeOfEitherSide)
{
    join();
    EXPECT_EQ(frequencies(), (std::vector<double>{0, 0}));  // an empty sample
    EventLog events(obj.get());
    EventLog classEvents(classification.get());
    // The counts go 1, 0 then 1, 1 then 1, 2, with one of them changing per value.
    fill({1, 12, 13});
    EXPECT_EQ(events.take(), QStringList(3, QStringLiteral("ClassedSampleChanged")));
    EXPECT_EQ(frequencies(), (std::vector<double>{1, 2}));
    EXPECT_EQ(classEvents.take().size(), 3);  // one write per changed count

    // Moving 10 to 12.5 puts 12 into the lower class. Both counts change, yet one write carries
    // them.
    bounds->invoke(u"Value", Let, {Variant(1), Variant(12.5)});
    EXPECT_EQ(frequencies(), (std::vector<double>{2, 1}));
    sample->invoke(u"Erase", Method, {Variant(0), Variant(0)});  // counts unchanged: nothing written, still signalled
    EXPECT_EQ(events.take().size(), 2);
    EXPECT_EQ(classEvents.take().size(), 2);  // the boundary move and its write

    sample->invoke(u"Insert", Method, {Variant(25.0)});  // beyond the last boundary
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("InvalidClassification")});
    EXPECT_EQ(classifying(), 0);
    EXPECT_EQ(frequencies(), (std::vector<double>{2, 1}));
}

TEST_F(ClassedSample, CountsWithoutEventsWhileNotClassifying)
{
    // Switched off before joining, yet the join still counts 1, 2 and 15 as two and one.
    classification->invoke(u"Classifying", Let, {Variant(0)});
    fill({1, 2, 15});
    join();
    EventLog events(obj.get());
    EXPECT_EQ(frequencies(), (std::vector<double>{2, 1}));
    sample->invoke(u"Insert", Method, {Variant(-5.0)});  // does not fit: nothing changes, nothing fires
    EXPECT_EQ(frequencies(), (std::vector<double>{2, 1}));
    EXPECT_EQ(events.take().size(), 0);
}

// A handler of InvalidClassification puts boundaries around the sample and
// switches classifying on again, as the chart library does: the recount
// runs again inside the first one.
TEST_F(ClassedSample, LetsHandlersRepairTheClassificationReentrantly)
{
    join();
    int invalid = 0;
    QObject::connect(obj.get(), &ComObject::eventRaised, [&](int id, const QString&, Args&) {
        if (id != 2)
            return;
        ++invalid;
        const int n = sample->invoke(u"Count", Get).toLong();
        const double lo = sample->invoke(u"OrderStatistic", Get, {Variant(0)}).toDouble() - 1;
        const double hi = sample->invoke(u"OrderStatistic", Get, {Variant(n - 1)}).toDouble() + 1;
        // 5 fits the old boundaries; 50 brings 4, 27.5, 51 and 150 brings 4, 77.5, 151, hence two
        // repairs and the final counts 2 and 1. The margin of 1 keeps the extremes off the outer
        // boundaries, where a clear flag would shut out the lowest value.
        bounds->invoke(u"Value", Let, {array({Variant(lo), Variant((lo + hi) / 2), Variant(hi)})});
        classification->invoke(u"Classifying", Let, {Variant(1)});
    });
    fill({5, 50, 150});
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(classifying(), 1);
    EXPECT_EQ(doubles(bounds->invoke(u"Value", Get)).front(), 4);
    EXPECT_EQ(frequencies(), (std::vector<double>{2, 1}));
}

TEST_F(ClassedSample, SourcesOutlivingItCallNothing)
{
    join();
    // Drops the last reference; the empty connection points below show that both listeners were
    // taken off on the way.
    obj.reset();
    EXPECT_EQ(sample->connectionPoint().count(), 0);
    EXPECT_EQ(classification->connectionPoint().count(), 0);
    fill({1, 2});  // would recount through a dead owner
    EXPECT_EQ(frequencies(), (std::vector<double>{0, 0}));
}

// Random samples with many ties against counting value by value.
TEST_F(ClassedSample, AgreesWithCountingOneByOne)
{
    std::mt19937 rng(11);
    // For whole numbers these flags make the classes 0 to 2, 3 to 4, 5 to 6 and 7 to 10, so each
    // value drawn from 0 to 10 has a place.
    bounds->invoke(u"Value", Let,
                   {table({{Variant(0.0), Variant(true)}, {Variant(2.0), Variant(false)}, {Variant(5.0), Variant(true)}, {Variant(7.0), Variant(true)},
                           {Variant(10.0), Variant(false)}})});
    classification->invoke(u"Classifying", Let, {Variant(1)});
    join();
    const double b[] = {0, 2, 5, 7, 10};
    const bool flag[] = {true, false, true, true, false};
    std::vector<double> values;
    for (int i = 0; i < 300; ++i) {
        const double v = double(rng() % 11);
        values.push_back(v);
        sample->invoke(u"Insert", Method, {Variant(v)});
    }
    std::vector<double> expected(4, 0);
    for (double v : values)
        for (int c = 0; c < 4; ++c) {
            // The upper test of one class is the exact opposite of the lower test of the next, so
            // a value is counted once, even on a boundary.
            const bool aboveLower = v > b[c] || (v == b[c] && flag[c]);
            const bool belowUpper = v < b[c + 1] || (v == b[c + 1] && !flag[c + 1]);
            if (aboveLower && belowUpper)
                expected[size_t(c)] += 1;
        }
    EXPECT_EQ(frequencies(), expected);
    EXPECT_EQ(classifying(), 1);
}
