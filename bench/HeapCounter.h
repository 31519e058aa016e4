#pragma once
// Heap in use and its peak, counted by interposing malloc and friends: Qt
// allocates its string data with malloc, so counting operator new alone
// would miss it. The definitions replace the C library's for the whole
// process (the component libraries it loads included), so include this
// header in one source file of a benchmark program only.
#include <malloc.h>

#include <atomic>
#include <cstddef>

namespace heap {
std::atomic<long long> inUse{0};
std::atomic<long long> peak{0};
std::atomic<bool> counting{false};

void added(void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed))
        return;
    const long long now = inUse.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                          static_cast<long long>(malloc_usable_size(p));
    long long old = peak.load(std::memory_order_relaxed);
    while (now > old && !peak.compare_exchange_weak(old, now, std::memory_order_relaxed)) {
    }
}
void removed(void* p)
{
    if (p && counting.load(std::memory_order_relaxed))
        inUse.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

/// The peak of the heap that work adds, in bytes (blocks it frees that
/// were there before count against it); inUse is left at what work kept.
template <class Work>
double peakDuring(Work&& work)
{
    inUse = 0;
    peak = 0;
    counting = true;
    work();
    counting = false;
    return double(peak.load());
}
}  // namespace heap

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    heap::added(p);
    return p;
}
void* calloc(size_t n, size_t m)
{
    void* p = __libc_calloc(n, m);
    heap::added(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    heap::removed(old);
    void* p = __libc_realloc(old, n);
    heap::added(p ? p : (n ? old : nullptr));
    return p;
}
void free(void* p)
{
    heap::removed(p);
    __libc_free(p);
}
void* memalign(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    heap::added(p);
    return p;
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n)
{
    *out = memalign(a, n);
    return *out ? 0 : 12;
}
}
