/*
 * Keeps two stacks of steps for one return and replays them in either direction. Cell states taken
 * around an edit go to a note method, which builds a named step and pushes it; undo() and redo()
 * move the newest step from one stack to the other through apply(). Cell steps write stored states
 * back, while form and copy steps run the commands given to setFormCommands(). The applying_ flag
 * is up during a replay, so that the changes it causes are not recorded as new steps.
 */
#include "app/shell/UndoSteps.h"

#include <algorithm>
#include <cctype>

#include "app/dialogs/Localization.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"

namespace ld {

namespace {

constexpr char kPage[] = "MainController";

// A missing pointer and a nil value count as the same empty cell, so going from one to the other
// makes no step.
bool sameValue(const TaxValuePtr& a, const TaxValuePtr& b) {
  const bool aNil = !a || a->isNil(), bNil = !b || b->isNil();
  if (aNil || bNil) return aNil == bNil;
  return a->isEqual(b.get());
}

// Cells the user sets: input cells, and calculated ones while overridden.
bool userSet(BaseDocElement& e) { return !(e.isCalculated() || e.hasScript()) || e.overRidden(); }

CellState stateOf(PageDocument& page, const std::string& name, BaseDocElement& e) {
  CellState s;
  s.page = page.name();
  s.element = name;
  s.instance = page.instance();
  s.value = e.objValue();
  s.overridden = e.overRidden();
  // Other kinds of cell keep comboIndex at -2, which is how restore() tells them from a pick list,
  // whose index it accepts from -1 up.
  if (auto* combo = dynamic_cast<ComboDocElement*>(&e)) {
    s.comboIndex = combo->selectedValueIndex();
    s.comboChoice = combo->formattedValueObject();
  }
  return s;
}

}  // namespace

bool CellState::operator==(const CellState& o) const {
  return page == o.page && element == o.element && instance == o.instance && overridden == o.overridden &&
         comboIndex == o.comboIndex && comboChoice == o.comboChoice && sameValue(value, o.value);
}

std::vector<CellState> UndoSteps::cellStates(PageDocument& page, const std::string& element) const {
  std::vector<CellState> out;
  BaseDocElement* e = page.findElementInstance(element);
  if (!e) return out;
  // The edited cell goes first, because noteCellChange() names the step from the front state.
  out.push_back(stateOf(page, element, *e));
  // Choosing one radio button affects its group, so the other buttons are recorded too; the edited
  // one is skipped because it is already in the list.
  if (auto* radio = dynamic_cast<RadioButtonDocElement*>(e))
    for (const auto& [name, other] : page.elements())
      if (auto* r = dynamic_cast<RadioButtonDocElement*>(other.get()); r && r != radio && r->groupName() == radio->groupName())
        out.push_back(stateOf(page, name, *r));
  return out;
}

std::vector<CellState> UndoSteps::formValues(const std::string& formName) const {
  std::vector<CellState> out;
  FormDocElement* form = doc_.findForm(formName);
  if (!form) return out;
  // A page that a copy does not have is passed over. Calculated cells without an override are left
  // out, since they compute again once the form is back.
  for (int i = 0; i < form->instanceCount(); ++i)
    for (const std::string& pageName : form->allPageNames())
      if (PageDocument* page = form->findElementInstance(pageName, i))
        for (const auto& [name, e] : page->elements())
          if (e && userSet(*e) && e->objValue() && !e->objValue()->isNil()) out.push_back(stateOf(*page, name, *e));
  return out;
}

// Looks the cell up afresh by name and instance, because an element pointer kept in a step could
// outlive a removed form. Null when the form, copy or cell is not there now.
BaseDocElement* UndoSteps::cell(const CellState& c) const {
  auto formName = doc_.findFormName(c.page);
  FormDocElement* form = formName ? doc_.findForm(*formName) : nullptr;
  PageDocument* page = form ? form->findElementInstance(c.page, c.instance) : nullptr;
  return page ? page->findElementInstance(c.element) : nullptr;
}

void UndoSteps::restore(const std::vector<CellState>& cells) {
  for (const CellState& c : cells) {
    BaseDocElement* e = cell(c);
    if (!e) continue;
    if (auto* combo = dynamic_cast<ComboDocElement*>(e); combo && c.comboIndex >= -1) {
      // As a saved file restores it: the entry chosen (at any level) or none, and the override.
      combo->setFormattedValueFromObject(c.comboChoice.value_or(ElementData("", c.overridden ? "1" : "0")));
    } else if ((e->isCalculated() || e->hasScript()) && !c.overridden) {
      e->setValue(TaxValue::initNil());  // no override: the cell computes again
    } else {
      e->setValue(c.value ? c.value : TaxValue::initNil());
    }
  }
  // The forced recalculation waits for the last cell, so that it works on the restored set as a
  // whole. The single event names no page or cell, as several may have changed.
  doc_.setDirty(true);
  doc_.forceExecution();
  EventManager::notifyCellUpdate(doc_, std::nullopt, std::nullopt, 0);
}

namespace {
// "Line300" as the menu names it.
QString cellName(const CellState& c) { return QString::fromStdString(c.element); }
}  // namespace

// Equal lists mean the edit left things as they were: no step is made, and the redo stack
// survives.
void UndoSteps::noteCellChange(std::vector<CellState> before, std::vector<CellState> after) {
  if (applying_ || before.empty() || before == after) return;
  Step s;
  s.kind = Kind::Cells;
  const CellState& first = before.front();
  BaseDocElement* e = cell(first);
  const char* what = "undoTyping";
  // Check boxes and radio buttons are tested first, so overriding a calculated one is still named
  // a click. The override name applies when the override stood before or after the change, which
  // covers both setting and removing it.
  if (dynamic_cast<CheckboxDocElement*>(e) || dynamic_cast<RadioButtonDocElement*>(e)) what = "undoClick";
  else if (dynamic_cast<ComboDocElement*>(e)) what = "undoChoice";
  else if (e && (e->isCalculated() || e->hasScript()) && (first.overridden || (!after.empty() && after.front().overridden)))
    what = "undoOverride";
  s.name = tr2(what, kPage).arg(cellName(first));
  s.before = std::move(before);
  s.after = std::move(after);
  push(std::move(s));
}

void UndoSteps::noteFormAdded(const std::string& form) {
  if (applying_) return;
  Step s;
  s.kind = Kind::FormAdded;
  s.name = tr2("undoAddForm", kPage).arg(QString::fromStdString(form));
  s.forms = {form};
  push(std::move(s));
}

void UndoSteps::noteFormsRemoved(const std::vector<std::string>& forms, std::vector<CellState> values,
                                 const std::map<std::string, int>& copies) {
  if (applying_ || forms.empty()) return;
  Step s;
  s.kind = Kind::FormsRemoved;
  // The last form in the list matters: it names the step, and it is the one that redo hands to
  // removeForm.
  s.name = tr2("undoRemoveForm", kPage).arg(QString::fromStdString(forms.back()));
  s.forms = forms;
  s.before = std::move(values);
  s.copies = copies;
  push(std::move(s));
}

void UndoSteps::noteCopyAdded(const std::string& form, int instance) {
  if (applying_) return;
  Step s;
  s.kind = Kind::CopyAdded;
  s.name = tr2("undoAddCopy", kPage).arg(QString::fromStdString(form));
  s.forms = {form};
  s.instance = instance;
  push(std::move(s));
}

void UndoSteps::noteCopyRemoved(const std::string& form, int instance, std::vector<CellState> values) {
  if (applying_) return;
  Step s;
  s.kind = Kind::CopyRemoved;
  s.name = tr2("undoRemoveCopy", kPage).arg(QString::fromStdString(form));
  s.forms = {form};
  s.instance = instance;
  s.before = std::move(values);
  push(std::move(s));
}

// A new step makes the undone ones unreachable, so they go. With 100 kept, the 101st drops the
// oldest. undo() and redo() move steps without this method, because it would empty the redo stack.
void UndoSteps::push(Step s) {
  done_.push_back(std::move(s));
  undone_.clear();
  constexpr size_t kKept = 100;
  if (done_.size() > kKept) done_.erase(done_.begin());
}

QString UndoSteps::undoName() const { return done_.empty() ? QString() : done_.back().name; }
QString UndoSteps::redoName() const { return undone_.empty() ? QString() : undone_.back().name; }

bool UndoSteps::apply(const Step& s, bool forward) {
  applying_ = true;
  bool ok = true;
  switch (s.kind) {
    case Kind::Cells:
      restore(forward ? s.after : s.before);
      break;
    case Kind::FormAdded:
      // An unset command makes the step fail; calling an empty std::function would throw.
      ok = forward ? commands_.addForm && commands_.addForm(s.forms.front())
                   : commands_.removeForm && commands_.removeForm(s.forms.front());
      break;
    case Kind::FormsRemoved:
      if (forward) {
        ok = commands_.removeForm && commands_.removeForm(s.forms.back());
      } else {
        for (const std::string& f : s.forms) {
          // The call stands before "&& ok", so the remaining forms are still added after one has
          // failed.
          ok = commands_.addForm && commands_.addForm(f) && ok;
          auto it = s.copies.find(f);
          // Copy 0 comes with the form itself, so a form that had 3 copies gets addCopy for 1 and
          // 2.
          for (int i = 1; ok && it != s.copies.end() && i < it->second; ++i)
            if (commands_.addCopy) commands_.addCopy(f, i);
        }
        // Values go back last, since restore() passes over cells whose form or copy is not there
        // yet.
        restore(s.before);
      }
      break;
    case Kind::CopyAdded:
      ok = forward ? commands_.addCopy && commands_.addCopy(s.forms.front(), s.instance)
                   : commands_.removeCopy && commands_.removeCopy(s.forms.front(), s.instance);
      break;
    case Kind::CopyRemoved:
      if (forward) {
        ok = commands_.removeCopy && commands_.removeCopy(s.forms.front(), s.instance);
      } else {
        ok = commands_.addCopy && commands_.addCopy(s.forms.front(), s.instance);
        restore(s.before);
      }
      break;
  }
  applying_ = false;
  return ok;
}

bool UndoSteps::undo() {
  if (done_.empty()) return false;
  Step s = std::move(done_.back());
  done_.pop_back();
  // apply() works on the local step, already off the stack, so a command that touches the stacks
  // cannot pull it away.
  const bool ok = apply(s, false);
  undone_.push_back(std::move(s));
  return ok;
}

bool UndoSteps::redo() {
  if (undone_.empty()) return false;
  Step s = std::move(undone_.back());
  undone_.pop_back();
  const bool ok = apply(s, true);
  done_.push_back(std::move(s));
  return ok;
}

void UndoSteps::clear() {
  done_.clear();
  undone_.clear();
}

}  // namespace ld
