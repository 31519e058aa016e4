/*
 * Computes MD5 digests incrementally over a four-word state, a byte count and a 64-byte buffer for
 * the incomplete block. The text and file entry points both run MD5Init, MD5Update, MD5Final and
 * GetValues in that order. MD5Update passes full blocks to transform and keeps the rest, and
 * MD5Final pushes its padding through the same path. The state is overwritten by padding, so
 * another digest on the same object has to start with MD5Init.
 */
#include "reportlib/foundation/MD5.h"

#include "platform/text/TextFile.h"
#include "platform/vb/VbError.h"
#include "common/modTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

namespace zarp::foundation {

namespace {

// n must be 1 to 31, because n = 0 would shift by 32, which is undefined for a 32-bit value. The
// kShift entries lie between 4 and 23, and LongLeftRotate skips 0 itself.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-round shift amounts and the sine table of RFC 1321.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1,
    0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453,
    0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942,
    0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d,
    0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

}  // namespace

void MD5::MD5Init()
{
    // The buffer needs no clearing: with a count of 0, none of its old bytes are regarded as
    // pending.
    m_count = 0;
    m_state = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
}

void MD5::transform(const unsigned char* block)
{
    uint32_t x[16];
    // Words are assembled byte by byte, least significant first, so the result does not depend on
    // the host's byte order.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function and order of reading the block: step
        // 16 reads word 1 (81 % 16), step 17 word 6, step 32 word 5 and step 48 word 0.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the previous state; unsigned arithmetic wraps modulo 2^32, as
    // the algorithm requires.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void MD5::MD5Update(int32_t InputLen, QByteArrayView InputBuffer)
{
    if (InputLen <= 0)
        return;
    if (InputLen > InputBuffer.size())
        throw vb::VbError::subscript();
    // Compared by subtraction, since adding first could itself overflow the signed count.
    if (InputLen > std::numeric_limits<int32_t>::max() - m_count)
        throw vb::VbError::overflow();
    const auto* in = reinterpret_cast<const unsigned char*>(InputBuffer.data());
    size_t len = size_t(InputLen);
    // The count modulo 64 is also the fill level of the buffer. With 60 bytes pending and 10
    // arriving, 4 complete the block and 6 are left for the next one.
    size_t used = size_t(m_count % 64);
    m_count += InputLen;
    if (used != 0) {
        const size_t take = std::min(len, 64 - used);
        std::memcpy(m_buffer.data() + used, in, take);
        in += take;
        len -= take;
        used += take;
        // The block is still incomplete, so its bytes wait in the buffer for the next call.
        if (used < 64)
            return;
        transform(m_buffer.data());
    }
    for (; len >= 64; len -= 64, in += 64)
        transform(in);
    // Fewer than 64 bytes remain here, and the buffer is free because a filled one was transformed
    // above.
    std::memcpy(m_buffer.data(), in, len);
}

void MD5::checkLength() const
{
    // At kMaxBytes the bit count is 2147483640, the last multiple of 8 that fits a signed 32-bit
    // number.
    if (m_count > kMaxBytes)
        throw vb::VbError::overflow();
}

void MD5::MD5Final()
{
    checkLength();
    // Taken before padding, because the MD5Update calls below raise m_count as well.
    const uint64_t bits = uint64_t(m_count) * 8;
    const size_t used = size_t(m_count % 64);
    // 0x80, zeros up to 56 bytes of the block, then the bit length.
    const size_t padLen = used < 56 ? 56 - used : 120 - used;
    // 3 pending bytes take 53 of padding, and 8 length bytes complete 64. With 56 pending the
    // length no longer fits, so 64 bytes of padding carry it into a second block.
    unsigned char pad[72] = {0x80};
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    MD5Update(int32_t(padLen), QByteArrayView(reinterpret_cast<const char*>(pad), qsizetype(padLen)));
    MD5Update(8, QByteArrayView(reinterpret_cast<const char*>(length), 8));
}

QString MD5::GetValues() const
{
    QString out;
    out.reserve(32);
    // A word 0x67452301 is written as "01234567".
    for (uint32_t word : m_state)
        for (int i = 0; i < 4; ++i)
            out += QStringLiteral("%1").arg((word >> (8 * i)) & 0xFF, 2, 16, QChar(u'0'));
    return out.toUpper();
}

QString MD5::DigestStrToHexStr(const QString& SourceString)
{
    using platform::TextEncoding;
    using platform::TextFile;
    // Encoding the whole text at once suffices when the byte count equals the number of UTF-16
    // units; otherwise the loop below encodes unit by unit.
    QByteArray bytes = TextFile::encodeRaw(SourceString, TextEncoding::Ansi);
    if (bytes.size() != SourceString.size()) {
        // One byte per character: a character the code page lacks (or half
        // a surrogate pair) is "?", one that needs two bytes an overflow.
        bytes.clear();
        for (QChar c : SourceString) {
            const QByteArray one = c.isSurrogate() ? QByteArray("?") : TextFile::encodeRaw(QString(c), TextEncoding::Ansi);
            if (one.size() > 1)
                throw vb::VbError::overflow();
            bytes += one.isEmpty() ? QByteArray("?") : one;
        }
    }
    MD5Init();
    MD5Update(int32_t(bytes.size()), bytes);
    MD5Final();
    return GetValues();
}

QString MD5::DigestFileToHexStr(const QString& FileName)
{
    const QString path = common::modTextFile::nativePath(FileName);
    QFile f(path);
    // Tested before opening, so that a missing file gives error 53, while a directory or
    // unreadable file gives 75.
    if (!QFileInfo::exists(path))
        throw vb::VbError(53, QStringLiteral("File not found"));
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw vb::VbError(75, QStringLiteral("Path/File access error"));
    // A file known to be past the limit is refused before it is read.
    if (!f.isSequential() && f.size() > kMaxBytes)
        throw vb::VbError::overflow();
    MD5Init();
    QByteArray chunk;
    // An empty read means either end of file or a failure, which is why the error state is checked
    // after the loop.
    while (!(chunk = f.read(1 << 16)).isEmpty()) {
        MD5Update(int32_t(chunk.size()), chunk);
        // A file past the limit is refused without reading the rest.
        checkLength();
    }
    if (f.error() != QFileDevice::NoError)
        throw vb::VbError(57, QStringLiteral("Device I/O error"));
    MD5Final();
    return GetValues();
}

int32_t MD5::LongLeftRotate(int32_t& value, int32_t& bits)
{
    // The remainder keeps the sign: 33 becomes 1, while -5 stays -5 and leaves value unchanged.
    bits %= 32;
    if (bits > 0)
        value = int32_t(rotl(uint32_t(value), bits));
    return value;
}

}  // namespace zarp::foundation
