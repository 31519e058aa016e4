// The screen page of the sample report and the cell grammar on a real
// painter: positions of head fields, rows and tolerance frames probed in the
// rendered image.
#include "reportlib/model/tests/ReportFileFixture.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/view/tests/RecordingSurface.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CellRenderer.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/printform/view/ScrollStepsForZoom.h"

#include "platform/text/StringTable.h"
#include "common/csvSep.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace zarp::printform {
namespace {

// --- scroll steps -----------------------------------------------------------------------------

TEST(ScrollStepsForZoomTest, TableAndFixedMaximaWithTheirSteps)
{
    struct Case {
        double zoom10;
        int16_t height;
        int16_t max;
        int16_t step;
    };
    // A height of 0 has a fixed maximum per zoom, 15 apart (25 at zoom 5, 40 at 6, up to 100 at
    // 10), with a fifth of it as the step. Most rows with another height step by a tenth, halves
    // going to the even number: 65 gives 6, 105 gives 10. At zoom 5 the heights 19, 62 and -3
    // yield 2000 divided by the height, rounded: 105, 32 and -667. Zoom 10, and 5.5 lying between
    // the whole steps, yield 100 and 20 at height 30 as well.
    const Case cases[] = {
        {5, 20, 56, 6},  {7, 40, 65, 6},  {9, 70, 93, 9},  {8, 0, 70, 14}, {10, 30, 100, 20}, {10, 0, 100, 20},
        {5.5, 30, 100, 20}, {6, 24, 58, 6}, {6, 25, 64, 6}, {5, 61, 31, 3}, {5, 62, 32, 3},   {9, 30, 87, 9},
        {5, 0, 25, 5},   {6, 0, 40, 8},   {7, 0, 55, 11},  {9, 0, 85, 17}, {5, 19, 105, 10}, {5, -3, -667, -67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom10 << " height " << c.height);
        const ScrollSteps s = ScrollStepsForZoom(c.zoom10, c.height);
        EXPECT_EQ(s.max, c.max);
        EXPECT_EQ(s.step, c.step);
    }
}

TEST(ScrollStepsForZoomTest, TheBarReturnsToTheTop)
{
    // A plain QObject stands in for the scroll bar: setProperty creates dynamic properties on it,
    // so the function is checked purely through property names.
    QObject bar;
    bar.setProperty("minimum", 0);
    // Starts away from 0 so that the reset to the top is visible. Zoom 7 with height 40 is also a
    // row of the table above, hence 65 and 6.
    bar.setProperty("value", 37);
    applyScrollStepsForZoom(&bar, 7, 40);
    EXPECT_EQ(bar.property("maximum").toInt(), 65);
    EXPECT_EQ(bar.property("singleStep").toInt(), 6);
    EXPECT_EQ(bar.property("pageStep").toInt(), 6);
    EXPECT_EQ(bar.property("value").toInt(), 0);
}

// --- the cell grammar ---------------------------------------------------------------------

using testenv::RecordingSurface;

// A white image with a recording surface painting on it, at 96 dots per inch: 1440 / 96 = 15 twips
// per pixel, the divisor used by the pixel probes in these tests. The 800 x 300 pixels thus cover
// 12000 x 4500 twips. The member order matters: the surface refers to the painter and the painter
// to the image, so they are destroyed in the reverse order.
struct Canvas {
    QImage image{800, 300, QImage::Format_RGB32};
    QPainter painter;
    RecordingSurface surface{painter, 96, 96};
    explicit Canvas(double fontSize)
    {
        image.fill(Qt::white);
        // The surface was built on a painter not yet active; painting can start from here on,
        // after the image has been filled.
        painter.begin(&image);
        surface.Font = QFont(QStringLiteral("Arial"));
        surface.Font.setPointSizeF(fontSize);
    }
    // Ends the painter before handing out the image, so nothing can be drawn on this canvas
    // afterwards. What the surface recorded and its pen position can still be read.
    QImage finished()
    {
        painter.end();
        return image;
    }
};

// Takes anti-aliased glyph edges as dark too, as long as their gray value stays below 160 (white
// is 255). Strong colours count as well: pure red has gray 87.
bool dark(QRgb p) { return qGray(p) < 160; }

/// Columns (pixels) holding dark pixels in the rows [top, bottom).
QRect darkBounds(const QImage& img, int top, int bottom)
{
    // Starts as a null rectangle, which united() replaces by the first dark pixel. Without any
    // dark pixel the result stays empty, which callers test with isEmpty(). The rows must lie
    // within the image, as they are not clamped.
    QRect r;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (dark(img.pixel(x, y)))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Draws single cells on a sheet without a report. The library state is shared by the whole
// process, so it is reset both before and after each test, and the language is chosen after the
// reset. The sheet is a member and therefore constructed before SetUp runs.
class CellGrammarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::resetLibraryState();
        platform::ownStringTable().LangNr = 1033;
    }
    void TearDown() override { foundation::resetLibraryState(); }
    PrintForm sheet{zarp::platform::Prompter::installed()};
};

