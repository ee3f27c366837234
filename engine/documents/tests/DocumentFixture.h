#pragma once
// Hand-made pages and a one-province package loader for tests that build a DocumentImpl.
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

// A page class of this year whose builder makes one plain input cell per name.
inline void addInputPage(const std::string& pageName, const std::vector<std::string>& cells) {
  auto cls = std::make_shared<TableClass>(pageName + "T22013");
  cls->addOp(pageName + "_Func:", [pageName, cells](const OpArgs& a) -> std::any {
    auto* b = std::any_cast<PageBuilder*>(a.at(0));
    PageDocumentArgs pa;
    pa.Name = pageName;
    std::any page =
        b->beginSplitPage(
            a.at(1), pa);
    for (const auto& name : cells) {
      UserEntryFieldArgs f;
      f.Name = name;
      f.DataEntry = true;
      b->addUserEntryField(
          page, a.at(1), f);
    }
    return page;
  });
  ClassRegistry::shared().registerClass(cls);
}

// A package loader whose only package is Ontario's, holding `forms`.
class OntarioLoader : public PackageDataLoader {
public:
  JurisdictionPackage::FormMap forms;
  void intializePrintSequence(std::vector<std::string>&) const override {}
  void intializeMacPages(std::map<std::string, std::string>&) const override {}
  void loadConstantCollection(ConstantMap&) override {}
  double tableLookUp(double, double) const override { return 0; }
  JurisdictionPackagePtr provincialPackageData(const std::string& j) const override {
    return j == "Ontario" ? std::make_shared<JurisdictionPackage>(forms) : nullptr;
  }
  void intializeDisplaySequence(std::vector<std::string>&) const override {}
};

}  // namespace ld::testing
