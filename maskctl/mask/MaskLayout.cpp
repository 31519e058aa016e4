/*
 * Works out where the controls of one mask page go, how far they reach and which scroll bars that
 * calls for, without touching a control itself. arrangePage walks the definitions in order with a
 * flow cursor and a row height and collects placements, lock marks and the extent in a
 * LayoutResult. pageScroll then turns that extent into bar positions and page size, so it has to
 * run on the result of arrangePage for the same page. The caption lists serve gridShownOnPage,
 * which decides by page, report type and tab caption whether a grid appears.
 */
#include "maskctl/mask/MaskLayout.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace zarp::mask {

namespace {

/// Report types whose later pages hold their grids on tabs of their own.
const QSet<QString>& vdaReportTypes()
{
    // Looked up with the lower-cased report type, so an entry containing a capital would never
    // match.
    static const QSet<QString> s{QStringLiteral("vda25"),     QStringLiteral("vda25eng"),     QStringLiteral("vda25pnest"),
                                 QStringLiteral("vda25pnesteng"), QStringLiteral("vda25nest"), QStringLiteral("vda25nesteng")};
    return s;
}

/// Tabs of those report types that show no characteristic grid (lower case).
const QSet<QString>& vdaTabsWithoutGrid()
{
    // The ampersands of the captions take part in the comparison: "Prozess-F&MEA" matches once
    // lower-cased, the same caption without its ampersand does not.
    static const QSet<QString> s{
        QString::fromUtf8("&sw.-prüfbericht"), QStringLiteral("prozess-f&mea"), QStringLiteral("prozessab&lauf"), QStringLiteral("p&lp"),
        QStringLiteral("a&bs. bes. merkmale"), QString::fromUtf8("pr&üfmittelfähigkeit"), QString::fromUtf8("&werkzeugübersicht"),
        QString::fromUtf8("&nachw. vereinb. kapazität"),
        QStringLiteral("se&lbstbewertung"), QStringLiteral("te&ilelebenslauf"), QString::fromUtf8("&ladungsträger"),
        QStringLiteral("&ppf status lieferk."), QStringLiteral("&beschichtungssysteme"), QStringLiteral("&muster"), QStringLiteral("&techn.spezi."),
        QStringLiteral("pro&dukt-fmea"), QStringLiteral("e&inhaltung ges. forder."), QStringLiteral("&konstruktion"), QStringLiteral("so&nstiges"),
        QStringLiteral("&software test report"), QStringLiteral("process f&mea"), QStringLiteral("proces &flow chart"), QStringLiteral("c&ontrol plan"),
        QStringLiteral("special c&haracteristics"), QStringLiteral("capa&bility testing equip."), QStringLiteral("&tooling list"),
        QStringLiteral("confi&rmation of agreed cap."), QStringLiteral("part &history"), QStringLiteral("&transport"),
        QStringLiteral("&ppa status supply chain"), QStringLiteral("&coating systems"), QStringLiteral("&others"), QStringLiteral("s&amples"),
        QStringLiteral("&technical spec."), QStringLiteral("pro&duct fmea"), QStringLiteral("&legal requirements"), QStringLiteral("desi&gn"),
        QStringLiteral("written self-assesment"), QStringLiteral("seriennreife/produkt"), QStringLiteral("serienreife/prozess"),
        QStringLiteral("series product"), QStringLiteral("series process")};
    return s;
}

/// Tabs of any report type that show no grid, compared exactly.
const QSet<QString>& tabsWithoutGrid()
{
    static const QSet<QString> s{QStringLiteral("Mat.Blatt"),     QStringLiteral("Ma&t.Sheet"),       QStringLiteral("L&iste M&C"),
                                 QStringLiteral("&Inhalt (PPF)"), QStringLiteral("&Contents (PPF)"), QStringLiteral("Co&ntenu (PPF)"),
                                 QString::fromUtf8("&Engagement qualité"), QStringLiteral("&Fiche conditionnemt")};
    return s;
}

/// Rounds to the nearest integer, a half to the even neighbour.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }

}  // namespace

