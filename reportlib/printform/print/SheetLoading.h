#pragma once

namespace zarp::printform {

class PrintForm;

/// Loads the sheet's picture and paginates it when no view ever showed it
/// (a sheet counts its pages right only once loaded). The view's controls
/// stay as they were.
void ensureSheetLoaded(PrintForm& sheet);

/// Rows are measured at the sheet's zoom (their texts wrap at the size
/// shown), so a sheet shown below 100 % would put more rows on a printed
/// page than the page holds, and count fewer pages. While it lives, the
/// sheet is paginated at the printed size; then its own zoom comes back
/// and it is paginated again for the screen.
class PrintedSize {
public:
    explicit PrintedSize(PrintForm& sheet);
    ~PrintedSize();
    /// The screen's zoom back, without paginating (the caller paginates);
    /// false when there was nothing to give back.
    bool giveBack();
    PrintedSize(const PrintedSize&) = delete;
    PrintedSize& operator=(const PrintedSize&) = delete;

private:
    PrintForm& m_sheet;
    double m_zoom;
    bool m_givenBack = false;
};

}  // namespace zarp::printform
