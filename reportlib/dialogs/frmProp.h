#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace zarp::model {
class Bericht;
}

namespace zarp::dialogs {

/// The report properties and history dialog: read-only creation, last
/// change, identifier and lock state of the open report, and on request its
/// change history as a table. It changes nothing in the report.
///
/// The fields are headless; Show hands them to the dialog layer (the
/// library's Qt window, or a test's fake).
class frmProp {
public:
    using Shower = std::function<void(frmProp&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// Column widths of the history table before any text widens them, twips.
    static constexpr std::array<int, 5> kStartWidths{1200, 1000, 900, 1200, 2400};
    /// Header text numbers of the five columns.
    static constexpr std::array<int32_t, 5> kHeaders{2023, 2024, 2031, 2025, 2030};
    /// Widths are 16-bit twip values: a very long text caps its column here.
    static constexpr int kMaxWidth = 32767;

    /// Hands over the open report and fills the fields from it; null only
    /// forgets the report.
    void setBericht(model::Bericht* r);
    /// Shows the dialog modally; without a dialog layer it returns at once.
    void Show();

    // --- the fields as the dialog layer shows them ---
    QString txtId, txtMakDat, txtMakVon, txtChgDat, txtChgVon;
    /// "Closed" shown (red, bold, 12 point) for a closed report.
    bool sperreShown = false;
    bool moreEnabled = false;
    /// The history table is shown (after "Advanced...").
    bool expanded = false;
    std::array<int, 5> widths = kStartWidths;
    /// One row per history entry, five cells each.
    QList<QStringList> rows;
    /// The row the list ends scrolled to, -1 for none.
    int scrolledRow = -1;

    /// "Advanced...": builds the table from the report's history.
    void showHistory();

private:
    model::Bericht* m_bericht = nullptr;
};

}  // namespace zarp::dialogs