bool gridShownOnPage(int16_t page, const QString& berichtstyp, bool visible, const QString& tabCaption)
{
    // Pages up to 1 show their grid even when visible is false; the caption lists count from page
    // 2 on.
    if (page <= 1)
        return true;
    if (visible && vdaReportTypes().contains(berichtstyp.toLower()) && vdaTabsWithoutGrid().contains(tabCaption.toLower()))
        return false;
    return visible && !tabsWithoutGrid().contains(tabCaption);
}

// Moves a cursor that lies between tab stops on to a later stop, leaving a gap of half to one and
// a half stops. With tabStop 200, 450 gives 2 * 200 + 200 = 600 and 510 gives 3 * 200 + 200 = 800.
// The left margin, exact multiples and a tabStop of 0 or less leave the cursor as it is.
int32_t rasterCursor(int32_t cursor, int32_t left, int32_t tabStop)
{
    if (cursor != left && tabStop > 0 && cursor % tabStop > 0)
        return tabStop * roundEven(double(cursor) / tabStop) + tabStop;
    return cursor;
}

// Runs once over the first count definitions, skipping null entries. Order matters, because
// flowing elements take their place from the cursor and row height their predecessors left. An
// empty gridRule lets every grid with a positive ObjIndex show.
LayoutResult arrangePage(const std::vector<std::shared_ptr<EinPosi>>& defs, int16_t count, const LayoutMetrics& m, const LayoutPage& page,
                         const LayoutRights& rights, const std::function<bool(const EinPosi&)>& gridRule)
{
    LayoutResult r;
    // Positions are 32-bit, so a long page goes on below 32,767 twips: even
    // 32,767 rows of the tallest definition stay inside the range.
    const int32_t zh = m.zeilenHoehe;
    // rowH is the height of the row being filled; it is added to cursorY when the next row begins.
    // A break on the very first element therefore already moves it down by one row height.
    int32_t cursorX = page.left, cursorY = 0, rowH = zh;
    bool nothingYet = true;
    int16_t tabCounter = 0;
    const bool maskLocked = rights.readOnly || rights.gesperrt;
    // The place of the element handled last; a definition of another page
    // and a horizontal line count with it (0 before the first).
    int32_t x = 0, y = 0;
    // The extent grows only by an element that starts beyond it.
    auto extend = [&r](int32_t left, int32_t top, int32_t width) {
        // The reserve of 400 is fixed and ignores the element's height: with maxY at 900, a top of
        // 800 changes nothing and a top of 1000 gives 1400.
        if (r.maxY < top)
            r.maxY = top + 400;
        if (r.maxX < left)
            r.maxX = left + width;
    };

    // Locked: disabled without asking. Otherwise the host is asked once per
    // control; a refused right or a blocked definition disables it too.
    auto lockedOrRefused = [&](bool locked, bool block, const QString& field) {
        if (locked)
            return true;
        // Without the rights flag neither the host nor the definition's Block is considered, and
        // saveBar stays as it was.
        if (!rights.rightsFlag)
            return false;
        // A missing checkRight callback counts as a refusal.
        const bool granted = rights.checkRight ? rights.checkRight(field) : false;
        if (!block && granted) {
            // One granted control is enough to ask for the save bar; later refusals do not take it
            // back.
            r.saveBar = true;
            return false;
        }
        return true;
    };
    auto rowRule = [&](int32_t h) {
        // A taller element gets half a row of spacing as well: with zh 300 and rowH 300, a height
        // of 500 makes the row 650. Repeating the call with the same height then changes nothing.
        if (rowH < h)
            rowH = roundEven(zh / 2.0 + h);
    };

    for (int i = 0; i < count && i < int(defs.size()); ++i) {
        const EinPosi* d = defs[size_t(i)].get();
        if (!d)
            continue;
        // Set before the page test, so it ends as the ObjIndex of the last non-null definition,
        // whatever its page.
        r.lastObjIndex = d->ObjIndex;
        // A definition of another page does not move this page's cursor; it
        // counts for the extent with its own width at the last place.
        if (d->Seite != page.page) {
            extend(x, y, d->Width);
            continue;
        }
        const int16_t k = d->HxMode;
        Placement pl;
        pl.def = int16_t(i);
        pl.kind = k;
        int32_t W = d->Width, H = d->height, e = 0;

        if (k == HxModes::Strich) {
            y = nothingYet ? page.top : cursorY + rowH;
            pl.x = page.left, pl.y = y, pl.w = page.pageW, pl.h = m.strichHeight;
            r.placements.push_back(pl);
            cursorX = page.left;
            cursorY = y + m.strichHeight;
            // With the row height at 0, a definition with NewLine right after the line starts
            // directly below it instead of skipping an empty row.
            rowH = 0;
            // The line follows the page's width; for the extent it counts
            // with its own width at the place of the element before it.
            extend(x, y, d->Width);
            nothingYet = false;
            continue;
        }

        if (W == -1)
            W = m.zeichenBreite * d->Anz;
        // A date ignores the definition's width. The amount in e counts towards the row break and
        // is later taken off the box, while the cursor advances by W alone.
        if (k == HxModes::Datum) {
            W = m.datumBreite + 285;
            e = 570;
        }
        // For a width of 2000 and a zeichenBreite of 100 the box becomes 2000 - 100 - 285 = 1615,
        // and the cursor still moves on by 2000.
        if (d->EinMode == EinModes::Katalog)
            e = 285;

        // A fixed position leaves the flow cursor alone, but the element's height can still raise
        // the current row.
        if (!d->AutoArrange) {
            x = d->xp;
            y = d->yp;
        } else {
            cursorX = rasterCursor(cursorX, page.left, m.feldTabStop);
            x = cursorX;
            bool rowBreak = x + W + e > page.pageW;
            cursorX += W;
            // A grid always opens a new row, and one without a width of its own takes the page
            // width before the cursor is set from W.
            if (k == HxModes::Grid) {
                rowBreak = true;
                if (d->Width == -1)
                    W = page.pageW;
            }
            if (rowBreak || d->NewLine) {
                x = page.left;
                cursorX = page.left + W;
                // The finished row's height has to be added before rowH is reset for the new row.
                cursorY += rowH;
                rowH = zh;
            }
            y = cursorY;
        }

        bool placed = true;
        if (IstEingabeFeld(k)) {
            const bool locked = maskLocked || d->ReadOnly;
            pl.inputLocked = lockedOrRefused(locked, d->Block, d->sym);
            pl.tabIndex = tabCounter;
            W = W - m.zeichenBreite - e;
            pl.x = x, pl.y = y, pl.w = W, pl.h = H;
            rowRule(H);
            if (k == HxModes::Datum) {
                pl.dateButton = true;
                pl.dateLocked = lockedOrRefused(locked, d->Block, d->sym);
            }
            if (d->EinMode == EinModes::MemoKatalog || d->EinMode == EinModes::Katalog) {
                pl.kataButton = true;
                // In winstart mode the button is hidden and the host is not asked about it.
                if (rights.winstart)
                    pl.kataHidden = true;
                else
                    pl.kataLocked = lockedOrRefused(locked, d->Block, d->sym);
            }
            rowRule(H);
            // Still 0 when the box follows a separator line and has no positive height; without a
            // full row here the next break would put its element on top of this one.
            if (rowH == 0)
                rowH = zh;
        } else if (k == HxModes::Grid) {
            // An automatic height fills the page from the cursor down, with 100 as the lower
            // limit.
            if (H == -1)
                H = page.pageH - cursorY;
            if (H < 100)
                H = 100;
            // Keeps 50 free at the right edge: with pageW 9000 and x 100, a full-width grid
            // shrinks to 8850.
            if (x + W + 50 > page.pageW)
                W = std::max(page.pageW - x - 50, 100);
            pl.x = x, pl.y = y, pl.w = W, pl.h = H;
            // A grid that is not shown keeps its placement and its room, but no right is asked for
            // it, so it cannot bring up the save bar.
            pl.gridShown = d->ObjIndex > 0 && (!gridRule || gridRule(*d));
            if (pl.gridShown) {
                pl.gridLocked = lockedOrRefused(maskLocked, d->Block, QStringLiteral("grid") + QString::number(d->ObjIndex));
                if (page.page > 1)
                    r.partReportGrid = true;
            }
        } else if (k == HxModes::Display) {
            pl.tabIndex = tabCounter;
            W = W - m.zeichenBreite - e;
            pl.x = x, pl.y = y, pl.w = W, pl.h = H;
            rowRule(H);
            if (rowH == 0)
                rowH = zh;
        } else if (k == HxModes::Button) {
            W = W - m.zeichenBreite - e;
            if (H == -1)
                H = zh;
            // The button lines up with the input boxes below their labels.
            pl.x = x, pl.y = y + m.labelHeight, pl.w = W, pl.h = H;
            rowRule(H);
            if (rowH == 0)
                rowH = zh;
        } else if (k == HxModes::StrichBild) {
            // An xp of -1 aligns the strip to the right edge with a margin of 10, replacing the x
            // found above.
            if (d->xp == -1)
                x = page.pageW - W - 10;
            // A strip of automatic height takes one row.
            const int32_t h = H == -1 ? zh : H;
            pl.x = x, pl.y = y, pl.w = W, pl.h = h;
            cursorX = page.left;
            cursorY = y + std::max(h, zh);
        } else if (k == HxModes::Strich2) {
            if (H == -1)
                H = zh;
            pl.x = x, pl.y = y, pl.w = 40, pl.h = H;
        } else {
            placed = false;  // a kind without a control still takes its room
            pl.x = x, pl.y = y, pl.w = W, pl.h = H;
        }
        // The two strip kinds neither raise the row height nor use up a tab number; the other
        // kinds that reach this point advance the tab counter by 2.
        if (k != HxModes::StrichBild && k != HxModes::Strich2) {
            if (rowH < H)
                rowH = H;
            tabCounter = int16_t(tabCounter + 2);
        }
        if (placed)
            r.placements.push_back(pl);
        extend(x, y, W);
        nothingYet = false;
    }
    return r;
}

