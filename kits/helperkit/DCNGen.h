#pragma once
// Document control numbers and the Quebec software serial number.
#include <string>
#include <string_view>

namespace ld {

class DCNGen {
public:
  // A new document control number of 13 characters: the EFILE number (blanks trimmed, upper
  // case, five letters or digits), then seven digits drawn from the identifier, the clock and a
  // random source, then a Luhn check digit over those seven. Two calls give different numbers.
  // The empty text when the EFILE number is not five letters or digits.
  static std::string dcnFromSin(std::string_view sin, std::string_view efileNumber);
  // YES for 13 characters: five letters or digits, eight digits whose last is the check digit.
  static bool isValidDCN(std::string_view dcn);
};

class QSN {
public:
  // The Quebec software serial number of this program: ten digits.
  static std::string QuebecSN();
};

}  // namespace ld
