// Schedule 31: each page's calculations over hand-worked figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/tests/schedule31/Schedule31Credits.h"

namespace ld::schedule31tests {
namespace {

// Page 5: the SR&ED expenditure limit of a CCPC, alone or associated, prorated for a short year.
TEST(Schedule31Limit, ExpenditureLimitOfTheYear) {
  // One row of figures: first what the return holds, then the results expected from it. The
  // amounts are strings so that they reach the exact decimal helpers without passing through
  // binary floating point.
  struct Case {
    const char* what;
    bool ccpc, associated;
    const char *days, *income, *capital, *allocated;  // null: left blank
    const char *line390, *line398, *limit29, *line400, *line410;
  };
  // The limit is worked from income and capital, held between 0 and 3,000,000, and only then
  // prorated. Income of 300,000 counts as 500,000, so the first row gives 8,000,000 - 5,000,000 =
  // 3,000,000. Income of 800,000 gives 8,000,000 - 8,000,000 = 0. Days matter only below 357, and
  // the prorated limit is in whole dollars, as 1,495,890.41 becoming 1,495,890 shows.
  const Case cases[] = {
      // (8,000,000 - 10 x 500,000) x 40,000,000 / 40,000,000
      {"income below 500,000", true, false, "365", "300000", nullptr, nullptr, "300000", "0", "3000000", "0", "3000000"},
      // (8,000,000 - 6,000,000) x 30,000,000 / 40,000,000
      {"income and capital", true, false, "365", "600000", "10000000", nullptr, "600000", "10000000", "1500000", "0",
       "1500000"},
      {"income of 800,000", true, false, "365", "800000", nullptr, nullptr, "800000", "0", "0", "0", "0"},
      {"capital capped at 40 million", true, false, "365", "2000000", "55000000", nullptr, "2000000", "40000000", "0",
       "0", "0"},
      // 3,000,000 x 182 / 365 = 1,495,890.41
      {"short year of 182 days", true, false, "182", nullptr, nullptr, nullptr, "0", "0", "3000000", "0", "1495890"},
      {"357 days are not prorated", true, false, "357", nullptr, nullptr, nullptr, "0", "0", "3000000", "0", "3000000"},
      // 3,000,000 x 356 / 365 = 2,926,027.40
      {"356 days are", true, false, "356", nullptr, nullptr, nullptr, "0", "0", "3000000", "0", "2926027"},
      {"366 days count as 365", true, false, "366", nullptr, nullptr, nullptr, "0", "0", "3000000", "0", "3000000"},
      {"associated, full year", true, true, "365", "300000", "5000000", "2000000", "0", "0", "3000000", "2000000",
       "2000000"},
      // 2,000,000 x 182 / 365 = 997,260.27
      {"associated, short year", true, true, "182", nullptr, nullptr, "2000000", "0", "0", "3000000", "2000000", "997260"},
      {"allocation above 3 million", true, true, "365", nullptr, nullptr, "5000000", "0", "0", "3000000", "3000000",
       "3000000"},
      {"not a CCPC", false, false, "365", "300000", "1000000", "2000000", "0", "0", "3000000", "0", "0"},
      {"not a CCPC, short year", false, false, "182", nullptr, nullptr, nullptr, "0", "0", "3000000", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each row keeps one row's entries out of the next, since an entry left out
    // here must be truly blank.
    Schedule31 p;
    // This replaces the 365 days set by the constructor, and it is done before any cell of the new
    // return is read.
    p.values["DaysinFY"] = c.days;
    p.given("T2_4", "CCPCAllYear", flag(c.ccpc));
    p.given("AssociateWorkchart", "Associate_Associated", flag(c.associated));
    if (c.allocated) p.given("S49", "AssociateLimit2", amount(c.allocated));
    if (c.income) p.type("S31_4b", "S31_4_11", c.income);
    if (c.capital) p.type("S31_4b", "S31_4_14", c.capital);
    EXPECT_TRUE(p.is("S31_4", "S31Line390", c.line390));
    EXPECT_TRUE(p.is("S31_4", "S31Line398", c.line398));
    EXPECT_TRUE(p.is("S31_4b", "S31_4_29", c.limit29));
    EXPECT_TRUE(p.is("S31_4b", "S31Line400", c.line400));
    EXPECT_TRUE(p.is("S31_4b", "S31Line410", c.line410));
    // The two boxes exclude each other, and both are off when the corporation is not a CCPC, so
    // neither can be worked out as the plain opposite of the other.
    EXPECT_EQ(p.truth("S31_4b", "S31_4_8"), c.ccpc && c.associated);
    EXPECT_EQ(p.truth("S31_4b", "S31_4_9"), c.ccpc && !c.associated);
    EXPECT_TRUE(p.is("S31_4", "S31Line385", c.ccpc && c.associated ? "1" : "2"));
  }
}

// The proposed capital is the chart's cumulative figure less 10,000,000, held between 0 and
// 40,000,000, and what the user types takes its place.
TEST(Schedule31Limit, CapitalProposedFromAssociatesChart) {
  struct Case {
    const char *cumulative, *yearEnd, *want;
  };
  // 15,000,000 - 10,000,000 = 5,000,000; 60,000,000 gives 50,000,000, cut to 40,000,000; 9,000,000
  // would fall below zero and gives 0. Dates are a year and a day of the year, so 2008.056 is 31 +
  // 25 days, and the same 15,000,000 then proposes nothing.
  const Case cases[] = {{"15000000", "2013.365", "5000000"},
                        {"60000000", "2013.365", "40000000"},
                        {"9000000", "2013.365", "0"},
                        {"15000000", "2008.056", "0"}};  // a year ending by 25 February 2008
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cumulative);
    Schedule31 p;
    p.values["FYEnd"] = c.yearEnd;
    p.given("T2_4", "CCPCAllYear", flag(true));
    p.given("AssociateWorkchart", "Associate_CumCapital", amount(c.cumulative));
    EXPECT_TRUE(p.is("S31_4b", "S31_4_14", c.want));
  }
  Schedule31 p;
  p.given("T2_4", "CCPCAllYear", flag(true));
  p.given("AssociateWorkchart", "Associate_CumCapital", amount("15000000"));
  p.type("S31_4b", "S31_4_14", "12345");
  EXPECT_TRUE(p.is("S31_4", "S31Line398", "12345"));
}

TEST(Schedule31Limit, ExpendituresFromFormT661AndLine103) {
  Schedule31 p;
  p.given("T661_5", "SREDQCurrent", amount("100000"));
  p.given("T661_5", "SREDQCapital", amount("20000"));
  p.given("T661_5", "SREDQRepayments", amount("5000"));
  p.type("S31_3", "S31Line103", "1000");
  EXPECT_TRUE(p.is("S31_4b", "S31Line350", "101000"));
  EXPECT_TRUE(p.is("S31_4b", "S31Line360", "20000"));
  EXPECT_TRUE(p.is("S31_4b", "S31Line370", "5000"));
  EXPECT_TRUE(p.is("S31_4b", "S31Line380", "126000"));
}

// Page 4: the account of the credit on qualified property, its claim against Part I tax and refund.
TEST(Schedule31QualifiedProperty, AccountClaimAndRefund) {
  struct Case {
    const char* what;
    const char *opening, *l210, *expired, *invest10, *invest5, *l250, *carryBack, *l280, *part1;
    bool qualifying;
    const char *l220, *l240, *l242, *total, *l260, *b, *e, *l320;
  };
  const Case cases[] = {
      {"opening balance not below 0", "100", "30", "80", nullptr, nullptr, nullptr, nullptr, nullptr, "0", false, "0",
       "0", "0", "0", "0", "0", "0", "0"},
      // 12,346 x 10% = 1,234.6 and x 5% = 617.3, both rounded
      {"rates of 10 and 5 percent", nullptr, nullptr, nullptr, "12346", "12346", nullptr, nullptr, nullptr, "0", false,
       "0", "1235", "617", "1852", "0", "1852", "0", "1852"},
      // 10,000 available, 2,000 carried back, 1,000 to Part VII: 7,000 left, 5,000 of tax
      {"claim limited by the tax", "10000", nullptr, nullptr, nullptr, nullptr, nullptr, "2000", "1000", "5000", false,
       "10000", "0", "0", "10000", "5000", "2000", "0", "2000"},
      {"claim limited by the credit", "10000", nullptr, nullptr, nullptr, nullptr, nullptr, "2000", "1000", "9000", false,
       "10000", "0", "0", "10000", "7000", "0", "0", "0"},
      {"carry-back above the credit", "1000", nullptr, nullptr, nullptr, nullptr, nullptr, "2000", "1000", "9000", false,
       "1000", "0", "0", "1000", "0", "0", "0", "0"},
      // C = 30,000 x 10% = 3,000; D = B = 3,000 - 1,000 = 2,000; E = 40% of 2,000
      {"refund of a qualifying corporation", nullptr, nullptr, nullptr, "30000", nullptr, nullptr, nullptr, "1000", "0",
       true, "0", "3000", "0", "3000", "0", "2000", "800", "1200"},
      {"no refund otherwise", nullptr, nullptr, nullptr, "30000", nullptr, nullptr, nullptr, "1000", "0", false, "0",
       "3000", "0", "3000", "0", "2000", "0", "2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule31 p;
    p.given("T2_7", "ITCPart1Tax", amount(c.part1));
    // The opening and expired amounts belong to the S31_ITC chart and are put in as "0" when the
    // row has none, while the page's own entries below are left untouched when null.
    p.given("S31_ITC", "QPITCBF", amount(c.opening ? c.opening : "0"));
    p.given("S31_ITC", "QPITCExpired", amount(c.expired ? c.expired : "0"));
    if (c.l210) p.type("S31_4", "S31Line210", c.l210);
    if (c.invest10) p.type("S31_4", "seeUser5", c.invest10);
    if (c.invest5) p.type("S31_4", "seeUser4", c.invest5);
    if (c.l250) p.type("S31_4", "S31Line250", c.l250);
    if (c.carryBack) p.type("S31_4", "S31Line901", c.carryBack);
    if (c.l280) p.type("S31_4", "S31Line280", c.l280);
    p.tick("S31_3", "ITCQualified", c.qualifying);
    EXPECT_TRUE(p.is("S31_4", "S31Line220", c.l220));
    EXPECT_TRUE(p.is("S31_4", "S31Line240", c.l240));
    EXPECT_TRUE(p.is("S31_4", "S31Line242", c.l242));
    EXPECT_TRUE(p.is("S31_4", "QPITCTotal", c.total));
    EXPECT_TRUE(p.is("S31_4", "S31Line260", c.l260));
    EXPECT_TRUE(p.is("S31_4", "ITCLineB", c.b));
    EXPECT_TRUE(p.is("S31_4", "ITCLineE", c.e));
    EXPECT_TRUE(p.is("S31_4", "S31Line310", c.e));
    // The closing balance is B less the refund: 2,000 - 800 = 1,200 for the qualifying
    // corporation, and the whole of B when there is no refund.
    EXPECT_TRUE(p.is("S31_4", "S31Line320", c.l320));
  }
}

// With nothing entered the page still shows the three earlier year ends, while the filing flags
// wait for a carry-back amount.
TEST(Schedule31QualifiedProperty, CarryBackYearsAndFilingFlags) {
  Schedule31 p;
  EXPECT_FALSE(p.truth("S31_3", "S31_3_55"));
  EXPECT_FALSE(p.truth("S31_3", "S31_3_77"));
  EXPECT_TRUE(p.is("S31_4", "S31_4_6", "1"));
  // The prefix of a cell name does not tell its page: this S31_3 cell is read on S31_4. The same
  // happens elsewhere, so a lookup needs the page and the cell together.
  EXPECT_TRUE(p.is("S31_4", "S31_3_78", "2012.366"));  // 31 December 2012, a leap year
  EXPECT_TRUE(p.is("S31_4", "S31_3_80", "2011.365"));
  EXPECT_TRUE(p.is("S31_4", "S31_3_82", "2010.365"));
  // One carry-back entry on page 4 is enough to reach S31_3_70 and to turn on both flags on page
  // 3.
  p.type("S31_4", "S31Line902", "500");
  EXPECT_TRUE(p.is("S31_4", "S31_3_70", "500"));
  EXPECT_TRUE(p.truth("S31_3", "S31_3_55"));
  EXPECT_TRUE(p.truth("S31_3", "S31_3_77"));
}

// Page 6, part 11: 35 percent within the limit for a CCPC, 20 percent beyond it.
TEST(Schedule31Sred, CurrentYearCreditAtBothRates) {
  // The field type is the CompanyType value of the return, and l460 is the only entry typed on the
  // page. The other inputs are results of page 5 that are put in directly.
  struct Case {
    const char* what;
    const char *type, *current, *capital, *limit, *repaid, *l460;
    const char *j, *k, *l, *m, *n, *o, *total;
  };
  const Case cases[] = {
      {"all current within the limit", "1", "150000", "0", "3000000", "0", nullptr, "52500", "0", "2850000", "0", "0",
       "0", "52500"},
      {"current above the limit", "1", "3200000", "100000", "3000000", "0", nullptr, "1050000", "40000", "0", "0",
       "20000", "0", "1110000"},
      {"capital fills the rest", "1", "2900000", "250000", "3000000", "0", nullptr, "1015000", "0", "100000", "35000",
       "30000", "0", "1080000"},
      {"a public corporation", "3", "2900000", "250000", "3000000", "0", nullptr, "0", "0", "100000", "0", "30000", "0",
       "30000"},
      {"an Alberta professional corporation", "6", "150000", "0", "3000000", "0", nullptr, "52500", "0", "2850000", "0",
       "0", "0", "52500"},
      // 4,000 x 35% + 6,000 x 20%
      {"repayments at both rates", "1", "0", "0", "0", "10000", "4000", "0", "0", "0", "0", "0", "2600", "2600"},
      {"line 460 above the repayments", "3", "0", "0", "0", "10000", "12000", "0", "0", "0", "0", "0", "4200", "4200"},
      {"cents kept", "1", "1001.01", "0", "3000000", "0", nullptr, "350.35", "0", "2998998.99", "0", "0", "0",
       "350.35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule31 p;
    p.values["CompanyType"] = c.type;
    p.given("S31_4b", "S31Line350", amount(c.current));
    p.given("S31_4b", "S31Line360", amount(c.capital));
    // The limit is put in as a figure, not worked out on page 5, so a row can pair it with a
    // company type or expenditures freely.
    p.given("S31_4b", "S31Line410", amount(c.limit));
    p.given("S31_4b", "S31Line370", amount(c.repaid));
    // From here on the page names run one behind the printed numbers: S31_5 is page 6, S31_6 is
    // page 7, and so on up to S31_14, page 15.
    if (c.l460) p.type("S31_5", "S31Line460", c.l460);
    EXPECT_TRUE(p.is("S31_5", "ITCLineJ", c.j));
    EXPECT_TRUE(p.is("S31_5", "S31_5_5", c.k));
    EXPECT_TRUE(p.is("S31_5", "S31_5_6", c.l));
    EXPECT_TRUE(p.is("S31_5", "ITCLineM", c.m));
    EXPECT_TRUE(p.is("S31_5", "S31_5_10", c.n));
    EXPECT_TRUE(p.is("S31_5", "ITCLineO", c.o));
    EXPECT_TRUE(p.is("S31_5", "ITCLine473", c.total));
    EXPECT_TRUE(p.is("S31_5", "S31Line540", c.total));
  }
}

// Page 6, part 12: the account, the claim after the earlier credits and the closing balance.
TEST(Schedule31Sred, AccountAndClaimAfterTheEarlierCredits) {
  // The steps below build on one return, so their order matters: later entries change balances
  // that the earlier checks have already read.
  Schedule31 p;
  p.given("S31_ITC", "SITCBF", amount("10000"));
  p.given("S31_ITC", "SITCExpired", amount("2000"));
  p.given("S31_4b", "S31Line350", amount("150000"));
  p.given("S31_4b", "S31Line410", amount("3000000"));
  // Part I tax of 30,000 less the earlier claims 4,000 + 5,000 + 1,000 leaves 20,000.
  p.given("T2_7", "ITCPart1Tax", amount("30000"));
  p.given("S31_4", "S31Line260", amount("4000"));
  p.given("S31_10", "S31Line885", amount("5000"));
  p.given("S31_11", "S31Line660", amount("1000"));
  // The opening 10,000 comes from the chart; less the expired 2,000 it leaves 8,000. The credit of
  // the year is 150,000 x 35% = 52,500, so 60,500 is available. The tax left limits the claim to
  // 20,000, and 40,500 goes on to line Q.
  EXPECT_TRUE(p.is("S31_5", "S31Part12", "10000"));
  EXPECT_TRUE(p.is("S31_5", "S31Line520", "8000"));
  EXPECT_TRUE(p.is("S31_5", "SITCNew", "52500"));
  EXPECT_TRUE(p.is("S31_5", "SITCTotal", "60500"));
  EXPECT_TRUE(p.is("S31_5", "S31Line560", "20000"));
  EXPECT_TRUE(p.is("S31_5", "ITCLineQ", "40500"));
  EXPECT_TRUE(p.truth("S31_5", "S31_5_18"));
  EXPECT_FALSE(p.truth("S31_5", "S31_5_39"));
  p.given("S31_6", "ITCLineZ", amount("10000.40"));
  p.given("S31_6", "ITCLineHH", amount("0"));
  p.forceExecution();
  EXPECT_TRUE(p.is("S31_5", "S31Line620", "30500"));  // 30,499.60 in whole dollars
  // A typed opening balance replaces the chart's; a carry-back and Part VII transfer above the credit.
  p.type("S31_5", "S31Part12", "3000");
  EXPECT_TRUE(p.is("S31_5", "S31Line520", "1000"));
  // The credit is now 1,000 + 52,500 = 53,500, while the carry-back and the transfer take 50,000 +
  // 5,000 = 55,000. Nothing is left to claim, although 20,000 of tax is still open, and line Q
  // stops at 0.
  p.type("S31_6", "S31Line911", "50000");
  p.type("S31_5", "S31Line580", "5000");
  EXPECT_TRUE(p.is("S31_5", "S31_5_32", "50000"));
  EXPECT_TRUE(p.is("S31_5", "S31Line560", "0"));
  EXPECT_TRUE(p.is("S31_5", "ITCLineQ", "0"));
  EXPECT_TRUE(p.truth("S31_5", "S31_5_39"));
}

// Page 7: the refund of a qualifying corporation (R to Z) and of another corporation (AA to HH).
TEST(Schedule31Refunds, QualifyingExcludedAndOtherCorporations) {
  // The inputs are all results of page 6. The expected values fall into two groups, s to z for a
  // qualifying corporation and aa to hh for another one; the group that does not apply must read
  // 0.
  struct Case {
    const char* what;
    bool qualifying, excluded;
    const char *q, *current, *o, *j, *m;
    const char *s, *t, *v, *w, *x, *z, *aa, *cc, *ff, *hh;
  };
  // Qualifying: of the 80,000 in T, 50,000 is V and 30,000 is W, and X is 40% of W = 12,000. V is
  // refunded in full, so Z = 62,000; with the excluded box V is refunded at 40% too, so Z = 20,000
  // + 12,000 = 32,000. Not qualifying: HH = 20,000 + 40% x 30,000 = 32,000. X keeps its cents
  // (400.4), but FF is in whole dollars: 40% of 1,001 is 400.
  const Case cases[] = {
      {"qualifying", true, false, "100000", "80000", "0", "50000", "0", "80000", "80000", "50000", "30000", "12000",
       "62000", "0", "0", "0", "0"},
      {"qualifying and excluded", true, true, "100000", "80000", "0", "50000", "0", "80000", "80000", "50000", "30000",
       "12000", "32000", "0", "0", "0", "0"},
      {"qualifying, cents kept in X", true, false, "5000", "1001", "0", "0", "0", "1001", "1001", "0", "1001", "400.4",
       "400.4", "0", "0", "0", "0"},
      // S = 540 + 550 - O = 90,000 - 10,000
      {"qualifying with repayments", true, false, "100000", "90000", "10000", "50000", "0", "80000", "80000", "50000",
       "30000", "12000", "62000", "0", "0", "0", "0"},
      {"not qualifying", false, false, "60000", "80000", "0", "20000", "30000", "0", "0", "0", "0", "0", "0", "60000",
       "20000", "12000", "32000"},
      {"not qualifying, excluded box ignored", false, true, "60000", "80000", "0", "20000", "1001", "0", "0", "0", "0",
       "0", "0", "60000", "20000", "400", "20400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule31 p;
    // Both boxes are set in each row, off as well as on, so no row relies on what an untouched box
    // reads as.
    p.tick("S31_3", "ITCQualified", c.qualifying);
    p.tick("S31_6", "S31Line650", c.excluded);
    p.given("S31_5", "ITCLineQ", amount(c.q));
    p.given("S31_5", "S31Line540", amount(c.current));
    p.given("S31_5", "ITCLineO", amount(c.o));
    p.given("S31_5", "ITCLineJ", amount(c.j));
    p.given("S31_5", "ITCLineM", amount(c.m));
    EXPECT_TRUE(p.is("S31_6", "S31_6_7", c.s));
    EXPECT_TRUE(p.is("S31_6", "S31_6_8", c.t));
    EXPECT_TRUE(p.is("S31_6", "S31_6_10", c.v));
    EXPECT_TRUE(p.is("S31_6", "S31_6_11", c.w));
    EXPECT_TRUE(p.is("S31_6", "S31_6_13", c.x));
    EXPECT_TRUE(p.is("S31_6", "ITCLineZ", c.z));
    EXPECT_TRUE(p.is("S31_6", "S31_6_16", c.aa));
    EXPECT_TRUE(p.is("S31_6", "S31_6_18", c.cc));
    EXPECT_TRUE(p.is("S31_6", "S31_6_22", c.ff));
    EXPECT_TRUE(p.is("S31_6", "ITCLineHH", c.hh));
    // The code and its opposite flag follow the box alone. They change even for a corporation that
    // does not qualify, where the box has no effect on the amounts.
    EXPECT_TRUE(p.is("S31_6", "S31_6_5", c.excluded ? "1" : "2"));
    EXPECT_EQ(p.truth("S31_6", "S31_6_4"), !c.excluded);
  }
}

// Page 7's switches and the print selectors of every page that follow them.
TEST(Schedule31Switches, IncludedPrintedAndLineCodes) {
  Schedule31 p;
  // The T2 print switch is already on from the constructor, so it is the lack of any schedule 31
  // amount that keeps the schedule out of the return and unprinted.
  EXPECT_FALSE(p.truth("S31_6", "IncludeT2S31"));
  EXPECT_FALSE(p.truth("S31_6", "PrintITC"));
  EXPECT_TRUE(p.is("S31_2", "S31_2_11", "2"));
  for (const char* c : {"S31_2_6", "S31_2_7", "S31_2_8", "S31_2_12"}) EXPECT_TRUE(p.is("S31_2", c, "1")) << c;
  struct Selector {
    const char *page, *cell;
  };
  // One print selector for each page of the schedule except S31_6, which holds the PrintITC switch
  // that they follow. A page added to the schedule needs its row here to be covered.
  const Selector selectors[] = {{"S31_2", "S31_2_16"},  {"S31_3", "S31_3_90"},  {"S31_4", "S31_4_36"},
                                {"S31_4b", "PrintS31_5"}, {"S31_5", "S31_5_47"}, {"S31_7", "S31_7_55"},
                                {"S31_8", "S31_8_30"},  {"S31_9", "S31_9_64"},  {"S31_10", "S31_10_37"},
                                {"S31_12", "PrintCCSITC"}, {"S31_13", "S31_13_40"}, {"S31_14", "S31_14_23"},
                                {"S31_11", "S31_11_70"}};
  for (auto& s : selectors) EXPECT_TRUE(p.is(s.page, s.cell, "0")) << s.page;

  // Only a recapture: the schedule belongs to the return and prints, except the apprenticeship page.
  p.type("S31_8", "S31line760", "2500");
  EXPECT_TRUE(p.truth("S31_6", "IncludeT2S31"));
  EXPECT_TRUE(p.truth("S31_6", "PrintITC"));
  // The apprenticeship page needs a credit of its own besides the common switch, so a recapture
  // alone leaves its selector at 0.
  for (auto& s : selectors) EXPECT_TRUE(p.is(s.page, s.cell, std::string(s.page) == "S31_11" ? "0" : "1")) << s.page;
  // Belonging to the return and printing are separate switches: turning the T2 print off clears
  // PrintITC but must leave IncludeT2S31 true.
  p.given("T2_1", "PrintT2", amount("0"));
  p.forceExecution();
  EXPECT_TRUE(p.truth("S31_6", "IncludeT2S31"));
  EXPECT_FALSE(p.truth("S31_6", "PrintITC"));

  // Ticking the box on page 3 moves the line code on page 2 from 2 to 1, the usual yes and no
  // codes of these pages, and the opposite flag on page 3 goes off.
  p.tick("S31_3", "ITCQualified");
  EXPECT_TRUE(p.is("S31_2", "S31_2_11", "1"));
  EXPECT_FALSE(p.truth("S31_3", "S31_2_10"));
}

// Page 3: the investment rows' filled and incomplete flags and their total.
TEST(Schedule31Investments, RowFlagsAndTotal) {
  // The two flags answer different questions: filled means that something was entered in the row,
  // incomplete that a filled row still lacks a valid part.
  struct Case {
    const char* what;
    const char *cls, *desc, *date, *prov, *amt;
    bool filled, incomplete;
  };
  // An empty row is not incomplete, or every unused row would be flagged. A zero amount and a
  // province of 0 count as missing. The date must not fall after the year end: 2013.150 is 30 May
  // 2013 and passes, while 2014.010 is 10 January 2014 and flags an otherwise complete row.
  const Case cases[] = {
      {"empty row", "", "", nullptr, "", nullptr, false, false},
      {"an amount only", "", "", nullptr, "", "5000", true, true},
      {"a class only", "8", "", nullptr, "", nullptr, true, true},
      {"complete", "8", "Crane", "2013.150", "2", "5000", true, false},
      {"zero amount", "8", "Crane", "2013.150", "2", "0", true, true},
      {"province left on Select", "8", "Crane", "2013.150", "0", "5000", true, true},
      {"available for use after the tax year", "8", "Crane", "2014.010", "2", "5000", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule31 p;
    p.enterText("S31_3", "S31_3_17", c.cls);
    p.enterText("S31_3", "S31_3_19", c.desc);
    if (c.date) p.type("S31_3", "S31_3_20", c.date);
    p.enterText("S31_3", "S31_3_21", c.prov);
    if (c.amt) p.type("S31_3", "S31_3_22", c.amt);
    EXPECT_EQ(p.truth("S31_3", "S31_3_16"), c.filled);
    EXPECT_EQ(p.truth("S31_3", "S31_3_23"), c.incomplete);
    // The class is repeated in a second cell, compared as text because an empty class must stay an
    // empty string and not become a number.
    EXPECT_EQ(p.read("S31_3", "S31_3_24")->stringValue(), c.cls);
  }
  // Amounts typed without a class, description, date or province still count in the total: 1,000 +
  // 250 + 4,000 = 5,250. The incomplete flag warns but does not hold an amount back.
  Schedule31 p;
  p.type("S31_3", "S31_3_13", "1000");
  p.type("S31_3", "S31_3_40", "250");
  p.type("S31_3", "S31_3_52", "4000");
  EXPECT_TRUE(p.is("S31_3", "ITCCode14", "5250"));
}

// Pages 8 and 9: the recapture of SR&ED credits, calculations 1 to 3 and the total OO.
TEST(Schedule31Recapture, CalculationsAndTotal) {
  // The fields d and f are the lines of calculation 2, where line E is the l750 entry, and oo is
  // the total of the three calculations.
  struct Case {
    const char* what;
    const char *l700, *l710, *rate, *proceeds, *provided, *l750, *l760;
    const char *lesser, *d, *f, *oo;
    bool flag1, flag2;
  };
  const Case cases[] = {
      {"calculation 1", "5000", "3200", nullptr, nullptr, nullptr, nullptr, nullptr, "3200", "0", "0", "3200", true,
       false},
      {"line 700 alone", "5000", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "0", "0", "0", "0", true, false},
      // 10% x 50,000 - 1,000 = 4,000
      {"D below E", nullptr, nullptr, "0.10", "50000", "1000", "9000", nullptr, "0", "4000", "4000", "4000", false, true},
      {"E below D", nullptr, nullptr, "0.10", "50000", "1000", "3000", nullptr, "0", "4000", "3000", "3000", false, true},
      {"E blank", nullptr, nullptr, "0.10", "50000", "1000", nullptr, nullptr, "0", "4000", "0", "0", false, true},
      {"A x B below C", nullptr, nullptr, "0.10", "5000", "1000", "9000", nullptr, "0", "0", "0", "0", false, true},
      {"a rate only", nullptr, nullptr, "0.2", nullptr, nullptr, nullptr, nullptr, "0", "0", "0", "0", false, true},
      // 12.5% x 1,001 = 125.125, kept exact
      {"exact decimals", nullptr, nullptr, "0.125", "1001", nullptr, "200", nullptr, "0", "125.125", "125.125",
       "125.125", false, true},
      {"all three", "1200", "1500", "0.10", "50000", "1000", "800", "2500", "1200", "4000", "800", "4500", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule31 p;
    if (c.l700) p.type("S31_7", "S31_7_7", c.l700);
    if (c.l710) p.type("S31_7", "S31_7_8", c.l710);
    if (c.rate) p.type("S31_7", "S31_7_31", c.rate);
    if (c.proceeds) p.type("S31_7", "S31_7_32", c.proceeds);
    if (c.provided) p.type("S31_7", "S31_7_33", c.provided);
    if (c.l750) p.type("S31_8", "S31Line7502", c.l750);
    if (c.l760) p.type("S31_8", "S31line760", c.l760);
    EXPECT_TRUE(p.is("S31_7", "S31_7_9", c.lesser));
    EXPECT_TRUE(p.is("S31_7", "S31LineII", c.lesser));
    EXPECT_TRUE(p.is("S31_8", "S31_8_7", c.d));
    EXPECT_TRUE(p.is("S31_8", "S31_8_9", c.f));
    EXPECT_TRUE(p.is("S31_8", "S31_8_26", c.f));
    EXPECT_TRUE(p.is("S31_8", "S31LineOO", c.oo));
    // Line E is typed on S31_8 and shown again beside its row on S31_7, where a blank entry reads
    // as 0.
    EXPECT_TRUE(p.is("S31_7", "S31_7_35", c.l750 ? c.l750 : "0"));
    EXPECT_EQ(p.truth("S31_7", "S31_7_6"), c.flag1);
    EXPECT_EQ(p.truth("S31_7", "S31_7_30"), c.flag2);
    EXPECT_FALSE(p.truth("S31_7", "S31_7_2"));  // the rows used are the second ones
    EXPECT_EQ(p.truth("S31_8", "S31_8_23"), c.l760 != nullptr);
  }
}

// Pages 10 and 11: the mining expenditures and the credit at four rates, claimed after page 4's.
TEST(Schedule31Mining, ExpendituresCreditAndClaim) {
  Schedule31 p;
  p.type("S31_9", "S31Line810", "100000");
  p.type("S31_9", "S31Line811", "20000");
  p.type("S31_9", "S31_9_41", "5000");
  p.enterText("S31_9", "S31_9_40", "Camp");
  p.type("S31_10", "S31Line832", "10000");
  p.type("S31_10", "S31Line835", "2000");
  EXPECT_TRUE(p.is("S31_10", "S31Line830", "125000"));
  EXPECT_TRUE(p.is("S31_10", "S31_9_60", "115000"));
  EXPECT_TRUE(p.is("S31_10", "S31LineYY", "117000"));
  EXPECT_TRUE(p.truth("S31_10", "S31Diag_0310014"));  // expenditures without a credit
  EXPECT_FALSE(p.truth("S31_9", "S31_9_42"));
  EXPECT_TRUE(p.truth("S31_9", "S31_9_31"));
  // Typing amounts in the four rate lines gives a credit, which also clears the diagnostic checked
  // above.
  for (const char* l : {"S31Line870", "S31Line872", "S31Line874", "S31Line876"}) p.type("S31_10", l, "1000");
  EXPECT_TRUE(p.is("S31_10", "S31Line880", "260"));  // 100 + 50 + 70 + 40
  EXPECT_FALSE(p.truth("S31_10", "S31Diag_0310014"));
  p.type("S31_10", "S31Line870", "12345");
  // The credit at 10 percent keeps its tenths here: 12,345 gives 1,234.5, whereas page 4 rounds
  // its 10 percent line to whole dollars.
  EXPECT_TRUE(p.is("S31_10", "S31Line870a", "1234.5"));

  struct Case {
    const char *opening, *l841, *expired, *l860, *carryBack, *part1, *l260;
    const char *l850, *l885, *used, *l890;
  };
  const Case cases[] = {
      {"5000", "1000", "4500", nullptr, nullptr, "50000", "0", "0", "0", "0", "0"},
      {nullptr, nullptr, nullptr, "10000", nullptr, "50000", "45000", "0", "5000", "5000", "5000"},
      {nullptr, nullptr, nullptr, "10000", "3000", "50000", "45000", "0", "5000", "8000", "2000"},
      {nullptr, nullptr, nullptr, "10000", "12000", "50000", "45000", "0", "0", "12000", "-2000"},
      {nullptr, nullptr, nullptr, "10000", nullptr, "50000", "60000", "0", "0", "0", "10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l860 ? c.l860 : "opening");
    Schedule31 q;
    q.given("S31_ITC", "PPITCBF", amount(c.opening ? c.opening : "0"));
    q.given("S31_ITC", "PPMITCExpired", amount(c.expired ? c.expired : "0"));
    q.given("T2_7", "ITCPart1Tax", amount(c.part1));
    q.given("S31_4", "S31Line260", amount(c.l260));
    if (c.l841) q.type("S31_10", "S31Line841", c.l841);
    if (c.l860) q.type("S31_10", "S31Line860", c.l860);
    if (c.carryBack) q.type("S31_10", "S31Line921", c.carryBack);
    EXPECT_TRUE(q.is("S31_10", "S31Line850", c.l850));
    EXPECT_TRUE(q.is("S31_10", "S31Line885", c.l885));
    EXPECT_TRUE(q.is("S31_10", "MITCUsed", c.used));
    EXPECT_TRUE(q.is("S31_10", "S31Line890", c.l890));
    // The flag follows the entry of a carry-back and not its size against the credit.
    EXPECT_EQ(q.truth("S31_10", "S31_10_22"), c.carryBack != nullptr);
  }
}

TEST(Schedule31Mining, IncompleteRows) {
  struct Case {
    const char *l800, *l805, *l806, *l807;
    bool incomplete;
  };
  const Case cases[] = {{"Lac Noir", "", "", "", true},
                        {"Lac Noir", "T-1", "", "M-9", false},
                        {"", "", "Abitibi", "", true},
                        {"", "", "", "", false}};
  for (const Case& c : cases) {
    Schedule31 p;
    p.enterText("S31_9", "S31_9_3", c.l800);
    p.enterText("S31_9", "S31_9_16", c.l805);
    p.enterText("S31_9", "S31_9_17", c.l806);
    p.enterText("S31_9", "S31_9_18", c.l807);
    EXPECT_EQ(p.truth("S31_9", "S31_9_4"), c.incomplete) << c.l800 << "/" << c.l806;
  }
}

// Page 12: the apprentices' credit, line 611 as filed and the claim after pages 4 and 11.
TEST(Schedule31Apprenticeship, CreditAccountAndLine611) {
  Schedule31 p;
  p.enterText("S31_11", "S31_11_7", "Jane Doe");
  p.enterText("S31_11", "S31_11_8", "Electrician");
  p.type("S31_11", "S31_11_9", "25000");
  p.type("S31_11", "S31_11_16", "18750");
  p.type("S31_11", "S31_11_23", "5000");  // no texts: counts, but its row is not filed
  EXPECT_TRUE(p.is("S31_11", "S31_11_10", "2500"));
  EXPECT_TRUE(p.is("S31_11", "S31_11_11", "2000"));
  EXPECT_TRUE(p.is("S31_11", "S31_11_18", "1875"));
  EXPECT_TRUE(p.is("S31_11", "S31_11_25", "500"));
  EXPECT_TRUE(p.is("S31_11", "S31Line640", "4375"));
  EXPECT_FALSE(p.truth("S31_11", "S31_11_12"));
  EXPECT_FALSE(p.truth("S31_11", "S31_11_20"));
  EXPECT_TRUE(p.truth("S31_11", "S31_11_70"));  // a credit: the page prints

  // Not ticked while related: the calculated box is; ticked: line 611 is filed as true.
  p.given("S9", "IncludeT2S9", flag(true));
  // Exactly one of the two cells is true while the corporation is related: S31_11_3 before the box
  // is ticked and S31_11_4 after.
  EXPECT_TRUE(p.truth("S31_11", "S31_11_3"));
  EXPECT_FALSE(p.truth("S31_11", "S31_11_4"));
  p.tick("S31_11", "S31Line611");
  EXPECT_FALSE(p.truth("S31_11", "S31_11_3"));
  EXPECT_TRUE(p.truth("S31_11", "S31_11_4"));
  p.values["FYEnd"] = "2006.121";  // a year ending on 1 May 2006
  p.forceExecution();
  EXPECT_FALSE(p.truth("S31_11", "S31_11_4"));

  struct Case {
    const char *opening, *l612, *expired, *l630, *carried, *part1, *l260, *l885;
    const char *l625, *app, *l660, *used, *l690;
  };
  const Case cases[] = {
      {"3000", "500", "1000", "100", nullptr, "0", "0", "0", "1500", "5975", "0", "0", "5975"},
      // AppITC 5,975 less 1,000 carried back; 10,000 - 4,000 - 5,000 of tax left
      {"3000", "500", "1000", "100", "1000", "10000", "4000", "5000", "1500", "5975", "1000", "2000", "3975"},
      {"3000", "500", "1000", "100", "9000", "10000", "0", "0", "1500", "5975", "0", "9000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carried ? c.carried : "no carry-back");
    Schedule31 q;
    q.given("S31_ITC", "AITCBF", amount(c.opening));
    q.given("S31_ITC", "AITCExpired", amount(c.expired));
    q.given("T2_7", "ITCPart1Tax", amount(c.part1));
    q.given("S31_4", "S31Line260", amount(c.l260));
    q.given("S31_10", "S31Line885", amount(c.l885));
    // The same three pay amounts as above, so that the credit of the year is again 4,375.
    q.type("S31_11", "S31_11_9", "25000");
    q.type("S31_11", "S31_11_16", "18750");
    q.type("S31_11", "S31_11_23", "5000");
    q.type("S31_11", "S31Line612", c.l612);
    q.type("S31_11", "S31Line630", c.l630);
    // The carry-back is typed on S31_12, although the account that it reduces and the flag that it
    // sets are on S31_11.
    if (c.carried) q.type("S31_12", "S31Line931", c.carried);
    EXPECT_TRUE(q.is("S31_11", "S31Line625", c.l625));
    EXPECT_TRUE(q.is("S31_11", "AppITC", c.app));
    EXPECT_TRUE(q.is("S31_11", "S31Line660", c.l660));
    EXPECT_TRUE(q.is("S31_11", "AITCUsed", c.used));
    EXPECT_TRUE(q.is("S31_11", "S31Line690", c.l690));
    EXPECT_EQ(q.truth("S31_11", "S31_11_55"), c.carried != nullptr);
  }
}

// Pages 13 and 14: the child care spaces table, the credit of the year and its account.
TEST(Schedule31ChildCare, TableCreditAndAccount) {
  Schedule31 p;
  p.type("S31_12", "S31_12_12", "2");
  p.enterText("S31_12", "S31_12_13", "12 Main St., Moncton");
  p.type("S31_12", "S31_12_14", "2013.200");
  p.type("S31_12", "S31_12_15", "50000");
  p.type("S31_12", "S31_12_24", "1000");  // an amount alone: flagged, still counted
  EXPECT_FALSE(p.truth("S31_12", "S31_12_19"));
  EXPECT_TRUE(p.truth("S31_12", "S31_12_28"));
  EXPECT_FALSE(p.truth("S31_12", "S31_12_20"));
  // The total takes in the flagged row: 50,000 + 1,000. The flags mark what is missing and do not
  // change the amounts.
  EXPECT_TRUE(p.is("S31_12", "S31Line715", "51000"));
  p.type("S31_12", "S31_12_14", "2014.031");  // spaces created after the tax year
  EXPECT_TRUE(p.truth("S31_12", "S31_12_19"));
  // The date is put back inside the tax year, so the steps that follow start from a complete first
  // row again.
  p.type("S31_12", "S31_12_14", "2013.200");
  p.type("S31_12", "S31Line705", "5000");
  p.type("S31_12", "S31Line725", "21000");
  p.type("S31_12", "S31Line735", "1000");
  EXPECT_TRUE(p.is("S31_12", "S31Line745", "36000"));  // 56,000 - 21,000 + 1,000
  EXPECT_TRUE(p.is("S31_13", "S31Line780", "0"));      // no spaces typed: no credit
  p.type("S31_13", "S31Line755", "2");
  EXPECT_TRUE(p.is("S31_13", "S31Line780", "9000"));  // 36,000 / 4 against 20,000
  // 56,000 - 21,000 + 65,001 = 100,001, chosen to check two things at once: the quarter is rounded
  // to 25,000, and the limit of 20,000 for two spaces then takes over.
  p.type("S31_12", "S31Line735", "65001");            // 100,001 / 4 = 25,000.25
  EXPECT_TRUE(p.is("S31_13", "S31_13_3", "25000"));
  EXPECT_TRUE(p.is("S31_13", "S31Line780", "20000"));

  struct Case {
    const char *opening, *expired, *l260, *l560, *l660, *carried;
    const char *l775, *ccsitc, *l785, *l790;
  };
  // With 36,000 and two spaces the credit of the year is 9,000, so the first rows hold 4,000 +
  // 9,000 = 13,000. In the second row the earlier claims of 11,000 exceed the tax of 10,000 and
  // nothing can be claimed. In the third the carry-back of 14,000 leaves no credit to claim, and
  // the closing balance is 9,000 - 14,000 = -5,000.
  const Case cases[] = {
      // 10,000 - 3,000 - 2,000 - 0 - 1,000 leaves 4,000
      {"5000", "1000", "3000", "2000", "1000", nullptr, "4000", "13000", "4000", "9000"},
      {"5000", "1000", "6000", "4000", "1000", nullptr, "4000", "13000", "0", "13000"},
      {"0", "0", "0", "0", "0", "14000", "0", "9000", "0", "-5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l260);
    Schedule31 q;
    q.given("S31_12", "S31Line745", amount("36000"));
    q.given("S31_ITC", "CCITCBF", amount(c.opening));
    q.given("S31_ITC", "CCITCExpired", amount(c.expired));
    q.given("T2_7", "ITCPart1Tax", amount("10000"));
    // This credit is claimed last, against the tax left by the credits of the other pages. Mining
    // is not set here, which is the 0 in the worked sum above.
    q.given("S31_4", "S31Line260", amount(c.l260));
    q.given("S31_5", "S31Line560", amount(c.l560));
    q.given("S31_11", "S31Line660", amount(c.l660));
    q.type("S31_13", "S31Line755", "2");
    if (c.carried) q.type("S31_13", "S31Line941", c.carried);
    EXPECT_TRUE(q.is("S31_13", "S31Line775", c.l775));
    EXPECT_TRUE(q.is("S31_13", "CCSITC", c.ccsitc));
    EXPECT_TRUE(q.is("S31_13", "S31Line785", c.l785));
    EXPECT_TRUE(q.is("S31_13", "S31Line790", c.l790));
  }
}

// Page 15: the child care spaces recapture and the total recapture beside it.
TEST(Schedule31ChildCare, Recapture) {
  Schedule31 p;
  p.type("S31_14", "S31Line795", "3000");
  EXPECT_TRUE(p.is("S31_14", "S31_14_10", "0"));
  p.type("S31_14", "S31Line797", "2000");
  p.type("S31_14", "S31Line792", "500");
  p.type("S31_14", "S31Line799", "100");
  EXPECT_TRUE(p.is("S31_14", "S31_14_10", "2000"));
  EXPECT_TRUE(p.is("S31_14", "S31_14_12", "2600"));
  EXPECT_TRUE(p.is("S31_14", "S31_14_14", "2600"));
  p.type("S31_8", "S31line760", "400");
  EXPECT_TRUE(p.is("S31_14", "S31_14_15", "3000"));  // counted once: 2,600 + 400 of page 9
}

}  // namespace
}  // namespace ld::schedule31tests
