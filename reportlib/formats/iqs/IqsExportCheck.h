#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::model {
class Zarp;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::iqs {

/// What an IQS export needs of every characteristic line: a format marker
/// ("#vonbis", "#var" or "#attr") where its part report has a "format"
/// column, and an evaluation where it has an "ok" column. The user is asked
/// once (through the caller's prompter, in fixed German words) for each
/// whether the lines lacking it are marked attributive or "n.i.O."; when one
/// answer is no, nothing changes, the user is told why, and the export is not
/// made.
class IqsExportCheck {
public:
    /// A cell the check changed (part report, line, grid column from 1), for
    /// the grid on screen; the report itself is changed already.
    using CellShown = std::function<void(int16_t nTeil, int16_t nZeile, int16_t nSpalte, const QString& value)>;

    /// A cell the check set, with the value it had.
    struct Change {
        int16_t nTeil = 0;
        int16_t nZeile = 0;
        QString sym;
        QString before;
    };

    /// True when the report may be exported (after marking what the user
    /// agreed to); made (when given) gets the cells it set.
    static bool prepare(model::Zarp& zarp, platform::Prompter& prompter, const CellShown& shown, QList<Change>* made = nullptr);
    /// Puts the cells back as they were before prepare (an export that then
    /// failed leaves the report as it found it).
    static void undo(model::Zarp& zarp, const QList<Change>& made, const CellShown& shown);
    /// A format that carries one of the markers.
    static bool marked(const QString& format);
};

}  // namespace zarp::iqs
