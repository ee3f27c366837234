#pragma once
// Turns one text into PDF417 data codewords: text compaction (alpha, lower, mixed and
// punctuation sub-modes), byte compaction and numeric compaction, chosen run by run; with a
// codeword budget it stops early and reports how much of the text it used.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

class ComputeDataCodeWords {
public:
  enum Method : int32_t { kBytesOnly = 0, kAutomatic = 3 };
  enum Mode : int32_t { kAlpha = 0, kLower = 1, kMixed = 2, kPunct = 3, kNumeric = 4, kByte = 5 };

  // latin1: the source as ISO 8859-1 bytes. budget > 5 limits the codewords to about
  // budget - 5; 0 means no limit.
  ComputeDataCodeWords(std::string latin1, int32_t method = kAutomatic, int32_t budget = 0);

  // Factories over UTF-8 text (converted with UnicodeToISO8859).
  static ComputeDataCodeWords initWithCompaction(std::string_view text,
                                                 int32_t method,
                                                 int32_t budget);
  static ComputeDataCodeWords withCompaction(std::string_view text,
                                             int32_t method);

  // The codewords (computed on the first call). Method 3: automatic; 0: byte compaction of
  // the whole text without a latch; any other method: none.
  const std::vector<int32_t>& dataCodeWordList();
  // Source bytes consumed.
  int32_t noProcessed() const { return curDataPtr; }

  // UTF-8 text to Latin-1 bytes; a character Latin-1 lacks, or a malformed byte, becomes '?'.
  static std::string UnicodeToISO8859(std::string_view text);

  // UTF-8 text to code page 437 bytes; a character the code page lacks becomes '?'.
  static std::string UnicodeToPC437(std::string_view text);
  // Bytes before the first zero byte.
  static int32_t LengthOfCStringData(std::string_view bytes);
  // count bytes from start, clamped to the text.
  static std::string substring(std::string_view bytes, int32_t start, int32_t count);

  // Character class of a byte in the given text sub-mode: 0 alpha, 1 lower, 2 mixed,
  // 3 punctuation, 7 none.
  static int32_t TextType(uint8_t byte, int32_t subMode);
  static bool IsTextCompactable(uint8_t byte);
  static bool IsTextMode(int32_t mode) { return mode >= 0 && mode < 4; }
  // Text value of a character code (or switch code) in a sub-mode; 0 when absent.
  static int32_t base30Value(int32_t code, int32_t subMode);

  // Run length of a kind (0-3 class, 4 digits, 5 byte run, 6 text run) from `from`, below
  // min(to, source length).
  int32_t countCharType(int32_t kind, int32_t from, int32_t to) const;

private:
  void GetSourceDataCodeWords();
  void Base256To900();
  void NumericCompact(int32_t n);
  void TextCompact(int32_t n);
  void ByteCompact(int32_t n);
  void changeCompactMode(int32_t target, int32_t& count);
  void emitSwitch(int32_t code, int32_t newMode);
  void AddTextCompactChar(int32_t value);
  void AddPadChar();
  void AddDataCW(int32_t cw);

  int32_t maxCW;
  int32_t textCWComp_curCount = 0;
  int32_t textCWComp_bas30Val1 = 0;
  int32_t textCWComp_bas30Val2 = 0;
  int32_t sourceDataLengthX;
  std::string sourceData;
  int32_t curDataPtr = 0;
  int32_t curCompactMode = kAlpha;
  std::vector<int32_t> sourceDataCW;
  int32_t curDataCWPtr = 0;
  int32_t tempShiftMode = 6;
  std::vector<int32_t> dataCodeWordList_;
  int32_t specifiedCompactMethod;
  bool computed_ = false;
};

}  // namespace ld
