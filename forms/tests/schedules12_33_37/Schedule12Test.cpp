// Schedule 12 pages 5 to 7: the pools' claims, closing balances, flags and filing copies over
// hand-worked figures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules12_33_37 {
namespace {

using testing::EngineReturn;

struct Resources : EngineReturn {
  explicit Resources(const char* page, const char* days = "365") {
    values = {{"DaysinFY", days}};
    given("S12", "PrintResources", TaxValue::initBool(true));
    addPage(page);
  }
  void enterAll(const std::string& page, const std::vector<std::pair<std::string, const char*>>& v) {
    for (auto& [cell, a] : v) enter(page, cell, a);
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// The regular pool's claim defaults to the larger of a tenth of the subtotal and the profits, with
// the profits held to the subtotal. The successor pool gets no tenth: without profits its claim is
// 0. Subtotals may go below 0, while default claims and closing balances stop there.
TEST(Schedule12Page5, ClaimsBalancesAndFlags) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, const char*>> typed;
    // The first three figures belong to the regular pool and the next three to the successor pool,
    // in the order subtotal, claim, closing balance.
    const char *sub10, *claim520, *close525, *sub11, *claim570, *close575;
    // In these cases FEDE is set once a claim or closing balance is not 0, so a deduction alone
    // leaves it off. The other two flags mark a claim in a pool whose subtotal is not above 0.
    bool fede, regularWithoutBalance, successorWithoutBalance;
  };
  const Case cases[] = {
      {"nothing typed", {}, "0", "0", "0", "0", "0", "0", false, false, false},
      {"a tenth beats no profits", {{"S12Line500", "1000"}}, "1000", "100", "900", "0", "0", "0", true, false, false},
      {"profits beat a tenth", {{"S12Line500", "1000"}, {"S12Line530", "400"}}, "1000", "400", "600", "0", "0", "0", true,
       false, false},
      {"profits capped at the subtotal", {{"S12Line500", "1000"}, {"S12Line530", "5000"}}, "1000", "1000", "0", "0", "0",
       "0", true, false, false},
      // 1,004 / 10 = 100.4, rounded to 100 before it is compared
      {"a tenth in whole dollars", {{"S12Line500", "1004"}}, "1004", "100", "904", "0", "0", "0", true, false, false},
      {"a deduction alone", {{"S12Line515", "100"}}, "-100", "0", "0", "0", "0", "0", false, false, false},
      {"a successor deduction alone", {{"S12Line565", "100"}}, "0", "0", "0", "-100", "0", "0", false, false, false},
      {"successor profits", {{"S12Line550", "800"}, {"S12Line580", "300"}}, "0", "0", "0", "800", "300", "500", true,
       false, false},
      {"successor without profits", {{"S12Line550", "800"}, {"S12Line555", "100"}, {"S12Line560", "100"}}, "0", "0", "0",
       "1000", "0", "1000", true, false, false},
      {"the user's own claim", {{"S12Line500", "1000"}, {"S12Line520", "50"}}, "1000", "50", "950", "0", "0", "0", true,
       false, false},
      {"claims without balances", {{"S12Line515", "10"}, {"S12Line520", "100"}, {"S12Line570", "100"}}, "-10", "100", "0",
       "0", "100", "0", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case keeps typed claims, which replace the computed ones, from
    // carrying over into the next case.
    Resources r("SCH12_5");
    r.enterAll("SCH12_5", c.typed);
    EXPECT_EQ(r.number("SCH12_5", "SCH12_5_10"), c.sub10);
    EXPECT_EQ(r.number("SCH12_5", "S12Line520"), c.claim520);
    EXPECT_EQ(r.number("SCH12_5", "S12Line525"), c.close525);
    EXPECT_EQ(r.number("SCH12_5", "SCH12_5_11"), c.sub11);
    EXPECT_EQ(r.number("SCH12_5", "S12Line570"), c.claim570);
    EXPECT_EQ(r.number("SCH12_5", "S12Line575"), c.close575);
    EXPECT_EQ(r.flag("SCH12_5", "FEDE"), c.fede);
    EXPECT_EQ(r.flag("SCH12_5", "SCH12_5_16"), c.regularWithoutBalance);
    EXPECT_EQ(r.flag("SCH12_5", "SCH12_5_17"), c.successorWithoutBalance);
  }
}

// The part's total takes in a negative successor subtotal: 1,000 - 300 = 700. The version text is
// joined from three separately supplied texts, so its spacing and dash are checked too.
TEST(Schedule12Page5, PartTotalPrintSelectorAndTexts) {
  Resources r("SCH12_5");
  r.texts = {{"CompanyName", "Nordic Mines"}, {"FormsVersion", "2013.1"}, {"FormsBuild", "27"},
             {"FederalApprovalNo", "KQ58"}};
  r.enterAll("SCH12_5", {{"S12Line500", "1000"}, {"S12Line565", "300"}});
  EXPECT_EQ(r.number("SCH12_5", "S12Part6Used"), "700");
  EXPECT_EQ(r.number("SCH12_5", "SCH12_5_26"), "1");
  EXPECT_EQ(r.read("SCH12_5", "SCH12_5_6")->stringValue(), "N/A");
  EXPECT_EQ(r.read("SCH12_5", "SCH12_5_27")->stringValue(), "Version: 2013.1 - 27 KQ58");
  r.given("S12", "PrintResources", TaxValue::initBool(false));
  // The print choice was changed outside the page, so the page is run again before the selector is
  // expected to fall from 1 to 0.
  r.forceExecution();
  EXPECT_EQ(r.number("SCH12_5", "SCH12_5_26"), "0");
}

// One row of the regular table: 100,000 of expenses, a claim of 30,000 and 300 of income; a
// period of less than 51 weeks (357 days) prorates the tenth of the subtotals by its days.
TEST(Schedule12Page6, DeductibleAmountByDaysInTheYear) {
  // The boundary is 51 x 7 = 357 days: at 357 the tenth is still whole, and at 356 it is prorated
  // over 3,650, which is a tenth and the 365 days in one divisor.
  struct Case {
    const char *days, *deductible;
  };
  const Case cases[] = {
      {"365", "10000"},
      {"357", "10000"},
      {"356", "9753"},  // 100,000 x 356 / 3,650 = 9,753.42
      {"182", "4986"},  // 100,000 x 182 / 3,650 = 4,986.30
      {"0", "300"},     // no tenth: the income limit alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    Resources r("SCH12_6", c.days);
    r.enterText("SCH12_6", "S12Line6011", "US");
    // The claim of 30,000 stays above every expected result, so it never sets the deductible
    // amount. The income of 300 is below the tenth except at 0 days, where it decides.
    r.enterAll("SCH12_6", {{"S12Line6001", "100000"}, {"S12Line6201", "30000"}, {"S12Line6301", "300"}});
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_34"), "100000");
    // Closing balance of row 1: 100,000 - 30,000.
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_37"), "70000");
    EXPECT_FALSE(r.flag("SCH12_6", "SCH12_6_39"));
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_65"), c.deductible);
    // The row's filing record: in use, its code twice, its lines and closing balance.
    EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_140"));
    EXPECT_EQ(r.read("SCH12_6", "SCH12_6_141")->stringValue(), "US");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_142"), "100000");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_146"), "30000");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_147"), "70000");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_148"), "300");
    EXPECT_EQ(r.read("SCH12_6", "SCH12_6_149")->stringValue(), "US");
    // Row 2's record starts ten cells after row 1's. Nothing was typed in that row, so its in-use
    // flag must stay off.
    EXPECT_FALSE(r.flag("SCH12_6", "SCH12_6_150"));
  }
}

