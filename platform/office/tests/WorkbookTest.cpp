/*
 * Checks the reading, writing and saving of workbooks at the level of cells and package parts, and
 * the parsing of cell addresses. A typical test opens a fixture, writes cells, saves into a
 * temporary directory and compares what a freshly opened Workbook reads; where the stored form
 * matters, it looks at the unpacked zip entries or asks openpyxl. Number texts depend on the
 * locale, so tests that compare decimals across locales pass one explicitly. Refusals are checked
 * by the reason an OfficeError carries, mostly through reasonOf.
 */
#include "OfficeTestSupport.h"

#include "platform/office/CellAddress.h"
#include "platform/office/OoxmlPackage.h"
#include "platform/office/Workbook.h"
#include "platform/text/AtomicFile.h"
#include "platform/vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace zarp::platform::office;
using zarp::platform::AtomicFile;
using office_test::fixture;
using office_test::zipEntries;

namespace {

// Runs call and hands back the reason of the OfficeError it throws. If nothing is thrown, the
// failure is recorded here, as the caller would only see a reason that does not match. Exceptions
// of other types pass through and fail the test in GoogleTest.
OfficeError::Reason reasonOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const OfficeError& e) {
        return e.reason();
    }
    ADD_FAILURE() << "no error";
    // Only there to return something; no test in this file expects Unsupported, so the caller's
    // comparison fails as well.
    return OfficeError::Reason::Unsupported;
}

}  // namespace

TEST(CellAddress, ReadsA1Addresses)
{
    // Letters count in base 26 with A as 1: "aa" is 26 + 1 = 27, and "XFD" is 24*676 + 6*26 + 4 =
    // 16384, the last column. 1048576 is the last row.
    struct Case { const char* text; int row; int column; } cases[] = {
        {"A1", 1, 1}, {"b4", 4, 2}, {"$B$4", 4, 2}, {"$c7", 7, 3}, {"XFD1048576", 1048576, 16384}, {"aa10", 10, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = CellAddress::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->row, c.row);
        EXPECT_EQ(a->column, c.column);
        // Writes the address out and parses it again; "$b$4" and "b4" forms need not come back
        // literally, only as the same column.
        EXPECT_EQ(CellAddress::parse(a->toString())->column, c.column);
    }
}

TEST(CellAddress, RefusesWhatIsNoSingleCell)
{
    // The edges are one step outside the sheet: XFE is column 16385 and 1048577 is one row too
    // many. Row 0, a leading zero, a trailing blank, a doubled "$" and a range are refused too,
    // rather than corrected.
    for (const char* text : {"", "A", "1", "A0", "XFE1", "A1048577", "A1:B2", "AAAA1", "A01", "A1 ", "$$A1", "Ä1", "R1C1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CellAddress::parse(QString::fromUtf8(text)).has_value());
    }
}

TEST(Workbook, CountsSheetsWithChartSheetsAndWorksheetsWithout)
{
    const Workbook book = Workbook::open(fixture("cells.xlsx"));
    EXPECT_EQ(book.name(), QStringLiteral("cells.xlsx"));
    EXPECT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.worksheetCount(), 2);
    EXPECT_EQ(book.sheetName(2), QStringLiteral("Diagramm"));
    EXPECT_TRUE(book.isChartSheet(2));
    // Worksheet 2 is the sheet at position 3, because the chart sheet stands between the two
    // worksheets. Cell calls take the position among all sheets, as the next check does.
    EXPECT_EQ(book.worksheetPosition(2), 3);
    EXPECT_EQ(book.cellText(3, QStringLiteral("a1")), QStringLiteral("zweite"));
}

