// Schedule 20, pages 1 and 2: the branch tax scripts run through the engine's script host,
// with the lines that are never below 0, the proration of line 116, the deduction of line
// 500 and the rate of line 126.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules20_23 {
namespace {

using testing::EngineReturn;

struct Branch : EngineReturn {
  explicit Branch(bool nonResident = true) {
    given("ID", "Nonresident", TaxValue::initBool(nonResident));
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    given("T2_3", "TaxableIncome", TaxValue::initDouble(Decimal::parse("1000000")));
    given("T2_8", "Line700", TaxValue::initDouble(Decimal::parse("150000")));
    given("S5_4", "S5LineI6", TaxValue::initDouble(Decimal::parse("115000")));
    given("S5_4", "S5Line280", TaxValue::initDouble(Decimal::parse("15000")));
    given("S5_7", "S5Line264", TaxValue::initDouble(Decimal::parse("0.5")));
    addPage("S20");
    addPage("S20_2");
    addPage("S20_3");
    addPage("S20_4");
    addPage("S20_5");
  }
  std::string p1(const char* c) { return number("S20", c); }
  std::string p2(const char* c) { return number("S20_2", c); }
};

TEST(Schedule20Scripts, PageOneLinesNeverBelowZero) {
  Branch b;
  b.enter("S20", "S20_7", "1200000");  // line 099 above amount A
  b.enter("S20", "S20_11", "30000");
  b.enter("S20", "S20_12", "10000");
  b.enter("S20", "S20_13", "25000");
  b.enter("S20", "S20_19", "20000");
  b.enter("S20", "S20_20", "5000");
  b.enter("S20", "S20_18", "700");
  EXPECT_EQ(b.p1("S20LineA"), "1000000");
  EXPECT_EQ(b.p1("S20Line100"), "0");
  EXPECT_EQ(b.p1("S20_15"), "35000");
  EXPECT_EQ(b.p1("S20_16"), "0");  // line 107 above line 103
  EXPECT_EQ(b.p1("S20_21"), "15000");
  EXPECT_EQ(b.p1("S20Line113"), "15700");
  EXPECT_TRUE(b.read("S20", "IncludeT2S20")->boolValue());
  EXPECT_EQ(b.p1("S20_1"), "1");
  EXPECT_TRUE(b.read("S20", "PrintS20")->boolValue());
  EXPECT_EQ(b.p2("S20_2_29"), "1");
  b.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(0)));
  b.forceExecution();
  EXPECT_FALSE(b.read("S20", "PrintS20")->boolValue());
}

TEST(Schedule20Scripts, ResidentCorporationHasNoAmountA) {
  Branch b(false);
  EXPECT_EQ(b.p1("S20LineA"), "0");
  EXPECT_EQ(b.p2("S20_2_1"), "0");
  EXPECT_EQ(b.p2("S20Line116"), "0");
  EXPECT_FALSE(b.read("S20", "IncludeT2S20")->boolValue());
  // Amounts on page 2 alone leave the schedule out.
  b.enter("S20_2", "S20_2_8", "5000");
  EXPECT_FALSE(b.read("S20", "IncludeT2S20")->boolValue());
  EXPECT_FALSE(b.read("S20", "PrintS20")->boolValue());
}

