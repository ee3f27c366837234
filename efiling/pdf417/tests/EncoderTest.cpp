/*
 * Checks the encoder from the inside, without a decoder: finished pattern matrices are turned back
 * into codeword values and compared with the arithmetic of PDF417. The constant tables and symbol
 * geometry are tested first, then the layout of data, pads, control blocks and correction
 * codewords, then refused settings and drawn images. Most expected numbers rest on the default
 * symbol of 14 columns by 50 rows at level 4: 700 codewords, of which 32 are for correction and
 * 668 for the length codeword, data, pads and control block. Changing a default therefore breaks
 * many tests at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "efiling/pdf417/BarcodeConstants.h"
#include "efiling/pdf417/DataControlBlock.h"
#include "efiling/pdf417/MiscMethods.h"
#include "efiling/pdf417/PDF417Barcode.h"
#include "efiling/pdf417/PDF417Error.h"

namespace ld {
namespace {

using CW = std::vector<int32_t>;

// Codeword values of a finished matrix, back from its patterns, in sequence order.
CW valuesOf(const SymbolMatrix& m) {
  // Built once, on first use, by inverting the pattern table for each of the three clusters. It
  // relies on patterns being distinct within a cluster, which the pattern table test checks.
  static const auto reverse = [] {
    std::vector<std::map<int32_t, int32_t>> r(3);
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v < 929; ++v) r[k][PDF417_BITS[k][v]] = v;
    return r;
  }();
  CW out;
  // Two cells are skipped at each end of a row, the start or stop pattern and the row indicator,
  // so 18 cells give 14 values. The cluster follows from the row number, and at() throws if a cell
  // is not a pattern of that cluster.
  for (size_t r = 0; r < m.size(); ++r)
    for (size_t j = 2; j + 2 < m[r].size(); ++j) out.push_back(reverse[r % 3].at(m[r][j]));
  return out;
}

// Evaluates the sequence as a polynomial (first codeword highest) at x, mod 929.
int32_t evaluate(const CW& seq, int32_t x) {
  // Horner's rule with a reduction at each step, so the value stays below 929 however long the
  // sequence is.
  int64_t acc = 0;
  for (int32_t c : seq) acc = (acc * x + c) % 929;
  return static_cast<int32_t>(acc);
}

// Joins name and reason with a bar, so an error without a reason ends in a bare bar. Other
// exception types pass through and fail the test.
std::string expectError(PDF417Barcode& bc, const std::string& text) {
  try {
    bc.GetSymbolMatrixList(text);
  } catch (const PDF417Error& e) {
    return e.name() + "|" + e.reason();
  }
  return "no error";
}

TEST(PatternTable, FollowsTheClusterRuleAndIsDistinct) {
  EXPECT_EQ(PDF417_BITS[0][0], 31111136);
  EXPECT_EQ(PDF417_BITS[1][0], 51111125);
  EXPECT_EQ(PDF417_BITS[2][0], 21111155);
  for (int k = 0; k < 3; ++k) {
    std::set<int32_t> seen;
    for (int v = 0; v < 929; ++v) {
      const std::vector<int32_t> w = patternWidths(PDF417_BITS[k][v]);
      ASSERT_EQ(w.size(), 8u);
      int sum = 0;
      for (int x : w) sum += x;
      EXPECT_EQ(sum, 17);
      // The digits are bar and space widths in turn, and the rule uses the bars alone. For
      // 21111155 it gives 2 - 1 + 1 - 5 = -3, and adding 9 before the remainder turns that into
      // cluster 6.
      EXPECT_EQ((w[0] - w[2] + w[4] - w[6] + 9) % 9, 3 * k) << "cluster " << 3 * k << " value " << v;
      EXPECT_TRUE(seen.insert(PDF417_BITS[k][v]).second);
    }
  }
}

TEST(ErrorCorrection, CoefficientsAndCodewordsAreStandard) {
  // The generator for level 0 is (x - 3)(x - 9) = x^2 - 12x + 27. Its coefficients are stored
  // lowest power first and modulo 929, so -12 appears as 917; the leading 1 is not stored and the
  // rest of the row is zero.
  EXPECT_EQ(ERROR_COR_COEFF[0][0], 27);
  EXPECT_EQ(ERROR_COR_COEFF[0][1], 917);
  EXPECT_EQ(ERROR_COR_COEFF[0][2], 0);
  EXPECT_EQ((std::vector<int16_t>(ERROR_COR_COEFF[1].begin(), ERROR_COR_COEFF[1].begin() + 4)),
            (std::vector<int16_t>{522, 568, 723, 809}));
  const CW data{5, 453, 178, 121, 239};
  for (uint8_t level = 0; level <= 8; ++level) {
    PDF417Barcode bc;
    bc.setErrCorrectionLevel(level);
    CW seq = data;
    const CW ec = bc.ComputeErrorCodeWords(seq);
    ASSERT_EQ(static_cast<int32_t>(ec.size()), 2 << level);
    seq.insert(seq.end(), ec.begin(), ec.end());
    // Data followed by its correction codewords must be divisible by the generator, so it
    // evaluates to 0 at each power of 3 from 3^1 to 3^(2 << level). That is 2 roots at level 0 and
    // 512 at level 8, and it tests the result without repeating the encoder's division.
    int32_t root = 1;
    for (int i = 1; i <= (2 << level); ++i) {
      root = root * 3 % 929;
      ASSERT_EQ(evaluate(seq, root), 0) << "level " << int(level) << " root 3^" << i;
    }
  }
}

TEST(Geometry, DefaultsAndUnits) {
  PDF417Barcode bc;
  EXPECT_EQ(bc.NCols(), 14);
  EXPECT_EQ(bc.NRows(), 50);
  EXPECT_EQ(bc.CodeWordCapacity(), 700);
  EXPECT_EQ(bc.NoOfErrorCW(), 32);
  EXPECT_FLOAT_EQ(bc.yDimension(), 30);
  EXPECT_DOUBLE_EQ(bc.QuiteZone(), 250);
  EXPECT_EQ(bc.macroDCBFileID(), "072J");
  // Counts are rounded to the nearest whole: 316 modules give (316 - 69) / 17 = 14.5 columns,
  // hence 15. With the factor at 4, rows are 40 mils high and 1500 / 40 = 37.5 becomes 38.
  bc.setSymbolWidth(3.16f);
  EXPECT_EQ(bc.NCols(), 15);
  bc.setMulFactor(4);
  EXPECT_EQ(bc.NRows(), 38);
  // Unit 1 is centimetres, so 10 becomes 3937 mils; unit 2 below is inches, so 0.01 becomes 10
  // mils.
  bc.setUnitsOfSym(1);
  bc.setSymbolWidth(10);
  EXPECT_NEAR(bc.SymbolWidth(), 3937, 0.01);
  EXPECT_NEAR(MiscMethods::unitsFromMils(3937, 1), 10, 1e-4);
  bc.setUnitsOfX(2);
  bc.setXDimension(0.01f);
  EXPECT_NEAR(bc.xDimension(), 10, 1e-4);
}

TEST(Matrix, RowIndicatorsOfTheDefaultSymbol) {
  PDF417Barcode bc;
  struct Row { int32_t row, left, right; };
  // Each indicator is 30 * (row / 3) plus a term that rotates with the row: (50 - 1) / 3 = 16 for
  // the row count, 14 - 1 = 13 for the columns, and 3 * 4 + (50 - 1) % 3 = 13 for the level. Row
  // 49 has 30 * 16 = 480 as its base, giving 493 on the left and 496 on the right.
  for (const Row& r : std::vector<Row>{{0, 16, 13}, {1, 13, 16}, {2, 13, 13}, {3, 46, 43}, {49, 493, 496}}) {
    EXPECT_EQ(bc.LeftRowIndicator(r.row), r.left) << r.row;
    EXPECT_EQ(bc.RightRowIndicator(r.row), r.right) << r.row;
  }
  const SymbolMatrix m = bc.GetSymbolMatrixList("ROW CLUSTERS").at(0);
  ASSERT_EQ(m.size(), 50u);
  for (size_t r = 0; r < m.size(); ++r) {
    ASSERT_EQ(m[r].size(), 18u);
    EXPECT_EQ(m[r][0], kStartPattern);
    EXPECT_EQ(m[r][17], kStopPattern);
    EXPECT_EQ(m[r][1], PDF417_BITS[r % 3][bc.LeftRowIndicator(static_cast<int32_t>(r))]);
    EXPECT_EQ(m[r][16], PDF417_BITS[r % 3][bc.RightRowIndicator(static_cast<int32_t>(r))]);
  }
}

TEST(Symbols, EmptyTextIsOneSymbolOfPads) {
  PDF417Barcode bc;
  const auto list = bc.GetSymbolMatrixList("");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(bc.matrixListCount(), 1);
  const CW v = valuesOf(list[0]);
  ASSERT_EQ(v.size(), 700u);
  EXPECT_EQ(v[0], 668);
  // Codeword 0 holds the length, 668, which counts itself and the pads but not the correction
  // codewords. That leaves 667 pads of value 900.
  EXPECT_EQ(std::count(v.begin() + 1, v.begin() + 668, 900), 667);
  const CW ec = bc.ComputeErrorCodeWords(CW(v.begin(), v.begin() + 668));
  EXPECT_EQ(CW(v.begin() + 668, v.end()), ec);
}

TEST(Symbols, OneSymbolUpToItsCapacityThenMacro) {
  PDF417Barcode bc;
  bc.setMacroDCBFileID("ABCDEFG");
  // Two capital letters make one codeword.
  const auto exact = bc.GetSymbolMatrixList(std::string(2 * 667, 'Q'));
  ASSERT_EQ(exact.size(), 1u);
  const CW v = valuesOf(exact[0]);
  EXPECT_EQ(v[0], 668);
  EXPECT_NE(v[667], 900);  // no pad, no control block
  // One codeword more than fits, so the text is split and each part now also gives up room to a
  // control block.
  const auto two = bc.GetSymbolMatrixList(std::string(2 * 668, 'Q'));
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(bc.matrixListCount(), 2);
}

TEST(Symbols, MacroControlBlocksOfASequence) {
  PDF417Barcode bc;
  const std::string text = std::string(1400, 'Q');
  const auto list = bc.GetSymbolMatrixList(text);
  ASSERT_EQ(list.size(), 2u);
  const CW first = valuesOf(list[0]), second = valuesOf(list[1]);
  // After the marker 928 come two codewords for the segment index and four for the file ID 072J,
  // here its character codes. The index is written as 100000 + index in base 900: 111 * 900 + 100
  // = 100000 for the first symbol. The last symbol adds 922, so its block is 8 long, and both
  // blocks end exactly at codeword 668, after any pads.
  EXPECT_EQ(CW(first.begin() + 668 - 7, first.begin() + 668), (CW{928, 111, 100, 48, 55, 50, 74}));
  EXPECT_EQ(CW(second.begin() + 668 - 8, second.begin() + 668), (CW{928, 111, 101, 48, 55, 50, 74, 922}));
  // All the letters are there: 1400 letters, 700 codewords.
  int32_t letters = 0;
  // QQ is one codeword, 16 * 30 + 16 = 496, as Q has value 16. No length, pad or control codeword
  // here equals 496, so counting it counts the letters.
  for (const CW* v : {&first, &second})
    for (int i = 1; i < 668; ++i)
      if ((*v)[i] == 16 * 30 + 16) letters += 2;
  EXPECT_EQ(letters, 1400);
}

TEST(Symbols, LoneSymbolCarriesNoControlBlock) {
  PDF417Barcode bc;
  bc.setMacroDCBFileID("T2ABCDE");
  const CW v = valuesOf(bc.GetSymbolMatrixList("HELLO").at(0));
  EXPECT_EQ(std::count(v.begin(), v.begin() + 668, 928), 0);
}

TEST(ControlBlock, SegmentIndexAndFileID) {
  DataControlBlock dcb;
  // Index 800 is where the first index codeword steps up: 100800 = 112 * 900 + 0.
  EXPECT_EQ(dcb.controlBlockFor(800, {1, 2}), (CW{928, 112, 0, 1, 2}));
  EXPECT_EQ(dcb.segmentIndex(), 800);
  dcb.setLastSegment(true);
  EXPECT_EQ(dcb.controlBlockFor(0, {}), (CW{928, 111, 100, 922}));
  PDF417Barcode bc;
  EXPECT_EQ(bc.DCBFileID(), (CW{48, 55, 50, 74}));
  bc.setMacroDCBFileID("");
  EXPECT_EQ(bc.DCBFileID(), (CW{17, 53}));
  bc.setMacroDCBFileID("T2ABCDE");
  EXPECT_EQ(bc.DCBFileID().size(), 6u);
}

TEST(Symbols, HighestLevelAtDefaultSize) {
  PDF417Barcode bc;
  bc.setErrCorrectionLevel(8);
  // Level 8 takes 512 of the 700 codewords, leaving 188, and the length codeword takes one of
  // those: 187 pairs of letters fit and 188 do not.
  EXPECT_EQ(bc.GetSymbolMatrixList(std::string(2 * 187, 'Z')).size(), 1u);
  EXPECT_EQ(bc.GetSymbolMatrixList(std::string(2 * 188, 'Z')).size(), 2u);
}

TEST(Symbols, OverlongSegmentsShortenedNotCut) {
  // Capital letters and digits in turn change sub-mode at every character.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += (i % 2 ? char('0' + i % 10) : char('A' + i % 26));
  PDF417Barcode bc;
  const auto list = bc.GetSymbolMatrixList(text);
  ASSERT_GT(list.size(), 3u);
  for (size_t s = 0; s < list.size(); ++s) {
    const CW v = valuesOf(list[s]);
    EXPECT_EQ(v[0], 668);
    const CW ec = bc.ComputeErrorCodeWords(CW(v.begin(), v.begin() + 668));
    EXPECT_EQ(CW(v.begin() + 668, v.end()), ec) << "symbol " << s;
    const bool last = s + 1 == list.size();
    // The control block closes the data region, so position 667 holds the terminator 922 in the
    // last symbol. In the others it holds the last file ID codeword, 74 with the default ID.
    EXPECT_EQ(v[667] == 922, last) << "symbol " << s;
  }
}

struct Limit {
  const char* name;
  float width;   // inches
  float height;  // inches
  float factor;
  uint8_t level;
  // Zero lets the size checks run. The aspect case sets 1.5 and is refused although width and
  // height are both given.
  double aspect;
  std::string error;
};

class Limits : public ::testing::TestWithParam<Limit> {};

TEST_P(Limits, AreRefused) {
  // The cases are sized to reach one particular check. For example, 5.79 by 0.93 inches gives 30
  // columns and 31 rows, both allowed, but 930 codewords. In the last case 3 rows of 14 make 42
  // codewords, far fewer than the 512 that level 8 needs.
  const Limit& p = GetParam();
  PDF417Barcode bc;
  bc.setSymbolWidth(p.width);
  bc.setSymbolHeight(p.height);
  bc.setMulFactor(p.factor);
  bc.setErrCorrectionLevel(p.level);
  bc.setAspectRatio(p.aspect);
  EXPECT_EQ(expectError(bc, "SOME DATA"), p.error) << p.name;
  // A refused call must not leave a count of symbols behind.
  EXPECT_EQ(bc.matrixListCount(), 0);
}

// X is 10 mils: a width of (17 C + 69) / 100 inches gives C columns, a height of
// 0.03 R inches R rows.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Limits,
    ::testing::Values(
        Limit{"aspect", 3.07f, 1.5f, 3, 4, 1.5, "You have to specify Symbol Size|"},
        Limit{"930 codewords", 5.79f, 0.93f, 3, 4, 0,
              "Some parameters are out of range|Codeword capacity is bigger than 928"},
        Limit{"93 rows", 1.54f, 2.79f, 3, 2, 0,  // 93 rows
              "Some parameters are out of range|Number of rows 93 is outside 3 to 90"},
        Limit{"100 rows of 9", 2.22f, 3.0f, 3, 2, 0,
              "Some parameters are out of range|Number of rows 100 is outside 3 to 90"},
        Limit{"2 rows", 3.07f, 0.06f, 3, 0, 0,
              "Some parameters are out of range|Number of rows 2 is outside 3 to 90"},
        Limit{"31 columns", 5.96f, 0.3f, 3, 0, 0,
              "Some parameters are out of range|Number of columns 31 is outside 1 to 30"},
        Limit{"no columns", 0.69f, 1.5f, 3, 0, 0,
              "Some parameters are out of range|Number of columns 0 is outside 1 to 30"},
        Limit{"zero row height", 3.07f, 1.5f, 0, 4, 0,
              "Some parameters are out of range|Number of rows -1 is outside 3 to 90"},
        Limit{"level 9", 3.07f, 1.5f, 3, 9, 0,
              "Some parameters are out of range|Error correction level is above 8"},
        Limit{"no room for correction", 3.07f, 0.09f, 3, 8, 0,
              std::string(kPDF417NoRoom) + "|"}),
    [](const auto& info) {
      // Test names may hold just letters, digits and underscores, so "930 codewords" becomes
      // 930_codewords.
      std::string n = info.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Symbols, TooMuchDataForTheMacroBlockIsAnError) {
  PDF417Barcode bc;
  // 3 rows of 3 columns at level 0: 9 codewords, 6 for data, too few for a control block.
  bc.setSymbolWidth(1.2f);
  bc.setSymbolHeight(0.09f);
  bc.setErrCorrectionLevel(0);
  ASSERT_EQ(bc.NCols(), 3);
  ASSERT_EQ(bc.NRows(), 3);
  EXPECT_EQ(bc.GetSymbolMatrixList("ABCDEFGH").size(), 1u);
  // Forty letters need 20 codewords, which forces a split, but a control block with the default ID
  // needs 7 of the 6 available.
  EXPECT_EQ(expectError(bc, std::string(40, 'A')), std::string(kPDF417NoRoom) + "|");
  // 11 rows of 1 column: the control block fits but leaves no codeword a byte could use.
  bc.setSymbolWidth(0.86f);
  bc.setSymbolHeight(0.33f);
  ASSERT_EQ(bc.CodeWordCapacity(), 11);
  // Of 11 codewords, 2 go to correction, 1 to the length and 7 to the control block. The one left
  // could hold the switch to byte mode but not a byte as well.
  EXPECT_EQ(expectError(bc, std::string(40, '\x01')),
            std::string(kPDF417NoRoom) + "|A Macro PDF417 segment holds no data");
}

TEST(Symbols, MatrixRefusesCodewordsThatDoNotFit) {
  PDF417Barcode bc;
  // The limit is exact: 1 length codeword + 660 data + 7 control = 668. The last check refuses 929
  // because codewords run from 0 to 928.
  EXPECT_NO_THROW(bc.ComputeCodeWordMatrix(CW(660, 1), {928, 111, 100, 1, 2, 3, 922}));
  EXPECT_THROW(bc.ComputeCodeWordMatrix(CW(661, 1), {928, 111, 100, 1, 2, 3, 922}), PDF417Error);
  EXPECT_THROW(bc.ComputeCodeWordMatrix({929}, {}), PDF417Error);
}

TEST(Image, DefaultSymbolImage) {
  PDF417Barcode bc;
  const auto matrices = bc.GetSymbolMatrixList("IMAGE TEST");
  const auto images = bc.GetImageListFromMatrixList(matrices);
  ASSERT_EQ(images.size(), 1u);
  const PDF417Image& img = images[0];
  EXPECT_EQ(img.width, 344);
  EXPECT_EQ(img.height, 193);
  EXPECT_NEAR(img.nominalWidth, 3070, 0.01);
  EXPECT_NEAR(img.nominalHeight, 1500, 0.01);
  // Every module is one pixel, every row three, from pixel 24 on; the rest is white.
  const auto modules = BCDrawing::moduleRows(matrices[0]);
  ASSERT_EQ(modules.size(), 50u);
  ASSERT_EQ(modules[0].size(), 307u);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int col = x - 24, row = (y - 24) / 3;
      // Division truncates toward zero, so y = 22 and 23 would give row 0; testing y itself keeps
      // the top margin out. The flag also guards the lookup below, which would otherwise index
      // outside the modules.
      const bool inside = col >= 0 && col < 307 && y >= 24 && row < 50;
      ASSERT_EQ(img.isBlack(x, y), inside && modules[row][col]) << x << "," << y;
    }
  // The start pattern opens with a bar 8 pixels wide; the stop pattern ends with a 1-module bar.
  for (int x = 24; x < 32; ++x) EXPECT_TRUE(img.isBlack(x, 30));
  EXPECT_FALSE(img.isBlack(32, 30));
  EXPECT_TRUE(img.isBlack(330, 30));
  EXPECT_FALSE(img.isBlack(329, 30));
  EXPECT_FALSE(img.isBlack(331, 30));
}

TEST(Image, WiderModulesScale) {
  PDF417Barcode bc;
  // At 96 pixels an inch 31.25 mils are exactly 3 pixels, so nothing is lost to rounding. The
  // sizes follow from it: 307 * 31.25 = 9593.75 mils wide and 50 * 93.75 = 4687.5 high. Samples
  // are taken at the centre of each 3 by 9 block.
  bc.setXDimension(31.25f);  // 3 pixels a module, rows of 93.75 mils 9 pixels
  bc.setSymbolWidth(9.59375f);
  bc.setSymbolHeight(4.6875f);
  ASSERT_EQ(bc.NCols(), 14);
  ASSERT_EQ(bc.NRows(), 50);
  const auto matrices = bc.GetSymbolMatrixList("WIDE");
  const PDF417Image img = bc.GetImageListFromMatrixList(matrices).at(0);
  const int origin = static_cast<int>(250 * 0.096f + 0.5f);
  const auto modules = BCDrawing::moduleRows(matrices[0]);
  for (size_t r = 0; r < modules.size(); ++r)
    for (size_t c = 0; c < modules[r].size(); ++c)
      ASSERT_EQ(img.isBlack(origin + 3 * static_cast<int>(c) + 1, origin + 9 * static_cast<int>(r) + 4),
                modules[r][c]);
}

TEST(Image, EncodersOwnDrawingAt72PixelsPerInch) {
  PDF417Barcode bc;
  const auto matrices = bc.GetSymbolMatrixList("OWN");
  const PDF417Image img = bc.bitmapForMatrix(matrices[0], bc.SymbolWidth(), bc.SymbolHeight());
  EXPECT_EQ(img.width, 258);
  EXPECT_EQ(img.height, 145);
  // Pen at 18 pixels; the start bar of 8 modules is round(5.76) = 6 pixels, rows 2 pixels.
  for (int x = 18; x < 24; ++x) EXPECT_TRUE(img.isBlack(x, 18));
  EXPECT_FALSE(img.isBlack(24, 18));
  EXPECT_FALSE(img.isBlack(20, 17));
  EXPECT_TRUE(img.isBlack(20, 18 + 2 * 50 - 1));
  EXPECT_FALSE(img.isBlack(20, 18 + 2 * 50));
  const PDF417Image blank = PDF417Barcode::CreateMemBitmapOfSize(3, 2);
  EXPECT_EQ(blank.pixels, std::vector<uint8_t>(6, 255));
  EXPECT_THROW(PDF417Barcode::CreateMemBitmapOfSize(-1, 2), PDF417Error);
}

TEST(Image, HugeSizesAreRefused) {
  PDF417Barcode bc;
  // One column is 17 + 69 = 86 modules, here of 5 inches each, and the ten rows are 15 inches
  // high. The matrix is still small and is built; the refusal comes when the image would need over
  // 41000 by 14000 pixels.
  bc.setXDimension(5000);
  bc.setSymbolWidth(5000 * 0.086f);  // one column
  bc.setSymbolHeight(5000 * 0.003f * 10);
  bc.setErrCorrectionLevel(0);
  const auto matrices = bc.GetSymbolMatrixList("X");
  EXPECT_THROW(bc.GetImageListFromMatrixList(matrices), PDF417Error);
}

TEST(Capacity, EstimateFindsTheLongestFittingPrefix) {
  PDF417Barcode bc;
  // A text that fits whole returns its full length, not the capacity.
  EXPECT_EQ(bc.charsInCapacity("SHORT", 20), 5);
  EXPECT_EQ(bc.charsInCapacity(std::string(100, 'A'), 20), 40);
  // The 100 letters take 50 codewords and the switch to byte mode 1, which leaves 9. Six bytes
  // pack into 5 codewords and four more take one each, so 10 bytes fit: 110 characters.
  EXPECT_EQ(bc.charsInCapacity(std::string(100, 'A') + std::string(100, '\x01'), 60), 110);
}

TEST(Display, RowsAsText) {
  const SymbolMatrix m{{1, 22}, {333, 4}};
  EXPECT_EQ(PDF417Barcode::displayMatrix(m, 2, 2), (std::vector<std::string>{"  1  22", "  333  4"}));
  // The arguments are rows, then columns. Asking for 5 rows of a 2-row matrix gives 2, and each
  // value is written after two spaces without alignment.
  EXPECT_EQ(PDF417Barcode::displayMatrix(m, 5, 1), (std::vector<std::string>{"  1", "  333"}));
}

}  // namespace
}  // namespace ld
