// Paginating long part reports as a click on them does it in the desktop
// program (in process, offscreen, the main window shown): the report opened
// and its sheets shown once (not timed), then each sheet's pagination as the
// click runs it, with the report control's own progress bar and its caption
// shown and stepped and the mask disabled while it runs. Against a floor
// that does the least any paginator must: every cell text measured once
// with QFontMetricsF (a text wider than its column also by the pieces it
// wraps into) and the rows placed on pages, row heights summed and a page
// broken where its row area is full. Both warmed and timed in every
// iteration in this thread's CPU time, in turns first, the medians
// compared; both sides count the lines placed and the cells measured, and
// the benchmark fails when they, the row heights or the pages differ.
//
// Goal: a ratio of at most 1.5 at 20,000 lines, and a cost per line
// (ns_per_line) that stays level from 2,000 to 100,000 lines. A part report
// holds at most 32,500 lines: the 100,000 lines are four part reports of
// 25,000, each on its own sheet, paginated one after the other.
#include "bench/DesktopBench.h"
#include "platform/com/ClassFactory.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/registry/Installation.h"
#include "platform/text/StringTable.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/SheetText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace zarp;

namespace {

/// The program's stores and the reports by their lines in all.
struct Setup {
    bench::DesktopStores stores;
    std::map<int, QString> reports;

    Setup()
    {
        // Each in a folder of its own: the writer names them alike.
        for (int lines : {2000, 20000}) {
            const QString folder = stores.dir.filePath(QString::number(lines));
            QDir().mkpath(folder);
            reports[lines] = bench::writeDimensionsReportFile(folder, lines);
        }
        reports[100000] = bench::writeDimensionsReportFile(stores.dir.path(), 25000, false, 25000);
        stores.applyHere();
    }
};

Setup* g_setup = nullptr;

/// One cell as the floor measures it: the text the cell shows on one line
/// and, for a text wider than its column, the text it wraps.
struct Cell {
    QString shown;
    QString wrapped;
};

/// One sheet of the floor: its measuring font, the widths of its columns
/// (twips) and the cells of its part report's lines, column by column.
struct FloorSheet {
    QFont font;
    int linesPerPage = 0;
    std::vector<int32_t> widths;
    std::vector<std::vector<Cell>> rows;
};

/// The report opened by the report control on its surface in a shown
/// window, set up and opened as the desktop program does it, and the sheets
/// of its long part reports, each shown once by a click on its tab.
struct OpenReport {
    QWidget window;
    std::shared_ptr<com::ComObject> object;
    control::ZarpMess* control = nullptr;
    std::vector<printform::PrintForm*> sheets;
    std::vector<FloorSheet> floor;
    QString failure;

