#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

class PrintForm;
class PrinterDevice;

/// Pages of one sheet in a print or export run; last 0 = the sheet's last page.
struct SheetPages {
    PrintForm* sheet = nullptr;
    int16_t first = 1;
    int16_t last = 0;
};

/// Prints the pages, sheet by sheet, as one job; the sheets are paginated
/// already. false when a page failed (the job is discarded) or nothing was
/// printed.
bool printSheetPages(const std::vector<SheetPages>& sheets, PrinterDevice& printer, bool withForm);

struct PdfInformation {
    QString title;
    QString author;
    QString creator;  ///< empty: the program's name
};

/// Writes the pages into a PDF file. The file is written only when every
/// page was drawn; otherwise false and no file (the reason has been shown
/// through prompter).
bool writePdf(const QString& fileName, const std::vector<SheetPages>& sheets, const PdfInformation& info, platform::Prompter& prompter);

}  // namespace zarp::printform
