// The replaced global operator new and delete live in a file of their own, so that no call of
// them is inlined where the compiler would pair a new with a plain free.
#include "bench/returntool/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
long long allocations = 0;
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ld::bench {

long long allocationCount() { return allocations; }

}  // namespace ld::bench
