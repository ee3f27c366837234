// Schedule 504 run through the engine's script host, with figures worked out by hand: the
// resource credit of line 130 limited by schedule 5, the additional tax of line Q and the
// Ontario allocation factor.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariotests {
namespace {

using testing::EngineReturn;

struct Resources : EngineReturn {
  Resources() {
    addPage("S504");
    addPage("S504_2");
    values["FYEnd"] = "2013.365";
    values["Province"] = "5";
    num("T2_1", "ONHarmonized", "1");
    num("T2_1", "PrintT2", "1");
    num("S500", "ONBasicRate", "11.5");
    num("S5", "ONTaxableIncome", "800000");
    num("T2_3", "TaxableIncome", "1000000");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

// Line 105 of 100,000 over line Y of 40,000: 60,000 x 11.5 % x 1 (an Ontario corporation) =
// 6,900; with line 115 of 1,000 the credit is 7,900, limited to amount C6 of 5,000.
TEST(Schedule504, ResourceCreditLimitedBySchedule5) {
  Resources r;
  r.num("S5_4", "S5LineC6", "5000");
  r.enter("S504", "S504Line105", "100000");
  r.enter("S504_2", "S504_2_9", "40000");
  r.enter("S504", "S504Line115", "1000");
  EXPECT_EQ(r.number("S504", "S504Line100"), "40000");
  EXPECT_EQ(r.number("S504", "OAF504"), "0.8");
  EXPECT_EQ(r.number("S504", "S504_13"), "1");
  EXPECT_EQ(r.number("S504", "S504Line130"), "6900");
  EXPECT_EQ(r.number("S504", "S504_26"), "7900");
  EXPECT_EQ(r.number("S504", "S504LineM"), "5000");
  EXPECT_EQ(r.number("S504", "S504Line200"), "2900");
  EXPECT_EQ(r.number("S504_2", "S504LineQ"), "0");
  EXPECT_TRUE(r.read("S504", "PrintS504")->boolValue());
  EXPECT_EQ(r.read("S504", "S504_2")->stringValue(), "504*55*1");
  // Outside Ontario line 130 takes the allocation factor: 60,000 x 11.5 % x 0.8 = 5,520.
  r.values["Province"] = "9";
  r.num("S5_4", "S5LineC6", "100000");
  r.forceExecution();
  EXPECT_EQ(r.number("S504", "S504Line130"), "5520");
  EXPECT_EQ(r.number("S504", "S504LineM"), "6520");
}

// Line 100 of 50,000 over line 105 of 20,000: 30,000 x 11.5 % x 0.8 = 2,760 (line Q), even
// for an Ontario corporation; line 130 is then 0. Deductions above the amounts make line Y
// negative.
TEST(Schedule504, AdditionalTaxAndLineY) {
  Resources r;
  r.enter("S504", "S504Line105", "20000");
  r.enter("S504_2", "S504_2_9", "30000");
  r.enter("S504_2", "S504_2_13", "20000");
  EXPECT_EQ(r.number("S504_2", "S504_2_14"), "50000");
  EXPECT_EQ(r.number("S504_2", "S504LineQ"), "2760");
  EXPECT_EQ(r.number("S504", "S504Line130"), "0");
  r.enter("S504_2", "S504_2_15", "60000");
  EXPECT_EQ(r.number("S504_2", "S504LineY"), "-10000");
  EXPECT_EQ(r.number("S504", "S504_20"), "30000");
  EXPECT_EQ(r.number("S504_2", "S504LineQ"), "0");
}

// The allocation factor: neither income gives 1; no Ontario income with a taxable income gives
// 0; lines 115 and 120 alone mark the schedule as filed but do not print it.
TEST(Schedule504, AllocationFactorAndSwitches) {
  struct Case {
    const char *ontario, *taxable, *factor;
  };
  for (auto& c : {Case{"0", "0", "1"}, Case{"0", "500000", "0"}, Case{"250000", "500000", "0.5"}}) {
    Resources r;
    r.num("S5", "ONTaxableIncome", c.ontario);
    r.num("T2_3", "TaxableIncome", c.taxable);
    EXPECT_EQ(r.number("S504", "OAF504"), c.factor) << c.ontario << " " << c.taxable;
  }
  Resources r;
  r.enter("S504", "S504Line120", "300");
  EXPECT_TRUE(r.read("S504", "S504_7")->boolValue());
  EXPECT_EQ(r.number("S504", "S504_1"), "1");
  EXPECT_FALSE(r.read("S504", "PrintS504")->boolValue());
  r.num("T2_1", "ONHarmonized", "0");
  r.values["Language"] = "1";
  r.forceExecution();
  EXPECT_EQ(r.number("S504", "S504_1"), "0");
  EXPECT_EQ(r.read("S504", "S504_6")->stringValue(), "Non utilisé pour les exercices se terminant avant 2009");
}

}  // namespace
}  // namespace ld::ontariotests
