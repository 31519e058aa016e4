// Building a large mask on the mask control's widgets: 200 pages of 20
// fields, CreateFields and the first ArrangeFields (page 1), against the
// floor of creating and placing bare Qt widgets, both timed in every
// iteration. The mask makes widgets only for the page it shows, so the floor
// makes as many as the mask really made (counted once before the runs):
// a line edit for each of its line edits, a label for each label, a plain
// widget for every other one (a text box makes its inner line edit only when
// it first gets the focus). The goal: the mask's first page in under 200 ms.
#include "bench/BenchMain.h"
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/Menue.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <memory>

using namespace zarp::mask;

namespace {

constexpr int kPages = 200;
constexpr int kFieldsPerPage = 20;

/// The widgets a build made, by the kind the floor makes for each.
struct WidgetCensus {
    int lineEdits = 0, labels = 0, others = 0;
    int total() const { return lineEdits + labels + others; }
};

QSet<QWidget*> widgetsUnder(QWidget& root)
{
    const QList<QWidget*> all = root.findChildren<QWidget*>();
    return QSet<QWidget*>(all.begin(), all.end());
}

std::unique_ptr<QWidget> floorWidgets(const WidgetCensus& c)
{
    auto parent = std::make_unique<QWidget>();
    int i = 0;
    auto place = [&](QWidget* w) {
        w->setGeometry(4 + (i % 5) * 130, 4 + (i / 5 % 20) * 38, 120, 19);
        ++i;
    };
    for (int n = 0; n < c.lineEdits; ++n)
        place(new QLineEdit(parent.get()));
    for (int n = 0; n < c.labels; ++n)
        place(new QLabel(QStringLiteral("Field"), parent.get()));
    for (int n = 0; n < c.others; ++n)
        place(new QWidget(parent.get()));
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

/// Builds the mask once and counts the widgets CreateFields and the first
/// ArrangeFields made.
WidgetCensus countMaskWidgets()
{
    Menue menue;
    MaskWidget view(menue);
    view.resize(1100, 760);
    defineMask(menue);
    const QSet<QWidget*> before = widgetsUnder(view);
    menue.CreateFields();
    menue.ArrangeFields();
    WidgetCensus c;
    for (QWidget* w : widgetsUnder(view)) {
        if (before.contains(w))
            continue;
        if (qobject_cast<QLineEdit*>(w))
            ++c.lineEdits;
        else if (qobject_cast<QLabel*>(w))
            ++c.labels;
        else
            ++c.others;
    }
    return c;
}

}  // namespace

static void BM_RatioFirstPageToBareWidgets(benchmark::State& state)
{
    const WidgetCensus census = countMaskWidgets();
    double floorNs = 0, maskNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto plain = floorWidgets(census);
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
    state.counters["widgets"] = census.total();
    state.counters["line_edits"] = census.lineEdits;
    state.counters["labels"] = census.labels;
}
BENCHMARK(BM_RatioFirstPageToBareWidgets)->Unit(benchmark::kMillisecond)->Iterations(20);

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

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
