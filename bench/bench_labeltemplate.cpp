// Reading label templates made to be slow, against a floor that only
// tokenises the same bytes with QXmlStreamReader. The ratio should stay
// near 1 and the time grow with the size of the template (Complexity oN):
// a template is read in one pass, whatever its shape.
#include "bench/BenchMain.h"
#include "reportlib/printform/print/LabelArrangement.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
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

qint64 floorTokens(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    qint64 n = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            n += r.attributes().size();
        ++n;
    }
    return n;
}

}  // namespace

static void BM_RatioTemplateToTokeniser(benchmark::State& state)
{
    const QByteArray xml = templateOf(Shape(state.range(0)), int(state.range(1)));
    double oursNs = 0, floorNs = 0;
    bool read = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        zarp::printform::LabelArrangement a;
        read = a.parseTemplate(xml);
        oursNs += double(t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(floorTokens(xml));
        floorNs += double(t.nsecsElapsed());
    }
    const double it = double(state.iterations());
    state.counters["kb"] = double(xml.size()) / 1024;
    state.counters["read"] = read ? 1 : 0;
    state.counters["ours_ms"] = oursNs / it / 1e6;
    state.counters["floor_ms"] = floorNs / it / 1e6;
    state.counters["ratio"] = floorNs > 0 ? oursNs / floorNs : 0;
    state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_RatioTemplateToTokeniser)
    ->ArgsProduct({{ManyElements, ManyAttributes, ManyChildrenInAText, DeepUnknown}, {128, 512}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
