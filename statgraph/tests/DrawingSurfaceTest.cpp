/*
 * Exercises CStatGraphPicture on small images, pixel by pixel. Begin ties a picture to a device
 * handle and a place in twips, the drawing calls work on its own bitmap, and Present copies that
 * bitmap to the target. At 96 dpi, 15 twips make one pixel. Green marks target pixels that nothing
 * has reached, and black is the ground of a new picture.
 */
#include "statgraph/CStatGraphPicture.h"

#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zarp::statgraph;
using zarp::gdi::DeviceContext;
using zarp::gdi::ScopedDeviceContext;
using zarp::vb::Variant;

namespace {
// The context holds the address of image, so a Target must stay where it is, and image is declared
// first to outlive the handle on destruction.
struct Target {
    explicit Target(int w = 200, int h = 100, int dpi = 96) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::green);
        DeviceContext dc;
        dc.device = &image;
        dc.dpiX = dc.dpiY = dpi;
        handle = std::make_unique<ScopedDeviceContext>(dc);
    }
    zarp::gdi::Hdc hdc() const { return handle->hdc(); }
    QImage image;
    std::unique_ptr<ScopedDeviceContext> handle;
};
// Drops the alpha byte, which pixel() reports as 0xFF for this format, so that results compare
// with plain 24-bit colours.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kGreen = 0x00FF00;
}  // namespace

// Edges are rounded, not widths: 1000 twips is 66.67 pixels, so the shared edge falls on 67, and
// 2000 twips is 133.33, so b ends at 133 and gets 66 columns.
TEST(DrawingSurface, NeighbouringChartsMeetWithoutGap)
{
    Target t;
    CStatGraphPicture a, b;
    ASSERT_TRUE(a.Begin(t.hdc(), Variant(0), Variant(0), Variant(1000), Variant(1000)));
    ASSERT_TRUE(b.Begin(t.hdc(), Variant(1000), Variant(0), Variant(1000), Variant(1000)));
    EXPECT_EQ(a.PixelWidth(), 67);
    EXPECT_EQ(b.PixelWidth(), 66);
    EXPECT_EQ(b.PixelLeft(), 67);
    EXPECT_EQ(a.PixelLeft() + a.PixelWidth(), b.PixelLeft());
}

// 300 twips from 150 cover pixels 10 to 29. The three refused calls must leave both the bitmap and
// its place intact, or Present would show something else.
TEST(DrawingSurface, FailedBeginKeepsTheEarlierPicture)
{
    Target t;
    CStatGraphPicture s;
    ASSERT_TRUE(s.Begin(t.hdc(), Variant(150), Variant(150), Variant(300), Variant(300)));
    s.DrawRectangle(0, 0, Variant(s.PixelWidth()), Variant(s.PixelHeight()), zarp::statgraph::rgb(255, 255, 255), zarp::statgraph::rgb(255, 255, 255));
    EXPECT_FALSE(s.Begin(t.hdc(), Variant(0), Variant(0), Variant(0), Variant(300)));
    EXPECT_FALSE(s.Begin(0, Variant(0), Variant(0), Variant(300), Variant(300)));
    EXPECT_FALSE(s.Begin(9999, Variant(0), Variant(0), Variant(300), Variant(300)));  // an unknown handle
    s.Present();
    EXPECT_EQ(px(t.image, 10, 10), kWhite);
    EXPECT_EQ(px(t.image, 29, 29), kWhite);
    EXPECT_EQ(px(t.image, 30, 30), kGreen);
    EXPECT_EQ(px(t.image, 9, 9), kGreen);
}

TEST(DrawingSurface, NewPictureIsBlackAndRectanglesExcludeRightAndBottom)
{
    Target t;
    CStatGraphPicture s;
    ASSERT_TRUE(s.Begin(t.hdc(), Variant(0), Variant(0), Variant(1500), Variant(1500)));
    EXPECT_EQ(px(s.bitmap(), 5, 5), kBlack);
    // Width 20 and height 10 from (10, 10) cover columns 10 to 29 and rows 10 to 19. The first
    // colour fills, the second outlines.
    s.DrawRectangle(10, 10, Variant(20), Variant(10), rgb(0, 0, 255), rgb(255, 0, 0));
    const QImage& img = s.bitmap();
    EXPECT_EQ(px(img, 10, 10), 0xFF0000u);  // outline
    EXPECT_EQ(px(img, 29, 19), 0xFF0000u);
    EXPECT_EQ(px(img, 15, 15), 0x0000FFu);  // fill
    EXPECT_EQ(px(img, 30, 15), kBlack);     // right edge excluded
    EXPECT_EQ(px(img, 15, 20), kBlack);
    // The tools given for the call are restored afterwards.
    EXPECT_EQ(s.FillColor(), 0);
    EXPECT_EQ(s.LineColor(), 0);
}

