// The sample report on paper (a QPrinter writing PDF) and through the PDF
// writer: page counts, document information, embedded fonts, head-field
// positions, special characters, mixed scripts, frames and the template.
#include "platform/registry/Installation.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/model/tests/ReportFileFixture.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/printform/output/PrintFormOutput.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/output/tests/PdfWords.h"
#include "reportlib/printform/view/tests/RecordingSurface.h"
#include "reportlib/printform/output/ToleranceImageList.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "common/csvSep.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/SymbolFonts.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QFile>
#include <QPainter>
#include <QTransform>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QPrinter>
#include <QRegularExpression>

namespace zarp::printform {
namespace {

using pdf::testtools::pdfText;
using pdf::testtools::runTool;

using testenv::Word;
using testenv::wordsOf;

// Has pdftoppm draw one page as PNG and loads the picture. A point p from the top left lies at
// pixel p * dpi / 72, so 144 dpi gives two pixels per point. The file name holds the page number
// alone: a second call for the same page and folder overwrites the first picture, which by then is
// already in memory. A picture that cannot be read comes back as a null QImage.
QImage render(const QString& file, int page, const QString& folder, int dpi = 72)
{
    const QString stem = folder + QStringLiteral("/render%1").arg(page);
    // With -singlefile the tool adds no page number to the name, so the result is exactly stem +
    // ".png".
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                         file, stem});
    return QImage(stem + QStringLiteral(".png"));
}

/// The bounding boxes of the closed paths and rectangles of a page's content, in points
/// with y up (the page's own system, every "cm" of the content applied),
/// with their stroke colour.
struct PathBox {
    // With y pointing up, QRectF::top(), the smaller y, is the lower edge on the page.
    QRectF box;
    // The three operands of the last SCN as text, "0 0 1" for blue; empty as long as no colour has
    // been set.
    QString stroke;
};
// Lets qpdf rewrite the file with uncompressed streams, cuts out the content of one page and
// follows it line by line, keeping a current matrix, a stack of saved ones and the last stroke
// colour. An outline is collected as points already mapped to the page and becomes a box at "h" or
// "S". The patterns expect an operator to stand on one line with its operands; lines that match
// none are passed over, curves among them.
std::vector<PathBox> pathBoxes(const QString& file, int page, const QString& folder)
{
    const QString plain = folder + QStringLiteral("/plain%1.pdf").arg(page);
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, plain});
    QFile f(plain);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search for the markers.
    const QString all = QString::fromLatin1(f.readAll());
    const qsizetype start = all.indexOf(QStringLiteral("%% Contents for page %1").arg(page));
    // The last page has no following marker: indexOf gives -1, and the cut then runs to the end of
    // the file.
    const qsizetype end = all.indexOf(QStringLiteral("%% Contents for page %1").arg(page + 1));
    static const QRegularExpression point(QStringLiteral("^([-\\d.]+) ([-\\d.]+) ([ml])$"));
    static const QRegularExpression rectangle(QStringLiteral("^([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) re$"));
    static const QRegularExpression colour(QStringLiteral("^([\\d.]+ [\\d.]+ [\\d.]+) SCN$"));
    static const QRegularExpression matrix(QStringLiteral("^([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) cm$"));
    std::vector<PathBox> boxes;
    QPolygonF points;
    QString stroke;
    QTransform ctm;
    std::vector<QTransform> saved;
    for (const QString& line : all.mid(start, end < 0 ? -1 : end - start).split(u'\n')) {
        if (const auto c = colour.match(line); c.hasMatch()) {
            stroke = c.captured(1);
        } else if (const auto t = matrix.match(line); t.hasMatch()) {
            // QTransform applies the left factor first, so the new matrix goes on the left: a
            // point passes through the innermost system and then through those around it. The
            // other order would scale the outer offsets.
            ctm = QTransform(t.captured(1).toDouble(), t.captured(2).toDouble(), t.captured(3).toDouble(), t.captured(4).toDouble(),
                             t.captured(5).toDouble(), t.captured(6).toDouble()) *
                  ctm;
        } else if (line.startsWith(u'q') || line.startsWith(u'Q')) {
            // "q", "Q", "q q", "Q q": saves and restores of the system.
            for (const QString& op : line.split(u' ', Qt::SkipEmptyParts)) {
                if (op == u"q") {
                    // The stack holds matrices alone; the collected points need no saving, as they
                    // are mapped the moment they are read.
                    saved.push_back(ctm);
                } else if (op == u"Q" && !saved.empty()) {
                    ctm = saved.back();
                    saved.pop_back();
                }
            }
        } else if (const auto r = rectangle.match(line); r.hasMatch()) {
            // A polygon made from a QRectF is closed and has five points, so a rectangle passes
            // the test for four points below. It replaces whatever was collected before.
            points = ctm.map(QPolygonF(QRectF(r.captured(1).toDouble(), r.captured(2).toDouble(), r.captured(3).toDouble(),
                                              r.captured(4).toDouble())));
        } else if (const auto m = point.match(line); m.hasMatch()) {
            // A move begins a new outline; without the clearing, the box would stretch over
            // separate strokes.
            if (m.captured(3) == u"m")
                points.clear();
            points << ctm.map(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        } else if ((line == u"h" || line == u"S") && points.size() >= 4) {
            // Four points are the least a square needs: the move and three lines, with "h" closing
            // it. A plain line has two points and makes no box.
            boxes.push_back({points.boundingRect(), stroke});
            // Cleared so that an "S" after an "h" does not record the same outline a second time.
            points.clear();
        }
    }
    return boxes;
}

using SampleSheetsHost = testenv::SheetMakingHost;

// Loads the sample report once per test and hands out its sheets ready for output. A test changes
// the report or a sheet, writes it through writePdf or printSheetPages into the temporary folder,
// and then examines the resulting file with command line tools. The order of the members matters:
// typ is built on host, and engine on typ and control, so those must be constructed earlier and
// are destroyed later.
class PrintOutputTest : public model::testenv::ModelTest {
protected:
    // Holds the written files, the rendered pages and the log path; it is removed with the
    // fixture.
    QTemporaryDir dir;
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    SampleSheetsHost host{log};
    model::testenv::FakeLanguageBox languages;
    model::testenv::FakeFileHost control;
    model::BerichtstypEngine typ{host};
    model::ReportFileEngine engine{typ, control, platform::Prompter::installed()};

