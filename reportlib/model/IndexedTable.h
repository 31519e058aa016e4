#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::model {

/// A table with positions 0..upper bound addressed by an index the caller
/// sets; reading or writing outside throws vb::VbError 9.
template <typename T>
class IndexedTable {
public:
    T get(int16_t index) const;
    void set(int16_t index, const T& value);
    int16_t ubound() const { return static_cast<int16_t>(m_items.size() - 1); }
    /// Positions 0..index, keeping the values that remain.
    void redim(int16_t index);

private:
    std::vector<T> m_items{T()};
};

extern template class IndexedTable<QString>;
extern template class IndexedTable<int16_t>;

}  // namespace zarp::model
