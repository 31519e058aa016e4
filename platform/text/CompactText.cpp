#include "platform/text/CompactText.h"
#include "platform/text/AsciiRun.h"
#include "platform/text/QuickThreadLocal.h"

#include <QAnyStringView>
#include <QStringEncoder>
#include <QStringView>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarp::platform {

namespace {

// The length of the text in UTF-8, or -1 when it holds a lone surrogate,
// which has no UTF-8 form: such a text keeps its code units.
qsizetype utf8Length(const QString& text)
{
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype bytes = n;
    for (qsizetype i = 0; i < n; ++i) {
        i = skipAsciiBlocks(p, i, n);
        if (i == n)
            break;
        const char16_t c = p[i];
        if (c < 0x80)
            continue;
        if (c < 0x800) {
            bytes += 1;
        } else if (!QChar::isSurrogate(c)) {
            bytes += 2;
        } else {
            if (!QChar::isHighSurrogate(c) || i + 1 == n || !QChar::isLowSurrogate(p[i + 1]))
                return -1;
            bytes += 2;  // four bytes for the two units
            ++i;
        }
    }
    return bytes;
}

// Copies the text one byte per character while every character is below
// 256; false, with out partly written, as soon as one is not.
bool narrowToLatin1(const char16_t* p, qsizetype n, char* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: report lines are mostly Latin-1.
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) != 0xFFFF)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] > 0xFF)
            return false;
        out[i] = char(p[i]);
    }
    return true;
}

// Whether the Latin-1 bytes and the code units are the same text, eight
// characters at a time (the library's own comparison of the two forms goes
// one character at a time, and every stored line is compared once).
bool sameAsLatin1(const char* bytes, const char16_t* units, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i wide = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + i)), zero);
        const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, given)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i)
        if (char16_t(uchar(bytes[i])) != units[i])
            return false;
    return true;
}

// The text last compacted or read back on this thread. Only its buffer is
// kept, not the caller's string: holding that would share it, and the
// caller's next change to it would copy it.
thread_local CompactText t_last;

// Short texts come from chunks: a report's lines are made one after the
// other and mostly go together, so a chunk takes the place of a heap block
// per line, and letting go of a line touches its chunk's count instead of
// the line. A chunk lives while any of its texts does, and while a thread
// still fills it. It is aligned to its size, so a text finds its chunk
// from its own address; the lowest bit of a text's pointer says that it
// lies in a chunk.
constexpr size_t kChunkSize = 32 * 1024;
constexpr size_t kChunkedMax = 1024;  // the largest block (header and bytes) taken from a chunk
constexpr uintptr_t kInChunk = 1;
// The references a thread counts into the chunk it fills ahead of need.
constexpr int64_t kSpareStep = 4096;

struct Chunk {
    std::atomic<int64_t> count;
};
constexpr size_t kChunkStart = (sizeof(Chunk) + 7) & ~size_t(7);

// The chunk a thread fills and how much of it is taken. The thread holds
// spare references to its chunk, counted in the chunk ahead of need (one
// of them its own hold on the chunk): a text made there, or copied or let
// go of on this thread while the chunk is being filled, takes or returns
// one of them without touching the shared count. A plain record, never
// destroyed, so that texts let go of while the thread ends still find it;
// CursorRelease gives back what it holds.
struct ChunkCursor {
    Chunk* chunk;
    size_t used;
    int64_t spare;
    bool ended;  ///< the thread is ending: it fills no more chunks
};
ZARP_QUICK_THREAD_LOCAL thread_local ChunkCursor t_cursor{};

void freeChunk(Chunk* chunk)
{
    chunk->~Chunk();
    std::free(chunk);
}

// Lets go of n references to the chunk.
void dropChunk(Chunk* chunk, int64_t n = 1)
{
    if (chunk->count.fetch_sub(n, std::memory_order_acq_rel) == n)
        freeChunk(chunk);
}

// The thread stops filling its chunk: its spare references go.
void leaveChunk(ChunkCursor& cursor)
{
    if (!cursor.chunk)
        return;
    Chunk* chunk = std::exchange(cursor.chunk, nullptr);
    dropChunk(chunk, std::exchange(cursor.spare, 0));
}

// Gives back the thread's chunk when the thread ends.
struct CursorRelease {
    ~CursorRelease()
    {
        ChunkCursor& cursor = t_cursor;
        cursor.ended = true;
        leaveChunk(cursor);
    }
};

