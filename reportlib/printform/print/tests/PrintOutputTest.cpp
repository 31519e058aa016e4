// The printer choice and the PDF document of a PDF file.
#include "reportlib/printform/print/PrintAnwahlModel.h"
#include "reportlib/printform/print/QPdfDocumentOutput.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zarp::printform {
namespace {

TEST(PrinterChoice, ListsNamedPrintersAndKeepsTheCurrentOneForUnknownNames)
{
    PrintAnwahlModel m;
    m.installed = {QStringLiteral("Werk 1"), QString(), QStringLiteral("Werk 2"), QStringLiteral("pdf-File")};
    m.current = QStringLiteral("Werk 2");
    EXPECT_FALSE(m.FillPrinterList());
    EXPECT_EQ(m.cboPrinters, (QStringList{QStringLiteral("Werk 1"), QStringLiteral("Werk 2"), QStringLiteral("pdf-File")}));
    EXPECT_EQ(m.cboIndex, 1);
    m.cboText = QStringLiteral("Werk 3");
    EXPECT_FALSE(m.cmdOK_Click());
    m.cboText = QStringLiteral("pdf-File");
    EXPECT_EQ(m.cmdOK_Click(), QStringLiteral("pdf-File"));

    m.current = QStringLiteral("gone");
    EXPECT_EQ(m.FillPrinterList(), 2012);
    EXPECT_EQ(m.cboIndex, -1);
}

/// Every cross-reference entry in use points at its object.
void expectConsistentXref(const QByteArray& pdf)
{
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    ASSERT_GT(xref, 0);
    const qsizetype start = pdf.lastIndexOf("startxref");
    EXPECT_EQ(pdf.mid(start + 10).trimmed().split('\n').first().toLongLong(), xref + 1);
    qsizetype line = pdf.indexOf('\n', xref + 6) + 1;
    int object = 0, checked = 0;
    while (line + 20 <= pdf.size() && (pdf.at(line + 17) == 'n' || pdf.at(line + 17) == 'f')) {
        if (pdf.at(line + 17) == 'n') {
            const qint64 offset = pdf.mid(line, 10).toLongLong();
            EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj")) << "object " << object;
            ++checked;
        }
        ++object;
        line += 20;
    }
    EXPECT_GT(checked, 3);
}

TEST(PdfDocument, AnAuthorGoesIntoTheInformationWithTheOffsetsMoved)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        w.setTitle(QStringLiteral("ZARP (EMPB-1)"));
        QPainter p(&w);
        p.drawText(100, 100, QStringLiteral("page"));
    }
    ASSERT_TRUE(QPdfDocumentOutput::addInfoEntry(pdf, QStringLiteral("Author"), QStringLiteral("kvogt")));
    // UTF-16BE with its byte-order mark: FEFF 006B 0076 ...
    EXPECT_TRUE(pdf.contains("/Author <FEFF006B0076006F00670074>"));
    expectConsistentXref(pdf);
}

TEST(PdfDocument, NothingAppearsBeforeCloseAndADroppedDocumentLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        QPdfDocumentOutput doc;
        ASSERT_TRUE(doc.open_file(path));
        EXPECT_FALSE(QFile::exists(path));
        doc.discard();
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        QPdfDocumentOutput doc;
        EXPECT_FALSE(doc.open_file(dir.filePath(QStringLiteral("missing/report.pdf"))));
        ASSERT_TRUE(doc.open_file(path));
        doc.set_info(QStringLiteral("Creator"), QStringLiteral("Tarvenwerk"));
        doc.set_info(QStringLiteral("Author"), QStringLiteral("kvogt"));
        doc.Close();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    expectConsistentXref(pdf);
}

}  // namespace
}  // namespace zarp::printform
