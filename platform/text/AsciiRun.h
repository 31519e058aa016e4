#pragma once

#include <QChar>

#include <cstdint>
#include <cstring>

namespace zarp::platform {

/// Steps over whole blocks of four ASCII characters from i on and returns
/// where the first block holding another character (or the last, shorter
/// one) starts. Report texts are mostly ASCII, so their scans take this
/// path first and look at single characters only from there.
inline qsizetype skipAsciiBlocks(const char16_t* p, qsizetype i, qsizetype n)
{
    while (i + 4 <= n) {
        uint64_t four;
        std::memcpy(&four, p + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80ull)
            break;
        i += 4;
    }
    return i;
}

/// Whether the n bytes hold only ASCII characters, eight at a time.
inline bool isAsciiBytes(const char* p, qsizetype n)
{
    qsizetype i = 0;
    uint64_t high = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, p + i, sizeof eight);
        high |= eight;
    }
    for (; i < n; ++i)
        high |= uchar(p[i]);
    return (high & 0x8080808080808080ull) == 0;
}

inline qsizetype skipAsciiBlocks(const QChar* p, qsizetype i, qsizetype n)
{
    return skipAsciiBlocks(reinterpret_cast<const char16_t*>(p), i, n);
}

}  // namespace zarp::platform
