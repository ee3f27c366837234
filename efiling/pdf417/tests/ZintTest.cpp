// Checks against the zint tool: the pattern table is re-derived for a sample of codewords,
// and three symbols are compared module for module with `zint --dump` output kept in
// tests/data (and with zint itself when it is installed).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "efiling/pdf417/BarcodeConstants.h"
#include "efiling/pdf417/ComputeDataCodeWords.h"
#include "efiling/pdf417/PDF417Barcode.h"

namespace ld {
namespace {

using Modules = std::vector<std::vector<bool>>;

// Asks the shell whether it finds the command, so the result depends on the PATH of the test run.
bool haveZint() { return std::system("command -v zint >/dev/null 2>&1") == 0; }

// Output lines of zint for data that holds only letters, digits and spaces.
std::vector<std::string> zintDump(const std::string& data, int cols, int rows, int level) {
  const std::string cmd = "zint -b 55 --dump --cols=" + std::to_string(cols) + " --rows=" + std::to_string(rows) +
                          " --secure=" + std::to_string(level) + " -d '" + data + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(cmd.c_str(), "r");
  // An empty result is enough to report failure, because callers compare the dump with an expected
  // number of rows or stored symbol.
  if (!pipe) return lines;
  std::array<char, 4096> buf{};
  std::string out;
  while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
  // Lines are split after all output is joined, since fgets returns a line longer than the buffer
  // in pieces.
  pclose(pipe);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Hex dump lines (two hex digits a byte, a last single digit for 4 bits) to modules.
Modules parseDump(const std::vector<std::string>& lines, size_t width) {
  Modules rows;
  for (const std::string& line : lines) {
    std::vector<bool> bits;
    std::istringstream in(line);
    for (std::string tok; in >> tok;) {
      const int value = std::stoi(tok, nullptr, 16);
      // Each hex digit gives 4 modules, highest bit first, so the token length matters: "08" is 8
      // modules and "8" is 4.
      const int n = 4 * static_cast<int>(tok.size());
      for (int b = n - 1; b >= 0; --b) bits.push_back((value >> b) & 1);
    }
    // Drops the fill bits at the end of the row. Four columns make 17 * 8 + 1 = 137 modules,
    // dumped as 35 digits or 140 bits, so 3 go.
    bits.resize(width);
    rows.push_back(bits);
  }
  return rows;
}

// A file that cannot be opened gives no lines, which the caller's row count check then catches.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Widths of the 17 modules from `start`, as a pattern number.
int32_t patternAt(const std::vector<bool>& row, size_t start) {
  int32_t pattern = 0;
  size_t i = start;
  // Both loops stop at 17 modules, so a run reaching into the next pattern is not counted too
  // long. The row must have at least start + 17 modules. Only widths are recorded, not whether the
  // first run is black.
  while (i < start + 17) {
    int run = 0;
    const bool v = row[i];
    while (i < start + 17 && row[i] == v) ++i, ++run;
    pattern = pattern * 10 + run;
  }
  return pattern;
}

PDF417Barcode encoderFor(int cols, int rows, int level) {
  PDF417Barcode bc;
  // Unit 0 takes the sizes as mils. With 10-mil modules and 30-mil rows, 9 columns and 30 rows
  // become 2220 by 900.
  bc.setUnitsOfSym(0);
  bc.setSymbolWidth(static_cast<float>((17 * cols + 69) * 10));
  bc.setSymbolHeight(static_cast<float>(rows * 30));
  bc.setErrCorrectionLevel(static_cast<uint8_t>(level));
  return bc;
}

TEST(ZintPatterns, SampleOfTheTableIsRederived) {
  if (!haveZint()) GTEST_SKIP() << "zint is not installed; the pattern table is not re-derived";
  const int cols = 9, rows = 30, level = 6;
  std::map<std::pair<int, int32_t>, int32_t> seen;
  uint32_t seed = 2013;
  for (int sample = 0; sample < 3; ++sample) {
    std::string digits;
    for (int i = 0; i < 44 * 5; ++i) {
      // A fixed seed and wrapping unsigned arithmetic give the same digits on every run, so a
      // mismatch can be repeated.
      seed = seed * 1103515245u + 12345u;
      digits += static_cast<char>('0' + (seed >> 16) % 10);
    }
    PDF417Barcode bc = encoderFor(cols, rows, level);
    ComputeDataCodeWords data(digits);
    // This matrix holds codeword values, not patterns, so each cell can index the table. The 220
    // digits make 5 groups of 15 codewords, well inside the 142 that level 6 leaves of 270.
    const SymbolMatrix values = bc.ComputeCodeWordMatrix(data.dataCodeWordList(), {});
    const Modules zint = parseDump(zintDump(digits, cols, rows, level), 17 * (cols + 4) + 1);
    ASSERT_EQ(zint.size(), static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int j = 1; j <= cols + 2; ++j) {
        const int32_t pattern = patternAt(zint[r], 17 * static_cast<size_t>(j));
        ASSERT_EQ(PDF417_BITS[r % 3][values[r][j]], pattern)
            << "cluster " << 3 * (r % 3) << " value " << values[r][j];
        seen[{r % 3, values[r][j]}] = pattern;
      }
  }
  // Guards against a sample that repeats too few values. Three symbols offer 990 cells against 3 *
  // 929 = 2787 table entries, so this is a partial check by design.
  EXPECT_GT(seen.size(), 500u);
}

struct DumpCase {
  const char* file;
  std::string data;
  int cols, rows, level;
};

class ZintSymbols : public ::testing::TestWithParam<DumpCase> {};

TEST_P(ZintSymbols, EqualZintModuleForModule) {
  const DumpCase& c = GetParam();
  const size_t width = 17 * (c.cols + 4) + 1;
  const Modules stored = parseDump(readLines(std::string(LD_TEST_DATA) + "/" + c.file), width);
  ASSERT_EQ(stored.size(), static_cast<size_t>(c.rows)) << c.file;
  // The stored dump is tested in any case; an installed zint additionally confirms that the dump
  // still matches the tool.
  if (haveZint()) {
    EXPECT_EQ(parseDump(zintDump(c.data, c.cols, c.rows, c.level), width), stored);
  }

  PDF417Barcode bc = encoderFor(c.cols, c.rows, c.level);
  const auto matrices = bc.GetSymbolMatrixList(c.data);
  ASSERT_EQ(matrices.size(), 1u);
  // Compares the matrix before any drawing, so a failure here points to the encoding and one in
  // the loop below to the image.
  EXPECT_EQ(BCDrawing::moduleRows(matrices[0]), stored);

  // The image, sampled at module centres, shows the same rows from the top.
  const PDF417Image img = bc.GetImageListFromMatrixList(matrices).at(0);
  for (int r = 0; r < c.rows; ++r)
    for (size_t m = 0; m < width; ++m)
      ASSERT_EQ(img.isBlack(24 + static_cast<int>(m), 24 + 3 * r + 1), stored[r][m]) << "row " << r << " module " << m;
}

// Data must fit one symbol at the given size and level. For the alpha case, 4 * 7 = 28 codewords
// less 8 for correction and 1 for the length leave 19, and 27 capitals and spaces need 14.
INSTANTIATE_TEST_SUITE_P(Dumps, ZintSymbols,
                         ::testing::Values(DumpCase{"alpha.dump", "LEDGERDESK PDF ENCODER TEST", 4, 7, 2},
                                           DumpCase{"numeric.dump", "201312310123456789012345678901", 3, 8, 1},
                                           DumpCase{"lower.dump", "ledgerdesk barcode", 2, 14, 3}));

}  // namespace
}  // namespace ld
