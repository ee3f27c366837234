/*
 * Lets the tests of this folder run the identification tab without real documents or windows. A
 * Tab owns a FakeHost, a taxpayer's MemoryReturn and the model built over both; tests act on the
 * model through short accessors and then read the return's map or the host's records. The host's
 * callbacks and the model keep pointers into the Tab, so these objects must stay where they are
 * while the model lives.
 */
#pragma once
// A return held in memory, the tab's pick lists and a host that records what the tab asks.
#include <algorithm>
#include <deque>
#include <stdexcept>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/personal/IDDataModel.h"
#include "app/personal/PersonalReturn.h"

namespace ld::testing {

// Both setters write to the same map, and the raising one also adds to a counter. No listener is
// called from here, so a test sees a raise only as a higher count.
class MemoryReturn : public PersonalReturn {
public:
  void setSystemValue(const std::string& n, const std::string& t) override { values[n] = t; }
  void setSystemValueAndRaise(const std::string& n, const std::string& t) override {
    values[n] = t;
    ++raises;
  }
  // A name that was never stored reads as empty text, the same as one stored empty; has() tells
  // the two apart.
  std::string systemText(const std::string& n) override {
    auto it = values.find(n);
    return it == values.end() ? "" : it->second;
  }
  PropertyBag& uiProps() override { return bag; }
  void uncommitAllSteps() override { ++uncommits; }
  void executePageFunctions(const std::vector<std::string>& pages) override {
    pagesRun.insert(pagesRun.end(), pages.begin(), pages.end());
  }
  bool has(const std::string& n) const { return values.count(n) > 0; }

  std::map<std::string, std::string> values;
  PropertyBag bag;
  int raises = 0, uncommits = 0;
  std::vector<std::string> pagesRun;
};

inline ComboItemPtr item(const char* c1, const char* c2, const char* c3 = nullptr) {
  return ComboItem::makeComboItem(
      c1, c2, c3 ? std::optional<std::string>(c3) : std::nullopt, std::string(c1), nullptr);
}

// Tests pick entries by position, while the return stores codes, and the two can differ: in
// provinces, Quebec is at index 2 with code "13". Changing the order of a list would therefore
// change what the tests choose. The first province and country are the "Select" placeholders.
inline PersonalPickLists pickLists() {
  PersonalPickLists l;
  l.maritalStatus = {item("0", "Select"), item("1", "Married"), item("2", "Common-law"), item("3", "Widowed"),
                     item("4", "Divorced")};
  l.provinces = {item("0", "0", "Select"), item("5", "ON", "Ontario"), item("13", "QC", "Quebec"),
                 item("12", "NR", "Non-Resident"), item("8", "AB", "Alberta")};
  l.countries = {item("0", "0", "Select"), item("1", "CA", "Canada"), item("2", "US", "United States")};
  l.nonResidentReturnTypes = {item("0", "Select"), item("1", "Other"), item("4", "Non-resident")};
  l.residencyCodes = {item("0", "Resident"), item("1", "Emigrant"), item("2", "Immigrant"), item("3", "Deemed"),
                      item("4", "Non-resident")};
  return l;
}

// The open returns as the tab's host sees them.
struct FakeHost {
  // A deque keeps references to its elements valid when more are added at the end. Tests hold on
  // to created.back() and the other records keep raw pointers, which a growing vector would break.
  std::deque<MemoryReturn> created;
  // Not owned: the entries point to the taxpayer's return, to elements of created, or to returns a
  // test declares itself.
  std::vector<MemoryReturn*> open;
  std::map<PersonalReturn*, PersonalReturn*> links;
  std::vector<std::string> messages, loads, sections;
  bool stepsMode = false;
  // A counter and not a flag, so begin and end calls can be nested. Loading is over when it is
  // back at 0, and a test can set it directly.
  int loading = 0;

