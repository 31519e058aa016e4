// The signer's picture from the host's signature entry (flag 34, set by
// name as a host sets it) to the drawn cover page, on paper and in the PDF
// file. The installation is a copy of the sample one whose cover also
// places the name field l_name_unter (signer key l_zch) and a second date
// field l_datum_2 (signer key l_zch_2); the sample report keeps its own
// signer kvogt in l_zch_lief beside the supplier's date.
#include "reportlib/control/tests/ControlTestEnv.h"

#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/PrinterJob.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>

#include <stdexcept>

namespace zarp::control {
namespace {

using com::MemberKind;
using vb::Variant;

/// Pages on paper: a printer that writes its pages into a PDF file, as the
/// print dialog's printer output drives the current printer.
class PaperOutput : public printform::IPageOutput {
public:
    explicit PaperOutput(QString file) : m_file(std::move(file)) {}
    void beginCopy() override
    {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_file);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_device = std::make_unique<printform::QPrinterDevice>(*m_printer);
        m_job = std::make_unique<printform::PrinterJob>(*m_device);
    }
    void outputPage(printform::PrintForm& sheet, bool withForm) override
    {
        if (!sheet.PrintPage(*m_job, withForm))
            throw std::runtime_error("page not printed");
    }
    void endCopy() override
    {
        if (!m_job->EndDoc())
            throw std::runtime_error("job not ended");
        m_job.reset();
        m_device.reset();
        m_printer.reset();
    }
    QString deviceName() const override { return QStringLiteral("Paper"); }

private:
    QString m_file;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<printform::QPrinterDevice> m_device;
    std::unique_ptr<printform::PrinterJob> m_job;
};

/// Places of pictures on a page in points from its top left corner.
using Boxes = std::vector<QRect>;

/// The pure green areas of page 1 of a PDF file, rendered at one pixel a
/// point: each connected area is one picture.
Boxes greenBoxesOnTheFirstPage(const QString& pdf, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    p.waitForFinished(60000);
    QImage page(stem + QStringLiteral(".png"));
    QFile::remove(stem + QStringLiteral(".png"));
    EXPECT_FALSE(page.isNull()) << pdf.toStdString();
    auto green = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.green() > 200 && c.red() < 60 && c.blue() < 60;
    };
    std::vector<bool> seen(size_t(page.width()) * size_t(page.height()));
    Boxes boxes;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (seen[size_t(y) * size_t(page.width()) + size_t(x)] || !green(x, y))
                continue;
            QRect box;
            std::vector<QPoint> todo{{x, y}};
            seen[size_t(y) * size_t(page.width()) + size_t(x)] = true;
            while (!todo.empty()) {
                const QPoint at = todo.back();
                todo.pop_back();
                box |= QRect(at, QSize(1, 1));
                for (const QPoint next : {at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)}) {
                    if (next.x() < 0 || next.y() < 0 || next.x() >= page.width() || next.y() >= page.height())
                        continue;
                    const size_t i = size_t(next.y()) * size_t(page.width()) + size_t(next.x());
                    if (!seen[i] && green(next.x(), next.y())) {
                        seen[i] = true;
                        todo.push_back(next);
                    }
                }
            }
            boxes.push_back(box);
        }
    return boxes;
}

/// The picture's place for a field at (x, y) in form units: beside the name
/// field 250 above it, beside a date field 2000 right and 300 above it;
/// 2300 by 500 units, a twentieth of a point each.
QRectF pictureOf(double x, double y, bool dateField)
{
    return {(x + (dateField ? 2000 : 0)) / 20.0, (y - (dateField ? 300 : 250)) / 20.0, 115, 25};
}

// The fields the test's cover adds, and two of the sample cover's own.
const QRectF kName = pictureOf(907, 14400, false);         // l_name_unter
const QRectF kDate2 = pictureOf(907, 15400, true);         // l_datum_2
const QRectF kSupplierDate = pictureOf(5443, 9547, true);  // l_datum_lief of the sample cover
const QRectF kRevisionDate = pictureOf(5443, 3912, true);  // l_datum_ak of the sample cover