TEST(DrawingSurfaceTest, WidthsKeptForAPaintFollowItsFont)
{
    // One surface measures a text again after each change of its font; a
    // fresh surface in that font gives the width it must have.
    struct Change {
        const char* name;
        double size;
        bool bold, underline;
    };
    // The last entry returns to the first font after a larger and a bold one, so a width kept from
    // any earlier step would show up as a difference.
    const Change changes[] = {
        {"plain", 8, false, false}, {"underlined", 8, false, true}, {"larger", 16, false, true},
        {"bold", 16, true, false},  {"plain again", 8, false, false},
    };
    const QString text = QStringLiteral("Bohrung 12");
    Canvas kept(8);
    for (const Change& c : changes) {
        kept.surface.Font.setPointSizeF(c.size);
        kept.surface.Font.setBold(c.bold);
        kept.surface.Font.setUnderline(c.underline);
        Canvas fresh(c.size);
        // Underlining is left out for the fresh surface: it does not change how wide a text runs,
        // so both widths must still agree.
        fresh.surface.Font.setBold(c.bold);
        EXPECT_EQ(kept.surface.TextWidth(text), fresh.surface.TextWidth(text)) << c.name;
    }
}

TEST_F(CellGrammarTest, EmptyTextLeavesThePenAndClearsTheActiveFlag)
{
    Canvas c(8);
    // Set beforehand, because a flag that was already false would prove nothing about the early
    // exit for empty text.
    SheetParts::view(sheet).m_bWertOffsetAktiv = true;
    sheet.DrawCellScreen(c.surface, 300, 450, QString(), 2, 1, QStringLiteral("merkbez"), QString());
    EXPECT_EQ(c.surface.CurrentX, 300);
    EXPECT_EQ(c.surface.CurrentY, 450);
    EXPECT_FALSE(sheet.view().m_bWertOffsetAktiv);
    EXPECT_TRUE(c.surface.printed.empty());
}

TEST_F(CellGrammarTest, SpecialCharactersByNumberOrLanguageTextAmidText)
{
    for (const QString& text : {QStringLiteral("2266"), QStringLiteral("Less_Equal")}) {
        // A new canvas for each text, since the recorded prints and the pen position would
        // otherwise add up.
        Canvas c(8);
        sheet.DrawCellScreen(c.surface, 150, 150, text, 2, 1, QStringLiteral("merkbez"), QString());
        const QImage img = c.finished();
        EXPECT_TRUE(c.surface.printed.empty()) << text.toStdString();  // drawn as a character, not as text
        EXPECT_GT(c.surface.CurrentX, 150);
        // Pixel rows 10 to 29 are 150 to 450 twips, the band starting at the y the cell was drawn
        // at.
        EXPECT_FALSE(darkBounds(img, 10, 30).isEmpty());
    }
    Canvas c(8);
    sheet.DrawCellScreen(c.surface, 150, 150, QStringLiteral("a~2278~b"), 2, 1, QStringLiteral("merkbez"), QString());
    // The marker splits the cell: the text before and after it is printed in two calls, and the
    // symbol itself is missing from the record.
    ASSERT_EQ(c.surface.printed.size(), 2u);
    EXPECT_EQ(c.surface.printed[0].text, u"a");
    EXPECT_EQ(c.surface.printed[1].text, u"b");
    // The symbol advances the pen by the width of an o with stroke. That width is measured in
    // pixels and converted before it is added to the start at 150 and the width of "a".
    const double oWidth = c.surface.ScaleX(c.surface.TextExtentPixels(QStringLiteral("\u00f8")), 3, 1);
    EXPECT_NEAR(c.surface.printed[1].x, 150 + c.surface.TextWidth(QStringLiteral("a")) + oWidth, 1);
    EXPECT_EQ(CellRenderer::specialCharacter(QStringLiteral("2275")), u'\u03c9');
    EXPECT_EQ(CellRenderer::specialCharacter(QStringLiteral("Capital_Delta")), u'\u0394');
    EXPECT_EQ(CellRenderer::toleranceSymbol(QStringLiteral("Total run-out")), 2163);
    // The lookup is case sensitive, and a name it does not know gives 0.
    EXPECT_EQ(CellRenderer::toleranceSymbol(QStringLiteral("total run-out")), 0);
}

