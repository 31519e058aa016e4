// Unicode text over the code pages and the XML form templates, on a real
// PDF read back with poppler.
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"

#include "platform/pdf/CodePages.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/pdf/tests/PdfTestTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace zarp::printform {
namespace {

using pdf::testtools::pdfText;
using pdf::testtools::runTool;

constexpr double kMm = 2.8346457;

/// A one-page document with a started CPDFUnicode; the page is drawn by
/// the test and the file written when it ends.
struct OnePage {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("page.pdf"));
    pdf::PdfDocument pdf;
    CPDFUnicode unicode;
    OnePage()
    {
        pdf.open_file(file);
        EXPECT_TRUE(unicode.Init(&pdf));
        pdf.begin_page(596, 842);
    }
    void finish()
    {
        pdf.end_page();
        ASSERT_TRUE(pdf.close());
    }
    QImage render()
    {
        const QString stem = dir.filePath(QStringLiteral("r"));
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), file, stem});
        return QImage(stem + QStringLiteral(".png"));
    }
    /// Box of the first word equal to text, points from the top left.
    QRectF word(const QString& text)
    {
        const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        static const QRegularExpression re(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(5) == text)
                return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        }
        return {};
    }
};

TEST(CPDFUnicodeTest, CodePagesAreChosenInTheirOrderAndRunsStayInTheirPage)
{
    pdf::PdfDocument doc;
    CPDFUnicode u;
    ASSERT_TRUE(u.Init(&doc));
    struct Case {
        int p;
        char16_t c;
        int cp;
        int byte;
    } cases[] = {
        {0, u'A', 1, 0x41},     {1, 0xE9, 1, 0xE9},   // below 255: code page 1, its own code
        {0, 0x0141, 10, 0xA3},  // Ł: the first code page holding it is ISO 8859-2
        {10, u'A', 10, 0x41},   // a run stays in its code page, also for ASCII
        {10, 0x010D, 10, 0xE8}, // č
        {10, 0x00E8, 1, 0xE8},  // è is not in ISO 8859-2: back to code page 1
        {0, 0x03A9, 2, 0xEA},   // Ω: PC-8 comes before the Greek pages
        {1, 0x00FF, 1, 0xFF},   // ÿ through code page 1's table
        {0, 0x8EF8, 0, 0},      // in no code page
    };
    for (const Case& c : cases) {
        const auto [cp, b] = u.CodePageOfChar(c.p, c.c);
        EXPECT_EQ(cp, c.cp) << int(c.c);
        EXPECT_EQ(b, c.byte) << int(c.c);
    }
}

class CPDFUnicodeInstallationTest : public testing::IsolatedTest {};

TEST_F(CPDFUnicodeInstallationTest, CodePagesComeFromTheInstallationTheEditionKeyNames)
{
    // The installation's own code pages without ISO 8859-2: Ł is then found
    // in a later page, which shows that they, not the bundled ones, are read.
    const QString folder = path(QStringLiteral("install/PDF"));
    QDir().mkpath(folder);
    const QDir bundled(pdf::bundledCodePageFolder());
    for (const QString& name : bundled.entryList({QStringLiteral("*.cpg")}, QDir::Files))
        if (name != u"iso8859-2.cpg") {
            ASSERT_TRUE(QFile::copy(bundled.filePath(name), folder + u'/' + name));
        }
    platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"), QStringLiteral("Path"),
                                                 path(QStringLiteral("install")));
    pdf::PdfDocument doc;
    CPDFUnicode u;
    ASSERT_TRUE(u.Init(&doc));
    EXPECT_EQ(u.CodePageOfChar(0, u'A').first, 1);
    const int page = u.CodePageOfChar(0, 0x0141).first;
    EXPECT_NE(page, 10);
    EXPECT_NE(page, 0);
}

