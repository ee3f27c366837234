#include "helperkit/HeapPages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LD_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LD_HEAP_SANITIZED 1
#endif
#endif

namespace ld {

namespace {

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(LD_HEAP_SANITIZED)
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

bool setUp() {
  // Setting the pad fixes the thresholds malloc would otherwise move by itself: set them all.
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapReserve)) == 0) return false;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
  // A block just larger than the free top makes the heap grow by the pad now; it touches only
  // the page after the old end (volatile: a block made and freed unused may be left out).
  const auto oldEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* volatile block = std::malloc(mallinfo2().keepcost + 64);
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (oldEnd + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = end & ~(kLargePage - 1);
  return to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}
#else
bool setUp() { return false; }
#endif

}  // namespace

bool useLargeHeapPages() {
  static const bool set = setUp();
  return set;
}

}  // namespace ld
