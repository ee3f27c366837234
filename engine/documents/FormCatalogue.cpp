/*
 * Holds the forms of each jurisdiction and answers lookups by form name, page name or page number.
 * SuiteCatalogue asks the package loader for a jurisdiction the first time it is needed, turns the
 * records into FormCatalogue entries and keeps them in a ProvincialCatalogue, which also indexes
 * pages to form names. Queries about a province go through package(), so a lookup may trigger a
 * load. Entries are handed out as shared pointers, so a change made through one, such as the
 * weight stored by a keyword search, is seen by whoever else holds that entry.
 */
#include "engine/documents/FormCatalogue.h"

#include <exception>
#include <iostream>

#include "engine/documents/TextKit.h"
#include "engine/runtime/RuntimeOptions.h"
#include "options/ProvinceCodeMapping.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// A text that is set but empty counts as missing, so title() and description() go on to their
// fallback for it.
bool present(const FormCatalogue::Text& t) { return t && !t->empty(); }

}  // namespace

// ---- FormCatalogue --------------------------------------------------------------------

FormCatalogue::FormCatalogue(bool allowMultiple, bool federal, bool required, bool visible, const std::string& name,
                             const std::vector<std::string>& pages, const Text& category, const Text& frCategory,
                             const Text& province, const Text& keyWords, const Text& description, const Text& title,
                             const Text& frKeyWords, const Text& frDescription, const Text& frTitle,
                             const Text& formJump)
    : bAllowMultipleInstances_(allowMultiple),
      isFederal_(federal),
      isRequired_(required),
      name_(name),
      pageInForm_(pages),
      province_(province.value_or(std::string())),
      visible_(visible),
      category_(category),
      fcategory_(frCategory),
      title_(title),
      ftitle_(frTitle),
      description_(description),
      fdescription_(frDescription),
      keyWordsText_(keyWords),
      frKeyWordsText_(frKeyWords),
      keyWordsSplit_(false),
      formJump_(formJump.value_or(std::string())) {}

// For English keywords "Tax,Income", name "FormA" and French keywords "Revenu, Emploi" the list is
// tax, income, forma, revenu, emploi. The order matters, because calculateWeight takes 5 off for
// each keyword it passes. The returned reference is to the entry's own list, which is filled once.
const std::vector<std::string>& FormCatalogue::keyWords() const {
  if (keyWordsSplit_) return keyWords_;
  keyWordsSplit_ = true;
  if (keyWordsText_)
    for (auto& k : doctext::split(doctext::lower(*keyWordsText_), ',')) keyWords_.push_back(std::move(k));
  keyWords_.push_back(doctext::lower(name_));
  if (frKeyWordsText_)
    for (auto& k : doctext::split(doctext::without(doctext::lower(*frKeyWordsText_), ' '), ','))
      keyWords_.push_back(std::move(k));
  return keyWords_;
}

// keyWordsSplit_ keeps its default of true here, so a section has an empty keyword list, without
// even its name, and a keyword search gives it weight 0. No title is set either, so title()
// answers "Missing Title".
std::shared_ptr<FormCatalogue> FormCatalogue::initSection(
    bool allowMultiple, bool federal, bool required, bool visible, const std::string& name, const Text& section,
    const Text& frSection) {
  auto c = std::make_shared<FormCatalogue>();
  c->bAllowMultipleInstances_ = allowMultiple;
  c->isFederal_ = federal;
  c->isRequired_ = required;
  c->visible_ = visible;
  c->name_ = name;
  c->sectionName_ = section;
  c->fsectionName_ = frSection;
  c->pageInForm_ = {"nm"};
  return c;
}

// Works on a copy so that the caller's record keeps its texts, while the mapping of fields stays
// in the overload below.
std::shared_ptr<FormCatalogue> FormCatalogue::fromPackageEntry(const PackageFormEntry& e) {
  PackageFormEntry copy = e;
  return fromPackageEntry(std::move(copy));
}