// Five rows each break a different expectation, so the test separates three things: the over-claim
// flag, the closing balance that stops at 0, and the in-use flag of the filing record. An
// over-claimed row need not count as in use, as row 4 shows.
TEST(Schedule12Page6, OverClaimsNegativeBalancesAndRowsInUse) {
  Resources r("SCH12_6");
  // Row 1 claims more than its balance; row 2 deducts more than it adds; row 3 has a code only;
  // row 4 a claim only; row 5 a limit only.
  r.enterAll("SCH12_6", {{"S12Line6001", "1000"}, {"S12Line6201", "1500"}, {"S12Line6152", "2000"}, {"S12Line6204", "700"},
                         {"S12Line6305", "900"}});
  r.enterText("SCH12_6", "S12Line6013", "FR");
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_39"));
  // 1,000 - 1,500 would be -500, but the closing balance stops at 0; the flag above is what
  // reports the excess.
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_37"), "0");
  // The row's subtotal, unlike its closing balance, keeps its sign, because it has to lower the
  // total of the table.
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_40"), "-2000");
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_45"));  // a negative balance against a blank claim
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_43"), "0");
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_57"));  // 0 < 700
  // 1,000 from row 1 and -2,000 from row 2; the other rows add nothing.
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_64"), "-1000");
  // The count agrees with the three rows flagged above: 1, 2 and 4.
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_67"), "3");
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_65"), "0");  // the subtotals' total is below 0
  // The part's total is not stopped at 0, although the deductible amount worked from the same
  // subtotals is.
  EXPECT_EQ(r.number("SCH12_6", "S12Part7Used"), "-1000");
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_140"));
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_150"));  // the deduction counts
  // Row 3 is in use through its country code alone, and its amounts are then filed as 0.
  EXPECT_TRUE(r.flag("SCH12_6", "SCH12_6_160"));
  EXPECT_EQ(r.number("SCH12_6", "SCH12_6_162"), "0");
  // A claim alone (row 4) or a limit alone (row 5) does not put a row in use.
  EXPECT_FALSE(r.flag("SCH12_6", "SCH12_6_170"));
  EXPECT_FALSE(r.flag("SCH12_6", "SCH12_6_180"));
}

