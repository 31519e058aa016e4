/*
 * Bounds-checked table access, with the template compiled here for the two element types the
 * header declares extern.
 */
#include "reportlib/model/IndexedTable.h"

#include "platform/vb/VbError.h"

namespace zarp::model {

template <typename T>
T IndexedTable<T>::get(int16_t index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        throw vb::VbError::subscript();
    return m_items[size_t(index)];
}

template <typename T>
void IndexedTable<T>::set(int16_t index, const T& value)
{
    if (index < 0 || size_t(index) >= m_items.size())
        throw vb::VbError::subscript();
    m_items[size_t(index)] = value;
}

template <typename T>
void IndexedTable<T>::redim(int16_t index)
{
    if (index < 0)
        throw vb::VbError::subscript();
    // Position 0 always remains; growing from redim(2) to redim(4) fills positions 3 and 4 with
    // T().
    m_items.resize(size_t(index) + 1, T());
}

template class IndexedTable<QString>;
template class IndexedTable<int16_t>;

}  // namespace zarp::model