    void SetUp() override
    {
        ModelTest::SetUp();
        // 1033 is the language identifier of US English. The expected stamp "Invalid" in the test
        // of the head fields depends on it, although the report itself is German.
        platform::ownStringTable().LangNr = 1033;
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        // Both paths end in a slash.
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        // The test of the buyer's copy turns this off again before it prepares its sheet.
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        // Addresses of fixture members: mask and languages are declared before typ and so outlive
        // it.
        typ.m_pMask = &mask;
        typ.m_pLanguage = &languages;
        typ.m_disKopf = std::make_shared<model::testenv::FakeDisplay>();
        // The report type is set before the file is loaded.
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        // -1 is the result taken as success here. A fatal failure in SetUp keeps GoogleTest from
        // running the test's body, so the tests can rely on a loaded report.
        ASSERT_EQ(model::testenv::loadAsTheDesktop(engine, model::testenv::example(QStringLiteral("vda25_lagergehaeuse.bfr"))), -1);
    }

    // Prepares sheet n for output: report, part number, font and sizes first, and LocFormular
    // last, once the values are in place. It sets these anew at every call, so a test that wants
    // another report or font must set it after this call. An n without a sheet throws from at().
    PrintForm& sheet(size_t n)
    {
        PrintForm& s = *host.sheets.at(n);
        s.set_m_zrpAktZarp(typ.bericht()->zrpZarp());
        // Hands the sheet its own number back: the call is made for the setter's work with the
        // report just assigned, not to change the number.
        s.setTeilNr(s.TeilNr());
        s.setActive(true);
        s.SetAktGridGeom(QString());
        s.SetSize(1.0);
        s.setBoxFont(s.view().m_sFont, s.definition().m_dblScreenSize);
        s.set_m_bFormLoad(true);
        s.LocFormular(0);
        return s;
    }
    // The loaded report itself, not a copy: what a test sets here is what the sheets write. It may
    // be called only after loading.
    model::Zarp& report() { return *typ.bericht()->zrpZarp(); }
    // Searches the head fields in use and returns the first with this symbol. An unknown symbol
    // marks the test as failed but does not stop it; the first field is returned then, as a
    // reference has to refer to something.
    static const FrmPosi& headField(const PrintForm& s, const QString& sym)
    {
        for (int16_t i = 0; i < s.definition().m_nAnzPos; ++i)
            if (s.definition().m_aPos.at(size_t(i))->sSym == sym)
                return *s.definition().m_aPos.at(size_t(i));
        ADD_FAILURE() << sym.toStdString();
        return *s.definition().m_aPos.at(0);
    }
    // The same search among the columns of the scrolled rows. The count, not the size of the
    // array, bounds it, since the array has entries beyond those in use.
    static const FrmPosi& column(const PrintForm& s, const QString& sym)
    {
        for (int16_t i = 0; i < s.definition().m_nAnzScrollPos; ++i)
            if (s.definition().m_aScrollPos.at(size_t(i))->sSym == sym)
                return *s.definition().m_aScrollPos.at(size_t(i));
        ADD_FAILURE() << sym.toStdString();
        return *s.definition().m_aScrollPos.at(0);
    }
};