// The successor table's deductible amount is the smaller of the claim and the limit. A blank limit
// therefore gives 0, 400 holds the claim of 600 down to 400, and 5,000 lets all 600 through. There
// is no tenth to fall back on.
TEST(Schedule12Page6, SuccessorTableNeedsLimitAmounts) {
  struct Case {
    const char *limit, *deductible;
  };
  for (const Case& c : {Case{nullptr, "0"}, Case{"400", "400"}, Case{"5000", "600"}}) {
    Resources r("SCH12_6");
    r.values["Language"] = "1";
    r.enterAll("SCH12_6", {{"S12Line6501", "1000"}, {"S12Line6701", "600"}});
    // A null limit leaves the cell untouched, so the first case tests a blank cell and not a typed
    // 0.
    if (c.limit) r.enter("SCH12_6", "S12Line6801", c.limit);
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_100"), "1000");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_103"), "400");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_197"), "400");
    EXPECT_EQ(r.number("SCH12_6", "SCH12_6_131"), c.deductible);
    // The part's total takes the subtotal of 1,000 before the claim, so the limit does not change
    // it.
    EXPECT_EQ(r.number("SCH12_6", "S12Part7Used"), "1000");
    EXPECT_EQ(r.read("SCH12_6", "SCH12_6_1")->stringValue(), "Voir ci - dessus");
  }
}

