/*
 * Checks how a comma-separated definition line turns into an EinPosi and how an EinPosi is written
 * back as a line. One constant table of lines and expected members drives parseMaskLine and is
 * then run through keptMaskLine, which must agree with a fresh parse. Smaller tests take the text
 * members, the lines that end in a VbError, the input mode derived from a kind and the output of
 * layoutLine. The tests share nothing but that table, so they can run in any order.
 */
#include "maskctl/mask/EinPosi.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zarp::mask;

namespace {

// The table fills this by position. The eight bools stand side by side, so swapping two of them
// here still compiles and silently changes what each row expects.
struct LineCase {
    const char* name;
    const char* line;
    // All but einMode are read from the line. einMode is derived from the kind: 75 gives 2, 69
    // gives 1 and 775 gives 5.
    int16_t xp, yp, width, height, anz, hxMode, einMode, seite;
    // Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    int32_t color, foreColor;
    float size;
    bool autoArrange, visible, bold, newLine, mandatory, italic, readOnly, upperCase;
    const char* scrollRange;
    const char* maxRows;
};

// Counted from 0, field 7 of a line is the kind, 9 the colour, 11 the flags, 12 the size and 13
// the fore colour. An xp of -1 turns automatic arranging on and yp is then 0, even where the line
// says 500. Flags are bits, and bit 4 takes bold away: 59 is 1+2+8+16+32 and stays bold, while -1
// has every bit set and does not. Colour 0 becomes white, but fore colour 0 stays 0.
const LineCase kLines[] = {
    {"automatic field on page 2", "Name,sym,-1,500,1000,300,20,73,2", -1, 0, 1000, 300, 20, 73, 0, 2, 0xFFFFFF, 0, 8, true, false, true, false, false, false,
     false, false, "", ""},
    {"grid with range and row limit", ",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5", -1, 0, -1, -1, 15, 1000, 0, 1, 0xFFFFFF, 0, 8, true, true, true, false,
     false, false, false, false, "scroll", "5"},
    {"kind 0 becomes 73", "A,a,100,200,0,0,5,0,0", 100, 200, 0, 0, 5, 73, 0, 1, 0xFFFFFF, 0, 8, false, false, true, false, false, false, false, false, "", ""},
    {"empty kind becomes 73", "A,a,100,200", 100, 200, 0, 0, 0, 73, 0, 1, 0xFFFFFF, 0, 8, false, false, true, false, false, false, false, false, "", ""},
    {"palette colour (12) is light red", "A,a,0,0,0,0,0,75,1,(12),kat,,10,(9)", 0, 0, 0, 0, 0, 75, 2, 1, 0x0000FF, 0xFF0000, 10, false, false, true, false,
     false, false, false, false, "", ""},
    {"colour 255 is red, fore colour 0 stays black", "A,a,0,0,0,0,0,69,1,255,,,1.5,0", 0, 0, 0, 0, 0, 69, 1, 1, 0x0000FF, 0, 8, false, false, true, false,
     false, false, false, false, "", ""},
    {"flag 4 is not bold", "A,a,0,0,0,0,0,77,1,0,,4", 0, 0, 0, 0, 0, 77, 4, 1, 0xFFFFFF, 0, 8, false, false, false, false, false, false, false, false, "",
     ""},
    {"flags 1+2+8+16+32", "A,a,0,0,0,0,0,71,1,0,,59", 0, 0, 0, 0, 0, 71, 0, 1, 0xFFFFFF, 0, 8, false, false, true, true, true, true, true, true, "", ""},
    {"-1 on a grid line: all flags, invisible", "G,g,0,0,0,0,0,1000,1,0,,-1", 0, 0, 0, 0, 0, 1000, 0, 1, 0xFFFFFF, 0, 8, false, false, false, true, true, true,
     true, true, "", ""},
    {"-1 on a field line: all flags", "A,a,0,0,0,0,0,775,1,0,,-1", 0, 0, 0, 0, 0, 775, 5, 1, 0xFFFFFF, 0, 8, false, false, false, true, true, true, true, true,
     "", ""},
    {"numbers by their leading part, halves to even", "A,a,12.5abc,x,3.5,,7", 12, 0, 4, 0, 7, 73, 0, 1, 0xFFFFFF, 0, 8, false, false, true, false, false,
     false, false, false, "", ""},
    {"hexadecimal, octal and blanks inside numbers", "A,a,&H10, 1 2,&O17,(1 2),7", 16, 12, 15, 0, 7, 73, 0, 1, 0xFFFFFF, 0, 8, false, false, true, false,
     false, false, false, false, "", ""},
};

}  // namespace

