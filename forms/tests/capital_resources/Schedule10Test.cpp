// Schedule 10's pool, deduction and income inclusion, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalresourcestests {
namespace {

// Enters amounts on schedule 10 and checks the pool, the deduction and the income inclusion
// calculated from them, and that schedule 1 receives the last two. The Schedule10 return supplies
// what the scripts depend on: both pages, the days in the fiscal year, the year end and the print
// switch. The tests cover a table of worked cases, the year ends at which the fraction of line S
// changes, and the flags. Each case gets a new return, and the days and year end are set before
// anything is read.
Decimal d(const char* s) { return Decimal::parse(s); }

// The days are independent of FYEnd, which stays at 2013.365, so the short-year cases vary the
// proration alone.
struct Schedule10 : testing::EngineReturn {
  explicit Schedule10(const char* days = "365") {
    addPage("S10");
    addPage("S1");
    values["DaysinFY"] = days;
    values["FYEnd"] = "2013.365";
    given("T2_1", "PrintT2", TaxValue::initDouble(d("1")));
  }
  Decimal value(const char* cell) { return read("S10", cell)->doubleValue(); }
  bool flag(const char* cell) { return read("S10", cell)->boolValue(); }
};

using Entries = std::vector<std::pair<const char*, const char*>>;
using Expected = std::vector<std::pair<const char*, const char*>>;

TEST(Schedule10, PoolDeductionAndInclusion) {
  struct Case {
    const char* name;
    // The deduction is scaled by days / 365 but never above the full amount: 366 days still give
    // 700, not 701.92, and 0 days give no deduction.
    const char* days;
    Entries entries;
    // Cells that are not listed are not compared, so a case names just the figures it is about.
    Expected expected;
  };
  // Pool lines keep cents, as in 50.5, while the deduction and line S are rounded to whole
  // dollars. In the recapture case three quarters of 4,000 is 3,000, and 1,000 - 3,000 = -2,000; a
  // negative pool gives no deduction, closes at 0 and sends 2,000 on to the inclusion. In the
  // floored case 75 - 100 becomes 0. The inclusion adds lines S and T with their signs: 2,000 +
  // 2,000 = 4,000, and 67 - 100 = -33.
  const Case cases[] = {
      // 100,000 spent: three quarters join the pool, 7% of it is the deduction on schedule 1.
      {"acquisition", "365", {{"S10Line222", "100000"}},
       {{"ECAcquired", "100000"}, {"S10_8", "75000"}, {"S10Line230", "75000"}, {"CECBalance", "75000"},
        {"CECDeduction", "5250"}, {"S10LineL", "5250"}, {"CFCECBalance", "69750"}, {"CECInclusion", "0"}}},
      {"opening balance", "365", {{"BFCECBalance", "10000"}},
       {{"S10Line230", "10000"}, {"CECDeduction", "700"}, {"S10LineL", "700"}, {"CFCECBalance", "9300"}}},
      // 700 x 182 / 365 = 349.04
      {"short year", "182", {{"BFCECBalance", "10000"}}, {{"CECDeduction", "349"}, {"CFCECBalance", "9651"}}},
      {"leap year", "366", {{"BFCECBalance", "10000"}}, {{"CECDeduction", "700"}}},
      {"no fiscal period yet", "0", {{"BFCECBalance", "10000"}}, {{"CECDeduction", "0"}, {"CFCECBalance", "10000"}}},
      // line 249 lowers the base of line 250 but stays in the closing balance
      {"line 249", "365", {{"BFCECBalance", "10000"}, {"S10Line249", "4000"}},
       {{"seeCalc170", "6000"}, {"CECDeduction", "420"}, {"S10LineL", "4420"}, {"CFCECBalance", "9580"}}},
      {"cents kept", "365", {{"S10Line222", "1000"}, {"S10Line228", "101"}},
       {{"S10_8", "750"}, {"S10_10", "50.5"}, {"S10_11", "699.5"}, {"seeCalc167", "699.5"}}},
      {"D floored", "365", {{"S10Line222", "100"}, {"S10Line228", "200"}}, {{"S10_10", "100"}, {"S10_11", "0"}}},
      // a disposal beyond the pool: J 3,000, K -2,000; 2/3 of 2,000 = 1,333.33
      {"recapture", "365", {{"BFCECBalance", "1000"}, {"ECDisposed", "4000"}},
       {{"S10Line248", "3000"}, {"CECBalance", "-2000"}, {"CECDeduction", "0"}, {"CFCECBalance", "0"},
        {"S10_27", "2000"}, {"S10_37", "0"}, {"S10_38", "2000"}, {"S10_41", "0"}, {"S10_42", "2000"},
        {"S10_45", "1333"}, {"S10LineT", "0"}, {"CECInclusion", "1333"}}},
      // deductions claimed since 1988 come back as income first (T), the rest at 2/3
      {"recapture with past deductions", "365", {{"BFCECBalance", "1000"}, {"ECDisposed", "4000"}, {"S10Line400", "5000"}},
       {{"S10_33", "5000"}, {"S10_37", "5000"}, {"S10_38", "0"}, {"S10_45", "0"}, {"S10LineT", "2000"},
        {"CECInclusion", "2000"}}},
      // J 6,000, K -6,000; line 5 2,000 = line 6 = O; P 4,000, Q 1,000, R 3,000, S 2,000, T 2,000
      {"pre-1988 deductions", "365", {{"ECDisposed", "8000"}, {"CECDeductions", "3000"}, {"CECNBalances", "1000"}},
       {{"S10_27", "6000"}, {"S10_32", "2000"}, {"seeCalc172", "2000"}, {"S10_37", "2000"}, {"S10_38", "4000"},
        {"S10_41", "1000"}, {"S10_42", "3000"}, {"S10_45", "2000"}, {"S10LineT", "2000"}, {"CECInclusion", "4000"}}},
      // O, T and line 410 have no floor
      {"part 2 alone", "365", {{"S10_34", "100"}},
       {{"S10Line409", "100"}, {"S10_37", "-100"}, {"S10_38", "100"}, {"S10_45", "67"}, {"S10LineT", "-100"},
        {"CECInclusion", "-33"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule10 r(c.days);
    for (const auto& [cell, amount] : c.entries) r.enter("S10", cell, amount);
    for (const auto& [cell, amount] : c.expected) EXPECT_EQ(r.value(cell), d(amount)) << cell;
    EXPECT_EQ(r.read("S1", "S1Line405")->doubleValue(), r.value("CECDeduction"));
    // The inclusion is carried over with its sign, so the last case puts -33 on schedule 1.
    EXPECT_EQ(r.read("S1", "S1Line108")->doubleValue(), r.value("CECInclusion"));
  }
}

// The fraction of line S: 8/9 only for years ending from 28 February to 17 October 2000.
TEST(Schedule10, FractionOfLineSByYearEnd) {
  // The digits after the point are the day of the year. In the leap year 2000, day 59 is 28
  // February and day 291 is 17 October, and each border is tested on both sides. Three quarters of
  // 1,200 is 900, of which 8/9 is 800 and 2/3 is 600.
  const std::pair<const char*, const char*> cases[] = {
      {"2000.058", "600"}, {"2000.059", "800"}, {"2000.291", "800"}, {"2000.292", "600"}, {"2013.365", "600"}};
  for (const auto& [yearEnd, lineS] : cases) {
    SCOPED_TRACE(yearEnd);
    Schedule10 r;
    r.values["FYEnd"] = yearEnd;
    r.enter("S10", "ECDisposed", "1200");
    EXPECT_EQ(r.value("S10_42"), d("900"));
    EXPECT_EQ(r.value("S10_45"), d(lineS));
  }
}

TEST(Schedule10, FlagsPrintingAndScheduleOne) {
  {
    Schedule10 r;
    EXPECT_FALSE(r.flag("S10_3"));
    EXPECT_EQ(r.value("S10_1"), d("0"));
    EXPECT_EQ(r.read("S10", "S10_2")->stringValue(), "");
    EXPECT_FALSE(r.flag("IncludeT2S10"));
    EXPECT_FALSE(r.flag("S10_51"));
    EXPECT_FALSE(r.flag("S10_49"));
    // Reading an empty schedule 10 must not bring schedule 1 into the return.
    EXPECT_TRUE(r.included.empty());
  }
  {
    Schedule10 r;
    r.enter("S10", "BFCECBalance", "10000");
    EXPECT_TRUE(r.flag("S10_3"));
    EXPECT_EQ(r.value("S10_1"), d("1"));
    EXPECT_EQ(r.read("S10", "S10_2")->stringValue(), "010*55*1");
    EXPECT_TRUE(r.flag("IncludeT2S10"));
    EXPECT_TRUE(r.flag("S10_51"));
    EXPECT_TRUE(r.flag("S10_49"));
    // Exact equality also shows that S1 is included once, although several cells have been read by
    // now.
    EXPECT_EQ(r.included, std::vector<std::string>{"S1"});
    r.given("T2_1", "PrintT2", TaxValue::initDouble(d("0")));
    r.forceExecution();
    EXPECT_FALSE(r.flag("S10_51"));
  }
  {
    // 1,000 + 1,000 - 2,000 + 0 cancel: the schedule counts as empty though line 410 is 1,333
    Schedule10 r;
    r.enter("S10", "BFCECBalance", "1000");
    r.enter("S10", "ECDisposed", "4000");
    // S10_3 stays on here while IncludeT2S10 is off, so the two flags cannot stand in for each
    // other.
    EXPECT_TRUE(r.flag("S10_3"));
    EXPECT_FALSE(r.flag("IncludeT2S10"));
    EXPECT_FALSE(r.flag("S10_51"));
    // The amount still reaches schedule 1 although schedule 10 itself is neither included nor
    // printed.
    EXPECT_EQ(r.read("S1", "S1Line108")->doubleValue(), d("1333"));
  }
}

}  // namespace
}  // namespace ld::capitalresourcestests
