/*
 * Drives the mask control without widgets, on a headless surface, and checks controls, page
 * frames, scroll bars, focus moves and raised events. Definition lines go in through AddMaskPos,
 * CreateFields makes controls and fields from them, and ArrangeFields places the current page; a
 * tab click then arranges the page it shows. Definitions are counted from 0 by posi(), while
 * fields, displays, grids and pages are counted from 1, so one line can have two numbers.
 * References to the state and its frames stay live: a test reads new values through them after
 * each step.
 */
#include "MaskTestEnv.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "platform/registry/UserSettings.h"

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::com::Args;
using zarp::vb::Variant;

namespace {

/// One definition line ("POSI=" text): caption, symbol, kind, page, flags
/// (1 new line, 2 mandatory, 16 read-only), width, catalog name, place.
QString posiLine(const QString& sym, int kind, int page = 1, int flags = 0, int width = 2000, const QString& katname = {}, int xp = -1, int yp = 0,
                 int height = 285, const QString& bez = {})
{
    // Columns run caption, symbol, x, y, width, height, 20, kind, page, 0, catalog name, flags.
    // Symbol t1, kind 73, page 1, flags 18 give t1,t1,-1,0,2000,285,20,73,1,0,,18: without a
    // caption the symbol stands in for it, and x = -1 leaves the place to the arrangement.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,20,%7,%8,0,%9,%10")
        .arg(bez.isEmpty() ? sym : bez, sym)
        .arg(xp)
        .arg(yp)
        .arg(width)
        .arg(height)
        .arg(kind)
        .arg(page)
        .arg(katname)
        .arg(flags);
}

// A grid is kind 1000 with neither caption nor symbol. It takes a definition position and a grid
// number, but no field number.
QString gridLine(int page) { return QStringLiteral(",,-1,-1,-1,-1,15,1000,%1,0,,,,,grid,500,").arg(page); }

// Fixture for masks on the headless surface. Its events list holds one line per raised event, the
// name followed by the arguments, such as "CheckRight a write".
class MaskPagesTest : public MaskTest {
protected:
    /// A control with its look set up and the given definitions created.
    std::shared_ptr<Menue> mask(const QStringList& lines, const QString& pages = {})
    {
        auto m = std::make_shared<Menue>();
        // The focus call comes first, as it sets up the look the controls are created with. Tests
        // that need a font or a control height set before creation build their mask by hand
        // instead.
        m->UserControl_GotFocus();
        for (const QString& l : lines)
            m->AddMaskPos(l);
        m->CreateFields();
        if (!pages.isEmpty())
            m->setSetPages(pages);
        // The recorder is connected last, so events raised while the mask is built are not in the
        // list. With the control as context the connection ends when the control goes.
        QObject::connect(m.get(), &zarp::com::ComObject::eventRaised, m.get(), [this](int, const QString& name, Args& args) {
            QString line = name;
            for (const Variant& a : args)
                line += u' ' + a.toString();
            events << line;
        });
        return m;
    }
    static HeadlessControl* ctl(Menue& m, MaskArray a, int16_t i) { return dynamic_cast<HeadlessControl*>(m.mask().control(a, i)); }
    // The unchecked cast holds because no MaskWidget is attached here, which leaves the control on
    // its headless surface.
    static HeadlessSurface& surface(Menue& m) { return static_cast<HeadlessSurface&>(m.mask().surface()); }
    /// The live field that has the focus; 0 for none.
    static int focusedField(Menue& m)
    {
        // Compares the focused control with each field's input control, so a focused grid gives 0
        // too: it belongs to no field.
        const HeadlessControl* f = surface(m).focus;
        for (int n = 1; n <= m.mask().state().m_nAnzFeld; ++n)
            if (f && m.mask().feld(int16_t(n))->InpObj() == f)
                return n;
        return 0;
    }
    static void tab(Menue& m, int16_t page) { m.TabClick(page); }
    QStringList events;
};

}  // namespace

TEST_F(MaskPagesTest, AnEmptyMaskCreatesNothing)
{
    auto m = mask({});
    // A mask without definitions still counts as created, with no control loaded, and the
    // arrangement goes on to show page 1.
    EXPECT_TRUE(m->mask().state().m_bFieldsCreated);
    EXPECT_FALSE(m->mask().state().frames.tabStripVisible);
    EXPECT_EQ(surface(*m).loadedCount(), 0u);
    m->ArrangeFields();
    EXPECT_EQ(m->mask().state().m_nAktSeite, 1);
    EXPECT_TRUE(m->mask().state().frames.frmSeiteVisible[1]);
}

