#pragma once
// Helpers of the field formatters: UTF-8 characters, small text operations, and the one place
// where the formatters reach the shared helper library (rounding, dates, validations).
#include <optional>
#include <string>
#include <string_view>

#include "decimal/Decimal.h"

namespace ld::formatter_support {

// UTF-8 to characters and back; a malformed byte reads as U+FFFD.
std::u32string toChars(std::string_view utf8);
std::string toUtf8(std::u32string_view chars);
std::string toUtf8(char32_t c);
std::size_t charCount(std::string_view utf8);
// The text rebuilt from its UTF-8 form: malformed bytes become U+FFFD.
std::string sanitizeUtf8(std::string_view utf8);

bool isAsciiLetter(char32_t c);
bool isDigit(char32_t c);
// Upper case of ASCII and Latin-1 letters.
std::string upper(std::string_view utf8);
std::string lowerAscii(std::string_view s);
std::string removeBlanks(std::string_view s);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
std::string removeAll(std::string_view s, char c);
// Trims blanks, tabs and line breaks at both ends.
std::string trim(std::string_view s);
// The same, in the string's own storage.
std::string trim(std::string&& s);

// A decimal number written as the whole text (surrounding blanks allowed), read exactly, so
// long decimals keep every digit. nullopt when the text is no number.
std::optional<Decimal> parseWholeNumber(std::string_view text);

// The last text a reader read and what it read as, for texts that often come again one after
// another (most saved amounts are 0): the same text is not read twice in a row.
template <class T>
class LastReading {
public:
  template <class Read>
  const T& of(std::string_view text, Read&& read) {
    if (!known_ || text != text_) {
      T result = read(text);
      text_.assign(text);
      result_ = std::move(result);
      known_ = true;
    }
    return result_;
  }

private:
  std::string text_;
  T result_{};
  bool known_ = false;
};

// The one rounding rule of the program.
Decimal roundDecimal(const Decimal& n, int places);

// Year-day number (2013.091 = 1 April 2013) to "yyyy/MM/dd"; "" when no date.
std::string yearDayToSlashed(double yearDay);
// "yyyy/MM/dd" to a year-day number; 0 when the text is no valid date.
double slashedToYearDay(const std::string& text);

bool validatePostalCode(const std::string& code);
bool validateSIN(const std::string& sin);
bool validatePIN(const std::string& pin);
bool validateNEQBusinessNumber(const std::string& neq);

bool isValidForNameField(char32_t c);
bool isValidForStreetField(char32_t c);
bool isValidForCityField(char32_t c);
bool isValidForProvinceField(char32_t c);
bool isValidForBussField(char32_t c);
bool isValidForAddressField(char32_t c);
bool isValidForCareOfField(char32_t c);
bool isAccent(char32_t c);
std::string removeAllInvalidFromName(const std::string& s);
std::string removeAllInvalidFromStreet(const std::string& s);
std::string removeFirstInvalidCharactersFromCareOf(const std::string& s);

}  // namespace ld::formatter_support
