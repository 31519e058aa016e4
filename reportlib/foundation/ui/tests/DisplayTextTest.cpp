// The header text block drawn to an image: the boxed layout (company band,
// title, rules, shaded and white rows of cells) and the columns layout
// (labels over values on tab stops, etched rules and separators), probed
// pixel by pixel.

#include <gtest/gtest.h>

#include "reportlib/foundation/DisplayText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <functional>
#include <optional>
#include <string_view>

using namespace zarp::foundation;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRule = 0xFFE0E0E0;
constexpr QRgb kShade = 0xFFF0F0F0;
constexpr QRgb kBand = 0xFFA0A0A0;
constexpr QRgb kStrip = 0xFFD3D3D3;

/// A block of the layout on a picture `width` pixels wide, filled with entries.
struct Block {
    DisplayText text;
    std::shared_ptr<DisplayPicture> picture = std::make_shared<DisplayPicture>();

    Block(DisplayText::Layout layout, int width, const QStringList& entries = {}, int32_t colour = 0) : text(layout)
    {
        picture->setWidth(width);
        if (layout == DisplayText::Layout::Columns)
            picture->BackColor = QColor(kStrip);
        text.SetPicBox(picture);
        for (const QString& s : entries)
            text.AddSpec(s, colour);
    }
    const QImage& draw()
    {
        text.Display();
        return picture->image();
    }
};

QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000; }

/// Rows drawn black over the width with a white row right below, both but
/// where a separator crosses them: the etched rules of the columns layout.
QList<int> etchedRules(const QImage& img)
{
    QList<int> rows;
    for (int y = 0; y + 1 < img.height(); ++y) {
        int black = 0;
        int white = 0;
        for (int x = 0; x < img.width(); ++x) {
            black += at(img, x, y) == kBlack;
            white += at(img, x, y + 1) == kWhite;
        }
        if (black >= img.width() - 2 && white >= img.width() - 2)
            rows << y;
    }
    return rows;
}

/// Columns drawn black with a white column right of them, from row y0 on
/// for `height` rows: the etched separators of the columns layout.
QList<int> etchedSeparators(const QImage& img, int y0, int height)
{
    QList<int> columns;
    for (int x = 0; x + 1 < img.width(); ++x) {
        bool etched = true;
        for (int y = y0; y < y0 + height && etched; ++y)
            etched = at(img, x, y) == kBlack && at(img, x + 1, y) == kWhite;
        if (etched)
            columns << x;
    }
    return columns;
}

/// The smallest rectangle of pixels not in the background colour, from row
/// `fromRow` down.
QRect ink(const QImage& img, QRgb background, int fromRow = 0)
{
    QRect box;
    for (int y = fromRow; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != background)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

bool anyPixel(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(at(img, x, y)))
                return true;
    return false;
}

/// First row from `from` down (at column x) in the colour.
std::optional<int> firstRow(const QImage& img, int x, int from, QRgb colour)
{
    for (int y = from; y < img.height(); ++y)
        if (at(img, x, y) == colour)
            return y;
    return std::nullopt;
}

}  // namespace

// --- Boxed layout ---------------------------------------------------------------

TEST(DisplayTextBoxed, WithoutEntriesDrawsBandTitleAndBothRulesOnAPicture1400High)
{
    Block b(DisplayText::Layout::Boxed, 600);  // 9000 twips
    b.text.caption = QStringLiteral("Inspection history");
    b.text.setFirma(QStringLiteral("Tarvenwerk"));
    b.text.setDateLabel(QStringLiteral("Date"));
    const QImage& img = b.draw();
    EXPECT_EQ(b.picture->heightTwips(), 1400);
    EXPECT_EQ(img.height(), 93);
    EXPECT_EQ(img.width(), 600);
    // Rules at 1000-1040 (pixels 67-69) and 1200-1240 (80-83) over the
    // whole width, white around them.
    const struct {
        int row;
        QRgb colour;
    } rows[] = {{66, kWhite}, {67, kRule}, {69, kRule}, {70, kWhite}, {79, kWhite}, {80, kRule}, {83, kRule}, {84, kWhite}, {92, kWhite}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(at(img, 0, r.row), r.colour);
        EXPECT_EQ(at(img, 599, r.row), r.colour);
    }
    // The grey company band from 100 to 400 twips, the company in white on it.
    EXPECT_EQ(at(img, 599, 7), kBand);
    EXPECT_EQ(at(img, 599, 27), kBand);
    EXPECT_EQ(at(img, 599, 5), kWhite);
    EXPECT_TRUE(anyPixel(img, QRect(6, 9, 200, 18), [](QRgb p) { return p == kWhite; }));
    // The title in black at 600 twips, left; the date line at the right.
    EXPECT_TRUE(anyPixel(img, QRect(6, 40, 200, 20), [](QRgb p) { return p == kBlack; }));
    EXPECT_TRUE(anyPixel(img, QRect(450, 43, 143, 20), [](QRgb p) { return p == kBlack; }));
    EXPECT_FALSE(anyPixel(img, QRect(200, 43, 200, 20), [](QRgb p) { return p != kWhite; }));
}

