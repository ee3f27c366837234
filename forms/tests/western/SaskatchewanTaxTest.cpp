// Schedules 411 (Saskatchewan tax) and 404 (manufacturing and processing profits tax reduction)
// run through the engine's script host; figures worked out by hand from the 2013 rates.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

using testing::EngineReturn;

// Schedules 411 and 404 are loaded together into one return, with a full calendar year 2013 and
// province 7 unless a test passes other values. Amounts from Schedules 5 and 27 and the T2 go in
// through num, an amount on Schedule 411 itself through enter, and the scripts' results are read
// back as text. DateAfterjuly holds 2011.182, which is July 1, 2011, the day the lower rate
// changes. The tests cover the tax, its on/off switch, the manufacturing reduction, and then
// headers and page records.
struct Sask : EngineReturn {
  Sask(const char* province = "7", const char* start = "2013.001", const char* end = "2013.365",
       const char* days = "365") {
    addPage("S411");
    addPage("S404");
    values["Province"] = province;
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["DateAfterjuly"] = "2011.182";
    texts["CompanyName"] = "Prairie Grain Ltd.";
    texts["BN"] = "123456782RC0001";
    texts["fFYEnd"] = "2013 12 31";
    texts["FormsVersion"] = "2013.1";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "T2-13";
  }
  // Stands for an amount computed on another page. Parsing the text as Decimal keeps the figure
  // exact, such as the factor 2.5 of Schedule 404.
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule411, LowerAndHigherRatesByHand) {
  // The second line holds the inputs' results in form order: amounts A to D, the lower and higher
  // incomes, then for each lower-rate period its days, the days in the year and the tax. j is the
  // tax at the higher rate and the last figure is the total. A null entered means that S411_13 is
  // left untouched.
  struct Case {
    const char *what, *province, *start, *end, *days, *sk, *canada, *line360, *l400, *l405, *l425, *entered;
    const char *a, *b, *c, *d, *lower, *higher, *d31, *d33, *g, *d35, *d37, *h, *j, *tax;
  };
  const Case cases[] = {
      // Half the Canadian income in Saskatchewan: 400,000 x 1/2 = 200,000 at 2 %, 100,000 at 12 %.
      {"calendar 2013", "7", "2013.001", "2013.365", "365", "300000", "600000", "0", "400000", "600000",
       "500000", nullptr, "300000", "400000", "0", "400000", "200000", "100000", "0", "0", "0", "365", "365",
       "4000", "12000", "16000"},
      // An entered amount above B: C = 50,000, D = 450,000, E = 225,000.
      {"entered amount", "7", "2013.001", "2013.365", "365", "300000", "600000", "0", "400000", "600000",
       "500000", "450000", "300000", "400000", "50000", "450000", "225000", "75000", "0", "0", "0", "365",
       "365", "4500", "9000", "13500"},
      // 2011: 100,000 x 181 / 365 x 4.5 % = 2,231.51 -> 2,232 and x 184 / 365 x 2 % = 1,008.22 -> 1,008.
      {"period over July 1, 2011", "7", "2011.001", "2011.365", "365", "100000", "100000", "0", "100000",
       "100000", "500000", nullptr, "100000", "100000", "0", "100000", "100000", "0", "181", "365", "2232",
       "184", "365", "1008", "0", "3240"},
      // No allocation: nothing for a multiple-jurisdiction return, line 360 otherwise (all at 12 %
      // when no Canadian income is given).
      {"multiple jurisdictions", "12", "2013.001", "2013.365", "365", "0", "0", "50000", "50000", "50000",
       "500000", nullptr, "0", "50000", "0", "50000", "0", "0", "0", "0", "0", "365", "365", "0", "0", "0"},
      {"line 360 fallback", "7", "2013.001", "2013.365", "365", "0", "0", "50000", "50000", "50000",
       "500000", nullptr, "50000", "50000", "0", "50000", "0", "50000", "0", "0", "0", "365", "365", "0",
       "6000", "6000"},
      // An entered amount far above the income: the lower-rate income stops at amount A.
      {"lower rate capped at A", "7", "2013.001", "2013.365", "365", "300000", "300000", "0", "300000",
       "300000", "500000", "900000", "300000", "300000", "600000", "900000", "300000", "0", "0", "0", "0",
       "365", "365", "6000", "0", "6000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Dates and province are fixed when the return is made, so the amounts below are worked out
    // for the right rate periods from the first read on.
    Sask r(c.province, c.start, c.end, c.days);
    r.num("S5", "SSKTaxableIncome", c.sk);
    r.num("S5", "CdnTaxableIncome", c.canada);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.l405);
    r.num("T2_4", "Line425", c.l425);
    // Without this test the null would be passed on as an amount. Leaving the cell untyped is also
    // what makes C 0 and D equal to B in the other cases.
    if (c.entered) r.enter("S411", "S411_13", c.entered);
    EXPECT_EQ(r.number("S411", "S411_7"), c.a);
    EXPECT_EQ(r.number("S411", "S411_12"), c.b);
    // B stands in two cells, once where it is found and once where the typed amount is compared
    // with it.
    EXPECT_EQ(r.number("S411", "S411_14"), c.b);
    EXPECT_EQ(r.number("S411", "S411_15"), c.c);
    EXPECT_EQ(r.number("S411", "S411_17"), c.d);
    EXPECT_EQ(r.number("S411", "SKLineH1"), c.lower);
    EXPECT_EQ(r.number("S411", "SKLineI1"), c.higher);
    // In a year wholly after the rate change both the days and the year length of the first period
    // are wanted as 0, not 0 over 365. The 2011 case fills both periods: 181 + 184 = 365.
    EXPECT_EQ(r.number("S411", "S411_2_31"), c.d31);
    EXPECT_EQ(r.number("S411", "S411_2_33"), c.d33);
    EXPECT_EQ(r.number("S411", "S411_2_32"), c.g);
    EXPECT_EQ(r.number("S411", "S411_2_35"), c.d35);
    EXPECT_EQ(r.number("S411", "S411_2_37"), c.d37);
    EXPECT_EQ(r.number("S411", "S411_2_36"), c.h);
    EXPECT_EQ(r.number("S411", "S411_2_46"), c.j);
    EXPECT_EQ(r.number("S411", "SKTax411"), c.tax);
    EXPECT_TRUE(r.read("S411", "S411_36")->boolValue());  // always printable
  }
}

