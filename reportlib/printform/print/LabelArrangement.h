#pragma once

#include "reportlib/printform/print/IArrangement.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace zarp::printform {

/// The report library's own label layout engine. It keeps the tables the
/// label window declares, reads a label template and lays the labels out on
/// A4 label stock: table "Etikettendruck" gives the count (the sum of its
/// "Anzahl..." columns), labels per row ("ProZeile"), per column
/// ("ProSpalte") and the label size in millimetres ("mmBreite", "mmHoehe");
/// table "ZARP" gives the values every label shows.
///
/// Label template (XML, UTF-8; positions and sizes in millimetres from the
/// label's top left):
///
///     <labels version="1">
///       <label>
///         <frame/>                                     the label's border
///         <text x="4" y="3" w="97" h="6" size="10" bold="1" align="center">Erstmuster {PB-Nummer}</text>
///         <check x="4" y="12" size="3.5" column="ChkErstmuster">Erstmuster</check>
///         <line x1="4" y1="10" x2="101" y2="10"/>
///         <image x="80" y="3" w="20" h="10" column="logo"/>
///       </label>
///     </labels>
///
/// "{column}" in a text is the value of that column of "ZARP";
/// "{caption:column}" its per-column caption. A check is ticked when its
/// column holds "True" or "-1". Pictures are taken only from inside the data
/// folder. Unknown elements and attributes are ignored.
class LabelArrangement : public IArrangement {
public:
    /// Most elements a template may hold (labels and drawing elements, known
    /// or not): a real label has a few dozen, and each drawing element is
    /// drawn once per label on every page.
    static constexpr int kMaxElements = 2000;
    /// Most attributes one element may carry: ours use at most eight, and
    /// the XML reader checks each attribute against all before it.
    static constexpr int kMaxAttributes = 64;

    /// dataFolder: the folder templates and pictures must lie in.
    explicit LabelArrangement(QString dataFolder = {});

    void Reset() override;
    void DeclareTable(const QString& table, const QString& columns, const QString& perColumn) override;
    void FillTable(const QString& table, const QString& values) override;
    void LoadTemplate(const QString& section, const QString& path) override;
    void Arrange() override;
    void Finish() override;

    /// Reads a template from its text; false (with error()) when it is not
    /// one, holds more than kMaxElements elements or an element with more
    /// than kMaxAttributes attributes. The time grows with the length of
    /// the text only.
    bool parseTemplate(const QByteArray& xml);

    /// The sheet the labels are laid out on.
    struct Sheet {
        int count = 0;
        int perRow = 0;
        int perColumn = 0;
        double widthMm = 0;
        double heightMm = 0;
        static constexpr double kPageWidthMm = 210.0;
        static constexpr double kPageHeightMm = 297.0;
        int perPage() const { return perRow * perColumn; }
        /// Label i (from 0) on its page, in millimetres: the grid of labels
        /// centred on the A4 page.
        QRectF labelRect(int index) const;
        int pageOf(int index) const { return perPage() > 0 ? index / perPage() : 0; }
    };
    const Sheet& sheet() const { return m_sheet; }
    int pageCount() const;
    /// Value of a column of a table (empty when there is none).
    QString value(const QString& table, const QString& column) const;
    /// "{column}" placeholders of a text filled from "ZARP".
    QString expand(const QString& text) const;

    /// Draws one page of labels; the painter's device gives its resolution.
    void paintPage(QPainter& painter, int page) const;
    /// All pages on a paged device (printer or PDF writer).
    bool print(QPagedPaintDevice& device) const;
    /// A PDF file of all pages, written through a temporary file.
    bool writePdf(const QString& path) const;

    bool finished() const { return m_finished; }
    const QString& error() const { return m_error; }

    /// One drawing element of the template.
    struct Element {
        enum Kind { Frame, Text, Check, Line, Image } kind = Text;
        QRectF rect;            ///< mm; a line goes from topLeft to bottomRight
        double size = 9;        ///< font size (points), check box side (mm)
        bool bold = false;
        Qt::Alignment align = Qt::AlignLeft;
        QString text;
        QString column;
    };
    const QList<Element>& elements() const { return m_elements; }

private:
    struct Table {
        QStringList columns;
        QStringList captions;
        QStringList values;
    };
    QString insideData(const QString& path) const;

    QString m_dataFolder;
    QHash<QString, Table> m_tables;
    QList<Element> m_elements;
    Sheet m_sheet;
    QString m_error;
    bool m_finished = false;
};

}  // namespace zarp::printform
