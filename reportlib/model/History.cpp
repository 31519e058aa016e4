/*
 * Keeps the entries in one list, turning callers' 1-based numbers into its 0-based slots.
 */
#include "reportlib/model/History.h"

#include <QStringList>

namespace zarp::model {

void History::Cancel() { m_entries.setQuellstring(QString()); }

void History::AddHist(const QString& sStr)
{
    // The count is also the next free slot; the -1 after Cancel becomes slot 0.
    const int16_t p = Count();
    // Entries beyond the list's 16-bit capacity are dropped.
    m_entries.setVaris(p < 0 ? 0 : p, sStr);
}

void History::RemoveHist(int n)
{
    const int16_t count = Count();
    if (n < 1 || n > count)
        return;
    QStringList kept;
    for (int i = 1; i <= count; ++i)
        if (i != n)
            kept << HistItem(i);
    // Re-adding to a fresh list closes the gap: removing 2 of 3 makes entry 3 the new 2.
    m_entries = common::csvSep();
    for (const QString& entry : kept)
        AddHist(entry);
}

QString History::HistItem(int n) const
{
    if (n < 1 || n > Count())
        return QString();
    return m_entries.varis(static_cast<int16_t>(n - 1));
}

}  // namespace zarp::model
