#include "engine/elements/FieldEditing.h"

#include <cstdio>
#include <optional>

#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/DateFormatters.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/elements/ViewSpec.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"

namespace ld {

void raiseElementUpdate(BaseDocElement& element) {
  Document* doc = element.taxDocument();
  if (!doc) return;
  EventManager::notifyCellUpdate(*doc, element.updatePageName(),
                                                               element.updateElementName(), element.instance());
}

FieldEditor::FieldEditor(UserEntryDocElement& element) : element_(element) {
  if (auto* pg = element.page()) {
    facts_.pageName = pg->name();
    if (auto& view = pg->pageView()) facts_.pageHasPdfBackground = !view->pdfFile.empty();
  }
  if (auto* v = element.formView()) facts_.kerning = v->kerning;
}

void FieldEditor::refresh() {
  facts_.overridden = element_.overRidden();
  if (!frozen_) {
    context_ = formatContextForField(facts_);
  } else {
    context_.overridden = facts_.overridden;
  }
  if (messageSink_) context_.showMessage = messageSink_;
}

std::string FieldEditor::displayText(bool displayZero) {
  refresh();
  TaxValuePtr v = element_.value();
  const TaxFormatter* f = element_.formatter();
  if (!f) return v ? v->stringValue() : std::string();
  ControlValue control;
  f->setControlValue(control, v ? *v : *TaxValue::initNil(), displayZero, false, context_);
  return f->stringForObjectValue(control, context_);
}

std::string FieldEditor::editingText() {
  refresh();
  TaxValuePtr v = element_.value();
  const TaxFormatter* f = element_.formatter();
  if (!f) return v ? v->stringValue() : std::string();
  ControlValue control;
  f->setControlValue(control, v ? *v : *TaxValue::initNil(), true, false, context_);
  return f->editingStringForObjectValue(control, context_);
}

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number in the field's language: an optional "-", digits, at most one
// separator. Answers the count of significant digits, or -1 when the text is no such number.
int plainNumberDigits(const std::string& text, const FormatContext& ctx) {
  const char sep = ctx.isEnglish() ? '.' : ',';
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  int digits = 0, separators = 0;
  bool leading = true;
  const std::size_t start = i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == sep || (c == '.' && sep == ',')) {
      if (++separators > 1) return -1;
      continue;
    }
    if (!isAsciiDigit(c)) return -1;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  return i == start || (i == start + 1 && separators == 1) ? -1 : digits;
}

// "2013-02-01" or "2013/02/01" as the eight digits a date field is typed with.
std::string dateDigits(const std::string& text) {
  if (text.size() != 10 || text[4] != text[7] || (text[4] != '-' && text[4] != '/')) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (!isAsciiDigit(text[i])) return text;
    out += text[i];
  }
  return out;
}

bool isDateKind(const TaxFormatter& f) { return dynamic_cast<const DateFormatter*>(&f) != nullptr; }

// Whether the field's saved texts read as numbers (amounts, percentages, dates), not as text.
bool holdsNumbers(const TaxFormatter& f) {
  TaxValuePtr probe = TaxValue::initNil();
  f.assignFromSaved(std::string("0"), *probe, false);
  return probe->isDouble();
}

TypingOutcome refusal(std::string reason) {
  TypingOutcome out;
  out.refused = true;
  out.reason = std::move(reason);
  return out;
}

}  // namespace

