/*
 * Formats and reads numbers as strings of decimal digits, so rounding, padding and grouping
 * involve no binary arithmetic. A pattern is split into a positive and an optional negative half,
 * and the setters then overwrite parts of what it gave, so they have to be called after setFormat.
 * Formatting turns a double into decimal text, splits it, rounds and pads the digits, and leaves
 * signs, separators and currency to render. Reading strips those conventions again to get a plain
 * decimal text, which becomes a double only in the last step. Fraction and integer digit counts
 * come from the positive half even for negative numbers; the negative half supplies its prefix,
 * suffix and grouping.
 */
#include "foundation/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ld {

namespace {

bool isNumberChar(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

// The digits of a number without its sign or point. Zero has an empty intPart, while zeros at the
// end of fracPart are kept: "007.50" gives "7" and "50".
struct DecimalDigits {
  bool negative = false;
  std::string intPart;   // no leading zeros (may be empty)
  std::string fracPart;  // exact fraction digits
};

// Plain decimal text with an optional exponent: [+-]digits[.digits][(e|E)[+-]digits].
std::optional<DecimalDigits> splitDecimalText(std::string_view t) {
  DecimalDigits d;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  std::size_t end = t.size();
  while (end > i && t[end - 1] == ' ') --end;
  t = t.substr(i, end - i);
  i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
  std::string digits;
  // Counts the digits before the decimal point, -1 until a point is seen. The exponent later only
  // shifts this index and the digits stay untouched.
  long long point = -1;
  bool any = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if (c == '.' && point < 0) {
      point = static_cast<long long>(digits.size());
    } else {
      break;
    }
  }
  // Text such as "", "-" or "." ends here, because at least one digit is required before any
  // exponent.
  if (!any) return std::nullopt;
  if (point < 0) point = static_cast<long long>(digits.size());
  if (i < t.size()) {
    // A second point or any other stray character stopped the loop above and is refused here, so
    // "1.2.3" is not read as 1.2.
    if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
    ++i;
    long long e = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    if (i >= t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      e = e * 10 + (t[i] - '0');
      // Checked after each digit, so e cannot overflow and the zero padding below stays bounded.
      if (e > 100000) return std::nullopt;
    }
    point += neg ? -e : e;
  }
  // Place the point inside the digit string, padding with zeros as needed.
  if (point < 0) {
    // "1.5e-3" has digits "15" and point 1 - 3 = -2; two zeros in front give "0015" with the point
    // at 0, which is 0.0015.
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  // "1.5E+3" has digits "15" and point 1 + 3 = 4, so two zeros are appended and intPart becomes
  // "1500".
  if (point > static_cast<long long>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
  d.intPart = digits.substr(0, static_cast<std::size_t>(point));
  d.fracPart = digits.substr(static_cast<std::size_t>(point));
  std::size_t nz = d.intPart.find_first_not_of('0');
  d.intPart = nz == std::string::npos ? std::string() : d.intPart.substr(nz);
  return d;
}

// Adds one unit in the last place of int+frac digit strings.
void increment(std::string& intPart, std::string& fracPart) {
  // The carry runs from the last fraction digit into the integer digits and stops at the first
  // digit that is not 9. The fraction keeps its length, so "9" and "99" become "10" and "00".
  for (std::size_t k = fracPart.size(); k-- > 0;) {
    if (fracPart[k] == '9') {
      fracPart[k] = '0';
    } else {
      ++fracPart[k];
      return;
    }
  }
  for (std::size_t k = intPart.size(); k-- > 0;) {
    if (intPart[k] == '9') {
      intPart[k] = '0';
    } else {
      ++intPart[k];
      return;
    }
  }
  // Reached when every digit was 9, or when intPart is empty, as it is for values below one: ""
  // and "9" become "1" and "0".
  intPart.insert(intPart.begin(), '1');
}

std::string trimSpaces(std::string_view t) {
  // ASCII spaces and the no-break spaces U+00A0 and U+202F.
  std::string s(t);
  // Removes one space per turn from the chosen end until none is left. The no-break spaces are
  // compared and removed as whole byte sequences, since taking single bytes would leave broken
  // UTF-8 behind.
  auto strip = [&](bool front) {
    for (;;) {
      if (s.empty()) return;
      if (front) {
        if (s[0] == ' ' || s[0] == '\t') s.erase(0, 1);
        else if (s.rfind("\xC2\xA0", 0) == 0) s.erase(0, 2);
        else if (s.rfind("\xE2\x80\xAF", 0) == 0) s.erase(0, 3);
        else return;
      } else {
        if (s.back() == ' ' || s.back() == '\t') s.pop_back();
        else if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\xC2\xA0") == 0) s.resize(s.size() - 2);
        else if (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE2\x80\xAF") == 0) s.resize(s.size() - 3);
        else return;
      }
    }
  };
  strip(true);
  strip(false);
  return s;
}

// The text to remove must not be empty: find would match it at position 0 forever and the loop
// would not end.
void eraseAll(std::string& s, std::string_view what) {
  for (std::size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
}

}  // namespace

NumberFormatter::NumberFormatter() { setFormat("#0.##"); }

NumberFormatter::NumberFormatter(std::string_view pattern, NumberLocale locale) : locale_(locale) {
  setFormat(pattern);
}

// Only the first two characters count and case matters, so a bare "en" is enough.
NumberLocale NumberFormatter::localeFromIdentifier(std::string_view id) {
  if (id.rfind("en", 0) == 0) return NumberLocale::EnglishCanada;
  if (id.rfind("fr", 0) == 0) return NumberLocale::FrenchCanada;
  return NumberLocale::Neutral;
}

// Splits one half of a pattern around its first run of number characters; later number characters
// belong to the suffix. The currency flag is only ever set here, not cleared, so both halves can
// share it. "$#,##0.00" gives minInt 1, grouping 3, and 2 for both minFrac and maxFrac.
NumberFormatter::Sub NumberFormatter::parseSub(std::string_view text, bool* currency) {
  std::string t;
  for (char c : text) {
    if (c == '$') *currency = true;
    else t += c;
  }
  Sub s;
  std::size_t b = 0;
  while (b < t.size() && !isNumberChar(t[b])) ++b;
  std::size_t e = b;
  while (e < t.size() && isNumberChar(t[e])) ++e;
  s.prefix = t.substr(0, b);
  s.suffix = t.substr(e);
  std::string num = t.substr(b, e - b);
  // Without a number part the defaults of Sub stay: one integer digit, no fraction and no
  // grouping.
  if (num.empty()) return s;
  std::size_t dot = num.find('.');
  std::string ip = num.substr(0, dot);
  std::string fp = dot == std::string::npos ? std::string() : num.substr(dot + 1);
  // Replaces the default of 1, so that a pattern without '0' before the point, such as "#.##",
  // writes 0.5 as ".5".
  s.minInt = 0;
  for (char c : ip)
    if (c == '0') ++s.minInt;
  std::size_t comma = ip.rfind(',');
  if (comma != std::string::npos) {
    int g = 0;
    // A comma with no digit after it leaves the count at 0, which means no grouping.
    for (std::size_t k = comma + 1; k < ip.size(); ++k)
      if (ip[k] == '#' || ip[k] == '0') ++g;
    s.grouping = g;
  }
  for (char c : fp) {
    if (c == '0') {
      ++s.minFrac;
      ++s.maxFrac;
    } else if (c == '#') {
      ++s.maxFrac;
    }
  }
  return s;
}

void NumberFormatter::setFormat(std::string_view pattern) {
  pattern_ = std::string(pattern);
  bool cur = false;
  // Only the first ';' divides the pattern. Without one, semi is npos and substr takes the whole
  // text.
  std::size_t semi = pattern.find(';');
  pos_ = parseSub(pattern.substr(0, semi), &cur);
  hasNeg_ = semi != std::string_view::npos;
  // Without a negative half the old neg_ stays in place, but hasNeg_ keeps render from using it.
  if (hasNeg_) neg_ = parseSub(pattern.substr(semi + 1), &cur);
  // Replaces whatever setUsesCurrencySymbol chose earlier.
  currency_ = cur;
}

void NumberFormatter::setMinimumFractionDigits(int n) {
  pos_.minFrac = neg_.minFrac = std::max(0, n);
  // Keeps minFrac <= maxFrac by raising the maximum: "#0.##" with a minimum of 4 also gets a
  // maximum of 4.
  if (pos_.maxFrac < pos_.minFrac) pos_.maxFrac = neg_.maxFrac = pos_.minFrac;
}

void NumberFormatter::setMaximumFractionDigits(int n) {
  pos_.maxFrac = neg_.maxFrac = std::max(0, n);
  // The same rule from the other side: the later call wins and pulls the minimum down.
  if (pos_.minFrac > pos_.maxFrac) pos_.minFrac = neg_.minFrac = pos_.maxFrac;
}

void NumberFormatter::setUsesGroupingSeparator(bool on) {
  if (!on) {
    pos_.grouping = neg_.grouping = 0;
  } else if (pos_.grouping == 0) {
    pos_.grouping = 3;
    if (hasNeg_) neg_.grouping = 3;
  }
}

std::string NumberFormatter::groupingSeparator() const { return locale_ == NumberLocale::FrenchCanada ? " " : ","; }
std::string NumberFormatter::decimalSeparator() const { return locale_ == NumberLocale::FrenchCanada ? "," : "."; }

std::string NumberFormatter::render(bool negative, std::string intDigits, std::string fracDigits) const {
  const Sub& sub = negative && hasNeg_ ? neg_ : pos_;
  std::string intOut;
  if (sub.grouping > 0) {
    std::string sep = groupingSeparator();
    int count = 0;
    for (std::size_t k = intDigits.size(); k-- > 0;) {
      // Digits are taken from the right, and a separator goes in once a full group lies behind it.
      // The test for a nonzero count avoids one at the far right: "1234567" in threes gives
      // "1,234,567".
      if (count && count % sub.grouping == 0) intOut.insert(0, sep);
      intOut.insert(intOut.begin(), intDigits[k]);
      ++count;
    }
  } else {
    intOut = intDigits;
  }
  std::string number = intOut;
  if (!fracDigits.empty()) number += decimalSeparator() + fracDigits;

  std::string prefix = sub.prefix, suffix = sub.suffix;
  // The minus goes before the prefix and the symbol after it, next to the digits, so -5 can give
  // "-$5.00", and a negative half in parentheses "($5.00)".
  if (negative && !hasNeg_) prefix = "-" + prefix;
  bool french = locale_ == NumberLocale::FrenchCanada;
  if (currency_ && !french) prefix += kCurrencySymbol;
  if (currency_ && french) number += std::string(" ") + kCurrencySymbol;
  return prefix + number + suffix;
}

std::string NumberFormatter::stringFromDecimalText(std::string_view text) const {
  auto d = splitDecimalText(text);
  if (!d) return "";
  std::string ip = d->intPart, fp = d->fracPart;
  const std::size_t maxFrac = static_cast<std::size_t>(pos_.maxFrac);
  if (fp.size() > maxFrac) {
    // The first dropped digit and whether anything nonzero follows it are enough to decide the
    // rounding. Both must be read before the resize discards them.
    char first = fp[maxFrac];
    bool restNonZero = fp.find_first_not_of('0', maxFrac + 1) != std::string::npos;
    fp.resize(maxFrac);
    bool up = false;
    switch (rounding_) {
      // The sign is held apart from the digits, so raising them moves negative values away from
      // zero too: -2.5 becomes -3.
      case NumberRounding::HalfUp: up = first >= '5'; break;
      case NumberRounding::Down: up = false; break;
      case NumberRounding::HalfEven: {
        if (first > '5' || (first == '5' && restNonZero)) {
          up = true;
        } else if (first == '5') {
          // A tie looks at the last kept digit, which is an integer digit when no fraction is
          // kept. So 2.5 gives 2 and 3.5 gives 4; an empty integer part counts as 0, so 0.5 gives
          // 0.
          char last = !fp.empty() ? fp.back() : (!ip.empty() ? ip.back() : '0');
          up = ((last - '0') % 2) == 1;
        }
        break;
      }
    }
    if (up) increment(ip, fp);
  }
  while (static_cast<int>(fp.size()) > pos_.minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
  // Padding comes after the removal of trailing zeros, which itself stops at minFrac: with 2 to 4
  // digits, "5000" shrinks to "50" and "5" grows to "50".
  if (static_cast<int>(fp.size()) < pos_.minFrac) fp.append(static_cast<std::size_t>(pos_.minFrac) - fp.size(), '0');
  std::size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? std::string() : ip.substr(nz);
  if (static_cast<int>(ip.size()) < pos_.minInt) ip.insert(0, static_cast<std::size_t>(pos_.minInt) - ip.size(), '0');
  // Tested on the rounded digits, so -0.004 with two decimals counts as zero here.
  bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  return render(d->negative && !zero, ip, fp);
}

std::string NumberFormatter::stringFromNumber(double value) const {
  if (!std::isfinite(value)) return "";
  char buf[64];
  // Gives the shortest text that reads back as the same double, possibly with an exponent, which
  // splitDecimalText accepts. Rounding therefore sees the digits a person would write: 1.005 to
  // two decimals gives 1.01 with HalfUp, although the stored binary value lies slightly below
  // 1.005.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return stringFromDecimalText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

std::optional<std::string> NumberFormatter::decimalTextFromString(std::string_view text) const {
  std::string s = trimSpaces(text);
  bool negative = false;
  // Parentheses mean a negative amount, so "(1,234.50)" becomes "-1234.5" outside French.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = trimSpaces(std::string_view(s).substr(1, s.size() - 2));
  }
  eraseAll(s, kCurrencySymbol);
  // Removing the symbol can expose a space, as in "$ 5", which would hide a sign from the next
  // test.
  s = trimSpaces(s);
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    // A minus flips the sign rather than setting it, so "(-5)" reads as 5. Only one sign is taken,
    // in front or at the end; a second one fails in the digit loop.
    negative = negative != (s.front() == '-');
    s = trimSpaces(std::string_view(s).substr(1));
  } else if (!s.empty() && s.back() == '-') {
    negative = !negative;
    s = trimSpaces(std::string_view(s).substr(0, s.size() - 1));
  }
  bool french = locale_ == NumberLocale::FrenchCanada;
  if (french) {
    eraseAll(s, " ");
    eraseAll(s, "\xC2\xA0");
    eraseAll(s, "\xE2\x80\xAF");
    if (s.find(',') != std::string::npos) {
      // A comma and a point together are refused in French, as both would be decimal separators. A
      // point alone is accepted, and of two commas the second fails below.
      if (s.find('.') != std::string::npos) return std::nullopt;
      for (char& c : s)
        if (c == ',') c = '.';
    }
  } else {
    // Commas are dropped wherever they stand, without a check of group sizes.
    eraseAll(s, ",");
  }
  std::string ip, fp;
  bool point = false, any = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      (point ? fp : ip) += c;
      any = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  std::size_t nz = ip.find_first_not_of('0');
  // The result has at least one integer digit and no needless zeros: ".50" becomes "0.5".
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  bool zero = ip == "0" && fp.empty();
  std::string out = (negative && !zero) ? "-" : "";
  out += ip;
  if (!fp.empty()) out += "." + fp;
  return out;
}

std::optional<double> NumberFormatter::numberFromString(std::string_view text) const {
  auto t = decimalTextFromString(text);
  if (!t) return std::nullopt;
  double d = 0;
  // from_chars ignores the C locale and takes no leading '+', which the plain text does not
  // contain.
  auto r = std::from_chars(t->data(), t->data() + t->size(), d);
  // A number outside the range of a double gives nullopt here, although its decimal text was
  // valid.
  if (r.ec != std::errc()) return std::nullopt;
  return d;
}

}  // namespace ld
