// The first view of the dimensions part report of a 20,000-line report whose
// pages are counted over the whole report, as a click on its tab shows it
// right after opening (the sheet shown, its count and page chosen, as the
// report control's tab click does, without the mask: bench_firstclick
// measures the click through it and holds the goal), in CPU time, medians
// of the runs:
//  - click_median_ms: from the click to the painted first page with its
//    counts; the pagination owed over the report runs within the click, so
//    its cost is part of this time;
//  - at_once_median_ms: numbering every sheet first and then the same click,
//    also as its two parts, numbering_median_ms (the pagination) and
//    click_after_numbering_median_ms (the click with nothing owed).
// Every iteration opens the report afresh (not timed). The counts the user
// sees right after the click (the page label, the sheets' counts, totals and
// offsets, the page fields, the report's total) must be those of numbering
// everything first; the benchmark fails otherwise.
#include "bench/BenchMain.h"
#include "bench/DimensionsReport.h"
#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zarp;

namespace {

constexpr int kLines = 20000;
constexpr int16_t kDimensionsPage = 3;

/// What the user and the printout see of the page numbers.
struct Numbers {
    QString pagesLabel;
    int16_t reportPages = 0;
    std::vector<std::vector<QString>> sheets;  // per sheet: pages, total, offset, page field, total field
    bool operator==(const Numbers&) const = default;
};

/// The sample type's cover, results and dimensions sheets over a report
/// whose dimensions hold `lines` lines, opened with its pages counted over
/// the report and the cover sheet shown, in a form view of a picture box,
/// two bars and the count labels.
struct OpenReport {
    bench::SheetHost host;
    model::Bericht report{&host};
    printform::PictureBox box;
    QObject vertical, horizontal, merkLabel, pageLabel, pagesLabel;

    explicit OpenReport(int lines)
    {
        bench::fillDimensionsReport(*report.zrpZarp(), lines);
        box.resize(800, 1130);
        horizontal.setProperty("value", 0);
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        c.m_lblAnzMerk = &merkLabel;
        c.m_lblAktPage = &pageLabel;
        c.m_lblAnzPage = &pagesLabel;
        report.setViewControls(c);
        for (const char* form : {"deckblatt", "ergebnisse", "masse"})
            report.AddDataBerichtsLayout(QStringLiteral("DISFORM=vda25_%1_d.frm").arg(QLatin1String(form)));
        report.AddDataBerichtsLayout(QStringLiteral("SPRACHE=Deutsch"));
        for (const char* form : {"deckblatt", "ergebnisse", "masse"})
            report.AddDataBerichtsLayout(QStringLiteral("SEITE=vda25_%1_d").arg(QLatin1String(form)));
        // Opening shows the cover sheet, then leaves the numbering over the
        // report owed until a count is first needed.
        report.setActivePage(1);
        report.numberPagesOverReport();
    }

    printform::PrintForm& sheet(int16_t i) const { return dynamic_cast<printform::PrintForm&>(*report.DruckForm(i)); }

    /// The click on the tab of page n, as the report control handles it.
    void clickTab(int16_t n)
    {
        int16_t total = 0;
        model::Zarp& zarp = *report.zrpZarp();
        for (int16_t i = 1; i <= zarp.m_nAnzTeilberichte; ++i)
            total = int16_t(total + zarp.teilBericht(i)->anzmerk());
        box.Cls();
        report.m_bAlleFormenBericht = false;
        report.m_dblSizeBericht = 1;
        report.setActivePage(n);
        auto& shown = dynamic_cast<printform::PrintForm&>(*report.frdFormular());
        shown.setMerkGes(total);
        shown.setFormPage(1);
    }

    Numbers numbers()
    {
        Numbers n;
        n.pagesLabel = pagesLabel.property("text").toString();
        n.reportPages = report.GetMaxPages();
        for (int16_t i = 0; i < report.m_nAnzForms; ++i) {
            printform::PrintForm& s = sheet(i);
            n.sheets.push_back({QString::number(s.AnzPages()), QString::number(s.pagination().m_nGesamtSeiten), QString::number(s.OffsetSeite()),
                                s.GetFieldText(QStringLiteral("aktb"), {}), s.GetFieldText(QStringLiteral("anzb"), {})});
        }
        return n;
    }
};

}  // namespace

static void BM_FirstDimensionsView(benchmark::State& state)
{
    std::vector<double> clickNs, atOnceNs, numberingNs, afterNumberingNs;
    int16_t pages = 0;
    for (auto _ : state) {
        Numbers deferred, atOnce;
        {
            OpenReport r(kLines);
            const double t = threadCpuNs();
            r.clickTab(kDimensionsPage);
            const double click = threadCpuNs() - t;
            clickNs.push_back(click);
            state.SetIterationTime(click / 1e9);
            deferred = r.numbers();
            pages = r.sheet(2).AnzPages();
        }
        {
            OpenReport r(kLines);
            const double t = threadCpuNs();
            r.report.numberPages();
            const double numbered = threadCpuNs();
            r.clickTab(kDimensionsPage);
            const double clicked = threadCpuNs();
            atOnceNs.push_back(clicked - t);
            numberingNs.push_back(numbered - t);
            afterNumberingNs.push_back(clicked - numbered);
            QCoreApplication::processEvents();
            atOnce = r.numbers();
        }
        if (!(deferred == atOnce) || deferred.pagesLabel.trimmed() != QString::number(pages) || pages < 100) {
            state.SkipWithError("the counts shown after the click differ from numbering every sheet first");
            return;
        }
    }
    using bench::median;
    state.counters["click_median_ms"] = median(clickNs) / 1e6;
    state.counters["at_once_median_ms"] = median(atOnceNs) / 1e6;
    state.counters["numbering_median_ms"] = median(numberingNs) / 1e6;
    state.counters["click_after_numbering_median_ms"] = median(afterNumberingNs) / 1e6;
    state.counters["pages"] = pages;
    state.counters["counts_equal"] = 1;
    state.SetLabel("medians of " + std::to_string(clickNs.size()) + " runs, none left out");
}
BENCHMARK(BM_FirstDimensionsView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
