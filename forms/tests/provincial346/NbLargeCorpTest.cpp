// Schedule 361, New Brunswick tax on large corporations: the capital deduction, the allocation to
// New Brunswick, the tax by calendar year up to 2008 and the short-year proration, with figures
// worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

// Works one page out from the capital of schedule 33 and the days of the tax year, and checks the
// chain from deduction to capital employed to tax and flags. LargeCorpReturn sets the dates, the
// day count, the province and a starting language; the caller must give a day count that fits the
// dates, as the constructor does not derive it. Each test then places the capital with num and
// reads the page. After the table of years come non-resident capital, capital under the deduction,
// and the cells that depend on language.
struct LargeCorpReturn : EngineReturn {
  LargeCorpReturn(const char* start, const char* end, const char* days, const char* province = "3") {
    addPage("S361");
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Province"] = province;
    values["Language"] = "0";
    given("T2_1", "PrintT2", TaxValue::initBool(true));
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule361, TaxByCalendarYear) {
  struct Case {
    const char *what, *start, *end, *days, *province, *capital;
    bool agreement;
    const char *deduction, *employed, *x1, *x2, *x3, *x4, *line150;
  };
  const Case cases[] = {
      {"2013: no tax", "2013.001", "2013.365", "365", "3", "20000000", false, "0", "20000000", "0", "0", "0", "0",
       "0"},
      // 20,000,000 x 184 / 365 x 0.3 % = 30,246.58; x 181 / 365 x 0.25 % = 24,794.52.
      {"July 2005 to June 2006", "2005.182", "2006.181", "365", "3", "20000000", false, "0", "20000000", "30247",
       "24795", "0", "0", "55042"},
      // Below 10,000,000: 5,000,000 deducted; 4,999,999 x 0.2 % = 9,999.998.
      {"2007 below the threshold", "2007.001", "2007.365", "365", "3", "9999999", false, "5000000", "4999999", "0",
       "0", "10000", "0", "10000"},
      {"2007 at the threshold", "2007.001", "2007.365", "365", "3", "10000000", false, "0", "10000000", "0", "0",
       "20000", "0", "20000"},
      // The agreement's deduction: 18,000,000 x 0.1 % over the 366 days of 2008.
      {"2008 with the agreement", "2008.001", "2008.366", "366", "3", "20000000", true, "2000000", "18000000", "0",
       "0", "0", "18000", "18000"},
      // 356 days: 40,000 x 356 / 365 = 39,013.70.
      {"short year", "2007.001", "2007.356", "356", "3", "20000000", false, "0", "20000000", "0", "0", "40000", "0",
       "39014"},
      // Outside New Brunswick: (30 % + 10 %) / 2 of 20,000,000.
      {"allocated", "2007.001", "2007.365", "365", "12", "20000000", false, "0", "4000000", "0", "0", "8000", "0",
       "8000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LargeCorpReturn r(c.start, c.end, c.days, c.province);
    r.num("SCH33_2", "S33Line500", c.capital);
    // An included agreement takes the place of the 10,000,000 test: capital of 20,000,000 still
    // gets the 2,000,000 deduction.
    if (c.agreement) {
      r.given("S362", "S362Included", TaxValue::initBool(true));
      r.num("S362", "S362Deduction", "2000000");
    }
    // Placed in each case but used only with province 12: 300 / 1,000 and 100 / 1,000 average 20
    // %, which gives 4,000,000. With province 3 the whole capital stays taxable.
    r.num("S5", "S5Line109", "300");
    r.num("S5", "S5Line129", "1000");
    r.num("S5", "S5Line149", "100");
    r.num("S5", "S5Line169", "1000");
    EXPECT_EQ(r.number("S361", "S361_16"), c.deduction);
    EXPECT_EQ(r.number("S361", "S361_30"), c.employed);
    EXPECT_EQ(r.number("S361", "S361_33"), c.x1);
    EXPECT_EQ(r.number("S361", "S361_37"), c.x2);
    EXPECT_EQ(r.number("S361", "S361_41"), c.x3);
    EXPECT_EQ(r.number("S361", "S361_45"), c.x4);
    EXPECT_EQ(r.number("S361", "S361Line150"), c.line150);
    // Inclusion and printing follow the tax, not the capital: the 2013 case has 20,000,000
    // employed and still stays out.
    const bool taxed = std::string(c.line150) != "0";
    EXPECT_EQ(r.read("S361", "IncludeS361")->boolValue(), taxed);
    EXPECT_EQ(r.number("S361", "S361_1"), taxed ? "1" : "0");
    EXPECT_EQ(r.read("S361", "S361_52")->boolValue(), taxed);
  }
}

TEST(Schedule361, NonResidentCapitalDeductionAbove) {
  LargeCorpReturn r("2007.001", "2007.365", "365");
  r.given("SCH33_2", "T2147NR", TaxValue::initBool(true));
  r.num("SCH33_2", "S33Line790", "3000000");
  r.num("SCH33_2", "S33Line500", "12000000");
  EXPECT_EQ(r.number("S361", "S361_13"), "3000000");
  EXPECT_EQ(r.number("S361", "S361_16"), "0");
  EXPECT_EQ(r.number("S361", "S361Line150"), "6000");

  LargeCorpReturn small("2007.001", "2007.365", "365");
  small.num("SCH33_2", "S33Line500", "4000000");
  EXPECT_EQ(small.number("S361", "S361_16"), "5000000");
  // 4,000,000 less 5,000,000 stops at 0 and does not go negative.
  EXPECT_EQ(small.number("S361", "S361_18"), "0");
}

TEST(Schedule361, LanguageCellsAndName) {
  for (const char* language : {"0", "1"}) {
    SCOPED_TRACE(language);
    const bool french = std::string(language) == "1";
    LargeCorpReturn r("2007.001", "2007.365", "365");
    r.values["Language"] = language;
    r.texts["CompanyName"] = std::string(61, 'A');
    r.num("SCH33_2", "S33Line500", "9000000");
    // The same capital shows in S361_13 in English and in S361_14 in French, with 0 in the other
    // cell.
    EXPECT_EQ(r.number("S361", "S361_13"), french ? "0" : "9000000");
    EXPECT_EQ(r.number("S361", "S361_14"), french ? "9000000" : "0");
    EXPECT_EQ(r.number("S361", "S361_19"), french ? "4000000" : "0");
    EXPECT_EQ(r.number("S361", "S361_16"), "5000000");
    // The shared cells hold the same figures in both languages: 9,000,000 - 5,000,000 = 4,000,000,
    // and 0.2 % of that is 8,000.
    EXPECT_EQ(r.number("S361", "S361_28"), "4000000");
    EXPECT_EQ(r.number("S361", "S361Line150"), "8000");
    EXPECT_EQ(r.read("S361", "S361_2")->stringValue(), std::string(60, 'A') + "?");
    // S361_3 carries the name in English and stays empty in French, while S361_2 holds it in both.
    EXPECT_EQ(r.read("S361", "S361_3")->stringValue(), french ? "" : std::string(60, 'A') + "?");
  }
  LargeCorpReturn r("2007.001", "2007.365", "365");
  // Exactly 60 characters is the longest name that stays whole.
  r.texts["CompanyName"] = std::string(60, 'B');
  EXPECT_EQ(r.read("S361", "S361_2")->stringValue(), std::string(60, 'B'));
  EXPECT_EQ(testing::builtPage("S361").page.PrintSelector, "S361_52");
  EXPECT_TRUE(testing::builtPage("S361").tabStops().empty());
}

}  // namespace
}  // namespace ld::provincialtests
