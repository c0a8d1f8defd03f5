#pragma once

// The bytes the heap holds in use now, for tests that bound what a piece of
// work keeps; nothing where that cannot be told. Under AddressSanitizer the
// allocations are its allocator's, not glibc's (whose counts then stay at
// nothing), so its own count is read.
#include <cstddef>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMERE_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMERE_ASAN_HEAP 1
#endif
#endif

#ifdef QUILLMERE_ASAN_HEAP
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

// True where malloc is AddressSanitizer's: glibc's heap and its tunings are
// not the ones in use.
#ifdef QUILLMERE_ASAN_HEAP
inline constexpr bool kSanitizerHeap = true;
#else
inline constexpr bool kSanitizerHeap = false;
#endif

inline std::optional<std::size_t> heapInUse()
{
#ifdef QUILLMERE_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#else
    return std::nullopt;
#endif
}
