#pragma once
// Minimum and maximum of each symbol parameter (lengths in mils).
#include <cstdint>

namespace ld {

class BCLimits {
public:
  float minXDim() const { return 7; }
  float maxXDim() const { return 20; }
  float minYDim() const { return 21; }
  float maxYDim() const { return 120; }
  float minMulFactor() const { return 3; }
  float maxMulFactor() const { return 6; }
  float minQuietZone() const { return 14; }
  float maxQuietZone() const { return 40; }
  uint8_t minColumns() const { return 1; }
  uint8_t maxColumns() const { return 30; }
  uint8_t minRows() const { return 3; }
  uint8_t maxRows() const { return 90; }
  uint8_t minErrorLevel() const { return 0; }
  uint8_t maxErrorLevel() const { return 8; }
  float minSymbolWidth() const { return 630; }
  float maxSymbolWidth() const { return 11660; }
  float minSymbolHeight() const { return 91; }
  float maxSymbolHeight() const { return 10880; }
};

}  // namespace ld
