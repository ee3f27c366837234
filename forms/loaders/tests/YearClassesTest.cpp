/*
 * Exercises the 2013 loader classes largely as the engine reaches them, by class names, service
 * names and selector strings. Every test starts from a reset service container with hooks that
 * report the year 2013 and English. The date cases share one table that is run twice: once through
 * script functions that record the assignment, and once with an empty function table, where the
 * context supplies the leap value and holds the result.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Constants.h"
#include "engine/runtime/Groups.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"
#include "forms/loaders/CombItemLoaderExT22013.h"
#include "forms/loaders/ConstantScriptsT22013.h"
#include "forms/loaders/EleDescriptionLoaderT22013.h"
#include "forms/loaders/FormbankLoaders.h"
#include "forms/loaders/GroupsT22013.h"
#ifdef LD_HAVE_SCRIPT_FUNCTIONS
#include "engine/functions/ScriptFunctions.h"
#endif

namespace ld {
namespace {

// The hooks and the container are static state, so they are set afresh before each test and
// cleared after it; otherwise the year and services of one test would reach the next.
class YearClasses : public ::testing::Test {
protected:
  void SetUp() override {
    RuntimeOptions::Hooks hooks;
    hooks.yor = [] { return 2013; };
    hooks.isEnglish = [] { return true; };
    // The hooks go in before the loaders are registered, so anything that asks for the year or
    // language from then on gets 2013 and English.
    RuntimeOptions::setHooks(hooks);
    ServiceContainer::resetForTests();
    registerFormbankLoaders();
  }
  void TearDown() override {
    ServiceContainer::resetForTests();
    RuntimeOptions::clearHooks();
  }
};

TEST_F(YearClasses, GroupsThroughTheGroupsService) {
  GroupsImpl groups;  // binds "GroupsT22013" by name
  const std::vector<std::string> t661 = {"T661", "T661_2", "T661_4"};
  // Asking for any member gives the whole group in the same order, the form asked for included.
  for (const char* form : {"T661", "T661_2", "T661_4"}) EXPECT_EQ(groups.otherGroupMemebers(form), t661) << form;
  const std::vector<std::string> s552 = {"S552", "S552_2"};
  EXPECT_EQ(groups.otherGroupMemebers("S552_2"), s552);
  EXPECT_EQ(groups.otherGroupMemebers("T2_1"), std::nullopt);
  // An empty string means the group exists but excludes no other; nullopt means there is no such
  // group. The same split keeps a form without a group apart from one with an empty list.
  EXPECT_EQ(groups.exclsuiveWithGroupName("G4"), "");
  EXPECT_EQ(groups.exclsuiveWithGroupName("G2"), std::nullopt);
  ASSERT_EQ(groups.groups().size(), 2u);
  EXPECT_FALSE(groups.groups().at("G1")->addAlso());
  // One entry per form: three T661 forms and two S552 forms make five.
  EXPECT_EQ(groups.formNameToGpName().size(), 5u);
}

TEST_F(YearClasses, GroupsReplaceExistingEntries) {
  // G4 and T661 are seeded with values the loader has to overwrite, and Other with one it has to
  // leave alone. After loading, G4 has lost "X" and its single member for three members, T661 has
  // moved from G9 to G4, and Other is still in G9.
  GroupMap groups = {{"G4", std::make_shared<Group>("G4", "X", true, std::vector<std::string>{"A"})}};
  FormToGroupMap forms = {{"T661", "G9"}, {"Other", "G9"}};
  GroupsT22013::loadGroups(groups, forms);
  EXPECT_EQ(groups.at("G4")->exclusiveWith(), "");
  EXPECT_EQ(groups.at("G4")->memberFroms().size(), 3u);
  EXPECT_EQ(forms.at("T661"), "G4");
  EXPECT_EQ(forms.at("Other"), "G9");
}

TEST_F(YearClasses, DescriptionsOnlyInEnglish) {
  auto cls = ClassRegistry::shared().find("EleDescriptionLoaderT22013");
  ASSERT_TRUE(cls);
  // Only language 1 loads anything; for these values the seeded map has to come back unchanged.
  for (int lang : {0, 2, -1}) {
    ElementDescriptions d = {{"X", {{"a", "b"}}}};
    // The map travels as a pointer inside std::any, so the loader fills this d and not a copy.
    cls->perform("loadDesc:lang:", {std::any(&d), std::any(lang)});
    EXPECT_EQ(d, (ElementDescriptions{{"X", {{"a", "b"}}}})) << lang;
  }
  // A page already present is replaced as a whole, not merged: "stale" has to be gone afterwards.
  ElementDescriptions d = {{"G100", {{"stale", "x"}}}};
  cls->perform("loadDesc:lang:", {std::any(&d), std::any(1)});
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d.at("G100").size(), 14u);
  EXPECT_EQ(d.at("G100").count("stale"), 0u);
  EXPECT_EQ(d.at("G125").size(), 16u);
  std::size_t total = 0;
  for (const auto& [page, cells] : d) total += cells.size();
  // G100 has 14 cells and G125 has 16, which leaves 8 for the other six pages.
  EXPECT_EQ(total, 38u);
  EXPECT_EQ(d.at("T2_4").at("Line400"), "Active business income");
  EXPECT_EQ(d.at("S564").at("S564_7"), "S564_7");
  EXPECT_EQ(d.at("G100").at("Prior_G100_3620"), "Shareholder's equity");
}

TEST_F(YearClasses, ComboManagerServiceHoldsTheLoader) {
  auto service = ServiceContainer::container().service<ComboManagerService>("ComboManager");
  ASSERT_TRUE(service);
  ASSERT_TRUE(service->manager());
  ASSERT_TRUE(service->manager()->loader());
  EXPECT_EQ(service->manager()->itemForCode("Refund_Code", "1"), "Refund");
  // The service and the static function have to give the same XML, whichever way a caller comes
  // in.
  EXPECT_EQ(service->manager()->comboXml("Refund_Code", "English"),
            CombItemLoaderExT22013::comboText("Refund_Code", "English"));
  auto cls = ClassRegistry::shared().find("CombItemLoaderExT22013");
  ASSERT_TRUE(cls);
  // any_cast needs the exact type held, so an operation that returned something other than
  // std::string would throw here and fail the test.
  EXPECT_EQ(std::any_cast<std::string>(cls->perform("itemToItemCode:txtComboItem:",
                                                    {std::any(std::string("Provinces")), std::any(std::string("Alberta"))})),
            "AB");
  EXPECT_FALSE(std::any_cast<bool>(cls->perform("validateCAIS:provCode:strCAIS:", {std::any(1.0), std::any(8.0),
                                                                                     std::any(std::string("x"))})));
  // Wrong argument kinds are ignored, not thrown.
  EXPECT_EQ(std::any_cast<std::string>(cls->perform("comboXml:lang:", {std::any(3)})), "");
}

// A script context whose functions record the assignment.
struct FakeScriptContext : ScriptCallContext {
  // The value that GetSystemValueSS: returns for this context.
  double leap = 0;
  // One text per assignment, in the form object.name@number=value, such as
  // Constant.DateBeforeJuly@0=2011.182.
  std::vector<std::string> assigned;
};

struct DateCase {
  const char* op;
  const char* constant;
  // Only 1 selects the leap value; the row with -1 expects the same result as 0.
  double leap;
  const char* value;
};

// The Before constants differ between leap and other years, while the After constants expect one
// value for both. Each selector needs a row with leap 1 and one with leap 0, because the second
// date test takes its two arguments from them.
const DateCase kDates[] = {
    {"ScrConstDateBeforeJuly:", "DateBeforeJuly", 1, "2011.182"},
    {"ScrConstDateBeforeJuly:", "DateBeforeJuly", 0, "2011.181"},
    {"ScrConstDateBeforejuly2010:", "DateBeforejuly2010", 1, "2010.182"},
    {"ScrConstDateBeforejuly2010:", "DateBeforejuly2010", 0, "2010.181"},
    {"ScrConstDateAfterjuly:", "DateAfterjuly", 1, "2011.182"},
    {"ScrConstDateAfterjuly:", "DateAfterjuly", 0, "2011.182"},
    {"ScrConstDateAfterJune2010:", "DateAfterJune2010", 1, "2010.184"},
    {"ScrConstDateAfterJune2010:", "DateAfterJune2010", 0, "2010.184"},
    {"ScrConstDateBeforeJuly:", "DateBeforeJuly", -1, "2011.181"},
};

TEST_F(YearClasses, DateConstantsThroughTheFunctionTable) {
  auto& table = ScriptFunctionTable::shared();
#ifdef LD_HAVE_SCRIPT_FUNCTIONS
  registerStandardScriptFunctions(table);
#endif
  table.add("GetSystemValueSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
    EXPECT_EQ(a.at(0)->stringValue(), "bFYisLeap");
    // A cast to a reference throws std::bad_cast if the context is of another type, so a wrong
    // context cannot pass as leap 0.
    return TaxValue::initDouble(Decimal::fromDouble(dynamic_cast<FakeScriptContext&>(c).leap));
  });
  table.add("AssignSS:SS1:NN2:DD3:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
    dynamic_cast<FakeScriptContext&>(c).assigned.push_back(a.at(0)->stringValue() + "." + a.at(1)->stringValue() + "@" +
            a.at(2)->doubleValue().toString() + "=" +
            a.at(3)->doubleValue().toString());
    return nullptr;
  });
  table.add("CurrentMultiple", [](ScriptCallContext&, const std::vector<TaxValuePtr>&) {
    return TaxValue::initDouble(Decimal(0));
  });
  auto cls = ServiceContainer::constantScriptClass();
  ASSERT_TRUE(cls);
  for (const auto& c : kDates) {
    SCOPED_TRACE(std::string(c.op) + " leap " + std::to_string(c.leap));
    FakeScriptContext ctx;
    ctx.leap = c.leap;
    ASSERT_TRUE(cls->respondsTo(c.op));
    // std::any matches the stored type exactly, so the pointer is converted to the base type
    // before it is wrapped; a stored FakeScriptContext pointer would not be found by a cast to
    // ScriptCallContext pointer.
    cls->perform(c.op, {std::any(static_cast<ScriptCallContext*>(&ctx))});
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(ctx.assigned.size(), 1u);
    EXPECT_EQ(ctx.assigned[0], std::string("Constant.") + c.constant + "@0=" + c.value);
  }
}

// Without those functions the scripts read the system value from the context and set the
// result of the running constant.
struct LeapContext : CurrentContext, SystemValueSource {
  LeapContext() : CurrentContext(nullptr) {}
  Decimal systemValue(const std::string& name) override { return name == "bFYisLeap" ? leap : Decimal(); }
  Decimal leap;
};

TEST_F(YearClasses, DateConstantsWithoutTheFunctions) {
  const ScriptFunctionTable empty;
  for (const auto& c : kDates) {
    SCOPED_TRACE(std::string(c.op) + " leap " + std::to_string(c.leap));
    LeapContext ctx;
    ctx.leap = Decimal::fromDouble(c.leap);
    Constant constant(c.constant, c.op);
    // The constant has to be the running one before assignDate is called, since the result is read
    // back from the current element below.
    ASSERT_TRUE(ctx.addScriptContext("Constant", constant, TaxValue::initNil(), 0));
    std::string op = c.op;
    const char* leapDate = nullptr;
    const char* otherDate = nullptr;
    // Collects both dates for the selector, whatever the leap value of the case itself. For
    // ScrConstDateBeforeJuly: that is 2011.182 and 2011.181. The row with -1 matches neither test
    // and adds nothing, so the case with -1 also gets its dates from the other two rows.
    for (const auto& d : kDates) {
      if (std::string(d.op) != op) continue;
      if (d.leap == 1) leapDate = d.value;
      if (d.leap == 0) otherDate = d.value;
    }
    ConstantScriptsT22013::assignDate(ctx, empty, c.constant, leapDate, otherDate);
    EXPECT_EQ(ctx.currentDocElementWrap()->result()->doubleValue().toString(), c.value);
  }
}

}  // namespace
}  // namespace ld
