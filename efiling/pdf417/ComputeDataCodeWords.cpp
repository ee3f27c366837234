/*
 * Encodes a byte string as PDF417 codewords, run by run. The main loop measures the run at
 * curDataPtr with countCharType, emits a latch or shift codeword, and hands the run to the
 * numeric, text or byte compactor, which appends to sourceDataCW and advances curDataPtr.
 * curCompactMode carries the current mode or text sub-mode from one run to the next, so runs must
 * be encoded in source order. The work happens once, on the first request for the list.
 */
#include "efiling/pdf417/ComputeDataCodeWords.h"

#include <algorithm>
#include <array>

#include "efiling/pdf417/BarcodeConstants.h"
#include "efiling/pdf417/Pdf417Math.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

constexpr const char* kMixedList = "48:57,38,35,43,37,61,94";
constexpr const char* kPunctList = "10,33,34,39,40,41,59,60,62:64,91:93,95,96,123:126";
// These bytes stand in both the mixed and the punctuation row of Base30ValTable, so their class
// depends on the sub-mode in force.
constexpr const char* kDualList = "9,13,36,42,44:47,58";

// Class of every byte outside the mode-dependent cases: 0-3, 7 none, 8 dual, 9 space.
const std::array<int8_t, 256>& baseClasses() {
  // A function-local static is built on the first call, and the language makes that initialisation
  // thread-safe.
  static const std::array<int8_t, 256> table = [] {
    std::array<int8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      if (b >= 65 && b <= 90) t[b] = 0;
      else if (b >= 97 && b <= 122) t[b] = 1;
      else if (Pdf417Math::inList(kMixedList, b)) t[b] = 2;
      else if (Pdf417Math::inList(kPunctList, b)) t[b] = 3;
      else if (Pdf417Math::inList(kDualList, b)) t[b] = 8;
      else if (b == 32) t[b] = 9;
      else t[b] = 7;
    }
    return t;
  }();
  return table;
}

// Code points of the bytes 0x80 to 0xFF of code page 437.
constexpr std::array<char16_t, 128> kPC437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Calls f with each code point of a UTF-8 text, or -1 for a byte that starts no valid sequence.
template <typename F>
void forEachCodePoint(std::string_view text, F f) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      f(static_cast<int32_t>(b));
      ++i;
      continue;
    }
    // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 get length 0 and are reported as
    // invalid.
    const size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    uint32_t cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above 0x10FFFF, which the bit pattern alone
    // would let through.
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    // Moves on by one byte, so the bytes after a bad lead byte are tried afresh. A text ending in
    // the cut-off sequence E2 82 yields -1 twice.
    if (!ok) {
      f(-1);
      ++i;
      continue;
    }
    f(static_cast<int32_t>(cp));
    i += len;
  }
}

bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Emits the base-900 digits of value, most significant first.
void emitBase900(GStack<int32_t>& stack, std::vector<int32_t>& out) {
  while (auto v = stack.Pop()) out.push_back(*v);
}

}  // namespace

// A budget of 0 makes maxCW negative, which the main loop takes as no limit. The length is read
// before latin1 is moved away because sourceDataLengthX is declared ahead of sourceData; the
// declaration order must stay so.
ComputeDataCodeWords::ComputeDataCodeWords(std::string latin1, int32_t method, int32_t budget)
    : maxCW(budget - 5),
      sourceDataLengthX(static_cast<int32_t>(latin1.size())),
      sourceData(std::move(latin1)),
      specifiedCompactMethod(method) {}

ComputeDataCodeWords ComputeDataCodeWords::initWithCompaction(
    std::string_view text, int32_t method, int32_t budget) {
  return ComputeDataCodeWords(UnicodeToISO8859(text), method, budget);
}
ComputeDataCodeWords ComputeDataCodeWords::withCompaction(std::string_view text,
                                                          int32_t method) {
  return initWithCompaction(text, method, 0);
}

