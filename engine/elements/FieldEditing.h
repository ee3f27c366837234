#pragma once
// The model side of editing a cell: a field's own formatting context, the text it shows,
// and the commit of a finished edit, a click or a choice (the cell stores the value under
// its override rules, then the update event is raised unless a file is loading). Every
// finished edit commits once.
#include <functional>
#include <string>
#include <utility>

#include "engine/elements/FormatterOptions.h"
#include "engine/elements/FormatterTypes.h"

namespace ld {

class BaseDocElement;
class CheckboxDocElement;
class ComboDocElement;
class RadioButtonDocElement;
class UserEntryDocElement;

// Raises the update event of an element's edit on its return.
void raiseElementUpdate(BaseDocElement& element);

class FieldEditor {
public:
  explicit FieldEditor(UserEntryDocElement& element);

  // The field's formatting context: the caller's facts, refreshed from the options on each
  // use unless frozen (tests).
  FieldFormatFacts& facts() { return facts_; }
  FormatContext& context() { return context_; }
  void setFrozenContext(const FormatContext& ctx) {
    context_ = ctx;
    frozen_ = true;
  }
  // Where the formatter's messages to the user go ("DateInvalid"); kept across refreshes.
  void setMessageSink(std::function<void(const std::string& messageId)> sink) { messageSink_ = std::move(sink); }

  // Text shown when not editing, and text put into the editor.
  std::string displayText(bool displayZero = true);
  std::string editingText();
  // A finished edit: answers whether a new value was stored (and the event raised). An
  // unchanged or refused text stores nothing, nor does the untouched editing text or a
  // clear of an empty input cell.
  bool commitEdit(const std::string& typed);

  UserEntryDocElement& element() { return element_; }

private:
  void refresh();
  UserEntryDocElement& element_;
  FieldFormatFacts facts_;
  FormatContext context_;
  bool frozen_ = false;
  std::function<void(const std::string&)> messageSink_;
};

// Clicks and choices.
void commitCheckBoxClick(CheckboxDocElement& box, bool state);
void commitRadioClick(RadioButtonDocElement& button, bool state);
void commitComboChoice(ComboDocElement& combo, int topLevelIndex);
void commitComboPath(ComboDocElement& combo, const std::string& path);

}  // namespace ld
