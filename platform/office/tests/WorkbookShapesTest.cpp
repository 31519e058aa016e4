/*
 * Checks that rectangle texts and check boxes on a worksheet can be read by name, changed, and
 * found again after saving. Each writing test opens the template, changes shapes through Workbook,
 * saves into a temporary directory and reopens the result. Reading back with the same class could
 * hide an error made the same way in both directions, so a Python script then looks at the drawing
 * parts inside the zip. Without openpyxl that last step is skipped, after the other checks have
 * run.
 */
#include "OfficeTestSupport.h"

#include "platform/office/Workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarp::platform::office;
using office_test::fixture;
using office_test::zipEntries;

namespace {
// Sheet 2 of the template holds the rectangles and the check boxes.
constexpr int kShapes = 2;
}  // namespace

TEST(WorkbookShapes, ReadsAndSetsRectangleTexts)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("template.xltx"));
    EXPECT_EQ(book.shapeText(kShapes, QStringLiteral("Rectangle 1")), QStringLiteral("alt"));
    // Names match without regard to case, and the entity in the stored XML comes back as a plain
    // "&".
    EXPECT_EQ(book.shapeText(kShapes, QStringLiteral("rectangle 3")), QStringLiteral("a & b"));
    // A rectangle without text gives an empty string, not an error; only a name that is not there
    // throws.
    EXPECT_EQ(book.shapeText(kShapes, QStringLiteral("Rectangle 2")), QString());
    book.setShapeText(kShapes, QStringLiteral("Rectangle 1"), QStringLiteral("X"));
    // Holds both hard cases at once: markup characters, which have to be escaped, and a line feed,
    // which has to become a second paragraph.
    book.setShapeText(kShapes, QStringLiteral("Rectangle 2"), QStringLiteral("<neu>\nzweite"));
    const QString out = book.saveAs(dir.filePath(QStringLiteral("shapes.xlsx")));
    const Workbook again = Workbook::open(out);
    EXPECT_EQ(again.shapeText(kShapes, QStringLiteral("Rectangle 1")), QStringLiteral("X"));
    EXPECT_EQ(again.shapeText(kShapes, QStringLiteral("Rectangle 2")), QStringLiteral("<neu>\nzweite"));
    EXPECT_EQ(again.shapeText(kShapes, QStringLiteral("Rectangle 3")), QStringLiteral("a & b"));
    // The run's format went with the text.
    const QByteArray drawing = zipEntries(out).value(QStringLiteral("xl/drawings/drawing9.xml"));
    // The paragraph's alignment and the run's language and size must survive; only the content of
    // a:t may change from "alt" to "X".
    EXPECT_TRUE(drawing.contains("<a:p><a:pPr algn=\"l\"/><a:r><a:rPr lang=\"de-DE\" sz=\"1100\"/><a:t>X</a:t></a:r></a:p>")) << drawing.constData();

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "A='{http://schemas.openxmlformats.org/drawingml/2006/main}'\n"
        "X='{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}'\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/drawings/drawing9.xml'))\n"
        "for sp in root.iter(X+'sp'):\n"
        "    name = sp.find(X+'nvSpPr/'+X+'cNvPr').get('name')\n"
        "    print(name + '=' + '|'.join(''.join(t.text or '' for t in p.iter(A+'t')) for p in sp.iter(A+'p')))\n");
    // The script puts "|" between paragraphs, so "<neu>|zweite" proves that the line feed was
    // written as two a:p elements and not as a character inside one.
    EXPECT_EQ(office_test::runPython(script, {out}),
              QStringLiteral("Rectangle 1=X\nRectangle 2=<neu>|zweite\nRectangle 3=a & b\n"));
}

TEST(WorkbookShapes, TicksCheckBoxesInTheControlPropertiesAndTheLegacyDrawing)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("template.xltx"));
    EXPECT_EQ(book.checkBox(kShapes, QStringLiteral("Kontrollkästchen 2")), CheckState::Checked);
    EXPECT_EQ(book.checkBox(kShapes, QStringLiteral("Kontrollkästchen 5")), CheckState::Unchecked);
    for (int n : {5, 7, 9})
        book.setCheckBox(kShapes, QStringLiteral("Kontrollkästchen %1").arg(n), CheckState::Checked);
    // Unticking is tested too, again with a name in another case. Box 2 is the one that starts out
    // ticked.
    book.setCheckBox(kShapes, QStringLiteral("kontrollkästchen 2"), CheckState::Unchecked);
    const QString out = book.saveAs(dir.filePath(QStringLiteral("boxes.xlsx")));
    const Workbook again = Workbook::open(out);
    // All nine boxes are read, so a tick that landed on a neighbouring box shows as well.
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(again.checkBox(kShapes, QStringLiteral("Kontrollkästchen %1").arg(n)),
                  n == 5 || n == 7 || n == 9 ? CheckState::Checked : CheckState::Unchecked);
    }

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    // Both places, read independently.
    const QString script = QStringLiteral(
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "props = [n for n in range(1, 10) if ET.fromstring(z.read('xl/ctrlProps/ctrlProp%d.xml' % n)).get('checked') == 'Checked']\n"
        "V='{urn:schemas-microsoft-com:vml}'; X='{urn:schemas-microsoft-com:office:excel}'\n"
        "vml = ET.fromstring(z.read('xl/drawings/vmlDrawing9.vml'))\n"
        "ticks = [int(s.get('id')[8:]) - 2048 for s in vml.iter(V+'shape') if s.find(X+'ClientData/'+X+'Checked') is not None\n"
        "         and s.find(X+'ClientData/'+X+'Checked').text == '1']\n"
        "print(props, ticks)\n");
    // The first list comes from the numbers of the ctrlProp parts, the second from the shape ids
    // in the legacy drawing. The script drops the first eight characters of an id and subtracts
    // 2048, so an id ending in 2053 is box 5. Both lists must agree, as each part keeps its own
    // record of the tick.
    EXPECT_EQ(office_test::runPython(script, {out}), QStringLiteral("[5, 7, 9] [5, 7, 9]\n"));
}

TEST(WorkbookShapes, AMissingShapeIsAnError)
{
    Workbook book = Workbook::open(fixture("template.xltx"));
    // Two names exist nowhere on their sheet's list of shapes; the other two exist on sheet 2 but
    // are asked for on another sheet. A lookup that ignored the sheet would find them.
    struct Case { const char* name; int sheet; } cases[] = {
        {"Rectangle 9", kShapes}, {"Rectangle 1", 3}, {"Kontrollkästchen 10", kShapes}, {"Kontrollkästchen 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        try {
            // The first letter picks the setter, so that both rectangles and check boxes go
            // through the same expectations.
            if (name.startsWith(u'R'))
                book.setShapeText(c.sheet, name, QStringLiteral("X"));
            else
                book.setCheckBox(c.sheet, name, CheckState::Checked);
            ADD_FAILURE() << "no error";
        } catch (const OfficeError& e) {
            EXPECT_EQ(e.reason(), OfficeError::Reason::NoSuchShape);
            EXPECT_EQ(e.number(), 1004);
        }
    }
}
