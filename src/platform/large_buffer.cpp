#include "platform/large_buffer.h"

#include <cstdint>
#include <sys/mman.h>

void adviseLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Only the whole large pages inside the buffer; a failed hint changes nothing.
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kLargePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
