// Service registry, binding by year, groups, schedule lists and text placeholders.
#include <gtest/gtest.h>

#include <functional>

#include "FakeDocument.h"
#include "engine/runtime/Groups.h"
#include "TestOptions.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScheduleData.h"
#include "engine/runtime/TextPlaceholders.h"

using namespace ld;
using namespace ld::testing;

namespace {

// Parses the amount from text, so a value such as 3.456 is given in decimal digits and not through
// a binary double literal.
Decimal D(const char* s) { return Decimal::parse(s); }

// The class registry, the service container and the option hooks are shared by the whole process,
// so they are put back both before and after each test; a test may then leave hooks or classes set
// without the next one seeing them.
class ServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    restoreTestOptions();
  }
  void TearDown() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    restoreTestOptions();
  }
};

// A service that carries only a name, so a test can tell which factory or addService call supplied
// the object it gets back.
struct Named : Service {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
};

TEST_F(ServicesTest, ServicesCreatedInOrderSeeEarlierOnes) {
  std::vector<std::string> made;
  ServicePtr loaderSeenByCatalogue;
  // The factories are registered under the keys of serviceOrder() before the container is first
  // asked for, so that building it finds them.
  for (const auto& key : ServiceContainer::serviceOrder()) {
    if (key == "FormsManager") {
      ServiceContainer::registerFactory(key, [&made, &loaderSeenByCatalogue] {
        made.push_back("FormsManager");
        // Asks for the container from inside a factory, while the container is still being filled;
        // PackageDataLoader comes earlier in the order, so it can already be had here.
        loaderSeenByCatalogue = ServiceContainer::container().packageDataLoader();
        return std::make_shared<Named>("FormsManager");
      });
    } else if (key != "ComboManager") {  // no factory: stays empty
      // The key is captured by copy because the factory runs after this loop has ended; the list
      // made is captured by reference so that the test sees what was added.
      ServiceContainer::registerFactory(key, [&made, key] {
        made.push_back(key);
        return std::make_shared<Named>(key);
      });
    }
  }
  auto& c = ServiceContainer::container();
  // The list holds the order in which the factories ran. ComboManager is absent because the loop
  // gave it no factory.
  EXPECT_EQ(made, (std::vector<std::string>{"PackageDataLoader", "Documents", "ReferencesManager", "FormsManager",
                                            "Groups", "Schedules"}));
  ASSERT_TRUE(loaderSeenByCatalogue);
  EXPECT_EQ(loaderSeenByCatalogue, c.packageDataLoader());
  EXPECT_EQ(&c, &ServiceContainer::container());
  EXPECT_EQ(c.comboManager(), nullptr);
  EXPECT_EQ(c.objectFactory(), nullptr);
  EXPECT_EQ(c.referenceManager(), nullptr);  // not a RefMan
  EXPECT_EQ(std::dynamic_pointer_cast<Named>(c.documents())->name, "Documents");
  EXPECT_EQ(made.size(), 6u);  // nothing made twice

  // A second service added under the same key replaces the first, so the getter answers "two".
  c.addService("MainUI", std::make_shared<Named>("one"));
  c.addService("MainUI", std::make_shared<Named>("two"));
  EXPECT_EQ(std::dynamic_pointer_cast<Named>(c.mainUI())->name, "two");
}

TEST_F(ServicesTest, BuiltInServicesAndLateFactories) {
  auto& c = ServiceContainer::container();
  EXPECT_TRUE(c.referenceManager());
  EXPECT_TRUE(c.groups());
  EXPECT_TRUE(c.scheduleData());
  // Unlike the three above, this service has no built-in form. The null answer is not final: once
  // a factory is registered below, the same container supplies the service.
  EXPECT_EQ(c.packageDataLoader(), nullptr);
  ServiceContainer::registerFactory("PackageDataLoader", [] { return std::make_shared<Named>("late"); });
  ASSERT_TRUE(c.packageDataLoader());
  EXPECT_EQ(std::dynamic_pointer_cast<Named>(c.packageDataLoader())->name, "late");
}

