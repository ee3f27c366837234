// System values of a return: kinds, fall-back to the preferences and the set rules.
#include <gtest/gtest.h>

#include "FakeDocument.h"
#include "engine/runtime/Constants.h"
#include "TestOptions.h"
#include "engine/runtime/RuntimeOptions.h"

using namespace ld;
using namespace ld::testing;

namespace {

// Gives each test an empty class registry, fresh services and hooks that answer from the fixture's
// own fields, so a test changes the preferences or the language by assigning prefs or english.
class ConstantsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    RuntimeOptions::Hooks h = testOptionHooks();
    // A key the preferences lack answers empty text, the same as a key stored empty.
    h.appConstantValue = [this](const std::string& key) {
      auto it = prefs.find(key);
      return it == prefs.end() ? std::string() : it->second;
    };
    h.isEnglish = [this] { return english; };
    RuntimeOptions::setHooks(h);
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture, so they must be replaced before it is destroyed.
    restoreTestOptions();
    ClassRegistry::shared().clear();
  }
  // Changes a copy of the table and sets it back whole. This places a constant of a chosen type
  // directly, without the type change that setSystemValue can bring.
  void add(const std::string& name, int type, const std::string& text) {
    auto map = consts.constants();
    map[name] = std::make_shared<Constant>(name, type, text);
    consts.setConstants(map);
  }

  std::map<std::string, std::string> prefs;
  bool english = true;
  FakeDocument doc;
  Constants consts{&doc};
};

TEST_F(ConstantsTest, ValueOfANewConstant) {
  struct Row {
    std::string name, text;
    bool number;
    std::string asText;
  };
  // Digits alone do not decide the kind: BN and SIN stay text, which keeps the leading zero of
  // "012345678". A leading space is accepted in a number but a trailing one is not, and "1e2"
  // becomes the number 100, whose text is then "100".
  const std::vector<Row> rows = {
      {"BN", "012345678", false, "012345678"}, {"SIN", "46", false, "46"},
      {"FYEnd", "2013.365", true, "2013.365"}, {"TheYear", "2006", true, "2006"},
      {"X", " 12", true, "12"},                {"X", "2006 ", false, "2006 "},
      {"X", "", false, ""},                    {"X", "1e2", true, "100"},
      {"X", "12abc", false, "12abc"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name + "=" + r.text);
    auto v = Constant::valueFromText(r.name, r.text);
    EXPECT_EQ(v->isDouble(), r.number);
    EXPECT_EQ(v->stringValue(), r.asText);
  }
  // The unknown kind "Other" gets the same code as "String", 4.
  const std::vector<std::pair<std::string, int>> kinds = {
      {"Script", 1}, {"UserOption", 2}, {"Application", 3}, {"String", 4}, {"Numeric", 5}, {"Other", 4}};
  for (const auto& [text, code] : kinds) EXPECT_EQ(Constant::intConstantTypeFromString(text), code);
}

// A set value has two readings that must not be mixed up: the number drops zeros and signs, while
// the text and the saved form keep what was typed. "007" reads as 7 but is saved as "007".
TEST_F(ConstantsTest, TypedTextsKeptReadAsNumbers) {
  struct Row {
    std::string text;
    const char* number;
  };
  const Row rows[] = {{"007", "7"}, {"0123456789", "123456789"}, {"1.50", "1.5"}, {"+7", "7"}, {"00000", "0"},
                      {"1e2", "100"}, {" 12", "12"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    consts.setSystemValue("Phone", r.text);
    EXPECT_EQ(consts.systemText("Phone"), r.text);
    EXPECT_EQ(consts.systemValue("Phone"), Decimal::parse(r.number));
    EXPECT_EQ(consts.constantsToSave().at("Phone"), r.text);  // saved as typed
  }
}

TEST_F(ConstantsTest, LookUpAndFallBackToPreferences) {
  add("Language", Constant::String, "5");
  add("Empty", Constant::String, "");
  add("RatePEI", Constant::Numeric, "3");
  // Serves the PEPE row. Turning every "PE" into "PEI" gives this name, so the text is "8";
  // turning only the first gives "PEIPE", which the table lacks, so the number comes from the
  // preferences, 2.
  add("PEIPEI", Constant::Numeric, "8");
  add("Zero", Constant::Numeric, "0");
  add("Pref", Constant::UserOption, "");
  // "Zero" is held here as 6 and in the table as 0; the rows expect 0, so a zero in the table
  // counts as found.
  prefs = {{"Empty", "9"}, {"Missing", "4.5"}, {"Word", "abc"}, {"Pref", "12.5"}, {"PEPE", "2"}, {"Zero", "6"}};
  struct Row {
    std::string name;
    const char* value;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"Language", "0", "0"},   // English, whatever the table holds
      {"Nothing", "0", ""},     // neither table nor preferences
      {"Empty", "0", "9"},      // found: its number; empty text falls through
      {"Missing", "4.5", "4.5"},
      {"Word", "0", "abc"},
      {"RatePE", "3", "3"},     // the "PEI" form
      {"PEPE", "2", "8"},       // number: first "PE" only; text: every "PE"
      {"Zero", "0", "0"},
      {"Pref", "12.5", "12.5"}, // read from the preferences each time
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(consts.systemValue(r.name), Decimal::parse(r.value));
    EXPECT_EQ(consts.systemText(r.name), r.text);
  }
  english = false;
  EXPECT_EQ(consts.systemValue("Language"), Decimal(1));
  EXPECT_EQ(consts.systemText("Language"), "1");
  // Changed after earlier reads to show that nothing is remembered. The trailing letter spoils the
  // whole number, so the result is 0 and not 12.5.
  prefs["Pref"] = "12.5x";
  EXPECT_EQ(consts.systemValue("Pref"), Decimal(0));

  // The default serves only a name that is not found; "Zero" is found, so its 0 stands against the
  // 7.
  EXPECT_EQ(consts.systemValueOr("Nothing", 7), Decimal(7));
  EXPECT_EQ(consts.systemValueOr("Zero", 7), Decimal(0));
  // Unlike systemText, which gave "9" from the preferences, this form answers its default for the
  // empty constant.
  EXPECT_EQ(consts.systemTextOr("Empty", "d"), "d");
  EXPECT_EQ(consts.systemTextOr("RatePEI", "d"), "3");
}

