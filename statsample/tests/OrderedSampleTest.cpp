/*
 * Tests a sample that keeps numbers in insertion order together with an order index, which lists
 * their positions by ascending value. The first tests call the object by member name or id and
 * check results, events and refusals on small samples worked out by hand. The later ones call
 * COrderedSample directly and compare it with a mirror vector that receives the same changes,
 * sorted with a stable sort and summed plainly. Their helpers collect what a sample answers and
 * check it against that mirror. The large cases aim at values appended but not yet merged into the
 * order, and at the sorting of big arrays.
 */
#include "SampleTestSupport.h"

#include "statsample/COrderedSample.h"

#include <QLocale>

#include <bit>
#include <functional>
#include <limits>
#include <span>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using namespace zarp::statsample;
using namespace zarp::statsample::testing;

namespace {

class OrderedSample : public RegisteredLibrary {
protected:
    void SetUp() override
    {
        RegisteredLibrary::SetUp();
        obj = create("HxStatSample.OrderedSample");
    }
    // Makes one call per value, so n values fire n events; an array put through Insert fires one.
    void insert(std::initializer_list<double> values)
    {
        for (double v : values)
            obj->invoke(u"Insert", Method, {Variant(v)});
    }
    // Reads the state behind the object without going through invoke. The cast is unchecked and
    // relies on SetUp having created a COrderedSample.
    std::vector<double> values() { return static_cast<COrderedSample&>(*obj).values(); }
    // Entry r is the position of the value with rank r: for the values 9, 5, 7 it is 1, 2, 0.
    std::vector<int32_t> order() { return static_cast<COrderedSample&>(*obj).orderIndex(); }
    std::shared_ptr<ComObject> obj;
};

// Mean and sample standard deviation, computed plainly as the reference.
struct Moments {
    double mean = 0, stdDev = 0;
};
// Needs at least two values, because the squares are divided by n - 1; a single value would give 0
// / 0.
Moments momentsOf(const std::vector<double>& v)
{
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    double ss = 0;
    for (double x : v)
        ss += (x - mean) * (x - mean);
    return {mean, std::sqrt(ss / double(v.size() - 1))};
}

}  // namespace

TEST_F(OrderedSample, OrdersValuesWithTiesByPosition)
{
    EventLog events(obj.get());
    insert({3, 1, 2, 1});
    EXPECT_EQ(events.take(), QStringList(4, QStringLiteral("OrderedSampleChanged")));

    // The arguments are a named variable because the call writes the position of the value into
    // the second one. By rank the sample is 1 (position 1), 1 (position 3), 2 (position 2), 3
    // (position 0).
    Args first{Variant(0), Variant()};  // an Empty variable receives a Long
    EXPECT_EQ(obj->invoke(u"OrderStatistic", Get, first), Variant(1.0));
    EXPECT_EQ(first[1], Variant(int32_t(1)));
    Args second{Variant(1), Variant()};
    // The same member reached by its id instead of its name, so the two must stay tied together.
    EXPECT_EQ(obj->invokeById(7, Get, second), Variant(1.0));
    EXPECT_EQ(second[1], Variant(int32_t(3)));
    // Tie takes a rank, not a position, and counts how often the value of that rank occurs: ranks
    // 0 and 1 both hold a 1, rank 3 holds the single 3.
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(0)}), Variant(int32_t(2)));
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(1)}), Variant(int32_t(2)));
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(3)}), Variant(int32_t(1)));
    // The share of values less than or equal to the argument: two of four are at most 1, and none
    // is at most 0.99.
    EXPECT_EQ(obj->invoke(u"Distribution", Get, {Variant(1.0)}), Variant(0.5));
    EXPECT_EQ(obj->invoke(u"Distribution", Get, {Variant(0.99)}), Variant(0.0));
    EXPECT_EQ(obj->invoke(u"Distribution", Get, {Variant(3.0)}), Variant(1.0));
    EXPECT_EQ(obj->invoke(u"Count", Get), Variant(int32_t(4)));
    EXPECT_EQ(obj->invoke(u"Mean", Get), Variant(1.75));
    EXPECT_EQ(events.take(), QStringList());  // reading fires nothing
}

