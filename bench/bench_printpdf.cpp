// The PDF file of a whole report as the user makes it (every part report:
// cover, results, dimensions, functions and materials of the sample report,
// its lines repeated to about 40, 200 and 1,000 pages), written through the
// program's PDF print (the print dialog's settings, the page exporter into a
// PDF document, closed into its file) against a bare QPdfWriter writing the
// same pages into the same kind of target the same way (the document made in
// memory, then put in the file's place whole): what our pages gave the
// painter (template lines, rectangles, pictures, every text at its place in
// its font, fonts and pens set only when they change), kept by this
// benchmark's own painter recording (PdfPainterRecording.h) in a run of ours
// outside the timed part, and drawn again. Both warmed and timed in every iteration of the same
// run (thread CPU time), the medians compared; each side's work is the pages
// and the words its file holds. Goal: a ratio of at most 1.15.
#include "bench/BenchMain.h"
#include "bench/PdfPainterRecording.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/tests/BerichtFakesCore.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PageExporter.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace zarp;
using namespace zarp::model::testenv;

namespace {

/// The report control as the report type sees it, making real form sheets.
class SheetHost : public FakeHost {
public:
    using FakeHost::FakeHost;
    std::vector<std::shared_ptr<printform::PrintForm>> sheets;
    std::shared_ptr<model::IPrintForm> createPrintForm() override
    {
        sheets.push_back(std::make_shared<printform::PrintForm>(zarp::platform::Prompter::installed()));
        return sheets.back();
    }
    void clearFormGeometrien() override { printform::PrintForm::ResetFormGeometrien(); }
};

/// The sample report with the lines of each part report repeated `times`
/// times (numbered on), written into folder; empty when it cannot be.
QString writeRepeatedSample(const QString& folder, int times)
{
    QFile in(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QStringList sample = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    QStringList out, lines;
    auto flush = [&] {
        int n = 0;
        for (int k = 0; k < times; ++k)
            for (const QString& line : lines)
                out << QStringLiteral("MERK=%1").arg(++n) + line.mid(line.indexOf(u'^'));
        lines.clear();
    };
    for (const QString& line : sample) {
        if (line.startsWith(QStringLiteral("MERK="))) {
            lines << line;
            continue;
        }
        flush();
        out << line;
    }
    const QString file = folder + QStringLiteral("/whole.bfr");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(out.join(QStringLiteral("\r\n")).toLatin1());
    return file;
}

/// The progress of a run without a window, which lets the application's
/// events through as the program's own PDF print does.
class EventsProgress : public printform::ExportProgress {
public:
    void pump() override { QCoreApplication::processEvents(); }
};

/// The program's own PDF document, each page of which is a page of the
/// recording: the floor's drawing, taken once from a run of ours.
class RecordingDocument : public printform::IPdfDocument {
public:
    explicit RecordingDocument(std::unique_ptr<printform::IPdfDocument> document) : m_doc(std::move(document)) {}
    bool open_file(const QString& path) override
    {
        bench::startPdfRecording();
        return m_doc->open_file(path);
    }
    void set_info(const QString& key, const QString& value) override { m_doc->set_info(key, value); }
    void outputPage(printform::PrintForm& sheet, bool withForm) override
    {
        bench::nextRecordedPage();
        m_doc->outputPage(sheet, withForm);
    }
    void Close() override
    {
        m_doc->Close();
        kept = bench::stopPdfRecording();
    }
    void discard() override
    {
        m_doc->discard();
        bench::stopPdfRecording();
    }
    int pagesWritten() const override { return m_doc->pagesWritten(); }
    bool pageFailed() const override { return m_doc->pageFailed(); }

    std::vector<bench::RecordedPage> kept;

private:
    std::unique_ptr<printform::IPdfDocument> m_doc;
};

struct WholeReport {
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    SheetHost host{log};
    FakeLanguageBox languages;
    FakeFileHost control;
    std::unique_ptr<model::BerichtstypEngine> typ;
    std::unique_ptr<model::ReportFileEngine> engine;
    std::vector<bench::RecordedPage> pages;  // what the floor draws

    explicit WholeReport(int times)
    {
        qputenv("ZARP_USER_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("user.reg"))));
        platform::RegistryStore::resetDefaults();
        foundation::resetLibraryState();
        model::resetModelState();
        printform::resetPrintOutputs();
        platform::ownStringTable().LangNr = 1031;
        auto& paths = foundation::lib<foundation::LibraryPaths>();
        paths.DatenPfad = platform::Installation::root() + u'/';
        paths.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        typ = std::make_unique<model::BerichtstypEngine>(host);
        engine = std::make_unique<model::ReportFileEngine>(*typ, control, platform::Prompter::installed());
        typ->m_pMask = &mask;
        typ->m_pLanguage = &languages;
        typ->m_disKopf = std::make_shared<FakeDisplay>();
        typ->setBerichtstyp(QStringLiteral("VDA25"));
        const QString file = writeRepeatedSample(dir.path(), times);
        engine->SetMerkSym(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
        if (file.isEmpty() || engine->LoadMessWerte(file) != -1)
            qFatal("the repeated sample report cannot be loaded");
        for (const auto& s : host.sheets)
            s->set_m_zrpAktZarp(typ->bericht()->zrpZarp());
        // A call the recording did not keep would be left out of the floor.
        const QString unrecorded = bench::unrecordedPainterCalls("libzarpplatformpdf");
        if (!unrecorded.isEmpty())
            qFatal("the painter recording misses calls of the PDF writer: %s", qPrintable(unrecorded));
        RecordingDocument recording(printform::printOutputs().pdf());
        if (!print(recording, dir.filePath(QStringLiteral("kept.pdf"))))
            qFatal("the report's PDF file cannot be written");
        pages = std::move(recording.kept);
        if (int(pages.size()) != recording.pagesWritten())
            qFatal("the recording does not hold every page");
    }

    /// The report into document at file as the program's PDF print writes
    /// it: the print dialog's settings, the exporter, the file closed.
    bool print(printform::IPdfDocument& document, const QString& file)
    {
        model::Bericht* report = typ->bericht();
        if (!document.open_file(file))
            return false;
        printform::writeReportPdfInfo(document, printform::reportPdfInfo(report, QStringLiteral("bench")));
        printform::PrintDialogModel dialog(platform::Prompter::installed());
        dialog.m_berBericht = report;
        dialog.m_sPfad = foundation::lib<foundation::LibraryPaths>().DatenPfad;
        dialog.m_bPDF = true;
        dialog.m_bPDFAusgabe = true;
        dialog.m_sAutor = QStringLiteral("bench");
        dialog.Init();
        EventsProgress progress;
        const printform::ExportResult result =
            printform::PageExporter(report, platform::Prompter::installed()).toDocument(document, dialog.gatherSettings(), progress);
        if (result.outcome != printform::ExportResult::Outcome::Finished || document.pageFailed() || document.pagesWritten() == 0) {
            document.discard();
            return false;
        }
        document.Close();
        return true;
    }

    bool ours(const QString& file)
    {
        const std::unique_ptr<printform::IPdfDocument> document = printform::printOutputs().pdf();
        return document && print(*document, file);
    }

    /// The kept pages drawn again with one QPdfWriter into a file, as the
    /// program writes its file: the document made in memory, then put in
    /// the file's place whole.
    bool floor(const QString& file) const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
            QPainter painter;
            for (const bench::RecordedPage& page : pages) {
                writer.setPageLayout(page.layout);
                if (!painter.isActive())
                    painter.begin(&writer);
                else
                    writer.newPage();
                bench::drawRecorded(*page.drawing, painter);
            }
            painter.end();
        }
        QSaveFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(buffer.data()) == buffer.data().size() && out.commit();
    }
};

/// The pages of a PDF file (its page objects) and the words its text holds.
bench::Work pdfWork(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    const long long pages = QString::fromLatin1(f.readAll()).count(page);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    text.waitForFinished(600000);
    const long long words = QString::fromUtf8(text.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    return {pages, words};
}

}  // namespace

static void BM_RatioWholeReportPdfToBareQPdfWriter(benchmark::State& state)
{
    WholeReport report(int(state.range(0)));
    const QString ours = report.dir.filePath(QStringLiteral("ours.pdf"));
    const QString bare = report.dir.filePath(QStringLiteral("floor.pdf"));
    // Both warmed and timed in every iteration in this thread's CPU time,
    // the medians compared; each file is counted outside the timed part.
    bench::compareToFloor(
        state, "pdf",
        [&] {
            bool written = false;
            const bench::Run r = bench::timed([&] {
                written = report.ours(ours);
                return bench::Work{};
            });
            return bench::Run{r.ns, written ? pdfWork(ours) : bench::Work{}};
        },
        [&] {
            bool written = false;
            const bench::Run r = bench::timed([&] {
                written = report.floor(bare);
                return bench::Work{};
            });
            return bench::Run{r.ns, written ? pdfWork(bare) : bench::Work{}};
        });
    state.counters["pdf_kb"] = double(QFileInfo(ours).size()) / 1024;
    state.counters["floor_kb"] = double(QFileInfo(bare).size()) / 1024;
    state.counters["pages"] = double(report.pages.size());
}
// The sample's lines repeated 8, 44 and 222 times: about 40, 200 and 1,000
// pages; each page must cost the same however many come before it.
BENCHMARK(BM_RatioWholeReportPdfToBareQPdfWriter)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_RatioWholeReportPdfToBareQPdfWriter)->Arg(44)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_RatioWholeReportPdfToBareQPdfWriter)->Arg(222)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
