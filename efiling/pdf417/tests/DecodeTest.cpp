// Round trips through zxing-cpp, an independent PDF417 decoder: text, bytes, numeric runs,
// mixed records, every error-correction level and Macro PDF417 sequences.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

#include "efiling/pdf417/ComputeDataCodeWords.h"
#include "efiling/pdf417/PDF417Barcode.h"

namespace ld {
namespace {

// The defaults are what a failed read returns; -1 is also the index expected of a readable symbol
// that belongs to no sequence.
struct Decoded {
  bool ok = false;
  std::string bytes;
  std::string ecLevel;
  int sequenceIndex = -1;
  std::string sequenceId;
  bool last = false;
};

Decoded decode(const PDF417Image& img) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  // The view only points into img.pixels, one grey byte a pixel with rows packed at img.width, so
  // img has to outlive the read.
  const ZXing::ImageView view(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  Decoded d;
  d.ok = r.isValid();
  if (!d.ok) return d;
  // Raw bytes are compared, not decoded text, so no character-set guess by the decoder can change
  // the result.
  d.bytes.assign(r.bytes().begin(), r.bytes().end());
  d.ecLevel = r.ecLevel();
  d.sequenceIndex = r.sequenceIndex();
  d.sequenceId = r.sequenceId();
  d.last = r.isLastInSequence();
  return d;
}

// Text goes in as UTF-8 but comes back as one byte a character: an e with acute accent is C3 A9 in
// the test string and E9 in the symbol.
std::string latin1(const std::string& utf8) { return ComputeDataCodeWords::UnicodeToISO8859(utf8); }

// The file ID as zxing reports it: each codeword as three digits.
std::string fileIdText(const std::vector<int32_t>& cws) {
  std::string s;
  for (int32_t c : cws) {
    std::string d = std::to_string(c);
    // Padding makes {48, 55, 50, 74} read 048055050074. The subtraction is unsigned, so a codeword
    // must stay below 1000; valid ones end at 928.
    s += std::string(3 - d.size(), '0') + d;
  }
  return s;
}

struct TextCase {
  // Used unchanged as the suffix of the test name, so it must be unique in its suite and hold just
  // letters, digits and underscores.
  const char* name;
  std::string text;
};

class RoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(RoundTrip, DecodesToTheSameText) {
  PDF417Barcode bc;
  const auto images = bc.GetPDF417BarcodeFromString(GetParam().text);
  ASSERT_EQ(images.size(), 1u);
  const Decoded d = decode(images[0]);
  ASSERT_TRUE(d.ok) << GetParam().name;
  EXPECT_EQ(d.bytes, latin1(GetParam().text)) << GetParam().name;
  EXPECT_EQ(d.ecLevel, "4");
  EXPECT_EQ(d.sequenceIndex, -1);
}

std::string allSubModes() {
  return "Corvane T2 2013: corporation PDF417; <tag> & 100% {ok} \"quoted\" ~tilde~ | a_b\\c "
         "MIXED case Text with 12 digits 123456789012 and punct !?@[]`'()\tTAB\r\nEND";
}

// Some literals are split after a hex escape because the escape takes in all hex digits that
// follow: \x1d300 would be one oversized character, not a separator and 300. The numeric case is
// longer than 44 digits, the largest group numeric compaction converts at once, so it needs a
// second group.
INSTANTIATE_TEST_SUITE_P(
    Texts, RoundTrip,
    ::testing::Values(
        // (An empty symbol, all pads, is left out: zxing-cpp reports no result for it.)
        TextCase{"one_character", "A"},
        TextCase{"alpha", "CORPORATION INCOME TAX RETURN"},
        TextCase{"lower", "declaration de revenus des societes"},
        TextCase{"all_sub_modes", allSubModes()},
        TextCase{"numeric", "12345678901234567890123456789012345678901234567890123456789"},
        TextCase{"numeric_between_text", "BN 123456789RC0001 YEAR 20131231000000000001 END"},
        TextCase{"records", "T2 100 0000012345\n200 123456789RC0001\x1d" "300 MAPLE LEAF INC.\n"
                            "\x1d\x1d" "400 20131231\nabc\x1d" "DEF\n"},
        TextCase{"latin1_letters", "Soci\xc3\xa9t\xc3\xa9 Qu\xc3\xa9" "bec \xc3\x80 Montr\xc3\xa9" "al \xc3\xa7\xc3\xb4"},
        TextCase{"short_runs", "a1B2c3D4;e5F6 g7H8:i9J0 \x1d" "k$L%m&N'o(P)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTripBytes, AllByteValues) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  PDF417Barcode bc;
  // Single bytes from 128 up are not valid UTF-8, so this input has to enter through the Latin-1
  // call.
  const auto images = bc.GetPDF417BarcodeFromLatin1(bytes);
  ASSERT_EQ(images.size(), 1u);
  const Decoded d = decode(images[0]);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, bytes);
}

TEST(RoundTripLevels, EveryErrorCorrectionLevel) {
  const std::string text = "LEVEL TEST 0123456789012345 abc";
  for (uint8_t level = 0; level <= 8; ++level) {
    PDF417Barcode bc;
    bc.setErrCorrectionLevel(level);
    const auto images = bc.GetPDF417BarcodeFromString(text);
    ASSERT_EQ(images.size(), 1u);
    const Decoded d = decode(images[0]);
    ASSERT_TRUE(d.ok) << "level " << int(level);
    EXPECT_EQ(d.bytes, text);
    EXPECT_EQ(d.ecLevel, std::to_string(level));
  }
}

struct MacroCase {
  const char* name;
  std::string text;
  std::string fileId;
};

class MacroRoundTrip : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroRoundTrip, SegmentsJoinToTheText) {
  const MacroCase& c = GetParam();
  PDF417Barcode bc;
  bc.setMacroDCBFileID(c.fileId);
  const auto images = bc.GetPDF417BarcodeFromString(c.text);
  // Three symbols guarantee one in the middle, which neither has index 0 nor is marked last.
  ASSERT_GE(images.size(), 3u) << c.name;
  std::string joined;
  const std::string id = fileIdText(bc.DCBFileID());
  for (size_t i = 0; i < images.size(); ++i) {
    const Decoded d = decode(images[i]);
    ASSERT_TRUE(d.ok) << c.name << " segment " << i;
    EXPECT_EQ(d.sequenceIndex, static_cast<int>(i));
    EXPECT_EQ(d.sequenceId, id);
    EXPECT_EQ(d.last, i + 1 == images.size()) << "segment " << i;
    joined += d.bytes;
  }
  EXPECT_EQ(joined, latin1(c.text)) << c.name;
}

std::string records(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "T2 " + std::to_string(100 + i) + " 00000" + std::to_string(i * 7919) + " Ligne Num\xc3\xa9ro " +
         std::to_string(i) + "\x1d\n";
  return s;
}

// For n = 4 this gives A1C3: a letter at even positions, a digit at odd ones, so the encoder can
// never settle in one text sub-mode.
std::string alternating(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i % 2 ? char('0' + i % 10) : char('A' + i % 26));
  return s;
}

// Lengths are chosen to pass two symbols. The 1600 equal bytes pack six to five codewords, about
// 1334 in all, while two default symbols hold at most 2 * 664 once the length codeword and a
// control block of three or more are taken off.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MacroRoundTrip,
    ::testing::Values(MacroCase{"records", records(120), "T2AB123"},
                      MacroCase{"digits", std::string(6000, '7') + "X", "072J"},
                      MacroCase{"alternating", alternating(2500), ""},
                      MacroCase{"bytes", std::string(1600, '\x01'), "ID"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ld
