#pragma once
// Draws a finished symbol matrix (every entry a bar-space pattern) into a grey bitmap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "efiling/pdf417/MiscMethods.h"

namespace ld {

// 8-bit grey image, row-major, top row first: 0 black, 255 white. The nominal size is the
// symbol size in mils the image stands for when printed.
struct PDF417Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  float nominalWidth = 0;
  float nominalHeight = 0;

  uint8_t pixel(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool isBlack(int32_t x, int32_t y) const { return pixel(x, y) < 128; }
};

struct PenLocation {
  float x = 0;
  float y = 0;
};

class BCDrawing {
public:
  static constexpr uint8_t kWhite = 255;
  static constexpr uint8_t kBlack = 0;
  static constexpr float kPixelsPerMil = 0.096f;  // 96 pixels per inch

  // The encoder's own drawing uses 0.072 pixels
  // per mil (72 per inch) instead.
  BCDrawing(float xDim, float yDim, float quiteZone, int32_t nRows, int32_t nCols,
            float pixelsPerMil = kPixelsPerMil);

  // The bitmap of the matrix with its nominal size (width, height in mils). Throws
  // PDF417Error when the bitmap would be unreasonably large.
  PDF417Image imageForMatrix(const SymbolMatrix& matrix, float width, float height);
  // White bitmap of (2 x quiet zone + size + 20) mils with the symbol drawn from the quiet
  // zone on, row 0 at the top.
  PDF417Image bitmapForMatrix(const SymbolMatrix& matrix, float width, float height);
  void CurrentContextDrawMatrix(PDF417Image& bitmap, const SymbolMatrix& matrix) const;
  // Draws one pattern at the pen and moves the pen right past it.
  void drawSymbolChar(PDF417Image& bitmap, int32_t pattern, PenLocation& pen) const;
  // Fills the pixels whose centres lie in the rectangle (clipped to the bitmap).
  static void fillRect(PDF417Image& bitmap, float x, float y, float w, float h, uint8_t grey);

  // The matrix as rows of modules (true = bar), one row per symbol row.
  static std::vector<std::vector<bool>> moduleRows(const SymbolMatrix& matrix);

private:
  float xDimension;
  float yDimension;
  float pixelsPerMil_;
  float dpmX;
  float dpmY;
  float quiteZone;
  int32_t nRows;
  int32_t nCols;
};

// Decimal digits of a pattern, most significant first.
std::vector<int32_t> patternWidths(int32_t pattern);

}  // namespace ld
