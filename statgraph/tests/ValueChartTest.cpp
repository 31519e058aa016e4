/*
 * Tests the value chart at two levels. The RegisteredCharts tests create the chart by its
 * registered name and drive it through invoke, so they cover how Variant input is converted,
 * stored or refused. There gapArray builds a gap list as a client would, and readGaps turns the
 * property back into plain gaps for comparison. The picture test needs no chart object: it calls
 * NextValueRun directly and walks a window of positions in which a gap takes up a place but holds
 * no value.
 */
#include "ChartTestSupport.h"

#include "statgraph/CValueChart.h"
#include "statgraph/CValueChartPicture.h"

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;
using Gap = CValueChart::Gap;

namespace {
// A gap list as the client passes it: (0 To 1, lower To lower + n - 1).
Variant gapArray(const std::vector<std::pair<Variant, Variant>>& entries, int firstLower = 0, int lower = 0)
{
    // The first dimension picks position or mark, the second the entry: two entries with lower = 3
    // give columns 3 To 4. Both lower bounds can be set because some cases depend on them.
    zarp::vb::VariantArray a({{firstLower, firstLower + 1}, {lower, lower + int(entries.size()) - 1}});
    for (size_t k = 0; k < entries.size(); ++k) {
        a.at({firstLower, lower + int(k)}) = entries[k].first;
        a.at({firstLower + 1, lower + int(k)}) = entries[k].second;
    }
    return Variant(std::move(a));
}

std::vector<Gap> readGaps(ComObject& chart)
{
    std::vector<Gap> out;
    const Variant v = chart.invoke(u"DisplayList", Get);
    // A list that was never set, or was dropped, reads as Empty, so there is no array to open.
    if (v.isEmpty())
        return out;
    const zarp::vb::VariantArray& a = v.array();
    EXPECT_EQ(a.lbound(1), 0);
    EXPECT_EQ(a.lbound(2), 0);
    for (int k = 0; k <= a.ubound(2); ++k) {
        EXPECT_EQ(a.at({0, k}).type(), zarp::vb::VarType::Long);
        out.push_back({a.at({0, k}).toLong(), a.at({1, k}).toLong()});
    }
    return out;
}
}  // namespace

TEST_F(RegisteredCharts, ValueChartStartsEmptyAndIgnoresUnusableSettings)
{
    auto chart = create("HxStatGraph.CValueChart");
    for (const char* name : {"DisplayStart", "Columns", "DisplayLength", "FontSize"})
        EXPECT_TRUE(chart->invoke(QString::fromLatin1(name), Get) == Variant(int32_t(0))) << name;
    EXPECT_TRUE(chart->invoke(u"GrafWidth", Get) == Variant(int16_t(0)));
    EXPECT_TRUE(chart->invoke(u"fontBold", Get) == Variant(false));
    EXPECT_TRUE(chart->invoke(u"MeanLine", Get).isEmpty());
    EXPECT_TRUE(chart->invoke(u"DisplayList", Get).isEmpty());

    chart->invoke(u"DisplayStart", Let, {Variant(7)});
    // The refused -1 must leave the 7 in place, while the 0 put next is a valid value and replaces
    // it.
    chart->invoke(u"DisplayStart", Let, {Variant(-1)});
    EXPECT_TRUE(chart->invoke(u"DisplayStart", Get) == Variant(int32_t(7)));
    chart->invoke(u"DisplayStart", Let, {Variant(0)});
    EXPECT_TRUE(chart->invoke(u"DisplayStart", Get) == Variant(int32_t(0)));

    chart->invoke(u"MeanLine", Let, {Variant(QStringLiteral("2"))});
    EXPECT_TRUE(chart->invoke(u"MeanLine", Get) == Variant(2.0));
    chart->invoke(u"MeanLine", Let, {Variant(QStringLiteral("middle"))});
    EXPECT_TRUE(chart->invoke(u"MeanLine", Get) == Variant(2.0));
    // Null is stored as such, unlike unreadable text, which leaves the former 2.0 standing.
    chart->invoke(u"MeanLine", Let, {Variant::null()});
    EXPECT_TRUE(chart->invoke(u"MeanLine", Get).isNull());

    // The plain fields take what they get, by reference, unchanged.
    Args size{Variant(-3)};
    chart->invoke(u"FontSize", Let, size);
    EXPECT_TRUE(chart->invoke(u"FontSize", Get) == Variant(int32_t(-3)));
    EXPECT_TRUE(size[0] == Variant(-3));
}