// A fresh chunk for the thread to fill; null once the thread is ending.
Chunk* takeChunk(ChunkCursor& cursor)
{
    if (cursor.ended)
        return nullptr;
    // Made with the first chunk: what the thread holds is given back when it ends.
    static thread_local CursorRelease release;
    (void)release;
    void* p = std::aligned_alloc(kChunkSize, kChunkSize);
    if (!p)
        throw std::bad_alloc();
    leaveChunk(cursor);
    cursor.chunk = new (p) Chunk{{kSpareStep}};
    cursor.spare = kSpareStep;
    cursor.used = kChunkStart;
    return cursor.chunk;
}

// One more reference to the thread's chunk, from its spare ones.
void takeSpare(ChunkCursor& cursor)
{
    // One spare stays: it is the thread's own hold on the chunk.
    if (cursor.spare == 1) {
        cursor.chunk->count.fetch_add(kSpareStep, std::memory_order_relaxed);
        cursor.spare += kSpareStep;
    }
    --cursor.spare;
}

Chunk* chunkOf(const void* tagged) { return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(tagged) & ~uintptr_t(kChunkSize - 1)); }

// Lets go of n references to the chunk, on this thread.
void release(Chunk* chunk, int64_t n)
{
    ChunkCursor& cursor = t_cursor;
    if (chunk == cursor.chunk)
        cursor.spare += n;
    else
        dropChunk(chunk, n);
}

}  // namespace

void CompactText::allocate(qsizetype bytes, uint32_t info)
{
    if (bytes > qsizetype(Block::kMaxSize))
        throw std::length_error("text too long to keep");
    const size_t room = (sizeof(Block) + size_t(bytes) + 7) & ~size_t(7);
    if (room <= kChunkedMax) {
        ChunkCursor& cursor = t_cursor;
        if ((cursor.chunk && cursor.used + room <= kChunkSize) || takeChunk(cursor)) {
            char* at = reinterpret_cast<char*>(cursor.chunk) + cursor.used;
            cursor.used += room;
            takeSpare(cursor);
            new (at) Block{{0}, info};
            m_d = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(at) | kInChunk);
            return;
        }
    }
    void* p = std::malloc(sizeof(Block) + size_t(bytes));
    if (!p)
        throw std::bad_alloc();
    m_d = new (p) Block{{1}, info};
}

void CompactText::discardFresh()
{
    if (inChunk()) {
        // The thread's last block: its room is taken again by the next one.
        Block* block = d();
        ChunkCursor& cursor = t_cursor;
        cursor.used = size_t(reinterpret_cast<char*>(block) - reinterpret_cast<char*>(cursor.chunk));
        ++cursor.spare;
    } else {
        std::free(m_d);
    }
    m_d = nullptr;
}

CompactText::CompactText(const QString& text)
{
    if (text.isNull())
        return;
    if (text.isEmpty()) {
        static Block empty{{-1}, 0};
        m_d = &empty;
        return;
    }
    if (t_last.holds(text)) {
        *this = t_last;
        return;
    }
    compact(text);
    t_last = *this;
}

CompactText CompactText::unshared(const QString& text)
{
    // Null and empty texts share nothing either way.
    if (text.isEmpty())
        return CompactText(text);
    CompactText out;
    out.compact(text);
    return out;
}

CompactText CompactText::unshared(QLatin1StringView text)
{
    if (text.isEmpty())
        return unshared(QString(text));
    CompactText out;
    out.allocate(text.size(), uint32_t(text.size()) | (Block::Latin1 << Block::kSizeBits));
    std::memcpy(out.d()->bytes(), text.data(), size_t(text.size()));
    return out;
}

void CompactText::compact(const QString& text)
{
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    allocate(n, uint32_t(n) | (Block::Latin1 << Block::kSizeBits));
    if (!narrowToLatin1(units, n, d()->bytes())) {
        discardFresh();
        const qsizetype utf8 = utf8Length(text);
        const qsizetype bytes = utf8 >= 0 ? utf8 : n * 2;
        const auto form = utf8 >= 0 ? Block::Utf8 : Block::Utf16;
        allocate(bytes, uint32_t(bytes) | (uint32_t(form) << Block::kSizeBits));
        if (form == Block::Utf8) {
            // Written straight into the buffer, whose length is exact.
            QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
            encoder.appendToBuffer(d()->bytes(), text);
        } else {
            std::memcpy(d()->bytes(), units, size_t(bytes));
        }
    }
}

