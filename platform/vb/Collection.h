#pragma once

#include "platform/vb/Variant.h"

#include <QHash>
#include <QString>

#include <vector>

namespace zarp::vb {

/// The runtime's Collection: 1-based positions, optional unique keys that
/// compare case-insensitively, insertion before or after a position or key.
class Collection {
public:
    int count() const { return int(m_items.size()); }

    /// Adds at the end, or before/after a 1-based position; error 457 when the
    /// key is already used, error 5 for an empty key, error 9 for a bad position.
    void add(const Variant& item, const QString& key = {}, int before = 0, int after = 0);
    void addAfterKey(const Variant& item, const QString& key, const QString& afterKey);

    const Variant& item(int index) const;
    const Variant& item(const QString& key) const;
    bool contains(const QString& key) const;
    /// Position (1-based) of a key, 0 when missing.
    int indexOf(const QString& key) const;

    void remove(int index);
    void remove(const QString& key);
    void clear();

private:
    struct Entry {
        Variant item;
        QString key;
    };
    void insertAt(qsizetype pos, const Variant& item, const QString& key);
    qsizetype position(int index) const;
    void reindexFrom(qsizetype pos);

    std::vector<Entry> m_items;
    QHash<QString, int> m_keys;  // folded key -> 0-based position
};

}  // namespace zarp::vb
