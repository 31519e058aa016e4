#pragma once

// The inside of Workbook, shared by the files that implement it: the package,
// the sheets in tab order and the worksheets read into rows.

#include "platform/office/OfficeError.h"
#include "platform/office/OoxmlPackage.h"
#include "platform/office/XmlScan.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zarp::platform::office {

namespace detail {

using Reason = OfficeError::Reason;

extern const QString kRelNs;
extern const QString kDrawingMlNs;
/// Children of a worksheet, a chart sheet and a workbook in the order the
/// file format requires.
extern const QStringList kWorksheetOrder;
extern const QStringList kChartsheetOrder;
extern const QStringList kWorkbookOrder;

/// True when a relationship type ends in "/name".
bool relType(const QString& type, QStringView name);
/// Sets the child localName of doc's root: replaces an existing one or
/// inserts elementText where the order puts it.
void putChild(QString& doc, const QStringList& order, const QString& localName, const QString& elementText, const QString& part);
/// Cell text in the format's _xHHHH_ form and back.
QString codeCellText(const QString& text);
/// True for a text that an inline string holds as it is: nothing to code
/// and nothing to escape.
bool isPlainCellText(QStringView text);
QString unescapeCellText(const QString& text);
/// A text that becomes a number cell.
bool isPlainNumber(QStringView text);

/// A cell's t attribute: the types the format knows, Other for any other.
enum class CellType : quint8 { None, Shared, Number, Formula, Inline, Boolean, Error, Date, Other };

/// A cell of a worksheet. Its texts stand in its sheet's text store
/// (SheetModel::source) and the cell keeps only where: a sheet of many
/// cells, read or written, costs no allocation per cell, and none to free.
struct Cell {
    int column = 0;
    int style = 0;    // s attribute
    int rawSize = 0;
    int valueSize = 0;
    int inlineSize = 0;
    qsizetype rawAt = 0;      // its XML
    qsizetype valueAt = 0;    // its <v> text, resolved
    qsizetype inlineAt = 0;   // its inline string, resolved but still in the _xHHHH_ form
    CellType type = CellType::None;
};

/// A row's cells ordered by column, side by side in one block: a sheet of
/// many rows is read without an allocation per cell.
class RowCells {
public:
    bool empty() const { return m_cells.empty(); }
    std::size_t size() const { return m_cells.size(); }
    void reserve(std::size_t n) { m_cells.reserve(n); }
    std::vector<Cell>::const_iterator begin() const { return m_cells.begin(); }
    std::vector<Cell>::const_iterator end() const { return m_cells.end(); }
    int lastColumn() const { return m_cells.empty() ? 0 : m_cells.back().column; }
    /// The cell in column, nullptr when none.
    const Cell* find(int column) const;
    /// Puts cell in its column, replacing one that is there.
    void put(Cell cell);

private:
    std::vector<Cell> m_cells;
};

struct Row {
    QList<QPair<QString, QString>> attributes;  // besides r and spans
    RowCells cells;
};

struct Control {
    QString shapeId;
    QString relId;
    QString name;
};

// A worksheet read into rows; the rest of its text is kept as it was.
struct SheetModel {
    QString part;
    QString head;    // up to <sheetData
    QString tail;    // behind </sheetData>
    QString prefix;  // of the main namespace, with its colon
    // The text as read, then the texts of the cells as they are written or
    // copied (a replaced cell's old texts stay behind, unused): every cell
    // points into it.
    QString source;
    std::map<int, Row> rows;
    QList<Control> controls;
    bool changed = false;

    /// A cell's XML.
    QStringView raw(const Cell& cell) const { return QStringView(source).mid(cell.rawAt, cell.rawSize); }
    /// A cell's <v> text.
    QStringView value(const Cell& cell) const { return QStringView(source).mid(cell.valueAt, cell.valueSize); }
    /// A cell's inline string as stored (in the _xHHHH_ form).
    QStringView inlineText(const Cell& cell) const { return QStringView(source).mid(cell.inlineAt, cell.inlineSize); }
    /// Stores text behind the sheet's texts; returns where it starts.
    qsizetype store(QStringView text)
    {
        const qsizetype at = source.size();
        source += text;
        return at;
    }
    QString marker() const { return QStringLiteral("<%1sheetData/>").arg(prefix); }

