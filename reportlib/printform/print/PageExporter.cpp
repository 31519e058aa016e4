/*
 * Runs a report's print order through one output, either the current printer or a PDF document
 * that is already open. Both public entry points end in run, which numbers the report, works out
 * the total, loops over the copies and hands each one to runEntries; that method sets up one sheet
 * at a time and sends its pages through outputPage. m_failed and m_cancel are the shared stop
 * signals: an error is stored there instead of being thrown on, and the loops test them before
 * they continue. run clears them first, so one exporter can serve several runs in turn.
 */
#include "reportlib/printform/print/PageExporter.h"

#include "common/SystemClock.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/SheetLoading.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace zarp::printform {

namespace {

constexpr int kTextCover = 1012;
constexpr int kTextPreparing = 2184;
constexpr int kTextPrints = 2186;
constexpr int kTextUnreadForms = 2803;

}  // namespace

// The loop ends at the first character that is not a digit, so a blank or a minus sign in front
// gives 0.
int16_t leadingNumber(const QString& text)
{
    int n = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || n > 3276)
            break;
        n = n * 10 + c.digitValue();
    }
    return int16_t(n);
}

QString printHistoryEntry(const model::Bericht* report, const QString& device)
{
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight.
    const QDateTime now = common::SystemClock::now();
    return QStringLiteral("1^") + now.toString(QStringLiteral("dd.MM.yy")) + u'^' + now.toString(QStringLiteral("HH:mm:ss")) + u'^' +
           (report ? report->User() : QString()) + u'^' + device + u'^';
}

PageExporter::PageExporter(model::Bericht* report, platform::Prompter& prompter) : m_report(report), m_prompter(prompter) {}

// Unselected entries are counted as well, because runEntries also adds the pages of a sheet it
// passes over. A sheet listed twice counts twice.
int16_t PageExporter::totalPages(const PrintSettings& settings) const
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    // For this switch or report type the report's own maximum replaces the sum, and the print
    // order is not looked at.
    if (lib.g_bOhneSeitenumbruch || (m_report && m_report->BerTyp().toLower() == u"dvi_new")) {
        int16_t pages = 0;
        vb::step([&] { pages = m_report->GetMaxPages(); });
        return pages;
    }
    int pages = 0;
    for (const PrintSettings::Entry& entry : settings.order) {
        PrintForm* sheet = entry.sheet;
        if (!sheet)
            continue;
        vb::step([&] {
            ensureSheetLoaded(*sheet);
            const PrintedSize printed(*sheet);
            // The filter is set only around the count and taken off again, so that it does not
            // stay on the sheet.
            sheet->setOnlyDefective(settings.onlyDefective);
            int16_t n = sheet->GetAnzPages();
            sheet->setOnlyDefective(false);
            // Matches runEntries, which puts out one page for an empty sheet when printEmpty is
            // set.
            if (n == 0 && settings.printEmpty)
                n = 1;
            pages += n;
        });
    }
    // The sum is kept in an int and capped to fit the result: 40000 pages give 32767.
    return int16_t(std::min(pages, 32767));
}

// Passes no target: run then gets an output from printOutputs, owns it until it returns and
// brackets each copy with beginCopy and endCopy.
ExportResult PageExporter::toPrinter(const PrintSettings& settings, ExportProgress& progress)
{
    // The printer is reached once the report is numbered (run's preparation).
    return run(nullptr, false, settings, progress);
}

// The document stays the caller's: it must be open before this call, and Close or discard comes
// after it. The copies setting applies here too, so with 2 copies each page goes into the document
// twice.
ExportResult PageExporter::toDocument(IPdfDocument& document, const PrintSettings& settings, ExportProgress& progress)
{
    return run(&document, true, settings, progress);
}