TEST(Workbook, ReadsEveryKindOfCellAsText)
{
    const Workbook book = Workbook::open(fixture("cells.xlsx"));
    // Fixed locales, so that the result does not depend on the settings of the machine running the
    // test.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Only the decimal sign of numbers follows the locale. Dates, times and booleans read the same
    // in both, whatever format the cell has, and neither locale adds group separators.
    struct Case { const char* address; const char* german; const char* english; } cases[] = {
        {"A1", "12,5", "12.5"},                      // number
        {"A2", "3", "3"},
        {"A3", "05.03.24", "05.03.24"},              // date by its custom number format
        {"A4", "True", "True"},                      // boolean
        {"A5", "25", "25"},                          // cached result, never evaluated
        {"A6", "0,3", "0.3"},                        // 0.1 + 0.2 in 15 digits
        {"A7", "1E+20", "1E+20"},
        {"A8", "-0,05", "-0.05"},
        {"A9", "13:45:30", "13:45:30"},              // time
        {"A10", "Text mit Ümlaut", "Text mit Ümlaut"}, // shared string
        {"A11", "1234567,891", "1234567.891"},
        {"A12", "False", "False"},
        {"A13", "xy", "xy"},                          // string result of a formula
        {"B1", "inline", "inline"},                   // inline string in two runs
        {"B2", "rich text", "rich text"},             // rich shared string without its phonetic run
        {"B3", "a\rb", "a\rb"},                       // _x000D_ escape
        {"C2", "15.03.23", "15.03.23"},               // serial 45000 with a date-and-time format, midnight
        {"D9", "", ""},                               // missing cell
        {"$a$1", "12,5", "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(book.cellText(1, QString::fromLatin1(c.address), german), QString::fromUtf8(c.german));
        EXPECT_EQ(book.cellText(1, QString::fromLatin1(c.address), english), QString::fromUtf8(c.english));
    }
}

TEST(Workbook, RowReadsGiveEveryCellAsCellTextDoes)
{
    // Every form of cell in the fixture plus written ones: text that looks
    // like a number, numbers the spreadsheet stores in a longer form.
    QTemporaryDir dir;
    // Written through one Workbook and read through another, so the comparison runs on cells
    // parsed from a file, not on what the writer still holds in memory.
    const QString out = dir.filePath(QStringLiteral("rows.xlsx"));
    {
        Workbook book = Workbook::open(fixture("cells.xlsx"));
        const char* written[][2] = {{"D1", "007"}, {"D2", "1.10"}, {"D3", "0.00001"}, {"D4", "-0"}, {"D5", "999999999999999"},
                                    {"D6", "=A1"}, {"E1", "12"}, {"E3", "-0.5"}, {"E4", "100000000000000"}, {"C9", "0.0001"}};
        for (const auto& [address, text] : written)
            book.setCellText(1, QString::fromLatin1(address), QString::fromLatin1(text));
        book.saveAs(out);
    }
    const Workbook book = Workbook::open(out);
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 2, 1};  // any order, twice, beyond the last used column
    struct Case { const char* name; QLocale locale; } locales[] = {
        {"german", QLocale(QLocale::German, QLocale::Germany)},
        {"english", QLocale(QLocale::English, QLocale::UnitedStates)},
    };
    for (const auto& [name, locale] : locales) {
        // Goes past the written rows up to 1048576, the last one a sheet can have; a row without
        // cells must give as many empty texts as columns were asked for.
        for (const int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 40, 1048576}) {
            SCOPED_TRACE(std::string(name) + " row " + std::to_string(row));
            QStringList cells;
            for (const int column : columns)
                cells << book.cellText(1, CellAddress{row, column}.toString(), locale);
            // cellText serves as the yardstick here; its own results are pinned to fixed texts in
            // the test above.
            EXPECT_EQ(book.rowTexts(1, row, columns, locale), cells);
        }
    }
    // The leading zeros show that "007" was stored as text.
    EXPECT_EQ(book.rowTexts(1, 1, {4}), QStringList{QStringLiteral("007")});
    EXPECT_EQ(book.rowTexts(3, 1, {1}), QStringList{QStringLiteral("zweite")});
    EXPECT_TRUE(book.rowTexts(1, 1, {}).isEmpty());

    using R = OfficeError::Reason;
    EXPECT_EQ(reasonOf([&] { book.rowTexts(1, 0, {1}); }), R::BadAddress);
    EXPECT_EQ(reasonOf([&] { book.rowTexts(1, 1048577, {1}); }), R::BadAddress);
    // One bad column spoils the whole call, even behind a good one; no partial list is returned.
    EXPECT_EQ(reasonOf([&] { book.rowTexts(1, 1, {1, 0}); }), R::BadAddress);
    EXPECT_EQ(reasonOf([&] { book.rowTexts(1, 1, {16385}); }), R::BadAddress);
    EXPECT_EQ(reasonOf([&] { book.rowTexts(2, 1, {1}); }), R::NoSuchSheet);  // chart sheet
}