std::optional<std::string> FieldEditor::checkTyped(const std::string& typed, TaxValuePtr& next,
                                                  std::string& messageId) {
  const TaxFormatter* f = element_.formatter();
  TaxValuePtr current = element_.value();
  if (!f) {
    next = typed.empty() ? TaxValue::initNil() : TaxValue::initString(typed);
    if (current && next->isEqual(current.get())) next.reset();
    return std::nullopt;
  }
  TextRange selection{0, 0};
  if (f->isPartialStringValid(typed, selection, context_) == EditCheck::Refused)
    return "is not a value this field can hold";
  if (!f->isStringFormatter() && !typed.empty()) {
    const int digits = plainNumberDigits(typed, context_);
    if (digits < 0) return "is not a number";
    if (digits > Decimal::kMaxDigits) return "has more digits than an amount can hold";
  }
  if (isDateKind(*f) && !typed.empty() && typed.size() != 8) return "is not a date (YYYY-MM-DD)";
  // A message of the formatter (a date that does not exist or is out of bounds) refuses.
  FormatContext checked = context_;
  checked.showMessage = [&messageId](const std::string& id) { messageId = id; };
  ControlValue control = f->valueFromText(typed, checked);
  next = f->taxValueFromControl(control, current.get(), false, checked);
  // An emptied date reads as 0; on a computed cell it gives the cell back to its script, as
  // an emptied amount does, instead of standing as a typed date of 0.
  if (typed.empty() && isDateKind(*f) && (element_.isCalculated() || element_.hasScript()))
    next = TaxValue::initNil();
  if (!messageId.empty()) return isDateKind(*f) ? "is no date this field allows" : "is refused by this field";
  return std::nullopt;
}

TypingOutcome FieldEditor::typeText(const std::string& given) {
  const TaxFormatter* f = element_.formatter();
  const std::string typed = f && isDateKind(*f) ? dateDigits(given) : given;
  // The text the editor started with is no edit: an empty amount reads "0" there, and
  // committing it must not store a zero.
  if (typed == editingText()) return {};
  refresh();
  TaxValuePtr current = element_.value();
  TaxValuePtr next;
  std::string messageId;
  if (auto reason = checkTyped(typed, next, messageId)) {
    // The formatter would clear the field; here it keeps its value, and says so.
    if (!messageId.empty()) context_.message(messageId == "DateInvalid" ? "DateRefused" : messageId);
    return refusal(std::move(*reason));
  }
  if (!next) return {};
  // Clearing an input cell that holds nothing changes nothing (computed cells rerun their
  // script on a clear, so they keep it).
  if (next->isNil() && (!current || current->isNil()) && !element_.isCalculated() && !element_.hasScript())
    return {};
  element_.setValue(next);
  raiseElementUpdate(element_);
  TypingOutcome out;
  out.stored = true;
  if (f && !f->isStringFormatter() && next->isDouble() &&
      next->doubleValue().abs() >= Decimal::fromDouble(kLargestPlausibleAmount))
    out.notice = "is far beyond the amounts of any return";
  return out;
}

std::optional<std::string> FieldEditor::savedValueRefusal(const std::string& saved) {
  const TaxFormatter* f = element_.formatter();
  if (!f || saved.empty() || !holdsNumbers(*f)) return std::nullopt;
  refresh();
  // Saved numbers are plain decimals with "." whatever the language.
  const int digits = plainNumberDigits(saved, context_);
  if (digits < 0) return "is not a number";
  if (digits > Decimal::kMaxDigits) return "has more digits than an amount can hold";
  // The value as the saved-value reading makes it, and the text the field would be typed with.
  TaxValuePtr value = TaxValue::initNil();
  f->assignFromSaved(saved, *value, false);
  if (isDateKind(*f) && value->doubleValue().isZero()) return "is not a date";
  ControlValue control;
  f->setControlValue(control, *value, true, false, context_);
  std::string text = f->editingStringForObjectValue(control, context_);
  if (isDateKind(*f)) text = dateDigits(text);
  TaxValuePtr next;
  std::string messageId;
  auto reason = checkTyped(text, next, messageId);
  if (!reason || isDateKind(*f)) return reason;
  // Decimals the field does not type are kept as the file holds them: the whole part decides.
  const std::size_t sep = text.find_first_of(".,");
  if (sep == std::string::npos) return reason;
  messageId.clear();
  return checkTyped(text.substr(0, sep), next, messageId);
}

