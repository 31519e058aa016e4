#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarp::settings {

/// The explorer's search keys: two text keys and a range key, each with a
/// field position (-1 none), and the options that drive them.
struct SearchState {
    std::array<int16_t, 3> feld{0, 1, 2};
    std::array<QString, 4> text;  ///< key 1, key 2, range from, range to
    std::array<int16_t, 2> wort{};
    std::array<int16_t, 2> casing{};
    int16_t alleBegriffe = 0;
    int16_t datentyp = 0;  ///< 0 text, 1 numbers, 2 date
};

/// One row of the explorer list: its cells (column 1 first), the
/// identification handed to the host, and the record it shows.
struct ExplorerRow {
    QStringList cells;
    QString tag;
    int record = 0;
};

/// The explorer's list, headless: column headers with their types, the
/// rows of the last fill, the sort column and the selected row. Types are
/// "DATE", "NUMBER", "STRING" or empty, learnt from the values as rows
/// arrive. A header click sorts by a key made beside each cell: numbers by
/// their value in the user's locale, dates by the date, other columns by
/// their text; the cells themselves are never rewritten.
class ExplorerList {
public:
    struct Column {
        int16_t feld = -1;   ///< symbol position, -1 none
        int32_t width = 0;   ///< twips
        QString caption;
        QString type;
    };

    const std::vector<Column>& columns() const { return m_columns; }
    /// New headers: their types start empty; the rows stay.
    void setColumns(std::vector<Column> columns);
    const std::vector<ExplorerRow>& rows() const { return m_rows; }
    /// Empties the rows and the selection; room for `expected` rows.
    void clearRows(size_t expected = 0);
    /// Adds a row and updates the types of its sub-item columns.
    void addRow(ExplorerRow row);
    /// After a fill: the rows take their place by the sort column.
    void fillDone();
    /// Header click on column col (1-based): flips or starts the sort.
    void columnClick(int col);
    bool ascending() const { return m_ascending; }
    /// Selected row (0-based), -1 none.
    int selected() const { return m_selected; }
    void setSelected(int row) { m_selected = row >= 0 && row < int(m_rows.size()) ? row : -1; }
    QString countLabel;

    // --- value rules, shared by the fill and the search ---
    /// dd.mm.yy with three numbers between the dots.
    static bool isDate(const QString& v);
    /// The year of a two-digit year, as the system's window reads it (1930..2029).
    static int fullYear(int yy);
    /// The type after a value arrived in a column of type `type`.
    static QString nextType(const QString& type, const QString& v);
    /// The sort key of a cell in a column of the type.
    static QString sortKey(const QString& type, const QString& v);
    /// A date as the user writes it (in the user's date order), or none.
    static std::optional<QDate> userDate(const QString& v);
    /// Whether a record's value v passes the active keys of the search;
    /// values gives the record's value at a field position.
    template <class Values>
    static bool matches(const SearchState& s, const Values& values);
    static bool keyMatches(const QString& v, const QString& key, bool wholeWord, bool caseSensitive);
    static bool rangeMatches(const QString& v, const QString& from, const QString& to, int16_t datentyp);

private:
    void sortRows();

    std::vector<Column> m_columns;
    std::vector<ExplorerRow> m_rows;
    int m_sortCol = 0;  // 0: not sorted yet (rows in store order)
    bool m_ascending = true;
    int m_selected = -1;
};

template <class Values>
bool ExplorerList::matches(const SearchState& s, const Values& values)
{
    bool flag = false;
    for (int k = 0; k < 3; ++k) {
        bool active;
        bool hit = false;
        if (k < 2) {
            active = !s.text[k].isEmpty() && s.feld[k] != -1;
            if (active)
                hit = keyMatches(values(s.feld[k]), s.text[k], s.wort[k] != 0, s.casing[k] != 0);
        } else {
            active = !s.text[2].isEmpty() || !s.text[3].isEmpty();
            if (active)
                hit = rangeMatches(s.feld[2] == -1 ? QString() : values(s.feld[2]), s.text[2], s.text[3], s.datentyp);
        }
        if (!active)
            continue;
        if (hit) {
            flag = true;
        } else if (s.alleBegriffe) {
            return false;
        }
    }
    return flag;
}

}  // namespace zarp::settings