TEST_F(MaskPagesTest, CreateFieldsMakesControlsFieldsAndLinksByKind)
{
    // Ten definitions: t1, d1, d2, k1, k2, m1 and t9 become fields 1 to 7, the two of kind 1300
    // displays 1 and 2, and the one of kind 1000 grid 1. The flags 2 | 16 make t1 mandatory and
    // read-only at once.
    auto m = mask({posiLine(QStringLiteral("t1"), 73, 1, 2 | 16),
                   posiLine(QStringLiteral("d1"), 68),
                   posiLine(QStringLiteral("d2"), 68, 1, 16),
                   gridLine(1),
                   posiLine(QStringLiteral("k1"), 75),
                   posiLine(QStringLiteral("k2"), 775),
                   posiLine(QStringLiteral("m1"), 77),
                   posiLine(QStringLiteral("shows"), 1300, 1, 0, 2000, QStringLiteral("t9")),
                   posiLine(QString(), 1300, 1, 0, 2000, QString(), -1, 0, 285, QStringLiteral("Caption only")),
                   posiLine(QStringLiteral("t9"), 73)});
    MaskBuilder& b = m->mask();
    EXPECT_EQ(b.state().m_nAnzFeld, 7);
    EXPECT_EQ(b.state().m_nAnzDisplay, 2);
    EXPECT_EQ(m->grid().gridCount(), 1);

    // A read-only mandatory field is never mandatory and takes no input.
    EXPECT_FALSE(b.feld(1)->Pflicht);
    EXPECT_FALSE(*ctl(*m, MaskArray::txtEingabeU, 1)->enabled());
    // Date fields: 8 characters and a calendar button, disabled when read-only.
    EXPECT_EQ(b.posi(1)->Anz, 8);
    EXPECT_EQ(ctl(*m, MaskArray::txtEingabeU, 2)->m_maxLength, 8);
    EXPECT_EQ(b.feld(2)->btnIndex, 1);
    EXPECT_TRUE(*ctl(*m, MaskArray::btnKalender, 1)->enabled());
    EXPECT_FALSE(*ctl(*m, MaskArray::btnKalender, 2)->enabled());
    // The grid's tag is its definition's position, not its number.
    EXPECT_EQ(b.posi(3)->ObjIndex, 1);
    EXPECT_EQ(ctl(*m, MaskArray::grdScroll, 1)->m_tag, QStringLiteral("3"));
    // Each catalog field has a button of its own.
    EXPECT_EQ(b.feld(4)->btnIndex, 1);
    EXPECT_EQ(b.feld(5)->btnIndex, 2);
    EXPECT_NE(ctl(*m, MaskArray::btnKata, 2), nullptr);
    EXPECT_NE(ctl(*m, MaskArray::txtMemo, 5), nullptr);
    // Memos, with a catalog or without, are multi-line, wrap their lines and
    // keep their edit box; a single-line field does none of it.
    for (int16_t n : {5, 6}) {
        const HeadlessControl* memo = ctl(*m, MaskArray::txtMemo, n);
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->m_multiLine && memo->m_wordWrap && memo->m_keepAlive) << n;
    }
    const HeadlessControl* single = ctl(*m, MaskArray::txtEingabeU, 7);
    EXPECT_FALSE(single->m_multiLine || single->m_wordWrap || single->m_keepAlive);
    // Nothing shows before the arrangement.
    EXPECT_FALSE(*ctl(*m, MaskArray::lblLabel, 1)->visible());

    // Displays: linked to a field defined later, or a caption of their own.
    b.feld(7)->setInhalt(QStringLiteral("value"));
    EXPECT_EQ(ctl(*m, MaskArray::txtDisplay, 1)->m_text, QStringLiteral("value"));
    EXPECT_EQ(b.displayFeld(2)->typ, HxModes::DisplayAllein);
    EXPECT_EQ(ctl(*m, MaskArray::lblDisplay, 2)->m_caption, QStringLiteral("Caption only"));
    EXPECT_FALSE(*ctl(*m, MaskArray::txtDisplay, 1)->enabled());
}

TEST_F(MaskPagesTest, OnlyTheMemoWithoutCatalogTakesTheSymbolFont)
{
    // Built by hand, since the font name has to be set before CreateFields makes the memos. Kind
    // 77 takes it; kind 775, the memo with a catalog, stays with Arial.
    auto m = std::make_shared<Menue>();
    m->UserControl_GotFocus();
    m->setFontName(QStringLiteral("Hx Form- und Lagetoleranzen"));
    m->AddMaskPos(posiLine(QStringLiteral("m1"), 77));
    m->AddMaskPos(posiLine(QStringLiteral("m2"), 775));
    m->CreateFields();
    EXPECT_EQ(ctl(*m, MaskArray::txtMemo, 1)->m_font.name, QStringLiteral("Hx Form- und Lagetoleranzen"));
    EXPECT_EQ(ctl(*m, MaskArray::txtMemo, 2)->m_font.name, QStringLiteral("Arial"));
}

