#pragma once

#include "common/csvSep.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace zarp::model {

/// Position lookup for a "^"-terminated symbol list: the first item equal
/// to a symbol (case-sensitive) among items 0 to Count() - 1, without a scan
/// per lookup. The index keeps a shared copy of the items it was built from;
/// any change to the list detaches the list's items from that copy, so a
/// stale index is noticed in constant time and rebuilt.
class SymbolIndex {
public:
    /// Position of the first item equal to sym in 0..list.Count() - 1, or -1.
    int find(const common::csvSep& list, const QString& sym);

private:
    QStringList m_items;
    QHash<QString, int> m_first;
    bool m_built = false;
    /// Names asked for before and their positions, each in the slot its
    /// storage's address picks: a page or a reader asks for the same few
    /// columns row after row, mostly with the very same strings, which are
    /// recognised by their storage without hashing or a search.
    struct Recent {
        QString sym;
        int pos = -1;
    };
    std::array<Recent, 64> m_recent;
};

}  // namespace zarp::model
