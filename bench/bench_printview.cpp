// Painting page 1 of a 1,000-line dimensions report on the sample form
// (picture, head fields, the page's rows through the cell renderer) against
// a bare QPainter that draws the same picture and the same cell texts at the
// same places. Goal: a ratio of at most 1.5 and under 30 ms a page.
//
// Paging in the full-page view over a whole 20,000-line report (cover,
// results and dimensions sheets) against painting the page chosen alone.
// Goal: a ratio of at most 1.5: a page change costs its paint, not a new
// pagination. Each ratio: both sides warmed and timed in every iteration
// of the same run, the medians compared.
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "platform/registry/Installation.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/printform/view/frmVollBild.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <memory>
#include <vector>

using namespace zarp;

namespace {

/// Lends the sheet the picture box and scroll bars it draws on, and shows it.
void showOn(printform::PrintForm& sheet, printform::PictureBox& box, QObject& vertical, QObject& horizontal)
{
    model::FormViewControls c;
    c.m_picBox = &box;
    c.m_scrFormScroll = &vertical;
    c.m_scrFormHor = &horizontal;
    sheet.setControls(c);
    sheet.setActive(true);
}

struct PlacedText {
    QPointF at;  // pixels
    QString text;
};

struct Page {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet{zarp::platform::Prompter::installed()};
    printform::PictureBox box;
    QObject vertical, horizontal;
    std::vector<PlacedText> texts;  // what the floor draws
    int rows = 0;                   // the rows of page 1 among them

    explicit Page(int lines)
    {
        bench::loadDimensionsSheet(zarp, sheet, lines, true, false);
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        showOn(sheet, box, vertical, horizontal);
        sheet.set_m_bAlleFormenPrint(true);
        sheet.set_m_dblSizePrint(1.0);
        sheet.Display();  // loads the picture and paginates
        // The floor's texts: every head field at its place, and every cell
        // of the rows of page 1 at its line.
        for (int16_t i = 0; i < sheet.definition().m_nAnzPos; ++i) {
            const auto& pos = *sheet.definition().m_aPos.at(size_t(i));
            const QString text = sheet.GetFieldText(pos.sSym, pos.sDel);
            if (!text.isEmpty())
                texts.push_back({QPointF(pos.lngPos / 15.0, pos.lngYp / 15.0), text});
        }
        const QStringList symbols = bench::dimensionSymbols().split(u'^');
        int counter = 0;
        for (int n = 1; n <= lines; ++n) {
            const model::ZarpPosi* posi = zarp->teilBericht(2)->Posi(n);
            if (!posi || posi->Page() != 1)
                continue;
            const QStringList values = bench::dimensionLine(n, true).split(u'^');
            for (int16_t k = 0; k < sheet.definition().m_nAnzScrollPos; ++k) {
                const auto& pos = *sheet.definition().m_aScrollPos.at(size_t(k));
                const double y = sheet.pagination().m_lngScrollTop + counter * sheet.pagination().m_lngDeltaY + pos.lngYDIFF;
                texts.push_back({QPointF(pos.lngPos / 15.0, y / 15.0), values.value(symbols.indexOf(pos.sSym))});
            }
            counter += std::max<int>(posi->Lines(), 1);
            ++rows;
        }
    }

