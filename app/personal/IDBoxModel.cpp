/*
 * Ties a box to its return by mirroring chosen entries of the return's UI dictionary through
 * observers. Derived classes supply the keys, the mirroring and the validation; the helpers here
 * do nothing while the pointer they need is null.
 */
#include "app/personal/IDBoxModel.h"

#include "app/personal/IDDataModel.h"

namespace ld {

IDBoxModel::~IDBoxModel() { unbindProperties(true); }

const ComboItems& IDBoxModel::noItems() {
  static const ComboItems none;
  return none;
}

void IDBoxModel::writeOwn(const std::string& name, const std::string& text) {
  if (doc_) doc_->setSystemValueAndRaise(name, text);
}
void IDBoxModel::setDict(const std::string& key, const std::string& value) {
  if (doc_) doc_->uiProps().set(key, value);
}
void IDBoxModel::uncommitBoth() {
  if (doc_) doc_->uncommitAllSteps();
  if (partner_) partner_->uncommitAllSteps();
}
void IDBoxModel::idInvalid() {
  if (parent_) parent_->setIDInvalidStatus();
}

void IDBoxModel::setTaxDocument(PersonalReturn* doc) {
  doc_ = doc;
  if (doc) {
    copyExistingProperties();
    bindProperties();
  } else {
    unbindProperties(false);
  }
  validateAll();
  notify();
}

void IDBoxModel::bindProperties() {
  if (!doc_) return;
  for (const char* k : boundKeys()) {
    const std::string key = k;
    PersonalReturn* d = doc_;
    int token = d->uiProps().observe(key, [this, key](const std::optional<std::string>& v) { applyMirror(key, v); });
    bindings_.emplace_back(d, token);
    // Takes the entry's present value at once instead of waiting for its next change.
    applyMirror(key, d->uiProps().get(key));
  }
}

void IDBoxModel::unbindProperties(bool deallocating) {
  isDeallocating_ = deallocating;
  // setTaxDocument(nullptr) has already cleared doc_ here, so the stored pointer is used; that
  // return must still be alive.
  for (auto& [d, token] : bindings_) d->uiProps().unobserve(token);
  bindings_.clear();
}

}  // namespace ld