// All the inputs of a normal return are present, with a typed amount as well, so the zeros can
// come from nothing but the switch.
TEST(Schedule411, ClearedSwitchLeavesEverythingNil) {
  Sask r;
  r.num("S5", "SSKTaxableIncome", "300000");
  r.num("S5", "CdnTaxableIncome", "600000");
  r.num("T2_4", "Line400", "400000");
  r.num("T2_4", "Line405", "600000");
  r.num("T2_4", "Line425", "500000");
  r.enter("S411", "S411_13", "450000");
  // The switch is read as on before it is cleared. Without this step the test would also pass if
  // the year had never turned it on.
  EXPECT_TRUE(r.read("S411", "SKPeriod1")->boolValue());
  // SKPeriod1 is a calculated check box; the entered false must win over the calculated true, and
  // the amounts must follow it.
  r.enter("S411", "SKPeriod1", TaxValue::initBool(false));
  for (const char* cell : {"S411_7", "S411_8", "S411_9", "S411_11", "S411_15", "SKLineH1", "SKLineI1", "SKTax411"})
    EXPECT_EQ(r.number("S411", cell), "0") << cell;
}

TEST(Schedule404, ReductionByHand) {
  struct Case {
    const char *what, *p210, *p200, *s234, *s242, *canada, *line360, *line440, *line636, *factor, *l400;
    const char *a, *c, *i, *j, *k, *l, *m, *n;
    bool prints;
  };
  // The second case traced: C = 80,000 - 50,000 = 30,000; H = 10,000 x 2.5 = 25,000; I = 50,000 +
  // 25,000 + 5,000 = 80,000; J = 100,000 - 80,000 = 20,000, so K is 20,000. The share is 25,000 /
  // 100,000, which makes L 5,000, M 0.005 and N 25. In the last case C stops at 0 where A is below
  // B, yet M still shows its rate.
  const Case cases[] = {
      // K = 100,000, half in Saskatchewan: L = 50,000, M = 1 %, N = 500.
      {"half in Saskatchewan", "150000", "0", "30000", "20000", "100000", "200000", "0", "0", "0", "50000",
       "150000", "100000", "50000", "150000", "100000", "50000", "0.01", "500", true},
      // Line 200 when line 210 is nil; H = 10,000 x 2.5; a quarter share: L = 5,000, M = 0.5 %.
      {"line 200 and line 636", "0", "80000", "5000", "20000", "100000", "100000", "5000", "10000", "2.5", "50000",
       "80000", "30000", "80000", "20000", "20000", "5000", "0.005", "25", true},
      {"no Canadian income", "150000", "0", "0", "0", "0", "200000", "0", "0", "0", "50000",
       "150000", "100000", "50000", "150000", "100000", "0", "0", "0", false},
      {"profits within the small business income", "40000", "0", "30000", "20000", "100000", "200000", "0", "0", "0", "50000",
       "40000", "0", "50000", "150000", "0", "0", "0.01", "0", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sask r;
    r.num("S27_6", "S27Line210", c.p210);
    r.num("S27_4", "S27Line200", c.p200);
    r.num("S27_4", "S27_4_43", c.factor);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_6", "Line440", c.line440);
    r.num("T2_7", "Line636", c.line636);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.line360);
    r.num("T2_4", "Line425", "500000");
    r.num("S5", "S5_234", c.s234);
    r.num("S5", "S5_242", c.s242);
    r.num("S5", "CdnTaxableIncome", c.canada);
    EXPECT_EQ(r.number("S404", "S404_LineA"), c.a);
    EXPECT_EQ(r.number("S404", "S404_LineB"), c.l400);
    EXPECT_EQ(r.number("S404", "S404_LineF"), c.l400);
    EXPECT_EQ(r.number("S404", "S404_LineC"), c.c);
    EXPECT_EQ(r.number("S404", "S404_LineI"), c.i);
    EXPECT_EQ(r.number("S404", "S404_LineJ"), c.j);
    EXPECT_EQ(r.number("S404", "S404_LineK"), c.k);
    EXPECT_EQ(r.number("S404", "S404_LineL"), c.l);
    EXPECT_EQ(r.number("S404", "S404_LineM"), c.m);
    EXPECT_EQ(r.number("S404", "S404_LineN"), c.n);
    // The schedule prints when there is a reduction; a rate in M with nothing in N, as in the last
    // case, does not make it print.
    EXPECT_EQ(r.read("S404", "S404Print")->boolValue(), c.prints);
  }
}

