// A long part report paginated in the background: the lines of the page
// shown at once, the rest on the event loop, and in the end every line where
// paginating at once puts it, whatever the view did in between.
#include "bench/DimensionsReport.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "platform/testsupport/InstallationCopy.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::printform {
namespace {

/// Every line's page, further pages and form lines, the page count and the
/// first line off page 1.
struct Placement {
    std::vector<std::array<int, 3>> lines;
    int pages = 0;
    int secondPage = 0;
    bool operator==(const Placement&) const = default;
};

Placement placement(const PrintForm& sheet)
{
    Placement p;
    const model::TeilBericht& tb = *sheet.pagination().m_tbTeilBericht;
    for (int i = 1; i <= tb.anzmerk(); ++i)
        p.lines.push_back({tb.Posi(i)->Page(), tb.Posi(i)->PageAd(), tb.Posi(i)->Lines()});
    p.pages = sheet.pagination().m_nAnzPage;
    p.secondPage = sheet.pagination().m_iMerkmalZweiteSeite;
    return p;
}

class BackgroundPaginationTest : public ::testing::Test {
protected:
    std::shared_ptr<model::Zarp> zarp;
    std::unique_ptr<PrintForm> current;
    PictureBox box;
    QObject vertical, horizontal, linesLabel, pageLabel, pagesLabel;

