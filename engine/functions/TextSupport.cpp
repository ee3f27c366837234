/*
 * Reads numbers from text, writes them in fixed notation and raises letters to upper case, with
 * results that do not depend on the process locale. Both number readers skip white space, measure
 * the numeric prefix with numberLength and pass exactly that piece to read, so the accepted syntax
 * is decided in one place. Upper case decodes UTF-8 to code points, maps them one by one and
 * encodes them again. Invalid bytes pass through that round trip as reserved code points, which
 * decode and encode must agree on. The functions keep no state between calls.
 */
#include "engine/functions/TextSupport.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ld::textnum {

namespace {

// Spelled out because the standard isspace follows the locale and needs its argument in the
// unsigned char range.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of s (sign, digits, ".", exponent); 0 when none.
size_t numberLength(std::string_view s) {
  // "-12.5e3x" gives 7, ".5" gives 2 and a lone "." or "-" gives 0.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" are numbers although one
  // side is empty.
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) ++j, ++expDigits;
    // The exponent belongs to the number only if it has a digit: "2e+" has length 1, and the "e+"
    // is left as other text.
    if (expDigits > 0) i = j;
  }
  return i;
}

// Locale-independent: "." is the decimal point whatever the process locale says.
double read(std::string_view s) {
  // from_chars does not accept a leading plus sign, though numberLength does.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large answers an infinity of the right sign, too small zero.
    bool neg = !s.empty() && s[0] == '-';
    size_t e = s.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    // from_chars leaves d unchanged when the result is out of range, so the answer is chosen from
    // the text: "-1e999" gives negative infinity and "1e-999" gives 0.
    return tiny ? 0.0 : (neg ? -HUGE_VAL : HUGE_VAL);
  }
  return d;
}

}  // namespace

// "12abc" gives 12. A text without a number gives 0, the same as "0"; wholeDouble can tell the two
// apart.
double leadingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  std::string_view rest = text.substr(i);
  size_t n = numberLength(rest);
  return n == 0 ? 0.0 : read(rest.substr(0, n));
}

std::optional<double> wholeDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  std::string_view rest = text.substr(i);
  size_t n = numberLength(rest);
  if (n == 0) return std::nullopt;
  // Only white space may follow the number: "12 " is accepted and "12abc" is not.
  for (size_t j = n; j < rest.size(); ++j)
    if (!isSpace(rest[j])) return std::nullopt;
  return read(rest.substr(0, n));
}

}  // namespace ld::textnum

namespace ld::utext {

namespace {
// Bytes below 0x80 are always valid, so the raw ones take up only U+DC80 to U+DCFF.
constexpr char32_t kRawByteBase = 0xDC00;  // lone low surrogates never come from valid UTF-8
}

std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else {
      // Reached by stray continuation bytes and by 0xC0, 0xC1 and 0xF5 to 0xFF, which cannot start
      // a valid sequence.
      out.push_back(kRawByteBase + c);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the loop from
    // reading past the end.
    bool ok = i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond Unicode.
    if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      // Only the lead byte is used up, so the bytes after it get a fresh start: E9 41 becomes
      // U+DCE9 and then "A".
      out.push_back(kRawByteBase + c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t cp : chars) {
    // Must come before the three-byte case, which would otherwise write these code points as three
    // bytes instead of the original one.
    if (cp >= kRawByteBase + 0x80 && cp <= kRawByteBase + 0xFF) {
      out.push_back(static_cast<char>(cp - kRawByteBase));
    } else if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 gives 0xC0 | 3 = C3 and then 0x80 | 0x29 = A9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string fixed(double x, int places) {
  if (places < 0) places = 0;
  if (places > 100) places = 100;
  if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
  // The longest result has a sign, 309 digits, the point and 100 places, 411 characters in all, so
  // to_chars always has room. Raising the limit on places means enlarging this buffer.
  std::string out(420, '\0');
  auto r = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, places);
  // to_chars writes no terminator; r.ptr marks the end of the text.
  out.resize(r.ptr - out.data());
  return out;
}

std::string upperCase(std::string_view utf8) {
  std::u32string in = decode(utf8);
  std::u32string out;
  out.reserve(in.size());
  for (char32_t c : in) {
    if (c >= U'a' && c <= U'z') {
      out.push_back(c - 0x20);
    } else if (c == 0x00DF) {  // sharp s
      out.append(U"SS");
    } else if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) {
      // U+00F7 is left out above because it is the division sign, and subtracting 0x20 would turn
      // it into the multiplication sign.
      out.push_back(c - 0x20);
    } else if (c == 0x00FF) {
      // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not
      // apply.
      out.push_back(0x0178);
    } else if (c >= 0x0100 && c <= 0x017F) {
      // Latin Extended-A: mostly pairs of upper (even) and lower (odd) letters, with a run
      // from U+0139 to U+0148 and from U+0179 to U+017E where the lower letter is even.
      bool oddRun = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
      // The single exceptions go before the pair rules, which would turn U+0131 into U+0130, the
      // dotted capital. Of the pairs, U+0101 becomes U+0100, while U+013A, inside a run, becomes
      // U+0139.
      if (c == 0x0131) out.push_back(U'I');            // dotless i
      else if (c == 0x0138 || c == 0x0149) out.push_back(c);  // kra, n preceded by apostrophe
      else if (c == 0x017F) out.push_back(U'S');       // long s
      else if (oddRun) out.push_back(c % 2 == 0 ? c - 1 : c);
      else out.push_back(c % 2 == 1 ? c - 1 : c);
    } else {
      // Capitals, digits, raw bytes and letters of other scripts stay as they are.
      out.push_back(c);
    }
  }
  return encode(out);
}

}  // namespace ld::utext
