#pragma once
// The in-memory tree of a saved return file: returns, forms, instances, pages
// and cells, and the interview-steps part of each return.
#include "savefile/SaveFileTypes.h"

#include <optional>
#include <string_view>

namespace ld {

class XMLWriter;

// One page of an instance: element data and previous-year values by cell.
class PageData {
 public:
  std::string name;   // not used by the file paths: the page's key is what counts
  int32_t instance = 0;

  // Store under the element name; nullptr removes the entry.
  void addElementData(const std::string& ele, const ElementData* data);
  void addElementDataPrevious(const std::string& ele, const std::string* value);
  const ElementData* readElementData(const std::string& ele) const;
  const std::string* readElementDataPrevious(const std::string& ele) const;

  const std::map<std::string, ElementData>& eleName2Data() const { return eleName2Data_; }
  const StringMap& eleName2DataPre() const { return eleName2DataPre_; }
  // Drops every record of the page.
  void clear() {
    eleName2Data_.clear();
    eleName2DataPre_.clear();
  }

 private:
  std::map<std::string, ElementData> eleName2Data_;
  StringMap eleName2DataPre_;
};

// One instance of a form: its pages by name. Also the page copy buffer's storage.
class FormInstanceData {
 public:
  // An empty page name is an InternalConsistencyError ("Current Page invalid").
  void addElementData(const std::string& page, const std::string& ele, const ElementData* data);
  void addElementData(const std::string& page, const std::string& ele, const ElementData& data) {
    addElementData(page, ele, &data);
  }
  void addElementDataPrevious(const std::string& page, const std::string& ele, const std::string* value);
  const ElementData* readElementData(const std::string& page, const std::string& ele) const;
  const PageData* pageData(const std::string& page) const;
  PageData* pageData(const std::string& page);
  const std::string* readElementDataPrevious(const std::string& page, const std::string& ele) const;
  bool containsPage(const std::string& page) const { return pageID2PageData_.count(page) != 0; }

  const std::map<std::string, std::shared_ptr<PageData>>& pageID2PageData() const { return pageID2PageData_; }

 private:
  std::shared_ptr<PageData> pageFor(const std::string& page, const char* operation);
  std::map<std::string, std::shared_ptr<PageData>> pageID2PageData_;
};

// One form of a return, or one step form of a section.
class FormData {
 public:
  FormData() = default;
  FormData(bool visible, AddedThroughStepsRef map) { init(visible, std::move(map)); }
  void init(bool visible, AddedThroughStepsRef map);

  void addCellData(int32_t instance, const std::string& page, const std::string& ele,
                   const ElementData* data);
  void addPreviousCellData(int32_t instance, const std::string& page, const std::string& ele,
                           const std::string* value);
  const PageData* pageData(const std::string& instanceKey, const std::string& page) const;
  PageData* pageData(const std::string& instanceKey, const std::string& page);
  const ElementData* readCellData(const std::string& instanceKey, const std::string& page,
                                  const std::string& ele) const;
  const std::string* readPreviousCellData(const std::string& instanceKey, const std::string& page,
                                          const std::string& ele) const;
  std::vector<std::string> instancesForForm() const;
  // Whether instance "0" holds the page.
  bool containsPage(const std::string& page) const;

  bool bVisibleInTabs() const { return bVisibleInTabs_; }
  void setBVisibleInTabs(bool v) { bVisibleInTabs_ = v; }
  const AddedThroughStepsRef& addedThroughSteps() const { return addedThroughSteps_; }
  void setAddedThroughSteps(AddedThroughStepsRef m) { addedThroughSteps_ = std::move(m); }
  const std::map<std::string, std::shared_ptr<FormInstanceData>>& formInstance2FormInstanceData() const {
    return formInstance2FormInstanceData_;
  }

  // Writes the form's "I" elements.
  void writeInstances(XMLWriter& w) const;

 private:
  bool bVisibleInTabs_ = false;
  AddedThroughStepsRef addedThroughSteps_;
  std::map<std::string, std::shared_ptr<FormInstanceData>> formInstance2FormInstanceData_;
};

using FormMap = std::map<std::string, std::shared_ptr<FormData>>;

// One interview-steps section: its step forms and its own XML description.
class SectionData {
 public:
  SectionData(std::string name, std::string xml) { init(std::move(name), std::move(xml)); }
  void init(std::string name, std::string xml);

  const std::string& name() const { return name_; }
  const std::string& sectionData() const { return groupXML_; }
  std::vector<std::string> formNames() const;
  const FormMap& steps() const { return steps_; }

  // With data: stores it in the section's record of the form (nothing without
  // one). Without data (a page start): makes the form's record when missing.
  void addFormData(const std::string& form, int32_t instance, const std::string& page,
                   const std::string& ele, const ElementData* data);
  void addPreviousFormData(const std::string& form, int32_t instance,
                           const std::string& page, const std::string& ele,
                           const std::string* value);
  // Makes the section's record of the form when it has none.
  void ensureForm(const std::string& form);
  const ElementData* readCellData(const std::string& form, const std::string& instanceKey,
                                  const std::string& page, const std::string& ele) const;
  const std::string* readPreviousCellData(const std::string& form,
                                          const std::string& instanceKey,
                                          const std::string& page, const std::string& ele) const;
  std::vector<std::string> instancesForForm(const std::string& form) const;

