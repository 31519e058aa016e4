/*
 * Draws values into picture boxes and checks the result through pixels, recorded rectangles and
 * chart properties. The raw value tests set nominal, tolerances and value, call Display(), then
 * compare the scale, the bar and the text colour. The chart tests feed DisplayRegel and
 * DisplayHisto and read the outcome back from the chart by member name. The last test also goes
 * through the user settings, where the histogram's look outlives the object.
 */
#include "ValuesTestEnv.h"

#include "platform/com/ComObject.h"
#include "platform/registry/UserSettings.h"
#include "reportlib/values/ui/ChartDisplay.h"
#include "reportlib/values/ui/DisplayUrwert.h"
#include "reportlib/values/ui/PictureBox.h"

#include <QMouseEvent>
#include <QTest>

using namespace zarp;
using namespace zarp::values;
using com::MemberKind;

namespace {

class RawValueDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(400, 60);  // 6000 x 900 twips
        d.m_picBox = &box;
        d.setLabel(QStringLiteral("Previous Entry"));
    }
    // Takes twips, as the recorded rectangles do, at 15 twips to the pixel: x = 3000 reads column
    // 200. The alpha byte is masked off so that colours compare as plain RRGGBB.
    QRgb at(int xTwips, int yTwips) { return box.image().pixel(xTwips / 15, yTwips / 15) & 0xFFFFFF; }
    bool blank()
    {
        const QImage& img = box.image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return false;
        return true;
    }
    // Declared before d because d holds its address: members are destroyed in reverse order, so
    // the box outlives the display.
    PictureBox box;
    DisplayUrwert d;
};

}  // namespace

