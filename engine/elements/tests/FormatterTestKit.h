#pragma once
// Drives a formatter the way a field view does: a keystroke check of the typed text, the
// edited text to a value, the value back into a control and its shown and editing texts, and
// the saved text loaded again.
#include <optional>
#include <ostream>
#include <string>

#include "engine/elements/FormatterSupport.h"
#include "engine/elements/TaxFormatter.h"

namespace ld::testkit {

inline FormatContext context(Language lang = Language::English) {
  FormatContext ctx;
  ctx.language = lang;
  return ctx;
}

inline const char* checkName(EditCheck c) {
  switch (c) {
    case EditCheck::Accepted: return "Accepted";
    case EditCheck::Refused: return "Refused";
    case EditCheck::RefusedSelect: return "RefusedSelect";
  }
  return "?";
}

inline EditCheck check(const TaxFormatter& f, const std::string& text, const FormatContext& ctx,
                       TextRange* selection = nullptr) {
  TextRange sel{formatter_support::charCount(text), 0};
  const EditCheck c = f.isPartialStringValid(text, sel, ctx);
  if (selection) *selection = sel;
  return c;
}

// What a value looks like in a field: shown text and editing text.
struct Shown {
  std::string display;
  std::string editing;
};

inline Shown show(const TaxFormatter& f, const TaxValue& v, const FormatContext& ctx, bool displayZero = false) {
  ControlValue control;
  f.setControlValue(control, v, displayZero, false, ctx);
  return {f.stringForObjectValue(control, ctx), f.editingStringForObjectValue(control, ctx)};
}

// The edited text read back into a value (nullptr: no change).
inline TaxValuePtr commit(const TaxFormatter& f, const std::string& typed, const FormatContext& ctx,
                          const TaxValue* original = nullptr, ControlValue* controlAfter = nullptr) {
  ControlValue control = f.valueFromText(typed, ctx);
  TaxValuePtr v = f.taxValueFromControl(control, original, false, ctx);
  if (controlAfter) *controlAfter = control;
  return v;
}

inline TaxValuePtr load(const TaxFormatter& f, const std::optional<std::string>& saved, TaxValuePtr into = nullptr,
                        bool isBoolean = false) {
  if (!into) into = TaxValue::initNil();
  f.assignFromSaved(saved, *into, isBoolean);
  return into;
}

inline TaxValuePtr number(const char* text) { return TaxValue::initDouble(Decimal::parse(text)); }

// "kind:text" of a value, for compact expectations: "D:12.5", "S:abc", "B:1", "nil".
inline std::string describe(const TaxValuePtr& v) {
  if (!v) return "no change";
  if (v->isNil()) return "nil";
  if (v->isBool()) return std::string("B:") + (v->boolValue() ? "1" : "0");
  if (v->isDouble()) return "D:" + v->doubleValue().toString();
  if (v->isString()) return "S:" + v->stringValue();
  return "other";
}

}  // namespace ld::testkit

namespace ld {
inline std::ostream& operator<<(std::ostream& os, EditCheck c) { return os << testkit::checkName(c); }
inline std::ostream& operator<<(std::ostream& os, Language l) {
  return os << (l == Language::English ? "English" : "French");
}
}  // namespace ld