    PrintForm& sheet() { return *current; }
    /// A fresh report and sheet with that many dimension lines.
    void load(int lines)
    {
        current.reset();
        zarp = std::make_shared<model::Zarp>();
        current = std::make_unique<PrintForm>(platform::Prompter::installed());
        bench::loadDimensionsSheet(zarp, sheet(), lines, true, false);
        SheetParts::view(sheet()).m_dblZoom = 1.0;
        sheet().set_m_bFormLoad(true);
        pageLabel.setProperty("text", QVariant());
        pagesLabel.setProperty("text", QVariant());
    }
    /// The sheet shown in a view with its page-count label.
    void show()
    {
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        c.m_lblAnzMerk = &linesLabel;
        c.m_lblAktPage = &pageLabel;
        c.m_lblAnzPage = &pagesLabel;
        sheet().setControls(c);
        sheet().setActive(true);
        SheetParts::view(sheet()).m_bAlleFormenPrint = true;
        SheetParts::view(sheet()).m_dblSizePrint = 1.0;
    }
    void runEventLoopUntilPaginated()
    {
        for (int turns = 0; sheet().paginationPending() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
        ASSERT_FALSE(sheet().paginationPending());
        QCoreApplication::processEvents();
    }
};

TEST_F(BackgroundPaginationTest, EndsWhereAPaginationAtOnceEndsWhileTheViewZoomsAndPaintsInBetween)
{
    load(3000);
    sheet().LocFormular(1);
    const Placement atOnce = placement(sheet());
    ASSERT_GT(atOnce.pages, 20);

    load(3000);
    show();
    sheet().paginateInBackground(1, 2);
    ASSERT_TRUE(sheet().paginationPending());
    // Pages 1 and 2 are placed, page 3 begins: nothing past it yet.
    const model::TeilBericht& tb = *sheet().pagination().m_tbTeilBericht;
    EXPECT_EQ(tb.Posi(tb.anzmerk())->Page(), 0);
    for (int i = 1; i <= tb.anzmerk() && tb.Posi(i)->Page() != 0; ++i) {
        EXPECT_EQ(tb.Posi(i)->Page(), atOnce.lines[size_t(i - 1)][0]) << i;
    }
    // The view paints another zoom between the slices; the slices go on
    // at the zoom they began with, and the view keeps its own.
    for (int turns = 0; sheet().paginationPending() && turns < 100000; ++turns) {
        SheetParts::view(sheet()).m_dblZoom = 0.7;
        SheetParts::view(sheet()).m_bAlleFormenPrint = false;
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet().view().m_dblZoom, 0.7);
    }
    ASSERT_FALSE(sheet().paginationPending());
    EXPECT_EQ(placement(sheet()), atOnce);
}

TEST_F(BackgroundPaginationTest, TheCountShowsOnlyOnceKnownAndEveryReaderFinishesFirst)
{
    load(3000);
    sheet().LocFormular(1);
    const Placement atOnce = placement(sheet());

    load(3000);
    show();
    sheet().paginateInBackground(1, 1);
    ASSERT_TRUE(sheet().paginationPending());
    // The page is painted at once (the form picture loaded first), without
    // the count.
    sheet().set_m_bFormLoad(false);
    sheet().Display();
    EXPECT_TRUE(sheet().view().m_bFormGeladen);
    EXPECT_TRUE(sheet().paginationPending());
    EXPECT_EQ(pageLabel.property("text").toString(), QStringLiteral(" 1"));
    EXPECT_EQ(pagesLabel.property("text").toString(), QString());
    EXPECT_EQ(sheet().GetFieldText(QStringLiteral("anzb"), {}), u' ' + QString::number(atOnce.pages));
    // The field read outside a paint waited for the count.
    EXPECT_FALSE(sheet().paginationPending());
    EXPECT_EQ(placement(sheet()), atOnce);
    // The end of the pagination paints the page again, with its count.
    QCoreApplication::processEvents();
    EXPECT_EQ(pagesLabel.property("text").toString(), u' ' + QString::number(atOnce.pages));

    // Each reader of the pages finishes a pagination under way.
    const std::vector<std::pair<const char*, std::function<void()>>> readers = {
        {"AnzPages", [&] { sheet().AnzPages(); }},
        {"LocFormular", [&] { sheet().LocFormular(5); }},
        {"setFormLine", [&] { sheet().setFormLine(2500); }},
        {"setFormPage past the placed pages", [&] { sheet().setFormPage(int16_t(atOnce.pages)); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        load(3000);
        show();
        sheet().paginateInBackground(1, 1);
        ASSERT_TRUE(sheet().paginationPending());
        read();
        EXPECT_FALSE(sheet().paginationPending());
        EXPECT_EQ(placement(sheet()).lines, atOnce.lines);
        EXPECT_EQ(sheet().pagination().m_nAnzPage, atOnce.pages);
    }
}

TEST_F(BackgroundPaginationTest, AMeasuredLineWaitsOnlyForItselfAndAChangedHeightIsPlacedFromItInTheBackground)
{
    const QString longName = QString(QStringLiteral("Bohrung mit sehr langer Bezeichnung ")).repeated(12);
    // The line that grows and is measured as the mask sends it: with the
    // pagination complete (the lines from it are placed again), or under
    // way with the line placed or not; the counts read on the event loop's
    // end of the pagination or at once.
    struct Case {
        const char* name;
        bool underWay;
        int16_t line;
        bool waitForTheEventLoop;
    };
    for (const Case c : {Case{"paginated, event loop", false, 5, true}, Case{"paginated, read at once", false, 5, false},
                         Case{"under way, placed line", true, 5, true}, Case{"under way, line not placed", true, 2500, true}}) {
        SCOPED_TRACE(c.name);
        load(3000);
        sheet().LocFormular(1);
        ASSERT_TRUE(sheet().partReport()->SetSymString(c.line, QStringLiteral("merkbez"), longName));
        sheet().LocFormular(1);
        const Placement atOnce = placement(sheet());
        const std::array<int, 3> grown = atOnce.lines[size_t(c.line - 1)];
        ASSERT_GT(grown[2], 3);

        load(3000);
        show();
        if (c.underWay)
            sheet().paginateInBackground(1, 1);
        else
            sheet().LocFormular(1);
        ASSERT_EQ(sheet().paginationPending(), c.underWay);
        model::TeilBericht& tb = *sheet().partReport();
        ASSERT_TRUE(tb.SetSymString(c.line, QStringLiteral("merkbez"), longName));
        EXPECT_EQ(sheet().LocZeile(c.line, true), grown[2]);
        // The lines up to it and the page shown are placed, the rest is
        // left to the event loop.
        EXPECT_TRUE(sheet().paginationPending());
        EXPECT_EQ(tb.Posi(c.line)->Page(), grown[0]);
        if (c.waitForTheEventLoop)
            runEventLoopUntilPaginated();
        EXPECT_EQ(sheet().AnzPages(), atOnce.pages);
        EXPECT_EQ(placement(sheet()), atOnce);
    }
}

TEST_F(BackgroundPaginationTest, AShortPartReportIsPaginatedAtOnce)
{
    load(PrintForm::kBackgroundLines);
    sheet().paginateInBackground(1, 1);
    EXPECT_FALSE(sheet().paginationPending());
    EXPECT_GT(sheet().pagination().m_nAnzPage, 1);
}

}  // namespace
}  // namespace zarp::printform
