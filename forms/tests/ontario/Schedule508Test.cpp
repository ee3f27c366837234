// Schedule 508 run through the engine's script host, with figures worked out by hand: the
// credit of the year, the claim limited by the Ontario tax and the carry-back, the waiver,
// the year-ends of Part 5 and the recapture of Part 6.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariotests {
namespace {

using testing::EngineReturn;

struct ResearchCredit : EngineReturn {
  ResearchCredit() {
    for (auto p : {"S508", "S508_2", "S508_3", "S508_4"}) addPage(p);
    values["FYStart"] = "2013.001";
    values["FYEnd"] = "2013.365";
    values["DaysinFY"] = "365";
    given("T2_1", "ONHarmonized", TaxValue::initDouble(Decimal(1)));
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
  }
  void ontarioTax(const char* v) { given("S5_4", "S5LineE6", TaxValue::initDouble(Decimal::parse(v))); }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// Expenditures 300,000 less 50,000 of assistance plus 10,000, less 60,000 transferred: line
// 120 = 200,000, line 200 = 9,000. Repayments of 20,000: 900. Line 220 of 1,000: a quarter is
// 250, x 4.5 % = 11.25 -> 11. Adjustment -411: line 230 = 9,500.
TEST(Schedule508, CreditOfTheYear) {
  ResearchCredit r;
  r.enter("S508", "S508Line100", "300000");
  r.enter("S508", "S508Line105", "50000");
  r.enter("S508", "S508Line110", "10000");
  r.enter("S508", "S508Line115", "60000");
  r.enter("S508", "S508Line210", "20000");
  r.enter("S508", "S508Line220", "1000");
  r.enter("S508", "S508Line205", "-411");
  EXPECT_EQ(r.number("S508", "S508_9"), "250000");
  EXPECT_EQ(r.number("S508", "S508Line120"), "200000");
  EXPECT_EQ(r.number("S508", "S508Line200"), "9000");
  EXPECT_EQ(r.number("S508", "S508Line215"), "900");
  EXPECT_EQ(r.number("S508", "S508_21"), "250");
  EXPECT_EQ(r.number("S508", "S508Line225"), "11");
  EXPECT_EQ(r.number("S508", "S508Line230"), "9500");
  EXPECT_TRUE(r.flag("S508", "PrintT2S508"));
  EXPECT_EQ(r.number("S508_2", "S508_2_34"), "1");
  // Assistance above the expenditures stops at 0; a negative total prints nothing.
  r.enter("S508", "S508Line105", "400000");
  r.enter("S508", "S508Line205", "-2000");
  EXPECT_EQ(r.number("S508", "S508_9"), "0");
  EXPECT_EQ(r.number("S508", "S508Line120"), "0");
  EXPECT_EQ(r.number("S508", "S508Line230"), "-1089");
  EXPECT_FALSE(r.flag("S508", "PrintT2S508"));
}

// Ontario tax of 2,000, 10,000 available (7,000 brought forward + 3,000 of the year) and a
// carry-back of 3,000: line U = 2,000, credit used 5,000, balance 5,000.
TEST(Schedule508, ClaimCarryBackAndDiagnostics) {
  ResearchCredit r;
  r.ontarioTax("2000");
  r.enter("S508", "S508Line100", "66667");  // 4.5 % = 3,000.015 -> 3,000
  r.enter("S508_2", "S508_2_1", "7000");
  r.enter("S508_2", "S508Line901", "1000");
  r.enter("S508_2", "S508Line903", "2000");
  EXPECT_EQ(r.number("S508_2", "S508_2_14"), "10000");
  EXPECT_EQ(r.number("S508_2", "S508_2_32"), "3000");
  EXPECT_EQ(r.number("S508_2", "S508LineU"), "2000");
  EXPECT_EQ(r.number("S508_2", "S508_2_17"), "5000");
  EXPECT_EQ(r.number("S508_2", "S508Line325"), "5000");
  for (auto c : {"S508_2_37", "S508_2_38", "S508_2_39", "S508_2_40", "S508_2_41"}) EXPECT_FALSE(r.flag("S508_2", c)) << c;
  EXPECT_TRUE(r.flag("S508_2", "S508_2_36"));
  // A typed claim of 8,000 leaves 2,000 for a carry-back of 3,000; 11,000 is above what is
  // available as well.
  r.enter("S508_2", "S508LineU", "8000");
  EXPECT_TRUE(r.flag("S508_2", "S508_2_40"));
  EXPECT_FALSE(r.flag("S508_2", "S508_2_39"));
  EXPECT_EQ(r.number("S508_2", "S508_2_17"), "10000");
  EXPECT_EQ(r.number("S508_2", "S508Line325"), "0");
  r.enter("S508_2", "S508LineU", "11000");
  EXPECT_TRUE(r.flag("S508_2", "S508_2_39"));
  EXPECT_TRUE(r.flag("S508_2", "S508_2_40"));
  // A carry-back above what is available gives no negative claim, and it is flagged.
  ResearchCredit over;
  over.ontarioTax("2000");
  over.enter("S508_2", "S508_2_1", "10000");
  over.enter("S508_2", "S508Line902", "12000");
  EXPECT_EQ(over.number("S508_2", "S508LineU"), "0");
  EXPECT_TRUE(over.flag("S508_2", "S508_2_40"));
  // No Ontario tax and no carry-back: nothing claimed although a credit is available.
  ResearchCredit idle;
  idle.enter("S508_2", "S508_2_1", "500");
  EXPECT_EQ(idle.number("S508_2", "S508LineU"), "0");
  EXPECT_TRUE(idle.flag("S508_2", "S508_2_41"));
  EXPECT_EQ(idle.number("S508_2", "S508_2_8"), "2");
}

// The waiver is taken off only when line 315 says yes; either half alone is flagged.
TEST(Schedule508, WaiverOfTheCredit) {
  struct Case {
    bool yes;
    const char* amount;
    const char* left;
    bool flagged;
  };
  const Case cases[] = {{false, "0", "3000", false}, {false, "5000", "3000", true},
                        {true, "0", "3000", true},   {true, "1000", "2000", false},
                        {true, "5000", "0", false}};
  for (auto& c : cases) {
    ResearchCredit r;
    r.enter("S508", "S508Line100", "66667");
    if (c.yes) r.enter("S508_2", "S508Line315", TaxValue::initTrue());
    r.enter("S508_2", "S508_2_10", c.amount);
    SCOPED_TRACE(std::string(c.yes ? "yes " : "no ") + c.amount);
    EXPECT_EQ(r.number("S508_2", "S508_2_11"), c.left);
    EXPECT_EQ(r.flag("S508_2", "S508_2_38"), c.flagged);
    EXPECT_EQ(r.number("S508_2", "S508_2_8"), c.yes ? "1" : "2");
    EXPECT_EQ(r.flag("S508_2", "S508_2_7"), !c.yes);
  }
}

// Part 5 year-ends one calendar year apart; Part 6: lesser of lines 700 and 710 (5,000 and
// 3,000 -> 3,000; line 700 alone -> 0): BB = 3,000. Record 0 of the second table: 10 % x
// 50,000 - 1,000 = 4,000, limited to line 750 of 3,000: II = 3,000. (3,000 + 3,000) x 23.56 %
// = 1,413.6 -> 1,414; with line 760 of 500 the recapture is 1,914.
TEST(Schedule508, YearEndsAndRecapture) {
  ResearchCredit r;
  EXPECT_EQ(r.number("S508_3", "S508_3_102"), "2013.365");
  EXPECT_EQ(r.number("S508_3", "S508_3_97"), "2012.366");
  EXPECT_EQ(r.number("S508_3", "S508_3_7"), "2003.365");
  EXPECT_EQ(r.number("S508_3", "S508_3_2"), "1993.365");
  r.enter("S508_3", "S508_3_5", "700");
  r.enter("S508_3", "S508_3_105", "300");
  EXPECT_EQ(r.number("S508_3", "S508P5Total"), "1000");

  r.enter("S508_3", "S508_3_111", "5000");
  r.enter("S508_3", "S508_3_112", "3000");
  r.enter("S508_3", "S508_3_115", "2000");
  EXPECT_EQ(r.number("S508_3", "S508_3_113"), "3000");
  EXPECT_EQ(r.number("S508_3", "S508_3_117"), "0");
  EXPECT_TRUE(r.flag("S508_3", "S508_3_114"));
  EXPECT_FALSE(r.flag("S508_3", "S508_3_118"));
  EXPECT_EQ(r.number("S508_3", "S508LineBB"), "3000");

  r.enter("S508_4", "S508_4_8", "0.1");
  r.enter("S508_4", "S508_4_9", "50000");
  r.enter("S508_4", "S508_4_10", "1000");
  r.enter("S508_4", "S508_4_38", "3000");
  EXPECT_EQ(r.number("S508_4", "S508_4_37"), "4000");
  EXPECT_EQ(r.number("S508_4", "S508_4_39"), "3000");
  EXPECT_EQ(r.number("S508_4", "S508_4_11"), "3000");
  EXPECT_TRUE(r.flag("S508_4", "S508_4_7"));
  EXPECT_EQ(r.number("S508_4", "S508LineII"), "3000");
  EXPECT_EQ(r.number("S508_4", "S508_4_57"), "1414");
  r.enter("S508_4", "S508Line760", "500");
  EXPECT_EQ(r.number("S508_4", "S508LineOO"), "1914");
  // A record whose amount is negative (line 740 above the product) recaptures nothing.
  r.enter("S508_4", "S508_4_14", "0.1");
  r.enter("S508_4", "S508_4_15", "1000");
  r.enter("S508_4", "S508_4_16", "5000");
  r.enter("S508_4", "S508_4_41", "3000");
  EXPECT_EQ(r.number("S508_4", "S508_4_40"), "-4900");
  EXPECT_EQ(r.number("S508_4", "S508_4_42"), "0");
  EXPECT_EQ(r.number("S508_4", "S508LineII"), "3000");
}

}  // namespace
}  // namespace ld::ontariotests
