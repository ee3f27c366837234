#pragma once
// Internal: a per-thread random source for identifiers.
#include <cstdint>

namespace ld::detail {
std::uint64_t random64();
}
