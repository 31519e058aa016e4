// DisplayVollbild: the host hears DisplayMode 2 and 1 around the view on
// every way out, the sheets draw on the view's picture only while it is
// open, the chosen zoom comes back, and the analysis button shows for the
// cavity-analysis part reports.
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/printform/view/frmVollBild.h"
#include "reportlib/values/frmAnalyse.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/control/formview/FormView.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using printform::frmVollBild;
using printform::PrintForm;

namespace {

// Shared setup for tests that drive the full-page view without a window. A test installs a
// presenter lambda that plays the user on the frmVollBild it is handed, calls DisplayVollbild,
// which runs that lambda while the view is open, and then checks what is left: host events, the
// picture each sheet draws on, zoom, scroll bar and pagination counts. Sheets 0 to 4 are the first
// language's.
class FullPageViewControl : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    printform::PictureBox picFormular;
    QObject scrFormScroll;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        picFormular.resize(600, 300);
        scrFormScroll.setProperty("minimum", 0);
        // Comes last because open() needs the started control and hands out the addresses of the
        // picture and the scroll bar.
        open();
    }
    /// Opens the sample report, its sheets drawing on the form view.
    void open()
    {
        // A second call loads the report anew, so a test can set the numbering switch first and
        // then get sheets opened under it.
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        for (int16_t i = 0; i < c->bericht()->m_nAnzForms; ++i) {
            PrintForm& s = sheet(i);
            // Every form is wired, those of other languages too, because allSheetsOnTheFormView()
            // compares this very pointer for all m_nAnzForms sheets.
            s.setPictureBox(&picFormular);
            s.setVerticalScrollBar(&scrFormScroll);
        }
        // Drops what loading the report sent to the host, so that the tests see only the events
        // that follow.
        events.clear();
    }
    /// How often each sheet of the first language paginated.
    std::vector<uint64_t> paginations() const
    {
        // Entry i belongs to sheet i, so two snapshots are equal only if no sheet paginated
        // between them.
        std::vector<uint64_t> out;
        for (int16_t i = 0; i < 5; ++i)
            out.push_back(sheet(i).paginationCount());
        return out;
    }
    void TearDown() override
    {
        // The presenter is static and the lambdas capture locals of the test by reference, so it
        // must not outlive the test.
        frmVollBild::setPresenter({});
        // Released here, while picFormular and scrFormScroll still exist: c is declared before
        // them and would otherwise be destroyed after them, with sheets still pointing at both.
        c.reset();
        ControlTest::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the form is not a PrintForm, so a wrong type
    // cannot go on as a null pointer.
    PrintForm& sheet(int16_t i) const { return dynamic_cast<PrintForm&>(*c->bericht()->DruckForm(i)); }
    // Looked up anew on each call, so the result follows showPart().
    PrintForm& viewSheet() const { return dynamic_cast<PrintForm&>(*c->bericht()->frdFormular()); }
    /// Shows sheet n (its part report) in the form view.
    void showPart(int16_t page) { c->bericht()->setActivePage(page); }
    // Keeps the order of the events and drops those without this text, so other host traffic does
    // not disturb the comparison.
    QStringList displayModes() const { return events.filter(QStringLiteral("DisplayMode")); }
    bool allSheetsOnTheFormView() const
    {
        for (int16_t i = 0; i < c->bericht()->m_nAnzForms; ++i)
            if (sheet(i).view().m_controls.m_picBox != &picFormular)
                return false;
        return true;
    }
};

// The lists are compared whole: a missing, repeated or swapped event fails just as a wrong mode
// does.
const QStringList kOpenedAndClosed = {QStringLiteral("DisplayMode(2)"), QStringLiteral("DisplayMode(1)")};