ExportResult PageExporter::run(IPageOutput* target, bool document, const PrintSettings& settings, ExportProgress& progress)
{
    // Without this reset stopped() would still report the end of an earlier run, and the copy loop
    // would not start.
    m_failed = false;
    m_cancel = false;
    m_error.clear();
    m_pages = 0;
    // The run numbers every sheet anew: the numbering the report still owes
    // comes first, so that nothing of it lands on the sheets afterwards.
    if (m_report)
        vb::step([&] { m_report->numberPages(); });
    // A document draws each form from its template; only the screen and
    // the printer draw the sheet's picture. A sheet no view has loaded is
    // therefore written without loading its picture: it counts as loaded
    // for this run alone, so that a view showing it later still loads it.
    struct LentLoads {
        std::vector<PrintForm*> sheets;
        // Takes the flag back on every way out of run, an exception included.
        ~LentLoads()
        {
            for (PrintForm* sheet : sheets)
                sheet->set_m_bFormLoad(false);
        }
    } lent;
    if (document) {
        for (const PrintSettings::Entry& entry : settings.order) {
            PrintForm* sheet = entry.sheet;
            // The list is searched as well, so that a sheet occurring twice in the order is lent
            // and given back once.
            if (!sheet || sheet->FormLoad() || sheet->view().m_controls.m_picBox ||
                std::find(lent.sheets.begin(), lent.sheets.end(), sheet) != lent.sheets.end())
                continue;
            // The zoom its view would load it with, which its pages were
            // numbered for.
            sheet->set_m_bFormLoad(true);
            vb::step([&] { sheet->Set_Zoom(); });
            lent.sheets.push_back(sheet);
        }
    }
    // Stays 0 with relative pages, where runEntries hands no total to the sheets. Otherwise the
    // report's Anlagen count is added: 12 pages and 3 Anlagen give 15.
    int16_t total = 0;
    if (!settings.relativePages)
        vb::step([&] { total = int16_t(std::min(totalPages(settings) + (m_report ? m_report->Anlagen() : 0), 32767)); });
    progress.setValue(1);
    progress.setLabel(platform::ResourceModule::ResText(kTextPreparing));
    progress.pump();
    // Sheets whose definition could not be read print nothing: the user
    // learns which and why instead of missing their pages unawares.
    if (m_report && !m_report->unreadForms().isEmpty()) {
        // All unread forms go into a single message, one line each with file and reason; the run
        // continues after it.
        QString missing = platform::ResourceModule::ResText(kTextUnreadForms);
        for (const auto& form : m_report->unreadForms())
            missing += u'\n' + form.file + QStringLiteral(": ") + form.reason;
        vb::step([&] { m_prompter.message(missing, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical); });
    }

    // Owns the output of a printer run, while output is a plain pointer that may also point to the
    // caller's document. When there is no printer factory, output stays null and the run ends as
    // failed.
    std::unique_ptr<IPageOutput> printer;
    IPageOutput* output = target;
    if (!document && printOutputs().printer) {
        vb::step([&] { printer = printOutputs().printer(); });
        output = printer.get();
    }
    ExportResult result;
    if (output)
        vb::step([&] { result.device = output->deviceName(); });
    // Set before the first beginCopy, so that an output that writes a file knows its document
    // information when the first job starts.
    if (output && !document)
        vb::step([&] { output->setReportInfo(settings.documentInfo); });

    // The copies, each a job of its own on the printer.
    for (int copy = 1; copy <= settings.copies && !stopped(); ++copy) {
        // m_cancel is set nowhere else, so a run can be cancelled at the start of a copy but not
        // between its pages. Both breaks leave before runEntries, and neither endCopy nor
        // abortCopy is called for that copy.
        if (!document && output) {
            try {
                output->beginCopy();
            } catch (const PrintCancelled&) {
                m_cancel = true;
                break;
            } catch (const std::exception& e) {
                m_failed = true;
                m_error = QString::fromLocal8Bit(e.what());
                break;
            }
        }
        // Every copy goes through the whole order again, and its page offsets start anew because
        // runEntries counts them in a local variable.
        runEntries(output, settings, progress, total);
        if (!document && output) {
            // A copy that was stopped is aborted, not ended. A failure in endCopy sets m_failed,
            // which also keeps the next copy from starting.
            if (stopped())
                vb::step([&] { output->abortCopy(); });
            else
                try {
                    output->endCopy();
                } catch (const std::exception& e) {
                    m_failed = true;
                    m_error = QString::fromLocal8Bit(e.what());
                }
        }
    }
    // outputPage reports a missing output only when there is a page to write; this also covers an
    // order without pages.
    if (!output && !m_cancel) {
        // Nothing to print on: a failure, not a finished print.
        m_failed = true;
    }
    bool ok = !m_failed && !m_cancel;
    if (output && !document) {
        // finishRun is called after failed and cancelled runs too, with ok false. If it throws
        // after good copies, the run still becomes a failure and gets no history entry.
        try {
            output->finishRun(ok);
        } catch (const std::exception& e) {
            m_failed = true;
            m_error = QString::fromLocal8Bit(e.what());
            ok = false;
        }
    }
    // The history records only a print that happened.
    if (ok && !document && m_report)
        vb::step([&] {
            m_report->hist().AddHist(printHistoryEntry(m_report, result.device.isEmpty() ? printOutputs().currentPrinter : result.device));
        });
    // A failure outweighs a cancel: a cancelled run whose finishRun throws ends as Failed.
    result.outcome = ok ? ExportResult::Outcome::Finished
                        : (m_cancel && !m_failed ? ExportResult::Outcome::Cancelled : ExportResult::Outcome::Failed);
    result.error = m_error;
    result.pagesWritten = m_pages;
    return result;
}

