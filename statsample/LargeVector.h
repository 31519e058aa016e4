#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zarp::statsample {

/// Leaves the elements that a resize adds uninitialised (plain numbers are
/// then not written twice, once as zeros and once by the filler); every
/// other construction is the standard one.
template <class T>
struct FillAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = FillAllocator<U>;
    };
    FillAllocator() = default;
    template <class U>
    FillAllocator(const FillAllocator<U>&) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// A vector whose resize before a fill costs no writes.
template <class T>
using FillVector = std::vector<T, FillAllocator<T>>;

/// Reserves room for n elements in an empty vector and, when that is
/// several megabytes, advises the kernel to back it with huge pages before
/// anything touches it. Filling 10^7 values then faults in 40 pages instead
/// of 20,000, and on a virtual machine those faults cost more than sorting
/// the values. Only advice: without transparent huge pages nothing changes.
template <class T, class A>
void reserveLarge(std::vector<T, A>& v, size_t n)
{
    v.reserve(n);
#ifdef __linux__
    constexpr size_t enough = size_t(4) << 20;
    constexpr uintptr_t hugePage = uintptr_t(2) << 20;
    const size_t bytes = v.capacity() * sizeof(T);
    if (v.empty() && bytes >= enough) {
        const uintptr_t begin = (reinterpret_cast<uintptr_t>(v.data()) + hugePage - 1) & ~(hugePage - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(v.data()) + bytes) & ~(hugePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace zarp::statsample