TEST(CPDFUnicodeTest, FontsHandlesSymbolAndWidths)
{
    OnePage page;
    CPDFUnicode& u = page.unicode;
    struct Case {
        const char* windows;
        bool bold, italic;
        const char* pdf;
    } names[] = {{"Arial", false, false, "SysArial"},
                 {"Courier New", true, false, "SysCourier_B"},
                 {"courier", false, true, "SysCourier_I"},
                 {"Times New Roman", true, true, "SysTimes_BI"},
                 {"Bookman Roman", false, false, "SysTimes"},
                 {"Verdana", false, false, "SysArial"}};
    for (const auto& n : names)
        EXPECT_EQ(u.PDFFontNameOf(QString::fromLatin1(n.windows), n.bold, n.italic), QString::fromLatin1(n.pdf)) << n.windows;
    const int32_t h = u.GetFontHandle(QStringLiteral("SysArial"), QStringLiteral("unicode1"), 0);
    EXPECT_GE(h, 0);
    EXPECT_EQ(u.GetFontHandle(QStringLiteral("SysArial"), QStringLiteral("unicode1"), 0), h);
    EXPECT_EQ(u.GetFontHandle(QStringLiteral("SysArial"), QStringLiteral("unicode99"), 0), -1);
    EXPECT_EQ(u.StringWidth2(QStringLiteral("x"), 10), 0);  // nothing drawn yet

    u.SetFont(QStringLiteral("Arial"), 10, false, false);
    float x = 100, y = 700;
    u.PrintPDFSymbol(163, 14, x, y);
    // The pen moves on by the sign as drawn (the Symbol font's stand-in,
    // DejaVu Sans), so the text after it starts behind it.
    QFont symbolFace(QStringLiteral("DejaVu Sans"));
    symbolFace.setPixelSize(1400);
    EXPECT_NEAR(x, 100 + QFontMetricsF(symbolFace).horizontalAdvance(QChar(0x2264)) / 100.0, 0.05);
    EXPECT_EQ(y, 700);
    EXPECT_EQ(u.FontSize(), 14);
    u.ShowXY(QStringLiteral("Wert"), 100, 650);
    EXPECT_NEAR(u.StringWidth2(QStringLiteral("Wert"), 0), page.pdf.textX() - 100, 0.01);
    // A width through the code pages the text needs: Greek letters count.
    const float greek = u.StringWidth(QStringLiteral("ΩΩΩΩ"), QStringLiteral("Arial"), false, false, 10, 0, true);
    EXPECT_GT(greek, 20);
    page.finish();
    const QString text = pdfText(page.file);
    EXPECT_TRUE(text.contains(QChar(0x2264)));
    EXPECT_TRUE(text.contains(QStringLiteral("Wert")));
}

