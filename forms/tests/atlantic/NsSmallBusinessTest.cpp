// Schedule 341, the Nova Scotia tax reduction for new small businesses, run through the
// engine's script host: the island share of the small business income by days and rates of
// each calendar period, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

// Runs schedule 341 in a simulated return and compares its cells with hand-worked figures. The
// constructor sets the tax year and the T2 print flag, the tests then feed income from T2_4 and S5
// and enter the eligibility box, and reading a cell back gives the computed result. One test
// follows the reduction from the provincial share through the days in each calendar year to the
// total. The other covers printing and the page's layout record.
struct NsSbd : EngineReturn {
  NsSbd(const char* start, const char* end, const char* days) {
    addPage("S341");
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule341, ReductionByPeriodsAndRates) {
  struct Case {
    const char *what, *start, *end, *days, *sbd, *ns, *canada;
    bool eligible;
    // Expected figures are compared as text, so they must be written as number() returns them:
    // 2,262.295… rounded to cents is "2262.3", without a trailing zero.
    const char *b, *d2011, *d2012, *d2013, *amt1, *amt2, *amt3, *c;
  };
  const Case cases[] = {
      // 100,000 x 3.5 %.
      {"calendar 2013", "2013.001", "2013.365", "365", "100000", "100000", "100000", true,
       "100000", "0", "0", "365", "0", "0", "3500", "3500"},
      // 100,000 x 184 / 365 x 4 % = 2,016.438… and 100,000 x 181 / 365 x 3.5 % = 1,735.616….
      {"July 2012 to June 2013", "2012.183", "2013.181", "365", "100000", "100000", "100000", true,
       "100000", "0", "184", "181", "0", "2016.44", "1735.62", "3752.06"},
      // 366 days: 100,000 x 184 / 366 x 4.5 % = 2,262.295… and x 182 / 366 x 4 % = 1,989.071….
      {"July 2011 to June 2012", "2011.182", "2012.182", "366", "100000", "100000", "100000", true,
       "100000", "184", "182", "0", "2262.3", "1989.07", "0", "4251.37"},
      // A third of the income in Nova Scotia: 90,000 x 1 / 3 = 30,000; 2011 only.
      {"a third, 2011", "2011.001", "2011.365", "365", "90000", "30000", "90000", true,
       "30000", "365", "0", "0", "1350", "0", "0", "1350"},
      // 10,000 x 1 / 3 = 3,333.333… -> 3,333.33; x 3.5 % = 116.66655 -> 116.67.
      {"B to cents", "2013.001", "2013.365", "365", "10000", "10000", "30000", true,
       "3333.33", "0", "0", "365", "0", "0", "116.67", "116.67"},
      {"not eligible", "2013.001", "2013.365", "365", "100000", "100000", "100000", false,
       "100000", "0", "0", "365", "0", "0", "0", "0"},
      {"no income in all provinces", "2013.001", "2013.365", "365", "100000", "100000", "0", true,
       "0", "0", "0", "365", "0", "0", "0", "0"},
      {"no tax year", "0", "0", "0", "100000", "100000", "100000", true,
       "100000", "0", "0", "0", "0", "0", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    NsSbd r(c.start, c.end, c.days);
    r.num("T2_4", "SBDBasis", c.sbd);
    r.num("S5", "NSTaxableIncome", c.ns);
    r.num("S5", "CdnTaxableIncome", c.canada);
    // The box is entered only for eligible cases. Left alone, it brings the three amounts and the
    // total to 0, while B and the day counts are still worked out.
    if (c.eligible) r.enter("S341", "NSEligible", TaxValue::initBool(true));
    EXPECT_EQ(r.number("S341", "S341_2"), c.sbd);
    // B is the small business income x Nova Scotia income / income in all provinces, and 0 when
    // that divisor is 0.
    EXPECT_EQ(r.number("S341", "S341_5"), c.b);
    for (const char* row : {"S341amtB1", "S341amtB2", "seeCalc210"}) EXPECT_EQ(r.number("S341", row), c.b) << row;
    EXPECT_EQ(r.number("S341", "S341amtB3"), c.d2011);
    EXPECT_EQ(r.number("S341", "S341amtB5"), c.d2012);
    EXPECT_EQ(r.number("S341", "S341amtB7"), c.d2013);
    // The divisor is the whole tax year on each row, even where the period has no days. With a
    // year of 0 days the amounts come out as 0.
    for (const char* n : {"S341amtB4", "S341amtB6", "S341amtB8"}) EXPECT_EQ(r.number("S341", n), c.days) << n;
    EXPECT_EQ(r.number("S341", "S341amt1"), c.amt1);
    EXPECT_EQ(r.number("S341", "S341amt2"), c.amt2);
    EXPECT_EQ(r.number("S341", "S341amt3"), c.amt3);
    // The total adds amounts already rounded to cents: 2,016.44 + 1,735.62 = 3,752.06, where the
    // unrounded sum 3,752.0548 would give 3,752.05.
    EXPECT_EQ(r.number("S341", "NSNSBD"), c.c);
    EXPECT_EQ(r.read("S341", "S341_9")->boolValue(), std::string(c.c) != "0");
  }
}

TEST(Schedule341, PrintsWithTheReturnOnly) {
  NsSbd r("2013.001", "2013.365", "365");
  // Replaces the 1 given by the constructor, so the reduction below is still computed, 1,000 x 3.5
  // % = 35, but the page's print cell stays false.
  r.num("T2_1", "PrintT2", "0");
  r.num("T2_4", "SBDBasis", "1000");
  r.num("S5", "NSTaxableIncome", "1000");
  r.num("S5", "CdnTaxableIncome", "1000");
  r.enter("S341", "NSEligible", TaxValue::initBool(true));
  EXPECT_EQ(r.number("S341", "NSNSBD"), "35");
  EXPECT_FALSE(r.read("S341", "S341_9")->boolValue());

  const auto& p = testing::builtPage("S341");
  // The selector must name the cell read above, or that check would say nothing about printing.
  EXPECT_EQ(p.page.PrintSelector, "S341_9");
  EXPECT_EQ(p.page.Title, "S341 NS New SBD");
  EXPECT_EQ(p.page.FTitle, "A341 N-E SBD");
  EXPECT_EQ(p.tabStops(), std::vector<std::string>{"NSEligible"});
  EXPECT_EQ(p.fields.size(), 19u);
  EXPECT_EQ(p.scriptLabels.size(), 3u);
}

}  // namespace
}  // namespace ld::atlantictests
