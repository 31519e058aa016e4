#pragma once

#include <cstdint>
#include <functional>

namespace zarp::import {

/// The start page of the import and export wizard: four choices, Next and
/// Cancel. The caller sets `result` to the choice to preselect, shows the
/// page (Show) and reads `result` afterwards: 0 nothing, 1 import from
/// existing reports, 2 test-plan exchange, 3 external data, 4 export or send.
///
/// The page is headless; Show hands it to the dialog layer (the library's
/// Qt window, or a test's fake), which ends it with next() or cancel().
class frmAssistent {
public:
    /// Shows the page modally and returns when it ended.
    using Shower = std::function<void(frmAssistent&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// On entry the choice to preselect, on return the choice made.
    int16_t result = 0;

    /// Loads the page for a report that is locked or not, then shows it
    /// modally; without a dialog layer it ends as cancelled.
    void Show(bool berichtGesperrt);

    // --- the page as the dialog layer works it ---
    /// The preselection and lock rule: a locked report offers only the
    /// export (selected whatever `result` was); otherwise all four, with
    /// the option equal to `result` selected (none for other values).
    void Load(bool berichtGesperrt);
    bool optionEnabled(int16_t n) const { return n >= 1 && n <= 4 && (n == 4 || !m_bGesperrt); }
    /// The selected option, 0 for none; its caption is shown bold.
    int16_t selected() const { return m_nSelected; }
    /// The user (or Load) selects option n; disabled options do not react.
    void select(int16_t n);
    /// Next: ends with the selected choice (0 when none was selected).
    void next();
    /// Cancel, or Escape while an option has the focus: ends with 0.
    void cancel();
    bool ended() const { return m_bEnded; }

private:
    bool m_bGesperrt = false;
    int16_t m_nSelected = 0;
    bool m_bEnded = false;
};

}  // namespace zarp::import
