/*
 * Turns the first worksheet of an Excel list into lines for the host. run drives it all: read
 * fills a Table, the chooser lets the user mark rows, and the marked lines go out through
 * events.sendData. Failures in opening or reading end in a message inside read and an empty
 * optional, so callers need no further report. Rows are matched by index from the table through
 * the dialog to the choice, so their order must stay the same throughout.
 */
#include "maskctl/transfer/RivoImportListe.h"

#include "platform/office/CellAddress.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/frmMerkKopie.h"

#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>

namespace zarp::mask::transfer {

using platform::Prompter;
using platform::office::CellAddress;
using platform::office::Workbook;

namespace {

/// A cell text read as a date, as "DD.MM.YY"; throws when it is none.
QString dateText(const QString& text)
{
    // A text already in the output's shape is handed back untouched; digits and dots are matched,
    // not the calendar.
    static const QRegularExpression kShort(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    if (kShort.match(text).hasMatch())
        return text;
    QDate date;
    // The first format that fits wins. "5.3.24" has no four-digit year and no dashes, so it falls
    // to the last one and comes out as "05.03.24".
    for (const QString& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yy")}) {
        date = QDate::fromString(text, format);
        if (date.isValid())
            break;
    }
    if (!date.isValid()) {
        // A number is a serial day as spreadsheets count them.
        bool ok = false;
        // The default locale decides which decimal separator is understood.
        const double serial = QLocale().toDouble(text, &ok);
        // Day 0 is 30.12.1899, so 45292 gives "01.01.24"; the cast drops a fraction, which is the
        // time of day. The upper limit keeps the year within four digits, as 2958465 is
        // 31.12.9999.
        if (ok && serial >= 1 && serial < 2958466)
            date = QDate(1899, 12, 30).addDays(qint64(serial));
    }
    if (!date.isValid())
        throw vb::VbError(13, QStringLiteral("Type mismatch"));
    return date.toString(QStringLiteral("dd.MM.yy"));
}

void show(Prompter& prompter, const QString& text) { prompter.message(text, QString()); }

}  // namespace

// Builds the table in two stages, titles from row 1 and then the data rows, and gives up
// everything at the first VbError: a caller gets either the whole list or nothing. A sheet with no
// data rows is a valid, empty table.
std::optional<RivoImportListe::Table> RivoImportListe::read(const QString& path, int16_t columns,
                                                            const std::optional<QStringList>& types, Prompter& prompter)
{
    // Held in an optional so that opening can fail inside its own try block while the workbook
    // stays usable after it.
    std::optional<Workbook> book;
    try {
        book.emplace(Workbook::open(path));
    } catch (const std::exception&) {
        prompter.message(platform::ResourceModule::ResText(1229), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        return std::nullopt;
    }
    Table table;
    int sheet = 0;
    try {
        sheet = book->worksheetPosition(1);
        // With A1 empty no titles are read; that passes as long as no data row follows, since the
        // row loop refuses data without titles.
        if (!book->cellText(sheet, QStringLiteral("A1")).isEmpty())
            for (int c = 1; c <= columns; ++c)
                table.titles.append(book->cellText(sheet, CellAddress::columnName(c) + QLatin1Char('1')));
    } catch (const vb::VbError& e) {
        show(prompter, e.description());
        return std::nullopt;
    }
    for (int r = 2;; ++r) {
        // Column and value live outside the try block so that the handler can name the cell being
        // worked on.
        int c = 1;
        QString value;
        try {
            value = book->cellText(sheet, QStringLiteral("A%1").arg(r));
            if (value.isEmpty())
                break;
            // The list has a column for each title only, and the types must
            // have been given once before rows can be read.
            if (table.titles.isEmpty() || !types)
                throw vb::VbError(9, QStringLiteral("Subscript out of range"));
            QStringList row;
            QString line;
            // Starts again at column A, whose text was fetched above only to detect the end of the
            // list.
            for (; c <= columns; ++c) {
                value = book->cellText(sheet, CellAddress::columnName(c) + QString::number(r));
                const bool isDate = c < types->size() - 1 && types->at(c - 1) == QLatin1String("D") && !value.trimmed().isEmpty();
                // A blank cell in a date column keeps its text as it is; dateText would throw on
                // it and end the whole import.
                const QString text = isDate ? dateText(value.trimmed()) : value;
                row.append(text);
                line += text + QLatin1Char('^');
            }
            table.cells.append(row);
            table.lines.append(line);
        } catch (const vb::VbError& e) {
            // Two messages follow each other, first the place and then the reason. Rows read so
            // far are dropped.
            show(prompter, QStringLiteral("Zeile=%1 Spalte=%2 Wert='%3'").arg(r).arg(c).arg(value));
            show(prompter, e.description());
            return std::nullopt;
        }
    }
    return table;
}

RivoImportListe::Chooser RivoImportListe::selectionList()
{
    return [](const Table& table) {
        using foundation::frmMerkKopie;
        frmMerkKopie liste({QStringLiteral("Import"), QStringLiteral("&Zurück"), QStringLiteral("&Importieren"),
                            QStringLiteral("Abbrechen"), QStringLiteral("&Importieren"), QStringLiteral("&Importieren")});
        // Each title is as wide as itself and five more "X" in the control's
        // font; the first column holds the entries' own (empty) texts.
        const QFont font = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
        const QFontMetrics metrics(font);
        // 1440 twips to the inch at 96 pixels to the inch; a title measuring 80 pixels gets a
        // column of 1200.
        constexpr int kTwipsPerPixel = 15;
        liste.addSpalte(QString(), 0);
        for (const QString& title : table.titles)
            liste.addSpalte(title, metrics.horizontalAdvance(title + QStringLiteral("XXXXX")) * kTwipsPerPixel);
        // The leading empty text fills the zero-width first column, so each cell lands under its
        // own title. The joined line goes along as the second argument.
        for (qsizetype i = 0; i < table.lines.size(); ++i)
            liste.addZeile(QStringList{QString()} + table.cells.value(i), table.lines.at(i));
        liste.Show();
        Choice choice;
        choice.result = liste.m_iResult;
        choice.ok = liste.m_bOk;
        for (const auto& zeile : liste.zeilen())
            choice.selected.append(zeile.gewaehlt);
        return choice;
    };
}

// Requires a callable chooser, and a callable back for the answer 0. Lines are sent in sheet
// order, after the dialog has been answered.
int16_t RivoImportListe::run(const QString& path, int16_t columns, const std::optional<QStringList>& types,
                             const Chooser& choose, const RivoImportEvents& events, const std::function<void(int16_t mode)>& back)
{
    const auto table = read(path, columns, types, events.prompter);
    if (!table)
        return RivoImport::kFailed;
    const Choice choice = choose(*table);
    if (choice.result == 1 && choice.ok) {
        // A chooser may return fewer flags than there are rows; a row without a flag counts as not
        // selected.
        for (qsizetype i = 0; i < table->lines.size(); ++i)
            if (i < choice.selected.size() && choice.selected[i])
                events.sendData(table->lines[i]);
        return RivoImport::kDone;
    }
    // back runs to its end before this call returns, so the repeated import is already over when
    // the caller sees kBack.
    if (choice.result == 0) {
        back(1);
        return RivoImport::kBack;
    }
    if (choice.result == -1)
        return RivoImport::kCancelled;
    // Remaining answers, such as 1 without the ok flag, end as done with nothing sent.
    return RivoImport::kDone;
}

}  // namespace zarp::mask::transfer
