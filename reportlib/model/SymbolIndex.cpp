#include "reportlib/model/SymbolIndex.h"

namespace zarp::model {

int SymbolIndex::find(const common::csvSep& list, const QString& sym)
{
    const QStringList& items = list.items();
    // QList compares shared data by pointer first, so the usual unchanged
    // case costs nothing; equal contents in new storage are adopted as well.
    if (!m_built || !(m_items == items)) {
        m_first.clear();
        // The item after the last separator is never a symbol.
        const qsizetype n = items.size() - 1;
        m_first.reserve(n > 0 ? n : 0);
        for (qsizetype i = n - 1; i >= 0; --i)
            m_first.insert(items.at(i), int(i));  // backwards: the first one wins
        m_built = true;
        m_lastSym = QString();
    }
    // Taken over only when it is other storage: a copy of the same list
    // would cost two atomic count changes on every call, and a part report
    // asks for a column on every line it reads.
    if (m_items.constData() != items.constData() || m_items.size() != items.size())
        m_items = items;
    // A reader asks for the same column line after line: comparing the name
    // costs less than hashing it.
    if (m_lastSym.isNull() || m_lastSym != sym) {
        m_lastPos = m_first.value(sym, -1);
        m_lastSym = sym;
    }
    return m_lastPos;
}

}  // namespace zarp::model
