#pragma once

#include <QString>

#include <optional>

namespace zarp::platform::office {

/// One cell of a sheet, 1-based.
struct CellAddress {
    int row = 0;
    int column = 0;

    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxColumn = 16384;  // XFD

    /// Reads "B4", "b4", "$B$4"; nothing for any other text, a range, or a
    /// cell beyond XFD1048576.
    static std::optional<CellAddress> parse(QStringView text);
    /// The column letters of a 1-based column ("A", "XFD").
    static QString columnName(int column);
    /// "B4".
    QString toString() const { return columnName(column) + QString::number(row); }
};

}  // namespace zarp::platform::office
