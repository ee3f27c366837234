#pragma once
// What the personal-data and status boxes of the identification tab share: the parent model,
// the own and the partner return, the mirror of the own return's UI-properties dictionary
// and the small writes each setter makes.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/personal/PersonalReturn.h"
#include "engine/elements/PickList.h"

namespace ld {

class IDDataModel;

class IDBoxModel {
public:
  IDBoxModel() = default;
  virtual ~IDBoxModel();
  IDBoxModel(const IDBoxModel&) = delete;
  IDBoxModel& operator=(const IDBoxModel&) = delete;

  // Told after any field or flag changed (the view reads the model again).
  std::function<void()> changed;

  void setParentController(IDDataModel* p) { parent_ = p; }
  IDDataModel* parentController() const { return parent_; }

  // The own return: its stored values fill the dictionary, which is then mirrored; null
  // unbinds.
  void setTaxDocument(PersonalReturn* doc);
  PersonalReturn* taxDocument() const { return doc_; }
  PersonalReturn* taxSpouseDocument() const { return partner_; }

  virtual void validateAll() = 0;
  virtual void copyExistingProperties() = 0;
  void bindProperties();
  void unbindProperties(bool deallocating);

  // Mirror setters: a dictionary entry arriving (nullopt is ignored).
  virtual void applyMirror(const std::string& key, const std::optional<std::string>& value) = 0;

protected:
  // The dictionary keys the box mirrors, in the order they are bound.
  virtual std::span<const char* const> boundKeys() const = 0;

  void writeOwn(const std::string& name, const std::string& text);
  void setDict(const std::string& key, const std::string& value);
  void uncommitBoth();
  void idInvalid();
  void notify() {
    if (changed) changed();
  }
  static const ComboItems& noItems();

  IDDataModel* parent_ = nullptr;
  PersonalReturn* doc_ = nullptr;
  PersonalReturn* partner_ = nullptr;
  bool isDeallocating_ = false;

private:
  std::vector<std::pair<PersonalReturn*, int>> bindings_;
};

}  // namespace ld
