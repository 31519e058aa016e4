/*
 * Tests a classification object that sorts counts into the classes between boundary values and
 * derives mean, spread and cumulative share from them. The fixture creates it next to a boundaries
 * object holding 0, 10 and 20 but leaves the two unconnected, so a test begins without classes.
 * The tests that compute something attach the boundaries, switch Classifying on and put the
 * frequencies. Calls go through invoke by member name, so a refusal shows as a failure with its
 * text, and an EventLog collects the signals fired since its last take.
 */
#include "SampleTestSupport.h"

using namespace zarp::statsample;
using namespace zarp::statsample::testing;

namespace {

class Classification : public RegisteredLibrary {
protected:
    void SetUp() override
    {
        RegisteredLibrary::SetUp();
        obj = create("HxStatSample.Classification");
        bounds = create("HxStatSample.Boundaries");
        bounds->invoke(u"Value", Let, {array({Variant(0.0), Variant(10.0), Variant(20.0)})});
    }
    // An object property is put with Set and an object reference; the plain values in these tests
    // use Let.
    void attach(const std::shared_ptr<ComObject>& b) { obj->invoke(u"Boundaries", Set, {Variant(Variant::ObjectRef(b))}); }
    void putFrequencies(const Variant& v) { obj->invoke(u"Frequencies", Let, {v}); }
    double get(const char16_t* name) { return obj->invoke(QStringView(name), Get).toDouble(); }
    // Keeps only the text of the failure; call failureOf directly where the code or the source
    // matters too.
    QString failure(const std::function<void()>& call) { return failureOf(call).description; }
    std::shared_ptr<ComObject> obj;
    std::shared_ptr<ComObject> bounds;
};

}  // namespace

TEST_F(Classification, StartsWithoutClasses)
{
    EXPECT_EQ(obj->invoke(u"ClassCount", Get), Variant(int32_t(0)));
    EXPECT_EQ(obj->invoke(u"Classifying", Get), Variant(int32_t(0)));
    EXPECT_EQ(obj->invoke(u"Frequencies", Get).array().size(), 0);
    EXPECT_EQ(comObject(obj->invoke(u"Boundaries", Get)), nullptr);
    // Even a well-formed array is refused here, since without boundaries there is no class to hold
    // a count.
    EXPECT_EQ(failure([&] { putFrequencies(array({Variant(1)})); }), QStringLiteral("CClassification::Frequencies - No classes defined"));
    const Failure f = failureOf([&] { obj->invoke(u"Mean", Get); });
    EXPECT_EQ(f.description, QStringLiteral("CClassification::Mean - Not Classifying "));
    EXPECT_EQ(f.source, QStringLiteral("HxStatSample.Classification.1"));
}

