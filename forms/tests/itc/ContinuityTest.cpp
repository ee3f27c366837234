// The continuity page's scripts through the engine's script host, with figures worked by hand:
// year-of-origin dates from the fiscal year end, expiry at each kind's cut-off, the credits used
// applied to the oldest balances first, the unused balances carried forward and their totals,
// the print selectors and footers of the continuity page and of schedule 31's first page.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::itctests {
namespace {

using testing::EngineReturn;

// Cell numbers of a row of the available-credit table: its date, the balance of each kind and
// the applied amount of each kind (kinds 0 to 4: qualified property, SR&ED, mining,
// apprenticeship, child care).
int dateCell(int row) {
  if (row <= 2) return row == 0 ? 6 : row == 1 ? 17 : 28;
  if (row <= 6) return 41 + 14 * (row - 3);
  if (row <= 10) return 97 + 15 * (row - 7);
  return 157 + 17 * (row - 11);
}
std::string cell(int n) { return "S31_ITC_" + std::to_string(n); }
std::string balance(int row, int kind) {
  static const int a[] = {1, 2, 3, 4, 6}, b[] = {1, 2, 3, 5, 7};
  if (row == 0) return cell(7 + kind);
  const int d = dateCell(row);
  if (row <= 2) return cell(d + 1 + kind);
  if (row <= 6) return cell(d + a[kind]);
  if (row <= 10) return cell(d + b[kind]);
  return cell(d + 1 + 2 * kind);
}
std::string applied(int row, int kind) {
  if (row == 0) return cell(12 + kind);
  if (row == 1) return cell(23 + kind);
  if (row == 2) return cell(35 + kind);
  const int d = dateCell(row);
  return cell(d + kind + (row <= 6 ? 8 : row <= 10 ? 9 : 11));
}
const char* const kUnused[] = {"QPUnusedITC", "UnusedSITC", "UnusedMITC", "UnusedAJC", "UnusedCCITC"};
std::string unused(int row, int kind) { return kUnused[kind] + std::to_string(row); }

struct Continuity : EngineReturn {
  explicit Continuity(const char* fyEnd = "2013.365") {
    addPage("S31_ITC");
    values["FYEnd"] = fyEnd;
    values["bReturnChosen"] = "1";
  }
  std::string at(const std::string& c) { return number("S31_ITC", c); }
  void type(const std::string& c, const char* v) { enter("S31_ITC", c, v); }
  void schedule(const std::string& page, const std::string& c, const char* v) {
    given(page, c, TaxValue::initDouble(Decimal::parse(v)));
    forceExecution();
  }
};

struct DateCase {
  const char* fyEnd;
  std::vector<std::pair<int, const char*>> rows;  // row, date of that row in both tables
};

TEST(ContinuityDates, EachRowOneYearBeforeTheRowAbove) {
  const DateCase cases[] = {
      {"2013.365", {{0, "2012.366"}, {1, "2011.365"}, {4, "2008.366"}, {16, "1996.366"}, {20, "1992.366"}, {21, "1991.365"}}},
      {"2013.181", {{0, "2012.182"}, {1, "2011.181"}, {4, "2008.182"}, {21, "1991.181"}}},
      {"2013.121", {{6, "2006.121"}}},
      {"2013.120", {{6, "2006.12"}}},
      {"2013.059", {{0, "2012.059"}, {4, "2008.059"}, {21, "1991.059"}}},
      {"2013.060", {{0, "2012.061"}, {1, "2011.06"}, {4, "2008.061"}}},
      // 29 February falls back to 28 February and stays there in the leap years below.
      {"2012.060", {{0, "2011.059"}, {3, "2008.059"}, {11, "2000.059"}}},
  };
  for (const DateCase& c : cases) {
    Continuity p(c.fyEnd);
    for (auto [row, want] : c.rows) {
      EXPECT_EQ(p.at(cell(dateCell(row))), want) << c.fyEnd << " row " << row;
      if (row <= 20) {
        EXPECT_EQ(p.at(cell(354 + 6 * row)), want) << c.fyEnd << " unused row " << row;
      }
    }
  }
}

TEST(ContinuityDates, ATypedDateMovesOnlyItsOwnChain) {
  Continuity p;
  p.type(cell(dateCell(5)), "2000.100");  // 9 April 2000, a leap year: 9 April is day 99 of 1999
  EXPECT_EQ(p.at(cell(dateCell(6))), "1999.099");
  EXPECT_EQ(p.at(cell(dateCell(21))), "1984.1");
  EXPECT_EQ(p.at(cell(354 + 6 * 6)), "2006.365");
  // Row 11 moves from 2001 to 1994, before the qualified property cut-off.
  p.type(balance(11, 0), "100");
  EXPECT_EQ(p.at(cell(dateCell(11))), "1994.099");
  EXPECT_EQ(p.at(cell(dateCell(11) + 2)), "100");
}

// Expiry of one balance at its kind's cut-off: the row's date typed over.
TEST(ContinuityExpiry, BalancesBeforeTheCutOffExpireWhole) {
  struct Case {
    int row, kind;
    const char* date;
    const char* balance;
    int expiry;  // the cell of the expiry amount
    const char* want;
  };
  const Case cases[] = {
      {7, 3, "2006.121", "100", 103, "0"},    {7, 3, "2006.120", "100", 103, "100"},
      {7, 4, "2007.077", "100", 105, "0"},    {7, 4, "2007.076", "100", 105, "100"},
      {11, 0, "1998.001", "100", 159, "0"},   {11, 0, "1997.365", "100", 159, "100"},
      {11, 1, "1998.001", "100", 161, "0"},   {11, 1, "1997.365", "100", 161, "100"},
      {7, 2, "2003.001", "100", 101, "0"},    {7, 2, "2002.365", "100", 101, "100"},
      {11, 0, "0", "250.75", 159, "250.75"},  // no fiscal year end: earlier than every cut-off
  };
  for (const Case& c : cases) {
    Continuity p;
    p.type(cell(dateCell(c.row)), c.date);
    p.type(balance(c.row, c.kind), c.balance);
    EXPECT_EQ(p.at(cell(c.expiry)), c.want) << c.date << " kind " << c.kind;
  }
}

TEST(ContinuityExpiry, TotalsFlagsAndTheDiagnosticsCount) {
  Continuity p;
  p.addPage("Diags2");
  // Row 12 (1994): mining 100 and child care 50 expire and raise the row's flag.
  p.type(balance(12, 2), "100");
  p.type(balance(12, 4), "50");
  // Row 6 (2006.365): child care 200 expires for the flag but stays out of the total;
  // row 7 (2005.365) takes the same balance into the total.
  p.type(balance(6, 4), "200");
  p.type(balance(7, 4), "30");
  // Row 15 (1997): qualified property and SR&ED expire without a flag.
  p.type(balance(15, 0), "70");
  p.type(balance(15, 1), "80");
  // Row 21 always expires, whatever its date; a negative expired balance is added as it stands
  // and raises no flag.
  p.type(balance(21, 3), "5");
  p.type(balance(13, 2), "-20");
  EXPECT_EQ(p.at("S31_ITC_190"), "1");
  EXPECT_EQ(p.at("S31_ITC_96"), "1");
  EXPECT_EQ(p.at("S31_ITC_111"), "1");
  EXPECT_EQ(p.at("S31_ITC_241"), "0");
  EXPECT_EQ(p.at("S31_ITC_207"), "0");
  EXPECT_EQ(p.at("S31_ITC_90"), "200");
  EXPECT_EQ(p.at("QPITCExpired"), "70");
  EXPECT_EQ(p.at("SITCExpired"), "80");
  EXPECT_EQ(p.at("PPMITCExpired"), "80");
  EXPECT_EQ(p.at("AITCExpired"), "5");
  EXPECT_EQ(p.at("CCITCExpired"), "80");
  EXPECT_EQ(p.number("Diags2", "Diags2_23"), "3");
  // Nothing claimed: the expired balances are applied, the row-6 child care balance carries on.
  EXPECT_EQ(p.at(unused(6, 4)), "200");
  EXPECT_EQ(p.at(unused(7, 4)), "0");
  EXPECT_EQ(p.at(unused(12, 2)), "0");
  EXPECT_EQ(p.at("S31_ITC_484"), "200");
}

// One column (qualified property) over rows whose dates keep it: the claimed part comes from
// page S31_4, the used amount adds row 21's expired balance.
TEST(ContinuityApplication, OldestBalancesFirstTheCurrentYearLast) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> balances;  // row, balance
    const char* claimed;
    std::vector<std::pair<int, const char*>> applied, unused;
    const char* total;
  };
  const Case cases[] = {
      {"nothing", {}, "0", {{21, "0"}, {0, "0"}}, {{0, "0"}, {1, "0"}}, "0"},
      {"runs out in row 1",
       {{21, "200"}, {9, "1000"}, {1, "700"}, {0, "900"}},
       "1300",
       {{21, "200"}, {20, "0"}, {9, "1000"}, {8, "0"}, {1, "300"}, {0, "0"}},
       {{9, "0"}, {1, "400"}, {0, "900"}},
       "1300"},
      {"beyond every balance", {{21, "200"}, {3, "50"}, {0, "900"}}, "10000", {{21, "200"}, {3, "50"}, {0, "900"}},
       {{3, "0"}, {0, "0"}}, "0"},
      {"exactly rows 1 to 21", {{21, "200"}, {2, "300"}, {0, "900"}}, "300", {{2, "300"}, {0, "0"}},
       {{2, "0"}, {0, "900"}}, "900"},
      {"cents", {{21, "1000"}, {10, "500"}}, "0.45", {{21, "1000"}, {10, "0.45"}}, {{10, "499.55"}}, "499.55"},
      {"negative claim", {{1, "700"}}, "-50", {{21, "-50"}, {1, "0"}}, {{1, "700"}}, "700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Continuity p;
    for (auto [row, v] : c.balances)
      if (row == 0) p.schedule("S31_4", "QPITCNew", v);
      else p.type(balance(row, 0), v);
    p.schedule("S31_4", "QPITCUsed", c.claimed);
    for (auto [row, want] : c.applied) EXPECT_EQ(p.at(applied(row, 0)), want) << "applied row " << row;
    for (auto [row, want] : c.unused) EXPECT_EQ(p.at(unused(row, 0)), want) << "unused row " << row;
    EXPECT_EQ(p.at("S31_ITC_480"), c.total);
    // No other kind is touched.
    for (int k = 1; k < 5; ++k) EXPECT_EQ(p.at(applied(21, k)), "0");
  }
}

