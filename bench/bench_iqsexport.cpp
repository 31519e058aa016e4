// The IQS export of a report of 2,000 lines with 5 samples in 2 nests each,
// through a characteristic mapping with nests and actual values, against a
// floor that writes the same elements and texts with QXmlStreamWriter.
// The export should stay within three times the floor.
#include "bench/BenchMain.h"
#include "common/csvSep.h"
#include "reportlib/formats/iqs/IqsExportWalk.h"
#include "reportlib/model/IQSData.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// Line numbers are cast to int16_t when the report is filled, so this must stay at or below 32767.
// With 5 samples and 2 nests, 2,000 lines give 4,000 nests and 20,000 actual values.
constexpr int kLines = 2000;
constexpr int kSamples = 5;
constexpr int kNests = 2;

const QStringList kMapping{
    QStringLiteral("0#IQS##char#0#muss#1##"),
    QStringLiteral("0#BERICHT_ID#id#char#20#muss#1.1##"),
    QStringLiteral("0#MERKMAL#merkmal#char#0#mehrfach#1.127##"),
    QStringLiteral("0#MERKMAL_ID#merkmal_id#int#5#muss#1.127.1##"),
    QStringLiteral("0#POS#merkmal_pos#int#5#muss#1.127.2##"),
    QStringLiteral("0#ART#merkmal_attributiv#int#1#muss#1.127.3##"),
    QStringLiteral("0#BEZEICHNUNG#merkmal_merkbez#char#60#kann#1.127.4##"),
    QStringLiteral("0#SOLLWERT#merkmal_sollwert#float#12#kann#1.127.5##"),
    QStringLiteral("0#OGW#merkmal_ot_absolut#float#12#kann#1.127.6##"),
    QStringLiteral("0#UGW#merkmal_ut_absolut#float#12#kann#1.127.7##"),
    QStringLiteral("0#NEST#nest#char#0#mehrfach#1.127.35##"),
    QStringLiteral("0#NEST_ID#nest_id#int#5#muss#1.127.35.1##"),
    QStringLiteral("0#NEST_NR#nest_nr#int#3#muss#1.127.35.2##"),
    QStringLiteral("0#ISTWERT#istwert#char#0#mehrfach#1.127.35.7##"),
    QStringLiteral("0#ISTWERT_ID#istwert_id#int#5#muss#1.127.35.7.1##"),
    QStringLiteral("0#ISTWERT_NEST_ID#istwert_nest_id#int#5#muss#1.127.35.7.2##"),
    QStringLiteral("0#WERT#istwert_ist1#float#12#kann#1.127.35.7.3##"),
    QStringLiteral("0#IO#istwert_ok#int#1#kann#1.127.35.7.4#1=i.O.^0=n.i.O.#"),
    QStringLiteral("0#MERKMAL_ENDE#merkmal_ende#char#0#kann#1.127.99##"),
    QStringLiteral("0#ENDE##char#0#muss#1.130#1#"),
};

QString value(int line, int sample, int nest) { return QStringLiteral("%1,%2").arg(10 + line % 7).arg(sample * 10 + nest, 3, 10, QLatin1Char('0')); }

struct Report {
    std::shared_ptr<zarp::common::csvSep> symbols = std::make_shared<zarp::common::csvSep>();
    zarp::model::Zarp zarp;

    Report()
    {
        symbols->setQuellstring(QStringLiteral("l_b_nr^"));
        zarp.csvSym(symbols);
        zarp.setDataString(QStringLiteral("B-1^"));
        zarp.AddTeilbericht(1, QStringLiteral("Maßprüfung"));
        zarp::model::TeilBericht* tb = zarp.teilBericht(1);
        tb->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^format^ist1^ok^"));
        for (int k = 1; k <= kLines; ++k) {
            QStringList samples;
            for (int s = 1; s <= kSamples; ++s) {
                QStringList nests;
                for (int n = 1; n <= kNests; ++n)
                    nests << value(k, s, n);
                samples << QStringLiteral("*3/%1*").arg(kNests) + nests.join(u':');
            }
            tb->AddMerkStr(int16_t(k), QStringLiteral("%1^Bohrung %1^%2^0.1^-0.1^#var^%3^i.O.^").arg(k).arg(10 + k % 7).arg(samples.join(u';')));
        }
    }
};