TEST_F(FullPageViewControl, EveryWayOutClosesTheViewAndGivesThePicturesBack)
{
    // One way of leaving the view. "fails" says that the error must come out of DisplayVollbild to
    // the caller, after the view has been closed.
    struct Way {
        const char* name;
        std::function<void(frmVollBild&)> user;  // empty: no window system
        bool fails;
    };
    const Way ways[] = {
        {"accept", [](frmVollBild& v) { v.OKButton_Click(); }, false},
        {"cancel", [](frmVollBild& v) { v.Abbruch_Click(); }, false},
        {"no window", {}, false},
        {"the window fails", [](frmVollBild&) { throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument")); }, true},
        {"a handler fails after paging",
         [](frmVollBild& v) {
             // Moves the view to another page before the error, so the clean-up has to work from a
             // state other than the one the view opened in.
             v.cmbAktPageText = QStringLiteral("2");
             v.cmbAktPage_Click();
             throw vb::VbError(6, QStringLiteral("Overflow"));
         },
         true},
    };
    // Set once for all ways: each round must leave the form view fit for the next one.
    showPart(3);
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        events.clear();
        // Stays false when no presenter runs, which is why the later check compares it with
        // bool(w.user) and not with true.
        bool redirectedWhileOpen = false;
        if (w.user)
            frmVollBild::setPresenter([&](frmVollBild& v) {
                // Read inside the presenter because both facts hold only while the view is open;
                // after the return the sheet is back on picFormular and frmvoll() is null.
                redirectedWhileOpen = viewSheet().view().m_controls.m_picBox == &v.picZarp() && c->fullPageView().frmvoll() == &v;
                // At this point the host has heard the opening only; DisplayMode 1 must not come
                // before the user is done.
                EXPECT_EQ(displayModes(), QStringList{QStringLiteral("DisplayMode(2)")});
                w.user(v);
            });
        else
            frmVollBild::setPresenter({});
        if (w.fails)
            EXPECT_THROW(c->fullPageView().DisplayVollbild(), vb::VbError);
        else
            EXPECT_NO_THROW(c->fullPageView().DisplayVollbild());
        // From here on the checks are the same for normal and failing ways, since closing must not
        // depend on how the view ended.
        EXPECT_EQ(displayModes(), kOpenedAndClosed);
        EXPECT_EQ(redirectedWhileOpen, bool(w.user));
        EXPECT_TRUE(allSheetsOnTheFormView());
        EXPECT_EQ(viewSheet().view().m_controls.m_scrFormScroll, &scrFormScroll);
        EXPECT_FALSE(viewSheet().pagination().m_bNurToleranzFail);
        EXPECT_EQ(c->fullPageView().frmvoll(), nullptr);
    }
}

TEST_F(FullPageViewControl, WithoutAnOpenReportTheHostStillHearsTheViewClose)
{
    c->Clear();
    // The type of the error is left open; what counts is that the host gets both modes although
    // there is no report to show.
    EXPECT_ANY_THROW(c->fullPageView().DisplayVollbild());
    EXPECT_EQ(displayModes(), kOpenedAndClosed);
    EXPECT_EQ(c->fullPageView().frmvoll(), nullptr);
}

TEST_F(FullPageViewControl, TheZoomChosenComesBackToOneSheetOrToAll)
{
    showPart(3);
    c->formView().setPicSplitterTop(4000);
    // The single-sheet round runs first; the second round then starts from m_bAlleFormen = false
    // and has to switch it on.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        for (int16_t i = 0; i < 5; ++i) {
            // Puts all five sheets back to full size, so the second round cannot pass on a 0.7
            // left by the first and an untouched sheet can be told by its 1.0.
            sheet(i).set_m_bAlleFormenPrint(false);
            sheet(i).set_m_dblSizePrint(1.0);
        }
        frmVollBild::setPresenter([&](frmVollBild& v) {
            // The view has to open with the control's current setting, before the user changes the
            // box.
            EXPECT_EQ(v.m_bAlle, c->m_bAlleFormen);
            v.CheckalleValue = all;
            v.Checkalle_Click();
            // The slider counts in tenths: 7 gives zoom10() 7 on the form view and a factor of 0.7
            // on the sheets.
            v.sldSizeValue = 7;
            v.sldSize_MouseUp(1);
            v.OKButton_Click();
        });
        c->fullPageView().DisplayVollbild();
        EXPECT_DOUBLE_EQ(c->formView().zoom10(), 7);
        EXPECT_EQ(c->m_bAlleFormen, all);
        for (int16_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            PrintForm& s = sheet(i);
            // With "all" off only the sheet in the form view takes the new zoom; with it on, all
            // five do.
            if (all || &s == &viewSheet()) {
                EXPECT_DOUBLE_EQ(s.view().m_dblSizePrint, 0.7);
                EXPECT_DOUBLE_EQ(s.view().m_dblZoom, 0.7);
                EXPECT_EQ(s.view().m_bAlleFormenPrint, all);
            } else {
                EXPECT_DOUBLE_EQ(s.view().m_dblSizePrint, 1.0);
                EXPECT_FALSE(s.view().m_bAlleFormenPrint);
            }
        }
        // The form view's bar: zoom 7 at a height of 40 (4000 twips).
        EXPECT_EQ(scrFormScroll.property("maximum").toInt(), 65);
        // A tenth of 65 is 6.5, and the expected 6 agrees with rounding a half to the even number,
        // as VB's CInt does.
        EXPECT_EQ(scrFormScroll.property("singleStep").toInt(), 6);
        // Back at the top (the sheet's repaint puts a bar at 0 to 1).
        EXPECT_LE(scrFormScroll.property("value").toInt(), 1);
    }
    // Cancel brings back the zoom the sheet had when the view opened.
    frmVollBild::setPresenter([&](frmVollBild& v) {
        // The view opens at 7 from the last round; 9 is tried and then cancelled, so 7 must be
        // back and not 9.
        v.sldSizeValue = 9;
        v.sldSize_MouseUp(1);
        v.Abbruch_Click();
    });
    c->fullPageView().DisplayVollbild();
    EXPECT_DOUBLE_EQ(c->formView().zoom10(), 7);
}

