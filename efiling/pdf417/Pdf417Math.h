#pragma once
// Character-class lists and the long division of digit texts used by data compaction.
#include <cstdint>
#include <string>
#include <string_view>

namespace ld {

class Pdf417Math {
public:
  // True when value equals an element of the comma-separated list or lies in one of its
  // "low:high" ranges (both ends included). An empty list holds nothing. A range element
  // that is not two numbers throws PDF417Error "Format Exception".
  static bool inList(std::string_view list, int32_t value);
  // Takes the next comma-separated element off the front of list.
  static std::string GetNextElement(std::string& list);

  // digits / divisor: quotient as a digit text without leading zeros ("0" when below the
  // divisor) and the remainder; exact for any length. A divisor <= 0 gives an empty quotient
  // and remainder 0.
  static void divideDigits(std::string_view digits, int32_t divisor,
                           std::string& quotient, int32_t& remainder);
  // The same for a text shorter than 10 digits, divided as a 32-bit integer.
  static void divideShortDigits(std::string_view digits, int32_t divisor,
                                std::string& quotient, int32_t& remainder);

  // Remainder of a number text by divisor: up to 15 characters in double precision, longer
  // digit texts by long division. Throws "Numeric Exception" for a zero divisor or a text
  // that is no number.
  static double modulo(std::string_view number, int64_t divisor);
  // Quotient as text: up to 15 characters the truncated quotient written with six decimals
  // ("%f"), longer digit texts the long division's digits. Throws "Numeric Exception" for a
  // zero divisor, "Format Exception" for a text that is no number.
  static std::string divide(std::string_view number, int64_t divisor);
  // Exact long division of a digit text by divisor > 0: quotient digits without leading zeros
  // ("0" when below the divisor) and the remainder answered.
  static int64_t longDivision(std::string_view digits, int64_t divisor, std::string& quotient);
  // With exact decimal numbers: the quotient rounded down to a whole number; number - that
  // quotient x divisor; number - quotient x divisor for a given quotient text. Throw
  // "Numeric Exception" for a zero divisor or a text that is no number.
  static std::string divideExact(std::string_view number, int64_t divisor);
  static std::string moduloExact(std::string_view number, int64_t divisor);
  static std::string moduloForQuotient(std::string_view number, int64_t divisor, std::string_view quotient);
};

}  // namespace ld
