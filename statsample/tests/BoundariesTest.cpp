/*
 * Drives a Boundaries object through its named Value and Count members instead of its C++ class.
 * The fixture makes a fresh object for each test, writes whole sets or single entries through put,
 * and reads the result back as short texts. An event log beside it shows whether a write counted
 * as a change, which tells refused and repeated writes from effective ones.
 */
#include "SampleTestSupport.h"

using namespace zarp::statsample;
using namespace zarp::statsample::testing;

namespace {

class Boundaries : public RegisteredLibrary {
protected:
    void SetUp() override
    {
        RegisteredLibrary::SetUp();
        obj = create("HxStatSample.Boundaries");
    }
    void put(const Variant& v) { obj->invoke(u"Value", Let, {v}); }
    // Index first, new value last; leaving the index out, as above, replaces the whole set.
    void put(int index, const Variant& v) { obj->invoke(u"Value", Let, {Variant(index), v}); }
    // "value/flag" per boundary, as read through the indexed get.
    QStringList state()
    {
        QStringList out;
        const int n = obj->invoke(u"Count", Get).toLong();
        // With n = 2 the reads go 0, 2, 1, 3: each value is followed by its flag, n places further
        // on.
        for (int i = 0; i < n; ++i)
            out << obj->invoke(u"Value", Get, {Variant(i)}).toString() + u'/' + obj->invoke(u"Value", Get, {Variant(n + i)}).toString();
        return out;
    }
    QString failure(const std::function<void()>& call) { return failureOf(call).description; }
    std::shared_ptr<ComObject> obj;
};

}  // namespace

TEST_F(Boundaries, SortsAndMergesAWholeSet)
{
    EventLog events(obj.get());
    put(array({Variant(3.0), Variant(1.0), Variant(2.0)}));
    EXPECT_EQ(state(), QStringList({"1/False", "2/False", "3/False"}));
    put(array({Variant(3.0), Variant(1.0), Variant(2.0)}));
    EXPECT_EQ(events.take().size(), 1);  // the same set again changes nothing

    // The numbers and the text all convert, and the two entries that equal 2 have equal flags, so
    // they merge into one boundary.
    put(array({Variant(1), Variant(int16_t(2)), Variant(QStringLiteral("2"))}));
    EXPECT_EQ(state(), QStringList({"1/False", "2/False"}));

    // 1-based bounds read like 0-based ones.
    put(table({{Variant(0.0), Variant(true)}, {Variant(20.0), Variant(false)}, {Variant(10.0), Variant(int32_t(1))}}, 1));
    // Rows are sorted as pairs, so the flag of 10 moves with it; the number 1 counts as True.
    EXPECT_EQ(state(), QStringList({"0/True", "10/True", "20/False"}));

    const Variant whole = obj->invoke(u"Value", Get);
    const vb::VariantArray& a = whole.array();
    ASSERT_EQ(a.dimensions(), 2);
    EXPECT_EQ(a.at({1, 0}), Variant(10.0));
    EXPECT_EQ(a.at({1, 1}), Variant(true));
    EXPECT_EQ(a.values()[4], Variant(true));  // the flag of row i lies n cells after its value

    events.take();
    put(array({}));
    EXPECT_EQ(obj->invoke(u"Count", Get), Variant(int32_t(0)));
    EXPECT_EQ(events.take().size(), 1);
}