  // The callbacks capture this, so the FakeHost must outlive whatever holds the returned
  // IDDataHost.
  IDDataHost host() {
    IDDataHost h;
    h.loadReturn = [this](PersonalReturn& r, const std::string& last) {
      // Written as new province, arrow, last province, for instance "Ontario<-AB". The new one is
      // read from the return, so it must be stored there before the host is asked to load.
      loads.push_back(r.systemText("ProvinceText") + "<-" + last);
    };
    h.createReturn = [this]() -> PersonalReturn* {
      created.emplace_back();
      return &created.back();
    };
    h.loadIdentification = [](PersonalReturn&) {};
    h.addAndLink = [this](PersonalReturn& tp, PersonalReturn& sp) {
      open.push_back(static_cast<MemoryReturn*>(&sp));
      // The link is entered in both directions, so documentIsLinked answers true for either
      // partner.
      links[&tp] = &sp;
      links[&sp] = &tp;
    };
    h.documentIsLinked = [this](PersonalReturn& r) { return links.count(&r) > 0; };
    // The two returns passed in are skipped, so that a return is not reported as a duplicate of
    // itself or of its partner.
    h.findDocumentBySin = [this](const std::string& sin, PersonalReturn* a, PersonalReturn* b) -> PersonalReturn* {
      for (auto* r : open)
        if (r != a && r != b && r->systemText("SIN") == sin) return r;
      return nullptr;
    };
    h.isStepsMode = [this] { return stepsMode; };
    h.selectStepSection = [this](const std::string& s) { sections.push_back(s); };
    h.showMessage = [this](const std::string& m) { messages.push_back(m); };
    h.isLoading = [this] { return loading > 0; };
    h.beginLoading = [this] { ++loading; };
    h.endLoading = [this] { --loading; };
    return h;
  }
};

// A tab over a taxpayer's return that is one of the open returns.
struct Tab {
  FakeHost fake;
  MemoryReturn taxpayer;
  // Declared last so that it is destroyed first, while the host and the return it points to still
  // exist.
  std::unique_ptr<IDDataModel> model;

  Tab() { open(); }
  // Can be called again after the return's values were changed: a new model replaces the old one
  // and reads them. The search keeps the taxpayer from being listed twice. The host's records are
  // not reset.
  void open() {
    if (std::find(fake.open.begin(), fake.open.end(), &taxpayer) == fake.open.end()) fake.open.push_back(&taxpayer);
    model = std::make_unique<IDDataModel>(pickLists(), fake.host());
    model->setTaxDocument(&taxpayer);
    model->initViews();
  }
  IDTaxPayerPersonalDataModel& tp() { return model->tpDataController(); }
  IDTaxPayerPersonalDataModel& sp() { return model->spDataController(); }
  IDStatusDataModel& tpStatus() { return model->tpStatusController(); }
  IDStatusDataModel& spStatus() { return model->spStatusController(); }
  const ComboItemPtr& marital(int i) { return model->maritalStatusItems()[i]; }
  const ComboItemPtr& province(const std::string& abbr) {
    for (const auto& p : model->provinceItems())
      if (p->col2() == abbr) return p;
    // Throws instead of handing back an empty item, so a mistyped code fails the test at once.
    throw std::runtime_error("no province " + abbr);
  }
  const ComboItemPtr& residency(int i) { return model->residencyStatusItems()[i]; }
  // Links a new spouse return through the tab.
  MemoryReturn& link() {
    tp().setMaritalStatusSelectedItem(marital(1));
    model->setLinkWithSpouse(true);
    return fake.created.back();
  }
  // A complete taxpayer (personal data and status).
  void fillTaxpayer() {
    tp().setSin("046454286");
    tp().setName("Anne");
    tp().setSurName("Roy");
    tp().setDateOfBirth("19650201");
    // Divorced needs no spouse box, so the taxpayer's own data are enough for a complete
    // identification. Street number and sex are left out, since completeness does not depend on
    // them.
    tp().setMaritalStatusSelectedItem(marital(4));
    tp().setStreet("Main St");
    tp().setCity("Ottawa");
    tp().setProvinceSelectedItem(province("ON"));
    tp().setPostalCode("K1A0B1");
    tpStatus().setProvinceOfReturnSelectedItem(province("ON"));
    tpStatus().setResidencyStatusSelectedItem(residency(0));
  }
};

}  // namespace ld::testing
