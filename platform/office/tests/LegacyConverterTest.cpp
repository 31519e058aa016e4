/*
 * Checks the way from the old binary Office formats into the program. One test sorts paths by
 * extension, one opens an old workbook with no LibreOffice to be found, and the others let
 * LibreOffice convert real files. Those take a fixture or a freshly changed workbook, convert it
 * to PDF or to the old format inside a temporary directory, and open the old format again through
 * Workbook or WordDocument. They are skipped where LibreOffice, or its Writer part, is not
 * installed.
 */
#include "OfficeTestSupport.h"

#include "platform/office/LegacyConverter.h"
#include "platform/office/Workbook.h"
#include "platform/office/WordDocument.h"
#include "platform/testsupport/LibreOfficeWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarp::platform::office;
using office_test::fixture;

TEST(LegacyConverter, KnowsTheLegacyExtensions)
{
    for (const char* path : {"a.xls", "B.XLT", "c.doc", "/x/y.Doc"})
        EXPECT_TRUE(LegacyConverter::isLegacy(QString::fromLatin1(path))) << path;
    // The bare name "xls" has no dot and so no extension; a test on the ending of the text alone
    // would take it for legacy.
    for (const char* path : {"a.xlsx", "b.xltx", "c.docx", "d.pdf", "xls"})
        EXPECT_FALSE(LegacyConverter::isLegacy(QString::fromLatin1(path))) << path;
}

TEST(LegacyConverter, WithoutLibreOfficeALegacyFileGetsAClearMessage)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("alt.xls"));
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xD0\xCF\x11\xE0");
    f.close();
    // No LibreOffice on the search path.
    const QByteArray path = qgetenv("PATH");
    // The directory holds nothing but alt.xls, so a program search through PATH finds no
    // LibreOffice even where it is installed. The variable belongs to the whole process, hence the
    // saved copy.
    qputenv("PATH", dir.path().toLocal8Bit());
    try {
        Workbook::open(xls);
        ADD_FAILURE() << "opened";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::NoConverter);
        EXPECT_TRUE(e.description().contains(QLatin1String("LibreOffice"))) << e.description().toStdString();
    }
    // Reached whether open threw an OfficeError or returned, since ADD_FAILURE only records; tests
    // run later in this process need the real path to find LibreOffice.
    qputenv("PATH", path);
}

namespace {

// A workbook with every kind of change this stand-in makes.
QString changedWorkbook(const QTemporaryDir& dir)
{
    // The order matters: the sheet copy creates sheet 3, which copyRow then fills, putting row 8
    // of sheet 2 into row 9 of the copy.
    Workbook book = Workbook::open(fixture("template.xltx"));
    book.setCellText(1, QStringLiteral("B4"), QStringLiteral("EMP-4711"));
    book.setShapeText(2, QStringLiteral("Rectangle 1"), QStringLiteral("X"));
    book.setCheckBox(2, QStringLiteral("Kontrollkästchen 5"), CheckState::Checked);
    book.copySheetAfter(2, 2);
    book.copyRow(2, 8, 3, 9);
    book.protectSheet(1);
    return book.saveAs(dir.filePath(QStringLiteral("bericht.xlsx")));
}

}  // namespace

// The conversions start LibreOffice, one test each so that they run side by side.
TEST(LegacyConverter, SavedWorkbooksAndTheFixturesOpenInLibreOffice)
{
    if (LegacyConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    // A workbook LibreOffice lays out as PDF is one it reads.
    const QString pdf = LegacyConverter::convert(changedWorkbook(dir), dir.path(), QStringLiteral("pdf"));
    // The size only tells a laid-out document from an empty or missing file, for which QFileInfo
    // gives 0.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_GT(QFileInfo(LegacyConverter::convert(fixture("cells.xlsx"), dir.path(), QStringLiteral("pdf"))).size(), 1000);
}

TEST(LegacyConverter, ALegacyWorkbookOpensThroughTheConversion)
{
    if (LegacyConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString xls = LegacyConverter::convert(changedWorkbook(dir), dir.path(), QStringLiteral("xls"));
    const Workbook legacy = Workbook::open(xls);
    EXPECT_EQ(legacy.name(), QStringLiteral("bericht.xls"));
    // The template's three sheets and the one copy.
    EXPECT_EQ(legacy.sheetCount(), 4);
    EXPECT_EQ(legacy.sheetName(3), QStringLiteral("Merkmale (2)"));
    EXPECT_EQ(legacy.cellText(1, QStringLiteral("B4")), QStringLiteral("EMP-4711"));
    // Row 8 of the template's second sheet starts with "vorlage"; copyRow put it into row 9 before
    // the conversion.
    EXPECT_EQ(legacy.cellText(3, QStringLiteral("A9")), QStringLiteral("vorlage"));
}

TEST(LegacyConverter, ALegacyWordDocumentOpensThroughTheConversion)
{
    if (!zarp::testing::libreOfficeLoadsTextDocuments(LegacyConverter::program()))
        GTEST_SKIP() << "LibreOffice with its Writer part is not installed";
    QTemporaryDir dir;
    const QString doc = LegacyConverter::convert(fixture("tables.docx"), dir.path(), QStringLiteral("doc"));
    const WordDocument document = WordDocument::open(doc);
    // An ASSERT, because the next check indexes the third table and must not run with fewer.
    ASSERT_EQ(document.tables().size(), 3);
    // The same text the .docx gives when read directly: paragraphs end in CR, and the cell closes
    // with CR and character 7.
    EXPECT_EQ(document.tables()[2].firstCellOfColumn(2),
              QStringLiteral("10,5±0,1\r20±0,2\r") + QChar(7));
}