TEST_F(Classification, ComputesGroupedMeanSpreadAndDistribution)
{
    EventLog events(obj.get());
    attach(bounds);
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("ClassificationChanged")});  // also while not classifying
    EXPECT_EQ(obj->invoke(u"ClassCount", Get), Variant(int32_t(2)));
    EXPECT_EQ(comObject(obj->invoke(u"Boundaries", Get)), bounds.get());

    // 5 reads back as 1: the switch keeps on or off, not the number given. Putting 1 afterwards is
    // therefore no change and fires nothing.
    obj->invoke(u"Classifying", Let, {Variant(5)});
    EXPECT_EQ(obj->invoke(u"Classifying", Get), Variant(int32_t(1)));
    obj->invoke(u"Classifying", Let, {Variant(1)});
    EXPECT_EQ(events.take().size(), 1);  // only the switch from off to on

    putFrequencies(array({Variant(1.0), Variant(3.0)}));  // reals are read as counts
    EXPECT_EQ(events.take().size(), 1);
    // Each count stands at the middle of its class: (1 * 5 + 3 * 15) / 4 = 12.5. The squared
    // deviations sum to 56.25 + 3 * 6.25 = 75; divided by n - 1 = 3 that is 25, whose root is 5.
    EXPECT_EQ(get(u"Mean"), 12.5);
    EXPECT_EQ(get(u"StdDev"), 5);
    // The share grows linearly inside a class: at 15 the first class gives 1 and half of the
    // second 1.5, so 2.5 / 4 = 0.625. Up to the first boundary it is 0, from the last one on it is
    // 1.
    const std::pair<double, double> distribution[] = {{10, 0.25}, {15, 0.625}, {-1, 0}, {0, 0}, {5, 0.125}, {20, 1}, {99, 1}};
    for (const auto& [x, share] : distribution) {
        SCOPED_TRACE(x);
        EXPECT_EQ(obj->invoke(u"Distribution", Get, {Variant(x)}), Variant(share));
    }

    putFrequencies(array({Variant(1), Variant(3)}));
    EXPECT_EQ(events.take().size(), 0);  // the same counts again
    struct Case {
        const char* name;
        Args args;
        QString text;
    };
    const Case cases[] = {
        {"negative count", {array({Variant(1), Variant(-1)})}, QStringLiteral("CClassification::Frequencies - Error reading data")},
        {"too many counts", {array({Variant(1), Variant(2), Variant(3)})}, QStringLiteral("CClassification::Frequencies - Error in array size")},
        {"no array", {Variant(1)}, QStringLiteral("CClassification::Frequencies - Missing array")},
        {"two dimensions", {table({{Variant(1), Variant(1)}})}, QStringLiteral("CClassification::Frequencies - Error in array count")},
        {"class beyond the last", {Variant(2), Variant(1)}, QStringLiteral("CClassification::Frequencies - Index out of range")},
        {"negative single count", {Variant(0), Variant(-1)}, QStringLiteral("CClassification::Frequencies - Error in value type")},
        {"index that is no number", {Variant(QStringLiteral("x")), Variant(1)}, QStringLiteral("CClassification::Frequencies - Error in index type")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // invoke may write into its arguments, while the cases are const, hence the copy.
        Args args = c.args;
        EXPECT_EQ(failure([&] { obj->invoke(u"Frequencies", Let, args); }), c.text);
    }
    // The refused puts must leave the counts and the moments as they were, so the mean is still
    // that of 1 and 3 and no event is waiting.
    EXPECT_EQ(get(u"Mean"), 12.5);
    EXPECT_EQ(events.take().size(), 0);

    // With two arguments the put replaces the count of one class, given by its zero-based index.
    obj->invoke(u"Frequencies", Let, {Variant(0), Variant(3)});  // one class: mids 5 x3, 15 x3
    EXPECT_EQ(get(u"Mean"), 10);
    EXPECT_EQ(obj->invoke(u"Frequencies", Get, {Variant(0)}), Variant(int32_t(3)));
    EXPECT_EQ(events.take().size(), 1);

    obj->invoke(u"Classifying", Let, {Variant(0)});
    EXPECT_EQ(events.take().size(), 0);  // switching off fires nothing
    EXPECT_EQ(failure([&] { obj->invoke(u"Distribution", Get, {Variant(1.0)}); }), QStringLiteral("CClassification::Distribution - Not Classifying "));
}

TEST_F(Classification, ForgetsTheMomentsWhenOtherBoundariesAreAttached)
{
    attach(bounds);
    obj->invoke(u"Classifying", Let, {Variant(1)});
    putFrequencies(array({Variant(1), Variant(3)}));
    auto other = create("HxStatSample.Boundaries");
    other->invoke(u"Value", Let, {array({Variant(0.0), Variant(1.0), Variant(2.0)})});
    attach(other);
    // Mean reports an empty sample although the counts are kept, while Distribution answers 0
    // instead of failing.
    EXPECT_EQ(failure([&] { obj->invoke(u"Mean", Get); }), QStringLiteral("CClassification::Mean - Samplesize < 1 "));
    EXPECT_EQ(doubles(obj->invoke(u"Frequencies", Get)), (std::vector<double>{1, 3}));  // the counts stay
    EXPECT_EQ(obj->invoke(u"Distribution", Get, {Variant(1.5)}), Variant(0.0));  // no counts behind the moments

    // The old boundaries no longer reach this classification.
    EventLog events(obj.get());
    bounds->invoke(u"Value", Let, {Variant(1), Variant(11.0)});
    EXPECT_EQ(events.take().size(), 0);
    other->invoke(u"Value", Let, {Variant(2), Variant(true)});
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("ClassificationChanged")});
}

TEST_F(Classification, FollowsMovedBoundariesWithTheSameCounts)
{
    attach(bounds);
    obj->invoke(u"Classifying", Let, {Variant(1)});
    putFrequencies(array({Variant(1), Variant(3)}));
    // Moving a boundary of the attached object recomputes the moments from the kept counts, (1 * 5
    // + 3 * 25) / 4 = 20, whereas attaching another object drops them.
    bounds->invoke(u"Value", Let, {Variant(2), Variant(40.0)});  // mids 5 and 25 now
    EXPECT_EQ(get(u"Mean"), 20);
}

TEST_F(Classification, BoundariesOutlivingTheClassificationCallNothing)
{
    attach(bounds);
    // The boundaries must change after this release; the connection count of 0 at the end shows
    // that the classification has unhooked itself.
    obj.reset();
    bounds->invoke(u"Value", Let, {Variant(1), Variant(11.0)});  // would reach a dead listener owner
    EXPECT_EQ(bounds->connectionPoint().count(), 0);
}