TEST_F(OrderedSample, InsertsAtAPositionAndRefusesPlacesBeyondTheEnd)
{
    insert({5, 7});
    EventLog events(obj.get());
    obj->invoke(u"Insert", Method, {Variant(9.0), Variant(0)});
    EXPECT_EQ(values(), (std::vector<double>{9, 5, 7}));
    // The new 9 took position 0 and moved 5 and 7 up by one, so the positions already in the order
    // index had to shift as well.
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 0}));
    obj->invoke(u"Insert", Method, {Variant(6.0), Variant(3)});  // Index = Count appends
    EXPECT_EQ(values(), (std::vector<double>{9, 5, 7, 6}));

    // The sample holds four values, so 4 would be the last valid place. This refusal carries only
    // a code and no error description.
    const Failure f = failureOf([&] { obj->invoke(u"Insert", Method, {Variant(1.0), Variant(5)}); });
    EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
    EXPECT_FALSE(f.hasInfo);
    EXPECT_EQ(events.take().size(), 2);  // the failed call fired nothing
}

TEST_F(OrderedSample, InsertsArraysInOneStep)
{
    insert({5, 7});
    EventLog events(obj.get());
    // Elements of different types, text included, are converted to numbers before they go in as a
    // block at position 1.
    obj->invoke(u"Insert", Method, {array({Variant(int16_t(4)), Variant(QStringLiteral("2.5")), Variant(6.0f), Variant(uint8_t(7))}), Variant(1)});
    EXPECT_EQ(values(), (std::vector<double>{5, 4, 2.5, 6, 7, 7}));
    // By value: 2.5 at 2, 4 at 1, 5 at 0, 6 at 3, then the two 7s. The new 7 comes before the old
    // one because ties follow the position, not the time of insertion.
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0, 3, 4, 5}));
    EXPECT_EQ(events.take().size(), 1);

    obj->invoke(u"Insert", Method, {array({})});
    EXPECT_EQ(events.take().size(), 1);  // an empty array still signals

    struct Case {
        const char* name;
        Variant val;
    };
    // In the first two rows a good number precedes the bad element, so an insertion that stored
    // values while converting would leave a 1 behind.
    const Case refused[] = {
        {"element that is no number", array({Variant(1.0), Variant(QStringLiteral("x"))})},
        {"Null element", array({Variant(1.0), Variant::null()})},
        {"two dimensions", table({{Variant(1.0), Variant(false)}})},
        {"text that is no number", Variant(QStringLiteral("abc"))},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const Failure f = failureOf([&] { obj->invoke(u"Insert", Method, {c.val}); });
        EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
        EXPECT_FALSE(f.hasInfo);
    }
    EXPECT_EQ(values().size(), 6u);  // nothing half-inserted
    EXPECT_EQ(events.take().size(), 0);
}

TEST_F(OrderedSample, ErasesRangesAndKeepsTheOrderIndex)
{
    insert({4, 1, 3, 1, 2});
    EventLog events(obj.get());
    // Removes positions 1 and 2. The remaining 1 moves from position 3 to 1 and the 2 from 4 to 2,
    // so the order index has to drop two entries and renumber others.
    obj->invoke(u"Erase", Method, {Variant(1), Variant(2)});
    EXPECT_EQ(values(), (std::vector<double>{4, 1, 2}));
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 0}));
    obj->invoke(u"Erase", Method, {Variant(0), Variant(0)});
    EXPECT_EQ(events.take().size(), 2);  // also the erase of nothing

    // In turn: a start equal to the count, a range running past the end, a negative start and a
    // negative count.
    for (const Args& args : {Args{Variant(3)}, Args{Variant(2), Variant(2)}, Args{Variant(-1)}, Args{Variant(0), Variant(-1)}}) {
        Args a = args;
        const Failure f = failureOf([&] { obj->invoke(u"Erase", Method, a); });
        EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
        EXPECT_FALSE(f.hasInfo);
    }
    EXPECT_EQ(values().size(), 3u);
    EXPECT_EQ(events.take().size(), 0);
}

