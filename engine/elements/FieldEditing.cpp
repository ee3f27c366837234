#include "engine/elements/FieldEditing.h"

#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/Events.h"

namespace ld {

void raiseElementUpdate(BaseDocElement& element) {
  Document* doc = element.taxDocument();
  if (!doc) return;
  EventManager::raiseUpdateEvent_pageName_elementName_instance(*doc, element.updatePageName(),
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
  f->setControlValue_from_displayZero_isBoolean(control, v ? *v : *TaxValue::initNil(), displayZero, false, context_);
  return f->stringForObjectValue(control, context_);
}

std::string FieldEditor::editingText() {
  refresh();
  TaxValuePtr v = element_.value();
  const TaxFormatter* f = element_.formatter();
  if (!f) return v ? v->stringValue() : std::string();
  ControlValue control;
  f->setControlValue_from_displayZero_isBoolean(control, v ? *v : *TaxValue::initNil(), true, false, context_);
  return f->editingStringForObjectValue(control, context_);
}

bool FieldEditor::commitEdit(const std::string& typed) {
  // The text the editor started with is no edit: an empty amount reads "0" there, and
  // committing it must not store a zero.
  if (typed == editingText()) return false;
  refresh();
  TaxValuePtr current = element_.value();
  const TaxFormatter* f = element_.formatter();
  TaxValuePtr next;
  if (f) {
    ControlValue control = f->getObjectValue_forString(typed, context_);
    next = f->taxValueFromControl_originalValue_isBoolean(control, current.get(), false, context_);
  } else {
    next = typed.empty() ? TaxValue::initNil() : TaxValue::initString(typed);
    if (current && next->isEqual(current.get())) next.reset();
  }
  if (!next) return false;
  // Clearing an input cell that holds nothing changes nothing (computed cells rerun their
  // script on a clear, so they keep it).
  if (next->isNil() && (!current || current->isNil()) && !element_.isCalculated() && !element_.hasScript())
    return false;
  element_.setValue(next);
  raiseElementUpdate(element_);
  return true;
}

void commitCheckBoxClick(CheckboxDocElement& box, bool state) {
  box.setBoolValue(state);
  raiseElementUpdate(box);
}

void commitRadioClick(RadioButtonDocElement& button, bool state) {
  button.setBoolValue_UpdateAll(state, true);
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
