/*
 * Checks what Workbook does to whole sheets and rows: copying a sheet, copying a row and
 * protecting a sheet. Sheets are addressed by their position from 1, and a copy shifts those
 * behind it, so later calls in a test depend on the earlier ones. Results are compared in the open
 * workbook, after saving and reopening, and partly in the raw zip entries, where shared or doubled
 * parts show. Where openpyxl is installed, it reads the saved file as an independent check.
 */
#include "OfficeTestSupport.h"

#include "platform/office/Workbook.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarp::platform::office;
using office_test::fixture;
using office_test::zipEntries;

TEST(WorkbookSheets, CopiesASheetAfterAnotherWithItsOwnShapesAndBoxes)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("template.xltx"));
    // Written before the copies are made: they must take over changes not yet saved, not the sheet
    // as it was in the file.
    book.setCellText(2, QStringLiteral("A2"), QStringLiteral("vor der Kopie"));
    // The return value is the position of the copy. Sheet 2 copied behind 2 becomes 3, copied
    // behind 3 becomes 4, and sheet 1 copied behind 4 becomes 5; the template's last sheet,
    // "Leer", moves from 3 to 6.
    EXPECT_EQ(book.copySheetAfter(2, 2), 3);
    EXPECT_EQ(book.copySheetAfter(2, 3), 4);
    EXPECT_EQ(book.copySheetAfter(1, 4), 5);
    EXPECT_EQ(book.sheetCount(), 6);
    const QStringList expected = {QStringLiteral("Deckblatt"), QStringLiteral("Merkmale"), QStringLiteral("Merkmale (2)"),
                                  QStringLiteral("Merkmale (3)"), QStringLiteral("Deckblatt (2)"), QStringLiteral("Leer")};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(book.sheetName(i), expected[i - 1]);
    EXPECT_EQ(book.cellText(3, QStringLiteral("A2")), QStringLiteral("vor der Kopie"));
    // Copies are independent: a tick or a text on one shows on that one only.
    book.setCheckBox(3, QStringLiteral("Kontrollkästchen 5"), CheckState::Checked);
    // Each of the changes goes to a different copy or kind of content, so that the checks after
    // reopening can tell which sheet was really touched.
    book.setShapeText(4, QStringLiteral("Rectangle 1"), QStringLiteral("X"));
    book.setCellText(3, QStringLiteral("A2"), QStringLiteral("Kopie"));
    const QString out = book.saveAs(dir.filePath(QStringLiteral("copies.xlsx")));

    const Workbook again = Workbook::open(out);
    EXPECT_EQ(again.checkBox(2, QStringLiteral("Kontrollkästchen 5")), CheckState::Unchecked);
    EXPECT_EQ(again.checkBox(3, QStringLiteral("Kontrollkästchen 5")), CheckState::Checked);
    // Box 2 is ticked in the template and was not touched here, so the copy must have inherited
    // its state.
    EXPECT_EQ(again.checkBox(4, QStringLiteral("Kontrollkästchen 2")), CheckState::Checked);
    EXPECT_EQ(again.shapeText(2, QStringLiteral("Rectangle 1")), QStringLiteral("alt"));
    EXPECT_EQ(again.shapeText(4, QStringLiteral("Rectangle 1")), QStringLiteral("X"));
    EXPECT_EQ(again.cellText(2, QStringLiteral("A2")), QStringLiteral("vor der Kopie"));
    EXPECT_EQ(again.cellText(3, QStringLiteral("A2")), QStringLiteral("Kopie"));

    const QMap<QString, QByteArray> parts = zipEntries(out);
    // Each copy has its own legacy drawing with shape ids of its own block.
    QStringList idmaps;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (it.key().endsWith(QLatin1String(".vml"))) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("idmap[^>]*data=\"(\\d+)\"")).match(QString::fromUtf8(it.value()));
            if (m.hasMatch())
                idmaps << m.captured(1);
        }
    // Sorting only makes the list in a failure message easier to read; removeDuplicates does not
    // need it.
    idmaps.sort();
    // removeDuplicates returns how many entries it took out, so 0 means that no two drawings share
    // an id block.
    EXPECT_EQ(idmaps.removeDuplicates(), 0) << idmaps.join(u',').toStdString();
    EXPECT_EQ(idmaps.size(), 5);  // the comment drawing, the boxes' drawing and three copies
    // The copy of the cover sheet has its own comments; the picture is shared.
    EXPECT_EQ(parts.keys().filter(QRegularExpression(QStringLiteral("^xl/comments/"))).size(), 2);
    // The pattern is anchored to numbered chart parts, so other parts kept in that directory do
    // not count. A chart is copied with its sheet, unlike the picture below.
    EXPECT_EQ(parts.keys().filter(QRegularExpression(QStringLiteral("^xl/charts/chart\\d+\\.xml$"))).size(), 2);
    EXPECT_EQ(parts.keys().filter(QRegularExpression(QStringLiteral("^xl/media/"))).size(), 1);
    // Sheet-local names follow their sheets and are copied with them.
    const QString workbook = QString::fromUtf8(parts.value(QStringLiteral("xl/workbook.xml")));
    // localSheetId counts sheets from 0 while Workbook counts from 1: "Merkmale" at position 2 has
    // id 1, its copies at 3 and 4 have 2 and 3.
    EXPECT_TRUE(workbook.contains(QLatin1String("localSheetId=\"1\">'Merkmale'!$A$1:$F$40<")));
    EXPECT_TRUE(workbook.contains(QLatin1String("localSheetId=\"2\">'Merkmale (2)'!$A$1:$F$40<")));
    EXPECT_TRUE(workbook.contains(QLatin1String("localSheetId=\"3\">'Merkmale (3)'!$A$1:$F$40<")));

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(wb.sheetnames)\n"
        "print(wb['Merkmale (2)']['A2'].value, wb['Merkmale (2)']['B8'].value, wb['Merkmale (3)'].print_area)\n");
    EXPECT_EQ(office_test::runPython(script, {out}),
              QStringLiteral("['Deckblatt', 'Merkmale', 'Merkmale (2)', 'Merkmale (3)', 'Deckblatt (2)', 'Leer']\n"
                             "Kopie 1.5 ['$A$1:$F$40']\n"));
}

