// Schedule 16's three pages run through the engine's script host, with figures worked out
// by hand: the shares of business, amount E, the agricultural co-operative calculation, the
// deduction for current-year and carried-forward amounts, the carry-forward and the active
// business income after the deduction.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::scheduletests {
namespace {

using testing::EngineReturn;

struct Schedule16 : EngineReturn {
  Schedule16() {
    addPage("S16");
    addPage("S16_2");
    addPage("S16_3");
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
  }
  void givenNumber(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

TEST(Schedule16, EmptyScheduleGivesNoDeduction) {
  Schedule16 r;
  EXPECT_EQ(r.number("S16", "S16Line150"), "2");  // the computed No box
  EXPECT_EQ(r.number("S16", "S16Line200"), "1");  // the computed Yes box
  EXPECT_EQ(r.number("S16", "S16_3"), "0");
  for (auto c : {"Patronage", "S16Line113", "S16Line116", "CFPatronage"}) EXPECT_EQ(r.number("S16_2", c), "0") << c;
  EXPECT_FALSE(r.flag("S16", "IncludeT2S16"));
  EXPECT_FALSE(r.flag("S16", "PrintS16"));
  EXPECT_FALSE(r.flag("S16", "S16_37"));
  EXPECT_FALSE(r.flag("S16_2", "S16_2_16"));
  EXPECT_TRUE(r.included.empty());
}

// Line 150 and line 200 answered No. A = 900, B = 100, line 109 = 1,000; C = 60 / 100 = 0.6;
// E = 0.6 x 1,000 = 600. K = 1,000, N = 600 + 100 = 700, O = line 113 = 700. Carried
// forward 500: Q = max(0, 600 - max(0, 700 - 100)) = 0, so line 115 = 0 and line 116 = 700.
// Part 4: R = 500, S = 500, T = 1,000 - 700 = 300, line 117 = 800.
TEST(Schedule16, DeductionAndCarryForwardByHand) {
  Schedule16 r;
  r.addPage("S1");
  r.givenNumber("S7_3", "CanadianABI", "1000");
  r.enter("S16", "S16Line101", "900");
  r.enter("S16", "S16Line104", "100");
  r.enter("S16", "S16Line110", "60");
  r.enter("S16", "S16Line111", "40");
  r.enter("S16", "S16_24", TaxValue::initTrue());
  r.enter("S16_2", "S16Line114", "500");
  // Schedule 1's net income before the deduction: typed over amount A.
  r.enter("S1", "NetEarnings", "1000");
  EXPECT_EQ(r.number("S16", "S16Line112"), "1000");
  EXPECT_EQ(r.number("S16", "S16Line109"), "1000");
  EXPECT_EQ(r.number("S16", "PatronageC"), "0.6");
  EXPECT_EQ(r.number("S16", "S16_17"), "0.4");
  EXPECT_EQ(r.number("S16", "PatronageE"), "600");
  EXPECT_EQ(r.number("S16", "S16Line150"), "2");
  EXPECT_EQ(r.number("S16", "S16Line200"), "2");
  EXPECT_EQ(r.number("S16", "PatronageJ"), "0");
  EXPECT_EQ(r.number("S16_2", "PatronageK"), "1000");
  EXPECT_EQ(r.number("S16_2", "S16_2_4"), "700");
  EXPECT_EQ(r.number("S16_2", "S16Line113"), "700");
  EXPECT_EQ(r.number("S16_2", "S16_2_13"), "0");
  EXPECT_EQ(r.number("S16_2", "S16Line115"), "0");
  EXPECT_EQ(r.number("S16_2", "S16Line116"), "700");
  EXPECT_EQ(r.number("S16_2", "Patronage"), "700");
  EXPECT_EQ(r.number("S16_2", "S16_2_20"), "500");
  EXPECT_EQ(r.number("S16_2", "S16_2_21"), "300");
  EXPECT_EQ(r.number("S16_2", "CFPatronage"), "800");
  // Schedule 1 deducts it at line 416: 1,000 - 700 = 300 for tax purposes.
  EXPECT_EQ(r.number("S1", "S1Line416"), "700");
  EXPECT_EQ(r.number("S1", "NetIncome"), "300");
  EXPECT_EQ(r.number("S1", "NIPrePatronage"), "1000");
  EXPECT_TRUE(r.flag("S16", "IncludeT2S16"));
  EXPECT_EQ(r.number("S16", "S16_1"), "1");
  EXPECT_TRUE(r.flag("S16", "PrintS16"));
  EXPECT_EQ(r.number("S16_2", "S16_2_24"), "1");
  EXPECT_EQ(r.number("S16_3", "S16_3_21"), "1");
  EXPECT_TRUE(r.flag("S16", "S16_37"));
  EXPECT_TRUE(r.flag("S16_2", "S16_2_16"));
  EXPECT_EQ(r.included, (std::vector<std::string>{"S7", "S1"}));

  // Page 3: line 118 = 1,000 equals line 112, so U = line 116 = 700 = Z, and line 124 =
  // 1,000 - 700 = 300, taken because 1,000 differs from 1,000 - 700.
  EXPECT_TRUE(r.flag("S16_3", "UseABIPostPatronage"));
  EXPECT_EQ(r.number("S16_3", "S16Line118"), "1000");
  EXPECT_EQ(r.number("S16_3", "S16_3_3"), "700");
  EXPECT_EQ(r.number("S16_3", "S16_3_6"), "600");
  EXPECT_EQ(r.number("S16_3", "S16Line121"), "600");
  EXPECT_EQ(r.number("S16_3", "S16_3_15"), "600");
  EXPECT_EQ(r.number("S16_3", "ABIPatronage"), "700");
  EXPECT_EQ(r.number("S16_3", "ABIPostPatronage"), "300");
  // Schedule 7's amounts above net income: line 118 differs from line 112, so Z = Y.
  r.givenNumber("S7_3", "S7_40", "200");
  r.forceExecution();
  EXPECT_EQ(r.number("S16_3", "S16Line118"), "800");
  EXPECT_EQ(r.number("S16_3", "S16_3_3"), "0");
  EXPECT_EQ(r.number("S16_3", "S16_3_6"), "480");
  EXPECT_EQ(r.number("S16_3", "ABIPatronage"), "480");
  EXPECT_EQ(r.number("S16_3", "ABIPostPatronage"), "320");
}

// An agricultural co-operative (line 150 Yes, line 200 Yes): 109 = 1,000, C = 1, E = 10.50;
// G = 8.925 rounded = 9; H = min(400, 9) = 9; I = 1,000 - 400 = 600; J = 609 = K = line 113.
TEST(Schedule16, AgriculturalCooperative) {
  Schedule16 r;
  r.givenNumber("S1", "NIPrePatronage", "10.5");
  r.enter("S16", "S16Line101", "1000");
  r.enter("S16", "S16Line110", "100");
  r.enter("S16", "S16Line150Yes", TaxValue::initTrue());
  r.enter("S16", "S16Line209", "400");
  EXPECT_EQ(r.number("S16", "S16Line150"), "1");
  EXPECT_FALSE(r.flag("S16", "S16_11"));
  EXPECT_EQ(r.number("S16", "PatronageE"), "10.5");
  EXPECT_EQ(r.number("S16", "S16_28"), "9");
  EXPECT_EQ(r.number("S16", "S16_29"), "9");
  EXPECT_EQ(r.number("S16", "S16_30"), "600");
  EXPECT_EQ(r.number("S16", "PatronageJ"), "609");
  EXPECT_EQ(r.number("S16_2", "PatronageK"), "609");
  EXPECT_EQ(r.number("S16_2", "S16Line113"), "609");
  EXPECT_EQ(r.number("S16_2", "S16_2_21"), "0");
  // Line 209 above line 109: I is 0.
  r.enter("S16", "S16Line209", "1500");
  EXPECT_EQ(r.number("S16", "S16_30"), "0");
  EXPECT_EQ(r.number("S16", "PatronageJ"), "9");
}

TEST(Schedule16, PaymentsMarker) {
  struct Case {
    const char *l101, *l102, *marker;
  };
  for (const Case& c : {Case{"50", "-50", "1"}, Case{"-50", "50", "0"}, Case{"0", "20", "1"}}) {
    Schedule16 r;
    r.enter("S16", "S16Line101", c.l101);
    r.enter("S16", "S16Line102", c.l102);
    EXPECT_EQ(r.number("S16", "S16_3"), c.marker) << c.l101 << " " << c.l102;
  }
}

}  // namespace
}  // namespace ld::scheduletests
