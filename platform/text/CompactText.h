#pragma once

#include <QString>

#include <cstdint>

namespace zarp::platform {

/// A text held in about half the memory of a QString, for the texts a
/// report is made of: UTF-8 behind an 8-byte header, one pointer wide,
/// read back as the same QString. A report of 20,000 lines holds its lines
/// both in the report and in the mask's grid; the two keep one buffer when
/// the same text is stored twice in a row (see the constructor).
/// Implicitly shared and immutable, like a QString.
///
/// A text that UTF-8 cannot carry exactly (a lone surrogate) is kept as its
/// UTF-16 code units behind a 0xFF byte, which never starts UTF-8.
class CompactText {
public:
    CompactText() = default;
    /// The text compacted. When the text equals the one this thread last
    /// compacted or read back, the result shares that buffer: the report
    /// stores a line and then hands the same line to the grid.
    explicit CompactText(const QString& text);
    CompactText(const CompactText& other) noexcept;
    CompactText(CompactText&& other) noexcept : m_d(other.m_d) { other.m_d = nullptr; }
    CompactText& operator=(const CompactText& other) noexcept;
    CompactText& operator=(CompactText&& other) noexcept;
    ~CompactText();

    QString toString() const;
    bool isNull() const { return !m_d; }
    bool isEmpty() const;
    /// Part k (from 0) between the separator characters; the empty text
    /// when there are fewer parts, the whole text for part 0 of a text
    /// without a separator.
    QString section(char16_t separator, qsizetype k) const;
    /// Whether the text contains the character c.
    bool contains(char16_t c) const;
    /// Whether both hold one buffer (for tests and measurements).
    bool isSharedWith(const CompactText& other) const { return m_d == other.m_d; }
    bool operator==(const CompactText& other) const;

private:
    struct Block;

    Block* m_d = nullptr;
};

}  // namespace zarp::platform
