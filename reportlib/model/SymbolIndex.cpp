#include "reportlib/model/SymbolIndex.h"

#include <cstdint>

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
    }
    // Taken over only when it is other storage: a copy of the same list
    // would cost two atomic count changes on every call, and a part report
    // asks for a column on every line it reads.
    if (m_items.constData() != items.constData() || m_items.size() != items.size())
        m_items = items;
    // A string held here cannot change while it is held (shared text is
    // copied before it is written), so the same storage is the same name.
    const auto address = reinterpret_cast<uintptr_t>(sym.constData());
    Recent& slot = m_recent[((address >> 3) ^ (address >> 9)) % m_recent.size()];
    if (slot.sym.constData() == sym.constData() && slot.sym.size() == sym.size() && !slot.sym.isNull())
        return slot.pos;
    const int pos = m_first.value(sym, -1);
    slot = Recent{sym, pos};
    return pos;
}

}  // namespace zarp::model
