/*
 * Turns the text of a cell value into the text a filing record carries. formatValueToLength is
 * where the choice is made: the line type picks one conversion, and the other entry points prepare
 * a value or a length for it. Numbers are read from the text, then rounded, scaled, padded or cut
 * as the line type asks. Nothing is kept between calls, so their order does not matter.
 */
#include "efiling/mapping/BaseSegments.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Decimal decimalOf(const std::string& text) { return TaxValue::doubleFromString(text); }
double doubleOf(const std::string& text) { return decimalOf(text).toDouble(); }

// Casting a double outside the target range is undefined in C++, so NaN and both ends are settled
// before the cast. The limit is 2 to the 63rd, the double LLONG_MAX itself rounds to, hence ">=".
long long toInt64Saturated(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return LLONG_MAX;
  if (d <= -9.2233720368547758e18) return LLONG_MIN;
  return static_cast<long long>(d);
}

int toInt32Saturated(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return INT_MAX;
  if (d <= -2147483648.0) return INT_MIN;
  return static_cast<int>(d);
}

// Text with a point is rounded with halves going up: "2.5" gives "3" and "-2.5" gives "-2". Text
// without one is read digit by digit, which keeps long integers exact where a double would lose
// their last digits.
std::string integral(const std::string& text, double v) {
  if (text.find('.') != std::string::npos) return std::to_string(toInt64Saturated(std::floor(v + 0.5)));
  if (text.empty()) return text;
  return std::to_string(BaseSegments::readInteger(text));
}

// Yields two characters: 7 gives "07", 12.6 gives "13", and 123 keeps its first two digits, "12".
std::string doubleNumeric(double v) {
  std::string s = std::to_string(toInt32Saturated(std::floor(v + 0.5)));
  if (s.size() < 3) return Misc::padLeft(s, U'0', 2);
  return s.substr(0, 2);
}

std::string withCents(const std::string& text) {
  Decimal cents = (decimalOf(text) * Decimal(100)).rounded(0, RoundingMode::Plain);
  std::string s = cents.toString();
  // 0.05 is 5 cents and becomes "005", so a positive amount has a digit ahead of its two cents
  // digits. Zero and negative amounts stay unpadded.
  if (cents.sign() > 0) return Misc::padLeft(s, U'0', 3);
  return s;
}

std::string qWithCents(const std::string& text) {
  if (text.empty()) return text;
  return Helperkit::roundedToPlaces(decimalOf(text), 2).toFixed(2, RoundingMode::Plain);
}

std::string dateValue(const std::string& text, const std::string& lineType) {
  if (startsWith(text, "1800.001")) return std::string();
  return Date::formatDate(decimalOf(text), BaseSegments::dateFormat(lineType));
}

std::string yesButton(const std::string& text) {
  // The fraction is dropped before the test, so 0.9 gives "2" while 1 and -1 give "1".
  return decimalOf(text).rounded(0, RoundingMode::TowardZero).isZero() ? "2" : "1";
}

}  // namespace

long long BaseSegments::readInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  unsigned long long n = 0;
  bool overflow = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    unsigned d = static_cast<unsigned>(text[i] - '0');
    // Tested before the multiplication, because unsigned arithmetic would wrap silently. The flag
    // stays set whatever digits follow.
    if (n > (ULLONG_MAX - d) / 10) overflow = true;
    else n = n * 10 + d;
  }
  // "-9223372036854775808" also ends here, and LLONG_MIN is its exact value. Past this line n fits
  // a long long, so the negation cannot overflow.
  if (overflow || n > static_cast<unsigned long long>(LLONG_MAX)) return neg ? LLONG_MIN : LLONG_MAX;
  return neg ? -static_cast<long long>(n) : static_cast<long long>(n);
}

std::string BaseSegments::dateFormat(const std::string& lineType) {
  // "Date:yyyy" gives "yyyy"; a bare "Date" or "Date:" falls through to the default.
  if (startsWith(lineType, "Date:") && lineType.size() > 5) return lineType.substr(5);
  return "yyyyMMdd";
}

std::string BaseSegments::CIFPercent(double v) {
  // Holds the fraction as thousandths of a percent: 0.15 gives 15000, printed as "15.000" and
  // trimmed to "15". The range check has to precede the cast to int.
  double r = std::round(v * 100000.0);
  if (std::isnan(r) || r > 2147483647.0 || r < -2147483648.0) throw FormatError("Invalid Value in CIFPercent");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<int>(r) / 1000.0);
  // The point stops the trimming of zeros, so "10.000" becomes "10." and not "1"; only then is the
  // point removed.
  std::string s = Misc::trimEnd(buf, U'0');
  return Misc::trimEnd(s, U'.');
}

