#pragma once
// The PDF417 tables: codeword bar-space patterns, error-correction coefficients and the
// text compaction sub-mode characters.
#include <array>
#include <cstdint>

namespace ld {

// Row k holds cluster 3k; entry v is the pattern of codeword v (decimal digits = module
// widths, bar first).
extern const int32_t PDF417_BITS[3][929];

// Row l: the 2^(l+1) coefficients a0.. of (x-3)(x-3^2)..(x-3^k) mod 929, lowest order first;
// the rest of the row is 0.
extern const std::array<std::array<int16_t, 512>, 9> ERROR_COR_COEFF;

// Text sub-mode switches as stored in Base30ValTable.
enum : int32_t {
  kTextAL = 10000,  // latch to alpha
  kTextLL = 10001,  // latch to lower
  kTextML = 10002,  // latch to mixed
  kTextPL = 10003,  // latch to punctuation
  kTextAS = 10004,  // shift to alpha
  kTextPS = 10005,  // shift to punctuation
};

// Row = sub-mode (0 alpha, 1 lower, 2 mixed, 3 punctuation), index = text value; an entry is
// a character code or one of the switches above.
extern const int32_t Base30ValTable[4][30];

inline constexpr int32_t kStartPattern = 81111113;
inline constexpr int32_t kStopPattern = 711311121;

// Owner of the tables above; nothing beyond creation.
class BarcodeConstants {
public:
  BarcodeConstants() = default;
};

}  // namespace ld
