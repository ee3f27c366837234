#pragma once
// The program's allocations, counted by its replaced operator new.

namespace ld::bench {

long long allocationCount();

}  // namespace ld::bench
