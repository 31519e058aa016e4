#pragma once

#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <utility>
#include <vector>

/// Special-character markers in report texts: "~<number>~" (the same in every
/// language) or "~<text of that number in the current language>~".
namespace zarp::foundation::MessModule {

/// The marker numbers: mathematical signs and Greek letters (2266 to 2278),
/// then the geometric tolerance symbols (2150 to 2163).
const QList<int>& SymbolNummern();

/// True when the text holds a marker of the table in either form; names
/// compare exactly in the current language.
bool HatSymbol(const QString& sText);

/// Marker names looked up in a text as "~name~": the text between each "~"
/// and the next is found in an index sorted by name, and only a name that
/// holds a "~" itself is searched for as it is. For texts asked about on
/// every printed line, where the marker list is long and a text holds one
/// or two.
class MarkerIndex {
public:
    MarkerIndex() = default;
    /// The names in their order; an empty name stands for "~~".
    explicit MarkerIndex(QStringList names);
    const QStringList& names() const { return m_names; }
    /// The places (in the order given) of the names standing in the text,
    /// ascending, each once.
    QVarLengthArray<int, 8> find(const QString& text) const;
    /// True when any name stands in the text.
    bool any(const QString& text) const;

private:
    template <class Found>
    bool scan(const QString& text, Found&& found) const;

    QStringList m_names;
    std::vector<std::pair<QString, int>> m_sorted;  // names without a "~" and their places
    std::vector<int> m_withTilde;                   // places of names holding a "~"
};

/// The marker number of what stands between the tildes of a marker: its
/// digits, or that number's text in the current language or in the open
/// report's (a report keeps its signs in a session of another language);
/// 0 for anything else. Of two numbers with the same text the first of the
/// testing order (2275 before 2274) wins, and digits win over a text.
int SymbolNummer(const QString& sInner);

/// Turns every numbered marker into its translated form in the current
/// language, stores the result back and returns it. Translated markers and
/// numbers outside the table stay.
QString SymboleUebersetzen(QString& vText);
/// The same for a text held in a value of any kind (it becomes a text).
QString SymboleUebersetzen(vb::Variant& vText);

/// Every character that a marker of the table stands for becomes its
/// numbered marker ("\u2264" gives "~2266~"), so that a file in a code page
/// without it keeps it; every other character stays.
QString ZeichenAlsMarker(const QString& sText);
/// True when the character has a marker of the table.
bool HatMarker(char32_t c);

}  // namespace zarp::foundation::MessModule
