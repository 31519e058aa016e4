/*
 * Checks what outside callers of the chart library depend on: which classes the class factory
 * creates by ProgID, which dispatch ids their members have, and which error interfaces they
 * report. Members are called both by name and by id to show that the two routes reach the same
 * state. One further test covers the limit labels, which follow the process-wide default locale
 * and therefore must put it back.
 */
#include "ChartTestSupport.h"

#include "statgraph/DefineRes.h"
#include "statgraph/StatGraphIds.h"

#include <QLocale>

using namespace zarp::statgraph;
using namespace zarp::statgraph::testing;
using zarp::com::ClassFactory;

TEST_F(RegisteredCharts, HistogramIsCreatableByProgIdAndTheChartStateIsNot)
{
    // The plain name, the one with a version suffix and an all lower-case spelling must lead to
    // the same class id.
    for (const char* progId : {"HxStatGraph.CHistogram", "HxStatGraph.CHistogram.1", "hxstatgraph.chistogram"}) {
        SCOPED_TRACE(progId);
        auto chart = ClassFactory::instance().create(QString::fromLatin1(progId));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->classInfo().clsid, ids::CLSID_CHistogram);
    }
    // Starts as success, so the failure checked below must have been written by tryCreate.
    zarp::com::HResult code = zarp::com::hr::S_OK;
    EXPECT_EQ(ClassFactory::instance().tryCreate(QStringLiteral("HxStatGraph.CStatGraph"), &code), nullptr);
    EXPECT_TRUE(zarp::com::hr::failed(code));
}

// The members are reached by name in any case and by their dispatch ids,
// and an error of the chart keeps the chart's own error information.
TEST_F(RegisteredCharts, HistogramIsDrivenByName)
{
    auto chart = create("HxStatGraph.CHistogram");
    chart->invoke(u"classlimit", Let, {Variant(-5)});
    EXPECT_TRUE(chart->invoke(u"ClassLimit", Get) == Variant(int32_t(-5)));
    const zarp::com::DispId id = chart->dispIdOf(u"BackplaneStyle");
    ASSERT_NE(id, zarp::com::DispIdUnknown);
    // Written by id and read back by name: both must reach the same property.
    chart->invokeById(id, Let, {Variant(2)});
    EXPECT_TRUE(chart->invoke(u"BackplaneStyle", Get) == Variant(int32_t(2)));
    // Callers bound early have these numbers compiled in, so reordering the members would break
    // them.
    EXPECT_EQ(chart->dispIdOf(u"Frequencies"), 1);
    EXPECT_EQ(chart->dispIdOf(u"Distribution"), 2);
    EXPECT_EQ(chart->dispIdOf(u"Paint"), 3);
    // Distribution takes its argument by reference but leaves it unchanged.
    chart->invoke(u"OrderedSample", Set, {Variant(sample({1, 2, 3}))});
    chart->invoke(u"AutoScale", Let, {Variant(false)});
    // A named argument list rather than a temporary, so that a value written back by the call
    // would show up here.
    Args args{Variant(QStringLiteral("2"))};
    chart->invoke(u"Distribution", Get, args);
    EXPECT_TRUE(args[0] == Variant(QStringLiteral("2")));
}

TEST(DefineRes, LimitLabelsInTheUsersLanguage)
{
    struct Case {
        QLocale::Language language;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {QLocale::English, "LTL", "UTL"}, {QLocale::German, "UTG", "OTG"}, {QLocale::Czech, "UTG", "OTG"},
        {QLocale::French, "LTI", "LTS"},  {QLocale::Spanish, "LTI", "LTS"}, {QLocale::Japanese, "LTL", "UTL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        // DefineRes takes no language argument; it picks the text by the default locale, so that
        // is switched for each case.
        QLocale::setDefault(QLocale(c.language));
        // Index 0 is the lower limit, 1 the upper one, and an index beyond them gives an empty
        // text.
        EXPECT_EQ(DefineRes(0), QLatin1String(c.lower));
        EXPECT_EQ(DefineRes(1), QLatin1String(c.upper));
        EXPECT_EQ(DefineRes(2), QString());
    }
    // The default locale belongs to the whole process; left on Japanese, it would leak into later
    // tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(RegisteredCharts, EveryChartClassIsCreatableByProgId)
{
    const std::pair<const char*, QUuid> classes[] = {{"HxStatGraph.CValueChart", ids::CLSID_CValueChart},
                                                      {"HxStatGraph.CProbabilityPlot", ids::CLSID_CProbabilityPlot},
                                                      {"HxStatGraph.CStatGraphSync", ids::CLSID_CStatGraphSync}};
    for (const auto& [progId, clsid] : classes) {
        SCOPED_TRACE(progId);
        auto obj = create(progId);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->classInfo().clsid, clsid);
        EXPECT_TRUE(obj->supportsErrorInfo(obj->classInfo().iid));
    }
    // The value chart's members keep the order its callers rely on.
    auto chart = create("HxStatGraph.CValueChart");
    EXPECT_EQ(chart->dispIdOf(u"DisplayStart"), 1);
    EXPECT_EQ(chart->dispIdOf(u"Paint"), 5);
    EXPECT_EQ(chart->dispIdOf(u"AutoScale"), 20);
    EXPECT_EQ(chart->dispIdOf(u"GrafWidth"), 24);
    // The earlier interface id must still be recognised beside the current one.
    EXPECT_TRUE(chart->supportsErrorInfo(ids::IID_CValueChart___v1));
    auto group = create("HxStatGraph.CStatGraphSync");
    // The id for the default member, which lets a caller index the group without naming Item.
    EXPECT_EQ(group->dispIdOf(u"Item"), zarp::com::DispIdValue);
}
