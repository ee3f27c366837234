#pragma once
// Calls script functions by selector, as the formula interpreter does.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/TaxValue.h"

namespace ld::fntest {

// A script context of its own that keeps the last validated text and checks CAIS codes.
class FakeContext : public ScriptCallContext, public ScriptEnvironment, public CaisCodeCheck {
public:
  void setCachedValueForSystemText0(const std::optional<std::string>& t) override {
    cached = t;
    cachedSet = true;
  }
  bool validateCais(const std::optional<std::string>& code, int tableId, int province) override {
    lastCais = {code.value_or("<none>"), tableId, province};
    return code && *code == "OK" && province >= 1 && province <= 13;
  }
  std::optional<std::string> cached;
  bool cachedSet = false;
  struct Cais { std::string code; int table = 0; int province = 0; } lastCais;
};

inline ScriptFunctionTable& table() {
  static ScriptFunctionTable t = [] {
    ScriptFunctionTable x;
    registerStandardScriptFunctions(x);
    return x;
  }();
  return t;
}

inline TaxValuePtr call(ScriptCallContext& ctx, const std::string& selector, const std::vector<TaxValuePtr>& args) {
  const ScriptFunctionInfo* f = table().find(selector);
  if (!f) throw std::runtime_error("no function " + selector);
  return f->fn(ctx, args);
}
inline TaxValuePtr call(const std::string& selector, const std::vector<TaxValuePtr>& args) {
  FakeContext ctx;
  return call(ctx, selector, args);
}

inline TaxValuePtr D(const char* text) { return TaxValue::initDouble(Decimal::parse(text)); }
inline TaxValuePtr N(double d) { return TaxValue::initDouble(Decimal::fromDouble(d)); }
inline TaxValuePtr S(const std::string& s) { return TaxValue::initString(s); }
inline TaxValuePtr NoText() { return TaxValue::initString(std::nullopt); }
inline TaxValuePtr B(bool b) { return TaxValue::initBool(b); }
inline const TaxValuePtr End{};

// The result as text for comparisons: a number's plain text, a boolean "YES"/"NO", a text in
// quotes, "<none>" for an absent text, "<nil>" for nil.
inline std::string show(const TaxValuePtr& v) {
  if (!v) return "<null>";
  if (v->isNil()) return "<nil>";
  if (v->isBool()) return v->boolValue() ? "YES" : "NO";
  if (v->isDouble()) return v->doubleValue().toString();
  auto s = v->stringValueOpt();
  return s ? "'" + *s + "'" : "<none>";
}

struct Case {
  std::string selector;
  std::vector<TaxValuePtr> args;
  std::string expected;
};

inline void runCases(const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": " + c.selector);
    EXPECT_EQ(show(call(c.selector, c.args)), c.expected);
  }
}

// Captures what the functions write to the log.
using LogCapture = ld::LogCapture;

}  // namespace ld::fntest