// The record keeps the bar positions at the page's outer edges, while hor and vert hold the places
// to use, moved inwards when the bars need room within the page.
PageScroll pageScroll(const LayoutPage& page, const LayoutResult& result, bool modern, bool failed, int32_t bar)
{
    PageScroll s;
    clsScroll& rec = s.record;
    rec.m_nPage = page.page;
    rec.m_lScrHorLeft = page.left;
    rec.m_lScrHorTop = page.top + page.pageH;
    rec.m_lScrHorWidth = page.pageW;
    rec.m_lScrHorHeight = bar;
    rec.m_lScrVertLeft = page.left + page.pageW;
    rec.m_lScrVertTop = page.top;
    rec.m_lScrVertWidth = bar;
    rec.m_lScrVertHeight = page.pageH;
    s.hor = {rec.m_lScrHorLeft, rec.m_lScrHorTop, rec.m_lScrHorWidth, rec.m_lScrHorHeight};
    s.vert = {rec.m_lScrVertLeft, rec.m_lScrVertTop, rec.m_lScrVertWidth, rec.m_lScrVertHeight};
    s.frmPageWidth = page.pageW;
    s.frmPageHeight = page.pageH;
    const bool roomForBars = modern && !failed;

    // The vertical bar is settled first because it may narrow the page for the horizontal test.
    // With pageH 6000 and maxY 5900, 6100 exceeds 6000, and the value becomes 5900 + 1600 - 6000 =
    // 1500, or 100 when failed is set.
    if (result.maxY + 200 > s.frmPageHeight) {
        if (roomForBars) {
            s.frmPageWidth -= bar;
            s.vert = {rec.m_lScrVertLeft - bar, rec.m_lScrVertTop, rec.m_lScrVertWidth, rec.m_lScrVertHeight};
        }
        rec.m_bScrVertVisible = true;
        rec.m_lScrVertValue = result.maxY + (failed ? 200 : 1600) - s.frmPageHeight;
    }
    // Compares with the width already reduced: for pageW 9000, bar 250 and maxX 8900, a modern
    // page with a vertical bar has 8750 left and gets a horizontal bar with value 150; at the full
    // 9000 it would get none.
    if (result.maxX > s.frmPageWidth) {
        if (roomForBars) {
            s.frmPageHeight -= bar;
            s.hor = {rec.m_lScrHorLeft, rec.m_lScrHorTop - bar, rec.m_lScrHorWidth - (rec.m_bScrVertVisible ? bar : 0), rec.m_lScrHorHeight};
        }
        rec.m_bScrHorVisible = true;
        rec.m_lScrHorValue = result.maxX - s.frmPageWidth;
    }
    return s;
}

}  // namespace zarp::mask
