#include "host/RecentFiles.h"

#include "host/HostRegistry.h"

namespace zarp::host {

QString RecentFiles::keyOf(int n)
{
    return QStringLiteral("SOFTWARE\\Tarvenwerk\\ZARP Varir-Edition\\zuletzt%1").arg(n);
}

void RecentFiles::restore()
{
    m_captions.clear();
    for (int n = 1; n <= kMaxEntries; ++n) {
        const QString value = Registry::QueryValue(Registry::HKEY_LOCAL_MACHINE, keyOf(n), QStringLiteral("Path")).toString();
        if (value.isEmpty())
            break;
        m_captions << value;
    }
}

void RecentFiles::UpdateRecentFiles(const QString& path)
{
    int found = -1;
    for (int i = 0; i < m_captions.size(); ++i)
        if (pathOf(m_captions[i]) == path)
            found = i;
    if (found == 0)
        return;
    // The entries from 1 to `last` change; the ones behind keep their place.
    int last = 0;
    if (found > 0) {
        m_captions.removeAt(found);
        last = found;
    } else {
        last = std::min<int>(int(m_captions.size()), kMaxEntries - 1);
        while (m_captions.size() >= kMaxEntries)
            m_captions.removeLast();
    }
    m_captions.prepend(QStringLiteral("1 ") + path);
    for (int i = 0; i <= last; ++i) {
        m_captions[i] = QString::number(i + 1) + m_captions[i].mid(1);
        // A store that cannot be written is not reported: the menu keeps the
        // new list for this run.
        Registry::SetValue(Registry::HKEY_LOCAL_MACHINE, keyOf(i + 1), QStringLiteral("Path"), vb::Variant(m_captions[i]), Registry::REG_SZ);
    }
}

}  // namespace zarp::host