    OpenReport(const QString& file, int longest)
    {
        using com::MemberKind;
        using vb::Variant;
        object = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        control = dynamic_cast<control::ZarpMess*>(object.get());
        window.resize(1200, 800);
        QWidget* surface = object->surfaceWidget(&window);
        if (!control || !surface) {
            failure = QStringLiteral("no report control with a surface");
            return;
        }
        surface->resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        control::testenv::setUpLikeTheDesktop(*object);
        object->invoke(u"SetMerkSym", MemberKind::PropertyLet, {Variant(model::ReportFileFormat::HostSpalten(QStringLiteral("VDA25")))});
        object->invoke(u"DoWork", MemberKind::Method);
        object->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(platform::Installation::root() + u'\\')});
        object->invoke(u"Clear", MemberKind::Method);
        if (!object->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool() || !control->bericht()) {
            failure = QStringLiteral("%1 did not open").arg(file);
            return;
        }
        object->invoke(u"DoPruef", MemberKind::Method);
        QApplication::processEvents();
        model::Bericht& report = *control->bericht();
        for (int16_t page = 1; page <= report.m_nAnzForms; ++page) {
            auto* sheet = dynamic_cast<printform::PrintForm*>(report.pageForm(page).get());
            if (!sheet || !sheet->partReport() || sheet->partReport()->anzmerk() < longest)
                continue;
            // The click on its tab: the sheet shown with the view's zoom.
            com::Args tab{Variant(page)};
            control->maskEvent(QStringLiteral("TabClick"), tab);
            QApplication::processEvents();
            sheets.push_back(sheet);
            floor.push_back(floorSheet(*sheet));
        }
        if (sheets.empty())
            failure = QStringLiteral("no sheet shows a part report of %1 lines").arg(longest);
        else if (!sheets.front()->controls().m_prgBar || !sheets.front()->view().m_pVmsDialog)
            failure = QStringLiteral("the sheets have no progress bar or no mask");
    }
    ~OpenReport()
    {
        if (object) {
            object->invoke(u"Clear", com::MemberKind::Method);
            object->invoke(u"UserControl_Terminate", com::MemberKind::Method);
        }
    }

    /// The cell texts of the sheet's part report as its columns show them.
    static FloorSheet floorSheet(printform::PrintForm& sheet)
    {
        FloorSheet f;
        const double zoom = sheet.view().m_dblZoom;
        QFont font(sheet.view().m_sFont);
        font.setPointSizeF(std::max(sheet.definition().m_dblScreenSize * zoom, 1.0));
        f.font = gdi::fontAtDpi(font, 96);
        f.linesPerPage = sheet.pagination().m_nAnzLines;
        std::vector<int16_t> columns;
        for (int16_t k = 0; k < sheet.definition().m_nAnzScrollPos; ++k)
            if (sheet.PosInMode(k, 1)) {
                columns.push_back(k);
                f.widths.push_back(int32_t(std::lround(sheet.definition().m_aScrollPos.at(size_t(k))->lngWidth * zoom)));
            }
        model::TeilBericht& tb = *sheet.partReport();
        for (int16_t n = 1; n <= tb.anzmerk(); ++n) {
            tb.MathInit(n);
            std::vector<Cell> row;
            for (int16_t k : columns) {
                const printform::FrmPosi& col = *sheet.definition().m_aScrollPos.at(size_t(k));
                const QString value = tb.GetVari(n, col.sSym);
                QString scratch;
                const QString shown = printform::cellMeasureView(value, col.sDel, scratch).toString();
                // Values are wrapped with a blank after each but the last.
                QString wrapped = value;
                if (wrapped.endsWith(printform::kValueSeparator))
                    wrapped.chop(printform::kValueSeparator.size());
                wrapped.replace(printform::kValueSeparator, QStringLiteral(" "));
                row.push_back({sheet.markersReplaced(shown).value_or(shown), wrapped});
            }
            f.rows.push_back(std::move(row));
        }
        return f;
    }
};

/// The floor's pagination of all sheets: the work, the pages and the sum
/// of the row heights.
struct FloorResult {
    bench::Work work;
    long long pages = 0;
    long long rowLines = 0;
};

bool breaksAfter(QChar c) { return c == u' ' || c == u',' || c == u';' || c == u':' || c == u'/'; }

/// Form lines a text wider than its column wraps into: the pieces up to
/// and with each break character measured once and laid on a line while
/// they fit (a break character may reach past the width), a piece wider
/// than a line broken where it does not fit.
int wrappedLines(const QFontMetricsF& fm, const QString& text, int32_t width)
{
    const auto twips = [](double px) { return std::lround(px * 15); };
    int lines = 1;
    double used = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !breaksAfter(text.at(end)) && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const double core = fm.horizontalAdvance(text.mid(start, end - start));
        if (used > 0 && twips(used + core) > width) {
            ++lines;
            used = 0;
        }
        if (twips(used + core) > width) {
            // A piece wider than the column on its own: the character that
            // reaches past the width still ends its line.
            for (qsizetype i = start; i < end; ++i) {
                used += fm.horizontalAdvance(text.at(i));
                if (twips(used) > width && i + 1 < text.size()) {
                    ++lines;
                    used = 0;
                }
            }
        } else {
            used += core;
        }
        if (end < text.size()) {
            if (text.at(end) == u'\r' || text.at(end) == u'\n') {
                ++lines;
                used = 0;
                if (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n')
                    ++end;
            } else {
                used += fm.horizontalAdvance(text.at(end));
            }
        }
        start = end + 1;
    }
    return lines;
}

