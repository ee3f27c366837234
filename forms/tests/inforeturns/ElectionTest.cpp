// Forms T2002 and T183 through the engine's script host: the election's contact person and
// opposite boxes, and the internet-filing return's copies of the return's values.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::electiontests {
namespace {

using testing::EngineReturn;

// The contact person of the identification page, or the signing officer's first and last
// name; the contact's telephone number only when it is entered.
TEST(CcpcElection, ContactPerson) {
  struct Case {
    const char *contact, *contactPhone;
    const char *name, *phone;
  };
  const Case cases[] = {
      {"", "", "Ann Smith", "403-555-0101"},
      {"Bob Brown", "", "Bob Brown", "403-555-0101"},
      {"Bob Brown", "403-555-0202", "Bob Brown", "403-555-0202"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh return for each row, so no entry of one case can reach the next.
    EngineReturn r;
    r.addPage("T2002");
    r.given("ID", "Line950", TaxValue::initString("Smith"));
    r.given("ID", "Line951", TaxValue::initString("Ann"));
    r.given("ID", "Line956", TaxValue::initString("403-555-0101"));
    r.given("ID", "Line958", TaxValue::initString(c.contact));
    r.given("ID", "Line959", TaxValue::initString(c.contactPhone));
    EXPECT_EQ(r.read("T2002", "T2002_1")->stringValue(), c.name);
    EXPECT_EQ(r.read("T2002", "T2002_2")->stringValue(), c.phone);
  }
  // With nothing entered the fallback still joins two empty names around its blank, so the result
  // is one blank and not an empty text.
  EngineReturn empty;
  empty.addPage("T2002");
  EXPECT_EQ(empty.read("T2002", "T2002_1")->stringValue(), " ");
}

TEST(CcpcElection, SecondBoxesShowTheOppositeOfTheFirst) {
  EngineReturn r;
  r.addPage("T2002");
  // Nothing is entered yet, and an unanswered first box counts as not ticked, so both second boxes
  // start as true.
  EXPECT_TRUE(r.read("T2002", "T2002_7")->boolValue());
  EXPECT_TRUE(r.read("T2002", "T2002_12")->boolValue());
  // Ticking T2002_6 must clear T2002_7 alone. T2002_12 staying true shows that the two pairs do
  // not depend on each other.
  r.enter("T2002", "T2002_6", TaxValue::initBool(true));
  EXPECT_FALSE(r.read("T2002", "T2002_7")->boolValue());
  EXPECT_TRUE(r.read("T2002", "T2002_12")->boolValue());
}

// Every box of T183 copies one value of the return; amounts keep their sign.
TEST(InternetFilingReturn, CopiesTheReturnsValues) {
  EngineReturn r;
  r.addPage("T183");
  r.texts = {{"CompanyName", "Maple Ltd"}, {"BN", "123456789"}, {"PreparerFirmName", "Prep & Co"},
             {"preparer", "K1234"}, {"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  r.values = {{"FYStart", "2013.001"}, {"FYEnd", "2013.365"}};
  r.given("T2_1", "RCTSub", TaxValue::initString("0001"));
  // A loss, to show that the copy in T183_8 keeps the minus sign.
  r.given("T2_3", "Line300", TaxValue::initDouble(Decimal::parse("-4500")));
  // Each pair is a box of T183 and the line of T2_8 it copies. The same table drives both the
  // entries and the checks below.
  const char* lines[][2] = {{"T183_9", "Line700"},  {"T183_11", "Line708"}, {"T183_12", "Line710"},
                            {"T183_13", "Line712"}, {"T183_14", "Line716"}, {"T183_15", "Line720"},
                            {"T183_16", "Line724"}, {"T183_17", "Line728"}, {"T183_18", "Line760"},
                            {"T183_19", "Line765"}};
  int n = 0;
  // The counter gives the ten lines the amounts 101 to 110 in table order. As no two are equal, a
  // box that copies a neighbour's line fails.
  for (auto& l : lines) r.given("T2_8", l[1], TaxValue::initDouble(Decimal::parse(std::to_string(100 + ++n))));
  r.given("ID", "Line950", TaxValue::initString("Smith"));
  r.given("ID", "Line951", TaxValue::initString("Ann"));
  r.given("ID", "Line954", TaxValue::initString("President"));
  r.given("ID", "Line955", TaxValue::initDouble(Decimal::parse("2014.059")));
  r.given("ID", "Line956", TaxValue::initString("403-555-0101"));
  EXPECT_EQ(r.read("T183", "T183_1")->stringValue(), "Maple Ltd");
  EXPECT_EQ(r.read("T183", "T183_3")->stringValue(), "123456789");
  EXPECT_EQ(r.read("T183", "T183_4")->stringValue(), "0001");
  EXPECT_EQ(r.number("T183", "T183_5"), "2013.001");
  EXPECT_EQ(r.number("T183", "T183_6"), "2013.365");
  EXPECT_EQ(r.number("T183", "T183_8"), "-4500");
  // The counter must start again from 0, so that the second pass meets the same amounts: T183_9
  // expects 101 and T183_19 expects 110.
  n = 0;
  for (auto& l : lines) EXPECT_EQ(r.number("T183", l[0]), std::to_string(100 + ++n)) << l[0];
  EXPECT_EQ(r.read("T183", "seeUser6")->stringValue(), "Smith");
  EXPECT_EQ(r.read("T183", "seeUser7")->stringValue(), "Ann");
  EXPECT_EQ(r.read("T183", "seeUser8")->stringValue(), "President");
  EXPECT_EQ(r.number("T183", "seeCalc278"), "2014.059");
  EXPECT_EQ(r.read("T183", "seeCalc277")->stringValue(), "403-555-0101");
  // The ampersand must come through as typed, neither escaped nor dropped.
  EXPECT_EQ(r.read("T183", "T183_21")->stringValue(), "Prep & Co");
  EXPECT_EQ(r.read("T183", "T183_22")->stringValue(), "K1234");
  // One text made of three sources: FormsVersion "2013.1", then " - " and FormsBuild "27", then a
  // blank and FederalApprovalNo "KQ58".
  EXPECT_EQ(r.read("T183", "T183_23")->stringValue(), "Version: 2013.1 - 27 KQ58");
}

}  // namespace
}  // namespace ld::electiontests