TEST_F(OrderedSample, ReadsItemsForwardsAndBackwards)
{
    insert({10, 11, 12, 13, 14});
    EXPECT_EQ(obj->invoke(u"Item", Method, {Variant(2)}), Variant(12.0));
    EXPECT_EQ(obj->invokeById(0, Method, {Variant(4)}), Variant(14.0));  // the default member
    // A negative count reads towards the front, beginning with the start itself: positions 2 and 1
    // give 12, 11. With a count the result is an array, without one a plain number.
    EXPECT_EQ(doubles(obj->invoke(u"Item", Method, {Variant(2), Variant(-2)})), (std::vector<double>{12, 11}));
    EXPECT_EQ(doubles(obj->invoke(u"Item", Method, {Variant(3), Variant(2)})), (std::vector<double>{13, 14}));
    EXPECT_EQ(obj->invoke(u"Item", Method, {Variant(3), Variant(0)}).array().size(), 0);

    for (const Args& args : {Args{Variant(2), Variant(-3)}, Args{Variant(3), Variant(3)}, Args{Variant(5)}, Args{Variant(-1)}}) {
        Args a = args;
        EXPECT_EQ(failureOf([&] { obj->invoke(u"Item", Method, a); }).description, QStringLiteral("COrderedSample::Item - Index out of range"));
    }
    // A count that is no number fails without a description, unlike an index out of range.
    EXPECT_FALSE(failureOf([&] { obj->invoke(u"Item", Method, {Variant(1), Variant(QStringLiteral("x"))}); }).hasInfo);
}

