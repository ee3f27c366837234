#pragma once
// A small return for running the cell scripts of pages 4 to 8 of the T2 return: cells of
// other pages, system values and texts and the forms present are given; a cell of those
// pages is computed from its own script when first read (a cell in a read cycle reads
// blank). Cells of any other page read blank unless given.
#include <map>
#include <set>
#include <string>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/Interpreter.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "forms/formbank/Formbank.h"

namespace ld::t2test {

class PageSheet : public ScriptCallContext {
public:
  std::map<std::string, TaxValuePtr> given;  // "Page.Cell": entered or from another page
  std::map<std::string, Decimal> system;     // system values
  std::map<std::string, std::string> texts;  // system texts
  std::set<std::string> forms;               // forms present in the return
  std::map<std::string, TaxValuePtr> computed;
  int failures = 0;

  void set(const std::string& key, const Decimal& d) { given[key] = TaxValue::initDouble(d); }
  void set(const std::string& key, const char* number) { set(key, Decimal::parse(number)); }
  void setBool(const std::string& key, bool b) { given[key] = TaxValue::initBool(b); }
  void setText(const std::string& key, const std::string& t) { given[key] = TaxValue::initString(t); }

  TaxValuePtr value(const std::string& page, const std::string& cell) {
    const std::string key = page + "." + cell;
    if (auto g = given.find(key); g != given.end()) return g->second;
    if (auto c = computed.find(key); c != computed.end()) return c->second;
    const formula::Script* script = scriptOf(page, cell);
    if (!script || running_.count(key)) return TaxValue::initNil();
    running_.insert(key);
    if (!formula::runScript(*script, *this, table())) ++failures;
    running_.erase(key);
    auto c = computed.find(key);
    return c != computed.end() ? c->second : TaxValue::initNil();
  }
  Decimal number(const std::string& page, const std::string& cell) { return value(page, cell)->doubleValue(); }
  bool boolean(const std::string& page, const std::string& cell) { return value(page, cell)->boolValue(); }
  std::string text(const std::string& page, const std::string& cell) {
    return value(page, cell)->stringValue();
  }

private:
  std::set<std::string> running_;

  static const formula::Script* scriptOf(const std::string& page, const std::string& cell) {
    static const std::set<std::string> computed = {"T2_4", "T2_5", "T2_6", "T2_7", "T2_8"};
    auto lib = formbankLibrary();
    if (!computed.count(page) || !lib->hasPage(page)) return nullptr;
    auto def = lib->page(page);
    const formula::ElementDef* e = def ? def->element(cell) : nullptr;
    return e && e->script ? e->script.get() : nullptr;
  }

  static PageSheet& sheet(ScriptCallContext& c) { return dynamic_cast<PageSheet&>(c); }
  static std::string str(const std::vector<TaxValuePtr>& a, size_t i) {
    return i < a.size() && a[i] ? a[i]->stringValue() : std::string();
  }

public:
  // The standard script functions and the document's own, over this sheet.
  static const ScriptFunctionTable& table() {
    static ScriptFunctionTable t = [] {
      ScriptFunctionTable t;
      registerStandardScriptFunctions(t);
      t.add("GetValueSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initDouble(sheet(c).value(str(a, 0), str(a, 1))->doubleValue());
      });
      t.add("GetValueBoolSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initBool(sheet(c).value(str(a, 0), str(a, 1))->boolValue());
      });
      t.add("GetValueStrSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        auto v = sheet(c).value(str(a, 0), str(a, 1));
        return TaxValue::initString(v->stringValue());
      });
      for (const char* sel : {"AssignSS:SS1:NN2:DD3:", "AssignSS:SS1:NN2:SS3:", "AssignSS:SS1:NN2:BB3:",
                              "AssignSS:SS1:NN2:NN3:"})
        t.add(sel, [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
          sheet(c).computed[str(a, 0) + "." + str(a, 1)] = a[3] ? a[3] : TaxValue::initNil();
          return nullptr;
        });
      t.add("CurrentMultiple", [](ScriptCallContext&, const std::vector<TaxValuePtr>&) {
        return TaxValue::initDouble(Decimal());
      });
      t.add("GetSystemValueSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        auto& s = sheet(c).system;
        auto it = s.find(str(a, 0));
        return TaxValue::initDouble(it == s.end() ? Decimal() : it->second);
      });
      t.add("GetSystemTextSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        auto& s = sheet(c).texts;
        auto it = s.find(str(a, 0));
        return TaxValue::initString(it == s.end() ? std::string() : it->second);
      });
      t.add("IfFormSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initBool(sheet(c).forms.count(str(a, 0)) != 0);
      });
      // One copy per form here: the sum over the copies is the cell itself.
      t.add("SumAllCondionallySS:SS1:SS2:SS3:NN4:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initDouble(sheet(c).value(str(a, 0), str(a, 1))->doubleValue());
      });
      return t;
    }();
    return t;
  }
};

}  // namespace ld::t2test