// The carried-forward example: a fiscal year ending 31 December 2013, 1,000 earned this year,
// 2,000 typed in row 1, 3,000 in row 5, 400 in row 16 (1996, expired) and 500 in row 21; 2,500
// used. Used 2,500 + 900 expired = 3,400: 500 to row 21, 400 to row 16, 2,500 to row 5.
TEST(ContinuityApplication, CarriedForwardByYearOfOrigin) {
  Continuity p;
  p.schedule("S31_4", "QPITCNew", "1000");
  p.schedule("S31_4", "QPITCUsed", "2500");
  p.type(balance(1, 0), "2000");
  p.type(balance(5, 0), "3000");
  p.type(balance(16, 0), "400");
  p.type(balance(21, 0), "500");
  const std::pair<const char*, const char*> want[] = {
      {"QPITCBF", "5900"},       {"QPITCExpired", "900"},   {"S31_ITC_1", "3400"},    {"S31_ITC_7", "1000"},
      {"QPUnusedITC0", "1000"},  {"QPUnusedITC1", "2000"},  {"QPUnusedITC5", "500"},  {"QPUnusedITC16", "0"},
      {"S31_ITC_480", "3500"},   {"S31_ITC_486", "1"},
  };
  for (auto [c, v] : want) EXPECT_EQ(p.at(c), v) << c;
}

