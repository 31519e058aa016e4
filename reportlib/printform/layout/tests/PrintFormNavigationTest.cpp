/*
 * Checks how a sheet moves to a page, a characteristic line or a head field, and what scroll
 * offset and paints result. The fixture sets grid, zoom and line placements by hand, so the
 * navigation tests need no real pagination. The offset for a line is the negative of a distance:
 * the grid lines above it on its page times the line distance, plus the grid top, less two lines,
 * times the zoom. Further tests cover the count labels, sheets without part report or view, and
 * real Qt widgets.
 */
#include "PrintFormTestEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/foundation/PageSwitches.h"

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

namespace zarp::printform {
namespace {

using testenv::CountingSheet;
using testenv::PrintFormTest;
using testenv::ViewControls;

/// Placement of one characteristic line as pagination leaves it.
struct Placement {
    // page is where the line starts, pageAd how many further pages it runs on to, lines its whole
    // height in grid lines, and startRow the grid lines it takes on the last of those pages.
    int16_t page, pageAd, lines, startRow;
};

class PrintFormNavigationTest : public PrintFormTest {
protected:
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    ViewControls view{12000, 6000};
    // Declared after the view, the sheet is destroyed before the controls it was given.
    CountingSheet sheet;

    void SetUp() override
    {
        PrintFormTest::SetUp();
        zarp->AddTeilbericht(1, QStringLiteral("Maße"));
        sheet.set_m_zrpAktZarp(zarp);
        sheet.setControls(view.controls());
        SheetParts::pagination(sheet).m_lngScrollTop = 5000;
        SheetParts::pagination(sheet).m_lngScrollHeight = 8000;
        SheetParts::pagination(sheet).m_lngDeltaY = 300;
        SheetParts::view(sheet).m_dblZoom = 1.0;
    }

    model::TeilBericht& part() { return *zarp->teilBericht(1); }

