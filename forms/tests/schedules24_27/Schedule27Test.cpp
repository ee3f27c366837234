// Schedule 27: the pages' calculations over hand-worked figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules24_27 {
namespace {

using testing::EngineReturn;

// Tests the Schedule 27 pages one at a time, then chained together, against figures worked out by
// hand. A page test gives the cells its page reads from elsewhere and adds only that page, so a
// wrong figure points to the page's own scripts. It then enters cells, which can also overwrite
// given ones, and reads the results as text. When a given amount or a period value changes after
// the page was added, an enter or forceExecution comes before the next read. WholeSchedule uses
// the real pages instead, and the associates' test carries totals over two copies.
TaxValuePtr amount(const char* a) { return TaxValue::initDouble(Decimal::parse(a)); }

// Adjusted business income 100,000; capital 40,000; salaries 10,000 and other payments 2,000.
struct Page5 : EngineReturn {
  // The three labour amounts have to agree, 10,000 + 2,000 = 12,000, because the page divides by
  // capital plus Labour, 52,000 here, but builds its own labour from the salaries and the other
  // payments.
  explicit Page5(bool eligible = true) {
    given("S27", "MPPDEligible", amount(eligible ? "1" : "0"));
    given("S27", "PrintMPPD", amount("1"));
    given("S27_2", "ADJUBI", amount("100000"));
    given("S27_2", "Capital", amount("40000"));
    given("S27_3", "SalariesWages", amount("10000"));
    given("S27_3", "OtherPayments", amount("2000"));
    given("S27_3", "Labour", amount("12000"));
    addPage("S27_5");
  }
};

TEST(Schedule27Page5, SharesOfCapitalAndLabour) {
  struct Case {
    const char* what;
    bool eligible;
    const char *capital, *salaries;  // typed, or null for the default
    bool on;
    const char *line205, *labour, *line206, *profits;
  };
  // Page 5 comes on when the return is eligible and a typed amount differs from its default.
  // Capital counts up to the full 40,000 and not below 0; labour is the salaries plus 2,000,
  // floored at 0. Both are grossed up and rounded to the dollar before they enter the profits,
  // which are not capped at the adjusted business income: 121,267 against 100,000.
  const Case cases[] = {
      {"nothing typed", true, nullptr, nullptr, false, "0", "12000", "0", "0"},
      {"the full capital typed", true, "40000", nullptr, false, "0", "12000", "0", "0"},
      // 40,000 / 0.85 = 47,058.82; 12,000 / 0.75 = 16,000; 100,000 x 63,059 / 52,000 = 121,267.31
      {"capital above the full cost", true, "50000", nullptr, true, "47059", "12000", "16000", "121267"},
      // 9,500 / 0.75 = 12,666.67; 100,000 x 59,726 / 52,000 = 114,857.69
      {"salaries 7,500", true, nullptr, "7500", true, "47059", "9500", "12667", "114858"},
      {"salaries 7,500, not eligible", false, nullptr, "7500", false, "0", "9500", "0", "0"},
      // -20,000 + 2,000 is below 0; 100,000 x 47,059 / 52,000 = 90,498.08
      {"negative salaries", true, nullptr, "-20000", true, "47059", "0", "0", "90498"},
      // 100,000 x 16,000 / 52,000 = 30,769.23
      {"negative capital", true, "-100", nullptr, true, "0", "12000", "16000", "30769"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page5 p(c.eligible);
    if (c.capital) p.enter("S27_5", "S27_5_10", c.capital);
    if (c.salaries) p.enter("S27_5", "S27_5_13", c.salaries);
    EXPECT_EQ(p.number("S27_5", "S27_5_10"), c.capital ? c.capital : "40000");
    EXPECT_EQ(p.read("S27_5", "MPElectrical")->boolValue(), c.on);
    EXPECT_EQ(p.read("S27_5", "S27_5_24")->boolValue(), c.on);
    EXPECT_EQ(p.number("S27_5", "S27Line205"), c.line205);
    EXPECT_EQ(p.number("S27_5", "S27_5_17"), c.labour);
    EXPECT_EQ(p.number("S27_5", "S27Line206"), c.line206);
    EXPECT_EQ(p.number("S27_5", "S27_5_19"), c.line206);
    EXPECT_EQ(p.number("S27_5", "MPAProfits"), c.profits);
  }
}

TEST(Schedule27Page5, NoCostsNoDivision) {
  Page5 p;
  p.enter("S27_2", "Capital", "0");
  p.enter("S27_3", "Labour", "0");
  p.enter("S27_5", "S27_5_13", "7500");
  EXPECT_EQ(p.number("S27_5", "S27Line206"), "12667");
  EXPECT_EQ(p.number("S27_5", "MPAProfits"), "0");
}

// Profits of page 5 of 100,000 and room enough on the T2 return: the whole 100,000 is spread.
struct Page6 : EngineReturn {
  // The dates are a year and a day of the year, so 2011.182 is 1 July 2011. The length of the
  // period is passed separately and has to match the dates, since the yearly rows divide by it.
  // Language 0 is English and 1 is French.
  Page6(const char* start, const char* end, const char* days, const char* language) {
    values = {{"FYStart", start}, {"FYEnd", end}, {"DaysinFY", days}, {"Language", language}};
    given("S27", "PrintMPPD", amount("1"));
    given("S27_5", "MPAProfits", amount("100000"));
    given("S27_5", "MPElectrical", TaxValue::initBool(true));
    given("T2_3", "Line360", amount("1000000"));
    addPage("S27_6");
  }
};

TEST(Schedule27Page6, AmountLimitedByTheReturn) {
  // None of the deductions is given yet and they count as 0, so the 100,000 passes through whole.
  Page6 p("2013.001", "2013.365", "365", "0");
  EXPECT_EQ(p.number("S27_6", "S27_6_27"), "100000");
  EXPECT_EQ(p.number("S27_6", "S27_6_2"), "100000");
  // A = 100,000 - 30,000; B = 90,000 - (30,000 + 5,000 + 3 x 1,000); less the lesser of V and Y.
  p.given("T2_4", "SBDBasis", amount("30000"));
  p.given("T2_6", "Line440", amount("5000"));
  p.given("T2_7", "Line636", amount("1000"));
  p.given("S27_4", "S27LineV", amount("20000"));
  p.given("S27_4", "S27LineY", amount("15000"));
  p.enter("T2_3", "Line360", "90000");
  EXPECT_EQ(p.number("S27_6", "S27_6_4"), "70000");
  EXPECT_EQ(p.number("S27_6", "S27_6_16"), "38000");
  EXPECT_EQ(p.number("S27_6", "S27_6_20"), "52000");
  // This is the lesser of A at 70,000 and B at 52,000. From it comes the lesser of 20,000 and
  // 15,000, which leaves 37,000.
  EXPECT_EQ(p.number("S27_6", "S27_6_23"), "52000");
  EXPECT_EQ(p.number("S27_6", "S27_6_27"), "37000");
  // Taxable income below the deductions: nothing below 0.
  p.enter("T2_3", "Line360", "10000");
  EXPECT_EQ(p.number("S27_6", "S27_6_20"), "0");
  EXPECT_EQ(p.number("S27_6", "S27_6_27"), "0");
  EXPECT_EQ(p.number("S27_6", "S27_6_78"), "0");
  EXPECT_EQ(p.number("S27_6", "S27_6_68"), "365");  // the days still show
  p.enter("S27_5", "MPElectrical", TaxValue::initBool(false));
  EXPECT_EQ(p.number("S27_6", "S27_6_2"), "0");
  EXPECT_FALSE(p.read("S27_6", "S27_6_82")->boolValue());
  EXPECT_EQ(p.number("S27_6", "S27Line210"), "100000");
}

TEST(Schedule27Page6, YearsOfTheFiscalPeriod) {
  struct Row {
    const char* cell;
    const char* want;
  };
  struct Case {
    const char *what, *start, *end, *days, *language;
    // A case lists just the cells it is about, as the rows in use change with the years and the
    // language.
    std::vector<Row> rows;
    const char *english, *french;
  };
  // Days are split by calendar year, both ends counted: day 182 to day 365 of 2011 is 184 days.
  // Each year's share gets its own rate and is rounded before the total, so 5,781 + 6,464 =
  // 12,245, where the unrounded sum of 12,245.90 would give 12,246. English and French fill
  // separate cells, and the zeros check that other years and the other language stay empty.
  const Case cases[] = {
      // 100,000 x 365 / 365 x 13 %
      {"2013, English", "2013.001", "2013.365", "365", "0",
       {{"S27_6_68", "365"}, {"S27_6_66", "100000"}, {"S27_6_72", "365"}, {"S27_6_70", "13000"}, {"S27_6_62", "0"},
        {"S27_6_75", "0"}, {"S27_6_76", "0"}},
       "13000", "0"},
      {"2013, French", "2013.001", "2013.365", "365", "1",
       {{"S27_6_75", "365"}, {"S27_6_74", "100000"}, {"S27_6_77", "365"}, {"S27_6_76", "13000"}, {"S27_6_70", "0"},
        {"S27_6_68", "0"}},
       "0", "13000"},
      // 184 days of 2011: 100,000 x 184 / 366 x 11.5 % = 5,781.42; 182 of 2012: x 13 % = 6,464.48
      {"July 2011 to June 2012", "2011.182", "2012.182", "366", "0",
       {{"S27_6_60", "184"}, {"S27_6_62", "5781"}, {"S27_6_68", "182"}, {"S27_6_70", "6464"}, {"S27_6_54", "0"}},
       "12245", "0"},
      {"July 2011 to June 2012, French", "2011.182", "2012.182", "366", "1",
       {{"S27_6_69", "184"}, {"S27_6_71", "5781"}, {"S27_6_75", "182"}, {"S27_6_76", "6464"}, {"S27_6_39", "0"},
        {"S27_6_63", "0"}},
       "0", "12245"},
      // 275 days of 2010 at 10 % = 7,534.25; 90 of 2011 at 11.5 % = 2,835.62
      {"April 2010 to March 2011", "2010.091", "2011.090", "365", "0",
       {{"S27_6_52", "275"}, {"S27_6_54", "7534"}, {"S27_6_60", "90"}, {"S27_6_62", "2836"}, {"S27_6_68", "0"},
        {"S27_6_72", "0"}},
       "10370", "0"},
      // 2007 only: no English row; the French 2007 row at 7 % of 100,000
      {"a period in 2007", "2007.001", "2007.365", "365", "1",
       {{"S27_6_37", "365"}, {"S27_6_39", "7000"}, {"S27_6_45", "0"}}, "0", "7000"},
      {"a period in 2007, English", "2007.001", "2007.365", "365", "0",
       {{"S27_6_36", "0"}, {"S27_6_38", "0"}, {"S27_6_34", "0"}}, "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page6 p(c.start, c.end, c.days, c.language);
    // The trace names only the case, so the cell is added to tell its rows apart.
    for (const auto& r : c.rows) EXPECT_EQ(p.number("S27_6", r.cell), r.want) << r.cell;
    EXPECT_EQ(p.number("S27_6", "S27_6_78"), c.english);
    EXPECT_EQ(p.number("S27_6", "S27_6_79"), c.french);
  }
}

struct Page2 : EngineReturn {
  // The starting point is the formula method: MPPDLarge set and small eligibility off. Tests enter
  // over these cells even though S27 and S27_4 are not added as pages.
  Page2() {
    given("S27", "PrintMPPD", amount("1"));
    given("S27", "MPPDSmallEligible", TaxValue::initBool(false));
    given("S27", "MPPDLarge", TaxValue::initBool(true));
    given("S27", "S27ABIncome", amount("0"));
    given("S27", "S27ABLosses", amount("0"));
    given("S27_4", "RIncome", amount("0"));
    addPage("S27_2");
  }
};

TEST(Schedule27Page2, AdjustedBusinessIncome) {
  struct Case {
    const char* what;
    const char *income, *losses, *resource, *refund, *prescribed;
    bool small, large;
    const char *line120, *lineA, *line125, *adjubi, *filed120, *filed125;
    bool prints;
  };
  const Case cases[] = {
      {"nothing entered", "0", "0", "0", "0", "0", false, true, "0", "0", "0", "0", "0", "0", true},
      // 500,000 - 20,000; 30,000 + 1,000 + 2,000 deducted
      {"income and deductions", "500000", "20000", "30000", "1000", "2000", false, true, "480000", "30000", "33000",
       "447000", "480000", "33000", true},
      {"losses above the income", "10000", "25000", "0", "0", "0", false, true, "0", "0", "0", "0", "0", "0", true},
      {"deductions above line 120", "10000", "0", "15000", "0", "0", false, true, "10000", "15000", "15000", "0", "10000",
       "15000", true},
      // a negative resource income reduces line 125: 100,000 - (-5,000 + 1,000)
      {"negative resource income", "100000", "0", "-5000", "1000", "0", false, true, "100000", "-5000", "-4000",
       "104000", "100000", "-4000", true},
      {"small manufacturer", "100000", "0", "30000", "1000", "0", true, true, "100000", "0", "1000", "0", "100000",
       "1000", false},
      {"no credit answer", "100000", "0", "0", "1000", "0", false, false, "100000", "0", "1000", "99000", "0", "0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page2 p;
    p.enter("S27", "S27ABIncome", c.income);
    p.enter("S27", "S27ABLosses", c.losses);
    p.enter("S27_4", "RIncome", c.resource);
    p.enter("S27", "MPPDSmallEligible", TaxValue::initBool(c.small));
    p.enter("S27", "MPPDLarge", TaxValue::initBool(c.large));
    p.enter("S27_2", "S27_2_5", c.refund);
    p.enter("S27_2", "S27_2_6", c.prescribed);
    EXPECT_EQ(p.number("S27_2", "S27Line120"), c.line120);
    EXPECT_EQ(p.number("S27_2", "S27Line2761"), c.lineA);
    EXPECT_EQ(p.number("S27_2", "S27Line125"), c.line125);
    EXPECT_EQ(p.number("S27_2", "ADJUBI"), c.adjubi);
    EXPECT_EQ(p.number("S27_2", "S27_2_3"), c.filed120);
    EXPECT_EQ(p.number("S27_2", "S27_2_8"), c.filed125);
    EXPECT_EQ(p.read("S27_2", "S27_2_25")->boolValue(), c.prints);
  }
  // A typed line 120 stands in for the computed one.
  Page2 p;
  p.enter("S27", "S27ABIncome", "50000");
  p.enter("S27_2", "S27Line120", "40000");
  EXPECT_EQ(p.number("S27_2", "ADJUBI"), "40000");
}

TEST(Schedule27Page2, CostOfCapital) {
  struct Case {
    const char *property, *rental, *share, *used;
    const char *b, *capital, *mc;
  };
  // E is the sum of three parts, 1,000 + 500 + 500 = 2,000. The used amount is divided by 0.85 and
  // cut at E. These cells keep their cents, unlike the whole dollars of page 5.
  const Case cases[] = {
      {"10005", "0", "0", "0", "1000.5", "1000.5", "0"},            // 10 % of 10,005
      {"10000", "500", "500", "850", "1000", "2000", "1000"},       // 850 / 0.85
      {"10000", "500", "500", "1900", "1000", "2000", "2000"},      // 2,235.29 capped at E
      {"10000", "500", "500", "100", "1000", "2000", "117.65"},     // 100 / 0.85
  };
  for (const auto& c : cases) {
    // The cases have no name, so two amounts label them. The first is made a std::string because
    // two char pointers cannot be added.
    SCOPED_TRACE(std::string(c.property) + " " + c.used);
    Page2 p;
    p.enter("S27_2", "MPPD37", c.property);
    p.enter("S27_2", "MPPD39", c.rental);
    p.enter("S27_2", "MPPD40", c.share);
    p.enter("S27_2", "MPPD43", c.used);
    EXPECT_EQ(p.number("S27_2", "MPPD4"), c.property);
    EXPECT_EQ(p.number("S27_2", "MPPD38"), c.b);
    EXPECT_EQ(p.number("S27_2", "Capital"), c.capital);
    EXPECT_EQ(p.number("S27_2", "MPPD41"), c.capital);
    EXPECT_EQ(p.number("S27_2", "MPCapital"), c.mc);
  }
  // The six kinds of property add up.
  Page2 p;
  const char* cells[] = {"MPPD37", "MPPD33", "MPPD35", "MPPD49", "MPPD62", "MPPD76"};
  // At 100 each, the total tells how many of the six cells were added.
  for (const char* cell : cells) p.enter("S27_2", cell, "100");
  EXPECT_EQ(p.number("S27_2", "MPPD4"), "600");
}

TEST(Schedule27Page3, CostOfLabour) {
  struct Case {
    const char* what;
    // Cells a case does not list stay empty and count as 0.
    std::vector<std::pair<const char*, const char*>> entries;
    const char *h, *i, *j, *m, *o, *labour, *r, *ml;
  };
  // In the second case H is 50,000 + 40,000 + 20,000 + 10,000 = 120,000. G less H stops at 0
  // before the 5,000 share is added, so J is 5,000 and not -15,000. O is M plus N, and Labour is J
  // + O = 5,000 + 22,000 = 27,000. ML is R / 0.75 but not above Labour: 30,000 / 0.75 = 40,000 is
  // cut to 27,000, and with no labour an R of 300 gives 0.
  const Case cases[] = {
      {"nothing entered", {}, "0", "0", "0", "0", "0", "0", "0", "0"},
      // G 100,000 less 120,000 excluded: I = 0, J = the 5,000 share; K 30,000 less 10,000, plus N 2,000.
      {"exclusions above the salaries",
       {{"MPPD45", "100000"}, {"MPPD46", "50000"}, {"MPPD47", "40000"}, {"MPPD48", "20000"}, {"MPPD50", "10000"},
        {"MPPD53", "5000"}, {"MPPD55", "10000"}, {"MPPD56", "15000"}, {"MPPD57", "5000"}, {"MPPD59", "4000"},
        {"MPPD60", "3000"}, {"MPPD61", "2000"}, {"MPPD63", "1000"}, {"MPPD66", "2000"}, {"MPPD70", "500"},
        {"MPPD72", "250"}},
       "120000", "0", "5000", "20000", "22000", "27000", "750", "1000"},  // 750 / 0.75
      {"ML to the cent", {{"MPPD45", "27000"}, {"MPPD70", "100"}}, "0", "27000", "27000", "0", "0", "27000", "100",
       "133.33"},
      {"ML capped at line 160", {{"MPPD45", "27000"}, {"MPPD70", "20000"}, {"MPPD72", "10000"}}, "0", "27000", "27000",
       "0", "0", "27000", "30000", "27000"},
      {"no labour", {{"MPPD70", "300"}}, "0", "0", "0", "0", "0", "0", "300", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case keeps the entries of one case out of the next.
    EngineReturn p;
    p.given("S27", "PrintMPPD", amount("1"));
    p.addPage("S27_3");
    for (const auto& [cell, value] : c.entries) p.enter("S27_3", cell, value);
    EXPECT_EQ(p.number("S27_3", "MPPD51"), c.h);
    EXPECT_EQ(p.number("S27_3", "seeCalc144"), c.h);
    EXPECT_EQ(p.number("S27_3", "MPPD52"), c.i);
    EXPECT_EQ(p.number("S27_3", "SalariesWages"), c.j);
    EXPECT_EQ(p.number("S27_3", "S27_3_23"), c.j);
    EXPECT_EQ(p.number("S27_3", "MPPD65"), c.m);
    EXPECT_EQ(p.number("S27_3", "OtherPayments"), c.o);
    EXPECT_EQ(p.number("S27_3", "Labour"), c.labour);
    EXPECT_EQ(p.number("S27_3", "MPPD73"), c.r);
    EXPECT_EQ(p.number("S27_3", "MPLabour"), c.ml);
    EXPECT_TRUE(p.read("S27_3", "S27_3_31")->boolValue());
    // Small eligibility was not given until now, which counted as not eligible. Setting it turns
    // S27_3_31 off but does not clear Labour.
    p.given("S27", "MPPDSmallEligible", TaxValue::initBool(true));
    p.forceExecution();
    EXPECT_FALSE(p.read("S27_3", "S27_3_31")->boolValue());
    EXPECT_EQ(p.number("S27_3", "Labour"), c.labour);
  }
}

struct Page1 : EngineReturn {
  // MPLabour and Labour are 0, so the formula rests on capital alone: 10,000 / 30,000 of 50,000.
  Page1() {
    given("T2_1", "PrintT2", amount("1"));
    given("T2_1", "ONHarmonized", amount("0"));
    given("T2_4", "Line400", amount("0"));
    given("S27_2", "ADJUBI", amount("50000"));
    given("S27_2", "MPCapital", amount("10000"));
    given("S27_2", "Capital", amount("30000"));
    given("S27_3", "MPLabour", amount("0"));
    given("S27_3", "Labour", amount("0"));
    addPage("S27");
  }
  // The three boxes are ticked together. The small method also needs S27_7, which the page works
  // out itself from the 250,000 limit.
  void small(bool on) {
    for (const char* box : {"S27_6", "S27_17", "S27_18"}) enter("S27", box, TaxValue::initBool(on));
  }
  bool flag(const char* cell) { return read("S27", cell)->boolValue(); }
};

TEST(Schedule27Page1, MethodAndProfits) {
  struct Case {
    const char* what;
    bool small, large;
    const char *income, *losses, *associated;
    bool req2, smallEligible;
    const char *mppd, *filedAdjubi;
  };
  // S27_7 compares income less losses plus associated revenue with the limit: 250,000 passes,
  // 250,000.01 does not. Where the small method holds, the profits are income less losses with no
  // floor, so 10,000 - 15,000 gives -5,000. S27_26 follows the MPPDLarge answer alone: with both
  // methods ticked it still files 50,000, though the small method sets the profits.
  const Case cases[] = {
      {"small, total exactly 250,000", true, false, "250000", "0", "0", true, true, "250000", "0"},
      {"small, associated revenue tips it over", true, false, "200000", "0", "50000.01", false, false, "0", "0"},
      // 10,000 / 30,000 x 50,000 = 16,666.67
      {"formula method", false, true, "300000", "0", "0", false, false, "16666.67", "50000"},
      {"both methods: the small one wins", true, true, "100000", "0", "0", true, true, "100000", "50000"},
      {"neither method", false, false, "100000", "0", "0", true, false, "0", "0"},
      {"losses above the income", true, false, "10000", "15000", "0", true, true, "-5000", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page1 p;
    p.enter("T2_4", "Line400", c.income);
    p.enter("S27", "S27ABLosses", c.losses);
    p.given("S27A", "FedMemRevenue", amount(c.associated));
    p.small(c.small);
    p.enter("S27", "MPPDLarge", TaxValue::initBool(c.large));
    EXPECT_EQ(p.flag("S27_7"), c.req2);
    EXPECT_EQ(p.flag("MPPDSmallEligible"), c.smallEligible);
    EXPECT_EQ(p.flag("MPPDEligible"), c.smallEligible || c.large);
    EXPECT_EQ(p.number("S27", "S27_2"), c.smallEligible || c.large ? "1" : "0");
    EXPECT_EQ(p.number("S27", "MPPD"), c.mppd);
    // The case with -5,000 is eligible yet neither included nor printed, so the expectation is
    // taken from the sign of the profits and not from eligibility.
    const bool positive = Decimal::parse(c.mppd) > Decimal::parse("0");
    EXPECT_EQ(p.flag("IncludeT2S27"), positive);
    EXPECT_EQ(p.flag("PrintMPPD"), positive);
    EXPECT_EQ(p.number("S27", "S27_26"), c.filedAdjubi);
    // The expected value is read from the page: S27_12 repeats S27_11 under the small method and
    // is 0 otherwise.
    EXPECT_EQ(p.number("S27", "S27_12"), c.smallEligible ? p.number("S27", "S27_11") : "0");
  }
}

TEST(Schedule27Page1, NoCostsOntarioAndTypedRevenue) {
  Page1 p;
  p.enter("S27", "MPPDLarge", TaxValue::initBool(true));
  // Labour is 0 in the fixture, so this empties the whole denominator, and the profits come to 0
  // without a division.
  p.enter("S27_2", "Capital", "0");
  EXPECT_EQ(p.number("S27", "S27Line2745"), "0");
  // A typed line 105 wins over the associated corporations' total.
  p.given("S27A", "FedMemRevenue", amount("7000"));
  p.forceExecution();
  EXPECT_EQ(p.number("S27", "S27_13"), "7000");
  // Income and losses are 0 here, so the total in S27_15 is the typed 9,000 alone.
  p.enter("S27", "S27_13", "9000");
  EXPECT_EQ(p.number("S27", "S27_15"), "9000");
  // Ontario with profits above 0: the Ontario M&P credit schedule comes in.
  p.enter("S27_2", "Capital", "30000");
  EXPECT_FALSE(p.flag("S27_47"));
  p.enter("T2_1", "ONHarmonized", "1");
  EXPECT_TRUE(p.flag("S27_47"));
  // The whole list is compared, so S502 has to be in it once, with nothing beside it.
  EXPECT_EQ(p.included, std::vector<std::string>{"S502"});
  p.enter("T2_1", "PrintT2", "0");
  EXPECT_FALSE(p.flag("PrintMPPD"));
}

// Page 4 over given return lines: a CCPC for 2013 with line 200 of 400,000.
struct Page4 : EngineReturn {
  Page4() {
    values = {{"FYStart", "2013.001"}, {"FYEnd", "2013.365"}, {"DaysinFY", "365"}, {"CompanyType", "1"}};
    given("S27", "MPPD", amount("400000"));
    given("S27", "PrintMPPD", amount("1"));
    // The four lines start equal at 500,000, so lowering one of them makes it the limit, as
    // Line410 does in the first test.
    for (const char* line : {"Line400", "Line405", "Line410", "Line425"}) given("T2_4", line, amount("500000"));
    given("T2_4", "SBDBasis", amount("200000"));
    given("T2_3", "TaxableIncome", amount("600000"));
    addPage("S27_4");
  }
};

TEST(Schedule27Page4, NetResourceIncomeAndCeilings) {
  Page4 p;
  EXPECT_EQ(p.number("S27_4", "RIncome"), "0");
  p.enter("S27_4", "MPPD75", "15000");
  p.enter("S27_4", "MPPD78", "5000");
  p.enter("S27_4", "MPPD81", "20000");
  p.enter("S27_4", "MPPD79", "10000");
  // Page 2 subtracts this amount, so a floor here would lose the increase in adjusted income that
  // a negative one gives there.
  EXPECT_EQ(p.number("S27_4", "RIncome"), "-10000");  // 20,000 less 30,000, not floored

  p.given("T2_4", "Line410", amount("150000"));
  p.given("T2_6", "Line440", amount("10000"));
  p.given("T2_7", "Line636", amount("1000.30"));
  p.forceExecution();
  EXPECT_EQ(p.number("S27_4", "S27Line2731"), "150000");
  EXPECT_EQ(p.number("S27_4", "S27LineV"), "250000");
  EXPECT_EQ(p.number("S27_4", "S27Line2736"), "2501");  // 2,500.75
  EXPECT_EQ(p.number("S27_4", "S27_4_16"), "212501");  // 200,000 + 10,000 + 2,501
  EXPECT_EQ(p.number("S27_4", "S27LineY"), "387499");
  EXPECT_EQ(p.number("S27_4", "S27_4_38"), "250000");
  EXPECT_EQ(p.number("S27_4", "S27_4_40"), "32500");  // 13 % of 250,000
  // Not a CCPC: line 2731 and the investment income drop out.
  p.values["CompanyType"] = "3";
  p.forceExecution();
  EXPECT_EQ(p.number("S27_4", "S27Line2731"), "0");
  EXPECT_EQ(p.number("S27_4", "S27LineV"), "400000");
  EXPECT_EQ(p.number("S27_4", "S27_4_16"), "202501");
  // X above W: Y is 0 and so is the deduction, but for page 6's amount.
  p.enter("T2_3", "TaxableIncome", "100000");
  p.given("S27_6", "S27_6_78", amount("700"));
  p.forceExecution();
  EXPECT_EQ(p.number("S27_4", "S27LineY"), "0");
  EXPECT_EQ(p.number("S27_4", "MPPDZ"), "0");
  EXPECT_EQ(p.number("S27_4", "MPPDDedn"), "700");
}

TEST(Schedule27Page4, YearsOfTheFiscalPeriod) {
  struct Case {
    const char *what, *start, *end, *days;
    const char *d2011, *dLater, *r2011, *rLater, *z;
  };
  // Not a CCPC, line 200 of 100,000: V is 100,000 and Y 600,000 - 200,000, so the lesser is 100,000.
  const Case cases[] = {
      {"2013", "2013.001", "2013.365", "365", "0", "365", "0", "13000", "13000"},
      {"July 2012 to June 2013", "2012.183", "2013.181", "365", "0", "365", "0", "13000", "13000"},
      {"March to June 2013", "2013.060", "2013.181", "122", "0", "122", "0", "13000", "13000"},
      // 100,000 x 184 / 366 x 11.5 % = 5,781.42; x 182 / 366 x 13 % = 6,464.48
      {"July 2011 to June 2012", "2011.182", "2012.182", "366", "184", "182", "5781", "6464", "12245"},
      {"no days", "2013.001", "2013.365", "0", "0", "0", "0", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page4 p;
    // The assignment replaces the fixture's whole map, so the company type has to be set again
    // along with the dates.
    p.values = {{"FYStart", c.start}, {"FYEnd", c.end}, {"DaysinFY", c.days}, {"CompanyType", "3"}};
    p.enter("S27", "MPPD", "100000");
    p.forceExecution();
    EXPECT_EQ(p.number("S27_4", "S27_4_35"), c.d2011);
    EXPECT_EQ(p.number("S27_4", "S27_4_39"), c.dLater);
    // S27_4_41 shows the whole period beside the later part, 366 next to 182, and 0 when there is
    // no later part.
    EXPECT_EQ(p.number("S27_4", "S27_4_41"), std::string(c.dLater) == "0" ? "0" : c.days);
    EXPECT_EQ(p.number("S27_4", "S27_4_36"), c.r2011);
    EXPECT_EQ(p.number("S27_4", "S27_4_40"), c.rLater);
    EXPECT_EQ(p.number("S27_4", "S27_4_23"), "0");
    EXPECT_EQ(p.number("S27_4", "MPPDZ"), c.z);
    // No amount from page 6 is given here, so the deduction is Z alone.
    EXPECT_EQ(p.number("S27_4", "MPPDDedn"), c.z);
  }
  Page4 small;
  // As with S27_3_31 on page 3, small eligibility turns this page's flag off.
  small.given("S27", "MPPDSmallEligible", TaxValue::initBool(true));
  small.forceExecution();
  EXPECT_FALSE(small.read("S27_4", "S27_4_46")->boolValue());
}

// The whole schedule over its real pages: the formula method with every cost qualifying gives
// profits equal to the adjusted business income of 400,000; taxable income is 600,000.
struct WholeSchedule : EngineReturn {
  explicit WholeSchedule(const char* companyType, const char* sbdLine) {
    values = {{"FYStart", "2013.001"}, {"FYEnd", "2013.365"}, {"DaysinFY", "365"}, {"CompanyType", companyType},
              {"Language", "0"}};
    given("T2_1", "PrintT2", amount("1"));
    given("T2_4", "Line400", amount("400000"));
    // The same amount feeds these limit lines and SBDBasis, so for a CCPC it lowers both ceilings:
    // 150,000 takes V from 400,000 to 250,000 and Y from 600,000 to 450,000. Line400 stays at
    // 400,000, so the profits do not move with it.
    for (const char* line : {"Line405", "Line410", "Line425"}) given("T2_4", line, amount(sbdLine));
    given("T2_4", "SBDBasis", amount(sbdLine));
    given("T2_3", "TaxableIncome", amount("600000"));
    given("T2_3", "Line360", amount("600000"));
    for (const char* page : {"S27", "S27_2", "S27_3", "S27_4", "S27_5", "S27_6"}) addPage(page);
    addPage("T2_7");
    // The entries below make capital and labour qualify in full: (100,000 + 300,000) / (100,000 +
    // 300,000) of 400,000 leaves the profits at 400,000.
    enter("S27", "MPPDLarge", TaxValue::initBool(true));
    enter("S27_2", "MPPD37", "1000000");   // B = 100,000
    enter("S27_2", "MPPD43", "85000");     // MC = 100,000
    enter("S27_3", "MPPD45", "300000");    // J = L = 300,000
    enter("S27_3", "MPPD70", "225000");    // ML = 300,000
  }
};

TEST(Schedule27WholeReturn, DeductionReachesLine616) {
  struct Case {
    const char *what, *companyType, *sbd, *v, *y, *deduction;
  };
  const Case cases[] = {
      // Not a CCPC, no small business deduction: V = 400,000, Y = 600,000; 13 % of 400,000.
      {"no small business deduction", "3", "0", "400000", "600000", "52000"},
      // A CCPC whose small business deduction covers 150,000: V = 250,000, Y = 450,000; 13 % of 250,000.
      {"part at the small business rate", "1", "150000", "250000", "450000", "32500"},
      // The small business deduction covers 500,000: V = 0, nothing left for the M&P deduction.
      {"all at the small business rate", "1", "500000", "0", "100000", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WholeSchedule r(c.companyType, c.sbd);
    r.enter("T2_4", "Line400", "400000");
    // The checks follow the amount from page to page, so the first one to fail shows where the
    // chain breaks.
    EXPECT_EQ(r.number("S27_2", "ADJUBI"), "400000");
    EXPECT_EQ(r.number("S27", "S27Line2745"), "400000");
    EXPECT_EQ(r.number("S27", "MPPD"), "400000");
    EXPECT_EQ(r.number("S27_4", "S27LineV"), c.v);
    EXPECT_EQ(r.number("S27_4", "S27LineY"), c.y);
    EXPECT_EQ(r.number("S27_4", "MPPDDedn"), c.deduction);
    EXPECT_EQ(r.number("T2_7", "Line616"), c.deduction);
    // The flag depends on the profits of 400,000 and holds even where the deduction is 0. Nothing
    // is typed on page 5, so it stays off and page 6 adds nothing to the deduction.
    EXPECT_TRUE(r.read("S27", "PrintMPPD")->boolValue());
    EXPECT_FALSE(r.read("S27_5", "MPElectrical")->boolValue());
  }
}

TEST(Schedule27Associates, RowsAndTotalsOverCopies) {
  EngineReturn r;
  r.given("T2_1", "PrintT2", amount("1"));
  r.addPage("S27A", 2);
  r.addPage("S27");
  r.enterText("S27A", "ACo1", "Birch Ltd.", 0);
  // Revenue cells lie ten apart from S27A_7 on, so row 2 is S27A_17 and row 23 is 7 + 22 x 10 =
  // 227.
  r.enter("S27A", "S27A_7", "120000", 0);    // revenue, row 1
  r.enter("S27A", "S27A_227", "30000", 0);   // revenue, row 23
  r.enter("S27A", "S27A_10", "500000", 0);   // capital, row 1
  r.enter("S27A", "S27A_17", "5000", 1);     // revenue, row 2 of the second copy, no name
  // Member numbers run on over the copies, 23 rows to each: 1 to 23, then 24 to 46.
  EXPECT_EQ(r.number("S27A", "S27A_1", 0), "1");
  EXPECT_EQ(r.number("S27A", "FedMembers", 0), "23");
  EXPECT_EQ(r.number("S27A", "S27A_1", 1), "24");
  EXPECT_EQ(r.number("S27A", "FedMembers", 1), "46");
  // S27A_231 is the copy's own sum, S27A_235 the amount brought forward, and FedMemRevenue the two
  // together: on copy 1, 5,000 + 150,000 = 155,000.
  EXPECT_EQ(r.number("S27A", "S27A_231", 0), "150000");
  EXPECT_EQ(r.number("S27A", "S27A_235", 0), "0");
  EXPECT_EQ(r.number("S27A", "S27A_235", 1), "150000");
  EXPECT_EQ(r.number("S27A", "FedMemRevenue", 1), "155000");
  EXPECT_EQ(r.number("S27A", "FedMemCapital", 1), "500000");
  EXPECT_EQ(r.number("S27", "S27_13"), "155000");  // the last copy's total
  // The flag needs a name on its own copy, whereas the totals above take in the unnamed 5,000 all
  // the same.
  EXPECT_TRUE(r.read("S27A", "S27A_244", 0)->boolValue());
  EXPECT_FALSE(r.read("S27A", "S27A_244", 1)->boolValue());  // amounts but no name
  r.enter("T2_1", "PrintT2", "0");
  EXPECT_FALSE(r.read("S27A", "S27A_244", 0)->boolValue());
}

}  // namespace
}  // namespace ld::schedules24_27
