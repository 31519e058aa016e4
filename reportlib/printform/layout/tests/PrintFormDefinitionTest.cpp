/*
 * Writes small definition files, lets a print sheet read them and compares the values that end up
 * in the sheet's definition, view and pagination parts. The fixture supplies a report object and a
 * helper that writes the lines, binds the report and then sets the file name, which is the step
 * that triggers the reading. Grid geometries are kept outside the single sheet, so tests that read
 * several sheets and compare them reset that list in between. Bad lines and missing files surface
 * as VB-style errors thrown out of the file name setter. The last tests compare a sheet made from
 * an already read file with one read for the first time.
 */
#include "PrintFormTestEnv.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QLocale>

namespace zarp::printform {
namespace {

using testenv::PrintFormTest;

class PrintFormDefinitionTest : public PrintFormTest {
protected:
    // GoogleTest builds a new fixture object per test, so part reports added to this report in one
    // test are not seen by the next.
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();

    /// A sheet bound to the report object that has read the given lines.
    std::unique_ptr<PrintForm> read(const QStringList& lines)
    {
        // The name is fixed, so a second call in the same test overwrites the first file. The
        // report is bound before the file name is set because setting the name reads the file, and
        // a TEIL line looks up its part report in the bound report during that reading.
        writeDefinition(QStringLiteral("probe.frm"), lines);
        auto sheet = std::make_unique<PrintForm>(zarp::platform::Prompter::installed());
        sheet->set_m_zrpAktZarp(zarp);
        sheet->setSFileName(definitionPath(QStringLiteral("probe.frm")));
        return sheet;
    }
};

// These are the values a definition file may leave untouched. The scale factors start at 1, the
// neutral value for a multiplication, page numbers start at 1, and part number 0 goes with a sheet
// that has no part report.
TEST_F(PrintFormDefinitionTest, FreshSheetHasItsDefaults)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    EXPECT_EQ(sheet.pagination().m_nAktPage, 1);
    EXPECT_EQ(sheet.AnzPages(), 1);
    EXPECT_EQ(sheet.TeilNr(), 0);
    EXPECT_EQ(sheet.definition().m_dblUserXFak, 1.0);
    EXPECT_EQ(sheet.view().m_dblGrundYFak, 1.0);
    EXPECT_EQ(sheet.definition().m_dblFontSize, 10.0);
    EXPECT_EQ(sheet.definition().m_dblScreenSize, 8.0);
    EXPECT_EQ(sheet.view().m_sFont, QStringLiteral("Arial"));
    EXPECT_EQ(sheet.definition().m_sKreuz, QStringLiteral("x"));
    EXPECT_TRUE(sheet.pagination().m_bRelPage);
    EXPECT_EQ(sheet.definition().m_nAnzPos, 0);
    EXPECT_EQ(sheet.definition().m_nAnzScrollPos, 0);
}

// The two kinds of line order their fields differently. POS holds symbol, separator, x, width, y,
// mode, row limit, font, size and weight, while SPOS holds symbol, separator, x, width, mode and a
// vertical offset. In "SPOS=ist1,,4000,900,0,55" the 0 is therefore the mode and 55 the offset.
// Fields missing at the end of a line read as 0, empty or false.
TEST_F(PrintFormDefinitionTest, HeadFieldAndGridColumnLinesFillTheirPositions)
{
    auto sheet = read({QStringLiteral("POS=a,,100,200,300"), QStringLiteral("SPOS=ist1,,4000,900,0,55"),
                       QStringLiteral("POS=b+c,#ja,1,2,3,4,2,Courier New,12,BOLD")});
    // A fatal check, because the lines below dereference the position pointers and must not run
    // when fewer positions were read.
    ASSERT_EQ(sheet->definition().m_nAnzPos, 2);
    const FrmPosi& a = *sheet->definition().m_aPos[0];
    EXPECT_EQ(a.sSym, QStringLiteral("a"));
    EXPECT_EQ(a.lngPos, 100);
    EXPECT_EQ(a.lngWidth, 200);
    EXPECT_EQ(a.lngYp, 300);
    EXPECT_EQ(a.nMode, 0);
    EXPECT_TRUE(a.MaxRows.isEmpty());
    EXPECT_TRUE(a.font.isEmpty());
    EXPECT_EQ(a.FontSize, 0);
    EXPECT_FALSE(a.FontBold);
    const FrmPosi& b = *sheet->definition().m_aPos[1];
    EXPECT_EQ(b.sSym, QStringLiteral("b+c"));
    EXPECT_EQ(b.sDel, QStringLiteral("#ja"));
    EXPECT_EQ(b.nMode, 4);
    EXPECT_EQ(b.MaxRows, QStringLiteral("2"));
    EXPECT_EQ(b.font, QStringLiteral("Courier New"));
    EXPECT_EQ(b.FontSize, 12);
    EXPECT_TRUE(b.FontBold);
    ASSERT_EQ(sheet->definition().m_nAnzScrollPos, 1);
    const FrmPosi& column = *sheet->definition().m_aScrollPos[0];
    EXPECT_EQ(column.sSym, QStringLiteral("ist1"));
    EXPECT_EQ(column.lngPos, 4000);
    EXPECT_EQ(column.lngWidth, 900);
    EXPECT_EQ(column.nMode, 0);
    EXPECT_EQ(column.lngYDIFF, 55);
}

TEST_F(PrintFormDefinitionTest, KeysMatchOnlyInUpperCaseAtTheLineStart)
{
    auto sheet = read({QStringLiteral("form=x.bmp"), QStringLiteral(" FORM=x.bmp"), QStringLiteral("; FORM=y.bmp"),
                       QStringLiteral("TITEL=Maße"), QStringLiteral("NAME=probe")});
    // None of the three FORM variants counts: one is in lower case, one is indented and one
    // follows a semicolon. The picture name stays empty, yet the folder is still put in front of
    // it, so a sheet without a picture has the bare folder as its form name and not an empty
    // string.
    EXPECT_EQ(sheet->sFormName(), dataFolder() + QStringLiteral("vorlagen\\"));
    EXPECT_EQ(sheet->definition().m_sErstForm, sheet->sFormName());
    EXPECT_EQ(sheet->Titel(), QStringLiteral("Maße"));
    EXPECT_EQ(sheet->sName(), QStringLiteral("probe"));
}

TEST_F(PrintFormDefinitionTest, NumbersReadTheLeadingNumberInEveryLocale)
{
    // German uses the comma as decimal sign, so a parser that followed the locale would read
    // "10,5" as 10.5. The expected 10 shows that reading stops at the comma and that the point is
    // the decimal sign whatever the locale is.
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        // Text without a leading number and an empty value both give 0 instead of an error. Blanks
        // inside the number are skipped, so " 1 2" reads as 12.
        const char* line;
        double fontSize;
    } cases[] = {{"FONTSIZE=10,5", 10}, {"FONTSIZE=10.5", 10.5}, {"FONTSIZE=abc", 0}, {"FONTSIZE=", 0}, {"FONTSIZE= 1 2", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto sheet = read({QString::fromLatin1(c.line)});
        EXPECT_DOUBLE_EQ(sheet->definition().m_dblFontSize, c.fontSize);
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. A failed EXPECT does not leave the function, which means a mismatch in the loop
    // still reaches this line.
    QLocale::setDefault(QLocale::c());
}

// Picture names are stored with their folder in front, while the numeric lines are stored as
// given. In the PRINTER line the first number is the horizontal factor and the fourth the vertical
// offset, and the presence of the line sets m_bPrinterDef.
TEST_F(PrintFormDefinitionTest, PicturesFontsAndPrinterValues)
{
    auto sheet = read({QStringLiteral("FORM=form.svg"), QStringLiteral("ZUSATZFORM=weiter.svg"), QStringLiteral("PRINTFORM=druck.svg"),
                       QStringLiteral("FONT=Times New Roman"), QStringLiteral("SCREENSIZE=7"), QStringLiteral("DSXOFFSET=300"),
                       QStringLiteral("DSYOFFSET=450.5"), QStringLiteral("PRINTER=1.5,2,30,-40"), QStringLiteral("GRUND=11000,16000"),
                       QStringLiteral("FORMAT=2"), QStringLiteral("KREUZ=1,2")});
    const QString pictures = dataFolder() + QStringLiteral("vorlagen\\");
    EXPECT_EQ(sheet->sFormName(), pictures + QStringLiteral("form.svg"));
    EXPECT_EQ(sheet->definition().m_sZusatzForm, pictures + QStringLiteral("weiter.svg"));
    EXPECT_EQ(sheet->pagination().m_sPrintForm, pictures + QStringLiteral("druck.svg"));
    EXPECT_EQ(sheet->view().m_sFont, QStringLiteral("Times New Roman"));
    EXPECT_EQ(sheet->definition().m_dblScreenSize, 7);
    EXPECT_EQ(sheet->definition().m_dblDsXOffset, 300);
    EXPECT_EQ(sheet->definition().m_dblDsYOffset, 450.5);
    EXPECT_TRUE(sheet->definition().m_bPrinterDef);
    EXPECT_EQ(sheet->view().m_dblPrnXFak, 1.5);
    EXPECT_EQ(sheet->definition().m_dblPrnYAdd, -40);
    EXPECT_EQ(sheet->definition().m_lngGrundBreite, 11000);
    EXPECT_EQ(sheet->definition().m_lngGrundHoehe, 16000);
    EXPECT_EQ(sheet->definition().m_nFormat, 2);
}

// With an empty data path the picture folder is the pcx folder below the path given to the sheet.
// That path has to be set before the file name, since the picture names are completed in the same
// call that reads the file.
TEST_F(PrintFormDefinitionTest, WithoutDataFolderThePicturesComeFromTheOlderSuite)
{
    foundation::lib<foundation::LibraryPaths>().DatenPfad.clear();
    writeDefinition(QStringLiteral("old.frm"), {QStringLiteral("FORM=f.bmp"), QStringLiteral("PRINTFORM=p.emf")});
    PrintForm sheet{zarp::platform::Prompter::installed()};
    sheet.setPelmoraPath(QStringLiteral("C:\\Pelmora"));
    sheet.setSFileName(path(QStringLiteral("daten/old.frm")));
    EXPECT_EQ(sheet.sFormName(), QStringLiteral("C:\\Pelmora\\pcx\\f.bmp"));
    EXPECT_EQ(sheet.pagination().m_sPrintForm, QStringLiteral("C:\\Pelmora\\pcx\\p.emf"));
}

// The GEOM fields are form width, form height, grid left, grid height, grid top, grid width, line
// height, name and two further line heights. A grid 8000 high with lines of 283.5 gives 8000 /
// 283.5 = 28.2, so 28 whole lines, while the stored line height is rounded to 284.
TEST_F(PrintFormDefinitionTest, GeometryLineGivesLinesPerPageFromTheUnroundedHeight)
{
    auto sheet = read({QStringLiteral("GEOM=11906,16838,567,8000,5000,10772,283.5,main,200,150")});
    // One GEOM line leaves two entries: the one it filled and an unnamed one behind it. Code that
    // walks the list must expect this extra entry at the end.
    ASSERT_EQ(geometryCount(), 2);
    const clsFormData& g = geometry(0);
    EXPECT_EQ(g.m_nMaxLines, 28);
    EXPECT_EQ(g.m_lngDeltaY, 284);
    EXPECT_EQ(g.m_lngScrollLeft, 567);
    EXPECT_EQ(g.m_lngScrollHeight, 8000);
    EXPECT_EQ(g.m_lngScrollTop, 5000);
    EXPECT_EQ(g.m_lngScrollwidth, 10772);
    EXPECT_EQ(g.m_strName, QStringLiteral("main"));
    EXPECT_EQ(g.m_lngDeltaYBem, 200);
    EXPECT_EQ(g.m_lngDeltaYNest, 150);
    EXPECT_TRUE(geometry(1).m_strName.isEmpty());
    EXPECT_EQ(sheet->definition().m_lngWidth, 11906);
    EXPECT_EQ(sheet->definition().m_lngFormHeight, 16838);
    // The first geometry is the sheet's own, without the nest line height.
    EXPECT_EQ(sheet->pagination().m_nAnzLines, 28);
    EXPECT_EQ(sheet->pagination().m_lngDeltaY, 284);
    EXPECT_EQ(sheet->pagination().m_lngDeltaYNest, 0);
}

// Entries keep the order of the lines in the file, again with one unnamed entry at the end. The
// form size belongs to the sheet and not to an entry, so the later line's 300 by 400 replaces the
// 100 by 200 of the first.
TEST_F(PrintFormDefinitionTest, TwoGeometryLinesAddTwoEntriesAndTheSecondSetsTheFormSize)
{
    auto sheet = read({QStringLiteral("GEOM=100,200,0,1000,0,0,100,a,0,0"), QStringLiteral("GEOM=300,400,0,1000,0,0,250,b,0,0")});
    ASSERT_EQ(geometryCount(), 3);
    EXPECT_EQ(geometry(0).m_strName, QStringLiteral("a"));
    EXPECT_EQ(geometry(1).m_strName, QStringLiteral("b"));
    EXPECT_EQ(sheet->definition().m_lngWidth, 300);
    EXPECT_EQ(sheet->definition().m_lngFormHeight, 400);
}

// TEIL=1 selects geometry entry 1, counted from 0, which is line b: grid top 20 and 2000 / 100 =
// 20 lines. Line a would give 10 for both. The choice must therefore be made, or made again, once
// both the part number and the geometries are known.
TEST_F(PrintFormDefinitionTest, PartReportLineBeforeOrAfterTheGeometryGivesTheSameSheet)
{
    zarp->AddTeilbericht(1, QStringLiteral("Maße"));
    const QString geomA = QStringLiteral("GEOM=100,200,0,1000,10,0,100,a,0,0");
    const QString geomB = QStringLiteral("GEOM=100,200,0,2000,20,0,100,b,0,0");
    auto before = read({QStringLiteral("TEIL=1"), geomA, geomB});
    // The geometry list is reached through a static function and outlives the sheet that filled
    // it. Without this reset the second reading would not start from the same state as the first,
    // and the two sheets could not be compared.
    PrintForm::ResetFormGeometrien();
    auto after = read({geomA, geomB, QStringLiteral("TEIL=1")});
    for (const PrintForm* sheet : {before.get(), after.get()}) {
        EXPECT_EQ(sheet->TeilNr(), 1);
        EXPECT_EQ(sheet->pagination().m_tbTeilBericht, zarp->teilBericht(1));
        EXPECT_EQ(sheet->pagination().m_lngScrollTop, 20);
        EXPECT_EQ(sheet->pagination().m_nAnzLines, 20);
    }
}

// A part number without a part report is no error here: the sheet keeps the number 3 and a null
// pointer, so users of m_tbTeilBericht must check it. A number far beyond the report, such as the
// 99 among the stopping lines below, does raise an error.
TEST_F(PrintFormDefinitionTest, PartReportThatIsNotThereLeavesTheSheetWithoutOne)
{
    auto sheet = read({QStringLiteral("TEIL=3")});
    EXPECT_EQ(sheet->TeilNr(), 3);
    EXPECT_EQ(sheet->pagination().m_tbTeilBericht, nullptr);
}

// Further lines of either kind are dropped silently and the reading goes on. The two kinds are
// counted apart, so 10000 lines of each leave 256 of each, with indexes 0 to 255.
TEST_F(PrintFormDefinitionTest, OnlyTheFirst256PositionsOfAKindAreKept)
{
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        lines << QStringLiteral("POS=f%1,,%1,10,20").arg(i);
        lines << QStringLiteral("SPOS=c%1,,%1,10,0,0").arg(i);
    }
    auto sheet = read(lines);
    EXPECT_EQ(sheet->definition().m_nAnzPos, 256);
    EXPECT_EQ(sheet->definition().m_nAnzScrollPos, 256);
    EXPECT_EQ(sheet->definition().m_aPos[255]->sSym, QStringLiteral("f255"));
    EXPECT_EQ(sheet->definition().m_aScrollPos[255]->sSym, QStringLiteral("c255"));
    // The slot after the last kept position can be addressed and stays null.
    EXPECT_EQ(sheet->definition().m_aPos[256], nullptr);
}

// A key with nothing behind it still counts as a line of its kind: "POS=" adds a position with an
// empty symbol, and "PRINTER=" marks the printer values as defined although its factor reads as 0.
// Text is not cut, so the title and the symbol keep their 1048576 characters.
TEST_F(PrintFormDefinitionTest, ShortLinesAndOneMegabyteLinesReadAsTheirDefaults)
{
    const QString huge(1 << 20, u'x');
    auto sheet = read({QStringLiteral("POS="), QStringLiteral("SPOS=only"), QStringLiteral("TITEL=") + huge,
                       QStringLiteral("POS=") + huge, QStringLiteral("PRINTER=")});
    EXPECT_EQ(sheet->Titel().size(), huge.size());
    ASSERT_EQ(sheet->definition().m_nAnzPos, 2);
    EXPECT_TRUE(sheet->definition().m_aPos[0]->sSym.isEmpty());
    EXPECT_EQ(sheet->definition().m_aPos[1]->sSym.size(), huge.size());
    EXPECT_EQ(sheet->definition().m_aPos[1]->lngPos, 0);
    EXPECT_EQ(sheet->definition().m_aScrollPos[0]->sSym, QStringLiteral("only"));
    EXPECT_EQ(sheet->definition().m_aScrollPos[0]->lngWidth, 0);
    EXPECT_TRUE(sheet->definition().m_bPrinterDef);
    EXPECT_EQ(sheet->view().m_dblPrnXFak, 0);
}

// One line that stops the reader, with the VB error number it raises: 6 is overflow, 9 is
// subscript out of range and 11 is division by zero. The name becomes part of the test's name, so
// it may hold only characters GoogleTest accepts there.
struct StoppingLine {
    const char* name;
    const char* line;
    int error;
};

class PrintFormDefinitionStops : public PrintFormDefinitionTest, public ::testing::WithParamInterface<StoppingLine> {};

TEST_P(PrintFormDefinitionStops, LineThatCannotBeStoredStopsTheReaderAndKeepsWhatWasRead)
{
    writeDefinition(QStringLiteral("stop.frm"), {QStringLiteral("TITEL=vorher"), QString::fromLatin1(GetParam().line),
                                                 QStringLiteral("NAME=nachher")});
    PrintForm sheet{zarp::platform::Prompter::installed()};
    sheet.set_m_zrpAktZarp(zarp);
    try {
        sheet.setSFileName(definitionPath(QStringLiteral("stop.frm")));
        FAIL() << "the line was read";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), GetParam().error);
        // The key and its line, for the message that names the sheet.
        const QString key = QString::fromLatin1(GetParam().line).section(u'=', 0, 0);
        EXPECT_TRUE(e.description().startsWith(key + QStringLiteral("= (line 2): "))) << e.description().toStdString();
    }
    EXPECT_EQ(sheet.Titel(), QStringLiteral("vorher"));
    EXPECT_TRUE(sheet.sName().isEmpty());
    EXPECT_TRUE(sheet.sFormName().isEmpty());  // the steps after reading did not run
}

