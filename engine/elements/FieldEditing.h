#pragma once
// The model side of editing a cell: a field's own formatting context, the text it shows,
// and the commit of a finished edit, a click or a choice (the cell stores the value under
// its override rules, then the update event is raised unless a file is loading). Every
// finished edit commits once.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/elements/FormatterOptions.h"
#include "engine/elements/FormatterTypes.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class BaseDocElement;
class CheckboxDocElement;
class ComboDocElement;
class RadioButtonDocElement;
class UserEntryDocElement;

// Raises the update event of an element's edit on its return.
void raiseElementUpdate(BaseDocElement& element);

// What typing a text into a cell came to. A refused text leaves the cell as it was.
struct TypingOutcome {
  bool stored = false;   // a new value is in the cell and its update event was raised
  bool refused = false;  // the cell cannot hold the text
  // Why it was refused, and the notice of a stored amount far beyond any return's: each a
  // phrase that follows the value ("'abc' is not a number"), naming neither it nor the cell.
  std::string reason;
  std::string notice;
};

// Largest magnitude of an amount a real return holds; larger typed amounts are reported.
inline constexpr double kLargestPlausibleAmount = 1e11;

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
  bool commitEdit(const std::string& typed) { return typeText(typed).stored; }
  // The same finished edit with its answer: the whole text passes the keystroke check
  // and the formatter's reading of it, or nothing is stored.
  TypingOutcome typeText(const std::string& typed);
  // Why the text of a saved record (last year's, a copied page's) cannot enter this field:
  // the checks of typing, on the text the field would be typed with; decimals the field does
  // not type are kept as saved. Nothing when the field can hold it. Stores nothing.
  std::optional<std::string> savedValueRefusal(const std::string& saved);

  UserEntryDocElement& element() { return element_; }

private:
  void refresh();
  // The checks of a finished edit: the reason it is refused, else nothing and the value to
  // store in `next` (null: unchanged). `messageId` takes the formatter's message, if any.
  std::optional<std::string> checkTyped(const std::string& typed, TaxValuePtr& next, std::string& messageId);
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

struct ViewSpec;

// The dates a date field allows, as its layout gives them: year-day numbers, 0 for no bound.
// The last day is the year's end (or the field's own), plus its extended days and 120.
struct DateBounds {
  double min = 1800.001, max = 0;  // the earliest date any field takes when its layout names none
};
DateBounds dateBoundsOf(const ViewSpec& spec);

// Typing a text into any cell, as every entry path does (the page view, returntool, the
// GIFI import, the roll-forward, paste): an input field reads it through its formatter and
// bounds; a check box or radio button takes "true"/"false" (or "1"/"0"); a pick list takes
// one of its values. A date field also takes YYYY-MM-DD, within the dates its layout allows. Numbers typed in English use "."
// whatever the program's language (a file, a command line), else the field's language.
TypingOutcome typeIntoCell(BaseDocElement& cell, const std::string& text, bool typedInEnglish = true);

// Why a saved record's text cannot enter the cell under its field's rules (as typeIntoCell
// judges it, within the same date bounds), or nothing. Only input fields are judged.
std::optional<std::string> savedValueRefusal(BaseDocElement& cell, const std::string& saved);

}  // namespace ld