// Changes head fields and one characteristic, exports the cover and the dimensions sheet in one
// job, and compares the file with the data and the layout in four ways: through its document
// information, its word boxes, its rendered pixels and the paths of its page content.
TEST_F(PrintOutputTest, SampleReportExportsThroughThePdfPath)
{
    const QString mixed = QStringLiteral("Größe Łódź Příliš Ölçüm Ωμέγα Привет");
    const QString cjk = QStringLiteral("軸受");
    ASSERT_TRUE(report().SetVariSym(mixed, QStringLiteral("l_benennung")));
    ASSERT_TRUE(report().SetVariSym(cjk, QStringLiteral("l_zeichnr")));
    // Markers of a head field show their characters, as on screen.
    ASSERT_TRUE(report().SetVariSym(QStringLiteral("Bohrung ~2159~ ~Less_Equal~ 0.2"), QStringLiteral("l_sach_nr")));
    PrintForm& dims = sheet(2);
    model::TeilBericht* tb = report().teilBericht(2);
    ASSERT_TRUE(tb->SetSymString(2, QStringLiteral("merkbez"), QStringLiteral("Breite ~2266~ ~2278~ ~2271~")));
    // Counted after the texts are changed, as a longer text can change the number of lines and
    // with it the pages.
    const int16_t pages = dims.AnzPages();
    ASSERT_GE(pages, 2);
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    // A last page of 0 means up to the sheet's end: the expected total below is the cover's one
    // page plus all those of the dimensions sheet. The first two strings come back as title and
    // author.
    ASSERT_TRUE(writePdf(file, {{&sheet(0), 1, 0}, {&dims, 1, 0}}, {QStringLiteral("Lagergehäuse"), QStringLiteral("Qualität"), QString()},
                         zarp::platform::Prompter::installed()));
    // Naming a folder in this variable keeps a copy of the result, which would otherwise vanish
    // with the temporary folder. QFile::copy does not replace a file already there.
    if (qEnvironmentVariableIsSet("ZARP_OUTPUT_DUMP"))
        QFile::copy(file, qEnvironmentVariable("ZARP_OUTPUT_DUMP") + QStringLiteral("/export.pdf"));

    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(QStringLiteral("No syntax or stream encoding errors")));
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(1 + pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Lagergehäuse\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Qualität\\n")))) << info.toStdString();
    const QString fonts = runTool(QStringLiteral("pdffonts"), {file});
    // The first two lines of the listing are its heading and the rule beneath it.
    for (const QString& line : fonts.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        // Counted from the end because the type can itself contain a blank, as "CID TrueType"
        // does. The last five columns are embedded, subset, Unicode and the two numbers of the
        // object, so the fifth from the end says whether the font is embedded.
        EXPECT_EQ(cols.value(cols.size() - 5), u"yes") << line.toStdString();
    }
    // Chinese goes through the Simplified Chinese face, not whichever CJK
    // face a generic fallback finds first.
    EXPECT_TRUE(fonts.contains(QLatin1String("NotoSansCJKsc"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QLatin1String("NotoSansCJKjp"))) << fonts.toStdString();

    // Head fields: x / 20 and a baseline at H - y / 20 - 7 (from the top:
    // y / 20 + 7, inside the word's box).
    const auto words = wordsOf(file, 2);
    const FrmPosi& number = headField(dims, QStringLiteral("l_b_nr"));
    const QString reportNumber = report().VariSym(QStringLiteral("l_b_nr"));
    ASSERT_FALSE(reportNumber.isEmpty());
    bool found = false;
    for (const Word& w : words) {
        // pdftotext splits at blanks, so a value with blanks is looked up by its first part.
        if (w.text != reportNumber.section(u' ', 0, 0))
            continue;
        found = true;
        EXPECT_NEAR(w.xMin, number.lngPos / 20.0, 0.6);
        const double baseline = number.lngYp / 20.0 + 7;
        EXPECT_LT(w.yMin, baseline);
        EXPECT_GT(w.yMax, baseline);
        // The box reaches below the baseline by the descent of the letters; 4 points allow for
        // that but not for a line set too low.
        EXPECT_LT(w.yMax - baseline, 4);
    }
    EXPECT_TRUE(found) << reportNumber.toStdString();
    // Fields after the first keep a regular face (no field turns every
    // later text bold).
    const QString customer = report().VariSym(QStringLiteral("l_kunde")).section(u' ', 0, 0);
    // Measures at 900 pixels and divides by 100, which gives the width at size 9 almost free of
    // rounding to whole pixels.
    auto widthAt9 = [&](bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(900);
        f.setBold(bold);
        return QFontMetricsF(f).horizontalAdvance(customer) / 100.0;
    };
    bool customerFound = false;
    for (const Word& w : words) {
        if (w.text != customer)
            continue;
        customerFound = true;
        // The width decides between the faces: the word must be closer to the regular width than
        // to the bold one, so no fixed tolerance is needed.
        EXPECT_LT(std::abs(w.xMax - w.xMin - widthAt9(false)), std::abs(w.xMax - w.xMin - widthAt9(true))) << customer.toStdString();
    }
    EXPECT_TRUE(customerFound) << customer.toStdString();

    // Special characters as Unicode; mixed scripts unchanged; CJK through
    // the Unicode fallback.
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(mixed)) << text.toStdString();
    EXPECT_TRUE(text.contains(cjk));
    EXPECT_TRUE(text.contains(QStringLiteral("Breite"))) << text.toStdString();
    // The characters expected from the markers of row 2; ~2266~, for instance, is U+2264, less or
    // equal.
    for (const char16_t c : {char16_t(0x2264), char16_t(0x2205), char16_t(0x03B1)})
        EXPECT_TRUE(text.contains(QChar(c))) << int(c);
    EXPECT_TRUE(text.contains(QStringLiteral("Teilbericht Maße")));  // the template's text
    EXPECT_TRUE(text.contains(QStringLiteral("Bohrung \u2316 \u2264 0.2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Befestigungsbohrungen \u2316 \u00D8 0.2"))) << text.toStdString();  // the sample's remark
    EXPECT_FALSE(text.contains(QStringLiteral("~2159~")));

    // Pixels: the template's black lines, the head fields in blue, and the
    // roundness frame of row 5 (9 points square at the column's x).
    const QImage page = render(file, 2, dir.path(), 144);
    ASSERT_FALSE(page.isNull());
    // Takes points from the top left; the factor 2 belongs to the 144 dpi of the rendering.
    auto px = [&](double xPt, double yTopPt) { return page.pixelColor(int(xPt * 2), int(yTopPt * 2)); };
    int blue = 0;
    // Half-point steps touch each pixel of a field 40 points wide and 7 high once: 80 by 14
    // samples, of which more than 10 must be blue.
    for (double x = number.lngPos / 20.0; x < number.lngPos / 20.0 + 40; x += 0.5)
        for (double y = number.lngYp / 20.0 + 1; y < number.lngYp / 20.0 + 8; y += 0.5) {
            const QColor c = px(x, y);
            blue += c.blue() > 150 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(blue, 10);
    // The title box of the template: a black line at 15 mm from the left.
    int dark = 0;
    // 2.8346 points make a millimetre (72 / 25.4). The loop takes 40 samples from 14 mm to 28 mm
    // down the page, and more than 10 have to hit the line.
    for (double y = 14 * 2.8346; y < 28 * 2.8346; y += 1)
        dark += qGray(px(15 * 2.8346457, y).rgb()) < 100;
    EXPECT_GT(dark, 10);
    const FrmPosi& name = column(dims, QStringLiteral("merkbez"));
    // A characteristic can take several lines, so the top of row 5 follows from the lines of rows
    // 1 to 4 and not from the row number. Were they 1, 2, 1 and 1 lines high, row 5 would begin 5
    // line heights below the grid's top.
    int linesBefore = 0;
    for (int16_t k = 1; k < 5; ++k)
        linesBefore += tb->Posi(k)->Lines();
    const double rowTop = dims.pagination().m_lngScrollTop + double(linesBefore) * dims.pagination().m_lngDeltaY + name.lngYDIFF;
    const double baseline = rowTop / 20.0 + 7;
    int edge = 0;
    // Looks half a point to either side of the frame's left edge, so a line that falls between two
    // pixels is still found.
    for (double y = baseline - 7.5; y <= baseline + 0.5; y += 0.5)
        for (double dx = -0.5; dx <= 0.5; dx += 0.5) {
            const QColor c = px(name.lngPos / 20.0 + dx, y);
            edge += c.blue() > 150 && c.red() < 150;
        }
    EXPECT_GE(edge, 8);
    // The same frames in the page's content: blue stroked 9-point squares
    // whose corner is the cell's pen (x / 20, the baseline less 1 point).
    int squares = 0, roundness = 0;
    // The content counts y from the bottom, so the distance from the top is taken off the page
    // height. With a height of 842 and a rowTop of 4000 the corner would lie at 842 - 200 - 7 - 1
    // = 634.
    const double frameY = dims.definition().pdfPageHeight() - rowTop / 20.0 - 7 - 1;
    for (const PathBox& p : pathBoxes(file, 2, dir.path())) {
        // Size and stroke colour together pick out the frames; the template's lines and boxes fall
        // through.
        if (std::abs(p.box.width() - 9) > 0.05 || std::abs(p.box.height() - 9) > 0.05 || p.stroke != u"0 0 1")
            continue;
        ++squares;
        // top() is the lower edge here, so this compares the lower left corner of the frame.
        roundness += std::abs(p.box.left() - name.lngPos / 20.0) < 0.05 && std::abs(p.box.top() - frameY) < 0.05;
    }
    EXPECT_EQ(roundness, 1);
    // One frame for each characteristic with a geometric tolerance the page
    // holds.
    static const QRegularExpression marker(QStringLiteral("~(\\d+)~"));
    // The expected number comes from the report's data rather than from a constant. The pattern
    // takes numeric markers only, and a name with several tolerance markers still counts once.
    int framed = 0;
    for (int16_t k = 1; k <= tb->anzmerk(); ++k) {
        bool frame = false;
        for (const auto& m : marker.globalMatch(tb->GetSymString(k, QStringLiteral("merkbez"))))
            frame = frame || common::SymbolFonts::markerToleranceCode(m.captured(1).toInt()) != 0;
        // Page() counts within the sheet: its page 1 is page 2 of the file.
        framed += tb->Posi(k)->Page() == 1 && frame;
    }
    // Without this lower limit the comparison below would also hold with no frames at all.
    EXPECT_GE(framed, 3);
    EXPECT_EQ(squares, framed);
}

// Prints the cover in landscape and the dimensions sheet in portrait as one job. It expects the
// places that MapX and MapY give, and black text where the PDF writer uses blue.
TEST_F(PrintOutputTest, SampleReportPrintsThroughThePrinterPath)
{
    ASSERT_TRUE(report().SetVariSym(QStringLiteral("Bohrung ~2159~ ~Less_Equal~ 0.2"), QStringLiteral("l_sach_nr")));
    PrintForm& cover = sheet(0);
    PrintForm& dims = sheet(2);
    const int16_t pages = dims.AnzPages();
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer;
    testenv::printToA4Pdf(printer, file);
    SheetParts::definition(cover).m_nFormat = 2;  // landscape for this page alone
    QPrinterDevice device(printer);
    ASSERT_TRUE(printSheetPages({{&cover, 1, 0}, {&dims, 1, 0}}, device, true));
    if (qEnvironmentVariableIsSet("ZARP_OUTPUT_DUMP"))
        QFile::copy(file, qEnvironmentVariable("ZARP_OUTPUT_DUMP") + QStringLiteral("/printed.pdf"));
    // Put back once the job is done; the checks below read the finished file.
    SheetParts::definition(cover).m_nFormat = 1;
    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(QStringLiteral("No syntax or stream encoding errors")));
    // With a page range pdfinfo lists the size of each page in it, not just one size for the
    // document.
    const QString pagesInfo = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                  QString::number(1 + pages), file});
    // No blank page after the last one; each page with its orientation.
    EXPECT_TRUE(pagesInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(1 + pages)))) << pagesInfo.toStdString();
    // A4 is 595 by 842 points; landscape shows as the two numbers exchanged.
    EXPECT_TRUE(pagesInfo.contains(QRegularExpression(QStringLiteral("Page    1 size:\\s+842 x 595 ")))) << pagesInfo.toStdString();
    EXPECT_TRUE(pagesInfo.contains(QRegularExpression(QStringLiteral("Page    2 size:\\s+595 x 842 ")))) << pagesInfo.toStdString();

    // Head fields at MapX/MapY: the printer's twips are points times 20.
    const auto words = wordsOf(file, 2);
    const FrmPosi& number = headField(dims, QStringLiteral("l_b_nr"));
    const QString reportNumber = report().VariSym(QStringLiteral("l_b_nr")).section(u' ', 0, 0);
    bool found = false;
    for (const Word& w : words) {
        if (w.text != reportNumber)
            continue;
        found = true;
        // The mapped value is in twips of the printer, 20 to the point, so the division gives the
        // points pdftotext reports.
        EXPECT_NEAR(w.xMin, dims.MapX(number.lngPos) / 20.0, 1.0);
        EXPECT_NEAR(w.yMin, dims.MapY(number.lngYp) / 20.0, 2.5);  // the text's top at the pen
    }
    EXPECT_TRUE(found);
    // Black text and the form picture behind it.
    const QImage page = render(file, 2, dir.path(), 144);
    ASSERT_FALSE(page.isNull());
    int black = 0, blue = 0;
    // Every second pixel in both directions is enough: an A4 page at 144 dpi still leaves about
    // 500,000 samples.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            black += qGray(c.rgb()) < 60;
            blue += c.blue() > 150 && c.red() < 100;
        }
    EXPECT_GT(black, 500);
    // A few bluish pixels are tolerated; text in blue would give far more.
    EXPECT_LT(blue, 50);
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Bohrung \u2316 \u2264 0.2")));
}

