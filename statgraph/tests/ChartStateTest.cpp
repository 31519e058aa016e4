/*
 * Drives histograms through their late-bound members and checks what they store, which events they
 * pass on and which classes and scales they derive. Each test creates its charts by registered
 * name, assigns with invoke and reads the result back the same way, while EventLog gathers the
 * events between two calls of take(). Some tables run all their rows on one chart, so a row can
 * depend on the value an earlier one left. Expected boundaries are compared as numbers within
 * 1e-9, exact scale marks as texts.
 */
#include "ChartTestSupport.h"

#include "platform/vb/VbError.h"

#include <QLocale>

#include <cmath>

using namespace zarp::statgraph::testing;
using zarp::vb::VarType;

namespace {
// The count is that of boundaries, one more than the classes: steps(0, 1, 11) runs from 0 to 10
// and stands for ten classes. Each value is multiplied out from the start, so no error adds up.
std::vector<double> steps(double from, double step, int count)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(from + i * step);
    return v;
}
// A failed ASSERT_EQ leaves this function but not the calling test. It also keeps the loop from
// reading past the end of a shorter vector.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "at " << i;
}
}  // namespace

TEST_F(RegisteredCharts, NewChartReadsTheDefaults)
{
    auto chart = create("HxStatGraph.CHistogram");
    struct Case {
        const char16_t* member;
        Variant expected;
    };
    // The types matter as much as the values: unset sizes read as Empty but unset limits as Null,
    // and the untouched ClassLimit is an int16_t, whereas one that was assigned reads back as
    // int32_t.
    const Case cases[] = {
        {u"hdc", Variant(int32_t(0))},         {u"Fontname", Variant(QString())},  {u"Height", Variant()},
        {u"Width", Variant()},                 {u"Left", Variant()},               {u"Top", Variant()},
        {u"LSpecLimit", Variant::null()},      {u"USpecLimit", Variant::null()},   {u"ClassLimit", Variant(int16_t(0))},
        {u"ScaleMarks", Variant(int16_t(0))},  {u"ShowSpecLimits", Variant(true)}, {u"AutoScale", Variant(true)},
        {u"Scales", Variant()},                {u"Orientation", Variant(int16_t(0))}, {u"Appearance", Variant(int16_t(0))},
        {u"BackplaneStyle", Variant(int16_t(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.member).toStdString());
        const Variant v = chart->invoke(QString::fromUtf16(c.member), Get);
        EXPECT_EQ(v.type(), c.expected.type());
        EXPECT_TRUE(v == c.expected);
    }
    EXPECT_FALSE(chart->invoke(u"Boundaries", Get).toObject());
    EXPECT_FALSE(chart->invoke(u"OrderedSample", Get).toObject());
}

TEST_F(RegisteredCharts, SettingsIgnoreValuesOfTheWrongKind)
{
    auto chart = create("HxStatGraph.CHistogram");
    struct Step {
        const char* name;
        const char16_t* member;
        Variant value;
        Variant expected;  // read back afterwards
    };
    // Keep the order of the rows. A refused value must leave the one stored before it, so Height
    // is still 300 after -1, and ClassLimit still 8 (from 7.6) after a text.
    const Step steps[] = {
        {"height stored as double", u"Height", Variant(QStringLiteral("300")), Variant(300.0)},
        {"negative height ignored", u"Height", Variant(-1), Variant(300.0)},
        {"zero height stored", u"Height", Variant(0), Variant(0.0)},
        {"empty resets", u"Height", Variant(), Variant()},
        {"left keeps the text", u"Left", Variant(QStringLiteral("12")), Variant(QStringLiteral("12"))},
        {"left ignores other text", u"Left", Variant(QStringLiteral("abc")), Variant(QStringLiteral("12"))},
        {"class limit as long", u"ClassLimit", Variant(7.6), Variant(int32_t(8))},
        {"class limit ignores text", u"ClassLimit", Variant(QStringLiteral("x")), Variant(int32_t(8))},
        {"class limit empty is 0", u"ClassLimit", Variant(), Variant(int32_t(0))},
        {"scale marks stored", u"ScaleMarks", Variant(5), Variant(int32_t(5))},
        {"scale marks 1 refused", u"ScaleMarks", Variant(1), Variant(int32_t(5))},
        {"scale marks negative refused", u"ScaleMarks", Variant(-2), Variant(int32_t(5))},
        {"spec limit numeric text", u"LSpecLimit", Variant(QStringLiteral("2.5")), Variant(2.5)},
        {"spec limit ignores text", u"LSpecLimit", Variant(QStringLiteral("low")), Variant(2.5)},
        {"spec limit null", u"LSpecLimit", Variant::null(), Variant::null()},
        {"show limits as boolean", u"ShowSpecLimits", Variant(0), Variant(false)},
        {"fontname any value", u"Fontname", Variant(12), Variant(12)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        chart->invoke(QString::fromUtf16(s.member), Let, {s.value});
        const Variant v = chart->invoke(QString::fromUtf16(s.member), Get);
        EXPECT_EQ(v.type(), s.expected.type());
        EXPECT_TRUE(v == s.expected);
    }
    // Without automatic scaling the scale marks are not even looked at.
    chart->invoke(u"AutoScale", Let, {Variant(false)});
    // 9 is a different count from the stored 5, so reading 5 again shows that the assignment had
    // no effect.
    chart->invoke(u"ScaleMarks", Let, {Variant(9)});
    EXPECT_TRUE(chart->invoke(u"ScaleMarks", Get) == Variant(int32_t(5)));
}

TEST_F(RegisteredCharts, ScalesAcceptOnlyDistinctNumericTexts)
{
    auto chart = create("HxStatGraph.CHistogram");
    chart->invoke(u"OrderedSample", Set, {Variant(sample({1, 2, 3}))});  // scales of its own first
    EventLog events(chart.get());
    zarp::vb::VariantArray doubles(0, 1);
    // The two values differ, so equal entries cannot be the reason why this array is refused.
    doubles[0] = Variant(1.0);
    doubles[1] = Variant(2.0);
    struct Case {
        const char* name;
        Variant value;
        bool stored;
        bool event;
    };
    // Storing and raising the event are separate results: a single text raises ScalesChanged
    // although the old scales stay. Descending texts are kept in the order given.
    const Case cases[] = {
        {"doubles", Variant(doubles), false, false},
        {"one text", texts({"5"}), false, true},
        {"equal texts", texts({"1", "2", "1"}), false, false},
        {"not a number", texts({"1", "x"}), false, false},
        {"descending", texts({"3", "2", "1"}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison works because the accepted row differs from the scales the sample
        // produced; equal scales would look like a refusal.
        const QStringList before = textList(chart->invoke(u"Scales", Get));
        chart->invoke(u"Scales", Let, {c.value});
        const QStringList after = textList(chart->invoke(u"Scales", Get));
        EXPECT_EQ(after != before, c.stored);
        if (c.stored) {
            EXPECT_EQ(after, textList(c.value));
        }
        EXPECT_EQ(events.take(), c.event ? QStringList{QStringLiteral("ScalesChanged")} : QStringList{});
    }
}

// Attaching a sample classifies it and scales the axis by itself, with one
// ScalesChanged passed on by the chart.
TEST_F(RegisteredCharts, TypicalRunClassifiesAndScalesTheSample)
{
    auto chart = create("HxStatGraph.CHistogram");
    EventLog events(chart.get());
    chart->invoke(u"OrderedSample", Set, {Variant(sample(spread(100, 0.1, 9.9)))});
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("ScalesChanged")});
    // The same as techBoundaries(10, 0.1, 9.9): the ideal width 0.98 leads to step 1, and ten
    // steps from 0 reach 10.
    expectNear(boundaryValues(*chart), steps(0, 1, 11));
    // Ten marks asked for by range and class width: at most nine intervals
    // fit on the step 2, padded to ten marks.
    EXPECT_EQ(textList(chart->invoke(u"Scales", Get)), (QStringList{"-4", "-2", "0", "2", "4", "6", "8", "10", "12", "14"}));
    const Variant f = chart->invoke(u"Frequencies", Get);
    ASSERT_TRUE(f.isArray());
    EXPECT_EQ(f.array().lbound(), 0);
    EXPECT_EQ(f.array().ubound(), 9);
    int total = 0;
    for (const Variant& e : f.array().values()) {
        EXPECT_EQ(e.type(), VarType::Long);
        total += e.toLong();
    }
    EXPECT_EQ(total, 100);

    // A property that recalculates takes the values added meanwhile.
    auto s = zarp::com::comObject(chart->invoke(u"OrderedSample", Get));
    s->invoke(u"Insert", Method, {Variant(25.0)});
    // 0 is the value ClassLimit already has; the assignment itself brings about the new
    // classification.
    chart->invoke(u"ClassLimit", Let, {Variant(0)});
    // The new maximum 25 leads to step 2, and thirteen of them from 0 reach 26.
    expectNear(boundaryValues(*chart), steps(0, 2, 14));
}

TEST_F(RegisteredCharts, AutomaticClassesOfTheWorkedExamples)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        Variant lower, upper, show, classLimit;
        std::vector<double> expected;
    };
    const Variant none = Variant::null();
    // Each grid ends at the first boundary that covers the upper end: 3.20 + 14 x 0.05 = 3.90 for
    // 3.87, and 9.8 + 5 x 0.2 = 10.8 for the limit 10.7. Meeting it exactly is enough, as with
    // 10.45 in the fourth row. Equal values have no width of their own: two limits supply the
    // range 4.0 to 6.5 even when hidden, and with one limit the unit interval 5 to 6 around 5.3 is
    // divided.
    const Case cases[] = {
        {"101 values, 13 classes", spread(101, 3.21, 3.87), none, none, true, 0, steps(3.20, 0.05, 15)},
        {"at most five classes", {1.1, 2.3, 7.7}, none, none, true, -5, steps(0, 2, 5)},
        {"limits give the grid", {9.93, 10.04, 10.21, 10.45}, 9.8, 10.7, true, 0, steps(9.8, 0.2, 6)},
        {"hidden limits", {9.93, 10.04, 10.21, 10.45}, 9.8, 10.7, false, 0, steps(9.9, 0.05, 12)},
        {"equal values open to the limits", {5.3, 5.3, 5.3}, 4.0, 6.5, false, 0, steps(3.8, 0.2, 15)},
        {"equal values, one limit", {5.3, 5.3, 5.3}, 4.0, none, false, 0, steps(5.0, 0.1, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = create("HxStatGraph.CHistogram");
        // The sample is attached last so that its classification already works with these
        // settings.
        chart->invoke(u"LSpecLimit", Let, {c.lower});
        chart->invoke(u"USpecLimit", Let, {c.upper});
        chart->invoke(u"ShowSpecLimits", Let, {c.show});
        chart->invoke(u"ClassLimit", Let, {c.classLimit});
        chart->invoke(u"OrderedSample", Set, {Variant(sample(c.values))});
        expectNear(boundaryValues(*chart), c.expected);
    }
}

TEST_F(RegisteredCharts, AxisReachesTheShownLimits)
{
    auto chart = create("HxStatGraph.CHistogram");
    chart->invoke(u"LSpecLimit", Let, {Variant(9.8)});
    chart->invoke(u"USpecLimit", Let, {Variant(10.7)});
    chart->invoke(u"OrderedSample", Set, {Variant(sample({9.93, 10.04, 10.21, 10.45}))});
    const QStringList scales = textList(chart->invoke(u"Scales", Get));
    ASSERT_GE(scales.size(), 2);
    // Both limits lie outside the sample's 9.93 to 10.45, so marks that covered the values alone
    // could miss them. The step is left open.
    EXPECT_LE(scales.first().toDouble(), 9.8);
    EXPECT_GE(scales.last().toDouble(), 10.7);

    // No sample: the range of the limits alone, or 0..1 without them.
    auto empty = create("HxStatGraph.CHistogram");
    // Scales is Empty on a new chart; assigning even the default class limit makes the chart work
    // them out.
    empty->invoke(u"ClassLimit", Let, {Variant(0)});
    EXPECT_EQ(textList(empty->invoke(u"Scales", Get)), (QStringList{"0", "1"}));
    EXPECT_TRUE(boundaryValues(*empty).empty());
}

// Values on the grid of the limits' resolution start exactly on the first
// boundary; the lower end is closed so that they are classified anyway.
TEST_F(RegisteredCharts, GridAlignedSampleIsClassified)
{
    for (bool autoScale : {true, false}) {
        SCOPED_TRACE(autoScale);
        auto chart = create("HxStatGraph.CHistogram");
        chart->invoke(u"AutoScale", Let, {Variant(autoScale)});
        chart->invoke(u"LSpecLimit", Let, {Variant(9.8)});
        chart->invoke(u"USpecLimit", Let, {Variant(10.7)});
        chart->invoke(u"OrderedSample", Set, {Variant(sample({10.0, 10.1, 10.1, 10.3}))});
        chart->invoke(u"ClassLimit", Let, {Variant(0)});  // classifies (and switches on) without automatic scaling too
        expectNear(boundaryValues(*chart), steps(10.0, 0.1, 4));
        const Variant f = chart->invoke(u"Frequencies", Get);
        // Classes are closed at the top: both 10.1 join 10.0 in the first, nothing lies above 10.1
        // up to 10.2, and 10.3 ends the third.
        EXPECT_EQ(textList(f), (QStringList{"3", "0", "1"}));  // 10.0 in the first class
        if (!autoScale) {
            // Three of the four values are at or below 10.2.
            EXPECT_NEAR(chart->invoke(u"Distribution", Get, {Variant(10.2)}).toDouble(), 0.75, 1e-12);
        }
    }
}

TEST_F(RegisteredCharts, OneOutlierDoesNotGiveThousandsOfClasses)
{
    auto chart = create("HxStatGraph.CHistogram");
    // Both limits have the resolution 0.001, at which the range 10.0 to 50.0 would take 40,000
    // classes.
    chart->invoke(u"LSpecLimit", Let, {Variant(9.999)});
    chart->invoke(u"USpecLimit", Let, {Variant(10.001)});
    chart->invoke(u"OrderedSample", Set, {Variant(sample({10.0, 10.0005, 10.001, 50.0}))});
    // For an empty result the subtraction wraps round to a huge number, which the upper bound
    // below rejects.
    const size_t classes = boundaryValues(*chart).size() - 1;
    EXPECT_GE(classes, 10u);
    EXPECT_LE(classes, 25u);
}

// A sample a few hundred resolution steps wide keeps one class per step;
// only a range of millions of steps (an outlier) leaves the grid.
TEST_F(RegisteredCharts, ResolutionGridHoldsUpToTenThousandClasses)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool onGrid;
    };
    // (109.0 - 10.0) / 0.01 is 9,900, just under the limit in the test's name, while the outlier
    // makes it 10,000,000. The rows stay clear of the turning point itself.
    const Case cases[] = {
        {"250 steps", spread(26, 9.0, 11.5), true},
        {"9,900 steps", {10.0, 10.5, 109.0}, true},
        {"outlier 10^7 steps away", {10.0, 10.05, 10.1, 100010.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = create("HxStatGraph.CHistogram");
        chart->invoke(u"LSpecLimit", Let, {Variant(9.99)});  // resolution 0.01
        chart->invoke(u"USpecLimit", Let, {Variant(10.01)});
        chart->invoke(u"OrderedSample", Set, {Variant(sample(c.values))});
        const std::vector<double> b = boundaryValues(*chart);
        ASSERT_GE(b.size(), 2u);
        const double steps = (c.values.back() - c.values.front()) / 0.01;
        if (c.onGrid) {
            EXPECT_NEAR(b[1] - b[0], 0.01, 1e-9);
            // Not an exact count, since an open lower end puts the first boundary below the
            // minimum and so adds a class.
            EXPECT_GE(double(b.size() - 1), steps);
        } else {
            // techBoundaries(10, 10, 100010) takes eleven classes of 10,000 from 0, so 13 leaves
            // some room.
            EXPECT_LE(b.size() - 1, 13u);
        }
    }
}

TEST_F(RegisteredCharts, LookPropertiesKeepTheirRange)
{
    struct Case {
        const char* name;
        const char16_t* member;
        Variant value;
        Variant expected;
    };
    // The type tells a refused value from a stored 0: the first two rows still read the int16_t
    // default, while accepted values come back as int32_t. Orientation is set to 1 by a text and
    // must survive the four rows after it. VB's True is -1 and out of range, but False is 0 and is
    // stored.
    const Case cases[] = {
        {"appearance 3 refused", u"Appearance", Variant(3), Variant(int16_t(0))},
        {"orientation 2 refused", u"Orientation", Variant(2), Variant(int16_t(0))},
        {"backplane 3 stored", u"BackplaneStyle", Variant(3), Variant(int32_t(3))},
        {"1.5 rounds to 2", u"Appearance", Variant(1.5), Variant(int32_t(2))},
        {"2.5 rounds to 2", u"BackplaneStyle", Variant(2.5), Variant(int32_t(2))},
        {"0.5 rounds to 0", u"Appearance", Variant(0.5), Variant(int32_t(0))},
        {"text 1", u"Orientation", Variant(QStringLiteral("1")), Variant(int32_t(1))},
        {"other text ignored", u"Orientation", Variant(QStringLiteral("one")), Variant(int32_t(1))},
        {"null ignored", u"Orientation", Variant::null(), Variant(int32_t(1))},
        {"empty ignored", u"Orientation", Variant(), Variant(int32_t(1))},
        {"true ignored", u"Orientation", Variant(true), Variant(int32_t(1))},
        {"false stores 0", u"Orientation", Variant(false), Variant(int32_t(0))},
    };
    auto chart = create("HxStatGraph.CHistogram");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->invoke(QString::fromUtf16(c.member), Let, {c.value});
        const Variant v = chart->invoke(QString::fromUtf16(c.member), Get);
        EXPECT_EQ(v.type(), c.expected.type());
        EXPECT_TRUE(v == c.expected);
    }
    // Too large for a 32-bit Long, this number raises an error instead of being ignored, and the 0
    // from the 0.5 row must remain.
    EXPECT_THROW(chart->invoke(u"Appearance", Let, {Variant(1e20)}), zarp::com::ComError);
    EXPECT_TRUE(chart->invoke(u"Appearance", Get) == Variant(int32_t(0)));
}

TEST_F(RegisteredCharts, ChartPassesOnEachStateEventOnce)
{
    auto chart = create("HxStatGraph.CHistogram");
    chart->invoke(u"AutoScale", Let, {Variant(false)});
    auto s = sample({1, 2, 3});
    chart->invoke(u"OrderedSample", Set, {Variant(s)});
    // The log starts once the sample is attached, so events of the setup do not count.
    EventLog events(chart.get());
    // Classifying is on without automatic scaling: every insertion recounts.
    s->invoke(u"Insert", Method, {Variant(2.5)});
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("ClassedSampleChanged")});
    chart->invoke(u"AutoScale", Let, {Variant(true)});
    // Switching automatic scaling on rescales at once, without reporting the classes a second
    // time.
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("ScalesChanged")});
}

