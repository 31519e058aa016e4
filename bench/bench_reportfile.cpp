// Load and save of a large report file against a floor that does the same
// file work without the report model (read, decode, split into owned
// fields, join, encode, write through a synced temporary file), so the
// ratio shows what the report model costs on top of the file work.
#include "bench/BenchMain.h"
#include "bench/HeapCounter.h"
#include "bench/ReportFileFloor.h"
#include "platform/registry/Installation.h"
#include "platform/text/StringTable.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/tests/BerichtFakesCore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

constexpr int kLines = 20000;

/// The values of line n of the dimensions part report by column: ten
/// samples a line.
QHash<QString, QString> lineValues(int n)
{
    QStringList samples;
    for (int i = 0; i < 10; ++i)
        samples << QString::number(300 + ((n + i) % 21 - 10) * 0.01, 'f', 2);
    return {{QStringLiteral("pos"), QString::number(n)},     {QStringLiteral("merkbez"), QStringLiteral("Durchmesser %1").arg(n)},
            {QStringLiteral("mass"), QStringLiteral("L")},   {QStringLiteral("art"), QStringLiteral("202")},
            {QStringLiteral("sollwert"), QStringLiteral("300")}, {QStringLiteral("ot"), QStringLiteral("+0.1")},
            {QStringLiteral("ut"), QStringLiteral("-0.1")},   {QStringLiteral("ist1"), samples.join(u';')},
            {QStringLiteral("ok"), QStringLiteral("i.O.")},   {QStringLiteral("pmittel"), QStringLiteral("Messschieber")}};
}

struct Environment {
    QTemporaryDir dir;
    QString file;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeFileHost control;
    BerichtstypEngine typ{host};
    ReportFileEngine engine{typ, control, zarp::platform::Prompter::installed()};

    // The recording fakes keep every form sheet (and through it every
    // report) and every call: forget them between iterations.
    void forget()
    {
        host.forms.clear();
        log.calls.clear();
        mask.grids.clear();
    }

    Environment()
    {
        foundation::resetLibraryState();
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        foundation::lib<foundation::ValueFormat>().WertTrenner[0] = QStringLiteral(";");
        model::controlSession().StandAlone = true;
        platform::ownStringTable().LangNr = 1033;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));

        // The dimension part report of the sample type with 10 samples per line.
        QStringList lines{QStringLiteral("TYP=VDA25"), QStringLiteral("ID=bench"), QStringLiteral("VERSION=2.2"),
                          QStringLiteral("SEP=;"), QStringLiteral("ANL=0"), QStringLiteral("PROPS=^^"), QStringLiteral("SPERRE="),
                          QStringLiteral("KOPFSYM=") + mask.symString, QStringLiteral("KOPFDATA=") + mask.symString};
        const QStringList parts{QStringLiteral("Ergebnisse"), QStringLiteral("Maßprüfung"), QStringLiteral("Funktionsprüfung"),
                                QStringLiteral("Werkstoffprüfung")};
        for (int t = 1; t <= 4; ++t) {
            lines << QStringLiteral("BERICHT=") + parts.at(t - 1) << QStringLiteral("TBSYM=") + mask.scrollSyms.value(t);
            if (t != 2)
                continue;
            // Each line in the type's own column order, field by field.
            const QStringList symbols = mask.scrollSyms.value(2).split(u'^', Qt::SkipEmptyParts);
            for (int n = 1; n <= kLines; ++n) {
                const QHash<QString, QString> values = lineValues(n);
                QString line = QStringLiteral("MERK=");
                for (const QString& symbol : symbols)
                    line += values.value(symbol) + u'^';
                lines << line;
            }
        }
        lines << QStringLiteral("HIST=2^13.12.26^10:30:12^bench^^") << QStringLiteral("END");
        file = dir.path() + QStringLiteral("/bench.bfr");
        platform::TextFile::writeLines(file, lines, platform::TextEncoding::Ansi);
    }
};

Environment& environment()
{
    static Environment u;
    return u;
}

}  // namespace

static void BM_LoadAndSave20000Lines(benchmark::State& state)
{
    Environment& u = environment();
    const QString out = u.dir.path() + QStringLiteral("/out.bfr");
    for (auto _ : state) {
        u.forget();
        if (u.engine.LoadMessWerte(u.file) != -1 || !u.engine.SendMessWerte(out))
            state.SkipWithError("load or save failed");
    }
}
BENCHMARK(BM_LoadAndSave20000Lines)->Unit(benchmark::kMillisecond);

static void BM_FloorLoadSave20000Lines(benchmark::State& state)
{
    Environment& u = environment();
    const QString out = u.dir.path() + QStringLiteral("/floor.bfr");
    for (auto _ : state)
        if (floorLoadSave(u.file, out) < 0)
            state.SkipWithError("floor failed");
}
BENCHMARK(BM_FloorLoadSave20000Lines)->Unit(benchmark::kMillisecond);

