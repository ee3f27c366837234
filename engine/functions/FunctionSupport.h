#pragma once
// Private helpers of the script-function sources: argument reading, results, the guard
// and registration.
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/TaxValue.h"
#include "foundation/Log.h"

namespace ld::fnsupport {

using Args = std::vector<TaxValuePtr>;
using OptText = std::optional<std::string>;

inline const TaxValuePtr& arg(const Args& a, size_t i) {
  static const TaxValuePtr none;
  return i < a.size() ? a[i] : none;
}

// DD: any value, as its decimal; an absent value reads as zero.
inline Decimal dec(const Args& a, size_t i) {
  const TaxValuePtr& v = arg(a, i);
  return v ? v->doubleValue() : Decimal();
}
// NN and single-letter D: a plain number.
inline double num(const Args& a, size_t i) { return dec(a, i).toDouble(); }
// NN converted to a decimal the way a plain number becomes one.
inline Decimal numDec(const Args& a, size_t i) { return scriptmath::decimalFromPlain(num(a, i)); }
inline int whole(const Args& a, size_t i) { return scriptmath::wholeNumber(num(a, i)); }
// Whole part of a decimal (truncated toward zero), saturated to the int range.
inline int wholeDec(const Args& a, size_t i) {
  Decimal d = dec(a, i).rounded(0, RoundingMode::TowardZero);
  if (d > Decimal(2147483647)) return 2147483647;
  if (d < Decimal(-2147483647 - 1)) return -2147483647 - 1;
  return static_cast<int>(d.toInt64());
}
// BB and B: a boolean; an absent value is NO.
inline bool flag(const Args& a, size_t i) {
  const TaxValuePtr& v = arg(a, i);
  return v && v->boolValue();
}
// SS and S: a text that may be absent.
inline OptText text(const Args& a, size_t i) {
  const TaxValuePtr& v = arg(a, i);
  if (!v) return std::nullopt;
  return v->stringValueOpt();
}

inline TaxValuePtr decResult(const Decimal& d) { return TaxValue::initDouble(d); }
inline TaxValuePtr boolResult(bool b) { return TaxValue::initBool(b); }
inline TaxValuePtr textResult(const OptText& t) { return TaxValue::initString(t); }
inline TaxValuePtr intResult(int n) { return TaxValue::initDouble(Decimal(n)); }
// A plain-number result; a value that is not finite cannot be a decimal and reads as 0.
inline TaxValuePtr plainResult(double d) {
  return TaxValue::initDouble(std::isfinite(d) ? scriptmath::decimalFromPlain(d) : Decimal());
}

// Writes one log line from a fixed format, the failure's description in place of "%@".
inline void logFailure(const std::string& format, const std::string& what) {
  std::string line = format;
  auto at = line.find("%@");
  if (at != std::string::npos) line.replace(at, 2, what);
  logger("functions").warn("{}", line);
}

// Runs body; a failure of the general exception kind is logged with format and answered
// with the neutral value.
template <class Body, class Neutral>
TaxValuePtr guarded(const char* format, Body&& body, Neutral&& neutral) {
  try {
    return body();
  } catch (const std::exception& e) {
    logFailure(format, e.what());
    return neutral();
  }
}

// The values of a variable list from index `from` up to the first absent one.
inline std::vector<TaxValuePtr> listFrom(const Args& a, size_t from) {
  std::vector<TaxValuePtr> out;
  for (size_t i = from; i < a.size() && a[i]; ++i) out.push_back(a[i]);
  return out;
}

inline void reg(ScriptFunctionTable& t, const char* selector, ScriptFunction fn, bool variadic = false) {
  t.add(selector, std::move(fn), variadic);
}

}  // namespace ld::fnsupport