TEST(DisplayTextBoxed, ThreeEntriesGiveAShadedRowThenAWhiteRowAndTheRuleOneRowBelow)
{
    Block b(DisplayText::Layout::Boxed, 600, {QStringLiteral("Part:4711"), QStringLiteral("Supplier:Tarvenwerk"), QStringLiteral("Drawing:Z-12")});
    const QImage& img = b.draw();
    // Cells 4000 twips wide: left 100-4100 (pixels 7-273), right 4700-8700
    // (313-580); the first row starts at 1100 (pixel 73).
    const int rowTop = 73;
    ASSERT_EQ(at(img, 150, rowTop), kBlack);
    EXPECT_EQ(at(img, 260, rowTop + 3), kShade);
    EXPECT_EQ(at(img, 560, rowTop + 3), kShade);
    // Row 2 begins at row 1's lower edge; its only cell (left) stays white.
    const std::optional<int> row2 = firstRow(img, 260, rowTop + 1, kBlack);
    ASSERT_TRUE(row2);
    EXPECT_GT(*row2, rowTop + 10);
    EXPECT_EQ(at(img, 260, *row2 + 3), kWhite);
    EXPECT_EQ(at(img, 313, *row2 + 3), kWhite) << "no right cell in row 2";
    EXPECT_EQ(at(img, 560, *row2 + 3), kWhite);
    const std::optional<int> row2Bottom = firstRow(img, 260, *row2 + 1, kBlack);
    ASSERT_TRUE(row2Bottom);
    EXPECT_EQ(*row2Bottom - *row2, *row2 - rowTop) << "rows of one height";
    // The closing rule 100 twips (about 7 pixels) below row 2's cells.
    const std::optional<int> rule = firstRow(img, 0, *row2, kRule);
    ASSERT_TRUE(rule);
    EXPECT_NEAR(*rule - *row2Bottom, 7, 1);
    EXPECT_NEAR(img.height() - *rule, 200 / 15, 1);
}

TEST(DisplayTextBoxed, SplitsEachEntryIntoLabelColonAndValue)
{
    // A second colon and what follows it are not shown; an entry without a
    // colon shows its text and the colon alone.
    const struct {
        const char* entry;
        const char* drawnLike;
    } cases[] = {{"Part:4711:extra", "Part:4711"}, {"Part", "Part:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Block one(DisplayText::Layout::Boxed, 600, {QString::fromUtf8(c.entry)});
        Block two(DisplayText::Layout::Boxed, 600, {QString::fromUtf8(c.drawnLike)});
        const QImage a = one.draw().copy(0, 70, 600, 60);
        EXPECT_EQ(a, two.draw().copy(0, 70, 600, 60));
        Block other(DisplayText::Layout::Boxed, 600, {QStringLiteral("Part:4712")});
        EXPECT_NE(a, other.draw().copy(0, 70, 600, 60)) << "the value is drawn";
    }
}

TEST(DisplayTextBoxed, KeepsTheFirst50EntriesAndStopsAtAnEmptyOne)
{
    Block sixty(DisplayText::Layout::Boxed, 600);
    Block fifty(DisplayText::Layout::Boxed, 600);
    for (int i = 0; i < 60; ++i) {
        sixty.text.AddSpec(QStringLiteral("Entry %1:%2").arg(i).arg(i * 7), 0);
        if (i < 50)
            fifty.text.AddSpec(QStringLiteral("Entry %1:%2").arg(i).arg(i * 7), 0);
    }
    EXPECT_EQ(sixty.text.entries().size(), 50);
    EXPECT_EQ(sixty.text.entries().last(), QStringLiteral("Entry 49:343"));
    EXPECT_EQ(sixty.draw(), fifty.draw());

    // An empty entry ends the drawing; the entries after it are held.
    Block gap(DisplayText::Layout::Boxed, 600, {QStringLiteral("A:1"), QString(), QStringLiteral("B:2")});
    Block first(DisplayText::Layout::Boxed, 600, {QStringLiteral("A:1")});
    EXPECT_EQ(gap.text.entries().size(), 3);
    EXPECT_EQ(gap.draw(), first.draw());

    // Clear leaves the header without cells.
    sixty.text.Clear();
    EXPECT_TRUE(sixty.text.entries().isEmpty());
    sixty.draw();
    EXPECT_EQ(sixty.picture->heightTwips(), 1400);
}

// --- Columns layout -------------------------------------------------------------

TEST(DisplayTextColumns, EntriesFlowInOneRowUntilAStarOrALackOfRoomStartsANewOne)
{
    const QString wide = QStringLiteral("Wide:") + QString(60, u'W');
    const struct {
        QStringList entries;
        int rules;
    } cases[] = {
        {{QStringLiteral("A:1"), QStringLiteral("B:2"), QStringLiteral("C:3")}, 0},
        {{QStringLiteral("A:1"), QStringLiteral("*B:2"), QStringLiteral("C:3")}, 1},
        {{QStringLiteral("*A:1")}, 1},
        // Wider than the picture: a row of its own, and the next entry too.
        {{QStringLiteral("A:1"), wide, QStringLiteral("B:2")}, 2},
    };
    Block single(DisplayText::Layout::Columns, 600, {QStringLiteral("A:1")});
    const int rowPixels = single.draw().height();
    Block second(DisplayText::Layout::Columns, 600, {QStringLiteral("*A:1")});
    const int row = second.draw().height() - rowPixels;
    EXPECT_GT(row, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.join(u' ').toStdString());
        Block b(DisplayText::Layout::Columns, 600, c.entries);
        const QImage& img = b.draw();
        EXPECT_EQ(etchedRules(img).size(), c.rules);
        EXPECT_NEAR(img.height(), rowPixels + c.rules * row, 1);
    }
}