bool CompactText::holds(QStringView text) const
{
    if (!m_d || d()->size() == 0 || text.isEmpty())
        return false;
    const char* bytes = d()->bytes();
    const qsizetype size = qsizetype(d()->size());
    switch (d()->form()) {
    case Block::Latin1:
        // Lines of a report differ early, mostly: the first character
        // settles most of them without a call.
        if (size != text.size() || uchar(bytes[0]) != text.front().unicode())
            return false;
        return sameAsLatin1(bytes, text.utf16(), size);
    case Block::Utf8:
        // One to three bytes for each code unit.
        if (size < text.size() || size > 3 * text.size())
            return false;
        return QAnyStringView::equal(QUtf8StringView(bytes, size), text);
    default:
        return d()->units() == text;
    }
}

CompactText::CompactText(const CompactText& other) noexcept : m_d(other.m_d)
{
    if (!m_d)
        return;
    if (inChunk()) {
        Chunk* chunk = chunkOf(m_d);
        ChunkCursor& cursor = t_cursor;
        if (chunk == cursor.chunk)
            takeSpare(cursor);
        else
            chunk->count.fetch_add(1, std::memory_order_relaxed);
    } else if (m_d->ref.load(std::memory_order_relaxed) >= 0)
        m_d->ref.fetch_add(1, std::memory_order_relaxed);
}