// The credits used of each kind add the schedule pages' lines and the kind's expired total;
// the current year's row takes each page's credit of the year.
TEST(ContinuityCreditsUsed, ScheduleLinesAndExpiredTotals) {
  Continuity p;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(p.at(cell(1 + k)), "0");
  p.type(balance(21, 0), "40");
  p.type(balance(21, 2), "7");
  p.type(balance(21, 3), "0.5");
  // Without the schedule's pages the credits used are the expired totals.
  EXPECT_EQ(p.at("S31_ITC_1"), "40");
  EXPECT_EQ(p.at("S31_ITC_3"), "7");
  const std::pair<const char*, const char*> lines[][3] = {
      {{"S31_4", "S31Line210"}, {"S31_4", "QPITCUsed"}, {"S31_4", "S31Line310"}},
      {{"S31_5", "S31Line510"}, {"S31_5", "SITCUsed"}, {"S31_5", "S31Line610"}},
  };
  const char* amounts[] = {"10", "20", "30.25"};
  for (auto& kind : lines)
    for (int i = 0; i < 3; ++i) p.schedule(kind[i].first, kind[i].second, amounts[i]);
  p.schedule("S31_10", "MITCUsed", "5");
  p.schedule("S31_10", "S31Line841", "6");
  p.schedule("S31_11", "S31Line612", "8");
  p.schedule("S31_11", "AITCUsed", "9");
  p.schedule("S31_13", "S31Line765", "0.10");
  p.schedule("S31_13", "CCITCUsed", "0.20");
  // Mining's total available (1,003) also holds the 1,000 brought forward of line 850, which the
  // rows below already carry: the current year takes lines 860 and 880 alone.
  for (auto [page, c, v] : {std::tuple{"S31_4", "QPITCNew", "1"}, {"S31_5", "SITCNew", "2"}, {"S31_10", "MITCNew", "1003"},
                            {"S31_10", "S31Line850", "1000"}, {"S31_10", "S31Line860", "1"}, {"S31_10", "S31Line880", "2"},
                            {"S31_11", "AITCNew", "4"}, {"S31_13", "CCITCNew", "5"}})
    p.schedule(page, c, v);
  const std::pair<const char*, const char*> want[] = {
      {"S31_ITC_1", "100.25"}, {"S31_ITC_2", "60.25"}, {"S31_ITC_3", "18"}, {"S31_ITC_4", "17.5"}, {"S31_ITC_5", "0.3"},
      {"S31_ITC_7", "1"},      {"S31_ITC_8", "2"},     {"S31_ITC_9", "3"},  {"S31_ITC_10", "4"},   {"S31_ITC_11", "5"},
  };
  for (auto [c, v] : want) EXPECT_EQ(p.at(c), v) << c;
}

