// The printer choice and the PDF document of a PDF file.
#include "reportlib/printform/print/PrintAnwahlModel.h"
#include "reportlib/printform/print/PdfDocumentOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zarp::printform {
namespace {

// The installed list holds an empty name between the two Werk printers, and the list drops it.
// Werk 2 therefore stands at index 1 in cboPrinters although it is at index 2 in installed.
TEST(PrinterChoice, ListsNamedPrintersAndKeepsTheCurrentOneForUnknownNames)
{
    PrintAnwahlModel m;
    m.installed = {QStringLiteral("Werk 1"), QString(), QStringLiteral("Werk 2"), QStringLiteral("pdf-File")};
    m.current = QStringLiteral("Werk 2");
    EXPECT_FALSE(m.FillPrinterList());
    EXPECT_EQ(m.cboPrinters, (QStringList{QStringLiteral("Werk 1"), QStringLiteral("Werk 2"), QStringLiteral("pdf-File")}));
    EXPECT_EQ(m.cboIndex, 1);
    // A text that matches no entry gives an empty result, so the caller can tell it from a chosen
    // name.
    m.cboText = QStringLiteral("Werk 3");
    EXPECT_FALSE(m.cmdOK_Click());
    m.cboText = QStringLiteral("pdf-File");
    EXPECT_EQ(m.cmdOK_Click(), QStringLiteral("pdf-File"));

    // The current printer is no longer among the entries: the fill still succeeds in listing, but
    // reports text 2012 and selects nothing.
    m.current = QStringLiteral("gone");
    EXPECT_EQ(m.FillPrinterList(), 2012);
    EXPECT_EQ(m.cboIndex, -1);
}

TEST(PdfDocumentOutput, NothingAppearsBeforeCloseAndADroppedDocumentLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        PdfDocumentOutput doc;
        ASSERT_TRUE(doc.open_file(path));
        // The target name stays free while the document is open; only Close puts the file there.
        EXPECT_FALSE(QFile::exists(path));
        doc.discard();
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        PdfDocumentOutput doc;
        // The folder does not exist, so opening fails. The same object must still accept the next
        // open_file.
        EXPECT_FALSE(doc.open_file(dir.filePath(QStringLiteral("missing/report.pdf"))));
        ASSERT_TRUE(doc.open_file(path));
        doc.set_info(QStringLiteral("Creator"), QStringLiteral("Tarvenwerk"));
        doc.set_info(QStringLiteral("Author"), QStringLiteral("kvogt"));
        doc.Close();
    }
    // A document without pages is still a valid file, with its information.
    QProcess check;
    // Both qpdf and pdfinfo have to be on the search path. If one cannot be started,
    // waitForFinished returns false and the test stops there.
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The pattern takes any run of blanks after the colon because pdfinfo pads its values into a
    // column.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Author:\\s+kvogt")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Creator:\\s+Tarvenwerk")))) << out.toStdString();
}

}  // namespace
}  // namespace zarp::printform