TEST_F(ServicesTest, BindingByYear) {
  // The test hooks give the year 2013, and the bound name is the base name followed by T2 and that
  // year. A base that already ends in T2 gets the suffix all the same.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"ReferenceData", "ReferenceDataT22013"},
      {"PackageDataLoaderImplEOLT2", "PackageDataLoaderImplEOLT2T22013"},
      {"S1", "S1T22013"},
  };
  for (const auto& [base, bound] : rows) EXPECT_EQ(ServiceContainer::formatClassNameForYear(base), bound);
  RuntimeOptions::Hooks h = testOptionHooks();
  h.yor = [] { return 2014; };
  RuntimeOptions::setHooks(h);
  EXPECT_EQ(ServiceContainer::formatClassNameForYear("S1"), "S1T22014");
  // The year must be back to 2013 before the lookups below, since the class is registered under
  // the 2013 name.
  restoreTestOptions();

  EXPECT_EQ(ServiceContainer::referencesClass(), nullptr);
  ClassRegistry::shared().registerClass(std::make_shared<TableClass>("ReferenceDataT22013"));
  ASSERT_TRUE(ServiceContainer::referencesClass());  // looked up again at each call
  EXPECT_EQ(ServiceContainer::referencesClass()->className(), "ReferenceDataT22013");
}

// A hold answers the language found as the outermost hold began; once the last hold ends the
// language is asked for again.
TEST_F(ServicesTest, LanguageHeldStandsUntilTheLastHoldEnds) {
  bool english = true;
  RuntimeOptions::Hooks h = testOptionHooks();
  h.isEnglish = [&english] { return english; };
  RuntimeOptions::setHooks(h);
  {
    const RuntimeOptions::LanguageHeld outer;
    english = false;
    EXPECT_TRUE(RuntimeOptions::isEnglish());
    {
      // The hook already answers false when this inner hold begins, yet the answer stays true: a
      // nested hold keeps the outer language, and its end does not release it.
      const RuntimeOptions::LanguageHeld inner;
      EXPECT_TRUE(RuntimeOptions::isEnglish());
    }
    EXPECT_TRUE(RuntimeOptions::isEnglish());
  }
  EXPECT_FALSE(RuntimeOptions::isEnglish());
  {
    // With no hold left, this one is outermost again and takes the hook's present answer, false,
    // not the true held earlier.
    const RuntimeOptions::LanguageHeld again;
    english = true;
    EXPECT_FALSE(RuntimeOptions::isEnglish());
  }
  EXPECT_TRUE(RuntimeOptions::isEnglish());
  restoreTestOptions();  // the hook reads a variable of this test
}

// The language answers the hook set last; hooks set without one, or cleared, leave it to the
// preferences (never a hook that is gone).
TEST_F(ServicesTest, LanguageFollowsTheHooksSetAndCleared) {
  // Run at once to learn what the preferences answer with no hooks set. The rows compare against
  // this value, so the test does not depend on the language preferred where it runs.
  const bool preferred = [] {
    RuntimeOptions::clearHooks();
    return RuntimeOptions::isEnglish();
  }();
  struct Row {
    const char* what;
    std::function<void()> set;
    bool english;
  };
  // Returns a function that installs the hook later, when its row is reached. The language is
  // captured by copy at both levels because the closures outlive this call.
  auto hooked = [](bool english) {
    return [english] {
      RuntimeOptions::Hooks h = testOptionHooks();
      h.isEnglish = [english] { return english; };
      RuntimeOptions::setHooks(h);
    };
  };
  // The rows run in turn and their order matters: each row that falls back to the preferences
  // follows a French hook, so an answer left over from that hook would show wherever the
  // preferences say English.
  const Row rows[] = {
      {"French hook", hooked(false), false},
      {"English hook", hooked(true), true},
      {"French hook again", hooked(false), false},
      {"hooks without a language", [] {
         RuntimeOptions::Hooks h = testOptionHooks();
         h.isEnglish = nullptr;
         RuntimeOptions::setHooks(h);
       }, preferred},
      {"French hook after none", hooked(false), false},
      {"hooks cleared", [] { RuntimeOptions::clearHooks(); }, preferred},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.set();
    EXPECT_EQ(RuntimeOptions::isEnglish(), r.english);
  }
}

