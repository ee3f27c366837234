/*
 * Implements the document interfaces in memory, so forms, pages and cells can run their real code
 * while a test watches. Reads and dirty marks arrive with a page name, go through formOfPage to
 * the owning form, and are answered by that form. Notices sent to the document, such as overrides,
 * diagnostics or page functions, are kept in public containers for tests to compare. The free
 * functions at the end let a test write page scripts as lambdas over OpArgs: contextOf reaches the
 * running script's cells, and assign stores its result.
 */
#pragma once
// A small return for the element tests: forms by name, the two override registries, the
// page functions, a dependents table that marks cells stale, and a script host.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/elements/CellElements.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::test {

using OverrideKey = std::tuple<std::string, int, std::string, std::string, bool>;  // form, copy, page, cell, legit

// Owns its forms through shared pointers. The raw form, page and cell pointers it hands out are
// borrowed, so a test must not use them after the document is gone or after a form of the same
// name is added again.
class TestDocument : public Document {
public:
  TestDocument() : host(this) {}

  // Loads a form and builds its first copy (with or without views).
  FormDocElement& addForm(const std::string& name, const std::vector<std::string>& pages, bool multiple = true,
                          bool views = true, std::shared_ptr<FormViewElement> view = nullptr) {
    // The catalogue, the view and the page map are set before loadFormPages runs, so a lookup by
    // page name during the load already finds this form.
    auto form = std::make_shared<FormDocElement>(this, multiple, name);
    form->setFormCatalogue(std::make_shared<SimpleFormCatalogueInfo>(pages, name + " title", name + " tip"));
    form->setFormViewElement(view);
    forms[name] = form;
    // A page name leads to one form only, and the latest addForm wins. After adding T1 with page
    // T1 and then T2 with page T1, document reads of page T1 go to T2.
    for (auto& p : pages) pageToForm[p] = name;
    // Without a view of its own, a form gets a sink that drops each page view, so loading still
    // has a view to report to. Passing views as false leaves the form view null.
    if (views && !view) {
      struct Sink : FormViewElement {
        void addPageView(const std::shared_ptr<PageViewSpec>&, int) override {}
      };
      form->setFormViewElement(std::make_shared<Sink>());
    }
    loadFormPages(*form, form->formViewElement(), pages, 0);
    return *form;
  }
  FormDocElement* formOfPage(const std::string& page) const {
    auto it = pageToForm.find(page);
    if (it == pageToForm.end()) return nullptr;
    auto f = forms.find(it->second);
    return f == forms.end() ? nullptr : f->second.get();
  }
  // Gives null when the page, the copy or the cell is missing, and also when the cell is not a T,
  // so a wrong type looks the same as a missing cell.
  template <class T = BaseDocElement>
  T* cell(const std::string& page, const std::string& name, int instance = 0) const {
    auto* f = formOfPage(page);
    auto* p = f ? f->findElementInstance(page, instance) : nullptr;
    return p ? dynamic_cast<T*>(p->findElementInstance(name)) : nullptr;
  }