// Block, Feld, ObjIndex, NotNull, Unique and the texts Bez, sym, katname and BlockBereich are not
// compared here. EXPECT goes on after a mismatch, so one run shows every wrong member of a row.
TEST(EinPosi, ReadsFieldDefinitionLines)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        const MaskLineResult r = parseMaskLine(QString::fromUtf8(c.line));
        const EinPosi& p = r.posi;
        EXPECT_EQ(p.xp, c.xp);
        EXPECT_EQ(p.yp, c.yp);
        EXPECT_EQ(p.Width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.Anz, c.anz);
        EXPECT_EQ(p.HxMode, c.hxMode);
        EXPECT_EQ(p.EinMode, c.einMode);
        EXPECT_EQ(p.Seite, c.seite);
        EXPECT_EQ(p.color, c.color);
        EXPECT_EQ(p.ForeColor, c.foreColor);
        // Exact comparison of floats works because the table's sizes, 8 and 10, have exact binary
        // values.
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.AutoArrange, c.autoArrange);
        EXPECT_EQ(p.Visible, c.visible);
        EXPECT_EQ(p.Bold, c.bold);
        EXPECT_EQ(p.NewLine, c.newLine);
        EXPECT_EQ(p.Pflicht, c.mandatory);
        EXPECT_EQ(p.Italic, c.italic);
        EXPECT_EQ(p.ReadOnly, c.readOnly);
        EXPECT_EQ(p.Gross, c.upperCase);
        EXPECT_EQ(p.ScrollRange, QString::fromUtf8(c.scrollRange));
        EXPECT_EQ(p.MaxRows, QString::fromUtf8(c.maxRows));
        // The flag has to agree with the text; in the table it is set for the grid row with its
        // limit of 5 alone.
        EXPECT_EQ(r.maxRowsGiven, !p.MaxRows.isEmpty());
    }
}

TEST(EinPosi, KeepsTextFieldsAsGiven)
{
    // The 3 is field 16 counted from 0, the last one read; the empty fields before it must keep
    // their commas or it would land in another member.
    const EinPosi p = parseMaskLine(QStringLiteral("Teil-Nr.,t_nr,0,0,0,0,0,43,1,0,teile,,,,,,3")).posi;
    EXPECT_EQ(p.Bez, QStringLiteral("Teil-Nr."));
    EXPECT_EQ(p.sym, QStringLiteral("t_nr"));
    EXPECT_EQ(p.katname, QStringLiteral("teile"));
    EXPECT_EQ(p.BlockBereich, QStringLiteral("3"));
    // Fields past the seventeenth are not read; a missing one is empty.
    const EinPosi more = parseMaskLine(QStringLiteral("B,b,0,0,0,0,0,43,1,0,kat,,,,range,4,block,extra,more")).posi;
    EXPECT_EQ(more.ScrollRange, QStringLiteral("range"));
    EXPECT_EQ(more.MaxRows, QStringLiteral("4"));
    EXPECT_EQ(more.BlockBereich, QStringLiteral("block"));
    EXPECT_TRUE(parseMaskLine(QStringLiteral("C,c,0,0,0,0,0,43")).posi.BlockBereich.isEmpty());
}

