#pragma once
// The process's heap in large pages: a return's document is many small objects made at each open,
// and on the heap's ordinary small pages each first touch of memory is a fault of its own.

#include <cstddef>

namespace ld {

// Once per process, before the program's own data is made: the heap grows in steps of
// kHeapReserve (address space only, no memory is touched) that the system may back with large
// pages, blocks up to that size come from the heap, and freed memory at its top is kept up to
// twice that size for the next document. Does nothing where the C library or the system offers
// no large pages, or under a sanitizer's allocator. True when the heap was so set (by this call
// or an earlier one).
bool useLargeHeapPages();

// The heap's step, and the largest block made in it.
inline constexpr std::size_t kHeapReserve = std::size_t{32} << 20;

}  // namespace ld
