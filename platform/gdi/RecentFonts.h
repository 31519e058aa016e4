#pragma once
// What was found for the few fonts used last: texts take turns between a
// few fonts, and comparing a font with those costs less than hashing it or
// writing out its key. A value that tests false is no entry.
#include <QFont>

#include <array>
#include <cstddef>
#include <utility>

namespace zarp::platform {

template <typename Value, std::size_t N = 4>
class RecentFonts {
public:
    /// The value noted for font, null when none is.
    const Value* find(const QFont& font) const
    {
        // Callers mostly hand over the very font they noted: a copy is told
        // without comparing what it asks for. No two entries are equal, so
        // the one found is the one equality finds.
        for (const auto& [known, value] : m_entries)
            if (value && known.isCopyOf(font))
                return &value;
        for (const auto& [known, value] : m_entries)
            if (value && known == font)
                return &value;
        return nullptr;
    }
    /// Notes value for font in place of the oldest entry: a font that find
    /// did not find, so that no two entries are equal.
    void note(const QFont& font, Value value)
    {
        m_entries[m_next] = {font, std::move(value)};
        m_next = (m_next + 1) % N;
    }
    void clear() { *this = RecentFonts(); }

private:
    std::array<std::pair<QFont, Value>, N> m_entries{};
    std::size_t m_next = 0;
};

}  // namespace zarp::platform