TEST(WorkbookSheets, CopiedNamesStayUniqueAndShort)
{
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    book.copySheetAfter(1, 1);
    // Position 2 is now the first copy. The number in its name is counted up instead of a second
    // suffix being added, which would give "Daten (2) (2)".
    book.copySheetAfter(2, 2);  // a copy of "Daten (2)" is "Daten (3)"
    EXPECT_EQ(book.sheetName(2), QStringLiteral("Daten (2)"));
    EXPECT_EQ(book.sheetName(3), QStringLiteral("Daten (3)"));
    try {
        // The chart sheet was at position 2 and has moved to 4 behind the two copies.
        book.copySheetAfter(4, 4);  // the chart sheet
        ADD_FAILURE() << "copied a chart sheet";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::Unsupported);
    }
    // Three sheets and two copies; the refused copy must not leave a half-made sheet behind.
    EXPECT_EQ(book.sheetCount(), 5);
    try {
        book.copySheetAfter(1, 9);
        ADD_FAILURE() << "copied behind a missing sheet";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::NoSuchSheet);
    }
}

TEST(WorkbookSheets, CopiesARowWithStylesHeightAndMerges)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("template.xltx"));
    const int copy = book.copySheetAfter(2, 2);
    // Gives the target row a cell that the source row lacks. copyRow has to replace the row as a
    // whole, so this text must be gone afterwards; a merge of cells would keep it.
    book.setCellText(copy, QStringLiteral("F8"), QStringLiteral("weg"));
    book.copyRow(2, 8, copy, 8);
    // A copy within the same sheet: the merge C8:E8 must stay and appear again, moved down by four
    // rows, as C12:E12.
    book.copyRow(2, 8, 2, 12);
    const QString out = book.saveAs(dir.filePath(QStringLiteral("rows.xlsx")));
    const Workbook again = Workbook::open(out);
    EXPECT_EQ(again.cellText(copy, QStringLiteral("A8")), QStringLiteral("vorlage"));
    EXPECT_EQ(again.cellText(copy, QStringLiteral("F8")), QString());  // the row was replaced
    EXPECT_EQ(again.cellText(2, QStringLiteral("B12")), QStringLiteral("1.5"));

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for name, row in (('Merkmale', 12), ('Merkmale (2)', 8)):\n"
        "    ws = wb[name]\n"
        "    print(ws['A%d' % row].value, ws['A%d' % row].font.b, ws.row_dimensions[row].height,\n"
        "          sorted(str(m) for m in ws.merged_cells.ranges))\n");
    // The ranges are sorted as text, where "C12:E12" comes before "C8:E8". The copied sheet still
    // has just one merge, although row 8 was copied onto a row 8 that already had it.
    EXPECT_EQ(office_test::runPython(script, {out}),
              QStringLiteral("vorlage True 30.0 ['C12:E12', 'C8:E8']\n"
                             "vorlage True 30.0 ['C8:E8']\n"));
}

TEST(WorkbookSheets, ProtectsSheetsWithoutAPassword)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    // sheetCount includes the chart sheet at position 2, so protection is tested on that kind as
    // well.
    for (int i = 1; i <= book.sheetCount(); ++i) {
        EXPECT_FALSE(book.isSheetProtected(i));
        book.protectSheet(i);
        book.protectSheet(i);  // once is enough; a second call changes nothing
    }
    const QString out = book.saveAs(dir.filePath(QStringLiteral("protected.xlsx")));
    const Workbook again = Workbook::open(out);
    for (int i = 1; i <= again.sheetCount(); ++i)
        EXPECT_TRUE(again.isSheetProtected(i)) << i;
    // Counts in the raw XML, since isSheetProtected could not tell one element from two left by
    // the second call.
    EXPECT_EQ(zipEntries(out).value(QStringLiteral("xl/worksheets/sheet1.xml")).count("sheetProtection"), 1);

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    p = ws.protection\n"
        "    print(ws.title, p.sheet, p.objects, p.scenarios, p.password)\n");
    // Two lines for three protected sheets, because openpyxl's worksheets leaves chart sheets out.
    // Objects and scenarios are locked too, and no password is set.
    EXPECT_EQ(office_test::runPython(script, {out}),
              QStringLiteral("Daten True True True None\nZweite True True True None\n"));
}