/// Whether the green found is the pictures expected, each to a point. The
/// field's text is drawn over its picture and may cut pieces off it: every
/// piece lies inside a picture's place, and the pieces of each place fill
/// it.
::testing::AssertionResult placedAt(const Boxes& found, const std::vector<QRectF>& expected)
{
    constexpr double kSlack = 1.5;
    QStringList seen;
    for (const QRect& b : found)
        seen << QStringLiteral("(%1,%2 %3x%4)").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    auto failure = [&] { return ::testing::AssertionFailure() << expected.size() << " expected, found " << seen.join(u' ').toStdString(); };
    std::vector<QRectF> filled(expected.size());
    for (const QRect& b : found) {
        size_t i = 0;
        while (i < expected.size() && !expected[i].adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(QRectF(b)))
            ++i;
        if (i == expected.size())
            return failure();
        filled[i] |= QRectF(b);
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const QRectF& f = filled[i];
        const QRectF& e = expected[i];
        if (std::abs(f.left() - e.left()) > kSlack || std::abs(f.top() - e.top()) > kSlack || std::abs(f.right() - e.right()) > kSlack ||
            std::abs(f.bottom() - e.bottom()) > kSlack)
            return failure();
    }
    return ::testing::AssertionSuccess();
}

class SignaturePrintTest : public testenv::ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    QString install;
    /// The picture as the host's entry names it: "%1" in an entry.
    QString picture() const { return install + QStringLiteral("\\vorlagen\\sig.png"); }

    void SetUp() override
    {
        ControlTest::SetUp();
        printform::resetPrintOutputs();
        install = path(QStringLiteral("install"));
        setEnv("ZARP_INSTALL_DIR", install);
        testenv::copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), install);
        const QString daten = install + QStringLiteral("/daten/");
        for (const char* lang : {"d", "e"})
            append(daten + QStringLiteral("vda25_deckblatt_") + QLatin1String(lang) + QStringLiteral(".frm"),
                   "\r\nPOS=l_name_unter,,907,2400,14400,0,,,0,\r\nPOS=l_datum_2,,907,1587,15400,0,,,0,\r\n");
        // The cover carries the fields once the mask has them.
        QByteArray mask = bytesOf(daten + QStringLiteral("vda25.msk"));
        const QByteArray anchor = "POSI=Bemerkung,l_ent_bem,-1,0,7200,285,255,77,2,0,,1,,,,,2\r\n";
        ASSERT_TRUE(mask.contains(anchor));
        mask.replace(anchor, anchor + "POSI=Name,l_name_unter,-1,0,2400,285,40,73,2,0,,,,,,,\r\n"
                                      "POSI=Zeichen,l_zch,-1,0,1100,285,20,73,2,0,,,,,,,\r\n"
                                      "POSI=Datum 2,l_datum_2,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"
                                      "POSI=Zeichen 2,l_zch_2,-1,0,1100,285,20,73,2,0,,,,,,,\r\n");
        writeBytes(daten + QStringLiteral("vda25.msk"), mask);
        // Pure green, to be found on the rendered page, and of the box's
        // proportions, which the PDF keeps and the printer fills.
        QImage signature(230, 50, QImage::Format_RGB32);
        signature.fill(QColor(0, 255, 0));
        ASSERT_TRUE(signature.save(install + QStringLiteral("/vorlagen/sig.png")));
        // The sample report with signs in both new signer keys.
        QByteArray report = bytesOf(example(QStringLiteral("vda25_lagergehaeuse.bfr")));
        QList<QByteArray> lines = report.split('\n');
        for (QByteArray& line : lines) {
            if (line.startsWith("KOPFSYM="))
                line.insert(line.lastIndexOf('^') + 1, "l_name_unter^l_zch^l_datum_2^l_zch_2^");
            else if (line.startsWith("KOPFDATA="))
                line.insert(line.lastIndexOf('^') + 1, "K. Vogt^kvogt^12.12.26^mmueller^");
        }
        writeBytes(path(QStringLiteral("report.bfr")), lines.join('\n'));

        c = makeControl();
        desktopStart(*c);
        c->DoWork();
    }
    void TearDown() override
    {
        c.reset();
        printform::resetPrintOutputs();
        ControlTest::TearDown();
    }
    static void append(const QString& file, const QByteArray& text) { writeBytes(file, bytesOf(file) + text); }

    Variant call(const char16_t* name, com::Args args = {}) { return c->invoke(QStringView(name), MemberKind::Method, args); }
    void flag(const QString& text, int16_t mode) { call(u"SetFlag_Event", {Variant(text), Variant(mode)}); }
    void open(const QString& file)
    {
        call(u"Clear");
        c->invoke(u"SetMerkSym", MemberKind::PropertyLet, {Variant(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")))});
        ASSERT_TRUE(call(u"LoadMessWerte", {Variant(file)}).toBool());
        call(u"DoPruef");
    }
    /// The green pictures of the cover in the PDF file of CreatePDFFile.
    Boxes inThePdf()
    {
        const QString file = path(QStringLiteral("written.pdf"));
        QFile::remove(file);
        flag(QString(), 12);
        EXPECT_EQ(call(u"CreatePDFFile", {Variant(file)}).toInteger(), -1);
        return greenBoxesOnTheFirstPage(file, dir.path());
    }
    /// The green pictures of the cover printed through the print dialog.
    Boxes onPaper()
    {
        const QString file = path(QStringLiteral("paper.pdf"));
        QFile::remove(file);
        printform::printOutputs().printer = [file] { return std::unique_ptr<printform::IPageOutput>(std::make_unique<PaperOutput>(file)); };
        printform::printOutputs().showDialog = [](printform::PrintDialogModel& d) { d.btnPrint_Click(); };
        call(u"DoCommand", {Variant(QStringLiteral("PRINT"))});
        return greenBoxesOnTheFirstPage(file, dir.path());
    }
};

TEST_F(SignaturePrintTest, TheHostsEntryNamesTheSignOfTheFieldsSigner)
{
    const struct {
        const char* name;
        std::vector<const char*> entries;  ///< flag 34 texts, one call each
        std::vector<QRectF> pictures;
    } cases[] = {
        {"no entry", {}, {}},
        {"a single field matches nothing", {"kvogt"}, {}},
        {"another signer", {"mmeier^%1^mmeier2"}, {}},
        // kvogt's sign stands in l_zch and, from the sample, in l_zch_lief.
        {"the sign in field 0", {"kvogt^%1"}, {kName, kSupplierDate}},
        // Date field 2: its signer key l_zch_2, the entry's second sign.
        {"the second sign in field 2", {"mm^%1^mmueller"}, {kDate2}},
        {"the second entry replaces the first", {"kvogt^%1", "mm^%1^mmueller"}, {kDate2}},
        // The drawing revision's key holds "C": a sign like any other.
        {"the revision's sign", {"C^%1"}, {kRevisionDate}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        open(path(QStringLiteral("report.bfr")));
        for (const char* e : k.entries)
            flag(QString::fromLatin1(e).replace(QStringLiteral("%1"), picture()), 34);
        EXPECT_TRUE(placedAt(inThePdf(), k.pictures)) << "PDF";
        EXPECT_TRUE(placedAt(onPaper(), k.pictures)) << "paper";
    }
}

TEST_F(SignaturePrintTest, AReportSavedBeforeTheSignerFieldsPrintsItsSignature)
{
    // The file's history holds a lock by the user name, not by the sign:
    // the picture follows the entry and the sign alone.
    open(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/signature/stored_vda25_report.bfr"));
    flag(QStringLiteral("C^") + picture(), 34);
    EXPECT_TRUE(placedAt(inThePdf(), {kRevisionDate})) << "PDF";
    EXPECT_TRUE(placedAt(onPaper(), {kRevisionDate})) << "paper";
    // The same by the entry's second sign.
    flag(QStringLiteral("Vogt^") + picture() + QStringLiteral("^C"), 34);
    EXPECT_TRUE(placedAt(inThePdf(), {kRevisionDate})) << "PDF";
    EXPECT_TRUE(placedAt(onPaper(), {kRevisionDate})) << "paper";
}

}  // namespace
}  // namespace zarp::control
