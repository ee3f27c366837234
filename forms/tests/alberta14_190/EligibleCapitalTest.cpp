// Alberta schedule 14: the eligible capital continuity following federal schedule 10 unless
// changed, the 7 % deduction and its limits, the difference flags that decide printing, and
// page 2's income inclusion from a negative balance, over hand-worked amounts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

struct EligibleCapital : AlbertaReturn {
  EligibleCapital() {
    addPage("AT14");
    addPage("AT14_2");
    values["FYEnd"] = "2013.365";
  }
  // Schedule 10: balance 10,000; additions 2,000, 400 and -400; proceeds 800.
  void federal(const char* s1Deduction) {
    const std::pair<const char*, const char*> s10[] = {{"BFCECBalance", "10000"}, {"S10Line222", "2000"},
                                                       {"S10Line224", "400"},     {"S10Line226", "-400"},
                                                       {"ECDisposed", "800"},     {"ECForgiven", "0"},
                                                       {"S10Line246", "0"}};
    for (auto [cell, v] : s10) amount("S10", cell, v);
    amount("S1", "S1Line405", s1Deduction);
    flag("AT1_1", "PrintAT1", true);
  }
};

// Additions (2,000 + 400 - 400) x 3/4 = 1,500; balance 11,500 less 800 x 3/4 = 10,900 on line
// 022; 7 % of it, 763, on line 024; 10,137 carried forward.
TEST(AlbertaEligibleCapital, FollowsScheduleTenUnlessChanged) {
  EligibleCapital r;
  r.federal("763");
  const std::vector<std::pair<const char*, const char*>> want{
      {"AT14_6", "10000"},     {"AT14_14", "1500"},     {"AT14_15", "11500"},     {"AT14_22", "600"},
      {"AECLine022", "10900"}, {"AT14_24", "763"},      {"AECLine024", "763"},    {"ACECBalance", "10137"},
      {"AT14_5", "0"}};
  for (auto [cell, v] : want) EXPECT_EQ(r.at("AT14", cell), v) << cell;
  EXPECT_FALSE(r.on("AT14", "ABCECDiffers"));
  EXPECT_FALSE(r.on("AT14", "PrintABCEC"));
  EXPECT_EQ(r.at("AT14_2", "AT14_2_26"), "0");

  // The same amount typed over the federal one changes nothing.
  r.enter("AT14", "AT14_8", "2000");
  EXPECT_FALSE(r.on("AT14", "ABCECDiffers"));
  // Another amount flags its line, and both pages then print with the Alberta return.
  r.enter("AT14", "AT14_8", "2400");
  EXPECT_TRUE(r.on("AT14", "AT14_9"));
  EXPECT_EQ(r.at("AT14", "AT14_14"), "1800");
  EXPECT_EQ(r.at("AT14", "AECLine022"), "11200");
  EXPECT_EQ(r.at("AT14", "AT14_5"), "1");
  EXPECT_TRUE(r.on("AT14", "PrintABCEC"));
  EXPECT_EQ(r.at("AT14_2", "AT14_2_26"), "1");
}

