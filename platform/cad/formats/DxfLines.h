#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

// The lines of an ASCII DXF file: the one splitter behind the viewer's group
// reader and the report library's DXF reader, so that both cut and trim
// lines alike (the viewer also limits their length). The hot part is inline: the readers call it for every
// line of a drawing.

namespace zarp::cad::formats {

/// How a drawing encodes the bytes of its texts.
enum class DxfEncoding { Ansi, Utf8 };

/// Bytes of a drawing as text: UTF-8, or the ANSI code page.
QString decodeDxfBytes(std::string_view bytes, DxfEncoding encoding);

/// Every byte is ASCII.
inline bool isAsciiBytes(std::string_view b)
{
    unsigned char any = 0;
    for (char c : b)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

/// A line's text as the whole file decoded would hold it: blanks beyond
/// ASCII (a no-break space) are trimmed as well.
QString decodedDxfLine(std::string_view bytes, DxfEncoding encoding);

/// A line of a drawing without its leading and trailing blanks, as bytes
/// of the file. Group codes, entity names and numbers are ASCII, and in
/// every encoding a DXF file uses (the ANSI code pages and UTF-8) a line of
/// ASCII bytes is the same text as its bytes: such a line is compared and
/// converted as it stands, and only a line holding other bytes is decoded.
/// Sixteen bytes without padding, so that a line is copied, passed and
/// returned as two words and the entities that keep a dozen of them stay
/// small.
struct DxfLine {
    DxfLine() = default;
    constexpr DxfLine(std::string_view b, bool ascii = true) : m_data(b.data()), m_size(uint64_t(b.size()) | (ascii ? kPlain : 0)) {}

    std::string_view bytes() const { return {m_data, size_t(m_size & ~kPlain)}; }
    /// Every byte is ASCII.
    bool plain() const { return (m_size & kPlain) != 0; }
    bool operator==(std::string_view ascii) const { return bytes() == ascii; }
    bool empty() const { return (m_size & ~kPlain) == 0; }

private:
    /// The top bit of the size word: the line is plain.
    static constexpr uint64_t kPlain = uint64_t(1) << 63;

    const char* m_data = nullptr;
    uint64_t m_size = kPlain;
};
static_assert(sizeof(DxfLine) == 16);

/// Whether a DxfLineCursor checks the lengths of the lines.
enum class DxfLineLengths { Limited, Any };

/// The lines of a file's bytes, between its separators (CR LF, or LF
/// alone), read one after the other so that a large file is never held as
/// a list of lines as well, each trimmed of blanks once as it is read.
class DxfLineCursor {
public:
    /// Counts the lines and, when `lengths` is Limited, checks their
    /// lengths against kMaxLineLength (characters in `encoding`); see
    /// tooLongLine().
    /// crlf: only CR LF ends a line, a line feed alone is part of it.
    /// owner: where a line trimmed of blanks beyond ASCII is held; without
    /// one only the blanks of the ASCII range are trimmed and every line is
    /// a view of `text`.
    DxfLineCursor(std::string_view text, bool crlf, DxfEncoding encoding, std::deque<std::string>* owner,
                  DxfLineLengths lengths = DxfLineLengths::Limited);

    /// The number of lines (at least one: an empty text is one empty line).
    qsizetype count() const { return m_count; }
    DxfEncoding encoding() const { return m_encoding; }
    /// The 1-based number of the first line longer than kMaxLineLength; 0
    /// when there is none or lengths are not checked. The lines are not to
    /// be read then.
    qsizetype tooLongLine() const { return m_tooLong; }
    /// Where the next line starts in the text; its size once the last line is read.
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= qsizetype(m_text.size()); }

    /// The next line, from the first on.
    Q_ALWAYS_INLINE DxfLine next()
    {
        const qsizetype end = followingBreak();
        const qsizetype stop = end < 0 ? qsizetype(m_text.size()) : end - (m_crlf ? 1 : 0);
        std::string_view b = m_text.substr(size_t(m_pos), size_t(stop - m_pos));
        m_pos = end < 0 ? qsizetype(m_text.size()) : end + 1;
        b = trimmed(b);
        if (m_ascii)
            return DxfLine{b, true};
        const bool ascii = isAsciiBytes(b);
        if (ascii || !m_owner)
            return DxfLine{b, ascii};
        return beyondAscii(b);
    }

private:
    /// Bytes 0x09 to 0x0D and the blank: the blanks of the ASCII range.
    static constexpr bool isAsciiBlank(char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

    /// The line without blanks of the ASCII range at its ends. Most lines
    /// are short: their blanks are found all at once.
    std::string_view trimmed(std::string_view b) const
    {
        // Values mostly have no blanks at their ends: every blank is at most ' '.
        if (!b.empty() && static_cast<unsigned char>(b.front()) > ' ' && static_cast<unsigned char>(b.back()) > ' ')
            return b;
#if defined(__SSE2__) && defined(__x86_64__)
        if (b.size() <= 16 && b.data() + 16 <= m_text.data() + m_text.size()) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data()));
            // Bytes 0x09 to 0x0D: x - 9 is at most 4.
            const __m128i control = _mm_sub_epi8(x, _mm_set1_epi8(9));
            const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')),
                                               _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control));
            const unsigned inLine = (1u << b.size()) - 1;
            const unsigned kept = ~unsigned(_mm_movemask_epi8(blank)) & inLine;
            if (kept == 0)
                return b.substr(b.size());
            const int first = std::countr_zero(kept);
            const int last = 31 - std::countl_zero(kept);
            return b.substr(size_t(first), size_t(last - first + 1));
        }