// Line height 0, written or missing, makes the lines-per-page division fail with 11. The overflow
// cases pass the limit of their own type: 99999999999 does not fit 32 bits and 40000 does not fit
// 16 bits, while 99999999 is a valid grid height whose 99999999 lines of height 1 do not fit the
// line count.
const StoppingLine kStoppingLines[] = {
    {"GeometryWithoutLineHeight", "GEOM=11906,16838,0,8000,0,0,0,x,0,0", 11},
    {"GeometryWithMissingFields", "GEOM=11906", 11},
    {"LongTooBig", "POS=a,,99999999999,1,1", 6},
    {"IntegerTooBig", "SPOS=a,,1,1,40000,0", 6},
    {"TooManyLinesPerPage", "GEOM=1,1,1,99999999,1,1,1,x,0,0", 6},
    {"PartReportBeyondTheReport", "TEIL=99", 9},
    {"FormatTooBig", "FORMAT=40000", 6},
    {"GeometryNumberTooBig", "GEOM=11906,1e308,850,11565,3402,10205,340,masse,240,240", 6},
};
INSTANTIATE_TEST_SUITE_P(Lines, PrintFormDefinitionStops, ::testing::ValuesIn(kStoppingLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Error 53 is VB's "file not found". It leaves the setter as an exception, and its description
// names the file.
TEST_F(PrintFormDefinitionTest, MissingFileGoesToTheCreator)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    try {
        sheet.setSFileName(definitionPath(QStringLiteral("fehlt.frm")));
        FAIL() << "a missing file was read";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.description().contains(QStringLiteral("fehlt.frm")));
    }
}

