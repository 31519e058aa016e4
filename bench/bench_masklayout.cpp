// Building a large mask on the mask control's widgets: 200 pages of 20
// fields, CreateFields and the first ArrangeFields (page 1), against the
// floor of creating and placing bare Qt widgets, both warmed and timed in
// every iteration. The mask makes widgets only for the page it shows, so the floor
// makes as many as the mask really made (counted once before the runs):
// a line edit for each of its line edits, a label for each label, a plain
// widget for every other one (a text box makes its inner line edit only when
// it first gets the focus). The goal: the mask's first page in under 200 ms.
#include "bench/BenchMain.h"
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/Menue.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

// Both warmed and timed in every iteration in this thread's CPU time (the
// mask defined and dropped outside it), the medians compared; the work is
// the widgets each made.
static void BM_RatioFirstPageToBareWidgets(benchmark::State& state)
{
    const WidgetCensus census = countMaskWidgets();
    zarp::bench::compareToFloor(
        state, "mask",
        [&] {
            auto menue = std::make_unique<Menue>();
            auto view = std::make_unique<MaskWidget>(*menue);
            view->resize(1100, 760);
            defineMask(*menue);
            const qsizetype before = widgetsUnder(*view).size();
            const double t = threadCpuNs();
            menue->CreateFields();
            menue->ArrangeFields();
            const double ns = threadCpuNs() - t;
            const long long made = widgetsUnder(*view).size() - before;
            view.reset();
            menue.reset();
            return zarp::bench::Run{ns, {made, 0}};
        },
        [&] {
            std::unique_ptr<QWidget> plain;
            const double t = threadCpuNs();
            plain = floorWidgets(census);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, {widgetsUnder(*plain).size(), 0}};
        });
    state.counters["goal_ms"] = 200;
    state.counters["line_edits"] = census.lineEdits;
    state.counters["labels"] = census.labels;
}
BENCHMARK(BM_RatioFirstPageToBareWidgets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
