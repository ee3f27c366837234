// A few T2 cell scripts run the way the engine runs them: through the script host, the
// real document functions and the runtime's test document, with the pages' cells built
// from the form library.
#include <gtest/gtest.h>

#include <set>

#include "forms/testing/EngineReturn.h"

namespace ld::t2tests {
namespace {

// The T2 return's first three pages.
struct EngineReturn : testing::EngineReturn {
  // Adds the cells of the three pages; values from other pages come in through given().
  EngineReturn() {
    for (const char* page : {"T2_1", "T2_2", "T2_3"}) addPage(page);
  }
};

// Two exemptions are true, 1491t and Other. Line085 still reads a single code, 3, and T2_1_82, the
// diagnostic for more than one exemption, switches on.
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

// Reading the cells is what includes the page: the test includes nothing by hand, yet DoNotSubmit
// is in the list after the two reads.
TEST(T2Engine, MandatoryFilingIncludesItsPage) {
  EngineReturn r;
  r.given("G8299_1", "G8299_8299", TaxValue::initDouble(Decimal::parse("1000000")));
  r.given("G9659_1", "G9659_9659", TaxValue::initDouble(Decimal::parse("0.02")));
  r.values["FYEnd"] = "2013.365";
  EXPECT_TRUE(r.read("T2_1", "mandatoryCIF")->boolValue());
  EXPECT_TRUE(r.read("T2_1", "PIDonotsubmit")->boolValue());
  EXPECT_EQ(r.included, std::vector<std::string>{"DoNotSubmit"});
}

// Line332 is 3,000 / 2 = 1,500 and Line325 is 1,000 x 3.5 = 3,500. With 100 on Line350 and
// 1,000.75 of charities the subtotal is 6,100 in whole dollars, and 100,000 - 6,100 = 93,900.
TEST(T2Engine, TaxableIncomeThroughTheScriptHost) {
  EngineReturn r;
  r.given("S1", "NetIncome", TaxValue::initDouble(Decimal::parse("100000")));
  r.given("S2", "Charities", TaxValue::initDouble(Decimal::parse("1000.75")));
  r.given("SCH4_3", "S4Line225", TaxValue::initDouble(Decimal::parse("3000")));
  r.given("T2_8", "Line724", TaxValue::initDouble(Decimal::parse("1000")));
  r.cell("T2_3", "Line350")->value = TaxValue::initDouble(Decimal::parse("100"));
  EXPECT_EQ(r.read("T2_3", "Line332")->doubleValue().toString(), "1500");
  EXPECT_EQ(r.read("T2_3", "Line325")->doubleValue().toString(), "3500");
  EXPECT_EQ(r.read("T2_3", "T2_3_72")->doubleValue().toString(), "6100");
  EXPECT_EQ(r.read("T2_3", "TaxableIncome")->doubleValue().toString(), "93900");
  // Keeps the cents and leaves out the 1,500 of Line332: 100,000 - 1,000.75 - 3,500 - 100 =
  // 95,399.25.
  EXPECT_EQ(r.read("T2_3", "NIPreLosses")->doubleValue().toString(), "95399.25");
}

// Having S3A in the return is enough to bring in both S3A and S3B.
TEST(T2Engine, DividendSchedulesIncludeBothPages) {
  EngineReturn r;
  r.forms.insert("S3A");
  EXPECT_TRUE(r.read("T2_2", "T2_2_55")->boolValue());
  EXPECT_EQ(r.read("T2_2", "T2_2_56")->doubleValue().toString(), "2");
  EXPECT_EQ(r.included, (std::vector<std::string>{"S3A", "S3B"}));
}

}  // namespace
}  // namespace ld::t2tests