    /// The whole part with the rows written out, as stored (UTF-8).
    QByteArray bytes() const;
    /// Sets a child behind the cells (in the order the format requires); the
    /// head never changes this way.
    void putTailChild(const QString& localName, const QString& elementText);
    /// A child behind the cells, found in *doc (the part with empty cells).
    std::optional<xml::Element> tailChild(const QString& localName, QString* doc) const;
};

/// Reads a worksheet part (its bytes as stored) into rows.
SheetModel parseSheet(const QString& part, const QByteArray& bytes);

struct SheetEntry {
    QString name;
    QString part;
    QString relId;
    bool worksheet = false;
    bool chart = false;
};

enum class NumberKind { Plain, Date, Time, DateTime };

/// What a cell's number format shows.
NumberKind kindOfFormat(int id, const QString& code);
/// The code of a built-in number format ("General" for 0, "@" for 49); ""
/// for an id whose format the spreadsheet's language decides.
QString builtInFormat(int id);

/// A cell format's number format: what it shows and its code.
struct StyleFormat {
    NumberKind kind = NumberKind::Plain;
    QString code = QStringLiteral("General");
};

/// The part behind a relationship id of part ("" when none).
QString relTarget(const OoxmlPackage& package, const QString& part, const QString& id);
/// The legacy (VML) drawing of a worksheet ("" when none).
QString legacyDrawingPart(const OoxmlPackage& package, const SheetModel& sheet);

}  // namespace detail

/// The state behind Workbook: the package as read (changed parts replaced
/// in it as they change), the sheets in tab order, the worksheets read into
/// rows when first used, and the shared strings and cell formats read once.
class WorkbookModel {
    using SheetEntry = detail::SheetEntry;
    using SheetModel = detail::SheetModel;
    using Cell = detail::Cell;
    using Control = detail::Control;
    using NumberKind = detail::NumberKind;
    using StyleFormat = detail::StyleFormat;

public:
    OoxmlPackage package;
    QString fileName;
    QString workbookPart;
    QList<SheetEntry> sheets;
    mutable std::map<QString, SheetModel> sheetModels;  // by part, parsed when first used
    // The one asked for last: a column of cells asks for it again and again.
    mutable SheetModel* lastWorksheet = nullptr;
    mutable std::optional<QStringList> sharedStrings;
    mutable std::optional<QList<StyleFormat>> styleFormats;
    QHash<QPair<int, QString>, int> formatStyles;
    bool date1904 = false;
    bool changed = false;
    mutable std::optional<std::pair<QLocale, QString>> decimalPoints;  // of the locale asked last

    /// Finds the workbook part and its sheets.
    void readWorkbook();
    /// The sheet at a 1-based position; NoSuchSheet otherwise.
    const SheetEntry& entry(int position) const;
    /// The worksheet at a position, read when first used; NoSuchSheet for a chart sheet.
    SheetModel& worksheet(int position) const;
    const QStringList& strings() const;
    /// The number format of a cell format, read once ("General" for a
    /// style the workbook does not have).
    const StyleFormat& styleFormat(int style) const;
    NumberKind styleKind(int style) const { return styleFormat(style).kind; }
    /// The cell format that is style with the number format code: added to
    /// the styles part once per style and code, an existing one reused.
    int styleWithFormat(int style, const QString& code);
    /// A cell's value as text.
    QString display(const SheetModel& sheet, const Cell& cell, const QLocale& locale) const;
    /// The locale's decimal point, asked once for a run of cells.
    const QString& decimalPoint(const QLocale& locale) const;
    /// The first part related to part by a relationship of the type ending in "/type".
    QString relatedPart(const QString& part, QStringView type) const;
    QString shapeText(int position, const QString& name) const;
    void setShapeText(int position, const QString& name, const QString& text);
    /// The named form control of a worksheet; NoSuchShape otherwise.
    const Control& control(int position, const QString& name, SheetModel** sheet = nullptr) const;
    int copySheetAfter(int source, int after);
    /// Copies part with the parts it owns (see ownedBySheet) under new names;
    /// copied maps old to new names, idmap old to new legacy shape-id blocks.
    QString duplicatePart(const QString& part, QHash<QString, QString>& copied, const QHash<QString, QString>& idmap);
};

}  // namespace zarp::platform::office
