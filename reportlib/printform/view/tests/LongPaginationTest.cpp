// A long part report paginated on the sheet of a form view: the progress bar
// with its caption and a disabled mask while the lines are placed, and the
// counts right as soon as it ends.
#include "bench/DimensionsReport.h"
#include "reportlib/model/tests/BerichtFakesCore.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "platform/testsupport/InstallationCopy.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <array>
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

/// The mask control, with what it was told about being enabled.
class Mask : public model::testenv::FakeMask {
public:
    using FakeMask::FakeMask;
    bool enabled = true;
    std::vector<bool> told;
    void setControl_Enabled(bool b) override
    {
        enabled = b;
        told.push_back(b);
    }
};

class LongPaginationTest : public ::testing::Test {
protected:
    std::shared_ptr<model::Zarp> zarp;
    std::unique_ptr<PrintForm> current;
    model::testenv::CallLog log;
    Mask mask{log};
    PictureBox box;
    QObject vertical, horizontal, linesLabel, pageLabel, pagesLabel;
    QWidget statusBar;
    QProgressBar* bar = new QProgressBar(&statusBar);
    QLabel* caption = new QLabel(&statusBar);

    void SetUp() override
    {
        model::resetReportSession();
        platform::ownStringTable().LangNr = 1033;
        bar->hide();
        caption->hide();
        statusBar.show();
    }
    void TearDown() override { model::resetReportSession(); }

    PrintForm& sheet() { return *current; }
    /// A fresh report and sheet with that many dimension lines, shown in a
    /// form view with its count labels, progress bar and mask.
    void load(int lines)
    {
        current.reset();
        zarp = std::make_shared<model::Zarp>();
        current = std::make_unique<PrintForm>(platform::Prompter::installed());
        bench::loadDimensionsSheet(zarp, sheet(), lines, true, false);
        SheetParts::view(sheet()).m_dblZoom = 1.0;
        sheet().set_m_bFormLoad(true);
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        c.m_lblAnzMerk = &linesLabel;
        c.m_lblAktPage = &pageLabel;
        c.m_lblAnzPage = &pagesLabel;
        c.m_prgBar = bar;
        c.m_lblBar = caption;
        sheet().setControls(c);
        sheet().set_m_pVmsDialog(&mask);
        sheet().setActive(true);
        SheetParts::view(sheet()).m_bAlleFormenPrint = true;
        SheetParts::view(sheet()).m_dblSizePrint = 1.0;
        mask.told.clear();
        mask.enabled = true;
    }
};

TEST_F(LongPaginationTest, MoreThan500LinesShowTheBarWithItsCaptionAndDisableTheMaskWhileTheyArePlaced)
{
    // What the user sees each time the bar moves on.
    struct Seen {
        bool bar, caption, maskEnabled;
        QString text;
    };
    struct Case {
        const char* name;
        int lines;
        bool editLocked;
        bool progress;
    };
    for (const Case c : {Case{"500 lines", 500, false, false}, Case{"501 lines", 501, false, true}, Case{"3000 lines", 3000, false, true},
                         Case{"3000 lines, editing locked", 3000, true, false}}) {
        SCOPED_TRACE(c.name);
        load(c.lines);
        model::controlSession().EditLocked = c.editLocked;
        std::vector<Seen> seen;
        const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
            // Every hundredth line; the first value is set before the caption.
            if (value % 100 == 0)
                seen.push_back({bar->isVisible(), caption->isVisible(), mask.enabled, caption->text()});
        });
        // The view's first paint paginates.
        sheet().set_m_bFormLoad(false);
        sheet().Display();
        QObject::disconnect(watch);
        model::controlSession().EditLocked = false;

        EXPECT_EQ(seen.empty(), !c.progress);
        for (const Seen& s : seen) {
            EXPECT_TRUE(s.bar);
            EXPECT_TRUE(s.caption);
            EXPECT_EQ(s.text, QStringLiteral("Calculate form"));
            EXPECT_FALSE(s.maskEnabled);
        }
        const std::vector<bool> told = c.progress ? std::vector<bool>{false, true} : std::vector<bool>{};
        EXPECT_EQ(mask.told, told);
        if (c.editLocked) {
            EXPECT_EQ(bar->maximum(), c.lines);
        }
        // Done: bar and caption gone, the mask enabled again.
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(caption->isVisible());
        EXPECT_TRUE(caption->text().isEmpty());
        EXPECT_TRUE(mask.enabled);
        EXPECT_GT(sheet().pagination().m_nAnzPage, 1);
    }
}

TEST_F(LongPaginationTest, TheCountsArePaintedWithTheFirstPageAndAreThoseOfTheWholePartReport)
{
    load(3000);
    sheet().LocFormular(1);
    const Placement atOnce = placement(sheet());
    ASSERT_GT(atOnce.pages, 20);

    // The sheet as the view first paints it: no pagination before.
    load(3000);
    sheet().set_m_bFormLoad(false);
    sheet().Display();
    EXPECT_TRUE(sheet().view().m_bFormGeladen);
    EXPECT_EQ(pageLabel.property("text").toString(), QStringLiteral(" 1"));
    EXPECT_EQ(pagesLabel.property("text").toString(), u' ' + QString::number(atOnce.pages));
    EXPECT_EQ(linesLabel.property("text").toString(), QStringLiteral(" 3000"));
    EXPECT_EQ(sheet().GetFieldText(QStringLiteral("aktb"), {}), QStringLiteral(" 1"));
    EXPECT_EQ(sheet().GetFieldText(QStringLiteral("anzb"), {}), u' ' + QString::number(atOnce.pages));
    EXPECT_EQ(placement(sheet()), atOnce);
    // The last page can be chosen right away, one past it cannot.
    sheet().setFormPage(int16_t(atOnce.pages));
    EXPECT_EQ(sheet().FormPage(), atOnce.pages);
    sheet().setFormPage(int16_t(atOnce.pages + 1));
    EXPECT_EQ(sheet().FormPage(), atOnce.pages);
}

TEST_F(LongPaginationTest, AMeasuredLineThatGrewIsPlacedFromItAsAPaginationOfAllTheLinesPlacesIt)
{
    const QString longName = QString(QStringLiteral("Bohrung mit sehr langer Bezeichnung ")).repeated(12);
    // Near the top and near the end of the part report.
    for (const int16_t line : {int16_t(5), int16_t(2500)}) {
        SCOPED_TRACE(line);
        load(3000);
        ASSERT_TRUE(sheet().partReport()->SetSymString(line, QStringLiteral("merkbez"), longName));
        sheet().LocFormular(1);
        const Placement atOnce = placement(sheet());
        const std::array<int, 3> grown = atOnce.lines[size_t(line - 1)];
        ASSERT_GT(grown[2], 3);

        load(3000);
        sheet().LocFormular(1);
        const Placement before = placement(sheet());
        ASSERT_TRUE(sheet().partReport()->SetSymString(line, QStringLiteral("merkbez"), longName));
        EXPECT_EQ(sheet().LocZeile(line, true), grown[2]);
        EXPECT_EQ(sheet().AnzPages(), atOnce.pages);
        EXPECT_EQ(placement(sheet()), atOnce);
        EXPECT_NE(before.lines, atOnce.lines);
    }
}

}  // namespace
}  // namespace zarp::printform
