// Painting page 1 of a 1,000-line dimensions report on the sample form
// (picture, head fields, the page's rows through the cell renderer) against
// a bare QPainter that draws the same picture and the same cell texts at the
// same places, both timed in every iteration of the same run. Goal: a ratio
// of at most 1.5 and under 30 ms a page.
//
// Paging in the full-page view over a whole 20,000-line report (cover,
// results and dimensions sheets) against painting the page chosen alone,
// both timed in every iteration of the same run. Goal: a ratio of at most
// 1.5: a page change costs its paint, not a new pagination.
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

#include <QElapsedTimer>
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

    explicit Page(int lines)
    {
        bench::loadDimensionsSheet(zarp, sheet, lines, true, false);
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        showOn(sheet, box, vertical, horizontal);
        sheet.m_bAlleFormenPrint = true;
        sheet.m_dblSizePrint = 1.0;
        sheet.Display();  // loads the picture and paginates
        // The floor's texts: every head field at its place, and every cell
        // of the rows of page 1 at its line.
        for (int16_t i = 0; i < sheet.m_nAnzPos; ++i) {
            const auto& pos = *sheet.m_aPos.at(size_t(i));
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
            for (int16_t k = 0; k < sheet.m_nAnzScrollPos; ++k) {
                const auto& pos = *sheet.m_aScrollPos.at(size_t(k));
                const double y = sheet.m_lngScrollTop + counter * sheet.m_lngDeltaY + pos.lngYDIFF;
                texts.push_back({QPointF(pos.lngPos / 15.0, y / 15.0), values.value(symbols.indexOf(pos.sSym))});
            }
            counter += std::max<int>(posi->Lines(), 1);
        }
    }

    void floor(QImage& image) const
    {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.drawImage(QRectF(0, 0, sheet.m_lngWidth / 15.0, sheet.m_lngFormHeight / 15.0), sheet.m_picForm);
        QFont font(sheet.m_sFont);
        font.setPixelSize(int(sheet.m_dblScreenSize * 96 / 72 + 0.5));
        p.setFont(font);
        p.setPen(Qt::black);
        const double ascent = QFontMetricsF(font).ascent();
        for (const PlacedText& t : texts)
            p.drawText(t.at + QPointF(0, ascent), t.text);
    }
};

}  // namespace

static void BM_RatioPaintPageToBareQPainter(benchmark::State& state)
{
    Page page(int(state.range(0)));
    QImage floorImage(page.box.image().size(), QImage::Format_RGB32);
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.sheet.Display();
        oursNs += double(t.nsecsElapsed());
        t.restart();
        page.floor(floorImage);
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["pages"] = page.sheet.m_nAnzPage;
    state.counters["texts"] = double(page.texts.size());
    state.counters["paint_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
}
BENCHMARK(BM_RatioPaintPageToBareQPainter)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(30);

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
            dynamic_cast<printform::PrintForm&>(*report.DruckForm(i)).m_controls.m_picBox = &view.picZarp();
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
    // Back and forth between two pages in the middle of the dimensions; the
    // floor paints the other page, so that each paint, as each page change,
    // shows rows other than the last paint showed.
    const int middle = w.view.pageCount() / 2;
    double oursNs = 0, floorNs = 0;
    int step = 0;
    const uint64_t paginations = w.dims->paginationCount();
    for (auto _ : state) {
        const bool down = step++ % 2 == 0;
        w.view.cmbAktPageText = QString::number(down ? middle + 1 : middle);
        double t = threadCpuNs();
        w.view.cmbAktPage_Click();
        oursNs += threadCpuNs() - t;
        printform::PrintForm& sheet = *w.view.m_frdFormular;
        const int16_t other = int16_t(down ? sheet.FormPage() - 1 : sheet.FormPage() + 1);
        t = threadCpuNs();
        sheet.setFormPage(other);
        sheet.Display();
        floorNs += threadCpuNs() - t;
    }
    const double it = double(state.iterations());
    state.counters["pages"] = w.view.pageCount();
    state.counters["paginations"] = double(w.dims->paginationCount() - paginations);
    state.counters["change_ms"] = oursNs / it / 1e6;
    state.counters["paint_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
}
BENCHMARK(BM_RatioPageChangeToPaintingThePage)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