TEST_F(MaskPagesTest, GridsBeyond200AreIgnoredAndClearingStillWorks)
{
    // The grids take positions 0 to 200, the text field position 201. Position 199 holds grid 200,
    // the last one made; position 200 keeps object number 0, which marks a definition without a
    // control.
    QStringList lines;
    for (int i = 0; i < 201; ++i)
        lines << gridLine(1);
    lines << posiLine(QStringLiteral("after"), 73);
    auto m = mask(lines);
    EXPECT_EQ(m->grid().gridCount(), 200);
    EXPECT_EQ(m->mask().posi(199)->ObjIndex, 200);
    EXPECT_EQ(m->mask().posi(200)->ObjIndex, 0);
    EXPECT_EQ(m->mask().feld(1)->sym, QStringLiteral("after"));
    m->ArrangeFields();  // the 201st has no control to place
    EXPECT_TRUE(m->ClearMask());
    EXPECT_EQ(m->grid().gridCount(), 0);
    EXPECT_EQ(surface(*m).loadedCount(), 0u);
    EXPECT_FALSE(m->mask().state().m_bFieldsCreated);
}

TEST_F(MaskPagesTest, PagesAreArrangedOnTheirFirstShow)
{
    // One field per page: ArrangeFields places page 1 alone, and b waits, invisible, until its tab
    // is clicked.
    auto m = mask({posiLine(QStringLiteral("a"), 73), posiLine(QStringLiteral("b"), 73, 2)}, QStringLiteral("One^Two"));
    m->ArrangeFields();
    HeadlessControl* a = ctl(*m, MaskArray::txtEingabeU, 1);
    HeadlessControl* b = ctl(*m, MaskArray::txtEingabeU, 2);
    EXPECT_TRUE(m->mask().state().frames.tabStripVisible);
    EXPECT_TRUE(a->m_visible);
    EXPECT_EQ(a->m_container, 1);
    EXPECT_FALSE(b->m_visible);
    // Page 1 shows before any tab is clicked.
    EXPECT_TRUE(m->mask().state().frames.frmPageVisible);
    EXPECT_EQ(m->mask().state().frames.frontPage, 1);
    // Where the engine put it: the label at the row's top, the box below it.
    EXPECT_EQ(ctl(*m, MaskArray::lblLabel, 1)->m_left, 50);
    EXPECT_EQ(ctl(*m, MaskArray::lblLabel, 1)->m_top, 0);
    EXPECT_EQ(a->m_top, 285 - 60);
    EXPECT_EQ(a->m_width, 2000 - m->mask().state().m_nZeichenBreite);

    tab(*m, 2);
    EXPECT_TRUE(b->m_visible);
    EXPECT_EQ(b->m_container, 2);
    EXPECT_EQ(m->mask().state().m_nAktSeite, 2);
    EXPECT_TRUE(m->mask().state().frames.frmSeiteVisible[2]);
    EXPECT_EQ(m->mask().state().frames.frontPage, 2);
    EXPECT_TRUE(events.contains(QStringLiteral("TabClick 2")));
    EXPECT_EQ(focusedField(*m), 2);

    // While the mask is busy a tab click changes nothing.
    m->grid().BeginUpdate();
    m->mask().tabSelected(1);
    EXPECT_EQ(m->mask().state().m_nAktSeite, 2);
    m->grid().EndUpdate();
}

TEST_F(MaskPagesTest, AMaskBuiltAgainOverAnotherPageShowsThePageItsTabsSelect)
{
    const QStringList lines{posiLine(QStringLiteral("a"), 73), posiLine(QStringLiteral("b"), 73, 2)};
    // Page 2 is left in front on purpose: a frame order carried over into the rebuilt mask would
    // show page 2 under the selected tab 1.
    auto m = mask(lines, QStringLiteral("One^Two"));
    m->ArrangeFields();
    tab(*m, 2);
    // Arranged again on page 2 (a resize): page 2 stays in front.
    m->ArrangeFields();
    EXPECT_EQ(m->mask().state().frames.frontPage, 2);
    // Built again from its definition, as a report loaded again does: the
    // new tabs select page 1, and page 1's frame is the one in front.
    m->ClearMask();
    for (const QString& l : lines)
        m->AddMaskPos(l);
    m->CreateFields();
    m->setSetPages(QStringLiteral("One^Two"));
    m->ArrangeFields();
    const auto& fr = m->mask().state().frames;
    EXPECT_EQ(m->mask().state().selectedTab, 1);
    EXPECT_EQ(fr.frontPage, 1);
    EXPECT_TRUE(fr.frmSeiteVisible[1]);
    EXPECT_TRUE(ctl(*m, MaskArray::txtEingabeU, 1)->m_visible);
    EXPECT_EQ(ctl(*m, MaskArray::txtEingabeU, 1)->m_container, 1);
}

