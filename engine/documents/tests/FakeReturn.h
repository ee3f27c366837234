/*
 * Answers a return's queries from plain maps and acts as its own script document: scriptDocument
 * hands back the object itself, and the host member, built on that same object, runs the scripts.
 * Text getters such as province and lastName look up fixed keys in the map that setSystemValue
 * writes, so a value set by name shows at once in the matching getter. Cell queries have no cells
 * behind them and give fixed results.
 */
#pragma once
// A return document with a few maps, for the diagnostics and the set of open returns.
#include <map>
#include <string>
#include <vector>

#include "engine/documents/ReturnDocument.h"
#include "engine/runtime/ScriptHost.h"
#include "savefile/Saveable.h"

namespace ld::testing {

class FakeReturn : public ReturnDocument, public ScriptDocument {
public:
  // Both optional arguments land in texts, under the keys that documentDisplayID and lastName
  // read.
  explicit FakeReturn(std::string id, std::string bn = {}, std::string name = {})
      : id_(std::move(id)), host_(this) {
    texts["BN"] = std::move(bn);
    texts["CompanyName"] = std::move(name);
  }

  std::map<std::string, std::string> texts;
  std::map<TaxHeaderCode, std::string> headers;
  bool dirty_ = true;
  int saves = 0;
  int forced = 0;
  bool sharingPension = false;

  ScriptDocument& scriptDocument() override { return *this; }
  std::string documentID() override { return id_; }
  // Indexing the map adds an empty entry for a key not set yet, so the getter returns empty text
  // and a later save writes that key as well.
  std::string documentDisplayID() override { return texts["BN"]; }
  std::string spouseDocumentDisplayID() override { return texts["SpSIN"]; }
  std::string lastName() override { return texts["CompanyName"]; }
  std::string province() override { return texts["ProvinceText"]; }
  std::string provinceCode() override { return texts["ProvOfResOn31"]; }
  std::string nonResiProvince() override { return texts["NonResiProvinceText"]; }
  bool dirty() const override { return dirty_; }
  void setDirty(bool d) override { dirty_ = d; }
  // An absent value is stored as empty text, so the two read alike afterwards.
  void setSystemValue(const std::string& n, const std::optional<std::string>& t) override {
    texts[n] = t.value_or(std::string());
  }
  Decimal systemValue(const std::string& n) override { return TaxValue::doubleFromString(texts[n]); }
  std::string systemText(const std::string& n) override { return texts[n]; }
  void setHeaderValue(TaxHeaderCode c, const std::string& t) override { headers[c] = t; }
  void updateAppConstants(bool) override {}
  // The new return is started before its values are added, and they follow in key order, "BN"
  // ahead of "CompanyName". The dirty flag is left as it was.
  void save(Saveable& cursor) override {
    ++saves;
    cursor.startNewReturn();
    for (const auto& [k, v] : texts) cursor.addEnvironmentValue(k, v);
  }
  void executePageFunctions() override {}
  bool tpSharingPension() override { return sharingPension; }

  // ScriptDocument
  TaxValuePtr cellValue(const std::string&, const std::string&) override { return TaxValue::initNil(); }
  TaxValuePtr cellValueInCopy(const std::string&, int, const std::string&) override {
    return TaxValue::initNil();
  }
  // Gives a null pointer, where cellValue gives a nil value object.
  TaxValuePtr storedCellValue(const std::string&, int, const std::string&) override { return nullptr; }
  int pageInstanceCount(const std::string&) override { return 0; }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                          std::vector<std::string>*) override {}
  double currentExecutionID() override { return host_.currentExecutionID(); }
  // Counted first, then still passed to the host, so a test can observe the request without
  // suppressing it.
  void forceExecution() override {
    ++forced;
    host_.forceExecution();
  }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host_.executeWithCycles(name, element, 0);
  }

private:
  std::string id_;
  ScriptHostImpl host_;
};

}  // namespace ld::testing