// Draws the cover on a recording surface, takes the place of each recorded text from there, and
// looks for the same word at the matching place in a printed and in an exported file. The screen
// thus supplies the expected values for both outputs.
TEST_F(PrintOutputTest, HeadFieldsStandAtTheSamePlacesOnScreenPaperAndPdf)
{
    // The buyer's copy of an invalid report: the names change places, the
    // buyer's second address line is left out, the stamp stands large and
    // red on the screen.
    auto cover = std::make_shared<model::Zarp>();
    auto symbols = std::make_shared<common::csvSep>();
    // Names and values are two parallel lists separated by "^": the second name, l_b_nr, belongs
    // to the second value, EMPB-1142. Both must keep the same order and length.
    symbols->setQuellstring(QStringLiteral("zrp_verw^l_b_nr^l_sach_nr^l_grund_neuteil^l_name1^a_name1^a_adr2^"));
    cover->csvSym(symbols);
    cover->setDataString(QStringLiteral("Abnehmer^EMPB-1142^Welle-7^ja^Zulieferer^Kundenwerk^Nebenweg^"));
    // Together with the report's own data these switches lead to the buyer's view and the stamp.
    // They are set before sheet(0) lays the sheet out.
    model::controlSession().StandAlone = false;
    model::controlSession().Ungueltig = true;
    PrintForm& s = sheet(0);
    // sheet(0) has just assigned the loaded sample report, so the small one has to replace it
    // afterwards.
    s.set_m_zrpAktZarp(cover);
    // Adds a field for the symbol at x, y in twips; the other arguments are the same for all four
    // fields.
    auto add = [&](const char* sym, int32_t x, int32_t y) {
        s.AddPos(QString::fromLatin1(sym), 4000, x, y, QString(), 0, QString(), QString(), 0, QString());
    };
    add("l_name1", 907, 13500);
    add("a_name1", 6009, 13500);
    add("a_adr2", 6009, 13900);
    add("ungueltig", 907, 14600);
    // The exchanged names expected below appear in the buyer's view, so the test stops here if the
    // sheet does not show it.
    ASSERT_TRUE(s.buyerView());

    // The screen at zoom 1 records every text at its place in twips.
    QImage image(900, 1300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // It both records the texts and paints them: the list gives places and sizes, the image the
    // colours.
    testenv::RecordingSurface screen{painter, 96, 96};
    SheetParts::view(s).m_bFormGeladen = true;
    s.DisplayOn(screen);
    painter.end();
    // One text of the screen: its first word, its place in twips on the sheet and its font size.
    struct Shown {
        QString word;
        double x, y, size;
    };
    std::vector<Shown> shown;
    for (const auto& p : screen.printed) {
        // Page numbers begin with a blank: their word starts further right.
        const QString first = p.text.section(u' ', 0, 0);
        if (!first.isEmpty())
            shown.push_back({first, p.x - s.XOffset(), p.y - s.ScrollOffset(), p.size});
    }
    // Returns the first text with this word or null. The pointer leads into shown, which must not
    // grow after this.
    auto at = [&](const QString& word) -> const Shown* {
        for (const Shown& w : shown)
            if (w.word == word)
                return &w;
        return nullptr;
    };
    const QString invalid = QStringLiteral("Invalid");  // the current language's stamp, the report German
    // All of these are dereferenced or relied on below, so a missing one has to end the test here.
    ASSERT_TRUE(at(QStringLiteral("Zulieferer")) && at(QStringLiteral("Kundenwerk")) && at(invalid) && at(QStringLiteral("x")) &&
                at(QStringLiteral("EMPB-1142")));
    // The supplier's name comes from l_name1, whose field stands at 907, but shows at 6009, the
    // place of a_name1; the next check is the opposite case.
    EXPECT_EQ(at(QStringLiteral("Zulieferer"))->x, 6009);
    EXPECT_EQ(at(QStringLiteral("Kundenwerk"))->x, 907);
    EXPECT_EQ(at(QStringLiteral("EMPB-1142"))->x, headField(s, QStringLiteral("l_b_nr")).lngPos);
    EXPECT_FALSE(at(QStringLiteral("Nebenweg")));
    EXPECT_EQ(at(invalid)->size, 50);
    int red = 0;
    // Twips to pixels at 15 to one: the area begins at column 60 and row 973 and is 200 by 60
    // pixels large.
    for (int y = 14600 / 15; y < 14600 / 15 + 60; ++y)
        for (int x = 907 / 15; x < 907 / 15 + 200; ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 50);

    // Paper (printer twips are points times 20) and PDF (x / 20, the
    // baseline at y / 20 + 7 from the top) show every one of them there.
    const QString printed = dir.filePath(QStringLiteral("heads-printed.pdf"));
    QPrinter printer;
    testenv::printToA4Pdf(printer, printed);
    QPrinterDevice device(printer);
    ASSERT_TRUE(printSheetPages({{&s, 1, 1}}, device, false));
    const QString exported = dir.filePath(QStringLiteral("heads.pdf"));
    ASSERT_TRUE(writePdf(exported, {{&s, 1, 1}}, {}, zarp::platform::Prompter::installed()));
    const auto paperWords = wordsOf(printed, 1);
    const auto pdfWords = wordsOf(exported, 1);
    // The same word can occur more than once on a page, so text and place must both fit. The
    // result points into the given vector, or is null.
    auto find = [](const std::vector<Word>& words, const QString& text, const std::function<bool(const Word&)>& placed) -> const Word* {
        for (const Word& w : words)
            if (w.text == text && placed(w))
                return &w;
        return nullptr;
    };
    for (const Shown& w : shown) {
        SCOPED_TRACE(w.word.toStdString());
        const Word* paper = find(paperWords, w.word, [&](const Word& p) {
            // The allowance for the height grows with the font, because the box's top and the pen
            // differ by a share of its size: 3.25 points at size 9, 13.5 at size 50.
            return std::abs(p.xMin - s.MapX(vb::CLng(w.x)) / 20.0) < 1.0 && std::abs(p.yMin - s.MapY(vb::CLng(w.y)) / 20.0) < 0.25 * w.size + 1;
        });
        const Word* pdf = find(pdfWords, w.word, [&](const Word& p) {
            // For the stamp's field at y = 14600 the baseline lies at 730 + 7 = 737 points, and
            // the word's box has to enclose it.
            const double baseline = w.y / 20.0 + 7;
            return std::abs(p.xMin - w.x / 20.0) < 0.6 && p.yMin < baseline && p.yMax > baseline;
        });
        // Fatal, since both pointers are dereferenced for the stamp.
        ASSERT_TRUE(paper);
        ASSERT_TRUE(pdf);
        // The stamp: as large on paper as on screen, but black; the PDF
        // page keeps it at the sheet's base size, blue like its other texts.
        if (w.word == invalid) {
            EXPECT_GT(paper->yMax - paper->yMin, 40);
            EXPECT_LT(pdf->yMax - pdf->yMin, 20);
            // Counts of nearly pure black, red and blue pixels inside a word's box; the pale
            // pixels at the edges of the letters count as none of them.
            struct Ink {
                int black = 0, red = 0, blue = 0;
            };
            // Word boxes and image both start at the top left, so doubling the points gives the
            // pixels at 144 dpi.
            auto inkOf = [&](const QString& file, const Word& word) {
                const QImage page = render(file, 1, dir.path(), 144);
                Ink ink;
                for (int y = int(word.yMin * 2); y < int(word.yMax * 2); ++y)
                    for (int x = int(word.xMin * 2); x < int(word.xMax * 2); ++x) {
                        const QColor c = page.pixelColor(x, y);
                        ink.black += c.red() < 80 && c.green() < 80 && c.blue() < 80;
                        ink.red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
                        ink.blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
                    }
                return ink;
            };
            const Ink onPaper = inkOf(printed, *paper);
            EXPECT_GT(onPaper.black, 50);
            EXPECT_EQ(onPaper.red, 0);
            const Ink inPdf = inkOf(exported, *pdf);
            EXPECT_GT(inPdf.blue, 10);
            EXPECT_EQ(inPdf.red, 0);
        }
    }
    // The left-out address line is searched without regard to its place: it must not stand
    // anywhere on the page.
    EXPECT_FALSE(find(paperWords, QStringLiteral("Nebenweg"), [](const Word&) { return true; }));
    EXPECT_FALSE(find(pdfWords, QStringLiteral("Nebenweg"), [](const Word&) { return true; }));
}

// Adds columns of its own to the dimensions sheet, then writes the page once with the report type
// that draws tolerance bars and once with the one that draws process steps. Pictures are
// recognised twice over: by their pixel size in the list of embedded images and by coloured pixels
// at the expected place.
TEST_F(PrintOutputTest, ToleranceBarsAndProcessStepsOnPaperAndInPdf)
{
    auto& lib = foundation::lib<foundation::FormSheetState>();
    // The output takes its pictures from this shared list, so it has to be in place before
    // anything is drawn.
    lib.g_imlToleranz = std::make_shared<ToleranceImageList>();
    PrintForm& dims = sheet(2);
    model::TeilBericht* tb = report().teilBericht(2);
    // Fills the first entry after the columns in use and then raises the count, so the new column
    // comes last. If the array had no entry left, at() would throw.
    auto addColumn = [&](const QString& sym, int32_t x) {
        auto pos = std::make_shared<FrmPosi>();
        pos->sSym = sym;
        pos->lngPos = x;
        pos->lngWidth = 1550;
        SheetParts::definition(dims).m_aScrollPos.at(size_t(dims.definition().m_nAnzScrollPos)) = pos;
        ++SheetParts::definition(dims).m_nAnzScrollPos;
    };
    // Row 1: nominal 148 +0.2/-0.2, a quarter of the upper tolerance used:
    // a green bar in the range column, after the columns that read the values.
    addColumn(QStringLiteral("tol_min"), 200);
    addColumn(QStringLiteral("tol_max"), 200);
    addColumn(QStringLiteral("ist1_range"), 9000);
    addColumn(QStringLiteral("vorgang"), 7000);
    // 148.05 is 0.05 above the nominal 148, and 0.05 of 0.2 is a quarter.
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("ist1"), QStringLiteral("148.05")));
    // The name must be in the symbol list before a value can be stored under it; the "^" closes
    // the entry.
    tb->setSymbols(tb->Symbols() + QStringLiteral("vorgang^"));
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("vorgang"), QStringLiteral("Fräsen")));
    const double rowTop = dims.pagination().m_lngScrollTop;  // row 1 of page 1

    /// Pixels of the rectangle (points from the top left) that pass.
    auto count = [](const QImage& page, const QRectF& points, auto pass) {
        int n = 0;
        for (int y = int(points.top() * 2); y < int(points.bottom() * 2); ++y)
            for (int x = int(points.left() * 2); x < int(points.right() * 2); ++x)
                n += pass(page.pixelColor(x, y));
        return n;
    };
    // The limits leave out the black, grey and white of text, rules and paper.
    auto green = [](const QColor& c) { return c.green() > 120 && c.red() < 60 && c.blue() < 60; };
    auto stepBlue = [](const QColor& c) { return c.blue() > 120 && c.red() < 80 && c.green() < 110; };
    // Lists the embedded pictures as "width x height" in pixels. Two heading lines are dropped,
    // columns 3 and 4 hold the sizes, and shorter lines such as the empty last one are skipped.
    auto imageSizes = [](const QString& file) {
        QStringList sizes;
        for (const QString& line : runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(u'\n').mid(2)) {
            const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
            if (cols.size() > 4)
                sizes << cols.at(3) + u'x' + cols.at(4);
        }
        return sizes;
    };
    // Picture 6 is the bar expected for row 1. Its size is read from the list, so the test does
    // not depend on how large the pictures are.
    const QString barSize = QStringLiteral("%1x%2").arg(lib.g_imlToleranz->ListImages(6).width()).arg(lib.g_imlToleranz->ListImages(6).height());
    const QString stepSize = QStringLiteral("%1x%2")
                                 .arg(lib.g_imlToleranz->ListImages(ToleranceImageList::kVorgang).width())
                                 .arg(lib.g_imlToleranz->ListImages(ToleranceImageList::kVorgang).height());

    // PDF: the bar at the cell's place in points, its top on the row's top.
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24range");
    const QString pdfFile = dir.filePath(QStringLiteral("range.pdf"));
    ASSERT_TRUE(writePdf(pdfFile, {{&dims, 1, 1}}, {}, zarp::platform::Prompter::installed()));
    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfFile}).contains(QStringLiteral("No syntax or stream encoding errors")));
    EXPECT_TRUE(imageSizes(pdfFile).contains(barSize)) << imageSizes(pdfFile).join(u' ').toStdString();
    const QImage pdfPage = render(pdfFile, 1, dir.path(), 144);
    // The cell in points: left edge at 450, 77.5 wide and 11.5 high.
    const QRectF pdfBar(9000 / 20.0, rowTop / 20.0, 1550 / 20.0, 230 / 20.0);
    // Drawn in by a point on every side, so a bar that merely touches the cell's border does not
    // count.
    EXPECT_GT(count(pdfPage, pdfBar.adjusted(1, 1, -1, -1), green), 100);
    // 12 points up is just more than the bar's height of 11.5, so a bar set one line too high
    // would be found here.
    EXPECT_EQ(count(pdfPage, pdfBar.translated(0, -12), green), 0);
    // 80 points to the left clears the width of 77.5, so the two areas do not overlap.
    EXPECT_EQ(count(pdfPage, pdfBar.translated(-80, 0), green), 0);

    // Paper: the bar at the printer's mapping of the cell.
    const QString printed = dir.filePath(QStringLiteral("range-printed.pdf"));
    // Each job gets a printer and device of its own, which are gone by the time the file is
    // examined.
    auto print = [&](const QString& file) {
        QPrinter printer;
        testenv::printToA4Pdf(printer, file);
        QPrinterDevice device(printer);
        return printSheetPages({{&dims, 1, 1}}, device, true);
    };
    ASSERT_TRUE(print(printed));
    const QImage paper = render(printed, 1, dir.path(), 144);
    // Both corners go through the mapping, so the size of the area follows the printer's scale as
    // well as its offset.
    const QRectF paperBar(QPointF(dims.MapX(9000) / 20.0, dims.MapY(int32_t(rowTop)) / 20.0),
                          QPointF(dims.MapX(9000 + 1550) / 20.0, dims.MapY(int32_t(rowTop) + 230) / 20.0));
    EXPECT_GT(count(paper, paperBar.adjusted(1, 1, -1, -1), green), 100);
    EXPECT_EQ(count(paper, paperBar.translated(-80, 0), green), 0);

    // Process steps: a picture on paper, 300 units right of and 150 above
    // the cell (the type's form picture comes after the rows, and must not
    // hide them); in PDF the column's text.
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24prenth");
    const QString stepsPrinted = dir.filePath(QStringLiteral("steps-printed.pdf"));
    ASSERT_TRUE(print(stepsPrinted));
    EXPECT_TRUE(imageSizes(stepsPrinted).contains(stepSize)) << imageSizes(stepsPrinted).join(u' ').toStdString();
    const QImage steps = render(stepsPrinted, 1, dir.path(), 144);
    // The cell begins at 7000, so the picture begins at 7300, and its top lies 150 above the row's
    // top.
    const QRectF step(QPointF(dims.MapX(7300) / 20.0, dims.MapY(int32_t(rowTop) - 150) / 20.0),
                      QPointF(dims.MapX(7700) / 20.0, dims.MapY(int32_t(rowTop) + 200) / 20.0));
    EXPECT_GT(count(steps, step, stepBlue), 20);
    EXPECT_FALSE(pdfText(stepsPrinted).contains(QStringLiteral("Fräsen")));
    const QString stepsPdf = dir.filePath(QStringLiteral("steps.pdf"));
    ASSERT_TRUE(writePdf(stepsPdf, {{&dims, 1, 1}}, {}, zarp::platform::Prompter::installed()));
    // The opposite of paper: no picture in the PDF, and the word at 7000 / 20 = 350 points.
    EXPECT_FALSE(imageSizes(stepsPdf).contains(stepSize));
    bool stepText = false;
    for (const Word& w : wordsOf(stepsPdf, 1))
        stepText |= w.text == u"Fräsen" && std::abs(w.xMin - 7000 / 20.0) < 1;
    EXPECT_TRUE(stepText);
}

