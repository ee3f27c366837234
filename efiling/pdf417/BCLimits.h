#pragma once
// Limits of a symbol's columns, rows and error-correction level.
#include <cstdint>

namespace ld {

class BCLimits {
public:
  uint8_t minColumns() const { return 1; }
  uint8_t maxColumns() const { return 30; }
  uint8_t minRows() const { return 3; }
  uint8_t maxRows() const { return 90; }
  uint8_t maxErrorLevel() const { return 8; }
};

}  // namespace ld