TEST(Workbook, StoredNumbersReadAsTheirShortestFormInEveryLocale)
{
    // Number cells read as vb::formatNumber writes the stored value, however
    // the value is stored: the fixed cases are the edges of the short form
    // (15 digits, 0.0001, powers of ten, runs of nines), the drawn ones
    // every length and magnitude.
    QStringList stored = {
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0.5"), QStringLiteral("1.10"), QStringLiteral("0.0001"),
        QStringLiteral("0.00001"), QStringLiteral("-0.00012"), QStringLiteral("0.001"), QStringLiteral("1000"),
        QStringLiteral("100000000000000"), QStringLiteral("999999999999999"), QStringLiteral("0.000999999999999999"),
        QStringLiteral("99.9999999999999"), QStringLiteral("9"), QStringLiteral("0.9"), QStringLiteral("123456789012345"),
        QStringLiteral("1.23456789012345"), QStringLiteral("0.123456789012345"), QStringLiteral("-98765.4321"),
        QStringLiteral("12.50"), QStringLiteral("3.0"),
    };
    // A fixed seed draws the same 3000 numbers in each run, so a failure can be repeated.
    QRandomGenerator random(47);
    for (int i = 0; i < 3000; ++i) {
        // The upper bound is exclusive: 1 to 15 digits, the most that setCellText still stores as
        // a number.
        const int digits = random.bounded(1, 16);
        QString number;
        // The first digit is never 0, so the length is real. For the others a 9 is forced one time
        // in four, which makes the runs of nines, where rounding carries over, far more common
        // than chance would.
        for (int d = 0; d < digits; ++d)
            number += QChar(u'0' + (d == 0 ? random.bounded(1, 10) : (random.bounded(4) == 0 ? 9 : random.bounded(10))));
        // Yields -5 to digits. With the digits 123, a point of -2 gives 0.00123, 0 gives 0.123 and
        // 1 gives 1.23; a point equal to digits fits neither branch below and leaves the whole
        // number 123.
        const int point = random.bounded(-5, digits + 1);  // where the decimal sign goes, left of the digits when negative
        if (point <= 0)
            number = QStringLiteral("0.") + QString(-point, u'0') + number;
        else if (point < digits)
            number.insert(point, u'.');
        if (random.bounded(2))
            number.prepend(u'-');
        stored << number;
    }
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    // One number per row in column B of the second worksheet, which is sheet 3; list index i is
    // row i + 1 in all the reads below.
    for (qsizetype i = 0; i < stored.size(); ++i)
        book.setCellText(3, QStringLiteral("B%1").arg(i + 1), stored[i]);
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Collects the row reads from top to bottom before any single-cell read in this locale, so
        // the two ways of reading are compared over the whole column.
        const QStringList column = [&] {
            QStringList texts;
            for (qsizetype i = 0; i < stored.size(); ++i)
                texts << book.rowTexts(3, int(i) + 1, {2}, locale).first();
            return texts;
        }();
        for (qsizetype i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE(stored[i].toStdString());
            const QString expected = zarp::vb::formatNumber(stored[i].toDouble(), locale);
            EXPECT_EQ(book.cellText(3, QStringLiteral("B%1").arg(i + 1), locale), expected);
            EXPECT_EQ(column[i], expected);
        }
    }
}

TEST(Workbook, BadSheetsAndAddressesAreErrorsTheCallerCatches)
{
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    using R = OfficeError::Reason;
    // Positions run from 1 to 3 in this fixture, so 0 and 4 are the nearest ones outside.
    EXPECT_EQ(reasonOf([&] { book.cellText(0, QStringLiteral("A1")); }), R::NoSuchSheet);
    EXPECT_EQ(reasonOf([&] { book.cellText(4, QStringLiteral("A1")); }), R::NoSuchSheet);
    EXPECT_EQ(reasonOf([&] { book.setCellText(2, QStringLiteral("A1"), QStringLiteral("x")); }), R::NoSuchSheet);  // chart sheet
    EXPECT_EQ(reasonOf([&] { book.setCellText(1, QStringLiteral("XFE1"), QStringLiteral("x")); }), R::BadAddress);
    EXPECT_EQ(reasonOf([&] { book.cellText(1, QStringLiteral("A1:B2")); }), R::BadAddress);
    // One character more than the 32767 a spreadsheet cell can hold.
    EXPECT_EQ(reasonOf([&] { book.setCellText(1, QStringLiteral("A1"), QString(32768, u'x')); }), R::TooLong);
    try {
        book.cellText(9, QStringLiteral("A1"));
    } catch (const OfficeError& e) {
        // Besides its reason, the error carries a number that callers can test; a missing sheet
        // gives 9, the same as a missing table column in WordDocument.
        EXPECT_EQ(e.number(), 9);
    }
    // Nothing was changed by the failed calls.
    EXPECT_EQ(book.cellText(1, QStringLiteral("A1")), QStringLiteral("12.5"));
}

