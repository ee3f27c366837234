// Schedules 500 and 501 run through the engine's script host, with figures worked out by
// hand: the Ontario basic rate and small business deduction rate blended by days, line B
// and its fall-back, the Ontario domestic factor, the forms the page functions add, and the
// associates schedule over several work-chart and schedule copies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariotests {
namespace {

using testing::EngineReturn;

struct Ontario : EngineReturn {
  Ontario(const char* start = "2013.001", const char* end = "2013.365", const char* days = "365") {
    addPage("S500");
    addPage("S500_2");
    addPage("S500_3");
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Province"] = "5";
    num("T2_1", "ONHarmonized", "1");
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  double real(const std::string& page, const std::string& cell, int copy = 0) {
    return std::stod(number(page, cell, copy));
  }
  bool flag(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->boolValue();
  }
};

// The rates of a tax year, blended by the days on each side of 1 July 2010 and 1 July 2011.
TEST(Schedule500, RatesBlendedByDays) {
  struct Case {
    const char *start, *end, *days;
    double basicRate, osbdRate;
    const char *before2011, *from2011, *osbdDays, *before2010;
  };
  const Case cases[] = {
      {"2013.001", "2013.365", "365", 11.5, 0.07, "0", "365", "0", "0"},
      // 12 x 181 / 365 + 11.5 x 184 / 365; 7.5 % x 181 / 365 + 7 % x 184 / 365.
      {"2011.001", "2011.365", "365", 4288.0 / 365, 26.455 / 365, "181", "184", "181", "0"},
      // 1 July to 31 December 2010 at 7.5 %; the whole year at 12 %.
      {"2010.001", "2010.365", "365", 12, 13.8 / 365, "365", "0", "184", "181"},
      {"2010.182", "2011.181", "365", 12, 0.075, "365", "0", "365", "0"},
      // A year ending before 2010 has no Ontario rates on this schedule.
      {"2009.001", "2009.365", "365", 0, 0, "365", "0", "0", "365"},
      // No fiscal period: no days, no rates.
      {"0", "0", "0", 0, 0, "0", "0", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.end);
    Ontario r(c.start, c.end, c.days);
    EXPECT_NEAR(r.real("S500", "ONBasicRate"), c.basicRate, 1e-12);
    EXPECT_NEAR(r.real("S500_2", "OSBDRate"), c.osbdRate, 1e-12);
    EXPECT_EQ(r.number("S500", "S500_8"), c.before2011);
    EXPECT_EQ(r.number("S500", "S500_11"), c.from2011);
    EXPECT_EQ(r.number("S500_2", "S500_2_13"), c.osbdDays);
    EXPECT_EQ(r.number("S500_3", "S500_3_6"), c.before2010);
  }
  // The blended rate keeps every digit of the division.
  Ontario r("2011.001", "2011.365", "365");
  EXPECT_GT(r.number("S500", "ONBasicRate").size(), 20u);
}

// A CCPC with 200,000 of Ontario taxable income and a full business limit: basic tax
// 11.5 % = 23,000, small business deduction 7 % of 200,000 = 14,000.
TEST(Schedule500, TaxAndSmallBusinessDeductionByHand) {
  Ontario r;
  r.num("S5", "ONTaxableIncome", "200000");
  r.num("S5", "CdnTaxableIncome", "200000");
  r.num("T2_4", "Line400", "200000");
  r.num("T2_4", "Line405", "200000");
  r.num("T2_4", "Line410", "500000");
  EXPECT_EQ(r.number("S500", "S500LineB"), "200000");
  EXPECT_EQ(r.number("S500", "ONTax500"), "23000");
  EXPECT_EQ(r.number("S500_2", "S500LineD"), "200000");
  EXPECT_EQ(r.number("S500_2", "S500LineE"), "1");
  EXPECT_EQ(r.number("S500_2", "S500LineF"), "200000");
  EXPECT_EQ(r.number("S500_2", "OSBD"), "14000");
  EXPECT_EQ(r.number("S500_2", "S500_3_15"), "200000");
  EXPECT_TRUE(r.flag("S500", "PrintS500"));
  EXPECT_EQ(r.number("S500_2", "S500_2_28"), "1");
  EXPECT_EQ(r.number("S500_3", "S500_3_23"), "1");
  // Schedule 5 comes in with the Ontario income; schedule 501 only with associates.
  EXPECT_TRUE(r.flag("S500", "S500_27"));
  EXPECT_FALSE(r.flag("S500_2", "S500_2_30"));
  EXPECT_EQ(r.included, std::vector<std::string>{"S5"});
}

// Part of the income earned outside Ontario: 600,000 of 1,000,000 in Ontario, line D of
// 500,000 scaled by 0.6 = 300,000; line F is the lesser of that and line B (600,000).
// A negative line 405 is the least of the three amounts and gives no deduction.
TEST(Schedule500, DomesticFactorAndLineF) {
  Ontario r;
  r.num("S5", "ONTaxableIncome", "600000");
  r.num("S5", "CdnTaxableIncome", "1000000");
  r.num("T2_4", "Line400", "800000");
  r.num("T2_4", "Line405", "1000000");
  r.num("T2_4", "Line410", "500000");
  EXPECT_EQ(r.number("S500", "ONTax500"), "69000");
  EXPECT_EQ(r.number("S500_2", "S500LineE"), "0.6");
  EXPECT_EQ(r.number("S500_2", "S500_2a"), "300000");
  EXPECT_EQ(r.number("S500_2", "S500LineF"), "300000");
  EXPECT_EQ(r.number("S500_2", "OSBD"), "21000");

  Ontario third;
  third.num("S5", "ONTaxableIncome", "1");
  third.num("S5", "CdnTaxableIncome", "3");
  EXPECT_EQ(third.number("S500_2", "S500LineE"), "0.33333");

  Ontario loss;
  loss.num("S5", "ONTaxableIncome", "1000");
  loss.num("T2_4", "Line400", "1000");
  loss.num("T2_4", "Line405", "-50");
  loss.num("T2_4", "Line410", "500000");
  EXPECT_EQ(loss.number("S500_2", "S500LineE"), "1");  // no Canadian taxable income
  EXPECT_EQ(loss.number("S500_2", "S500LineD"), "-50");
  EXPECT_EQ(loss.number("S500_2", "S500LineF"), "-50");
}

// Line B without an allocation: the taxable income of an Ontario return, nothing for
// another province or an unharmonized return.
TEST(Schedule500, LineBFallBackAndSwitches) {
  struct Case {
    const char *province, *harmonized, *lineB;
  };
  for (auto& c : {Case{"5", "1", "50000"}, Case{"9", "1", "0"}, Case{"5", "0", "0"}}) {
    Ontario r;
    r.values["Province"] = c.province;
    r.num("T2_1", "ONHarmonized", c.harmonized);
    r.num("S5", "ONTaxableIncome", "0");
    r.num("T2_3", "Line360", "50000");
    EXPECT_EQ(r.number("S500", "S500LineB"), c.lineB) << c.province << c.harmonized;
    EXPECT_EQ(r.flag("S500", "S500_27"), std::string(c.lineB) != "0");
  }
}

// Schedule 510 comes in at 50,000,000 of total assets or 100,000,000 of gross revenue
// (5,000,000 and 10,000,000 for a year ending before 4 July 2010).
TEST(Schedule500, MinimumTaxScheduleThresholds) {
  struct Case {
    const char *end, *assets, *revenue;
    bool adds;
  };
  const Case cases[] = {
      {"2013.365", "50000000", "0", true},         {"2013.365", "49999999", "99999999", false},
      {"2013.365", "0", "100000000", true},        {"2010.184", "5000000", "0", true},
      {"2010.184", "4999999", "10000000", true},   {"2010.185", "5000000", "10000000", false},
  };
  for (auto& c : cases) {
    Ontario r("2010.001", c.end, "365");
    r.num("G100", "G100_2599", c.assets);
    r.num("S1", "GrossRevenue", c.revenue);
    EXPECT_EQ(r.flag("S500", "S500_28"), c.adds) << c.end << " " << c.assets;
    EXPECT_EQ(std::count(r.included.begin(), r.included.end(), "S510") > 0, c.adds);
  }
}

// The 2009 version computes nothing: a notice when the Ontario calculation does not apply,
// a blank amount, and print selectors that never select its pages.
TEST(Schedule500For2009, NoticeAndNoPrintSelection) {
  for (const char* harmonized : {"1", "0"}) {
    Ontario r("2009.001", "2009.365", "365");
    for (auto p : {"S500_9", "S500_9_2", "S500_9_3"}) r.addPage(p);
    r.num("T2_1", "ONHarmonized", harmonized);
    EXPECT_EQ(r.read("S500_9", "S500_9_6")->stringValue(),
              std::string(harmonized) == "1" ? "" : "Not used for fiscal years ending before 2009");
    EXPECT_FALSE(r.flag("S500_9", "PrintS500x"));
    EXPECT_FALSE(r.flag("S500_9_2", "S500_9_2_14"));
    EXPECT_FALSE(r.flag("S500_9_3", "S500_9_3_13"));
    EXPECT_EQ(r.number("S500_9_2", "S500_9_2_8"), "0");
  }
}

struct Associates : Ontario {
  explicit Associates(int scheduleCopies, const char* start = "2010.001", const char* end = "2010.365")
      : Ontario(start, end, "365") {
    addPage("S501", scheduleCopies);
  }
  void associate(int copy, const std::string& name, const std::string& bn, const char* end, const char* income) {
    addCell("AssociateWorkchart", "Associate_CorpName", copy, false).value = TaxValue::initString(name);
    addCell("AssociateWorkchart", "Associate_FedBN", copy, false).value = TaxValue::initString(bn);
    addCell("AssociateWorkchart", "Associate_TaxEnd", copy, false).value = TaxValue::initDouble(Decimal::parse(end));
    addCell("AssociateWorkchart", "Associate_TaxableIncome", copy, false).value =
        TaxValue::initDouble(Decimal::parse(income));
    addCell("AssociateWorkchart", "Associate_Associated", copy, false).value = TaxValue::initTrue();
    forms.insert("AssociateWorkchart");
  }
};

// A 2010 year (days before 1 July 2010): the filer and two associates, one with a loss,
// one without a year end. The rows show them in the work chart's order; a named row never
// holds less than 0.1; the row without a year end is invalid.
TEST(Schedule501, RowsTotalsAndInvalidRows) {
  Associates r(1);
  r.associate(0, "Filer Ltd", "123456789 RC 0001", "2010.365", "200000");
  r.associate(1, "Loss Inc", "987654321 RC 0001", "2010.300", "-5000");
  r.associate(2, "Late Co", "111111111 RC 0001", "0", "300000");
  EXPECT_EQ(r.read("S501", "S501_12")->stringValue(), "Filer Ltd");
  EXPECT_EQ(r.read("S501", "S501_20")->stringValue(), "123456789RC0001");
  EXPECT_EQ(r.read("S501", "S501_14")->stringValue(), "Filer Ltd*FI*123456789RC0001");
  EXPECT_EQ(r.number("S501", "S501_18"), "200000");
  EXPECT_EQ(r.number("S501", "S501_30"), "0.1");
  EXPECT_EQ(r.number("S501", "S501_29"), "2010.3");
  EXPECT_EQ(r.number("S501", "S501_42"), "300000");
  EXPECT_EQ(r.read("S501", "S501_48")->stringValue(), "");
  EXPECT_EQ(r.number("S501", "S501Sum400"), "500000.1");
  EXPECT_EQ(r.number("S501", "S501Page"), "1");
  EXPECT_EQ(r.number("S501", "InvalidS501"), "1");
  EXPECT_TRUE(r.flag("S501", "S501_45"));
  EXPECT_TRUE(r.flag("S501", "S501Used"));
  EXPECT_TRUE(r.flag("S501", "PrintS501"));
  EXPECT_EQ(r.number("S501", "S501_1"), "181");
  EXPECT_EQ(r.read("S501", "S501_2")->stringValue(), "501*55*1");
  // The schedule includes schedule 500 while it is used; schedule 500 includes it back.
  EXPECT_TRUE(r.flag("S501", "S501_136"));
  EXPECT_TRUE(r.flag("S500_2", "S500_2_30"));
}

// Eleven corporations over two copies: the eleventh is row 1 of the second copy, the running
// total and line 500 stand on the last copy only. A 2013 year takes no names, so amounts
// alone are listed, nothing is invalid and the schedule is not used.
TEST(Schedule501, CopiesAndYearsWithoutNames) {
  Associates r(2);
  for (int i = 0; i < 11; ++i) r.associate(i, "Corp " + std::to_string(i), "123456789", "2010.365", "1000");
  EXPECT_EQ(r.number("S501", "S501Count_1", 1), "10");
  EXPECT_EQ(r.read("S501", "S501_12", 1)->stringValue(), "Corp 10");
  EXPECT_EQ(r.number("S501", "S501Sum400", 0), "10000");
  EXPECT_EQ(r.number("S501", "S501Sum400", 1), "11000");
  EXPECT_EQ(r.number("S500_2", "LastS501Page"), "2");
  EXPECT_EQ(r.number("S501", "S501Line500", 0), "0");
  EXPECT_EQ(r.number("S501", "S501Line500", 1), "11000");
  EXPECT_FALSE(r.flag("S501", "S501_132", 0));
  EXPECT_TRUE(r.flag("S501", "S501_132", 1));
  EXPECT_EQ(r.number("S501", "S501_1", 1), "0");

  Associates y(1, "2013.001", "2013.365");
  y.associate(0, "Filer Ltd", "123456789", "2013.365", "200000");
  y.associate(1, "Other Ltd", "987654321", "2013.365", "50000");
  EXPECT_EQ(y.read("S501", "S501_12")->stringValue(), "");
  EXPECT_EQ(y.number("S501", "S501_17"), "0");
  EXPECT_EQ(y.number("S501", "S501Sum400"), "250000");
  EXPECT_EQ(y.number("S501", "InvalidS501"), "0");
  EXPECT_FALSE(y.flag("S501", "S501Used"));
  EXPECT_FALSE(y.flag("S501", "PrintS501"));
  EXPECT_EQ(y.read("S501", "S501_2")->stringValue(), "");
}

// Long names: the first 60 characters with the number, then 61 to 120, "*" and 121 to 175.
TEST(Schedule501, LongNamesAreSplitForFiling) {
  Associates r(1);
  const std::string name(180, 'a');
  std::string marked = name;
  for (size_t i = 0; i < marked.size(); ++i) marked[i] = static_cast<char>('a' + (i / 60));
  r.associate(0, marked, "123456789", "2010.365", "1");
  EXPECT_EQ(r.read("S501", "S501_14")->stringValue(), std::string(60, 'a') + "*FI*123456789");
  EXPECT_EQ(r.read("S501", "S501_15")->stringValue(), std::string(60, 'b') + "*" + std::string(55, 'c'));
  Associates s(1);
  s.associate(0, std::string(70, 'x'), "123456789", "2010.365", "1");
  EXPECT_EQ(s.read("S501", "S501_15")->stringValue(), std::string(10, 'x'));
}

}  // namespace
}  // namespace ld::ontariotests
