#pragma once
// Unit conversion to and from mils, and matrix allocation.
#include <cstdint>
#include <vector>

namespace ld {

// R rows of C + 4 values: start pattern, left row indicator, C codewords, right row
// indicator, stop pattern.
using SymbolMatrix = std::vector<std::vector<int32_t>>;

class MiscMethods {
public:
  // Unit codes: 1 centimetres, 2 inches, anything else mils.
  static float milsFromUnits(float value, int32_t units);
  static float unitsFromMils(float mils, int32_t units);
  // Zero-filled rows x columns (negative counts give none).
  static SymbolMatrix MatrixAllocLong(int32_t rows, int32_t cols);
  static std::vector<SymbolMatrix> allocLongMatrix(int32_t count, int32_t rows,
                                                   int32_t cols);
};

}  // namespace ld
