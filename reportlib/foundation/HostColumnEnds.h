#pragma once
// Where the values of a line in the host's column order end: the step of
// the reorder (DatenUmsetzen) that reads every characteristic line of a
// report. Two ways of picking the wanted separators out of a block, the
// second where the processor deposits bits quickly; both give the same.

#include "platform/vb/VbError.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define ZARP_DEPOSIT_BITS 1
#endif

namespace zarp::foundation::MessModule::columnEnds {

/// The separators of a block starting at character from, one bit per
/// character: counted, and the wanted ones among them placed (ends[b] for
/// each wanted separator number b). k counts the separators before the
/// block, wanted is the next of bounds to place.
struct ByHand {
    static void take(uint32_t hits, qsizetype from, qsizetype& k, size_t& wanted, std::span<const qsizetype> bounds,
                     qsizetype* endAt)
    {
        // Counted by hand: the library's count is a call without the
        // processor's instruction enabled. Dropping the separators before
        // a wanted one costs less than noting each.
        uint32_t count = hits - ((hits >> 1) & 0x55555555u);
        count = (count & 0x33333333u) + ((count >> 2) & 0x33333333u);
        count = (((count + (count >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
        for (qsizetype at = k; wanted < bounds.size() && bounds[wanted] < k + qsizetype(count); ++wanted) {
            for (; at < bounds[wanted]; ++at)
                hits &= hits - 1;
            endAt[at] = from + std::countr_zero(hits);
        }
        k += qsizetype(count);
    }
};

#if defined(ZARP_DEPOSIT_BITS)
/// The same with the processor's count, and each wanted separator picked
/// by depositing a single bit into the block's bits.
struct ByDeposit {
    __attribute__((target("popcnt,bmi,bmi2"))) static void take(uint32_t hits, qsizetype from, qsizetype& k, size_t& wanted,
                                                                 std::span<const qsizetype> bounds, qsizetype* endAt)
    {
        const qsizetype count = qsizetype(_mm_popcnt_u32(hits));
        for (; wanted < bounds.size() && bounds[wanted] < k + count; ++wanted)
            endAt[bounds[wanted]] = from + qsizetype(_tzcnt_u32(_pdep_u32(1u << uint32_t(bounds[wanted] - k), hits)));
        k += count;
    }
};
#endif

/// Where the columns of a line of size characters end: endAt[c] (room for
/// columnsRead) is the separator after column c, noted only for the
/// separators in bounds (ascending) and the ones the tail reads; the
/// result is the number of columns the line holds, at most columnsRead. In
/// one pass that stops after the last column read. Throws an overflow for
/// a line of more separators than a list holds.
template <typename Char, typename Take>
qsizetype find(const Char* chars, qsizetype size, qsizetype columnsRead, std::span<const qsizetype> bounds, qsizetype* endAt)
{
    qsizetype k = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    size_t wanted = 0;
    if constexpr (sizeof(Char) == 2) {
        const __m128i caret = _mm_set1_epi16(short(u'^'));
        const auto caretsOf = [&](qsizetype at) {
            return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at)), caret);
        };
        // Thirty-two characters a step (most host columns are empty: a line
        // is mostly separators), the rest eight at a time.
        for (; i + 32 <= size && k < columnsRead; i += 32) {
            const uint32_t low = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(caretsOf(i), caretsOf(i + 8))));
            const uint32_t high = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(caretsOf(i + 16), caretsOf(i + 24))));
            Take::take(low | (high << 16), i, k, wanted, bounds, endAt);
        }
        for (; i + 8 <= size && k < columnsRead; i += 8)
            Take::take(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(caretsOf(i), _mm_setzero_si128()))), i, k, wanted, bounds, endAt);
    } else {
        const __m128i caret = _mm_set1_epi8('^');
        const auto caretsOf = [&](qsizetype at) {
            return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at)), caret)));
        };
        for (; i + 32 <= size && k < columnsRead; i += 32)
            Take::take(caretsOf(i) | (caretsOf(i + 16) << 16), i, k, wanted, bounds, endAt);
        for (; i + 16 <= size && k < columnsRead; i += 16)
            Take::take(caretsOf(i), i, k, wanted, bounds, endAt);
    }
#endif
    for (; i < size && k < columnsRead; ++i)
        if (chars[i] == Char('^'))
            endAt[k++] = i;
    // The separators counted so far are those before i.
    if (size > 32768 && k + std::count(chars + i, chars + size, Char('^')) > 32768)
        throw vb::VbError::overflow();
    return std::min(k, columnsRead);
}

#if defined(ZARP_DEPOSIT_BITS)
/// find by depositing bits, compiled for the processors that can.
template <typename Char>
__attribute__((target("popcnt,bmi,bmi2"), flatten)) qsizetype findByDeposit(const Char* chars, qsizetype size, qsizetype columnsRead,
                                                                          std::span<const qsizetype> bounds, qsizetype* endAt)
{
    return find<Char, ByDeposit>(chars, size, columnsRead, bounds, endAt);
}
#endif

/// Whether this processor deposits bits quickly: it has the instructions,
/// and is no AMD or Hygon processor before family 19h (which run them in
/// microcode, slower than counting by hand).
inline bool depositsQuickly()
{
#if defined(ZARP_DEPOSIT_BITS)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("bmi2") || !__builtin_cpu_supports("popcnt"))
        return false;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return false;
    // "AuthenticAMD" and "HygonGenuine" (the compiler's own check knows
    // only the first), told by the vendor's first four letters.
    constexpr unsigned kAuth = 0x68747541u, kHygo = 0x6f677948u;
    if (ebx != kAuth && ebx != kHygo)
        return true;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const unsigned family = ((eax >> 8) & 0xFu) + (((eax >> 8) & 0xFu) == 0xFu ? ((eax >> 20) & 0xFFu) : 0u);
    return family >= 0x19;
#else
    return false;
#endif
}

/// find the quicker way this processor has.
template <typename Char>
qsizetype hostColumnEnds(const Char* chars, qsizetype size, qsizetype columnsRead, std::span<const qsizetype> bounds,
                         qsizetype* endAt)
{
#if defined(ZARP_DEPOSIT_BITS)
    static const bool byDeposit = depositsQuickly();
    if (byDeposit)
        return findByDeposit(chars, size, columnsRead, bounds, endAt);
#endif
    return find<Char, ByHand>(chars, size, columnsRead, bounds, endAt);
}

/// Where separator number n (from 0) of a line of size characters stands;
/// -1 when the line holds fewer. Found a block at a time for a column near
/// the front (as a report's columns are), else counted one by one.
template <typename Char>
qsizetype separatorAt(const Char* chars, qsizetype size, qsizetype n)
{
    constexpr qsizetype kRoom = 128;
    if (n < 0)
        return -1;
    if (n < kRoom && size <= 32768) {
        qsizetype endAt[kRoom];
        const qsizetype wanted[1] = {n};
        return hostColumnEnds(chars, size, n + 1, std::span<const qsizetype>(wanted), endAt) > n ? endAt[n] : -1;
    }
    for (qsizetype i = 0, seen = 0; i < size; ++i)
        if (chars[i] == Char('^') && seen++ == n)
            return i;
    return -1;
}

}  // namespace zarp::foundation::MessModule::columnEnds