TEST_F(OrderedSample, ReportsItsErrorsWithTheirTexts)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        QString text;
    };
    const Case cases[] = {
        {"Mean of nothing", [&] { obj->invoke(u"Mean", Get); }, QStringLiteral("COrderedSample::Mean - Samplesize < 1 ")},
        {"StdDev of nothing", [&] { obj->invoke(u"StdDev", Get); }, QStringLiteral("COrderedSample::StdDev - Samplesize < 2 ")},
        {"Distribution of nothing", [&] { obj->invoke(u"Distribution", Get, {Variant(1.0)}); }, QStringLiteral("COrderedSample::Distribution - Sample empty")},
        {"Tie of nothing", [&] { obj->invoke(u"Tie", Get, {Variant(0)}); }, QStringLiteral("COrderedSample::Tie - Specified Index out of range ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure f = failureOf(c.call);
        EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
        EXPECT_EQ(f.description, c.text);
        EXPECT_EQ(f.source, QStringLiteral("HxStatSample.OrderedSample.1"));
    }
    // Unlike the members above, OrderStatistic refuses an empty sample without any description.
    EXPECT_FALSE(failureOf([&] { obj->invoke(u"OrderStatistic", Get, {Variant(0)}); }).hasInfo);

    // One value is enough for Mean but not for StdDev, which divides by n - 1. The second, equal
    // value makes the spread a valid 0.
    insert({2});
    EXPECT_EQ(failureOf([&] { obj->invoke(u"StdDev", Get); }).description, QStringLiteral("COrderedSample::StdDev - Samplesize < 2 "));
    insert({2});
    EXPECT_EQ(obj->invoke(u"StdDev", Get), Variant(0.0));
}

TEST_F(OrderedSample, WritesThePositionIntoTheCallersVariableType)
{
    // 300 values put the smallest at 299, a position that fits an Integer but exceeds the 255 a
    // Byte can hold.
    std::vector<double> many(300);
    std::iota(many.begin(), many.end(), 0.0);
    std::reverse(many.begin(), many.end());  // the smallest value sits at position 299
    vb::VariantArray a(0, 299);
    for (int i = 0; i < 300; ++i)
        a[i] = Variant(many[size_t(i)]);
    obj->invoke(u"Insert", Method, {Variant(a)});

    struct Case {
        const char* name;
        Variant position;
        // Empty can mark the failing rows because no successful call leaves the variable Empty: an
        // Empty one comes back as a Long.
        Variant expected;  // Empty: the call fails
    };
    const Case cases[] = {
        {"Empty becomes Long", Variant(), Variant(int32_t(299))},
        {"Missing stays", Variant::missing(), Variant::missing()},
        {"Integer", Variant(int16_t(0)), Variant(int16_t(299))},
        {"Double", Variant(0.0), Variant(299.0)},
        {"Single", Variant(0.0f), Variant(299.0f)},
        {"String", Variant(QStringLiteral("")), Variant(QStringLiteral("299"))},
        {"Byte too small", Variant(uint8_t(0)), Variant()},
        {"Boolean refused", Variant(false), Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Args args{Variant(0), c.position};
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(failureOf([&] { obj->invoke(u"OrderStatistic", Get, args); }).hasInfo);
        } else {
            EXPECT_EQ(obj->invoke(u"OrderStatistic", Get, args), Variant(0.0));
            EXPECT_EQ(args[1], c.expected);
        }
    }
}

TEST_F(OrderedSample, ReadsTextInTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    obj->invoke(u"Insert", Method, {Variant(QStringLiteral("2,5"))});
    // The default locale is shared by the whole process, so it goes back to C before the check and
    // before another test reads text.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(values(), (std::vector<double>{2.5}));
}

// Random inserts and erases against a plainly sorted copy and a two-pass
// mean and standard deviation.
TEST_F(OrderedSample, StaysConsistentUnderRandomChanges)
{
    COrderedSample& s = static_cast<COrderedSample&>(*obj);
    // A fixed seed repeats the same sequence of changes, so a failing step can be reached again.
    std::mt19937 rng(7);
    std::vector<double> mirror;
    for (int step = 0; step < 400; ++step) {
        // Of ten draws six insert one value, two insert an array and two erase, which does nothing
        // while the mirror is empty.
        const int r = int(rng() % 10);
        if (r < 6) {
            const double v = double(rng() % 20);  // many ties
            // The + 1 lets the position equal the size, so appending is drawn as well.
            const int32_t at = int32_t(rng() % (mirror.size() + 1));
            s.Insert(Variant(v), Variant(at));
            mirror.insert(mirror.begin() + at, v);
        } else if (r < 8) {
            // The upper bound runs from -1 to 3, so the array has 0 to 4 elements; -1 makes it
            // empty.
            vb::VariantArray a(0, int(rng() % 5) - 1);
            std::vector<double> added;
            for (int i = 0; i < a.size(); ++i) {
                added.push_back(double(rng() % 20));
                a[i] = Variant(added.back());
            }
            const int32_t at = int32_t(rng() % (mirror.size() + 1));
            s.Insert(Variant(a), Variant(at));
            mirror.insert(mirror.begin() + at, added.begin(), added.end());
        } else if (!mirror.empty()) {
            const int32_t at = int32_t(rng() % mirror.size());
            // The count runs from 0 to all values from the start on, so the range never passes the
            // end.
            const int32_t c = int32_t(rng() % (mirror.size() - size_t(at) + 1));
            s.Erase(at, Variant(c));
            mirror.erase(mirror.begin() + at, mirror.begin() + at + c);
        }
        ASSERT_EQ(s.values(), mirror);
        std::vector<int32_t> expected(mirror.size());
        std::iota(expected.begin(), expected.end(), 0);
        // Stability keeps equal values in ascending position, which is the tie rule the order
        // index must follow.
        std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return mirror[size_t(a)] < mirror[size_t(b)]; });
        ASSERT_EQ(s.orderIndex(), expected) << "step " << step;
        if (mirror.size() >= 2) {
            const Moments m = momentsOf(mirror);
            ASSERT_NEAR(s.Mean(), m.mean, 1e-9);
            ASSERT_NEAR(s.StdDev(), m.stdDev, 1e-9);
            const int32_t i = int32_t(rng() % mirror.size());
            ASSERT_EQ(s.Tie(i), std::count(mirror.begin(), mirror.end(), s.OrderStatistic(i)));
        }
    }
}