FloorResult floorPaginate(const std::vector<FloorSheet>& sheets)
{
    FloorResult r;
    for (const FloorSheet& s : sheets) {
        const QFontMetricsF fm(s.font);
        // Units, limits and ratings repeat from line to line: each text is
        // measured once in the run.
        QHash<QString, double> measured;
        const auto advance = [&](const QString& text) {
            auto it = measured.constFind(text);
            if (it == measured.cend())
                it = measured.insert(text, fm.horizontalAdvance(text));
            return *it;
        };
        int page = 1;
        int used = 0;
        for (const std::vector<Cell>& row : s.rows) {
            int height = 1;
            for (size_t k = 0; k < row.size(); ++k) {
                const Cell& cell = row[k];
                ++r.work.values;
                if (cell.shown.isEmpty())
                    continue;
                const bool wraps = std::lround(advance(cell.shown) * 15) > s.widths[k] || cell.wrapped.contains(u'\r') ||
                                   cell.wrapped.contains(u'\n');
                if (wraps)
                    height = std::max(height, wrappedLines(fm, cell.wrapped, s.widths[k]));
            }
            const int perPage = s.linesPerPage;
            if (used + height <= perPage) {
                used += height;
            } else {
                // The lines left on the page take the row's first lines; a
                // full page moves it to the next. What does not fit runs
                // on over further pages.
                int room = perPage - used;
                if (room <= 0) {
                    ++page;
                    room = perPage;
                }
                if (height <= room) {
                    used = height;
                } else {
                    const int rest = height - room;
                    const int further = (rest + perPage - 1) / perPage;
                    page += further;
                    used = rest - (further - 1) * perPage;
                }
            }
            ++r.work.lines;
            r.rowLines += height;
        }
        r.pages += page;
    }
    return r;
}

/// Our side's counts after its pagination: the lines placed and their
/// cells, the pages and the sum of the row heights.
FloorResult placed(const OpenReport& open, const std::vector<FloorSheet>& floor)
{
    FloorResult r;
    for (size_t s = 0; s < open.sheets.size(); ++s) {
        const model::TeilBericht& tb = *open.sheets[s]->partReport();
        for (int16_t n = 1; n <= tb.anzmerk(); ++n)
            if (const model::ZarpPosi* posi = tb.Posi(n); posi && posi->Page() > 0) {
                ++r.work.lines;
                r.work.values += qsizetype(floor[s].widths.size());
                r.rowLines += posi->Lines();
            }
        r.pages += open.sheets[s]->pagination().m_nAnzPage;
    }
    return r;
}

}  // namespace

static void BM_RatioPaginateToFontMetrics(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const int longest = lines > 32500 ? lines / 4 : lines;
    OpenReport open(g_setup->reports[lines], longest);
    if (!open.failure.isEmpty()) {
        state.SkipWithError(qPrintable(open.failure));
        return;
    }
    FloorResult ours, floor;
    const bench::Medians m = bench::compareToFloor(
        state, "paginate",
        [&] {
            const bench::Run r = bench::timed([&] {
                for (printform::PrintForm* sheet : open.sheets)
                    sheet->LocFormular(0);
                return bench::Work{};
            });
            ours = placed(open, open.floor);
            return bench::Run{r.ns, ours.work};
        },
        [&] {
            return bench::timed([&] {
                floor = floorPaginate(open.floor);
                return floor.work;
            });
        });
    if (ours.pages != floor.pages || ours.rowLines != floor.rowLines)
        state.SkipWithError(qPrintable(QStringLiteral("the floor placed other rows: %1 pages and %2 form lines against our %3 and %4")
                                           .arg(floor.pages)
                                           .arg(floor.rowLines)
                                           .arg(ours.pages)
                                           .arg(ours.rowLines)));
    state.counters["pages"] = double(ours.pages);
    state.counters["ns_per_line"] = m.oursNs / double(lines);
    state.counters["floor_ns_per_line"] = m.floorNs / double(lines);
    state.counters["goal_ratio"] = 1.5;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RatioPaginateToFontMetrics)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->ArgName("lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    Setup setup;
    g_setup = &setup;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ownStringTable().LangNr = 1033;
    // The report control of this build in process, so that its sheets can be
    // looked at; the mask comes from its registered library.
    com::ClassFactory::instance().registerClass(control::ZarpMess::staticClassInfo());
    control::ZarpMessSurface::install();
    // Measured on a report that opens whole, or not at all.
    QString wrong;
    {
        OpenReport open(setup.reports[20000], 20000);
        wrong = !open.failure.isEmpty() ? open.failure : bench::openedAsWritten(*open.object, 20000, false);
    }
    return runOnWholeReport(wrong, argc, argv);
}