/// The dimensions sheet on paper (a QPrinter writing PDF) or through the
/// PDF writer, into file.
enum class Target { Paper, Pdf };
// Writes the sheet from page 1 to its end and returns whether that succeeded. Tests use it to hold
// both outputs to the same expectations, choosing their own factors for the coordinates by target.
bool writeSheet(PrintForm& sheet, Target target, const QString& file)
{
    if (target == Target::Pdf)
        return writePdf(file, {{&sheet, 1, 0}}, {}, zarp::platform::Prompter::installed());
    QPrinter printer;
    testenv::printToA4Pdf(printer, file);
    QPrinterDevice device(printer);
    return printSheetPages({{&sheet, 1, 0}}, device, true);
}

// Writes names with signs into the first rows and measures, in both outputs, the gap between
// neighbouring words on either side of the sign.
TEST_F(PrintOutputTest, SignsKeepTheBlanksAroundThemOnPaperAndInPdf)
{
    // A sign of a characteristic's name stands one blank after the word
    // before it and one blank before the word after it: never on either.
    struct Case {
        const char* name;
        const char* text;
        QStringList words;
    } cases[] = {
        {"less or equal", "Kappa ~2266~ 2 mbar", {"Kappa", "\u2264", "2", "mbar"}},
        {"greater or equal", "Sigma ~2267~ 40 Nm", {"Sigma", "\u2265", "40", "Nm"}},
        {"marker by name", "Lambda ~Less_Equal~ 6.3", {"Lambda", "\u2264", "6.3"}},
        {"between wide letters", "WMW ~2276~ MWM", {"WMW", "\u03A9", "MWM"}},
    };
    PrintForm& dims = sheet(2);
    model::TeilBericht* tb = report().teilBericht(2);
    // Rows count from 1, and each case takes the next one.
    for (int16_t row = 1; const Case& c : cases)
        ASSERT_TRUE(tb->SetSymString(row++, QStringLiteral("merkbez"), QString::fromUtf8(c.text)));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    // Width of a blank in points: measured at 100 pixels, divided by 100 and multiplied by the
    // sheet's font size. A blank of 27.8 would give 2.5 points at size 9.
    const double blank = QFontMetricsF(font).horizontalAdvance(u' ') / 100.0 * dims.definition().m_dblFontSize;
    for (const Target target : {Target::Pdf, Target::Paper}) {
        SCOPED_TRACE(target == Target::Pdf ? "pdf" : "paper");
        const QString file = dir.filePath(QStringLiteral("signs%1.pdf").arg(int(target)));
        ASSERT_TRUE(writeSheet(dims, target, file));
        const auto words = wordsOf(file, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QStringList& expected = c.words;
            // The first word of a case finds its place in the list; the following words are
            // expected directly after it.
            const auto first = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == expected.first(); });
            ASSERT_NE(first, words.end());
            // Makes sure that the steps from first below stay inside the vector.
            ASSERT_GE(words.end() - first, expected.size());
            for (qsizetype k = 1; k < expected.size(); ++k) {
                const Word& before = *(first + k - 1);
                const Word& after = *(first + k);
                EXPECT_EQ(after.text, expected.at(k));
                const double gap = after.xMin - before.xMax;
                // With a blank of 2.5 points the gap must lie between 1.5 and 3.5: a sign stuck to
                // its word fails, and so does one with two blanks.
                EXPECT_GT(gap, 0.6 * blank) << before.text.toStdString() << " | " << after.text.toStdString();
                EXPECT_LT(gap, 1.4 * blank) << before.text.toStdString() << " | " << after.text.toStdString();
            }
        }
    }
}