// Counts the page only after the output has taken it. Errors end here as m_failed and m_error, so
// the callers must test the flag after each page. VbError is caught first for its own description.
void PageExporter::outputPage(IPageOutput* output, PrintForm& sheet, bool withForm)
{
    // A page that cannot be written ends the run: the pages after it would
    // go into a job or a document that is already broken.
    try {
        if (!output)
            throw vb::VbError(482, QStringLiteral("Printer error"));
        output->outputPage(sheet, withForm);
        ++m_pages;
    } catch (const vb::VbError& e) {
        m_failed = true;
        m_error = e.description();
    } catch (const std::exception& e) {
        m_failed = true;
        m_error = QString::fromLocal8Bit(e.what());
    }
}

// The steps for a sheet depend on their order: keep the view's values, load, apply the filters,
// set the numbering, count, print, restore. pagesDone grows over the entries and becomes the page
// offset of the next sheet.
void PageExporter::runEntries(IPageOutput* output, const PrintSettings& settings, ExportProgress& progress, int16_t totalPages)
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    const QString type = m_report ? m_report->BerTyp().toLower() : QString();
    int pagesDone = 0;
    for (qsizetype i = 0; i < settings.order.size() && !stopped(); ++i) {
        const PrintSettings::Entry& entry = settings.order.at(i);
        PrintForm* sheet = entry.sheet;
        if (!sheet)
            continue;
        const bool savedAll = sheet->m_view.m_bAlleFormenPrint;
        const double savedSize = sheet->dblSizePrint();
        sheet->set_m_dblSizePrint(1.0);
        sheet->set_m_bAlleFormenPrint(true);
        sheet->m_pag.m_iMerkmalZweiteSeite = 1;

        // Filled only once the sheet is loaded; restore gives it back only when it was taken.
        std::optional<PrintedSize> printed;
        // Puts the view's values back and clears the filters before LocFormular, since paginating
        // with a filter still set would leave the view with the filtered pages.
        auto restore = [&] {
            sheet->set_m_bAlleFormenPrint(savedAll);
            sheet->set_m_dblSizePrint(savedSize);
            sheet->m_pag.m_nFirstOffsetPages = 0;
            sheet->setOnlyDefective(false);
            sheet->setOnlySelected(false);
            if (printed)
                printed->giveBack();
            // The view's pages again, unless the run left them as they were.
            vb::step([&] {
                if (!sheet->paginationCurrent())
                    sheet->LocFormular(0);
            });
        };
        auto endEntry = [&] {
            sheet->setOffsetSeite(0);
            if (lib.g_bFolgeblatt && i == 1) {
                sheet->m_pag.m_nAktPage = 1;
                vb::step([&] { sheet->Display(); });
            }
        };

        const bool passedOver = settings.selectedOnly && !entry.selected;
        // In a continuation sheet run of all part reports the first entry prints nothing and adds
        // no pages, so the entry with index 1 is the first to go out.
        if (!settings.selectedOnly && lib.g_bFolgeblatt && i == 0) {
            endEntry();
            continue;
        }
        sheet->setAusfertigungproperty(settings.ausfertigung);
        sheet->m_pag.m_nFirstOffsetPages = settings.relativePages ? int16_t(0) : leadingNumber(settings.firstPage);
        // A sheet passed over still counts its pages for the numbering.
        if (passedOver) {
            // Counted without filters. If this sheet has 3 pages, a following sheet numbered over
            // the report starts with offset 3.
            vb::step([&] {
                ensureSheetLoaded(*sheet);
                printed.emplace(*sheet);
                pagesDone += sheet->GetAnzPages();
            });
            restore();
            endEntry();
            continue;
        }
        // Load the sheet's picture when it was never shown (before the
        // filters: loading paginates the sheet without them).
        vb::step([&] { ensureSheetLoaded(*sheet); });
        printed.emplace(*sheet);
        // Each filter is followed by LocFormular, so that the sheet is divided into pages again
        // before GetAnzPages is read below.
        if (settings.onlyDefective) {
            sheet->setOnlyDefective(true);
            vb::step([&] { sheet->LocFormular(1); });
        }
        if (settings.onlySelectedLines) {
            sheet->setOnlySelected(true);
            vb::step([&] { sheet->LocFormular(1); });
        }
        // Relative numbering needs no offset. Otherwise the offset is the pages of the entries
        // before: after sheets of 3 and 4 pages it is 7.
        if (settings.relativePages) {
            sheet->setRelPage(true);
            sheet->setOffsetSeite(0);
            sheet->m_pag.m_nFirstOffsetPages = 0;
        } else {
            sheet->setRelPage(false);
            sheet->setOffsetSeite(int16_t(std::min(pagesDone, 32767)));
            sheet->m_pag.m_nFirstOffsetPages = leadingNumber(settings.firstPage);
            sheet->setGesamtSeiten(totalPages);
        }
        // From 1 to 0 is an empty range: a sheet without pages prints nothing unless a rule below
        // raises the end.
        int16_t from = 1, to = 0;
        vb::step([&] { to = sheet->GetAnzPages(); });
        if (settings.selectedOnly) {
            // An empty start means page 1, and the typed end can only lower the last page: 2 to 9
            // on a sheet of 5 pages prints 2 to 5.
            const int16_t von = leadingNumber(settings.from);
            from = von > 0 ? von : int16_t(1);
            const int16_t bis = settings.to.isEmpty() ? to : leadingNumber(settings.to);
            if (bis < to)
                to = bis;
        }
        // Continuation sheets: the cover goes out once.
        if (lib.g_bFolgeblatt && i == 1) {
            // The flag is set on the first pass and tested on the next. When it is already set,
            // the range gets one page more and m_iDiff is 0; otherwise m_iDiff is 1 and page 1
            // becomes the current one.
            if (sheet->m_pag.m_bZusatzFormGeladen) {
                ++to;
                sheet->m_pag.m_iDiff = 0;
            } else {
                sheet->m_pag.m_iDiff = 1;
                sheet->m_pag.m_nAktPage = 1;
                sheet->m_pag.m_bZusatzFormGeladen = true;
                if (to == 0) {
                    to = 1;
                    sheet->m_pag.m_iDiff = 0;
                    progress.setLabel(platform::ResourceModule::ResText(kTextPrints) + u' ' + platform::ResourceModule::ResText(kTextCover) + u' ');
                    outputPage(output, *sheet, settings.withForm);
                    progress.setValue(progress.maximum());
                    endEntry();
                    continue;
                }
            }
        }
        // Here a sheet has at least one page. With the end raised to 1, the page loop prints it
        // and the empty sheet rule below does not apply.
        if ((type == u"dvi_new" || lib.g_bOhneSeitenumbruch) && to == 0)
            to = 1;
        progress.setMinimum(from);
        // One more than the last page, so that the bar is not full while that page is still being
        // written.
        if (from < to + 1)
            progress.setMaximum(to + 1);
        progress.setValue(1);
        // An empty part report as one page.
        if (settings.printEmpty && to == 0) {
            // The end stays 0, so the page loop is skipped and this one page is counted here.
            outputPage(output, *sheet, settings.withForm);
            ++pagesDone;
        }
        // Every page's label starts alike: made again only when the sheet's title changes.
        QString title, labelStart;
        for (int16_t page = from; page <= to && !m_failed; ++page) {
            progress.setValue(page);
            if (labelStart.isEmpty() || sheet->Titel() != title) {
                title = sheet->Titel();
                labelStart = platform::ResourceModule::ResText(kTextPrints) + u' ' + title + u' ' + u' ';
            }
            progress.setLabel(labelStart + QString::number(page));
            progress.pump();
            // Selects the page the output draws next, so it must come before outputPage.
            sheet->setFormPrintPage(page);
            outputPage(output, *sheet, settings.withForm);
            // With either flag set, the loop also ends at the sheet's own m_nAnzPage, read after
            // the page went out, in case it is lower than the end of the range.
            if ((sheet->m_pag.m_bNurToleranzFail || sheet->m_pag.m_bDruckMerkmalAuswahl) && sheet->m_pag.m_nAnzPage == page)
                break;
        }
        progress.setValue(progress.maximum());
        // Adds the end of the range, not the number of pages written: printing 3 to 5 adds 5,
        // because the pages left out in front still count.
        pagesDone += to;
        restore();
        endEntry();
    }
}

}  // namespace zarp::printform
