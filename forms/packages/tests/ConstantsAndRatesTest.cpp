// The constants of a new return and the rate look-up tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/RuntimeOptions.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

namespace ld {
namespace {

// The function-local static builds the loader on the first call and hands the same instance to the
// tests below, so its data is loaded once for this test program.
PackageDataLoaderImplEOLT2T22013& loader() {
  static PackageDataLoaderImplEOLT2T22013 instance;
  return instance;
}

TEST(ApplicationConstants, RowsWithTheirKindsAndValues) {
  ConstantMap map;
  loader().loadConstantCollection(map);
  // The four kind counts at the end of the test add up to this total: 4 + 2 + 37 + 44 = 87. A new
  // constant therefore changes two numbers.
  ASSERT_EQ(map.size(), 87u);
  // Kind and stored value are separate facts, so a row states both. TheYear is of kind String but
  // stores a number, while nErrors is of kind Numeric but stores empty text.
  struct Row {
    const char* name;
    int type;
    bool text;  // holds a text value (else a number)
    const char* value;
  };
  const Row rows[] = {
      {"PreparerFirmName", Constant::Application, true, ""},
      {"ApplicationLanguage", Constant::Application, true, ""},
      {"albertacertified", Constant::Numeric, false, "1"},
      {"bProfessional", Constant::Numeric, false, "0"},
      {"bReturnChosen", Constant::Numeric, false, "1"},
      {"DaysinYOR", Constant::Numeric, false, "365"},
      {"YOR", Constant::Numeric, false, "2006"},
      {"TheYear", Constant::String, false, "2006"},
      {"PreparerT1013GroupID", Constant::Numeric, true, ""},
      {"nErrors", Constant::Numeric, true, ""},
      {"RepIdentity", Constant::Numeric, true, ""},
      {"Paddr1", Constant::String, true, ""},
      {"$86", Constant::String, true, ""},
      {"BN", Constant::String, true, ""},
      {"YBYOR", Constant::String, true, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // This must come before map[r.name], because operator[] would insert a null pointer for a
    // missing name and the checks below would dereference it.
    ASSERT_TRUE(map.count(r.name));
    const auto& c = map[r.name];
    EXPECT_EQ(c->name(), r.name);
    EXPECT_EQ(c->type(), r.type);
    ASSERT_TRUE(c->storedValue());
    EXPECT_EQ(c->storedValue()->isString(), r.text);
    // A stored number reads as text without a decimal part, so 365 gives "365".
    EXPECT_EQ(c->textValue(nullptr), r.value);
    EXPECT_FALSE(c->scrSel());
  }
  // A script constant carries a selector made of "ScrConst", its own name with the capitals kept,
  // and a colon.
  const std::pair<const char*, const char*> scripts[] = {{"DateAfterjuly", "ScrConstDateAfterjuly:"},
                                                         {"DateAfterJune2010", "ScrConstDateAfterJune2010:"},
                                                         {"DateBeforeJuly", "ScrConstDateBeforeJuly:"},
                                                         {"DateBeforejuly2010", "ScrConstDateBeforejuly2010:"}};
  for (const auto& [name, op] : scripts) {
    ASSERT_TRUE(map.count(name)) << name;
    EXPECT_EQ(map[name]->type(), Constant::Script);
    EXPECT_EQ(map[name]->scrSel(), op);
  }
  // The kind is used as the index, so the array needs a slot for every kind value that can occur.
  int byKind[6] = {0, 0, 0, 0, 0, 0};
  for (const auto& [name, c] : map) ++byKind[c->type()];
  EXPECT_EQ(byKind[Constant::Script], 4);
  EXPECT_EQ(byKind[Constant::Application], 2);
  EXPECT_EQ(byKind[Constant::Numeric], 37);
  EXPECT_EQ(byKind[Constant::String], 44);
}

TEST(ApplicationConstants, EveryCallReplacesOldRecords) {
  ConstantMap first, second;
  // This map starts with a YOR of another kind and value, and with a name the loader does not
  // know.
  second["YOR"] = std::make_shared<Constant>("YOR", Constant::Application, std::optional<std::string>("1999"));
  second["Mine"] = std::make_shared<Constant>("Mine", Constant::String, std::optional<std::string>("x"));
  loader().loadConstantCollection(first);
  loader().loadConstantCollection(second);
  // 87 loaded constants plus "Mine" make 88: YOR is overwritten in place and the foreign name
  // survives.
  EXPECT_EQ(second.size(), 88u);
  EXPECT_EQ(second["YOR"]->type(), Constant::Numeric);
  EXPECT_EQ(second["YOR"]->textValue(nullptr), "2006");
  // This compares pointers, not contents: two maps filled by the same loader must not share a
  // record, or a change in one return would show in the other.
  for (const auto& [name, c] : first) EXPECT_NE(c, second[name]) << name;
}

TEST(ApplicationConstants, ReadThroughTheReturnsTable) {
  RuntimeOptions::Hooks hooks;
  hooks.appConstantValue = [](const std::string& key) { return key == "PName" ? std::string("Preparer") : ""; };
  // The hooks are static state of RuntimeOptions and outlive this test, so they are cleared at its
  // end.
  RuntimeOptions::setHooks(hooks);
  Constants table(&loader(), nullptr);
  EXPECT_EQ(table.systemValue("DaysinYOR"), Decimal(365));
  EXPECT_EQ(table.systemValue("albertacertified"), Decimal(1));
  // The stored value is empty text, which reads as 0 when asked for as a number.
  EXPECT_EQ(table.systemValue("nErrors"), Decimal(0));
  EXPECT_EQ(table.systemText("TheYear"), "2006");
  EXPECT_EQ(table.systemText("PName"), "Preparer");
  using Saved = std::map<std::string, std::string>;
  // Before anything is set, only the two constants of kind Application are due for saving, even
  // with empty values.
  EXPECT_EQ(table.constantsToSave(), (Saved{{"ApplicationLanguage", ""}, {"PreparerFirmName", ""}}));
  // Setting a constant to the value it was loaded with does not mark it for saving; the change to
  // "1" below does.
  table.setSystemValue("bProfessional", "0");
  EXPECT_EQ(table.constantsToSave().count("bProfessional"), 0u);
  table.setSystemValue("bProfessional", "1");
  EXPECT_EQ(table.constantsToSave().at("bProfessional"), "1");
  // The leading zero must survive, so the value has to be kept as text.
  table.setSystemValue("BN", "012345678");
  EXPECT_EQ(table.systemText("BN"), "012345678");
  RuntimeOptions::clearHooks();
}

TEST(RateTables, LookUps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    // The table number is a double too, so that the cases can ask for 8.5 or NaN.
    double table, amount, rate;
  };
  // Which bracket owns a boundary differs by table. In table 12, 29999.99 gives 0.25 and 30000
  // already gives 0.22, but in table 11, 1000 still gives 0.75 and only 1000.001 gives 0.70.
  // Amounts outside the brackets, unknown tables, fractional table numbers and NaN all give 0.
  const Case cases[] = {
      {4, -1, 0},          {4, 0, 0},         {4, 27094.99, 0},    {4, 27095, 27095},   {4, 54195, 54195},
      {4, 100000, 54195},  {4, inf, 54195},   {5, 27095, 4335.2},  {5, 60000, 9755.2},  {6, 0, 0.16},
      {6, -1, 0},          {6, 30000, 0.20},  {6, 54195, 0.24},    {8, 0, 0},           {8, 0.99, 0},
      {8, 1, 0.04},        {8, 5.5, 0.10},    {8, 10.1, 0.30},     {8, 12, 1.00},       {8, 14, 0},
      {8, 17, 0.08},       {8, 43.2, 0.30},   {8, 45, 0.45},       {8, 49.9, 0.30},     {8, 51.99, 0.55},
      {8, 52, 1.00},       {8, 52.5, 0},      {8, 53, 0},          {11, -0.5, 0},       {11, 1000, 0.75},
      {11, 1000.001, 0.70}, {11, 9000, 0.44}, {11, 34000, 0.40},   {11, 46000, 0.28},   {11, 48000, 0.27},
      {11, 48000.001, 0.26}, {11, 90000, 0.26}, {12, 29999.99, 0.25}, {12, 30000, 0.22}, {12, 30500, 0.205},
      {12, 36999.99, 0.025}, {12, 37000, 0},  {12, -1, 0},         {13, 0, 0.25},       {13, 50000, 0.235},
      {13, 64999, 0.025},  {13, 65000, 0},    {7, 10, 0},          {9, 10, 0},          {10, 10, 0},
      {14, 10, 0},         {8.5, 10, 0},      {4.5, 30000, 0},     {nan, 10, 0},        {8, nan, 0},
  };
  // The call takes the amount first, the reverse of the order in Case. The comparison is exact, so
  // the result must be the very double the literal gives, with no rounding on the way.
  for (const auto& c : cases)
    EXPECT_EQ(loader().tableLookUp(c.amount, c.table), c.rate) << "table " << c.table << " amount " << c.amount;
}

}  // namespace
}  // namespace ld
