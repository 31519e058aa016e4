#include "ChartTestSupport.h"

#include "statgraph/CStatGraph.h"
#include "statgraph/StatGraphForwarder.h"
#include "statgraph/TechScaleFunc.h"

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;

namespace {
std::vector<double> numbers(const QStringList& texts)
{
    std::vector<double> out;
    for (const QString& t : texts)
        out.push_back(t.toDouble());
    return out;
}

IStatGraphGroup* groupOf(ComObject& chart) { return dynamic_cast<StatGraphForwarder&>(chart).statGraph().StatGraphSync(); }

class ChartGroup : public RegisteredCharts {
protected:
    void add(ComObject& group, const std::shared_ptr<ComObject>& chart, const char* key = nullptr)
    {
        Args args{Variant(chart)};
        if (key)
            args.push_back(Variant(QString::fromLatin1(key)));
        group.invoke(u"Add", Method, args);
    }
    static int32_t count(ComObject& group) { return group.invoke(u"Count", Get).toLong(); }
    // A histogram classified on its own sample (classifying off since).
    std::shared_ptr<ComObject> histogram(const std::vector<double>& values)
    {
        auto h = create("HxStatGraph.CHistogram");
        h->invoke(u"OrderedSample", Set, {Variant(sample(values))});
        return h;
    }
};
}  // namespace

TEST_F(ChartGroup, AddTakesEachChartOnceAndOnlyCharts)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    EXPECT_EQ(count(*group), 0);
    EXPECT_NO_THROW(group->invoke(u"Paint", Method));

    add(*group, nullptr);
    EXPECT_EQ(count(*group), 0);
    auto chart = create("HxStatGraph.CValueChart");
    add(*group, chart, "first");
    add(*group, chart);
    EXPECT_EQ(count(*group), 1);
    EXPECT_EQ(group->invoke(u"Item", Get, {Variant(QStringLiteral("first"))}).toObject(), chart);
    EXPECT_EQ(group->invokeById(zarp::com::DispIdValue, Get, {Variant(1)}).toObject(), chart);

    // A chart in one group is not taken by another, nor a group by a group.
    auto other = create("HxStatGraph.CStatGraphSync");
    add(*other, chart);
    add(*other, group);
    EXPECT_EQ(count(*other), 0);

    // A key in use fails, and the chart stays outside.
    auto plot = create("HxStatGraph.CProbabilityPlot");
    EXPECT_THROW(add(*group, plot, "first"), zarp::com::ComError);
    EXPECT_EQ(count(*group), 1);
    EXPECT_EQ(groupOf(*plot), nullptr);
    EXPECT_THROW(group->invoke(u"Item", Get, {Variant(2)}), zarp::com::ComError);
    EXPECT_THROW(group->invoke(u"Remove", Method, {Variant(QStringLiteral("none"))}), zarp::com::ComError);

    add(*group, plot, "");  // an empty key is no key
    EXPECT_EQ(count(*group), 2);
    const Variant members = group->invoke(u"NewEnum", Get);
    ASSERT_EQ(members.array().size(), 2);
    EXPECT_EQ(members.array()[1].toObject(), plot);
    group->invoke(u"Remove", Method, {Variant(QStringLiteral("first"))});
    EXPECT_EQ(groupOf(*chart), nullptr);
    EXPECT_EQ(group->invoke(u"Item", Get, {Variant(1)}).toObject(), plot);
}

// Two histograms of their own samples take the boundaries and scales of
// the pooled range; a member that hides its limits adds nothing to it.
TEST_F(ChartGroup, MembersShareTheClassesAndScalesOfThePooledRange)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    auto h1 = histogram(spread(10, 1.2, 3.4));
    auto h2 = histogram(spread(12, 2.0, 7.9));
    auto hidden = histogram(spread(5, 50, 60));
    hidden->invoke(u"ShowSpecLimits", Let, {Variant(false)});
    add(*group, h1);
    add(*group, h2);
    add(*group, hidden);

    const QStringList b = TechScaleFunc::techBoundaries(10, 1.2, 7.9);
    for (auto* chart : {h1.get(), h2.get(), hidden.get()})
        EXPECT_EQ(boundaryValues(*chart), numbers(b));
    const double res = b[1].toDouble() - b[0].toDouble();
    const QStringList scales = TechScaleFunc::techScaleMarks(0, res, 1.2, 7.9);
    EXPECT_EQ(textList(group->invoke(u"Scales", Get)), scales);
    EXPECT_EQ(textList(h1->invoke(u"Scales", Get)), scales);
    EXPECT_EQ(textList(h2->invoke(u"Scales", Get)), scales);
}

