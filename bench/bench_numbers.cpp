// Number reading and print values of measured cells, each against a floor
// that does the bare number work on the same texts in the same run:
// std::from_chars on every sample and std::to_chars with the line's decimals,
// the results joined into one text.
#include "bench/Ratio.h"
#include "common/CommonState.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ValueFormat.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/TeilBericht.h"

#include <benchmark/benchmark.h>


#include <charconv>
#include <string>
#include <vector>

using namespace zarp;
using namespace zarp::model;

namespace {

const QString kSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^format^ist1^eh^mass^ok^");
constexpr int kDecimals = 3;
constexpr int kColumnLines = 20000;

// Samples of line n: values around the nominal 10 as gauges write them, a
// few of them beyond the limits; with the line's decimals (printed as they
// stand) or with one more (rounded for print).
QString cellText(int line, int samples, int written = kDecimals)
{
    QStringList values;
    for (int i = 0; i < samples; ++i)
        values << QString::number(9.87 + ((line * 7 + i * 13) % 29) * 0.00917, 'f', written);
    return values.join(u';');
}

QString lineData(int line, int samples, const QString& format, int written = kDecimals)
{
    return QString::number(line) + QStringLiteral("^Bohrung^10^+0.1^-0.1^") + format + u'^' +
           cellText(line, samples, written) + QStringLiteral("^^mm^i.O.^");
}

void setUpLibrary()
{
    common::commonState().StdFormat = QStringLiteral("0.0000");
    foundation::lib<foundation::ValueFormat>().WertNachkomma = kDecimals;
}

void fill(TeilBericht& tb, int lines, int samples, const QString& format, int written = kDecimals)
{
    setUpLibrary();
    tb.setSymbols(kSymbols);
    for (int n = 1; n <= lines; ++n)
        tb.AddMerkStr(static_cast<int16_t>(n), lineData(n, samples, format, written));
}

// The floor: every sample read with from_chars and written with the line's
// decimals by to_chars, joined by ";" into one text.
QString floorPrintValue(const QString& cell)
{
    char in[64];
    char out[1024];
    int outLen = 0;
    const char16_t* p = QStringView(cell).utf16();
    const qsizetype n = cell.size();
    qsizetype i = 0;
    while (i <= n) {
        int len = 0;
        while (i < n && p[i] != u';' && len < int(sizeof in))
            in[len++] = char(p[i++]);
        ++i;
        double v = 0;
        std::from_chars(in, in + len, v);
        if (outLen > 0)
            out[outLen++] = ';';
        outLen = int(std::to_chars(out + outLen, out + sizeof out - 1, v, std::chars_format::fixed, kDecimals).ptr - out);
    }
    return QString::fromLatin1(out, outLen);
}

}  // namespace

/// The values in a print value (its items between ";" that are not empty).
long long valuesIn(const QString& printed)
{
    long long n = 0;
    for (QStringView item : QStringView(printed).split(u';'))
        n += item.isEmpty() ? 0 : 1;
    return n;
}

/// Runs print on every cell index in [0, cells), in this thread's CPU time;
/// the work is the cells and the values printed, counted afterwards.
template <class Print>
zarp::bench::Run printAll(int cells, Print&& print)
{
    std::vector<QString> printed(static_cast<size_t>(cells));
    const double t = threadCpuNs();
    for (int k = 0; k < cells; ++k)
        printed[size_t(k)] = print(k);
    const double ns = threadCpuNs() - t;
    long long values = 0;
    for (const QString& p : printed)
        values += valuesIn(p);
    return {ns, {cells, values}};
}

// The print value of one measured cell ("#wert": every sample with the
// line's decimals, those beyond the limits in brackets), and the floor on the
// same cell, 200 times a run, both warmed and timed in every iteration so
// that load on a shared machine does not skew the ratio, the medians
// compared. Arguments: samples, decimals the samples are written with (the
// line has 3).
static void BM_RatioPrintValueToFloor(benchmark::State& state)
{
    const int samples = int(state.range(0));
    TeilBericht tb;
    fill(tb, 10, samples, QStringLiteral("#wert"), int(state.range(1)));
    const QString cell = tb.GetSymString(5, QStringLiteral("ist1"));
    const QString sym = QStringLiteral("ist1");
    constexpr int kBatch = 200;
    const auto m = zarp::bench::compareToFloor(
        state, "value", [&] { return printAll(kBatch, [&](int) { return tb.GetSymValue(5, sym, QString()); }); },
        [&] { return printAll(kBatch, [&](int) { return floorPrintValue(cell); }); });
    state.counters["floor_us"] = m.floorNs / kBatch / 1e3;
    state.counters["value_us"] = m.oursNs / kBatch / 1e3;
}
BENCHMARK(BM_RatioPrintValueToFloor)->Args({10, 3})->Args({10, 4})->Args({50, 3})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(51);

// One pass over the measured column of 20,000 lines of 10 samples, as a grid
// shows it, against the floor on the same cells.
static void BM_RatioColumnPassToFloor(benchmark::State& state)
{
    TeilBericht tb;
    fill(tb, kColumnLines, 10, QStringLiteral("#wert"));
    const QString sym = QStringLiteral("ist1");
    QStringList cells;
    for (int n = 1; n <= kColumnLines; ++n)
        cells << tb.GetSymString(static_cast<int16_t>(n), sym);
    zarp::bench::compareToFloor(
        state, "pass",
        [&] { return printAll(kColumnLines, [&](int k) { return tb.GetSymValue(static_cast<int16_t>(k + 1), sym, QString()); }); },
        [&] { return printAll(kColumnLines, [&](int k) { return floorPrintValue(cells.at(k)); }); });
}
BENCHMARK(BM_RatioColumnPassToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The single readers on the sample texts of one cell, per number.
namespace {
QStringList sampleTexts() { return cellText(5, 10).split(u';'); }
}  // namespace

static void BM_FloorFromChars(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts) {
            char in[64];
            int len = 0;
            for (QChar c : t)
                in[len++] = char(c.unicode());
            double v = 0;
            std::from_chars(in, in + len, v);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_FloorFromChars);

static void BM_Val(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(vb::Val(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_Val);

static void BM_IsNumeric(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(vb::IsNumeric(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_IsNumeric);

static void BM_ZahlWert(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(common::MessModule::ZahlWert(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ZahlWert);

// The full rules alone, for comparison with the fast path.
static void BM_ValFullRules(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(vb::general::Val(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ValFullRules);

static void BM_IsNumericFullRules(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    const QLocale locale;
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(vb::general::parseLocaleNumber(t, locale).has_value());
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_IsNumericFullRules);

static void BM_ZahlWertFullRules(benchmark::State& state)
{
    const QStringList texts = sampleTexts();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(common::MessModule::general::ZahlWert(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ZahlWertFullRules);

BENCHMARK_MAIN();