    /// Draws the picture and the texts; the work is the rows drawn.
    bench::Work floor(QImage& image) const
    {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.drawImage(QRectF(0, 0, sheet.definition().m_lngWidth / 15.0, sheet.definition().m_lngFormHeight / 15.0), sheet.view().m_picForm);
        QFont font(sheet.view().m_sFont);
        font.setPixelSize(int(sheet.definition().m_dblScreenSize * 96 / 72 + 0.5));
        p.setFont(font);
        p.setPen(Qt::black);
        const double ascent = QFontMetricsF(font).ascent();
        for (const PlacedText& t : texts)
            p.drawText(t.at + QPointF(0, ascent), t.text);
        return {rows, 0};
    }
};

/// The lines of the dimensions part report of zarp on page n of its sheet.
bench::Work rowsOn(const model::Zarp& zarp, int16_t n)
{
    bench::Work w;
    const model::TeilBericht& tb = *zarp.teilBericht(2);
    for (int16_t k = 1; k <= tb.anzmerk(); ++k)
        w.lines += tb.Posi(k) && tb.Posi(k)->Page() == n ? 1 : 0;
    return w;
}

}  // namespace

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the rows of the page each drew.
static void BM_RatioPaintPageToBareQPainter(benchmark::State& state)
{
    Page page(int(state.range(0)));
    QImage floorImage(page.box.image().size(), QImage::Format_RGB32);
    bench::compareToFloor(
        state, "paint",
        [&] {
            const bench::Run r = bench::timed([&] {
                page.sheet.Display();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(*page.zarp, page.sheet.FormPage())};
        },
        [&] { return bench::timed([&] { return page.floor(floorImage); }); });
    state.counters["pages"] = page.sheet.pagination().m_nAnzPage;
    state.counters["texts"] = double(page.texts.size());
}
BENCHMARK(BM_RatioPaintPageToBareQPainter)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

namespace {

/// The open report with its three sheets in the full-page view, paging
/// over the whole report.
struct WholeReportView {
    bench::SheetHost host;
    model::Bericht report{&host};
    printform::frmVollBild view;
    printform::PictureBox box;
    QObject vertical, horizontal;
    printform::PrintForm* dims = nullptr;

    explicit WholeReportView(int lines)
    {
        bench::fillDimensionsReport(*report.zrpZarp(), lines);
        for (const char* form : {"deckblatt", "ergebnisse", "masse"})
            report.AddDataBerichtsLayout(QStringLiteral("DISFORM=vda25_%1_d.frm").arg(QLatin1String(form)));
        horizontal.setProperty("value", 0);
        box.resize(800, 1130);
        for (int16_t i = 0; i < report.m_nAnzForms; ++i) {
            auto& sheet = dynamic_cast<printform::PrintForm&>(*report.DruckForm(i));
            showOn(sheet, box, vertical, horizontal);
            sheet.Display();  // loads the picture and paginates
        }
        dims = &dynamic_cast<printform::PrintForm&>(*report.DruckForm(2));
        view.m_berBericht = &report;
        view.m_frdFormular = dims;
        // The view sets itself up; the caller hands its picture to the sheets.
        for (int16_t i = 0; i < report.m_nAnzForms; ++i)
            dynamic_cast<printform::PrintForm&>(*report.DruckForm(i)).setPictureBox(&view.picZarp());
        view.notresize = true;
        view.Form_Resize();
    }
};

}  // namespace

static void BM_RatioPageChangeToPaintingThePage(benchmark::State& state)
{
    WholeReportView w(int(state.range(0)));
    if (w.dims->AnzPages() < 10 || w.view.pageCount() < 10) {
        state.SkipWithError("the report has too few pages");
        return;
    }
    // Back and forth between two pages in the middle of the dimensions
    // holding as many rows; the floor paints the other one, so that each
    // paint, as each page change, shows rows other than the last paint
    // showed.
    const model::Zarp& zarp = *w.report.zrpZarp();
    // The sheet's own page that report page `page` shows.
    auto sheetPage = [&](int page) {
        w.view.cmbAktPageText = QString::number(page);
        w.view.cmbAktPage_Click();
        return w.view.m_frdFormular->FormPage();
    };
    int middle = w.view.pageCount() / 2;
    int16_t pageA = sheetPage(middle), pageB = sheetPage(middle + 1);
    while (middle + 2 < w.view.pageCount() && !(rowsOn(zarp, pageA) == rowsOn(zarp, pageB))) {
        ++middle;
        pageA = sheetPage(middle);
        pageB = sheetPage(middle + 1);
    }
    int step = 0;
    const uint64_t paginations = w.dims->paginationCount();
    bench::compareToFloor(
        state, "change",
        [&] {
            const bool down = step++ % 2 == 0;
            w.view.cmbAktPageText = QString::number(down ? middle : middle + 1);
            const bench::Run r = bench::timed([&] {
                w.view.cmbAktPage_Click();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(zarp, w.view.m_frdFormular->FormPage())};
        },
        [&] {
            printform::PrintForm& sheet = *w.view.m_frdFormular;
            const int16_t other = sheet.FormPage() == pageA ? pageB : pageA;
            const bench::Run r = bench::timed([&] {
                sheet.setFormPage(other);
                sheet.Display();
                return bench::Work{};
            });
            return bench::Run{r.ns, rowsOn(zarp, sheet.FormPage())};
        });
    state.counters["pages"] = w.view.pageCount();
    state.counters["paginations"] = double(w.dims->paginationCount() - paginations);
}
BENCHMARK(BM_RatioPageChangeToPaintingThePage)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