namespace {

// Everything a sample answers, to the bit, with the order index read
// through the members (before anything merges it).
struct Answers {
    // The two moments are kept as bit patterns: a sample with both infinities can yield NaN, which
    // is not equal to itself, so comparing doubles would report a difference between identical
    // answers.
    std::vector<double> values;
    uint64_t mean = 0, stdDev = 0;
    std::vector<std::pair<double, int32_t>> byRank;  // value and position
    std::vector<int32_t> ties;
    std::vector<double> distribution;
    bool operator==(const Answers&) const = default;
};

// Reads only what the sample can answer: no mean or shares when it is empty and no spread below
// two values. Those fields stay 0 or empty, and two samples of the same size skip the same ones.
Answers answersOf(COrderedSample& s, const std::vector<double>& probes)
{
    Answers a;
    a.values = s.values();
    if (s.Count() > 0)
        a.mean = std::bit_cast<uint64_t>(s.Mean());
    if (s.Count() > 1)
        a.stdDev = std::bit_cast<uint64_t>(s.StdDev());
    for (int32_t i = 0; i < s.Count(); ++i) {
        // Begins Empty for each rank, so the sample writes the position as a Long.
        Variant position;
        const double v = s.OrderStatistic(i, &position);
        a.byRank.emplace_back(v, position.toLong());
        a.ties.push_back(s.Tie(i));
    }
    if (s.Count() > 0)
        for (double q : probes)
            a.distribution.push_back(s.Distribution(q));
    return a;
}

// What the answers must be: a stable sort by value and plain counts.
void expectAnswersOf(const Answers& a, const std::vector<double>& mirror, const std::vector<double>& probes)
{
    // The ASSERT macros leave only this function, so a caller that loops must ask HasFatalFailure
    // itself. The moments are not checked here, since rounding separates them from a plain sum.
    ASSERT_EQ(a.values, mirror);
    std::vector<int32_t> order(mirror.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return mirror[size_t(x)] < mirror[size_t(y)]; });
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(a.byRank[i].second, order[i]) << "rank " << i;
        ASSERT_EQ(a.ties[i], std::count(mirror.begin(), mirror.end(), mirror[size_t(order[i])])) << "rank " << i;
    }
    // Runs over the answers rather than the probes: an empty sample has none, so the division by
    // its size is never reached.
    for (size_t i = 0; i < a.distribution.size(); ++i) {
        const auto atMost = std::count_if(mirror.begin(), mirror.end(), [&](double v) { return v <= probes[i]; });
        ASSERT_EQ(a.distribution[i], double(atMost) / double(mirror.size())) << "probe " << probes[i];
    }
}

// Many ties, both signs, both zeros, infinities and the extremes.
std::vector<double> awkwardValues(size_t n, unsigned seed)
{
    // The draws are multiples of 1/8 from -125 to 125, which doubles hold exactly. There are only
    // 2001 of them, so a few thousand values are sure to contain ties.
    std::mt19937 rng(seed);
    std::vector<double> v(n);
    for (double& x : v)
        x = double(int(rng() % 2001) - 1000) / 8;
    const double specials[] = {-0.0, 0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min(), 1e-300, -0.0};
    // The special values sit 97 places apart, at 0, 97, 194 and so on, which separates the zeros
    // that must tie. A short vector gets only those that fit.
    for (size_t i = 0; i < std::size(specials) && i * 97 < n; ++i)
        v[i * 97] = specials[i];
    return v;
}

// Takes every 13th value and its neighbour one step towards zero, just below a positive and just
// above a negative value. A comparison with < in place of <=, or one that rounds, then shows as a
// wrong share.
std::vector<double> probesOf(const std::vector<double>& values)
{
    std::vector<double> p{-std::numeric_limits<double>::infinity(), -1e9, -0.0, 0.0, 1e9, std::numeric_limits<double>::infinity()};
    for (size_t i = 0; i < values.size(); i += 13) {
        p.push_back(values[i]);
        p.push_back(std::nextafter(values[i], 0.0));
    }
    return p;
}

}  // namespace