// Assigns each word of the grid to the line its centre lies in and checks that its box stays
// between the two rules of that line, on every page of the sheet.
TEST_F(PrintOutputTest, CavityValuesStandInsideTheirGridCellsOnPaperAndInPdf)
{
    // The sample's dimensions hold rows measured in two cavities, one line
    // of "cavity 1:cavity 2" values per sample, and their remark over two
    // lines: every text of the grid lies between two of its rules.
    PrintForm& dims = sheet(2);
    const int16_t pages = dims.AnzPages();
    for (const Target target : {Target::Pdf, Target::Paper}) {
        SCOPED_TRACE(target == Target::Pdf ? "pdf" : "paper");
        const QString file = dir.filePath(QStringLiteral("cavities%1.pdf").arg(int(target)));
        ASSERT_TRUE(writeSheet(dims, target, file));
        // A rule's distance from the page's top in points.
        auto rule = [&](int k) {
            const int32_t y = dims.pagination().m_lngScrollTop + k * dims.pagination().m_lngDeltaY;
            return target == Target::Pdf ? y / 20.0 : dims.MapY(y) / 20.0;
        };
        const double left = (target == Target::Pdf ? dims.pagination().m_lngScrollLeft : dims.MapX(dims.pagination().m_lngScrollLeft)) / 20.0;
        const double right =
            (target == Target::Pdf ? dims.pagination().m_lngScrollLeft + dims.pagination().m_lngScrollwidth : dims.MapX(dims.pagination().m_lngScrollLeft + dims.pagination().m_lngScrollwidth)) / 20.0;
        int cavityValues = 0, checked = 0;
        for (int16_t page = 1; page <= pages; ++page) {
            for (const Word& w : wordsOf(file, page)) {
                // The centre decides, so a word that juts over a rule is still assigned to a line
                // and then reported, instead of being skipped.
                const double x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
                if (x < left || x > right || y < rule(0) || y > rule(dims.pagination().m_nAnzLines))
                    continue;
                int k = 0;
                // Stops at the line with rule(k) < y <= rule(k + 1). It ends because words below
                // the last rule were skipped above.
                while (rule(k + 1) < y)
                    ++k;
                ++checked;
                // Counts values such as "1.2:1.3". The test for one colon comes first and also
                // keeps front() from an empty text.
                cavityValues += w.text.count(u':') == 1 && w.text.front().isDigit();
                // 0.3 points allow for rounding in the boxes and the mapping.
                EXPECT_GE(w.yMin, rule(k) - 0.3) << "page " << page << ": " << w.text.toStdString();
                EXPECT_LE(w.yMax, rule(k + 1) + 0.3) << "page " << page << ": " << w.text.toStdString();
            }
        }
        // Lower limits, so the test cannot pass by finding no words in the grid.
        EXPECT_GE(cavityValues, 6);
        EXPECT_GT(checked, 100);
    }
}