// In the first section the result is the larger of the prorated tenth and the income total, held
// to the claims and to the subtotals. The second section takes the smaller of claims and income,
// with no tenth: claims of 800 against income of 500 give 500.
TEST(Schedule12Page7, ClaimTotals) {
  struct Case {
    const char* what;
    const char* days;
    std::vector<std::pair<std::string, const char*>> typed;
    // The first section's total is read from SCH12_7_64 and the second's from SCH12_7_124.
    const char *first, *second;
  };
  const Case cases[] = {
      {"nothing typed", "365", {}, "0", "0"},
      // subtotals of 10,000 claimed in full: a tenth, 1,000, for a full year, 73 / 365 of it
      // (200) for 73 days
      {"a tenth", "365", {{"S12Line7001", "10000"}, {"S12Line7201", "10000"}}, "1000", "0"},
      {"73 days", "73", {{"S12Line7001", "10000"}, {"S12Line7201", "10000"}}, "200", "0"},
      {"no days", "0", {{"S12Line7001", "10000"}, {"S12Line7201", "10000"}}, "0", "0"},
      {"income above the tenth", "365", {{"S12Line7001", "10000"}, {"S12Line7201", "10000"}, {"S12Line7301", "4000"}},
       "4000", "0"},
      // a negative income amount lowers the income total: 4,000 - 3,500 = 500 < 1,000
      {"negative income", "365",
       {{"S12Line7001", "10000"}, {"S12Line7201", "10000"}, {"S12Line7301", "4000"}, {"S12Line7302", "-3500"}}, "1000",
       "0"},
      // row 2's subtotal of -400 lowers the subtotals' total to 600
      {"a negative row", "365",
       {{"S12Line7001", "1000"}, {"S12Line7201", "1000"}, {"S12Line7152", "400"}, {"S12Line7301", "5000"}}, "600", "0"},
      {"successor without income", "365", {{"S12Line7501", "1000"}, {"S12Line7701", "800"}}, "0", "0"},
      {"successor income", "365", {{"S12Line7501", "1000"}, {"S12Line7701", "800"}, {"S12Line7801", "500"}}, "0", "500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Resources r("SCH12_7", c.days);
    r.enterAll("SCH12_7", c.typed);
    EXPECT_EQ(r.number("SCH12_7", "SCH12_7_64"), c.first);
    EXPECT_EQ(r.number("SCH12_7", "SCH12_7_124"), c.second);
  }
}

// One return holds rows of both sections at once, so a filing copy wired to the wrong row or
// section shows up as a wrong amount. The rules for a row in use differ from page 6, where a
// deduction alone counts in the first table.
TEST(Schedule12Page7, RowsAndTheirFilingCopies) {
  Resources r("SCH12_7");
  r.enterAll("SCH12_7", {{"S12Line7002", "3000"}, {"S12Line7052", "500"}, {"S12Line7152", "1000"}, {"S12Line7202", "1500"},
                         {"S12Line7302", "-200"}, {"S12Line7154", "50"}, {"S12Line7501", "900"}, {"S12Line7701", "100"},
                         {"S12Line7801", "40"}, {"S12Line7653", "10"}, {"S12Line7704", "30"}});
  r.enterText("SCH12_7", "S12Line7012", "AU");
  // The code is a single space, typed to show that a code need not hold letters to put row 5 in
  // use.
  r.enterText("SCH12_7", "S12Line7515", " ");
  // 3,000 + 500 - 1,000 = 2,500; the claim of 1,500 then leaves the 1,000 checked next.
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_40"), "2500");
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_43"), "1000");
  // Row 4's lone deduction of 50 still lowers the table's total, 2,500 - 50, even though that row
  // is not filed as in use.
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_63"), "2450");
  // row 2 of the first section: flag, code, lines 700 to 720, 725, 730 and the code again
  const std::vector<std::pair<std::string, const char*>> row2 = {
      {"SCH12_7_144", "3000"}, {"SCH12_7_145", "500"}, {"SCH12_7_146", "0"},     {"SCH12_7_147", "0"},
      {"SCH12_7_148", "1000"}, {"SCH12_7_149", "1500"}, {"SCH12_7_150", "1000"}, {"SCH12_7_151", "-200"}};
  for (auto& [cell, v] : row2) EXPECT_EQ(r.number("SCH12_7", cell), v) << cell;
  EXPECT_TRUE(r.read("SCH12_7", "SCH12_7_142")->boolValue());
  EXPECT_EQ(r.read("SCH12_7", "SCH12_7_143")->stringValue(), "AU");
  EXPECT_EQ(r.read("SCH12_7", "SCH12_7_152")->stringValue(), "AU");
  EXPECT_FALSE(r.read("SCH12_7", "SCH12_7_164")->boolValue());  // line 715 alone
  // second section: row 1 with its line 775 and 780 copies; line 765 alone counts, so does a
  // code of spaces; a claim alone does not
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_101"), "800");
  // Closing balance of row 1, 900 - 100, read from its filing copy.
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_193"), "800");
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_194"), "40");
  EXPECT_TRUE(r.read("SCH12_7", "SCH12_7_186")->boolValue());
  EXPECT_TRUE(r.read("SCH12_7", "SCH12_7_206")->boolValue());
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_108"), "-10");
  EXPECT_FALSE(r.read("SCH12_7", "SCH12_7_216")->boolValue());
  EXPECT_TRUE(r.read("SCH12_7", "SCH12_7_226")->boolValue());
  // The claims come to 100 + 30, but the income of 40 limits the result.
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_124"), "40");
  EXPECT_EQ(r.number("SCH12_7", "SCH12_7_129"), "1");
}

}  // namespace
}  // namespace ld::schedules12_33_37