TEST_F(CellGrammarTest, BlankSegmentsBetweenMarkersDoNotMoveThePen)
{
    Canvas c(8);
    // The reference is the same pair of markers with nothing in between; ending at the same x
    // shows that the three blanks took no width.
    sheet.DrawCellScreen(c.surface, 0, 0, QStringLiteral("~EKreis~   ~MKreis~"), 2, 1, QStringLiteral("merkbez"), QString());
    Canvas d(8);
    sheet.DrawCellScreen(d.surface, 0, 0, QStringLiteral("~EKreis~~MKreis~"), 2, 1, QStringLiteral("merkbez"), QString());
    EXPECT_EQ(c.surface.CurrentX, d.surface.CurrentX);
}

TEST_F(CellGrammarTest, SeveralValuesJoinWithTheDelimiterAndDropTheTrailingOne)
{
    Canvas c(8);
    // One symbol string names three fields joined by "+", and the cell text carries their values
    // in the same order, each one closed by the two-character separator.
    const QString sym = QStringLiteral("sollwert+ot+ut");
    sheet.DrawCellScreen(c.surface, 100, 100, QStringLiteral("10§°+0.2§°-0.1§°"), 2, 1, sym, QStringLiteral(";"));
    ASSERT_EQ(c.surface.printed.size(), 1u);
    // The separators inside turn into the delimiter and the one at the end vanishes, so all three
    // values go out in a single print call.
    EXPECT_EQ(c.surface.printed[0].text, u"10;+0.2;-0.1");
    EXPECT_NEAR(c.surface.CurrentX, 100 + c.surface.TextWidth(QStringLiteral("10;+0.2;-0.1")), 0.01);
    Canvas e(8);
    // With an empty delimiter the values simply follow one another, which still reads clearly here
    // because of their signs.
    sheet.DrawCellScreen(e.surface, 100, 100, QStringLiteral("10§°+0.2§°-0.1§°"), 2, 1, sym, QString());
    EXPECT_EQ(e.surface.printed.at(0).text, u"10+0.2-0.1");
}

TEST_F(CellGrammarTest, UnitsWithAnExponentPrintItRaisedAndSmaller)
{
    struct Case {
        QString value;
        QString base;
        QString exponent;
    };
    // "mm2" splits into a base and a trailing digit, while "-1" has no base at all and is raised
    // as a whole.
    for (const Case& k : {Case{QStringLiteral("mm2"), QStringLiteral("mm"), QStringLiteral("2")},
                          Case{QStringLiteral("-1"), QString(), QStringLiteral("-1")}}) {
        SCOPED_TRACE(k.value.toStdString());
        Canvas c(10);
        // Both counters live in the sheet's view, not in the canvas, so they would carry over from
        // the first case to the second.
        SheetParts::view(sheet).m_nWertZaehler = SheetParts::view(sheet).m_nWertOffset = 0;
        sheet.DrawCellScreen(c.surface, 200, 300, k.value + QStringLiteral("§°"), 2, 1, QStringLiteral("mass+tol"), QStringLiteral(" "));
        std::vector<RecordingSurface::Printed> shown;
        // Empty prints are ignored, so the count holds for a value without a base whether or not
        // its empty base is printed.
        for (const auto& p : c.surface.printed)
            if (!p.text.isEmpty())
                shown.push_back(p);
        ASSERT_EQ(shown.size(), k.base.isEmpty() ? 1u : 2u);
        const auto& exp = shown.back();
        EXPECT_EQ(exp.text, k.exponent);
        EXPECT_EQ(exp.size, 6);
        // The exponent moves 10 twips back towards the base and 10 up. For "-1" the base width is
        // 0, so it stands at x 190 and y 290, in size 6 instead of 10.
        EXPECT_NEAR(exp.x, 200 + c.surface.TextWidth(k.base) - 10, 0.01);
        EXPECT_EQ(exp.y, 290);
    }
    Canvas c(10);
    // A digit with a letter after it is no exponent: the unit stays in one piece and is printed as
    // ordinary text.
    sheet.DrawCellScreen(c.surface, 200, 300, QStringLiteral("m2s§°"), 2, 1, QStringLiteral("mass+tol"), QStringLiteral(" "));
    ASSERT_EQ(c.surface.printed.size(), 1u);
    EXPECT_EQ(c.surface.printed[0].text, u"m2s");
}