TEST_F(Boundaries, RefusesBadSetsAndKeepsTheOldOne)
{
    put(array({Variant(1.0), Variant(2.0)}));
    EventLog events(obj.get());
    struct Case {
        const char* name;
        Variant value;
        QString text;
    };
    // Bounds are lower and upper: rows 0 to 1, columns 0 to 2.
    vb::VariantArray threeColumns({{0, 1}, {0, 2}});
    const Case cases[] = {
        {"no array", Variant(1.0), QStringLiteral("CBoundaries::Boundaries - Missing array")},
        {"three columns", Variant(threeColumns), QStringLiteral("CBoundaries::Boundaries - Error in array parameter")},
        {"equal values, different flags", table({{Variant(2.0), Variant(true)}, {Variant(2.0), Variant(false)}}),
         QStringLiteral("CBoundaries::Boundaries - Error reading data")},
        {"text that is no number", array({Variant(QStringLiteral("x"))}), QStringLiteral("CBoundaries::Boundaries - Error reading data")},
    };
    // The cases share one object, so a refused set that left a trace would show in the state read
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure f = failureOf([&] { put(c.value); });
        EXPECT_EQ(f.description, c.text);
        EXPECT_EQ(f.source, QStringLiteral("HxStatSample.Boundaries.1"));
    }
    EXPECT_EQ(state(), QStringList({"1/False", "2/False"}));
    EXPECT_EQ(events.take().size(), 0);
}

TEST_F(Boundaries, ChangesSingleValuesAndFlagsWithinTheirNeighbours)
{
    put(array({Variant(1.0), Variant(2.0), Variant(3.0)}));
    EventLog events(obj.get());
    struct Case {
        const char* name;
        int index;
        Variant value;
        QString text;  // empty: accepted
    };
    // The cases build on each other from 1, 2, 3: 2.5 fits between 1 and 3, then -10 has no lower
    // neighbour to respect, and a Boolean at index 2 sets the flag of 3. Those three writes are
    // the three events counted below.
    const Case cases[] = {
        {"above the next", 1, Variant(5.0), QStringLiteral("CBoundaries:: Value - Illegal Value")},
        {"equal to the previous", 1, Variant(1.0), QStringLiteral("CBoundaries:: Value - Illegal Value")},
        {"between", 1, Variant(2.5), {}},
        {"first, far below", 0, Variant(-10.0), {}},
        {"flag of the last", 2, Variant(true), {}},
        {"flag beyond the end", 3, Variant(true), QStringLiteral("CBoundaries:: Value - Index out of range")},
        {"value beyond the end", 3, Variant(4.0), QStringLiteral("CBoundaries:: Value - Index out of range")},
        {"value that is no number", 0, Variant(QStringLiteral("x")), QStringLiteral("CBoundaries::Value - Error in value type")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure([&] { put(c.index, c.value); }), c.text);
    }
    EXPECT_EQ(state(), QStringList({"-10/False", "2.5/False", "3/True"}));
    EXPECT_EQ(events.take().size(), 3);
    put(2, Variant(true));
    put(1, Variant(2.5));
    EXPECT_EQ(events.take().size(), 0);  // unchanged values fire nothing

    // The Boolean write has to succeed, since the error expected here must come from the text
    // index after it.
    EXPECT_EQ(failure([&] { put(0, Variant(true)); obj->invoke(u"Value", Let, {Variant(QStringLiteral("x")), Variant(1.0)}); }),
              QStringLiteral("CBoundaries::Value - Error in index type"));
}

TEST_F(Boundaries, ReadsValuesThenFlagsByIndex)
{
    put(table({{Variant(1.0), Variant(false)}, {Variant(2.0), Variant(true)}, {Variant(3.0), Variant(false)}}));
    // Three boundaries put values at 0 to 2 and flags at 3 to 5, so 4 is the flag of 2.0 and 6 is
    // the first index past the end. Writing differs: there a Boolean takes the boundary's own
    // index.
    EXPECT_EQ(obj->invoke(u"Value", Get, {Variant(4)}), Variant(true));
    EXPECT_EQ(obj->invoke(u"Value", Get, {Variant(1)}), Variant(2.0));
    EXPECT_EQ(failure([&] { obj->invoke(u"Value", Get, {Variant(6)}); }), QStringLiteral("CBoundaries::Value - Index out of range"));
    EXPECT_EQ(failure([&] { obj->invoke(u"Value", Get, {Variant(-1)}); }), QStringLiteral("CBoundaries::Value - Index out of range"));
}
