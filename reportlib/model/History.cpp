#include "reportlib/model/History.h"

#include <QStringList>

namespace zarp::model {

void History::Cancel() { m_entries.setQuellstring(QString()); }

void History::AddHist(const QString& sStr)
{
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
    m_entries = foundation::csvSep();
    for (const QString& entry : kept)
        AddHist(entry);
}

bool History::Signed(const QString& login, const QString& date) const
{
    if (login.isEmpty() || date.isEmpty())
        return false;
    constexpr int kLock = 5, kUnlock = 7;
    auto fields = [this](int n) { return HistItem(n).split(u'^'); };
    auto areaOf = [](const QStringList& f) { return f.value(4).section(u'_', 0, 0); };
    for (int n = Count(); n >= 1; --n) {
        const QStringList f = fields(n);
        const int code = f.value(0).toInt();
        if ((code != kLock && code != kUnlock) || !f.value(4).contains(u'_') || f.value(1) != date || f.value(3) != login)
            continue;
        if (code != kLock)
            return false;
        for (int later = n + 1; later <= Count(); ++later) {
            const QStringList g = fields(later);
            if (g.value(0).toInt() == kUnlock && areaOf(g) == areaOf(f))
                return false;
        }
        return true;
    }
    return false;
}

QString History::HistItem(int n) const
{
    if (n < 1 || n > Count())
        return QString();
    return m_entries.varis(static_cast<int16_t>(n - 1));
}

}  // namespace zarp::model