TEST(DisplayTextColumns, AStarredLabelIsDrawnWithoutItsStar)
{
    // A label wider than its value: the star would widen the ink.
    Block plain(DisplayText::Layout::Columns, 600, {QStringLiteral("Partnumber of the customer:1")});
    Block starred(DisplayText::Layout::Columns, 600, {QStringLiteral("*Partnumber of the customer:1")});
    const QImage& a = plain.draw();
    const QImage& b = starred.draw();
    const QList<int> rules = etchedRules(b);
    ASSERT_EQ(rules.size(), 1);
    const QRect inkPlain = ink(a, kStrip);
    const QRect inkStarred = ink(b, kStrip, rules.first() + 2);
    ASSERT_FALSE(inkPlain.isEmpty());
    EXPECT_EQ(inkStarred.left(), inkPlain.left());
    EXPECT_EQ(inkStarred.width(), inkPlain.width());
    // The label rows alike (label and value may round a pixel apart).
    const int labelRows = 8;
    EXPECT_EQ(b.copy(inkStarred.left(), inkStarred.top(), inkStarred.width(), labelRows),
              a.copy(inkPlain.left(), inkPlain.top(), inkPlain.width(), labelRows));
}

TEST(DisplayTextColumns, SeparatorsAreEtchedBetweenEntriesOfARow)
{
    Block b(DisplayText::Layout::Columns, 600, {QStringLiteral("A:1"), QStringLiteral("B:2"), QStringLiteral("C:3")});
    const QImage& img = b.draw();
    // Short entries take one stop each (500 twips, 33 pixels): separators
    // before the second and third, none before the first.
    const QList<int> separators = etchedSeparators(img, 0, img.height() - 3);
    EXPECT_EQ(separators, (QList<int>{33, 67}));
}

TEST(DisplayTextColumns, VeryNarrowAndVeryWidePicturesDraw)
{
    // 195 twips: no room for a stop of 500; every entry opens a row.
    Block narrow(DisplayText::Layout::Columns, 13, {QStringLiteral("A:1"), QStringLiteral("B:2")});
    const QImage& small = narrow.draw();
    EXPECT_EQ(etchedRules(small).size(), 2);
    EXPECT_FALSE(ink(small, kStrip).isEmpty());

    // 60,000 twips: 120 stops. An entry of about 54,000 twips, then one
    // that lands on a stop beyond the 101st, both in the first row.
    QFont bold(QStringLiteral("Arial"), 12);
    bold.setBold(true);
    QImage dpi = narrow.picture->blankImage(1);
    const double wPixels = QFontMetricsF(bold, &dpi).horizontalAdvance(u'W');
    const QString wide = QStringLiteral("Long:") + QString(int(54000 / 15 / wPixels), u'W');
    Block broad(DisplayText::Layout::Columns, 4000, {wide, QStringLiteral("Next:2")});
    const QImage& big = broad.draw();
    EXPECT_TRUE(etchedRules(big).isEmpty());
    const QList<int> separators = etchedSeparators(big, 0, big.height() - 3);
    ASSERT_EQ(separators.size(), 1);
    EXPECT_GT(separators.first() * 15, 101 * 500);
    EXPECT_GT(ink(big, kStrip, 0).right(), separators.first());
}

