/*
 * A test fills the public containers and the overridden queries read them back. Forms are filed by
 * jurisdiction, and provincialPackageData wraps a copy of the filed map in a new package on each
 * successful call. The call counts are mutable because that query is const.
 */
#pragma once
// A package loader with a few hand-made forms, counting the packages it is asked for.
#include <map>
#include <string>
#include <vector>

#include "engine/documents/PackageDataLoader.h"

namespace ld::testing {

inline PackageFormEntryPtr entry(const std::string& name, std::vector<std::string> pages, const std::string& province,
                                 bool required = false, bool multiple = false) {
  auto e = std::make_shared<PackageFormEntry>();
  e->name = name;
  e->pages = std::move(pages);
  e->province = province;
  // Only the exact text "Federal" sets the flag; a province of "ON" leaves it false.
  e->federal = province == "Federal";
  e->required = required;
  e->allowMultipleInstances = multiple;
  e->title = name + " title";
  return e;
}

class FakeLoader : public PackageDataLoader {
public:
  std::map<std::string, JurisdictionPackage::FormMap> packages;
  std::map<std::string, std::string> macPages;
  std::vector<std::string> print, display;
  mutable std::map<std::string, int> asked;
  // As the year's loader does: each package answered holds entries of its own.
  bool freshEntries = false;

  void initializePrintSequence(std::vector<std::string>& s) const override { s.insert(s.end(), print.begin(), print.end()); }
  void initializeMacPages(std::map<std::string, std::string>& p) const override {
    for (auto& [k, v] : macPages) p[k] = v;
  }
  void loadConstantCollection(ConstantMap&) override {}
  double tableLookUp(double, double) const override { return 0; }
  JurisdictionPackagePtr provincialPackageData(const std::string& j) const override {
    // Counted before the lookup, so a request for a jurisdiction with no forms, which gets
    // nullptr, counts too.
    ++asked[j];
    auto it = packages.find(j);
    if (it == packages.end()) return nullptr;
    // This copies the pointers, not the entries, so the loop below must clone each entry when
    // freshEntries is set.
    JurisdictionPackage::FormMap forms = it->second;
    if (freshEntries)
      for (auto& [name, e] : forms) e = std::make_shared<PackageFormEntry>(*e);
    return std::make_shared<JurisdictionPackage>(std::move(forms));
  }
  void initializeDisplaySequence(std::vector<std::string>& s) const override {
    s.insert(s.end(), display.begin(), display.end());
  }
  // The entry must not be null, as its name is the key; a second entry of the same name in a
  // jurisdiction replaces the first.
  void add(const std::string& jurisdiction, PackageFormEntryPtr e) { packages[jurisdiction][e->name] = std::move(e); }
};

}  // namespace ld::testing
