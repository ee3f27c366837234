/*
 * Checks the compaction of bytes into codewords, the character conversions that precede it and the
 * digit-text arithmetic beneath it. Expected codewords are written out in full, so a change in
 * when the compactor switches mode shows up as a changed list even if the result would still
 * decode. Error cases compare both the name and the reason of the exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iconv.h>
#include <string>
#include <vector>

#include "efiling/pdf417/ComputeDataCodeWords.h"
#include "efiling/pdf417/PDF417Error.h"
#include "efiling/pdf417/Pdf417Math.h"

namespace ld {
namespace {

using CW = std::vector<int32_t>;

// Tests that expect the whole text to be compacted leave the budget at 0.
CW compact(const std::string& latin1, int32_t budget = 0) {
  ComputeDataCodeWords c(latin1, ComputeDataCodeWords::kAutomatic, budget);
  return c.dataCodeWordList();
}

struct Case {
  const char* name;
  std::string text;
  CW expected;
};

class AutomaticCompaction : public ::testing::TestWithParam<Case> {};

TEST_P(AutomaticCompaction, GivesTheExpectedCodewords) {
  EXPECT_EQ(compact(GetParam().text), GetParam().expected) << GetParam().name;
}

// Text codewords pack two values as 30 x first + second. "ABCDE" gives 0 x 30 + 1 = 1, 2 x 30 + 3
// = 63 and 4 x 30 + 29 = 149, where 29 is the pad. In "ABCD1234" the 841 is 28 x 30 + 1, a latch
// to the mixed sub-mode followed by the digit 1. Six bytes pack into five codewords, and a seventh
// stands alone as its own value.
INSTANTIATE_TEST_SUITE_P(
    Examples, AutomaticCompaction,
    ::testing::Values(
        Case{"empty", "", {}},
        Case{"short lower text is bytes", "abc", {901, 97, 98, 99}},
        Case{"alpha with pad", "ABCDE", {1, 63, 149}},
        Case{"alpha then mixed digits", "ABCD1234", {1, 63, 841, 63, 149}},
        Case{"13 digits are numeric", "1234567890123", {902, 17, 110, 836, 811, 223}},
        Case{"five letters do not end a byte run", "ABCDE\x1d" "FGHIJ",
             {1, 63, 149, 924, 49, 53, 177, 517, 614}},
        Case{"lone separator is shifted", "ABCDEF\x1dGHIJKLM", {1, 63, 125, 913, 29, 187, 249, 311, 389}},
        Case{"four punctuation latch, then al", "AB;<>@CD", {1, 865, 1, 63, 872, 119}},
        Case{"three punctuation are shifted", "AB;<>CD", {1, 870, 871, 872, 63}},
        Case{"six bytes latch 924", "\x80\x81\x82\x83\x84\x85", {924, 215, 318, 502, 193, 33}},
        Case{"seven bytes latch 901", "\x80\x81\x82\x83\x84\x85\x86", {901, 215, 318, 502, 193, 33, 0x86}},
        Case{"lower latch and space", "ab cd", {27 * 30 + 0, 1 * 30 + 26, 2 * 30 + 3}},
        Case{"line feed in punctuation", "ABCD\nEFGH", {1, 63, 29 * 30 + 15, 4 * 30 + 5, 6 * 30 + 7}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "alpha with pad" becomes
      // "alpha_with_pad". Names must still differ after this replacement.
      std::string n = info.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Pins the threshold from both sides: a run of twelve digits must not produce the numeric latch
// 902, and a run of thirteen must produce exactly one.
TEST(Compaction, DigitRunsGoNumericAtThirteen) {
  const CW twelve = compact("AB123456789012CD");
  EXPECT_EQ(std::count(twelve.begin(), twelve.end(), 902), 0);
  const CW thirteen = compact("AB1234567890123CDEFG");
  ASSERT_EQ(std::count(thirteen.begin(), thirteen.end(), 902), 1);
  // After the numeric run the text resumes with the text latch.
  EXPECT_NE(std::find(thirteen.begin(), thirteen.end(), 900), thirteen.end());
}

// A numeric group is converted with a 1 put in front, so the lone 45th digit 7 becomes the number
// 17 in a group of its own.
TEST(Compaction, NumericGroupsHoldFortyFourDigits) {
  EXPECT_EQ(compact(std::string(44, '7')).size(), 16u);  // 902 + 15
  const CW d45 = compact(std::string(45, '7'));
  ASSERT_EQ(d45.size(), 17u);  // 902 + 15 + one codeword for "17"
  EXPECT_EQ(d45.back(), 17);
}

TEST(Compaction, BudgetStopsANumericRunEarly) {
  ComputeDataCodeWords c(std::string(200, '5'), ComputeDataCodeWords::kAutomatic, 30);
  // The 24 codewords are the latch, 15 for the first 44 digits and 8 for the next 23, which makes
  // 67 digits processed.
  EXPECT_EQ(c.dataCodeWordList().size(), 24u);
  EXPECT_EQ(c.noProcessed(), 67);
  ComputeDataCodeWords unlimited(std::string(200, '5'));
  unlimited.dataCodeWordList();
  EXPECT_EQ(unlimited.noProcessed(), 200);
}

TEST(Compaction, BytesOnlyMethodHasNoLatch) {
  EXPECT_EQ(ComputeDataCodeWords::withCompaction("072J", 0).dataCodeWordList(),
            (CW{48, 55, 50, 74}));
  // The literal is split because A is a hexadecimal digit and would otherwise be read as part of
  // the escape before it. The first six bytes become five codewords and the last stays 65.
  EXPECT_EQ(ComputeDataCodeWords("\x80\x81\x82\x83\x84\x85" "A", ComputeDataCodeWords::kBytesOnly).dataCodeWordList(),
            (CW{215, 318, 502, 193, 33, 65}));
  // A method code the compactor does not know yields no codewords and no exception.
  EXPECT_TRUE(ComputeDataCodeWords::withCompaction("abc", 7).dataCodeWordList().empty());
}

TEST(Compaction, ByteStringHelpers) {
  // The explicit length keeps the zero byte inside the string, so the count of 2 shows that the
  // helper stops there.
  EXPECT_EQ(ComputeDataCodeWords::LengthOfCStringData(std::string("ab\0cd", 5)), 2);
  EXPECT_EQ(ComputeDataCodeWords::LengthOfCStringData("abc"), 3);
  EXPECT_EQ(ComputeDataCodeWords::substring("012345", 2, 3), "234");
  EXPECT_EQ(ComputeDataCodeWords::substring("012345", 4, 9), "45");
  EXPECT_EQ(ComputeDataCodeWords::substring("012345", 7, 1), "");
}

// A character without a Latin-1 equivalent becomes one question mark however many bytes it took,
// as the three-byte euro sign shows. Malformed input is replaced too, and the text around it
// survives.
TEST(Compaction, UnicodeToLatin1) {
  EXPECT_EQ(ComputeDataCodeWords::UnicodeToISO8859("A\xc3\xa9" "B"), "A\xe9" "B");  // e acute
  EXPECT_EQ(ComputeDataCodeWords::UnicodeToISO8859("\xe2\x82\xac"), "?");           // euro sign
  EXPECT_EQ(ComputeDataCodeWords::UnicodeToISO8859("a\xff" "b\xc3"), "a?b?");        // malformed
  EXPECT_EQ(ComputeDataCodeWords::UnicodeToISO8859("\xf0\x9f\x98\x80!"), "?!");
}

TEST(Compaction, UnicodeToPC437AgreesWithIconv) {
  // This handle only finds out whether the platform knows the code page; the conversions in the
  // loop use their own.
  iconv_t cd = iconv_open("IBM437", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no IBM437";
  for (int b = 0x80; b < 0x100; ++b) {
    // The character of byte b, in UTF-8, from iconv's reverse table.
    iconv_t back = iconv_open("UTF-8", "IBM437");
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(back, &ip, &il, &op, &ol), static_cast<size_t>(-1));
    iconv_close(back);
    // iconv moves op past the last byte it wrote, so the difference is the length of the character
    // in UTF-8.
    const std::string utf8(out, static_cast<size_t>(op - out));
    EXPECT_EQ(ComputeDataCodeWords::UnicodeToPC437(utf8), std::string(1, static_cast<char>(b))) << b;
  }
  iconv_close(cd);
  EXPECT_EQ(ComputeDataCodeWords::UnicodeToPC437("Az\xe2\x82\xac\xff"), "Az??");
}

// A character found in several sub-modes stays in the current one where it can: the comma answers
// 2 in mode 2 and 3 in mode 3. The space has no place in mode 3 and answers 0, and bytes outside
// the text set answer 7.
TEST(Compaction, TextTypeDependsOnSubMode) {
  struct Row { uint8_t byte; int32_t mode; int32_t expected; };
  for (const Row& r : std::vector<Row>{{'A', 1, 0}, {'z', 0, 1}, {'5', 3, 2}, {'#', 0, 2}, {'@', 0, 3},
                                       {'\n', 2, 3}, {',', 2, 2}, {',', 3, 3}, {' ', 0, 0}, {' ', 1, 1},
                                       {' ', 2, 2}, {' ', 3, 0}, {0x1d, 0, 7}, {0xe9, 0, 7}})
    EXPECT_EQ(ComputeDataCodeWords::TextType(r.byte, r.mode), r.expected) << int(r.byte) << " in " << r.mode;
}

TEST(Pdf417MathTest, InListReadsValuesAndRanges) {
  EXPECT_TRUE(Pdf417Math::inList("10,33,62:64", 63));
  EXPECT_TRUE(Pdf417Math::inList("10,33,62:64", 10));
  EXPECT_FALSE(Pdf417Math::inList("10,33,62:64", 65));
  EXPECT_FALSE(Pdf417Math::inList("", 0));
  // The value 9 matches nothing before the bad range, so the search has to reach it.
  try {
    Pdf417Math::inList("1,a:4", 9);
    FAIL() << "no error";
  } catch (const PDF417Error& e) {
    EXPECT_EQ(e.name(), "Format Exception");
    EXPECT_EQ(e.reason(), "Invalid value encountered in range String");
  }
}

// The rows cover a quotient below 1, zeros inside the number and lengths beyond 64 bits. For
// instance 1111111112 x 900 + 100 = 1000000000900.
TEST(Pdf417MathTest, LongDivisionIsExact) {
  struct Row { std::string digits; int32_t divisor; std::string quotient; int32_t remainder; };
  for (const Row& r : std::vector<Row>{{"11234567890123", 900, "12482853211", 223},
                                       {"899", 900, "0", 899},
                                       {"100000000000000000000000000000", 900, "111111111111111111111111111", 100},
                                       {"1000000000900", 900, "1111111112", 100}}) {
    std::string q;
    int32_t m = -1;
    Pdf417Math::divideDigits(r.digits, r.divisor, q, m);
    EXPECT_EQ(q, r.quotient) << r.digits;
    EXPECT_EQ(m, r.remainder) << r.digits;
  }
  // Starting from non-empty values proves that a zero divisor clears both outputs.
  std::string q = "x";
  int32_t m = 5;
  Pdf417Math::divideShortDigits("123", 0, q, m);
  EXPECT_EQ(q, "");
  EXPECT_EQ(m, 0);
}

TEST(Pdf417MathTest, ModAndDivOfNumberTexts) {
  EXPECT_DOUBLE_EQ(Pdf417Math::modulo("1000", 7), 6);
  EXPECT_DOUBLE_EQ(Pdf417Math::modulo("100000000000000000000000000000", 900), 100);
  // Short input keeps six decimals in the quotient, while the 30-digit number below takes the long
  // division and has none.
  EXPECT_EQ(Pdf417Math::divide("1000", 7), "142.000000");
  EXPECT_EQ(Pdf417Math::divide("100000000000000000000000000000", 900), "111111111111111111111111111");
  EXPECT_EQ(Pdf417Math::divideExact("1000", 7), "142");
  // Rounding goes towards minus infinity, so -10 / 3 gives -4 and not -3.
  EXPECT_EQ(Pdf417Math::divideExact("-10", 3), "-4");
  EXPECT_EQ(Pdf417Math::moduloExact("1000", 7), "6");
  EXPECT_EQ(Pdf417Math::moduloForQuotient("1000", 7, "100"), "300");
  struct Bad { std::function<void()> call; std::string name, reason; };
  for (const Bad& b : std::vector<Bad>{
           {[] { Pdf417Math::modulo("12", 0); }, "Numeric Exception", "0 divider have been passed to MOD function"},
           {[] { Pdf417Math::modulo("12x", 5); }, "Numeric Exception", "Invalid Numeric data passed to MOD function"},
           {[] { Pdf417Math::divide("12", 0); }, "Numeric Exception", "0 divider have been passed to MOD function"},
           {[] { Pdf417Math::divide("abc", 5); }, "Format Exception", "Error parsing NSString to double"},
           {[] { Pdf417Math::divideExact("1", 0); }, "Numeric Exception", "0 divider have been passed to MOD function"}}) {
    try {
      b.call();
      // ADD_FAILURE records the miss and lets the remaining rows run, where FAIL would leave the
      // test at once.
      ADD_FAILURE() << "no error for " << b.reason;
    } catch (const PDF417Error& e) {
      EXPECT_EQ(e.name(), b.name);
      EXPECT_EQ(e.reason(), b.reason);
    }
  }
}

}  // namespace
}  // namespace ld
