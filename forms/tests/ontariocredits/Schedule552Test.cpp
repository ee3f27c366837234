// Schedule 552, the Ontario apprenticeship training tax credit: the summary page and the two
// apprentice pages over their copies, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariocredits {
namespace {

// The three pages with `copies` copies of the apprentice form, on a 2013 Ontario return.
struct Schedule552 : testing::EngineReturn {
  explicit Schedule552(int copies = 1) {
    addPage("S552");
    addPage("S552_2", copies);
    addPage("S552_3", copies);
    taxYear("2013.001", "2013.365", "365", "0");
    harmonized(true);
  }
  void taxYear(const char* start, const char* end, const char* days, const char* leap) {
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["bFYisLeap"] = leap;
    forceExecution();
  }
  void harmonized(bool on) {
    given("T2_1", "ONHarmonized", TaxValue::initBool(on));
    forceExecution();
  }
  void yes(const char* page, const char* cell, bool on) {
    if (this->cell(page, cell, 0)) {
      enter(page, cell, TaxValue::initBool(on));
    } else {
      given(page, cell, TaxValue::initBool(on));
      forceExecution();
    }
  }
  // Apprentice k's seven details on a copy; dates as yyyy.ddd, "" leaves one empty.
  void apprentice(int k, const char* e, const char* f, const char* g, int copy = 0) {
    const std::string n = std::to_string(k);
    enterText("S552_2", "S552Pt4A" + n, "310S", copy);
    enterText("S552_2", "S552Pt4B" + n, "1234567", copy);
    enterText("S552_2", "S552Pt4C" + n, "Jean Roy", copy);
    enterText("S552_2", "S552Pt4D" + n, "Electrician", copy);
    if (*e) enter("S552_2", "S552Pt4E" + n, e, copy);
    if (*f) enter("S552_2", "S552Pt4F" + n, f, copy);
    if (*g) enter("S552_2", "S552Pt4G" + n, g, copy);
  }
  std::string n(const char* page, const char* cell, int copy = 0) { return number(page, cell, copy); }
  bool flag(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
};

TEST(Schedule552, PercentagesFallWithPriorSalaries) {
  struct Case {
    const char *salaries, *line310, *line312, *shown310;
  };
  const Case cases[] = {{"", "0.3", "0.45", "30"},           {"400000", "0.3", "0.45", "30"},
                        {"410000", "0.2975", "0.4475", "29.75"}, {"500000", "0.275", "0.425", "27.5"},
                        {"600000", "0.25", "0.4", "25"},       {"2000000", "0.25", "0.4", "25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.salaries);
    Schedule552 r;
    if (*c.salaries) r.enter("S552_2", "S552_2_5", c.salaries);
    EXPECT_EQ(r.n("S552", "S552Line310"), c.line310);
    EXPECT_EQ(r.n("S552", "S552Line312"), c.line312);
    EXPECT_EQ(r.n("S552", "S552_26"), c.line310);
    EXPECT_EQ(r.n("S552", "S552_28"), c.line312);
    EXPECT_EQ(r.n("S552_2", "S552_2_7"), c.shown310);
  }
}

// The first non-zero line 300 over the copies is the one the summary takes.
TEST(Schedule552, LineThreeHundredCarriedOverTheCopies) {
  Schedule552 r(3);
  r.enter("S552_2", "S552_2_5", "450000", 1);
  EXPECT_EQ(r.n("S552_2", "S552Pt3300", 0), "0");
  EXPECT_EQ(r.n("S552_2", "S552Pt3300", 1), "450000");
  EXPECT_EQ(r.n("S552_2", "S552Pt3300", 2), "450000");
  EXPECT_EQ(r.n("S552", "S552Line300"), "450000");
  r.enter("S552_2", "S552_2_5", "300000", 0);
  r.enter("S552_2", "S552_2_5", "500000", 2);
  EXPECT_EQ(r.n("S552", "S552Line300"), "300000");
}

// The days of employment of apprentice 1 before March 27, 2009 (page 1) and after March 26,
// 2009 (page 2), and the maximum credit of $5,000 and $10,000 a year they give.
TEST(Schedule552, DaysAndMaximumCredit) {
  struct Case {
    const char* what;
    const char *start, *end, *days, *leap;
    const char *e, *f, *g;
    const char *earlier, *later, *total, *maximum;
  };
  const Case cases[] = {
      {"whole year", "2013.001", "2013.365", "365", "0", "2012.100", "2013.001", "2013.365", "0", "365", "365", "10000"},
      {"from the year's start", "2013.001", "2013.365", "365", "0", "2012.100", "2012.300", "2013.100", "0", "100",
       "100", "2740"},
      {"same start and end", "2013.001", "2013.365", "365", "0", "2012.100", "2013.050", "2013.050", "0", "0", "0", "0"},
      {"no end date", "2013.001", "2013.365", "365", "0", "2012.100", "2013.050", "", "0", "0", "0", "0"},
      {"start within 48 months", "2013.001", "2013.365", "365", "0", "2009.100", "2013.100", "2013.200", "0", "101",
       "101", "2767"},
      {"start after 48 months", "2013.001", "2013.365", "365", "0", "2009.100", "2013.101", "2013.200", "0", "0", "0",
       "0"},
      // 85 days to March 26, 2009 and 282 after: (85 x 5,000 + 282 x 10,000) / 365 = 8,890.41.
      {"2009 split", "2009.001", "2009.365", "365", "0", "2008.001", "2009.001", "2009.365", "85", "282", "367",
       "8890"},
      // Start more than 36 months after the registration: no earlier days; 2,820,000 / 365.
      {"2009 past 36 months", "2009.001", "2009.365", "365", "0", "2005.001", "2009.001", "2009.365", "0", "282",
       "282", "7726"},
      {"leap year", "2012.001", "2012.366", "366", "1", "2011.100", "2012.001", "2012.366", "0", "366", "366",
       "10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule552 r;
    r.taxYear(c.start, c.end, c.days, c.leap);
    r.apprentice(1, c.e, c.f, c.g);
    EXPECT_EQ(r.n("S552_2", "DaysH11"), c.earlier);
    EXPECT_EQ(r.n("S552_3", "S552_3_1"), c.earlier);
    EXPECT_EQ(r.n("S552_3", "S552_3_2"), c.later);
    EXPECT_EQ(r.n("S552_3", "S552_3_3"), c.total);
    EXPECT_EQ(r.n("S552_3", "S552_3_4"), c.maximum);
    EXPECT_EQ(r.n("S552_3", "S552_3_93"), c.later);
    EXPECT_EQ(r.n("S552_3", "S552_3_95"), c.maximum);
  }
  // Days typed over the script: 200 later days give 2,000,000 / 365 = 5,479.45.
  Schedule552 r;
  r.enter("S552_3", "S552_3_2", "200");
  EXPECT_EQ(r.n("S552_3", "S552_3_4"), "5479");
}

TEST(Schedule552, CreditIsLesserAmountLessRepayment) {
  struct Case {
    const char *earlierSpend, *laterSpend, *repayment, *spendCredit, *lesser, *credit;
  };
  const Case cases[] = {{"0", "20000", "", "9000", "9000", "9000"},
                        {"0", "20000", "3000", "9000", "9000", "3000"},
                        {"0", "40000", "", "18000", "10000", "10000"},
                        // 1,000 x 30 % + 10,000 x 45 % = 4,800.
                        {"1000", "10000", "", "4800", "4800", "4800"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.laterSpend) + "/" + c.repayment);
    Schedule552 r;
    r.apprentice(2, "2012.100", "2013.001", "2013.365");
    r.enter("S552_3", "S552_3_25", c.earlierSpend);
    r.enter("S552_3", "S552_3_26", c.laterSpend);
    if (*c.repayment) r.enter("S552_3", "S552_3_48", c.repayment);
    EXPECT_EQ(r.n("S552_3", "S552_3_8"), "10000");
    EXPECT_EQ(r.n("S552_3", "S552_3_28"), c.spendCredit);
    EXPECT_EQ(r.n("S552_3", "S552_3_47"), c.lesser);
    EXPECT_EQ(r.n("S552_3", "S552_3_49"), c.credit);
    EXPECT_EQ(r.n("S552_3", "S552_3_71"), c.credit);
    EXPECT_EQ(r.n("S552", "S552Line500"), c.credit);
  }
}

// Credits of 10,000 and 6,000 on two copies: the running total and the partnership's share.
TEST(Schedule552, RunningTotalAndPartnershipShare) {
  Schedule552 r(2);
  r.enter("S552_3", "S552_3_43", "10000", 0);
  r.enter("S552_3", "S552_3_61", "6000", 1);
  EXPECT_EQ(r.n("S552_3", "S552LineO", 0), "10000");
  EXPECT_EQ(r.n("S552_3", "S552LineO", 1), "16000");
  EXPECT_EQ(r.n("S552_3", "S552LineP", 1), "16000");
  EXPECT_EQ(r.n("S552_3", "S552_3_76", 1), "0");
  EXPECT_EQ(r.n("S552_3", "S552_3_77", 1), "0");
  EXPECT_EQ(r.n("S552", "S552Line500"), "16000");
  EXPECT_FALSE(r.flag("S552", "S552_41"));

  r.enterText("S552", "S552Line160", "Roy Partners");
  EXPECT_TRUE(r.flag("S552", "S552Line150"));
  EXPECT_FALSE(r.flag("S552", "S552_12"));
  EXPECT_TRUE(r.flag("S552", "S552_38"));  // no percentage yet
  r.enter("S552", "S552Line170", "0.25");
  EXPECT_FALSE(r.flag("S552", "S552_38"));
  EXPECT_EQ(r.n("S552_3", "S552_3_76", 1), "16000");
  EXPECT_EQ(r.n("S552_3", "S552_3_77", 1), "0.25");
  EXPECT_EQ(r.n("S552_3", "S552_3_78", 1), "4000");
  EXPECT_EQ(r.n("S552", "S552Line500"), "4000");
}

// The row checks of page 1 and the claim checks of page 2 run over the copies into the
// summary page's conditions, which an applicable return reports.
TEST(Schedule552, RowAndClaimChecksOverTheCopies) {
  {
    Schedule552 r(2);
    r.enterText("S552_2", "S552Pt4B3", "1234567");
    EXPECT_TRUE(r.flag("S552_2", "S552Pt4EP3"));
    EXPECT_FALSE(r.flag("S552_2", "S552Pt4EC3"));
    EXPECT_TRUE(r.flag("S552_2", "S552_2_76"));
    EXPECT_TRUE(r.flag("S552_2", "S552Pt4Error1", 0));
    EXPECT_TRUE(r.flag("S552_2", "S552Pt4Error1", 1));
    EXPECT_TRUE(r.flag("S552", "S552_34"));
    EXPECT_TRUE(r.flag("S552_3", "S552_3_124"));  // filing copy of text B
    EXPECT_TRUE(r.flag("S552_3", "S552_3_122"));
    EXPECT_FALSE(r.flag("S552_3", "S552_3_103"));
  }
  {
    // Complete details, nothing claimed, on copy 0: set on both copies.
    Schedule552 r(2);
    r.apprentice(1, "2012.100", "2013.001", "2013.365");
    EXPECT_TRUE(r.flag("S552_2", "S552Pt4EC1"));
    EXPECT_FALSE(r.flag("S552_2", "S552_2_52"));
    EXPECT_TRUE(r.flag("S552_3", "S552Pt4Error2", 1));
    EXPECT_TRUE(r.flag("S552", "S552_35"));
    EXPECT_FALSE(r.flag("S552", "S552_36"));
    r.harmonized(false);
    EXPECT_FALSE(r.flag("S552", "S552_35"));
  }
  {
    // Expenditures after March 26, 2009 without details or days, on copy 1.
    Schedule552 r(2);
    r.enter("S552_3", "S552_3_22", "5000", 1);
    EXPECT_TRUE(r.flag("S552_3", "S552_3_45", 1));
    EXPECT_TRUE(r.flag("S552_3", "S552_3_46", 1));
    EXPECT_FALSE(r.flag("S552_3", "S552Pt4Error4", 0));
    EXPECT_TRUE(r.flag("S552", "S552_36"));
    EXPECT_TRUE(r.flag("S552", "S552_37"));
  }
  {
    // Empty rows: no flag, nothing added.
    Schedule552 r(2);
    for (const char* cell : {"S552Pt4Error2", "S552Pt4Error3", "S552Pt4Error4"}) EXPECT_FALSE(r.flag("S552_3", cell, 1));
    EXPECT_FALSE(r.flag("S552_2", "S552Pt4Error1", 1));
    EXPECT_EQ(r.n("S552_3", "S552LineP", 1), "0");
  }
}

TEST(Schedule552, SummaryAnswersAndConditions) {
  struct Phone {
    const char *typed, *filed;
  };
  const Phone phones[] = {{"(416) 555-1234", "4165551234"}, {"1 416 555 1234", "4165551234"}, {"5551234", "5551234"}};
  for (const auto& p : phones) {
    Schedule552 r;
    r.enterText("S552", "S552_9", p.typed);
    EXPECT_EQ(r.read("S552", "S552_10")->stringValue(), p.filed) << p.typed;
  }

  Schedule552 r;
  EXPECT_EQ(r.n("S552", "S552_31"), "1");
  EXPECT_EQ(r.read("S552", "S552_2")->stringValue(), "55*1");
  EXPECT_TRUE(r.flag("S552", "S552Line200"));
  EXPECT_FALSE(r.flag("S552", "S552Line210"));
  EXPECT_TRUE(r.flag("S552", "S552_18"));
  EXPECT_TRUE(r.flag("S552", "S552_33"));  // no line 300
  EXPECT_TRUE(r.flag("S552", "S552_41"));  // no credit
  EXPECT_FALSE(r.flag("S552", "S552_39"));
  r.yes("ID", "Line070", true);
  EXPECT_TRUE(r.flag("S552", "S552_33"));  // only one first-year answer
  r.yes("ID", "Line071", true);
  EXPECT_FALSE(r.flag("S552", "S552_33"));
  r.yes("S552", "S552_16", true);
  EXPECT_FALSE(r.flag("S552", "S552Line200"));
  EXPECT_TRUE(r.flag("S552", "S552_39"));
  r.yes("S552", "S552Line210", true);
  EXPECT_FALSE(r.flag("S552", "S552_18"));
  EXPECT_TRUE(r.flag("S552", "S552_40"));
  EXPECT_FALSE(r.flag("S552", "S552Line200"));  // line 200 left as it was

  // Before harmonization: the banner in the user's language and only S552_32.
  r.harmonized(false);
  EXPECT_EQ(r.read("S552", "S552_7")->stringValue(), "Not used for fiscal years ending before 2009");
  r.values["Language"] = "1";
  r.forceExecution();
  EXPECT_EQ(r.read("S552", "S552_7")->stringValue(), "Non utilisé pour les exercices se terminant avant 2009");
  EXPECT_EQ(r.read("S552", "S552_2")->stringValue(), "");
  EXPECT_EQ(r.n("S552", "S552_3"), "0");
  EXPECT_TRUE(r.flag("S552", "S552_32"));
  for (const char* c : {"S552_33", "S552_34", "S552_35", "S552_36", "S552_37", "S552_38", "S552_39", "S552_40", "S552_41"})
    EXPECT_FALSE(r.flag("S552", c)) << c;
}

// The summary page brings in the apprentice form (page 245) and the apprentice pages bring
// in the summary (page 244).
TEST(Schedule552, EachFormIncludesTheOther) {
  Schedule552 r;
  r.forms.erase("S552_2");
  EXPECT_TRUE(r.flag("S552", "S552_21"));
  EXPECT_EQ(r.forms.count("S552_2"), 1u);
  r.forms.erase("S552");
  EXPECT_TRUE(r.flag("S552_3", "S552_3_80"));
  EXPECT_EQ(r.forms.count("S552"), 1u);
}

}  // namespace
}  // namespace ld::ontariocredits
