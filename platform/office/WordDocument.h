#pragma once

#include "platform/office/OfficeError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarp::platform::office {

/// One table of a Word document as the table import reads it.
struct WordTable {
    /// Cells of the table, row by row, each cell's text in Word's form:
    /// its paragraphs, each ended by CR (13), then the end mark (7).
    QList<QStringList> rows;

    /// The number of cells (a cell merged across rows counts once).
    int cellCount() const;
    /// The text of the first cell of column c (1-based), as Word's
    /// Columns(c).Cells(1).Range.Text gives it; throws OfficeError (9) when the
    /// first row has fewer cells.
    QString firstCellOfColumn(int c) const;
};

/// A Word document (.docx; .doc through LibreOffice when installed), read only.
class WordDocument {
public:
    /// Opens path; throws OfficeError.
    static WordDocument open(const QString& path);

    /// The top-level tables in document order (tables nested in cells are
    /// part of their cell's text, not of this list).
    const QList<WordTable>& tables() const { return m_tables; }

private:
    QList<WordTable> m_tables;
};

}  // namespace zarp::platform::office