TEST(DisplayTextColumns, ValuesTakeTheirPaletteColourAndBlackOutsideIt)
{
    const struct {
        int32_t colour;
        QRgb expected;
    } cases[] = {{0, kBlack}, {12, 0xFFFF0000}, {9, 0xFF0000FF}, {99, kBlack}, {-1, kBlack}, {16, kBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        // No colon: all value, no label.
        Block b(DisplayText::Layout::Columns, 600, {QStringLiteral("VALUE")}, c.colour);
        const QImage& img = b.draw();
        const QRect area = ink(img, kStrip);
        ASSERT_FALSE(area.isEmpty());
        EXPECT_TRUE(anyPixel(img, area, [&](QRgb p) { return p == c.expected; }));
        if (c.expected == kBlack) {
            EXPECT_FALSE(anyPixel(img, area, [](QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); })) << "a coloured pixel";
        }
    }
}

TEST(DisplayTextColumns, TwoValueLinesPerRowSplitTheValueAtTabs)
{
    Block one(DisplayText::Layout::Columns, 600, {QStringLiteral("Note:first\tsecond")});
    Block two(DisplayText::Layout::Columns, 600, {QStringLiteral("Note:first\tsecond")});
    two.text.setRows(2);
    const QImage& a = one.draw();
    const QImage& b = two.draw();
    EXPECT_GT(b.height(), a.height());
    EXPECT_GT(ink(b, kStrip).height(), ink(a, kStrip).height() * 3 / 2);
    EXPECT_LT(ink(b, kStrip).width(), ink(a, kStrip).width());
}

TEST(DisplayTextColumns, AValueOfMegabytesIsDrawnAsFarAsTheStripShowsIt)
{
    // A cover value of 8 MB: the strip shows what fits in its width, as it
    // would of any value reaching beyond its right edge, and the next entry
    // still gets a row of its own.
    const QString huge = QStringLiteral("Nr.:") + QStringLiteral("0123456789").repeated(800000);
    Block full(DisplayText::Layout::Columns, 600, {QStringLiteral("A:1"), huge, QStringLiteral("B:2")});
    Block part(DisplayText::Layout::Columns, 600, {QStringLiteral("A:1"), huge.left(5000), QStringLiteral("B:2")});
    const QImage& a = full.draw();
    const QImage& b = part.draw();
    EXPECT_EQ(etchedRules(a).size(), 2);
    EXPECT_EQ(a, b);
    EXPECT_GE(ink(a, kStrip, etchedRules(a).first() + 2).right(), 598) << "the value fills the row";

    // The strip draws the block again only after a change of its entries
    // or of its width.
    EXPECT_TRUE(full.text.upToDate());
    full.text.AddSpec(QStringLiteral("C:3"), 0);
    EXPECT_FALSE(full.text.upToDate());
    full.draw();
    EXPECT_TRUE(full.text.upToDate());
    full.picture->setWidth(500);
    EXPECT_FALSE(full.text.upToDate());
}

TEST(DisplayTextBoxed, AnEntryOfMegabytesIsDrawnAsFarAsThePictureShowsIt)
{
    const QString huge = QStringLiteral("Nr.:") + QStringLiteral("0123456789").repeated(800000);
    Block full(DisplayText::Layout::Boxed, 600, {huge, QStringLiteral("B:2")});
    Block part(DisplayText::Layout::Boxed, 600, {huge.left(5000), QStringLiteral("B:2")});
    EXPECT_EQ(full.draw(), part.draw());
}

TEST(DisplayTextColumns, WithoutAPictureNothingIsDrawn)
{
    DisplayText block(DisplayText::Layout::Columns);
    block.AddSpec(QStringLiteral("A:1"), 0);
    block.Display();
    EXPECT_EQ(block.entries(), QStringList{QStringLiteral("A:1")});
}

