#pragma once
// The helper library: include this one header for all of it.
//   CivilDate.h        calendar day value type and calendar arithmetic
//   DateConversions.h  DateConversions, Date (year-day numbers <-> dates <-> texts)
//   Validations.h      SINValidation, PINValidation, PostalCodeValidation,
//                      NEQBusinessNumberValidation, EmailValidation, GeneralValidations,
//                      EOLValidations
//   DCNGen.h           DCNGen, QSN
//   Misc.h             Misc, GStack
// and below, class Helperkit (text, decimal and date helpers).
// Link target: helperkit (links decimal). Nothing here throws on malformed input, and every
// operation may be called from any thread.
#include <optional>
#include <string>
#include <string_view>

#include "decimal/Decimal.h"
#include "helperkit/CivilDate.h"
#include "helperkit/DCNGen.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Misc.h"
#include "helperkit/Validations.h"

namespace ld {

enum class TextAlignment { Left, Center, Right };

class Helperkit {
public:
  // YES for an absent or empty text (a text of blanks is not empty).
  static bool isStringNilOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
  static bool isStringNilOrEmpty(const std::string& text) { return text.empty(); }
  static bool isStringNilOrEmpty(std::string_view text) { return text.empty(); }
  static bool isStringNilOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }

  // A new random (version 4) UUID in upper case, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
  static std::string UUIDString();

  // The decimal rounded to n places, half away from zero (2.5 -> 3, -2.5 -> -3); the one
  // rounding rule of every caller. A negative n rounds to tens, hundreds, ... The value is
  // answered unchanged when the rounded result would not fit the decimal type.
  static Decimal roundedToPlaces(const Decimal& value, int n);
  static Decimal absDecimal(const Decimal& value) { return value.abs(); }

  // Year-day decimal -> date (2013.001 -> 1 January 2013); nothing when it is no valid date.
  static std::optional<CivilDate> dateFromDecimal(const Decimal& yearDay);
  // Date -> exact year-day decimal (31 December 2013 -> 2013.365); 0 for an invalid date.
  static Decimal decimalFromDate(const CivilDate& date);
  // Year-day double plus a number of days: the calendar day reached from the start of the
  // date's day, so whole days count and a fraction moves into the next (or, going back, the
  // previous) day only as far as it reaches (1.9 -> +1, -1.9 -> -2). 0 when the date is no
  // valid date or the result leaves the calendar's range.
  static double addDaysToYearDay(double yearDay, double days);

  // Reads a boolean text: "1", "YES", "TRUE", "Y" give YES; "0", "NO", "FALSE", "N" give NO
  // (any case, surrounding blanks ignored). Answers whether the text is a boolean; `out` is set
  // only then. "2" or "" is not a boolean.
  static bool parseBool(std::string_view text, bool& out);

  // Non-overlapping occurrences of `sought` in `text` ("-1-2", "-" gives 2); 0 for an empty
  // sought text.
  static int countOccurrences(std::string_view text, std::string_view sought);

  // value < number, compared exactly (the double read as its shortest decimal text);
  // NO for NaN.
  static bool isLessThan(const Decimal& value, double number);

  // Form alignment codes: 2 centred, 3 right, anything else (1, 0, ...) left.
  static TextAlignment alignment(int code);
};

}  // namespace ld