// Moves the texts out of the record, so the caller must not rely on its name, pages or texts
// afterwards. A province or form jump that is not set becomes an empty string; the other texts
// stay optional, which lets the language fallbacks tell what is there.
std::shared_ptr<FormCatalogue> FormCatalogue::fromPackageEntry(PackageFormEntry&& e) {
  auto c = std::make_shared<FormCatalogue>();
  c->bAllowMultipleInstances_ = e.allowMultipleInstances;
  c->isFederal_ = e.federal;
  c->isRequired_ = e.required;
  c->visible_ = e.visible;
  c->name_ = std::move(e.name);
  c->pageInForm_ = std::move(e.pages);
  c->province_ = std::move(e.province).value_or(std::string());
  c->category_ = std::move(e.category);
  c->fcategory_ = std::move(e.frCategory);
  c->title_ = std::move(e.title);
  c->ftitle_ = std::move(e.frTitle);
  c->description_ = std::move(e.description);
  c->fdescription_ = std::move(e.frDescription);
  c->keyWordsText_ = std::move(e.keyWords);
  c->frKeyWordsText_ = std::move(e.frKeyWords);
  // The default constructor leaves this true, which would make keyWords() return an empty list and
  // ignore the texts just taken over.
  c->keyWordsSplit_ = false;
  c->formJump_ = std::move(e.formJump).value_or(std::string());
  return c;
}

std::string FormCatalogue::title() const {
  const bool en = RuntimeOptions::isEnglish();
  const Text& mine = en ? title_ : ftitle_;
  const Text& other = en ? ftitle_ : title_;
  if (present(mine)) return *mine;
  if (present(other)) return *other;
  return "Missing Title";
}

std::string FormCatalogue::description() const {
  const bool en = RuntimeOptions::isEnglish();
  const Text& mine = en ? description_ : fdescription_;
  const Text& other = en ? fdescription_ : description_;
  if (present(mine)) return *mine;
  if (present(other)) return *other;
  return title();
}

// An entry with a category in the other language alone gives an empty string, unlike title() and
// description().
std::string FormCatalogue::category() const {
  return (RuntimeOptions::isEnglish() ? category_ : fcategory_).value_or(std::string());
}

std::string FormCatalogue::sectionName() const {
  return (RuntimeOptions::isEnglish() ? sectionName_ : fsectionName_).value_or(std::string());
}

// The first keyword holding the word decides, even if a later one would match better. A match at
// the start gives the running weight: from 400, "inc" against tax, income passes tax and answers
// 395. A match further in adds the keyword's length, then takes off 10 for each character before
// the match and 100 more: "slip" in "t4 slip" as first keyword gives 400 + 7 - 30 - 100 = 277.
// Lengths and positions go through charCount, because find works in bytes.
int FormCatalogue::calculateWeight(int start, const std::string& word) const {
  if (word.empty()) return -1;
  int running = start;
  for (const auto& k : keyWords()) {
    if (k.compare(0, word.size(), word) == 0) return running;
    auto pos = k.find(word);
    if (pos != std::string::npos) {
      int len = static_cast<int>(doctext::charCount(k));
      int at = static_cast<int>(doctext::charCount(k, pos));
      return running + len - 10 * at - 100;
    }
    running -= 5;
  }
  return -1;
}

// The filter is lowercased because the keywords are. An entry of the asked province starts at 400,
// a "Federal" one at 300 and others at 200, so the user's own forms weigh more for equal matches.
// With keywords tax, income in the asked province, "tax income" gives 400 + 395 = 795.
bool FormCatalogue::anyKeywordStartsWith(const std::string& filter, const std::string& province) {
  int base = province_ == province ? 400 : (province_ == "Federal" ? 300 : 200);
  int sum = 0;
  for (const auto& word : doctext::split(doctext::lower(filter), ' ')) {
    int w = calculateWeight(base, word);
    // The first word that no keyword holds ends the loop, and the weights added before it still
    // count.
    if (w == -1) break;
    sum += w;
  }
  sortWeight_ = sum;
  return sum > 0;
}

// ---- ProvincialCatalogue ---------------------------------------------------------------

ProvincialCatalogue::ProvincialCatalogue(FormDict forms) : packageForms_(std::move(forms)) {
  // The page index is built here once, so a later setPageInForm on an entry does not change it.
  // When two forms list the same page, the one whose name sorts last keeps it, since the
  // dictionary is walked in name order.
  try {
    for (const auto& [formName, entry] : packageForms_) {
      if (!entry) continue;
      for (const auto& page : entry->pageInForm()) {
        pageNameToFormNameMap_[page] = formName;
      }
    }
  } catch (const std::exception& e) {
    logger("documents").warn("Could not load the forms of the provincial catalogue: {}", e.what());
  }
}