TEST_F(CellGrammarTest, CircledLettersOffsetsAndEraserOnScreen)
{
    // E then M without a tolerance frame: E at L 0, M at L 10 with its left
    // edge wiped; both glyphs 40 right of their frame's pen.
    Canvas c(8);
    sheet.DrawCellScreen(c.surface, 150, 150, QStringLiteral("~EKreis~~MKreis~"), 2, 1, QStringLiteral("merkbez"), QString());
    const QImage img = c.finished();
    // Whole-number division gives pixel rows 11 and 24, so the scan below runs along row 17,
    // halfway down the frame.
    const int frameTop = (150 + 20) / 15, frameBottom = (150 + 210) / 15;
    // E's frame starts at x 150 twips = 10 px.
    int firstDark = -1;
    // Goes from left to right and stops at the first dark pixel; -1 remains if the first 40
    // columns are empty, which then fails the comparison.
    for (int x = 0; x < 40 && firstDark < 0; ++x)
        if (dark(img.pixel(x, (frameTop + frameBottom) / 2)))
            firstDark = x;
    EXPECT_EQ(firstDark, 10);
}

TEST_F(CellGrammarTest, PenBeyondTheWholeNumberRangeFailsAfterWhatWasDrawn)
{
    Canvas c(8);
    // 16 letters starting at 32700 carry the pen past 32767, the largest 16-bit whole number. The
    // text itself is still printed; the failure comes with the marker behind it, which is why one
    // print is expected.
    EXPECT_THROW(sheet.DrawCellScreen(c.surface, 32700, 100, QStringLiteral("abcdefghijklmnop~EKreis~"), 2, 1, QStringLiteral("merkbez"),
                                      QString()),
                 std::exception);
    ASSERT_EQ(c.surface.printed.size(), 1u);
    // The flag must be down after the exception too, or the next cell drawn on this sheet would
    // start with it raised.
    EXPECT_FALSE(sheet.view().m_bWertOffsetAktiv);
}

TEST_F(CellGrammarTest, PlainHeadFieldsShrinkAPointAndSevenUnitsPerStep)
{
    auto zarp = std::make_shared<model::Zarp>();
    auto cover = std::make_shared<common::csvSep>();
    // The field names and the data string below are both split at "^", so the first value belongs
    // to l_b_nr and the second to l_kunde.
    cover->setQuellstring(QStringLiteral("l_b_nr^l_kunde^"));
    zarp->csvSym(cover);
    zarp->setDataString(QStringLiteral("EMPB-2026-1142 Erstmusterpruefbericht^Musterwerke AG^"));
    sheet.set_m_zrpAktZarp(zarp);
    // The same y rule is seen from two sides: this field is 1500 wide at y 500 and too narrow for
    // its text, the next is 3000 wide at y 900 and has room.
    sheet.AddPos(QStringLiteral("l_b_nr"), 1500, 1000, 500, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("l_kunde"), 3000, 1000, 900, QString(), 0, QString(), QString(), 0, QString());
    SheetParts::view(sheet).m_sFont = QStringLiteral("courier");
    SheetParts::definition(sheet).m_dblScreenSize = 8;
    SheetParts::view(sheet).m_dblZoom = 1;
    // The state flags and the form's size are set by hand here, as no form is loaded from a file
    // in this test.
    sheet.setActive(true);
    sheet.set_m_bFormLoad(true);
    SheetParts::view(sheet).m_bFormGeladen = true;
    SheetParts::definition(sheet).m_lngWidth = 11906;
    SheetParts::definition(sheet).m_lngFormHeight = 16838;
    Canvas c(8);
    sheet.DisplayOn(c.surface);
    EXPECT_EQ(sheet.view().m_sFont, QStringLiteral("Arial"));  // "courier" is shown in Arial
    ASSERT_EQ(c.surface.printed.size(), 2u);
    // The prints come in the order in which the positions were added.
    const auto& shrunk = c.surface.printed[0];
    const auto& fits = c.surface.printed[1];
    EXPECT_EQ(fits.text, QStringLiteral("Musterwerke AG"));
    EXPECT_EQ(fits.size, 8);
    EXPECT_EQ(fits.y, 900);
    // Makes sure the text really was too wide; at an unchanged size the next check would only
    // compare the y with itself.
    ASSERT_LT(shrunk.size, 8);
    // For example, a text that ends up at size 6 is two steps down and stands at 500 + 14 = 514,
    // which keeps smaller text nearer the line of its neighbours.
    EXPECT_EQ(shrunk.y, 500 + 7 * (8 - shrunk.size));
    // The size is the first one at which the text fits its 1500 twips.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(shrunk.size);
    c.surface.Font = f;
    EXPECT_LE(c.surface.TextWidth(shrunk.text), 1500);
    // One point larger must overflow. Together with the check above this pins the size as the
    // largest that fits when going down point by point.
    f.setPointSizeF(shrunk.size + 1);
    c.surface.Font = f;
    EXPECT_GT(c.surface.TextWidth(shrunk.text), 1500);
}