TEST(ContinuityPrinting, PrintsOnlyWithBalancesBroughtForward) {
  Continuity p;
  p.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  EXPECT_EQ(p.read("S31_ITC", "S31_ITC_485")->stringValue(), "Version: 2013.1 - 27 KQ58");
  p.schedule("S31_4", "QPITCNew", "1000");
  EXPECT_EQ(p.at("S31_ITC_486"), "0");
  p.type(balance(14, 3), "1");
  EXPECT_EQ(p.at("S31_ITC_486"), "1");
  p.values["bReturnChosen"] = "0";
  p.forceExecution();
  EXPECT_EQ(p.at("S31_ITC_486"), "0");
  p.texts.clear();
  p.forceExecution();
  EXPECT_EQ(p.read("S31_ITC", "S31_ITC_485")->stringValue(), "Version:  -  ");
}

TEST(ScheduleFirstPage, PrintsWithTheScheduleAndShowsTheVersion) {
  EngineReturn r;
  r.addPage("S31");
  r.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  EXPECT_EQ(r.read("S31", "S31_2")->stringValue(), "Version: 2013.1 - 27 KQ58");
  EXPECT_EQ(r.number("S31", "S31_1"), "0");
  r.given("S31_6", "PrintITC", TaxValue::initTrue());
  r.forceExecution();
  EXPECT_EQ(r.number("S31", "S31_1"), "1");
}

}  // namespace
}  // namespace ld::itctests