TEST(DrawingSurface, LabelsAlignAtTheirPoint)
{
    Target t;
    CStatGraphPicture s;
    ASSERT_TRUE(s.Begin(t.hdc(), Variant(0), Variant(0), Variant(3000), Variant(1500)));
    int32_t w = 0, h = 0;
    s.MeasureText(QStringLiteral("Wg"), w, h);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    struct Case {
        int align;
        QPoint topLeft;
    };
    const QPoint at(100, 60);
    // Alignment 1 moves the box left by the text width, 2 moves it up by the height, 3 does both,
    // and 4 acts like 0.
    const Case cases[] = {{0, at}, {1, at - QPoint(w, 0)}, {2, at - QPoint(0, h)}, {3, at - QPoint(w, h)}, {4, at}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // Wipes the previous label, whose remains would spoil the black checks just outside the
        // next box.
        s.DrawRectangle(0, 0, Variant(s.PixelWidth()), Variant(s.PixelHeight()), rgb(0, 0, 0), rgb(0, 0, 0));
        s.DrawLabel(QStringLiteral("Wg"), at.x(), at.y(), rgb(255, 255, 255), rgb(0, 0, 255), c.align);
        const QImage& img = s.bitmap();
        // The opaque background fills exactly the text's box.
        EXPECT_NE(px(img, c.topLeft.x(), c.topLeft.y()), kBlack);
        EXPECT_NE(px(img, c.topLeft.x() + w - 1, c.topLeft.y() + h - 1), kBlack);
        EXPECT_EQ(px(img, c.topLeft.x() - 1, c.topLeft.y()), kBlack);
        EXPECT_EQ(px(img, c.topLeft.x() + w, c.topLeft.y() + h - 1), kBlack);
    }
    s.MeasureText(QString(), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(DrawingSurface, ToolSettersKeepTheirRules)
{
    CStatGraphPicture s;
    // The back colour keeps -1 as it stands, whereas a negative line width is raised to 0.
    s.letBackColor(-1);
    EXPECT_EQ(s.BackColor(), -1);
    s.letBackColor(rgb(1, 2, 3));
    EXPECT_EQ(s.BackColor(), rgb(1, 2, 3));
    s.letLineWidth(-5);
    EXPECT_EQ(s.LineWidth(), 0);
}

TEST(DrawingSurface, ClipIgnoresInvalidRequests)
{
    Target t;
    CStatGraphPicture s;
    ASSERT_TRUE(s.Begin(t.hdc(), Variant(0), Variant(0), Variant(1500), Variant(1500)));
    // Neither mode 2 nor a zero width has an effect; the white pixel at (5, 5) shows that no hole
    // was cut there.
    s.Clip(0, 0, 10, 10, 2);
    s.Clip(0, 0, 0, 10, 0);
    s.Clip(20, 20, 10, 10, 0);  // a hole
    s.DrawRectangle(0, 0, Variant(s.PixelWidth()), Variant(s.PixelHeight()), rgb(255, 255, 255), rgb(255, 255, 255));
    const QImage& img = s.bitmap();
    EXPECT_EQ(px(img, 5, 5), kWhite);
    EXPECT_EQ(px(img, 25, 25), kBlack);
}

// Each pair is a start index and a point count. A split repeats the joint so that the line stays
// connected: 20000 points start at 0, 8191 and 16382, leaving 3618. Short lines share a call while
// they fit, as 4000 + 4000 do; 500 more would make 8500. A line that was split shares no call with
// its neighbours, so 809 and 2 stay apart.
TEST(DrawingSurface, LongPolylinesAreSplitIntoCallsOf8192Points)
{
    using Call = CStatGraphPicture::PolylineCall;
    EXPECT_EQ(CStatGraphPicture::polylineCalls({20000}), (std::vector<Call>{{{0, 8192}}, {{8191, 8192}}, {{16382, 3618}}}));
    EXPECT_EQ(CStatGraphPicture::polylineCalls({4000, 4000, 500, 10}), (std::vector<Call>{{{0, 4000}, {4000, 4000}}, {{8000, 500}, {8500, 10}}}));
    EXPECT_EQ(CStatGraphPicture::polylineCalls({2, 9000, 2}), (std::vector<Call>{{{0, 2}}, {{2, 8192}}, {{8193, 809}}, {{9002, 2}}}));
}

TEST(DrawingSurface, PresentCopiesThroughAnActivePainter)
{
    // A printer page is a target with a painter already active on it.
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::green);
    QPainter painter(&page);
    // If the scale applied, the picture would land on pixels 5 to 9 instead of 10 to 19.
    painter.scale(0.5, 0.5);  // any mapping of the page is set aside for the copy
    DeviceContext dc;
    dc.painter = &painter;
    ScopedDeviceContext handle(dc);
    CStatGraphPicture s;
    ASSERT_TRUE(s.Begin(handle.hdc(), Variant(150), Variant(150), Variant(150), Variant(150)));
    s.Present();
    painter.end();
    EXPECT_EQ(px(page, 10, 10), kBlack);
    EXPECT_EQ(px(page, 19, 19), kBlack);
    EXPECT_EQ(px(page, 20, 20), kGreen);
}
