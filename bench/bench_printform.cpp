// Paginating a dimensions part report on the sample dimensions form against
// a bare QFontMetricsF loop that measures the same cell texts once each, in
// the same run (both timed in every iteration, so load on a shared machine
// does not skew the ratio). The goal is a ratio of at most 1.5, and the cost
// grows linearly with the lines (2,000 and 20,000).
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <memory>
#include <vector>

using namespace zarp;

namespace {

const QString kSymbols = QStringLiteral("pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^ok^pmittel^bem1^");

QString lineData(int n)
{
    // Names and measured values differ from line to line; units, nominal
    // values, tolerances and ratings repeat. Every tenth characteristic has a
    // name that wraps in its column.
    const QString name = n % 10 == 0 ? QStringLiteral("Abstand Bohrung %1 zu Bezugskante A, gemessen mit Messschieber").arg(n)
                                     : QStringLiteral("Bohrung %1").arg(n);
    return QString::number(n) + u'^' + name +
           QStringLiteral("^mm^^10.%1^+0.1^-0.1^%2^^i.O.^^^").arg(n % 10).arg(10.0 + (n % 9973) / 100000.0, 0, 'f', 5);
}

struct Report {
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    printform::PrintForm sheet;
    std::vector<std::vector<QString>> cellTexts;  // per line, per grid column: what the floor measures

    explicit Report(int lines)
    {
        foundation::resetLibraryState();
        auto& lib = foundation::lib();
        lib.MessModule.DatenPfad = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/");
        lib.MessModule.AktBerTyp = QStringLiteral("vda25");
        lib.MessModule.NachkommaModus = true;
        printform::PrintForm::ResetFormGeometrien();
        zarp->AddTeilbericht(1, QStringLiteral("Masse"));
        zarp->AddTeilbericht(2, QStringLiteral("Maße"));
        model::TeilBericht& tb = *zarp->teilBericht(2);
        tb.setSymbols(kSymbols);
        for (int n = 1; n <= lines; ++n)
            tb.AddMerkStr(int16_t(n), lineData(n));
        sheet.set_m_zrpAktZarp(zarp);
        // The forms before it, as the report type loads them: each adds its
        // grid geometry, so the dimensions form finds its own.
        for (const char* before : {"deckblatt", "ergebnisse"}) {
            printform::PrintForm other;
            other.set_m_zrpAktZarp(zarp);
            other.setSFileName(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/vda25_%1_d.frm").arg(QLatin1String(before)));
        }
        sheet.setSFileName(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/vda25_masse_d.frm"));
        sheet.setTeilNr(2);
        sheet.m_dblZoom = 1.0;
        sheet.set_m_bFormLoad(true);
        const QStringList symbols = kSymbols.split(u'^');
        for (int n = 1; n <= lines; ++n) {
            const QStringList values = lineData(n).split(u'^');
            std::vector<QString> row;
            for (int16_t k = 0; k < sheet.m_nAnzScrollPos; ++k)
                row.push_back(values.value(symbols.indexOf(sheet.m_aScrollPos.at(size_t(k))->sSym)));
            cellTexts.push_back(std::move(row));
        }
    }
};

double floorMeasure(const Report& r)
{
    QFont font(r.sheet.m_sFont);
    font.setPointSizeF(r.sheet.m_dblScreenSize);
    const QFontMetricsF fm(font);
    double sum = 0;
    for (const auto& row : r.cellTexts)
        for (const QString& text : row)
            sum += fm.horizontalAdvance(text);
    return sum;
}

}  // namespace

static void BM_RatioPaginateToFontMetrics(benchmark::State& state)
{
    Report report(int(state.range(0)));
    double oursNs = 0, floorNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        report.sheet.LocFormular(0);
        oursNs += double(t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(floorMeasure(report));
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["pages"] = report.sheet.m_nAnzPage;
    state.counters["paginate_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RatioPaginateToFontMetrics)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);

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
