/*
 * Owns the process-wide Options object in gShared and derives names and versions from its year.
 * Each call to shared() first builds and loads the object if it is missing, using gOptionsYear.
 * resetForTesting() drops the object and both stores, so the next use starts afresh from the
 * current environment.
 */
#include "options/OptionsMgr.h"

#include <string_view>

namespace ld {

namespace {
std::unique_ptr<Options> gShared;
int gOptionsYear = kYearOfReturn;

std::string extensionOf(int year) {
  std::string y = std::to_string(year);
  // Keeps what follows the first two characters: 2013 gives "13" and so "t213"; a text of two
  // characters or fewer gives plain "t2".
  return "t2" + (y.size() > 2 ? y.substr(2) : std::string());
}
}  // namespace

void OptionsMgr::initialize() {
  if (gShared) return;
  gShared = std::make_unique<Options>(nullptr, nullptr, gOptionsYear);
  gShared->loadOptions();
}

Options& OptionsMgr::shared() {
  if (!gShared) initialize();
  return *gShared;
}

void OptionsMgr::resetForTesting(int yearOfReturn) {
  gShared.reset();
  UserDefaults::resetStandardUserDefaults();
  CredentialStore::resetStandardStore();
  // Takes effect when initialize() next builds the object; yor() reads the year from there, not
  // from this variable.
  gOptionsYear = yearOfReturn;
}

void OptionsMgr::setLanguage(const std::optional<std::string>& value) {
  shared().setLanguage(value);
  shared().saveOptions();
}

std::string OptionsMgr::appConstantValue(const std::string& key) {
  Options& o = shared();
  // The two credential keys are tested before the dictionary, so an entry stored there under
  // either key is not consulted.
  if (key == optsStr_PreparerPassword) return o.preparerPassword();
  if (key == optsStr_QuebecAccessCode) return o.queAccessNumber();
  const PlistDict& d = o.options();
  auto it = d.find(key);
  if (it == d.end()) return "";
  return Options::valueAsText(it->second).value_or("");
}

std::vector<std::string> OptionsMgr::fileExtension() { return {extensionOf(yor())}; }

std::vector<std::string> OptionsMgr::fileExtensionPreviousYear() {
  return {extensionOf(yor() - 1), extensionOf(yor())};
}

std::string OptionsMgr::taxRatesFileName() { return "TaxRates" + std::to_string(yor()) + ".xml"; }

std::string OptionsMgr::formsVersion() {
  // Known for 2011 and for this build's year.
  const int y = yor();
  if (y == 2011 || y == kYearOfReturn) return std::string(formsVersionOfYear(y));
  return "formsVersion";
}

std::vector<std::string> OptionsMgr::formsVersions() {
  const std::string_view v = formsVersionOfYear(yor());
  if (v.empty()) return {};
  return {std::string(v)};
}

const std::vector<std::string>& OptionsMgr::pagesWithDecimal() {
  static const std::vector<std::string> kPages = {
      "TP1079_6", "TP1029_8_36_EC", "TP1029_8_36_EC_2", "TP1012B_1", "TP1012B_2", "TP766_2",
      "TP766_2_2", "TPF_1_W",        "TPF_1_Y",          "TPF_1_X3",  "TPF_1_X2",  "TPF_1_X"};
  return kPages;
}

}  // namespace ld