TEST_F(MaskPagesTest, AutomaticFieldsKeepTheirDefinedWidthsWhateverTheirCaptions)
{
    const QString caption = QStringLiteral("A caption far longer than its field");
    // A 35-character caption over a field of 600 twips must neither widen its box nor push the
    // next field further on.
    auto m = mask({posiLine(QStringLiteral("a"), 73, 1, 0, 600, {}, -1, 0, 285, caption), posiLine(QStringLiteral("b"), 73)});
    m->ArrangeFields();
    const int16_t zeichen = m->mask().state().m_nZeichenBreite;
    EXPECT_EQ(ctl(*m, MaskArray::txtEingabeU, 1)->m_width, 600 - zeichen);
    EXPECT_EQ(ctl(*m, MaskArray::lblLabel, 1)->m_caption, caption);
    // The next field takes the raster point after the defined width: 50 + 600
    // lies nearest to 600, so it starts at 800.
    EXPECT_EQ(ctl(*m, MaskArray::lblLabel, 2)->m_left, 800);
}

TEST_F(MaskPagesTest, EveryPageHasItsScrollRecordPagesBeyond128Too)
{
    QStringList tabs;
    for (int i = 1; i <= 150; ++i)
        tabs << QStringLiteral("P%1").arg(i);
    // The only field sits on page 150, behind 149 empty pages. at() throws for a missing record
    // instead of adding one, so the lookup itself cannot create what it checks.
    auto m = mask({posiLine(QStringLiteral("far"), 73, 150)}, tabs.join(u'^'));
    m->ArrangeFields();
    tab(*m, 150);
    EXPECT_TRUE(ctl(*m, MaskArray::txtEingabeU, 1)->m_visible);
    const auto& rec = m->mask().state().m_aScroll.at(150);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->m_nPage, 150);
}

TEST_F(MaskPagesTest, APageWithoutBarsHidesThoseOfThePageBefore)
{
    auto m = mask({posiLine(QStringLiteral("low"), 73, 1, 0, 2000, {}, 100, 20000), posiLine(QStringLiteral("b"), 73, 2)}, QStringLiteral("One^Two"));
    m->ArrangeFields();
    const MaskFrames& fr = m->mask().state().frames;
    ASSERT_TRUE(fr.scrVert.visible);
    const int32_t max = fr.scrVert.max;
    // The scroll range is the content's reach less the visible height. The reach is the field's
    // top at 20000 plus 400, plus 1600 of room below.
    EXPECT_EQ(max, 20400 + 1600 - fr.frmPage.height);
    tab(*m, 2);
    EXPECT_FALSE(fr.scrVert.visible);
    tab(*m, 1);  // shown again: its bar comes back
    EXPECT_TRUE(fr.scrVert.visible);
    EXPECT_EQ(fr.scrVert.max, max);
    tab(*m, 2);
    EXPECT_FALSE(fr.scrVert.visible);
}

TEST_F(MaskPagesTest, ALongPagesFrameKeepsReachingItsLastFieldWhenAnotherPageIsArranged)
{
    // Rows of 2000 twips: the 25th field of page 1 starts at 50,000 twips.
    QStringList lines{QStringLiteral(",,2000,,,,,1101")};
    for (int i = 1; i <= 25; ++i)
        lines << posiLine(QStringLiteral("f%1").arg(i), 73, 1, 1);
    lines << posiLine(QStringLiteral("other"), 73, 2);
    auto m = mask(lines, QStringLiteral("One^Two"));
    m->ArrangeFields();
    const MaskFrames& fr = m->mask().state().frames;
    EXPECT_EQ(m->mask().feld(25)->yp, 50000);
    // 50400 + 1600 is 52000, more than the 40000 that page 2's frame gets, so a frame set back to
    // the common height would cut off the end of page 1.
    const int32_t reach = 50400 + 1600;
    EXPECT_EQ(fr.scrVert.max, reach - fr.frmPage.height);
    EXPECT_EQ(fr.frmSeite[1].height, reach);
    tab(*m, 2);  // arranging page 2 sets every frame up again
    EXPECT_EQ(fr.frmSeite[2].height, 40000);
    tab(*m, 1);
    EXPECT_EQ(fr.frmSeite[1].height, reach);
    m->mask().ScrollFieldIntoView(25);
    EXPECT_EQ(fr.frmSeite[1].top, -(reach - fr.frmPage.height));
    EXPECT_EQ(fr.scrVert.value, fr.scrVert.max);
}