TEST(Schedule20Scripts, ProrationDeductionAndTax) {
  Branch b;
  b.enter("S20", "S20_7", "333333");  // line 100: 666,667
  // Line 115 keeps its cents: 115,000 - 15,000 + 0.50; lines 114 + 115 = 250,000.50.
  EXPECT_EQ(b.p2("S20_2_2"), "100000.5");
  // 250,000.50 x 666,667 / 1,000,000 = 166,667.0833...: whole dollars.
  EXPECT_EQ(b.p2("S20Line116"), "166667");
  b.enter("S20_2", "S20_2_8", "10000");
  b.enter("S20_2", "S20_2_9", "8000");
  b.enter("S20_2", "S20_2_10", "4000");
  EXPECT_EQ(b.p2("S20_2_13"), "0");  // line 120 below lines 121 + 122
  // Line 117 follows schedule 1 until typed over, and again once cleared.
  b.given("S1", "S1Line103", TaxValue::initDouble(Decimal(3000)));
  b.forceExecution();
  EXPECT_EQ(b.p2("S20Line117"), "3000");
  b.enter("S20_2", "S20Line117", "1000");
  EXPECT_EQ(b.p2("S20Line117"), "1000");
  b.addCell("S20_2", "S20Line117", 0, true);
  b.forceExecution();
  EXPECT_EQ(b.p2("S20Line117"), "3000");
  // R 666,667 less line 124 (169,667): line 125 497,000.
  EXPECT_EQ(b.p2("S20Line124"), "169667");
  EXPECT_EQ(b.p2("S20_2_18"), "497000");

  struct Case {
    const char *line125, *line510, *rate, *line500, *taxable, *tax, *line520;
  };
  const Case cases[] = {
      {"800000", "200000", "", "200000", "600000", "150000", "0"},   // the tax is on all above the deduction
      {"100000", "700000", "", "100000", "0", "0", "400000"},        // line 510 capped at 500,000
      {"900000", "", "", "0", "900000", "225000", "0"},              // no deduction without line 510
      {"1001", "", "", "0", "1001", "250", "0"},                     // 250.25 to whole dollars
      {"600000", "100000", "0.05", "100000", "500000", "25000", "0"},  // a treaty rate
      {"0", "300000", "", "0", "0", "0", "300000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.line125) + " / " + c.line510);
    b.enter("S20_2", "S20_2_18", c.line125);
    b.enter("S20_2", "S20Line510", *c.line510 ? c.line510 : "0");
    b.enter("S20_2", "S20_2_23", *c.rate ? c.rate : "0");
    EXPECT_EQ(b.p2("S20Line500"), c.line500);
    EXPECT_EQ(b.p2("S20_2_22"), c.taxable);
    EXPECT_EQ(b.p2("S20Line126"), c.tax);
    EXPECT_EQ(b.p2("S20Line520"), c.line520);
  }
}

TEST(Schedule20Scripts, LineTwoTwentyThreeBecomesLineOneEighteen) {
  Branch b;
  // Four thirds, rounded once at the end.
  const char* thirds[][2] = {{"100", "133"}, {"2", "3"}, {"300", "400"}};
  for (auto& t : thirds) {
    b.enter("S20_3", "S20_3_3", t[0]);
    EXPECT_EQ(b.number("S20_3", "S20_3_4"), t[1]) << t[0];
  }
  b.enter("S20_3", "S20_3_13", "9000");
  EXPECT_EQ(b.number("S20_3", "S20_3_14"), "0");  // a blank line 210 is the smaller
  b.enter("S20_3", "S20_3_12", "4000");
  b.enter("S20_3", "S20_3_1", "50000");
  b.enter("S20_3", "S20_3_10", "1000");
  // 50,000 + 400 + 1,000 + the lesser of 4,000 and 9,000.
  EXPECT_EQ(b.number("S20_3", "S20Line213"), "55400");
  b.enter("S20_4", "S20_4_1", "3000");
  b.enter("S20_4", "S20_4_6", "2400");
  EXPECT_EQ(b.number("S20_4", "S20_4_10"), "50000");
  // R 1,000,000; lines 116 (150,000 + 100,000.50 prorated in full: 250,001) and 117 (0):
  // R leaves 749,999, so line 222 stands.
  EXPECT_EQ(b.number("S20_4", "S20Line223"), "50000");
  EXPECT_EQ(b.number("S20_2", "S20_2_7"), "50000");
  // R leaves 30,000: line 223 is cut to it.
  b.enter("S20_2", "S20LineR", "280001");
  EXPECT_EQ(b.number("S20_4", "S20Line223"), "30000");
  EXPECT_EQ(b.number("S20_2", "S20_2_7"), "30000");
  // Less than lines 116, 117 and 123: 0, whatever line 222 holds.
  b.enter("S20_2", "S20LineR", "1000");
  EXPECT_EQ(b.number("S20_4", "S20Line223"), "0");
  b.enter("S20_4", "S20_4_3", "90000");  // line 221 above line 213
  EXPECT_EQ(b.number("S20_4", "S20_4_10"), "0");
}

TEST(Schedule20Scripts, PageFiveRowsAndColumnK) {
  Branch b;
  // Row 3: C = 5 % of 12,345 = 617.25 -> 617; G = 100 + 50.5; I = G + 49.5 = 200;
  // J = 1,000 - 200 = 800; K the greater, 800.
  b.enter("S20_5", "S20_PartB_Line3", "12345");
  b.enter("S20_5", "S20_PartD_Line3", "1000");
  b.enter("S20_5", "S20_PartE_Line3", "100");
  b.enter("S20_5", "S20_PartF_Line3", "50.5");
  b.enter("S20_5", "S20_PartH_Line3", "49.5");
  EXPECT_EQ(b.number("S20_5", "S20_PartC_Line3"), "617");
  EXPECT_EQ(b.number("S20_5", "S20_PartG_Line3"), "150.5");
  EXPECT_EQ(b.number("S20_5", "S20_PartI_Line3"), "200");
  EXPECT_EQ(b.number("S20_5", "S20_PartJ_Line3"), "800");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Line3"), "800");
  // Column H above column D: J is 0 and K takes C.
  b.enter("S20_5", "S20_PartH_Line3", "5000");
  EXPECT_EQ(b.number("S20_5", "S20_PartJ_Line3"), "0");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Line3"), "617");
  // Line L from row 12; N from page 4; 660 may fall below 0; 665 the lesser with line 118.
  b.enter("S20_5", "S20_PartB_Line12", "40000");
  b.enter("S20_4", "S20_4_1", "500");
  b.enter("S20_4", "S20_4_6", "250");
  b.enter("S20_4", "S20_4_3", "9999");  // line 216 is not in line N
  EXPECT_EQ(b.number("S20_5", "S20_PartK_LineL"), "2000");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_LineN"), "750");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Field660"), "1250");
  b.enter("S20_2", "S20_2_7", "900");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Field665"), "900");
  b.enter("S20_4", "S20_4_2", "3000");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Field660"), "-1750");
  EXPECT_EQ(b.number("S20_5", "S20_PartK_Field665"), "-1750");
  EXPECT_TRUE(b.read("S20_5", "PrintS20_5")->boolValue() == b.read("S20", "PrintS20")->boolValue());
}

}  // namespace
}  // namespace ld::schedules20_23
