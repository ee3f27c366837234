// Schedule 366, New Brunswick tax before credits, run through the engine's script host: the
// split at the small business limit and the five rates by the days of their periods.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

struct NbReturn : EngineReturn {
  NbReturn(const char* start, const char* end, const char* days, const char* province = "3") {
    addPage("S366");
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Province"] = province;
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule366, TaxAtTheRatesOfEachPeriod) {
  struct Case {
    const char *what, *start, *end, *days, *province, *nb, *line360, *l400, *l405, *l425, *canada;
    const char *nbIncome, *f1, *g1, *d5, *d45, *d12, *d11, *d10, *j, *n, *tax;
  };
  const Case cases[] = {
      // F1 = least 500,000 x 600,000 / 600,000; G1 = 100,000; 500,000 x 4.5 % + 100,000 x 10 %.
      {"calendar 2013", "2013.001", "2013.365", "365", "3", "600000", "0", "600000", "500000", "550000",
       "600000", "600000", "500000", "100000", "0", "365", "0", "0", "365", "22500", "10000", "32500"},
      // F1 = 400,000 x 300,000 / 450,000 = 266,666.67 -> 266,667; G1 = 33,333.
      // 266,667 x 184 / 366 x 5 % = 6,703.10 -> 6,703; x 182 / 366 x 4.5 % = 5,967.22 -> 5,967;
      // 33,333 x 366 / 366 x 10 % = 3,333.3 -> 3,333.
      {"July 2011 to June 2012", "2011.182", "2012.182", "366", "3", "300000", "0", "400000", "500000",
       "450000", "450000", "300000", "266667", "33333", "184", "182", "0", "0", "366", "12670", "3333",
       "16003"},
      // Wholly before July 2010: the 5 % row and the 12 % row take every day.
      {"July 2009 to June 2010", "2009.182", "2010.181", "365", "3", "150000", "0", "100000", "100000",
       "100000", "150000", "150000", "100000", "50000", "365", "0", "365", "0", "0", "5000", "6000", "11000"},
      // Nothing allocated on schedule 5: the return's line 360, all at the higher rate.
      {"line 360 when schedule 5 is blank", "2013.001", "2013.365", "365", "3", "0", "100000", "0", "0",
       "0", "0", "100000", "0", "100000", "0", "365", "0", "0", "365", "0", "10000", "10000"},
      // Multiple jurisdictions with nothing on schedule 5: no New Brunswick income.
      {"multiple jurisdictions", "2013.001", "2013.365", "365", "12", "0", "100000", "100000", "100000",
       "100000", "100000", "0", "0", "0", "0", "365", "0", "0", "365", "0", "0", "0"},
      // F1 = 500,000 x 100,000 / 200,000 = 250,000 above the income: G1 stays 0.
      {"lower-rate income above the income", "2013.001", "2013.365", "365", "3", "100000", "0", "500000",
       "500000", "500000", "200000", "100000", "250000", "0", "0", "365", "0", "0", "365", "11250", "0",
       "11250"},
      {"no tax year", "0", "0", "0", "3", "100000", "0", "100000", "100000", "100000", "100000", "100000",
       "100000", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    NbReturn r(c.start, c.end, c.days, c.province);
    r.num("S5", "NBTaxableIncome", c.nb);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.l405);
    r.num("T2_4", "Line425", c.l425);
    r.num("S5", "CdnTaxableIncome", c.canada);
    EXPECT_EQ(r.number("S366", "S366_7"), c.nbIncome);
    EXPECT_EQ(r.number("S366", "NBLineF1"), c.f1);
    EXPECT_EQ(r.number("S366", "NBLineG1"), c.g1);
    EXPECT_EQ(r.number("S366", "S366_2_31"), c.d5);
    EXPECT_EQ(r.number("S366", "S366_2_35"), c.d45);
    EXPECT_EQ(r.number("S366", "S366_2_41"), c.d12);
    EXPECT_EQ(r.number("S366", "S366_2_45"), c.d11);
    EXPECT_EQ(r.number("S366", "S366_2_49"), c.d10);
    // A row without days divides by nothing.
    for (auto [d, y] : {std::pair{"S366_2_31", "S366_2_33"}, {"S366_2_35", "S366_2_37"}, {"S366_2_41", "S366_2_43"},
                        {"S366_2_45", "S366_2_47"}, {"S366_2_49", "S366_2_51"}})
      EXPECT_EQ(r.number("S366", y), r.number("S366", d) == "0" ? "0" : std::string(c.days)) << y;
    EXPECT_EQ(r.number("S366", "S366LineJ"), c.j);
    EXPECT_EQ(r.number("S366", "S366LineN"), c.n);
    EXPECT_EQ(r.number("S366", "NBTax366"), c.tax);
  }
}

TEST(Schedule366, PageRecordAndCells) {
  const auto& p = testing::builtPage("S366");
  EXPECT_EQ(p.page.Title, "S366 NB Tax");
  EXPECT_EQ(p.page.FTitle, "A366 Impôt N-B");
  EXPECT_EQ(p.page.PrintSelector, "S366_30");
  EXPECT_EQ(p.page.Width, 816);
  EXPECT_EQ(p.page.Height, 1056);
  EXPECT_TRUE(p.tabStops().empty());
  EXPECT_EQ(p.fields.size(), 39u);

  // The selector cell has no script: the page prints only when every page is printed.
  NbReturn r("2013.001", "2013.365", "365");
  r.num("S5", "NBTaxableIncome", "1000");
  EXPECT_EQ(r.number("S366", "NBTax366"), "100");
  auto sel = r.read("S366", "S366_30");
  EXPECT_TRUE(!sel || !sel->boolValue());
  EXPECT_TRUE(r.read("S366", "NBPeriod1")->boolValue());
}

}  // namespace
}  // namespace ld::provincialtests