namespace {

std::optional<bool> typedBool(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace

DateBounds dateBoundsOf(const ViewSpec& spec) {
  DateBounds b;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/12/31", RuntimeOptions::yor());
  const std::string last = spec.maxDate.empty() ? std::string(buf) : spec.maxDate;
  const int n = spec.extendedDays + 120;
  if (n > 0) {
    b.max = Helperkit::addDaysToYearDay(DateConversions::yearMMDDToYearNoOfDays(last), n);
  } else {
    b.max = DateConversions::yearMMDDToYearNoOfDays(last);
    if (!spec.minDate.empty()) b.min = DateConversions::yearMMDDToYearNoOfDays(spec.minDate);
  }
  return b;
}

namespace {

// The layout of a cell's field, built for the purpose where no view of its page exists.
const ViewSpec* layoutOf(UserEntryDocElement& entry) {
  PageDocument* page = entry.page();
  if (!page) return nullptr;
  std::shared_ptr<PageViewSpec> view = page->pageView();
  if (!view && entry.taxDocument()) {
    view = GenHelper::shared().buildPageView(*entry.taxDocument(), page->name(), page->instance(), page->form());
    page->setPageView(view);
  }
  if (!view) return nullptr;
  return view->firstViewOf(entry.name());
}

// An editor of a cell outside any page view: the field's date bounds (from its layout, built
// when needed), numbers in English when asked.
void prepareEditor(FieldEditor& editor, UserEntryDocElement& entry, bool english, bool withDates = true) {
  if (const ViewSpec* layout = withDates ? layoutOf(entry) : nullptr) {
    const DateBounds b = dateBoundsOf(*layout);
    editor.facts().minDate = b.min;
    editor.facts().maxDate = b.max > 0 ? b.max : 0;
  }
  if (english) {
    FormatContext ctx = formatContextForField(editor.facts());
    ctx.language = Language::English;
    editor.setFrozenContext(ctx);
  }
}

}  // namespace

TypingOutcome typeIntoCell(BaseDocElement& cell, const std::string& text, bool typedInEnglish) {
  TypingOutcome out;
  if (auto* entry = dynamic_cast<UserEntryDocElement*>(&cell)) {
    FieldEditor editor(*entry);
    prepareEditor(editor, *entry, typedInEnglish);
    return editor.typeText(text);
  }
  if (auto* box = dynamic_cast<CheckboxDocElement*>(&cell)) {
    const auto state = typedBool(text);
    if (!state) return refusal("is not true or false, as a check box takes");
    commitCheckBoxClick(*box, *state);
    out.stored = true;
    return out;
  }
  if (auto* radio = dynamic_cast<RadioButtonDocElement*>(&cell)) {
    const auto state = typedBool(text);
    if (!state) return refusal("is not true or false, as a radio button takes");
    commitRadioClick(*radio, *state);
    out.stored = true;
    return out;
  }
  if (auto* combo = dynamic_cast<ComboDocElement*>(&cell)) {
    const int index = combo->indexOfItemWithStringValue(text);
    if (index >= 0) {
      out.stored = index != combo->selectedValueIndex();
      commitComboChoice(*combo, index);
    } else if (auto path = combo->nestedPathOfValue(text)) {
      commitComboPath(*combo, *path);  // an entry of a nested list, as its menus choose it
      out.stored = true;
    } else {
      return refusal("is not a choice of this list");
    }
    return out;
  }
  return refusal("cannot be typed into this cell");
}

std::optional<std::string> savedValueRefusal(BaseDocElement& cell, const std::string& saved) {
  auto* entry = dynamic_cast<UserEntryDocElement*>(&cell);
  if (!entry || !entry->formatter() || !holdsNumbers(*entry->formatter())) return std::nullopt;
  FieldEditor editor(*entry);
  prepareEditor(editor, *entry, true, isDateKind(*entry->formatter()));
  return editor.savedValueRefusal(saved);
}

void commitCheckBoxClick(CheckboxDocElement& box, bool state) {
  box.setBoolValue(state);
  raiseElementUpdate(box);
}

void commitRadioClick(RadioButtonDocElement& button, bool state) {
  button.setRadioValue(state, true);
  raiseElementUpdate(button);
}

void commitComboChoice(ComboDocElement& combo, int topLevelIndex) {
  if (topLevelIndex == combo.selectedValueIndex()) return;
  combo.setSelectedValueIndex(topLevelIndex);
  raiseElementUpdate(combo);
}

void commitComboPath(ComboDocElement& combo, const std::string& path) {
  combo.setMultiLevelValue(path);
  raiseElementUpdate(combo);
}

}  // namespace ld
