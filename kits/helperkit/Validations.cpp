/*
 * Decides whether identifiers, e-mail addresses and field characters are well formed, and strips
 * characters that a field may not hold. The identifier checks work on raw bytes with small ASCII
 * helpers and refuse by returning false. The field checks share one family of code point
 * predicates, built on each other from names up to care-of lines. Those predicates are reached in
 * two ways: single values pass through codePoint first, while whole texts are decoded from UTF-8
 * by keepOnly, allPass or the care-of trimming. No state is kept between calls.
 */
#include "helperkit/Validations.h"

#include "helperkit/Utf8.h"

namespace ld {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Changes ASCII a to z and leaves other bytes as they are, so digits and blanks can be passed
// through it without a test.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An empty text passes, since no character fails. Callers therefore test the length as well.
bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// Also true for an empty text, so callers settle the length before they rely on it.
bool allZero(std::string_view s) {
  for (char c : s)
    if (c != '0') return false;
  return true;
}

// A negative signed byte stands for its Latin-1 character.
int codePoint(int c) {
  // Values below -128 cannot be a signed byte and become -1, which the letter and punctuation
  // tests both refuse.
  if (c < 0) return c >= -128 ? c + 256 : -1;
  return c;
}

// The range test has to come before the cast: code point 0x12D cut to one byte is 0x2D, the
// hyphen, and would pass as punctuation.
bool inSet(int cp, std::string_view punctuation) {
  return cp >= 0 && cp < 0x80 && punctuation.find(static_cast<char>(cp)) != std::string_view::npos;
}

bool accentCp(int cp) {
  switch (cp) {
    case 0xC0: case 0xC2: case 0xC4: case 0xC6: case 0xC7: case 0xC8: case 0xC9: case 0xCA:
    case 0xCB: case 0xCE: case 0xCF: case 0xD4: case 0xD6: case 0xD9: case 0xDB: case 0xDC:
    case 0xE0: case 0xE2: case 0xE4: case 0xE6: case 0xE7: case 0xE8: case 0xE9: case 0xEA:
    case 0xEB: case 0xEE: case 0xEF: case 0xF4: case 0xF6: case 0xF9: case 0xFB: case 0xFC:
    // 0x152, 0x153 and 0x178 lie outside Latin-1, so a negative byte can't reach them through
    // codePoint; they come from decoded text or from a caller passing the code point itself.
    case 0xFF: case 0x152: case 0x153: case 0x178:
      return true;
    default:
      return false;
  }
}

bool letterCp(int cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || accentCp(cp); }

// The four sets are nested: city adds digits to name, street adds punctuation to city, and care-of
// adds two more signs to street. A character added here is therefore accepted by the three wider
// sets too.
bool nameChar(int cp) { return letterCp(cp) || inSet(cp, " -'."); }
bool cityChar(int cp) { return nameChar(cp) || (cp >= '0' && cp <= '9'); }
bool streetChar(int cp) { return cityChar(cp) || inSet(cp, ",#/&()"); }
bool careOfChar(int cp) { return streetChar(cp) || inSet(cp, "%:"); }

// Copies the original bytes of a kept character by its offset and length instead of encoding it
// again. Bytes that decode to -1 are dropped.
template <typename Pred>
std::string keepOnly(std::string_view text, Pred ok) {
  std::string out;
  out.reserve(text.size());
  for (const auto& ch : utf8::decode(text))
    if (ch.cp >= 0 && ok(ch.cp)) out.append(text.substr(ch.offset, ch.length));
  return out;
}

// One byte that is not valid UTF-8 fails the whole text, whereas keepOnly just leaves it out.
template <typename Pred>
bool allPass(std::string_view text, Pred ok) {
  for (const auto& ch : utf8::decode(text))
    if (ch.cp < 0 || !ok(ch.cp)) return false;
  return true;
}

}  // namespace

// ---- SIN / business number ----

