// Whole schedule 31 with the T2 return's pages 7 and 8: figures worked out by hand from the 2013
// rates (35 % within the expenditure limit for a qualifying CCPC, 20 % otherwise, 10 % of an
// apprentice's wages up to 2,000, 25 % of child care spaces expenditures up to 10,000 a space).
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/schedule31/Schedule31Credits.h"

namespace ld::schedule31tests {
namespace {

// 100,000 of qualified current SR&ED expenditures (form T661) and Part I tax of 10,000 left for
// investment tax credits; full tax year, not associated, no taxable income the year before.
struct SredReturn : Schedule31 {
  SredReturn(bool ccpc, const char* part1Tax) {
    values["CompanyType"] = std::string(ccpc ? "1" : "3");  // GCC 12 falsely warns -Wrestrict on a literal
    given("T2_4", "CCPCAllYear", flag(ccpc));
    given("T661_5", "SREDQCurrent", amount("100000"));
    addPage("T2_7");
    addPage("T2_8");
    enter("T2_7", "ITCPart1Tax", part1Tax);
    tick("S31_3", "ITCQualified", ccpc);
  }
};

TEST(Schedule31Return, SredCreditReachesPages7And8) {
  struct Case {
    const char* what;
    bool ccpc;
    const char *part1, *limit, *j, *k, *l560, *refund, *l620, *line652, *line780;
  };
  const Case cases[] = {
      // 35 % of 100,000 = 35,000: 10,000 against tax, the other 25,000 refunded in full (amount V)
      {"qualifying CCPC", true, "10000", "3000000", "35000", "0", "10000", "25000", "0", "10000", "25000"},
      // the whole 35,000 against tax, nothing left to refund
      {"qualifying CCPC with tax enough", true, "50000", "3000000", "35000", "0", "35000", "0", "0", "35000", "0"},
      // 20 % of 100,000 = 20,000: 10,000 against tax, 10,000 carried forward, no refund
      {"not a CCPC", false, "10000", "0", "0", "20000", "10000", "0", "10000", "10000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SredReturn r(c.ccpc, c.part1);
    EXPECT_TRUE(r.is("S31_4b", "S31Line350", "100000"));
    EXPECT_TRUE(r.is("S31_4b", "S31Line410", c.limit));
    EXPECT_TRUE(r.is("S31_5", "ITCLineJ", c.j));
    EXPECT_TRUE(r.is("S31_5", "S31_5_5", c.k));
    EXPECT_TRUE(r.is("S31_5", "S31Line560", c.l560));
    EXPECT_TRUE(r.is("S31_5", "S31Line610", c.refund));
    EXPECT_TRUE(r.is("S31_5", "S31Line620", c.l620));
    EXPECT_TRUE(r.is("S31_6", "ITCRefund", c.refund));
    EXPECT_TRUE(r.is("S31_14", "S31LineB6", c.line652));
    EXPECT_TRUE(r.is("T2_7", "Line652", c.line652));
    EXPECT_TRUE(r.is("T2_8", "Line780", c.line780));
    EXPECT_TRUE(r.truth("S31_6", "IncludeT2S31"));
    EXPECT_TRUE(r.truth("S31_6", "PrintITC"));
  }
}

// All five credits against Part I tax of 20,000 left for them, in the order of the schedule:
// qualified property, mining, apprenticeship, SR&ED, child care spaces.
TEST(Schedule31Return, FiveCreditsShareThePartOneTaxInTurn) {
  SredReturn r(true, "20000");
  r.type("S31_4", "seeUser5", "100000");   // 10 % = 10,000
  r.type("S31_10", "S31Line870", "50000");  // 10 % = 5,000
  r.type("S31_11", "S31_11_9", "25000");    // 2,500, limited to 2,000
  r.type("S31_11", "S31_11_16", "18750");   // 1,875
  r.given("S31_12", "S31Line745", amount("36000"));
  r.type("S31_13", "S31Line755", "2");      // 9,000 of child care spaces credit
  r.forceExecution();
  EXPECT_TRUE(r.is("S31_4", "S31Line260", "10000"));
  EXPECT_TRUE(r.is("S31_10", "S31Line885", "5000"));   // 20,000 - 10,000 left
  EXPECT_TRUE(r.is("S31_11", "S31Line660", "3875"));   // 5,000 left
  EXPECT_TRUE(r.is("S31_5", "S31Line560", "1125"));    // 20,000 - 18,875 left
  EXPECT_TRUE(r.is("S31_13", "S31Line785", "0"));      // nothing left
  EXPECT_TRUE(r.is("S31_13", "S31Line790", "9000"));
  EXPECT_TRUE(r.is("S31_14", "S31LineB6", "20000"));
  EXPECT_TRUE(r.is("T2_7", "Line652", "20000"));
  // SR&ED: 35,000 - 1,125 = 33,875 refunded in full (amount V); qualified property: 40 % of
  // the lesser of C (10,000) and B (0).
  EXPECT_TRUE(r.is("S31_4", "ITCLineE", "0"));
  EXPECT_TRUE(r.is("S31_6", "ITCLineZ", "33875"));
  EXPECT_TRUE(r.is("T2_8", "Line780", "33875"));
  EXPECT_TRUE(r.is("S31_6", "ITCClaim", "45000"));  // 10,000 + 35,000 earned this year
}

// With Part I tax enough, the apprenticeship and child care credits are deducted whole.
TEST(Schedule31Return, ApprenticeshipAndChildCareLimited) {
  SredReturn r(true, "100000");
  r.given("T661_5", "SREDQCurrent", amount("0"));
  r.type("S31_11", "S31_11_9", "25000");
  r.type("S31_11", "S31_11_16", "18750");
  r.type("S31_12", "S31_12_15", "100000");
  r.type("S31_13", "S31Line755", "2");
  EXPECT_TRUE(r.is("S31_11", "S31Line660", "3875"));
  EXPECT_TRUE(r.is("S31_13", "S31Line780", "20000"));  // 25,000 against 2 x 10,000
  EXPECT_TRUE(r.is("S31_13", "S31Line785", "20000"));
  EXPECT_TRUE(r.is("T2_7", "Line652", "23875"));
  EXPECT_TRUE(r.is("T2_8", "Line780", "0"));
}

}  // namespace
}  // namespace ld::schedule31tests