// Written texts come back as the same text; numbers only from plain decimals.
struct WriteCase {
    // Shown by SCOPED_TRACE when a case fails, since several of the texts are hard to recognise in
    // a message.
    const char* name;
    const char* text;
    // Whether the cell must be stored as a number; false means a string cell, even where the text
    // looks numeric.
    bool number;
};

TEST(Workbook, WritesPlainDecimalsAsNumbersAndEverythingElseAsText)
{
    // Text becomes a number only if no information is lost: "007" would lose its zeros and sixteen
    // digits exceed the fifteen kept. A decimal comma, an exponent or a blank also keep it text.
    // "_x0041_" must not come back as "A", the escape it resembles. The split literal "\x01" "c"
    // ends the hex escape, which would otherwise take in the c.
    const WriteCase cases[] = {
        {"integer", "12", true},        {"negative decimal", "-0.05", true}, {"zero point", "0.5", true},
        {"comma decimal", "9,95", false}, {"formula text", "=A1*2", false},  {"leading zero", "007", false},
        {"sixteen digits", "1234567890123456", false}, {"exponent", "1E5", false}, {"blank around", " 5", false},
        {"umlaut", "Prüfmaß ±0,1", false}, {"markup", "<b>&amp;</b>", false}, {"escape look-alike", "_x0041_", false},
        {"control char", "a\tb\x01" "c", false}, {"line feed", "a\nb", false},
    };
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    {
        Workbook book = Workbook::open(fixture("cells.xlsx"));
        int row = 20;
        // The cases go to D20 and down, one row each; both reading loops and the Python script
        // rely on this order and starting row.
        for (const WriteCase& c : cases)
            book.setCellText(1, QStringLiteral("D%1").arg(row++), QString::fromUtf8(c.text));
        // An empty text empties a cell that held 12.5, checked below after reopening.
        book.setCellText(1, QStringLiteral("A1"), QString());  // emptied
        EXPECT_EQ(book.saveAs(out), out);
    }
    const Workbook again = Workbook::open(out);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    int row = 20;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The English locale gives numbers back with the decimal point they were written with, so
        // one comparison serves numbers and texts alike.
        EXPECT_EQ(again.cellText(1, QStringLiteral("D%1").arg(row++), english), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(again.cellText(1, QStringLiteral("A1")), QString());
    // A shared string elsewhere on the sheet must not suffer from the writes.
    EXPECT_EQ(again.cellText(1, QStringLiteral("A10")), QStringLiteral("Text mit Ümlaut"));

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1])['Daten']\n"
        "for r in range(20, %1):\n"
        "    v = ws.cell(row=r, column=4).value\n"
        "    print(type(v).__name__, repr(v))\n").arg(20 + int(std::size(cases)));
    // repr shows a line feed inside a value as an escape, so each cell takes exactly one line and
    // the lines can be matched to the cases by index.
    const QStringList lines = office_test::runPython(script, {out}).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases))) << lines.join(u'\n').toStdString();
    row = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kind = lines[row++].section(u' ', 0, 0);
        // The first word of a line is the Python type. openpyxl gives int for "12" but float for
        // "-0.05", so the expected type of a number depends on its point.
        EXPECT_EQ(kind, c.number ? (QString::fromLatin1(c.text).contains(u'.') ? QStringLiteral("float") : QStringLiteral("int"))
                                 : QStringLiteral("str"));
    }
}