TEST_F(ServicesTest, Groups) {
  auto cls = std::make_shared<TableClass>("GroupsT22013");
  // The operation returns nothing of use; it fills the two maps through the pointers passed as its
  // arguments, groups by name first and then form to group name.
  cls->addOp("loadGroups:frmNameToGroupName:", [](const OpArgs& a) {
    auto* groups = std::any_cast<GroupMap*>(a.at(0));
    auto* forms = std::any_cast<FormToGroupMap*>(a.at(1));
    (*groups)["G1"] = std::make_shared<Group>("G1", "", false, std::vector<std::string>{"S552", "S552_2"});
    (*groups)["G4"] = std::make_shared<Group>("G4", "G9", false, std::vector<std::string>{"T661", "T661_2", "T661_4"});
    (*groups)["G5"] = std::make_shared<Group>("G5", "G1", false, std::vector<std::string>{"X1"});
    for (auto f : {"S552", "S552_2"}) (*forms)[f] = "G1";
    for (auto f : {"T661", "T661_2", "T661_4"}) (*forms)[f] = "G4";
    (*forms)["X1"] = "G5";
    (*forms)["Lost"] = "G7";
    return std::any();
  });
  ClassRegistry::shared().registerClass(cls);
  auto groups = ServiceContainer::container().groups();
  ASSERT_TRUE(groups);
  // The list includes the form asked about. A form in no group gives nullopt, while "Lost", whose
  // group G7 does not exist, gives an empty list.
  EXPECT_EQ(groups->otherGroupMemebers("S552"), (std::vector<std::string>{"S552", "S552_2"}));
  EXPECT_EQ(groups->otherGroupMemebers("S1"), std::nullopt);
  EXPECT_EQ(groups->otherGroupMemebers("Lost"), std::vector<std::string>{});
  // G1 exists but names no exclusive group, hence an empty string; the unknown G8 gives nullopt.
  EXPECT_EQ(groups->exclsuiveWithGroupName("G1"), std::string());
  EXPECT_EQ(groups->exclsuiveWithGroupName("G8"), std::nullopt);
  EXPECT_EQ(groups->listOfMutuallyExclusiveForms("S552"), std::nullopt);
  EXPECT_EQ(groups->listOfMutuallyExclusiveForms("T661"), std::nullopt);  // G9 does not exist
  // X1 belongs to G5, which is exclusive with G1, so the answer is G1's forms. The link is
  // followed one way: S552 in G1 does not list X1.
  EXPECT_EQ(groups->listOfMutuallyExclusiveForms("X1"), (std::vector<std::string>{"S552", "S552_2"}));

  GroupsImpl empty(GroupMap{}, FormToGroupMap{});
  EXPECT_EQ(empty.otherGroupMemebers("S552"), std::nullopt);
}

