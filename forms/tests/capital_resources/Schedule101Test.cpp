// Schedule 101's opening balance sheet totals and flags, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalresourcestests {
namespace {

// Types amounts into schedule 101 on an engine return and checks the totals and flags calculated
// from them. The Schedule101 helpers build cell names from short line codes, and expected figures
// are parsed as decimals, so the comparisons are exact to the cent. The first test works through
// one complete balance sheet; the second builds a new return for each small case, so no amounts
// carry over.
Decimal d(const char* s) { return Decimal::parse(s); }

// PrintT2 starts at 1 so that PrintS101 can follow Include101S; the last check of the file sets it
// to 0.
struct Schedule101 : testing::EngineReturn {
  Schedule101() {
    addPage("S101S");
    given("T2_1", "PrintT2", TaxValue::initDouble(d("1")));
  }
  Decimal line(const char* code) { return read("S101S", std::string("S101L") + code)->doubleValue(); }
  bool flag(const char* cell) { return read("S101S", cell)->boolValue(); }
  void put(const char* code, const char* amount) { enter("S101S", std::string("S101L") + code, amount); }
};

// A first return's opening balance sheet: contra accounts (allowance, amortization) and the
// dividends are entered negative, as the lines add with their signs.
TEST(Schedule101, OpeningBalanceSheetBalances) {
  Schedule101 r;
  const std::pair<const char*, const char*> entries[] = {
      {"1000", "20000"}, {"1060", "15000"}, {"1061", "-1000"}, {"1120", "8000"},     // current 42,000
      {"1680", "100000"}, {"1740", "30000"}, {"1681", "-20000"}, {"1741", "-10000"}, // capital 130,000 / -30,000
      {"2010", "5000"}, {"2011", "-1000"},                                          // intangible 5,000 / -1,000
      {"2300", "4000"},                                                             // long term 4,000
      {"2620", "12000"}, {"2680", "3000"},                                          // current liabilities 15,000
      {"3140", "60000"}, {"3260", "10000"},                                         // long term 70,000
      {"3500", "100"},                                                              // shares
      {"3660", "50000"}, {"3680", "12900"}, {"3700", "-5000"}};                     // retained 57,900
  for (const auto& [code, amount] : entries) r.put(code, amount);
  const std::pair<const char*, const char*> totals[] = {
      {"1599", "42000"}, {"2008", "130000"}, {"2009", "-30000"}, {"2178", "5000"},  {"2179", "-1000"},
      {"2589", "4000"},  {"2599", "150000"}, {"3139", "15000"},  {"3450", "70000"}, {"3499", "85000"},
      {"3849", "57900"}, {"3600", "57900"},  {"3620", "58000"},  {"3640", "143000"}};
  for (const auto& [code, amount] : totals) EXPECT_EQ(r.line(code), d(amount)) << code;
  EXPECT_EQ(r.read("S101S", "S101S_68")->doubleValue(), d("57900"));
  EXPECT_TRUE(r.flag("Include101S"));
  EXPECT_TRUE(r.flag("PrintS101"));
  // the missing 7,000 of equity balances the sheet
  r.put("3540", "7000");
  // Both lines are read again after the late entry without a forced run: 3640 moves from 143,000
  // to 150,000.
  EXPECT_EQ(r.line("3640"), r.line("2599"));
}

TEST(Schedule101, FlagsOfAnEmptyOrCancellingSheet) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;
    bool include;
  };
  // What counts is whether the rounded sum differs from zero, not whether it is positive: retained
  // earnings of -10 alone still include the schedule, while 100 and -100 cancel and do not.
  const Case cases[] = {
      {"empty", {}, false},
      {"cancelling in one column", {{"1000", "100"}, {"1061", "-100"}}, false},
      // 0.4 three times over (1000, 1599, 2599) is 1.2, rounded to 1
      {"cents", {{"1000", "0.4"}}, true},
      // 0.1 three times over rounds to 0
      {"cents rounded away", {{"1000", "0.1"}}, false},
      {"retained earnings only", {{"3700", "-10"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule101 r;
    for (const auto& [code, amount] : c.entries) r.put(code, amount);
    EXPECT_EQ(r.flag("Include101S"), c.include);
    EXPECT_EQ(r.flag("PrintS101"), c.include);
    // These three cells hold the same values in each case, even for the empty sheet that is not
    // included.
    EXPECT_EQ(r.read("S101S", "S101S_1")->doubleValue(), d("1"));
    EXPECT_EQ(r.read("S101S", "S101S_2")->stringValue(), "101*55*1");
    EXPECT_EQ(r.read("S101S", "S101S_3")->doubleValue(), d("1"));
  }
  Schedule101 r;
  r.put("2600", "500");
  r.given("T2_1", "PrintT2", TaxValue::initDouble(d("0")));
  // A cell supplied through given changed after the entries, so the calculation is run again; only
  // printing goes off, inclusion stays.
  r.forceExecution();
  EXPECT_TRUE(r.flag("Include101S"));
  EXPECT_FALSE(r.flag("PrintS101"));
}

}  // namespace
}  // namespace ld::capitalresourcestests
