// The DXF reader on drawings of 5 and 17 MB against a floor doing the
// least work any program must do to read them: the bytes read, split into
// group codes and values, and the numbers converted. Both sides start fresh
// in every iteration (the file read into a new buffer, nothing kept from
// the iteration before) and are timed in CPU time, so that neither pays for
// memory the other gets for free, nor for load on a shared machine.
//
// Both sides run with the heap as the program has it: the process sets no
// malloc thresholds of its own, as the desktop program and the report
// library set none.
//
// The drawing: texts in blocks (two or three each, TEXT and MTEXT, with a
// polyline), every block placed by an INSERT with scale factors; with every
// text of a block joined each block gives one record. 20,000 blocks with
// 50,000 texts make 17 MB, 5,800 blocks with 14,500 texts 5 MB.
#include "bench/BenchMain.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/dxf/tests/DxfTestFiles.h"

#include "platform/text/StringTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

using namespace zarp;
using namespace zarp::cadimport;
using namespace zarp::cadimport::dxftest;

namespace {

struct Drawing {
    int blocks;
    int texts;
};

/// The drawing of about `megabytes` MB (5 or 17).
Drawing drawingOf(int megabytes) { return megabytes == 5 ? Drawing{5800, 14500} : Drawing{20000, 50000}; }

class Environment {
public:
    explicit Environment(Drawing d) : m_drawing(d)
    {
        platform::ownStringTable().LangNr = 1033;
        Pairs blockSection;
        Pairs inserts;
        int texts = 0;
        for (int b = 0; b < d.blocks; ++b) {
            // Three texts in the first blocks, two in the rest.
            const int n = b < d.texts - 2 * d.blocks ? 3 : 2;
            Pairs content;
            const QString name = QStringLiteral("DIM%1").arg(b);
            content += mtext(QStringLiteral("%1\\S +0.%2^-0.1;").arg(10 + b % 90).arg(b % 9 + 1), QStringLiteral("12.5"),
                             QStringLiteral("4.25"), {{"71", "1"}, {"72", "5"}}, {{"7", "Standard"}, {"50", "0.0"}});
            content += lwpolyline();
            for (int t = 1; t < n; ++t)
                content += text(t == 1 ? QStringLiteral("%%c") : QStringLiteral("H7"), QStringLiteral("%1.0").arg(2 + 3 * t),
                                QStringLiteral("4.25"), {{"7", "Standard"}});
            texts += n;
            blockSection += block(name, content);
            inserts += insert(name, QStringLiteral("%1.5").arg(b % 400), QStringLiteral("%1.25").arg(b / 400),
                              {{"41", "1.0"}, {"42", "1.0"}, {"43", "1.0"}});
        }
        if (texts != d.texts)
            qFatal("the drawing holds %d texts, not %d", texts, d.texts);
        m_file = writeFile(m_dir.filePath(QStringLiteral("drawing.dxf")),
                           dxfBytes(header(QStringLiteral("AC1015")) + blocks(blockSection) + entities(inserts), "\r\n"));
    }

    const QString& file() const { return m_file; }
    int records() const { return m_drawing.blocks; }
    double megabytes() const { return double(QFileInfo(m_file).size()) / 1e6; }

private:
    Drawing m_drawing;
    QTemporaryDir m_dir;
    QString m_file;
};

const Environment& environment(int megabytes)
{
    static std::map<int, std::unique_ptr<Environment>> made;
    auto& e = made[megabytes];
    if (!e)
        e = std::make_unique<Environment>(drawingOf(megabytes));
    return *e;
}

int importOnce(const QString& file)
{
    clsDXF reader(zarp::platform::Prompter::installed(), {true, false});
    if (!reader.DXF_Import(file))
        return -1;
    return reader.Count();
}

/// What the floor read: the numbers summed, so that none is left unread,
/// and the blocks placed (each gives one record of the reader).
struct FloorResult {
    qint64 pairs = 0;
    qint64 inserts = 0;
    qint64 integers = 0;
    double reals = 0;
};

constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(const char* from, const char* to)
{
    while (from < to && isBlank(*from))
        ++from;
    while (to > from && isBlank(to[-1]))
        --to;
    return std::string_view(from, size_t(to - from));
}

/// The kind of value a group code carries.
enum class ValueKind { Text, Real, Integer };

ValueKind kindOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059))
        return ValueKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
        (code >= 400 && code <= 409) || (code >= 1060 && code <= 1071))
        return ValueKind::Integer;
    return ValueKind::Text;
}

// The floor: the file's bytes read with QFile, split at the line feeds,
// the lines paired into group codes and values trimmed of blanks, every
// group code converted to its number and every value of a numeric group
// code to its number. Texts stay where they lie in the buffer.
FloorResult floorRead(const QString& path)
{
    FloorResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray bytes = f.readAll();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    int code = 0;
    bool atCode = true;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = lf ? lf : end;
        const std::string_view line = trimmed(p, lineEnd);
        p = lf ? lf + 1 : end;
        if (atCode) {
            std::from_chars(line.data(), line.data() + line.size(), code);
        } else {
            ++r.pairs;
            switch (kindOf(code)) {
            case ValueKind::Real: {
                double v = 0;
                std::from_chars(line.data(), line.data() + line.size(), v);
                r.reals += v;
                break;
            }
            case ValueKind::Integer: {
                qint64 v = 0;
                std::from_chars(line.data(), line.data() + line.size(), v);
                r.integers += v;
                break;
            }
            case ValueKind::Text:
                if (code == 0 && line == "INSERT")
                    ++r.inserts;
                benchmark::DoNotOptimize(line.data());
                break;
            }
        }
        atCode = !atCode;
    }
    return r;
}

}  // namespace

// The argument: the drawing's size in MB (the counter file_mb gives it exactly).
static void BM_DxfImport(benchmark::State& state)
{
    const Environment& e = environment(int(state.range(0)));
    for (auto _ : state) {
        if (importOnce(e.file()) != e.records())
            state.SkipWithError("import failed");
    }
    state.counters["file_mb"] = e.megabytes();
}
BENCHMARK(BM_DxfImport)->ArgName("MB")->Arg(5)->Arg(17)->Unit(benchmark::kMillisecond);

static void BM_FloorDxfRead(benchmark::State& state)
{
    const Environment& e = environment(int(state.range(0)));
    for (auto _ : state) {
        const FloorResult r = floorRead(e.file());
        if (r.pairs <= 0)
            state.SkipWithError("floor failed");
        benchmark::DoNotOptimize(r);
    }
    state.counters["file_mb"] = e.megabytes();
}
BENCHMARK(BM_FloorDxfRead)->ArgName("MB")->Arg(5)->Arg(17)->Unit(benchmark::kMillisecond);

// Both warmed and timed in every iteration in this thread's CPU time; the
// work is the records read against the blocks placed. Goal: at most 3.
static void BM_RatioDxfImportToFloor(benchmark::State& state)
{
    const Environment& e = environment(int(state.range(0)));
    zarp::bench::compareToFloor(
        state, "import", [&] { return zarp::bench::Work{importOnce(e.file()), 0}; },
        [&] {
            const FloorResult r = floorRead(e.file());
            benchmark::DoNotOptimize(r);
            return zarp::bench::Work{r.inserts, 0};
        });
    state.counters["file_mb"] = e.megabytes();
}
BENCHMARK(BM_RatioDxfImportToFloor)->ArgName("MB")->Arg(5)->Arg(17)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
