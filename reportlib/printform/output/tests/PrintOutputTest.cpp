// The sample report on paper (a QPrinter writing PDF) and through the PDF
// writer: page counts, document information, embedded fonts, head-field
// positions, special characters, mixed scripts, frames and the template.
#include "reportlib/model/tests/ReportFileFixture.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/printform/output/PrintFormOutput.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

namespace zarp::printform {
namespace {

using pdf::testtools::pdfText;
using pdf::testtools::runTool;

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

/// The words of a page with their boxes (points from the top left).
std::vector<Word> wordsOf(const QString& file, int page)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                               QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        words.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage render(const QString& file, int page, const QString& folder, int dpi = 72)
{
    const QString stem = folder + QStringLiteral("/render%1").arg(page);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                         file, stem});
    return QImage(stem + QStringLiteral(".png"));
}

using SampleSheetsHost = testenv::SheetMakingHost;

class PrintOutputTest : public model::testenv::ModelTest {
protected:
    QTemporaryDir dir;
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    SampleSheetsHost host{log};
    model::testenv::FakeLanguageBox languages;
    model::testenv::FakeFileHost control;
    model::BerichtstypEngine typ{host};
    model::ReportFileEngine engine{typ, control};

    void SetUp() override
    {
        ModelTest::SetUp();
        platform::ownStringTable().LangNr = 1033;
        auto& mm = foundation::lib().MessModule;
        mm.DatenPfad = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/");
        mm.LogPfad = dir.path() + u'/';
        mm.StandAlone = true;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_pLanguage = &languages;
        typ.m_disKopf = std::make_shared<model::testenv::FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        ASSERT_EQ(engine.LoadMessWerte(model::testenv::example(QStringLiteral("vda25_lagergehaeuse.bfr"))), -1);
    }

    PrintForm& sheet(size_t n)
    {
        PrintForm& s = *host.sheets.at(n);
        s.set_m_zrpAktZarp(typ.bericht()->zrpZarp());
        s.setTeilNr(s.TeilNr());
        s.setActive(true);
        s.SetAktGridGeom(QString());
        s.SetSize(1.0);
        s.setBoxFont(s.m_sFont, s.m_dblScreenSize);
        s.set_m_bFormLoad(true);
        s.LocFormular(0);
        return s;
    }
    model::Zarp& report() { return *typ.bericht()->zrpZarp(); }
    static const FrmPosi& headField(const PrintForm& s, const QString& sym)
    {
        for (int16_t i = 0; i < s.m_nAnzPos; ++i)
            if (s.m_aPos.at(size_t(i))->sSym == sym)
                return *s.m_aPos.at(size_t(i));
        ADD_FAILURE() << sym.toStdString();
        return *s.m_aPos.at(0);
    }
    static const FrmPosi& column(const PrintForm& s, const QString& sym)
    {
        for (int16_t i = 0; i < s.m_nAnzScrollPos; ++i)
            if (s.m_aScrollPos.at(size_t(i))->sSym == sym)
                return *s.m_aScrollPos.at(size_t(i));
        ADD_FAILURE() << sym.toStdString();
        return *s.m_aScrollPos.at(0);
    }
};

