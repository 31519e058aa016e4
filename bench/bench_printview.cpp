// Painting page 1 of a 1,000-line dimensions report on the sample form
// (picture, head fields, the page's rows through the cell renderer) against
// a bare QPainter that draws the same picture and the same cell texts at the
// same places, both timed in every iteration of the same run. Goal: a ratio
// of at most 1.5 and under 30 ms a page.
#include "bench/DimensionsReport.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <memory>
#include <vector>

using namespace zarp;

namespace {

struct PlacedText {
    QPointF at;  // pixels
    QString text;
};

struct Page {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet;
    printform::PictureBox box;
    QObject vertical, horizontal;
    std::vector<PlacedText> texts;  // what the floor draws

    explicit Page(int lines)
    {
        bench::loadDimensionsSheet(zarp, sheet, lines, true, false);
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        sheet.setControls(c);
        sheet.setActive(true);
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
        const QStringList symbols = bench::kDimensionSymbols.split(u'^');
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