/// What the loaded report holds: its characteristic lines and the values
/// in them, counted as reportWork counts them in the file.
static zarp::bench::Work loadedWork(const Environment& u)
{
    zarp::bench::Work w;
    const model::Zarp* z = u.typ.m_zrpZarp.get();
    for (int16_t t = 1; z && t <= z->m_nAnzTeilberichte; ++t) {
        const model::TeilBericht* tb = z->teilBericht(t);
        for (int16_t n = 1; tb && n <= tb->anzmerk(); ++n)
            addLineWork(tb->MerkStr(n), w);
    }
    return w;
}

// LoadMessWerte against the lean floor of a load (read, decode, split
// into lines, each kept as text), both warmed and timed in every
// iteration; the medians compared. Goal: at most 3.
static void BM_RatioLoadToFloor(benchmark::State& state)
{
    Environment& u = environment();
    QList<QString> lines;
    const auto m = zarp::bench::compareToFloor(
        state, "load",
        [&] {
            u.forget();
            const double t = threadCpuNs();
            const bool loaded = u.engine.LoadMessWerte(u.file) == -1;
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, loaded ? loadedWork(u) : zarp::bench::Work{}};
        },
        [&] {
            // The lines of the run before are let go before the clock starts.
            QList<QString>().swap(lines);
            const double t = threadCpuNs();
            floorLoad(u.file, lines);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, reportWork(lines)};
        },
        2);
    state.counters["goal_ratio"] = 3;
    benchmark::DoNotOptimize(m);
}
BENCHMARK(BM_RatioLoadToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Load and save against the floor of the same file work, both warmed and
// timed in every iteration; the medians compared, each side's work counted
// in the file it wrote. The peak heap of a load and save (no report open
// before it) is counted against the size of the file, once, outside the
// timed part.
static void BM_RatioLoadSaveToFloor(benchmark::State& state)
{
    Environment& u = environment();
    const QString out = u.dir.path() + QStringLiteral("/out.bfr");
    const QString floorOut = u.dir.path() + QStringLiteral("/floor.bfr");
    const double fileSize = double(QFileInfo(u.file).size());
    auto peakOf = [](auto&& work) { return heap::peakDuring(work); };
    u.forget();
    u.typ.releaseBericht();
    const double peakLoadSave = peakOf([&] {
        if (u.engine.LoadMessWerte(u.file) != -1 || !u.engine.SendMessWerte(out))
            state.SkipWithError("load or save failed");
    });
    const double peakFloor = peakOf([&] { floorLoadSave(u.file, floorOut); });
    // The same split into its steps: the report the load leaves, the peak
    // of the load, and the peak of the save on top of that report.
    u.forget();
    u.typ.releaseBericht();
    double model = 0;
    const double peakLoad = peakOf([&] {
        u.engine.LoadMessWerte(u.file);
        model = double(heap::inUse.load());
    });
    const double peakSave = model + peakOf([&] { u.engine.SendMessWerte(out); });

    zarp::bench::compareToFloor(
        state, "load_save",
        [&] {
            u.forget();
            const double t = threadCpuNs();
            const bool done = u.engine.LoadMessWerte(u.file) == -1 && u.engine.SendMessWerte(out);
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, done ? reportFileWork(out) : zarp::bench::Work{}};
        },
        [&] {
            const double t = threadCpuNs();
            const bool done = floorLoadSave(u.file, floorOut) >= 0;
            const double ns = threadCpuNs() - t;
            return zarp::bench::Run{ns, done ? reportFileWork(floorOut) : zarp::bench::Work{}};
        });
    state.counters["file_mb"] = fileSize / 1e6;
    state.counters["peak_mem_x_file"] = peakLoadSave / fileSize;
    state.counters["floor_peak_mem_x_file"] = peakFloor / fileSize;
    state.counters["report_mem_x_file"] = model / fileSize;
    state.counters["load_peak_mem_x_file"] = peakLoad / fileSize;
    state.counters["save_peak_mem_x_file"] = peakSave / fileSize;
}
BENCHMARK(BM_RatioLoadSaveToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

namespace {

/// Where the loaded dimensions part report differs from the lines written:
/// empty when every line holds every value written ("art" is kept as its
/// word, not the code written). A line read in another column order keeps
/// mostly empty columns, and a load of such lines is not what a user's
/// report costs.
QString loadedAsWritten(Environment& u)
{
    u.forget();
    if (u.engine.LoadMessWerte(u.file) != -1 || !u.typ.m_zrpZarp)
        return QStringLiteral("the report did not load");
    const model::TeilBericht* tb = u.typ.m_zrpZarp->teilBericht(2);
    if (!tb || tb->anzmerk() != kLines)
        return QStringLiteral("the dimensions part report does not hold %1 lines").arg(kLines);
    for (int n = 1; n <= kLines; ++n) {
        const QHash<QString, QString> written = lineValues(n);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const QString loaded = tb->GetSymString(int16_t(n), it.key());
            if (it.key() != u"art" && loaded != it.value())
                return QStringLiteral("line %1, column %2: \"%3\" written, \"%4\" loaded").arg(n).arg(it.key(), it.value(), loaded);
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    const PrivateInstallation installation;
    QCoreApplication app(argc, argv);
    // Measured on a report that loads whole, or not at all.
    return runOnWholeReport(loadedAsWritten(environment()), argc, argv);
}
