/*
 * Encodes text or bytes into PDF417 symbols: the bytes are compacted into codewords, the codewords
 * are laid out with row indicators and error correction, and the resulting matrices are turned
 * into bar patterns and then images. Rows and columns are not stored but derived from the sizes in
 * mils on demand, so a setter called between two steps changes the geometry of the later one. Data
 * too long for one symbol is cut into segments, each closed by a control block. Making the
 * matrices also records their count, which caps how many the image step draws.
 */
#include "efiling/pdf417/PDF417Barcode.h"

#include <algorithm>
#include <cmath>

#include "efiling/pdf417/BCLimits.h"
#include "efiling/pdf417/BarcodeConstants.h"
#include "efiling/pdf417/ComputeDataCodeWords.h"
#include "efiling/pdf417/DataControlBlock.h"
#include "efiling/pdf417/PDF417Error.h"

namespace ld {

namespace {

// Rows and columns can each be in range and still exceed this: 90 rows of 30 columns would need
// 2700 codewords.
constexpr int32_t kMaxCodewords = 928;
constexpr int32_t kMaxSegments = 99999;  // segment indexes 0 to 99998

// Nearest whole number, halves away from zero; -1 when not a finite, sensible count.
int32_t roundCount(float v) {
  // The bounds keep the cast to int32_t in range. A modest negative value passes and is rounded,
  // so callers must test for below zero, not just for -1.
  if (!std::isfinite(v) || v < -1e6f || v > 1e6f) return -1;
  return static_cast<int32_t>(std::lround(v));
}

size_t compactedSize(std::string bytes) {
  ComputeDataCodeWords c(std::move(bytes));
  return c.dataCodeWordList().size();
}

}  // namespace

PDF417Barcode::PDF417Barcode() {
  // The units come first because the size setters convert with the units in force when they are
  // called. These defaults give (3070 - 690) / 170 = 14 columns and 1500 / 30 = 50 rows, hence 700
  // codewords, 32 of them for error correction.
  XUnits = 0;
  SymUnits = 2;
  setXDimension(10);
  setMulFactor(3);
  setErrCorrectionLevel(4);
  setSymbolHeight(1.5f);
  setSymbolWidth(3.07f);
  setQuiteZone(0.25);
  setAspectRatio(0);
  setMacroDCBFileID("072J");
}

// Only the converted mils are kept, so a later change of units leaves the stored size alone and
// applies from the next call on.
void PDF417Barcode::setXDimension(float x) { xDim = MiscMethods::milsFromUnits(x, XUnits); }
void PDF417Barcode::setSymbolHeight(float h) { symbolHeight = MiscMethods::milsFromUnits(h, SymUnits); }
void PDF417Barcode::setSymbolWidth(float w) { symbolWidth = MiscMethods::milsFromUnits(w, SymUnits); }

// Each row spends 69 modules outside the data: 17 each for the start pattern and the two row
// indicators, and 18 for the stop pattern. Every data column takes 17 more. The negated comparison
// also turns away a NaN dimension.
int32_t PDF417Barcode::NCols() const {
  if (!(xDim > 0)) return -1;
  return roundCount((symbolWidth - 69 * xDim) / (17 * xDim));
}

int32_t PDF417Barcode::NRows() const {
  const float y = yDimension();
  if (!(y > 0)) return -1;
  return roundCount(symbolHeight / y);
}

int32_t PDF417Barcode::CodeWordCapacity() const {
  const int32_t r = NRows(), c = NCols();
  if (r < 0 || c < 0) return -1;
  // Each count can reach a million, so the product is formed in 64 bits and capped instead of
  // overflowing.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{r} * c, INT32_MAX));
}

int32_t PDF417Barcode::NoOfErrorCW() const { return ErrCorLevel <= 8 ? 2 << ErrCorLevel : -1; }

// The level is tested before the capacity, because NoOfErrorCW answers -1 for a bad level and
// would make the last comparison meaningless. That comparison keeps one codeword beyond error
// correction for the length descriptor.
void PDF417Barcode::checkParameters() const {
  if (aspectRatio != 0) throw PDF417Error(kPDF417NoSymbolSize);
  const BCLimits limits;
  if (ErrCorLevel > limits.maxErrorLevel())
    throw PDF417Error(kPDF417OutOfRange, "Error correction level is above 8");
  const int32_t rows = NRows(), cols = NCols();
  if (rows < limits.minRows() || rows > limits.maxRows())
    throw PDF417Error(kPDF417OutOfRange, "Number of rows " + std::to_string(rows) + " is outside 3 to 90");
  if (cols < limits.minColumns() || cols > limits.maxColumns())
    throw PDF417Error(kPDF417OutOfRange, "Number of columns " + std::to_string(cols) + " is outside 1 to 30");
  if (CodeWordCapacity() > kMaxCodewords)
    throw PDF417Error(kPDF417OutOfRange, "Codeword capacity is bigger than 928");
  if (CodeWordCapacity() < NoOfErrorCW() + 1) throw PDF417Error(kPDF417NoRoom);
}

std::vector<int32_t> PDF417Barcode::DCBFileID() const {
  ComputeDataCodeWords c(ComputeDataCodeWords::UnicodeToISO8859(macroDCBFileID_), ComputeDataCodeWords::kBytesOnly);
  std::vector<int32_t> id = c.dataCodeWordList();
  if (id.empty()) id = {17, 53};
  return id;
}

std::vector<PDF417Image> PDF417Barcode::GetPDF417BarcodeFromString(std::string_view text) {
  return GetImageListFromMatrixList(GetSymbolMatrixList(text));
}

std::vector<PDF417Image> PDF417Barcode::GetPDF417BarcodeFromLatin1(std::string_view bytes) {
  return GetImageListFromMatrixList(GetSymbolMatrixListFromLatin1(bytes));
}

std::vector<SymbolMatrix> PDF417Barcode::GetSymbolMatrixList(std::string_view text) {
  return symbolsForBytes(ComputeDataCodeWords::UnicodeToISO8859(text));
}

std::vector<SymbolMatrix> PDF417Barcode::GetSymbolMatrixListFromLatin1(std::string_view bytes) {
  return symbolsForBytes(std::string(bytes));
}

// Tries one symbol first and falls back to segments. With the default 700 codewords and 32 for
// error correction, one symbol holds up to 667 data codewords besides its length descriptor.
std::vector<SymbolMatrix> PDF417Barcode::symbolsForBytes(const std::string& bytes) {
  checkParameters();
  const int32_t capacity = CodeWordCapacity();
  const int32_t ecc = NoOfErrorCW();
  std::vector<SymbolMatrix> matrices;

  ComputeDataCodeWords whole(bytes);
  const std::vector<int32_t>& all = whole.dataCodeWordList();
  const std::vector<int32_t> fileID = DCBFileID();
  if (static_cast<int32_t>(all.size()) <= capacity - ecc - 1) {
    matrices.push_back(ComputeCodeWordMatrix(all, {}));
  } else {
    // The default file ID takes four codewords, so the block length is 7 and the budget 700 - 32 -
    // 1 - 7 - 1 = 659.
    const int32_t blockLength = 3 + static_cast<int32_t>(fileID.size());
    const int32_t budget = capacity - ecc - 1 - blockLength - 1;
    if (budget < 0) throw PDF417Error(kPDF417NoRoom);
    const auto length = static_cast<int32_t>(bytes.size());
    // The last segment gets one codeword less, since its control block is counted as one longer:
    // 660 and 659 with the defaults.
    auto room = [&](bool last) { return static_cast<size_t>(capacity - ecc - 1 - blockLength - (last ? 1 : 0)); };
    DataControlBlock dcb;
    int32_t pos = 0;
    for (int32_t index = 0; pos < length; ++index) {
      if (index >= kMaxSegments)
        throw PDF417Error(kPDF417TooManySegments, "The data needs more than 99999 symbols");
      // A segment takes at most 3 characters a codeword, so a window well past that gives
      // the same codewords as the whole rest without copying it for every segment.
      const std::string rest = bytes.substr(pos, 4 * room(false) + 64);
      ComputeDataCodeWords segment(rest, ComputeDataCodeWords::kAutomatic, budget);
      std::vector<int32_t> data = segment.dataCodeWordList();
      int32_t used = segment.noProcessed();
      // Whether this is the last segment depends on how much it consumes, so the room is worked
      // out from the end position it would reach.
      if (used <= 0 || data.size() > room(pos + used >= length)) {
        // The budget is approximate: take the longest prefix that fits. A codeword holds at
        // most 3 characters, which bounds the search.
        int32_t lo = 0;
        // With a room of 660 the search starts no higher than 1982 characters, however long the
        // window is.
        int32_t hi = static_cast<int32_t>(std::min<int64_t>(
            used > 0 ? used : static_cast<int32_t>(rest.size()), int64_t{3} * static_cast<int64_t>(room(false)) + 2));
        if (hi > 0 && compactedSize(rest.substr(0, hi)) <= room(pos + hi >= length)) {
          lo = hi;
        } else {
          // Here lo is a length that fits, or 0, and hi is one that was tried and did not fit. The
          // loop halves the gap until they are neighbours, and lo is the answer.
          while (hi - lo > 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (compactedSize(rest.substr(0, mid)) <= room(pos + mid >= length)) lo = mid;
            else hi = mid;
          }
        }
        // Without this stop a segment of length 0 would leave pos where it is and the loop would
        // not end.
        if (lo == 0)
          throw PDF417Error(kPDF417NoRoom, "A Macro PDF417 segment holds no data");
        used = lo;
        ComputeDataCodeWords prefix(rest.substr(0, used));
        data = prefix.dataCodeWordList();
      }
      pos += used;
      // The flag has to be set after pos moves and before the control block is built, or the final
      // segment would not be marked as last.
      dcb.setLastSegment(pos >= length);
      matrices.push_back(ComputeCodeWordMatrix(data, dcb.controlBlockFor(index, fileID)));
    }
  }
  // This replaces codeword values by patterns in place, so it may run only once per matrix: a
  // second pass would look the patterns up as if they were codewords.
  computeBarSpaceMatrices(matrices, static_cast<int32_t>(matrices.size()));
  matrixListCount_ = static_cast<int32_t>(matrices.size());
  return matrices;
}

std::vector<PDF417Image> PDF417Barcode::GetImageListFromMatrixList(const std::vector<SymbolMatrix>& matrices) {
  std::vector<PDF417Image> images;
  // The count from the latest matrix run limits the images, so an encoder that has not made
  // matrices itself draws none, whatever list it is given.
  const size_t count = std::min(matrices.size(), static_cast<size_t>(std::max(matrixListCount_, 0)));
  for (size_t i = 0; i < count; ++i) {
    BCDrawing drawer(xDim, yDimension(), static_cast<float>(quiteZone), NRows(), NCols());
    images.push_back(drawer.imageForMatrix(matrices[i], symbolWidth, symbolHeight));
  }
  return images;
}

SymbolMatrix PDF417Barcode::ComputeCodeWordMatrix(const std::vector<int32_t>& data,
                                                  const std::vector<int32_t>& controlBlock) const {
  checkParameters();
  const int32_t rows = NRows(), cols = NCols(), capacity = CodeWordCapacity(), ecc = NoOfErrorCW();
  const int64_t used = 1 + static_cast<int64_t>(data.size()) + static_cast<int64_t>(controlBlock.size());
  // This also keeps the number of pads below from going negative, which the cast to size_t would
  // turn into a huge count.
  if (used > capacity - ecc)
    throw PDF417Error(kPDF417NoRoom, std::to_string(used) + " codewords do not fit a symbol of " +
                                         std::to_string(capacity - ecc) + " data codewords");
  for (const auto* list : {&data, &controlBlock})
    for (int32_t cw : *list)
      if (cw < 0 || cw > 928) throw PDF417Error(kPDF417OutOfRange, "Codeword value outside 0 to 928");
  std::vector<int32_t> sequence;
  sequence.reserve(capacity);
  // The length descriptor counts itself, the data, the pads and the control block, but not error
  // correction: 700 - 32 = 668 by default.
  sequence.push_back(capacity - ecc);
  sequence.insert(sequence.end(), data.begin(), data.end());
  // Pads go between the data and the control block, so the block stays last before error
  // correction. With 100 data codewords and no block, 668 - 101 = 567 pads are added.
  sequence.insert(sequence.end(), static_cast<size_t>(capacity - ecc - used), 900);
  sequence.insert(sequence.end(), controlBlock.begin(), controlBlock.end());
  const std::vector<int32_t> correction = ComputeErrorCodeWords(sequence);
  sequence.insert(sequence.end(), correction.begin(), correction.end());

  SymbolMatrix matrix = MiscMethods::MatrixAllocLong(rows, cols + 4);
  for (int32_t r = 0; r < rows; ++r) {
    auto& row = matrix[r];
    row[0] = kStartPattern;
    row[1] = LeftRowIndicator(r);
    // The sequence fills the rows left to right, top to bottom. It holds exactly rows x cols
    // values, because the data part was padded to capacity - ecc and the correction adds ecc.
    for (int32_t j = 0; j < cols; ++j) row[j + 2] = sequence[static_cast<size_t>(r) * cols + j];
    row[cols + 2] = RightRowIndicator(r);
    row[cols + 3] = kStopPattern;
  }
  return matrix;
}

// Divides the sequence, read as a polynomial, by the level's generator modulo 929. The array e is
// a shift register holding the running remainder, with the highest power in e[k - 1].
std::vector<int32_t> PDF417Barcode::ComputeErrorCodeWords(const std::vector<int32_t>& sequence) const {
  const int32_t k = NoOfErrorCW();
  if (k <= 0) throw PDF417Error(kPDF417OutOfRange, "Error correction level is above 8");
  const auto& a = ERROR_COR_COEFF[ErrCorLevel];
  std::vector<int32_t> e(k, 0);
  for (int32_t d : sequence) {
    const int32_t t = (d + e[k - 1]) % 929;
    // Going downwards matters: e[j - 1] must still hold its value from the previous step when e[j]
    // is computed. Adding 929 before the final reduction keeps the result from being negative.
    for (int32_t j = k - 1; j >= 0; --j) {
      const int32_t prev = j > 0 ? e[j - 1] : 0;
      e[j] = (prev - (t * a[j]) % 929 + 929) % 929;
    }
  }
  std::vector<int32_t> out;
  out.reserve(k);
  // The codewords are the negated remainder, highest power first. Zero stays zero, because 929 - 0
  // would lie outside the codeword range.
  for (int32_t j = k - 1; j >= 0; --j) out.push_back(e[j] == 0 ? 0 : 929 - e[j]);
  return out;
}

// The row count, the level and the column count are spread over each group of three rows. With 50
// rows, 14 columns and level 4, row 4 gives 30 + 12 + 49 % 3 = 43.
int32_t PDF417Barcode::LeftRowIndicator(int32_t row) const {
  const int32_t x = 30 * (row / 3), rows = NRows(), cols = NCols();
  switch (row % 3) {
    case 0: return x + (rows - 1) / 3;
    case 1: return x + 3 * ErrCorLevel + (rows - 1) % 3;
    default: return x + cols - 1;
  }
}

// Carries the same three values as the left side but in a different order, so each row states two
// of them. Row 4 of the same symbol gives 30 + 49 / 3 = 46.
int32_t PDF417Barcode::RightRowIndicator(int32_t row) const {
  const int32_t x = 30 * (row / 3), rows = NRows(), cols = NCols();
  switch (row % 3) {
    case 0: return x + cols - 1;
    case 1: return x + (rows - 1) / 3;
    default: return x + 3 * ErrCorLevel + (rows - 1) % 3;
  }
}

int32_t PDF417Barcode::barSpaceSequence(int32_t codeword, int32_t row) {
  if (codeword < 0 || codeword > 928 || row < 0)
    throw PDF417Error(kPDF417OutOfRange, "Codeword value outside 0 to 928");
  // Rows cycle through three pattern sets, so neighbouring rows never share one and a reader can
  // tell when a scan line crosses into another row.
  return PDF417_BITS[row % 3][codeword];
}

void PDF417Barcode::computeBarSpaceMatrices(std::vector<SymbolMatrix>& matrices, int32_t count) {
  const size_t n = std::min(matrices.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t m = 0; m < n; ++m) {
    auto& matrix = matrices[m];
    for (size_t r = 0; r < matrix.size(); ++r) {
      auto& row = matrix[r];
      // The first and last columns already hold the start and stop patterns and are skipped.
      // Writing the bound as j + 1 avoids an unsigned wrap on an empty row.
      for (size_t j = 1; j + 1 < row.size(); ++j)
        row[j] = barSpaceSequence(row[j], static_cast<int32_t>(r));
    }
  }
}

PDF417Image PDF417Barcode::bitmapForMatrix(const SymbolMatrix& matrix, float width, float height) const {
  BCDrawing drawer(xDim, yDimension(), static_cast<float>(quiteZone), NRows(), NCols(), dpmX);
  return drawer.bitmapForMatrix(matrix, width, height);
}

PDF417Image PDF417Barcode::CreateMemBitmapOfSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > 20000 || height > 20000)
    throw PDF417Error(kPDF417OutOfRange, "Symbol image size is out of range");
  PDF417Image bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(static_cast<size_t>(width) * height, BCDrawing::kWhite);
  return bitmap;
}

