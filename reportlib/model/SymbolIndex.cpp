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
        m_recent.fill(Recent{});
        m_nextRecent = 0;
    }
    // Taken over only when it is other storage: a copy of the same list
    // would cost two atomic count changes on every call, and a part report
    // asks for a column on every line it reads.
    if (m_items.constData() != items.constData() || m_items.size() != items.size())
        m_items = items;
    // A string held here cannot change while it is held (shared text is
    // copied before it is written), so the same storage is the same name.
    for (const Recent& r : m_recent)
        if (r.sym.constData() == sym.constData() && r.sym.size() == sym.size() && !r.sym.isNull())
            return r.pos;
    for (const Recent& r : m_recent)
        if (!r.sym.isNull() && r.sym == sym)
            return r.pos;
    const int pos = m_first.value(sym, -1);
    m_recent[m_nextRecent] = Recent{sym, pos};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return pos;
}

}  // namespace zarp::model