// Null stands for an unknown name and also for a name stored with a null entry; containsGivenForm
// answers true for the latter.
FormCataloguePtr ProvincialCatalogue::formCatalogue(const std::string& formName) const {
  auto it = packageForms_.find(formName);
  return it == packageForms_.end() ? nullptr : it->second;
}

bool ProvincialCatalogue::containsGivenForm(const std::string& formName) const {
  return packageForms_.count(formName) != 0;
}

bool ProvincialCatalogue::containsGivenPage(const std::string& pageName) const {
  return pageNameToFormNameMap_.count(pageName) != 0;
}

std::string ProvincialCatalogue::findFormName(const std::string& pageName) const {
  auto it = pageNameToFormNameMap_.find(pageName);
  return it == pageNameToFormNameMap_.end() ? std::string() : it->second;
}

// Gives the entries in order of their dictionary names, leaving out null ones.
std::vector<FormCataloguePtr> ProvincialCatalogue::allForms() const {
  std::vector<FormCataloguePtr> out;
  out.reserve(packageForms_.size());
  for (const auto& [name, entry] : packageForms_)
    if (entry) out.push_back(entry);
  return out;
}

std::vector<FormCataloguePtr> ProvincialCatalogue::requiredForms() const {
  std::vector<FormCataloguePtr> out;
  for (const auto& [name, entry] : packageForms_)
    if (entry && entry->isRequired()) out.push_back(entry);
  return out;
}

// ---- SuiteCatalogue -------------------------------------------------------------------

SuiteCatalogue::SuiteCatalogue(PackageDataLoaderPtr loader) : loader_(std::move(loader)) {
  // Kept apart from loader_ so that macPages() can let go of it after reading. If no loader is
  // available at this point, the two sequences and the page numbers stay empty, even if one is
  // registered later; packages can still be loaded then.
  macPagesLoader_ = this->loader();
  if (auto l = this->loader()) l->initializePrintSequence(printSequence_);
  if (auto l = this->loader()) l->initializeDisplaySequence(displaySequence_);
}

const std::map<std::string, std::string>& SuiteCatalogue::macPages() const {
  if (!macPagesRead_) {
    // Set before the read, so the loader is asked once even when it has nothing to give.
    macPagesRead_ = true;
    if (macPagesLoader_) macPagesLoader_->initializeMacPages(macPages_);
    macPagesLoader_.reset();
  }
  return macPages_;
}

// A loader taken from the registry is not stored in loader_, so each call looks it up again and
// picks up one registered since.
PackageDataLoaderPtr SuiteCatalogue::loader() const {
  if (loader_) return loader_;
  return ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
}

// Calling this for a jurisdiction already loaded replaces its catalogue; pointers handed out
// earlier keep the old one alive. When the loader has no answer nothing is stored, so the next
// package() call asks again.
void SuiteCatalogue::addProvincialPackageData(const std::string& jurisdiction) {
  if (jurisdiction == "Steps") return;  // no steps package this year
  auto l = loader();
  if (!l) return;
  ProvincialCatalogue::FormDict forms;
  // The loader's own entries, copied once into the catalogue's.
  if (l->visitPackageEntries(jurisdiction, [&forms](const PackageFormEntry& e) {
        // Two records with the same name leave the later one.
        forms[e.name] = FormCatalogue::fromPackageEntry(e);
      })) {
    packages_[jurisdiction] = std::make_shared<ProvincialCatalogue>(std::move(forms));
    return;
  }
  JurisdictionPackagePtr data = l->provincialPackageData(jurisdiction);
  if (!data) return;
  // A package answered for this call alone gives its entries' texts away.
  const bool ours = data.use_count() == 1;
  // Texts are moved out just when nobody else holds the package or the entry; otherwise the other
  // holder would find them emptied. The key comes from the dictionary, so it stays valid after the
  // entry's own name is moved.
  for (const auto& [formName, entry] : data->forms())
    if (entry)
      forms[formName] = ours && entry.use_count() == 1 ? FormCatalogue::fromPackageEntry(std::move(*entry))
                                                       : FormCatalogue::fromPackageEntry(*entry);
  packages_[jurisdiction] = std::make_shared<ProvincialCatalogue>(std::move(forms));
}