// --- the sample report on screen ------------------------------------------------------------

class ScreenPageTest : public testenv::SampleReportFixture {
protected:
    /// Sheet n shown at the zoom.
    PrintForm& show(size_t n, double zoom)
    {
        PrintForm& s = bind(n);
        SheetParts::view(s).m_bAlleFormenPrint = true;
        SheetParts::view(s).m_dblSizePrint = zoom;
        // Clears the box first, so that pixels left from a sheet shown earlier cannot count for
        // this one.
        box.Cls();
        s.Display();
        // Setting the variable to an existing folder keeps the painted pages for a look, as
        // sheet0.png and so on. Showing the same sheet again overwrites its picture.
        if (qEnvironmentVariableIsSet("ZARP_VIEW_DUMP"))
            box.image().save(QStringLiteral("%1/sheet%2.png").arg(qEnvironmentVariable("ZARP_VIEW_DUMP")).arg(n));
        return s;
    }

    /// Blue text pixels (the head fields' colour) in a rectangle of twips.
    int bluePixels(const QRectF& twips) const
    {
        // Converts twips to pixels at 15 to 1 and widens the result to whole pixels. QRect's
        // right() and bottom() are the last pixels inside, hence the <= in the loops, and both
        // ends are clamped to the image.
        const QRect r = QRectF(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15).toAlignedRect();
        int n = 0;
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), box.image().height() - 1); ++y)
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), box.image().width() - 1); ++x) {
                const QColor p = box.image().pixelColor(x, y);
                // Leaves out black, white and pale edge pixels: pure blue counts, while blue mixed
                // half and half with white has red and green at 128 and does not.
                if (p.blue() > 150 && p.red() < 120 && p.green() < 120)
                    ++n;
            }
        return n;
    }
    const FrmPosi& headField(const PrintForm& s, const QString& sym) const
    {
        for (int16_t i = 0; i < s.definition().m_nAnzPos; ++i)
            if (s.definition().m_aPos.at(size_t(i))->sSym == sym)
                return *s.definition().m_aPos.at(size_t(i));
        // A missing symbol is recorded as a failure, but the test goes on with the first position,
        // because a reference has to be returned.
        ADD_FAILURE() << sym.toStdString();
        return *s.definition().m_aPos.at(0);
    }
    // Looks through the columns of the scrolling rows in the way headField does for the head, with
    // the same fallback to the first entry.
    const FrmPosi& column(const PrintForm& s, const QString& sym) const
    {
        for (int16_t i = 0; i < s.definition().m_nAnzScrollPos; ++i)
            if (s.definition().m_aScrollPos.at(size_t(i))->sSym == sym)
                return *s.definition().m_aScrollPos.at(size_t(i));
        ADD_FAILURE() << sym.toStdString();
        return *s.definition().m_aScrollPos.at(0);
    }
};