TEST_F(ChartGroup, ShownLimitsWidenTheRangeAndSetTheStep)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    auto h1 = histogram(spread(10, 1.2, 3.4));
    auto h2 = histogram(spread(12, 2.0, 7.9));
    h2->invoke(u"LSpecLimit", Let, {Variant(0.8)});
    h2->invoke(u"USpecLimit", Let, {Variant(9.6)});
    add(*group, h1);
    add(*group, h2);
    const std::vector<double> b = boundaryValues(*h1);
    ASSERT_GE(b.size(), 2u);
    EXPECT_LE(b.front(), 0.8);
    EXPECT_GE(b.back(), 9.6);
    // One class per resolution step of the limits (both multiples of 0.2).
    EXPECT_NEAR(b[1] - b[0], 0.2, 1e-9);
    EXPECT_TRUE(TechScaleFunc::Resolution(Variant(0.8), Variant(9.6)) == Variant(0.2));
    EXPECT_EQ(boundaryValues(*h2), b);
}

// With limits that give a resolution, the common classes are its steps
// over a few hundred steps too; an outlier millions of steps away gives the
// automatic count instead.
TEST_F(ChartGroup, CommonClassesFollowTheResolutionUnlessAnOutlierStretchesThem)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int32_t classes;
    };
    const Case cases[] = {
        {"250 steps", {9.0, 9.7, 11.5}, 250},
        {"outlier 10^7 steps away", {9.0, 9.7, 100009.0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = create("HxStatGraph.CStatGraphSync");
        auto h1 = histogram(c.values);
        auto h2 = histogram(spread(10, 10.0, 10.5));
        h2->invoke(u"LSpecLimit", Let, {Variant(9.99)});  // resolution 0.01
        h2->invoke(u"USpecLimit", Let, {Variant(10.01)});
        add(*group, h1);
        add(*group, h2);
        const std::vector<double> b = numbers(TechScaleFunc::techBoundaries(c.classes, c.values.front(), c.values.back()));
        EXPECT_EQ(boundaryValues(*h1), b);
        EXPECT_EQ(boundaryValues(*h2), b);
        if (c.classes == 250) {
            EXPECT_NEAR(b[1] - b[0], 0.01, 1e-9);
        }
    }
}

// The group's class limit rules; the members' own do not matter.
TEST_F(ChartGroup, GroupClassLimitRulesTheMembers)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    auto h1 = histogram(spread(40, 1.2, 3.4));
    h1->invoke(u"ClassLimit", Let, {Variant(20)});
    auto h2 = histogram(spread(12, 2.0, 7.9));
    add(*group, h1);
    add(*group, h2);
    group->invoke(u"ClassLimit", Let, {Variant(-5)});
    const QStringList b = TechScaleFunc::techBoundaries(-5, 1.2, 7.9);
    ASSERT_LE(b.size(), 6);
    EXPECT_EQ(boundaryValues(*h1), numbers(b));
    EXPECT_EQ(boundaryValues(*h2), numbers(b));
}

TEST_F(ChartGroup, RemovingTheLastMemberScalesTheGroupToZeroToOne)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    auto h1 = histogram(spread(10, 1.2, 3.4));
    add(*group, h1);
    group->invoke(u"Remove", Method, {Variant(1)});
    EXPECT_EQ(count(*group), 0);
    const QStringList b = TechScaleFunc::techBoundaries(10, std::nullopt, std::nullopt);
    EXPECT_EQ(textList(group->invoke(u"Scales", Get)),
              TechScaleFunc::techScaleMarks(0, b[1].toDouble() - b[0].toDouble(), std::nullopt, std::nullopt));
}

TEST_F(ChartGroup, ChartWithoutDataShowsTheGroupsSampleUntilItLeaves)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    auto shared = sample(spread(8, 4, 6));
    group->invoke(u"OrderedSample", Set, {Variant(shared)});
    auto chart = create("HxStatGraph.CValueChart");
    EventLog events(chart.get());
    add(*group, chart);
    EXPECT_EQ(chart->invoke(u"OrderedSample", Get).toObject(), shared);
    EXPECT_TRUE(events.take().contains(QStringLiteral("ClassedSampleChanged")));
    EXPECT_FALSE(boundaryValues(*chart).empty());  // the group's classes

    group->invoke(u"Remove", Method, {Variant(1)});
    EXPECT_FALSE(chart->invoke(u"OrderedSample", Get).toObject());
    EXPECT_TRUE(events.take().contains(QStringLiteral("ClassedSampleChanged")));
}