// The mapping rows are parsed anew on every call, so their cost is part of the timed export. Each
// line of kMapping must parse, because the result is dereferenced unchecked. The input only points
// to the report, which has to outlive the call.
QByteArray ours(const Report& report)
{
    zarp::iqs::IqsExportInput in;
    for (const QString& line : kMapping)
        in.rows << zarp::iqs::IqsMappingRow::from(*zarp::model::IQSData::fromHostText(line));
    in.zarp = &report.zarp;
    in.id = QStringLiteral("20261214_0930");
    in.reportType = QStringLiteral("VDA25");
    in.today = QDate(2026, 12, 14);
    return zarp::iqs::exportIqsXml(in);
}

/// The same elements with the same kind of texts, written straight.
QByteArray floorXml()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("IQS"));
    w.writeTextElement(QStringLiteral("BERICHT_ID"), QStringLiteral("20261214_0930"));
    // Both ids run on through the whole document instead of restarting per characteristic, ending
    // at 4,000 and 20,000.
    int nestId = 0, actualId = 0;
    for (int k = 1; k <= kLines; ++k) {
        const QString nr = QString::number(k);
        w.writeStartElement(QStringLiteral("MERKMAL"));
        w.writeTextElement(QStringLiteral("MERKMAL_ID"), nr);
        w.writeTextElement(QStringLiteral("POS"), nr);
        w.writeTextElement(QStringLiteral("ART"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("BEZEICHNUNG"), QStringLiteral("'Bohrung %1'").arg(k));
        w.writeTextElement(QStringLiteral("SOLLWERT"), QString::number(10 + k % 7));
        w.writeTextElement(QStringLiteral("OGW"), QString::number(10.1 + k % 7));
        w.writeTextElement(QStringLiteral("UGW"), QString::number(9.9 + k % 7));
        // Nests enclose samples here, whereas the report's strings hold nests within samples;
        // value() takes both indices, so each actual value is still the same number.
        for (int n = 1; n <= kNests; ++n) {
            w.writeStartElement(QStringLiteral("NEST"));
            w.writeTextElement(QStringLiteral("NEST_ID"), QString::number(++nestId));
            w.writeTextElement(QStringLiteral("NEST_NR"), QString::number(n));
            for (int s = 1; s <= kSamples; ++s) {
                w.writeStartElement(QStringLiteral("ISTWERT"));
                w.writeTextElement(QStringLiteral("ISTWERT_ID"), QString::number(++actualId));
                w.writeTextElement(QStringLiteral("ISTWERT_NEST_ID"), QString::number(nestId));
                w.writeTextElement(QStringLiteral("WERT"), value(k, s, n).replace(u',', u'.'));
                w.writeTextElement(QStringLiteral("IO"), QStringLiteral("1"));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeTextElement(QStringLiteral("ENDE"), QStringLiteral("1"));
    // This also closes the root element IQS, which is still open here.
    w.writeEndDocument();
    return out;
}

/// What a document written holds: its characteristics and all its elements.
zarp::bench::Work xmlWork(const QByteArray& xml)
{
    // Taking end tags and the XML declaration from all "<" leaves one per element, as a "<" within
    // text is escaped. The floor gives 64 elements per characteristic plus IQS, BERICHT_ID and
    // ENDE, so 128,003. The closing bracket in the first pattern keeps MERKMAL_ID from being
    // counted.
    return {xml.count("<MERKMAL>"), xml.count("<") - xml.count("</") - xml.count("<?")};
}

}  // namespace

// Both warmed and timed in every iteration in this thread's CPU time, the
// medians compared; the work is the characteristics and elements written.
static void BM_RatioIqsExportToStreamWriter(benchmark::State& state)
{
    // Built once and only read by the runs, so filling it is never timed.
    const Report report;
    auto side = [](auto&& write) {
        const double t = threadCpuNs();
        const QByteArray xml = write();
        // The clock is read before xmlWork scans the document, which keeps the counting out of
        // both sides' times.
        const double ns = threadCpuNs() - t;
        return zarp::bench::Run{ns, xmlWork(xml)};
    };
    zarp::bench::compareToFloor(
        state, "export", [&] { return side([&] { return ours(report); }); }, [&] { return side([] { return floorXml(); }); });
    state.counters["goal_ratio"] = 3;
}
BENCHMARK(BM_RatioIqsExportToStreamWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QCoreApplication>(argc, argv); }