// A sheet can be given another file. Positions are then counted from 0 again, so "b" replaces "a"
// instead of following it, and the format falls back to 1 because the second file has no FORMAT
// line.
TEST_F(PrintFormDefinitionTest, ReadingAgainStartsTheCountsAnewAndResetsTheFormat)
{
    auto sheet = read({QStringLiteral("POS=a,,1,1,1"), QStringLiteral("FORMAT=2")});
    writeDefinition(QStringLiteral("second.frm"), {QStringLiteral("POS=b,,1,1,1")});
    sheet->setSFileName(definitionPath(QStringLiteral("second.frm")));
    EXPECT_EQ(sheet->definition().m_nAnzPos, 1);
    EXPECT_EQ(sheet->definition().m_aPos[0]->sSym, QStringLiteral("b"));
    EXPECT_EQ(sheet->definition().m_nFormat, 1);

    // The same file written anew is read anew, not served as first read.
    writeDefinition(QStringLiteral("second.frm"), {QStringLiteral("POS=cc,,1,1,1"), QStringLiteral("POS=d,,1,1,1")});
    sheet->setSFileName(definitionPath(QStringLiteral("second.frm")));
    EXPECT_EQ(sheet->definition().m_nAnzPos, 2);
    EXPECT_EQ(sheet->definition().m_aPos[0]->sSym, QStringLiteral("cc"));
}

