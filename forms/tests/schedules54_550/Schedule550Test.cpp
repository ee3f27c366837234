// Schedule 550 (Ontario co-operative education tax credit) through the engine's script host:
// placement weeks, credit rates, the credit of a placement, the partnership share and the
// conditions of the schedule's diagnostics, worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules54_550tests {
namespace {

// Types figures into the cells of three pages of a return, lets the engine recalculate, and
// compares other cells with results worked out by hand. The fixture sets the host's values and the
// cells of pages it does not add, then adds its own pages; enter types into a page cell, while
// given sets one outside those pages. The table tests build a fresh return for each row, so no
// case sees what an earlier one typed. The last test instead changes a single return step by step,
// so its checks hold only in the order they are written.
TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
TaxValuePtr flag(bool b) { return TaxValue::initBool(b); }

struct Schedule550 : testing::EngineReturn {
  // Dates are a year and a day of the year: the fiscal year runs from 2013.001 to 2013.365, and a
  // later test reads its end back as 20131231. Passing false gives a return to which the schedule
  // does not apply.
  explicit Schedule550(bool harmonized = true) {
    values = {{"FYEnd", "2013.365"}, {"FYStart", "2013.001"}, {"Language", "0"}};
    texts = {{"FormsVersion", "1.0"}, {"FormsBuild", "7"}, {"FederalApprovalNo", "T2-13"}};
    given("T2_1", "ONHarmonized", flag(harmonized));
    given("T2_1", "PrintT2", amount("1"));
    for (const char* p : {"S550", "S550_2", "S550_3"}) addPage(p);
  }
  ::testing::AssertionResult is(const std::string& page, const std::string& cell, const std::string& want) {
    // Both sides are parsed before comparing, so a table may write 0.30 however the engine spells
    // the same number.
    const std::string got = number(page, cell);
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page << "." << cell << " is " << got << ", expected " << want;
  }
  bool truth(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
};

TEST(Schedule550, PlacementWeeksCountPartWeeks) {
  struct Case {
    const char *start, *end, *weeks, *before;
  };
  // Both end days count and a part week counts as a whole one. Days 60 to 120 of 2009 are 61 days,
  // 61 / 7 = 8.71, so 9 weeks; days 60 to 85 are 26 days, 3.71, so 4 weeks before the boundary.
  // Day 85 itself still falls before it. A start equal to the end gives 0, not the one week that
  // counting both days would give.
  const Case cases[] = {
      {"2013.183", "2013.252", "10", "0"},  // 2 July to 9 September 2013: 70 days
      {"2013.183", "2013.253", "11", "0"},  // 71 days: a part week counts
      {"2012.350", "2013.060", "11", "0"},  // across the year end: 77 days
      {"2009.060", "2009.120", "9", "4"},   // 61 days, 26 of them up to 26 March 2009
      {"2009.085", "2009.200", "17", "1"},  // 116 days, the first on 26 March 2009
      {"2009.010", "2009.050", "6", "6"},   // ends before the boundary: all weeks before it
      {"2013.200", "2013.200", "0", "0"},   // start equal to end
      {"2013.250", "2013.200", "0", "0"},   // start after end
      {"0", "2013.200", "0", "0"},          // start never filled
  };
  // Each placement row lies eight cell numbers after the previous one, with the end date right
  // after its start date; both arrays must keep the same row order.
  const char* const starts[] = {"S550_2_28", "S550_2_36", "S550_2_44", "S550_2_52", "S550_2_60"};
  const char* const ends[] = {"S550_2_29", "S550_2_37", "S550_2_45", "S550_2_53", "S550_2_61"};
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    Schedule550 r;
    // The nine cases go round the five rows, so rows 1 to 4 are tried twice and row 5 once.
    // Swapping cases also changes which row each of them tests.
    const int k = row++ % 5;  // every row computes alike
    r.enter("S550_2", starts[k], c.start);
    r.enter("S550_2", ends[k], c.end);
    const std::string n = std::to_string(k + 1);
    EXPECT_TRUE(r.is("S550_2", "S550Weeks" + n, c.weeks));
    EXPECT_TRUE(r.is("S550_2", "S550WeeksPrior" + n, c.before));
  }
}

TEST(Schedule550, RatesFallWithThePreviousYearsSalaries) {
  struct Case {
    const char *salaries, *l310, *l312;
  };
  // Up to 400000 the rates are full, and from 600000 both have lost 5 points and fall no further.
  // In between the cut is in proportion: 450001 gives 0.05 * 50001 / 200000 = 0.01250025, rounded
  // to 0.0125, so 0.15 becomes 0.1375 and 0.30 becomes 0.2875.
  const Case cases[] = {
      {"0", "0.15", "0.30"},        {"-1000", "0.15", "0.30"},      {"400000", "0.15", "0.30"},
      {"450001", "0.1375", "0.2875"},  // the cut 0.01250025 rounds to 0.0125
      {"500000", "0.125", "0.275"}, {"600000", "0.10", "0.25"},     {"2000000", "0.10", "0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.salaries);
    Schedule550 r;
    r.enter("S550_2", "S550Line300", c.salaries);
    EXPECT_TRUE(r.is("S550_2", "S550Line310", c.l310));
    EXPECT_TRUE(r.is("S550_2", "S550Line312", c.l312));
  }
}

// One placement: its weeks (and those before the boundary) give the maximum credit; lines 450
// and 452 at the rates give line 460; line 480 replaces the comparison when positive.
TEST(Schedule550, CreditOfAPlacement) {
  struct Case {
    const char* what;
    const char *weeks, *before, *l450, *l452, *l480;
    const char *maximum, *l460, *l470, *l490;
  };
  const Case cases[] = {
      {"ten weeks after the boundary", "10", "0", "0", "10000", "0", "3000", "3000", "3000", "3000"},
      {"four of ten before it", "10", "4", "0", "10000", "0", "2200", "3000", "2200", "2200"},
      {"three of seven before it", "7", "3", "0", "1000", "0", "2142", "300", "300", "300"},
      {"both lines rounded apart", "10", "0", "1000", "2001", "0", "3000", "750", "750", "750"},
      {"line 480 below line 470", "10", "0", "0", "10000", "1", "3000", "3000", "3000", "1"},
      {"line 480 above the maximum", "10", "0", "0", "333", "5000", "3000", "100", "100", "3000"},
      {"no weeks", "0", "0", "0", "10000", "5000", "0", "3000", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule550 r;
    r.enter("S550_2", "S550Weeks2", c.weeks);
    r.enter("S550_2", "S550WeeksPrior2", c.before);
    r.enter("S550_3", "S550Line4502", c.l450);
    r.enter("S550_3", "S550Line4522", c.l452);
    r.enter("S550_3", "S550Line4802", c.l480);
    EXPECT_TRUE(r.is("S550_3", "S550_3_10", c.maximum));
    EXPECT_TRUE(r.is("S550_3", "S550Line4622", c.maximum));
    EXPECT_TRUE(r.is("S550_3", "S550Line4602", c.l460));
    EXPECT_TRUE(r.is("S550_3", "S550Line4702", c.l470));
    EXPECT_TRUE(r.is("S550_3", "S550Line4902", c.l490));
    // Only the second placement is filled, so the total over the placements equals its credit.
    EXPECT_TRUE(r.is("S550_3", "S550LineL", c.l490));
    EXPECT_TRUE(r.is("S550_2", "S550_2_90", c.l460));  // copied for the filing map
  }
}

TEST(Schedule550, RatesOfPageTwoReachLine460) {
  Schedule550 r;
  r.enter("S550_2", "S550Line300", "500000");  // 12.5 % and 27.5 %
  r.enter("S550_3", "S550Line4501", "1000");
  r.enter("S550_3", "S550Line4521", "2000");
  EXPECT_TRUE(r.is("S550_3", "S550Line4601", "675"));  // 125 + 550
}

TEST(Schedule550, PartnershipShareIsTheClaim) {
  struct Case {
    bool partnership;
    const char *percent, *l42, *l44, *claim;
  };
  // Without a partnership the percentage is ignored and the whole 5000 is claimed. With one the
  // claim is the share, 5000 * 0.5 = 2500, and a percentage of 0 gives a claim of 0 rather than
  // falling back to the full credit.
  const Case cases[] = {
      {false, "0.5", "0", "0", "5000"},
      {true, "0.5", "5000", "2500", "2500"},
      {true, "0", "5000", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partnership ? c.percent : "no partnership");
    Schedule550 r;
    r.enter("S550", "S550Line150", flag(c.partnership));
    r.enter("S550", "S550Line170", c.percent);
    r.enter("S550_3", "S550Line4801", "3000");  // no weeks: the credit is 0
    r.enter("S550_3", "S550Line4901", "3000");
    r.enter("S550_3", "S550Line4905", "2000");
    EXPECT_TRUE(r.is("S550_3", "S550LineL", "5000"));
    EXPECT_TRUE(r.is("S550_3", "S550_3_42", c.l42));
    EXPECT_TRUE(r.is("S550_3", "S550_3_44", c.l44));
    EXPECT_TRUE(r.is("S550_3", "S550LineM", c.claim));
    // This cell keeps the credit before the partnership share: it stays 5000 even where the claim
    // is 2500 or 0.
    EXPECT_TRUE(r.is("S550_2", "S550_2_135", "5000"));
    EXPECT_TRUE(r.is("S550_2", "S550_2_134", "1"));
  }
}

TEST(Schedule550, NotHarmonizedShowsNoticeAndError) {
  for (const char* language : {"0", "1"}) {
    Schedule550 r(false);
    r.values["Language"] = language;
    // The language is changed after the fixture has built the return, so a new run is needed
    // before the notice is read.
    r.forceExecution();
    EXPECT_TRUE(r.is("S550", "S550_1", "0"));
    EXPECT_EQ(r.text("S550", "S550_2"), "");
    EXPECT_EQ(r.text("S550", "S550_7"), language[0] == '0' ? "Not used for fiscal years ending before 2009"
                                                            : "Non utilisé pour les exercices se terminant avant 2009");
    EXPECT_FALSE(r.truth("S550", "PrintS550"));
    EXPECT_TRUE(r.is("S550_3", "S550_3_48", "0"));
    EXPECT_TRUE(r.truth("S550", "S550_25"));
    // S550_26 and S550_30 are on for an untouched harmonized return; here S550_25 stands alone and
    // the others must stay silent.
    for (const char* c : {"S550_26", "S550_27", "S550_28", "S550_29", "S550_30"}) EXPECT_FALSE(r.truth("S550", c)) << c;
  }
}

TEST(Schedule550, ConditionsOfAHarmonizedReturn) {
  Schedule550 r;
  EXPECT_EQ(r.text("S550", "S550_2"), "55*1");
  EXPECT_EQ(r.text("S550", "S550_7"), "");
  EXPECT_EQ(r.text("S550", "S550_5"), "20131231");
  EXPECT_EQ(r.text("S550", "S550_22"), "Version: 1.0 - 7 T2-13");
  EXPECT_TRUE(r.truth("S550", "PrintS550"));
  EXPECT_TRUE(r.is("S550_2", "S550_2_67", "1"));
  // A new page: line 150 No, line 200 Yes, line 210 No; salaries and the claim missing.
  EXPECT_TRUE(r.truth("S550", "S550_12"));
  EXPECT_TRUE(r.truth("S550", "S550Line200"));
  EXPECT_TRUE(r.truth("S550", "S550_18"));
  EXPECT_FALSE(r.truth("S550", "S550_25"));
  EXPECT_TRUE(r.truth("S550", "S550_26"));
  EXPECT_FALSE(r.truth("S550", "S550_27"));
  EXPECT_FALSE(r.truth("S550", "S550_28"));
  EXPECT_FALSE(r.truth("S550", "S550_29"));
  EXPECT_TRUE(r.truth("S550", "S550_30"));
  EXPECT_EQ(r.read("S550", "S550_24")->doubleValue(), Decimal::parse("1"));

  // Line 300 missing is spared only by a first year after both incorporation and amalgamation.
  r.given("ID", "Line070", flag(true));
  r.forceExecution();
  EXPECT_TRUE(r.truth("S550", "S550_26"));
  r.given("ID", "Line071", flag(true));
  r.forceExecution();
  EXPECT_FALSE(r.truth("S550", "S550_26"));

  // A partnership needs its name and percentage.
  r.enter("S550", "S550Line150", flag(true));
  EXPECT_FALSE(r.truth("S550", "S550_12"));
  // The diagnostic needs both entries: it comes on with the tick, stays on after the name alone
  // and clears only when the percentage follows.
  EXPECT_TRUE(r.truth("S550", "S550_27"));
  r.enterText("S550", "S550Line160", "Partners LP");
  EXPECT_TRUE(r.truth("S550", "S550_27"));
  r.enter("S550", "S550Line170", "0.4");
  EXPECT_FALSE(r.truth("S550", "S550_27"));

  r.enter("S550", "S550_16", flag(true));
  EXPECT_FALSE(r.truth("S550", "S550Line200"));
  EXPECT_TRUE(r.truth("S550", "S550_28"));
  r.enter("S550", "S550Line210", flag(true));
  EXPECT_TRUE(r.truth("S550", "S550_29"));
  EXPECT_FALSE(r.truth("S550", "S550_18"));

  r.enter("S550", "S550_9", TaxValue::initString("416-555.1234"));
  // Only the hyphen is removed from the typed number; the dot stays.
  EXPECT_EQ(r.text("S550", "S550_10"), "416555.1234");
}

}  // namespace
}  // namespace ld::schedules54_550tests
