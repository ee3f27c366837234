#pragma once
// What the form engine reads of the tax year's package data: the order of form tabs and
// of printing, the page-number map, the constants of a new return, the rate look-up
// tables and the forms of each jurisdiction. One object of the year's implementation is
// held by the service registry under "PackageDataLoader".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Constants.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// One form of a jurisdiction package: the 16 values a package gives for it, in the order
// the catalogue entry takes them. Every text may be absent.
struct PackageFormEntry {
  bool allowMultipleInstances = false;  // several copies in one return
  bool federal = false;                 // set exactly for the entries of province "Federal"
  bool required = false;                // loaded into every return of the package
  bool visible = true;                  // listed in the form manager, tab shown
  std::string name;                     // the form name, equal to the first page name
  std::vector<std::string> pages;       // page names, first page first; never empty
  std::optional<std::string> category;  // "Worksheets", "Miscellaneous", "Taxreturn", "Professional"
  std::optional<std::string> frCategory;
  std::optional<std::string> province;  // "Federal" or a jurisdiction name
  std::optional<std::string> keyWords;  // search keywords separated by commas
  std::optional<std::string> description;
  std::optional<std::string> title;
  std::optional<std::string> frKeyWords;
  std::optional<std::string> frDescription;
  std::optional<std::string> frTitle;
  std::optional<std::string> formJump;

  bool operator==(const PackageFormEntry&) const = default;
};
using PackageFormEntryPtr = std::shared_ptr<PackageFormEntry>;

// The forms a return of one jurisdiction may hold, keyed by form name, with every page
// name indexed to the form that holds it. Each package handed out is a new object.
class JurisdictionPackage {
public:
  using FormMap = std::map<std::string, PackageFormEntryPtr>;

  JurisdictionPackage() = default;
  explicit JurisdictionPackage(FormMap forms) : forms_(std::move(forms)) {
    for (const auto& [formName, entry] : forms_) {
      if (!entry) continue;
      for (const auto& page : entry->pages) pageToForm_.emplace(page, formName);
    }
  }

  const FormMap& forms() const { return forms_; }
  size_t size() const { return forms_.size(); }

  // The entry of that form name, or null.
  PackageFormEntryPtr formCatalogue(const std::string& formName) const {
    auto it = forms_.find(formName);
    return it == forms_.end() ? nullptr : it->second;
  }
  bool containsGivenForm(const std::string& formName) const { return forms_.count(formName) != 0; }
  bool containsGivenPage(const std::string& page) const { return pageToForm_.count(page) != 0; }
  // The form that holds the page, or the empty text.
  std::string findFormName(const std::string& page) const {
    auto it = pageToForm_.find(page);
    return it == pageToForm_.end() ? std::string() : it->second;
  }
  // The entries marked required, in form-name order.
  std::vector<PackageFormEntryPtr> requiredForms() const {
    std::vector<PackageFormEntryPtr> out;
    for (const auto& [formName, entry] : forms_)
      if (entry && entry->required) out.push_back(entry);
    return out;
  }
  const std::map<std::string, std::string>& pageNameToFormNameMap() const { return pageToForm_; }

private:
  FormMap forms_;
  std::map<std::string, std::string> pageToForm_;
};
using JurisdictionPackagePtr = std::shared_ptr<JurisdictionPackage>;

// The package data of one tax year. The operations that fill a collection add to it and
// never clear it first; every call builds its answer anew, so answers are never shared.
class PackageDataLoader : public Service, public ConstantCollectionLoader {
public:
  // Appends the names of the print order, first to last.
  virtual void initializePrintSequence(std::vector<std::string>& sequence) const = 0;
  // Sets the page-number map: "1" ... "N" to a page name or "PAGE_NONE".
  virtual void initializeMacPages(std::map<std::string, std::string>& pages) const = 0;
  // Sets the constants of a new return, each under its name (new records every call).
  void loadConstantCollection(ConstantMap& constants) override = 0;
  // The value of a rate table for an amount; 0 for an unknown table or a non-number.
  virtual double tableLookUp(double amount, double tableId) const = 0;
  // The package of a jurisdiction named exactly as the packages are named, or null.
  virtual JurisdictionPackagePtr provincialPackageData(const std::string& jurisdiction) const = 0;
  // Hands each entry of that package to f in the package's order, without copies (a later
  // entry of a form name stands for the earlier ones, as in provincialPackageData); false
  // when there is no such package or the loader answers only whole packages.
  virtual bool visitPackageEntries(const std::string& jurisdiction,
                                   const std::function<void(const PackageFormEntry&)>& f) const {
    (void)jurisdiction, (void)f;
    return false;
  }
  // Appends the names of the tab order, first to last.
  virtual void initializeDisplaySequence(std::vector<std::string>& sequence) const = 0;
};
using PackageDataLoaderPtr = std::shared_ptr<PackageDataLoader>;

}  // namespace ld
