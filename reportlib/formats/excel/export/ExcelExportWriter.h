#pragma once

#include "platform/office/Workbook.h"
#include "reportlib/formats/excel/SchemaSyntax.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace zarp::model {
class TeilBericht;
class Zarp;
struct clsMerkmalData;
}  // namespace zarp::model

namespace zarp::excelexport {

/// Fills a copy of a template workbook from a report by the rows of an
/// export schema and saves it. Each ROW= line of the schema is one step,
/// chosen by its kind: empty (a cover-sheet value into a cell or an "X" into
/// a rectangle), "1" (characteristic columns by position), "2" (composed
/// cells, check boxes, limits, marks), "3" (samples across columns), "4"
/// (lines paged over a table sheet and its companion), "5" (a sheet or a
/// pair of sheets per characteristic line); other kinds are skipped.
///
/// Values that are numbers (see rowfields::numberCell) become number cells,
/// which show the report's decimals where the template cell's format is
/// General and keep any other format of the template; a template cell in
/// the text format ("@") and every other value get the text as written. A
/// cell write that the workbook refuses is reported through the
/// write-failure callback and retried as the value between apostrophes; the
/// export goes on. Any other failure throws vb::VbError (an
/// office::OfficeError for the workbook's own) and nothing is written to the
/// target. Protection is part of the one save, so the target is either the
/// finished workbook or what stood there before.
class ExcelExportWriter {
public:
    /// Receives the text of a write-failure message (shown with OK only).
    using WriteFailure = std::function<void(const QString&)>;

    ExcelExportWriter(const model::Zarp& zarp, WriteFailure writeFailure);

    /// Runs every row of schema on the workbook at templatePath and saves
    /// it to target (".xls" becomes ".xlsx"); returns the path written.
    QString run(model::SchemaSyntax schema, const QString& templatePath, const QString& target);

    /// The texts that count as a good ("appr.", "j", "i", "y") or a bad
    /// ("rej.", "n") evaluation, the words in the report's or the current
    /// language.
    static bool isOk(const QString& value);
    static bool isNotOk(const QString& value);

private:
    // One schema row's line: "ROW=..." with ":" appended and split at ":".
    struct RowLine {
        QStringList f;
        /// The fields between f0 and the empty last one from index 4 on.
        qsizetype lastEntry() const { return f.size() - 2; }
    };
    RowLine rowLine(int16_t i);
    /// What the row kinds over a part report's lines read first, in this
    /// order: the line, its part report (the current one from now on), the
    /// first worksheet row and the sheet.
    struct TableRow {
        RowLine line;
        const model::TeilBericht& tb;
        int firstRow;
        QString sheetField;
        int sheet;
    };
    /// Nothing for a line without the fields of a table.
    std::optional<TableRow> tableRow(int16_t i);

    void plainRow(int16_t i);
    void columnsRow(int16_t i);
    void composedRow(int16_t i);
    void samplesRow(int16_t i);
    void pagedRow(int16_t i);
    void perLineRow(int16_t i);

    /// The part report with the row key's number; it becomes the current one.
    const model::TeilBericht& partReport(const QString& f0);
    /// Writes value as the template cell's format takes it (see the class).
    void writeValue(int sheet, const QString& address, QStringView value);
    /// Writes value; on failure reports it and writes the value between
    /// apostrophes, ignoring a failure of that.
    void guardedWrite(int sheet, const QString& sheetField, const QString& address, QStringView value);
    /// Sets the characteristic record list to one record per line of tb.
    void fillRecords(const model::TeilBericht& tb);
    /// The list left with its single empty slot.
    static void clearRecords();

    const model::Zarp& m_zarp;
    WriteFailure m_writeFailure;
    model::SchemaSyntax m_schema;
    platform::office::Workbook* m_wb = nullptr;

    // Counters of one export.
    int16_t m_partReport = 0;
    int m_checkBoxOffset = 0;
    bool m_recordsFilled = false;
};

/// Helpers shared by the row kinds.
namespace rowfields {
/// A sheet position from a field: its leading number ("." decimal), 0 when none.
int sheetNumber(const QString& field);
/// A start row from a field: its leading number rounded half to even (16-bit).
int startRow(const QString& field);
/// The field at i; a subscript error when the line has no such field.
const QString& at(const QStringList& list, qsizetype i);
/// The next worksheet row; an overflow error beyond 32767.
int nextRow(int row);
/// Nest count and mean-first flag of a measured-value text ("*2/n*...",
/// "*3/n*..."; otherwise one nest, values alone).
struct Nests {
    int count = 1;
    bool meanFirst = false;
};
Nests nests(const QString& measured);
/// The value of one sample item ("*3/2*54.51°Oxidation°X"): without the
/// nest marker before the first value and without the rating fields after
/// the first "°" ("54.51").
QString sampleValue(const QString& item);
/// A report value that a cell holds as a number: an optional sign, digits
/// without leading zeros and, after "." or ",", more digits; at most 15
/// significant digits. The format shows it as the report does (its
/// decimals, a "+" written out); empty for a plain whole number.
struct NumberCell {
    double value = 0;
    QString format;
};
std::optional<NumberCell> numberCell(QStringView text);
/// The decimals a number text shows (digits after its "." or ",").
int decimalsOf(QStringView text);
}  // namespace rowfields

}  // namespace zarp::excelexport
