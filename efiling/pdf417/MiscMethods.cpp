/*
 * Converts lengths to and from mils and allocates zero-filled matrices.
 */
#include "efiling/pdf417/MiscMethods.h"

#include <algorithm>

namespace ld {

namespace {
// Any code other than 1 or 2 gives factor 1, so the value passes unchanged.
float factor(int32_t units) { return units == 1 ? 393.7f : units == 2 ? 1000.0f : 1.0f; }
}  // namespace

float MiscMethods::milsFromUnits(float value, int32_t units) { return value * factor(units); }
float MiscMethods::unitsFromMils(float mils, int32_t units) { return mils / factor(units); }

SymbolMatrix MiscMethods::MatrixAllocLong(int32_t rows, int32_t cols) {
  // A negative size is raised to 0, since it would turn into a huge unsigned count.
  return SymbolMatrix(std::max(rows, 0), std::vector<int32_t>(std::max(cols, 0), 0));
}
std::vector<SymbolMatrix> MiscMethods::allocLongMatrix(int32_t count, int32_t rows,
                                                       int32_t cols) {
  return std::vector<SymbolMatrix>(std::max(count, 0), MatrixAllocLong(rows, cols));
}
}  // namespace ld
