// Schedule 443, both pages: the Yukon income at the lower and higher rates, prorated by the days
// of the tax year before 2011 and from 2011, at 4 % and 15 %, and the partnership amounts of a
// tax year that starts by January 1, 2011. Figures worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/functions/DocumentRoles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

using testing::EngineReturn;

struct Yukon : EngineReturn, RowGroupData {
  Yukon(const char* start, const char* end, const char* days, const char* province = "10") {
    addPage("S443");
    addPage("S443_2");
    values["Province"] = province;
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    texts["FormsVersion"] = "2013.1";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "T2-13";
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  // Rows of the partnership table of schedule 7: (record, field) -> amount.
  std::map<std::pair<int, int>, std::string> partnerships;
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                                                    int field) override {
    auto it = partnerships.find({record, field});
    if (page != "S7_2" || group != "S7Part2B" || it == partnerships.end()) return TaxValue::initDouble(Decimal());
    return TaxValue::initDouble(Decimal::parse(it->second));
  }
};

TEST(Schedule443, TaxByHand) {
  struct Case {
    const char *what, *province, *start, *end, *days, *yukon, *taxable, *foreign, *line360, *l400;
    bool box1, box2;
    const char *f, *g, *f1, *g1, *daysBefore, *daysFrom, *lowerIncome, *w, *x, *cc;
  };
  const Case cases[] = {
      // July 1, 2012 to June 30, 2013: half the income in Yukon, 250,000 at 4 % and 50,000 at 15 %.
      {"tax year 2012-2013", "10", "2012.183", "2013.181", "365", "300000", "600000", "0", "0", "600000",
       false, true, "0", "0", "250000", "50000", "0", "365", "250000", "10000", "7500", "17500"},
      // 182 days in 2010 and 182 in 2011 (DaysinFY 364): 200,000 x 182 / 364 from each calculation.
      {"straddling 2011", "10", "2010.184", "2011.182", "364", "200000", "200000", "0", "0", "200000",
       true, true, "200000", "0", "200000", "0", "182", "182", "200000", "8000", "0", "8000"},
      // All of the taxable income earned outside Canada: no lower-rate income.
      {"no Canadian income", "11", "2013.001", "2013.365", "365", "50000", "100000", "100000", "0", "50000",
       false, true, "0", "0", "0", "50000", "0", "365", "0", "0", "7500", "7500"},
      {"multiple jurisdictions, nothing allocated", "12", "2013.001", "2013.365", "365", "0", "100000", "0",
       "100000", "50000", false, true, "0", "0", "0", "0", "0", "365", "0", "0", "0", "0"},
      // No allocation and one jurisdiction: line 360, a fifth of it at the lower rate.
      {"line 360 fallback", "10", "2013.001", "2013.365", "365", "0", "100000", "0", "100000", "20000",
       false, true, "0", "0", "20000", "80000", "0", "365", "20000", "800", "12000", "12800"},
      {"no days", "10", "2013.001", "2013.365", "0", "50000", "100000", "0", "0", "50000",
       false, false, "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Yukon r(c.start, c.end, c.days, c.province);
    r.num("S5", "YUKTaxableIncome", c.yukon);
    r.num("S5", "ForeignTaxableIncome", c.foreign);
    r.num("T2_3", "TaxableIncome", c.taxable);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.taxable);
    r.num("T2_4", "Line425", "500000");
    EXPECT_EQ(r.read("S443", "S443part1_1")->boolValue(), c.box1);
    EXPECT_EQ(r.read("S443", "S443part1_2")->boolValue(), c.box2);
    EXPECT_EQ(r.number("S443", "S443LineF"), c.f);
    EXPECT_EQ(r.number("S443", "S443LineG"), c.g);
    EXPECT_EQ(r.number("S443", "S443LineF1"), c.f1);
    EXPECT_EQ(r.number("S443", "S443LineG1"), c.g1);
    EXPECT_EQ(r.number("S443_2", "seeCalc49"), c.daysBefore);
    EXPECT_EQ(r.number("S443_2", "seeCalc51"), c.daysFrom);
    EXPECT_EQ(r.number("S443_2", "seeCalc57"), c.lowerIncome);
    EXPECT_EQ(r.number("S443_2", "S443LineW"), c.w);
    EXPECT_EQ(r.number("S443_2", "S443LineX"), c.x);
    EXPECT_EQ(r.number("S443_2", "S443LineCC"), c.cc);
  }
}

TEST(Schedule443, BusinessLimitAtFourFifthsAndPartnerships) {
  Yukon r("2010.001", "2010.365", "365");
  r.num("S7_3", "S7Line450", "1");
  r.num("S7_3", "S7LineR", "500000");
  r.num("S7_3", "S7LineM", "400000");
  // Partnership 1: 100,000 of income against 300,000 x 80 % = 240,000; partnership 2: 300,000.
  r.partnerships = {{{1, 2}, "100000"}, {{1, 6}, "300000"}, {{2, 2}, "300000"}, {{2, 6}, "300000"}};
  r.num("S7_2", "S7Line370", "50000");
  r.num("T2_4", "Line425", "500000");
  EXPECT_TRUE(r.read("S443_2", "s443Part2App")->boolValue());
  struct Want { const char *cell, *value; };
  // Column 3 = 0 and 60,000; column 4 = 100,000 and 240,000; the lesser of 60,000 and 50,000 is
  // 50,000, so 390,000 is within the limits, M less it is 10,000 and R less that 490,000.
  for (auto [cell, value] :
       {Want{"S443_29", "240000"}, {"S443_30", "0"}, {"S443_31", "100000"}, {"S443_34", "60000"},
        {"S443_35", "240000"}, {"S443_40", "60000"}, {"S443_41", "340000"}, {"S443_45", "50000"},
        {"S443_47", "390000"}, {"S443_49", "10000"}, {"S443_50", "490000"}})
    EXPECT_EQ(r.number("S443_2", cell), value) << cell;
  EXPECT_EQ(r.number("S443", "S443LineV"), "490000");
  EXPECT_EQ(r.number("S443", "S443_13"), "400000");
  // Partnership 3 takes a typed amount in place of its own.
  r.enter("S443_2", "S443_38", "7000");
  EXPECT_EQ(r.number("S443_2", "S443_40"), "67000");
}

TEST(Schedule443, PageRecords) {
  const auto& p1 = testing::builtPage("S443");
  EXPECT_EQ(p1.page.Title, "S443 Yukon Tax");
  EXPECT_EQ(p1.page.FTitle, "A443 Impôt du Yukon");
  EXPECT_EQ(p1.checks.size(), 2u);
  EXPECT_TRUE(p1.tabStops().empty());
  const auto& p2 = testing::builtPage("S443_2");
  EXPECT_EQ(p2.page.FTitle, "A443 Impôt du Yukon 2");
  EXPECT_EQ(p2.tabStops(), (std::vector<std::string>{"S443_36", "S443_37", "S443_38", "S443_39"}));
  for (auto& f : p2.fields) EXPECT_EQ(f.ScriptSel, "S443_2_" + f.Name + "_Script:");
}

}  // namespace
}  // namespace ld::westerntests
