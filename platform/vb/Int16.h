#pragma once

#include "platform/vb/VbError.h"

#include <cstdint>
#include <limits>

namespace zarp::vb {

/// The 16-bit Integer and 32-bit Long widths: arithmetic that leaves the
/// range raises overflow (error 6), as code relying on it expects.
template <typename T>
T checkedRange(long long v)
{
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw VbError::overflow();
    return static_cast<T>(v);
}

inline int16_t toInteger(long long v) { return checkedRange<int16_t>(v); }
inline int32_t toLong(long long v) { return checkedRange<int32_t>(v); }

inline int16_t addInteger(int16_t a, int16_t b) { return toInteger(static_cast<long long>(a) + b); }
inline int16_t subInteger(int16_t a, int16_t b) { return toInteger(static_cast<long long>(a) - b); }
inline int16_t mulInteger(int16_t a, int16_t b) { return toInteger(static_cast<long long>(a) * b); }
inline int32_t addLong(int32_t a, int32_t b) { return toLong(static_cast<long long>(a) + b); }
inline int32_t subLong(int32_t a, int32_t b) { return toLong(static_cast<long long>(a) - b); }
inline int32_t mulLong(int32_t a, int32_t b) { return toLong(static_cast<long long>(a) * b); }

/// Integer division "\" with truncation toward zero; division by zero is error 11.
template <typename T>
T intDiv(T a, T b)
{
    if (b == 0)
        throw VbError(11, QStringLiteral("Division by zero"));
    return checkedRange<T>(static_cast<long long>(a) / b);
}

/// The low and high 16-bit words of a 32-bit value, as signed Integers.
inline int16_t loWord(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int16_t hiWord(int32_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }
inline int32_t makeLong(int16_t lo, int16_t hi)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) | static_cast<uint16_t>(lo));
}

}  // namespace zarp::vb