// The same values one at a time, as one array and as plain numbers in two
// parts: every member answers the same, to the bit, and as a plain sort
// says. Large enough for the array sort of its own and for several merges
// of the values appended one by one.
TEST_F(OrderedSample, SingleInsertsArraysAndPlainNumbersAnswerAlike)
{
    const std::vector<double> data = awkwardValues(6000, 11);
    const std::vector<double> probes = probesOf(data);

    COrderedSample single;
    {
        EventLog events(&single);
        for (size_t i = 0; i < data.size(); ++i) {
            single.Insert(Variant(data[i]));
            // The reads at 0, 37, 74 and so on up to 1184 fall between single appends. From there
            // to 6000 the appends run without a reader, so both patterns are met in one sample.
            if (i < 1200 && i % 37 == 0) {  // readers between appends, as a chart on the sample has
                const std::vector<double> sofar(data.begin(), data.begin() + ptrdiff_t(i) + 1);
                expectAnswersOf(answersOf(single, {}), sofar, {});
            }
        }
        EXPECT_EQ(events.take().size(), int(data.size()));  // one event per value
    }

    COrderedSample array;
    vb::VariantArray a(0, int(data.size()) - 1);
    for (int i = 0; i < a.size(); ++i)
        a[i] = Variant(data[size_t(i)]);
    array.Insert(Variant(a));

    COrderedSample plain;
    {
        EventLog events(&plain);
        const std::span<const double> all(data);
        // The tail goes in first and the head is then put before it, so the final order is that of
        // data although every value of the first part is shifted by 2500.
        plain.insert(all.subspan(2500));
        plain.insert(all.first(2500), 0);
        EXPECT_EQ(events.take().size(), 2);  // one per call
    }

    // One sample is checked against the plain sort, and the other two are then compared with it,
    // which also covers the bits of the moments that the plain check leaves out.
    const Answers expected = answersOf(array, probes);
    expectAnswersOf(expected, data, probes);
    EXPECT_TRUE(answersOf(single, probes) == expected);
    EXPECT_TRUE(answersOf(plain, probes) == expected);
    EXPECT_EQ(single.orderIndex(), array.orderIndex());
    EXPECT_EQ(plain.orderIndex(), array.orderIndex());
}

// Long runs of appends between the other changes, so that every change
// meets values appended one by one and not yet merged.
TEST_F(OrderedSample, AppendsMixedWithOtherChangesStayConsistent)
{
    COrderedSample s;
    std::mt19937 rng(5);
    std::vector<double> mirror;
    std::vector<double> pool = awkwardValues(4000, 6);
    // Removes the infinities and the largest double, which would make the mean and spread useless
    // for a comparison within 1e-9. The zeros and tiny values stay.
    std::erase_if(pool, [](double v) { return std::abs(v) > 1e6; });  // finite moments to compare
    auto next = [&] { return pool[rng() % pool.size()]; };
    for (int step = 0; step < 60; ++step) {
        const int appends = int(rng() % 400);
        for (int i = 0; i < appends; ++i) {
            const double v = next();
            s.Insert(Variant(v));
            mirror.push_back(v);
        }
        // Drawn after the appends, so the position can fall among values appended a moment ago, or
        // at the very end.
        const int32_t at = int32_t(rng() % (mirror.size() + 1));
        switch (rng() % 4) {
        case 0: {
            const double v = next();
            s.Insert(Variant(v), Variant(at));
            mirror.insert(mirror.begin() + at, v);
            break;
        }
        case 1: {
            std::vector<double> added(rng() % 3000);
            for (double& v : added)
                v = next();
            s.insert(added, at);
            mirror.insert(mirror.begin() + at, added.begin(), added.end());
            break;
        }
        case 2:
            // A start equal to the size is valid for inserting but refused for erasing, so that
            // draw is skipped.
            if (at < int32_t(mirror.size())) {
                const int32_t c = int32_t(rng() % (mirror.size() - size_t(at) + 1));
                s.Erase(at, Variant(c));
                mirror.erase(mirror.begin() + at, mirror.begin() + at + c);
            }
            break;
        default: break;  // appends only
        }
        SCOPED_TRACE(step);
        const std::vector<double> probes = probesOf(mirror);
        expectAnswersOf(answersOf(s, probes), mirror, probes);
        // A failed ASSERT in the helper returns only from the helper; without this check the loop
        // would go on with a sample that already differs.
        if (HasFatalFailure())
            return;
        if (mirror.size() > 1) {
            const Moments m = momentsOf(mirror);
            ASSERT_NEAR(s.Mean(), m.mean, 1e-9);
            ASSERT_NEAR(s.StdDev(), m.stdDev, 1e-9);
        }
    }
}

