#pragma once
// Renders exact decimals by a display pattern "positive;negative" such as "#,##0;(#,##0)",
// "###0;-###0" or "#,##0.000000;(#,##0.000000)", in English or French conventions, and reads
// typed numbers back.
#include <optional>
#include <string>
#include <string_view>

#include "decimal/Decimal.h"
#include "engine/elements/FormatterTypes.h"

namespace ld {

class NumberPatternFormatter {
public:
  NumberPatternFormatter(std::string_view pattern, Language language);

  // The number rounded to the pattern's decimals (the shared rounding rule) and written out.
  std::string format(const Decimal& number) const;

  // "." in English, "," in French.
  static const char* decimalSeparator(Language language);
  // "," in English, a blank in French (as the options' number formatters write it).
  static const char* groupingSeparator(Language language);
  // A typed number: optional blanks around, an optional leading "-", digits with at most one
  // decimal separator of the language (digits on at least one side). No grouping.
  static std::optional<Decimal> parse(std::string_view text, Language language);

private:
  struct Part {
    std::string prefix, suffix;
  };
  Part positive_, negative_;
  bool hasNegative_ = false;
  bool plain_ = false;  // empty pattern: the plain decimal text
  int groupSize_ = 0;   // 0: no grouping
  int minInt_ = 1;
  int minFrac_ = 0;
  int maxFrac_ = 0;
  Language language_;
};

}  // namespace ld
