/*
 * Defines the lookup tables for encoding. The bar-space patterns are included as data, the
 * error-correction coefficients are computed by multiplying out polynomials modulo 929, and in the
 * text table a character's position in its row is its value.
 */
#include "efiling/pdf417/BarcodeConstants.h"

namespace ld {

const int32_t PDF417_BITS[3][929] = {
#include "efiling/pdf417/data/BarSpacePatterns.inc"
};

namespace {

constexpr std::array<std::array<int16_t, 512>, 9> makeCoefficients() {
  std::array<std::array<int16_t, 512>, 9> table{};
  for (int level = 0; level < 9; ++level) {
    const int k = 1 << (level + 1);
    // poly[i] is the coefficient of x^i; start with 1 and multiply by (x - 3^j).
    std::array<int32_t, 513> poly{};
    poly[0] = 1;
    int32_t root = 1;
    for (int j = 1; j <= k; ++j) {
      root = root * 3 % 929;
      // Runs downwards so that poly[i - 1] still holds the value from before this factor. Adding
      // 929 - root in place of subtracting root keeps the remainders non-negative.
      for (int i = j; i > 0; --i)
        poly[i] = (poly[i - 1] + (929 - root) * poly[i]) % 929;
      poly[0] = (929 - root) * poly[0] % 929;
    }
    // The leading coefficient, which is 1, is left out. Level 0 is (x - 3)(x - 9) = x^2 - 12x +
    // 27, stored as 27, 917.
    for (int i = 0; i < k; ++i) table[level][i] = static_cast<int16_t>(poly[i]);
  }
  return table;
}

}  // namespace

const std::array<std::array<int16_t, 512>, 9> ERROR_COR_COEFF = makeCoefficients();

const int32_t Base30ValTable[4][30] = {
    // alpha
    {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
     'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', ' ', kTextLL, kTextML, kTextPS},
    // lower
    {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
     'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', ' ', kTextAS, kTextML, kTextPS},
    // mixed
    {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '&', '\r', '\t', ',', ':',
     '#', '-', '.', '$', '/', '+', '%', '*', '=', '^', kTextPL, ' ', kTextLL, kTextAL, kTextPS},
    // punctuation
    {';', '<', '>', '@', '[', '\\', ']', '_', '`', '~', '!', '\r', '\t', ',', ':',
     '\n', '-', '.', '$', '/', '"', '|', '*', '(', ')', '?', '{', '}', '\'', kTextAL},
};

}  // namespace ld