TEST_F(PrintOutputTest, SampleReportExportsThroughThePdfPath)
{
    const QString mixed = QStringLiteral("Größe Łódź Příliš Ölçüm Ωμέγα Привет");
    const QString cjk = QStringLiteral("軸受");
    ASSERT_TRUE(report().SetVariSym(mixed, QStringLiteral("l_benennung")));
    ASSERT_TRUE(report().SetVariSym(cjk, QStringLiteral("l_zeichnr")));
    PrintForm& dims = sheet(2);
    model::TeilBericht* tb = report().teilBericht(2);
    ASSERT_TRUE(tb->SetSymString(2, QStringLiteral("merkbez"), QStringLiteral("Breite ~2266~ ~2278~ ~2271~")));
    const int16_t pages = dims.AnzPages();
    ASSERT_GE(pages, 2);
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writePdf(file, {{&sheet(0), 1, 0}, {&dims, 1, 0}}, {QStringLiteral("Lagergehäuse"), QStringLiteral("Qualität"), QString()}));
    if (qEnvironmentVariableIsSet("ZARP_OUTPUT_DUMP"))
        QFile::copy(file, qEnvironmentVariable("ZARP_OUTPUT_DUMP") + QStringLiteral("/export.pdf"));

    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(QStringLiteral("No syntax or stream encoding errors")));
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(1 + pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Lagergehäuse\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Qualität\\n")))) << info.toStdString();
    for (const QString& line : runTool(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(cols.value(cols.size() - 5), u"yes") << line.toStdString();
    }

    // Head fields: x / 20 and a baseline at H - y / 20 - 7 (from the top:
    // y / 20 + 7, inside the word's box).
    const auto words = wordsOf(file, 2);
    const FrmPosi& number = headField(dims, QStringLiteral("l_b_nr"));
    const QString reportNumber = report().VariSym(QStringLiteral("l_b_nr"));
    ASSERT_FALSE(reportNumber.isEmpty());
    bool found = false;
    for (const Word& w : words) {
        if (w.text != reportNumber.section(u' ', 0, 0))
            continue;
        found = true;
        EXPECT_NEAR(w.xMin, number.lngPos / 20.0, 0.6);
        const double baseline = number.lngYp / 20.0 + 7;
        EXPECT_LT(w.yMin, baseline);
        EXPECT_GT(w.yMax, baseline);
        EXPECT_LT(w.yMax - baseline, 4);
    }
    EXPECT_TRUE(found) << reportNumber.toStdString();
    // Fields after the first keep a regular face (no field turns every
    // later text bold).
    const QString customer = report().VariSym(QStringLiteral("l_kunde")).section(u' ', 0, 0);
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
        EXPECT_LT(std::abs(w.xMax - w.xMin - widthAt9(false)), std::abs(w.xMax - w.xMin - widthAt9(true))) << customer.toStdString();
    }
    EXPECT_TRUE(customerFound) << customer.toStdString();

    // Special characters as Unicode; mixed scripts unchanged; CJK through
    // the Unicode fallback.
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(mixed)) << text.toStdString();
    EXPECT_TRUE(text.contains(cjk));
    EXPECT_TRUE(text.contains(QStringLiteral("Breite"))) << text.toStdString();
    for (const char16_t c : {char16_t(0x2264), char16_t(0x2205), char16_t(0x03B1)})
        EXPECT_TRUE(text.contains(QChar(c))) << int(c);
    EXPECT_TRUE(text.contains(QStringLiteral("Teilbericht Maße")));  // the template's text

    // Pixels: the template's black lines, the head fields in blue, and the
    // roundness frame of row 5 (9 points square at the column's x).
    const QImage page = render(file, 2, dir.path(), 144);
    ASSERT_FALSE(page.isNull());
    auto px = [&](double xPt, double yTopPt) { return page.pixelColor(int(xPt * 2), int(yTopPt * 2)); };
    int blue = 0;
    for (double x = number.lngPos / 20.0; x < number.lngPos / 20.0 + 40; x += 0.5)
        for (double y = number.lngYp / 20.0 + 1; y < number.lngYp / 20.0 + 8; y += 0.5) {
            const QColor c = px(x, y);
            blue += c.blue() > 150 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(blue, 10);
    // The title box of the template: a black line at 15 mm from the left.
    int dark = 0;
    for (double y = 14 * 2.8346; y < 28 * 2.8346; y += 1)
        dark += qGray(px(15 * 2.8346457, y).rgb()) < 100;
    EXPECT_GT(dark, 10);
    const FrmPosi& name = column(dims, QStringLiteral("merkbez"));
    int linesBefore = 0;
    for (int16_t k = 1; k < 5; ++k)
        linesBefore += tb->Posi(k)->Lines();
    const double rowTop = dims.m_lngScrollTop + double(linesBefore) * dims.m_lngDeltaY + name.lngYDIFF;
    const double baseline = rowTop / 20.0 + 7;
    int edge = 0;
    for (double y = baseline - 7.5; y <= baseline + 0.5; y += 0.5)
        for (double dx = -0.5; dx <= 0.5; dx += 0.5) {
            const QColor c = px(name.lngPos / 20.0 + dx, y);
            edge += c.blue() > 150 && c.red() < 150;
        }
    EXPECT_GE(edge, 8);
}