TEST_F(FullPageViewControl, WholeReportPagingLendsThePictureToEverySheetOfTheLanguage)
{
    showPart(3);
    c->typeEngine().m_bSeitenAnzahl = true;
    for (const bool folgeblatt : {false, true}) {
        SCOPED_TRACE(folgeblatt);
        // With this switch on, the view does not page over the whole report even though
        // m_bSeitenAnzahl is set.
        foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = folgeblatt;
        frmVollBild::setPresenter([&](frmVollBild& v) {
            EXPECT_EQ(v.reportWide(), !folgeblatt);
            for (int16_t i = 0; i < c->bericht()->m_nAnzForms; ++i) {
                // Whole-report paging can reach any sheet of the language, so all five need the
                // view's picture. Sheets from index 5 on stay on the form view, and with
                // g_bFolgeblatt set only the sheet shown is lent.
                const bool ofLanguage = i < 5 && !folgeblatt;
                const PrintForm& s = sheet(i);
                const bool lent = s.view().m_controls.m_picBox == &v.picZarp();
                EXPECT_EQ(lent, ofLanguage || &s == &viewSheet()) << i;
                if (ofLanguage) {
                    EXPECT_EQ(s.pagination().m_nGesamtSeiten, c->bericht()->GetMaxPages()) << i;
                }
            }
            EXPECT_EQ(viewSheet().pagination().m_bRelPage, folgeblatt);
            v.OKButton_Click();
        });
        c->fullPageView().DisplayVollbild();
        // Checked after both rounds, as the number of sheets to give back differs: five in the
        // first, one in the second.
        EXPECT_TRUE(allSheetsOnTheFormView());
    }
}

TEST_F(FullPageViewControl, PagingThroughTheWholeReportPaginatesOnlyWhenTheZoomChanges)
{
    showPart(3);
    c->typeEngine().m_bSeitenAnzahl = true;
    auto counts = [&] { return paginations(); };
    std::vector<uint64_t> walked, walkedAgain, beforeZoom, zoomed;
    int pages = 0;
    PrintForm* shown = nullptr;
    frmVollBild::setPresenter([&](frmVollBild& v) {
        // A fatal failure in here leaves only the lambda. pages then stays 0, and the ASSERT_GT
        // after the view has closed ends the test.
        ASSERT_TRUE(v.reportWide());
        pages = v.pageCount();
        auto walk = [&] {
            // Each walk starts and ends on page 1. With 6 pages that is five presses of Next up to
            // page 6 and five of Previous back, so the second walk repeats the first exactly.
            v.cmbAktPageText = QStringLiteral("1");
            v.cmbAktPage_Click();
            for (int p = 2; p <= pages; ++p)
                v.pagedown_Click();
            for (int p = pages - 1; p >= 1; --p)
                v.PageUp_Click();
        };
        // The first walk may load sheets no view showed yet.
        walk();
        // Taken after a full walk, when every page has been shown once; from then on the counts
        // should stand still until the zoom changes.
        walked = counts();
        walk();
        walkedAgain = counts();
        // A page of a part report, then a new zoom.
        for (int p = 1; p <= pages && v.m_frdFormular->TeilNr() == 0; ++p) {
            // Jumps page by page until the sheet shown has a TeilNr other than 0. If there is
            // none, the check on shown->TeilNr() after the view has closed fails.
            v.cmbAktPageText = QString::number(p);
            v.cmbAktPage_Click();
        }
        shown = v.m_frdFormular;
        // Taken after the jumps, so comparing it with walked proves that jumping by the page box
        // paginates nothing either.
        beforeZoom = counts();
        v.sldSizeValue = 8;
        v.sldSize_MouseUp(1);
        zoomed = counts();
        v.OKButton_Click();
    });
    c->fullPageView().DisplayVollbild();
    ASSERT_GT(pages, 5);
    EXPECT_EQ(walkedAgain, walked);
    // A new zoom paginates the sheet shown, and that one only.
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(shown->TeilNr(), 0);
    EXPECT_EQ(beforeZoom, walked);
    for (int16_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Only "more than before" is asked of the sheet shown, since one zoom change may paginate
        // it more than once; the others must keep their exact count.
        if (&sheet(i) == shown)
            EXPECT_GT(zoomed[size_t(i)], beforeZoom[size_t(i)]);
        else
            EXPECT_EQ(zoomed[size_t(i)], beforeZoom[size_t(i)]);
    }
}