TEST_F(OrderedSample, PlainNumbersAreRefusedWholeForNaNOrAPlaceBeyondTheEnd)
{
    COrderedSample s;
    const std::vector<double> start{3, 1, 2};
    s.insert(start);
    EventLog events(&s);
    // The NaN comes second, so storing the values one by one would already have added the 4. A NaN
    // compares false with every number and would leave the order without meaning.
    const std::vector<double> withNaN{4, std::numeric_limits<double>::quiet_NaN()};
    const std::vector<double> fine{4};
    for (auto call : std::vector<std::function<void()>>{[&] { s.insert(withNaN); }, [&] { s.insert(fine, 4); }, [&] { s.insert(fine, -1); }}) {
        const Failure f = failureOf(call);
        EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
        EXPECT_FALSE(f.hasInfo);
    }
    EXPECT_EQ(s.values(), start);
    EXPECT_EQ(events.take().size(), 0);
    s.insert({});
    EXPECT_EQ(events.take().size(), 1);  // nothing inserted still signals, as an empty array does
    // 3 equals the count and appends, while 4 was refused above; the values are now 3, 1, 2, 4.
    s.insert(fine, 3);
    EXPECT_EQ(s.orderIndex(), (std::vector<int32_t>{1, 2, 0, 3}));
    // The block 3, 1, 2, 4 goes in after the first 3, ahead of the old 1, 2, 4. It must arrive as
    // it was before the shift; reading it while the values move would give other numbers. The sum
    // is 20 over 8 values, hence the mean of 2.5.
    s.insert(s.values(), 1);  // its own values, which the insertion moves
    EXPECT_EQ(s.values(), (std::vector<double>{3, 3, 1, 2, 4, 1, 2, 4}));
    EXPECT_EQ(s.orderIndex(), (std::vector<int32_t>{2, 5, 3, 6, 0, 1, 4, 7}));
    EXPECT_EQ(s.Mean(), 2.5);
}

// Arrays large enough for every way the sort splits them: a cluster with an
// outlier (one large part split again), all equal, two values, spread
// values of both signs, a fine resolution with many ties.
TEST_F(OrderedSample, LargeArraysOrderAsAStableSort)
{
    std::mt19937 rng(9);
    std::normal_distribution<double> normal(0, 1);
    // Calls value once per index in ascending order, which lets a case place something at a chosen
    // index.
    auto make = [&](auto value) {
        std::vector<double> v(40000);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = value(i);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    // The rows are filled from top to bottom and share one generator, so a new row that draws
    // numbers changes the data of those below it. In the last row nearly all values lie between
    // 24.8 and 25.2, about 400 steps of 0.001 for 40000 values.
    const Case cases[] = {
        {"cluster and an outlier", make([&](size_t i) { return i == 777 ? 1e6 : 1 + double(rng() % 30000) / 30000; })},
        {"all equal", make([](size_t) { return 2.5; })},
        {"two values", make([&](size_t) { return rng() % 2 ? -0.0 : 1e-300; })},
        {"both signs", make([&](size_t) { return normal(rng) * 1e3; })},
        {"resolution 0.001", make([&](size_t) { return std::round((25 + normal(rng) * 0.05) * 1000) / 1000; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderedSample s;
        // Both parts are large arrays of their own, and the second has to be merged in front of
        // the first. The outlier at index 777 arrives with the second part.
        s.insert(std::span(c.values).last(30000));
        s.insert(std::span(c.values).first(10000), 0);
        std::vector<int32_t> expected(c.values.size());
        std::iota(expected.begin(), expected.end(), 0);
        // Compares with < alone, so equal values stay in ascending position across the two
        // inserted parts.
        std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return c.values[size_t(a)] < c.values[size_t(b)]; });
        EXPECT_EQ(s.values(), c.values);
        EXPECT_TRUE(s.orderIndex() == expected);
    }
}