ProvincialCataloguePtr SuiteCatalogue::package(const std::string& jurisdiction) {
  auto it = packages_.find(jurisdiction);
  if (it != packages_.end()) return it->second;
  addProvincialPackageData(jurisdiction);
  // Looked up again because the load reports failure by leaving packages_ unchanged.
  it = packages_.find(jurisdiction);
  return it == packages_.end() ? nullptr : it->second;
}

namespace {

bool isNonResident(const std::string& province, const std::string& nrProvince) {
  return !nrProvince.empty() && ProvinceCodeMapping::getNeutralProvinceName(province) == "Non-Resident";
}

}  // namespace

// For a non-resident with an nrProvince, both packages are merged by form name. emplace does not
// overwrite, so nrProvince's entry wins when both have the form.
std::vector<FormCataloguePtr> SuiteCatalogue::allFormsForProvince(const std::string& province,
                                                                  const std::string& nrProvince) {
  if (isNonResident(province, nrProvince)) {
    std::map<std::string, FormCataloguePtr> merged;
    if (auto q = package(nrProvince)) merged = q->allFormDict();
    if (auto p = package(province))
      for (const auto& [name, entry] : p->allFormDict()) merged.emplace(name, entry);
    std::vector<FormCataloguePtr> out;
    for (auto& [name, entry] : merged)
      if (entry) out.push_back(entry);
    return out;
  }
  auto p = package(province);
  return p ? p->allForms() : std::vector<FormCataloguePtr>{};
}

// The merge takes in required entries alone, so a form that nrProvince has but does not require
// still comes from the province's package if it is required there.
std::vector<FormCataloguePtr> SuiteCatalogue::requiredFormsForProvince(const std::string& province,
                                                                       const std::string& nrProvince) {
  if (isNonResident(province, nrProvince)) {
    std::map<std::string, FormCataloguePtr> merged;
    if (auto q = package(nrProvince))
      for (auto& e : q->requiredForms()) merged.emplace(e->name(), e);
    if (auto p = package(province))
      for (auto& e : p->requiredForms()) merged.emplace(e->name(), e);
    std::vector<FormCataloguePtr> out;
    for (auto& [name, entry] : merged) out.push_back(entry);
    return out;
  }
  auto p = package(province);
  return p ? p->requiredForms() : std::vector<FormCataloguePtr>{};
}

// The province's own package is asked first, the reverse of the merged lists above, and a
// non-empty nrProvince is enough for the fallback, whatever the province.
FormCataloguePtr SuiteCatalogue::formForProvince(const std::string& province,
                                                 const std::string& formName,
                                                 const std::string& nrProvince) {
  if (auto p = package(province))
    if (auto e = p->formCatalogue(formName)) return e;
  if (nrProvince.empty()) return nullptr;
  auto q = package(nrProvince);
  return q ? q->formCatalogue(formName) : nullptr;
}

// Tries the province's page index, then the page-number map for names made of digits, then
// nrProvince's index. An empty result means none of them knew the page.
std::string SuiteCatalogue::formNameForPage(const std::string& province,
                                            const std::string& pageName,
                                            const std::string& nrProvince) {
  if (auto p = package(province)) {
    std::string f = p->findFormName(pageName);
    if (!f.empty()) return f;
  }
  bool allDigits = !pageName.empty();
  for (char c : pageName)
    if (c < '0' || c > '9') allDigits = false;
  if (allDigits) {
    // Leading zeros are dropped for the lookup: "007" becomes "7" and "000" becomes "0".
    size_t first = pageName.find_first_not_of('0');
    std::string key = first == std::string::npos ? std::string("0") : pageName.substr(first);
    auto it = macPages().find(key);
    // An empty or "PAGE_NONE" entry counts as no answer, so nrProvince is still tried.
    if (it != macPages().end() && !it->second.empty() && it->second != "PAGE_NONE") return it->second;
  }
  if (nrProvince.empty()) return {};
  auto q = package(nrProvince);
  return q ? q->findFormName(pageName) : std::string();
}

}  // namespace ld