TEST_F(MaskPagesTest, LockedControlsAreMarkedTheYesNoBoxToo)
{
    auto m = mask({posiLine(QStringLiteral("yn"), 69), posiLine(QStringLiteral("t"), 73), posiLine(QStringLiteral("d"), 68)});
    // Set between creation and arrangement, as the arrangement is what applies the lock to the
    // controls.
    m->input().fields().m_bReadOnly = true;
    m->ArrangeFields();
    for (auto [array, index] : {std::pair{MaskArray::picBox, 1}, {MaskArray::txtEingabeU, 2}, {MaskArray::txtEingabeU, 3}, {MaskArray::btnKalender, 1}}) {
        HeadlessControl* c = ctl(*m, array, int16_t(index));
        EXPECT_FALSE(c->m_enabled) << int(array);
        EXPECT_EQ(c->m_tag, QStringLiteral("disable")) << int(array);
        EXPECT_TRUE(c->m_visible);
    }
    EXPECT_EQ(m->mask().feld(1)->BackColor, int32_t(0x80000000));
    // A yes-no box is 200 twips square whatever width it is given.
    EXPECT_EQ(ctl(*m, MaskArray::picBox, 1)->m_width, 200);
}

TEST_F(MaskPagesTest, RightsAreAskedOnEveryFirstArrangement)
{
    auto m = mask({posiLine(QStringLiteral("a"), 73), posiLine(QStringLiteral("b"), 68)});
    m->input().fields().m_bRightsFlag = true;
    // Connected after the recorder, so each question is written down before it is answered. The
    // answer is given through m_bRightValue while the event runs, and for a alone.
    QObject::connect(m.get(), &zarp::com::ComObject::eventRaised, m.get(), [&](int id, const QString&, Args& args) {
        // Before :: only namespaces and types are looked up, so events::CheckRight is the event's
        // number although the fixture has a list named events.
        if (id == events::CheckRight && args[0].toString() == QLatin1String("a"))
            m->input().fields().m_bRightValue = true;
    });
    m->ArrangeFields();
    // One question for the text field a, two for the date field b. The yes for a must not carry
    // over to b, whose box stays disabled; one granted field is enough for the save bar.
    EXPECT_EQ(events, (QStringList{"CheckRight a write", "CheckRight b write", "CheckRight b write"}));
    EXPECT_TRUE(m->input().fields().m_bSaveBar);
    EXPECT_TRUE(ctl(*m, MaskArray::txtEingabeU, 1)->m_enabled);
    EXPECT_FALSE(ctl(*m, MaskArray::txtEingabeU, 2)->m_enabled);
    events.clear();
    m->ArrangeFields();
    EXPECT_EQ(events.size(), 3);
}

TEST_F(MaskPagesTest, PartReportPagesEnableTheirMenuEntryUntilTheMaskIsCleared)
{
    auto m = mask({gridLine(1), gridLine(2)}, QStringLiteral("One^Two"));
    const auto teilkill = [&] { return m->mask().texts().toolbar[5].entries[3].enabled; };
    m->ArrangeFields();
    EXPECT_FALSE(teilkill());  // grids of page 1 are no part reports
    tab(*m, 2);
    EXPECT_TRUE(teilkill());
    EXPECT_TRUE(ctl(*m, MaskArray::grdScroll, 2)->m_visible);
    ASSERT_GE(m->mask().state().m_aTeilberichtSeite.size(), 3u);
    EXPECT_TRUE(m->mask().state().m_aTeilberichtSeite[2]);
    tab(*m, 1);
    EXPECT_FALSE(teilkill());
    tab(*m, 2);  // shown again
    // Page 2 was arranged before, so the entry has to be enabled by showing the page and not only
    // by arranging it.
    EXPECT_TRUE(teilkill());
    m->ClearMask();
    EXPECT_EQ(m->mask().state().m_aTeilberichtSeite, std::vector<bool>{false});
}