  // ScriptDocument.
  TaxValuePtr cellValue(const std::string& page, const std::string& element) override {
    // A read without a copy number is answered by the last copy: with two copies, copy 1 answers.
    auto* f = formOfPage(page);
    if (!f || f->instanceCount() == 0) return TaxValue::initNil();
    return f->copyValue(page, f->instanceCount() - 1, element);
  }
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override {
    auto* f = formOfPage(page);
    return f ? f->copyValue(page, instance, element) : TaxValue::initNil();
  }
  // An unknown page gives a null pointer here, not the nil value the two reads above return, so
  // callers must test the pointer first.
  TaxValuePtr storedCellValue(const std::string& page, int instance, const std::string& element) override {
    auto* f = formOfPage(page);
    return f ? f->rawCopyValue(page, instance, element) : nullptr;
  }
  int pageInstanceCount(const std::string& page) override {
    auto* f = formOfPage(page);
    return f ? f->instanceCount() : 0;
  }
  bool setElementDirty(const std::string& page, const std::string& element,
                       bool fromLink) override {
    auto* f = formOfPage(page);
    return f && f->setCellDirty(page, element, fromLink);
  }
  // Logs the mark, then walks the dependents depth first. It goes on only through cells whose
  // setElementDirty returned true, so a refused mark ends that branch. With M1.Amount leading to
  // M1.Total, the log gets M1.Amount and, if Total accepts the mark, M1.Total. Without an element
  // only the page name and a dot are logged.
  void setReferencesDirty(const std::string& page, const std::optional<std::string>& element,
                          std::vector<std::string>*) override {
    referencesDirty.push_back(page + "." + element.value_or(""));
    if (!element) return;
    auto it = dependents.find(page + "." + *element);
    if (it == dependents.end()) return;
    for (auto& [p, e] : it->second)
      if (setElementDirty(p, e, false)) setReferencesDirty(p, e, nullptr);
  }
  double currentExecutionID() override { return host.currentExecutionID(); }
  void forceExecution() override { host.forceExecution(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host.executeWithCycles(name, element, 0);
  }

  // Document.
  void setDirty(bool d) override { dirty = d; }
  void addOverriddenCell(const std::string& form,
                         const std::string& page,
                         const std::string& element,
                         PageDocument* pageDoc,
                         bool legit) override {
    // The legit flag is part of the key, so one set serves both kinds of override and a removal
    // must pass the same flag as the insertion. A missing page counts as copy 0.
    overrides.insert({form, pageDoc ? pageDoc->instance() : 0, page, element, legit});
  }
  void removeOverriddenCell(const std::string& form,
                            const std::string& page,
                            const std::string& element,
                            PageDocument* pageDoc,
                            bool legit) override {
    overrides.erase({form, pageDoc ? pageDoc->instance() : 0, page, element, legit});
  }
  void registerPageFunction(NullDocElement* e, int instance) override {
    pageFunctions.emplace_back(e, instance);
  }
  void setFormReferencesDirty(const std::string& form) override { formReferencesDirty.push_back(form); }
  void registerCopyDiagnostics(const std::string& page,
                               const std::vector<DiagnosticInfoArgs>& diags,
                               int instance) override {
    diagnostics.push_back({page, instance, diags.size()});
  }
  void removeCopyOverrides(const std::string& form, int instance) override {
    removedOverrideCopies.emplace_back(form, instance);
  }

  // Built from the document's this pointer before the containers below it exist, so the host's
  // constructor must not reach into them.
  ScriptHostImpl host;
  std::map<std::string, FormDocElementPtr> forms;
  std::map<std::string, std::string> pageToForm;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> dependents;  // "P.C" -> cells
  std::set<OverrideKey> overrides;
  std::vector<std::pair<NullDocElement*, int>> pageFunctions;
  std::vector<std::string> formReferencesDirty, referencesDirty;
  struct Diag {
    std::string page;
    int instance;
    size_t count;
  };
  std::vector<Diag> diagnostics;
  std::vector<std::pair<std::string, int>> removedOverrideCopies;
  bool dirty = false;
};

// The context a script receives, and its result.
inline CurrentContext& contextOf(const OpArgs& args) {
  // The first argument must hold exactly a ScriptCallContext pointer; any_cast throws for another
  // pointer type, even a related one.
  auto* ctx = std::any_cast<ScriptCallContext*>(args.at(0));
  return dynamic_cast<CurrentContext&>(*ctx);
}
inline void assign(const OpArgs& args, int n) { contextOf(args).currentDocElementWrap()->setDoubleResult(Decimal(n)); }
inline long long readInt(const OpArgs& args, const std::string& page, const std::string& cell) {
  return contextOf(args).readCell(page, cell)->doubleValue().toInt64();
}

// A page class made of named operations, registered under "<Page>T2<year>".
inline std::shared_ptr<TableClass> registerPageClass(const std::string& page) {
  auto cls = std::make_shared<TableClass>(ServiceContainer::formatClassNameForYear(page));
  ClassRegistry::shared().registerClass(cls);
  return cls;
}
// Page building operations receive a PageBuilder pointer first, where scripts receive a call
// context, so this and contextOf cannot be swapped.
inline PageBuilder& builderOf(const OpArgs& args) { return *std::any_cast<PageBuilder*>(args.at(0)); }

}  // namespace ld::test
