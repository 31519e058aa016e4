/*
 * Checks for AVX once at run time and clears the registers only where it is present; builds for
 * other compilers or processors get an empty function.
 */
#include "platform/text/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZARP_CLEARS_VECTOR_HALVES 1
#endif

namespace zarp::platform {

namespace {

#ifdef ZARP_CLEARS_VECTOR_HALVES
__attribute__((target("avx"))) void zeroUpperHalves() { _mm256_zeroupper(); }
#endif

}  // namespace

void clearUpperVectorHalves()
{
#ifdef ZARP_CLEARS_VECTOR_HALVES
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpperHalves();
#endif
}

}  // namespace zarp::platform
