#include "platform/cad/formats/DxfLines.h"

#include "platform/cad/formats/FormatLimits.h"
#include "platform/text/TextFile.h"

namespace zarp::cad::formats {

QString decodeDxfBytes(std::string_view bytes, DxfEncoding encoding)
{
    const QByteArrayView raw(bytes.data(), qsizetype(bytes.size()));
    return encoding == DxfEncoding::Utf8 ? QString::fromUtf8(raw) : platform::TextFile::decodeAnsi(raw);
}

QString decodedDxfLine(std::string_view bytes, DxfEncoding encoding)
{
    if (isAsciiBytes(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return decodeDxfBytes(bytes, encoding).trimmed();
}

namespace {

/// What one stretch of a file's bytes holds: its line feeds, those of
/// them after a carriage return, and the bits of all its bytes or-ed
/// together (0x80 set: a byte beyond ASCII).
struct ByteCounts {
    qsizetype feeds = 0;
    qsizetype pairs = 0;
    unsigned char high = 0;
};

/// Counts bytes from..to of p (a pair needs the byte before it, so the
/// first byte of the file is never the feed of a pair). Sixteen bytes at a
/// time where the processor has the instructions: the drawing's bytes are
/// the one thing the readers look at as a whole.
ByteCounts countBytes(const unsigned char* p, qsizetype from, qsizetype to)
{
    ByteCounts c;
    qsizetype i = from;
    if (i == 0 && i < to) {
        c.feeds = p[0] == '\n';
        c.high = p[0];
        ++i;
    }
#if defined(__SSE2__) && defined(__x86_64__)
    // Each match subtracts -1 from a byte counter; the counters are summed
    // before they can overflow.
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;
    __m128i feedSums = zero, pairSums = zero;
    while (i + 16 <= to) {
        __m128i feeds = zero, pairs = zero;
        for (int k = 0; k < 255 && i + 16 <= to; ++k, i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i isFeed = _mm_cmpeq_epi8(b, feed);
            any = _mm_or_si128(any, b);
            feeds = _mm_sub_epi8(feeds, isFeed);
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(isFeed, _mm_cmpeq_epi8(before, ret)));
        }
        feedSums = _mm_add_epi64(feedSums, _mm_sad_epu8(feeds, zero));
        pairSums = _mm_add_epi64(pairSums, _mm_sad_epu8(pairs, zero));
    }
    c.feeds += _mm_cvtsi128_si64(feedSums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(feedSums, feedSums));
    c.pairs += _mm_cvtsi128_si64(pairSums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(pairSums, pairSums));
    c.high |= _mm_movemask_epi8(any) != 0 ? 0x80 : 0;
#endif
    for (; i < to; ++i) {
        const bool isFeed = p[i] == '\n';
        c.feeds += isFeed;
        c.pairs += isFeed & (p[i - 1] == '\r');
        c.high |= p[i];
    }
    return c;
}

}  // namespace

DxfLineCursor::DxfLineCursor(std::string_view text, bool crlf, DxfEncoding encoding, std::deque<std::string>* owner,
                             DxfLineLengths lengths)
    : m_text(text), m_crlf(crlf), m_encoding(encoding), m_owner(owner)
{
    // One pass over the bytes counts the breaks and notes whether every
    // stretch of half the longest line holds a line feed: then no line
    // can be too long, and only a file with such a stretch is looked at
    // line by line.
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.data());
    const qsizetype n = qsizetype(m_text.size());
    constexpr qsizetype kStretch = kMaxLineLength / 2;
    qsizetype allFeeds = 0, allPairs = 0;
    bool longStretch = false;
    unsigned char high = 0;
    for (qsizetype from = 0; from < n; from += kStretch) {
        const qsizetype to = std::min(n, from + kStretch);
        const ByteCounts c = countBytes(p, from, to);
        allFeeds += c.feeds;
        allPairs += c.pairs;
        high |= c.high;
        longStretch = longStretch || c.feeds == 0;
    }
    // The same pass tells whether the file is ASCII throughout: then no
    // line needs to be looked at for other bytes.
    m_ascii = high < 0x80;
    // With CR LF separators a line feed alone is part of a line: the
    // stretches tell line lengths only when every feed is a break.
    m_count = (m_crlf ? allPairs : allFeeds) + 1;
    if (lengths == DxfLineLengths::Any || (!longStretch && (!m_crlf || allPairs == allFeeds)))
        return;
    m_count = 1;
    qsizetype start = 0;
    for (qsizetype end = 0; (end = nextBreak(start)) >= 0;) {
        if (!checkLength(start, end - (m_crlf ? 1 : 0)))
            return;
        start = end + 1;
        ++m_count;
    }
    checkLength(start, qsizetype(m_text.size()));
}

/// The position of the line feed that ends the line starting at `start`
/// (-1: it runs to the end); with CR LF separators a line feed alone is
/// part of the line.
qsizetype DxfLineCursor::nextBreak(qsizetype start) const
{
    const char* p = m_text.data();
    const qsizetype n = qsizetype(m_text.size());
    // Most lines are a few bytes: the first sixteen are looked at
    // directly before memchr.
#if defined(__SSE2__) && defined(__x86_64__)
    if (start + 16 <= n) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + start));
        for (unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))); feeds != 0; feeds &= feeds - 1) {
            const qsizetype i = start + std::countr_zero(feeds);
            if (!m_crlf || (i != start && p[i - 1] == '\r'))
                return i;
        }
    } else
#endif
    {
        for (qsizetype i = start, near = std::min(n, start + 16); i < near; ++i) {
            if (p[i] == '\n' && (!m_crlf || (i != start && p[i - 1] == '\r')))
                return i;
        }
    }
    for (qsizetype i = std::min(n, start + 16); i < n; ++i) {
        const void* found = std::memchr(p + i, '\n', size_t(n - i));
        if (!found)
            return -1;
        i = static_cast<const char*>(found) - p;
        if (!m_crlf || (i != start && p[i - 1] == '\r'))
            return i;
    }
    return -1;
}

bool DxfLineCursor::checkLength(qsizetype from, qsizetype to)
{
    if (to - from <= kMaxLineLength)
        return true;
    const std::string_view bytes = m_text.substr(size_t(from), size_t(to - from));
    if (!isAsciiBytes(bytes) && decodeDxfBytes(bytes, m_encoding).size() <= kMaxLineLength)
        return true;
    m_tooLong = m_count;
    return false;
}

DxfLine DxfLineCursor::beyondAscii(std::string_view b)
{
    const DxfLine line{b, false};
    if (static_cast<unsigned char>(b.front()) < 0x80 && static_cast<unsigned char>(b.back()) < 0x80)
        return line;
    // Blanks beyond ASCII at an end: what is left may be ASCII.
    const QString text = decodedDxfLine(b, m_encoding);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii)
        return line;
    return DxfLine{m_owner->emplace_back(text.toStdString()), true};
}

}  // namespace zarp::cad::formats
