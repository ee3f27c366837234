/*
 * Lets step code run without a real return or screen. registerPackage turns StepDef records into
 * classes in the shared ClassRegistry and a catalogue by section; FakeHost then answers questions
 * about forms and cells from its maps and posts form changes through the default notification
 * center, while RecordingUI notes what it is asked to show. Registry and center belong to the
 * process, so tests that reuse a step name can affect one another.
 */
#pragma once
// A return made of a few maps, and a small hand-made steps package.
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/steps/StepDocument.h"
#include "foundation/NotificationCenter.h"

namespace ld::steptest {

// The address of this record also serves as the form's identity: formDocument returns it and post
// sends under it. std::map keeps that address stable while other forms come and go.
struct FakeForm {
  int count = 1;
  bool multiple = false;
  bool added = false;
};

class FakeHost : public StepHost {
public:
  std::map<std::string, FakeForm> forms;               // by form name
  std::map<std::string, std::string> pageToForm;       // page -> form
  // The key is page, instance and element. Page names are used as given and not turned into form
  // names, so a cell must be read under the page name it was stored with.
  std::map<std::tuple<std::string, int, std::string>, TaxValuePtr> cells;
  std::map<std::tuple<std::string, int, std::string>, bool> overrides;
  std::vector<std::string> removedForms;
  int pageFunctionRuns = 0;

  void addForm(const std::string& form, int count, bool multiple, std::vector<std::string> pages) {
    forms[form] = FakeForm{count, multiple, false};
    for (auto& p : pages) pageToForm[p] = form;
    // The form's own name is entered as a page too, so the lookups accept either a page or a form
    // name.
    pageToForm[form] = form;
  }
  FakeForm* find(const std::string& name) {
    auto p = pageToForm.find(name);
    if (p == pageToForm.end()) return nullptr;
    // Removing a form leaves its pages in pageToForm, so a page can still point to a form that is
    // gone. This second lookup turns that case into null.
    auto f = forms.find(p->second);
    return f == forms.end() ? nullptr : &f->second;
  }
  void post(const std::string& form, int state, int instance) {
    PlistDict info{{"formName", PlistValue(form)}, {"formChangeState", PlistValue(state)},
                   {"formInstance", PlistValue(instance)}};
    // Observers match on the sender, so this must be the address that formDocument gives out. at()
    // throws for an unknown form, which means a removal has to be posted before the form is
    // erased.
    NotificationCenter::defaultCenter().post(
        kFormChangedEvt, &forms.at(form), PlistDict{{kFormInfo, PlistValue(info)}});
  }

