/*
 * Keeps pictures in the order added and finds them by index first, then by key; among equal keys
 * the one added first wins.
 */
#include "reportlib/foundation/ui/ImageList.h"

namespace zarp::foundation {

int ImageList::Add(const QString& key, const QPixmap& picture)
{
    m_items.append({key, picture});
    return int(m_items.size());
}

QPixmap ImageList::picture(const ImageRef& ref) const
{
    if (ref.index >= 1 && ref.index <= m_items.size())
        return m_items.at(ref.index - 1).second;
    if (!ref.key.isEmpty())
        for (const auto& [key, pixmap] : m_items)
            if (key == ref.key)
                return pixmap;
    return {};
}

}  // namespace zarp::foundation
