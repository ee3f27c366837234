#pragma once
// PDF417 encoder: turns one text into one symbol image, or into a Macro PDF417 sequence of
// symbols when it does not fit one. All lengths are in mils (thousandths of an inch).
//
// Failures throw PDF417Error (see PDF417Error.h): a non-zero aspect ratio, a size outside
// 3-90 rows, 1-30 columns or 928 codewords, an error-correction level above 8, a symbol with
// no room for data, more than 99999 segments. Nothing is ever truncated silently.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "efiling/pdf417/BCDrawing.h"
#include "efiling/pdf417/MiscMethods.h"

namespace ld {

class PDF417Barcode {
public:
  // Defaults: X 10 mils, row height 3 X, level 4, 1.5 x 3.07 inches, quiet zone 0.25 inch,
  // file ID "072J"; X set in mils, sizes in inches.
  PDF417Barcode();

  // One image per symbol, in segment order.
  std::vector<PDF417Image> GetPDF417BarcodeFromString(std::string_view text);
  // The same for Latin-1 bytes taken as they are.
  std::vector<PDF417Image> GetPDF417BarcodeFromLatin1(std::string_view bytes);
  // The finished matrices (every entry a pattern); sets matrixListCount.
  std::vector<SymbolMatrix> GetSymbolMatrixList(std::string_view text);
  std::vector<SymbolMatrix> GetSymbolMatrixListFromLatin1(std::string_view bytes);
  std::vector<PDF417Image> GetImageListFromMatrixList(const std::vector<SymbolMatrix>& matrices);

  // Codewords of the file ID (byte compaction without latch; 17, 53 when empty).
  std::vector<int32_t> DCBFileID() const;
  // Matrix of one symbol with codeword values in columns 1 to C + 2: length descriptor, data,
  // pads 900, control block, error correction. Throws when the codewords do not fit.
  SymbolMatrix ComputeCodeWordMatrix(const std::vector<int32_t>& data, const std::vector<int32_t>& controlBlock) const;
  // The E error-correction codewords of a sequence at the current level.
  std::vector<int32_t> ComputeErrorCodeWords(const std::vector<int32_t>& sequence) const;
  int32_t LeftRowIndicator(int32_t row) const;
  int32_t RightRowIndicator(int32_t row) const;
  static int32_t barSpaceSequence(int32_t codeword, int32_t row);
  // Replaces columns 1 to C + 2 of every row of the first `count` matrices by their patterns.
  static void computeBarSpaceMatrices(std::vector<SymbolMatrix>& matrices, int32_t count);

  void setXDimension(float x);
  float xDimension() const { return xDim; }
  float yDimension() const { return xDim * mFactor; }
  void setMulFactor(float f) { mFactor = f; }
  void setErrCorrectionLevel(uint8_t level) { ErrCorLevel = level; }
  void setSymbolHeight(float h);
  float SymbolHeight() const { return symbolHeight; }
  void setSymbolWidth(float w);
  float SymbolWidth() const { return symbolWidth; }
  void setUnitsOfX(int32_t units) { XUnits = units; }
  void setUnitsOfSym(int32_t units) { SymUnits = units; }
  void setAspectRatio(double ratio) { aspectRatio = ratio; }
  // In inches; QuiteZone answers mils.
  void setQuiteZone(double inches) { quiteZone = inches * 1000; }
  double QuiteZone() const { return quiteZone; }
  void setMacroDCBFileID(std::string id) { macroDCBFileID_ = std::move(id); }
  const std::string& macroDCBFileID() const { return macroDCBFileID_; }
  int32_t matrixListCount() const { return matrixListCount_; }

  // Geometry from the parameters; a size that gives no finite whole number answers -1.
  int32_t NCols() const;
  int32_t NRows() const;
  int32_t CodeWordCapacity() const;
  // 2^(level + 1); -1 for a level above 8.
  int32_t NoOfErrorCW() const;

  // The encoder's own drawing, at 72 pixels per inch: a white bitmap of (2 x quiet zone +
  // size + 20) mils with the matrix drawn, an empty white bitmap of a pixel size, and the
  // drawing steps on a given bitmap.
  PDF417Image bitmapForMatrix(const SymbolMatrix& matrix, float width, float height) const;
  static PDF417Image CreateMemBitmapOfSize(int32_t width, int32_t height);
  void CurrentContextDrawMatrix(PDF417Image& bitmap, const SymbolMatrix& matrix) const;
  void drawSymbolChar(PDF417Image& bitmap, int32_t pattern, PenLocation& pen) const;
  static void fillRect(PDF417Image& bitmap, float x, float y, float w, float h, uint8_t grey);

  // Characters of the text's start that fit in `capacity` codewords.
  int32_t charsInCapacity(std::string_view text, int32_t capacity) const;
  // Each row as text: every value appended after two spaces.
  static std::vector<std::string> displayMatrix(const SymbolMatrix& matrix, int32_t nrows, int32_t ncols);

private:
  std::vector<SymbolMatrix> symbolsForBytes(const std::string& bytes);
  void checkParameters() const;

  float dpmX = 0.072f;
  float dpmY = 0.072f;
  float xDim = 10;
  float mFactor = 3;
  uint8_t ErrCorLevel = 4;
  double aspectRatio = 0;
  float symbolHeight = 1500;
  float symbolWidth = 3070;
  int32_t XUnits = 0;
  int32_t SymUnits = 2;
  double quiteZone = 250;
  std::string macroDCBFileID_ = "072J";
  int32_t matrixListCount_ = 0;
};

}  // namespace ld
