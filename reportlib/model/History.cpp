#include "reportlib/model/History.h"

namespace zarp::model {

void History::Cancel() { m_entries.setQuellstring(QString()); }

void History::AddHist(const QString& sStr)
{
    const int16_t p = Count();
    // Entries beyond the list's 16-bit capacity are dropped.
    m_entries.setVaris(p < 0 ? 0 : p, sStr);
}

QString History::HistItem(int n) const
{
    if (n < 1 || n > Count())
        return QString();
    return m_entries.varis(static_cast<int16_t>(n - 1));
}

}  // namespace zarp::model