TEST_F(FullPageViewControl, WholeReportPagingReusesThePagesNumberedForTheFormView)
{
    // Numbered over the whole report: the part report's page numbers in the
    // form view number every sheet.
    c->typeEngine().m_bSeitenAnzahl = true;
    // Loaded again because SetUp opened the report before the numbering switch was set.
    open();
    showPart(3);
    // Taken before the view opens; the whole walk is measured against it.
    const std::vector<uint64_t> opened = paginations();
    for (int16_t i = 0; i < 5; ++i)
        if (sheet(i).TeilNr() > 0) {
            // Makes sure there are numbered pages to reuse: a part report still at 0 would have to
            // paginate in the view, and the final comparison would say nothing about reuse.
            ASSERT_GT(opened.at(size_t(i)), 0u) << i;
        }
    std::vector<uint64_t> walked;
    int pages = 0;
    frmVollBild::setPresenter([&](frmVollBild& v) {
        ASSERT_TRUE(v.reportWide());
        pages = v.pageCount();
        for (int p = 1; p <= pages; ++p) {
            // Goes to every page by its number, so each sheet with pages in the view is shown at
            // least once.
            v.cmbAktPageText = QString::number(p);
            v.cmbAktPage_Click();
        }
        walked = paginations();
        v.OKButton_Click();
    });
    c->fullPageView().DisplayVollbild();
    ASSERT_GT(pages, 5);
    // Every sheet shows the pages numbered before, the one the view opened
    // on (at the same zoom) included.
    EXPECT_EQ(walked, opened);
}

TEST_F(FullPageViewControl, NextPageWalksThePagesTheViewDrawsAndTheyCountTheEnclosures)
{
    // The sample has enclosure pages: the report counts them, as its print
    // does, but no print form draws them.
    showPart(3);
    c->typeEngine().m_bSeitenAnzahl = true;
    const model::Bericht& b = *c->bericht();
    // Without enclosures both page counts would be equal and the test could not tell them apart.
    ASSERT_GT(b.Anlagen(), 0);
    const int16_t total = b.GetMaxPages();
    const int16_t drawn = int16_t(total - b.Anlagen());
    QStringList boxTexts, pagesShown;
    QList<int16_t> totalsShown;
    frmVollBild::setPresenter([&](frmVollBild& v) {
        ASSERT_TRUE(v.reportWide());
        v.cmbAktPageText = QStringLiteral("1");
        v.cmbAktPage_Click();
        // Two presses more than there are pages: Next stops at the last one.
        for (int press = 0; press <= total + 1; ++press) {
            // Read before the press, so the first entry is page 1. With a total of 12 and 9 pages
            // drawn there are 14 readings: 1 to 9, then 9 five more times.
            const PrintForm& s = *v.m_frdFormular;
            boxTexts << v.cmbAktPageText;
            // Worked out from the sheet and not from the box: page 2 of a sheet with an offset of
            // 4 is page 6 of the report.
            pagesShown << QString::number(s.FormPage() + s.OffsetSeite());
            totalsShown << s.pagination().m_nGesamtSeiten;
            v.pagedown_Click();
        }
        // The view keeps two counts: pageCount() and the page box cover the pages it can draw,
        // reportPageCount() is the total printed on them.
        EXPECT_EQ(v.pageCount(), drawn);
        EXPECT_EQ(v.cmbAktPageItems.size(), drawn);
        EXPECT_EQ(v.reportPageCount(), total);
        v.OKButton_Click();
    });
    c->fullPageView().DisplayVollbild();
    // The page box always names the page drawn, up to the last page drawn.
    EXPECT_EQ(boxTexts, pagesShown);
    EXPECT_EQ(boxTexts.last(), QString::number(drawn));
    // Every page shows the report's page count, enclosures included.
    for (const int16_t n : totalsShown)
        EXPECT_EQ(n, total);
}

