#pragma once

#include "platform/office/OfficeError.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

namespace zarp::platform::office {

class OoxmlPackage;
class WorkbookModel;

/// The state of a form check box as the spreadsheet reports it.
enum class CheckState { Unchecked = -4146, Checked = 1, Mixed = 2 };

/// An existing spreadsheet workbook (.xlsx, .xltx, .xlsm; .xls and .xlt
/// through LibreOffice when it is installed), read and changed in place.
///
/// Sheets are addressed by position, counted from 1 in the workbook's tab
/// order; chart sheets count (as `Sheets` counts them) except where a member
/// says it counts worksheets only. Cells are addressed by A1 text ("b4",
/// "$B$4"; columns up to XFD, rows up to 1048576). Every failure throws
/// OfficeError; nothing is changed by a call that throws.
///
/// Only the parts a change touches are rewritten; every other part of the
/// package (charts, pictures, styles, defined names, comments, printer
/// settings, unknown parts) is saved back byte for byte.
class Workbook {
public:
    ~Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    /// Opens path. Legacy binary files (.xls, .xlt) are converted first
    /// (LegacyConverter); without LibreOffice that fails with NoConverter.
    static Workbook open(const QString& path);
    /// A new workbook of one empty worksheet whose cells are formatted as
    /// text (number format "@"), for exports that fill cells from texts.
    static Workbook create();

    /// The file name of the opened workbook with its extension ("report.xltx").
    QString name() const;

    /// All sheets, chart sheets included.
    int sheetCount() const;
    /// Worksheets only.
    int worksheetCount() const;
    /// Position (1-based, among all sheets) of the n-th worksheet.
    int worksheetPosition(int n) const;
    /// The tab name of the sheet at position.
    QString sheetName(int position) const;
    /// True for a chart sheet.
    bool isChartSheet(int position) const;

    /// The cell's value as text: numbers with up to 15 significant digits
    /// and the locale's decimal sign, dates (by the cell's number format) as
    /// "dd.MM.yy", times as "hh:mm:ss", booleans "True"/"False", the cached
    /// result of a formula (never evaluated), error values as stored
    /// ("#DIV/0!"), an empty or missing cell as "".
    QString cellText(int position, const QString& address, const QLocale& locale = QLocale()) const;

    /// The texts of the cells of one row in the given columns (1-based, in
    /// the order given), each exactly as cellText gives it. A table read row
    /// by row this way skips addressing every cell by text. A row or column
    /// outside the sheet fails with BadAddress as cellText does.
    QStringList rowTexts(int position, int row, const QList<int>& columns, const QLocale& locale = QLocale()) const;

    /// The code of the cell's number format: "General" for a cell without
    /// one, "@" for the text format, "0.000" and so on; "" for a built-in
    /// format whose code the spreadsheet's language decides.
    QString numberFormat(int position, const QString& address) const;

    /// Writes text into the cell, keeping its style. A plain decimal number
    /// with "." as its decimal sign ("12", "-0.05"; no leading zeros, at most
    /// 15 significant digits) becomes a number cell; every other text a
    /// string cell, never a formula ("=A1" stays text); "" empties the cell.
    /// Texts over 32767 characters fail with TooLong.
    void setCellText(int position, const QString& address, QStringView text);
    /// Writes value into the cell as a number cell. A numberFormat ("0.00",
    /// "+0.0;-0.0;0.0") becomes the cell's number format, the rest of its
    /// style kept; an empty one leaves the style as it is. A value that is
    /// not finite fails with Unsupported.
    void setCellNumber(int position, const QString& address, double value, const QString& numberFormat = QString());
    /// Writes text into the cell as a string cell whatever it looks like
    /// ("007" and "12" stay texts); "" empties the cell. Limits as setCellText.
    void setCellString(int position, const QString& address, QStringView text);

    /// The text of the named shape on the sheet (a rectangle's text,
    /// paragraphs joined by "\n").
    QString shapeText(int position, const QString& shapeName) const;
    /// Replaces the text of the named shape, keeping the format of its first run.
    void setShapeText(int position, const QString& shapeName, const QString& text);

    /// The state of the named form check box ("Kontrollkästchen 5").
    CheckState checkBox(int position, const QString& name) const;
    /// Sets the check box in its control properties and its legacy drawing alike.
    void setCheckBox(int position, const QString& name, CheckState state);

    /// Copies the sheet at source and inserts the copy behind the sheet at
    /// after; returns the copy's position (after + 1). The copy gets its own
    /// drawing, legacy drawing, controls and comments, a unique name
    /// ("Sheet (2)"), and the sheet-local defined names of the source.
    int copySheetAfter(int source, int after);

    /// Copies the whole row (cells with values and styles, height, merges
    /// lying in the row) of one sheet onto a row of another (or the same)
    /// sheet, replacing that row. Formulas are copied only onto the same row
    /// number; otherwise the copied cell keeps its cached value.
    void copyRow(int fromPosition, int fromRow, int toPosition, int toRow);

    /// Protects the sheet without a password (contents, drawing objects and
    /// scenarios), as the protection pass of the export does.
    void protectSheet(int position);
    /// True when the sheet carries a protection.
    bool isSheetProtected(int position) const;

    /// Saves to path through a temporary file renamed over the target; a
    /// failed save leaves an existing file intact. A target ending in ".xls"
    /// is saved as ".xlsx" (see ooxmlPath). A template saved under another
    /// extension than ".xltx" becomes a workbook. A changed workbook is
    /// marked for full recalculation on load. Returns the path written.
    QString saveAs(const QString& path);

    /// The path a workbook is written to for a requested target: ".xls"
    /// (any case) becomes ".xlsx", ".xlt" becomes ".xltx".
    static QString ooxmlPath(const QString& path);

private:
    Workbook();
    enum class CellKind { Guess, String, Number };
    void writeCell(int position, const QString& address, QStringView text, CellKind kind, const QString& numberFormat = QString());
    std::unique_ptr<WorkbookModel> m;
};

}  // namespace zarp::platform::office
