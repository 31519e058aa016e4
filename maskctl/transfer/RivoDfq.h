#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::mask::transfer {

/// Reads a DFQ file (K-field lines, then compact measured-value lines) into
/// one line per characteristic: header texts, number, description, nominal
/// value, deviations, fixed items and subgroup size, each followed by "$",
/// then the measured values grouped by subgroup ("^" before each subgroup,
/// "$" after each value), prefixed with date and time of the last value line
/// when it carries them. Nothing is sent while reading, so a caller gets
/// either every line or none.
class RivoDfq {
public:
    /// The characteristic lines of the file, or nothing when the file cannot
    /// be read or holds a value that is no number (error says why).
    static std::optional<QStringList> read(const QString& path, QString* error = nullptr);
    /// The same for the file's lines already decoded.
    static std::optional<QStringList> readLines(const QStringList& lines, QString* error = nullptr);
};

}  // namespace zarp::mask::transfer
