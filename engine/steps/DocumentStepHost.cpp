/*
 * Answers the interview steps' questions about a return, and carries out their changes, by passing
 * them to the document or to one of its cells. Form calls go to the document, some after a form or
 * page name has been turned into a form name. Cell calls other than setElementValue and the update
 * event share one lookup, which gives null when part of the path is missing. Readers then answer
 * with a neutral value and writers do nothing.
 */
#include "engine/steps/DocumentStepHost.h"

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

Document* DocumentStepHost::document() { return &doc_; }

const void* DocumentStepHost::formDocument(const std::string& form, bool* added) {
  return doc_.formDocument(form, added);
}

bool DocumentStepHost::ifForm(const std::string& form) { return doc_.ifForm(form); }

void DocumentStepHost::removeFormByMode(const std::string& form, int mode, bool runPageFunctions) {
  // A name that can't be resolved is passed on as given, unlike in formNameOf, which turns it into
  // an empty string.
  doc_.removeFormByMode(doc_.findFormName(form).value_or(form), mode, runPageFunctions);
}

void DocumentStepHost::executePageFunctions() { doc_.executePageFunctions(); }

int DocumentStepHost::formInstanceCount(const std::string& form) { return doc_.formInstanceCount(form); }

std::string DocumentStepHost::formNameOf(const std::string& formOrPage) {
  // Callers in this class pass the empty string for an unknown name straight on to the document,
  // so there it has to mean no form.
  return doc_.findFormName(formOrPage).value_or(std::string());
}

bool DocumentStepHost::formAllowsMultiple(const std::string& page) {
  auto name = doc_.findFormName(page);
  FormDocElement* form = name ? doc_.findForm(*name) : nullptr;
  return form && form->multiple();
}

bool DocumentStepHost::includeCopy(const std::string& form, int instance) {
  return doc_.includeCopy(formNameOf(form), instance);
}

bool DocumentStepHost::removeFormCopy(const std::string& form, int instance) {
  return doc_.removeFormCopy(formNameOf(form), instance);
}

bool DocumentStepHost::hasAnyDataEnteredToSkipSteps(const std::string& form, int instance) {
  FormDocElement* f = doc_.findForm(formNameOf(form));
  return f && f->hasAnyDataEnteredToSkipSteps(instance);
}

bool DocumentStepHost::documentIsLinked() {
  // The container gives out its documents under a more general type. Without a Documents object
  // behind it, the return counts as not linked.
  auto docs = std::dynamic_pointer_cast<Documents>(ServiceContainer::container().documents());
  return docs && docs->documentIsLinked(doc_);
}

// Walks from page name to form, then to the page copy, then to the element. The instance is used
// twice, to pick the page copy and again to pick the element within it. Each step runs only if the
// one before found something.
BaseDocElement* DocumentStepHost::cell(const std::string& page, int instance, const std::string& element) {
  auto name = doc_.findFormName(page);
  FormDocElement* form = name ? doc_.findForm(*name) : nullptr;
  PageDocument* pg = form ? form->findElementInstance(page, instance) : nullptr;
  return pg ? pg->findElementInstance(element, instance) : nullptr;
}

bool DocumentStepHost::hasCell(const std::string& page, int instance, const std::string& element) {
  return cell(page, instance, element) != nullptr;
}

TaxValuePtr DocumentStepHost::cellValueInCopy(const std::string& page, int instance,
                                              const std::string& element) {
  BaseDocElement* c = cell(page, instance, element);
  // Null means that there is no such cell, which is different from a cell holding a nil value.
  return c ? c->value() : nullptr;
}

void DocumentStepHost::setElementValue(const std::string& page, int instance,
                                       const std::string& element,
                                       const TaxValuePtr& value, bool overridden) {
  doc_.setElementValue(page, instance, element, value, overridden);
}

bool DocumentStepHost::isCellValueEntered(const std::string& page, int instance, const std::string& element) {
  BaseDocElement* c = cell(page, instance, element);
  return c && c->isCopyValueEntered("", 0, element, true);
}

void DocumentStepHost::setCellBoolValue(const std::string& page, int instance, const std::string& element, bool value,
                                        bool updateAll, bool radio) {
  BaseDocElement* c = cell(page, instance, element);
  // The order matters: the radio branch is taken only when the caller asks for it, and it alone
  // uses updateAll. A radio button with radio false goes on to the later tests, and a cell that is
  // neither a radio button nor a checkbox gets a plain bool value.
  if (auto* r = dynamic_cast<RadioButtonDocElement*>(c); r && radio)
    r->setRadioValue(value, updateAll);
  else if (auto* b = dynamic_cast<CheckboxDocElement*>(c))
    b->setBoolValue(value);
  else if (c)
    c->setValue(TaxValue::initBool(value));
}

std::optional<std::string> DocumentStepHost::cellComboValue(const std::string& page, int instance,
                                                            const std::string& element) {
  // A cast of null gives null, so a missing cell and a cell that isn't a combo end the same way,
  // with no value.
  auto* c = dynamic_cast<ComboDocElementInterface*>(cell(page, instance, element));
  return c ? c->currentComboValue() : std::nullopt;
}

void DocumentStepHost::setCellMultiLevelValue(const std::string& page, int instance, const std::string& element,
                                              const std::string& text) {
  if (auto* c = dynamic_cast<ComboDocElementInterface*>(cell(page, instance, element))) c->setMultiLevelValue(text);
}

int DocumentStepHost::cellSelectedIndex(const std::string& page, int instance, const std::string& element) {
  auto* c = dynamic_cast<ComboDocElementInterface*>(cell(page, instance, element));
  // -1 stands for no combo there, since 0 could be a real position.
  return c ? c->selectedValueIndex() : -1;
}

void DocumentStepHost::setCellSelectedIndex(const std::string& page, int instance, const std::string& element,
                                            int index) {
  if (auto* c = dynamic_cast<ComboDocElementInterface*>(cell(page, instance, element))) c->setSelectedValueIndex(index);
}

void DocumentStepHost::raiseUpdateEvent(const std::string& page, const std::string& element, int instance) {
  EventManager::notifyCellUpdate(doc_, page, element, instance);
}

}  // namespace ld
