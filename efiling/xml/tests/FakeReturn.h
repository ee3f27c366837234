/*
 * Lets the XML writers run with no real return behind them. A test fills the two public maps, and
 * the lookups of the three interfaces answer from them, while the remaining calls give fixed
 * neutral results. The free function at the end parses map text into the shared class registry,
 * which outlives a single test, so tests clear it around their runs.
 */
#pragma once
// A return for the writer tests: cells and system texts held in maps, every form present.
#include <map>
#include <string>
#include <utility>

#include "efiling/mapping/MapFile.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld::xmltest {

class FakeReturn : public ScriptDocument, public SystemValues, public FormInclusion {
public:
  std::map<std::pair<std::string, std::string>, TaxValuePtr> cells;
  std::map<std::string, std::string> texts;

  void setText(const std::string& page, const std::string& cell, const std::string& t) {
    cells[{page, cell}] = TaxValue::initString(t);
  }
  void setNumber(const std::string& page, const std::string& cell, const std::string& n) {
    cells[{page, cell}] = TaxValue::initDouble(Decimal::parse(n));
  }

  // A cell that was not set answers a nil value, not a null pointer.
  TaxValuePtr cellValue(const std::string& page, const std::string& cell) override {
    auto it = cells.find({page, cell});
    return it == cells.end() ? TaxValue::initNil() : it->second;
  }
  // The copy number is ignored: each copy of a page reads the same cell.
  TaxValuePtr cellValueInCopy(const std::string& page, int, const std::string& cell) override {
    return cellValue(page, cell);
  }
  TaxValuePtr storedCellValue(const std::string& page, int, const std::string& cell) override {
    return cellValue(page, cell);
  }
  int pageInstanceCount(const std::string&) override { return 1; }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                          std::vector<std::string>*) override {}
  double currentExecutionID() override { return 1; }
  void forceExecution() override {}
  TaxValuePtr executeScript(const std::string&, Scriptable&) override { return TaxValue::initNil(); }

  std::string systemText(const std::string& name) override {
    auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
  }
  // Zero for each name, even one whose text was set.
  Decimal systemValue(const std::string&) override { return Decimal::zero(); }
  // A missing text is stored as an empty one, so both read back alike.
  void setSystemValue(const std::string& name, const std::optional<std::string>& t) override {
    texts[name] = t.value_or("");
  }

  bool ifForm(const std::string&) override { return true; }
  bool includePage(const std::string&) override { return true; }
  bool includeCopies(const std::string&, int) override { return true; }
  int formInstanceCount(const std::string&) override { return 1; }
};

// Registers a map written in the test under its class name ("T1XmlT22013").
inline void registerMap(const std::string& className, const std::string& text) {
  // Static, so a copy of each map text lives until the process ends.
  static std::vector<std::string> texts;
  texts.push_back(text);
  ClassRegistry::shared().registerClass(std::make_shared<MapClass>(className, parseMapFile(className, texts.back())));
}

}  // namespace ld::xmltest
