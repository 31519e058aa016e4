/*
 * Checks how arrangePage turns a list of definitions into placements for one page, and how
 * pageScroll works out the scroll bars from that result. LayoutDefs builds the list and passes it
 * on with round measures, so positions in twips can be worked out by hand. The tests on rights add
 * a callback that records which fields are asked for, and check which controls end up locked or
 * hidden and whether the save bar appears. rasterCursor and gridShownOnPage are called directly,
 * without a list.
 */
#include "maskctl/mask/MaskLayout.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using namespace zarp::mask;

namespace {

// Round measures, so that every expected coordinate can be read off.
LayoutMetrics roundMetrics()
{
    LayoutMetrics m;
    // Taken off a field's width as its gap: 2000 leaves a body of 1900.
    m.zeichenBreite = 100;
    m.zeilenHoehe = 600;
    // A date field gets its width from this and not from its own definition.
    m.datumBreite = 1000;
    m.feldTabStop = 200;
    return m;
}

// Fields start at y 0 and not at top; top matters for a separator that opens the page and for the
// places of the scroll bars.
LayoutPage pageOf(int16_t page, int32_t pageW = 10000, int32_t pageH = 5000)
{
    LayoutPage p;
    p.page = page;
    p.left = 50;
    p.top = 375;
    p.pageW = pageW;
    p.pageH = pageH;
    return p;
}

/// A list of definitions built line by line.
struct LayoutDefs {
    std::vector<std::shared_ptr<EinPosi>> defs;
    // The reference stays valid while more definitions are added, because the vector holds shared
    // pointers and growing it does not move the definitions. Tests rely on this to change a
    // definition after adding it.
    EinPosi& add(int16_t kind, int16_t width, int16_t page = 1)
    {
        auto d = std::make_shared<EinPosi>();
        d->HxMode = kind;
        d->EinMode = GetEinMode(kind);
        d->Width = width;
        d->height = 285;
        d->Anz = 10;
        d->Seite = page;
        d->AutoArrange = true;
        d->xp = -1;
        // Taken before the push, so the first definition is named f0 while its ObjIndex is 1.
        d->sym = QStringLiteral("f%1").arg(defs.size());
        d->ObjIndex = int16_t(defs.size() + 1);
        d->Visible = kind == HxModes::Grid;
        defs.push_back(d);
        return *d;
    }
    LayoutResult arrange(const LayoutPage& page, const LayoutRights& rights = {}, const LayoutMetrics& m = roundMetrics()) const
    {
        return arrangePage(defs, int16_t(defs.size()), m, page, rights, nullptr);
    }
};

}  // namespace

