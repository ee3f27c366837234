#pragma once
// The standard script functions of the script context: arithmetic, comparison and
// conversion, strings, dates and validation, in both families (the tagged one the
// generated scripts call, "RoundDD:NN1:", and the older single-letter one, "RoundD:D1:").
//
// Every function takes its arguments as TaxValues: SS a text value (a null pointer or a
// text value without text is an absent text), DD any cell value or decimal result (read
// through doubleValue), NN a decimal value used as a plain number, BB a boolean value.
// Variable argument lists end at the end of the vector or at the first null pointer.
#include <optional>
#include <string>

#include "decimal/Decimal.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld {

// A script context that is not the runtime's CurrentContext (a test context, a context of
// another host) keeps the last validated text through this role; functions find it with
// dynamic_cast on the call context.
class ScriptEnvironment {
public:
  virtual ~ScriptEnvironment() = default;
  // The last text given to a postal-code or social-insurance-number test; scripts read
  // it back as the system text "0".
  virtual void setCachedValueForSystemText0(const std::optional<std::string>& text) = 0;
};

// The return's CAIS code check. The hosting document of the script context implements it
// (or the call context itself); without one the CAIS functions fail.
class CaisCodeCheck {
public:
  virtual ~CaisCodeCheck() = default;
  // True when the code is acceptable for the table and province.
  virtual bool validateCais(const std::optional<std::string>& code, int tableId,
                            int province) = 0;
};

// Registers every function of the families below under its exact selector. Idempotent.
void registerStandardScriptFunctions(ScriptFunctionTable& table);

void registerArithmeticFunctions(ScriptFunctionTable& table);
void registerStringFunctions(ScriptFunctionTable& table);
void registerDateFunctions(ScriptFunctionTable& table);
void registerValidationFunctions(ScriptFunctionTable& table);

// Rules shared with other parts of the engine.
namespace scriptmath {

inline constexpr double kTolerance = 0.0000001;

// Decimals are equal when their difference, as a double, lies strictly within the tolerance.
bool decimalEquals(const Decimal& a, const Decimal& b);
// The plain-number comparisons of the single-letter family (equals:D1:, lt:D1:, ...).
bool plainEquals(double a, double b);
bool plainNotEquals(double a, double b);
bool plainLtEquals(double a, double b);
bool plainGtEquals(double a, double b);
bool plainLt(double a, double b);
bool plainGt(double a, double b);
// a / b, or zero when b is exactly zero.
Decimal divide(const Decimal& a, const Decimal& b);
// A plain number as a decimal (the decimal type's conversion from a double).
Decimal decimalFromPlain(double d);
// A plain number used as a whole number: truncated toward zero, saturated to the int
// range; NaN gives 0.
int wholeNumber(double d);

}  // namespace scriptmath
}  // namespace ld