TEST(CForm2PdfTest, NumbersAndColours)
{
    EXPECT_FLOAT_EQ(CForm2PDF::ParseNumber(QStringLiteral("2,5")), 2.5f);
    EXPECT_FLOAT_EQ(CForm2PDF::ParseNumber(QStringLiteral(" 1 2.5mm")), 12.5f);
    EXPECT_FLOAT_EQ(CForm2PDF::ParseNumber(QStringLiteral("abc")), 0.f);
    double r = 0, g = 0, b = 0;
    CForm2PDF::colourOf(QStringLiteral("&H00000FF"), r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    CForm2PDF::colourOf(QStringLiteral("&H0FF0000"), r, g, b);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(r, 0);
    CForm2PDF::colourOf(QStringLiteral("&H0"), r, g, b);
    EXPECT_EQ(r + g + b, 0);
}

TEST(CForm2PdfTest, OrderAlignmentOffsetsAndFailures)
{
    OnePage page;
    CForm2PDF form;
    form.PageWidth = 596;
    form.PageHeight = 842;
    auto draw = [&](const char* xml) { return form.GenerateFormFromBytes(&page.unicode, QByteArray(xml)); };
    EXPECT_FALSE(draw("<not xml"));
    EXPECT_FALSE(form.GenerateForm(&page.unicode));  // no file name
    EXPECT_FALSE(form.GenerateFormFromBytes(nullptr, "<F/>"));
    EXPECT_TRUE(draw("<F/>"));
    EXPECT_TRUE(draw("<F XOFFSET=\"10\">"
                     "<TEXT ZPOSITION=\"3\" LEFT=\"20\" TOP=\"20\" TEXT=\"hidden\" FONTNAME=\"Arial\" SIZE=\"10\"/>"
                     "<TEXT ZPOSITION=\"1\" LEFT=\"100\" TOP=\"40\" TEXT=\"EndsHere\" FONTNAME=\"Arial\" SIZE=\"10\" HORZALIGNMENT=\"1\"/>"
                     "<TEXT ZPOSITION=\"4\" LEFT=\"100\" TOP=\"60\" TEXT=\"Centred\" FONTNAME=\"Arial\" SIZE=\"10\" HORZALIGNMENT=\"2\"/>"
                     "<TEXT ZPOSITION=\"2,5\" LEFT=\"20\" TOP=\"80\" TEXT=\"shown\" FONTNAME=\"Arial\" SIZE=\"10\"/>"
                     "<TEXT ZPOSITION=\"3\" LEFT=\"20\" TOP=\"100\" TEXT=\"later\" FONTNAME=\"Arial\" SIZE=\"10\"/>"
                     "<TEXT ZPOSITION=\"9\" LEFT=\"20\" TOP=\"120\" TEXT=\"outside\" FONTNAME=\"Arial\" SIZE=\"10\"/>"
                     "</F>"));
    // Nothing of the template's graphics state is left behind.
    EXPECT_THROW(page.pdf.restore(), pdf::PdfError);
    page.finish();
    const QString text = pdfText(page.file);
    EXPECT_FALSE(text.contains(QStringLiteral("hidden")));  // its slot went to a later child
    EXPECT_TRUE(text.contains(QStringLiteral("shown")));  // "2,5" is slot 2
    EXPECT_TRUE(text.contains(QStringLiteral("later")));
    EXPECT_FALSE(text.contains(QStringLiteral("outside")));
    const double offset = 10 * kMm;
    const QRectF ends = page.word(QStringLiteral("EndsHere"));
    EXPECT_NEAR(ends.right(), 100 * kMm + offset, 0.6);
    const QRectF centred = page.word(QStringLiteral("Centred"));
    EXPECT_NEAR(centred.center().x(), 100 * kMm + offset, 0.6);
    EXPECT_NEAR(ends.bottom(), 40 * kMm + 2.2, 1.0);  // the baseline at TOP, descent below it
}

TEST(CForm2PdfTest, LinesRectanglesAndPicturesOnThePage)
{
    OnePage page;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(page.dir.filePath(QStringLiteral("logo.jpg")), "JPG"));
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(page.dir.filePath(QStringLiteral("stempel.gif")), "PNG"));  // a GIF name, any format inside
    CForm2PDF form;
    form.PageWidth = 596;
    form.PageHeight = 842;
    form.setPath(page.dir.path());
    const QString box = QString::number(50 / kMm, 'f', 6);
    const QByteArray xml = QStringLiteral(
                               "<F>"
                               "<LINIE ZPOSITION=\"1\" X1=\"10\" Y1=\"10\" X2=\"100\" Y2=\"10\" LINEWIDTH=\"2\" COLOR=\"&amp;H0FF0000\"/>"
                               "<RECHTECK ZPOSITION=\"2\" LEFT=\"10\" TOP=\"20\" WIDTH=\"50\" HEIGHT=\"20\" LINEWIDTH=\"1\" COLOR=\"&amp;H0000000\""
                               " USEFILLCOLOR=\"1\" FILLCOLOR=\"&amp;H00000FF\"/>"
                               "<BILD ZPOSITION=\"3\" LEFT=\"100\" TOP=\"100\" WIDTH=\"%1\" HEIGHT=\"%1\" IMGSOURCE=\"C:\\bilder\\logo.jpg\"/>"
                               "<BILD ZPOSITION=\"4\" LEFT=\"10\" TOP=\"100\" WIDTH=\"20\" HEIGHT=\"20\" IMGDESTTYPE=\"bmp\" IMGDESTINATION=\"stempel.bmp\"/>"
                               "<BILD ZPOSITION=\"5\" LEFT=\"10\" TOP=\"150\" WIDTH=\"20\" HEIGHT=\"20\" IMGDESTINATION=\"../outside.gif\" IMGDESTTYPE=\"gif\"/>"
                               "</F>")
                               .arg(box)
                               .toUtf8();
    EXPECT_TRUE(form.GenerateFormFromBytes(&page.unicode, xml));
    page.finish();
    const QImage img = page.render();
    ASSERT_FALSE(img.isNull());
    auto at = [&](double xMm, double yMm) { return img.pixelColor(int(xMm * kMm), int(yMm * kMm)); };
    EXPECT_EQ(at(50, 10).blue(), 255);  // blue line
    EXPECT_LT(at(50, 10).red(), 50);
    const QColor fill = at(30, 30);
    EXPECT_GT(fill.red(), 200);  // red fill inside the black outline
    EXPECT_LT(fill.green(), 60);
    // 200 x 100 pixels in a 50-point box: scale 0.25, the lower half.
    const double top = 100 * kMm, left = 100 * kMm;
    EXPECT_GT(img.pixelColor(int(left + 25), int(top + 40)).red(), 200);
    EXPECT_EQ(img.pixelColor(int(left + 25), int(top + 10)), QColor(Qt::white));
    EXPECT_GT(at(20, 110).green(), 200);  // the bitmap drawn from its GIF twin
}

/// The decompressed page contents of a PDF file in file order, with the
/// names of fonts and pictures made alike: a file that embeds a picture
/// once numbers its later objects otherwise.
QList<QByteArray> pageContents(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QList<QByteArray> out;
    static const QRegularExpression object(QStringLiteral("/(Im|F)\\d+"));
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 1)) {
        if (at >= 3 && bytes.mid(at - 3, 3) == "end")
            continue;
        const qsizetype from = bytes.indexOf('\n', at) + 1;
        const qsizetype to = bytes.indexOf("endstream", from);
        // qUncompress takes the zlib data after a big-endian size guess.
        const QByteArray plain = qUncompress(QByteArray("\x00\x10\x00\x00", 4) + bytes.mid(from, to - from));
        if (plain.contains("BT\n") && plain.contains(" Tf"))
            out.push_back(QString::fromLatin1(plain).replace(object, QStringLiteral("/\\1")).toLatin1());
        at = to;
    }
    return out;
}