// The usual client code adds a chart it keeps no reference of its own to
// ("group.Add New CHistogram"): the group holds it as a collection does.
TEST_F(ChartGroup, HoldsChartsAddedWithoutAnotherReference)
{
    auto group = create("HxStatGraph.CStatGraphSync");
    std::weak_ptr<ComObject> first, second;
    {
        auto h = histogram(spread(10, 1.2, 3.4));
        first = h;
        add(*group, h, "first");
    }
    {
        auto h = histogram(spread(12, 2.0, 7.9));
        second = h;
        add(*group, h);
    }
    ASSERT_EQ(count(*group), 2);
    ASSERT_FALSE(first.expired());
    ASSERT_FALSE(second.expired());
    EXPECT_EQ(group->invoke(u"Item", Get, {Variant(QStringLiteral("first"))}).toObject(), first.lock());
    EXPECT_EQ(groupOf(*first.lock()), dynamic_cast<IStatGraphGroup*>(group.get()));

    group->invoke(u"ClassLimit", Let, {Variant(-5)});
    const std::vector<double> b = numbers(TechScaleFunc::techBoundaries(-5, 1.2, 7.9));
    EXPECT_EQ(boundaryValues(*first.lock()), b);
    EXPECT_EQ(boundaryValues(*second.lock()), b);
    EXPECT_NO_THROW(group->invoke(u"Paint", Method));

    // Removing gives the chart up; the group keeps no link to it.
    group->invoke(u"Remove", Method, {Variant(QStringLiteral("first"))});
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(count(*group), 1);
    group.reset();
    EXPECT_TRUE(second.expired());
}

// Either side may go first, and neither keeps the other alive once the
// clients let go of both: the chart's link back to its group is no
// ownership, so the two form no cycle.
TEST_F(ChartGroup, GroupAndMembersEndInAnyOrder)
{
    {
        // The group ends first: members the clients still hold go back to
        // their own settings and keep no link to it.
        auto group = create("HxStatGraph.CStatGraphSync");
        std::weak_ptr<ComObject> groupAlive = group;
        auto shared = sample(spread(8, 4, 6));
        group->invoke(u"OrderedSample", Set, {Variant(shared)});
        group->invoke(u"hdc", Let, {Variant(77)});
        auto follower = create("HxStatGraph.CHistogram");
        auto own = histogram(spread(10, 1.2, 3.4));
        add(*group, follower);
        add(*group, own);
        ASSERT_EQ(follower->invoke(u"hdc", Get).toLong(), 77);
        group.reset();
        EXPECT_TRUE(groupAlive.expired());
        EXPECT_EQ(groupOf(*follower), nullptr);
        EXPECT_EQ(groupOf(*own), nullptr);
        EXPECT_EQ(follower->invoke(u"hdc", Get).toLong(), 0);
        EXPECT_FALSE(follower->invoke(u"OrderedSample", Get).toObject());
        EXPECT_NO_THROW(own->invoke(u"ClassLimit", Let, {Variant(4)}));
        EXPECT_NO_THROW(own->invoke(u"Paint", Method));
    }
    {
        // The clients let go of the members first: the group still holds
        // and synchronises them, and they end with it.
        auto group = create("HxStatGraph.CStatGraphSync");
        auto h1 = histogram(spread(10, 1.2, 3.4));
        auto h2 = histogram(spread(12, 2.0, 7.9));
        std::weak_ptr<ComObject> m1 = h1, m2 = h2;
        add(*group, h1);
        add(*group, h2);
        h1.reset();
        h2.reset();
        EXPECT_EQ(count(*group), 2);
        group->invoke(u"ClassLimit", Let, {Variant(-5)});
        EXPECT_EQ(boundaryValues(*m1.lock()), numbers(TechScaleFunc::techBoundaries(-5, 1.2, 7.9)));
        EXPECT_NO_THROW(group->invoke(u"Paint", Method));
        group.reset();
        EXPECT_TRUE(m1.expired());
        EXPECT_TRUE(m2.expired());
    }
    for (bool groupFirst : {true, false}) {
        SCOPED_TRACE(groupFirst);
        auto group = create("HxStatGraph.CStatGraphSync");
        auto chart = create("HxStatGraph.CValueChart");
        std::weak_ptr<ComObject> groupAlive = group, chartAlive = chart;
        add(*group, chart);
        if (groupFirst) {
            group.reset();
            EXPECT_TRUE(groupAlive.expired());
            EXPECT_EQ(groupOf(*chart), nullptr);
            chart.reset();
        } else {
            chart.reset();
            EXPECT_FALSE(chartAlive.expired());
            group.reset();
        }
        EXPECT_TRUE(groupAlive.expired());
        EXPECT_TRUE(chartAlive.expired());
    }
}