bool SINValidation::ValidateSIN(std::string_view s) {
  if (s.size() != 9 || !allDigits(s) || allZero(s)) return false;
  int sum = 0;
  for (size_t i = 0; i < 9; ++i) {
    int d = s[i] - '0';
    // Luhn test: the second, fourth, sixth and eighth digits are doubled, and 9 is taken off a
    // two-digit result, which equals adding its two digits. For 046454286 the terms are
    // 0+8+6+8+5+8+2+7+6 = 50, a multiple of ten, so it passes.
    if (i % 2 == 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return sum % 10 == 0;
}

bool PINValidation::ValidatePIN(std::string_view s) { return s.size() == 8 && allDigits(s) && !allZero(s); }

// ---- Postal codes ----

bool PostalCodeValidation::ValidatePostalCode(std::string_view text) {
  std::string s;
  if (text.size() == 6) {
    s = std::string(text);
  } else if (text.size() == 7 && text[3] == ' ') {
    // Drops the blank so that both spellings reach the loop as six characters: "K1A 0B1" becomes
    // "K1A0B1". A seventh character other than this blank is refused.
    s = std::string(text.substr(0, 3)) + std::string(text.substr(4));
  } else {
    return false;
  }
  for (size_t i = 0; i < 6; ++i) {
    const char c = upper(s[i]);
    if (i % 2 == 1) {
      if (!isDigit(c)) return false;
      continue;
    }
    if (!isAsciiLetter(c)) return false;
    if (std::string_view("DFIOQU").find(c) != std::string_view::npos) return false;
    if (i == 0 && (c == 'W' || c == 'Z')) return false;
  }
  return true;
}

// Does not check the rest of the code: "X" alone gives "NT", and "K" followed by anything gives
// "ON". Callers that need a real postal code use validatePostalCodeForProvince.
std::string PostalCodeValidation::provinceForPostalCode(std::string_view text) {
  if (text.empty()) return {};
  switch (upper(text[0])) {
    case 'A': return "NL";
    case 'B': return "NS";
    case 'C': return "PE";
    case 'E': return "NB";
    case 'G': case 'H': case 'J': return "QC";
    case 'K': case 'L': case 'M': case 'N': case 'P': return "ON";
    case 'R': return "MB";
    case 'S': return "SK";
    case 'T': return "AB";
    case 'V': return "BC";
    case 'Y': return "YT";
    case 'X': {
      if (text.size() >= 3 && text[1] == '0') {
        const char c = upper(text[2]);
        if (c == 'A' || c == 'B' || c == 'C') return "NU";
      }
      return "NT";
    }
    default: return {};
  }
}

bool PostalCodeValidation::validatePostalCodeForProvince(std::string_view text, std::string_view prov) {
  if (!ValidatePostalCode(text) || prov.size() != 2) return false;
  // Each first letter that ValidatePostalCode accepts has an entry in the table, so p holds two
  // letters here. The size test keeps the two index reads in range.
  const std::string p = provinceForPostalCode(text);
  return p.size() == 2 && p[0] == upper(prov[0]) && p[1] == upper(prov[1]);
}

// ---- Quebec enterprise number ----

bool NEQBusinessNumberValidation::validateNEQBusinessNumber(std::string_view s) {
  // Ten digits are settled here for good, so a leading zero can't fall through to the other forms.
  // A first digit other than zero also rules out ten zeros.
  if (s.size() == 10 && allDigits(s)) return s[0] != '0';
  if (s.size() == 10 && isAsciiLetter(s[0]) && isAsciiLetter(s[1])) {
    const std::string_view digits = s.substr(2);
    return allDigits(digits) && !allZero(digits);
  }
  if (s.size() == 8) return allDigits(s) && !allZero(s);
  return false;
}

// ---- E-mail ----

bool EmailValidation::validateEmail(std::string_view s) {
  if (s.empty() || s.size() > 254) return false;
  const size_t at = s.find('@');
  // Exactly one @ is required; a second one anywhere refuses the address, and quoted local parts
  // are not supported.
  if (at == std::string_view::npos || s.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = s.substr(0, at);
  const std::string_view domain = s.substr(at + 1);
  if (local.empty() || local.size() > 64 || domain.empty()) return false;

  static constexpr std::string_view kLocalPunct = "!#$%&'*+/=?^_`{|}~-";
  if (local.front() == '.' || local.back() == '.') return false;
  // prev remembers the last character so that two dots in a row are refused. Dots at either end
  // were ruled out just above.
  char prev = 0;
  for (char c : local) {
    if (c == '.') {
      if (prev == '.') return false;
    } else if (!isAsciiLetter(c) && !isDigit(c) && kLocalPunct.find(c) == std::string_view::npos) {
      return false;
    }
    prev = c;
  }

  int labels = 0;
  size_t start = 0;
  std::string_view last;
  // Cuts the domain at its dots. A leading, trailing or doubled dot produces an empty label, which
  // is refused before front() and back() are called on it.
  while (true) {
    const size_t dot = domain.find('.', start);
    const std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isAsciiLetter(c) && !isDigit(c) && c != '-') return false;
    ++labels;
    last = label;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (labels < 2 || last.size() < 2) return false;
  for (char c : last)
    if (!isAsciiLetter(c)) return false;
  return true;
}

// ---- Field characters ----

bool GeneralValidations::isAccent(int c) { return accentCp(codePoint(c)); }
bool GeneralValidations::isLetter(int c) { return letterCp(codePoint(c)); }

bool GeneralValidations::isValidForNameField(int c) { return nameChar(codePoint(c)); }
bool GeneralValidations::isValidForStreetField(int c) { return streetChar(codePoint(c)); }
bool GeneralValidations::isValidForCityField(int c) { return cityChar(codePoint(c)); }
bool GeneralValidations::isValidForProvinceField(int c) { return nameChar(codePoint(c)); }
bool GeneralValidations::isValidForBussField(int c) { return streetChar(codePoint(c)); }
bool GeneralValidations::isValidForAddressField(int c) { return streetChar(codePoint(c)); }
bool GeneralValidations::isValidForCareOfField(int c) { return careOfChar(codePoint(c)); }

std::string GeneralValidations::removeAllInvalidFromName(std::string_view text) { return keepOnly(text, nameChar); }
std::string GeneralValidations::removeAllInvalidFromStreet(std::string_view text) { return keepOnly(text, streetChar); }
std::string GeneralValidations::removeAllInvalidFromCity(std::string_view text) { return keepOnly(text, cityChar); }

// Works from the first character that can begin a line and copies from there unfiltered, so " -
// c/o Marie" gives "c/o Marie". A text with no letter, digit or "%" gives the empty text.
std::string GeneralValidations::removeFirstInvalidCharactersFromCareOf(std::string_view text) {
  for (const auto& ch : utf8::decode(text)) {
    if (ch.cp >= 0 && (letterCp(ch.cp) || (ch.cp >= '0' && ch.cp <= '9') || ch.cp == '%'))
      return std::string(text.substr(ch.offset));
  }
  return {};
}

bool GeneralValidations::isValidNameText(std::string_view text) { return allPass(text, nameChar); }
bool GeneralValidations::isValidStreetText(std::string_view text) { return allPass(text, streetChar); }

}  // namespace ld