// Points the sheet at a form that does not exist. The export has to report it, return false and
// leave nothing on disk.
TEST_F(PrintOutputTest, MissingTemplateWritesNoFileAndSaysWhy)
{
    PrintForm& dims = sheet(2);
    SheetParts::pagination(dims).m_sPrintForm = dir.filePath(QStringLiteral("nowhere.svg"));
    testing::TestPrompter prompter;
    // Prepares the answer to the message that carries this text. The prompter is created before
    // writePdf is called, as the installed one is fetched at that moment.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Keine XML-Vorlage-Dateien"));
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_FALSE(writePdf(file, {{&dims, 1, 1}}, {}, zarp::platform::Prompter::installed()));
    EXPECT_FALSE(QFile::exists(file));
}

// Runs both outputs with an unusable font name, in different spellings. The replacement is
// expected in the view itself and not just in the written file.
TEST_F(PrintOutputTest, EmptyOrCourierFontPrintsInArialAndStaysSo)
{
    PrintForm& dims = sheet(2);
    const double fontSize = dims.definition().m_dblFontSize, screenSize = dims.definition().m_dblScreenSize;
    struct Case {
        const char* font;
        bool pdf;
    };
    for (const Case& c : {Case{"courier", false}, Case{"", false}, Case{"COURIER", true}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.font) + (c.pdf ? " pdf" : " printer"));
        // Set again for each case, because the case before has left Arial behind.
        SheetParts::view(dims).m_sFont = QString::fromLatin1(c.font);
        const QString file = dir.filePath(QStringLiteral("font.pdf"));
        // The four cases share one file name; removing the file lets each start from nothing.
        QFile::remove(file);
        if (c.pdf) {
            ASSERT_TRUE(writePdf(file, {{&dims, 1, 1}}, {}, zarp::platform::Prompter::installed()));
        } else {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            QPrinterDevice device(printer);
            ASSERT_TRUE(printSheetPages({{&dims, 1, 0}}, device, true));
        }
        EXPECT_EQ(dims.view().m_sFont, QStringLiteral("Arial"));
        // The sizes come from the definition, which printing leaves alone.
        EXPECT_EQ(dims.definition().m_dblFontSize, fontSize);
        EXPECT_EQ(dims.definition().m_dblScreenSize, screenSize);
    }
}

