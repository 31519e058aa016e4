#pragma once

#include "reportlib/printform/print/PrintOutputs.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

class PrintForm;

/// What one print run writes: the print order and the choices of the
/// print dialog, gathered before the run starts.
struct PrintSettings {
    /// A sheet of the print order; a sheet not selected (in a run of the
    /// selected part reports) prints nothing but counts its pages.
    struct Entry {
        PrintForm* sheet = nullptr;
        bool selected = true;
    };
    QList<Entry> order;
    /// Only the selected part reports, from page `from` to page `to` (the
    /// fields as typed; `to` empty: the last page).
    bool selectedOnly = false;
    QString from, to;
    /// Number of the first page when the pages are numbered over the report.
    QString firstPage;
    /// Copy designation printed on every page.
    QString ausfertigung;
    int copies = 1;
    bool withForm = true;
    /// An empty part report prints one page.
    bool printEmpty = false;
    /// Each part report numbers its pages from 1.
    bool relativePages = true;
    bool onlyDefective = false;
    bool onlySelectedLines = false;
    /// Document information of a file a printer output writes.
    ReportPdfInfo documentInfo;
};

/// What a run did.
struct ExportResult {
    enum class Outcome { Finished, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    /// Why a failed run failed (may be empty).
    QString error;
    /// Pages handed to the target, over all copies.
    int pagesWritten = 0;
    /// The device the pages went to (printer runs).
    QString device;
};

/// The progress display of a run; by default none.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void setLabel(const QString& /*text*/) {}
    virtual void setMinimum(int /*value*/) {}
    virtual void setMaximum(int /*value*/) {}
    virtual int maximum() const { return 0; }
    virtual void setValue(int /*value*/) {}
    /// The display shows what changed.
    virtual void pump() {}
};

/// Writes the pages of a report's paginated sheets to a target: the
/// current printer, or a PDF document its caller opened and closes. The
/// sheets are paginated for the run and given back to the view afterwards.
class PageExporter {
public:
    PageExporter(model::Bericht* report, platform::Prompter& prompter);

    /// Prints on the current printer, each copy a job of its own; a
    /// finished print is entered in the report's history.
    ExportResult toPrinter(const PrintSettings& settings, ExportProgress& progress);
    /// Writes the pages into the open document (no jobs, no history).
    ExportResult toDocument(IPdfDocument& document, const PrintSettings& settings, ExportProgress& progress);

    /// Pages of the print order as the run counts them for the numbering
    /// over the report.
    int16_t totalPages(const PrintSettings& settings) const;

private:
    ExportResult run(IPageOutput* output, bool document, const PrintSettings& settings, ExportProgress& progress);
    void runEntries(IPageOutput* output, const PrintSettings& settings, ExportProgress& progress, int16_t totalPages);
    void outputPage(IPageOutput* output, PrintForm& sheet, bool withForm);
    bool stopped() const { return m_failed || m_cancel; }

    model::Bericht* m_report;
    platform::Prompter& m_prompter;
    bool m_failed = false;
    bool m_cancel = false;
    QString m_error;
    int m_pages = 0;
};

/// The leading whole number of a field ("12a" 12, "" or "a" 0).
int16_t leadingNumber(const QString& text);

/// The history entry of a print of the report on device.
QString printHistoryEntry(const model::Bericht* report, const QString& device);

}  // namespace zarp::printform