// Keeps the text from the point on, without the integer part, and fills it with zeros: 0.25 at
// length 9 gives ".25000000".
std::string BaseSegments::atPercent(double v, int length) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", v);
  std::string s(buf);
  auto dot = s.find('.');
  if (dot != std::string::npos) s = s.substr(dot);
  return Misc::padRight(s, U'0', length);
}

std::string BaseSegments::floatDecimal(double v, int length) {
  // Leaves room for the point and, above 1, for one integer digit. 0.25 at length 5 is printed as
  // "0.2500" and ends as ".25".
  int precision = v > 1 ? std::max(0, length - 2) : std::max(0, length - 1);
  // With at most 60 decimals even the largest double, 309 integer digits, fits the buffer.
  precision = std::min(precision, 60);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%1.*f", precision, v);
  std::string s(buf);
  if (!s.empty() && s[0] == '0') s = Misc::trimStart(s, U'0');
  if (!s.empty() && s.back() == '0') s = Misc::trimEnd(s, U'0');
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (length >= 0 && static_cast<int>(s.size()) > length) s = s.substr(0, static_cast<size_t>(length));
  return s;
}

std::string BaseSegments::bPercent(double v, const std::string& percentLineType) {
  if (v == 0) return std::string();
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    auto c = percentLineType.find(':', start);
    parts.push_back(percentLineType.substr(start, c == std::string::npos ? std::string::npos : c - start));
    if (c == std::string::npos) break;
    start = c + 1;
  }
  if (parts.size() < 2) return std::string();
  long long width = readInteger(parts[1]);
  long long decimals = parts.size() > 2 ? readInteger(parts[2]) : 0;
  decimals = std::max(-20LL, std::min(decimals, 20LL));
  // Under "Percent:5:2", 0.25 is multiplied by 10 to the 4th, giving "2500", and padded to
  // "02500". Under "Percent:2" the decimals are 0 and the result is "25".
  std::string s = std::to_string(toInt32Saturated(v * std::pow(10.0, static_cast<double>(decimals + 2))));
  width = std::min(width, 64LL);
  if (static_cast<long long>(s.size()) < width)
    s = Misc::padLeft(s, U'0', static_cast<int>(width));
  return s;
}

std::string BaseSegments::formatValueToLength(const std::string& value,
                                              const std::string& lineType, int length,
                                              bool /*negAllowed*/) {
  // Date and percent types may carry parameters after a colon, so they are matched by prefix; the
  // others must match whole. An unlisted type returns the value unchanged, which is how
  // "GIFINotes" text reaches CIFSegment uncut.
  if (startsWith(lineType, "Date")) return dateValue(value, lineType);
  if (startsWith(lineType, "Percent")) return bPercent(doubleOf(value), lineType);
  if (lineType == "Text") {
    if (length < 0) length = 0;
    return Misc::characterCount(value) > length ? Misc::substring(value, 0, length) : value;
  }
  if (lineType == "Integral") return integral(value, doubleOf(value));
  if (lineType == "DoubleNumeric") return doubleNumeric(doubleOf(value));
  if (lineType == "WithCents") return withCents(value);
  if (lineType == "QWithCents") return qWithCents(value);
  if (lineType == "QPercent") return std::to_string(toInt32Saturated(std::trunc(doubleOf(value) * 10000.0)));
  if (lineType == "YesButton") return yesButton(value);
  if (lineType == "CIFPercent") return CIFPercent(doubleOf(value));
  if (lineType == "ATPercent") return atPercent(doubleOf(value), length);
  if (lineType == "FloatDecimal") return floatDecimal(doubleOf(value), length);
  return value;
}

std::string BaseSegments::formatTaxValue(const TaxValuePtr& value, const std::string& lineType,
                                         int length) {
  return formatValue(value ? value->stringValue() : std::string(), lineType, length);
}

std::string BaseSegments::formatValueToTextLength(const std::string& value,
                                                  const std::string& lineType,
                                                  const std::string& length,
                                                  const std::string& negAllowed) {
  long long n = readInteger(length);
  // Limited to the int range before narrowing, so a huge length text cannot turn into an unrelated
  // number.
  int len = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
  return formatValueToLength(value, lineType, len, isTrueFlag(negAllowed));
}

}  // namespace ld