CompactText& CompactText::operator=(const CompactText& other) noexcept
{
    CompactText copy(other);
    std::swap(m_d, copy.m_d);
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept
{
    std::swap(m_d, other.m_d);
    return *this;
}

void CompactText::drop() noexcept
{
    if (inChunk())
        release(chunkOf(m_d), 1);
    else if (m_d->ref.load(std::memory_order_relaxed) >= 0 && m_d->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_d->~Block();
        std::free(m_d);
    }
}

void CompactText::Release::operator()(CompactText& text) noexcept
{
    if (!text.inChunk()) {
        text = CompactText();
        return;
    }
    Chunk* chunk = chunkOf(text.m_d);
    text.m_d = nullptr;
    if (chunk != m_chunk) {
        if (m_count > 0)
            release(static_cast<Chunk*>(m_chunk), m_count);
        m_chunk = chunk;
        m_count = 0;
    }
    ++m_count;
}

CompactText::Release::~Release()
{
    if (m_count > 0)
        release(static_cast<Chunk*>(m_chunk), m_count);
}


bool CompactText::operator==(const CompactText& other) const
{
    if (m_d == other.m_d)
        return true;
    // A text has one form only, so equal texts have equal bytes.
    if (!m_d || !other.m_d || d()->info != other.d()->info)
        return false;
    return std::memcmp(d()->bytes(), other.d()->bytes(), d()->size()) == 0;
}

QString CompactText::decode(const char* bytes, qsizetype size) const
{
    switch (d()->form()) {
    case Block::Latin1:
        return QString::fromLatin1(bytes, size);
    case Block::Utf8:
        return QString::fromUtf8(bytes, size);
    default:
        return QStringView(reinterpret_cast<const char16_t*>(bytes), size / 2).toString();
    }
}

QString CompactText::toString() const
{
    if (!m_d)
        return QString();
    if (d()->size() == 0)
        return QStringLiteral("");
    QString text = decode(d()->bytes(), qsizetype(d()->size()));
    // Read back to be stored again (a line copied within the report, sent
    // to the grid once more): it shares this buffer.
    t_last = *this;
    return text;
}

QStringView CompactText::view(QString& scratch) const
{
    if (!m_d)
        return QStringView();
    switch (d()->form()) {
    case Block::Latin1:
        // Shrinking keeps the buffer; the widening copy goes into it.
        scratch.resize(0);
        scratch.append(QLatin1StringView(d()->bytes(), qsizetype(d()->size())));
        return scratch.isNull() ? QStringView(u"") : QStringView(scratch);
    case Block::Utf8:
        scratch = QString::fromUtf8(d()->bytes(), qsizetype(d()->size()));
        return scratch;
    default:
        return d()->units();
    }
}

QLatin1StringView CompactText::latin1() const
{
    if (!m_d || d()->form() != Block::Latin1)
        return QLatin1StringView();
    // The shared empty text has no bytes, but is not null.
    return d()->size() ? QLatin1StringView(d()->bytes(), qsizetype(d()->size())) : QLatin1StringView("");
}

bool CompactText::contains(char16_t c) const
{
    if (isEmpty())
        return false;
    switch (d()->form()) {
    case Block::Latin1:
        return c <= 0xFF && std::memchr(d()->bytes(), char(c), d()->size()) != nullptr;
    case Block::Utf8:
        if (c < 0x80)
            return std::memchr(d()->bytes(), char(c), d()->size()) != nullptr;
        return toString().contains(QChar(c));
    default:
        return d()->units().contains(QChar(c));
    }
}

namespace {

// The separators of the text whose parts were asked for twice in a row:
// a reader takes a line's parts one after the other, and each part would
// search the line from its start again. The text is held, so the same
// block is the same text while it is kept.
struct SplitLine {
    CompactText text;
    char separator = 0;
    std::vector<uint32_t> ends;  // where each part ends: a separator's offset, the last at the size
};
thread_local SplitLine t_split;
// The block whose part was asked for last (not held: only a hint to split
// the line when the next part asked for is from it too).
thread_local const void* t_splitHint = nullptr;
thread_local char t_splitHintSeparator = 0;

}  // namespace

QString CompactText::section(char16_t separator, qsizetype k) const
{
    if (k < 0 || !m_d)
        return QString();
    if (d()->size() == 0)
        return k == 0 ? QStringLiteral("") : QString();
    if (!bytewise(separator)) {
        const Block::Form form = d()->form();
        const QString decoded = form == Block::Utf16 ? QString() : toString();
        const QStringView all = form == Block::Utf16 ? d()->units() : QStringView(decoded);
        qsizetype from = 0;
        for (qsizetype i = 0; i < k; ++i) {
            from = all.indexOf(QChar(separator), from);
            if (from < 0)
                return QString();
            ++from;
        }
        const qsizetype to = all.indexOf(QChar(separator), from);
        return all.mid(from, to < 0 ? -1 : to - from).toString();
    }
    qsizetype from = 0;
    qsizetype size = 0;
    if (!locate(char(separator), k, from, size))
        return QString();
    return decode(d()->bytes() + from, size);
}

bool CompactText::appendSection(char16_t separator, qsizetype k, QString& out, qsizetype room) const
{
    if (k < 0 || !m_d)
        return false;
    if (d()->size() == 0)
        return k == 0;
    if (!bytewise(separator) || d()->form() != Block::Latin1) {
        const QString part = section(separator, k);
        out += part;
        return !part.isNull();
    }
    qsizetype from = 0;
    qsizetype size = 0;
    if (!locate(char(separator), k, from, size))
        return false;
    // Widened straight into the caller's text: no text of the part alone,
    // and no second allocation for what the caller appends next.
    if (size > 0 && out.capacity() - out.size() < size + room)
        out.reserve(out.size() + size + room);
    out.append(QLatin1StringView(d()->bytes() + from, size));
    return true;
}

bool CompactText::bytewise(char16_t separator) const
{
    // Searched byte by byte where the separator is one byte that no other
    // character contains: any Latin-1 one in a Latin-1 text, an ASCII one
    // in UTF-8 (it never occurs inside a multi-byte sequence).
    const Block::Form form = d()->form();
    return (form == Block::Latin1 && separator <= 0xFF) || (form == Block::Utf8 && separator < 0x80);
}

bool CompactText::locate(char sep, qsizetype k, qsizetype& from, qsizetype& size) const
{
    const char* p = d()->bytes();
    const char* end = p + d()->size();
    SplitLine& split = t_split;
    if (!(split.separator == sep && split.text.isSharedWith(*this)) && t_splitHint == m_d && t_splitHintSeparator == sep) {
        split.text = *this;
        split.separator = sep;
        split.ends.clear();
        for (const char* at = p;;) {
            const void* hit = std::memchr(at, sep, size_t(end - at));
            if (!hit)
                break;
            split.ends.push_back(uint32_t(static_cast<const char*>(hit) - p));
            at = static_cast<const char*>(hit) + 1;
        }
        split.ends.push_back(d()->size());
    }
    if (split.separator == sep && split.text.isSharedWith(*this)) {
        if (size_t(k) >= split.ends.size())
            return false;
        from = k == 0 ? 0 : split.ends[size_t(k) - 1] + 1;
        size = qsizetype(split.ends[size_t(k)]) - from;
        return true;
    }
    t_splitHint = m_d;
    t_splitHintSeparator = sep;
    const char* at = p;
    for (qsizetype i = 0; i < k; ++i) {
        const void* hit = std::memchr(at, sep, size_t(end - at));
        if (!hit)
            return false;
        at = static_cast<const char*>(hit) + 1;
    }
    const void* hit = std::memchr(at, sep, size_t(end - at));
    from = at - p;
    size = (hit ? static_cast<const char*>(hit) : end) - at;
    return true;
}

}  // namespace zarp::platform
