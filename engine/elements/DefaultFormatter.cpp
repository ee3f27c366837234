/*
 * Moves values between saved text, the stored TaxValue and the edit control, and serves as the
 * base whose steps special formatters replace. Most methods first ask isStringFormatter and then
 * work in text or in numbers, with a separate path for booleans. assignFromSaved loads a value,
 * setControlValue puts it in the control and taxValueFromControl reads it back, passing numbers
 * through validateValue. Typed text goes through checkByHooks, which calls the overridable checks
 * in a fixed order. The two small types at the top carry the control's content and the user
 * messages.
 */
#include "engine/elements/DefaultFormatter.h"

#include <iostream>

#include "engine/elements/FormatterSupport.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = formatter_support;

// ---- FormatterTypes ----

const std::string& ControlValue::textValue() const {
  // The method returns a reference, so the empty answer must outlive the call; a static string
  // provides that for numbers and for an empty control.
  static const std::string empty;
  return isText() ? std::get<std::string>(v_) : empty;
}

bool ControlValue::boolValue() const {
  // A number is true unless it is zero, text follows TaxValue's own reading, and a control holding
  // nothing is false.
  if (isNumber()) return !std::get<Decimal>(v_).isZero();
  if (isText()) return TaxValue::boolFromString(std::get<std::string>(v_));
  return false;
}

std::string ControlValue::stringValue() const {
  if (isNumber()) return std::get<Decimal>(v_).toString();
  return textValue();
}

void FormatContext::message(const std::string& messageId) const {
  // Without a message callback the message goes to the log, so formatters can report a refusal
  // without checking for a user interface.
  if (showMessage) {
    showMessage(messageId);
  } else {
    logger("elements").warn("Message to the user: {}", messageId);
  }
}

// ---- DefaultFormatter ----

std::shared_ptr<DefaultFormatter> DefaultFormatter::withAlign(const std::string& name,
                                                                                        std::uint32_t hAlign) {
  // Exceptions do not leave the factory: the caller gets null and must test for it, as the
  // business number factories below do.
  try {
    auto f = std::make_shared<DefaultFormatter>();
    f->setTextAlignment(hAlign);
    f->setFormatterName(name);
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initDefaultFormatterFormatter :{}", e.what());
    return nullptr;
  }
}

std::shared_ptr<DefaultFormatter> DefaultFormatter::makeAlbertaBusinessNumberFormatter(
    const std::string& name, std::uint32_t hAlign) {
  auto f = withAlign(name, hAlign);
  // withAlign may have failed, so the limit is set only on a formatter that exists.
  if (f) f->setMaxNoOfCharacters(14);
  return f;
}

std::shared_ptr<DefaultFormatter> DefaultFormatter::makeOntarioBusinessNumberFormatter(
    const std::string& name, std::uint32_t hAlign) {
  auto f = withAlign(name, hAlign);
  if (f) f->setMaxNoOfCharacters(15);
  return f;
}

namespace {

// The source is dereferenced unchecked, so it must not be null.
void assign(TaxValue& target, const TaxValuePtr& source) { TaxValue::assignValue(target, *source); }

}  // namespace

void DefaultFormatter::assignFromSaved(const std::optional<std::string>& saved,
                                       TaxValue& target, bool isBoolean) const {
  try {
    if (isStringFormatter()) {
      if (!saved || saved->empty()) {
        target.assignString(std::string());
      } else {
        // Saved text holds line breaks as the marker "@NL@": "a@NL@b" is loaded as two lines.
        target.assignString(fs::replaceAll(*saved, "@NL@", "\n"));
      }
    } else if (isBoolean) {
      if (saved && !saved->empty()) {
        // A number is tried first, then the words true and false in any letter case. Other text
        // leaves the target as it was.
        if (const auto d = fs::parseWholeNumber(*saved)) {
          target.assignBool(TaxValue::boolFromDouble(*d));
        } else {
          const std::string lower = fs::lowerAscii(*saved);
          if (lower == "true") {
            target.assignBool(true);
          } else if (lower == "false") {
            target.assignBool(false);
          }
        }
      } else if (!target.isNil()) {
        // An empty saved boolean clears a target that has a value, but a nil target stays nil, so
        // "never answered" is kept apart from "no".
        target.assignBool(false);
      }
    } else {
      const auto d = saved ? fs::parseWholeNumber(*saved) : std::nullopt;
      if (d) {
        target.assignDouble(*d);
      } else if (!target.isNil()) {
        // With no readable number the target is reset within its own kind: a string becomes empty,
        // anything else zero, and nil stays nil.
        assign(target, target.isString() ? TaxValue::initEmptyString() : TaxValue::initDoubleZero());
      }
    }
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in formatValueFromSaved (the value is not logged)");
    // The same reset as for unreadable numbers, so a failed load does not leave the old value
    // standing.
    if (!target.isNil()) {
      assign(target, target.isString() ? TaxValue::initEmptyString() : TaxValue::initDoubleZero());
    }
  }
}

void DefaultFormatter::setControlValue(ControlValue& control, const TaxValue& value,
                                       bool displayZero, bool isBoolean,
                                       const FormatContext&) const {
  const bool b = TaxValue::boolFromDouble(value.doubleValue());
  if (isBoolean) {
    // A boolean reaches the control as the number 1 or 0, which boolValue reads back by testing
    // for zero.
    control = ControlValue::number(b ? Decimal(1) : Decimal(0));
  } else if (isStringFormatter()) {
    const std::string s = value.stringValue();
    // A text of "0" is shown as an empty field unless the caller asks for zeros to be displayed.
    control = ControlValue::text(s == "0" && !displayZero && !b ? std::string() : s);
  } else {
    control = ControlValue::number(value.doubleValue());
  }
}

