// The header strip PaSpec as a host shows it: the control created by ProgID
// in a window, a sample report open; the strip is the header text block in
// its columns layout (labels over bold values on a light grey picture,
// etched rules between rows) and grows with the rows it needs.
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;

constexpr QRgb kStrip = 0xFFD3D3D3;

class HxZarpHeaderStrip : public zarp::control::testenv::HostedWindowControl {
protected:
    void SetUp() override
    {
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("VDA25"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        strip = surface->findChild<QWidget*>(QStringLiteral("PaSpec"));
        ASSERT_NE(strip, nullptr);
    }
    QImage shown()
    {
        QApplication::processEvents();
        return strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QWidget* strip = nullptr;
};

/// Rows black over (nearly) the whole width with a white row below.
int etchedRules(const QImage& img)
{
    int rules = 0;
    for (int y = 0; y + 1 < img.height(); ++y) {
        int black = 0;
        int white = 0;
        for (int x = 0; x < img.width(); ++x) {
            black += (img.pixel(x, y) | 0xFF000000) == 0xFF000000;
            white += (img.pixel(x, y + 1) | 0xFF000000) == 0xFFFFFFFF;
        }
        rules += black >= img.width() - 2 && white >= img.width() - 2;
    }
    return rules;
}

int inkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) | 0xFF000000) != kStrip;
    return n;
}

}  // namespace

TEST_F(HxZarpHeaderStrip, ShowsTheHeaderInColumnsAndGrowsForAStarredEntry)
{
    const QImage before = shown();
    ASSERT_GT(before.width(), 1000);
    EXPECT_EQ(before.pixel(before.width() - 2, before.height() - 2) | 0xFF000000, kStrip);
    const int heightBefore = strip->height();
    const int rulesBefore = etchedRules(before);

    // An entry whose label starts with "*" opens a row of its own.
    call(u"AddPaSpec", MemberKind::Method, {Variant(QStringLiteral("*Remark:first sample after tool change"))});
    call(u"DoPruef", MemberKind::Method);
    const QImage after = shown();
    EXPECT_EQ(etchedRules(after), rulesBefore + 1);
    EXPECT_GT(inkPixels(after), inkPixels(before));
    EXPECT_GE(strip->height(), heightBefore);
    if (qEnvironmentVariableIsSet("ZARP_HEADER_SHOT"))
        after.save(QString::fromLocal8Bit(qgetenv("ZARP_HEADER_SHOT")));
}

TEST_F(HxZarpHeaderStrip, AWindowWiderThan50250TwipsKeepsTheHeaderInOneRow)
{
    const QImage narrow = shown();
    const int rules = etchedRules(narrow);
    // 4100 pixels: 61,500 twips, more than 101 stops of 500 twips.
    window.resize(4100, 800);
    surface->resize(4100, 800);
    const QImage wide = shown();
    EXPECT_EQ(wide.width(), 4100);
    EXPECT_LE(etchedRules(wide), rules);
    EXPECT_GT(inkPixels(wide), 1000);
}

TEST_F(HxZarpHeaderStrip, EachPaintOfTheStripWritesItsCallLogLine)
{
    const auto paints = [&] {
        QFile f(logFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).count(QStringLiteral("\r\nPaSpec_Paint()\r\n")) : -1;
    };
    shown();
    const int before = paints();
    strip->repaint();
    EXPECT_EQ(paints(), before + 1);
}
