#include "ChartTestSupport.h"

#include "statgraph/CStatGraph.h"

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;

namespace {
// The part of a chart group that a chart state relies on.
class FakeGroup : public IStatGraphGroup {
public:
    FakeGroup() { state->setOwner(this); }
    ~FakeGroup() override { state->setOwner(nullptr); }
    IStatGraph& groupSettings() override { return *state; }
    Variant::ObjectRef groupActiveClassedSample() override { return state->ActiveClassedSample(); }
    void Synchronize() override { ++synchronizations; }

    std::shared_ptr<CStatGraph> state = std::make_shared<CStatGraph>();
    int synchronizations = 0;
};
}  // namespace

TEST_F(RegisteredCharts, ChartWithoutDataShowsItsGroupsSample)
{
    FakeGroup group;
    auto groupSample = sample({1, 2, 3});
    group.state->setOrderedSample(groupSample);
    group.state->letLSpecLimit(Variant(4.0));
    EXPECT_GT(group.synchronizations, 0);  // the group's own state hands over to the group

    auto empty = std::make_shared<CStatGraph>();
    auto own = std::make_shared<CStatGraph>();
    auto ownSample = sample({5});
    own->setOrderedSample(ownSample);

    EventLog emptyEvents(empty.get()), ownEvents(own.get());
    empty->setStatGraphSync(&group);
    own->setStatGraphSync(&group);
    EXPECT_EQ(emptyEvents.take(), QStringList{QStringLiteral("ClassedSampleChanged")});
    EXPECT_EQ(ownEvents.take(), QStringList{});
    EXPECT_EQ(empty->OrderedSample(), groupSample);
    EXPECT_EQ(own->OrderedSample(), ownSample);

    // Settings not set read the group's until the member stores its own.
    EXPECT_TRUE(empty->LSpecLimit() == Variant(4.0));
    empty->letHdc(0);
    group.state->letHdc(77);
    EXPECT_EQ(empty->hdc(), 77);
    empty->letAutoScale(Variant(false));
    empty->letLSpecLimit(Variant(5.0));
    EXPECT_TRUE(empty->LSpecLimit() == Variant(5.0));

    // Leaving goes back to the own (empty) classed sample.
    empty->setStatGraphSync(nullptr);
    EXPECT_EQ(emptyEvents.take(), QStringList{QStringLiteral("ClassedSampleChanged")});
    EXPECT_FALSE(empty->OrderedSample());
    own->setStatGraphSync(nullptr);
    EXPECT_EQ(ownEvents.take(), QStringList{});
}
