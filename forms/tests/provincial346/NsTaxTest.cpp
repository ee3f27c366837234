// Schedule 346, Nova Scotia tax before credits: the income at the lower and higher rates, the
// lower rates by the days of each period, the offshore share, and the partnership amounts of
// schedule 7, with figures worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/functions/DocumentRoles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"
#include "forms/tests/provincial346/PartnershipReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

struct NsReturn : PartnershipReturn {
  NsReturn(const char* start, const char* end, const char* days, const char* province = "2")
      : PartnershipReturn({"S346", "S346_2"}, start, end, days, province) {}
};

TEST(Schedule346, TaxAtTheLowerAndHigherRates) {
  // Rows are filled by position, so a member added or moved here shifts the values after it in
  // every row. The members up to l425 are inputs; those from a to both are the expected cells,
  // compared as text.
  struct Case {
    const char *what, *start, *end, *days, *province, *ns, *offshore, *line360, *taxable, *foreign;
    const char *l400, *l405, *l425;
    const char *a, *least, *f, *g, *d2011, *d2012, *d2013, *lower, *higher, *cc, *dd, *ee;
    bool both;
  };
  const Case cases[] = {
      // D = 500,000 x 0.8; F = 400,000 x 300,000 / 1,000,000; 120,000 x 3.5 % + 180,000 x 16 %.
      {"calendar 2013", "2013.001", "2013.365", "365", "2", "300000", "0", "0", "1000000", "0", "500000",
       "500000", "500000", "300000", "400000", "120000", "180000", "0", "0", "365", "4200", "28800", "33000",
       "0", "33000", false},
      // 120,000 x (184 / 365) x 4 % = 2,419.73 -> 2,420; x (181 / 365) x 3.5 % = 2,082.74 -> 2,083.
      {"July 2012 to June 2013", "2012.183", "2013.181", "365", "2", "300000", "0", "0", "1000000", "0",
       "500000", "500000", "500000", "300000", "400000", "120000", "180000", "0", "184", "181", "4503", "28800",
       "33303", "0", "33303", false},
      // 366 days: 120,000 x (184 / 366) x 4.5 % = 2,714.75 -> 2,715; x (182 / 366) x 4 % = 2,386.89 -> 2,387.
      {"July 2011 to June 2012", "2011.182", "2012.182", "366", "2", "300000", "0", "0", "1000000", "0",
       "500000", "500000", "500000", "300000", "400000", "120000", "180000", "184", "182", "0", "5102", "28800",
       "33902", "0", "33902", false},
      // Both allocations: DD = 39,000 x 100,000 / 400,000.
      {"Nova Scotia and offshore", "2013.001", "2013.365", "365", "2", "300000", "100000", "0", "400000", "0",
       "200000", "500000", "500000", "400000", "200000", "200000", "200000", "0", "0", "365", "7000", "32000",
       "39000", "9750", "29250", true},
      {"only offshore income", "2013.001", "2013.365", "365", "2", "0", "100000", "0", "100000", "0", "0", "0",
       "0", "100000", "0", "0", "100000", "0", "0", "365", "0", "16000", "16000", "0", "16000", false},
      {"line 360 when schedule 5 is blank", "2013.001", "2013.365", "365", "2", "0", "0", "50000", "50000", "0",
       "50000", "50000", "500000", "50000", "50000", "50000", "0", "0", "0", "365", "1750", "0", "1750", "0",
       "1750", false},
      {"multiple jurisdictions", "2013.001", "2013.365", "365", "12", "0", "0", "50000", "50000", "0", "50000",
       "50000", "500000", "0", "50000", "0", "0", "0", "0", "365", "0", "0", "0", "0", "0", false},
      // Foreign income above the taxable income: no lower rate.
      {"foreign income above the taxable income", "2013.001", "2013.365", "365", "2", "100000", "0", "0",
       "100000", "150000", "100000", "100000", "100000", "100000", "80000", "0", "100000", "0", "0", "365", "0",
       "16000", "16000", "0", "16000", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    NsReturn r(c.start, c.end, c.days, c.province);
    r.num("S5", "NSTaxableIncome", c.ns);
    r.num("S5", "NSOffshore", c.offshore);
    r.num("S5", "ForeignTaxableIncome", c.foreign);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_3", "TaxableIncome", c.taxable);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.l405);
    r.num("T2_4", "Line425", c.l425);
    EXPECT_EQ(r.number("S346", "S346_6"), c.a);
    EXPECT_EQ(r.number("S346", "S346_15"), c.least);
    EXPECT_EQ(r.number("S346", "S346_19"), c.f);
    EXPECT_EQ(r.number("S346", "S346_23"), c.g);
    // These cells split the tax year by calendar year, and the three add up to its length. From
    // 2012.183 to 2013.181 that is 184 days in 2012, a leap year, and 181 in 2013.
    EXPECT_EQ(r.number("S346_2", "seeCalc195"), c.d2011);
    EXPECT_EQ(r.number("S346_2", "seeCalc198"), c.d2012);
    EXPECT_EQ(r.number("S346_2", "seeCalc45"), c.d2013);
    // Each period's tax is rounded before the sum. For July 2012 to June 2013, 2,420 + 2,083 gives
    // 4,503, while rounding the unrounded sum 4,502.47 once would give 4,502.
    EXPECT_EQ(r.number("S346_2", "S346_2_2"), c.lower);
    EXPECT_EQ(r.number("S346_2", "S346_2_4"), c.higher);
    EXPECT_EQ(r.number("S346_2", "S346LineCC"), c.cc);
    // The offshore share is taken out of CC only when both allocations are present. With offshore
    // income alone DD stays 0 and EE keeps the whole 16,000.
    EXPECT_EQ(r.number("S346_2", "S346LineDD"), c.dd);
    EXPECT_EQ(r.number("S346_2", "S346LineEE"), c.ee);
    EXPECT_EQ(r.read("S346_2", "NSBoth")->boolValue(), c.both);
  }
}

// Same amounts as the last row of the table above, where F is 0. The divisor cell itself is not
// floored: it shows 100,000 - 150,000 as it is, so the guard has to sit in F.
TEST(Schedule346, ForeignAboveTaxableShowsNegDivisor) {
  NsReturn r("2013.001", "2013.365", "365");
  r.num("S5", "NSTaxableIncome", "100000");
  r.num("T2_3", "TaxableIncome", "100000");
  r.num("S5", "ForeignTaxableIncome", "150000");
  EXPECT_EQ(r.number("S346", "S346_21"), "-50000");
}

// Follows the partnership rows down to the reduced limits: each income is split into an eligible
// part, up to 80 % of the row's limit, and an excess, and the totals then reduce lines M and R of
// schedule 7.
TEST(Schedule346, PartnershipRowsOfScheduleSeven) {
  struct Case {
    const char *what, *typedIncome3;
    const char *excess3, *eligible3, *totalExcess, *totalEligible, *least, *sum, *m, *r;
  };
  // Row 1: 450,000 against 450,000 x 0.8 = 360,000: excess 90,000, eligible 360,000. Row 2: 100,000
  // against 160,000. Row 3: 200,000 (or 50,000 typed) against 80,000. Lines 370 + 380 = 50,000.
  const Case cases[] = {
      {"from schedule 7", nullptr, "120000", "80000", "210000", "540000", "50000", "590000", "10000", "90000"},
      {"income of row 3 typed", "50000", "0", "50000", "90000", "510000", "50000", "560000", "40000", "60000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    NsReturn r("2013.001", "2013.365", "365");
    // Keys are record and field: field 2 is the income and field 6 the limit before the 80 %. The
    // fourth record is there to show that it does not reach the totals; if it did, its 999,999
    // would swamp them.
    r.partnerships = {{{1, 2}, "450000"}, {{1, 6}, "450000"}, {{2, 2}, "100000"}, {{2, 6}, "200000"},
                      {{3, 2}, "200000"}, {{3, 6}, "100000"}, {{4, 2}, "999999"}, {{4, 6}, "999999"}};
    r.num("S7_2", "S7Line370", "30000");
    r.num("S7_2", "S7Line380", "20000");
    r.num("S7_3", "S7LineM", "600000");
    r.num("S7_3", "S7LineR", "100000");
    // A typed income replaces the one from schedule 7, while the limit of 80,000 still comes from
    // the record. 50,000 is under it, so the excess drops from 120,000 to 0 and all 50,000 is
    // eligible.
    if (c.typedIncome3) r.enter("S346", "S346_35", c.typedIncome3);
    EXPECT_EQ(r.number("S346", "S346_28"), "360000");
    EXPECT_EQ(r.number("S346", "S346_29"), "90000");
    EXPECT_EQ(r.number("S346", "S346_30"), "360000");
    EXPECT_EQ(r.number("S346", "S346_33"), "0");
    EXPECT_EQ(r.number("S346", "S346_34"), "100000");
    EXPECT_EQ(r.number("S346", "S346_36"), "80000");
    EXPECT_EQ(r.number("S346", "S346_37"), c.excess3);
    EXPECT_EQ(r.number("S346", "S346_38"), c.eligible3);
    EXPECT_EQ(r.number("S346", "S346_39"), c.totalExcess);
    EXPECT_EQ(r.number("S346", "S346_40"), c.totalEligible);
    EXPECT_EQ(r.number("S346", "S346_43"), "50000");
    EXPECT_EQ(r.number("S346", "S346_44"), c.least);
    EXPECT_EQ(r.number("S346", "S346_45"), c.sum);
    // The two results are chained: 600,000 - 590,000 leaves 10,000 of line M, and that remainder
    // comes off line R, 100,000 - 10,000 = 90,000.
    EXPECT_EQ(r.number("S346", "S346_47"), c.m);
    EXPECT_EQ(r.number("S346", "S346_49"), c.r);
  }
}

TEST(Schedule346, PageRecordsAndTabChain) {
  const auto& p1 = testing::builtPage("S346");
  const auto& p2 = testing::builtPage("S346_2");
  EXPECT_EQ(p1.page.PrintSelector, "S346_51");
  EXPECT_EQ(p2.page.PrintSelector, "S346_2_13");
  EXPECT_EQ(p2.page.Title, "S346 NS Tax page 2");
  EXPECT_EQ(p2.page.FTitle, "A346 Impôt de la N-E, page 2");
  // Only the four cells of the third partnership row are tab stops, in the order income, limit,
  // excess, eligible. Page 2 has none.
  EXPECT_EQ(p1.tabStops(), (std::vector<std::string>{"S346_35", "S346_36", "S346_37", "S346_38"}));
  EXPECT_TRUE(p2.tabStops().empty());
  EXPECT_EQ(p1.fields.size(), 40u);
  EXPECT_EQ(p2.fields.size(), 23u);
}

}  // namespace
}  // namespace ld::provincialtests