// Cells read back in the same session as written: after a write that
// replaces an earlier one, and from a copy of their row on the same sheet.
TEST(Workbook, ReadsWrittenCellsBackBeforeSavingAndFromCopiedRows)
{
    const WriteCase cases[] = {
        {"number", "-0.05", true},          {"text", "Bohrung 12", false},       {"markup", "<b>&amp;</b>", false},
        {"carriage return", "a\rb", false}, {"escape look-alike", "_x0041_", false}, {"control char", "a\x01" "c", false},
        {"umlaut", "Prüfmaß ±0,1", false},  {"empty", "", false},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    int column = 0;
    for (const WriteCase& c : cases) {
        const QString address = CellAddress{30, 1 + column++}.toString();
        // The first write leaves longer text with a character that needs escaping; the second must
        // replace it entirely, also when it is the empty text.
        book.setCellText(1, address, QStringLiteral("replaced & gone"));
        book.setCellText(1, address, QString::fromUtf8(c.text));
    }
    // Copied while the written cells are still unsaved. The write to A30 that follows must change
    // row 30 alone, so A31 keeps -0.05.
    book.copyRow(1, 30, 1, 31);
    book.setCellText(1, QStringLiteral("A30"), QStringLiteral("after the copy"));
    const QString out = book.saveAs(dir.filePath(QStringLiteral("out.xlsx")));
    const Workbook again = Workbook::open(out);
    column = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const int n = 1 + column++;
        // The same expectations hold for the workbook still open and the one read from the file,
        // so a difference between memory and file shows up here.
        for (const Workbook* b : {static_cast<const Workbook*>(&book), &again}) {
            EXPECT_EQ(b->cellText(1, CellAddress{31, n}.toString(), english), text);
            // Column 1 is the cell overwritten after the copy; the rest of row 30 is as first
            // written.
            EXPECT_EQ(b->cellText(1, CellAddress{30, n}.toString(), english), n == 1 ? QStringLiteral("after the copy") : text);
        }
    }
}