TaxValuePtr DefaultFormatter::taxValueFromControl(ControlValue& control,
                                                  const TaxValue* original, bool isBoolean,
                                                  const FormatContext& ctx) const {
  try {
    if (isStringFormatter()) {
      // Three answers are possible: a nil value for an emptied control, null for no change (or a
      // logged failure), and otherwise the new value. Callers must keep nil value and null pointer
      // apart.
      if (control.isNone()) return TaxValue::initNil();
      const std::string x = control.stringValue();
      if (x.empty()) return TaxValue::initNil();
      if (original && x == original->stringValue()) return nullptr;
      return TaxValue::initString(stripInvalidCharacters(x));
    }
    if (control.isNone()) return TaxValue::initNil();
    if (isBoolean) {
      const bool x = control.boolValue();
      // Without an original the old state counts as false, so an unticked box yields no change and
      // a ticked one yields true.
      if (x == (original ? original->boolValue() : false)) return nullptr;
      return TaxValue::initBool(x);
    }
    const Decimal exact = control.isNumber() ? control.numberValue() : TaxValue::doubleFromString(control.textValue());
    const double d = exact.toDouble();
    // validateValue works on doubles. When it leaves the number alone, the exact decimal is
    // stored, so that a typed amount does not pick up a rounding error on the way through double;
    // only a changed result is converted back.
    const double checked = validateValue(d, ctx);
    auto result = TaxValue::initDouble(checked == d ? exact : Decimal::fromDouble(checked));
    if (original && result->isEqual(original)) return nullptr;
    return result;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in taxValueFromControl (the value is not logged)");
    return nullptr;
  }
}

bool DefaultFormatter::isNilValue(const TaxValue* value, bool overridden) const {
  // An overridden value counts as filled in even when it is zero or blank. Otherwise null, nil, a
  // text of blanks only and the number zero are empty.
  if (overridden) return false;
  if (!value || value->isNil()) return true;
  if (value->isString()) return fs::trim(value->stringValue()).empty();
  if (value->isDouble()) return value->doubleValue().isZero();
  return false;
}

std::string DefaultFormatter::stringForObjectValue(const ControlValue& object, const FormatContext& ctx) const {
  // The control's content must match the formatter's kind: a number given to a string formatter,
  // or text given to a numeric one, shows as an empty string.
  if (isStringFormatter()) return object.isText() ? formatStringForDisplay(object.textValue(), ctx) : std::string();
  return object.isNumber() ? formatStringForDisplayFromNumber(object.numberValue(), ctx) : std::string();
}

std::string DefaultFormatter::editingStringForObjectValue(const ControlValue& object, const FormatContext& ctx) const {
  if (isStringFormatter()) return object.isText() ? formatStringForEditing(object.textValue(), ctx) : std::string();
  return object.isNumber() ? formatStringForEditing(object.numberValue().toString(), ctx) : std::string();
}

ControlValue DefaultFormatter::valueFromText(const std::string& text, const FormatContext& ctx) const {
  return objectValueFromEditString(text, ctx);
}

EditCheck DefaultFormatter::isPartialStringValid(const std::string& proposed, TextRange& proposedSelection,
                                                 const FormatContext& ctx) const {
  return checkByHooks(proposed, proposedSelection, ctx);
}

EditCheck DefaultFormatter::checkByHooks(const std::string& proposed, TextRange& selection,
                                         const FormatContext& ctx) const {
  // Working on whole characters instead of UTF-8 bytes makes the length limit count an accented
  // letter once. A limit of zero or less means no limit.
  const std::u32string t = fs::toChars(proposed);
  const int limit = validLength();
  if (limit > 0 && t.size() > static_cast<std::size_t>(limit)) return EditCheck::Refused;
  for (char32_t c : t) {
    if (notAllowedChar(c)) return EditCheck::Refused;
  }
  // Positions passed to isValidCharAt start at 1, so the character itself is at index p - 1. This
  // runs after length and character set are settled, and validateText comes last, so it may rely
  // on both.
  for (std::size_t p = 1; p <= t.size(); ++p) {
    if (!isValidCharAt(t[p - 1], static_cast<int>(p), t, ctx)) return EditCheck::Refused;
  }
  // validateText reports a bad part by changing the selection. Comparing with the earlier one
  // separates a refusal that marks the part to retype from a plain one; a hook that sets the same
  // range again counts as plain.
  const TextRange before = selection;
  if (validateText(t, selection, ctx)) return EditCheck::Accepted;
  if (selection != before) return EditCheck::RefusedSelect;
  return EditCheck::Refused;
}

// The base accepts every character at every position, and validateText below accepts every text;
// formatters with a pattern override them.
bool DefaultFormatter::isValidCharAt(char32_t, int, const std::u32string&, const FormatContext&) const {
  return true;
}

bool DefaultFormatter::validateText(const std::u32string&, TextRange&, const FormatContext&) const {
  return true;
}

std::string DefaultFormatter::formatStringForEditing(const std::string& text, const FormatContext&) const {
  return text;
}

std::string DefaultFormatter::formatStringForDisplay(const std::string& text, const FormatContext&) const {
  return text;
}

std::string DefaultFormatter::formatStringForDisplayFromNumber(const Decimal& number, const FormatContext&) const {
  return number.toString();
}

ControlValue DefaultFormatter::objectValueFromEditString(const std::string& text, const FormatContext&) const {
  if (isStringFormatter()) return ControlValue::text(text);
  // Numeric input that cannot be read becomes 0, not an empty control.
  const auto d = fs::parseWholeNumber(text);
  return ControlValue::number(d ? *d : Decimal(0));
}

}  // namespace ld