TEST_F(RegisteredCharts, FrequenciesPassClassificationErrorsOn)
{
    auto chart = create("HxStatGraph.CHistogram");
    // Without a sample Frequencies gives an empty array, whereas Distribution below has to fail.
    EXPECT_EQ(chart->invoke(u"Frequencies", Get).array().size(), 0);
    try {
        chart->invoke(u"Distribution", Get, {Variant(1.0)});
        // Reached if nothing was thrown; without this line a missing error would go unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const zarp::com::ComError& e) {
        // The text names the class and member where the error arose, so the chart has to hand it
        // on with that start intact.
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("CClassification::Distribution")));
    }
}

// Boundary and scale texts travel in the user's number format, and the
// sample library reads them back in the same one.
TEST_F(RegisteredCharts, TextsUseTheUsersDecimalSign)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto chart = create("HxStatGraph.CHistogram");
    chart->invoke(u"OrderedSample", Set, {Variant(sample(spread(101, 3.21, 3.87)))});
    const std::vector<double> b = boundaryValues(*chart);
    const QStringList scales = textList(chart->invoke(u"Scales", Get));
    // The default locale holds for the whole process. It is put back after both results are read
    // but before the first check, because a failing ASSERT_FALSE leaves the test at once and could
    // leave German numbers to later tests.
    QLocale::setDefault(QLocale::c());
    // The first row of AutomaticClassesOfTheWorkedExamples has the same sample and grid, so a
    // comma misread on the way would show up here.
    expectNear(b, steps(3.20, 0.05, 15));
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_TRUE(scales.first().contains(u','));
}
