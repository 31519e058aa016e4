// Building a large mask on the mask control's widgets: 200 pages of 20
// fields, CreateFields and the first ArrangeFields (page 1), against the
// floor of creating and placing 4,000 bare line edits, both timed in every
// iteration. The goal: the mask's first page in under 200 ms.
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/Menue.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>

using namespace zarp::mask;

namespace {

constexpr int kPages = 200;
constexpr int kFieldsPerPage = 20;

std::unique_ptr<QWidget> floorLineEdits()
{
    auto parent = std::make_unique<QWidget>();
    for (int i = 0; i < kPages * kFieldsPerPage; ++i) {
        auto* e = new QLineEdit(parent.get());
        e->setGeometry(4 + (i % 5) * 130, 4 + (i / 5 % 20) * 38, 120, 19);
        e->hide();
    }
    return parent;
}

void defineMask(Menue& m)
{
    m.UserControl_GotFocus();
    QStringList tabs;
    for (int p = 1; p <= kPages; ++p) {
        tabs << QStringLiteral("Page %1").arg(p);
        for (int f = 0; f < kFieldsPerPage; ++f)
            m.AddMaskPos(QStringLiteral("Field %1.%2,f%1_%2,-1,0,1800,285,20,73,%1,0,,%3").arg(p).arg(f).arg(f % 5 == 0 ? 1 : 0));
    }
    m.setSetPages(tabs.join(u'^'));
}

}  // namespace

static void BM_RatioFirstPageToLineEdits(benchmark::State& state)
{
    double floorNs = 0, maskNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto plain = floorLineEdits();
        floorNs += double(t.nsecsElapsed());
        state.PauseTiming();
        plain.reset();
        auto menue = std::make_unique<Menue>();
        auto view = std::make_unique<MaskWidget>(*menue);
        view->resize(1100, 760);
        defineMask(*menue);
        state.ResumeTiming();

        t.restart();
        menue->CreateFields();
        menue->ArrangeFields();
        maskNs += double(t.nsecsElapsed());

        state.PauseTiming();
        benchmark::DoNotOptimize(menue->mask().state().m_nAnzFeld);
        view.reset();
        menue.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorNs / n / 1e6;
    state.counters["mask_ms"] = maskNs / n / 1e6;
    state.counters["goal_ms"] = 200;
    state.counters["ratio"] = floorNs > 0 ? maskNs / floorNs : 0;
}
BENCHMARK(BM_RatioFirstPageToLineEdits)->Unit(benchmark::kMillisecond)->Iterations(5);

// The layout engine alone on the same mask: page 1 and the last page.
static void BM_EngineArrangesOnePage(benchmark::State& state)
{
    std::vector<std::shared_ptr<EinPosi>> defs;
    for (int p = 1; p <= kPages; ++p)
        for (int f = 0; f < kFieldsPerPage; ++f) {
            auto d = std::make_shared<EinPosi>(parseMaskLine(QStringLiteral("F,f%1_%2,-1,0,1800,285,20,73,%1,0,,0").arg(p).arg(f)).posi);
            defs.push_back(d);
        }
    LayoutMetrics m;
    m.zeichenBreite = 120;
    m.zeilenHoehe = 600;
    LayoutPage page;
    page.page = int16_t(state.range(0));
    page.left = 50;
    page.top = 375;
    page.pageW = 15000;
    page.pageH = 9000;
    for (auto _ : state)
        benchmark::DoNotOptimize(arrangePage(defs, int16_t(defs.size()), m, page, {}, nullptr));
}
BENCHMARK(BM_EngineArrangesOnePage)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
