#pragma once

#include <QString>

#include <cstdint>

namespace zarp::platform {

/// A text held in about half the memory of a QString, for the texts a
/// report is made of: one byte per character behind an 8-byte header, one
/// pointer wide, read back as the same QString. A report of 20,000 lines holds its lines
/// both in the report and in the mask's grid; the two keep one buffer when
/// the same text is stored twice in a row (see the constructor).
/// Implicitly shared and immutable, like a QString.
///
/// A text whose characters are all below 256 (nearly every report line) is
/// kept in Latin-1, which is read back with a plain widening copy; a text
/// with other characters in UTF-8; and one that UTF-8 cannot carry exactly
/// (a lone surrogate) as its UTF-16 code units.
class CompactText {
public:
    CompactText() = default;
    /// The text compacted. When the text equals the one this thread last
    /// compacted or read back, the result shares that buffer: the report
    /// stores a line and then hands the same line to the grid.
    explicit CompactText(const QString& text);
    /// The text compacted on its own: it neither looks for the thread's
    /// last text nor becomes it. For a stream of distinct texts that their
    /// readers share by copies (the lines of a report file being read).
    static CompactText unshared(const QString& text);
    /// unshared for a text given as its Latin-1 bytes: the same text, made
    /// without widening the bytes to a QString first.
    static CompactText unshared(QLatin1StringView text);
    CompactText(const CompactText& other) noexcept;
    CompactText(CompactText&& other) noexcept : m_d(other.m_d) { other.m_d = nullptr; }
    CompactText& operator=(const CompactText& other) noexcept;
    CompactText& operator=(CompactText&& other) noexcept;
    ~CompactText();

    QString toString() const;
    /// The text for reading it once more, decoded into scratch when it is
    /// not held as UTF-16: a caller that reads many texts in turn passes
    /// one scratch string, whose buffer then serves them all. Valid until
    /// scratch or this text changes; null for a null text.
    QStringView view(QString& scratch) const;
    /// The bytes of a text held in Latin-1 (every character below 256),
    /// for a reader that copies them on without decoding first; a null view
    /// for a null text or one held otherwise. Valid while this text lives.
    QLatin1StringView latin1() const;
    bool isNull() const { return !m_d; }
    bool isEmpty() const;
    /// Part k (from 0) between the separator characters; the empty text
    /// when there are fewer parts, the whole text for part 0 of a text
    /// without a separator.
    QString section(char16_t separator, qsizetype k) const;
    /// Appends part k as section gives it to out; false, with nothing
    /// appended, when there is no such part. A part of a Latin-1 text is
    /// widened straight into out, for a reader that builds one text of it,
    /// with room for the room characters the reader appends next.
    bool appendSection(char16_t separator, qsizetype k, QString& out, qsizetype room = 0) const;
    /// Whether the text contains the character c.
    bool contains(char16_t c) const;
    /// Whether both hold one buffer (for tests and measurements).
    bool isSharedWith(const CompactText& other) const { return m_d == other.m_d; }
    bool operator==(const CompactText& other) const;

private:
    struct Block;

    /// This text's block, made with room for that many bytes and the given
    /// size and form: a short one in the thread's chunk, a long one on its
    /// own. A text of more than 2^30 bytes throws std::length_error.
    void allocate(qsizetype bytes, uint32_t info);
    /// Lets go of the block allocate just made, for a text made anew.
    void discardFresh();
    /// This (null) text made to hold text, in the smallest of its forms.
    void compact(const QString& text);
    /// The block, without the mark of a block in a chunk.
    Block* d() const;
    bool inChunk() const;
    /// Whether this holds exactly text (false for an empty text).
    bool holds(QStringView text) const;
    /// Whether a search for separator may go byte by byte (see section).
    bool bytewise(char16_t separator) const;
    /// Where part k (from 0) between the byte separator lies in the bytes,
    /// for a text searched bytewise; false when there are fewer parts.
    bool locate(char separator, qsizetype k, qsizetype& from, qsizetype& size) const;
    /// Bytes of this text's form as text.
    QString decode(const char* bytes, qsizetype size) const;

    /// The block; its lowest bit is set when it lies in a chunk.
    Block* m_d = nullptr;
};

}  // namespace zarp::platform