TEST_F(MaskPagesTest, FirstAndLastFieldsWrapOnTheirPageOrMoveToTheNext)
{
    // Fields are a 1, b 2 (read-only) and c 3 on page 1, d 4 and e 5 on page 2, and r 6
    // (read-only) alone on page 3; page 4 has just a grid. Read-only fields are passed over, so
    // page 1 ends at c.
    auto m = mask({posiLine(QStringLiteral("a"), 73), posiLine(QStringLiteral("b"), 73, 1, 16), posiLine(QStringLiteral("c"), 73),
                   posiLine(QStringLiteral("d"), 73, 2), posiLine(QStringLiteral("e"), 73, 2), posiLine(QStringLiteral("r"), 73, 3, 16),
                   gridLine(4)},
                  QStringLiteral("One^Two^Three^Four"));
    m->ArrangeFields();
    MaskBuilder& b = m->mask();
    b.FocusFirstField(1);  // from the first field of page 1: its last field
    EXPECT_EQ(focusedField(*m), 3);
    b.FocusLastField(3);  // from the last of page 1: page 2, its first field
    EXPECT_EQ(b.state().m_nAktSeite, 2);
    EXPECT_EQ(focusedField(*m), 4);
    b.FocusLastField(5);  // from the last of page 2: its first field
    EXPECT_EQ(focusedField(*m), 4);
    // A page without a focusable field leaves the focus alone, a page that
    // holds only a grid too: its grid is no field.
    for (int16_t page : {3, 4}) {
        tab(*m, page);
        b.FocusFirstField(-1);
        b.FocusLastField(-1);
        EXPECT_EQ(focusedField(*m), 4) << page;
    }
    EXPECT_EQ(ctl(*m, MaskArray::grdScroll, 1)->m_focusCalls, 0);
}

TEST_F(MaskPagesTest, GettingTheFocusFocusesTheFirstFieldOfTheCurrentPage)
{
    auto m = mask({posiLine(QStringLiteral("a"), 73, 1, 16), posiLine(QStringLiteral("b"), 73), posiLine(QStringLiteral("c"), 73),
                   posiLine(QStringLiteral("d"), 73, 2), posiLine(QStringLiteral("e"), 73, 2)},
                  QStringLiteral("One^Two"));
    m->ArrangeFields();
    const struct {
        int16_t page;
        int first;  ///< the first field that may take the focus
    } pages[] = {{1, 2}, {2, 4}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        tab(*m, p.page);
        // The focus is first moved to the last field (c, then e); otherwise the check after
        // UserControl_GotFocus would pass without any move.
        m->mask().FocusLastField(-1);
        ASSERT_NE(focusedField(*m), p.first);
        m->UserControl_GotFocus();
        EXPECT_EQ(focusedField(*m), p.first);
    }
}

TEST_F(MaskPagesTest, PageKeysOutOfAGridGoToTheNextFocusableDefinition)
{
    // Positions 0 to 5 are a, grid 1, b, grid 2, a separator and c. FocusNextPosi takes the grid's
    // number, not its position, and a direction: -1 goes forward, 1 goes back.
    auto m = mask({posiLine(QStringLiteral("a"), 73), gridLine(1), posiLine(QStringLiteral("b"), 73), gridLine(2), posiLine(QString(), 1200, 2),
                   posiLine(QStringLiteral("c"), 73, 3)},
                  QStringLiteral("One^Two^Three"));
    m->ArrangeFields();
    MaskBuilder& b = m->mask();
    b.FocusNextPosi(2, -1);  // PageDown in the second grid: field c on page 3
    EXPECT_EQ(b.state().m_nAktSeite, 3);
    EXPECT_EQ(focusedField(*m), 3);
    // Field a at position 0 could take the focus but is not reached from position 1, so the focus
    // stays on c.
    b.FocusNextPosi(1, 1);  // PageUp in the grid at position 1: nothing
    EXPECT_EQ(focusedField(*m), 3);
    b.FocusNextPosi(2, 1);  // PageUp in the second grid: field b
    EXPECT_EQ(b.state().m_nAktSeite, 1);
    EXPECT_EQ(focusedField(*m), 2);
}

