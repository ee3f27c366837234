// Tests of entered identifiers and texts: SIN, PIN, postal code, digits only, CAIS codes.
#include <stdexcept>

#include "engine/functions/FunctionSupport.h"
#include "engine/runtime/ScriptHost.h"
#include "helperkit/Validations.h"

namespace ld {

namespace {

using namespace fnsupport;

// Stores the last validated text on the context (read back as system text "0").
void rememberValidatedText(ScriptCallContext& ctx, const OptText& t) {
  // Only these two kinds of context can hold the text; with another kind nothing is stored. An
  // absent text is stored as well and so replaces the one before it.
  if (auto* cc = dynamic_cast<CurrentContext*>(&ctx)) {
    cc->cachedValueForSystemText0 = t;
  } else if (auto* env = dynamic_cast<ScriptEnvironment*>(&ctx)) {
    env->setCachedValueForSystemText0(t);
  }
}

// Finds the check on the context itself first, then on the document that hosts a CurrentContext. A
// null host simply fails the cast and ends in the throw. The caller borrows the reference and does
// not own the object.
CaisCodeCheck& caisCheck(ScriptCallContext& ctx) {
  if (auto* c = dynamic_cast<CaisCodeCheck*>(&ctx)) return *c;
  if (auto* cc = dynamic_cast<CurrentContext*>(&ctx))
    if (auto* c = dynamic_cast<CaisCodeCheck*>(cc->hostingDocument())) return *c;
  throw std::logic_error("no CAIS code check in this script context");
}

// Letter, digit, letter, digit, letter, digit (either case) once blanks are removed; an
// empty text passes.
bool postalCode(const OptText& t) {
  // An absent text counts as empty and passes, whereas the SIN and PIN tests below answer NO for
  // it.
  if (!t) return true;
  std::string s;
  for (char c : *t)
    if (c != ' ') s += c;
  if (s.empty()) return true;
  // Only blanks were removed, so "K1A 0B6" has six characters left, while "K1A-0B6" has seven and
  // fails here.
  if (s.size() != 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    char c = s[i];
    // Even positions, counted from 0, must be letters and odd ones digits.
    bool ok = i % 2 == 0 ? ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// Keeps digits and points in their order and drops the rest, sign included: "-1,234.50" becomes
// "1234.50". Points are not counted, so "1.2.3" comes back unchanged.
std::string numericOnly(const OptText& t) {
  std::string out;
  if (!t) return out;
  for (char c : *t)
    if ((c >= '0' && c <= '9') || c == '.') out += c;
  return out;
}

// YES when the code is not acceptable.
TaxValuePtr caisResult(ScriptCallContext& ctx, const OptText& code, double table, double province) {
  // The negation turns "valid" into NO. Nothing is caught here, so the throw from caisCheck
  // reaches the caller.
  return boolResult(!caisCheck(ctx).validateCais(code, scriptmath::wholeNumber(table),
                                                 scriptmath::wholeNumber(province)));
}

}  // namespace

void registerValidationFunctions(ScriptFunctionTable& t) {
  // The text is stored before it is tested, so a rejected number can be read back too.
  auto sin = [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    OptText s = text(a, 0);
    rememberValidatedText(ctx, s);
    return boolResult(s && SINValidation::ValidateSIN(*s));
  };
  reg(t, "ValidateSINSS:", sin);
  reg(t, "ValidateSINS:", sin);
  // Unlike the SIN test, this one leaves the remembered text alone.
  auto pin = [](ScriptCallContext&, const Args& a) -> TaxValuePtr {
    OptText s = text(a, 0);
    return boolResult(s && PINValidation::ValidatePIN(*s));
  };
  reg(t, "ValidatePINSS:", pin);
  reg(t, "ValidatePINS:", pin);
  auto postal = [](ScriptCallContext& ctx, const Args& a) -> TaxValuePtr {
    // If the body throws, the second lambda supplies the answer NO.
    return guarded("Exception thrown in PostalCodeS:%@", [&] {
      OptText s = text(a, 0);
      rememberValidatedText(ctx, s);
      return boolResult(postalCode(s));
    }, [] { return boolResult(false); });
  };
  reg(t, "PostalCodeSS:", postal);
  reg(t, "PostalCodeS:", postal);
  auto numeric = [](ScriptCallContext&, const Args& a) -> TaxValuePtr {
    return guarded("Exception thrown in NumericS:%@", [&] { return textResult(numericOnly(text(a, 0))); },
                   [] { return textResult(std::string()); });
  };
  reg(t, "NumericSS:", numeric);
  reg(t, "NumericS:", numeric);
  auto never = [](ScriptCallContext&, const Args&) -> TaxValuePtr { return boolResult(false); };
  reg(t, "IsTextDD:", never);
  reg(t, "IsTextD:", never);
  auto isEmpty = [](ScriptCallContext&, const Args& a) -> TaxValuePtr {
    OptText s = text(a, 0);
    // An absent text answers NO here; only a text of length zero is empty, so a single blank is NO
    // as well.
    return boolResult(s && s->empty());
  };
  reg(t, "IsEmptySS:", isEmpty);
  reg(t, "IsEmptyS:", isEmpty);

  // CAIS codes, in the two argument orders: YES when the return's check rejects the code.
  auto caisCodeFirst = [](ScriptCallContext& ctx, const Args& a) { return caisResult(ctx, text(a, 0), num(a, 1), num(a, 2)); };
  // Same test with the table number before the code; the province stays third in both orders.
  auto caisTableFirst = [](ScriptCallContext& ctx, const Args& a) { return caisResult(ctx, text(a, 1), num(a, 0), num(a, 2)); };
  reg(t, "ValidateCAISS:D1:D2:", caisCodeFirst);
  reg(t, "ValidateCAISSS:DD1:DD2:", caisCodeFirst);
  reg(t, "ValidateCAISD:S1:D2:", caisTableFirst);
  reg(t, "ValidateCAISDD:SS1:DD2:", caisTableFirst);
  reg(t, "ValidateCAISNN:SS1:DD2:", caisTableFirst);
}

}  // namespace ld