namespace {

// Everything a sheet took from its definition and calibration files, as
// text: its positions, sizes, pictures, fonts, printer values, grid geometry
// and part report.
QStringList describe(const PrintForm& s)
{
    const FormDefinition& d = s.definition();
    const FormPagination& p = s.pagination();
    QStringList out;
    // Passing all values to one arg() call fills the thirteen places in a single pass, so a
    // percent sign inside a symbol or separator cannot be taken for a place still to be filled.
    const auto position = [&](const char* kind, int i, const FrmPosi& f) {
        out << QStringLiteral("%1 %2: %3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
                   .arg(QLatin1StringView(kind), QString::number(i), f.sSym, f.sDel, QString::number(f.lngPos),
                        QString::number(f.lngWidth), QString::number(f.lngYp), QString::number(f.nMode),
                        QString::number(f.FontSize), f.font, QString::number(f.FontBold), f.MaxRows,
                        QString::number(f.lngYDIFF));
    };
    for (int i = 0; i < d.m_nAnzPos; ++i)
        position("pos", i, *d.m_aPos.at(size_t(i)));
    for (int i = 0; i < d.m_nAnzScrollPos; ++i)
        position("spos", i, *d.m_aScrollPos.at(size_t(i)));
    // Seventeen significant digits are enough to tell any two different doubles apart, so equal
    // text means equal numbers. Integers and flags pass through the same function and come out as
    // plain numbers.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    out << d.m_sTitel << d.m_sName << n(d.m_lngWidth) << n(d.m_lngFormHeight) << n(d.m_nFormat) << n(d.m_dblFontSize)
        << n(d.m_dblScreenSize) << d.m_sZusatzForm << d.m_sErstForm << n(d.m_dblDsXOffset) << n(d.m_dblDsYOffset)
        << n(d.m_lngGrundBreite) << n(d.m_lngGrundHoehe) << n(d.m_bPrinterKdn) << n(d.m_bPrinterDef) << n(d.m_dblPrnXAdd)
        << n(d.m_dblPrnYAdd) << n(d.m_dblUserXFak) << n(d.m_dblUserYFak) << n(d.m_nUserXAdd) << n(d.m_nUserYAdd);
    out << s.sFormName() << s.view().m_sFont << n(s.view().m_dblPrnXFak) << n(s.view().m_dblPrnYFak) << p.m_sPrintForm;
    // Of the part report only the number enters the text. A comparison of two descriptions says
    // nothing about the object behind it, which has to be checked separately.
    out << n(p.m_nTeilNr) << n(p.m_lngScrollLeft) << n(p.m_lngScrollHeight) << n(p.m_lngScrollTop) << n(p.m_lngScrollwidth)
        << n(p.m_lngDeltaY) << n(p.m_nAnzLines) << n(p.m_lngDeltaYBem) << n(p.m_lngDeltaYNest) << n(s.AnzPages());
    return out;
}

}  // namespace

// Every report opened reads its type's sheets again; the lines of a file
// read before are taken as they were split then. A sheet so made is the
// sheet a first reading makes, and a file written anew is read anew.
TEST_F(PrintFormDefinitionTest, ASheetReadAgainFromAKeptFileEqualsOneReadFirst)
{
    zarp->AddTeilbericht(1, QStringLiteral("Maße"));
    const QStringList lines = {QStringLiteral("NAME=probe"), QStringLiteral("TITEL=Maße"), QStringLiteral("FORM=form.svg"),
                               QStringLiteral("ZUSATZFORM=weiter.svg"), QStringLiteral("PRINTFORM=druck.svg"),
                               QStringLiteral("FONT=Times New Roman"), QStringLiteral("FONTSIZE=9.5"), QStringLiteral("SCREENSIZE=7"),
                               QStringLiteral("DSXOFFSET=300"), QStringLiteral("DSYOFFSET=450.5"), QStringLiteral("PRINTER=1.5,2,30,-40"),
                               QStringLiteral("GRUND=11000,16000"), QStringLiteral("FORMAT=2"), QStringLiteral("TEIL=1"),
                               QStringLiteral("GEOM=11906,16838,567,8000,5000,10772,283.5,main,200,150"),
                               QStringLiteral("POS=a,,100,200,300"), QStringLiteral("POS=b+c,#ja,1,2,3,4,2,Courier New,12,BOLD"),
                               QStringLiteral("POS=d"), QStringLiteral("SPOS=ist1,,4000,900,0,55"), QStringLiteral("SPOS=nr,/,10,300,2")};
    // No calibration file is written under the name copy, yet the sheet of copy.frm must match the
    // one of probe.frm, calibration values included. Both definitions carry the line NAME=probe,
    // so that name and not the file's own leads to the values.
    writeDataFile(QStringLiteral("daten/probe.kdn"), {QStringLiteral("PRINTER=1.25,0.5,7,8"), QStringLiteral("SCALE=1.1;0.9;3;-2")});
    writeDefinition(QStringLiteral("copy.frm"), lines);
    // Unlike read(), this writes no file, so the definition on disk stays as the earlier reading
    // found it. The geometry list is reset each time so that every sheet starts from the same
    // state.
    const auto sheetOf = [&](const QString& name) {
        PrintForm::ResetFormGeometrien();
        auto sheet = std::make_unique<PrintForm>(zarp::platform::Prompter::installed());
        sheet->set_m_zrpAktZarp(zarp);
        sheet->setSFileName(definitionPath(name));
        return sheet;
    };
    auto first = read(lines);
    auto again = sheetOf(QStringLiteral("probe.frm"));
    auto fresh = sheetOf(QStringLiteral("copy.frm"));
    EXPECT_EQ(describe(*again), describe(*fresh));
    EXPECT_EQ(describe(*again), describe(*first));
    EXPECT_EQ(again->partReport(), zarp->teilBericht(1));
    EXPECT_EQ(again->definition().m_nUserXAdd, 3);
    // Taken from the kept file, not read again.
    EXPECT_EQ(again->definition().m_aPos[0], first->definition().m_aPos[0]);
    EXPECT_NE(fresh->definition().m_aPos[0], first->definition().m_aPos[0]);

    QStringList changed = lines;
    // Index 15 is the line "POS=a,,100,200,300" in the list above, so a line inserted before it
    // shifts the number used here. Its width changes from 200 to 2222.
    changed[15] = QStringLiteral("POS=a,,100,2222,300");
    writeDefinition(QStringLiteral("probe.frm"), changed);
    auto rewritten = sheetOf(QStringLiteral("probe.frm"));
    EXPECT_EQ(rewritten->definition().m_aPos[0]->lngWidth, 2222);
    EXPECT_NE(rewritten->definition().m_aPos[0], first->definition().m_aPos[0]);
}

// The arguments run symbol, width, x, y, whereas a POS line has x before the width. Both are plain
// numbers, so swapping them compiles without complaint. The weight is given here as "Bold" and
// still counts, although the definition file test writes it in capitals.
TEST_F(PrintFormDefinitionTest, AddPositionTakesTheWidthBeforeTheX)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    sheet.AddPos(QStringLiteral("sym"), 200, 100, 300, QStringLiteral(";"), 1, QStringLiteral("3"), QStringLiteral("Arial"), 9,
                 QStringLiteral("Bold"));
    sheet.AddScrollPos(QStringLiteral("col"), 900, 4000, QStringLiteral("/"), 2, 55);
    EXPECT_EQ(sheet.definition().m_aPos[0]->lngWidth, 200);
    EXPECT_EQ(sheet.definition().m_aPos[0]->lngPos, 100);
    EXPECT_TRUE(sheet.definition().m_aPos[0]->FontBold);
    EXPECT_EQ(sheet.definition().m_aScrollPos[0]->lngWidth, 900);
    EXPECT_EQ(sheet.definition().m_aScrollPos[0]->lngPos, 4000);
    EXPECT_EQ(sheet.definition().m_aScrollPos[0]->sDel, QStringLiteral("/"));
    // A sheet of the report control reads no definition: positions come
    // only this way, and it has no geometry and no part report.
    EXPECT_EQ(sheet.TeilNr(), 0);
    EXPECT_EQ(sheet.pagination().m_lngDeltaY, 0);
}

}  // namespace
}  // namespace zarp::printform
