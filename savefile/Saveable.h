#pragma once
// The saving cursor: how a return document walks its data into a store.
#include "savefile/SaveFileTypes.h"

#include <optional>
#include <string>

namespace ld {

class FileStructure;

class Saveable {
 public:
  virtual ~Saveable() = default;

  virtual void startNewReturn() = 0;
  virtual void addEnvironmentValue(const std::string& name, const std::string& value) = 0;
  virtual void startFormDataInTab(const std::string& form, bool visibleInTab,
                                  AddedThroughStepsRef addedThroughSteps) = 0;
  virtual void startFormInstanceData(int32_t instance) = 0;
  virtual void startPageData(const std::string& page) = 0;
  virtual void setElementData(const std::string& element, const ElementData& data) = 0;
  virtual void setElementDataPrevious(const std::string& element, const std::string& value) = 0;
  virtual void endPageData() = 0;
  virtual void endFormInstanceData() = 0;
  virtual void endFormData() = 0;
  // Writes the store to path; false (with a reason in *error) when it could not.
  [[nodiscard]] virtual bool save(const std::string& path, std::string* error = nullptr) = 0;
  virtual void merge(const std::shared_ptr<FileStructure>& other) = 0;
  virtual void addSectionData(const std::string& section, const std::string& xml) = 0;
  virtual void startStepsData() = 0;
  virtual void endStepsData() = 0;
  virtual void setSpouseLinks(std::optional<std::string> links) = 0;
  virtual void renameForm(const std::string& from, const std::string& to) = 0;
};

}  // namespace ld
