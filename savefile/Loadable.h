#pragma once
// The loading cursor: how a return document takes its data back.
#include "savefile/SaveFileTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace ld {

class PageData;

class Loadable {
 public:
  virtual ~Loadable() = default;

  // Makes the next return current; false when none is left.
  virtual bool startNextReturn() = 0;
  // The current return's environment map itself (changes stay).
  virtual StringMap& environmentValues() = 0;
  virtual std::vector<std::string> formNames(bool visibleOnly) = 0;
  virtual void startFormData(const std::string& form) = 0;
  // Instance keys of the current form; nullopt when the return has no record of it.
  virtual std::optional<std::vector<std::string>> instancesForForm() = 0;
  virtual void startFormInstanceData(int32_t instance) = 0;
  virtual void startPageDataLoadable(const std::string& page) = 0;
  virtual std::optional<ElementData> elementData(const std::string& element) = 0;
  // The same without a copy: valid until the cursor is next asked or moved; null when there is
  // no record.
  virtual const ElementData* elementDataRef(const std::string& element) {
    held_ = elementData(element);
    return held_ ? &*held_ : nullptr;
  }
  virtual std::optional<std::string> elementDataPrevious(const std::string& element) = 0;
  // The current page's records whole, for a page that meets them in one walk beside its cells
  // instead of asking cell by cell: a null record when the page has none. Nothing when the
  // records have to be asked for cell by cell.
  virtual std::optional<const PageData*> currentPageData() { return std::nullopt; }
  virtual void endPageData() = 0;
  virtual void endFormInstanceData() = 0;
  virtual void endFormData() = 0;
  virtual void startStepsData() = 0;
  virtual void endStepsData() = 0;
  virtual std::vector<std::string> sectionNames() = 0;
  virtual std::optional<std::string> sectionData(const std::string& section) = 0;
  virtual void startSectionData(const std::string& section) = 0;
  virtual bool isLinkedwithSpouse() = 0;
  virtual std::optional<std::string> spouseLinks() = 0;
  // Searches the listed forms, then every form of the current return.
  virtual std::optional<ElementData> elementDataOf(
      const std::optional<std::vector<std::string>>& forms, const std::string& page, int32_t instance,
      const std::string& element) = 0;
  virtual std::optional<std::string> formName(const std::string& page) = 0;
  virtual std::optional<std::vector<std::string>> instancesForForm(const std::string& form) = 0;
  virtual AddedThroughStepsRef addedThroughStepsForForm(const std::string& form) = 0;

  // A cursor whose records come from elsewhere (last year's return, a copied page) has each
  // record checked against the rules of the cell it enters: a refused record is not stored
  // (the cell keeps its value) and is handed back here with the reason. A saved file of the
  // return itself is read as it was saved.
  virtual bool checksCellRules() const { return false; }
  virtual void refuseRecord(const std::string& /*page*/, int32_t /*instance*/, const std::string& /*cell*/,
                            const std::string& /*text*/, const std::string& /*reason*/) {}

 private:
  std::optional<ElementData> held_;
};

}  // namespace ld