// Makes the change to the continuation form fail on page 2 and checks that the sheet's layout is
// as before, since the same sheet object can be shown or printed again.
TEST_F(PrintOutputTest, FailedContinuationSwitchLeavesTheSheetAsItWas)
{
    PrintForm& dims = sheet(2);
    ASSERT_GE(dims.AnzPages(), 2);
    foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = true;
    SheetParts::definition(dims).m_sZusatzForm = dir.filePath(QStringLiteral("folgeblatt.svg"));  // no template beside it
    // Offsets other than zero, so that a switch left half done would show as a changed top or
    // height in the checks below.
    SheetParts::definition(dims).m_dblDsXOffset = 500;
    SheetParts::definition(dims).m_dblDsYOffset = 500;
    // Remembered before the attempt; the values themselves do not matter, only that they return.
    const int32_t top = dims.pagination().m_lngScrollTop, height = dims.pagination().m_lngScrollHeight;
    const QString picture = dims.pagination().m_sPrintForm;
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error"));
    const QString file = dir.filePath(QStringLiteral("continued.pdf"));
    // Starts at page 2, so the continuation form is needed for the very first page written.
    EXPECT_FALSE(writePdf(file, {{&dims, 2, 2}}, {}, zarp::platform::Prompter::installed()));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(dims.pagination().m_lngScrollTop, top);
    EXPECT_EQ(dims.pagination().m_lngScrollHeight, height);
    EXPECT_EQ(dims.pagination().m_sPrintForm, picture);
    EXPECT_FALSE(dims.pagination().m_bZusatzFormGeladen);
}

TEST_F(PrintOutputTest, EveryPrintedPageDrawsItsOwnFormWhenTheJobSwitchesBetweenForms)
{
    // A job parses each form drawing once and draws it on every page that
    // shows it: the continuation pages must get the continuation form and
    // a first page the first form, also when the job comes back to it.
    PrintForm& dims = sheet(2);
    // Three pages at most keep the rendering short; two are needed to have a continuation page.
    const int16_t pages = std::min<int16_t>(dims.AnzPages(), 3);
    ASSERT_GE(pages, 2);
    foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = true;
    const QString continuation = dir.filePath(QStringLiteral("folgeblatt.svg"));
    {
        QFile f(continuation);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A white page in points with one black block from (40, 40) to (240, 160), which the pixel
        // test below looks for.
        f.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="595" height="842" viewBox="0 0 595 842">)"
                R"(<rect width="595" height="842" fill="white"/><rect x="40" y="40" width="200" height="120" fill="black"/></svg>)");
    }
    SheetParts::definition(dims).m_sZusatzForm = continuation;
    const QString file = dir.filePath(QStringLiteral("switching.pdf"));
    QPrinter printer;
    testenv::printToA4Pdf(printer, file);
    QPrinterDevice device(printer);
    // The same sheet stands twice in the job: pages 1 to n, then page 1 once more, which forces
    // the way back to the first form.
    ASSERT_TRUE(printSheetPages({{&dims, 1, pages}, {&dims, 1, 1}}, device, true));
    // Which form each page of the file should show; for three pages false, true, true and a final
    // false.
    std::vector<bool> continued;
    for (int16_t page = 1; page <= pages; ++page)
        continued.push_back(page > 1);
    continued.push_back(false);
    for (size_t page = 1; page <= continued.size(); ++page) {
        SCOPED_TRACE(page);
        const QImage image = render(file, int(page), dir.path(), 36);
        ASSERT_FALSE(image.isNull());
        // The continuation form's black block, at 36 dpi; the first form
        // has its frame lines but no such block.
        EXPECT_EQ(qGray(image.pixel(70, 50)) < 60, continued[page - 1]);
        // At this scale the block alone covers about 100 by 60 pixels, well over the limit; on the
        // other pages the first form's lines and the text have to reach it.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 1000);  // a form is drawn at all
    }
}

// The printer's counterpart to the missing template: the device is already set up for the file
// when the page fails, so the job has to be given up and its file must not remain.
TEST_F(PrintOutputTest, FailedPrinterPageDiscardsTheJob)
{
    PrintForm& dims = sheet(2);
    SheetParts::pagination(dims).m_sPrintForm = dir.filePath(QStringLiteral("nowhere.svg"));
    const QString file = dir.filePath(QStringLiteral("killed.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    testing::TestPrompter prompter;
    // No text is given here: the test requires an answer to the message but does not check its
    // wording.
    prompter.answerMessage(platform::Prompter::Ok);
    QPrinterDevice device(printer);
    EXPECT_FALSE(printSheetPages({{&dims, 1, 0}}, device, true));
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace zarp::printform
