#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QList>
#include <QPixmap>
#include <QString>

namespace zarp::foundation {

/// Pictures for tree nodes, by 1-based index or by key.
class ImageList {
public:
    /// Adds a picture at the end; returns its index.
    int Add(const QString& key, const QPixmap& picture);
    int Count() const { return int(m_items.size()); }
    /// The picture, or a null pixmap when the list has none by that reference.
    QPixmap picture(const ImageRef& ref) const;

private:
    QList<QPair<QString, QPixmap>> m_items;
};

}  // namespace zarp::foundation
