#pragma once
// Exact decimal numbers: up to 38 significant digits, base-10 exponent -128..127.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ld {

// Raised when a result does not fit (exponent above 127 after rounding to 38 digits),
// on a division by zero, and on text that is not a number.
struct DecimalError : std::runtime_error { using std::runtime_error::runtime_error; };
struct DecimalOverflow : DecimalError { using DecimalError::DecimalError; };
struct DecimalDivideByZero : DecimalError { using DecimalError::DecimalError; };
struct DecimalParseError : DecimalError { using DecimalError::DecimalError; };

enum class RoundingMode {
  Plain,    // half away from zero (1.5 -> 2, -1.5 -> -2)
  Down,     // toward negative infinity (1.9 -> 1, -1.1 -> -2)
  Up,       // toward positive infinity (1.1 -> 2, -1.9 -> -1)
  Bankers,  // half to even (2.5 -> 2, 3.5 -> 4)
  TowardZero // truncation (1.9 -> 1, -1.9 -> -1)
};

class Decimal {
public:
  static constexpr int kMaxDigits = 38;
  static constexpr int kMinExponent = -128;
  static constexpr int kMaxExponent = 127;

  Decimal() = default;  // zero
  Decimal(int v) : Decimal(static_cast<long long>(v)) {}
  Decimal(long v) : Decimal(static_cast<long long>(v)) {}
  Decimal(long long v);
  Decimal(unsigned long long v);
  Decimal(unsigned v) : Decimal(static_cast<unsigned long long>(v)) {}
  Decimal(unsigned long v) : Decimal(static_cast<unsigned long long>(v)) {}

  // Text: optional sign, digits with an optional "." (and an optional exponent "e±n").
  // Surrounding blanks are allowed; anything else raises DecimalParseError.
  static Decimal parse(std::string_view text);
  static std::optional<Decimal> tryParse(std::string_view text) noexcept;
  // Reads the number that `text` begins with (after blanks) and ignores what follows:
  // "12abc" gives 12, "1e5x" gives 100000. Empty when the text does not begin with a number
  // or the number overflows; `used`, when given, receives the characters consumed.
  static std::optional<Decimal> parseLeading(std::string_view text, std::size_t* used = nullptr) noexcept;
  // From a double: the shortest text that reads back to the same double (17 digits at most).
  // NaN raises DecimalParseError; infinities raise DecimalOverflow.
  static Decimal fromDouble(double d);
  // value = coefficient * 10^exponent; coefficient must have at most 38 digits (DecimalError
  // otherwise). The parts are normalised; an exponent out of range overflows or underflows
  // as arithmetic results do.
  static Decimal fromParts(bool negative, unsigned __int128 coefficient, int exponent);

  static Decimal zero() { return Decimal(); }
  static Decimal one() { return Decimal(1); }
  static Decimal maximum();  // 38 nines * 10^127
  static Decimal minimum();  // negative of maximum()

  // Plain text, "." as decimal point, no exponent, no trailing zeros after the point,
  // "-" for negatives, "0" for zero.
  std::string toString() const;
  // Rounded to `places` digits after the point and printed with exactly that many
  // ("%.2f" style: 2.5 with 2 places gives "2.50"); negative places print no point.
  std::string toFixed(int places, RoundingMode mode = RoundingMode::Plain) const;
  double toDouble() const;
  // Integer part (truncated toward zero); DecimalOverflow when it does not fit.
  long long toInt64() const;
  // Integer part rounded by mode.
  long long toInt64(RoundingMode mode) const { return rounded(0, mode).toInt64(); }

  bool isZero() const { return coef_ == 0; }
  bool isNegative() const { return neg_ && coef_ != 0; }
  bool isInteger() const;
  int sign() const { return coef_ == 0 ? 0 : (neg_ ? -1 : 1); }
  Decimal abs() const;
  Decimal negated() const;

  // Rounds to `places` digits after the point (negative places round to tens, hundreds, ...).
  Decimal rounded(int places, RoundingMode mode = RoundingMode::Plain) const;

  // Arithmetic is exact while the result has at most 38 significant digits; beyond that the
  // result is rounded (Plain) to 38 digits. Quotients are carried to 38 significant digits.
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;
  Decimal operator/(const Decimal& o) const;  // DecimalDivideByZero on a zero divisor
  Decimal operator-() const { return negated(); }
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
  Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

  // Comparison by value: 1.50 == 1.5, -0 == 0.
  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

  // Raw parts, normalised (no trailing zeros in the coefficient unless it is zero).
  bool negativeFlag() const { return neg_; }
  unsigned __int128 coefficient() const { return coef_; }
  int exponent() const { return exp_; }

private:
  unsigned __int128 coef_ = 0;  // < 10^38
  int exp_ = 0;
  bool neg_ = false;
};

std::ostream& operator<<(std::ostream& os, const Decimal& d);

}  // namespace ld