TEST(Workbook, SavingATemplateMakesAWorkbookAndKeepsUntouchedPartsByteForByte)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("bericht.xls"));  // as the batch import passes it
    Workbook book = Workbook::open(fixture("template.xltx"));
    book.setCellText(1, QStringLiteral("B4"), QStringLiteral("EMP-4711"));
    const QString written = book.saveAs(out);
    // saveAs writes the new format whatever the name says and returns the path really used, here
    // bericht.xlsx. Callers have to go on with the returned path, as nothing exists under the one
    // they passed.
    EXPECT_EQ(written, out + u'x');
    EXPECT_FALSE(QFile::exists(out));

    const QMap<QString, QByteArray> before = zipEntries(fixture("template.xltx"));
    const QMap<QString, QByteArray> after = zipEntries(written);
    // The only parts that may differ: the written sheet, the workbook part with its recalculation
    // flag, and the content types, which turn from template to workbook.
    const QStringList changed = {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/worksheets/sheet1.xml")};
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(after.contains(it.key()));
        if (!changed.contains(it.key())) {
            EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
    // Together with the loop above, which finds each old part again, equal counts mean that no
    // part was added either.
    EXPECT_EQ(after.size(), before.size());
    // The chart, the picture, the comment and the defined name are among the untouched parts.
    for (const char* part : {"xl/charts/chart1.xml", "xl/media/image1.png", "xl/comments/comment1.xml", "xl/drawings/drawing1.xml"})
        EXPECT_TRUE(before.contains(QString::fromLatin1(part))) << part;
    const QString workbook = QString::fromUtf8(after.value(QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(workbook.contains(QLatin1String("<definedName name=\"Berichtsnummer\">Deckblatt!$B$4</definedName>")));
    // Formula results are kept as cached and not evaluated here, so the flag asks the spreadsheet
    // program to recalculate when it loads the file.
    EXPECT_TRUE(workbook.contains(QLatin1String("fullCalcOnLoad=\"1\"")));
    const QString types = QString::fromUtf8(after.value(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(types.contains(QLatin1String("spreadsheetml.sheet.main+xml")));
    // A file still declared as a template would not match its .xlsx name.
    EXPECT_FALSE(types.contains(QLatin1String("spreadsheetml.template.main+xml")));
    EXPECT_EQ(Workbook::open(written).cellText(1, QStringLiteral("B4")), QStringLiteral("EMP-4711"));
}

TEST(Workbook, AChangedWorkbookDropsItsCalculationChain)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    // Overwriting the formula leaves the chain pointing to a cell without one. The part has to go
    // together with its relationship and its content type, since a reference to a part that is
    // gone would make the package inconsistent.
    book.setCellText(1, QStringLiteral("A5"), QStringLiteral("1"));  // the formula cell the chain names
    const QMap<QString, QByteArray> after = zipEntries(book.saveAs(dir.filePath(QStringLiteral("a.xlsx"))));
    EXPECT_FALSE(after.contains(QStringLiteral("xl/calcChain.xml")));
    EXPECT_FALSE(after.value(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    EXPECT_FALSE(after.value(QStringLiteral("[Content_Types].xml")).contains("calcChain"));
}

TEST(Workbook, AnUnchangedWorkbookIsSavedWithTheSameParts)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    // Compares names and unpacked bytes; compression and the order of the zip entries may differ.
    EXPECT_EQ(zipEntries(book.saveAs(dir.filePath(QStringLiteral("same.xlsx")))), zipEntries(fixture("cells.xlsx")));
}

TEST(Workbook, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.xlsx"));
    // The old file comes from another fixture than the workbook being saved, so even a partly
    // replaced target would differ from cells.xlsx.
    QFile::copy(fixture("cells.xlsx"), target);
    Workbook book = Workbook::open(fixture("template.xltx"));
    book.setCellText(1, QStringLiteral("A1"), QStringLiteral("neu"));
    // The last step of the save, putting the file in place, fails.
    AtomicFile::setRenameFunctionForTesting([](const char*, const char*) { errno = EIO; return -1; });
    // The replaced rename reports an I/O error, so the new content has been prepared when the save
    // fails.
    EXPECT_EQ(reasonOf([&] { book.saveAs(target); }), OfficeError::Reason::NotWritten);
    // The replacement holds for the process, so it must go before other tests save.
    AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_EQ(zipEntries(target), zipEntries(fixture("cells.xlsx")));
    // Hidden files are listed as well, so a temporary file left by the failed save would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});
}

TEST(Workbook, RefusesAPartThatInflatesBeyondTheLimit)
{
    try {
        Workbook::open(fixture("bomb.xlsx"));
        FAIL() << "opened";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::Unreadable);
        // Unreadable has many causes; the text makes sure that the size limit was the one that
        // struck.
        EXPECT_TRUE(e.description().contains(QLatin1String("larger than allowed"))) << e.description().toStdString();
    }
    // The same limit counts the bytes that come out, not only those declared.
    PackageLimits small;
    // The template opens under the default limits, so only the lowered limit can be the reason for
    // the refusal; the same goes for the number of parts below.
    small.maxPartBytes = 1000;
    EXPECT_EQ(reasonOf([&] { OoxmlPackage::load(fixture("template.xltx"), small); }), OfficeError::Reason::Unreadable);
    PackageLimits fewParts;
    fewParts.maxParts = 5;
    EXPECT_EQ(reasonOf([&] { OoxmlPackage::load(fixture("template.xltx"), fewParts); }), OfficeError::Reason::Unreadable);
}

TEST(Workbook, RefusesAPartLargerThanItsDirectorySays)
{
    EXPECT_EQ(reasonOf([&] { Workbook::open(fixture("lying.xlsx")); }), OfficeError::Reason::Unreadable);
}

TEST(Workbook, WritesCellsBehindANamespacePrefix)
{
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("prefixed.xlsx"));
    // Rows and cells without numbers count on from the one before.
    EXPECT_EQ(book.cellText(1, QStringLiteral("A1")), QStringLiteral("1"));
    EXPECT_EQ(book.cellText(1, QStringLiteral("B1")), QStringLiteral("b"));
    EXPECT_EQ(book.cellText(1, QStringLiteral("C3")), QStringLiteral("3"));
    // The cell does not exist under an explicit number, so the write has to find its place by
    // counting, just as the reads above do.
    book.setCellText(1, QStringLiteral("B2"), QStringLiteral("neu"));
    book.setCellText(1, QStringLiteral("C3"), QStringLiteral("4.5"));
    book.copyRow(1, 1, 1, 5);
    const QString out = book.saveAs(dir.filePath(QStringLiteral("p.xlsx")));
    const QByteArray sheet = zipEntries(out).value(QStringLiteral("xl/worksheets/sheet1.xml"));
    // New elements must carry the sheet's own prefix; without "x:" they would be outside the
    // spreadsheet namespace and other readers would pass over them.
    EXPECT_TRUE(sheet.contains("<x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">neu</x:t></x:is></x:c>")) << sheet.constData();
    const Workbook again = Workbook::open(out);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(again.cellText(1, QStringLiteral("C3"), english), QStringLiteral("4.5"));
    // The first row was copied to row 5, and its cells have to be found at the new place.
    EXPECT_EQ(again.cellText(1, QStringLiteral("B5")), QStringLiteral("b"));

    if (office_test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(ws['A1'].value, ws['B2'].value, ws['C3'].value, ws['A5'].value, ws['B5'].value)\n");
    EXPECT_EQ(office_test::runPython(script, {out}), QStringLiteral("1 neu 4.5 1 b\n"));
}

TEST(Workbook, RefusesDocumentTypeDeclarations)
{
    const Workbook book = Workbook::open(fixture("doctype.xlsx"));
    try {
        // Opening the workbook succeeds; the refusal comes with the first read of a cell, so
        // callers must expect Unreadable from reads too.
        book.cellText(1, QStringLiteral("A1"));
        FAIL() << "read";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.reason(), OfficeError::Reason::Unreadable);
        EXPECT_TRUE(e.description().contains(QLatin1String("document type declarations"))) << e.description().toStdString();
    }
}

TEST(Workbook, RefusesWhatIsNoWorkbook)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("x.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    f.close();
    // No zip at all, no file at all, and a sound package of the wrong kind give the same reason,
    // so callers need a single case for them.
    EXPECT_EQ(reasonOf([&] { Workbook::open(text); }), OfficeError::Reason::Unreadable);
    EXPECT_EQ(reasonOf([&] { Workbook::open(dir.filePath(QStringLiteral("missing.xlsx"))); }), OfficeError::Reason::Unreadable);
    EXPECT_EQ(reasonOf([&] { Workbook::open(fixture("tables.docx")); }), OfficeError::Reason::Unreadable);
}

TEST(Workbook, OoxmlPathTurnsLegacyExtensions)
{
    EXPECT_EQ(Workbook::ooxmlPath(QStringLiteral("/x/r.xls")), QStringLiteral("/x/r.xlsx"));
    // The added letter follows the case of the extension: XLS becomes XLSX.
    EXPECT_EQ(Workbook::ooxmlPath(QStringLiteral("/x/R.XLS")), QStringLiteral("/x/R.XLSX"));
    EXPECT_EQ(Workbook::ooxmlPath(QStringLiteral("/x/r.xlt")), QStringLiteral("/x/r.xltx"));
    EXPECT_EQ(Workbook::ooxmlPath(QStringLiteral("/x/r.xlsx")), QStringLiteral("/x/r.xlsx"));
    // Only the extension of the file name counts; a directory called x.xls stays as it is.
    EXPECT_EQ(Workbook::ooxmlPath(QStringLiteral("/x.xls/r")), QStringLiteral("/x.xls/r"));
}

TEST(Workbook, TellsTheNumberFormatOfACellAndKeepsItThroughWrites)
{
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("A1")), QStringLiteral("General"));
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("A3")), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("A9")), QStringLiteral("hh:mm:ss"));
    // A cell that does not exist has the default format, and asking for it is no error.
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("Z99")), QStringLiteral("General")) << "a cell not written";
    book.setCellNumber(1, QStringLiteral("Z99"), 1.5, QStringLiteral("0.000"));
    // Writing a string over a formatted number changes the content only; the format stays with the
    // cell, for formats set here as well as for those of the file.
    book.setCellString(1, QStringLiteral("Z99"), QStringLiteral("x"));
    book.setCellString(1, QStringLiteral("A3"), QStringLiteral("x"));
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("Z99")), QStringLiteral("0.000"));
    EXPECT_EQ(book.numberFormat(1, QStringLiteral("A3")), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(reasonOf([&] { book.numberFormat(2, QStringLiteral("A1")); }), OfficeError::Reason::NoSuchSheet);
    // A new workbook formats its cells as text, unlike the fixture, where an unwritten cell is
    // "General".
    EXPECT_EQ(Workbook::create().numberFormat(1, QStringLiteral("C7")), QStringLiteral("@"));
}

