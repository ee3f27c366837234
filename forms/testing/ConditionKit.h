/*
 * Lets page scripts run against a return kept in maps, with no layout or document behind it. A
 * test fills a Return, using toValue for its values, finds a script by page and selector, and runs
 * it with table(), whose functions take the Return from the call context and read or write its
 * maps. Assignments land both in cells and in assigned, so a test can see what a script wrote and
 * through which kind of assignment.
 */
#pragma once
// A small return held in maps on which the scripts of the diagnostics pages run: cell reads,
// assignments, form tests and system values, with the real script functions.
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "engine/formula/Interpreter.h"
#include "engine/functions/ScriptFunctions.h"
#include "forms/formbank/Formbank.h"

namespace ld::diagtests {
namespace {


using Value = std::variant<double, const char*, bool>;

// A return: cells by "Page.Cell", the forms it holds and its system values. Reads of cells it
// does not hold answer 0, the empty text and false.
struct Return : ScriptCallContext {
  std::map<std::string, TaxValuePtr> cells;
  std::set<std::string> forms;
  std::map<std::string, TaxValuePtr> system;
  struct Assigned {
    std::string tag;
    TaxValuePtr value;
  };
  // The last assignment for each Page.Cell; the tag names the selector that made it, so DD tells a
  // kAssignDec from an NN made by kAssignNum.
  std::map<std::string, Assigned> assigned;

  // A missing cell gives nil, not a null pointer, so the read functions convert it without a
  // check.
  TaxValuePtr read(const std::vector<TaxValuePtr>& a) const {
    auto it = cells.find(a[0]->stringValue() + "." + a[1]->stringValue());
    return it == cells.end() ? TaxValue::initNil() : it->second;
  }
};

// The decimal written with ten places (the cases use no more), trailing zeros dropped.
Decimal dec(double d) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(10) << d;
  std::string s = out.str();
  while (s.back() == '0') s.pop_back();
  // The point stops the loop above, so whole numbers keep their own zeros: 100.0000000000 becomes
  // "100." and then "100".
  if (s.back() == '.') s.pop_back();
  return Decimal::parse(s);
}

TaxValuePtr toValue(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return TaxValue::initDouble(dec(*d));
  if (auto s = std::get_if<const char*>(&v)) return TaxValue::initString(std::string(*s));
  return TaxValue::initBool(std::get<bool>(v));
}

const ScriptFunctionTable& table() {
  // Built once and shared by the cases; no function keeps a return, as each takes it from the
  // context of the call.
  static ScriptFunctionTable t = [] {
    ScriptFunctionTable t;
    registerStandardScriptFunctions(t);
    // A context that is not a Return throws std::bad_cast here.
    auto ret = [](ScriptCallContext& c) -> Return& { return dynamic_cast<Return&>(c); };
    t.add(formula::kReadDec, [ret](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initDouble(ret(c).read(a)->doubleValue());
    });
    t.add(formula::kReadStr, [ret](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initString(ret(c).read(a)->stringValue());
    });
    t.add(formula::kReadBool, [ret](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initBool(ret(c).read(a)->boolValue());
    });
    for (auto [sel, tag] : {std::pair{formula::kAssignDec, "DD"}, std::pair{formula::kAssignBool, "BB"},
                            std::pair{formula::kAssignNum, "NN"}, std::pair{formula::kAssignStr, "SS"}}) {
      // Copied because a lambda cannot capture a structured binding before C++20.
      std::string tg = tag;
      t.add(sel, [ret, tg](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
        std::string key = a[0]->stringValue() + "." + a[1]->stringValue();
        ret(c).assigned[key] = {tg, a[3]};
        // Stored in cells too, so a later read sees the new value.
        ret(c).cells[key] = a[3];
        return nullptr;
      });
    }
    t.add(formula::kCurrentMultiple, [](ScriptCallContext&, const std::vector<TaxValuePtr>&) {
      return TaxValue::initDouble(Decimal());
    });
    t.add("IfFormSS:", [ret](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initBool(ret(c).forms.count(a[0]->stringValue()) != 0);
    });
    auto system = [ret](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      auto it = ret(c).system.find(a[0]->stringValue());
      return it == ret(c).system.end() ? TaxValue::initNil() : it->second;
    };
    t.add("GetSystemValueSS:", [system](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initDouble(system(c, a)->doubleValue());
    });
    t.add("GetSystemTextSS:", [system](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initString(system(c, a)->stringValue());
    });
    return t;
  }();
  return t;
}

// Selectors are compared whole; null means that the page or the script is absent, so test for it
// before use.
const formula::Script* script(const std::string& page, const std::string& selector) {
  auto def = formbankLibrary()->page(page);
  if (!def) return nullptr;
  for (auto* s : def->scripts())
    if (s->selector == selector) return s;
  return nullptr;
}

}  // namespace
}  // namespace ld::diagtests
