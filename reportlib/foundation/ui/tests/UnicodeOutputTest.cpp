/*
 * These tests check the Unicode output helpers, the sorted insert position and the printed
 * calibration rulers by looking at their results. Drawing goes into a white QImage whose pixels
 * are then read back, message boxes are answered by a scripted prompter, and the rulers are
 * printed to a PDF whose text is extracted with pdftotext. Rectangles are compared as well as
 * pixels, because the drawing helpers change the rectangle they are given.
 */
#include <gtest/gtest.h>

#include "common/CommonState.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/PrintSurface.h"
#include "reportlib/foundation/modHelpUnicode.h"
#include "reportlib/foundation/ui/DruckKalibrierung.h"
#include "reportlib/foundation/ui/SortedWidgetLists.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zarp::foundation;
namespace mhu = modHelpUnicode;

namespace {

QImage blank(int w = 120, int h = 40)
{
    // This format has no transparency, so pixel() returns values that compare equal to qRgb().
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Only an exact colour counts. Blended pixels at the edges of letters do not match, so at least
// one pixel must carry the full pen colour.
bool anyPixel(const QImage& img, QRgb rgb)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == rgb)
                return true;
    return false;
}

// Extracts the text of one page, counted from 1, by giving the same number as first and last page;
// "-" sends the result to standard output. Without the tool the test is marked as failed and gets
// an empty string.
QString pdfText(const QString& pdf, int page)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is missing; scripts/setup.sh installs it";
        return {};
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(modHelpUnicode, PadRectFillsTheBoxAndMovesTheTopLeft)
{
    WinRect rc{10, 10, 50, 20};
    // With no padding in either direction the result is false and the rectangle stays as it was.
    EXPECT_FALSE(mhu::padRect(rc, 0, 0));
    EXPECT_EQ(rc, (WinRect{10, 10, 50, 20}));

    QImage img = blank(80, 40);
    {
        QPainter p(&img);
        p.setBackground(QColor(0, 0, 128));
        mhu::PadRect(p, rc, 1, 1);
    }
    // Only left and top move, by the padding of 1. The filled area begins at the old corner 10,10
    // and its last pixel is 51,21, one beyond right and bottom, so column 52 and row 22 stay
    // white.
    EXPECT_EQ(rc, (WinRect{11, 11, 50, 20}));
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 128));
    EXPECT_EQ(img.pixel(51, 21), qRgb(0, 0, 128));
    EXPECT_EQ(img.pixel(52, 21), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(51, 22), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(9, 10), qRgb(255, 255, 255));
}

TEST(modHelpUnicode, DrawTextMeasuresPadsAndDraws)
{
    QImage img = blank(200, 60);
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.setPen(Qt::red);
    p.setBackground(QColor(0, 0, 128));
    const QString greek = QStringLiteral("Ωμέγα");
    // The rectangle starts far too small on purpose: the call has to measure the text and enlarge
    // it.
    WinRect rc{5, 5, 6, 6};
    const int height = mhu::DrawTextUnicode(p, greek, int(greek.size()), rc, 0, true, 1, 1);
    p.end();

    // The metrics are made for the same image, so that they use its resolution as the painter did.
    const QFontMetrics fm(QFont(QStringLiteral("DejaVu Sans"), 12), &img);
    EXPECT_EQ(rc.left, 6);
    EXPECT_EQ(rc.top, 6);
    // The bottom is measured from the original top 5, not from the padded top 6. With a font
    // height of 20 it would be 25.
    EXPECT_EQ(rc.bottom - 5, fm.height());
    EXPECT_GT(rc.right, 40);
    EXPECT_EQ(height, fm.height());
    EXPECT_EQ(img.pixel(rc.right + 1, rc.bottom + 1), qRgb(0, 0, 128));  // box reaches 2 beyond the text
    EXPECT_TRUE(anyPixel(img, qRgb(255, 0, 0)));

    // An empty text draws nothing but is still padded.
    QImage empty = blank();
    QPainter q(&empty);
    WinRect e{10, 10, 10, 10};
    mhu::DrawTextUnicode(q, QString(), 0, e, 0, false, 1, 1);
    q.end();
    // Right and bottom stay at 10 while left and top move to 11, so the rectangle of an empty text
    // ends up inverted.
    EXPECT_EQ(e, (WinRect{11, 11, 10, 10}));
}

