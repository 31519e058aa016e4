// Reading label templates made to be slow, against a floor that only
// tokenises the same bytes with QXmlStreamReader. The ratio should stay
// near 1 and the time grow with the size of the template (Complexity oN):
// a template is read in one pass, whatever its shape.
#include "bench/BenchMain.h"
#include "reportlib/printform/print/LabelArrangement.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QXmlStreamReader>

namespace {

enum Shape { ManyElements, ManyAttributes, ManyChildrenInAText, DeepUnknown };

/// About kb kilobytes of template of the given shape.
QByteArray templateOf(Shape shape, int kb)
{
    const qsizetype size = qsizetype(kb) * 1024;
    QByteArray xml = "<labels version=\"1\"><label>";
    int i = 0;
    switch (shape) {
    case ManyElements:
        while (xml.size() < size)
            xml += "<line x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\"/>\n";
        xml += "</label>";
        break;
    case ManyAttributes:
        xml += "<text x=\"1\" y=\"1\"";
        while (xml.size() < size)
            xml += " a" + QByteArray::number(i++) + "=\"1\"";
        xml += ">x</text></label>";
        break;
    case ManyChildrenInAText:
        xml += "<text x=\"1\" y=\"1\">";
        while (xml.size() < size)
            xml += "<b>x</b>";
        xml += "</text></label>";
        break;
    case DeepUnknown: {
        // Deep enough to matter, within what the XML reader nests.
        int depth = 0;
        while (xml.size() < size / 2 && depth < 200) {
            xml += "<u>";
            ++depth;
        }
        while (xml.size() < size)
            xml += "<v/>";
        for (int k = 0; k < depth; ++k)
            xml += "</u>";
        xml += "</label>";
        break;
    }
    }
    return xml + "</labels>";
}

/// The floor: every token read, the attributes of every element; the work
/// is the one template read.
zarp::bench::Work floorTokens(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    qint64 n = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            n += r.attributes().size();
        ++n;
    }
    benchmark::DoNotOptimize(n);
    return {1, 0};
}

}  // namespace

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the one template each read (the reader
// refuses a template over its limits, so its elements are not compared).
static void BM_RatioTemplateToTokeniser(benchmark::State& state)
{
    const QByteArray xml = templateOf(Shape(state.range(0)), int(state.range(1)));
    bool read = false;
    zarp::bench::compareToFloor(
        state, "template",
        [&] {
            zarp::printform::LabelArrangement a;
            return zarp::bench::timed([&] {
                read = a.parseTemplate(xml);
                return zarp::bench::Work{1, 0};
            });
        },
        [&] { return zarp::bench::timed([&] { return floorTokens(xml); }); });
    state.counters["kb"] = double(xml.size()) / 1024;
    state.counters["read"] = read ? 1 : 0;
    state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_RatioTemplateToTokeniser)
    ->ArgsProduct({{ManyElements, ManyAttributes, ManyChildrenInAText, DeepUnknown}, {128, 512}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
