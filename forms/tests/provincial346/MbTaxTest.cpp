// Schedule 383, Manitoba tax: the income at the small business and general rates, the active
// business income recalculated with nine eighths of the partnership limits, the tax by the days
// of each rate period and the effective rates, with figures worked out by hand.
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

struct MbReturn : PartnershipReturn {
  MbReturn(const char* start, const char* end, const char* days, const char* province = "6")
      : PartnershipReturn({"S383", "S383_2"}, start, end, days, province) {}
};

TEST(Schedule383, TaxAtTheRatesOfEachPeriod) {
  struct Case {
    const char *what, *start, *end, *days, *province, *mb, *line360, *canada, *l425, *limit;
    const char *a, *d, *h, *i, *lowDays, *highDays, *lowTax, *highTax, *tax, *lowRate, *highRate;
  };
  // Lines 400 and 405 are 600,000 throughout; D = line 425 x 400,000 / the federal limit.
  const Case cases[] = {
      // H = 400,000 x 600,000 / 600,000; 200,000 x 12 %.
      {"calendar 2013", "2013.001", "2013.365", "365", "6", "600000", "0", "600000", "500000", "500000", "600000",
       "400000", "400000", "200000", "0", "365", "0", "24000", "24000", "0", "0.12"},
      // 30 days of November 2010: 400,000 x 30 / 365 x 1 % = 328.77 -> 329; rate 0.3 / 365 = 0.00082.
      {"November 2010 to October 2011", "2010.305", "2011.304", "365", "6", "600000", "0", "600000", "500000",
       "500000", "600000", "400000", "400000", "200000", "30", "365", "329", "24000", "24329", "0.00082", "0.12"},
      // Before July 2009: 181 days at 1 %, 400,000 x 181 / 365 x 1 % = 1,983.56 -> 1,984; no general rate.
      {"ending June 2009", "2008.183", "2009.181", "365", "6", "600000", "0", "600000", "500000", "500000",
       "600000", "400000", "400000", "200000", "181", "0", "1984", "0", "1984", "0.00496", "0"},
      // A short year: D = 125,000 x 400,000 / 250,000; H = 200,000 x 300,000 / 600,000.
      {"short year", "2013.001", "2013.181", "181", "6", "300000", "0", "600000", "125000", "250000", "300000",
       "200000", "100000", "200000", "0", "181", "0", "24000", "24000", "0", "0.12"},
      {"line 360 when schedule 5 is blank", "2013.001", "2013.365", "365", "6", "0", "100000", "0", "500000",
       "500000", "100000", "400000", "0", "100000", "0", "365", "0", "12000", "12000", "0", "0.12"},
      {"non-resident", "2013.001", "2013.365", "365", "15", "0", "100000", "100000", "500000", "500000", "0",
       "400000", "0", "0", "0", "365", "0", "0", "0", "0", "0.12"},
      {"no federal limit", "2013.001", "2013.365", "365", "6", "100000", "0", "100000", "500000", "0", "100000", "0",
       "0", "100000", "0", "365", "0", "12000", "12000", "0", "0.12"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    MbReturn r(c.start, c.end, c.days, c.province);
    r.num("S5", "ManTaxableIncome", c.mb);
    // With no Canadian income to divide by, amount H is 0 and the whole 100,000 goes to amount I.
    r.num("S5", "CdnTaxableIncome", c.canada);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_4", "Line400", "600000");
    r.num("T2_4", "Line405", "600000");
    r.num("T2_4", "Line425", c.l425);
    // A federal limit of zero must not be divided by: amounts D and H come out as 0, and all the
    // income is taxed at 12 %.
    r.num("T2_4", "T2Line4", c.limit);
    EXPECT_EQ(r.number("S383", "S383_6"), c.a);
    EXPECT_EQ(r.number("S383", "S383_10"), c.d);
    EXPECT_EQ(r.number("S383", "MBLineH"), c.h);
    EXPECT_EQ(r.number("S383", "MBLineI"), c.i);
    // The low-rate days run from the start of 2009 to the end of November 2010, so the year from
    // July 2008 to June 2009 counts only its last 181 days.
    EXPECT_EQ(r.number("S383_2", "S383_2_12"), c.lowDays);
    EXPECT_EQ(r.number("S383_2", "S383_2_33"), c.highDays);
    // The divisor shows the days of the year only when the rate period has days of its own;
    // otherwise the cell is 0.
    EXPECT_EQ(r.number("S383_2", "S383_2_15"), std::string(c.lowDays) == "0" ? "0" : c.days);
    EXPECT_EQ(r.number("S383_2", "S383_2_36"), std::string(c.highDays) == "0" ? "0" : c.days);
    EXPECT_EQ(r.number("S383_2", "S383_2_20"), c.lowTax);
    EXPECT_EQ(r.number("S383_2", "S383_2_38"), c.highTax);
    EXPECT_EQ(r.number("S383_2", "MBTax383"), c.tax);
    // Effective rates are rounded to five decimals: 1 % x 181 / 365 = 0.0049589 becomes 0.00496.
    // The general rate depends on the days, not on the tax, so province 15 shows 0.12 with no tax.
    EXPECT_EQ(r.number("S383_2", "MBLowerRate383"), c.lowRate);
    EXPECT_EQ(r.number("S383_2", "MBHigherRate383"), c.highRate);
  }
}

TEST(Schedule383, LineXFromThePartnershipsOfScheduleSeven) {
  struct Case {
    const char *what, *typedIncome3;
    const char *excess3, *totalExcess, *least, *sum, *after450, *x, *b;
  };
  // Row 1: 150,000 against 100,001 x 9 / 8 = 112,501.125 -> 112,501; row 2: 50,000 against 90,000;
  // row 3 empty or 10,000 typed. Lines 370 + 380 = 100,000; line 450 250,000; income 300,000.
  const Case cases[] = {
      {"from schedule 7", nullptr, "0", "37499", "37499", "200000", "50000", "250000", "250000"},
      {"income of row 3 typed", "10000", "10000", "47499", "47499", "210000", "40000", "260000", "260000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    MbReturn r("2013.001", "2013.365", "365");
    // Keys are row and column, with the income in column 2 and the limit in column 6. The 999,999
    // of row 4 must stay out: the totals below hold only if the first three rows are used.
    r.partnerships = {{{1, 2}, "150000"}, {{1, 6}, "100001"}, {{2, 2}, "50000"},
                      {{2, 6}, "80000"},  {{4, 2}, "999999"}, {{4, 6}, "999999"}};
    r.num("S7_2", "S7Line370", "60000");
    r.num("S7_2", "S7Line380", "40000");
    r.num("S7_3", "S7Line450", "250000");
    r.num("S7_3", "CanadianABI", "300000");
    r.num("T2_4", "Line400", "200000");
    if (c.typedIncome3) r.enter("S383", "S383_35", c.typedIncome3);
    EXPECT_EQ(r.number("S383", "S383_26"), "112501");
    EXPECT_EQ(r.number("S383", "S383_27"), "37499");
    EXPECT_EQ(r.number("S383", "S383_28"), "112501");
    EXPECT_EQ(r.number("S383", "S383_31"), "90000");
    EXPECT_EQ(r.number("S383", "S383_33"), "50000");
    EXPECT_EQ(r.number("S383", "S383_37"), c.excess3);
    EXPECT_EQ(r.number("S383", "S383_39"), c.totalExcess);
    // The lesser figure of each row: 112,501 + 50,000.
    EXPECT_EQ(r.number("S383", "S383_40"), "162501");
    EXPECT_EQ(r.number("S383", "S383_44"), c.least);
    EXPECT_EQ(r.number("S383", "S383_45"), c.sum);
    EXPECT_EQ(r.number("S383", "S383_47"), c.after450);
    EXPECT_EQ(r.number("S383", "MBLineX"), c.x);
    EXPECT_EQ(r.number("S383", "S383_7"), c.b);
    EXPECT_EQ(r.number("S383", "S383_14"), "0");
  }
}

TEST(Schedule383, PageRecordsAndTabChain) {
  const auto& p1 = testing::builtPage("S383");
  const auto& p2 = testing::builtPage("S383_2");
  EXPECT_EQ(p1.page.PrintSelector, "S383_51");
  EXPECT_EQ(p2.page.PrintSelector, "S383_2_42");
  EXPECT_EQ(p1.page.Title, "S383 MB Tax");
  EXPECT_EQ(p2.page.FTitle, "A383 Impôt Manitoba 2");
  EXPECT_EQ(p1.tabStops(), (std::vector<std::string>{"S383_12", "S383_35", "S383_36", "S383_37", "S383_38"}));
  EXPECT_TRUE(p2.tabStops().empty());
  EXPECT_EQ(p1.fields.size(), 45u);
  EXPECT_EQ(p2.fields.size(), 12u);
}

}  // namespace
}  // namespace ld::provincialtests