// 40000 and 70000 do not fit a signed 16-bit number, as position and as flags. The palette numbers
// 16 and -1 lie just outside 0 to 15. Each must throw and not be clamped.
TEST(EinPosi, RefusesLinesTheMaskDrops)
{
    for (const char* line : {"A,a,40000", "A,a,0,0,0,0,0,73,1,(16)", "A,a,0,0,0,0,0,73,1,(-1)", "A,a,0,0,0,0,0,73,1,0,,70000"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(parseMaskLine(QString::fromUtf8(line)), zarp::vb::VbError);
    }
}

namespace {

// Every member of a definition, as text.
QString described(const EinPosi& p)
{
    // A member added to EinPosi has to be listed here as well, or a kept line could differ from a
    // fresh one in it without a test failing.
    return QStringList{p.BlockBereich, QString::number(p.Block), p.MaxRows, p.ScrollRange, QString::number(p.ForeColor),
                       QString::number(double(p.size)), QString::number(p.color), p.katname, QString::number(p.ObjIndex),
                       QString::number(p.Feld), QString::number(p.AutoArrange), QString::number(p.height), QString::number(p.yp),
                       QString::number(p.xp), QString::number(p.Seite), QString::number(p.ReadOnly), QString::number(p.Visible),
                       QString::number(p.NotNull), QString::number(p.Gross), QString::number(p.NewLine), QString::number(p.Pflicht),
                       QString::number(p.Bold), QString::number(p.Italic), QString::number(p.Unique), QString::number(p.Anz),
                       QString::number(p.Width), QString::number(p.HxMode), QString::number(p.EinMode), p.Bez, p.sym}
        .join(u'|');
}

}  // namespace

// Every report of a type builds its mask again from the same lines: a line
// met before gives what reading it gives, and a refused line stays refused.
TEST(EinPosi, ALineKeptForTheProcessReadsAsReadingItGives)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        const QString line = QString::fromUtf8(c.line);
        const MaskLineResult read = parseMaskLine(line);
        // Two rounds, so that the second asks for a line that has been asked for before.
        for (int i = 0; i < 2; ++i) {
            const MaskLineResult& kept = keptMaskLine(line);
            EXPECT_EQ(described(kept.posi), described(read.posi));
            EXPECT_EQ(kept.maxRowsGiven, read.maxRowsGiven);
        }
    }
    // A refused line must not leave a half-read definition behind that the second call would hand
    // out.
    for (const char* line : {"A,a,40000", "A,a,0,0,0,0,0,73,1,(16)"}) {
        SCOPED_TRACE(line);
        for (int i = 0; i < 2; ++i)
            EXPECT_THROW(keptMaskLine(QString::fromUtf8(line)), zarp::vb::VbError);
    }
}

TEST(EinPosi, DerivesInputModesAndInputKinds)
{
    // The input flag cannot be told from the mode: 68 and 127 have mode 0 and take input, 128 has
    // mode 0 and does not.
    const struct {
        int16_t kind, mode;
        bool input;
    } cases[] = {{43, 2, true},  {75, 2, true},   {91, 2, true},    {107, 2, true},  {125, 2, true},   {126, 2, true},   {69, 1, true},
                 {70, 1, true},  {77, 4, true},   {775, 5, true},   {68, 0, true},   {127, 0, true},   {128, 0, false},  {1000, 0, false},
                 {1300, 0, false}, {1310, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetEinMode(c.kind), c.mode);
        EXPECT_EQ(IstEingabeFeld(c.kind), c.input);
    }
    // The path is changed in place, so it has to be a variable; the backslash already in it stays.
    QString path = QStringLiteral("a/b\\c/d");
    SlashToBackslash(path);
    EXPECT_EQ(path, QStringLiteral("a\\b\\c\\d"));
}

TEST(EinPosi, WritesLayoutLinesWithBoldAsFlag4)
{
    // Flags 3 leave bit 4 clear, so the field is bold, and writing gives 3 + 4 = 7. The empty
    // colour comes out as white, 16777215, and palette colour 4 as 128.
    EXPECT_EQ(layoutLine(parseMaskLine(QStringLiteral("Name,sym,-1,500,1000,300,20,73,2,,kat,3,9.5,(4)")).posi),
              QStringLiteral("Name,sym,-1,0,1000,300,20,73,2,16777215,kat,7,9.5,128"));
    // Here bit 4 is set on reading, so the field is not bold and 0 is written. The missing size
    // comes out as 8.
    EXPECT_EQ(layoutLine(parseMaskLine(QStringLiteral("A,a,10,20,30,40,5,71,1,255,,4")).posi), QStringLiteral("A,a,10,20,30,40,5,71,1,255,,0,8,0"));
}