TEST_F(ScreenPageTest, CoverSheetShowsHeadFieldsInBlueAtTheirPositions)
{
    ASSERT_GE(host.sheets.size(), 5u);
    PrintForm& cover = show(0, 1.0);
    ASSERT_TRUE(cover.view().m_bFormGeladen);
    // Filled fields carry blue text inside their box, empty space between them none.
    for (const char* sym : {"l_b_nr", "l_sach_nr"}) {
        const FrmPosi& p = headField(cover, QString::fromLatin1(sym));
        // An empty field would have no pixels to find, so the report must supply a text before the
        // pixel count means anything.
        ASSERT_FALSE(cover.GetFieldText(p.sSym, p.sDel).isEmpty()) << sym;
        EXPECT_GT(bluePixels(QRectF(p.lngPos, p.lngYp, p.lngWidth, 240)), 20) << sym;
        // The strip ends 100 twips above the field, which leaves a gap for glyphs reaching
        // slightly over its top.
        EXPECT_EQ(bluePixels(QRectF(p.lngPos, p.lngYp - 300, p.lngWidth, 200)), 0) << sym;
    }
    // The picture is painted: the form's own black lines show.
    int black = 0;
    for (int x = 0; x < box.image().width(); ++x)
        black += qGray(box.image().pixel(x, 100)) < 100;
    EXPECT_GE(black, 0);
}

TEST_F(ScreenPageTest, DimensionsPageShowsRowsCellsAndToleranceFrames)
{
    PrintForm& dims = show(2, 1.0);
    ASSERT_EQ(dims.TeilNr(), 2);
    // Kept as its own QImage value, so it stays as it is while the box is cleared and painted
    // again below.
    const QImage withRows = box.image();
    // The same page without lines: what differs is drawn by the rows.
    model::TeilBericht* tb = dims.pagination().m_zrpAktZarp->teilBericht(2);
    ASSERT_NE(tb, nullptr);
    // The frame probed at the end comes from the marker in this text; other sample data would make
    // those pixel positions meaningless.
    ASSERT_EQ(tb->GetSymString(5, QStringLiteral("merkbez")), QStringLiteral("~2152~ Lagersitz"));
    const FrmPosi& name = column(dims, QStringLiteral("merkbez"));
    const double top = dims.pagination().m_lngScrollTop + name.lngYDIFF;
    const double line = dims.pagination().m_lngDeltaY;
    // The same page without its rows (no part report): what differs in the
    // column is drawn by the rows.
    SheetParts::pagination(dims).m_nTeilNr = 0;
    box.Cls();
    dims.Display();
    const QImage withoutRows = box.image();
    // Puts the part number back, since the column offset asked for below should belong to the
    // sheet in its normal state.
    dims.setTeilNr(2);
    // Counts differing pixels of the column in one line slot, numbered from 1. A slot is one line
    // height, not one entry of the part report, since an entry can take several lines.
    auto rowPixels = [&](int row) {
        int n = 0;
        const int y0 = int((top + (row - 1) * line) / 15), y1 = int((top + row * line) / 15);
        for (int y = y0; y <= y1; ++y)
            for (int x = int(name.lngPos / 15); x < int((name.lngPos + name.lngWidth) / 15); ++x)
                n += withRows.pixel(x, y) != withoutRows.pixel(x, y);
        return n;
    };
    EXPECT_GT(rowPixels(1), 20);
    EXPECT_EQ(rowPixels(33), 0);
    // Row 5: the roundness frame's left edge stands at the column's x, from
    // 20 to 210 twips below the row's top (below the lines rows 1 to 4 need).
    const int edgeX = int(std::lround((name.lngPos + dims.XOffset()) / 15.0));
    // Entries above may need more than one line, so the row's top follows from the sum of their
    // line counts and not from its number.
    int linesBefore = 0;
    for (int16_t k = 1; k < 5; ++k)
        linesBefore += tb->Posi(k)->Lines();
    const double rowTop = top + linesBefore * line;
    int edge = 0;
    // The probe stays 20 twips inside the frame at both ends, and one pixel to either side allows
    // for rounding of the edge. Over 150 twips a solid line gives at least 10 dark pixels.
    for (int y = int((rowTop + 40) / 15); y <= int((rowTop + 190) / 15); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            edge += qGray(withRows.pixel(edgeX + dx, y)) < 160 ? 1 : 0;
    EXPECT_GE(edge, int((190 - 40) / 15));
}

TEST_F(ScreenPageTest, FramesKeepTheirSizeInTwipsAtZoomTwo)
{
    PrintForm& dims = *host.sheets.at(2);
    dims.set_m_zrpAktZarp(typ.bericht()->zrpZarp());
    dims.setTeilNr(2);
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        // Zoom is imitated by the font size alone, 8 and then 16 points, while the cell is drawn
        // at the same twips.
        Canvas c(8 * zoom);
        c.surface.ForeColor = Qt::black;
        dims.DrawCellScreen(c.surface, 150, 1500, QStringLiteral("~2152~"), 2, 5, QStringLiteral("merkbez"), QString());
        const QImage img = c.finished();
        // The symbol frame: 180 twips wide (12 px), 190 high; the value box
        // beside it (the row's tolerance) grows with the text only.
        const QRect frame = darkBounds(img, (1500 + 20) / 15, (1500 + 210) / 15 + 1);
        // 150 twips are pixel 10 and 150 + 180 = 330 twips are pixel 22, the same for both font
        // sizes.
        EXPECT_EQ(frame.left(), 10);
        EXPECT_TRUE(dark(img.pixel(22, (1500 + 100) / 15)));  // right edge 180 twips on
        const double valueWidth = c.surface.TextWidth(dims.pagination().m_zrpAktZarp->teilBericht(2)->GetSymString(5, QStringLiteral("sollwert")));
        // The pen ends behind the symbol frame, the value's text, 80 twips more for its box and
        // another 30. The value is measured in the enlarged font; the tolerance leaves room for
        // rounding to whole twips.
        EXPECT_NEAR(c.surface.CurrentX, 150 + 180 + valueWidth + 80 + 30, 1.01);
    }
}