TEST(MaskLayout, CursorJumpsToTheRasterPointAfterTheNearestOne)
{
    const struct {
        int32_t cursor, expected;
    } cases[] = {{1050, 1200}, {1150, 1400}, {1100, 1400}, {1300, 1400}, {1500, 1800}, {1000, 1000}, {50, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(rasterCursor(c.cursor, 50, 200), c.expected) << c.cursor;
    EXPECT_EQ(rasterCursor(1050, 50, 0), 1050);  // no raster
}

TEST(MaskLayout, RowsBreakOnlyBeyondThePageWidth)
{
    // Two fields: the second starts at 3000 on the raster; it ends at the
    // page's width exactly, or one twip beyond.
    for (const int32_t pageW : {6000, 5999}) {
        // The break goes by the full width of 3000 and not by the body of 2900, with which the
        // second field would still end at 5900 and fit both pages.
        SCOPED_TRACE(pageW);
        LayoutDefs d;
        // 50 + 2950 is 3000, a raster point, so the cursor does not move on.
        d.add(HxModes::Text, 2950);
        d.add(HxModes::Text, 3000);
        const LayoutResult r = d.arrange(pageOf(1, pageW));
        ASSERT_EQ(r.placements.size(), 2u);
        EXPECT_EQ(r.placements[0].x, 50);
        EXPECT_EQ(r.placements[0].y, 0);
        if (pageW == 6000) {
            EXPECT_EQ(r.placements[1].x, 3000);
            EXPECT_EQ(r.placements[1].y, 0);
        } else {
            EXPECT_EQ(r.placements[1].x, 50);
            EXPECT_EQ(r.placements[1].y, 600);
        }
        // The body gives one character of gap.
        EXPECT_EQ(r.placements[1].w, 2900);
    }
}

TEST(MaskLayout, FieldKindsReserveRoomForTheirButtons)
{
    LayoutDefs d;
    d.add(HxModes::Datum, 5000);
    d.add(HxModes::KatalogAufruf, 2000).NewLine = true;  // catalog field: one button
    d.add(HxModes::MemoKatalog, 2000).NewLine = true;    // memo with catalog: no room reserved
    const LayoutResult r = d.arrange(pageOf(1));
    ASSERT_EQ(r.placements.size(), 3u);
    // That is 615: the date width plus 285, less the gap, less twice 285. The 5000 of the
    // definition plays no part.
    EXPECT_EQ(r.placements[0].w, 1000 + 285 - 100 - 570);
    EXPECT_TRUE(r.placements[0].dateButton);
    EXPECT_EQ(r.placements[1].w, 2000 - 100 - 285);
    EXPECT_TRUE(r.placements[1].kataButton);
    EXPECT_EQ(r.placements[2].w, 2000 - 100);
    EXPECT_TRUE(r.placements[2].kataButton);
}

TEST(MaskLayout, NewLineOnTheFirstFieldLeavesTheFirstRowEmpty)
{
    LayoutDefs d;
    d.add(HxModes::Text, 2000).NewLine = true;
    const LayoutResult r = d.arrange(pageOf(1));
    ASSERT_EQ(r.placements.size(), 1u);
    // The move to a new row comes before placing and does not look whether the current row is
    // still empty.
    EXPECT_EQ(r.placements[0].y, 600);
    EXPECT_EQ(r.placements[0].x, 50);
}

TEST(MaskLayout, GridsStartARowAndFillTheRestOfThePage)
{
    {
        SCOPED_TRACE("grid of automatic size");
        LayoutDefs d;
        d.add(HxModes::Text, 2000);
        // A width and a height of -1 ask for whatever the page has left. The height is set by hand
        // because add gives every definition 285.
        auto& g = d.add(HxModes::Grid, -1);
        g.height = -1;
        d.add(HxModes::Text, 2000);
        const LayoutResult r = d.arrange(pageOf(1, 10000, 5000));
        ASSERT_EQ(r.placements.size(), 3u);
        const Placement& grid = r.placements[1];
        EXPECT_EQ(grid.x, 50);
        EXPECT_EQ(grid.y, 600);
        // 9900: the left edge of 50 is taken off twice, so the same margin remains on the right.
        EXPECT_EQ(grid.w, 10000 - 50 - 50);
        EXPECT_EQ(grid.h, 5000 - 600);
        EXPECT_TRUE(grid.gridShown);
        // The next element starts below the grid.
        EXPECT_EQ(r.placements[2].x, 50);
        // The grid ends at 5000, the bottom of the page, so the field lands below the page area
        // and is still placed.
        EXPECT_EQ(r.placements[2].y, 600 + 4400);
    }
    {
        SCOPED_TRACE("grid of its own width");
        LayoutDefs d;
        auto& g = d.add(HxModes::Grid, 3000);
        g.height = 50;  // below 100: 100
        d.add(HxModes::Text, 2000);
        const LayoutResult r = d.arrange(pageOf(1));
        ASSERT_EQ(r.placements.size(), 2u);
        EXPECT_EQ(r.placements[0].h, 100);
        EXPECT_EQ(r.placements[1].y, r.placements[0].y);
        // A grid with its own width leaves the row open. It ends at 50 + 3000 = 3050, and the
        // raster point after the nearest one, 3000, is 3200.
        EXPECT_EQ(r.placements[1].x, 3200);
    }
}

TEST(MaskLayout, HorizontalSeparatorsStartRowsAndTheNextElementSitsBelow)
{
    LayoutDefs d;
    d.add(HxModes::Strich, 9000);
    d.add(HxModes::Text, 2000);
    d.add(HxModes::Strich, 9000);
    d.add(HxModes::Text, 2000);
    const LayoutResult r = d.arrange(pageOf(1));
    ASSERT_EQ(r.placements.size(), 4u);
    EXPECT_EQ(r.placements[0].y, 375);  // the first element of the page sits at top
    EXPECT_EQ(r.placements[0].x, 50);
    // A separator takes the width of the page; the 9000 of its definition is not used.
    EXPECT_EQ(r.placements[0].w, 10000);
    // The element after a separator sits 240 below it, not a whole row of 600, and needs no
    // NewLine for that.
    EXPECT_EQ(r.placements[1].y, 375 + 240);
    EXPECT_EQ(r.placements[1].x, 50);
    // The row under a field is half a row higher than the field.
    EXPECT_EQ(r.placements[2].y, 615 + 300 + 285);
    EXPECT_EQ(r.placements[3].y, 1200 + 240);
}

TEST(MaskLayout, ScrollBarsFollowTheContentExtent)
{
    // The bar comes when the extent passes the page height less the bar size, 5000 - 200 = 4800. A
    // top of 4400 gives exactly 4800 and no bar; 4401 gives 4801 and one. Its range is then 4801 +
    // 1600 - 5000 = 1401, but 1 when placing has stopped early.
    const struct {
        const char* name;
        int16_t top;
        bool failed;
        bool bar;
        int32_t max;
    } cases[] = {{"top 4400", 4400, false, false, 0}, {"top 4401", 4401, false, true, 1401}, {"top 4401, placement stopped", 4401, true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDefs d;
        auto& f = d.add(HxModes::Text, 2000);
        f.AutoArrange = false;
        f.xp = 100;
        f.yp = c.top;
        const LayoutPage page = pageOf(1, 10000, 5000);
        const LayoutResult r = d.arrange(page);
        // The extent adds a fixed 400 to the top, not the field's height of 285.
        EXPECT_EQ(r.maxY, c.top + 400);
        const PageScroll s = pageScroll(page, r, false, c.failed, 200);
        EXPECT_EQ(s.record.m_bScrVertVisible, c.bar);
        EXPECT_EQ(s.record.m_lScrVertValue, c.max);
        EXPECT_FALSE(s.record.m_bScrHorVisible);
        // The bars' places: below and right of the page area.
        EXPECT_EQ(s.record.m_lScrHorTop, 375 + 5000);
        EXPECT_EQ(s.record.m_lScrVertLeft, 50 + 10000);
        EXPECT_EQ(s.record.m_nPage, 1);
    }
}

TEST(MaskLayout, ModernSchemeBarsTakeTheirRoomFromThePageArea)
{
    LayoutDefs d;
    auto& f = d.add(HxModes::Text, 12000);
    f.AutoArrange = false;
    f.xp = 100;
    f.yp = 8000;
    const LayoutPage page = pageOf(1, 10000, 5000);
    const PageScroll s = pageScroll(page, d.arrange(page), true, false, 200);
    EXPECT_EQ(s.frmPageWidth, 9800);
    EXPECT_EQ(s.frmPageHeight, 4800);
    // The vertical bar keeps the full 5000 and the horizontal one gives up 200 of its width, so
    // they do not overlap in the corner.
    EXPECT_EQ(s.vert, (MaskRect{10050 - 200, 375, 200, 5000}));
    EXPECT_EQ(s.hor, (MaskRect{50, 5375 - 200, 10000 - 200, 200}));
    // The extent is 100 + 11900 = 12000. Across, the range is measured against the reduced width
    // of 9800; downwards it is measured against the full 5000, with 1600 added.
    EXPECT_EQ(s.record.m_lScrHorValue, 12000 - 9800);
    EXPECT_EQ(s.record.m_lScrVertValue, 8400 + 1600 - 5000);
}

TEST(MaskLayout, EmptyPagesHaveNoExtentButALowAreaStillGetsItsBar)
{
    LayoutDefs d;
    const LayoutPage page = pageOf(1, 10000, 150);
    const LayoutResult r = d.arrange(page);
    EXPECT_EQ(r.maxX, 0);
    EXPECT_EQ(r.maxY, 0);
    // The limit is 150 - 200 = -50, and an extent of 0 already lies beyond it.
    EXPECT_TRUE(pageScroll(page, r, false, false, 200).record.m_bScrVertVisible);
    EXPECT_FALSE(pageScroll(pageOf(1), r, false, false, 200).record.m_bScrVertVisible);
}

TEST(MaskLayout, OtherPagesNeitherMoveTheCursorNorWidenTheExtent)
{
    LayoutDefs d;
    d.add(HxModes::Text, 2000);
    auto& other = d.add(HxModes::Text, 30000, 2);
    other.NewLine = true;
    d.add(HxModes::Text, 2000);
    const LayoutResult r = d.arrange(pageOf(1));
    ASSERT_EQ(r.placements.size(), 2u);
    // def is an index into the whole list, so it counts the definition of the other page that was
    // skipped.
    EXPECT_EQ(r.placements[1].def, 2);
    // The first field ends at 2050, whose nearest raster point is 2000, so the next one is 2200.
    // The NewLine of the page 2 definition has no effect here.
    EXPECT_EQ(r.placements[1].x, 2200);
    EXPECT_EQ(r.placements[1].y, 0);
    EXPECT_EQ(r.maxX, 2200 + 1900);
}

TEST(MaskLayout, OnlyAnElementStartingBeyondTheExtentWidensIt)
{
    struct Case {
        const char* name;
        // A std::function, because some of the builders capture the helper below and some capture
        // nothing, which makes their types differ. The helper is held by reference and has to
        // outlive the table.
        std::function<void(LayoutDefs&)> build;
        int32_t maxX, maxY;
    };
    auto fixed = [](LayoutDefs& d, int16_t width, int16_t xp, int16_t yp, int16_t page = 1) {
        auto& f = d.add(HxModes::Text, width, page);
        f.AutoArrange = false;
        f.xp = xp;
        f.yp = yp;
    };
    const Case cases[] = {
        // The second starts at the left edge, inside the first's extent, and
        // reaches far beyond the page: the extent stays the first's.
        {"starts inside, reaches beyond",
         [](LayoutDefs& d) {
             d.add(HxModes::Text, 3000);
             d.add(HxModes::Text, 14000).NewLine = true;
         },
         50 + 2900, 600 + 400},
        {"a top inside the extent",
         [&](LayoutDefs& d) {
             // The first field reaches down to 1400. The second starts at 1200, inside that, so
             // its own end at 1600 does not count.
             fixed(d, 2000, 100, 1000);
             fixed(d, 2000, 200, 1200);
         },
         100 + 1900, 1000 + 400},
        {"an element at the origin", [&](LayoutDefs& d) { fixed(d, 12000, 0, 0); }, 0, 0},
        // A line counts with its own width at the place of the element
        // before it: the first element of the page has none.
        {"a separator", [](LayoutDefs& d) { d.add(HxModes::Strich, 20000); }, 0, 375 + 400},
        // A definition of another page counts with its own width at the
        // place handled last, here right of a field narrower than its gap.
        {"another page's definition",
         [&](LayoutDefs& d) {
             // The body is 50 - 100 = -50 wide, so the extent ends at 4950, left of the field's
             // own start. The page 2 definition counts from 5000, which is beyond that, and widens
             // the extent to 8000.
             fixed(d, 50, 5000, 100);
             d.add(HxModes::Text, 3000, 2);
         },
         5000 + 3000, 100 + 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDefs d;
        c.build(d);
        const LayoutResult r = d.arrange(pageOf(1, 10000, 5000));
        EXPECT_EQ(r.maxX, c.maxX);
        EXPECT_EQ(r.maxY, c.maxY);
    }
}

TEST(MaskLayout, ALongPageGoesOnBeyond32767Twips)
{
    // Rows of 1200 twips: the 28th row starts at 32400, the 29th at 33600
    // and the 30th at 34800; all of them are placed.
    LayoutMetrics m = roundMetrics();
    m.zeilenHoehe = 1200;
    LayoutDefs d;
    for (int i = 0; i < 30; ++i)
        d.add(HxModes::Text, 2000).NewLine = true;
    const LayoutResult r = d.arrange(pageOf(1, 10000, 5000), {}, m);
    ASSERT_EQ(r.placements.size(), 30u);
    // The first NewLine leaves the top row empty, so the 28th field stands in the 29th row, at
    // 33600. A 16-bit coordinate would overflow here.
    EXPECT_EQ(r.placements[27].y, 28 * 1200);
    EXPECT_EQ(r.placements.back().y, 30 * 1200);
    // Each field takes two tab indexes, so the thirtieth starts at 58.
    EXPECT_EQ(r.placements.back().tabIndex, 29 * 2);
    EXPECT_EQ(r.maxY, 30 * 1200 + 400);

    // A fixed element whose right edge passes 32,767 twips is placed too,
    // and so is the one after it.
    LayoutDefs fixed;
    fixed.add(HxModes::Text, 2000);
    auto& far = fixed.add(HxModes::Text, 5000);
    far.AutoArrange = false;
    far.xp = 30000;
    fixed.add(HxModes::Text, 2000).NewLine = true;
    const LayoutResult rf = fixed.arrange(pageOf(1));
    ASSERT_EQ(rf.placements.size(), 3u);
    EXPECT_EQ(rf.placements[1].x, 30000);
    // The body keeps its full 4900 although it ends at 34900; nothing is cut at 32767 or at the
    // page's width.
    EXPECT_EQ(rf.placements[1].w, 5000 - 100);
    EXPECT_EQ(rf.maxX, 30000 + 4900);
}

TEST(MaskLayout, PictureStripsAndVerticalLines)
{
    LayoutDefs d;
    auto& strip = d.add(HxModes::StrichBild, 2000);
    strip.height = 300;  // lower than a row: the cursor moves a whole row
    d.add(HxModes::Text, 2000);
    auto& vline = d.add(HxModes::Strich2, 100);
    vline.height = -1;
    const LayoutResult r = d.arrange(pageOf(1));
    ASSERT_EQ(r.placements.size(), 3u);
    // Counted from the page width with 10 to spare; the left edge of 50 is not added.
    EXPECT_EQ(r.placements[0].x, 10000 - 2000 - 10);  // right-aligned
    EXPECT_EQ(r.placements[0].h, 300);
    // The strip is 300 high, yet the next field starts a full row of 600 below it.
    EXPECT_EQ(r.placements[1].y, 600);
    EXPECT_EQ(r.placements[1].x, 50);
    // A vertical line is 40 wide whatever its definition says, and a height of -1 gives it one
    // row.
    EXPECT_EQ(r.placements[2].w, 40);
    EXPECT_EQ(r.placements[2].h, 600);
}

// --- rights ---------------------------------------------------------------------

namespace {

// The callback keeps a pointer to this object, so the host has to live, and stay in place, until
// arranging is done.
struct RightsHost {
    QStringList asked;
    QStringList grant;  // fields granted, in the order asked ("*" grants all)
    LayoutRights rights(bool flag = true)
    {
        LayoutRights r;
        r.rightsFlag = flag;
        r.checkRight = [this](const QString& f) {
            asked << f;
            // Each question uses up the first entry, whether it matches or not, so grant has to
            // follow the order of the questions. An empty list refuses.
            return grant.contains(QStringLiteral("*")) || (!grant.isEmpty() && grant.takeFirst() == f);
        };
        return r;
    }
};

}  // namespace

TEST(MaskLayoutRights, TheHostIsAskedOncePerControlInDefinitionOrder)
{
    LayoutDefs d;
    d.add(HxModes::Text, 2000).sym = QStringLiteral("a");
    d.add(HxModes::Datum, 2000).sym = QStringLiteral("b");
    d.add(HxModes::KatalogAufruf, 2000).sym = QStringLiteral("c");
    d.add(HxModes::Strich, 9000);
    auto& grid = d.add(HxModes::Grid, -1);
    // Replaces the 5 that add gave it. A grid is asked for as "grid" followed by this number, not
    // by its sym.
    grid.ObjIndex = 3;
    d.add(HxModes::JaNein, 1000).sym = QStringLiteral("e");
    RightsHost host;
    host.grant << QStringLiteral("*");
    const LayoutResult r = d.arrange(pageOf(1), host.rights());
    // Date and catalog fields are asked for twice, once for the input and once for the button; the
    // separator is not asked for at all.
    EXPECT_EQ(host.asked, (QStringList{"a", "b", "b", "c", "c", "grid3", "e"}));
    EXPECT_TRUE(r.saveBar);
    for (const Placement& p : r.placements)
        EXPECT_FALSE(p.inputLocked || p.dateLocked || p.kataLocked || p.gridLocked) << p.def;
}

TEST(MaskLayoutRights, LockedRefusedAndBlockedElements)
{
    // locked and saveBar are not opposites: with rights switched off the field is open, yet there
    // is no save bar. The bar appears in the last row alone, where the field was asked for,
    // granted and not blocked.
    const struct {
        const char* name;
        bool flag, readOnlyDef, block, maskReadOnly, gesperrt;
        QStringList grant;
        QStringList asked;
        bool locked, saveBar;
    } cases[] = {
        {"no rights asked, block ignored", false, false, true, false, false, {}, {}, false, false},
        {"granted but blocked", true, false, true, false, false, {"*"}, {"x"}, true, false},
        {"refused", true, false, false, false, false, {}, {"x"}, true, false},
        {"read-only definition asks nothing", true, true, false, false, false, {"*"}, {}, true, false},
        {"read-only mask asks nothing", true, false, false, true, false, {"*"}, {}, true, false},
        {"locked report asks nothing", true, false, false, false, true, {"*"}, {}, true, false},
        {"granted", true, false, false, false, false, {"*"}, {"x"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDefs d;
        auto& f = d.add(HxModes::Text, 2000);
        f.sym = QStringLiteral("x");
        f.ReadOnly = c.readOnlyDef;
        f.Block = c.block;
        RightsHost host;
        host.grant = c.grant;
        LayoutRights rights = host.rights(c.flag);
        rights.readOnly = c.maskReadOnly;
        rights.gesperrt = c.gesperrt;
        const LayoutResult r = d.arrange(pageOf(1), rights);
        EXPECT_EQ(host.asked, c.asked);
        ASSERT_EQ(r.placements.size(), 1u);
        EXPECT_EQ(r.placements[0].inputLocked, c.locked);
        EXPECT_EQ(r.saveBar, c.saveBar);
    }
}

TEST(MaskLayoutRights, ADateFieldAndItsButtonAreDecidedApart)
{
    LayoutDefs d;
    d.add(HxModes::Datum, 2000).sym = QStringLiteral("d");
    RightsHost host;
    host.grant << QStringLiteral("d");  // only the first answer grants
    const LayoutResult r = d.arrange(pageOf(1), host.rights());
    // The input gets the first answer. The second question finds the list empty and is refused,
    // which locks the button but leaves the input open.
    EXPECT_EQ(host.asked, (QStringList{"d", "d"}));
    EXPECT_FALSE(r.placements[0].inputLocked);
    EXPECT_TRUE(r.placements[0].dateLocked);
}

TEST(MaskLayoutRights, TheStartMaskHidesCatalogButtonsWithoutAsking)
{
    LayoutDefs d;
    d.add(HxModes::KatalogAufruf, 2000).sym = QStringLiteral("k");
    RightsHost host;
    host.grant << QStringLiteral("*");
    LayoutRights rights = host.rights();
    rights.winstart = true;
    const LayoutResult r = d.arrange(pageOf(1), rights);
    // Otherwise a catalog field is asked for twice; here the button is hidden and its question is
    // left out.
    EXPECT_EQ(host.asked, QStringList{"k"});
    EXPECT_TRUE(r.placements[0].kataHidden);
    EXPECT_FALSE(r.placements[0].kataLocked);
}

TEST(MaskLayoutRights, GridsOnLaterPagesFollowTheTabRule)
{
    // Pages 0 and 1 are outside the rule, so Mat.Blatt shows on page 0 and not on page 2. From
    // page 2 on the caption decides, in part together with the type: P&LP hides the grid for vda25
    // but not for other. Captions are compared with their ampersand, and case counts for
    // Mat.Blatt, since mat.blatt is shown.
    const struct {
        int16_t page;
        const char* typ;
        bool visible;
        const char* caption;
        bool shown;
    } cases[] = {
        {1, "vda25", true, "P&LP", true},          {0, "vda25", false, "Mat.Blatt", true},
        {2, "vda25", true, "P&LP", false},         {2, "VDA25ENG", true, "C&ontrol plan", false},
        {2, "vda25", false, "P&LP", false},        {2, "other", true, "P&LP", true},
        {2, "other", true, "Mat.Blatt", false},    {2, "other", true, "mat.blatt", true},
        {2, "vda25", true, "&Dimensions", true},   {3, "vda25nesteng", true, "desi&gn", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gridShownOnPage(c.page, QString::fromLatin1(c.typ), c.visible, QString::fromLatin1(c.caption)), c.shown)
            << c.page << ' ' << c.typ << ' ' << c.caption;
}