  Document* document() override { return nullptr; }
  const void* formDocument(const std::string& form, bool* added) override {
    FakeForm* f = find(form);
    if (added) *added = f && f->added;
    return f;
  }
  bool ifForm(const std::string& form) override { return find(form) != nullptr; }
  void removeFormByMode(const std::string& form, int mode, bool) override {
    FakeForm* f = find(form);
    // Mode 2 removes a form only if its added flag is set; other modes remove it regardless.
    if (!f || (mode == 2 && !f->added)) return;
    // Copied before the post and the erase, since the caller may have passed a page name and the
    // maps are keyed by form.
    const std::string name = pageToForm[form];
    removedForms.push_back(name);
    post(name, 0, 0);
    forms.erase(name);
  }
  void executePageFunctions() override { ++pageFunctionRuns; }
  int formInstanceCount(const std::string& form) override {
    FakeForm* f = find(form);
    return f ? f->count : 0;
  }
  std::string formNameOf(const std::string& p) override { return find(p) ? pageToForm[p] : std::string(); }
  bool formAllowsMultiple(const std::string& page) override {
    FakeForm* f = find(page);
    return f && f->multiple;
  }
  bool includeCopy(const std::string& form, int instance) override {
    FakeForm* f = find(form);
    // Copies are numbered from 0, so the only one that can be added is the next: with a count of
    // 2, instance 2 is accepted and 1 or 3 refused.
    if (!f || instance != f->count) return false;
    // Raised before the post, so an observer that asks for the count already sees the new copy.
    ++f->count;
    post(pageToForm[form], 1, instance);
    return true;
  }
  // Observers hear of a removal twice: state 2 while the copy and its cells still exist, and state
  // 3 once the count is lower and the cells have moved.
  bool removeFormCopy(const std::string& form, int instance) override {
    FakeForm* f = find(form);
    if (!f || instance >= f->count) return false;
    const std::string name = pageToForm[form];
    post(name, 2, instance);
    --f->count;
    // later copies move down by one
    std::map<std::tuple<std::string, int, std::string>, TaxValuePtr> next;
    for (auto& [k, v] : cells) {
      auto [p, i, e] = k;
      if (pageToForm[p] == name && i == instance) continue;
      // Removing copy 1 of three keeps the cells of copy 0, drops those of copy 1 and stores those
      // of copy 2 under 1. Cells of other forms keep their instance. A new map is built because
      // keys cannot be changed in place.
      next[{p, pageToForm[p] == name && i > instance ? i - 1 : i, e}] = v;
    }
    cells = std::move(next);
    post(name, 3, instance);
    return true;
  }
  bool hasAnyDataEnteredToSkipSteps(const std::string&, int) override { return false; }
  bool documentIsLinked() override { return false; }
  // Any cell counts as present as long as its page belongs to a live form; instance and element
  // are not looked at.
  bool hasCell(const std::string& page, int, const std::string&) override { return find(page) != nullptr; }
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override {
    auto it = cells.find({page, instance, element});
    // A cell that was not set reads as a nil value rather than a null pointer. cellComboValue and
    // number depend on this, as they use the result without a check.
    return it == cells.end() ? TaxValue::initNil() : it->second;
  }
  void setElementValue(const std::string& page, int instance,
                       const std::string& element, const TaxValuePtr& value,
                       bool overridden) override {
    cells[{page, instance, element}] = value;
    overrides[{page, instance, element}] = overridden;
  }
  bool isCellValueEntered(const std::string& page, int instance, const std::string& element) override {
    auto v = cellValueInCopy(page, instance, element);
    return v && !v->isNil();
  }
  void setCellBoolValue(const std::string& page, int instance, const std::string& element, bool value, bool,
                        bool) override {
    cells[{page, instance, element}] = TaxValue::initBool(value);
  }
  std::optional<std::string> cellComboValue(const std::string& page, int instance, const std::string& element) override {
    return cellValueInCopy(page, instance, element)->stringValueOpt();
  }
  void setCellMultiLevelValue(const std::string& page, int instance, const std::string& element,
                              const std::string& text) override {
    cells[{page, instance, element}] = TaxValue::initString(text);
  }
  std::map<std::tuple<std::string, int, std::string>, int> indexes;
  int cellSelectedIndex(const std::string& page, int instance, const std::string& element) override {
    auto it = indexes.find({page, instance, element});
    // -1 stands for no selection, which keeps it apart from the first entry at index 0.
    return it == indexes.end() ? -1 : it->second;
  }
  void setCellSelectedIndex(const std::string& page, int instance, const std::string& element, int index) override {
    indexes[{page, instance, element}] = index;
  }
  Decimal number(const std::string& page, int instance, const std::string& element) {
    return cellValueInCopy(page, instance, element)->doubleValue();
  }
  bool overridden(const std::string& page, int instance, const std::string& element) {
    auto it = overrides.find({page, instance, element});
    return it != overrides.end() && it->second;
  }
  int updateEvents = 0;
  void raiseUpdateEvent(const std::string&, const std::string&, int) override { ++updateEvents; }
};

class RecordingUI : public StepUI {
public:
  std::vector<std::string> selected;
  std::vector<std::pair<std::string, std::string>> shown;  // page, section
  void selectStepSection(const std::string& s) override { selected.push_back(s); }
  void setSectionCurrentStep(TaxStepDocument* page, const std::string& section) override {
    // Page and instance are joined by a dot, so "Income1" at instance 0 is noted as "Income1.0". A
    // null page is noted as empty text, which lets a test see that a section was left without a
    // step.
    shown.emplace_back(page ? page->name() + "." + std::to_string(page->instance()) : "", section);
  }
};

// A step page class of the package: "<Step>_Func:" builds its page; "<Step>_Script:" and
// any extra operation (titles, validators) run the given functions.
struct StepDef {
  std::string name;
  std::string section;
  std::function<void(StepPageBuilder&)> build;
  std::function<void()> script;
  std::map<std::string, std::function<TaxValuePtr()>> ops;
};

inline void registerStep(const StepDef& def) {
  auto cls = std::make_shared<TableClass>(def.name + "T22013");
  // The definition is captured by value because the operation runs later, when the caller's
  // StepDef may be gone. The two casts need exactly these pointer types in the arguments, or
  // std::any_cast throws.
  cls->addOp(def.name + "_Func:", [def](const OpArgs& a) -> std::any {
    auto* b = std::any_cast<StepPageBuilder*>(a.at(0));
    auto* doc = std::any_cast<Document*>(a.at(1));
    StepViewInfo texts;
    texts.title = def.name + " title";
    b->initStepDocument(doc, def.name, 400, 300, texts);
    if (def.script) b->setScripts(def.name + "_Script:");
    // Runs after the page exists and its script is set, so a build function can add cells to it
    // straight away.
    if (def.build) def.build(*b);
    return std::any();
  });
  if (def.script)
    cls->addOp(def.name + "_Script:", [def](const OpArgs&) -> std::any {
      def.script();
      return std::any();
    });
  // Extra operations are registered under the exact text of the map key, so the key has to include
  // any step name and final colon that the caller will use.
  for (const auto& [op, fn] : def.ops)
    cls->addOp(op, [fn](const OpArgs&) -> std::any { return std::any(fn()); });
  ClassRegistry::shared().registerClass(cls);
}

// Registers the steps and the package that lists them by section.
inline std::shared_ptr<StepsCatalogue> registerPackage(const std::vector<StepDef>& defs) {
  StepsCatalogue::PackageMap package;
  // Within a section the entries keep the order of defs. Each class is registered before its entry
  // is listed, and all of them before the catalogue is made.
  for (const auto& d : defs) {
    registerStep(d);
    package[d.section].push_back(FormCatalogue::initSection(
        false, true, false, true, d.name, d.section, d.section));
  }
  return StepsCatalogue::fromPackage(package);
}

}  // namespace ld::steptest