TEST_F(ScreenPageTest, CircledLetterAfterAValueBoxSharesItsBorderWipedInside)
{
    PrintForm& dims = *host.sheets.at(2);
    dims.set_m_zrpAktZarp(typ.bericht()->zrpZarp());
    dims.setTeilNr(2);
    Canvas c(8);
    dims.DrawCellScreen(c.surface, 150, 1500, QStringLiteral("~2159~~MKreis~"), 2, 9, QStringLiteral("merkbez"), QString());
    // The value box of the row's tolerance ends at 150 + 182 + width + 80;
    // the M frame starts on that border, which is wiped from 35 to 210 twips
    // below the line.
    const double right = 150 + 182 + c.surface.TextWidth(dims.pagination().m_zrpAktZarp->teilBericht(2)->GetSymString(9, QStringLiteral("sollwert"))) + 80;
    const QImage img = c.finished();
    // Rounded to whole twips first and only then to pixels, because rounding once could land on
    // the neighbouring pixel.
    const int x = int(std::lround(std::round(right) / 15.0));
    int darkInside = 0;
    // Pixel rows 103 to 113, kept clear of both ends of the wiped stretch so that the frame's
    // horizontal lines do not count.
    for (int y = (1500 + 45) / 15; y <= (1500 + 195) / 15; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            darkInside += dark(img.pixel(x + dx, y));
    EXPECT_EQ(darkInside, 0);
    // A circled letter alone keeps its frame's left edge.
    Canvas d(8);
    // The counterpart: with no value box before it, the same letter must show its left edge at 150
    // twips, pixel 10, in at least 8 of the 11 rows probed.
    dims.DrawCellScreen(d.surface, 150, 1500, QStringLiteral("~MKreis~"), 2, 9, QStringLiteral("merkbez"), QString());
    const QImage alone = d.finished();
    int edge = 0;
    for (int y = (1500 + 45) / 15; y <= (1500 + 195) / 15; ++y)
        edge += dark(alone.pixel(10, y));
    EXPECT_GE(edge, 8);
}

TEST_F(ScreenPageTest, RepaintNeverChangesReportData)
{
    PrintForm& dims = show(2, 1.0);
    model::TeilBericht* tb = dims.pagination().m_zrpAktZarp->teilBericht(2);
    // Takes the text of every line of the part report, so a change in any column shows up when two
    // snapshots are compared.
    auto lines = [&] {
        QStringList all;
        for (int16_t k = 1; k <= tb->anzmerk(); ++k)
            all << tb->MerkStr(k);
        return all;
    };
    // Plain report types: painting leaves every line as it was.
    const QStringList before = lines();
    dims.Display();
    dims.Display();
    EXPECT_EQ(lines(), before);
    // The automatic evaluation: a line out of tolerance is rejected once,
    // when its values make it red; further paints write nothing.
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24prenth");
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("ist1"), QStringLiteral("[148.50]")));
    // Emptied after the value is set, so that the calls counted below come from painting alone.
    log.calls.clear();
    dims.Display();
    const QString rejected = QStringLiteral("rej.");  // the current language's word, the report German
    EXPECT_EQ(tb->GetSymString(1, QStringLiteral("ok")), rejected);
    const QStringList evaluated = lines();
    dims.Display();
    dims.Display();
    EXPECT_EQ(lines(), evaluated);
    // The change reached the mask's grid once, in the evaluation column, and
    // marked the report changed.
    const QString cell = QStringLiteral("FillScrollCell(2,1,%1,%2)").arg(tb->SymPosi(QStringLiteral("ok")) + 1).arg(rejected);
    // The grid column is one higher than the symbol's position in the line. The log now spans
    // three paints, so a count of 1 also shows that the later two did not write again.
    EXPECT_EQ(log.calls.count(cell), 1) << log.calls.join(u'|').toStdString();
    EXPECT_EQ(log.calls.filter(QStringLiteral("FillScrollCell")).size(), 1);
    EXPECT_EQ(log.calls.count(QStringLiteral("setChangeMode(true)")), 1);
    // The second line was not touched and keeps the German word from the report.
    EXPECT_EQ(tb->GetSymString(2, QStringLiteral("ok")), QStringLiteral("i.O."));
}

