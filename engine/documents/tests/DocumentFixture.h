#pragma once
// Hand-made pages and a one-province package loader for tests that build a DocumentImpl.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/documents/PackageDataLoader.h"
#include "engine/formula/PageBuilder.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"

namespace ld::testing {

// The script context a page class's cell or page-function operation is called with.
inline CurrentContext& ctxOf(const OpArgs& a) {
  return *dynamic_cast<CurrentContext*>(std::any_cast<ScriptCallContext*>(a.at(0)));
}

using CellScript = std::function<void(CurrentContext&)>;
struct ScriptedCell {
  std::string name;
  CellScript script;  // none: an input cell
};
// Adds more elements to a page as its builder makes it: (builder, page, the builder's owner).
using MorePageElements = std::function<void(PageBuilder&, const std::any&, const std::any&)>;

// A page class of this year whose cells are inputs or computed by their scripts; `more` adds
// elements to the page as it is built, `moreOps` operations to the class.
inline void addScriptedPage(const std::string& pageName, std::vector<ScriptedCell> cells,
                            MorePageElements more = nullptr,
                            const std::function<void(TableClass&)>& moreOps = nullptr) {
  auto cls = std::make_shared<TableClass>(pageName + "T22013");
  cls->addOp(pageName + "_Func:", [pageName, cells, more](const OpArgs& a) -> std::any {
    auto* b = std::any_cast<PageBuilder*>(a.at(0));
    PageDocumentArgs pa;
    pa.Name = pageName;
    std::any page = b->beginSplitPage(a.at(1), pa);
    for (const auto& c : cells) {
      UserEntryFieldArgs f;
      f.Name = c.name;
      const std::string sel = pageName + "_" + c.name + "_Script:";
      if (c.script) {
        f.ScriptSel = sel;
        f.HasScript = true;
        f.IsCalculated = true;
      } else {
        f.DataEntry = true;
      }
      b->addUserEntryField(page, a.at(1), f);
    }
    if (more) more(*b, page, a.at(1));
    return page;
  });
  for (const auto& c : cells)
    if (c.script)
      cls->addOp(pageName + "_" + c.name + "_Script:", [s = c.script](const OpArgs& a) {
        s(ctxOf(a));
        return std::any();
      });
  if (moreOps) moreOps(*cls);
  ClassRegistry::shared().registerClass(cls);
}

// A page class of this year whose builder makes one plain input cell per name.
inline void addInputPage(const std::string& pageName, const std::vector<std::string>& cells) {
  std::vector<ScriptedCell> inputs;
  for (const auto& name : cells) inputs.push_back({name, nullptr});
  addScriptedPage(pageName, std::move(inputs));
}

// A package loader whose only package is Ontario's, holding `forms`.
class OntarioLoader : public PackageDataLoader {
public:
  JurisdictionPackage::FormMap forms;
  void initializePrintSequence(std::vector<std::string>&) const override {}
  void initializeMacPages(std::map<std::string, std::string>&) const override {}
  void loadConstantCollection(ConstantMap&) override {}
  double tableLookUp(double, double) const override { return 0; }
  JurisdictionPackagePtr provincialPackageData(const std::string& j) const override {
    return j == "Ontario" ? std::make_shared<JurisdictionPackage>(forms) : nullptr;
  }
  void initializeDisplaySequence(std::vector<std::string>&) const override {}
};

}  // namespace ld::testing
