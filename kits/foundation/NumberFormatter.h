// Number formatting and parsing with a small pattern language and English/French conventions.
//
// Pattern: "<prefix><number><suffix>[;<negative prefix><number><negative suffix>]" where the
// number part uses '#' (optional digit), '0' (required digit), ',' (grouping, size = digits
// after the last ',') and '.' (decimal point). A '$' anywhere in a pattern turns the currency
// symbol on. Conventions: English (en_CA) "1,234.50" and "$1,234.50"; French (fr_CA)
// "1 234,50" and "1 234,50 $" (space for thousands, comma for decimals, "$" after the amount).
// Without a negative pattern, negatives get a leading '-'. A result that rounds to zero is
// written without a sign.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ld {

enum class NumberLocale { Neutral, EnglishCanada, FrenchCanada };

enum class NumberRounding {
  HalfEven,  // ties to the even digit
  HalfUp,    // ties away from zero
  Down,      // toward zero
};

class NumberFormatter {
 public:
  NumberFormatter();
  explicit NumberFormatter(std::string_view pattern, NumberLocale locale = NumberLocale::Neutral);

  // "en_CA" / "en_..." give English, "fr_CA" / "fr_..." French, anything else Neutral.
  static NumberLocale localeFromIdentifier(std::string_view identifier);

  void setLocale(NumberLocale locale) { locale_ = locale; }
  NumberLocale locale() const { return locale_; }

  void setFormat(std::string_view pattern);
  const std::string& format() const { return pattern_; }

  void setUsesCurrencySymbol(bool on) { currency_ = on; }
  bool usesCurrencySymbol() const { return currency_; }
  void setRoundingMode(NumberRounding mode) { rounding_ = mode; }
  NumberRounding roundingMode() const { return rounding_; }

  // Overrides of the pattern's digits (the pattern sets them first).
  void setMinimumFractionDigits(int n);
  void setMaximumFractionDigits(int n);
  int minimumFractionDigits() const { return pos_.minFrac; }
  int maximumFractionDigits() const { return pos_.maxFrac; }
  void setUsesGroupingSeparator(bool on);

  std::string groupingSeparator() const;  // "," or " "
  std::string decimalSeparator() const;   // "." or ","
  static constexpr const char* kCurrencySymbol = "$";

  // Formats a double (through its shortest exact decimal text). NaN and infinities give "".
  std::string stringFromNumber(double value) const;
  // Formats a plain decimal text such as "-1234.567" or "1.5E+3" exactly; "" for other text.
  std::string stringFromDecimalText(std::string_view text) const;

  // Reads text written in this formatter's conventions (grouping, decimal separator, sign,
  // parentheses, currency symbol and surrounding spaces are accepted) into a plain decimal
  // text ("-1234.5"); nullopt when the text holds no number.
  std::optional<std::string> decimalTextFromString(std::string_view text) const;
  std::optional<double> numberFromString(std::string_view text) const;

 private:
  struct Sub {
    std::string prefix, suffix;
    int minInt = 1, minFrac = 0, maxFrac = 0, grouping = 0;
  };
  static Sub parseSub(std::string_view text, bool* currency);

  std::string render(bool negative, std::string intDigits, std::string fracDigits) const;

  std::string pattern_;
  Sub pos_, neg_;
  bool hasNeg_ = false;
  bool currency_ = false;
  NumberLocale locale_ = NumberLocale::Neutral;
  NumberRounding rounding_ = NumberRounding::HalfUp;  // the one rounding rule of the engine: half away from zero
};

}  // namespace ld
