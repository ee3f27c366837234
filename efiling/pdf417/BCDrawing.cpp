/*
 * Rasterises a symbol matrix into an 8-bit grey image. bitmapForMatrix sizes a white buffer from
 * the mil dimensions, then a pen walks the matrix row by row while each pattern is split into
 * digit widths that are filled as alternating bars and spaces. The scale in dpmX and dpmY is set
 * again at the start of each bitmap and read by the drawing methods. moduleRows expands the same
 * patterns to booleans without any scaling.
 */
#include "efiling/pdf417/BCDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "efiling/pdf417/PDF417Error.h"

namespace ld {

namespace {

// Bounds the buffer to 20000 x 20000 bytes and keeps the later float to int32_t casts in range.
constexpr float kMaxPixels = 20000.0f;  // per side

int32_t roundHalfAway(float v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

std::vector<int32_t> patternWidths(int32_t pattern) {
  std::vector<int32_t> digits;
  // A zero entry, such as an unfilled matrix cell, has no widths, so it draws nothing and leaves
  // the pen where it is.
  if (pattern <= 0) return digits;
  // 81111113 gives 8,1,1,1,1,1,1,3, which adds up to 17 modules.
  for (char ch : std::to_string(pattern)) digits.push_back(ch - '0');
  return digits;
}

BCDrawing::BCDrawing(float xDim, float yDim, float quiteZone_, int32_t nRows_, int32_t nCols_, float pixelsPerMil)
    : xDimension(xDim),
      yDimension(yDim),
      pixelsPerMil_(pixelsPerMil),
      dpmX(pixelsPerMil),
      dpmY(pixelsPerMil),
      quiteZone(quiteZone_),
      nRows(nRows_),
      nCols(nCols_) {}

PDF417Image BCDrawing::imageForMatrix(const SymbolMatrix& matrix, float width, float height) {
  PDF417Image image = bitmapForMatrix(matrix, width, height);
  image.nominalWidth = width;
  image.nominalHeight = height;
  return image;
}

PDF417Image BCDrawing::bitmapForMatrix(const SymbolMatrix& matrix, float width, float height) {
  dpmX = pixelsPerMil_;
  dpmY = pixelsPerMil_;
  const float w = (2 * quiteZone + width + 20) * dpmX;
  const float h = (2 * quiteZone + height + 20) * dpmY;
  const float moduleW = dpmX * xDimension, rowH = yDimension * dpmY;
  // NaN compares false with every limit, so the finite tests are needed beside the range tests.
  // All of this has to run before the casts and the allocation below.
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || w > kMaxPixels || h > kMaxPixels ||
      !std::isfinite(moduleW) || !std::isfinite(rowH) || moduleW > kMaxPixels || rowH > kMaxPixels ||
      !std::isfinite(quiteZone) || std::fabs(quiteZone * dpmX) > kMaxPixels)
    throw PDF417Error(kPDF417OutOfRange, "Symbol image size is out of range");
  PDF417Image bitmap;
  // The cast drops the fraction: quiet zone 20 and width 1000 at 0.096 give 1060 * 0.096 = 101.76,
  // so 101 pixels.
  bitmap.width = static_cast<int32_t>(w);
  bitmap.height = static_cast<int32_t>(h);
  bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, kWhite);
  CurrentContextDrawMatrix(bitmap, matrix);
  return bitmap;
}

void BCDrawing::CurrentContextDrawMatrix(PDF417Image& bitmap, const SymbolMatrix& matrix) const {
  PenLocation start{quiteZone * dpmX, quiteZone * dpmY};
  PenLocation pen = start;
  // Must be the same rounded height that drawSymbolChar uses, or rows would overlap or leave white
  // lines between them.
  const auto rowHeight = static_cast<float>(roundHalfAway(yDimension * dpmY));
  for (const auto& row : matrix) {
    for (int32_t pattern : row) drawSymbolChar(bitmap, pattern, pen);
    pen.x = start.x;
    pen.y += rowHeight;
  }
}

void BCDrawing::drawSymbolChar(PDF417Image& bitmap, int32_t pattern, PenLocation& pen) const {
  const auto height = static_cast<float>(roundHalfAway(yDimension * dpmY));
  const std::vector<int32_t> widths = patternWidths(pattern);
  for (size_t i = 0; i < widths.size(); ++i) {
    // Each bar or space is rounded by itself and the pen moves by the rounded width, so neighbours
    // meet exactly. With xDimension 10 at 0.096, a width of 8 is 7.68 and becomes 8 pixels.
    const auto w = static_cast<float>(roundHalfAway(dpmX * static_cast<float>(widths[i]) * xDimension));
    fillRect(bitmap, pen.x, pen.y, w, height, i % 2 == 0 ? kBlack : kWhite);
    pen.x += w;
  }
}

void BCDrawing::fillRect(PDF417Image& bitmap, float x, float y, float w, float h, uint8_t grey) {
  // Pixel i is covered when its centre i + 0.5 lies in [x, x + w).
  const auto first = [](float v) { return static_cast<long>(std::ceil(v - 0.5f)); };
  // The half-open range lets rectangles that share an edge meet without overlap: x = 1.92 and w =
  // 1 cover pixel 2 alone, and the next one starts at pixel 3.
  const long x0 = std::max(0L, first(x)), x1 = std::min<long>(bitmap.width, first(x + w));
  const long y0 = std::max(0L, first(y)), y1 = std::min<long>(bitmap.height, first(y + h));
  for (long yy = y0; yy < y1; ++yy)
    for (long xx = x0; xx < x1; ++xx) bitmap.pixels[static_cast<size_t>(yy) * bitmap.width + xx] = grey;
}

std::vector<std::vector<bool>> BCDrawing::moduleRows(const SymbolMatrix& matrix) {
  std::vector<std::vector<bool>> rows;
  for (const auto& row : matrix) {
    std::vector<bool> modules;
    for (int32_t pattern : row) {
      const std::vector<int32_t> widths = patternWidths(pattern);
      for (size_t i = 0; i < widths.size(); ++i) modules.insert(modules.end(), widths[i], i % 2 == 0);
    }
    rows.push_back(std::move(modules));
  }
  return rows;
}

}  // namespace ld