TEST_F(ServicesTest, ScheduleListsCountOnlyUsedLines) {
  FakeDocument doc;
  doc.addCell("P", "On1", 0, false).value = TaxValue::initDouble(5);
  doc.addCell("P", "Off", 0, false).value = TaxValue::initDouble(0);
  doc.addCell("P", "Text", 0, false).value = TaxValue::initString(std::string("1abc"));
  doc.addCell("P", "DropText", 0, false).value = TaxValue::initString(std::string("12x"));
  ScheduleMap data;
  data["Sch"] = {std::make_shared<ScheduleData>("i0", "P", "On1", "one", "un", "True", "F1"),
                 std::make_shared<ScheduleData>("i1", "P", "Off", "off", "hors", "True", "F2"),
                 std::make_shared<ScheduleData>("i2", "P", "Text", "text", "texte", "False", "F3"),
                 std::make_shared<ScheduleData>("i3", "P", "DropText", "drop", "drop", "", "Drop1")};
  ScheduleDataCS sch(data);
  struct Row {
    int index;
    std::string text, dot;
    std::optional<std::string> format;
    TaxValueKind kind;
    std::string value;
  };
  // The dot appears only for the entry marked "True". The text "1abc" stays text under F3, but
  // "12x" under Drop1 becomes the schedule number 12. An index past the end or below zero gives
  // empty texts, no format and a schedule value of 0.
  const std::vector<Row> rows = {
      {0, "one", "\u2022", "F1", TaxValueKind::Sch, "5"},
      {1, "text", "", "F3", TaxValueKind::SchString, "1abc"},
      {2, "drop", "", "Drop1", TaxValueKind::Sch, "12"},
      {3, "", "", std::nullopt, TaxValueKind::Sch, "0"},
      {-1, "", "", std::nullopt, TaxValueKind::Sch, "0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(sch.lineText(doc, "Sch", r.index), r.text);
    EXPECT_EQ(sch.lineDot(doc, "Sch", r.index), r.dot);
    EXPECT_EQ(sch.lineFormat(doc, "Sch", r.index), r.format);
    auto v = sch.lineValue(doc, "Sch", r.index);
    EXPECT_EQ(v->kind(), r.kind);
    EXPECT_EQ(v->stringValue(), r.value);
  }
  // An unknown schedule gives an empty format string, whereas a bad index in a known schedule
  // gives nullopt.
  EXPECT_EQ(sch.lineFormat(doc, "None", 0), std::string());
  EXPECT_EQ(sch.linePage("Sch", 1), "P");
  EXPECT_EQ(sch.lineElement("Sch", 1), "Off");  // among all lines
  EXPECT_EQ(sch.lineElement("Sch", 9), "");
  EXPECT_EQ(sch.getAllIndexNamesForSchedule("Sch"), (std::vector<std::string>{"i0", "i1", "i2", "i3"}));
  EXPECT_EQ(sch.getAllIndexNamesForSchedule("None"), std::nullopt);
  EXPECT_EQ(sch.getAllScheduleNames(), std::vector<std::string>{"Sch"});

  RuntimeOptions::Hooks h = testOptionHooks();
  h.isEnglish = [] { return false; };
  RuntimeOptions::setHooks(h);
  // The same object now answers the French text, so the language is chosen at each call and not
  // when the lists are built.
  EXPECT_EQ(sch.lineText(doc, "Sch", 0), "un");

  auto none = ServiceContainer::container().scheduleData();  // no loader class: empty
  ASSERT_TRUE(none);
  EXPECT_EQ(none->lineText(doc, "Sch", 0), "");
  EXPECT_TRUE(none->lineValue(doc, "Sch", 0)->isScheduleValue());
}

TEST_F(ServicesTest, TextPlaceholders) {
  struct Row {
    std::string templ;
    std::vector<TaxValuePtr> args;
    std::string expected;
  };
  // Whole amounts print without decimals and 3.4 prints as 3.40. A placeholder with no argument
  // stays as written, like {2} when two arguments are given. With eleven arguments {10} is read as
  // one index, not as {1} and a zero. The {0:C} form formats numbers only, so a text argument
  // leaves it in place.
  const std::vector<Row> rows = {
      {"{0}", {TaxValue::initDouble(D("3.456"))}, "3.46"},
      {"{0}", {TaxValue::initDouble(D("3.4"))}, "3.40"},
      {"{0}", {TaxValue::initDouble(D("3.0"))}, "3"},
      {"{0}", {TaxValue::initDouble(D("-3.7"))}, "-3"},
      {"{0}", {TaxValue::initDouble(D("123456789012"))}, "123456789012"},
      {"{0} Page {1} of {2}", {TaxValue::initString(std::string("S1")), TaxValue::initDouble(1)}, "S1 Page 1 of {2}"},
      {"{1}{0}{1}", {TaxValue::initString(std::string("a")), TaxValue::initString(std::string("b"))}, "bab"},
      {"{10} {1}", std::vector<TaxValuePtr>(11, TaxValue::initDouble(7)), "7 7"},
      {"{0:C} and {0}", {TaxValue::initDouble(D("1234567.5"))}, "fmt:1234567.5 and 1234567.50"},
      {"{0:C}", {TaxValue::initDouble(D("-1234"))}, "fmt:-1234"},
      {"{0:C}", {TaxValue::initString(std::string("x"))}, "{0:C}"},
      {"T2 - {0}", {}, "T2 - {0}"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.templ);
    auto map = placeholderMapFromArguments(r.args);
    EXPECT_EQ(fillPlaceholders(r.templ, &map), r.expected);
  }
  // A null map is accepted and leaves the template unchanged.
  EXPECT_EQ(fillPlaceholders("{0}", nullptr), "{0}");
}

}  // namespace
