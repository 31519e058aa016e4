#pragma once

#include <QString>

#include <atomic>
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
    ~CompactText()
    {
        if (m_d)
            drop();
    }

    /// Lets go of many texts in turn, as a report or a grid lets go of all
    /// its lines: texts made one after the other give up their hold on the
    /// memory they share in one step, rather than one step each. A text
    /// handed to it is null after; the last hold goes when the Release does.
    /// For one thread's use.
    class Release {
    public:
        Release() = default;
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;
        ~Release();
        void operator()(CompactText& text) noexcept;

    private:
        void* m_chunk = nullptr;
        int64_t m_count = 0;
    };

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
    /// Lets go of this text's hold on its block.
    void drop() noexcept;
    /// Lets go of the block allocate just made, for a text made anew.
    void discardFresh();
    /// This (null) text made to hold text, in the smallest of its forms.
    void compact(const QString& text);
    /// The block, without the mark of a block in a chunk.
    Block* d() const { return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(m_d) & ~uintptr_t(1)); }
    bool inChunk() const { return reinterpret_cast<uintptr_t>(m_d) & 1; }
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

// The header of a text's buffer; its bytes follow it. A reference count
// below 0 marks the one shared empty text, which is never freed. The top
// two bits of info say how the bytes hold the text, the rest count them.
struct CompactText::Block {
    enum Form : uint32_t {
        Latin1 = 0,  ///< one byte per character: every character is below 256
        Utf8 = 1,    ///< characters beyond Latin-1
        Utf16 = 2,   ///< the code units as they are: a lone surrogate has no UTF-8 form
    };
    static constexpr uint32_t kSizeBits = 30;
    static constexpr uint32_t kMaxSize = (1u << kSizeBits) - 1;

    std::atomic<int32_t> ref;
    uint32_t info;

    uint32_t size() const { return info & kMaxSize; }
    Form form() const { return Form(info >> kSizeBits); }
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    /// The code units of a UTF-16 text.
    QStringView units() const { return QStringView(reinterpret_cast<const char16_t*>(bytes()), qsizetype(size()) / 2); }
};

inline bool CompactText::isEmpty() const { return !m_d || d()->size() == 0; }

}  // namespace zarp::platform
