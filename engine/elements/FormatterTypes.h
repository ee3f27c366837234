#pragma once
// Small types shared by the field formatters: the language, a text selection, the answer of a
// keystroke check, the object value a control holds, and the per-field formatting context.
#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "decimal/Decimal.h"
#include "foundation/TaxYear.h"

namespace ld {

enum class Language { English, French };

// A selection in a text, counted in characters (code points), not bytes.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// Answer of a keystroke check.
enum class EditCheck {
  Accepted,       // the proposed text stands
  Refused,        // the text before the change stands
  RefusedSelect,  // the proposed text stands, with the wrong part selected (the check's selection)
};

// The object value of a control: nothing, a text, or a number (boolean controls hold 1 or 0).
class ControlValue {
public:
  ControlValue() = default;
  static ControlValue none() { return ControlValue(); }
  static ControlValue text(std::string t) { ControlValue v; v.v_ = std::move(t); return v; }
  static ControlValue number(const Decimal& n) { ControlValue v; v.v_ = n; return v; }

  bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isNumber() const { return std::holds_alternative<Decimal>(v_); }
  // The text ("" unless a text), the number (0 unless a number).
  const std::string& textValue() const;
  Decimal numberValue() const { return isNumber() ? std::get<Decimal>(v_) : Decimal(); }
  // A number is true when not 0; a text reads as a cell text does; nothing is false.
  bool boolValue() const;
  // Text of the value: a number's plain decimal text, a text itself, "" for nothing.
  std::string stringValue() const;
  bool operator==(const ControlValue& o) const { return v_ == o.v_; }

private:
  std::variant<std::monostate, std::string, Decimal> v_;
};

// Everything a formatter needs to know besides its own settings. A formatter object is shared
// by every field of one style and keeps no state of its own; each field's view keeps one
// context, refreshes it before each use and hands it to the formatter.
struct FormatContext {
  // Application settings.
  Language language = Language::English;
  bool zeroSuppress = false;  // the user's zero-suppression preference
  int yearOfReturn = kYearOfReturn;
  // Per field.
  bool hasPdf = false;      // drawn over a form whose printed boxes supply the decimal point
  bool hasKerning = false;  // characters spread over printed boxes
  double minDate = 0;       // year-day number; 0 = none
  double maxDate = 0;       // year-day number; 0 = none
  bool overridden = false;  // the cell's value was overridden by the user
  // Shows a message to the user by its identifier ("DateInvalid"); logged when not set.
  std::function<void(const std::string& messageId)> showMessage;

  bool isEnglish() const { return language == Language::English; }
  void message(const std::string& messageId) const;
};

}  // namespace ld