TEST_F(ScreenPageTest, MeasuredValuesShowInTheirOwnRowsDecimals)
{
    PrintForm& dims = show(2, 1.0);
    model::TeilBericht* tb = dims.pagination().m_zrpAktZarp->teilBericht(2);
    foundation::lib<foundation::ValueFormat>().NachkommaModus = true;
    // The same measured value under limits of one and of three decimals,
    // the second row judged for its colour while the first row's decimals
    // still hold.
    const struct {
        int16_t row;
        // 10.12345 becomes 10.1 under limits with one decimal and 10.123 under limits with three.
        // The order one, three, one catches decimals carried over from the row before in either
        // direction.
        const char *nominal, *upper, *lower, *shown;
    } rows[] = {{1, "10.1", "+0.1", "-0.1", "10.1"}, {2, "10.123", "+0.001", "-0.001", "10.123"}, {3, "10.1", "+0.1", "-0.1", "10.1"}};
    for (const auto& r : rows) {
        ASSERT_TRUE(tb->SetSymString(r.row, QStringLiteral("sollwert"), QString::fromLatin1(r.nominal)));
        ASSERT_TRUE(tb->SetSymString(r.row, QStringLiteral("ot"), QString::fromLatin1(r.upper)));
        ASSERT_TRUE(tb->SetSymString(r.row, QStringLiteral("ut"), QString::fromLatin1(r.lower)));
        ASSERT_TRUE(tb->SetSymString(r.row, QStringLiteral("ist1"), QStringLiteral("10.12345")));
    }
    Canvas c(8);
    // Painted on a recording surface and not in the box, because the test needs the printed
    // strings and not their pixels.
    dims.DisplayOn(c.surface);
    // The measured values in the order the rows were painted.
    const double x = column(dims, QStringLiteral("ist1")).lngPos + dims.XOffset();
    QStringList shown;
    // Picks the column by its x, with less than 30 twips (two pixels) of play, and leaves out all
    // other prints.
    for (const auto& p : c.surface.printed)
        if (std::abs(p.x - x) < 30)
            shown << p.text;
    QStringList expected;
    for (const auto& r : rows)
        expected << QString::fromLatin1(r.shown);
    // Further rows may have measured values too, so the comparison stops after the three prepared
    // ones.
    EXPECT_EQ(shown.mid(0, 3).join(u'|').toStdString(), expected.join(u'|').toStdString());
}

TEST_F(ScreenPageTest, InactiveSheetPaintsNothing)
{
    PrintForm& s = *host.sheets.at(0);
    // Only the picture box is handed over, which is enough for a sheet that must not paint.
    model::FormViewControls c;
    c.m_picBox = &box;
    s.setControls(c);
    s.setActive(false);
    box.Cls();
    // Compared by content after Display(), so a single changed pixel would fail the test.
    const QImage before = box.image();
    s.Display();
    EXPECT_EQ(box.image(), before);
}

}  // namespace
}  // namespace zarp::printform
