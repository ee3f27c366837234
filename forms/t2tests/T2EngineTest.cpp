// A few T2 cell scripts run the way the engine runs them: through the script host, the
// real document functions and the runtime's test document, with the pages' cells built
// from the form library.
#include <gtest/gtest.h>

#include <set>

#include "Recorder.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/tests/FakeDocument.h"
#include "forms/formbank/Formbank.h"

namespace ld::t2tests {
namespace {

// One object plays the document, the system values and the form inclusion, so a page that one
// script includes shows in ifForm for the scripts that run after it.
class EngineReturn : public ld::testing::FakeDocument, public SystemValues, public FormInclusion {
public:
  EngineReturn() {
    // The static initializer registers into process-wide tables once, however many tests build an
    // EngineReturn, and before the class lookups below.
    static bool once = [] {
      registerFormbank();
      registerStandardScriptFunctions(ScriptFunctionTable::shared());
      return true;
    }();
    (void)once;
    for (const char* page : {"T2_1", "T2_2", "T2_3"}) {
      Recorder rec;
      auto cls = ClassRegistry::shared().find(std::string(page) + "T22013");
      // Replaying the layout into a recorder gives the page its cells, so no cell list is kept
      // here; T2_1 is built by performing T2_1_Func: on class T2_1T22013.
      cls->perform(std::string(page) + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
      for (auto& c : rec.calls) {
        if (c.name.empty() || c.kind == Kind::Label || c.kind == Kind::Diags) continue;
        // The last argument is true when the class answers the cell's script, for Line085 on T2_1
        // the selector T2_1_Line085_Script:.
        addCell(page, c.name, 0, cls->respondsTo(std::string(page) + "_" + c.name + "_Script:"));
      }
    }
  }
  // A value of another form's page (its form is then in the return).
  void given(const std::string& page, const std::string& cell, TaxValuePtr v) {
    // Added as a cell without a script, so the value put in stands.
    addCell(page, cell, 0, false).value = std::move(v);
  }
  TaxValuePtr read(const std::string& page, const std::string& cell) {
    return valueForInstance_instance_element(page, 0, cell);
  }

  std::map<std::string, std::string> values, texts;
  std::set<std::string> forms;
  // Requests in order, repeats and pages already held included, whereas forms keeps each page
  // once.
  std::vector<std::string> included;

  std::string systemText(const std::string& name) override { return texts.count(name) ? texts[name] : ""; }
  Decimal systemValue(const std::string& name) override {
    return values.count(name) ? Decimal::parse(values[name]) : Decimal();
  }
  // Writes by scripts are dropped, so the system values stay as the test set them.
  void setSystemValue_value(const std::string&, const std::optional<std::string>&) override {}
  bool ifForm(const std::string& name) override { return forms.count(pageName(name)) != 0; }
  bool includePage(const std::string& name) override {
    std::string page = pageName(name);
    // An id that no page carries comes back empty and is refused before anything is recorded.
    if (page.empty()) return false;
    included.push_back(page);
    forms.insert(page);
    return true;
  }
  bool includeMultiples_instance(const std::string&, int) override { return false; }
  int formInstanceCount(const std::string& name) override { return ifForm(name) ? 1 : 0; }

private:
  // Digits only means a page id to look up; anything else, the empty name too, is returned as it
  // stands.
  static std::string pageName(const std::string& name) {
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return name;
    const std::string* p = formbankLibrary()->pageIds().pageFor(std::stoll(name));
    return p ? *p : std::string();
  }
};

TEST(T2Engine, ExemptionCodeThroughTheScriptHost) {
  EngineReturn r;
  r.given("ID", "Exempt1491e", TaxValue::initFalse());
  r.given("ID", "Exempt1491j", TaxValue::initFalse());
  r.given("ID", "Exempt1491t", TaxValue::initTrue());
  r.given("ID", "Exempt149Other", TaxValue::initTrue());
  EXPECT_EQ(r.read("T2_1", "Line085")->doubleValue().toString(), "3");
  EXPECT_TRUE(r.read("T2_1", "TaxExempt")->boolValue());
  EXPECT_TRUE(r.read("T2_1", "T2_1_82")->boolValue());
  EXPECT_EQ(r.read("T2_1", "PrintT200")->doubleValue().toString(), "1");
  EXPECT_EQ(r.read("T2_3", "T2_3_82")->doubleValue().toString(), "1");
}

TEST(T2Engine, MandatoryFilingIncludesItsPage) {
  EngineReturn r;
  r.given("G8299_1", "G8299_8299", TaxValue::initDouble(Decimal::parse("1000000")));
  r.given("G9659_1", "G9659_9659", TaxValue::initDouble(Decimal::parse("0.02")));
  r.values["FYEnd"] = "2013.365";
  EXPECT_TRUE(r.read("T2_1", "mandatoryCIF")->boolValue());
  EXPECT_TRUE(r.read("T2_1", "PIDonotsubmit")->boolValue());
  // Compared whole and after the reads, which are what run the scripts, so a second request or
  // another page would fail it.
  EXPECT_EQ(r.included, std::vector<std::string>{"DoNotSubmit"});
}

TEST(T2Engine, TaxableIncomeThroughTheScriptHost) {
  EngineReturn r;
  r.given("S1", "NetIncome", TaxValue::initDouble(Decimal::parse("100000")));
  r.given("S2", "Charities", TaxValue::initDouble(Decimal::parse("1000.75")));
  r.given("SCH4_3", "S4Line225", TaxValue::initDouble(Decimal::parse("3000")));
  r.given("T2_8", "Line724", TaxValue::initDouble(Decimal::parse("1000")));
  r.cell("T2_3", "Line350")->value = TaxValue::initDouble(Decimal::parse("100"));
  EXPECT_EQ(r.read("T2_3", "Line332")->doubleValue().toString(), "1500");
  EXPECT_EQ(r.read("T2_3", "Line325")->doubleValue().toString(), "3500");
  // 1000.75 + 1500 + 3500 + 100 is 6100.75 and the expected total is 6100, so the cents are
  // dropped, not rounded; taxable income is then 100000 - 6100 = 93900.
  EXPECT_EQ(r.read("T2_3", "T2_3_72")->doubleValue().toString(), "6100");
  EXPECT_EQ(r.read("T2_3", "TaxableIncome")->doubleValue().toString(), "93900");
  // This one leaves out the 1500 of Line332 and keeps the cents: 100000 - 1000.75 - 3500 - 100 =
  // 95399.25.
  EXPECT_EQ(r.read("T2_3", "NIPreLosses")->doubleValue().toString(), "95399.25");
}

TEST(T2Engine, DividendSchedulesIncludeBothPages) {
  EngineReturn r;
  r.forms.insert("S3A");
  EXPECT_TRUE(r.read("T2_2", "T2_2_55")->boolValue());
  EXPECT_EQ(r.read("T2_2", "T2_2_56")->doubleValue().toString(), "2");
  // S3A was held from the start and is still listed, because includePage records a request without
  // looking at forms.
  EXPECT_EQ(r.included, (std::vector<std::string>{"S3A", "S3B"}));
}

}  // namespace
}  // namespace ld::t2tests