TEST(modHelpUnicode, PrintUnicodeDrawsAtTheCurrentPositionOnly)
{
    QImage img = blank(300, 100);
    QPainter p(&img);
    PrintSurface box(p);
    box.ForeColor = Qt::blue;
    box.setFontSize(14);
    // The position is kept in twips, so the pixel position 100,20 is converted first.
    box.CurrentX = box.toTwipsX(100);
    box.CurrentY = box.toTwipsY(20);
    mhu::PrintUnicodeOnBox(box, QString());
    // The empty text has to go first, while the image is still blank, to show that it leaves no
    // mark.
    EXPECT_FALSE(anyPixel(img, qRgb(0, 0, 255)));
    mhu::PrintUnicodeOnBox(box, QStringLiteral("Ωμέγα 中文"));
    p.end();

    // Drawn right of and below the position, which does not move.
    int minX = img.width(), minY = img.height();
    // Finds the leftmost and topmost bluish pixel. The thresholds accept slightly blended pixels,
    // while the white background drops out through its high red value.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 100) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    // The limits leave room for the blank space a font has before and above its glyphs.
    EXPECT_GE(minX, 100);
    EXPECT_LT(minX, 110);
    EXPECT_GE(minY, 20);
    EXPECT_LT(minY, 35);
    EXPECT_DOUBLE_EQ(box.CurrentX, box.toTwipsX(100));
}

TEST(modHelpUnicode, MsgBoxUsesTheApplicationTitleByDefault)
{
    resetLibraryState();
    zarp::common::commonState().AppTitle = QStringLiteral("HxZarp VDA");
    zarp::testing::TestPrompter prompts;
    // The answers are used up in the order they are queued: No for the first box, Ok for the
    // second.
    prompts.answerMessage(zarp::platform::Prompter::No, QStringLiteral("Ω"));
    prompts.answerMessage(zarp::platform::Prompter::Ok);
    // No comes back as 7 and Ok as 1, the result numbers of the VB message box.
    EXPECT_EQ(mhu::MsgBoxUnicode(QStringLiteral("Weiter Ω?"), 4 + 0x20), 7);
    EXPECT_EQ(mhu::MsgBoxUnicode(QStringLiteral("x"), 0, QStringLiteral("Eigener")), 1);
    EXPECT_EQ(prompts.seen().at(0).title, QStringLiteral("HxZarp VDA"));
    EXPECT_EQ(prompts.seen().at(1).title, QStringLiteral("Eigener"));
    resetLibraryState();
}

TEST(modHelpUnicode, SortedInsertPositionComparesCodeUnits)
{
    QComboBox combo;
    EXPECT_EQ(mhu::SortedInsertPosCombo(combo, QStringLiteral("x")), 0);
    combo.addItems({QStringLiteral("Beta"), QStringLiteral("beta")});
    // By code units capitals come before small letters: "G" lies after "B" but before "b", so the
    // place is 1. An equal entry goes behind the existing one, hence 2 for "beta".
    EXPECT_EQ(mhu::SortedInsertPosCombo(combo, QStringLiteral("Gamma")), 1);
    EXPECT_EQ(mhu::SortedInsertPosCombo(combo, QStringLiteral("beta")), 2);
    EXPECT_EQ(mhu::SortedInsertPosCombo(combo, QStringLiteral("Alpha")), 0);
}

TEST(DruckKalibrierung, PrintsBothRulersIntoAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("lineal.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Without page margins the rulers can run over the whole sheet, which the highest marks
    // checked below depend on.
    printer.setFullPage(true);

    MessModule::DruckKalibrierung(printer);

    const QString yPage = pdfText(pdf, 1);
    const QString xPage = pdfText(pdf, 2);
    // Comparing whole words keeps "1000" from being found inside "11000".
    const QStringList yWords = yPage.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QStringList xWords = xPage.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // A4 is 16838 twips high and 11906 wide.
    for (int n = 0; n <= 16000; n += 1000)
        EXPECT_TRUE(yWords.contains(QString::number(n))) << n;
    // The next mark would lie beyond the 16838 twips of the page.
    EXPECT_FALSE(yWords.contains(QStringLiteral("17000")));
    for (int n = 0; n <= 11000; n += 1000)
        EXPECT_TRUE(xWords.contains(QString::number(n))) << n;
    EXPECT_FALSE(xWords.contains(QStringLiteral("12000")));
    EXPECT_TRUE(yPage.contains(QStringLiteral("Y-LINEAL")));
    EXPECT_TRUE(xPage.contains(QStringLiteral("X-LINEAL")));
    // The last digit is left open, so a small rounding of 11906 or 16838 still passes.
    EXPECT_TRUE(yPage.contains(QStringLiteral("PDF X Scale: 1190"))) << qPrintable(yPage.right(200));
    EXPECT_TRUE(yPage.contains(QStringLiteral("Y Scale: 1683")));
}

TEST(DruckKalibrierung, UnusablePrinterIsAnError)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so printing cannot begin and has to surface as VB error 482.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    try {
        MessModule::DruckKalibrierung(printer);
        // Reached only if the call returns without throwing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const zarp::vb::VbError& e) {
        EXPECT_EQ(e.number(), 482);
    }
}
