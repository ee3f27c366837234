#pragma once
// A small return whose pages' cells are built from the form library and whose scripts run
// the way the engine runs them: through the script host and the real document functions,
// over the runtime's test document.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/functions/DocumentRoles.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/tests/FakeDocument.h"
#include "forms/formbank/Formbank.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::testing {

class EngineReturn : public FakeDocument, public SystemValues, public FormInclusion {
public:
  EngineReturn() {
    static bool once = [] {
      registerFormbank();
      registerStandardScriptFunctions(ScriptFunctionTable::shared());
      return true;
    }();
    (void)once;
  }
  // Builds `copies` copies of the page's cells from its layout.
  void addPage(const std::string& page, int copies = 1) {
    PageCallRecorder rec;
    auto cls = ClassRegistry::shared().find(page + "T22013");
    ASSERT_TRUE(cls) << page;
    cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
    for (int i = 0; i < copies; ++i)
      for (auto& c : rec.calls) {
        if (c.name.empty() || c.kind == Kind::Label || c.kind == Kind::Diags || c.kind == Kind::Frame ||
            c.kind == Kind::Line || c.kind == Kind::Other)
          continue;
        addCell(page, c.name, i, cls->respondsTo(page + "_" + c.name + "_Script:"));
      }
    forms.insert(page);
  }
  // The user's value; on a cell with a script it stands in place of the script's.
  void enter(const std::string& page, const std::string& cell, TaxValuePtr v, int copy = 0) {
    ASSERT_TRUE(this->cell(page, cell, copy)) << page << "." << cell;
    addCell(page, cell, copy, false).value = std::move(v);
    forceExecution();
  }
  void enter(const std::string& page, const std::string& cell, const char* number, int copy = 0) {
    enter(page, cell, TaxValue::initDouble(Decimal::parse(number)), copy);
  }
  void enterText(const std::string& page, const std::string& cell, const std::string& t, int copy = 0) {
    enter(page, cell, TaxValue::initString(t), copy);
  }
  // A value of another form's page (its form is then in the return).
  void given(const std::string& page, const std::string& cell, TaxValuePtr v) {
    addCell(page, cell, 0, false).value = std::move(v);
    forms.insert(page);
  }
  TaxValuePtr read(const std::string& page, const std::string& cell, int copy = 0) {
    return cellValueInCopy(page, copy, cell);
  }
  std::string number(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->doubleValue().toString();
  }

  std::map<std::string, std::string> values, texts;
  std::set<std::string> forms;
  std::vector<std::string> included;

  std::string systemText(const std::string& name) override { return texts.count(name) ? texts[name] : ""; }
  Decimal systemValue(const std::string& name) override {
    return values.count(name) ? Decimal::parse(values[name]) : Decimal();
  }
  void setSystemValue(const std::string&, const std::optional<std::string>&) override {}
  bool ifForm(const std::string& name) override { return forms.count(pageName(name)) != 0; }
  bool includePage(const std::string& name) override {
    const std::string page = pageName(name);
    if (page.empty()) return false;
    included.push_back(page);
    forms.insert(page);
    return true;
  }
  // Copy requests are recorded (page, count); no copies are added.
  std::vector<std::pair<std::string, int>> copiesAsked;
  bool includeCopies(const std::string& name, int count) override {
    copiesAsked.emplace_back(pageName(name), count);
    return false;
  }
  int formInstanceCount(const std::string& name) override { return pageInstanceCount(pageName(name)); }
  // A page function called with arguments is computed anew on every call, as the engine does.
  TaxValuePtr functionValueOf(const std::string& page, const std::string& element,
                              int instance) override {
    if (FakeCell* c = cell(page, element, instance)) c->stamp = -1;
    return cellValueInCopy(page, instance, element);
  }

private:
  // A page named by its page id ("17") or by its name.
  static std::string pageName(const std::string& name) {
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return name;
    const std::string* p = formbankLibrary()->pageIds().pageFor(std::stoll(name));
    return p ? *p : std::string();
  }
};

}  // namespace ld::testing
