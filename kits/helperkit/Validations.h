#pragma once
// Checks of identifiers (SIN, business number, PIN, postal code, Quebec enterprise number,
// e-mail), the character rules of name and address fields, and the internet check.
// Every check answers NO for malformed input; none throws.
#include <string>
#include <string_view>

namespace ld {

class SINValidation {
public:
  // YES for exactly nine ASCII digits, not all zero, passing the Luhn check digit test
  // (046454286). Used for social insurance numbers and for the first nine digits of a
  // business number. Blanks, dashes, letters or another length answer NO.
  static bool ValidateSIN(std::string_view text);
};

class PINValidation {
public:
  // YES for exactly eight ASCII digits, not all zero.
  static bool ValidatePIN(std::string_view text);
};

class PostalCodeValidation {
public:
  // YES for a Canadian postal code "A1A1A1" or "A1A 1A1" (either case): letter, digit, letter,
  // digit, letter, digit; the letters D, F, I, O, Q and U never appear, W and Z never first.
  static bool ValidatePostalCode(std::string_view text);
  // Province or territory abbreviation of a postal code by its first letter (A NL, B NS, C PE,
  // E NB, G H J QC, K L M N P ON, R MB, S SK, T AB, V BC, Y YT, X0A X0B X0C NU, other X NT);
  // the empty text for an empty text or any other first character. Only the first letter (and
  // for X the first three characters) is looked at.
  static std::string provinceForPostalCode(std::string_view text);
  // YES when the code is valid and belongs to the province given by its abbreviation
  // ("ON", "qc"; case-insensitive).
  static bool validatePostalCodeForProvince(std::string_view text, std::string_view provinceAbbreviation);
};

class NEQBusinessNumberValidation {
public:
  // Quebec enterprise numbers, by form: ten digits not beginning with 0; two letters followed
  // by eight digits; or eight digits. The digits may not all be zero. Surrounding blanks and
  // inner blanks answer NO.
  static bool validateNEQBusinessNumber(std::string_view text);
};

class EmailValidation {
public:
  // YES for local@domain: at most 254 characters, the local part (at most 64) of letters,
  // digits and !#$%&'*+/=?^_`{|}~- in dot-separated runs; the domain of at least two labels of
  // letters, digits and inner hyphens (at most 63 each), the last one of letters only.
  static bool validateEmail(std::string_view text);
};

// Character rules of the free-text fields, as the tax authority's filing rules allow them.
// A character is a Unicode code point; a negative value -128..-1 is a signed Latin-1 byte
// (-23 = 0xE9 = é). Sets:
//   name:      letters (A-Z, a-z, French accented letters), blank, - ' .
//   street:    name set + digits , # / & ( )
//   city:      name set + digits
//   province:  name set
//   buss:      street set (business partner names)
//   address:   street set
//   care-of:   street set + % :
class GeneralValidations {
public:
  static bool isValidForNameField(int c);
  static bool isValidForStreetField(int c);
  static bool isValidForCityField(int c);
  static bool isValidForProvinceField(int c);
  static bool isValidForBussField(int c);
  static bool isValidForAddressField(int c);
  static bool isValidForCareOfField(int c);
  // YES for a French accented letter (À Â Ä Ç É È Ê Ë Î Ï Ô Ö Ù Û Ü Ÿ Æ Œ and lower case).
  static bool isAccent(int c);
  // YES for A-Z, a-z or an accented letter.
  static bool isLetter(int c);

  // The UTF-8 text without the characters the field may not hold (invalid UTF-8 bytes are
  // dropped too).
  static std::string removeAllInvalidFromName(std::string_view text);
  static std::string removeAllInvalidFromStreet(std::string_view text);  // also for cities
  static std::string removeAllInvalidFromCity(std::string_view text);
  // The care-of line without its leading characters other than a letter, a digit or "%"
  // (blanks and punctuation before the first word, and characters outside the care-of set);
  // the rest is kept as it stands.
  static std::string removeFirstInvalidCharactersFromCareOf(std::string_view text);

  // YES when every character of the UTF-8 text passes the field's rule (an empty text passes).
  static bool isValidNameText(std::string_view text);
  static bool isValidStreetText(std::string_view text);
};

class EOLValidations {
public:
  static constexpr const char* kDefaultHost = "www.canada.ca";
  // YES when a TCP connection to host:port opens within timeoutMs milliseconds (name look-up
  // included). Never blocks much longer than the timeout; any failure answers NO.
  static bool internetConnected(const std::string& host = kDefaultHost, int port = 443, int timeoutMs = 1500);
};

}  // namespace ld
