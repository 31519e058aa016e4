#include "OfficeTestSupport.h"

#include "platform/office/LegacyConverter.h"
#include "platform/office/Workbook.h"
#include "platform/office/WordDocument.h"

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
    qputenv("PATH", dir.path().toLocal8Bit());
    try {
        Workbook::open(xls);
        ADD_FAILURE() << "opened";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::NoConverter);
        EXPECT_TRUE(e.description().contains(QLatin1String("LibreOffice"))) << e.description().toStdString();
    }
    qputenv("PATH", path);
}

TEST(LegacyConverter, SavedWorkbooksOpenInLibreOfficeAndLegacyFilesComeBack)
{
    if (LegacyConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("template.xltx"));
    book.setCellText(1, QStringLiteral("B4"), QStringLiteral("EMP-4711"));
    book.setCheckBox(2, QStringLiteral("Kontrollkästchen 5"), CheckState::Checked);
    book.copySheetAfter(2, 2);
    book.protectSheet(1);
    const QString saved = book.saveAs(dir.filePath(QStringLiteral("bericht.xlsx")));
    // A workbook LibreOffice can lay out as PDF is a valid one.
    const QString pdf = LegacyConverter::convert(saved, dir.path(), QStringLiteral("pdf"));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    for (const char* name : {"cells.xlsx", "tables.docx"})
        EXPECT_GT(QFileInfo(LegacyConverter::convert(fixture(name), dir.path(), QStringLiteral("pdf"))).size(), 1000) << name;

    // The way back: a legacy .xls made from the workbook opens through the conversion.
    const QString xls = LegacyConverter::convert(saved, dir.path(), QStringLiteral("xls"));
    const Workbook legacy = Workbook::open(xls);
    EXPECT_EQ(legacy.sheetCount(), 4);
    EXPECT_EQ(legacy.cellText(1, QStringLiteral("B4")), QStringLiteral("EMP-4711"));
    EXPECT_EQ(legacy.name(), QStringLiteral("bericht.xls"));
    const QString doc = LegacyConverter::convert(fixture("tables.docx"), dir.path(), QStringLiteral("doc"));
    EXPECT_EQ(WordDocument::open(doc).tables().size(), 3);
}
