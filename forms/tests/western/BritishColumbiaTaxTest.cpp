// Schedule 427, both pages: the British Columbia income at the lower and higher rates, and the
// tax by the days of each rate period (2.5 %; 11 % to January 1, 2010, 10 % from January 1,
// 2011 to March 31, 2013, 11 % from April 1, 2013). Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

using testing::EngineReturn;

// Two pages of one return are filled here with figures from Schedule 5, the T2 and Schedule 7, and
// the computed cells are read back as text. Bc sets the header values that the pages need before a
// read: province, year start and end as year.day (2013.151 is May 31, 2013) and the number of
// days. Each test then gives amounts through num, types into the page's own cells through enter,
// and compares. The last test looks at the built page records instead of a return.
struct Bc : EngineReturn {
  Bc(const char* start, const char* end, const char* days, const char* province = "9") {
    addPage("S427");
    addPage("S427_2");
    values["Province"] = province;
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    texts["CompanyName"] = "Coastal Timber Ltd.";
    texts["BN"] = "123456782RC0001";
    texts["FormsVersion"] = "2013.1";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "T2-13";
  }
  // The amount goes through Decimal from its text, so a figure such as 123457 never passes through
  // a binary double in the test itself.
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule427, TaxByRatePeriodsByHand) {
  // The inputs come first, then the wanted cells in the order of the form. entered2 is null where
  // nothing is typed; suffix 1 belongs to the first calculation (2009 below) and suffix 2 to the
  // second, and the one that does not apply is wanted as 0.
  struct Case {
    const char *what, *start, *end, *days, *bc, *canada, *l400, *l405, *l425, *entered2;
    bool box1, box2;
    const char *h1, *i1, *h2, *i2;
    const char *daysLow1, *daysLow2, *lower, *days1, *days2, *days3, *tax1, *tax2, *tax3, *total;
  };
  // Each rate period is rounded to a dollar before the total is taken. In calendar 2013 the exact
  // parts 2,465.75 and 8,287.67 would add up to 10,753.42 and a total of 23,253; rounded one by
  // one they give 2,466 + 8,288 + 12,500 = 23,254.
  const Case cases[] = {
      // Calendar 2013: 500,000 at 2.5 % = 12,500; 100,000 x 90 / 365 x 10 % = 2,465.75 -> 2,466
      // and 100,000 x 275 / 365 x 11 % = 8,287.67 -> 8,288.
      {"calendar 2013", "2013.001", "2013.365", "365", "600000", "600000", "600000", "600000", "500000",
       nullptr, false, true, "0", "0", "500000", "100000", "0", "365", "12500", "0", "90", "275", "0", "2466",
       "8288", "23254"},
      // June 1, 2012 to May 31, 2013: 304 days at 10 % (8,328.77 -> 8,329), 61 at 11 %
      // (1,838.36 -> 1,838); no Canadian income, so nothing at the lower rate.
      {"straddling April 1, 2013", "2012.153", "2013.151", "365", "100000", "0", "100000", "100000",
       "500000", nullptr, false, true, "0", "0", "0", "100000", "0", "365", "0", "0", "304", "61", "0",
       "8329", "1838", "10167"},
      // 2009: the first calculation with the business limit at 4/5; half of B1 = 100,000 is in
      // British Columbia: 50,000 at 2.5 % and 50,000 at 11 %.
      {"tax year 2009", "2009.001", "2009.365", "365", "100000", "200000", "100000", "100000", "500000",
       nullptr, true, false, "50000", "50000", "0", "0", "365", "0", "1250", "365", "0", "0", "5500", "0",
       "0", "6750"},
      // An entered amount above the income: the lower-rate income stops at A2.
      {"lower rate capped", "2013.001", "2013.365", "365", "300000", "300000", "300000", "300000", "500000",
       "900000", false, true, "0", "0", "300000", "0", "0", "365", "7500", "0", "90", "275", "0", "0", "0",
       "7500"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case, so that an amount typed in one case can't reach the next.
    Bc r(c.start, c.end, c.days);
    r.num("S5", "BCTaxableIncome", c.bc);
    r.num("S5", "CdnTaxableIncome", c.canada);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.l405);
    r.num("T2_4", "Line425", c.l425);
    // The cell must stay untyped for null: a typed amount takes part in the lower-rate income, as
    // in the last case, where 900,000 is held down to the income of 300,000.
    if (c.entered2) r.enter("S427", "seeUser1", c.entered2);
    EXPECT_EQ(r.read("S427", "BCPeriod1")->boolValue(), c.box1);
    EXPECT_EQ(r.read("S427", "BCPeriod2")->boolValue(), c.box2);
    EXPECT_EQ(r.number("S427", "BCLineH1"), c.h1);
    EXPECT_EQ(r.number("S427", "BCLineI1"), c.i1);
    EXPECT_EQ(r.number("S427", "S427LineH2"), c.h2);
    EXPECT_EQ(r.number("S427", "S427LineI2"), c.i2);
    EXPECT_EQ(r.number("S427_2", "seeCalc73x"), c.daysLow1);
    EXPECT_EQ(r.number("S427_2", "seeCalc80"), c.daysLow2);
    EXPECT_EQ(r.number("S427_2", "S427LineEE"), c.lower);
    EXPECT_EQ(r.number("S427_2", "S427_3_2"), c.days1);
    EXPECT_EQ(r.number("S427_2", "S427_3_10"), c.days2);
    EXPECT_EQ(r.number("S427_2", "S427_3_14"), c.days3);
    EXPECT_EQ(r.number("S427_2", "S427_3_3"), c.tax1);
    EXPECT_EQ(r.number("S427_2", "S427_3_11"), c.tax2);
    EXPECT_EQ(r.number("S427_2", "S427_3_15"), c.tax3);
    EXPECT_EQ(r.number("S427_2", "BCTax427"), c.total);
    EXPECT_TRUE(r.read("S427_2", "Print427_2")->boolValue());
  }
}

