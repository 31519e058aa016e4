#pragma once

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
/// once (through the caller's prompter) for each whether the lines lacking it
/// are marked attributive or "n.i.O."; when one answer is no, nothing changes,
/// the user is told why, and the export is not made.
class IqsExportCheck {
public:
    /// A cell the check changed (part report, line, grid column from 1), for
    /// the grid on screen; the report itself is changed already.
    using CellShown = std::function<void(int16_t nTeil, int16_t nZeile, int16_t nSpalte, const QString& value)>;

    /// True when the report may be exported (after marking what the user agreed to).
    static bool prepare(model::Zarp& zarp, platform::Prompter& prompter, const CellShown& shown);
    /// A format that carries one of the markers.
    static bool marked(const QString& format);
};

}  // namespace zarp::iqs
