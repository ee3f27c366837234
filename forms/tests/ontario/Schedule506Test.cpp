// Schedule 506 run through the engine's script host, with figures worked out by hand: the
// Part 1 test, the transitional balance, the debit and the credit spread over the reference
// period, the relevant allocation factor and the SR&ED amounts.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariotests {
namespace {

using testing::EngineReturn;

struct Transition : EngineReturn {
  Transition(const char* start = "2013.001", const char* end = "2013.365", const char* days = "365") {
    for (auto p : {"S506", "S506_2", "S506_3", "S506_4", "S506_5", "S506_6", "S506_7", "S506_8"}) addPage(p);
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["bFYisLeap"] = "0";
    values["Province"] = "5";
    num("T2_1", "ONHarmonized", "1");
    num("T2_1", "PrintT2", "1");
    num("S500", "ONBasicRate", "11.5");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// A positive balance of 100,000 in a 2013 year without a reference period starting in it:
// line 410 = 1,825; 11.5 % = 11,500, x 1 (Ontario), x 365 / 1,825 = 0.2: debit 2,300.
TEST(Schedule506, TransitionalDebit) {
  Transition r;
  r.enter("S506_4", "S506Line300", "100000");
  EXPECT_EQ(r.number("S506_4", "S506Line390"), "100000");
  EXPECT_TRUE(r.flag("S506_4", "IncludeT2S506"));
  EXPECT_TRUE(r.flag("S506_4", "PrintT2S506"));
  EXPECT_TRUE(r.flag("S506_4", "S506_4_32"));
  EXPECT_EQ(r.number("S506_5", "S506Line410"), "1825");
  EXPECT_EQ(r.number("S506_5", "S506Line420"), "365");
  EXPECT_EQ(r.number("S506_5", "S506OAF"), "1");
  EXPECT_EQ(r.number("S506_6", "S506_6_4"), "11500");
  EXPECT_EQ(r.number("S506_6", "S506_6_7"), "0.2");
  EXPECT_EQ(r.number("S506_6", "S506_6_9"), "2300");
  EXPECT_EQ(r.number("S506_6", "S506LineM"), "2300");
  EXPECT_FALSE(r.flag("S506_6", "S506Pt8Applies"));
  EXPECT_EQ(r.number("S506_6", "S506LineX"), "0");
  EXPECT_EQ(r.read("S506", "S506_2")->stringValue(), "506*55*1");
  // Equal balances: nothing to include or print.
  r.enter("S506_4", "S506Line340", "100000");
  EXPECT_EQ(r.number("S506_4", "S506Line390"), "0");
  EXPECT_FALSE(r.flag("S506_4", "IncludeT2S506"));
  EXPECT_EQ(r.number("S506", "S506_9"), "0");
}

// A negative balance of 100,000 with amount C6 of 50,000 and no credits: line 510 = 50,000,
// line 520 = 11,500 x 0.2 = 2,300, line 530 = 47,700; credit 2,300 with no line Y, and 2,300 +
// 1,000 with a line Y of 1,000; line 580 keeps 1,000 + 2,300 - 3,300 = 0.
TEST(Schedule506, TransitionalCredit) {
  Transition r;
  r.num("S5_4", "S5LineC6", "50000");
  r.enter("S506_4", "S506Line340", "100000");
  EXPECT_EQ(r.number("S506_4", "S506Line390"), "-100000");
  EXPECT_TRUE(r.flag("S506_6", "S506Pt8Applies"));
  EXPECT_EQ(r.number("S506_6", "S506Line510"), "50000");
  EXPECT_EQ(r.number("S506_6", "S506_6_29"), "11500");
  EXPECT_EQ(r.number("S506_6", "S506Line520"), "2300");
  EXPECT_EQ(r.number("S506_6", "S506Line530"), "47700");
  EXPECT_EQ(r.number("S506_6", "S506LineX"), "2300");
  EXPECT_EQ(r.number("S506_6", "S506LineM"), "0");
  r.enter("S506_7", "S506_7_1", "1000");
  EXPECT_EQ(r.number("S506_7", "S506LineY"), "1000");
  EXPECT_EQ(r.number("S506_6", "S506LineX"), "3300");
  EXPECT_EQ(r.number("S506_7", "S506Line580"), "0");
}

// The year that includes 1 January 2009: Part 1 applies and its pools count; the reference
// period starts with it (1,826 days to the end of 2013 less 29 February 2012, so 1,825).
TEST(Schedule506, PartOneAndReferencePeriod) {
  Transition r("2008.183", "2009.182", "365");
  r.num("S10", "BFCECBalance", "4000");
  r.num("SCH4_2", "S4Line200", "1001");
  r.num("H1", "HOntNetCLBalance", "1001");
  EXPECT_TRUE(r.flag("S506_2", "S506Part1Applies"));
  EXPECT_EQ(r.number("S506_2", "S506Line122"), "4000");
  EXPECT_EQ(r.number("S506_2", "S506Line136"), "501");  // 500.5 rounded
  EXPECT_EQ(r.number("S506_3", "S506Line236"), "501");
  EXPECT_EQ(r.number("S506_2", "S506LineA"), "4501");
  EXPECT_EQ(r.number("S506_2", "S506Line180"), "4501");
  EXPECT_EQ(r.number("S506_5", "RefPeriodStart"), "2008.183");
  EXPECT_EQ(r.number("S506_5", "S506Line410"), "1825");
  EXPECT_EQ(r.number("S506_5", "S506Line440"), "0");
  // A 2013 year: Part 1 does not apply, the entered lines alone make line A.
  Transition later;
  later.num("S10", "BFCECBalance", "4000");
  later.enter("S506_2", "S506Line150", "700");
  EXPECT_FALSE(later.flag("S506_2", "S506Part1Applies"));
  EXPECT_EQ(later.number("S506_2", "S506Line122"), "0");
  EXPECT_EQ(later.number("S506_2", "S506LineA"), "700");
  EXPECT_EQ(later.number("S506_2", "S506Line180"), "0");
  EXPECT_EQ(later.number("S506_5", "RefPeriodStart"), "0");
}

// Factors 35 %, 42.5 % and 40 %: line 660 = 0.425; above 100 %: 1. Line 650 of -3,000 with a
// factor of 1: 3,000 x 14 % = 420 = HH. Line 720 of 1,150 grossed up at 11.5 % = 10,000.
TEST(Schedule506, AllocationFactorAndResearchAmounts) {
  Transition r;
  r.enter("S506_7", "S506_7_20", "0.35");
  r.enter("S506_7", "S506_7_21", "0.425");
  r.enter("S506_7", "S506_7_22", "0.4");
  EXPECT_EQ(r.number("S506_7", "S506Line660"), "0.425");
  r.enter("S506_7", "S506_7_21", "1.2");
  EXPECT_EQ(r.number("S506_7", "S506Line660"), "1");
  r.enter("S506_7", "S506Line638", "8000");
  r.enter("S506_7", "S506Line610", "5000");
  EXPECT_EQ(r.number("S506_7", "S506Line650"), "-3000");
  EXPECT_EQ(r.number("S506_8", "S506_8_1"), "3000");
  EXPECT_EQ(r.number("S506_8", "S506_8_8"), "420");
  EXPECT_EQ(r.number("S506_8", "S506LineHH"), "420");
  r.enter("S506_8", "S506Line710", "1150");
  r.enter("S506_8", "S506Line705", "12000");
  EXPECT_EQ(r.number("S506_8", "S506_8_17"), "10000");
  EXPECT_EQ(r.number("S506_8", "S506Line730"), "2000");
  EXPECT_EQ(r.number("S506_6", "S506Line460"), "420");
  EXPECT_EQ(r.number("S506_6", "S506_6_12"), "0");  // line QQ is 0
}

}  // namespace
}  // namespace ld::ontariotests