TEST(CForm2PdfTest, LaterPagesDrawTheTemplateAsTheFirstDid)
{
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png")), "PNG"));
    const QByteArray xml =
        "<F XOFFSET=\"2\">"
        "<LINIE ZPOSITION=\"1\" X1=\"10\" Y1=\"10\" X2=\"100\" Y2=\"10\" LINEWIDTH=\"2\" COLOR=\"&amp;H0FF0000\"/>"
        "<RECHTECK ZPOSITION=\"2\" LEFT=\"10\" TOP=\"20\" WIDTH=\"50\" HEIGHT=\"20\" LINEWIDTH=\"1\" USEFILLCOLOR=\"1\" FILLCOLOR=\"&amp;H00000FF\"/>"
        "<TEXT ZPOSITION=\"3\" LEFT=\"100\" TOP=\"40\" TEXT=\"Prüfbericht\" FONTNAME=\"Arial\" SIZE=\"12\" HORZALIGNMENT=\"2\" UNDERLINE=\"1\"/>"
        "<TEXT ZPOSITION=\"4\" LEFT=\"20\" TOP=\"60\" TEXT=\"Teil\" FONTNAME=\"Times New Roman\" SIZE=\"9\" ESCAPEMENT=\"90\" BOLD=\"1\"/>"
        "<BILD ZPOSITION=\"5\" LEFT=\"100\" TOP=\"100\" WIDTH=\"20\" HEIGHT=\"10\" IMGDESTINATION=\"logo.png\" IMGDESTTYPE=\"png\"/>"
        "</F>";
    QFile file(dir.filePath(QStringLiteral("form.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    // One file drawn from the template file (its later pages from the
    // first page's drawing), one from the bytes, drawn anew on every page.
    // Each page draws a value in a font of its own after the template; the
    // third starts from a moved system.
    struct Document {
        QString path;
        pdf::PdfDocument pdf;
        CPDFUnicode unicode;
        std::vector<CPDFUnicode::TextState> states;
    };
    auto write = [&](Document& d, const std::function<bool(CForm2PDF&, CPDFUnicode&)>& drawForm) {
        d.pdf.open_file(d.path);
        ASSERT_TRUE(d.unicode.Init(&d.pdf));
        CForm2PDF form;
        form.PageWidth = 596;
        form.PageHeight = 842;
        form.setPath(dir.path());
        form.FileName = file.fileName();
        for (int page = 0; page < 3; ++page) {
            d.pdf.begin_page(596, 842);
            if (page == 2)
                d.pdf.translate(30, -20);
            EXPECT_TRUE(drawForm(form, d.unicode));
            d.states.push_back(d.unicode.textState());
            d.unicode.SetFont(QStringLiteral("Courier New"), 8 + page, page == 1, false);
            d.unicode.ShowXY(QStringLiteral("Wert %1").arg(page), 50, 500);
            d.pdf.end_page();
        }
        ASSERT_TRUE(d.pdf.close());
    };
    Document again{dir.filePath(QStringLiteral("again.pdf")), {}, {}, {}};
    Document anew{dir.filePath(QStringLiteral("anew.pdf")), {}, {}, {}};
    write(again, [](CForm2PDF& form, CPDFUnicode& unicode) { return form.GenerateForm(&unicode); });
    write(anew, [&](CForm2PDF& form, CPDFUnicode& unicode) { return form.GenerateFormFromBytes(&unicode, xml); });

    // The second page drew the first page's drawing; the moved third drew
    // the template anew and kept that drawing too.
    EXPECT_EQ(again.unicode.templateDrawings().size(), 2u);
    const QList<QByteArray> pages = pageContents(again.path);
    EXPECT_EQ(pages.size(), 3);
    EXPECT_EQ(pages, pageContents(anew.path));
    ASSERT_EQ(again.states.size(), anew.states.size());
    for (size_t i = 0; i < again.states.size(); ++i) {
        EXPECT_EQ(again.states[i].face, anew.states[i].face) << i;
        EXPECT_EQ(again.states[i].size, anew.states[i].size) << i;
        EXPECT_EQ(again.states[i].handle, anew.states[i].handle) << i;
    }
    const QString text = pdfText(again.path);
    EXPECT_EQ(text.count(QStringLiteral("Prüfbericht")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Wert 2")));
}

}  // namespace
}  // namespace zarp::printform
