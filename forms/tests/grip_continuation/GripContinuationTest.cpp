// Schedule 53's continuation form through the engine's script host: three copies of its first
// two pages with their carried and added-up amounts as page 1 reads them, and the general rate
// factor of the third page for fiscal years across the rate periods.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::gripcontinuationtests {
namespace {

using testing::EngineReturn;

struct Grip : EngineReturn {
  explicit Grip(int copies) {
    addPage("S53");
    addPage("S53_2");
    addPage("S53_3", copies);
    addPage("S53_4", copies);
    addPage("S53_5", copies);
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

// Copy 1: 2,000 less 300 + 200 = 1,500; 600 less 100 = 500; 1,500 - 500 = 1,000, x 0.68 = 680
// (line 540); W = 680 + 340 (lines 500 and 520 of page 2) + 680 = 1,700. Copy 2's own line 540
// is 681 (1,001 x 0.68 = 680.68) and reaches nothing; its W shows 0.
// EE: 5,000 - (1,000 + 500) = 3,500; 100 - 300 = -200; 700: total 4,000.
// PP: 1,000 + 500 + (5,000 - 1,500) - 2,000 = 3,000; 50 + max(0, 100 - 500) - 80 -> 0; 250: 3,250.
TEST(GripContinuation, CopiesCarryTheFirstCopyAndAddUpTheRest) {
  Grip g(3);
  g.enter("S53_2", "S53_2_1", "1000");   // line 500 = 680
  g.enter("S53_2", "S53_2_19", "500");   // line 520 = 340
  for (auto [cell, v] : {std::pair{"S53_3_2", "2000"}, {"S53_3_3", "300"}, {"S53_3_4", "200"}, {"S53_3_10", "600"},
                         {"S53_3_11", "100"}, {"S53_3_23", "5000"}, {"S53_3_24", "1000"}, {"S53_3_25", "500"}})
    g.enter("S53_3", cell, v, 0);
  g.enter("S53_3", "S53_3_2", "1001", 1);
  g.enter("S53_3", "S53_3_23", "100", 1);
  g.enter("S53_3", "S53_3_24", "300", 1);
  g.enter("S53_3", "S53_3_23", "700", 2);
  for (auto [cell, v] : {std::pair{"S53_4_2", "1000"}, {"S53_4_3", "500"}, {"S53_4_4", "3000"}, {"S53_4_5", "2000"},
                         {"S53_4_11", "1000"}, {"S53_4_12", "500"}, {"S53_4_21", "2000"}})
    g.enter("S53_4", cell, v, 0);
  for (auto [cell, v] : {std::pair{"S53_4_2", "50"}, {"S53_4_4", "100"}, {"S53_4_11", "500"}, {"S53_4_21", "80"}})
    g.enter("S53_4", cell, v, 1);
  g.enter("S53_4", "S53_4_3", "250", 2);

  struct Row { const char* page; const char* cell; int copy; const char* want; };
  const Row rows[] = {
      {"S53_3", "S53Page3No", 2, "3"},  {"S53_3", "S53_3_8", 0, "1500"},  {"S53_3", "S53_3_16", 0, "500"},
      {"S53_3", "S53_3_19", 0, "680"},  {"S53_3", "S53_3_20", 0, "1700"}, {"S53_3", "S53_3_19", 1, "681"},
      {"S53_3", "S53_3_20", 1, "0"},    {"S53_3", "S53Line540", 2, "680"}, {"S53_3", "S53LineW", 2, "1700"},
      {"S53_3", "S53_3_28", 1, "-200"}, {"S53_3", "S53LineEE", 1, "3300"}, {"S53_3", "S53LineEE", 2, "4000"},
      {"S53_4", "S53Page4No", 1, "2"},  {"S53_4", "S53_4_20", 0, "5000"}, {"S53_4", "S53_4_28", 0, "3000"},
      {"S53_4", "S53_4_18", 1, "0"},    {"S53_4", "S53_4_28", 1, "0"},    {"S53_4", "S53LinePP", 2, "3250"},
      {"S53", "S53_39", 0, "680"},      {"S53", "S53Line560", 0, "1700"},
  };
  for (const Row& r : rows) EXPECT_EQ(g.number(r.page, r.cell, r.copy), r.want) << r.page << "." << r.cell << "#" << r.copy;

  // After an amalgamation page 1 takes EE + PP of the last copies on line 230; with a change
  // of type it takes PP alone on line 220.
  g.given("ID", "Line071", TaxValue::initTrue());
  g.given("ID", "CCPC", TaxValue::initTrue());
  g.forceExecution();
  EXPECT_EQ(g.number("S53", "S53Line230"), "7250");
  g.num("ID", "DateChanged", "2013.100");
  g.forceExecution();
  EXPECT_EQ(g.number("S53", "S53Line220"), "3250");
  EXPECT_EQ(g.number("S53", "S53Line230"), "0");
  // The print selectors follow page 1's.
  EXPECT_EQ(g.number("S53_4", "S53_4_31", 2), "1");
  g.num("T2_1", "PrintT2", "0");
  g.forceExecution();
  for (const char* sel : {"S53_3.S53_3_31", "S53_4.S53_4_31", "S53_5.S53_5_15"}) {
    std::string s(sel);
    EXPECT_EQ(g.number(s.substr(0, s.find('.')), s.substr(s.find('.') + 1)), "0") << sel;
  }
}

// Parts are days / days of the year x rate, rounded to four places, then added.
TEST(GripContinuation, GeneralRateFactorOverThePeriods) {
  struct Case { const char *start, *end, *days, *p1, *p2, *p3, *p4, *uu; };
  const Case cases[] = {
      {"2013.001", "2013.365", "365", "0", "0", "0", "0.72", "0.72"},
      // 184 days of 2011 and 182 of 2012 (a leap year): 0.351912.. and 0.358032..
      {"2011.182", "2012.182", "366", "0", "0", "0.3519", "0.358", "0.7099"},
      // 184 days of 2009 and 181 of 2010: 0.342794.. and 0.342164..
      {"2009.182", "2010.181", "365", "0.3428", "0.3422", "0", "0", "0.685"},
      {"2013.001", "2013.365", "0", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.days);
    Grip g(1);
    g.values["FYStart"] = c.start;
    g.values["FYEnd"] = c.end;
    g.values["DaysinFY"] = c.days;
    g.forceExecution();
    EXPECT_EQ(g.number("S53_5", "S53_5_2"), c.p1);
    EXPECT_EQ(g.number("S53_5", "S53_5_5"), c.p2);
    EXPECT_EQ(g.number("S53_5", "S53_5_8"), c.p3);
    EXPECT_EQ(g.number("S53_5", "S53_5_11"), c.p4);
    EXPECT_EQ(g.number("S53_5", "S53LineUU"), c.uu);
  }
  Grip g(1);
  g.values["FYStart"] = "2013.001";
  g.values["FYEnd"] = "2013.365";
  g.values["DaysinFY"] = "365";
  g.forceExecution();
  EXPECT_EQ(g.number("S53_5", "S53_5_12"), "365");
  EXPECT_EQ(g.number("S53_5", "S53_5_10"), "365");
  EXPECT_EQ(g.number("S53_5", "S53_5_1"), "0");
  EXPECT_EQ(g.number("S53_5", "S53_5_3"), "0");
}

}  // namespace
}  // namespace ld::gripcontinuationtests