// A number reads as a date or a time only by the date and time codes of its
// format; the plain number's "General" (which LibreOffice writes as a format
// of its own), units in quotes, colours and exponents hold none.
TEST(Workbook, ANumberReadsAsADateOrTimeOnlyByItsFormatsDateAndTimeCodes)
{
    // All cells hold 45000.5, day 45000 (15 March 2023) and half a day, noon. Letters inside
    // quotes, the "d" of [Red] and the E of an exponent must not count as date codes. The text
    // takes a fixed form: "mm:ss" and "[h]:mm" both read as 12:00:00.
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"General", "45000.5"},  {"0.00 \"mm\"", "45000.5"}, {"#,##0.0 \"St\u00fcck\"", "45000.5"},
        {"[Red]0.00", "45000.5"}, {"0.0E+00", "45000.5"},      {"dd.mm.yy", "15.03.23"},
        {"hh:mm", "12:00:00"},    {"[h]:mm", "12:00:00"},      {"mm:ss", "12:00:00"},
    };
    QTemporaryDir dir;
    QString out;
    {
        Workbook book = Workbook::open(fixture("cells.xlsx"));
        int column = 0;
        for (const auto& c : cases)
            book.setCellNumber(1, CellAddress{50, ++column}.toString(), 45000.5, QString::fromUtf8(c.code));
        out = book.saveAs(dir.filePath(QStringLiteral("formats.xlsx")));
    }
    // Read again: every code is a format of the workbook's own (164 on).
    const Workbook book = Workbook::open(out);
    int column = 0;
    for (const auto& c : cases) {
        const QString address = CellAddress{50, ++column}.toString();
        SCOPED_TRACE(c.code);
        // The code has to come back literally, quotes and umlaut included, since the kind of text
        // is chosen from it.
        EXPECT_EQ(book.numberFormat(1, address), QString::fromUtf8(c.code));
        EXPECT_EQ(book.cellText(1, address, QLocale::c()), QString::fromLatin1(c.text));
    }
}

