/*
 * Tests the raster formats both ways: stored TIFF, JPEG, CALS and PDF fixtures are loaded and
 * compared with reference values, and a page painted in memory is written as TIFF and CALS, then
 * loaded again. The written files are also checked without the loader, by the tiffinfo tool or by
 * reading header bytes, so that a matching mistake in writer and reader does not cancel out.
 */
#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/tests/FixtureSupport.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

using testing::expected;
using testing::fixture;

// The comparison adds 1 for each dark pixel. Colours count too when dark enough: pure red has a
// qGray of 87, below 128.
int blackPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(RasterFormats, PagesHaveTheirSizeResolutionAndPixels)
{
    struct Case {
        const char* file;
        QPoint probe;  // a pixel of known colour
        QRgb colour;
    };
    const Case cases[] = {
        {"drawing.tif", QPoint(5, 5), qRgb(255, 0, 0)},
        {"drawing.jpg", QPoint(5, 10), qRgb(255, 0, 0)},
        {"drawing.cal", QPoint(1, 50), qRgb(0, 0, 0)},
        {"drawing.pdf", QPoint(400, 200), qRgb(0, 0, 0)},  // the bar across the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QJsonObject want = expected(QString::fromLatin1(c.file));
        QString error;
        const auto d = loadDrawing(fixture(QString::fromLatin1(c.file)), 1.0, &error);
        ASSERT_TRUE(d) << error.toStdString();
        EXPECT_EQ(d->kind, CadDrawing::Kind::Raster);
        EXPECT_EQ(d->image.width(), want.value(QStringLiteral("width")).toInt());
        EXPECT_EQ(d->image.height(), want.value(QStringLiteral("height")).toInt());
        EXPECT_DOUBLE_EQ(d->dpi, want.value(QStringLiteral("dpi")).toDouble());
        // A raster page's extents are its size in pixels, whatever the resolution.
        EXPECT_EQ(d->extents, QRectF(0, 0, d->image.width(), d->image.height()));
        const QRgb p = d->image.pixel(c.probe);
        // The margin of 40 per channel lets the same check serve the JPEG, whose lossy coding
        // shifts colours slightly.
        EXPECT_NEAR(qRed(p), qRed(c.colour), 40);
        EXPECT_NEAR(qGreen(p), qGreen(c.colour), 40);
        EXPECT_NEAR(qBlue(p), qBlue(c.colour), 40);
    }
    // The CALS page from tiffcp's Group 4 data: exactly the black pixels drawn.
    const auto cal = loadDrawing(fixture(QStringLiteral("drawing.cal")), 1.0, nullptr);
    ASSERT_TRUE(cal);
    EXPECT_EQ(blackPixels(cal->image), expected(QStringLiteral("drawing.cal")).value(QStringLiteral("black")).toInt());
}

// Width and height differ, so swapped dimensions show up, and the red ellipse tests colour in TIFF
// and thresholding in CALS.
QImage samplePage()
{
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(10, 10, 280, 180);
    p.drawLine(10, 10, 290, 190);
    p.setPen(QPen(Qt::red, 5));
    p.drawEllipse(QPoint(150, 100), 40, 40);
    return page;
}

TEST(RasterFormats, TiffIsWrittenWithItsResolution)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stamped_1.tif"));
    const QImage page = samplePage();
    QString error;
    ASSERT_TRUE(writeTiff(page, path, 200, &error)) << error.toStdString();
    // libtiff's own tool reads the tags.
    QProcess info;
    info.start(QStringLiteral("tiffinfo"), {path});
    // Also fails when tiffinfo is not installed, since the process then does not start.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("Resolution: 200, 200 pixels/inch"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("Image Width: 300 Image Length: 200"))) << out.toStdString();
    // Read back: the same pixels (lossless) and resolution.
    const auto back = loadDrawing(path, 1.0, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_DOUBLE_EQ(back->dpi, 200);
    // QImage equality needs the same pixel format on both sides, hence the conversion.
    EXPECT_EQ(back->image.convertToFormat(QImage::Format_RGB32), page);
}

TEST(RasterFormats, CalsRoundTripGivesTheSamePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stamped"));  // CALS files are written without an extension
    const QImage page = samplePage();
    QString error;
    ASSERT_TRUE(writeCals(page, path, 200, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The CALS header fills the first 2048 bytes; a longer file has image data behind it.
    ASSERT_GT(bytes.size(), 2048);
    EXPECT_TRUE(bytes.left(2048).contains("rtype: 1"));
    EXPECT_TRUE(bytes.left(2048).contains("rpelcnt: 000300,000200"));
    EXPECT_TRUE(bytes.left(2048).contains("rdensty: 0200"));
    // The written file has no extension; the copy to be loaded gets one.
    const QString cal = dir.filePath(QStringLiteral("copy.cal"));
    ASSERT_TRUE(QFile::copy(path, cal));
    const auto back = loadDrawing(cal, 1.0, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_DOUBLE_EQ(back->dpi, 200);
    // The CALS page holds one bit per pixel, so the expected page is the sample cut to black and
    // white, not the coloured original.
    const QImage bilevel = page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back->image.convertToFormat(QImage::Format_RGB32), bilevel);
    EXPECT_GT(blackPixels(back->image), 1000);
}

}  // namespace
}  // namespace zarp::cad
