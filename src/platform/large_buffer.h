// A hint for a large buffer that is about to be written from end to end: the system may back
// it with large pages, so that filling it takes far fewer page faults. Only a hint: the
// buffer works the same without it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

void adviseLargePages(void* data, std::size_t size);

// An allocator for containers read at random, such as hash tables: a block of two large pages
// or more is given the hint before its first page is touched, so that reading it takes far
// fewer misses of the processor's address cache.
template <typename T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* block = std::malloc(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        adviseLargePages(block, n * sizeof(T));
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { std::free(block); }
    template <typename U> bool operator==(const LargePageAllocator<U>&) const { return true; }
};
