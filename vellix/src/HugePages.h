#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace vellix {

// Asks the kernel to back a large buffer with huge pages where it can. A 10 MB document
// and its HTML otherwise cost some 6000 page faults, each zeroing a small page: a large
// part of a conversion's time. Only whole pages inside the buffer are advised; the advice
// changes nothing that the buffer holds, and a kernel without it simply ignores it.
inline void PreferHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    constexpr std::uintptr_t kPage = 4096;
    if (size < 2 * kHugePage) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (start + size) & ~(kPage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

} // namespace vellix