// A block drawn, then changed in one of the inputs of its drawing (or
// refilled as it was) and drawn again, shows what a block drawn once with
// the final inputs shows, and its owner hears of every Display.
TEST(DisplayTextRedraw, DrawingAgainShowsWhatAFreshBlockDrawsAndTellsTheOwner)
{
    using Change = std::function<void(Block&)>;
    const QStringList entries{QStringLiteral("Part:4711"), QStringLiteral("Supplier:Tarvenwerk"), QStringLiteral("Drawing:Z-12")};
    auto refill = [](Block& b, const QStringList& list, int32_t colour) {
        b.text.Clear();
        for (const QString& s : list)
            b.text.AddSpec(s, colour);
    };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"nothing", [](Block&) {}},
        {"refilled as it was", [&](Block& b) { refill(b, entries, 0); }},
        {"a value", [&](Block& b) { refill(b, {entries[0], QStringLiteral("Supplier:Varir"), entries[2]}, 0); }},
        {"one entry less", [&](Block& b) { refill(b, entries.mid(0, 2), 0); }},
        {"one entry more", [&](Block& b) { b.text.AddSpec(QStringLiteral("Order:77"), 0); }},
        {"the colour", [&](Block& b) { refill(b, entries, 12); }},
        {"the width", [](Block& b) { b.picture->setWidth(480); }},
        {"the back colour", [](Block& b) { b.picture->BackColor = QColor(0xE0, 0xF0, 0xFF); }},
        {"the size level", [](Block& b) { b.text.setFontSize(2); }},
        {"a size level of none", [](Block& b) { b.text.setFontSize(7); }},
        {"the rows", [](Block& b) { b.text.setRows(2); }},
        {"the title", [](Block& b) { b.text.caption = QStringLiteral("Erstmusterprüfbericht"); }},
        {"the company", [](Block& b) { b.text.setFirma(QStringLiteral("Tarvenwerk")); }},
        {"the date label", [](Block& b) { b.text.setDateLabel(QStringLiteral("Datum")); }},
        {"the picture", [](Block& b) {
             auto other = std::make_shared<DisplayPicture>();
             other->setWidth(b.picture->width());
             other->BackColor = b.picture->BackColor;
             b.picture = other;
             b.text.SetPicBox(other);
         }},
    };
    for (const auto layout : {DisplayText::Layout::Boxed, DisplayText::Layout::Columns}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (layout == DisplayText::Layout::Boxed ? " (boxed)" : " (columns)"));
            Block drawn(layout, 600, entries);
            int heard = 0;
            drawn.picture->changed = [&] { ++heard; };
            drawn.draw();
            c.change(drawn);
            drawn.picture->changed = [&] { ++heard; };
            drawn.draw();
            EXPECT_EQ(heard, 2);
            EXPECT_TRUE(drawn.text.upToDate());

            // Drawn before with other entries, as a size level of none
            // keeps the sizes of the drawing before.
            Block fresh(layout, 600, {QStringLiteral("Other:0")});
            fresh.draw();
            c.change(fresh);
            const int32_t colour = std::string_view(c.name) == "the colour" ? 12 : 0;
            fresh.text.Clear();
            for (const QString& s : drawn.text.entries())
                fresh.text.AddSpec(s, colour);
            EXPECT_EQ(drawn.picture->image(), fresh.draw());
            EXPECT_EQ(drawn.picture->heightTwips(), fresh.picture->heightTwips());
        }
    }
}

// While a report is read the block is filled and asked to draw several
// times: held, it draws nothing until the last hold is released, then once,
// what a block drawn with the final entries shows.
TEST(DisplayTextRedraw, AHeldBlockDrawsOnceWhenTheLastHoldIsReleased)
{
    Block held(DisplayText::Layout::Columns, 600, {QStringLiteral("Part:1")});
    int heard = 0;
    held.picture->changed = [&] { ++heard; };
    held.text.holdDrawing();
    held.text.holdDrawing();
    held.text.Display();
    held.text.Clear();
    held.text.AddSpec(QStringLiteral("Part:4711"), 0);
    held.text.Display();
    held.text.releaseDrawing();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(held.picture->image().isNull());
    held.text.releaseDrawing();
    EXPECT_EQ(heard, 1);
    Block fresh(DisplayText::Layout::Columns, 600, {QStringLiteral("Part:4711")});
    EXPECT_EQ(held.picture->image(), fresh.draw());

    // A hold without a Display draws nothing on release; a release
    // without a hold changes nothing.
    held.text.holdDrawing();
    held.text.releaseDrawing();
    held.text.releaseDrawing();
    EXPECT_EQ(heard, 1);
    held.text.Display();
    EXPECT_EQ(heard, 2);
}
