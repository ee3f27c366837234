#include "engine/elements/PageDocument.h"

#include <typeinfo>

#include "engine/elements/CellElements.h"
#include "engine/elements/FormDocElement.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

PageDocument::PageDocument(Document* doc, DocElement* form, const std::string& name, int instance,
                           const std::string& printSelector, const std::string& validityCell)
    : BaseDocElement(name, doc, form, nullptr),
      printSelector_(printSelector),
      validityCell_(validityCell),
      pageObj_(ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(name))),
      instance_(instance) {}

PageDocument::~PageDocument() {
  // Views refer to their cells without owning them.
  if (pageView_)
    for (auto* v : pageView_->all())
      if (v->elementDoc && v->elementDoc->parent() == this) v->elementDoc = nullptr;
  radioColl_.clear();
  elements_.clear();
}

FormDocElement* PageDocument::form() const { return parent_ ? parent_->asForm() : nullptr; }

void PageDocument::addInnerElement(std::shared_ptr<BaseDocElement> element, int) {
  if (!element) return;
  auto [it, added] = elements_.try_emplace(element->name());
  // A replaced radio button leaves its group.
  if (!added)
    if (auto* old = dynamic_cast<RadioButtonDocElement*>(it->second.get()))
      for (auto& [group, list] : radioColl_) std::erase(list, old);
  element->setParent(this);
  it->second = std::move(element);
  noteCellLayoutChange();
}

BaseDocElement* PageDocument::findElementInstance(const std::string& name, int) const {
  auto it = elements_.find(name);
  return it == elements_.end() ? nullptr : it->second.get();
}

TaxValuePtr PageDocument::executeFormatScript(Scriptable& element, const TaxFormatter*) {
  if (!taxDocument_) return TaxValue::initNil();
  return taxDocument_->executeScript(name_, element);
}

TaxValuePtr PageDocument::copyValue(const std::string&, int, const std::string& element) {
  if (auto* e = findElementInstance(element)) return e->value();
  return TaxValue::initMissingElement("Missing Element:" + element);
}

TaxValuePtr PageDocument::displayCopyValue(const std::string& page, int instance,
                                           const std::string& element) {
  auto* e = findElementInstance(element);
  return e ? e->displayCopyValue(page, instance, element) : nullptr;
}

TaxValuePtr PageDocument::rawCopyValue(const std::string& page, int instance,
                                       const std::string& element) {
  auto* e = findElementInstance(element);
  return e ? e->rawCopyValue(page, instance, element) : nullptr;
}

bool PageDocument::isCopyValueEntered(const std::string& page, int instance,
                                      const std::string& element, bool checkCyclic) {
  auto* e = findElementInstance(element);
  return e && e->isCopyValueEntered(page, instance, element, checkCyclic);
}

bool PageDocument::setCellDirty(const std::optional<std::string>& page,
                                const std::optional<std::string>& element,
                                bool fromLink) {
  if (element && !element->empty()) {
    auto* e = findElementInstance(*element);
    return e && e->setCellDirty(page, element, fromLink);
  }
  bool any = false;
  for (auto& [name, e] : elements_)
    any = e->setCellDirty(name_, name, fromLink) || any;
  return any;
}

PageDocument::ReadAllMark PageDocument::readAllMark() const {
  return ReadAllMark{taxDocument_ ? taxDocument_->currentExecutionID() : 0, staleMarks_, cellLayoutGeneration(),
                     cellLinkGeneration(), RuntimeOptions::isEnglish()};
}

bool PageDocument::marksWholeReads() const {
  if (typeid(*this) != typeid(PageDocument)) return false;
  FormDocElement* f = form();
  return !f || !f->hasLinks();
}

void PageDocument::calculateAll() {
  // Every cell was read and none turned stale since: there is nothing to compute.
  const ReadAllMark mark = readAllMark();
  if (allReadAt_ && *allReadAt_ == mark) return;
  allReadAt_.reset();
  // Reading a cell may add or replace cells (scripts that include pages); walk a copy.
  std::vector<std::shared_ptr<BaseDocElement>> cells;
  cells.reserve(elements_.size());
  for (const auto& entry : elements_) cells.push_back(entry.second);
  bool allStored = true;
  for (auto& e : cells) {
    if (e->isPageFunction()) continue;
    // A read that answers the stored value computes nothing.
    if (e->answersStoredValue()) continue;
    e->value();
    allStored = allStored && e->answersStoredValue();
  }
  // A cell read early may have turned stale again while later ones were computed; a cell
  // that stops answering its stored value other than by turning stale notes it as stale.
  if (allStored && readAllMark() == mark && marksWholeReads()) allReadAt_ = mark;
}

bool PageDocument::isPrinttable() {
  if (printSelector_.empty()) return true;
  auto* e = findElementInstance(printSelector_);
  if (!e) return false;
  TaxValuePtr v = e->value();
  return v && v->boolValue();
}

Scriptable* PageDocument::cellToBind(const std::string& element) { return findElementInstance(element); }

void PageDocument::changeInstance(int instance) {
  instance_ = instance;
  noteCellLayoutChange();
  for (auto& [name, e] : elements_) e->setCellDirty(name_, name, false);
}

bool PageDocument::isPageValid(int& count) {
  for (auto& [name, e] : elements_) {
    if (!e->dataEntry()) continue;
    ++count;
    if (e->isCopyValueEntered(name_, instance_, name, true)) return true;
  }
  return false;
}

void PageDocument::addRadio(RadioButtonDocElement* radio) {
  if (!radio) return;
  radioColl_[radio->groupName()].push_back(radio);
}

void PageDocument::updateRadioGroup(const std::string& buttonName, bool state, const std::string& group) {
  auto it = radioColl_.find(group);
  if (it == radioColl_.end()) return;
  auto buttons = it->second;
  for (auto* b : buttons) {
    if (b->name() == buttonName) continue;
    // A typed-into button whose script proposes its state keeps the user's choice as an
    // override: handed back to its script, it could turn itself on again beside the clicked one.
    b->setRadioValue(!state, b->dataEntry() && b->hasScript());
    if (taxDocument_) {
      std::vector<std::string> dirtyPages;
      taxDocument_->setReferencesDirty(name_, b->name(), &dirtyPages);
    }
  }
}

void PageDocument::saveCopy(Saveable& cursor, int instance) {
  for (auto& [name, e] : elements_) e->saveCopy(cursor, instance);
}

void PageDocument::loadCopy(Loadable& cursor, int instance) {
  for (auto& [name, e] : elements_) e->loadCopy(cursor, instance);
}

}  // namespace ld
