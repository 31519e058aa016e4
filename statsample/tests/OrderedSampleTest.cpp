#include "SampleTestSupport.h"

#include "statsample/COrderedSample.h"

#include <QLocale>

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
    void insert(std::initializer_list<double> values)
    {
        for (double v : values)
            obj->invoke(u"Insert", Method, {Variant(v)});
    }
    std::vector<double> values() { return static_cast<COrderedSample&>(*obj).values(); }
    std::vector<int32_t> order() { return static_cast<COrderedSample&>(*obj).orderIndex(); }
    std::shared_ptr<ComObject> obj;
};

}  // namespace

TEST_F(OrderedSample, OrdersValuesWithTiesByPosition)
{
    EventLog events(obj.get());
    insert({3, 1, 2, 1});
    EXPECT_EQ(events.take(), QStringList(4, QStringLiteral("OrderedSampleChanged")));

    Args first{Variant(0), Variant()};  // an Empty variable receives a Long
    EXPECT_EQ(obj->invoke(u"OrderStatistic", Get, first), Variant(1.0));
    EXPECT_EQ(first[1], Variant(int32_t(1)));
    Args second{Variant(1), Variant()};
    EXPECT_EQ(obj->invokeById(7, Get, second), Variant(1.0));
    EXPECT_EQ(second[1], Variant(int32_t(3)));
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(0)}), Variant(int32_t(2)));
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(1)}), Variant(int32_t(2)));
    EXPECT_EQ(obj->invoke(u"Tie", Get, {Variant(3)}), Variant(int32_t(1)));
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
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 0}));
    obj->invoke(u"Insert", Method, {Variant(6.0), Variant(3)});  // Index = Count appends
    EXPECT_EQ(values(), (std::vector<double>{9, 5, 7, 6}));

    const Failure f = failureOf([&] { obj->invoke(u"Insert", Method, {Variant(1.0), Variant(5)}); });
    EXPECT_EQ(f.code, zarp::com::hr::E_FAIL);
    EXPECT_FALSE(f.hasInfo);
    EXPECT_EQ(events.take().size(), 2);  // the failed call fired nothing
}

TEST_F(OrderedSample, InsertsArraysInOneStep)
{
    insert({5, 7});
    EventLog events(obj.get());
    obj->invoke(u"Insert", Method, {array({Variant(int16_t(4)), Variant(QStringLiteral("2.5")), Variant(6.0f), Variant(uint8_t(7))}), Variant(1)});
    EXPECT_EQ(values(), (std::vector<double>{5, 4, 2.5, 6, 7, 7}));
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0, 3, 4, 5}));
    EXPECT_EQ(events.take().size(), 1);

    obj->invoke(u"Insert", Method, {array({})});
    EXPECT_EQ(events.take().size(), 1);  // an empty array still signals

    struct Case {
        const char* name;
        Variant val;
    };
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
    obj->invoke(u"Erase", Method, {Variant(1), Variant(2)});
    EXPECT_EQ(values(), (std::vector<double>{4, 1, 2}));
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 0}));
    obj->invoke(u"Erase", Method, {Variant(0), Variant(0)});
    EXPECT_EQ(events.take().size(), 2);  // also the erase of nothing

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
    EXPECT_EQ(doubles(obj->invoke(u"Item", Method, {Variant(2), Variant(-2)})), (std::vector<double>{12, 11}));
    EXPECT_EQ(doubles(obj->invoke(u"Item", Method, {Variant(3), Variant(2)})), (std::vector<double>{13, 14}));
    EXPECT_EQ(obj->invoke(u"Item", Method, {Variant(3), Variant(0)}).array().size(), 0);

    for (const Args& args : {Args{Variant(2), Variant(-3)}, Args{Variant(3), Variant(3)}, Args{Variant(5)}, Args{Variant(-1)}}) {
        Args a = args;
        EXPECT_EQ(failureOf([&] { obj->invoke(u"Item", Method, a); }).description, QStringLiteral("COrderedSample::Item - Index out of range"));
    }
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
    EXPECT_FALSE(failureOf([&] { obj->invoke(u"OrderStatistic", Get, {Variant(0)}); }).hasInfo);

    insert({2});
    EXPECT_EQ(failureOf([&] { obj->invoke(u"StdDev", Get); }).description, QStringLiteral("COrderedSample::StdDev - Samplesize < 2 "));
    insert({2});
    EXPECT_EQ(obj->invoke(u"StdDev", Get), Variant(0.0));
}

TEST_F(OrderedSample, WritesThePositionIntoTheCallersVariableType)
{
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
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(values(), (std::vector<double>{2.5}));
}

// Random inserts and erases against a plainly sorted copy and a two-pass
// mean and standard deviation.
TEST_F(OrderedSample, StaysConsistentUnderRandomChanges)
{
    COrderedSample& s = static_cast<COrderedSample&>(*obj);
    std::mt19937 rng(7);
    std::vector<double> mirror;
    for (int step = 0; step < 400; ++step) {
        const int r = int(rng() % 10);
        if (r < 6) {
            const double v = double(rng() % 20);  // many ties
            const int32_t at = int32_t(rng() % (mirror.size() + 1));
            s.Insert(Variant(v), Variant(at));
            mirror.insert(mirror.begin() + at, v);
        } else if (r < 8) {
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
            const int32_t c = int32_t(rng() % (mirror.size() - size_t(at) + 1));
            s.Erase(at, Variant(c));
            mirror.erase(mirror.begin() + at, mirror.begin() + at + c);
        }
        ASSERT_EQ(s.values(), mirror);
        std::vector<int32_t> expected(mirror.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return mirror[size_t(a)] < mirror[size_t(b)]; });
        ASSERT_EQ(s.orderIndex(), expected) << "step " << step;
        if (mirror.size() >= 2) {
            const double mean = std::accumulate(mirror.begin(), mirror.end(), 0.0) / double(mirror.size());
            double ss = 0;
            for (double v : mirror)
                ss += (v - mean) * (v - mean);
            ASSERT_NEAR(s.Mean(), mean, 1e-9);
            ASSERT_NEAR(s.StdDev(), std::sqrt(ss / double(mirror.size() - 1)), 1e-9);
            const int32_t i = int32_t(rng() % mirror.size());
            ASSERT_EQ(s.Tie(i), std::count(mirror.begin(), mirror.end(), s.OrderStatistic(i)));
        }
    }
}
