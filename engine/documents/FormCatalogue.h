#pragma once
// The form catalogue (service "FormsManager"): which forms each jurisdiction offers, which
// ones every return of a province carries, the form that holds a page, the print and tab
// orders and the page-number map. Filled from the tax year's package loader.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/documents/PackageDataLoader.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// One form of one package.
class FormCatalogue {
public:
  using Text = std::optional<std::string>;

  FormCatalogue() = default;
  FormCatalogue(bool allowMultiple, bool federal, bool required, bool visible, const std::string& name,
                const std::vector<std::string>& pages, const Text& category, const Text& frCategory,
                const Text& province, const Text& keyWords, const Text& description, const Text& title,
                const Text& frKeyWords, const Text& frDescription, const Text& frTitle, const Text& formJump);
  // An interview-steps section.
  static std::shared_ptr<FormCatalogue> initSection(
      bool allowMultiple, bool federal, bool required, bool visible, const std::string& name,
      const Text& section, const Text& frSection);
  // An entry made from the package loader's record (taking its texts when given the record).
  static std::shared_ptr<FormCatalogue> fromPackageEntry(const PackageFormEntry& e);
  static std::shared_ptr<FormCatalogue> fromPackageEntry(PackageFormEntry&& e);

  const std::string& name() const { return name_; }
  void setName(const std::string& n) {
    keyWords();  // the keywords hold the name the entry was made with
    name_ = n;
  }
  const std::vector<std::string>& pageInForm() const { return pageInForm_; }
  const std::vector<std::string>& allPageNames() const { return pageInForm_; }
  void setPageInForm(const std::vector<std::string>& p) { pageInForm_ = p; }
  const std::string& province() const { return province_; }
  void setProvince(const std::string& p) { province_ = p; }
  bool bAllowMultipleInstances() const { return bAllowMultipleInstances_; }
  void setBAllowMultipleInstances(bool b) { bAllowMultipleInstances_ = b; }
  bool isFederal() const { return isFederal_; }
  void setIsFederal(bool b) { isFederal_ = b; }
  bool isRequired() const { return isRequired_; }
  void setIsRequired(bool b) { isRequired_ = b; }
  bool visible() const { return visible_; }
  void setVisible(bool b) { visible_ = b; }
  const std::string& formJump() const { return formJump_; }
  void setFormJump(const std::string& j) { formJump_ = j; }
  const std::string& formSuite() const { return formSuite_; }
  void setFormSuite(const std::string& s) { formSuite_ = s; }
  int sortWeight() const { return sortWeight_; }
  void setSortWeight(int w) { sortWeight_ = w; }
  // The keywords, then the lowercased name, then the French keywords without blanks; split
  // when first asked.
  const std::vector<std::string>& keyWords() const;

  // Texts in the current language, with the fallbacks of each.
  std::string title() const;        // other language, then "Missing Title"
  std::string description() const;  // other language, then title()
  std::string category() const;     // no fallback
  std::string sectionName() const;  // no fallback
  std::string EnglishSectionName() const { return sectionName_.value_or(std::string()); }

  // Keyword search: weighs the filter against the keywords, stores it as sortWeight and
  // answers whether the weight is above 0.
  bool anyKeywordStartsWith(const std::string& filter, const std::string& province);
  // The weight of one lowercased word starting from `start`; -1 when no keyword holds it.
  int calculateWeight(int start, const std::string& word) const;

private:
  bool bAllowMultipleInstances_ = false;
  std::string formSuite_;
  bool isFederal_ = false;
  bool isRequired_ = false;
  std::string name_;
  std::vector<std::string> pageInForm_;
  std::string province_;
  bool visible_ = false;
  Text sectionName_, fsectionName_;
  Text category_, fcategory_;
  Text title_, ftitle_;
  Text description_, fdescription_;
  Text keyWordsText_, frKeyWordsText_;  // until split into keyWords_
  mutable std::vector<std::string> keyWords_;
  mutable bool keyWordsSplit_ = true;
  std::string formJump_;
  int sortWeight_ = 0;
};
using FormCataloguePtr = std::shared_ptr<FormCatalogue>;

// The forms of one jurisdiction, with every page indexed to its form.
class ProvincialCatalogue {
public:
  using FormDict = std::map<std::string, FormCataloguePtr>;

  ProvincialCatalogue() = default;
  explicit ProvincialCatalogue(FormDict forms);

  FormCataloguePtr formCatalogue(const std::string& formName) const;
  bool containsGivenForm(const std::string& formName) const;
  bool containsGivenPage(const std::string& pageName) const;
  // The form holding the page, or the empty text.
  std::string findFormName(const std::string& pageName) const;
  std::vector<FormCataloguePtr> allForms() const;
  const FormDict& allFormDict() const { return packageForms_; }
  std::vector<FormCataloguePtr> requiredForms() const;
  const std::map<std::string, std::string>& pageNameToFormNameMap() const { return pageNameToFormNameMap_; }

private:
  FormDict packageForms_;
  std::map<std::string, std::string> pageNameToFormNameMap_;
};
using ProvincialCataloguePtr = std::shared_ptr<ProvincialCatalogue>;

// The whole package of the tax year.
class SuiteCatalogue : public Service {
public:
  // With no loader given, the loader is taken from the service registry when needed.
  explicit SuiteCatalogue(PackageDataLoaderPtr loader = nullptr);

  std::vector<FormCataloguePtr> allFormsForProvince(const std::string& province,
                                                    const std::string& nrProvince);
  std::vector<FormCataloguePtr> requiredFormsForProvince(const std::string& province,
                                                         const std::string& nrProvince);
  FormCataloguePtr formForProvince(const std::string& province, const std::string& formName,
                                   const std::string& nrProvince);
  FormCataloguePtr catalogueEntry(const std::string& province, const std::string& formName,
                                  const std::string& nrProvince) {
    return formForProvince(province, formName, nrProvince);
  }
  std::string formNameForPage(const std::string& province, const std::string& pageName,
                              const std::string& nrProvince);

  const std::vector<std::string>& printSequence() const { return printSequence_; }
  const std::vector<std::string>& printableFormsInformation() const { return printSequence_; }
  const std::vector<std::string>& displaySequence() const { return displaySequence_; }
  // Page numbers to page names, read from the loader on first use.
  const std::map<std::string, std::string>& macPages() const;
  const std::string& suiteName() const { return suiteName_; }
  const std::string& tableString() const { return tableString_; }

  // Loads the package of a jurisdiction now (kept for the process); nothing when the
  // loader does not know it.
  void addProvincialPackageData(const std::string& jurisdiction);
  // The package, loaded on first demand; null for a jurisdiction the loader does not know.
  ProvincialCataloguePtr package(const std::string& jurisdiction);
  const std::map<std::string, ProvincialCataloguePtr>& packages() const { return packages_; }

private:
  PackageDataLoaderPtr loader() const;

  mutable std::map<std::string, std::string> macPages_;
  mutable PackageDataLoaderPtr macPagesLoader_;  // held until the numbers are read
  mutable bool macPagesRead_ = false;
  std::vector<std::string> printSequence_;
  std::string suiteName_;
  std::string tableString_;
  std::map<std::string, ProvincialCataloguePtr> packages_;
  std::vector<std::string> displaySequence_;
  PackageDataLoaderPtr loader_;
};
using SuiteCataloguePtr = std::shared_ptr<SuiteCatalogue>;

}  // namespace ld