TEST_F(FullPageViewControl, ThePageBoxNamesThePageShownAndNextShowsTheNextPage)
{
    // The page a page shows: its number over the whole report when pages
    // are numbered so, else its page of the sheet.
    const auto printed = [](const PrintForm& s, bool wide) { return int(s.FormPage()) + (wide ? s.OffsetSeite() : 0); };
    for (const bool wide : {false, true}) {
        c->typeEngine().m_bSeitenAnzahl = wide;
        // The report is loaded again for each kind of numbering, after the switch is set, so no
        // numbers of the other kind remain on the sheets.
        open();
        for (int16_t part = 1; part <= 5; ++part) {
            SCOPED_TRACE(::testing::Message() << (wide ? "whole report" : "sheet") << ", form view page " << part);
            showPart(part);
            // The box values start at -1 and the sheet values at -2, so the comparisons fail if
            // the presenter never runs.
            int opened = -1, openedShown = -2, next = -1, nextShown = -2, previous = -1, previousShown = -2;
            frmVollBild::setPresenter([&](frmVollBild& v) {
                ASSERT_EQ(v.reportWide(), wide);
                opened = v.cmbAktPageText.toInt();
                openedShown = printed(*v.m_frdFormular, wide);
                v.pagedown_Click();
                next = v.cmbAktPageText.toInt();
                nextShown = printed(*v.m_frdFormular, wide);
                // On the last page Next stays where it is. Going back from there would land one
                // page before the start, so Previous is pressed only after a real step: 3, 4, 3,
                // but 5, 5, 5 at the end.
                if (next != opened)
                    v.PageUp_Click();
                previous = v.cmbAktPageText.toInt();
                previousShown = printed(*v.m_frdFormular, wide);
                v.OKButton_Click();
            });
            c->fullPageView().DisplayVollbild();
            EXPECT_EQ(opened, openedShown);
            EXPECT_GE(opened, 1);
            if (next != opened) {
                EXPECT_EQ(next, opened + 1);
                EXPECT_EQ(next, nextShown);
            }
            EXPECT_EQ(previous, opened);
            EXPECT_EQ(previous, previousShown);
        }
    }
}

TEST_F(FullPageViewControl, AnalysisButtonAndFiltersByPartReportTypeAndFlags)
{
    // One row sets the part report's name, the report type and the switches, and gives what the
    // view must show: "visible" and "enabled" are for the analysis button, "filters" for the two
    // check boxes.
    struct Case {
        const char* name;
        const char* type;
        int16_t page;  // form view page (1 = cover)
        bool ohneSeitenumbruch, analyseImmer;
        int16_t gridModeAlle;
        bool visible, enabled, filters;
    };
    // Most rows change one thing against the first. Grid mode 1 or AnalyseImmer enables the
    // button; a name in lower case or another type hides it but leaves the filters;
    // g_bOhneSeitenumbruch or the cover removes both. Where the button is hidden, enabled is still
    // expected to be true.
    const Case cases[] = {
        {"Dimensional Results", "vda25", 3, false, false, 0, true, false, true},
        {"Dimensional Results", "vda25", 3, false, false, 1, true, true, true},
        {"Dimensional Results", "vda25", 3, false, true, 0, true, true, true},
        {"Functional Test", "vda25", 3, false, false, 0, true, false, true},  // text 2408
        {"Anlage01/N1", "vda25", 3, false, false, 0, true, false, true},
        {"dimensional results", "vda25", 3, false, false, 0, false, true, true},
        {"Dimensional Results", "dvi_new", 3, false, false, 0, false, true, true},
        {"Dimensional Results", "vda25", 3, true, false, 0, false, true, false},
        {"Dimensional Results", "vda25", 1, false, false, 0, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.name << " " << k.type << " page " << k.page << " ohne " << k.ohneSeitenumbruch
                                          << " immer " << k.analyseImmer << " grid " << k.gridModeAlle);
        // Must come before the name is set, because viewSheet() decides which part report gets it.
        showPart(k.page);
        auto& state = foundation::lib<foundation::PageSwitches>();
        foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QString::fromLatin1(k.type);
        state.g_bOhneSeitenumbruch = k.ohneSeitenumbruch;
        foundation::lib<foundation::HostModes>().GridModeAlle = k.gridModeAlle;
        controlState().AnalyseImmer = k.analyseImmer;
        // A sheet with TeilNr 0 is left out, so the name in the cover's row is not used.
        if (viewSheet().TeilNr() > 0)
            c->bericht()->zrpZarp()->teilBericht(viewSheet().TeilNr())->setName(QString::fromLatin1(k.name));
        bool visible = false, enabled = false, filters = false;
        frmVollBild::setPresenter([&](frmVollBild& v) {
            visible = v.cmdNesterAnalyse.visible;
            enabled = v.cmdNesterAnalyse.enabled;
            // True only if both boxes show; a row expecting false would also accept one of them
            // alone.
            filters = v.chkFehlerhafte.visible && v.chkDruckMerkmale.visible;
            v.OKButton_Click();
        });
        c->fullPageView().DisplayVollbild();
        // Switched off before the next round, whose showPart() runs before that round sets its own
        // switches.
        state.g_bOhneSeitenumbruch = false;
        EXPECT_EQ(visible, k.visible);
        EXPECT_EQ(enabled, k.enabled);
        EXPECT_EQ(filters, k.filters);
    }
}

