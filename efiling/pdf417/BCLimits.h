#pragma once
// Minimum and maximum of each symbol parameter (lengths in mils).
#include <cstdint>

namespace ld {

class BCLimits {
public:
  float X_DIM_minVal() const { return 7; }
  float X_DIM_maxVal() const { return 20; }
  float Y_DIM_minVal() const { return 21; }
  float Y_DIM_maxVal() const { return 120; }
  float MUL_FACTOR_minVal() const { return 3; }
  float MUL_FACTOR_maxVal() const { return 6; }
  float QUITE_ZONE_minVal() const { return 14; }
  float QUITE_ZONE_maxVal() const { return 40; }
  uint8_t nCOLS_minVal() const { return 1; }
  uint8_t nCOLS_maxVal() const { return 30; }
  uint8_t nROWS_minVal() const { return 3; }
  uint8_t nROWS_maxVal() const { return 90; }
  uint8_t ERROR_COR_LEVEL_minVal() const { return 0; }
  uint8_t ERROR_COR_LEVEL_maxVal() const { return 8; }
  float SYMBOL_WIDTH_minVal() const { return 630; }
  float SYMBOL_WIDTH_maxVal() const { return 11660; }
  float SYMBOL_HEIGHT_minVal() const { return 91; }
  float SYMBOL_HEIGHT_maxVal() const { return 10880; }
};

}  // namespace ld
