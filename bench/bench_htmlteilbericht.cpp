// The generated HTML page of a part report with 10,000 lines against a
// floor that writes the same cells as table rows with a QTextStream into a
// file, both warmed and timed in every iteration so that load on a shared
// machine does not skew the ratio. The page escapes every value and encodes the file in
// the ANSI code page; the floor does neither.
#include "bench/BenchMain.h"
#include "reportlib/formats/html/HtmlSeiten.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "BenchPrompter.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

using namespace zarp;

namespace {

constexpr int kLines = 10000;
const QString kSymbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^ist1^ok^bem1^");

struct Report {
    model::Zarp zarp;
    std::shared_ptr<common::csvSep> symbols = std::make_shared<common::csvSep>();
    Report()
    {
        symbols->setQuellstring(QStringLiteral("l_b_nr^l_name1^"));
        zarp.csvSym(symbols);
        zarp.setDataString(QStringLiteral("EMPB-2026-1142^Hallberg & Söhne^"));
        zarp.AddTeilbericht(1, QStringLiteral("Maßprüfung"));
        zarp.m_nAnzTeilberichte = 1;
        model::TeilBericht& tb = *zarp.teilBericht(1);
        tb.setSymbols(kSymbols);
        for (int n = 1; n <= kLines; ++n)
            tb.AddMerkStr(int16_t(n), QString::number(n) + QStringLiteral("^Bohrung Ø 12 <H7>^12^+0.018^0^12.0") + QString::number(n % 10) +
                                          QStringLiteral(";12.011^i.O.^") + (n % 3 ? QString() : QStringLiteral("Nest 2")) + u'^');
    }
};

/// The floor: the same cells, one row per line, written with a QTextStream.
void floorPage(const model::TeilBericht& tb, const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&f);
    const QStringList symbols = tb.Symbols().split(u'^');
    out << "<table>\r\n";
    for (int16_t r = 1; r <= tb.anzmerk(); ++r) {
        out << "<tr>\r\n";
        for (qsizetype k = 0; k + 2 < symbols.size(); ++k)
            out << "<td>" << tb.GetSymString(r, symbols.at(k)) << "</td>\r\n";
        out << "</tr>\r\n";
    }
    out << "</table>\r\n";
}

/// What a page written holds: its table rows with cells and the cells
/// that are not empty (a blank "&nbsp;" counts as empty).
bench::Work pageWork(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = platform::TextFile::decode(f.readAll());
    static const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    bench::Work w;
    for (const QRegularExpressionMatch& r : row.globalMatch(text)) {
        long long filled = 0;
        bool cells = false;
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1))) {
            cells = true;
            const QString v = c.captured(1).trimmed();
            filled += v.isEmpty() || v == QLatin1String("&nbsp;") ? 0 : 1;
        }
        w.lines += cells ? 1 : 0;
        w.values += filled;
    }
    return w;
}

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the rows and filled cells of each file.
void BM_RatioHtmlTeilberichtToFloor(benchmark::State& state)
{
    bench::AnsweringPrompter prompter;
    platform::PrompterScope scope(prompter);
    Report report;
    QTemporaryDir dir;
    const htmlexport::HtmlSeiten seiten(report.zarp, QStringLiteral("1"), QStringLiteral("vda25"), QString(), {}, prompter);
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    const QString floor = dir.filePath(QStringLiteral("floor.htm"));
    auto side = [](auto&& write, const QString& file) {
        const double t = threadCpuNs();
        write();
        const double ns = threadCpuNs() - t;
        return bench::Run{ns, pageWork(file)};
    };
    bench::compareToFloor(
        state, "page", [&] { return side([&] { benchmark::DoNotOptimize(seiten.HtmlTeilbericht(page, 1, QStringLiteral("ma"))); }, page); },
        [&] { return side([&] { floorPage(*report.zarp.teilBericht(1), floor); }, floor); });
}
BENCHMARK(BM_RatioHtmlTeilberichtToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv)
{
    const PrivateInstallation installation;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
