#pragma once
// A return for the mapping tests: a DocumentImpl whose forms come from a small package of
// hand-made pages, each page a class with input cells; and map files read from data/.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "efiling/mapping/MapFile.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/PackageDataLoader.h"
#include "engine/documents/tests/DocumentFixture.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::maptest {

using testing::addInputPage;
using TestLoader = testing::OntarioLoader;

struct FormSpec {
  std::string name;
  std::vector<std::pair<std::string, std::vector<std::string>>> pages;  // page -> input cells
  bool multiple = true;
};

inline std::string readDataFile(const std::string& name) {
  std::ifstream in(std::string(LD_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Registers the map of a data file under a class name ("T2CIFT22013").
inline void registerMapFile(const std::string& file, const std::string& className) {
  static std::vector<std::string> texts;  // the parsed scripts keep no view, but keep it anyway
  texts.push_back(readDataFile(file));
  ClassRegistry::shared().registerClass(std::make_shared<MapClass>(className, parseMapFile(file, texts.back())));
}

// Fresh services, script functions and classes; the forms of the package.
class ReturnFixture : public ::testing::Test {
protected:
  void setUpReturn(const std::vector<FormSpec>& forms) {
    RuntimeOptions::Hooks h;
    h.yor = [] { return 2013; };
    h.isEnglish = [] { return true; };
    h.appConstantValue = [](const std::string&) { return std::string(); };
    h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return n.toString(); };
    RuntimeOptions::setHooks(h);
    ServiceContainer::resetForTests();
    EventManager::reset();
    ClassRegistry::shared().clear();
    registerStandardScriptFunctions(ScriptFunctionTable::shared());
    loader = std::make_shared<TestLoader>();
    for (const auto& f : forms) {
      auto e = std::make_shared<PackageFormEntry>();
      e->name = f.name;
      for (const auto& [page, cells] : f.pages) {
        e->pages.push_back(page);
        addInputPage(page, cells);
      }
      e->province = "Ontario";
      e->allowMultipleInstances = f.multiple;
      e->title = f.name;
      loader->forms[f.name] = e;
    }
    ServiceContainer::registerFactory("PackageDataLoader", [l = loader] { return l; });
    registerDocumentServices();
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
    doc->setPreparerEfileNumberSource([] { return std::string("ABCDE"); });
  }
  void TearDown() override {
    doc.reset();
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    RuntimeOptions::clearHooks();
  }

  // Includes the form with n copies.
  void include(const std::string& form, int copies) {
    doc->includeForm(form);
    for (int i = 1; i < copies; ++i) doc->includeFormCopy(form, i);
  }
  void setNumber(const std::string& page, int copy, const std::string& cell, const std::string& n) {
    doc->setElementValue(page, copy, cell, TaxValue::initDouble(Decimal::parse(n)),
                         false);
  }
  void setText(const std::string& page, int copy, const std::string& cell, const std::string& t) {
    doc->setElementValue(page, copy, cell, TaxValue::initString(t), false);
  }

  std::shared_ptr<TestLoader> loader;
  std::shared_ptr<DocumentImpl> doc;
};

}  // namespace ld::maptest
