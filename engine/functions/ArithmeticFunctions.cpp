// Arithmetic, comparison, conversion, selection, sums, counts, extremes and rounding.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/functions/FunctionSupport.h"
#include "engine/functions/TextSupport.h"
#include "helperkit/Helperkit.h"

namespace ld {

namespace scriptmath {

// Fills the script function table with number and selection functions, each bound to a selector
// text. A registered lambda reads its arguments by index, computes with the small helpers above
// it, and wraps the answer as a result value. Two families run side by side: selectors with
// doubled letters work mainly in Decimal, the single-letter ones mainly in plain doubles, so the
// same inputs can round or compare differently. Both take their fuzzy comparisons from the same
// kTolerance. Functions wrapped in guarded supply a log text and a fallback result, while the
// others let an exception reach their caller.
bool decimalEquals(const Decimal& a, const Decimal& b) {
  double d = (a - b).toDouble();
  return d < kTolerance && d > -kTolerance;
}
// Both bounds are strict, so a difference of exactly kTolerance is unequal. NaN fails both tests
// and so equals nothing, itself included; two equal infinities also compare unequal, because their
// difference is NaN.
bool plainEquals(double a, double b) {
  double d = a - b;
  return d > -kTolerance && d < kTolerance;
}
bool plainNotEquals(double a, double b) { return !plainEquals(a, b); }
// True even when a exceeds b, as long as the excess stays below the tolerance.
bool plainLtEquals(double a, double b) { return a - b < kTolerance; }
bool plainGtEquals(double a, double b) { return a - b > -kTolerance; }
// Needs a gap larger than the tolerance, unlike the exact strict order used for decimals. At a gap
// of exactly kTolerance, plainLt and plainEquals are both false while plainLtEquals is true.
bool plainLt(double a, double b) { return a - b < -kTolerance; }
bool plainGt(double a, double b) { return a - b > kTolerance; }

Decimal divide(const Decimal& a, const Decimal& b) {
  // Scripts get zero instead of a division failure. The test is exact, so a tiny divisor within
  // the tolerance still divides.
  if (b.isZero()) return Decimal();
  return a / b;
}

Decimal decimalFromPlain(double d) { return Decimal::fromDouble(d); }

// Saturates where toScriptInt throws: NaN gives 0, 3e9 gives 2147483647, and -2.9 gives -2. The
// range checks must come before the cast, since casting an out-of-range double to int is undefined
// behaviour.
int wholeNumber(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(d);  // truncates toward zero
}

}  // namespace scriptmath

namespace {

using namespace fnsupport;
using namespace scriptmath;

Decimal boolDec(bool b) { return b ? Decimal::one() : Decimal::zero(); }

// Whole part of a decimal as a script integer result; a value outside the 32-bit range is
// a failure, never a wrapped number.
int toScriptInt(const Decimal& d) {
  // The fraction is dropped before the range check, so 2147483647.9 is accepted as 2147483647.
  Decimal w = d.rounded(0, RoundingMode::TowardZero);
  // The lower limit is written as a subtraction because 2147483648 does not fit an int, so the
  // direct literal would have a wider type.
  if (w > Decimal(2147483647) || w < Decimal(-2147483647 - 1))
    throw DecimalOverflow("integer out of range: " + d.toString());
  return static_cast<int>(w.toInt64());
}
int toScriptInt(double d) {
  // The limits lie one beyond the int range because the cast truncates: 2147483647.5 still becomes
  // 2147483647, and 2147483648.0 throws. NaN needs its own test, as it passes neither comparison.
  if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
    throw DecimalOverflow("integer out of range");
  return static_cast<int>(d);
}

Decimal roundTo(const Decimal& x, int places) {
  return Helperkit::roundedToPlaces(x, places);
}

// Equality within the tolerance is accepted first, so a value slightly above b still counts as
// less or equal. The plain < and > registrations below do not have this slack.
bool ltEq(const Decimal& a, const Decimal& b) { return decimalEquals(a, b) || a < b; }
bool gtEq(const Decimal& a, const Decimal& b) { return decimalEquals(a, b) || a > b; }

// A number condition holds unless it is exactly 0 (NaN holds).
bool numberCondition(double c) { return !(c == 0.0); }

// Extreme of a list, the first value as the start; only a strictly smaller (or greater)
// value replaces it.
Decimal extreme(Decimal current, const std::vector<TaxValuePtr>& rest, bool wantMax) {
  for (const auto& v : rest) {
    Decimal d = v->doubleValue();
    if (wantMax ? d > current : d < current) current = d;
  }
  return current;
}
// Compares as doubles, for the single-letter family. A NaN start is kept to the end, since no
// comparison with it holds.
double extremeD(double current, const std::vector<TaxValuePtr>& rest, bool wantMax) {
  for (const auto& v : rest) {
    double d = v->doubleValue().toDouble();
    if (wantMax ? d > current : d < current) current = d;
  }
  return current;
}

// Text counts by being non-empty, so the text "0" counts while the number 0 does not. The number
// test is exact, without the tolerance.
bool countable(const TaxValue& v) {
  if (v.isString()) return !v.stringValue().empty();
  return v.doubleValue().toDouble() != 0.0;
}

TaxValuePtr zeroResult() { return decResult(Decimal()); }

// Places are held to 0..60, so a negative count rounds to a whole number here. Going through the
// decimal text makes 1.005 at 2 places give 1.01, although its binary value lies slightly below
// the half.
double roundDouble(double x, int places) {
  if (places < 0) places = 0;
  if (places > 60) places = 60;
  // The number as written (its shortest decimal text), halves away from zero.
  return roundTo(Decimal::fromDouble(x), places).toDouble();
}

}  // namespace

// Expands to a lambda header only; the body follows at the place of use. Nothing is captured and
// the context is unnamed, so a body can use just its arguments a. The fixed return type lets
// branches return different result helpers.
#define LD_FN [](ScriptCallContext&, const Args& a) -> TaxValuePtr

void registerArithmeticFunctions(ScriptFunctionTable& t) {
  // Arithmetic: plain numbers become decimals, then the decimal operation.
  reg(t, "addDD:DD1:", LD_FN { return decResult(dec(a, 0) + dec(a, 1)); });
  reg(t, "addDD:NN1:", LD_FN { return decResult(dec(a, 0) + numDec(a, 1)); });
  reg(t, "addNN:DD1:", LD_FN { return decResult(numDec(a, 0) + dec(a, 1)); });
  reg(t, "addNN:NN1:", LD_FN { return decResult(numDec(a, 0) + numDec(a, 1)); });
  reg(t, "subtractDD:DD1:", LD_FN { return decResult(dec(a, 0) - dec(a, 1)); });
  reg(t, "subtractDD:NN1:", LD_FN { return decResult(dec(a, 0) - numDec(a, 1)); });
  reg(t, "subtractNN:DD1:", LD_FN { return decResult(numDec(a, 0) - dec(a, 1)); });
  reg(t, "subtractNN:NN1:", LD_FN { return decResult(numDec(a, 0) - numDec(a, 1)); });
  reg(t, "multiplyDD:DD1:", LD_FN { return decResult(dec(a, 0) * dec(a, 1)); });
  reg(t, "multiplyDD:NN1:", LD_FN { return decResult(dec(a, 0) * numDec(a, 1)); });
  reg(t, "multiplyNN:DD1:", LD_FN { return decResult(numDec(a, 0) * dec(a, 1)); });
  reg(t, "multiplyNN:NN1:", LD_FN { return decResult(numDec(a, 0) * numDec(a, 1)); });
  // Registers the four divisions under both spellings. The selector text is a temporary whose
  // pointer lasts only for the reg call, and the lambdas do not use n, as they capture nothing.
  for (const char* name : {"Divide", "divide"}) {
    std::string n = name;
    reg(t, (n + "DD:DD1:").c_str(), LD_FN { return decResult(divide(dec(a, 0), dec(a, 1))); });
    reg(t, (n + "DD:NN1:").c_str(), LD_FN { return decResult(divide(dec(a, 0), numDec(a, 1))); });
    reg(t, (n + "NN:DD1:").c_str(), LD_FN { return decResult(divide(numDec(a, 0), dec(a, 1))); });
    reg(t, (n + "NN:NN1:").c_str(), LD_FN { return decResult(divide(numDec(a, 0), numDec(a, 1))); });
  }
  // A boolean divisor acts as 1 or 0: 5 divided by YES is 5, and by NO it is zero, matching divide
  // on a zero divisor.
  reg(t, "DivideDD:BB1:", LD_FN { return decResult(flag(a, 1) ? dec(a, 0) : Decimal()); });
  reg(t, "negateDD:", LD_FN { return decResult(dec(a, 0) * Decimal(-1)); });
  reg(t, "negateNN:", LD_FN { return decResult(numDec(a, 0) * Decimal(-1)); });

  // Comparisons: equality within the tolerance, strict order exact.
  reg(t, "equalsDD:DD1:", LD_FN { return boolResult(decimalEquals(dec(a, 0), dec(a, 1))); });
  reg(t, "equalsDD:NN1:", LD_FN { return boolResult(decimalEquals(dec(a, 0), numDec(a, 1))); });
  // The boolean is compared as 1 or 0, so YES equals 1 but not 2.
  reg(t, "equalsBB:DD1:", LD_FN { return boolResult(decimalEquals(boolDec(flag(a, 0)), dec(a, 1))); });
  reg(t, "notEqualsDD:DD1:", LD_FN { return boolResult(!decimalEquals(dec(a, 0), dec(a, 1))); });
  reg(t, "notEqualsDD:NN1:", LD_FN { return boolResult(!decimalEquals(dec(a, 0), numDec(a, 1))); });
  reg(t, "notEqualsNN:DD1:", LD_FN { return boolResult(!decimalEquals(numDec(a, 0), dec(a, 1))); });
  // Exact order, so two decimals closer than the tolerance can be both equal and less.
  reg(t, "ltDD:DD1:", LD_FN { return boolResult(dec(a, 0) < dec(a, 1)); });
  reg(t, "ltDD:NN1:", LD_FN { return boolResult(dec(a, 0) < numDec(a, 1)); });
  reg(t, "gtDD:DD1:", LD_FN { return boolResult(dec(a, 0) > dec(a, 1)); });
  reg(t, "gtDD:NN1:", LD_FN { return boolResult(dec(a, 0) > numDec(a, 1)); });
  reg(t, "ltEqualsDD:DD1:", LD_FN { return boolResult(ltEq(dec(a, 0), dec(a, 1))); });
  reg(t, "ltEqualsDD:NN1:", LD_FN { return boolResult(ltEq(dec(a, 0), numDec(a, 1))); });
  reg(t, "ltEqualsNN:DD1:", LD_FN { return boolResult(ltEq(numDec(a, 0), dec(a, 1))); });
  reg(t, "gtEqualsDD:DD1:", LD_FN { return boolResult(gtEq(dec(a, 0), dec(a, 1))); });
  reg(t, "gtEqualsDD:NN1:", LD_FN { return boolResult(gtEq(dec(a, 0), numDec(a, 1))); });
  reg(t, "gtEqualsNN:DD1:", LD_FN { return boolResult(gtEq(numDec(a, 0), dec(a, 1))); });

  // Conversions and tests.
  reg(t, "ToDecimalNN:", LD_FN { return decResult(numDec(a, 0)); });
  reg(t, "ToDecimalDD:", LD_FN { return decResult(numDec(a, 0)); });
  reg(t, "ToDecimalBB:", LD_FN { return decResult(boolDec(flag(a, 0))); });
  reg(t, "ToDecimalSS:", LD_FN { return decResult(TaxValue::doubleFromString(text(a, 0))); });
  reg(t, "ToDoubleSS:", LD_FN { return decResult(TaxValue::doubleFromString(text(a, 0))); });
  reg(t, "ToDoubleDD:", LD_FN { return decResult(dec(a, 0)); });
  reg(t, "ValueDD:", LD_FN { return decResult(dec(a, 0)); });
  reg(t, "ToDoubleBB:", LD_FN { return decResult(boolDec(flag(a, 0))); });
  reg(t, "ValueSS:", LD_FN {
    return guarded("Exception thrown in ValueS:%@", [&] {
      OptText s = text(a, 0);
      // Absent or empty text is answered before any parsing, whereas ToDecimalSS passes such text
      // straight to the parser.
      if (!s || s->empty()) return decResult(Decimal());
      return decResult(TaxValue::doubleFromString(s));
    }, zeroResult);
  });
  reg(t, "ToBoolDD:", LD_FN { return boolResult(!decimalEquals(dec(a, 0), Decimal())); });
  // Only numbers above zero are YES: -5 and NaN give NO here, while ToBoolDD answers YES for -5.
  reg(t, "ToBoolNN:", LD_FN { return boolResult(num(a, 0) > 0.0); });
  reg(t, "ToBoolBB:", LD_FN { return boolResult(flag(a, 0)); });
  auto toBoolS = LD_FN {
    return guarded("Exception thrown in ToBoolS:%@",
                   [&] { return boolResult(TaxValue::boolFromString(text(a, 0))); },
                   [] { return boolResult(false); });
  };
  reg(t, "ToBoolSS:", toBoolS);
  reg(t, "ToBoolS:", toBoolS);
  // Not guarded, so a value outside the 32-bit range throws DecimalOverflow to the caller instead
  // of giving a fallback.
  reg(t, "ToIntDD:", LD_FN { return intResult(toScriptInt(dec(a, 0))); });
  reg(t, "ToIntNN:", LD_FN { return intResult(toScriptInt(num(a, 0))); });
  reg(t, "IfBlankDD:", LD_FN { return boolResult(decimalEquals(dec(a, 0), Decimal())); });
  // Only absent or zero-length text is blank; a single space is not.
  auto ifBlankS = LD_FN {
    OptText s = text(a, 0);
    return boolResult(!s || s->empty());
  };
  reg(t, "IfBlankSS:", ifBlankS);
  reg(t, "IfBlankS:", ifBlankS);
  reg(t, "IfBlankBB:", LD_FN { return boolResult(!flag(a, 0)); });
  reg(t, "IfBlankB:", LD_FN { return boolResult(!flag(a, 0)); });
  // Tests for exact zero after conversion to double, so a small value that IfBlankDD calls blank
  // can still give NO here.
  reg(t, "bangDD:", LD_FN { return boolResult(dec(a, 0).toDouble() == 0.0); });
  reg(t, "bangNN:", LD_FN { return boolResult(num(a, 0) == 0.0); });

  // Selection: only the chosen number is converted.
  reg(t, "IfBB:DD1:DD2:", LD_FN { return decResult(flag(a, 0) ? dec(a, 1) : dec(a, 2)); });
  reg(t, "IfBB:BB1:BB2:", LD_FN { return boolResult(flag(a, 0) ? flag(a, 1) : flag(a, 2)); });
  // Mixed kinds answer as a decimal: a chosen boolean becomes 1 or 0. The single-letter IfB:B1:D2:
  // goes the other way and answers a boolean.
  reg(t, "IfBB:BB1:DD2:", LD_FN { return decResult(flag(a, 0) ? boolDec(flag(a, 1)) : dec(a, 2)); });
  reg(t, "IfBB:NN1:DD2:", LD_FN { return decResult(flag(a, 0) ? numDec(a, 1) : dec(a, 2)); });
  reg(t, "IfBB:DD1:NN2:", LD_FN { return decResult(flag(a, 0) ? dec(a, 1) : numDec(a, 2)); });
  reg(t, "IfBB:NN1:NN2:", LD_FN { return decResult(flag(a, 0) ? numDec(a, 1) : numDec(a, 2)); });
  reg(t, "IfNN:SS1:SS2:", LD_FN { return textResult(numberCondition(num(a, 0)) ? text(a, 1) : text(a, 2)); });
  reg(t, "IfNN:DD1:NN2:", LD_FN { return decResult(numberCondition(num(a, 0)) ? dec(a, 1) : numDec(a, 2)); });
  reg(t, "IfNN:NN1:DD2:", LD_FN { return decResult(numberCondition(num(a, 0)) ? numDec(a, 1) : dec(a, 2)); });

  // Aggregates: the sums and counts skip their first argument (the page name).
  const bool V = true;
  reg(t, "SumSS:", LD_FN {
    return guarded("Exception thrown in SumB:%@", [&] {
      // Sums in Decimal. SumS converts each value to double first, so there 0.1 and 0.2 add up to
      // 0.30000000000000004.
      Decimal sum;
      for (const auto& v : listFrom(a, 1)) sum += v->doubleValue();
      return decResult(sum);
    }, zeroResult);
  }, V);
  reg(t, "SumBB:", LD_FN {
    return guarded("Exception thrown in SumB:%@", [&] {
      int n = 0;
      for (const auto& v : listFrom(a, 1)) n += v->boolValue() ? 1 : 0;
      return intResult(n);
    }, zeroResult);
  }, V);
  reg(t, "CountSS:", LD_FN {
    return guarded("Exception thrown in CountS:%@", [&] {
      int n = 0;
      for (const auto& v : listFrom(a, 1)) n += countable(*v) ? 1 : 0;
      return intResult(n);
    }, zeroResult);
  }, V);
  // Builds one function per combination. The inner lambda captures both settings by value because
  // the parameters are gone once the factory returns.
  auto minMax = [](bool wantMax, int firstKind) {
    // firstKind: 0 decimal, 1 plain number, 2 boolean
    return [wantMax, firstKind](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return guarded(wantMax ? "Exception thrown in MaximumB:%@" : "Exception thrown in MinimumDD:%@", [&] {
        // Without a first argument the answer is zero and the rest of the list is not looked at.
        if (!arg(a, 0)) return decResult(Decimal());
        // Only the first value is read by kind; the others are taken through doubleValue. For a
        // maximum of 3, 7, 5 the start is 3, 7 replaces it, and 5 does not.
        Decimal first = firstKind == 0 ? dec(a, 0) : firstKind == 1 ? numDec(a, 0) : boolDec(flag(a, 0));
        return decResult(extreme(first, listFrom(a, 1), wantMax));
      }, zeroResult);
    };
  };
  reg(t, "MinimumDD:", minMax(false, 0), V);
  reg(t, "MinimumNN:", minMax(false, 1), V);
  reg(t, "MaximumDD:", minMax(true, 0), V);
  reg(t, "MaximumNN:", minMax(true, 1), V);
  reg(t, "MaximumBB:", minMax(true, 2), V);

  // Rounding and magnitude.
  reg(t, "RoundDD:NN1:", LD_FN { return decResult(roundTo(dec(a, 0), whole(a, 1))); });
  reg(t, "RoundDD:DD1:", LD_FN { return decResult(roundTo(dec(a, 0), wholeDec(a, 1))); });
  reg(t, "FloorDD:", LD_FN { return decResult(dec(a, 0).rounded(0, RoundingMode::Down)); });
  reg(t, "AbsoluteDD:", LD_FN { return decResult(Helperkit::absDecimal(dec(a, 0))); });

  // The single-letter family, on plain doubles.
  reg(t, "SumS:", LD_FN {
    return guarded("Exception thrown in SumB:%@", [&] {
      double sum = 0;
      for (const auto& v : listFrom(a, 1)) sum += v->doubleValue().toDouble();
      return plainResult(sum);
    }, [] { return plainResult(0); });
  }, V);
  reg(t, "SumB:", LD_FN {
    return guarded("Exception thrown in SumB:%@", [&] {
      int n = 0;
      for (const auto& v : listFrom(a, 1)) n += v->boolValue() ? 1 : 0;
      return plainResult(n);
    }, [] { return plainResult(0); });
  }, V);
  reg(t, "CountS:", LD_FN {
    return guarded("Exception thrown in CountS:%@", [&] {
      int n = 0;
      for (const auto& v : listFrom(a, 1)) n += countable(*v) ? 1 : 0;
      return plainResult(n);
    }, [] { return plainResult(0); });
  }, V);
  // The log text is kept as a bare pointer, so it must outlive the table; the string literals
  // passed below do.
  auto minMaxD = [](bool wantMax, bool boolFirst, const char* log) {
    return [wantMax, boolFirst, log](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return guarded(log, [&] {
        if (!arg(a, 0)) return plainResult(0);
        double first = boolFirst ? (flag(a, 0) ? 1.0 : 0.0) : num(a, 0);
        return plainResult(extremeD(first, listFrom(a, 1), wantMax));
      }, [] { return plainResult(0); });
    };
  };
  reg(t, "MaximumD:", minMaxD(true, false, "Exception thrown in MaximumD:%@"), V);
  reg(t, "MinimumD:", minMaxD(false, false, "Exception thrown in MinimumD:%@"), V);
  reg(t, "MaximumB:", minMaxD(true, true, "Exception thrown in MaximumB:%@"), V);
  reg(t, "ValueS:", LD_FN {
    return guarded("Exception thrown in ValueS:%@", [&] {
      OptText s = text(a, 0);
      if (!s || s->empty()) return plainResult(0);
      return plainResult(textnum::leadingDouble(*s));
    }, [] { return plainResult(0); });
  });
  reg(t, "ValueD:", LD_FN { return plainResult(num(a, 0)); });
  reg(t, "ToDoubleD:", LD_FN { return plainResult(num(a, 0)); });
  reg(t, "ToDoubleB:", LD_FN { return plainResult(flag(a, 0) ? 1 : 0); });
  reg(t, "ToDoubleS:", LD_FN {
    return guarded("Exception thrown in ToDoubleS:%@", [&] {
      OptText s = text(a, 0);
      // Absent text and text for which wholeDouble yields no value both give 0.
      return plainResult(s ? textnum::wholeDouble(*s).value_or(0.0) : 0.0);
    }, [] { return plainResult(0); });
  });
  reg(t, "ToIntD:", LD_FN { return intResult(toScriptInt(num(a, 0))); });
  // The small addend lifts values just under a whole number: 2.9999999 gives 3, while 2.99 gives
  // 2. FloorDD adds nothing.
  reg(t, "FloorD:", LD_FN {
    return guarded("Exception thrown in FloorD:%@", [&] { return plainResult(std::floor(num(a, 0) + 0.000001)); },
                   [] { return plainResult(0); });
  });
  reg(t, "AbsoluteD:", LD_FN {
    return guarded("Exception thrown in AbsoluteD:%@", [&] { return plainResult(std::fabs(num(a, 0))); },
                   [] { return plainResult(0); });
  });
  reg(t, "DivideD:D1:", LD_FN {
    return guarded("Exception thrown in DivideD:%@", [&] {
      // Without this test a zero divisor would give an infinity or NaN, as doubles do not throw on
      // division.
      double b = num(a, 1);
      return plainResult(b == 0.0 ? 0.0 : num(a, 0) / b);
    }, [] { return plainResult(0); });
  });
  // The number is read outside the guard so that the fallback can return it unrounded. A failure
  // while reading it is therefore not caught here.
  reg(t, "RoundD:D1:", LD_FN {
    double x = num(a, 0);
    return guarded("Exception thrown in RoundD:%@", [&] {
      double n = num(a, 1);
      // Negative places round left of the decimal point: 1250 at -2 gives f = 100, 12.5 rounds to
      // 13, and the result is 1300. This must be handled before roundDouble, which would raise the
      // count to 0.
      if (n < 0) {
        double f = std::pow(10.0, -n);
        return plainResult(std::round(x / f) * f);  // halves away from zero
      }
      // A fractional count is truncated, so 2.7 means 2 places; a NaN count means 0.
      return plainResult(roundDouble(x, wholeNumber(n)));
    }, [x] { return plainResult(x); });
  });
  reg(t, "roundDouble:decimalPlaces:", LD_FN { return plainResult(roundDouble(num(a, 0), whole(a, 1))); });
  reg(t, "IfBlankD:", LD_FN { return boolResult(plainEquals(num(a, 0), 0)); });
  reg(t, "ToBoolB:", LD_FN { return boolResult(flag(a, 0)); });
  // Any number beyond the tolerance is YES, negatives included. NaN is YES too, because
  // plainEquals never holds for it.
  reg(t, "ToBoolD:", LD_FN {
    return guarded("Exception thrown in ToBoolD:%@", [&] { return boolResult(!plainEquals(num(a, 0), 0)); },
                   [] { return boolResult(false); });
  });
  reg(t, "IfB:D1:D2:", LD_FN { return plainResult(flag(a, 0) ? num(a, 1) : num(a, 2)); });
  reg(t, "IfB:B1:B2:", LD_FN { return boolResult(flag(a, 0) ? flag(a, 1) : flag(a, 2)); });
  // The number branch turns into YES or NO by its distance from zero, keeping the result boolean
  // whichever branch is chosen.
  reg(t, "IfB:B1:D2:", LD_FN { return boolResult(flag(a, 0) ? flag(a, 1) : plainNotEquals(num(a, 2), 0)); });
  reg(t, "equals:D1:", LD_FN { return boolResult(plainEquals(num(a, 0), num(a, 1))); });
  reg(t, "notEquals:D1:", LD_FN { return boolResult(plainNotEquals(num(a, 0), num(a, 1))); });
  reg(t, "ltEquals:D1:", LD_FN { return boolResult(plainLtEquals(num(a, 0), num(a, 1))); });
  reg(t, "gtEquals:D1:", LD_FN { return boolResult(plainGtEquals(num(a, 0), num(a, 1))); });
  reg(t, "lt:D1:", LD_FN { return boolResult(plainLt(num(a, 0), num(a, 1))); });
  reg(t, "gt:D1:", LD_FN { return boolResult(plainGt(num(a, 0), num(a, 1))); });
}

#undef LD_FN

}  // namespace ld