std::string ComputeDataCodeWords::UnicodeToISO8859(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Latin-1 bytes equal the first 256 code points, so C3 A9 becomes the single byte E9.
  forEachCodePoint(text, [&](int32_t cp) { out.push_back(cp >= 0 && cp <= 0xFF ? static_cast<char>(cp) : '?'); });
  return out;
}

std::string ComputeDataCodeWords::UnicodeToPC437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](int32_t cp) {
    char mapped = '?';
    if (cp >= 0 && cp < 0x80) {
      mapped = static_cast<char>(cp);
    } else {
      // The index in the table is the byte's offset from 0x80: 0x00E9 stands at index 2 and
      // becomes 0x82. The -1 of a malformed byte matches no entry and stays '?'.
      for (size_t k = 0; k < kPC437High.size(); ++k)
        if (kPC437High[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out.push_back(mapped);
  });
  return out;
}

int32_t ComputeDataCodeWords::LengthOfCStringData(std::string_view bytes) {
  const size_t zero = bytes.find('\0');
  return static_cast<int32_t>(zero == std::string_view::npos ? bytes.size() : zero);
}

std::string ComputeDataCodeWords::substring(std::string_view bytes, int32_t start,
                                                                   int32_t count) {
  // A negative start is moved to 0 without shortening count.
  if (start < 0) start = 0;
  if (count <= 0 || static_cast<size_t>(start) >= bytes.size()) return {};
  return std::string(bytes.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int32_t ComputeDataCodeWords::TextType(uint8_t byte, int32_t subMode) {
  const int8_t c = baseClasses()[byte];
  // Keeps a byte that both sub-modes hold in punctuation when that is current, which saves a
  // switch.
  if (c == 8) return subMode == kPunct ? 3 : 2;
  // Space has a value in alpha, lower and mixed, so it stays in the current one of these.
  // Punctuation has no space, and there it counts as alpha and forces a switch.
  if (c == 9) return subMode == kLower ? 1 : subMode == kMixed ? 2 : 0;
  return c;
}

bool ComputeDataCodeWords::IsTextCompactable(uint8_t byte) {
  return byte == 9 || byte == 10 || byte == 13 || (byte >= 32 && byte <= 126);
}

int32_t ComputeDataCodeWords::base30Value(int32_t code, int32_t subMode) {
  // Guards the row index, since curCompactMode can also hold the numeric or byte mode.
  if (!IsTextMode(subMode)) return 0;
  for (int32_t i = 0; i < 30; ++i)
    if (Base30ValTable[subMode][i] == code) return i;
  return 0;
}

// Looks ahead without moving curDataPtr. Kinds 0 to 3 depend on curCompactMode, so their result is
// valid only until the next sub-mode switch. Kinds 5 and 6 call back into this method to measure
// the runs inside them.
int32_t ComputeDataCodeWords::countCharType(int32_t kind, int32_t from,
                                            int32_t to) const {
  const int32_t end = std::min(to, sourceDataLengthX);
  if (from < 0 || from >= end || kind < 0 || kind > 6) return 0;
  auto byteAt = [&](int32_t p) { return static_cast<uint8_t>(sourceData[p]); };
  int32_t pos = from;
  switch (kind) {
    case 4:
      while (pos < end && isDigit(byteAt(pos))) ++pos;
      break;
    case 6:
      while (pos < end && IsTextCompactable(byteAt(pos))) {
        if (isDigit(byteAt(pos))) {
          const int32_t d = countCharType(4, pos, end);
          // Thirteen or more digits end a text run, so that the main loop can switch to numeric
          // compaction there. Shorter digit runs stay in the text.
          if (d >= 13) break;
          pos += d;
        } else {
          ++pos;
        }
      }
      break;
    case 5:
      while (pos < end) {
        if (!IsTextCompactable(byteAt(pos))) {
          ++pos;
          continue;
        }
        // Measures up to the end of the source, not to end, so a limit cannot make a long text run
        // look short. The result is clipped after the loop. Text runs below 6 bytes are absorbed:
        // 0x80, 'a', 'b', 0x80 is one byte run of 4.
        const int32_t t = countCharType(6, pos, sourceDataLengthX);
        if (t >= 6) break;
        pos += t;
        const int32_t d = countCharType(4, pos, sourceDataLengthX);
        if (d >= 13) break;
        pos += d;
        if (t == 0 && d == 0) break;
      }
      pos = std::min(pos, end);
      break;
    default:  // a text class in the current sub-mode
      while (pos < end && TextType(byteAt(pos), curCompactMode) == kind) ++pos;
      break;
  }
  return pos - from;
}

// Until this has run, noProcessed returns 0. The reference points into this object and lives no
// longer than it does.
const std::vector<int32_t>& ComputeDataCodeWords::dataCodeWordList() {
  if (!computed_) {
    computed_ = true;
    if (specifiedCompactMethod == kAutomatic) GetSourceDataCodeWords();
    else if (specifiedCompactMethod == kBytesOnly) Base256To900();
    dataCodeWordList_ = sourceDataCW;
  }
  return dataCodeWordList_;
}

void ComputeDataCodeWords::AddDataCW(int32_t cw) {
  sourceDataCW.push_back(cw);
  curDataCWPtr = static_cast<int32_t>(sourceDataCW.size());
}

// Encodes the whole source and pays no regard to maxCW.
void ComputeDataCodeWords::Base256To900() {
  ByteCompact(sourceDataLengthX);
}

void ComputeDataCodeWords::GetSourceDataCodeWords() {
  const bool limited = maxCW > 0;
  bool last = false;
  while (curDataPtr < sourceDataLengthX && !last) {
    // Digits are tested first, then text, then bytes. The text count stops at a long digit run and
    // the byte count stops at both, so each run ends where a better mode can begin.
    int32_t n = countCharType(4, curDataPtr, sourceDataLengthX);
    if (limited && n >= 13) {
      // Keeps one codeword for the latch and reckons 2.8 digits to each of the others, a little
      // under the 44 digits that fit in 15. With maxCW 20 and nothing written yet, 19 * 2.8 leaves
      // room for 53 digits.
      const auto room = static_cast<int32_t>((maxCW - 1 - curDataCWPtr) * 2.8);
      if (room < 2) break;
      if (n > room) {
        n = room;
        last = true;
      }
    }
    if (n >= 13) {
      AddDataCW(902);
      curCompactMode = kNumeric;
      NumericCompact(n);
      continue;
    }
    n = countCharType(6, curDataPtr, sourceDataLengthX);
    if (limited && n >= 5) {
      // A codeword holds two text values, but sub-mode switches use values too, hence 1.6
      // characters per codeword.
      const auto room = static_cast<int32_t>((maxCW - 1 - curDataCWPtr) * 1.6);
      if (room < 2) break;
      if (n > room) {
        n = room;
        last = true;
      }
    }
    if (n >= 5) {
      // A symbol starts in text alpha, so a text run at the very start needs no latch. In every
      // other case 900 also returns the sub-mode to alpha, which the next line mirrors.
      if (curCompactMode != kAlpha) AddDataCW(900);
      curCompactMode = kAlpha;
      // 6 stands for no pending shift; it lies outside the sub-mode numbers 0 to 3.
      tempShiftMode = 6;
      TextCompact(n);
      continue;
    }
    n = countCharType(5, curDataPtr, sourceDataLengthX);
    // Zero occurs when the budget has cut a long digit run below 13, as the other two counts stop
    // in front of it. Leaving here avoids a latch with no data after it.
    if (n == 0) break;
    if (limited) {
      // Reckons one codeword per byte, which is enough because full groups of six need just five.
      const int32_t room = maxCW - curDataCWPtr - 1;
      if (room < 2) break;
      if (n > room) {
        n = room;
        last = true;
      }
    }
    // 913 shifts for a single byte and leaves the text sub-mode in force, so curCompactMode is not
    // changed.
    if (n == 1 && IsTextMode(curCompactMode)) {
      AddDataCW(913);
    } else {
      // 924 announces a byte count divisible by 6, 901 any other: 12 bytes give 924 and ten
      // codewords, 7 bytes give 901, five codewords and one single byte.
      AddDataCW(n % 6 == 0 ? 924 : 901);
      curCompactMode = kByte;
    }
    ByteCompact(n);
  }
}

void ComputeDataCodeWords::NumericCompact(int32_t n) {
  const std::string digits = substring(sourceData, curDataPtr, n);
  for (size_t start = 0; start < digits.size(); start += 44) {
    // The leading 1 preserves leading zeros. Thirteen zeros become 10^13, which is 15 217 379 11
    // 100 in base 900.
    std::string number = "1" + substring(digits, static_cast<int32_t>(start), 44);
    GStack<int32_t> stack;
    // The loop ends on the exact text "0", so it relies on quotients without leading zeros.
    // Remainders come out lowest first and the stack turns them round.
    while (number != "0") {
      std::string quotient;
      int32_t rem = 0;
      Pdf417Math::divideDigits(number, 900, quotient, rem);
      stack.Push(rem);
      number = quotient;
    }
    emitBase900(stack, sourceDataCW);
  }
  curDataCWPtr = static_cast<int32_t>(sourceDataCW.size());
  curDataPtr += n;
}

// The caller must keep n within the bytes left in sourceData, as the reads are not checked here.
void ComputeDataCodeWords::ByteCompact(int32_t n) {
  int32_t left = n;
  while (left >= 6) {
    uint64_t value = 0;
    // Six bytes form a 48-bit number, and 256^6 is less than 900^5, so five codewords hold it. The
    // bytes 0 0 0 0 4 0 make 1024, written as 0 0 0 1 124.
    for (int k = 0; k < 6; ++k) value = (value << 8) | static_cast<uint8_t>(sourceData[curDataPtr++]);
    GStack<int32_t> stack;
    for (int k = 0; k < 5; ++k) {
      stack.Push(static_cast<int32_t>(value % 900));
      value /= 900;
    }
    emitBase900(stack, sourceDataCW);
    left -= 6;
  }
  // The one to five bytes left over each take a codeword of their own.
  for (; left > 0; --left) sourceDataCW.push_back(static_cast<uint8_t>(sourceData[curDataPtr++]));
  curDataCWPtr = static_cast<int32_t>(sourceDataCW.size());
}

// Holds the first value of a pair until the second arrives: 1 and 2 become the codeword 30 * 1 + 2
// = 32.
void ComputeDataCodeWords::AddTextCompactChar(int32_t value) {
  if (textCWComp_curCount == 0) {
    textCWComp_bas30Val1 = value;
    textCWComp_curCount = 1;
    return;
  }
  textCWComp_bas30Val2 = value;
  textCWComp_curCount = 0;
  AddDataCW(30 * textCWComp_bas30Val1 + textCWComp_bas30Val2);
}

void ComputeDataCodeWords::AddPadChar() {
  if (textCWComp_curCount == 0) return;
  // In alpha, lower and mixed, 29 is a shift to punctuation, which has no effect with no text
  // value after it.
  AddTextCompactChar(29);
  // 29 is al in the punctuation sub-mode: the text goes on in alpha.
  if (curCompactMode == kPunct) curCompactMode = kAlpha;
}

// The switch is looked up in the sub-mode being left, so the value must be written before
// curCompactMode changes. A shift sets just tempShiftMode and the current sub-mode stays.
void ComputeDataCodeWords::emitSwitch(int32_t code, int32_t newMode) {
  AddTextCompactChar(base30Value(code, curCompactMode));
  if (code == kTextAS || code == kTextPS) tempShiftMode = newMode;
  else curCompactMode = newMode;
}

// Weighs a shift, which costs one value per character, against a latch, which is paid once. count
// is the length of the coming run; after a shift it is cut to 1, and TextCompact measures the rest
// again. From lower, four capitals latch through mixed, while three are shifted one at a time.
void ComputeDataCodeWords::changeCompactMode(int32_t target, int32_t& count) {
  const int32_t k = count;
  switch (curCompactMode) {
    case kAlpha:
      if (target == kLower) emitSwitch(kTextLL, kLower);
      else if (target == kMixed) emitSwitch(kTextML, kMixed);
      else if (k <= 3) emitSwitch(kTextPS, kPunct);
      else {
        // Alpha has no direct latch to punctuation. The first call makes mixed current, and the
        // second finds its code in that row.
        emitSwitch(kTextML, kMixed);
        emitSwitch(kTextPL, kPunct);
      }
      break;
    case kLower:
      if (target == kMixed) emitSwitch(kTextML, kMixed);
      else if (target == kAlpha) {
        if (k <= 3) emitSwitch(kTextAS, kAlpha);
        else {
          // Lower offers just a shift to alpha, so a lasting change goes by way of mixed.
          emitSwitch(kTextML, kMixed);
          emitSwitch(kTextAL, kAlpha);
        }
      } else if (k <= 2) emitSwitch(kTextPS, kPunct);
      else {
        emitSwitch(kTextML, kMixed);
        emitSwitch(kTextPL, kPunct);
      }
      break;
    case kMixed:
      if (target == kLower) emitSwitch(kTextLL, kLower);
      else if (target == kAlpha) emitSwitch(kTextAL, kAlpha);
      else if (k <= 2) emitSwitch(kTextPS, kPunct);
      else emitSwitch(kTextPL, kPunct);
      break;
    default:  // punctuation
      // The one switch in the punctuation row leads to alpha, so every way out starts there.
      emitSwitch(kTextAL, kAlpha);
      if (target == kLower) emitSwitch(kTextLL, kLower);
      else if (target == kMixed) emitSwitch(kTextML, kMixed);
      break;
  }
  if (tempShiftMode != 6) count = 1;
}

// Turns a text run into values and pairs them into codewords. "Abc12" from alpha gives 0, 27 (to
// lower), 1, 2, 28 (to mixed), 1, 2 and the pad 29, hence the codewords 27 32 841 89.
void ComputeDataCodeWords::TextCompact(int32_t n) {
  const int32_t end = std::min(curDataPtr + n, sourceDataLengthX);
  while (curDataPtr < end) {
    const auto first = static_cast<uint8_t>(sourceData[curDataPtr]);
    const int32_t t = TextType(first, curCompactMode);
    if (t > kPunct) {  // not text: cannot occur inside a text run
      AddTextCompactChar(29);
      ++curDataPtr;
      continue;
    }
    // Measured anew on each pass, since a switch changes the class of spaces and of bytes shared
    // by two sub-modes.
    int32_t k = countCharType(t, curDataPtr, end);
    if (t != curCompactMode) changeCompactMode(t, k);
    for (int32_t i = 0; i < k; ++i) {
      const auto b = static_cast<uint8_t>(sourceData[curDataPtr + i]);
      // A shift covers one character; clearing it here sends the next one back to the current
      // sub-mode.
      if (tempShiftMode != 6) {
        AddTextCompactChar(base30Value(b, tempShiftMode));
        tempShiftMode = 6;
      } else {
        AddTextCompactChar(base30Value(b, curCompactMode));
      }
    }
    curDataPtr += k;
  }
  // Completes a half-filled pair, because the latch of a following run is a whole codeword and
  // cannot share one with text.
  AddPadChar();
}

}  // namespace ld
