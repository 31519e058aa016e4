/*
 * Reads table rows out of workbooks and sends each to the host as "^"-ended items, as two cell
 * lists direct. The fixed list is evaluated once per workbook and its result put before every row;
 * the scroll list names the columns that are read row by row. readFiles() and readOne() first send
 * the ruler line from lineal(), then leave each workbook to readWorkbook(), which swallows its own
 * read failures so that one bad workbook does not stop the next.
 */
#include "maskctl/transfer/RivoExcelTabelle.h"

#include "common/csvSep.h"
#include "maskctl/mask/Module1.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <optional>

namespace zarp::mask::transfer {

namespace {

constexpr int kTextTitle = 1179;
constexpr int kTextNoSheets = 1181;

/// The items of a "^" list, each ended by "^"; the rest after the last "^" is no item.
QStringList items(const QString& text)
{
    common::csvSep list;
    list.setQuellstring(text);
    QStringList out;
    for (int16_t i = 0; i < list.Count(); ++i)
        out << list.varis(i);
    return out;
}

// Carries no text, because the handlers that catch it only stop the part being read.
struct ReadFailure {};

/// A cell read as a date: "" for an empty cell; "DD.MM.YY" for a date cell or
/// a day number; a failure for anything else.
QString dateText(const platform::office::Workbook& book, int sheet, const QString& cell)
{
    const QString text = book.cellText(sheet, cell, QLocale::c());
    if (text.isEmpty())
        return text;
    // Two-digit years only, followed by a blank or the end; a time after the date is cut off. A
    // text with a four-digit year does not match and ends as a failure.
    static const QRegularExpression dated(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d)(?:\\s|$)"));
    if (const auto m = dated.match(text); m.hasMatch())
        return text.left(8);
    bool isNumber = false;
    const double serial = text.toDouble(&isNumber);
    if (!isNumber || serial < -657434 || serial > 2958465)
        throw ReadFailure{};
    // The whole part counts days from the base date and the fraction, the time of day, is dropped:
    // 1.75 becomes 1 and gives "31.12.99".
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial))).toString(QStringLiteral("dd.MM.yy"));
}

}  // namespace

void RivoExcelTabelle::readWorkbook(const QString& path, const QString& name)
{
    std::optional<platform::office::Workbook> book;
    int sheet = 0;
    try {
        book.emplace(platform::office::Workbook::open(path));
        sheet = book->worksheetCount() > 0 ? book->worksheetPosition(1) : 0;
        // From here on an empty book stands for both a file that did not open and one without
        // worksheets.
        if (sheet == 0)
            book.reset();
    } catch (const std::exception&) {
        book.reset();
    }

    // The fixed part gives up at its first failure and keeps what it has.
    QString fixed;
    try {
        for (const QString& item : items(festePosi)) {
            const QChar kind = item.isEmpty() ? QChar() : item.at(0);
            const QString cell = item.mid(1);
            QString value;
            // Month, year and name need no workbook, so these items are filled even when it could
            // not be opened, up to the first item that reads a cell.
            if (kind == u'M') {
                value = QString::number(month);
            } else if (kind == u'J') {
                value = QString::number(yearIndex);
            } else if (kind == u'N') {
                value = name;
            } else {
                if (!book)
                    throw ReadFailure{};
                value = kind == u'D' ? dateText(*book, sheet, cell) : book->cellText(sheet, cell);
            }
            fixed += value + u'^';
        }
    } catch (...) {
    }

    // The repeated part ends the workbook at its first failure, silently.
    try {
        if (!book)
            return;
        common::csvSep list;
        list.setQuellstring(scrollPosi);
        const QString first = list.varis(0);
        int row = 0;
        // Only the first item sets the starting row, from the digits after its kind and column
        // letter: "DA12" gives 1, then 12. Stopping once past kLastRow keeps a long run of digits
        // from overflowing, and no digits leave 0, so no row is read.
        for (int i = 2; i < first.size() && first.at(i).isDigit() && row <= kLastRow; ++i)
            row = row * 10 + first.at(i).digitValue();
        const QStringList columns = items(scrollPosi);
        while (row >= 1 && row <= kLastRow) {
            QString text;
            bool empty = true;
            for (const QString& item : columns) {
                if (item.size() < 2 || item.at(1).toUpper() < u'A' || item.at(1).toUpper() > u'Z')
                    throw ReadFailure{};
                // Each item gives just its column letter, so "DA5^TB9^" reads A5 and B5, then A6
                // and B6. Columns are a single letter, A to Z.
                const QString cell = QString(item.at(1)) + QString::number(row);
                const QString value = item.at(0) == u'D' ? dateText(*book, sheet, cell) : book->cellText(sheet, cell);
                if (!value.isEmpty())
                    empty = false;
                text += value + u'^';
            }
            ++row;
            // Sent only when all columns were read, so a row with a failing cell is left out
            // entirely. The first row with nothing but empty cells is still sent before the loop
            // ends.
            if (sendData)
                sendData(fixed + text);
            if (empty)
                break;
        }
    } catch (...) {
    }
}

int RivoExcelTabelle::readFiles(const QString& folder, const QStringList& names)
{
    if (names.isEmpty()) {
        m_prompter.message(platform::ResourceModule::ResText(kTextNoSheets), platform::ResourceModule::ResText(kTextTitle));
        // -1 tells an empty list apart from a run that counted 0 workbooks.
        return -1;
    }
    if (sendLineal)
        sendLineal(lineal());
    int count = 0;
    try {
        for (const QString& name : names) {
            readWorkbook(QDir(folder).filePath(name), name);
            // Counts the workbooks gone through, including those that could not be opened, since
            // readWorkbook() returns normally for them.
            ++count;
        }
    } catch (const vb::VbError& e) {
        Module1::WriteStartLog(vb::Variant(e.description()));
    } catch (const std::exception& e) {
        Module1::WriteStartLog(vb::Variant(QString::fromLocal8Bit(e.what())));
    }
    return count;
}

int RivoExcelTabelle::readOne(const QString& path)
{
    if (sendLineal)
        sendLineal(lineal());
    // The full path also serves as the name, so an "N" item yields the path here but the bare file
    // name in readFiles().
    readWorkbook(path, path);
    return 1;
}

}  // namespace zarp::mask::transfer