TEST_F(ConstantsTest, SetRules) {
  add("Rate", Constant::Numeric, "5");
  add("Opt", Constant::UserOption, "");
  auto map = consts.constants();
  map["Scr"] = std::make_shared<Constant>("Scr", "ScrConstX:");
  consts.setConstants(map);

  consts.setSystemValue("Rate", std::string("5"));
  EXPECT_EQ(consts.find("Rate")->type(), Constant::Numeric);  // same text: unchanged
  // A different text does take effect, and the constant turns from Numeric into Application, which
  // is what gets it into the saved set below.
  consts.setSystemValue("Rate", std::string("6"));
  EXPECT_EQ(consts.find("Rate")->type(), Constant::Application);
  EXPECT_EQ(consts.systemValue("Rate"), Decimal(6));
  EXPECT_FALSE(consts.isValidToSet("Scr", std::string("1")));
  EXPECT_FALSE(consts.isValidToSet("Opt", std::string("1")));
  // A refused set passes quietly: nothing is thrown and the constant keeps its script type.
  consts.setSystemValue("Scr", std::string("1"));
  EXPECT_EQ(consts.find("Scr")->type(), Constant::Script);
  consts.setSystemText("Name", std::nullopt);
  EXPECT_EQ(consts.find("Name")->type(), Constant::String);
  consts.setSystemValue("BN", std::string("012345678"));
  EXPECT_EQ(consts.systemText("BN"), "012345678");

  // Comparing the whole map also checks what is left out: the script constant, the user option,
  // and "Name", which was set without a text.
  EXPECT_EQ(consts.constantsToSave(), (std::map<std::string, std::string>{{"BN", "012345678"}, {"Rate", "6"}}));
}

TEST_F(ConstantsTest, ScriptConstantRunsAtEachRead) {
  int runs = 0;
  auto cls = std::make_shared<TableClass>("ConstantScriptsT22013");
  cls->addOp("ScrConstX:", [&runs](const OpArgs& a) {
    // any_cast needs the exact stored type, so the pointer is taken out as ScriptCallContext*
    // first and only then cast down. Asking for CurrentContext* directly would throw.
    auto& ctx = dynamic_cast<CurrentContext&>(*std::any_cast<ScriptCallContext*>(a.at(0)));
    EXPECT_EQ(ctx.pageName(), "Constant");
    // Each run gives a new value, 10 and then 20, so a kept result would show up as a repeated 10.
    ctx.currentDocElementWrap()->setDoubleResult(++runs * 10);
    return std::any();
  });
  ClassRegistry::shared().registerClass(cls);
  auto map = consts.constants();
  map["X"] = std::make_shared<Constant>("X", "ScrConstX:");
  consts.setConstants(map);
  EXPECT_EQ(consts.systemValue("X"), Decimal(10));
  EXPECT_EQ(consts.systemText("X"), "20");
  EXPECT_EQ(runs, 2);
  // The values 1 and 2 differ, yet a script constant does not ask for another pass.
  EXPECT_FALSE(consts.find("X")->keepCycling(TaxValue::initDouble(1), TaxValue::initDouble(2)));
}

// Fills the table through the reference it is given, in place of constants set by hand.
struct Loader : ConstantCollectionLoader {
  void loadConstantCollection(ConstantMap& m) override {
    m["YOR"] = std::make_shared<Constant>("YOR", Constant::Numeric, std::string("2006"));
  }
};

TEST_F(ConstantsTest, FilledByTheLoader) {
  Loader loader;
  Constants c(&loader, &doc);
  EXPECT_EQ(c.systemValue("YOR"), Decimal(2006));
  // A Numeric constant that came from the loader and was not set since is not saved.
  EXPECT_TRUE(c.constantsToSave().empty());
}

}  // namespace