#endif
        while (!b.empty() && isAsciiBlank(b.front()))
            b.remove_prefix(1);
        while (!b.empty() && isAsciiBlank(b.back()))
            b.remove_suffix(1);
        return b;
    }

    /// The line breaks among the 64 bytes from `from` on (fewer at the end
    /// of the file) as bits: a line feed, after a carriage return where
    /// that is the separator. A carriage return before the file's text is
    /// no part of it.
    quint64 breaksIn(qsizetype from) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(m_text.data()) + from;
        const qsizetype n = std::min<qsizetype>(64, qsizetype(m_text.size()) - from);
        quint64 feeds = 0, returns = 0;
        qsizetype i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
        for (; i + 16 <= n; i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            feeds |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))))) << i;
            returns |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))))) << i;
        }
#endif
        for (; i < n; ++i) {
            feeds |= quint64(p[i] == '\n') << i;
            returns |= quint64(p[i] == '\r') << i;
        }
        if (!m_crlf)
            return feeds;
        return feeds & ((returns << 1) | quint64(from > 0 && p[-1] == '\r'));
    }

    /// The position of the line feed that ends the line starting at m_pos
    /// (-1: it runs to the end), as nextBreak(m_pos) finds it: the breaks
    /// are found 64 bytes at a time and handed out one after the other.
    qsizetype followingBreak()
    {
        const qsizetype n = qsizetype(m_text.size());
        if (m_blockStart < 0) {
            m_blockStart = 0;
            m_breaks = n > 0 ? breaksIn(0) : 0;
        }
        while (m_breaks == 0) {
            m_blockStart += 64;
            if (m_blockStart >= n)
                return -1;
            m_breaks = breaksIn(m_blockStart);
        }
        const qsizetype at = m_blockStart + std::countr_zero(m_breaks);
        m_breaks &= m_breaks - 1;
        return at;
    }

    qsizetype nextBreak(qsizetype start) const;
    /// Notes the line from..to as too long when it holds more characters
    /// than the limit: a line of other bytes than ASCII may hold fewer
    /// characters than bytes.
    bool checkLength(qsizetype from, qsizetype to);
    /// A line holding bytes beyond ASCII.
    DxfLine beyondAscii(std::string_view b);

    std::string_view m_text;
    bool m_crlf;
    /// No byte of the file is beyond ASCII.
    bool m_ascii = false;
    DxfEncoding m_encoding;
    qsizetype m_count = 0;
    qsizetype m_tooLong = 0;
    qsizetype m_pos = 0;
    /// The block of 64 bytes followingBreak() is in (-1: none yet), and
    /// its breaks not handed out.
    qsizetype m_blockStart = -1;
    quint64 m_breaks = 0;
    std::deque<std::string>* m_owner;
};

}  // namespace zarp::cad::formats