TEST(SaskatchewanPages, HeadersAndPageRecords) {
  Sask r;
  EXPECT_EQ(r.read("S411", "S411_1")->stringValue(), "Prairie Grain Ltd.");
  // The year end has two sources. Schedule 411 shows the year.day number from FYEnd, whereas
  // Schedule 404 takes the text fFYEnd, 2013 12 31, and drops its spaces.
  EXPECT_EQ(r.number("S411", "S411_4"), "2013.365");
  EXPECT_EQ(r.read("S411", "S411_37")->stringValue(), "Version: 2013.1 - 7 T2-13");
  EXPECT_EQ(r.read("S404", "sanCalc43")->stringValue(), "20131231");
  EXPECT_EQ(r.read("S404", "sanCalc58")->stringValue(), "Version: 2013.1 - 7 T2-13");

  const auto& s411 = testing::builtPage("S411");
  EXPECT_EQ(s411.page.Width, 816);
  EXPECT_EQ(s411.page.Title, "S411 SK Tax");
  EXPECT_EQ(s411.page.FTitle, "A411 Impôt de la Saskatchewan");
  EXPECT_EQ(s411.fields.size(), 30u);
  // Has to stop the test on a wrong count, because the next line reads the first check box.
  ASSERT_EQ(s411.checks.size(), 1u);
  EXPECT_TRUE(s411.checks[0].IsCalculated);
  // S411_13 is the single cell where the user types on Schedule 411; Schedule 404 has no tab
  // stops, so all its amounts come from other pages.
  EXPECT_EQ(s411.tabStops(), std::vector<std::string>{"S411_13"});

  const auto& s404 = testing::builtPage("S404");
  EXPECT_EQ(s404.page.Width, 814);
  EXPECT_EQ(s404.page.PrintSelector, "S404Print");
  EXPECT_EQ(s404.page.Title, "S404 SASK Manufacturing");
  EXPECT_EQ(s404.fields.size(), 21u);
  EXPECT_EQ(s404.scriptLabels.size(), 2u);
  EXPECT_EQ(s404.nulls.size(), 1u);
  EXPECT_TRUE(s404.tabStops().empty());
  // M is a fraction such as 0.005, so it carries a formatter of its own choice and must not be
  // given one meant for dollar amounts by mistake.
  EXPECT_EQ(s404.field("S404_LineM")->TaxFormat, "CurrencyFormatter16");
}

}  // namespace
}  // namespace ld::westerntests
