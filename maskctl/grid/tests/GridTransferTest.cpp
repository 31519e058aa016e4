/*
 * Checks how the rows of one grid follow the values in a column of another. The fixture makes a
 * source and a target grid and maps the first column of one to the first of the other; tests fill
 * both, call AbgleichAlleNormal and compare the target's rows and the DeleteRow events. The rest
 * covers the mappings themselves: their number, their end with the mask and how their text is
 * read.
 */
#include "GridTestEnv.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

class GridTransferTest : public GridTest {
protected:
    int16_t source = 0, target = 0;
    // The source has to be made first: the mapping names the grids by number, 1 as source and 2 as
    // target.
    void SetUp() override
    {
        GridTest::SetUp();
        source = makeGrid({QStringLiteral("v,V,10,900,0,I,0,0,1,0,")});
        target = makeGrid({QStringLiteral("w,W,10,900,0,I,0,0,1,0,"), QStringLiteral("x,X,10,900,0,I,0,0,1,0,")});
        ed().AddNorm(QStringLiteral("1,2,1,1"));
    }
    void setSource(const QStringList& values)
    {
        ed().ClearGrid(source);
        fill(source, values);
    }
    // The second column gets "other " and the value, which shows later whether a row was kept or
    // made anew.
    void setTarget(const QStringList& values)
    {
        ed().ClearGrid(target);
        for (const QString& v : values)
            ed().AddScroll(target, v + QStringLiteral("^other ") + v);
    }
    QStringList targetValues()
    {
        QStringList out;
        for (int r = 1; r < grid(target).rows(); ++r)
            out << grid(target).textMatrix(r, 0) + u':' + grid(target).textMatrix(r, 1);
        return out;
    }
};

}  // namespace

TEST_F(GridTransferTest, TargetColumnsFollowTheirSource)
{
    // Old rows keep their order, rows whose value left the source are deleted with an event, and
    // new values are appended once each. Target "Abc" with source "abc", "Abc" thus gives Abc,
    // then abc.
    const struct {
        const char* name;
        QStringList target, source, expected, events;
    } cases[] = {
        {"values once each, in source order", {}, {"a", "b", "a", ""}, {"1:a", "2:b"}, {}},
        {"a value that left goes from the middle", {"a", "b", "c"}, {"a", "c"}, {"1:a", "2:c"}, {"DeleteRow 2 True "}},
        {"a value that left goes from the top", {"a", "b", "c"}, {"b", "c"}, {"1:b", "2:c"}, {"DeleteRow 1 True "}},
        {"an old row goes, a new one follows", {"a"}, {"z"}, {"1:z"}, {"DeleteRow 1 True "}},
        {"case counts", {"Abc"}, {"abc", "Abc"}, {"1:Abc", "2:abc"}, {}},
        {"nothing changed", {"a", "b"}, {"b", "a"}, {"1:a", "2:b"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTarget(c.target);
        setSource(c.source);
        trace.clear();
        ed().AbgleichAlleNormal();
        EXPECT_EQ(targetValues(), c.expected);
        EXPECT_EQ(trace, c.events);
    }
    // The other cells of a row that stays are kept.
    setTarget({"a", "b"});
    setSource({"a"});
    ed().AbgleichAlleNormal();
    EXPECT_EQ(grid(target).textMatrix(1, 2), QStringLiteral("other a"));
}

TEST_F(GridTransferTest, AnEmptiedTargetShowsItsHeaderOnly)
{
    setTarget({"a"});
    setSource({});
    trace.clear();
    ed().AbgleichAlleNormal();
    // Only the header is left, so the selection colours are set to look like no selection.
    EXPECT_EQ(grid(target).rows(), 1);
    EXPECT_EQ(trace, QStringList{"DeleteRow 1 True "});
    EXPECT_EQ(grid(target).foreColorSel(), 0);
    EXPECT_EQ(grid(target).backColorSel(), GridColors::ButtonFace);
}

TEST_F(GridTransferTest, TargetsKeepNoEntryRowAndMappingsEndWithTheMask)
{
    EXPECT_FALSE(ed().HasAppendRow(target));
    EXPECT_TRUE(ed().HasAppendRow(source));
    EXPECT_EQ(grid(target).rows(), 1);
    for (int i = 0; i < 40; ++i)
        ed().AddNorm(QStringLiteral("1,1,1,1"));
    // With the one from SetUp 41 mappings were offered; those beyond 31 are dropped.
    EXPECT_EQ(ed().state().m_nAnzNormal, 31);
    // A new mask starts without the mappings of the last one.
    menue->ClearMask();
    EXPECT_EQ(ed().state().m_nAnzNormal, 0);
    const int16_t fresh = makeGrid({QStringLiteral("w,W,10,900,0,I,0,0,1,0,")});
    EXPECT_TRUE(ed().HasAppendRow(fresh));
}

TEST_F(GridTransferTest, AddNormReadsLeadingNumbers)
{
    ed().AddNorm(QStringLiteral("3x,y,2.6,4.5"));
    const Normal& m = ed().state().m_aNormal[1];
    // Text after the number is ignored and no number gives 0. The source column is rounded, 2.6 to
    // 3, while the target column keeps its 4.5.
    EXPECT_EQ(m.QuellGrid, 3);
    EXPECT_EQ(m.ZielGrid, 0);
    EXPECT_EQ(m.QuellSpalte, 3);
    EXPECT_DOUBLE_EQ(m.ZielSpalte.toDouble(), 4.5);
}
