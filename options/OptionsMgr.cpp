#include "options/OptionsMgr.h"

#include <string_view>

namespace ld {

namespace {
std::unique_ptr<Options> gShared;
int gYear = kYearOfReturn;

std::string extensionOf(int year) {
  std::string y = std::to_string(year);
  return "t2" + (y.size() > 2 ? y.substr(2) : std::string());
}
}  // namespace

void OptionsMgr::initialize() {
  if (gShared) return;
  gShared = std::make_unique<Options>(nullptr, nullptr, gYear);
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
  gYear = yearOfReturn;
}

void OptionsMgr::setLanguage(const std::optional<std::string>& value) {
  shared().setLanguage(value);
  shared().saveOptions();
}

std::string OptionsMgr::appConstantValue(const std::string& key) {
  Options& o = shared();
  if (key == optsStr_PreparerPassword) return o.preparerPassword();
  if (key == optsStr_QuebecAccessCode) return o.que_AccessNumber();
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
  int y = yor();
  if (y == 2011) return "2011.2";
  if (y == 2013) return "2013.1";
  return "formsVersion";
}

std::vector<std::string> OptionsMgr::formsVersions() {
  switch (yor()) {
    case 2011: return {"2011.2"};
    case 2012: return {"2012.1"};
    case 2013: return {"2013.1"};
    default: return {};
  }
}

const std::vector<std::string>& OptionsMgr::pagesWithDecimal() {
  static const std::vector<std::string> kPages = {
      "TP1079_6", "TP1029_8_36_EC", "TP1029_8_36_EC_2", "TP1012B_1", "TP1012B_2", "TP766_2",
      "TP766_2_2", "TPF_1_W",        "TPF_1_Y",          "TPF_1_X3",  "TPF_1_X2",  "TPF_1_X"};
  return kPages;
}

}  // namespace ld
