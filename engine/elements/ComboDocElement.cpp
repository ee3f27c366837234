/*
 * Gives a pick-list cell its entries and keeps two things in step: the stored value and
 * comboValue_, the full entry text from which the shown text is taken. initDS fetches the list,
 * from the cell's list script or from the pick-list manager, and the lookups search that list.
 * Choices, script answers and saved data each set both the value and comboValue_, falling back to
 * the text as given when no entry matches. Both scripts run through the one execute, so current_
 * has to be set before runScript: 0 selects the list script, any other number the value script.
 */
#include "engine/elements/ComboDocElement.h"

#include <cctype>

#include "engine/elements/FormatterSupport.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "helperkit/Helperkit.h"

namespace ld {

namespace {

std::shared_ptr<ComboManager>& managerOverride() {
  static std::shared_ptr<ComboManager> m;
  return m;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The override wins, then the registered service if it holds a manager; the cast gives null for a
// service of another type. The last resort has no loader, so named lists come out empty there,
// while XML from a list script still parses.
std::shared_ptr<ComboManager> ComboDocElement::comboManager() {
  if (managerOverride()) return managerOverride();
  if (auto s = std::dynamic_pointer_cast<ComboManagerService>(ServiceContainer::container().comboManager()))
    if (s->manager) return s->manager;
  static std::shared_ptr<ComboManager> plain = ComboManager::initWithComboLoader(
      nullptr, [] { return std::string(RuntimeOptions::isEnglish() ? "English" : "French"); });
  return plain;
}

// Passing null brings back the registered service or the plain manager. Cells that have already
// loaded a named list keep it.
void ComboDocElement::setComboManagerOverride(std::shared_ptr<ComboManager> m) { managerOverride() = std::move(m); }

ComboDocElement::ComboDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view sel,
                                 std::string_view cboSel, std::string_view colName, int valueIndex,
                                 int displayIndex, const TaxFormatter* formatter)
    : BaseDocElement(name, doc, parent, formatter),
      sel_(sel),
      cboSel_(cboSel),
      colName_(colName),
      valueIndex_(valueIndex),
      displayIndex_(displayIndex) {
  // Only a value script makes the cell calculated; a list script alone does not.
  setIsCalculated(!sel_.empty());
  setScriptDefined(!sel_.empty());
  ownSelectorEmpty_ = sel_.empty();
}

void ComboDocElement::execute(CurrentContext& ctx) {
  const std::string& op = current_ ? sel_ : cboSel_;
  auto* pg = page();
  if (op.empty() || !pg || !pg->pageObj()) return;
  performScriptOperation(*pg->pageObj(), op, ctx);
}

const std::shared_ptr<const ComboItems>& ComboDocElement::noItems() {
  static const auto none = std::make_shared<const ComboItems>();
  return none;
}

void ComboDocElement::initDS() {
  auto manager = comboManager();
  if (isComboScript()) {
    // A list script runs again on every call, so an index taken earlier may not fit the new list.
    // current_ must be back at 1 at the end, because value() comes through here by way of
    // formatScriptValue while its own script is selected.
    current_ = 0;
    TaxValuePtr xml = runScript(formatter_);
    dataSource_ = manager->sharedItemsFromXml(xml ? xml->stringValue() : std::string());
    loaded_ = true;
    stampCurrent();
    current_ = 1;
    return;
  }
  // A named list is fetched once per cell; one put in by setDataSource counts as loaded too and is
  // not replaced.
  if (loaded_) return;
  dataSource_ = manager->sharedItemsFromXml(manager->comboXml(colName_));
  loaded_ = true;
}

int ComboDocElement::numberOfItems() {
  initDS();
  return static_cast<int>(dataSource_->size());
}

std::string ComboDocElement::displayValueAtIndex(int index) {
  // Reads the list as last loaded, without calling initDS, so numberOfItems has to come first.
  // Before any load the list is empty and every index gives an empty text.
  if (index < 0 || index >= static_cast<int>(dataSource_->size())) return std::string();
  return (*dataSource_)[static_cast<size_t>(index)]->column(displayIndex_).value_or(std::string());
}

int ComboDocElement::indexOfItemWithStringValue(const std::string& text) {
  initDS();
  auto item = PickList::findItemByColumn(*dataSource_, text, valueIndex_);
  if (!item) return -1;
  // The search can return an entry under a heading. Such an entry has no top-level position, so
  // the loop passes it by and the answer is -1.
  for (size_t i = 0; i < dataSource_->size(); ++i)
    if ((*dataSource_)[i] == item) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> ComboDocElement::nestedPathOfValue(const std::string& text) {
  initDS();
  auto item = PickList::findItemByColumn(*dataSource_, text, valueIndex_);
  // A top-level entry has no parent and a heading has children: neither is a nested choice.
  if (!item || !item->parent() || item->children()) return std::nullopt;
  return item->complexValue();
}

std::optional<std::string> ComboDocElement::completedString(const std::string& prefix) {
  initDS();
  // Looks at top-level entries only and compares case too; an empty prefix matches the first entry
  // that has a display column.
  for (auto& item : *dataSource_) {
    const auto& shown = item->column(displayIndex_);
    if (shown && startsWith(*shown, prefix)) return shown;
  }
  return std::nullopt;
}

void ComboDocElement::setSelectedValueIndex(int index) {
  // The index is stored even when it is out of range: -1 clears the selection, while value and
  // override stay as they are.
  selectedValueIndex_ = index;
  if (index < 0 || index >= static_cast<int>(dataSource_->size())) return;
  // The text is copied before formatScriptValueString is called, since that runs initDS, which may
  // replace the list.
  comboValue_ = (*dataSource_)[static_cast<size_t>(index)]->text().value_or(std::string());
  BaseDocElement::setValue(TaxValue::initString(formatScriptValueString(*comboValue_)));
  setOverRidden(true);
}

void ComboDocElement::setMultiLevelValue(const std::string& path) {
  // A path is no top-level position: choosing the last position again is a change again.
  selectedValueIndex_ = -1;
  comboValue_ = path;
  BaseDocElement::setValue(TaxValue::initString(formatScriptValueString(path)));
  setOverRidden(true);
}

std::string ComboDocElement::formatScriptValueString(const std::string& path) {
  if (path.empty()) return std::string();
  initDS();
  std::string v = PickList::formatScriptValueString(*dataSource_, path, valueIndex_);
  if (v.empty()) {
    // An entry that is in no list (a typed or older value) is kept as it stands.
    auto parts = PickList::splitEntryText(PickList::lastPathPart(path));
    // With parts A and B, a valueIndex_ of 1 gives B; a lone part A is taken whatever valueIndex_
    // is.
    if (parts.size() >= 2 && valueIndex_ >= 0 && static_cast<size_t>(valueIndex_) < parts.size())
      v = parts[static_cast<size_t>(valueIndex_)];
    else if (!parts.empty())
      v = parts.back();
  }
  return v;
}

std::string ComboDocElement::displayString() {
  // Reading the value first lets a stale script run and set comboValue_; an overridden cell shows
  // the text kept with its choice.
  if (!overRidden()) value();
  if (!comboValue_) return std::string();
  return PickList::displayString(*comboValue_, displayIndex_);
}

TaxValuePtr ComboDocElement::formatScriptValue(const TaxValuePtr& v) {
  if (!v) return v;
  initDS();
  const std::string text = v->stringValue();
  auto item = PickList::findItemByColumn(*dataSource_, text, valueIndex_);
  // The match only sets comboValue_, or clears it when no entry has this value; the answer's own
  // text is returned unchanged.
  comboValue_ = item ? item->text() : std::nullopt;
  return TaxValue::initString(text);
}

bool ComboDocElement::answersStoredValue() const {
  return !isLinkTarget() && (overRidden() || ownSelectorEmpty_ || isCurrent());
}

TaxValuePtr ComboDocElement::value() {
  if (isLinkTarget() || overRidden()) return BaseDocElement::value();
  if (!sel_.empty() && !isCurrent()) {
    current_ = 1;
    TaxValuePtr answer = runScript(formatter_);
    TaxValuePtr v = formatScriptValue(answer);
    setObjValue(v);
    if (v && !v->isNil()) {
      const std::string text = v->stringValue();
      // formatScriptValue has loaded the list by now, so it is searched directly. The value column
      // is tried first, then the display column, for a script that answers with the shown text.
      // Only comboValue_ takes the entry's text; the stored value stays the answer.
      auto item = PickList::findItemByColumn(*dataSource_, text, valueIndex_);
      if (!item) item = PickList::findItemByColumn(*dataSource_, text, displayIndex_);
      // A scripted value that is in no entry is shown as it is.
      comboValue_ = item ? item->text().value_or(text) : text;
    }
    // Stamped after the value is stored, so later reads skip the script while isCurrent() holds.
    stampCurrent();
  }
  return BaseDocElement::value();
}

std::optional<ElementData> ComboDocElement::formattedValueObject() {
  TaxValuePtr v = objValue_;
  if (!v || v->isNil() || v->stringValue().empty()) return std::nullopt;
  // Called for its effect on comboValue_: the whole entry text is saved, not the bare value, with
  // the override code as second item.
  if (!comboValue_) formatScriptValue(v);
  if (!comboValue_) comboValue_ = v->stringValue();  // a value in no entry is saved as it stands
  return ElementData(*comboValue_, std::to_string(overRiddenValueToSave()));
}

void ComboDocElement::setFormattedValueFromObject(const ElementData& data) {
  const std::string code = data.items.size() > 1 ? data.overrideCode() : std::string("0");
  bool b = false;
  // The code is a boolean or a number made of two flags: 1 is overridden, 2 overridden through a
  // link, 3 both, 0 neither. Text that is no number clears both.
  if (Helperkit::parseBool(code, b)) {
    setOverRidden(b);
    overRiddenThroughLink_ = false;
  } else {
    int n = 0;
    bool whole = !code.empty();
    for (size_t i = 0; i < code.size(); ++i)
      if (!(std::isdigit(static_cast<unsigned char>(code[i])) || (i == 0 && code[i] == '-'))) whole = false;
    if (whole) {
      // A lone "-" passes the digit test above and a very long number overflows; stoi throws for
      // both, and they then count as no number.
      try {
        n = std::stoi(code);
      } catch (...) {
        whole = false;
      }
    }
    if (!whole) {
      setOverRidden(false);
      overRiddenThroughLink_ = false;
    } else if (n == 0) {
      setOverRidden(false);
      overRiddenThroughLink_ = false;
    } else if (n == 1) {
      setOverRidden(true);
      overRiddenThroughLink_ = false;
    } else if (n == 2) {
      setOverRidden(false);
      overRiddenThroughLink_ = true;
    } else if (n == 3) {
      setOverRidden(true);
      overRiddenThroughLink_ = true;
    }
  }
  initDS();
  const std::string saved = formatter_support::trim(data.value());
  if (saved.empty()) {
    // An empty saved text clears the value and the shown text, but the override flags set above
    // stay.
    setObjValue(TaxValue::initNil());
    comboValue_.reset();
    return;
  }
  PickList::Choice choice = PickList::choiceFromSaved(*dataSource_, saved, valueIndex_, displayIndex_);
  // A saved choice that is in no entry of the list is kept: value and shown text stay.
  setObjValue(TaxValue::initString(choice.value));
  comboValue_ = choice.comboValue;
}

}  // namespace ld