    void place(const std::vector<Placement>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            const int16_t n = int16_t(i + 1);
            part().AddMerkStr(n, QStringLiteral("%1^line").arg(n));
            model::ZarpPosi& posi = *part().Posi(n);
            posi.setPage(lines[i].page);
            posi.setPageAd(lines[i].pageAd);
            posi.setLines(lines[i].lines);
            posi.setPageAdStartRow(lines[i].startRow);
        }
    }
};

TEST_F(PrintFormNavigationTest, PageChoiceStaysWithinThePaginatedPages)
{
    // Pages 1 to 3 are accepted, and a page outside ends as page 1. With continuation sheets the
    // screen also takes page 4, beyond the count, whereas printing still refuses it.
    SheetParts::pagination(sheet).m_nAnzPage = 3;
    struct Case {
        int16_t page;
        bool folgeblatt;
        int16_t screen, print;
    } cases[] = {{2, false, 2, 2}, {0, false, 1, 1}, {-1, true, 1, 1}, {4, false, 1, 1}, {4, true, 4, 1}, {3, true, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1, continuation %2").arg(c.page).arg(c.folgeblatt).toStdString());
        foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = c.folgeblatt;
        SheetParts::pagination(sheet).m_nAktPage = 1;
        sheet.setFormPage(c.page);
        EXPECT_EQ(sheet.FormPage(), c.screen);
        SheetParts::pagination(sheet).m_nAktPage = 1;
        sheet.setFormPrintPage(c.page);
        EXPECT_EQ(sheet.FormPage(), c.print);
    }
    EXPECT_EQ(sheet.paints, 0);
}

TEST_F(PrintFormNavigationTest, LineIsShownTwoGridLinesBelowTheTopOfTheView)
{
    sheet.setTeilNr(1);
    // Lines 1 and 2 end on page 1 (3 + 2 grid lines); line 3 runs from page 1
    // over to page 2, where it takes 4 grid lines; line 4 starts on page 2.
    place({{1, 0, 3, 0}, {1, 0, 2, 0}, {1, 1, 9, 4}, {2, 0, 2, 0}, {2, 0, 1, 0}});
    sheet.setFormLine(2);
    EXPECT_EQ(sheet.FormPage(), 1);
    EXPECT_EQ(sheet.lngAktRow(), 2);
    EXPECT_EQ(sheet.ScrollOffset(), -(3 * 300 + 5000 - 600));
    EXPECT_EQ(sheet.paints, 1);

    sheet.setFormLine(5);
    EXPECT_EQ(sheet.FormPage(), 2);
    // Line 3 ends on page 2 with 4 grid lines there, line 4 adds 2.
    EXPECT_EQ(sheet.ScrollOffset(), -((4 + 2) * 300 + 5000 - 600));

    SheetParts::view(sheet).m_dblZoom = 0.5;
    sheet.setFormLine(1);
    EXPECT_EQ(sheet.ScrollOffset(), -(5000 - 600) / 2);
}

TEST_F(PrintFormNavigationTest, LineBeyondTheLastGoesToThePageOfTheLast)
{
    sheet.setTeilNr(1);
    place({{1, 0, 2, 0}, {2, 0, 3, 0}, {2, 0, 1, 0}});
    sheet.setFormLine(40);
    EXPECT_EQ(sheet.FormPage(), 2);
    EXPECT_EQ(sheet.lngAktRow(), 40);
    EXPECT_EQ(sheet.ScrollOffset(), -(3 * 300 + 5000 - 600));  // lines before the last one
}

TEST_F(PrintFormNavigationTest, LineNearTheTopGivesAPositiveOffsetForThePaintToLimit)
{
    sheet.setTeilNr(1);
    SheetParts::pagination(sheet).m_lngScrollTop = 200;
    place({{1, 0, 1, 0}});
    // With nothing above the line the distance is 200 - 600 = -400, so the offset turns positive;
    // setFormLine passes it on unlimited.
    sheet.setFormLine(1);
    EXPECT_EQ(sheet.ScrollOffset(), 400);
}

TEST_F(PrintFormNavigationTest, WithoutPartReportNothingChanges)
{
    // 7 and -123 are marks that setFormLine would overwrite if it went on without a bound part
    // report.
    sheet.setLngAktRow(7);
    SheetParts::view(sheet).m_lngScrollOffset = -123;
    sheet.setFormLine(3);
    EXPECT_EQ(sheet.lngAktRow(), 7);
    EXPECT_EQ(sheet.ScrollOffset(), -123);
    EXPECT_EQ(sheet.paints, 0);
}

TEST_F(PrintFormNavigationTest, UnplacedLinePaginatesTheContinuationPagesFirst)
{
    foundation::lib<foundation::PageSwitches>().g_bFolgeblatt = true;
    sheet.setTeilNr(1);
    SheetParts::definition(sheet).m_dblDsXOffset = 1000;
    SheetParts::definition(sheet).m_dblDsYOffset = 1000;
    SheetParts::pagination(sheet).m_iMerkmalZweiteSeite = 2;
    place({{1, 0, 2, 0}, {1, 0, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    int32_t topWhilePaginating = 0;
    sheet.onPaginate = [&](int16_t) {
        topWhilePaginating = sheet.pagination().m_lngScrollTop;
        part().Posi(3)->setPage(2);
        part().Posi(3)->setLines(2);
        part().Posi(4)->setPage(2);
    };
    sheet.setFormLine(4);
    EXPECT_EQ(sheet.lastStart, 3);
    // During the run the grid starts higher and is taller by the offset of 1000: top 5000 - 1000 =
    // 4000 and height 8000 + 1000 = 9000, which holds 9000 / 300 = 30 lines. Top and height are
    // put back afterwards.
    EXPECT_EQ(topWhilePaginating, 4000);
    EXPECT_EQ(sheet.pagination().m_lngScrollTop, 5000);
    EXPECT_EQ(sheet.pagination().m_lngScrollHeight, 8000);
    EXPECT_EQ(sheet.pagination().m_nAnzLines, 30);  // the continuation pages' line count stays
    EXPECT_EQ(sheet.FormPage(), 2);
    // Page 2 with the first page's picture still loaded: the grid shift of the
    // continuation page is allowed for.
    EXPECT_EQ(sheet.ScrollOffset(), -(2 * 300 + 5000 - 600 - 1000));
}

TEST_F(PrintFormNavigationTest, HeadFieldOutsideTheViewIsScrolledIn)
{
    // The second number is the field's left edge and the third its top. That top becomes the
    // offset as it is, without the two grid lines that setFormLine leaves above a line.
    sheet.AddPos(QStringLiteral("l_b_nr"), 1000, 500, 9000, QString(), 0, QString(), QString(), 0, QString());
    sheet.AddPos(QStringLiteral("l_kunde"), 1000, 500, 1000, QString(), 0, QString(), QString(), 0, QString());
    sheet.setFormSym(QStringLiteral("unbekannt"));
    EXPECT_EQ(sheet.paints, 0);
    sheet.setFormSym(QStringLiteral("l_kunde"));  // already in view
    EXPECT_EQ(sheet.paints, 0);
    sheet.setFormSym(QStringLiteral("l_b_nr"));  // 9000 is below 6000 - 500
    EXPECT_EQ(sheet.ScrollOffset(), -9000);
    EXPECT_EQ(sheet.paints, 1);
    sheet.setFormSym(QStringLiteral("l_kunde"));  // now above the view
    EXPECT_EQ(sheet.ScrollOffset(), -1000);
    EXPECT_EQ(sheet.paints, 2);
}

TEST_F(PrintFormNavigationTest, HeadFieldBesideTheViewMovesTheHorizontalBarQuietly)
{
    view.horizontal.setProperty("visible", true);
    view.horizontal.setProperty("maximum", 5000);
    view.box.setProperty("twipsWidth", 4000);
    SheetParts::view(sheet).m_dblZoom = 1.0;
    sheet.AddPos(QStringLiteral("rechts"), 100, 7000, 100, QString(), 0, QString(), QString(), 0, QString());
    sheet.setFormSym(QStringLiteral("rechts"));
    EXPECT_EQ(view.horizontal.property("value").toInt(), 5000);  // limited to the bar's maximum
    // The tag is back at 0 and one paint was made, so moving the bar did not add a second one.
    EXPECT_EQ(view.horizontal.property("tag").toInt(), 0);
    EXPECT_EQ(sheet.paints, 1);
}

TEST_F(PrintFormNavigationTest, CountsOfAPartReportAndOfTheWholeReport)
{
    sheet.setTeilNr(1);
    place(std::vector<Placement>(12, {1, 0, 1, 0}));
    SheetParts::pagination(sheet).m_nAktPage = 2;
    SheetParts::pagination(sheet).m_nAnzPage = 3;
    sheet.ShowCounts();
    // The count of a part report and the page numbers carry the leading blank of a Visual Basic
    // Str, while the whole report's count below has none.
    EXPECT_EQ(view.text(view.anzMerk), QStringLiteral(" 12"));
    EXPECT_EQ(view.text(view.aktPage), QStringLiteral(" 2"));
    EXPECT_EQ(view.text(view.anzPage), QStringLiteral(" 3"));

    CountingSheet cover;
    cover.setControls(view.controls());
    SheetParts::pagination(cover).m_nMerkGes = 40;
    cover.ShowCounts();
    EXPECT_EQ(view.text(view.anzMerk), QStringLiteral("40"));
    EXPECT_EQ(view.text(view.aktPage), QStringLiteral(" 1"));
    EXPECT_EQ(view.text(view.anzPage), QStringLiteral(" 1"));

    CountingSheet unbound;  // no labels: the counts end quietly
    unbound.ShowCounts();
}

TEST_F(PrintFormNavigationTest, PartReportOutsideTheReportFailsWithTheNumberSet)
{
    // The number is stored before the lookup fails, so a caller that catches the error finds the
    // sheet at 99.
    EXPECT_THROW(sheet.setTeilNr(99), vb::VbError);
    EXPECT_EQ(sheet.TeilNr(), 99);
}

TEST_F(PrintFormNavigationTest, MembersOfOtherPartsOfTheEngineWaitForTheirParts)
{
    PrintForm plain{zarp::platform::Prompter::installed()};
    // Showing a sheet that no view shows is on the open report's main road:
    // it paints nothing instead of failing.
    plain.setActive(true);
    plain.Display();
    plain.LocFormular(0);
    EXPECT_EQ(plain.AnzPages(), 1);
    // A sheet without a part report paginates nothing and keeps its page.
    EXPECT_EQ(plain.GetAnzPages(), 1);
    EXPECT_EQ(plain.LocZeile(1), 0);
    // A PDF page needs the PDF being written.
    EXPECT_THROW(plain.MakePDF(), std::exception);
    plain.DisplayFormGeo(1, 2);  // does nothing
}

}  // namespace
}  // namespace zarp::printform

namespace zarp::printform {
namespace {

// The report control hands its real widgets; the sheet drives them by the
// same member names as the stand-ins above.
TEST(PrintFormWidgets, ScrollBarLabelAndPictureBoxAreDrivenByTheirProperties)
{
    // A plain TEST has no fixture to prepare the library state, so it is reset here and again at
    // the end for the tests that follow.
    foundation::resetLibraryState();
    // The widgets are declared ahead of the sheet that receives their addresses and so outlive it.
    QWidget box;
    box.resize(400, 300);  // 6000 x 4500 twips at 96 dpi
    QScrollBar bar(Qt::Horizontal);
    QLabel anzMerk, aktPage, anzPage;
    model::FormViewControls controls;
    controls.m_picBox = &box;
    controls.m_scrFormHor = &bar;
    controls.m_lblAnzMerk = &anzMerk;
    controls.m_lblAktPage = &aktPage;
    controls.m_lblAnzPage = &anzPage;
    testenv::CountingSheet sheet;
    sheet.setControls(controls);
    SheetParts::definition(sheet).m_lngWidth = 11906;
    SheetParts::definition(sheet).m_lngFormHeight = 16838;
    sheet.set_m_bFormLoad(true);
    sheet.SetupScrollbars();
    EXPECT_EQ(sheet.view().m_lngMaxScroll, 16838 - 4500);
    EXPECT_EQ(bar.maximum(), 11906 - 6000);
    EXPECT_EQ(bar.singleStep(), 118);
    EXPECT_EQ(bar.pageStep(), 1181);
    EXPECT_FALSE(bar.isHidden());
    SheetParts::pagination(sheet).m_nMerkGes = 12;
    sheet.ShowCounts();
    EXPECT_EQ(anzMerk.text(), QStringLiteral("12"));
    EXPECT_EQ(aktPage.text(), QStringLiteral(" 1"));
    // 900 pixels are 13500 twips, wider than the form, so the bar goes and the form is centred
    // with (13500 - 11906) / 2 = 797 on the left.
    box.resize(900, 300);
    sheet.SetupScrollbars();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(sheet.XOffset(), (13500 - 11906) / 2);
    foundation::resetLibraryState();
}

}  // namespace
}  // namespace zarp::printform