TEST_F(MaskPagesTest, FocusKeysMoveOnThePageAcrossPagesAndIntoGrids)
{
    auto m = mask({posiLine(QStringLiteral("a"), 73), posiLine(QStringLiteral("b"), 73, 1, 16), posiLine(QStringLiteral("c"), 73),
                   posiLine(QStringLiteral("d"), 73, 2), posiLine(QString(), 1200, 2), gridLine(2), posiLine(QStringLiteral("e"), 73, 2)},
                  QStringLiteral("One^Two"));
    m->ArrangeFields();
    FieldInput& in = m->input();
    // from is the field the key is pressed in, handed over by number, so a step does not depend on
    // where the focus is. page and focused are compared only when used is true.
    const struct {
        const char* name;
        int16_t from, key, shift;
        int page, focused;
        bool used;
    } steps[] = {
        {"Tab skips the read-only field", 1, 9, 0, 1, 3, true},
        {"Up goes back", 3, 38, 0, 1, 1, true},
        {"Shift+Tab goes back", 3, 9, 1, 1, 1, true},
        {"Down from the last field of page 1: page 2", 3, 40, 0, 2, 4, true},
        {"Up from the first field of page 2: page 1", 4, 38, 0, 1, 3, true},
        {"PageDown: the last field of the page", 1, 34, 0, 1, 3, true},
        {"Up in field 1 does nothing", 1, 38, 0, 1, 3, false},
        {"Tab in the last field of the last page does nothing", 5, 9, 0, 1, 3, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (m->mask().state().m_nAktSeite != m->mask().feld(s.from)->Seite)
            tab(*m, m->mask().feld(s.from)->Seite);
        // FeldKeyNavigation changes the key in place: 0 means the key was used up, another value
        // that it was not.
        int16_t key = s.key;
        in.FeldKeyNavigation(s.from, key, s.shift);
        if (s.used) {
            EXPECT_EQ(m->mask().state().m_nAktSeite, s.page);
            EXPECT_EQ(focusedField(*m), s.focused);
        }
        EXPECT_EQ(key == 0, s.used);
    }
    // Leaving the field before a separator and a grid goes into the grid.
    tab(*m, 2);
    int16_t key = 9;
    // Field 4 is d. The separator behind it is skipped, and the grid comes before e, so the grid
    // gets the focus.
    in.FeldKeyNavigation(4, key, 0);
    EXPECT_EQ(surface(*m).focus, ctl(*m, MaskArray::grdScroll, 1));
}

TEST_F(MaskPagesTest, TabMenuShortensRestoresAndStoresTheCaptions)
{
    // The page list alone makes the tabs, no definitions are needed. tabs counts from 0 and
    // TabClick from 1, so page 2 is tabs[1].
    auto m = mask({}, QStringLiteral("Alpha^Beta^Gamma"));
    MaskBuilder& b = m->mask();
    int16_t two = 2;
    m->ArrangeFields();
    m->TabClick(two);
    b.mnu_tab_Click(1);
    EXPECT_EQ(b.state().tabs[1].caption, QStringLiteral("Bet"));
    b.mnu_tab_Click(5);
    // Entry 5 stores one digit per tab, 1 for a shortened one, each followed by ^. The write goes
    // to the fixture's own registry stores.
    EXPECT_EQ(zarp::platform::UserSettings().get(QStringLiteral("HxMenue"), QStringLiteral("Init"), QStringLiteral("Tab")), QStringLiteral("0^1^0^"));
    b.mnu_tab_Click(3);
    EXPECT_EQ(b.state().tabs[0].caption, QStringLiteral("Alp"));
    // Entry 3 shortened Alpha after the state was stored; entry 6 gives the captions back, of
    // which the shortest, Beta, has four characters. The page list set next therefore follows the
    // stored state: Bet, but Alpha in full.
    b.mnu_tab_Click(6);
    for (const MaskTab& t : b.state().tabs)
        EXPECT_GT(t.caption.size(), 3);
    // The stored state comes back with the next page list of the mask.
    m->setSetPages(QStringLiteral("Alpha^Beta^Gamma"));
    EXPECT_EQ(b.state().tabs[1].caption, QStringLiteral("Bet"));
    EXPECT_EQ(b.state().tabs[0].caption, QStringLiteral("Alpha"));
}

TEST_F(MaskPagesTest, ScrollFieldIntoViewMovesThePageToTheFieldsCorner)
{
    // Built by hand, as the control's height has to be known before the arrangement: 3605 less
    // 375, 30 and 200 leaves an area of 3000.
    auto m = std::make_shared<Menue>();
    m->UserControl_GotFocus();
    // A page area 3000 twips high: the control less the tab row, border and bar.
    m->mask().frames().controlHeight = 3000 + 375 + 30 + 200;
    // Fields 1 to 4 get fixed places in this order. The lowest, at y 5000, sets the scroll range:
    // 5000 + 400 + 1600 - 3000 = 4000.
    for (const auto& [x, y] : {std::pair{100, 3000}, {100, 5000}, {100, 100}, {9000, 100}})
        m->AddMaskPos(posiLine(QStringLiteral("f%1_%2").arg(x).arg(y), 73, 1, 0, 2000, {}, x, y));
    m->CreateFields();
    m->ArrangeFields();
    MaskBuilder& b = m->mask();
    const MaskFrames& fr = b.state().frames;
    ASSERT_EQ(fr.frmPage.height, 3000);
    ASSERT_EQ(fr.scrVert.max, 5400 + 1600 - 3000);
    // Field 1 starts where the visible area of 3000 ends, so the page moves until the field's top
    // edge lies at the area's top.
    b.ScrollFieldIntoView(1);
    EXPECT_EQ(fr.frmSeite[1].top, -3000);
    EXPECT_EQ(fr.scrVert.value, 3000);
    b.ScrollFieldIntoView(1);  // inside now: no move
    EXPECT_EQ(fr.frmSeite[1].top, -3000);
    b.ScrollFieldIntoView(3);
    EXPECT_EQ(fr.frmSeite[1].top, -100);
    // Horizontally never beyond the page frame's width less the area's.
    b.ScrollFieldIntoView(4);
    // A shift to the corner at 9000 would pull the frame off the area; it ends at the frame's
    // surplus width, at most 200 here.
    EXPECT_EQ(fr.frmSeite[1].left, -(fr.frmSeite[1].width - fr.frmPage.width));
    EXPECT_GE(fr.frmSeite[1].left, -200);
}

TEST_F(MaskPagesTest, SetPosiGeometrieFixesOneDefinitionAndWritesTheLayout)
{
    // Positions are 0 for a, 1 and 2 for the grids, 3 for the separator. SetPosiGeometrie takes
    // the kind and the number within that kind, so kind 1000, number 2 is position 2; -1 leaves a
    // value as it is.
    auto m = mask({posiLine(QStringLiteral("a"), 73), gridLine(1), gridLine(1), posiLine(QString(), 1200)});
    const EinPosi before = *m->mask().posi(2);
    EXPECT_TRUE(m->mask().SetPosiGeometrie(1000, 2, 100, -1, -1, 3000));
    const EinPosi& g = *m->mask().posi(2);
    EXPECT_EQ(g.xp, 100);
    EXPECT_EQ(g.height, 3000);
    EXPECT_EQ(g.yp, before.yp);
    EXPECT_EQ(g.Width, before.Width);
    EXPECT_FALSE(g.AutoArrange);
    EXPECT_EQ(events.count(QStringLiteral("VarCommand 221")), 1);
    events.clear();
    // There is no field 7, and a separator cannot be fixed this way: both calls return false and
    // raise nothing.
    EXPECT_FALSE(m->mask().SetPosiGeometrie(73, 7, 1, 1, 1, 1));
    EXPECT_FALSE(m->mask().SetPosiGeometrie(1200, 1, 1, 1, 1, 1));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(m->mask().SetPosiGeometrie(73, 1, -1, 500, -1, -1));
    EXPECT_EQ(m->mask().posi(0)->yp, 500);
}

TEST_F(MaskPagesTest, PageSaveGesturesAreGatedEnterInAGridIsNot)
{
    // Each of the three flags alone is enough to refuse the save gesture.
    const struct {
        const char* name;
        bool winstart, readOnly, locked, saves;
    } cases[] = {{"open mask", false, false, false, true},
                 {"start mask", true, false, false, false},
                 {"read-only", false, true, false, false},
                 {"locked", false, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mask({gridLine(1)});
        int saves = 0, quits = 0;
        m->mask().onSave = [&] { ++saves; };
        m->mask().onQuit = [&] { ++quits; };
        m->input().fields().winstart = c.winstart;
        m->input().fields().m_bReadOnly = c.readOnly;
        m->mask().setGesperrt(c.locked);
        m->mask().saveGesture();
        EXPECT_EQ(saves, c.saves ? 1 : 0);
        m->mask().quitGesture();  // the quit gesture is never refused
        EXPECT_EQ(quits, 1);
        // Enter in a grid saves at once, past the page's gate: with the
        // toolbar hidden the host hears the save request.
        m->input().setToolbar(false);
        events.clear();
        // Grid 1, key 13 (Enter), no shift state. VarCommand 51 goes out in all four cases, the
        // read-only and the locked one included, and onSave is not called again.
        m->invoke(u"grdScroll_KeyDown", zarp::com::MemberKind::Method, {Variant(int16_t(1)), Variant(int16_t(13)), Variant(int16_t(0))});
        EXPECT_EQ(saves, c.saves ? 1 : 0);
        EXPECT_EQ(events, QStringList{QStringLiteral("VarCommand 51")});
    }
}

TEST_F(MaskPagesTest, CtrlShortcutsInAGridRunWhileTheirButtonsAreOutOfReach)
{
    // Mode 7 shows QUIT alone, and the host hides the toolbar as well.
    auto m = mask({gridLine(1)});
    m->input().setToolmode(7);
    m->input().setToolbar(false);
    const struct {
        char key;
        const char* event;
    } cases[] = {{'P', "PrintData"}, {'L', "VarCommand 1"}, {'H', "VarCommand 31"}, {'A', "VarCommand 35"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        events.clear();
        // Shift state 2 is Ctrl. Other events may come along, so the list is searched and not
        // compared whole.
        m->invoke(u"grdScroll_KeyDown", zarp::com::MemberKind::Method, {Variant(int16_t(1)), Variant(int16_t(c.key)), Variant(int16_t(2))});
        EXPECT_TRUE(events.contains(QString::fromLatin1(c.event))) << events.join(u'|').toStdString();
    }
}
