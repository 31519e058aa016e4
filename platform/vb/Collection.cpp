/*
 * Keeps the items in order in a vector, with a hash from folded key to 0-based index beside it.
 * Positions from callers are 1-based and pass through position(), while indexOf() turns keys into
 * such positions. Inserting or removing shifts the later entries, so reindexFrom() must follow to
 * keep the hash true.
 */
#include "platform/vb/Collection.h"

namespace zarp::vb {

namespace {
QString fold(const QString& k) { return k.toCaseFolded(); }
}

qsizetype Collection::position(int index) const
{
    if (index < 1 || index > count())
        throw VbError::subscript();
    return index - 1;
}

void Collection::insertAt(qsizetype pos, const Variant& item, const QString& key)
{
    // A null key means no key, but an empty one is an error. Both checks come before the
    // insertion, so a rejected key changes nothing.
    if (!key.isNull()) {
        if (key.isEmpty())
            throw VbError::invalidCall();
        if (m_keys.contains(fold(key)))
            throw VbError::keyInUse();
    }
    m_items.insert(m_items.begin() + pos, Entry{item, key});
    // Starting at pos also enters the new item's own key.
    reindexFrom(pos);
}

void Collection::reindexFrom(qsizetype pos)
{
    // Only the entries from pos on moved; appending costs nothing extra.
    for (qsizetype i = pos; i < qsizetype(m_items.size()); ++i)
        if (!m_items[size_t(i)].key.isNull())
            m_keys.insert(fold(m_items[size_t(i)].key), int(i));
}

void Collection::add(const Variant& item, const QString& key, int before, int after)
{
    if (before && after)
        throw VbError::invalidCall();
    qsizetype pos = qsizetype(m_items.size());
    // With 2, before gives index 1 and after gives index 2.
    if (before)
        pos = position(before);
    else if (after)
        pos = position(after) + 1;
    insertAt(pos, item, key);
}

void Collection::addAfterKey(const Variant& item, const QString& key, const QString& afterKey)
{
    const int i = indexOf(afterKey);
    if (!i)
        throw VbError::invalidCall();
    // The anchor's 1-based position is already the 0-based index just behind it.
    insertAt(i, item, key);
}

const Variant& Collection::item(int index) const { return m_items[size_t(position(index))].item; }

const Variant& Collection::item(const QString& key) const
{
    const int i = indexOf(key);
    if (!i)
        throw VbError::invalidCall();
    return m_items[size_t(i - 1)].item;
}

bool Collection::contains(const QString& key) const { return m_keys.contains(fold(key)); }

int Collection::indexOf(const QString& key) const
{
    const auto it = m_keys.constFind(fold(key));
    return it == m_keys.constEnd() ? 0 : it.value() + 1;
}

void Collection::remove(int index)
{
    const qsizetype pos = position(index);
    // reindexFrom() only writes entries, so the removed key must be dropped here, while its item
    // still exists.
    if (!m_items[size_t(pos)].key.isNull())
        m_keys.remove(fold(m_items[size_t(pos)].key));
    m_items.erase(m_items.begin() + pos);
    reindexFrom(pos);
}

void Collection::remove(const QString& key)
{
    const int i = indexOf(key);
    if (!i)
        throw VbError::invalidCall();
    remove(i);
}

void Collection::clear()
{
    m_items.clear();
    m_keys.clear();
}

}  // namespace zarp::vb