TEST_F(RegisteredCharts, ValueChartGapListIsSortedMergedAndCheckedEntryByEntry)
{
    struct Case {
        const char* name;
        Variant input;
        std::vector<Gap> expected;
    };
    const Variant e;
    // Each case first puts this one gap, so expecting it again means that the new input changed
    // nothing.
    const std::vector<Gap> before{{9, 1}};
    // A valid entry has a position of at least 1 and a mark of 0 or 1, judged after rounding: 2.5
    // and 0.5 become position 2 with mark 0, but a mark of 1.5 becomes 2 and its entry is left
    // out.
    const Case cases[] = {
        {"later equal position decides the mark", gapArray({{Variant(5), Variant(1)}, {Variant(3), Variant(0)}, {Variant(5), Variant(0)}}), {{3, 0}, {5, 0}}},
        {"invalid entries are left out",
         gapArray({{Variant(0), Variant(0)}, {Variant(-2), Variant(1)}, {Variant(4), Variant(2)}, {Variant(6), Variant(-1)}, {Variant(2), Variant(1)}}),
         {{2, 1}}},
        {"all invalid keeps the list", gapArray({{Variant(0), Variant(1)}, {Variant(3), Variant(QStringLiteral("x"))}}), before},
        {"halves round to even", gapArray({{Variant(2.5), Variant(0.5)}, {Variant(7), Variant(1.5)}}), {{2, 0}}},
        {"empty elements count as 0", gapArray({{Variant(4), e}}), {{4, 0}}},
        {"any bounds read back from 0", gapArray({{Variant(8), Variant(1)}, {Variant(1), Variant(0)}}, 0, 3), {{1, 0}, {8, 1}}},
        {"first index 1 To 2 is refused", gapArray({{Variant(4), Variant(0)}}, 1), before},
        {"one dimension is refused", [] {
             zarp::vb::VariantArray a(0, 1);
             a[0] = Variant(4);
             a[1] = Variant(0);
             return Variant(std::move(a));
         }(), before},
        {"a number is refused", Variant(4), before},
        {"a position beyond Long is refused", gapArray({{Variant(1e12), Variant(0)}}), before},
        {"Empty drops the list", e, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = create("HxStatGraph.CValueChart");
        chart->invoke(u"DisplayList", Let, {gapArray({{Variant(9), Variant(1)}})});
        EXPECT_NO_THROW(chart->invoke(u"DisplayList", Let, {c.input}));
        EXPECT_EQ(readGaps(*chart), c.expected);
        // readGaps gives the same result for Empty and for an array without entries, so this line
        // checks that a dropped list really is Empty.
        EXPECT_EQ(chart->invoke(u"DisplayList", Get).isEmpty(), c.expected.empty());
    }
}

// Positions walked value run by value run, as the painter draws them.
TEST(ValueChartPicture, NextValueRunSkipsGapsAndStopsAtTheWindowEnd)
{
    struct Run {
        int32_t position, index, run;
        bool operator==(const Run&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<Gap> gaps;
        int32_t n, a, L;
        std::vector<Run> runs;
    };
    // In "gap 3" the values 0 and 1 take positions 1 and 2, position 3 is skipped, and values 2 to
    // 4 land on positions 4 to 6. Five values and one gap thus fill a window of L = 6.
    const Case cases[] = {
        {"no gaps", {}, 5, 1, 5, {{1, 0, 5}}},
        {"gap 3", {{3, 0}}, 5, 1, 6, {{1, 0, 2}, {4, 2, 3}}},
        {"gaps 2 and 4", {{2, 0}, {4, 1}}, 5, 1, 7, {{1, 0, 1}, {3, 1, 1}, {5, 2, 3}}},
        {"gap 9 leaves 6 to 9 empty", {{9, 0}}, 5, 1, 9, {{1, 0, 5}}},
        {"window of the last three", {}, 5, 3, 3, {{3, 2, 3}}},
        {"window ends on gaps before further values", {{4, 0}, {5, 0}}, 5, 2, 4, {{2, 1, 2}}},
        {"window beyond the values", {}, 30, 40, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Run> runs;
        int32_t pos = c.a;
        while (pos < c.a + c.L) {
            int32_t index = 0, run = 0;
            // pos is passed by reference and comes back moved past leading gaps, so the run is
            // recorded with pos as it stands after the call.
            CValueChartPicture::NextValueRun(pos, c.gaps, c.a + c.L - pos, c.n, index, run);
            // A run of 0 would not move pos on, so the walk has to end here.
            if (run <= 0)
                break;
            runs.push_back({pos, index, run});
            pos += run;
        }
        EXPECT_EQ(runs, c.runs);
    }
}