// A number cell holds the shortest text that reads back as its value, in
// the same digits whatever its size.
TEST(Workbook, WritesNumberCellsInTheirShortestDigits)
{
    // Of plain and exponent notation the shorter one is stored: 1200 stays, while 1e+06 beats
    // 1000000. The last two values show that digits not needed to find the same double again
    // become zeros: 12345678901234567890 keeps 17 digits and ends in 000.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.1, "0.1"}, {-0.05, "-0.05"}, {1200, "1200"}, {1e6, "1e+06"}, {1e20, "1e+20"},
                 {12345678901234567890.0, "12345678901234567000"}, {8119132263947012096.0, "8119132263947012000"}};
    QTemporaryDir dir;
    Workbook book = Workbook::open(fixture("cells.xlsx"));
    int column = 0;
    for (const auto& c : cases)
        book.setCellNumber(1, CellAddress{40, ++column}.toString(), c.value);
    const QString out = book.saveAs(dir.filePath(QStringLiteral("numbers.xlsx")));
    const QByteArray sheet = zipEntries(out).value(QStringLiteral("xl/worksheets/sheet1.xml"));
    column = 0;
    for (const auto& c : cases) {
        // The closing quote belongs to the search text, so that A40 cannot match a longer address
        // that starts the same.
        const QByteArray cell = QStringLiteral("r=\"%1\"").arg(CellAddress{40, ++column}.toString()).toUtf8();
        const qsizetype at = sheet.indexOf(cell);
        ASSERT_GE(at, 0) << c.text;
        // The search is cut off at the end of this cell, so a value in a later cell cannot satisfy
        // it. The tag's ">" and "</" on both sides make the whole value count, not a part of it.
        EXPECT_TRUE(sheet.mid(at, sheet.indexOf("</c>", at) - at).contains(QByteArray("v>") + c.text + "</")) << c.text;
    }
}

TEST(Workbook, NewWorkbookHoldsStringCellsWhateverTheyLookLike)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("new.xlsx"));
    {
        Workbook book = Workbook::create();
        EXPECT_EQ(book.worksheetCount(), 1);
        // "12" is written twice, as a string to A1 and as cell text to D1; setCellString never
        // turns text into a number, setCellText does for plain decimals.
        const struct {
            const char* address;
            const char* text;
            bool asString;
        } writes[] = {{"A1", "12", true}, {"B1", "007", true}, {"C1", "-0.5", true}, {"D1", "12", false}, {"E1", "", true}};
        for (const auto& w : writes) {
            if (w.asString)
                book.setCellString(1, QString::fromLatin1(w.address), QString::fromLatin1(w.text));
            else
                book.setCellText(1, QString::fromLatin1(w.address), QString::fromLatin1(w.text));
        }
        book.saveAs(out);
    }
    const Workbook book = Workbook::open(out);
    // Read as text, A1 and D1 look alike, so the raw XML below has to show which of them is a
    // string.
    EXPECT_EQ(book.rowTexts(1, 1, {1, 2, 3, 4, 5}, QLocale::c()),
              (QStringList{QStringLiteral("12"), QStringLiteral("007"), QStringLiteral("-0.5"), QStringLiteral("12"), QString()}));
    const QString sheet = QString::fromUtf8(zipEntries(out).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\">")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C1\" t=\"inlineStr\">")));
    // The number cell names no type and no style, so it relies on the default style checked next.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D1\"><v>12</v></c>")));
    // The default style formats every cell as text, so values typed in later stay texts too.
    EXPECT_TRUE(zipEntries(out).value(QStringLiteral("xl/styles.xml")).contains("<cellXfs count=\"1\"><xf numFmtId=\"49\""));
}