TEST(Schedule427, BusinessLimitFourFifthsPartnerships) {
  Bc r("2009.001", "2009.365", "365");
  // The limit doesn't divide evenly, which shows that the 4/5 share keeps its fraction: 123,457 x
  // 4 / 5 = 98,765.6, not 98,766.
  r.num("T2_4", "Line425", "123457");
  EXPECT_EQ(r.number("S427", "S427_11"), "98765.6");
  EXPECT_EQ(r.number("S427", "S427LineD2"), "0");  // the second calculation is off in 2009

  // The partnership figures fit together so: 50,000 x 4/5 = 40,000 is M of row 1 and 10,000 x 4/5
  // = 8,000 is M of row 2. T is 20,000 + 5,000 = 25,000, V is 40,000 + 25,000 = 65,000, W is
  // 80,000 - 65,000 = 15,000, and X is 10,000 - 15,000 = -5,000. X may thus go below zero, while N
  // and O of a loss row stop at 0.
  r.num("S7_3", "S7Line450", "1");
  r.num("S7_3", "S7LineR", "10000");
  r.num("S7_3", "S7LineM", "80000");
  r.num("S7_2", "S7_2_39", "100000");
  r.num("S7_2", "S7_2_41", "50000");
  r.num("S7_2", "S7_2_45", "-5000");
  r.num("S7_2", "S7_2_47", "10000");
  r.num("S7_2", "S7Line370", "20000");
  r.num("S7_2", "S7Line380", "5000");
  EXPECT_TRUE(r.read("S427_2", "BCPeriod3")->boolValue());
  // The first element of the list has to name Want, because the bare braces after it give the
  // compiler no type to deduce.
  struct Want { const char *cell, *value; };
  // Row 1: M = 40,000, N = 60,000, O = 40,000; row 2 has a loss: N and O are 0.
  for (auto [cell, value] : {Want{"S427LineM11", "40000"}, {"S427LineN11", "60000"}, {"S427LineO11", "40000"},
                             {"S427LineM12", "8000"}, {"S427LineN12", "0"}, {"S427LineO12", "0"},
                             {"S427LineP1", "60000"}, {"S427LineQ1", "40000"}, {"S427LineT1", "25000"},
                             {"S427LineU1", "25000"}, {"S427LineV1", "65000"}, {"S427LineW1", "15000"},
                             {"S427LineX1", "-5000"}})
    EXPECT_EQ(r.number("S427_2", cell), value) << cell;
}

TEST(Schedule427, PageRecords) {
  const auto& p1 = testing::builtPage("S427");
  EXPECT_EQ(p1.page.Width, 815);
  EXPECT_EQ(p1.page.Height, 1055);
  EXPECT_EQ(p1.page.Title, "S427 BC Tax");
  EXPECT_EQ(p1.page.FTitle, "A427 Impôt de la C-B");
  EXPECT_EQ(p1.fields.size(), 32u);
  EXPECT_EQ(p1.checks.size(), 2u);
  // The extra parentheses keep the macro from splitting the vector at its comma. The two tab stops
  // are the cells where the user can type on page one; page two has none.
  EXPECT_EQ(p1.tabStops(), (std::vector<std::string>{"S427_13", "seeUser1"}));
  const auto& p2 = testing::builtPage("S427_2");
  EXPECT_EQ(p2.page.Title, "S427 BC Tax 2");
  EXPECT_EQ(p2.page.PrintSelector, "Print427_2");
  EXPECT_EQ(p2.fields.size(), 50u);
  EXPECT_EQ(p2.checks.size(), 1u);
  EXPECT_TRUE(p2.tabStops().empty());
  // A field finds its calculation by this name, built from page and cell: S427_3_2 on S427_2 gives
  // S427_2_S427_3_2_Script:. Renaming a field therefore means renaming its script as well.
  for (auto& f : p2.fields) EXPECT_EQ(f.ScriptSel, "S427_2_" + f.Name + "_Script:");
}

}  // namespace
}  // namespace ld::westerntests