TEST_F(PrintOutputTest, SampleReportPrintsThroughThePrinterPath)
{
    PrintForm& cover = sheet(0);
    PrintForm& dims = sheet(2);
    const int16_t pages = dims.AnzPages();
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    cover.m_nFormat = 2;  // landscape for this page alone
    ASSERT_TRUE(printSheetPages({{&cover, 1, 0}, {&dims, 1, 0}}, printer, true));
    if (qEnvironmentVariableIsSet("ZARP_OUTPUT_DUMP"))
        QFile::copy(file, qEnvironmentVariable("ZARP_OUTPUT_DUMP") + QStringLiteral("/printed.pdf"));
    cover.m_nFormat = 1;
    EXPECT_TRUE(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(QStringLiteral("No syntax or stream encoding errors")));
    const QString pagesInfo = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                  QString::number(1 + pages), file});
    // No blank page after the last one; each page with its orientation.
    EXPECT_TRUE(pagesInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(1 + pages)))) << pagesInfo.toStdString();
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
        EXPECT_NEAR(w.xMin, dims.MapX(number.lngPos) / 20.0, 1.0);
        EXPECT_NEAR(w.yMin, dims.MapY(number.lngYp) / 20.0, 2.5);  // the text's top at the pen
    }
    EXPECT_TRUE(found);
    // Black text and the form picture behind it.
    const QImage page = render(file, 2, dir.path(), 144);
    ASSERT_FALSE(page.isNull());
    int black = 0, blue = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            black += qGray(c.rgb()) < 60;
            blue += c.blue() > 150 && c.red() < 100;
        }
    EXPECT_GT(black, 500);
    EXPECT_LT(blue, 50);
}

TEST_F(PrintOutputTest, MissingTemplateWritesNoFileAndSaysWhy)
{
    PrintForm& dims = sheet(2);
    dims.m_sPrintForm = dir.filePath(QStringLiteral("nowhere.svg"));
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Keine XML-Vorlage-Dateien"));
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_FALSE(writePdf(file, {{&dims, 1, 1}}, {}));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PrintOutputTest, FailedContinuationSwitchLeavesTheSheetAsItWas)
{
    PrintForm& dims = sheet(2);
    ASSERT_GE(dims.AnzPages(), 2);
    foundation::lib().g_bFolgeblatt = true;
    dims.m_sZusatzForm = dir.filePath(QStringLiteral("folgeblatt.svg"));  // no template beside it
    dims.m_dblDsXOffset = 500;
    dims.m_dblDsYOffset = 500;
    const int32_t top = dims.m_lngScrollTop, height = dims.m_lngScrollHeight;
    const QString picture = dims.m_sPrintForm;
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error"));
    const QString file = dir.filePath(QStringLiteral("continued.pdf"));
    EXPECT_FALSE(writePdf(file, {{&dims, 2, 2}}, {}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(dims.m_lngScrollTop, top);
    EXPECT_EQ(dims.m_lngScrollHeight, height);
    EXPECT_EQ(dims.m_sPrintForm, picture);
    EXPECT_FALSE(dims.m_bZusatzFormGeladen);
}

TEST_F(PrintOutputTest, FailedPrinterPageDiscardsTheJob)
{
    PrintForm& dims = sheet(2);
    dims.m_sPrintForm = dir.filePath(QStringLiteral("nowhere.svg"));
    const QString file = dir.filePath(QStringLiteral("killed.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok);
    EXPECT_FALSE(printSheetPages({{&dims, 1, 0}}, printer, true));
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace zarp::printform
