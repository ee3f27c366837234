#pragma once
// The role of every field formatter: converts between the saved text of a cell, its value and
// the text shown and typed in its control, and checks keystrokes. Formatter objects are shared
// style objects: every operation is const and per-field state comes in a FormatContext.
//
// A field view uses its formatter so:
//   refresh:  setControlValue(control, cell value, ...), then
//             stringForObjectValue(control) is the text shown;
//   editing:  editingStringForObjectValue(control) is the text put into the editor, and
//             isPartialStringValid(proposed text, selection) judges every change;
//   end:      control = valueFromText(edited text), then
//             taxValueFromControl(control, cell value, ...) gives the
//             value to store (nullptr: unchanged).
// Loading a saved return calls assignFromSaved on the cell's value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/elements/FormatterTypes.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class TaxFormatter {
public:
  virtual ~TaxFormatter() = default;

  // Parses a saved text into the cell's value object (which keeps its identity).
  virtual void assignFromSaved(const std::optional<std::string>& saved,
                               TaxValue& target, bool isBoolean) const = 0;
  // Puts a value into a control.
  virtual void setControlValue(ControlValue& control, const TaxValue& value,
                               bool displayZero, bool isBoolean,
                               const FormatContext& ctx) const = 0;
  // Reads a control back: nullptr when nothing changed, else the new value (a nil-kind value
  // clears the cell). Some kinds clear the control when the text is no valid entry.
  virtual TaxValuePtr taxValueFromControl(ControlValue& control,
                                          const TaxValue* original, bool isBoolean,
                                          const FormatContext& ctx) const = 0;
  // Whether the value counts as empty (null counts as empty).
  virtual bool isNilValue(const TaxValue* value, bool overridden) const = 0;
  virtual std::string placeholderString() const = 0;
  // Rounds the value in place to the kind's precision and answers it.
  virtual TaxValue& roundValue(TaxValue& value) const = 0;

  virtual std::int32_t maxNoOfCharacters() const = 0;
  virtual std::uint32_t textAlignment() const = 0;
  virtual const std::string& formatterName() const = 0;
  // Text-valued (the value is the text itself) or number-valued.
  virtual bool isStringFormatter() const = 0;

  // Text shown when the field is not being edited.
  virtual std::string stringForObjectValue(const ControlValue& object, const FormatContext& ctx) const = 0;
  // Text put into the field when editing starts.
  virtual std::string editingStringForObjectValue(const ControlValue& object, const FormatContext& ctx) const = 0;
  // Edited text to the field's object value; never fails.
  virtual ControlValue valueFromText(const std::string& text, const FormatContext& ctx) const = 0;
  // Keystroke check of the whole proposed text. On RefusedSelect, `proposedSelection` holds the
  // part to select.
  virtual EditCheck isPartialStringValid(const std::string& proposed, TextRange& proposedSelection,
                                         const FormatContext& ctx) const = 0;
};

using TaxFormatterPtr = std::shared_ptr<TaxFormatter>;

}  // namespace ld