TEST_F(FullPageViewControl, TheAnalysisButtonOpensTheCharacteristicAnalysisOutsideCavityMode)
{
    showPart(3);
    bool characteristicMode = false;
    int rows = 0;
    // Stands in for the user in the inner dialog: the view's presenter clicks the button, that
    // opens frmAnalyse, this hook reads its state and cancels, and only then does the presenter
    // close the view.
    values::frmAnalyse::setShowHook([&](values::frmAnalyse& d) {
        characteristicMode = d.m_bAlleFormulare;
        // One row is taken off, so a grid with nothing but a single row counts as 0 and fails the
        // check below.
        rows = d.grid().rows() - 1;
        d.ButtonAbbrechen_Click();
    });
    frmVollBild::setPresenter([](frmVollBild& v) {
        v.cmdNesterAnalyse_Click();
        v.OKButton_Click();
    });
    c->fullPageView().DisplayVollbild();
    // The hook refers to this test's locals, and TearDown clears only the presenter of
    // frmVollBild.
    values::frmAnalyse::setShowHook({});
    EXPECT_TRUE(characteristicMode);
    EXPECT_GT(rows, 0);
    // The inner dialog must not add a mode of its own; the host still hears exactly one opening
    // and one closing.
    EXPECT_EQ(displayModes(), kOpenedAndClosed);
}

}  // namespace

namespace {

TEST_F(FullPageViewControl, ATabChangeSetsTheFormViewsScrollStepsForTheSheetsZoom)
{
    c->formView().setPicSplitterTop(2400);
    // 60 % for all part reports, chosen in the full-page view.
    showPart(3);
    frmVollBild::setPresenter([](frmVollBild& v) {
        // "All" is ticked before the slider moves, so the zoom of 6 goes to every sheet and also
        // holds for the one the tab change brings up.
        v.CheckalleValue = true;
        v.Checkalle_Click();
        v.sldSizeValue = 6;
        v.sldSize_MouseUp(1);
        v.OKButton_Click();
    });
    c->fullPageView().DisplayVollbild();
    // Deliberately wrong values: without them the checks could pass on what closing the view had
    // already set. The tab change has to replace the 100 and bring the 30 back to the top.
    scrFormScroll.setProperty("maximum", 100);
    scrFormScroll.setProperty("value", 30);
    com::Args tab{com::Variant(int16_t(3))};
    c->maskEvent(QStringLiteral("TabClick"), tab);
    // Zoom 6 at a height of 24: maximum CInt(1400 / 24), steps a tenth.
    EXPECT_DOUBLE_EQ(c->formView().zoom10(), 6);
    // 1400 / 24 is 58.33, rounded to 58; a tenth of that is 5.8, which gives the page step of 6.
    EXPECT_EQ(scrFormScroll.property("maximum").toInt(), 58);
    EXPECT_EQ(scrFormScroll.property("pageStep").toInt(), 6);
    EXPECT_LE(scrFormScroll.property("value").toInt(), 1);
}

}  // namespace