 private:
  std::string name_;
  FormMap steps_;
  std::string groupXML_;
};

// The steps part of a return.
class StepsData {
 public:
  void addSectionData(const std::string& name, const std::string& xml);
  std::vector<std::string> sectionNames() const;
  std::optional<std::string> sectionData(const std::string& name) const;
  void startSectionData(const std::string& name) { currentSection_ = name; }
  const std::optional<std::string>& currentSection() const { return currentSection_; }
  const std::map<std::string, std::shared_ptr<SectionData>>& stepsData() const { return stepsData_; }

  void addFormData(const std::string& form, int32_t instance, const std::string& page,
                   const std::string& ele, const ElementData* data);
  void addPreviousFormData(const std::string& form, int32_t instance,
                           const std::string& page, const std::string& ele,
                           const std::string* value);
  const ElementData* readCellData(const std::string& form, const std::string& instanceKey,
                                  const std::string& page, const std::string& ele) const;
  const std::string* readPreviousCellData(const std::string& form,
                                          const std::string& instanceKey,
                                          const std::string& page, const std::string& ele) const;
  std::vector<std::string> formNames() const;
  std::vector<std::string> instancesForForm(const std::string& form) const;
  // The current section, or nullptr.
  SectionData* current() const;

 private:
  std::optional<std::string> currentSection_;
  std::map<std::string, std::shared_ptr<SectionData>> stepsData_;
};

// One return of a file.
class ReturnData {
 public:
  // The 37 names of the file header, in header order.
  static const std::vector<std::string>& headerKeyList();
  static std::string systemVariableFromTaxHeader(int32_t code);
  static std::optional<std::string> taxHeaderStringFromSystemVariable(std::string_view name);

  void addEnvironmentValue(const std::string& name, std::string value) { environmentData_[name] = std::move(value); }
  StringMap& readEnvironmentValues() { return environmentData_; }
  const StringMap& readEnvironmentValues() const { return environmentData_; }

  void addHeaderValue(int32_t code, std::string value) { headerData_[std::to_string(code)] = std::move(value); }
  const StringMap& headerValues() const { return headerData_; }

  // A null data with an empty element name registers the form (a page start).
  void addCellData(const std::string& form, int32_t instance,
                   const std::string& page,
                   const std::string& ele, const ElementData* data,
                   bool visible, const AddedThroughStepsRef& map);
  void addPreviousCellDataTab(const std::string& form, int32_t instance,
                              const std::string& page, const std::string& ele,
                              const std::string* value, bool visible);
  // The record of one page of a form copy; nothing while the steps part is current (its
  // records are found through the current section on each read).
  std::optional<const PageData*> pageData(const std::string& form, const std::string& instanceKey,
                                          const std::string& page) const;
  // Drops the records of one page of a form copy (the page stays, empty).
  void clearPageData(const std::string& form, const std::string& instanceKey, const std::string& page);
  const ElementData* readCellData(const std::string& form, const std::string& instanceKey,
                                  const std::string& page, const std::string& ele) const;
  const std::string* readPreviousCellData(const std::string& form,
                                          const std::string& instanceKey,
                                          const std::string& page, const std::string& ele) const;

  std::vector<std::string> formNames(bool visibleOnly) const;
  std::optional<std::vector<std::string>> instancesForForm(const std::string& form) const;
  std::optional<std::string> formName(const std::string& page) const;
  AddedThroughStepsRef addedThroughSteps(const std::string& form) const;
  void renameForm(const std::string& from, const std::string& to);
  void merge(const ReturnData& other);
  FormMap& getFormID2FormData() { return formID2FormData_; }
  const FormMap& getFormID2FormData() const { return formID2FormData_; }

  void startStepsData() { bSavingsSteps_ = true; }
  void endStepsData() { bSavingsSteps_ = false; }
  bool inStepsMode() const { return bSavingsSteps_; }
  void addSectionData(const std::string& name, const std::string& xml);
  std::vector<std::string> sectionNames() const { return stepsData_.sectionNames(); }
  std::optional<std::string> sectionData(const std::string& name) const { return stepsData_.sectionData(name); }
  void startSectionData(const std::string& name) { stepsData_.startSectionData(name); }
  StepsData& stepsData() { return stepsData_; }
  const StepsData& stepsData() const { return stepsData_; }

  // Body output ("R" with "E", "Forms", "Steps") and header output ("Header").
  void textRepresentation(XMLWriter& w) const;
  void writeHeaderKeys(XMLWriter& w) const;

 private:
  StringMap environmentData_;
  StringMap headerData_;
  FormMap formID2FormData_;
  StepsData stepsData_;
  bool bSavingsSteps_ = false;
};

}  // namespace ld