void PDF417Barcode::CurrentContextDrawMatrix(PDF417Image& bitmap, const SymbolMatrix& matrix) const {
  BCDrawing(xDim, yDimension(), static_cast<float>(quiteZone), NRows(), NCols(), dpmX)
      .CurrentContextDrawMatrix(bitmap, matrix);
}

void PDF417Barcode::drawSymbolChar(PDF417Image& bitmap, int32_t pattern, PenLocation& pen) const {
  BCDrawing(xDim, yDimension(), static_cast<float>(quiteZone), NRows(), NCols(), dpmX)
      .drawSymbolChar(bitmap, pattern, pen);
}

void PDF417Barcode::fillRect(PDF417Image& bitmap, float x, float y, float w, float h, uint8_t grey) {
  BCDrawing::fillRect(bitmap, x, y, w, h, grey);
}

// Counts Latin-1 bytes after conversion, so a character of several UTF-8 bytes counts once. The
// answer starts from an estimate and is then moved one character at a time.
int32_t PDF417Barcode::charsInCapacity(std::string_view text, int32_t capacity) const {
  const std::string bytes = ComputeDataCodeWords::UnicodeToISO8859(text);
  const auto length = static_cast<int32_t>(bytes.size());
  const size_t whole = compactedSize(bytes);
  if (whole <= static_cast<size_t>(std::max(capacity, 0))) return length;
  if (capacity <= 0) return 0;
  auto fits = [&](int32_t n) { return compactedSize(bytes.substr(0, n)) <= static_cast<size_t>(capacity); };
  // The estimate assumes an even density: 1000 characters in 500 codewords with a capacity of 100
  // give 200. The divisor cannot be 0 here, since an empty result has already returned.
  auto n = static_cast<int32_t>(static_cast<double>(capacity) * (static_cast<double>(length) / whole));
  n = std::clamp(n, 0, length);
  const size_t need = compactedSize(bytes.substr(0, n));
  // An estimate within three codewords of the capacity is accepted as it is, so the answer can be
  // slightly short of the maximum.
  if (need + 3 >= static_cast<size_t>(capacity) && need <= static_cast<size_t>(capacity)) return n;
  if (need > static_cast<size_t>(capacity)) {
    while (n > 0 && !fits(n)) --n;
    return n;
  }
  while (n < length && fits(n + 1)) ++n;
  return n;
}

// The limits are clipped to the matrix and negative ones count as none. A row holding 5 and 7
// becomes "  5  7".
std::vector<std::string> PDF417Barcode::displayMatrix(const SymbolMatrix& matrix, int32_t nrows,
                                                      int32_t ncols) {
  std::vector<std::string> lines;
  const size_t rows = std::min(matrix.size(), static_cast<size_t>(std::max(nrows, 0)));
  for (size_t r = 0; r < rows; ++r) {
    std::string line;
    const size_t cols = std::min(matrix[r].size(), static_cast<size_t>(std::max(ncols, 0)));
    for (size_t j = 0; j < cols; ++j) line += "  " + std::to_string(matrix[r][j]);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ld
