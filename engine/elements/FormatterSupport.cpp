/*
 * Converts between UTF-8 bytes and code points, does the small text edits of the formatters, and
 * passes rounding, date and validation questions on to the helper library. The character functions
 * rest on toChars and the toUtf8 pair: counting, repairing and upper-casing decode first and
 * encode again where a text is wanted. The text edits work on bytes instead, which suits the ASCII
 * characters they look for, since no byte of a multi-byte UTF-8 character is below 0x80. Malformed
 * input never fails; it comes out as replacement characters.
 */
#include "engine/elements/FormatterSupport.h"

#include "helperkit/Helperkit.h"

namespace ld::formatter_support {

// The lead byte gives the length and the top bits, and each continuation byte adds six bits below
// them. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
std::u32string toChars(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
    // fails the bound, so s[i + k] below stays inside the text.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok) {
      // Overlong forms, surrogates and values beyond Unicode are malformed.
      static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      // The table is indexed by sequence length. C1 81 decodes to 0x41, which is below the
      // two-byte minimum 0x80, so it is refused.
      if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
    }
    if (ok) {
      out.push_back(cp);
      i += len;
    } else {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a good character after a broken lead byte survives: E9 41
      // gives U+FFFD and then A.
      ++i;
    }
  }
  return out;
}

std::string toUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string toUtf8(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) out += toUtf8(c);
  return out;
}

// Counts code points, not bytes; each malformed byte counts as one character.
std::size_t charCount(std::string_view utf8) { return toChars(utf8).size(); }

std::string sanitizeUtf8(std::string_view utf8) { return toUtf8(toChars(utf8)); }

bool isAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string upper(std::string_view utf8) {
  std::u32string t = toChars(utf8);
  for (char32_t& c : t) {
    if (c >= U'a' && c <= U'z') {
      c -= 32;
    } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
      c -= 32;
    } else if (c == 0xFF) {
      c = 0x178;
    } else if (c == 0x153) {
      c = 0x152;
    }
  }
  return toUtf8(t);
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string removeBlanks(std::string_view s) { return removeAll(s, ' '); }

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty search text is found at every position, so the loop would not come to an end.
  if (from.empty()) return s;
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Steps over the inserted text, so replacing a with aa does not find its own result again.
    pos += to.size();
  }
  return s;
}

std::string removeAll(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char x : s) {
    if (x != c) out += x;
  }
  return out;
}

namespace {
bool trimmedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && trimmedBlank(s[b])) ++b;
  while (e > b && trimmedBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string trim(std::string&& s) {
  // The tail is cut before the front, so fewer characters have to be moved down.
  std::size_t e = s.size();
  while (e > 0 && trimmedBlank(s[e - 1])) --e;
  s.erase(e);
  std::size_t b = 0;
  while (b < s.size() && trimmedBlank(s[b])) ++b;
  s.erase(0, b);
  return std::move(s);
}

std::optional<Decimal> parseWholeNumber(std::string_view text) {
  // One memory for each thread, so no lock is needed. A text that is no number is remembered too,
  // as nullopt.
  thread_local LastReading<std::optional<Decimal>> last;
  return last.of(text, [](std::string_view t) -> std::optional<Decimal> {
    const std::string trimmed = trim(t);
    if (trimmed.empty()) return std::nullopt;
    return Decimal::tryParse(trimmed);
  });
}

Decimal roundDecimal(const Decimal& n, int places) { return Helperkit::roundedToPlaces(n, places); }

std::string yearDayToSlashed(double yearDay) {
  const auto date = DateConversions::getDTFromDouble(yearDay);
  return date ? DateConversions::toYYYYMMDDString(*date) : std::string();
}

double slashedToYearDay(const std::string& text) {
  // An empty date field gives 0, the value for no date, without asking the converter.
  if (text.empty()) return 0;
  return DateConversions::yearMMDDToYearNoOfDays(text);
}

bool validatePostalCode(const std::string& code) { return PostalCodeValidation::ValidatePostalCode(code); }
bool validateSIN(const std::string& sin) { return SINValidation::ValidateSIN(sin); }
bool validatePIN(const std::string& pin) { return PINValidation::ValidatePIN(pin); }
bool validateNEQBusinessNumber(const std::string& neq) {
  return NEQBusinessNumberValidation::validateNEQBusinessNumber(neq);
}

namespace {
// The validators take an int, so the code point is converted here once for all of them.
int cp(char32_t c) { return static_cast<int>(c); }
}  // namespace

bool isValidForNameField(char32_t c) { return GeneralValidations::isValidForNameField(cp(c)); }
bool isValidForStreetField(char32_t c) { return GeneralValidations::isValidForStreetField(cp(c)); }
bool isValidForCityField(char32_t c) { return GeneralValidations::isValidForCityField(cp(c)); }
bool isValidForProvinceField(char32_t c) { return GeneralValidations::isValidForProvinceField(cp(c)); }
bool isValidForBussField(char32_t c) { return GeneralValidations::isValidForBussField(cp(c)); }
bool isValidForAddressField(char32_t c) { return GeneralValidations::isValidForAddressField(cp(c)); }
bool isValidForCareOfField(char32_t c) { return GeneralValidations::isValidForCareOfField(cp(c)); }
bool isAccent(char32_t c) { return GeneralValidations::isAccent(cp(c)); }

std::string removeAllInvalidFromName(const std::string& s) { return GeneralValidations::removeAllInvalidFromName(s); }
std::string removeAllInvalidFromStreet(const std::string& s) {
  return GeneralValidations::removeAllInvalidFromStreet(s);
}
std::string removeFirstInvalidCharactersFromCareOf(const std::string& s) {
  return GeneralValidations::removeFirstInvalidCharactersFromCareOf(s);
}

}  // namespace ld::formatter_support
