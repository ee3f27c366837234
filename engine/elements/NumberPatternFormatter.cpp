/*
 * Writes decimals by a pattern such as #,##0.00;(#,##0.00) and reads typed text back into
 * decimals. The constructor takes the pattern apart once into literals, digit counts and group
 * size, and format works from these fields alone. The two directions are not mirror images: parse
 * is static, knows no pattern and refuses grouping signs and literals. Both get the decimal
 * separator from decimalSeparator, so a change there reaches both.
 */
#include "engine/elements/NumberPatternFormatter.h"

#include "engine/elements/FormatterSupport.h"

namespace ld {

namespace {

bool isNumberChar(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

// Splits one sub-pattern into its literal prefix, number part and literal suffix.
void splitSubPattern(std::string_view sub, std::string& prefix, std::string_view& number, std::string& suffix) {
  std::size_t b = 0;
  while (b < sub.size() && !isNumberChar(sub[b])) ++b;
  std::size_t e = b;
  while (e < sub.size() && isNumberChar(sub[e])) ++e;
  prefix.assign(sub.substr(0, b));
  number = sub.substr(b, e - b);
  suffix.assign(sub.substr(e));
}

}  // namespace

NumberPatternFormatter::NumberPatternFormatter(std::string_view pattern, Language language) : language_(language) {
  std::string_view pos = pattern, neg;
  const std::size_t semi = pattern.find(';');
  if (semi != std::string_view::npos) {
    pos = pattern.substr(0, semi);
    neg = pattern.substr(semi + 1);
    hasNegative_ = true;
  }
  std::string_view number;
  splitSubPattern(pos, positive_.prefix, number, positive_.suffix);
  // A pattern without number characters, such as an empty one, makes format write the number's own
  // text unrounded between the literals.
  if (number.empty()) {
    plain_ = true;
    return;
  }
  // Only the literals of the negative part are kept; digit counts and grouping come from the
  // positive part for both signs.
  if (hasNegative_) {
    std::string_view negNumber;
    splitSubPattern(neg, negative_.prefix, negNumber, negative_.suffix);
  }
  const std::size_t dot = number.find('.');
  const std::string_view intPart = number.substr(0, dot);
  const std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : number.substr(dot + 1);
  minInt_ = 0;
  for (char c : intPart) minInt_ += c == '0';
  const std::size_t comma = intPart.rfind(',');
  // The last comma sets the group size: in #,##0 it is 5 - 1 - 1 = 3.
  if (comma != std::string_view::npos) groupSize_ = static_cast<int>(intPart.size() - comma - 1);
  for (char c : fracPart) {
    if (c == '0') ++minFrac_;
    if (c == '0' || c == '#') ++maxFrac_;
  }
  if (minFrac_ > maxFrac_) maxFrac_ = minFrac_;
}

const char* NumberPatternFormatter::decimalSeparator(Language language) {
  return language == Language::English ? "." : ",";
}

const char* NumberPatternFormatter::groupingSeparator(Language language) {
  return language == Language::English ? "," : " ";
}

std::string NumberPatternFormatter::format(const Decimal& number) const {
  const std::string sep = decimalSeparator(language_);
  if (plain_) {
    std::string t = number.toString();
    return positive_.prefix + formatter_support::replaceAll(t, ".", sep) + positive_.suffix;
  }
  // Rounding comes first, so that the sign and the digits both belong to the value that is shown.
  const Decimal r = formatter_support::roundDecimal(number, maxFrac_);
  const bool negative = r.isNegative();
  std::string digits = r.abs().toString();
  std::string intDigits = digits, fracDigits;
  if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
    intDigits = digits.substr(0, dot);
    fracDigits = digits.substr(dot + 1);
  }
  // If the integer part of the pattern has no 0, a zero there disappears: 0.5 with #.## shows as
  // .5.
  if (intDigits == "0" && minInt_ == 0) intDigits.clear();
  while (static_cast<int>(intDigits.size()) < minInt_) intDigits.insert(intDigits.begin(), '0');
  while (static_cast<int>(fracDigits.size()) < minFrac_) fracDigits.push_back('0');

  std::string out;
  if (groupSize_ > 0) {
    const std::string group = groupingSeparator(language_);
    const int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
      // Counts the digits still to write, so groups form from the right: 1234567 breaks with 6 and
      // 3 left, giving 1,234,567 in English.
      if (i > 0 && (n - i) % groupSize_ == 0) out += group;
      out += intDigits[i];
    }
  } else {
    out = intDigits;
  }
  if (!fracDigits.empty()) out += sep + fracDigits;

  if (!negative) return positive_.prefix + out + positive_.suffix;
  // These literals replace the minus, so -1234 with #,##0;(#,##0) gives (1,234).
  if (hasNegative_) return negative_.prefix + out + negative_.suffix;
  return "-" + positive_.prefix + out + positive_.suffix;
}

std::optional<Decimal> NumberPatternFormatter::parse(std::string_view text, Language language) {
  const std::string t = formatter_support::trim(text);
  const char sep = *decimalSeparator(language);
  std::string plain;
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') plain += t[i++];
  bool digitsSeen = false, sepSeen = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      digitsSeen = true;
    } else if (c == sep && !sepSeen) {
      plain += '.';
      sepSeen = true;
    } else {
      // A second separator or a later minus also ends here; no character is skipped.
      return std::nullopt;
    }
  }
  // A lone minus or separator stops here, which also ensures that plain is not empty for back()
  // below.
  if (!digitsSeen) return std::nullopt;
  if (plain.back() == '.') plain.pop_back();
  // Adds the missing zero before the point, so .5 becomes 0.5 and -.5 becomes -0.5 before tryParse
  // sees it.
  if (plain[0] == '.' || (plain[0] == '-' && plain.size() > 1 && plain[1] == '.')) {
    plain.insert(plain[0] == '-' ? 1 : 0, "0");
  }
  return Decimal::tryParse(plain);
}

}  // namespace ld
