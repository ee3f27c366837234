// Cell scripts of the GIFI statement pages from long-term assets to cost of sales, run through
// the engine's script host over a small test return. Every expected figure is added up by hand
// from the amounts each case types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::gifitests {
namespace {

using testing::EngineReturn;

using Cells = std::vector<std::pair<const char*, const char*>>;  // cell, amount

struct Case {
  const char* page;
  const char* what;
  Cells typed;
  Cells expected;
  bool printed;  // the page's print selector
};

// One page alone: its lines, subtotals, totals and print selector.
TEST(GifiScripts, SubtotalsTotalsAndPrintSelectors) {
  const Case cases[] = {
      {"G2589", "a line of a section and its detail line both count", {{"G2589_2180", "1000"}, {"G2589_2181", "1000"}},
       {{"G2589_DueShareholders", "2000"}, {"G2589_LongtermAssets", "0"}}, false},
      {"G2589", "a line outside any section enters no subtotal", {{"G2589_2190", "700"}, {"G2589_2280", "300"}},
       {{"G2589_DueShareholders", "0"}, {"G2589_DueInvestments", "0"}, {"G2589_LongInvestments", "0"},
        {"G2589_LongtermLoans", "0"}, {"G2589_LongtermAssets", "0"}}, false},
      {"G2589", "other long-term assets print the page",
       {{"G2589_2425", "300"}, {"G2589_2427", "1"}, {"G2589_2245", "80"}, {"G2589_2250", "20"}, {"G2589_2305", "5"},
        {"G2589_2361", "9"}, {"G2589_2364", "1"}},
       {{"G2589_LongtermAssets", "301"}, {"G2589_DueInvestments", "100"}, {"G2589_LongInvestments", "5"},
        {"G2589_LongtermLoans", "10"}}, true},
      {"G2589", "the prior year is added apart", {{"Prior_G2589_2301", "50"}, {"Prior_G2589_2311", "25"}},
       {{"Prior_G2589_LongInvestments", "75"}, {"G2589_LongInvestments", "0"}}, false},

      {"G3139", "the first line of a group is one of its lines", {{"G3139_G2620", "1000"}, {"G3139_G2621", "250"}},
       {{"G3139_AccountsPayable", "1250"}, {"G3139_G3139", "1250"}}, true},
      {"G3139", "line 2840 counts once, through its subtotal", {{"G3139_G2840", "400"}},
       {{"G3139_DuetoShareholder", "400"}, {"G3139_G3139", "400"}}, true},
      {"G3139", "a negative liability may cancel a positive one", {{"G3139_G2600", "500"}, {"G3139_G2680", "-500"}},
       {{"G3139_G3139", "0"}}, false},
      {"G3139", "every group and every line outside one",
       {{"G3139_G2600", "1"}, {"G3139_G2630", "2"}, {"G3139_G2680", "4"}, {"G3139_G2707", "8"}, {"G3139_G2770", "16"},
        {"G3139_G2783", "32"}, {"G3139_G2863", "64"}, {"G3139_G2920", "128"}, {"G3139_G2940", "256"},
        {"G3139_G2966", "512"}, {"Prior_G3139_G2701", "7"}},
       {{"G3139_Shortterm", "8"}, {"G3139_DueRelated", "64"}, {"G3139_CurrentLong", "512"}, {"G3139_G3139", "1023"},
        {"Prior_G3139_Shortterm", "7"}, {"Prior_G3139_G3139", "7"}}, true},

      {"G3450", "a long-term debt line", {{"G3450_G3143", "1000"}},
       {{"G3450_Longterm", "1000"}, {"G3450_G3450", "1000"}, {"G3450_DuetoShareholder", "0"}}, true},
      {"G3450", "the prior cell of line 3210 under its own name", {{"Prior_G3450_G3201", "700"}},
       {{"Prior_G3450_G3450", "700"}, {"G3450_G3450", "0"}}, false},
      {"G3450", "lines outside a section go straight to the total",
       {{"G3450_G3200", "10"}, {"G3450_G3210", "20"}, {"G3450_G3220", "50"}, {"G3450_G3240", "25"},
        {"G3450_G3260", "100"}, {"G3450_G3261", "100"}, {"G3450_G3302", "3"}, {"G3450_G3328", "2"}},
       {{"G3450_DuetoShareholder", "200"}, {"G3450_DueRelated", "3"}, {"G3450_OtherLong", "2"},
        {"G3450_G3450", "310"}}, true},

      {"G8518", "closing inventory is taken off cost of sales",
       {{"G8518_8300", "100"}, {"G8518_8301", "100"}, {"G8518_8320", "500"}, {"G8518_8370", "7"}, {"G8518_8405", "50"},
        {"G8518_8436", "30"}, {"G8518_8459", "20"}, {"G8518_8500", "400"}, {"G8518_8503", "10"}},
       {{"G8518_OpeningInventory", "200"}, {"G8299_ResorceProduction", "50"}, {"G8518_Crown", "30"},
        {"G8518_DirectCost", "20"}, {"G8518_ClosingInventory", "410"}, {"G8518_8518", "397"}}, true},
      {"G8518", "a closing inventory above the rest leaves a negative cost of sales",
       {{"G8518_8300", "100"}, {"G8518_8500", "300"}}, {{"G8518_8518", "-200"}}, false},
      {"G8518", "equal opening and closing inventories", {{"G8518_8302", "250"}, {"G8518_8502", "250"}},
       {{"G8518_8518", "0"}}, false},
      {"G8518", "the prior year is computed apart",
       {{"Prior_G8518_8412", "60"}, {"Prior_G8518_8340", "40"}, {"Prior_G8518_8501", "30"}},
       {{"Prior_G8299_ResorceProduction", "60"}, {"Prior_G8518_8518", "70"}, {"G8518_8518", "0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + ": " + c.what);
    EngineReturn r;
    r.addPage(c.page);
    for (auto& [cell, amount] : c.typed) r.enter(c.page, cell, amount);
    for (auto& [cell, amount] : c.expected) EXPECT_EQ(r.number(c.page, cell), amount) << cell;
    EXPECT_EQ(r.read(c.page, std::string("Print") + c.page)->boolValue(), c.printed);
  }
}

TEST(GifiScripts, EveryFooterShowsTheFormsVersion) {
  EngineReturn r;
  r.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  const std::pair<const char*, const char*> footers[] = {
      {"G2589", "sanCalc25"}, {"G3139", "sanCalc26"}, {"G3450", "sanCalc27"},   {"G3620", "sanCalc28"},
      {"G3849", "sanCalc30"}, {"G8299", "sanCalc34"}, {"G8299_1", "sanCalc35"}, {"G8518", "sanCalc36"}};
  for (auto& [page, cell] : footers) {
    r.addPage(page);
    EXPECT_EQ(r.read(page, cell)->stringValue(), "Version: 2013.1 - 27 KQ58") << page;
  }
}

// Retained earnings from the opening amount, the net income of the income statements'
// summary, dividends, adjustments and other items, carried to line 3600 of shareholder equity.
struct BalanceSheet : EngineReturn {
  BalanceSheet() {
    addPage("G3849");
    addPage("G3620");
  }
  void netIncome(const char* afterTaxes, const char* otherComprehensive, const char* prefix = "") {
    given("G140", std::string(prefix) + "G140_G9999", TaxValue::initDouble(Decimal::parse(afterTaxes)));
    given("G140", std::string(prefix) + "G140_G9998", TaxValue::initDouble(Decimal::parse(otherComprehensive)));
    forceExecution();
  }
};

TEST(GifiScripts, RetainedEarningsReachShareholderEquity) {
  BalanceSheet b;
  b.netIncome("1200", "200");
  b.enter("G3849", "G3849_G3660", "5000");
  b.enter("G3849", "G3849_G3700", "300");
  b.enter("G3849", "G3849_G3701", "200");
  b.enter("G3849", "G3849_G3720", "-100");
  b.enter("G3849", "G3849_G3742", "50");
  b.enter("G3620", "G3620_G3500", "1000");
  b.enter("G3620", "G3620_G3540", "100");
  b.enter("G3620", "G3620_G3541", "40");
  b.enter("G3620", "G3620_G3580", "-250");
  // Net income 1,200 - 200 = 1,000; dividends 300 + 200 = 500; other items 50;
  // closing 5,000 + 1,000 - 500 - 100 + 50 = 5,450.
  EXPECT_EQ(b.number("G3849", "G3849_G3680"), "1000");
  EXPECT_EQ(b.number("G3849", "G3849_Dividend"), "500");
  EXPECT_EQ(b.number("G3849", "G3849_Otheritems"), "50");
  EXPECT_EQ(b.number("G3849", "G3849_G3849"), "5450");
  EXPECT_TRUE(b.read("G3849", "PrintG3849")->boolValue());
  // Equity: 1,000 + 140 contributed - 250 + 5,450 = 6,340.
  EXPECT_EQ(b.number("G3620", "G3620_Contributed"), "140");
  EXPECT_EQ(b.number("G3620", "G3620_G3600"), "5450");
  EXPECT_EQ(b.number("G3620", "G3620_G3620"), "6340");
  EXPECT_TRUE(b.read("G3620", "PrintG3620")->boolValue());

  // A net loss of 5,450 turns the closing amount into a deficit of 1,000, and equity to
  // 1,000 + 140 - 250 - 1,000 = -110: neither page prints.
  b.netIncome("-5450", "0");
  EXPECT_EQ(b.number("G3849", "G3849_G3849"), "-1000");
  EXPECT_EQ(b.number("G3620", "G3620_G3600"), "-1000");
  EXPECT_EQ(b.number("G3620", "G3620_G3620"), "-110");
  EXPECT_FALSE(b.read("G3849", "PrintG3849")->boolValue());
  EXPECT_FALSE(b.read("G3620", "PrintG3620")->boolValue());
}

// Both years' net income leave other comprehensive income aside (it belongs in line 3580);
// the prior year never reads the current one.
TEST(GifiScripts, PriorRetainedEarningsOwnColumn) {
  BalanceSheet b;
  b.netIncome("900", "0");
  b.netIncome("1200", "200", "Prior_");
  b.enter("G3849", "Prior_G3849_G3660", "4000");
  b.enter("G3849", "Prior_G3849_G3702", "-50");
  b.enter("G3849", "Prior_G3849_G3745", "10");
  // 4,000 + (1,200 - 200) + 50 + 10 = 5,060.
  EXPECT_EQ(b.number("G3849", "Prior_G3849_G3680"), "1000");
  EXPECT_EQ(b.number("G3849", "Prior_G3849_Dividend"), "-50");
  EXPECT_EQ(b.number("G3849", "Prior_G3849_G3849"), "5060");
  EXPECT_EQ(b.number("G3620", "Prior_G3620_G3600"), "5060");
  EXPECT_EQ(b.number("G3620", "Prior_G3620_G3620"), "5060");
  EXPECT_EQ(b.number("G3849", "G3849_G3849"), "900");
  EXPECT_EQ(b.number("G3620", "G3620_G3620"), "900");
}

// Two income statements: each copy's revenue totals read that copy's pages only.
TEST(GifiScripts, EachStatementsRevenueAddsOwnCopy) {
  EngineReturn r;
  r.addPage("G8299", 2);
  r.addPage("G8299_1", 2);
  // Copy 1: sales 1,000 and 250 of resource sales, dividends 10, vehicle leasing 50; on the
  // detail page fishing 5, a realized loss of 100 and other revenue 20.
  r.enter("G8299", "G8299_8000", "1000", 0);
  r.enter("G8299", "G8299_8041", "250", 0);
  r.enter("G8299", "G8299_8095", "10", 0);
  r.enter("G8299", "G8299_8150", "50", 0);
  r.enter("G8299_1", "G8299_8160", "5", 0);
  r.enter("G8299_1", "G8299_8210", "-100", 0);
  r.enter("G8299_1", "G8299_8230", "20", 0);
  // Copy 2: resource loss of 400 and a commission of 10; prior-year rent 70.
  r.enter("G8299", "G8299_8051", "-400", 1);
  r.enter("G8299", "G8299_8121", "10", 1);
  r.enter("G8299", "Prior_G8299_8141", "70", 1);

  // Copy 1: 1,000 + 250 = 1,250 sales; total 1,250 + 10 + 50 + 5 - 100 + 20 = 1,235.
  EXPECT_EQ(r.number("G8299", "G8299_Resource", 0), "250");
  EXPECT_EQ(r.number("G8299", "G8299_8089", 0), "1250");
  EXPECT_EQ(r.number("G8299", "G125_Investment", 0), "10");
  EXPECT_EQ(r.number("G8299_1", "G8299_Realizedgain", 0), "-100");
  EXPECT_EQ(r.number("G8299_1", "G8299_8299", 0), "1235");
  EXPECT_TRUE(r.read("G8299", "PrintG8299", 0)->boolValue());
  // Copy 2: sales -400, total -400 + 10 = -390; the commission alone prints the page.
  EXPECT_EQ(r.number("G8299", "G8299_8089", 1), "-400");
  EXPECT_EQ(r.number("G8299_1", "G8299_8299", 1), "-390");
  EXPECT_EQ(r.number("G8299", "Prior_G8299_Rental", 1), "70");
  EXPECT_EQ(r.number("G8299_1", "Prior_G8299_8299", 1), "70");
  EXPECT_EQ(r.number("G8299_1", "Prior_G8299_8299", 0), "0");
  EXPECT_TRUE(r.read("G8299", "PrintG8299", 1)->boolValue());
  // A loss of resource sales alone does not print the page.
  r.enter("G8299", "G8299_8121", "0", 1);
  EXPECT_FALSE(r.read("G8299", "PrintG8299", 1)->boolValue());
}

// The revenue detail page prints with its own copy's income statement summary.
TEST(GifiScripts, RevenueDetailPrintsWithItsOwnSummaryPage) {
  EngineReturn r;
  r.addPage("G8299_1", 2);
  r.addCell("G125", "PrintG125", 0, false).value = TaxValue::initBool(true);
  r.addCell("G125", "PrintG125", 1, false).value = TaxValue::initBool(false);
  r.forms.insert("G125");
  r.forceExecution();
  EXPECT_TRUE(r.read("G8299_1", "PrintG8299_1", 0)->boolValue());
  EXPECT_FALSE(r.read("G8299_1", "PrintG8299_1", 1)->boolValue());
}

}  // namespace
}  // namespace ld::gifitests