// The bar starts at the scale's centre and covers the value's share of the
// tolerance on its side, in the colour of the in-tolerance flag.
TEST_F(RawValueDisplay, BarCoversTheShareOfTheToleranceInTheFlagsColour)
{
    struct Case {
        const char* value;
        bool inside;
        double share;  // t / 100
    };
    // With nominal 10 and tolerances +0.2 and -0.1, the value 9.95 lies 0.05 below, half of the
    // lower tolerance, so its share is -0.5. 9.8 would give -2 and 10.5 would give 2.5; both are
    // cut to the full half of the scale.
    const Case cases[] = {
        {"10.2", true, 1.0}, {"9.95", true, -0.5}, {"9.8", false, -1.0}, {"10.5", false, 1.0}, {"10", true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        d.setSoll(10);
        d.setOt(0.2);
        d.setUt(-0.1);
        d.setIO(c.inside);
        d.setUrwert(QString::fromLatin1(c.value));
        d.Display();
        ASSERT_TRUE(d.lastScale());
        ASSERT_TRUE(d.lastBar());
        const QRect s = *d.lastScale(), bar = *d.lastBar();
        const long xc = std::lrint(s.left() + s.width() / 2.0);
        const long e = std::lrint(s.width() / 2.0 * c.share);
        // With half a scale of 2000 and share -0.5, e is -1000 and the bar spans xc - 1010 to xc;
        // with share 1 it spans xc to xc + 1990. Share 0 leaves a sliver of 10 twips left of the
        // centre.
        EXPECT_NEAR(std::min(xc, xc + e - 10), bar.left(), 1);
        EXPECT_NEAR(std::max(xc, xc + e - 10), bar.right(), 1);
        const QRgb expected = c.inside ? 0x00FF00 : 0xFF0000;
        // 60 twips are 4 pixels. The sliver for the value 10 is narrower than one pixel, so its
        // colour is not sampled.
        if (bar.width() > 60) {
            EXPECT_EQ(at(bar.center().x(), bar.center().y()), expected);
        }
        EXPECT_EQ(d.valueColour(), c.inside ? QColor(0, 128, 0) : QColor(255, 0, 0));
    }
}

TEST_F(RawValueDisplay, WithoutBothTolerancesOrWithAZeroToleranceNoBarIsDrawn)
{
    d.setUrwert(QStringLiteral("10.1"));
    d.Display();
    EXPECT_FALSE(d.lastBar());  // not variable: caption and value only
    EXPECT_FALSE(blank());
    EXPECT_EQ(d.valueColour(), QColor(Qt::black));  // IO never put

    d.setSoll(10);
    d.setOt(0.2);
    d.Display();
    EXPECT_FALSE(d.lastScale());  // one tolerance only

    // 10.1 lies above the nominal 10, so the upper tolerance counts, and 0.1 divided by 0 gives no
    // share. With both tolerances set the scale itself is still drawn.
    d.setOt(0);
    d.setUt(-0.1);
    d.Display();
    EXPECT_TRUE(d.lastScale());
    EXPECT_FALSE(d.lastBar());  // a tolerance of 0 on the value's side

    // An empty value wipes even the label from SetUp, although nominal and tolerances are still
    // set.
    d.setUrwert(QString());
    d.Display();
    EXPECT_TRUE(blank());
}

namespace {
class ChartDisplays : public values::testenv::RegisteredValues {
protected:
    static int32_t chartValue(ChartDisplay& d, const char* member)
    {
        return d.chart().invoke(QString::fromLatin1(member), MemberKind::PropertyGet).toLong();
    }
    static void rightClick(PictureBox& box, Qt::MouseButton button)
    {
        QTest::mousePress(&box, button, {}, QPoint(5, 5));
        QTest::mouseRelease(&box, button, {}, QPoint(5, 5));
    }
};
}  // namespace

TEST_F(ChartDisplays, ClassLimitAndScaleMarksFollowTheNumberOfValues)
{
    struct Case {
        int n;
        int classLimit, marks;
    };
    // The counts sit on both sides of the steps, 2 and 3 values, then 6 and 7: the class limit
    // turns negative at 3, and at 7 limit and marks both change.
    for (const Case& c : {Case{1, 1, 3}, Case{2, 1, 3}, Case{3, -3, 3}, Case{6, -3, 3}, Case{7, -5, 5}}) {
        SCOPED_TRACE(c.n);
        PictureBox box;
        box.resize(300, 200);
        DisplayRegel regel;
        DisplayHisto histo;
        regel.setPicBox(&box);
        histo.setPicBox(&box);
        for (int i = 0; i < c.n; ++i) {
            regel.Add(10 + i * 0.01);
            histo.Add(10 + i * 0.01);
        }
        regel.Display();
        histo.Display();
        for (ChartDisplay* d : {static_cast<ChartDisplay*>(&regel), static_cast<ChartDisplay*>(&histo)}) {
            EXPECT_EQ(chartValue(*d, "ClassLimit"), c.classLimit);
            EXPECT_EQ(chartValue(*d, "ScaleMarks"), c.marks);
            // 300 pixels at 15 twips each: the chart fills the width of the box.
            EXPECT_EQ(chartValue(*d, "Width"), 4500);
        }
    }
}

TEST_F(ChartDisplays, ValueChartDropsItsLimitsOnClearWhileTheHistogramKeepsThem)
{
    DisplayRegel regel;
    DisplayHisto histo;
    regel.setUt(9.9);
    regel.setOt(10.2);
    regel.setSoll(10);
    histo.setUt(9.9);
    histo.setOt(10.2);
    regel.Add(10.0);
    histo.Add(10.0);
    regel.Clear();
    histo.Clear();
    EXPECT_EQ(regel.count(), 0);
    EXPECT_EQ(histo.count(), 0);
    EXPECT_TRUE(regel.chart().invoke(u"LSpecLimit", MemberKind::PropertyGet).isNull());  // not set: none
    EXPECT_DOUBLE_EQ(histo.chart().invoke(u"USpecLimit", MemberKind::PropertyGet).toDouble(), 10.2);
    // The nominal from setSoll survives Clear, unlike the lower limit checked above.
    EXPECT_TRUE(regel.chart().invoke(u"MeanLine", MemberKind::PropertyGet) == vb::Variant(10.0));
    // An open side shows no limit any more.
    histo.openUpper();
    EXPECT_TRUE(histo.chart().invoke(u"USpecLimit", MemberKind::PropertyGet).isNull());
    EXPECT_TRUE(histo.otoffen());
}

// The gap list goes to the value chart as it is; the chart sorts and checks it.
TEST_F(ChartDisplays, SkipHandsTheGapListToTheValueChart)
{
    DisplayRegel regel;
    vb::VariantArray gaps({{0, 1}, {0, 1}});
    // The second index picks the entry, the first its two parts: the list goes in as (5, 1), (3,
    // 0) and comes back as (3, 0), (5, 1), the pairs kept together.
    gaps.at({0, 0}) = vb::Variant(int32_t(5));
    gaps.at({1, 0}) = vb::Variant(int32_t(1));
    gaps.at({0, 1}) = vb::Variant(int32_t(3));
    gaps.at({1, 1}) = vb::Variant(int32_t(0));
    regel.setSkip(vb::Variant(std::move(gaps)));
    const vb::Variant list = regel.chart().invoke(u"DisplayList", MemberKind::PropertyGet);
    ASSERT_TRUE(list.isArray());
    const vb::VariantArray& a = list.array();
    ASSERT_EQ(a.ubound(2), 1);
    EXPECT_EQ(a.at({0, 0}).toLong(), 3);
    EXPECT_EQ(a.at({1, 0}).toLong(), 0);
    EXPECT_EQ(a.at({0, 1}).toLong(), 5);
    EXPECT_EQ(a.at({1, 1}).toLong(), 1);
    regel.setSkip(vb::Variant());
    EXPECT_TRUE(regel.chart().invoke(u"DisplayList", MemberKind::PropertyGet).isEmpty());
}

TEST_F(ChartDisplays, ARightClickSwitchesTheHistogramsLookWhichPersists)
{
    {
        // The enclosing block destroys this histogram before the settings are read and a second
        // one is built.
        PictureBox box;
        box.resize(300, 200);
        DisplayHisto histo;
        histo.setPicBox(&box);
        histo.Add(1.0);
        // Needs settings without a stored look, since a new histogram starts from what is stored.
        for (const char* m : {"Appearance", "BackplaneStyle", "Orientation"})
            EXPECT_EQ(chartValue(histo, m), 0) << m;
        int asked = 0;
        int16_t answer = 1;
        // The handler gets -1 and may replace it: 1 sets Orientation, 2 sets Appearance, and a
        // selection left at -1 changes nothing. answer is captured by reference, so later clicks
        // see its new value.
        histo.GrafConfig = [&](int16_t& selection) {
            ++asked;
            EXPECT_EQ(selection, -1);
            selection = answer;
        };
        rightClick(box, Qt::LeftButton);
        EXPECT_EQ(asked, 0);
        rightClick(box, Qt::RightButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(chartValue(histo, "Orientation"), 1);
        answer = -1;
        rightClick(box, Qt::RightButton);
        EXPECT_EQ(chartValue(histo, "Orientation"), 1);
        answer = 2;
        rightClick(box, Qt::RightButton);
        EXPECT_EQ(chartValue(histo, "Appearance"), 1);
    }
    platform::UserSettings s;
    EXPECT_EQ(s.get(QStringLiteral("HXMESS"), QStringLiteral("GRAFTAB"), QStringLiteral("HISTOAPPEARANCE")), QStringLiteral("1"));
    EXPECT_EQ(s.get(QStringLiteral("HXMESS"), QStringLiteral("GRAFTAB"), QStringLiteral("HISTOORIENTATION")), QStringLiteral("1"));
    DisplayHisto again;
    EXPECT_EQ(chartValue(again, "Orientation"), 1);
}