TEST(AlbertaEligibleCapital, EachDifferenceFlagsTheSchedule) {
  struct Case {
    const char* what;
    const char* page;
    const char* cell;
    const char* value;
    const char* s1Deduction;
  };
  const Case cases[] = {
      {"opening balance", "AT14", "AT14_6", "9000", "763"},
      {"proceeds", "AT14", "AT14_16", "1000", "763"},
      {"other reductions", "AT14", "AT14_20", "5", "763"},
      {"federal deduction prorated", "AT14", "AT14_2", "", "700"},
      {"page 2 entry", "AT14_2", "AT14_2_15", "10", "763"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EligibleCapital r;
    r.federal(c.s1Deduction);
    if (*c.value) r.enter(c.page, c.cell, c.value);
    EXPECT_TRUE(r.on("AT14", "ABCECDiffers"));
    EXPECT_EQ(r.at("AT14", "AT14_5"), "1");
  }
}

TEST(AlbertaEligibleCapital, DeductionLimits) {
  struct Case {
    const char* balance;
    const char* typed;  // "" leaves the maximum
    const char* maximum;
    const char* claimed;
    const char* closing;
  };
  const Case cases[] = {
      {"1000", "", "70", "70", "930"},    {"1000", "50", "50", "50", "950"},  {"1000", "100", "100", "70", "930"},
      {"1000", "-20", "-20", "0", "1000"}, {"-500", "", "0", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.balance) + " " + c.typed);
    EligibleCapital r;
    r.amount("S10", "BFCECBalance", c.balance);
    if (*c.typed) r.enter("AT14", "AT14_24", c.typed);
    EXPECT_EQ(r.at("AT14", "AECLine022"), c.balance);
    EXPECT_EQ(r.at("AT14", "AT14_24"), c.maximum);
    EXPECT_EQ(r.at("AT14", "AECLine024"), c.claimed);
    EXPECT_EQ(r.at("AT14", "ACECBalance"), c.closing);
  }
}

// Line 022 of -1,000 unless a case says otherwise; the fraction is 2/3, or 8/9 for year ends
// strictly between 27 February and 18 October 2000; before that window line 040 is the
// negative balance less half the pre-1988 net deductions.
TEST(AlbertaEligibleCapital, IncomeInclusionFromANegativeBalance) {
  struct Case {
    const char* what;
    const char* fyEnd;
    const char* line022;
    std::vector<std::pair<const char*, const char*>> s10;
    // AT14_2_5, _14, _17, _18, _19, _21, _22, line 040
    std::vector<const char*> want;
  };
  const Case cases[] = {
      {"2013", "2013.365", "-1000", {}, {"1000", "0", "0", "1000", "0", "667", "0", "667"}},
      {"inside 2000", "2000.100", "-1000", {}, {"1000", "0", "0", "1000", "0", "889", "0", "889"}},
      {"after the window", "2000.300", "-1000", {}, {"1000", "0", "0", "1000", "0", "667", "0", "667"}},
      {"window edge", "2000.292", "-1000", {}, {"1000", "0", "0", "1000", "0", "667", "0", "667"}},
      {"before 2000", "1999.300", "-1000", {}, {"1000", "0", "0", "1000", "0", "667", "0", "1000"}},
      {"pre-1988 amounts", "2013.365", "-1000", {{"CECDeductions", "300"}, {"CECNBalances", "100"}},
       {"1000", "400", "400", "600", "100", "333", "400", "733"}},
      {"earlier inclusions", "2013.365", "-1000", {{"S10Line409", "200"}},
       {"1000", "0", "-200", "1200", "0", "800", "-200", "600"}},
      {"positive balance", "2013.365", "300", {{"S10Line400", "50"}}, {"0", "50", "50", "0", "0", "0", "0", "0"}},
  };
  const char* cells[] = {"AT14_2_5", "AT14_2_14", "AT14_2_17", "AT14_2_18",
                         "AT14_2_19", "AT14_2_21", "AT14_2_22", "AECLine040"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EligibleCapital r;
    r.values["FYEnd"] = c.fyEnd;
    for (auto [cell, v] : c.s10) r.amount("S10", cell, v);
    r.enter("AT14", "AECLine022", c.line022);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(r.at("AT14_2", cells[i]), c.want[i]) << cells[i];
    EXPECT_FALSE(r.on("AT14_2", "ABCECBDiffers"));
  }
}

TEST(AlbertaEligibleCapital, HeaderBoxesDropBlanks) {
  EligibleCapital r;
  r.texts["AlbertaCAN"] = "12 345 678";
  r.texts["fFYEnd"] = "2013 12 31";
  EXPECT_EQ(r.read("AT14", "AT14_2")->stringValue(), "12345678");
  EXPECT_EQ(r.read("AT14_2", "AT14_2_3")->stringValue(), "20131231");
}

}  // namespace
}  // namespace ld::alberta14_190
