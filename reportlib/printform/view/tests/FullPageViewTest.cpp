// The full-page view without its window, on the sample report's sheets:
// set-up, layout, zoom steps, paging over one sheet and over the whole
// report, filters, and what the view gives back when it closes.
#include "reportlib/printform/view/frmVollBild.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"

#include "reportlib/model/Bericht.h"

namespace zarp::printform {
namespace {

class FullPageViewTest : public testenv::SampleReportFixture {
protected:
    frmVollBild view;

    /// The dimensions sheet (part report 2) at 100 %, set up in the view.
    PrintForm& openOnDimensions(bool wholeReport = false)
    {
        for (int16_t i = 0; i < 5; ++i)
            bind(i);
        PrintForm& dims = sheet(2);
        // The caller lets the view's zoom reach the sheet.
        SheetParts::view(dims).m_bAlleFormenPrint = false;
        dims.Display();
        if (wholeReport)
            view.m_berBericht = typ.bericht();
        view.m_frdFormular = &dims;
        // The caller hands the view's picture to the sheets it shows.
        for (int16_t i = 0; i < 5; ++i)
            SheetParts::view(sheet(i)).m_controls.m_picBox = &view.picZarp();
        return dims;
    }
};

TEST_F(FullPageViewTest, SetUpListsThePagesAndLendsTheViewsBars)
{
    PrintForm& dims = openOnDimensions();
    ASSERT_GT(dims.AnzPages(), 1);
    ASSERT_TRUE(view.loaded());
    QStringList expected;
    for (int i = 1; i <= dims.AnzPages(); ++i)
        expected << QString::number(i);
    EXPECT_EQ(view.cmbAktPageItems, expected);
    EXPECT_EQ(view.sldSizeValue, 10);
    EXPECT_EQ(view.lblSlider, QStringLiteral("100 %"));
    EXPECT_EQ(view.m_iMerkSize, 10);
    EXPECT_EQ(dims.view().m_controls.m_scrFormScroll, &view.scrFormVert);
    EXPECT_EQ(dims.view().m_controls.m_scrFormHor, &view.scrFormHor);
    // Layout: picture left, vertical bar beside it, panel right of both.
    EXPECT_EQ(view.picZarpRect, QRect(0, 0, 19200 - 255 - 2415 - 200, 14400));
    EXPECT_EQ(view.scrFormVertRect.left(), view.picZarpRect.width());
    EXPECT_EQ(view.fraVollbildRect.left(), 255 + view.picZarpRect.width() + 100);
    EXPECT_EQ(view.picZarp().image().width(), qRound(view.picZarpRect.width() / 15.0));
    // A set-up view does not set itself up again.
    view.cmbAktPageItems.clear();
    view.Form_Load();
    EXPECT_TRUE(view.cmbAktPageItems.isEmpty());
}

TEST_F(FullPageViewTest, PreviousAndNextStopAtTheEndsOfTheList)
{
    PrintForm& dims = openOnDimensions();
    const int16_t last = dims.AnzPages();
    view.cmbAktPageText = QStringLiteral("1");
    view.PageUp_Click();
    EXPECT_EQ(view.cmbAktPageText, QStringLiteral("1"));
    view.pagedown_Click();
    EXPECT_EQ(view.cmbAktPageText, QStringLiteral("2"));
    EXPECT_EQ(dims.FormPage(), 2);
    view.cmbAktPageText = QString::number(last);
    view.pagedown_Click();
    EXPECT_EQ(view.cmbAktPageText, QString::number(last));
    view.PageUp_Click();
    EXPECT_EQ(dims.FormPage(), last - 1);
}

TEST_F(FullPageViewTest, TheRepaintShowsTheSheetsPageInThePageBox)
{
    PrintForm& dims = openOnDimensions();
    dims.setFormPage(2);
    view.cmbAktPageText = QStringLiteral("1");
    QImage& picture = view.picZarp().image();
    picture.fill(Qt::black);
    view.picZarp_Paint();
    EXPECT_EQ(view.cmbAktPageText, QStringLiteral("2"));
    EXPECT_EQ(dims.FormPage(), 2);
    // The page is drawn again over the blackened picture.
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            drawn += picture.pixelColor(x, y) != QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(drawn, 100);
}

TEST_F(FullPageViewTest, ZoomStepsOfTheSlider)
{
    PrintForm& dims = openOnDimensions();
    // The picture narrower than the form, so the horizontal bar has a use.
    view.m_lngInnerWidth = 8000;
    view.Form_Resize();
    struct Case {
        int16_t position;
        bool shown;
        int max, step;
    };
    const Case cases[] = {{5, false, 0, 0}, {6, false, 0, 0}, {7, true, 20, 4}, {8, true, 40, 8}, {9, true, 80, 16}, {10, true, 100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        view.sldSizeValue = c.position;
        view.sldSize_MouseUp(1);
        EXPECT_EQ(view.scrFormVert.visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(view.scrFormVert.maximum(), c.max);
            EXPECT_EQ(view.scrFormVert.singleStep(), c.step);
            EXPECT_EQ(view.scrFormVert.pageStep(), c.step);
        }
        EXPECT_EQ(view.m_iMerkSizeZarp, c.position);
        EXPECT_EQ(view.lblSlider, QString::number(c.position * 10) + QStringLiteral(" %"));
        EXPECT_DOUBLE_EQ(dims.Size(), c.position);
    }
    // Other buttons apply nothing.
    view.sldSizeValue = 7;
    view.sldSize_MouseUp(2);
    EXPECT_DOUBLE_EQ(dims.Size(), 10);
}

TEST_F(FullPageViewTest, CancelRestoresTheZoomAcceptKeepsItBothGiveTheBarsBack)
{
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        frmVollBild v;
        bind(2);
        PrintForm& dims = sheet(2);
        SheetParts::view(dims).m_bAlleFormenPrint = false;
        dims.Display();
        v.m_frdFormular = &dims;
        v.picZarp();
        v.sldSizeValue = 7;
        v.sldSize_MouseUp(1);
        accept ? v.OKButton_Click() : v.Abbruch_Click();
        EXPECT_FALSE(v.visible());
        EXPECT_EQ(v.m_iMerkSizeZarp, accept ? 7 : 10);
        EXPECT_DOUBLE_EQ(dims.Size(), accept ? 7 : 10);
        EXPECT_EQ(dims.view().m_controls.m_scrFormScroll, &vertical);
        EXPECT_EQ(dims.view().m_controls.m_scrFormHor, &horizontal);
        v.Form_Unload();
    }
}

TEST_F(FullPageViewTest, FiltersRepaginateAndEndWithTheView)
{
    PrintForm& dims = openOnDimensions();
    view.setFehlerhaftenmerkmale(true);
    EXPECT_TRUE(view.chkFehlerhafte.visible);
    EXPECT_TRUE(view.chkDruckMerkmale.visible);
    const int16_t all = dims.AnzPages();
    // The sample's lines are all in tolerance: only-defective leaves no rows.
    view.cmbAktPageText = QStringLiteral("2");
    view.chkFehlerhafteValue = true;
    view.chkFehlerhafte_Click();
    EXPECT_TRUE(dims.pagination().m_bNurToleranzFail);
    EXPECT_LT(dims.AnzPages(), all);
    EXPECT_EQ(view.cmbAktPageItems.size(), dims.AnzPages());
    EXPECT_EQ(view.cmbAktPageText, QStringLiteral("1"));
    EXPECT_EQ(dims.FormPage(), 1);
    view.chkDruckMerkmaleValue = true;
    view.chkDruckMerkmale_Click();
    EXPECT_TRUE(dims.pagination().m_bDruckMerkmalAuswahl);
    view.OKButton_Click();
    view.Form_Unload();
    EXPECT_FALSE(dims.pagination().m_bNurToleranzFail);
    EXPECT_FALSE(dims.pagination().m_bDruckMerkmalAuswahl);
}

TEST_F(FullPageViewTest, WholeReportPagingWalksThePrintFormsInOrder)
{
    PrintForm& dims = openOnDimensions(true);
    const model::Bericht& b = *typ.bericht();
    // The list holds the print forms' pages; the enclosure pages count
    // only into the page count the pages show.
    EXPECT_EQ(view.pageCount(), b.GetMaxPages() - b.Anlagen());
    EXPECT_EQ(view.reportPageCount(), b.GetMaxPages());
    // Every page number names one page of one print form, in form order.
    QList<QPair<PrintForm*, int>> expected;
    for (int16_t i = 0; i < 5; ++i)
        for (int p = 1; p <= sheet(i).AnzPages(); ++p)
            expected.append({&sheet(i), p});
    ASSERT_GT(expected.size(), 4);
    EXPECT_EQ(expected.size(), view.pageCount());
    for (int n = 1; n <= expected.size(); ++n) {
        SCOPED_TRACE(n);
        view.cmbAktPageText = QString::number(n);
        view.cmbAktPage_Click();
        EXPECT_EQ(view.m_frdFormular, expected.at(n - 1).first);
        EXPECT_EQ(view.m_frdFormular->FormPage(), expected.at(n - 1).second);
        EXPECT_TRUE(view.m_frdFormular->active());
        // The page prints its number over the whole report.
        EXPECT_EQ(view.m_frdFormular->FormPage() + view.m_frdFormular->OffsetSeite(), n);
        EXPECT_EQ(view.m_frdFormular->pagination().m_nGesamtSeiten, b.GetMaxPages());
    }
    // A narrow picture lends the horizontal bar to the form shown.
    view.m_lngInnerWidth = 8000;
    view.Form_Resize();
    view.cmbAktPageText = QStringLiteral("1");
    view.cmbAktPage_Click();
    PrintForm* cover = view.m_frdFormular;
    ASSERT_NE(cover, &dims);
    EXPECT_EQ(cover->view().m_controls.m_scrFormHor, &view.scrFormHor);
    view.OKButton_Click();
    EXPECT_EQ(view.m_frdFormular, &dims);
    view.Form_Unload();
    // Nothing refers to the view's bars after it, and the forms it switched
    // on are off again.
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_NE(sheet(i).view().m_controls.m_scrFormHor, &view.scrFormHor) << i;
        EXPECT_NE(sheet(i).view().m_controls.m_scrFormScroll, &view.scrFormVert) << i;
    }
    EXPECT_EQ(cover->view().m_controls.m_scrFormHor, &horizontal);
}

TEST_F(FullPageViewTest, AFilterKeepsWholeReportPagingInsideTheFormShown)
{
    openOnDimensions(true);
    view.cmbAktPageText = QStringLiteral("1");
    view.cmbAktPage_Click();
    PrintForm* cover = view.m_frdFormular;
    view.chkDruckMerkmaleValue = true;
    view.chkDruckMerkmale_Click();
    EXPECT_EQ(view.pageCount(), cover->AnzPages());
    view.cmbAktPageText = QString::number(cover->AnzPages());
    view.pagedown_Click();
    EXPECT_EQ(view.m_frdFormular, cover);
    // Both filters off again: the list runs over the report once more.
    view.chkDruckMerkmaleValue = false;
    view.chkDruckMerkmale_Click();
    EXPECT_EQ(view.pageCount(), typ.bericht()->GetMaxPages() - typ.bericht()->Anlagen());
}

TEST_F(FullPageViewTest, WithoutAWindowTheViewClosesAsCancelled)
{
    PrintForm& dims = openOnDimensions();
    view.sldSizeValue = 8;
    view.sldSize_MouseUp(1);
    view.showModal();
    EXPECT_FALSE(view.visible());
    EXPECT_EQ(view.m_iMerkSizeZarp, 10);
    EXPECT_DOUBLE_EQ(dims.Size(), 10);
}

}  // namespace
}  // namespace zarp::printform
