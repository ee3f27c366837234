/*
 * Does arithmetic on numbers held as text, which may be far longer than a built-in integer, and
 * looks values up in comma-separated lists. Long digit texts are divided digit by digit as on
 * paper, short ones go through double or integer arithmetic, and a third group of methods uses
 * Decimal. Nothing is kept between calls; results come back as return values or through reference
 * parameters.
 */
#include "efiling/pdf417/Pdf417Math.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "decimal/Decimal.h"

#include "efiling/pdf417/PDF417Error.h"

namespace ld {

namespace {

// Outer spaces are dropped, but the rest must be one whole integer: trailing characters, a leading
// plus sign or an overflow all answer false.
bool parseInt(std::string_view s, long long& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The copy supplies the terminating zero strtod needs. The end check rejects trailing characters,
// and infinities and NaN are refused even though strtod reads them.
bool parseDouble(std::string_view s, double& out) {
  const std::string text(s);
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

constexpr const char* kNumericException = "Numeric Exception";
constexpr const char* kZeroDivider = "0 divider have been passed to MOD function";

Decimal decimalOf(std::string_view s) {
  const auto d = Decimal::tryParse(s);
  if (!d) throw PDF417Error(kNumericException, "Invalid Numeric data passed to MOD function");
  return *d;
}

}  // namespace

int64_t Pdf417Math::longDivision(std::string_view digits, int64_t divisor,
                                 std::string& quotient) {
  quotient.clear();
  if (divisor <= 0) return 0;
  // The remainder can be close to the divisor, so ten times it may not fit 64 bits when the
  // divisor is large.
  __int128 rem = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') continue;
    rem = rem * 10 + (ch - '0');
    // The remainder was below the divisor before the digit came in, so q is a single digit from 0
    // to 9. For "1000" by 7 the steps give 0, 1, 4, 2 and a remainder of 6; the leading 0 is
    // dropped.
    const auto q = static_cast<int>(rem / divisor);
    rem %= divisor;
    if (q != 0 || !quotient.empty()) quotient.push_back(static_cast<char>('0' + q));
  }
  if (quotient.empty()) quotient.push_back('0');
  return static_cast<int64_t>(rem);
}

double Pdf417Math::modulo(std::string_view number, int64_t divisor) {
  if (divisor == 0) throw PDF417Error(kNumericException, kZeroDivider);
  // Whole numbers of up to 15 digits are exact in a double. This path also takes signs and
  // fractions, which the longer one refuses.
  if (number.size() <= 15) {
    double v = 0;
    if (!parseDouble(number, v)) throw PDF417Error(kNumericException, "Invalid Numeric data passed to MOD function");
    return std::fmod(v, static_cast<double>(divisor));
  }
  if (!allDigits(number) || divisor < 0)
    throw PDF417Error(kNumericException, "Invalid Numeric data passed to MOD function");
  std::string q;
  return static_cast<double>(longDivision(number, divisor, q));
}

std::string Pdf417Math::divide(std::string_view number, int64_t divisor) {
  if (divisor == 0) throw PDF417Error(kNumericException, kZeroDivider);
  if (number.size() <= 15) {
    double v = 0;
    if (!parseDouble(number, v)) throw PDF417Error(kPDF417FormatException, "Error parsing NSString to double");
    char buf[64];
    // The fraction is cut before printing, so 1000 / 7 gives "142.000000" and not "142.857143".
    std::snprintf(buf, sizeof buf, "%f", std::trunc(v / static_cast<double>(divisor)));
    return buf;
  }
  if (!allDigits(number) || divisor < 0)
    throw PDF417Error(kPDF417FormatException, "Error parsing NSString to double");
  std::string q;
  longDivision(number, divisor, q);
  return q;
}

std::string Pdf417Math::divideExact(std::string_view number, int64_t divisor) {
  if (divisor == 0) throw PDF417Error(kNumericException, kZeroDivider);
  // DecimalError is translated so that callers meet one exception type; the PDF417Error from
  // decimalOf passes through unchanged.
  try {
    return (decimalOf(number) / Decimal(static_cast<long long>(divisor))).rounded(0, RoundingMode::Down).toString();
  } catch (const DecimalError& e) {
    throw PDF417Error(kNumericException, e.what());
  }
}

std::string Pdf417Math::moduloExact(std::string_view number, int64_t divisor) {
  return moduloForQuotient(number, divisor, divideExact(number, divisor));
}

// The quotient is taken as given and need not be the true one: 1000 with divisor 7 and quotient
// 100 leaves 300.
std::string Pdf417Math::moduloForQuotient(std::string_view number, int64_t divisor, std::string_view quotient) {
  try {
    return (decimalOf(number) - decimalOf(quotient) * Decimal(static_cast<long long>(divisor))).toString();
  } catch (const DecimalError& e) {
    throw PDF417Error(kNumericException, e.what());
  }
}

// The last element leaves the list empty, which is how callers know to stop. A trailing comma does
// the same, so no empty element follows it.
std::string Pdf417Math::GetNextElement(std::string& list) {
  const size_t comma = list.find(',');
  std::string element = list.substr(0, comma);
  list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
  return element;
}

// Elements are tried from left to right and the first match ends the search, so a malformed range
// is reported only when nothing before it matched. A single element that is no number is passed
// over.
bool Pdf417Math::inList(std::string_view listText, int32_t value) {
  std::string list(listText);
  while (!list.empty()) {
    const std::string element = GetNextElement(list);
    const size_t colon = element.find(':');
    if (colon == std::string::npos) {
      long long v = 0;
      if (parseInt(element, v) && v == value) return true;
      continue;
    }
    long long low = 0, high = 0;
    if (!parseInt(std::string_view(element).substr(0, colon), low) ||
        !parseInt(std::string_view(element).substr(colon + 1), high))
      throw PDF417Error(kPDF417FormatException, "Invalid value encountered in range String");
    if (value >= low && value <= high) return true;
  }
  return false;
}

void Pdf417Math::divideShortDigits(std::string_view digits, int32_t divisor,
                                   std::string& quotient, int32_t& remainder) {
  // Below ten digits the value fits a plain integer. A text that does not parse counts as 0 here,
  // whereas divideDigits skips the characters that are not digits.
  if (digits.size() >= 10) {
    divideDigits(digits, divisor, quotient, remainder);
    return;
  }
  quotient.clear();
  remainder = 0;
  if (divisor <= 0) return;
  long long n = 0;
  if (!digits.empty() && !parseInt(digits, n)) n = 0;
  quotient = std::to_string(n / divisor);
  remainder = static_cast<int32_t>(n % divisor);
}

void Pdf417Math::divideDigits(std::string_view digits, int32_t divisor,
                              std::string& quotient, int32_t& remainder) {
  quotient.clear();
  remainder = 0;
  if (divisor <= 0) return;
  // With a 32-bit divisor, ten times the remainder plus a digit stays far inside 64 bits, so this
  // version needs no wider type.
  long long rem = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') continue;
    rem = rem * 10 + (ch - '0');
    const long long q = rem / divisor;
    rem %= divisor;
    if (q != 0 || !quotient.empty()) quotient.push_back(static_cast<char>('0' + q));
  }
  if (quotient.empty()) quotient.push_back('0');
  remainder = static_cast<int32_t>(rem);
}

}  // namespace ld
