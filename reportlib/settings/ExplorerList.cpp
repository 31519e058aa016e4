/*
 * Holds the rows of the explorer list, learns column types from the cells as they arrive, sorts by
 * derived keys and judges values for the search. A fill calls clearRows, then addRow for each row,
 * then fillDone, which applies a sort column chosen earlier to the new rows. Types are learnt one
 * value at a time, so they depend on the order of arrival, and sortRows must wait until the rows
 * are in. Search and sort read dates differently: userDate follows the user's locale, isDate the
 * fixed dotted form.
 */
#include "reportlib/settings/ExplorerList.h"

#include "platform/vb/Conversions.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <numeric>

namespace zarp::settings {

namespace {

const QString kDate = QStringLiteral("DATE");
const QString kNumber = QStringLiteral("NUMBER");
const QString kString = QStringLiteral("STRING");

// Sort keys: empty cells first, then the values of the column's type in
// their order, then the texts that are no such value.
constexpr QChar kTyped = u'1';
constexpr QChar kOther = u'2';

/// Hex digits that sort as the number does: the sign bit flipped for
/// positive numbers, all bits for negative ones.
QString orderedNumber(double d)
{
    if (d == 0)
        d = 0;  // -0 sorts as 0
    auto bits = std::bit_cast<uint64_t>(d);
    // Raw bits of negative numbers grow with their size and would sort above positive ones. Here
    // 1.0 (3ff0000000000000) becomes bff0000000000000 and -1.0 (bff0000000000000) becomes
    // 400fffffffffffff, so -1 comes first.
    bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
    // The keys are compared as text, which matches the numeric order only when all have the same
    // length.
    return QString::number(bits, 16).rightJustified(16, u'0');
}

bool typed(const QString& type) { return type == kDate || type == kNumber; }

}  // namespace

void ExplorerList::setColumns(std::vector<Column> columns)
{
    m_columns = std::move(columns);
    for (Column& c : m_columns)
        c.type.clear();
    // m_sortCol is 1-based, so it may equal the column count. A column that no longer exists drops
    // the sort, and later fills keep the order of arrival.
    if (m_sortCol > int(m_columns.size()))
        m_sortCol = 0;
}

void ExplorerList::clearRows(size_t expected)
{
    m_rows.clear();
    m_rows.reserve(expected);
    m_selected = -1;
}

void ExplorerList::addRow(ExplorerRow row)
{
    // The first column is the row's own text and never gets a type.
    for (size_t c = 1; c < m_columns.size() && c < size_t(row.cells.size()); ++c)
        m_columns[c].type = nextType(m_columns[c].type, row.cells[qsizetype(c)]);
    m_rows.push_back(std::move(row));
}

void ExplorerList::fillDone()
{
    if (m_sortCol > 0)
        sortRows();
}

void ExplorerList::columnClick(int col)
{
    if (col < 1 || col > int(m_columns.size()))
        return;
    if (col == m_sortCol) {
        m_ascending = !m_ascending;
    } else {
        m_sortCol = col;
        m_ascending = true;
    }
    sortRows();
}

void ExplorerList::sortRows()
{
    const int c = m_sortCol - 1;
    // Column 1 has no learnt type and sorts as text.
    const QString type = c == 0 ? QString() : m_columns[size_t(c)].type;
    std::vector<QString> keys(m_rows.size());
    // A row with too few cells yields an empty text here, and so sorts with the empty cells.
    for (size_t i = 0; i < m_rows.size(); ++i)
        keys[i] = sortKey(type, m_rows[i].cells.value(c));
    const bool byValue = typed(type);
    const auto less = [&](size_t a, size_t b) {
        const QString& x = keys[a];
        const QString& y = keys[b];
        // Text columns ignore case at first, and case only breaks ties. Typed keys skip this step
        // because their digits already carry the order.
        int r = byValue ? 0 : QString::compare(x, y, Qt::CaseInsensitive);
        if (r == 0)
            r = QString::compare(x, y, Qt::CaseSensitive);
        // Descending swaps the test instead of reversing the result, so rows with equal keys keep
        // their previous order in both directions.
        return m_ascending ? r < 0 : r > 0;
    };
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<ExplorerRow> sorted;
    sorted.reserve(m_rows.size());
    int selected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // The selection follows its row to the new place.
        if (int(order[i]) == m_selected)
            selected = int(i);
        // Moving empties the old row, which is harmless because the keys were made beforehand and
        // each index occurs once in order.
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    m_selected = selected;
}

// Tests the form, not the calendar: 45.13.99 passes and gets a sort key like a real date.
bool ExplorerList::isDate(const QString& v)
{
    if (v.size() != 8 || v.at(2) != u'.' || v.at(5) != u'.')
        return false;
    return vb::IsNumeric(v.mid(0, 2)) && vb::IsNumeric(v.mid(3, 2)) && vb::IsNumeric(v.mid(6, 2));
}

int ExplorerList::fullYear(int yy) { return yy < 30 ? 2000 + yy : 1900 + yy; }

// A date makes any column DATE. A number types only an untyped column, and a text turns NUMBER
// into STRING but leaves an untyped column untyped. So "5" then "abc" gives STRING, while "abc"
// then "5" gives NUMBER; sortKey must therefore expect cells that do not fit the type.
QString ExplorerList::nextType(const QString& type, const QString& v)
{
    QString t = type;
    const bool date = isDate(v);
    if (date)
        t = kDate;
    if (vb::IsNumeric(v)) {
        if (t.isEmpty())
            t = kNumber;
    } else if (t == kNumber) {
        t = kString;
    }
    // One value that is no date takes DATE back to untyped, even if it is a number: after a date,
    // a first "5" clears the type and a second "5" makes it NUMBER. Empty cells leave DATE alone.
    if (!v.isEmpty() && !date && t == kDate)
        t.clear();
    return t;
}

QString ExplorerList::sortKey(const QString& type, const QString& v)
{
    if (v.isEmpty())
        return {};
    if (type == kDate) {
        if (!isDate(v))
            return kOther + v;
        const int yy = QStringView(v).mid(6, 2).trimmed().toInt();
        const int mm = QStringView(v).mid(3, 2).trimmed().toInt();
        const int dd = QStringView(v).mid(0, 2).trimmed().toInt();
        // Year, month and day at fixed widths make text order equal date order: 05.03.24 gives
        // 120240305, the leading 1 being kTyped.
        return kTyped + QStringLiteral("%1%2%3").arg(fullYear(yy), 4, 10, QChar(u'0')).arg(mm, 2, 10, QChar(u'0')).arg(dd, 2, 10, QChar(u'0'));
    }
    if (type == kNumber) {
        const auto n = vb::parseLocaleNumber(v);
        return n ? kTyped + orderedNumber(*n) : kOther + v;
    }
    return v;
}

std::optional<QDate> ExplorerList::userDate(const QString& v)
{
    // Three groups of digits with separators between them, in the order
    // the user's short date form has day, month and year.
    QList<int> parts;
    QString digits;
    for (const QChar ch : v.trimmed()) {
        if (ch.isDigit()) {
            digits += ch;
            continue;
        }
        if (ch.isLetter())
            return std::nullopt;
        // Neighbouring separators, as in "1. 2. 2024", produce no empty group.
        if (!digits.isEmpty())
            parts << digits.toInt();
        digits.clear();
    }
    if (!digits.isEmpty())
        parts << digits.toInt();
    if (parts.size() != 3)
        return std::nullopt;
    const QString form = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype d = form.indexOf(u'd'), m = form.indexOf(u'M'), y = form.indexOf(u'y');
    // Sorting the letters by their position tells which group is which: "1.2.24" is 1 February
    // 2024 under dd.MM.yy, but 2 January 2024 under M/d/yy.
    std::array<std::pair<qsizetype, char>, 3> order{{{d, 'd'}, {m, 'M'}, {y, 'y'}}};
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        switch (order[size_t(i)].second) {
        case 'd': day = parts[i]; break;
        case 'M': month = parts[i]; break;
        default: year = parts[i] < 100 ? fullYear(parts[i]) : parts[i]; break;
        }
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// wholeWord compares the entire value, not a word inside it: "Pump" does not match "Pump 3".
bool ExplorerList::keyMatches(const QString& v, const QString& key, bool wholeWord, bool caseSensitive)
{
    const QString value = caseSensitive ? v : v.toUpper();
    const QString text = caseSensitive ? key : key.toUpper();
    return wholeWord ? value == text : value.contains(text);
}

// Both bounds are inclusive, and an empty bound leaves its side open.
bool ExplorerList::rangeMatches(const QString& v, const QString& from, const QString& to, int16_t datentyp)
{
    switch (datentyp) {
    case 1:
        return !((!from.isEmpty() && vb::Val(v) < vb::Val(from)) || (!to.isEmpty() && vb::Val(v) > vb::Val(to)));
    case 2: {
        // An empty value, or one that is no date, is never out of range.
        if (v.isEmpty())
            return true;
        const auto date = userDate(v);
        if (!date)
            return true;
        // A bound that cannot be read as a date counts as open.
        const auto start = userDate(from), end = userDate(to);
        return !((start && *date < *start) || (end && *date > *end));
    }
    default:
        // Compares by character code, so case counts and "10" lies below "9".
        return !((!from.isEmpty() && QString::compare(v, from) < 0) || (!to.isEmpty() && QString::compare(v, to) > 0));
    }
}

}  // namespace zarp::settings
