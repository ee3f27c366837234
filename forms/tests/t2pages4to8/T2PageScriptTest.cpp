// Cell scripts of pages 4 to 8 of the T2 return run over a small return, with amounts
// worked out by hand from the tax rules.
#include <gtest/gtest.h>

#include "forms/testing/PageSheet.h"

namespace ld::t2test {
namespace {

// Runs the cell scripts of the five pages over small made-up returns and compares the results with
// amounts worked out by hand. A test fills a PageSheet with system values, input cells, texts and
// the set of forms present, and then reads cells by page and name, which yields what the scripts
// compute from those inputs. Inputs go in before the first read, and every case starts from a new
// sheet, so nothing carries over. The helpers give pages 6, 7 and 8 the cells they need from other
// pages, so each can be read alone; the last test sets only inputs from outside pages 4 to 8 and
// lets the pages feed one another.
Decimal d(const char* s) { return Decimal::parse(s); }

// A macro, so that a failure is reported at the line of the test and not inside a helper. The
// expected amount is a string, parsed to an exact decimal without passing through binary floating
// point. The expansion ends in an open stream expression, so a caller can append more text, as the
// company type test does.
#define EXPECT_AMOUNT(sheet, page, cell, expected) \
  EXPECT_EQ((sheet).number(page, cell), d(expected)) << page << "." << cell

// A calendar 2013 tax year.
void calendar2013(PageSheet& s) {
  s.system["DaysinFY"] = 365;
  // Dates are decimals of the form year.day, with the day of the year in three digits. The zeros
  // matter: 2013.001 is the first day, while 2013.1 would equal 2013.100, the hundredth.
  s.system["FYStart"] = d("2013.001");
  s.system["FYEnd"] = d("2013.365");
  s.system["bFYisLeap"] = 0;
}

// A CCPC throughout a calendar 2013 year, not associated; page 5 gives its days.
PageSheet ccpc2013() {
  PageSheet s;
  calendar2013(s);
  s.system["CompanyType"] = 1;
  // Day counts given for page 5. With 365 of 365 days at 13 %, page 4's effective factor comes to
  // 1 / (0.38 - 0.13) = 4, the figure several tests below rely on.
  s.set("T2_5.T2_5_31", "365");
  s.set("T2_5.T2_5_33", "365");
  return s;
}

TEST(T2Page4Scripts, CcpcCalendarYear) {
  PageSheet s = ccpc2013();
  s.set("T2_3.Line300", "300000");
  s.set("T2_3.Line360", "280000");
  EXPECT_TRUE(s.boolean("T2_4", "CCPCAllYear"));
  EXPECT_AMOUNT(s, "T2_4", "Line400", "300000");
  EXPECT_AMOUNT(s, "T2_4", "GeneralRateReduction_Effective", "4");
  EXPECT_AMOUNT(s, "T2_4", "Line405", "280000");
  EXPECT_AMOUNT(s, "T2_4", "Line410", "500000");
  EXPECT_AMOUNT(s, "T2_4", "Line415", "0");
  EXPECT_AMOUNT(s, "T2_4", "Line420", "0");
  EXPECT_AMOUNT(s, "T2_4", "T2LineE", "0");
  EXPECT_AMOUNT(s, "T2_4", "Line425", "500000");
  EXPECT_AMOUNT(s, "T2_4", "SBDBasis", "280000");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_17", "280000");
  EXPECT_AMOUNT(s, "T2_4", "Line430", "47600");
  EXPECT_TRUE(s.boolean("T2_4", "T2_4_1"));
  EXPECT_AMOUNT(s, "T2_4", "Line400Alberta", "300000");
  // A period wholly after June 2008: the historical provincial limits.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_41", "400000");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_57", "500000");
  EXPECT_AMOUNT(s, "T2_4", "NBSBDBasis", "280000");
  EXPECT_EQ(s.failures, 0);
}

// The limit is cut down only for years shorter than 357 days. The cases sit on both sides of that
// step: 356 days give 500,000 x 356 / 365 = 487,671, while 357 days give the full 500,000. A year
// of 0 days must give 0.
TEST(T2Page4Scripts, ShortYearProratesTheLimit) {
  struct Case {
    int days;
    int leap;  // the period holds 29 February
    const char* limit;
  };
  // Days / 365 even for a period that holds 29 February: 500,000 x 350 / 365 = 479,452.05.
  for (const Case& c : {Case{356, 0, "487671"}, Case{357, 0, "500000"}, Case{146, 0, "200000"}, Case{0, 0, "0"},
                        Case{350, 1, "479452"}}) {
    SCOPED_TRACE(c.days);
    PageSheet s = ccpc2013();
    // Only the day count and the leap flag change here. The start and end dates stay those of
    // 2013, so a difference between cases comes from these two values and not from the dates.
    s.system["DaysinFY"] = c.days;
    s.system["bFYisLeap"] = c.leap;
    s.set("S21.AdjFFNBITC", "2800");
    EXPECT_AMOUNT(s, "T2_4", "Line410", c.limit);
    EXPECT_AMOUNT(s, "T2_4", "T2Line4", c.limit);
    // All of the year falls after October 2011: the credit counts at 100/28; nothing without days.
    EXPECT_AMOUNT(s, "T2_4", "seeFunctionField4", c.days ? "10000" : "0");
    EXPECT_AMOUNT(s, "T2_4", "T2_4_56", c.days ? "500000" : "0");
  }
}

// A 2006 calendar year straddles the dates of the historical provincial limits.
TEST(T2Page4Scripts, HistoricalLimitsProratedByDays) {
  PageSheet s;
  // No page 5 day counts are given on this sheet, because the cells read here depend on the dates
  // and the length of the year.
  s.system["CompanyType"] = 1;
  s.system["DaysinFY"] = 365;
  s.system["FYStart"] = d("2006.001");
  s.system["FYEnd"] = d("2006.365");
  // The first 181 days of 2006 run to 30 June and the other 184 to the year end. Together they
  // make up the 365 days that both proportions are divided by.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_32", "181");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_34", "223151");  // 181 x 450,000 / 365
  EXPECT_AMOUNT(s, "T2_4", "T2_4_35", "184");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_37", "239452");  // 184 x 475,000 / 365
  EXPECT_AMOUNT(s, "T2_4", "T2_4_40", "0");
  // Sum of the parts for each period: 223,151 + 239,452 + 0.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_41", "462603");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_47", "148767");  // 181 x 300,000 / 365
  EXPECT_AMOUNT(s, "T2_4", "T2_4_50", "201644");  // 184 x 400,000 / 365
  // The second set of limits is added up the same way: 148,767 + 201,644.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_57", "350411");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_63", "300000");
  EXPECT_AMOUNT(s, "T2_4", "T2_4_66", "0");
}

TEST(T2Page4Scripts, TaxableCapitalReducesTheLimit) {
  // The three flags say which source of taxable capital applies, and the four amounts follow from
  // it.
  struct Case {
    const char* name;
    bool priorYear, schedule33, associated;
    const char* capital;
    const char* line415;
    const char* line420;
    const char* lineE;
    const char* line425;
  };
  const Case cases[] = {
      {"prior year 12M", true, false, false, "12000000", "4500", "11250", "200000", "300000"},
      {"prior year at 10M", true, false, false, "10000000", "0", "0", "0", "500000"},
      {"prior year 15M", true, false, false, "15000000", "11250", "11250", "500000", "0"},
      {"both ticked: prior year wins", true, true, false, "12000000", "4500", "11250", "200000", "300000"},
      {"schedule 33 only", false, true, false, "", "2250", "11250", "100000", "400000"},
      {"associates override both", true, true, true, "12000000", "6750", "11250", "300000", "200000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = ccpc2013();
    s.set("T2_3.Line300", "600000");
    s.set("T2_3.Line360", "600000");
    s.setBool("T2_4.T2_4_24", c.priorYear);
    s.setBool("T2_4.T2_4_26", c.schedule33);
    // A case without prior-year capital leaves the entry cell unset, as on a form nobody has
    // filled in.
    if (*c.capital) s.set("T2_4.T2_4_25", c.capital);
    // The schedule 33 capital and the associates' capital below are set in every case, whichever
    // source applies. Each source has a different amount, 11,000,000 and 13,000,000 against the
    // prior year's own, so a wrong choice shows in the result.
    s.set("SCH33_2.S33Line690", "11000000");
    s.set("AssociateWorkchart.Associate_Associated", c.associated ? "1" : "0");
    s.set("AssociateWorkchart.Associate_CumCapital", "13000000");
    EXPECT_AMOUNT(s, "T2_4", "Line415", c.line415);
    EXPECT_AMOUNT(s, "T2_4", "Line420", c.line420);
    EXPECT_AMOUNT(s, "T2_4", "T2LineE", c.lineE);
    EXPECT_AMOUNT(s, "T2_4", "Line425", c.line425);
  }
  PageSheet s = ccpc2013();
  s.set("T2_3.Line300", "600000");
  s.set("T2_3.Line360", "600000");
  s.setBool("T2_4.T2_4_24", true);
  s.set("T2_4.T2_4_25", "15000000");
  // With the limit reduced to nothing there is no deduction, although both income lines stand at
  // 600,000.
  EXPECT_AMOUNT(s, "T2_4", "Line430", "0");
}

TEST(T2Page4Scripts, NotACcpcThroughoutTheYear) {
  PageSheet s = ccpc2013();
  // The change falls on day 100, after the year began, so the corporation was not a CCPC
  // throughout even though its type is 1.
  s.set("ID.DateChanged", "2013.100");
  s.set("T2_3.Line300", "300000");
  s.set("T2_3.Line360", "280000");
  s.setBool("T2_4.T2_4_24", true);
  s.set("T2_4.T2_4_25", "12000000");
  EXPECT_FALSE(s.boolean("T2_4", "CCPCAllYear"));
  for (const char* cell : {"Line400", "Line405", "Line410", "Line430", "Line400Alberta"})
    EXPECT_AMOUNT(s, "T2_4", cell, "0");
  // The capital reduction and the limit before it are still worked out. Only the lines that lead
  // to the deduction are cleared.
  EXPECT_AMOUNT(s, "T2_4", "Line415", "4500");
  EXPECT_AMOUNT(s, "T2_4", "T2Line4", "500000");

  // A change of type dated on the first day still counts as a CCPC all year.
  PageSheet first = ccpc2013();
  first.set("ID.DateChanged", "2013.001");
  EXPECT_TRUE(first.boolean("T2_4", "CCPCAllYear"));
}

TEST(T2Page4Scripts, CcpcTypesThroughoutTheYear) {
  // Types 1 (CCPC) and 6 (Alberta professional corporation) are CCPCs; the others are not.
  struct Case {
    int type;
    bool ccpc;
    const char* sbd;
  };
  // The deduction is read along with the flag, so a type that is wrongly let through also shows as
  // 17 % of 100,000 = 17,000.
  for (const Case& c : {Case{1, true, "17000"}, Case{6, true, "17000"}, Case{2, false, "0"},
                        Case{3, false, "0"}, Case{4, false, "0"}, Case{5, false, "0"}}) {
    PageSheet s = ccpc2013();
    s.system["CompanyType"] = c.type;
    s.set("T2_3.Line300", "100000");
    s.set("T2_3.Line360", "100000");
    EXPECT_EQ(s.boolean("T2_4", "CCPCAllYear"), c.ccpc) << "type " << c.type;
    EXPECT_AMOUNT(s, "T2_4", "Line430", c.sbd) << "type " << c.type;
  }
}

TEST(T2Page4Scripts, CooperativeDeductionNoAlbertaBasis) {
  PageSheet s = ccpc2013();
  s.system["CompanyType"] = 4;
  s.set("ID.T2_4TypeCorp", "1");
  s.set("T2_3.Line300", "100000");
  s.set("T2_3.Line360", "100000");
  EXPECT_FALSE(s.boolean("T2_4", "CCPCAllYear"));
  EXPECT_AMOUNT(s, "T2_4", "Line400", "100000");
  EXPECT_AMOUNT(s, "T2_4", "Line430", "17000");
  EXPECT_AMOUNT(s, "T2_4", "Line400Alberta", "0");
}

TEST(T2Page4Scripts, AssociatedLimitFromSchedule23) {
  for (bool listed : {false, true}) {
    SCOPED_TRACE(listed);
    PageSheet s = ccpc2013();
    s.system["DaysinFY"] = 146;
    // The schedule is present with its limit in both rounds, so the listing on the workchart alone
    // decides. At 146 days, 250,000 becomes 100,000 when listed, and the usual 500,000 becomes
    // 200,000 when not.
    s.forms.insert("S23");
    s.set("S23.AssociateLimit1", "250000");
    s.set("AssociateWorkchart.Assoc_SelfAssociated", listed ? "1" : "0");
    EXPECT_AMOUNT(s, "T2_4", "Line410", listed ? "100000" : "200000");
  }
}

TEST(T2Page4Scripts, ForeignCreditsReduceLine405) {
  PageSheet s = ccpc2013();
  s.set("T2_3.Line360", "280000");
  s.set("S21.AdjFFNBITC", "2800");  // x 100/28, all of the year after October 2011
  s.set("S21.FFBITC", "1000");      // x 1/(0.38 - 0.13)
  EXPECT_AMOUNT(s, "T2_4", "seeFunctionField4", "10000");
  // 280,000 - 2,800 x 100/28 - 1,000 x 4 = 280,000 - 10,000 - 4,000.
  EXPECT_AMOUNT(s, "T2_4", "Line405", "266000");
  // Negative income: nothing on line 400, and a negative line 405 gives no basis.
  PageSheet loss = ccpc2013();
  loss.set("T2_3.Line300", "-5000");
  loss.set("T2_3.Line360", "-5000");
  EXPECT_AMOUNT(loss, "T2_4", "Line400", "0");
  EXPECT_AMOUNT(loss, "T2_4", "Line405", "-5000");
  EXPECT_AMOUNT(loss, "T2_4", "SBDBasis", "0");
}

TEST(T2Page4Scripts, FooterAndPrintSelector) {
  PageSheet s;
  // The footer is put together from three separate texts, and changing its punctuation breaks the
  // same check on page 8.
  s.texts = {{"FormsVersion", "1.0"}, {"FormsBuild", "42"}, {"FederalApprovalNo", "T2-13"}};
  s.set("T2_1.PrintT200", "1");
  EXPECT_EQ(s.text("T2_4", "T2_4_28"), "Version: 1.0 - 42 T2-13");
  // T2_4_27 is the cell that page 4's record names as its print selector; here it follows the flag
  // set on page 1.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_27", "1");
  // A constant that needs no dates, as this sheet has none. It is the 450,000 prorated in the 2006
  // test.
  EXPECT_AMOUNT(s, "T2_4", "T2_4_33", "450000");
}

}  // namespace
}  // namespace ld::t2test

namespace ld::t2test {
namespace {

// The length of the year is passed in and not derived from the dates, so a caller must keep the
// two in step: 2011.182 to 2012.182 takes in 29 February 2012 and has 366 days. The company type
// is left unset.
PageSheet year(const char* start, const char* end, int days) {
  PageSheet s;
  s.system["FYStart"] = Decimal::parse(start);
  s.system["FYEnd"] = Decimal::parse(end);
  s.system["DaysinFY"] = days;
  return s;
}

TEST(T2Page5Scripts, CcpcCalendarYear) {
  PageSheet s = year("2013.001", "2013.365", 365);
  s.set("T2_4.CCPCAllYear", "1");
  s.set("T2_3.TaxableIncome", "1000000");
  s.set("T2_4.SBDBasis", "500000");
  EXPECT_TRUE(s.boolean("T2_5", "T2_5_1"));
  EXPECT_FALSE(s.boolean("T2_5", "T2_5_35"));
  struct Want {
    const char* cell;
    const char* amount;
  };
  // Income of 1,000,000 less the 500,000 small business basis leaves 500,000, and all 365 days
  // fall under the 13 % rate, which gives 65,000. The cells for earlier periods and for the lower
  // section must be 0 and not merely unused.
  for (const Want& w : {Want{"T2_5_2", "1000000"}, Want{"T2_5_6", "500000"}, Want{"T2_5_8", "500000"},
                        Want{"T2_5_9", "500000"}, Want{"T2_5_18", "0"}, Want{"T2_5_19", "0"}, Want{"T2_5_21", "0"},
                        Want{"T2_5_20", "0"}, Want{"T2_5_27", "0"}, Want{"T2_5_28", "0"}, Want{"T2_5_30", "500000"},
                        Want{"T2_5_31", "365"}, Want{"T2_5_33", "365"}, Want{"T2_5_32", "65000"},
                        Want{"GTRCLineL", "65000"}, Want{"T2_5_36", "0"}, Want{"T2_5_41", "0"},
                        Want{"T2_5_63", "0"}, Want{"GTRLineV", "0"}})
    EXPECT_AMOUNT(s, "T2_5", w.cell, w.amount);
  EXPECT_EQ(s.failures, 0);
}

TEST(T2Page5Scripts, YearAcrossTwoRates) {
  // 184 days of this year fall in 2011 and 182 in 2012, so two rates apply, 11.5 % and 13 %.
  PageSheet s = year("2011.182", "2012.182", 366);
  s.set("T2_4.CCPCAllYear", "1");
  s.set("T2_3.TaxableIncome", "100000");
  s.set("T2_5.T2Line432", "5000");  // not counted: the year began before November 2011
  EXPECT_AMOUNT(s, "T2_5", "vT2Line432", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_9", "100000");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_19", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_27", "184");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_28", "5781");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_31", "182");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_32", "6464");
  // Adds the two rounded amounts, 5,781 + 6,464. The unrounded parts, about 5,781.42 and 6,464.48,
  // would add up to 12,245.90 and round to 12,246, so each part has to be rounded before the sum.
  EXPECT_AMOUNT(s, "T2_5", "GTRCLineL", "12245");
}

TEST(T2Page5Scripts, PersonalServiceIncomeFromNov2011) {
  struct Case {
    const char* start;
    const char* counted;
    const char* lineI;
  };
  // The two start dates are 31 October and 1 November 2011, the last day that does not count and
  // the first that does. The end date and day count are the same in both cases, so the start alone
  // decides.
  for (const Case& c : {Case{"2011.304", "0", "100000"}, Case{"2011.305", "5000", "95000"}}) {
    SCOPED_TRACE(c.start);
    PageSheet s = year(c.start, "2012.303", 365);
    s.set("T2_4.CCPCAllYear", "1");
    s.set("T2_3.TaxableIncome", "100000");
    s.set("T2_5.T2Line432", "5000");
    // The lower section has its own entry cell with the same start date rule, so both are filled
    // and both are checked.
    s.set("T2_5.T2Line434", "5000");
    EXPECT_AMOUNT(s, "T2_5", "vT2Line432", c.counted);
    EXPECT_AMOUNT(s, "T2_5", "vT2Line434", c.counted);
    EXPECT_AMOUNT(s, "T2_5", "T2_5_9", c.lineI);
  }
}

TEST(T2Page5Scripts, OtherCorporationUsesTheLowerSection) {
  PageSheet s = year("2013.001", "2013.365", 365);
  s.set("T2_3.TaxableIncome", "200000");
  // Proposed amount for T2_5_4 and T2_5_38, neither of which is typed in here.
  s.set("S27_6.S27_6_27", "1000");
  s.set("T2_4.SBDBasis", "50000");  // not a CCPC: not deducted
  EXPECT_TRUE(s.boolean("T2_5", "T2_5_35"));
  EXPECT_AMOUNT(s, "T2_5", "T2_5_2", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_4", "1000");  // the default shows in both sections
  // The upper section totals 0 although T2_5_4 shows 1,000, because its total applies only to a
  // corporation that qualifies for that section.
  EXPECT_AMOUNT(s, "T2_5", "T2_5_8", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_31", "0");
  EXPECT_AMOUNT(s, "T2_5", "GTRCLineL", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_38", "1000");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_40", "1000");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_41", "199000");
  // 13 % of 199,000, which is the income of 200,000 less the 1,000 deducted.
  EXPECT_AMOUNT(s, "T2_5", "T2_5_64", "25870");
  EXPECT_AMOUNT(s, "T2_5", "GTRLineV", "25870");
}

TEST(T2Page5Scripts, InvestmentCorporationHasNoReduction) {
  // Taxed capital gains on line 624 mark an investment corporation: no general tax reduction.
  PageSheet s = year("2013.001", "2013.365", 365);
  s.set("T2_3.TaxableIncome", "500000");
  s.set("T2_7.Line624", "100000");
  // The lower section is still the one that applies; it is the amounts in it that are cleared.
  // Without the gains the income of 500,000 would give a reduction here.
  EXPECT_TRUE(s.boolean("T2_5", "T2_5_35"));
  EXPECT_AMOUNT(s, "T2_5", "T2_5_36", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_41", "0");
  EXPECT_AMOUNT(s, "T2_5", "GTRLineV", "0");
  EXPECT_EQ(s.failures, 0);
}

TEST(T2Page5Scripts, CooperativeAndDeductionsAboveIncome) {
  PageSheet coop = year("2013.001", "2013.365", 365);
  // The cooperative flag opens the upper section by itself, with no CCPC flag set: 13 % of 10,000
  // is 1,300.
  coop.set("ID.T2_4TypeCorp", "1");
  coop.set("T2_3.TaxableIncome", "10000");
  EXPECT_TRUE(coop.boolean("T2_5", "T2_5_1"));
  EXPECT_AMOUNT(coop, "T2_5", "GTRCLineL", "1300");

  PageSheet s = year("2013.001", "2013.365", 365);
  s.set("T2_4.CCPCAllYear", "1");
  s.set("T2_3.TaxableIncome", "10000");
  s.set("T2_4.SBDBasis", "10000");
  s.set("T2_5.T2_5_5", "5000");
  // Deductions of 10,000 + 5,000 exceed the income of 10,000. The difference must stop at 0 and
  // not turn into a negative reduction further down.
  EXPECT_AMOUNT(s, "T2_5", "T2_5_8", "15000");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_9", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_30", "0");
  EXPECT_AMOUNT(s, "T2_5", "T2_5_31", "365");  // the days still show
  EXPECT_AMOUNT(s, "T2_5", "T2_5_33", "365");
  EXPECT_AMOUNT(s, "T2_5", "GTRCLineL", "0");
}

// Page 4's effective rate factor from page 5's day counts.
TEST(T2Page5Scripts, EffectiveRateFactorOnPage4) {
  PageSheet s = year("2011.182", "2012.182", 366);
  // Makes the corporation a CCPC on page 4, whose flag then lets page 5 fill in its day counts.
  // Nothing on page 5 is given, so the factor depends on both pages working together.
  s.system["CompanyType"] = 1;
  Decimal f = s.number("T2_4", "GeneralRateReduction_Effective");
  // The quotient does not terminate, so both sides are compared at six decimals.
  EXPECT_EQ(f.rounded(6), d("3.882877")) << f;  // 366 / (0.38 x 366 - (184 x 0.115 + 182 x 0.13))
  PageSheet none = year("2013.001", "2013.365", 365);  // not eligible: X is 0
  Decimal g = none.number("T2_4", "GeneralRateReduction_Effective");
  // With X at 0 the factor is 1 / 0.38.
  EXPECT_EQ(g.rounded(6), d("2.631579")) << g;
}

}  // namespace
}  // namespace ld::t2test

namespace ld::t2test {
namespace {

// Page 6 read on its own: the cells of pages 4, 7 and 8 it needs are given.
PageSheet page6(bool ccpc) {
  PageSheet s;
  s.set("T2_4.CCPCAllYear", ccpc ? "1" : "0");
  s.set("T2_7.Line632", "0");
  s.set("T2_7.Line636", "0");
  s.set("T2_7.Pt1TaxPayable", "0");
  s.set("T2_8.Line780", "0");
  return s;
}

TEST(T2Page6Scripts, RefundablePortionOfPartITax) {
  PageSheet s = page6(true);
  s.set("S7.AggInvestmentIncome", "3000");
  s.set("T2_3.TaxableIncome", "90000");
  s.set("T2_4.SBDBasis", "0");
  // Replaces the 0 that page6 has put in, since the last value set for a cell is the one that
  // counts.
  s.set("T2_7.Pt1TaxPayable", "20000");
  struct Want {
    const char* cell;
    const char* amount;
  };
  for (const Want& w : {Want{"Line440", "3000"}, Want{"T2_6_3", "800"}, Want{"T2_6_7", "0"}, Want{"T2_6_8", "800"},
                        Want{"T2_6_16", "90000"}, Want{"T2_6_17", "24000"}, Want{"T2_6_21", "20000"},
                        Want{"Line450", "800"}, Want{"T2_6_27", "800"}, Want{"Line485", "800"}})
    EXPECT_AMOUNT(s, "T2_6", w.cell, w.amount);
  EXPECT_TRUE(s.boolean("T2_6", "T2_6_1"));
  EXPECT_EQ(s.failures, 0);

  PageSheet third = page6(true);
  third.set("S7.AggInvestmentIncome", "1000");  // 266.666... rounds before it enters A
  EXPECT_AMOUNT(third, "T2_6", "T2_6_3", "267");
}

TEST(T2Page6Scripts, ForeignCreditsAndTheirFactors) {
  struct Case {
    const char* name;
    const char* start;
    const char* factor;  // page 4's 1/(0.38 - X)
    const char* line632Deduction;
    const char* line636Deduction;
  };
  const Case cases[] = {
      {"year beginning after October 2011", "2013.001", "4", "2571", "40"},  // x 100/35, x 1/(0.38 - 0.13)
      {"year beginning before November 2011", "2011.182", "3.882877", "2500", "38.83"},  // x 25/9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page6(true);
    s.system["FYStart"] = d(c.start);
    s.set("T2_3.TaxableIncome", "50000");
    s.set("T2_4.SBDBasis", "1000");
    // Given directly, so that page 4 need not derive it from day counts this sheet does not have.
    s.set("T2_4.GeneralRateReduction_Effective", c.factor);
    s.set("T2_7.Line632", "900");
    s.set("T2_7.Line636", "10");
    s.set("S7_2.ForInvestmentIncome", "3000");
    EXPECT_AMOUNT(s, "T2_6", "T2_6_6", "280");  // 9 1/3 %
    EXPECT_AMOUNT(s, "T2_6", "T2_6_7", "620");  // 900 - 280
    EXPECT_AMOUNT(s, "T2_6", "T2_6_12", c.line632Deduction);
    EXPECT_AMOUNT(s, "T2_6", "T2_6_14", c.line636Deduction);
    // Written without the macro because the expected amount is a sum: the basis of 1,000 plus both
    // deductions as they were rounded.
    EXPECT_EQ(s.number("T2_6", "T2_6_15"), d("1000") + d(c.line632Deduction) + d(c.line636Deduction));
  }
}

TEST(T2Page6Scripts, NotACcpcStillComputesRdtohAndRefund) {
  PageSheet s = page6(false);
  s.set("S7.AggInvestmentIncome", "3000");
  s.set("T2_3.TaxableIncome", "90000");
  s.set("T2_7.Pt1TaxPayable", "20000");
  s.set("T2_6.Line460", "5000");
  s.set("T2_6.Line465", "1000");
  s.set("S3B.PtIVTax", "500");
  s.set("S3B.S3DividendsPaidB", "300");
  for (const char* cell : {"Line440", "Line445", "T2_6_3", "T2_6_8", "T2_6_9", "T2_6_18", "Line450"})
    EXPECT_AMOUNT(s, "T2_6", cell, "0");
  EXPECT_FALSE(s.boolean("T2_6", "T2_6_1"));
  EXPECT_AMOUNT(s, "T2_6", "T2_6_26", "4000");
  EXPECT_AMOUNT(s, "T2_6", "T2_6_30", "500");
  // The balance still builds up for other corporations: 5,000 - 1,000 carried over plus 500 of
  // Part IV tax.
  EXPECT_AMOUNT(s, "T2_6", "Line485", "4500");
  EXPECT_AMOUNT(s, "T2_6", "T2_6_34", "100");
  // The lesser of a third of the dividends, 300 / 3 = 100, and the balance of 4,500.
  EXPECT_AMOUNT(s, "T2_6", "DividendRefund", "100");
  EXPECT_TRUE(s.boolean("T2_6", "T2_6_23"));
}

TEST(T2Page6Scripts, DividendRefundAndIndicators) {
  struct Case {
    const char* name;
    const char* line460;
    const char* line465;
    const char* dividends;
    const char* lineG;
    const char* refund;
    // Follows the balance on hand and not the refund: with no dividends the refund is 0 but the
    // flag is still true.
    bool rdtoh;
  };
  // The second case checks the floor: 1,000 - 1,500 must give 0 on line G, which also leaves
  // nothing to refund.
  const Case cases[] = {
      {"refund is a third of the dividends", "1000", "0", "300", "1000", "100", true},
      {"line 465 above line 460", "1000", "1500", "300", "0", "0", false},
      {"no dividends", "1000", "0", "0", "1000", "0", true},
      {"nothing", "0", "0", "0", "0", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page6(false);
    s.set("T2_6.Line460", c.line460);
    s.set("T2_6.Line465", c.line465);
    s.set("S3B.S3DividendsPaidB", c.dividends);
    EXPECT_AMOUNT(s, "T2_6", "T2_6_26", c.lineG);
    EXPECT_AMOUNT(s, "T2_6", "DividendRefund", c.refund);
    EXPECT_EQ(s.boolean("T2_6", "T2_6_23"), c.rdtoh);
  }
  PageSheet relay = page6(false);
  relay.set("S8L.CCA8S3", "1234");
  relay.set("S8L.CCA8S13", "99");
  // The two cells pass on schedule 8 amounts unchanged. Different values are used so that a mix-up
  // of the two would show.
  EXPECT_AMOUNT(relay, "T2_6", "CCA8SUCCBalance", "1234");
  EXPECT_AMOUNT(relay, "T2_6", "CCA8SUCCForward", "99");
}

// Page 7 read on its own.
PageSheet page7(const char* taxableIncome) {
  PageSheet s;
  s.set("T2_3.TaxableIncome", taxableIncome);
  // Page 6 and page 5 amounts are fixed at 0 so that the tax on page 7 rests on the taxable income
  // alone. Tests that need them set them again.
  s.set("T2_6.Line440", "0");
  s.set("T2_5.GTRCLineL", "0");
  s.set("T2_5.GTRLineV", "0");
  return s;
}

TEST(T2Page7Scripts, BaseAmountAndAbatement) {
  struct Case {
    const char* name;
    const char* income;
    bool exempt, exempt149t, schedule5;
    const char* lineA;
    const char* line608;
  };
  const Case cases[] = {
      {"no income", "0", false, false, false, "0", "0"},
      {"taxable", "100000", false, false, false, "38000", "10000"},
      {"schedule 5 foreign income", "100000", false, false, true, "38000", "8000"},
      {"exempt under section 149", "100000", true, false, false, "0", "10000"},
      {"exempt under 149(1)(t)", "100000", true, true, false, "38000", "10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page7(c.income);
    s.setBool("T2_1.TaxExempt", c.exempt);
    s.setBool("ID.Exempt1491t", c.exempt149t);
    if (c.schedule5) s.forms.insert("S5");
    // Set in every case but used only when S5 is among the forms: then the abatement is 10 % of
    // 80,000 and otherwise 10 % of the full 100,000.
    s.set("S5.CdnTaxableIncome", "80000");
    EXPECT_AMOUNT(s, "T2_7", "Line550", c.lineA);
    EXPECT_AMOUNT(s, "T2_7", "Line608", c.line608);
    EXPECT_AMOUNT(s, "T2_7", "Line620", "0");
  }
}

TEST(T2Page7Scripts, RefundableTaxOnInvestmentIncome) {
  for (bool ccpc : {true, false}) {
    SCOPED_TRACE(ccpc);
    PageSheet s = page7("51000");
    s.set("T2_4.CCPCAllYear", ccpc ? "1" : "0");
    s.set("T2_6.Line440", "3000");
    s.set("T2_3.Line360", "51000");
    s.set("T2_4.SBDBasis", "50000");
    EXPECT_AMOUNT(s, "T2_7", "T2_7_20", ccpc ? "3000" : "0");
    EXPECT_AMOUNT(s, "T2_7", "T2_7_23", ccpc ? "1000" : "0");
    // Income of 51,000 less the 50,000 basis leaves 1,000, which is below the 3,000 of investment
    // income, so the tax is 6 2/3 % of 1,000 = 66.67, rounded to 67.
    EXPECT_AMOUNT(s, "T2_7", "Line604", ccpc ? "67" : "0");
  }
}

TEST(T2Page7Scripts, InvestmentCorporationDeduction) {
  struct Case {
    const char* gains;
    const char* deduction;
  };
  // Gains of 20,000 give 20 % of the remaining 80,000 = 16,000. Gains of 0 must give nothing, not
  // 20 % of the whole income, because it is the gains that mark an investment corporation. Gains
  // above the income stop at 0.
  for (const Case& c : {Case{"", "0"}, Case{"0", "0"}, Case{"20000", "16000"}, Case{"150000", "0"}}) {
    SCOPED_TRACE(c.gains);
    PageSheet s = page7("100000");
    if (*c.gains) s.set("T2_7.Line624", c.gains);
    EXPECT_AMOUNT(s, "T2_7", "Line620", c.deduction);
  }
}

TEST(T2Page7Scripts, DeductionsTaxPayableAndRooms) {
  PageSheet s = page7("100000");
  s.set("S21.FFNBITC", "1000");
  s.set("S21.FFBITC", "2000");
  s.set("S31_14.S31LineB6", "500");
  s.set("T2_5.GTRLineV", "13000");
  EXPECT_AMOUNT(s, "T2_7", "Part1D", "38000");
  EXPECT_AMOUNT(s, "T2_7", "Line638", "0");
  EXPECT_AMOUNT(s, "T2_7", "Line639", "13000");
  // Abatement 10,000, foreign credits 1,000 and 2,000, investment credit 500 and general reduction
  // 13,000.
  EXPECT_AMOUNT(s, "T2_7", "Part1E", "26500");
  EXPECT_AMOUNT(s, "T2_7", "Pt1TaxPayable", "11500");
  // The rooms are taken in sequence, each being the tax left for the next credit: 38,000 - 10,000
  // = 28,000, then less 1,000 = 27,000, then less 2,000 and the 13,000 reduction = 12,000. The
  // investment credit of 500 comes out of the last.
  EXPECT_AMOUNT(s, "T2_7", "NBFTCRoom", "28000");
  EXPECT_AMOUNT(s, "T2_7", "BFTCRoom", "27000");
  EXPECT_AMOUNT(s, "T2_7", "ITCPart1Tax", "12000");

  PageSheet over = page7("10000");
  // Deductions far above the tax of 3,800 on this income, to show that the tax payable and all
  // three rooms stop at 0.
  over.set("T2_7.Line628", "50000");
  EXPECT_AMOUNT(over, "T2_7", "Pt1TaxPayable", "0");
  for (const char* room : {"NBFTCRoom", "BFTCRoom", "ITCPart1Tax"}) EXPECT_AMOUNT(over, "T2_7", room, "0");
}

TEST(T2Page7Scripts, GeneralTaxReductionIsDeductedOnce) {
  struct Case {
    const char* name;
    bool cooperative;
    const char* lineM;
    const char* lineX;
    const char* line638;
    const char* line639;
  };
  const Case cases[] = {
      {"CCPC", false, "6500", "0", "6500", "0"},
      {"cooperative", true, "6500", "0", "0", "6500"},
      {"other corporation", false, "0", "3900", "0", "3900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page7("50000");
    s.set("ID.T2_4TypeCorp", c.cooperative ? "1" : "0");
    s.set("T2_5.GTRCLineL", c.lineM);
    s.set("T2_5.GTRLineV", c.lineX);
    EXPECT_AMOUNT(s, "T2_7", "Line638", c.line638);
    EXPECT_AMOUNT(s, "T2_7", "Line639", c.line639);
  }
}

// Page 8 read on its own.
PageSheet page8() {
  // The tax payable and the dividend refund are page 8's links to pages 7 and 6. At 0 they leave
  // the totals to the amounts a test sets itself.
  PageSheet s;
  s.set("T2_7.Pt1TaxPayable", "0");
  s.set("T2_6.DividendRefund", "0");
  return s;
}

TEST(T2Page8Scripts, TotalsAndBalance) {
  PageSheet s = page8();
  s.set("T2_7.Pt1TaxPayable", "10000");
  s.set("T2_8.Line708", "100");
  s.set("S55.S55Line190", "20");
  s.set("S55.S55Line290", "30");
  s.forms.insert("S5_2");
  s.set("S5.S5Line255", "2500");
  s.set("S342_3.S342Line150", "40");
  s.set("T2_6.DividendRefund", "700");
  s.set("T7B.Installments", "9000");
  s.set("T2_8.Line801", "123456");  // never added to the credits
  EXPECT_AMOUNT(s, "T2_8", "FederalTax", "10150");
  EXPECT_AMOUNT(s, "T2_8", "Line760", "2500");
  EXPECT_AMOUNT(s, "T2_8", "ProvincialTax", "2540");
  EXPECT_AMOUNT(s, "T2_8", "Line770", "12690");
  EXPECT_AMOUNT(s, "T2_8", "Line812", "0");
  EXPECT_AMOUNT(s, "T2_8", "TotalCredits", "9700");
  // 12,690 - 9,700 of credits. A positive difference goes to the balance and leaves the refund at
  // 0; a negative one would do the reverse.
  EXPECT_AMOUNT(s, "T2_8", "T2_8_31", "2990");
  EXPECT_AMOUNT(s, "T2_8", "T2Balance", "2990");
  EXPECT_AMOUNT(s, "T2_8", "T2Refund", "0");
  EXPECT_EQ(s.text("T2_8", "Line894"), "");
  EXPECT_EQ(s.failures, 0);
}

TEST(T2Page8Scripts, OverpaymentAndSmallBalances) {
  struct Case {
    const char* name;
    const char* tax;
    const char* withheld;
    const char* refund;
    const char* balance;
    const char* code;
  };
  // Small amounts are neither rounded to dollars nor dropped: 0.50 is refunded in full and 1.99
  // stays due. The refund code appears only when there is a refund.
  const Case cases[] = {
      {"nil balance", "0", "0", "0", "0", ""},
      {"overpayment of 0.50", "0", "0.50", "0.50", "0", "1"},
      {"balance of 1.99", "1.99", "0", "0", "1.99", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page8();
    s.set("T2_8.Line708", c.tax);
    s.set("T2_8.Line800", c.withheld);
    EXPECT_AMOUNT(s, "T2_8", "T2Refund", c.refund);
    EXPECT_AMOUNT(s, "T2_8", "T2Balance", c.balance);
    EXPECT_EQ(s.text("T2_8", "Line894"), c.code);
  }
}

TEST(T2Page8Scripts, OneMonthExtension) {
  struct Case {
    const char* name;
    int type;
    const char* balance;
    const char* income;
    // Two separate expectations, because both buttons can be off together: a CCPC with nothing due
    // and a corporation that is not a CCPC answer neither yes nor no.
    bool yes, no;
    const char* code;
  };
  // The limit of 300,000 is included, and one cent more turns the answer to no. The code is not a
  // copy of the buttons: a CCPC with nothing due has neither button on but still gets code 2.
  const Case cases[] = {
      {"CCPC at the income limit", 1, "100", "300000", true, false, "1"},
      {"CCPC above the limit", 1, "100", "300000.01", false, true, "2"},
      {"professional corporation", 6, "100", "1000", true, false, "1"},
      {"CCPC with nothing due", 1, "0", "1000", false, false, "2"},
      {"other private corporation", 2, "100", "1000", false, false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page8();
    s.system["CompanyType"] = c.type;
    // Page 8 works with this flag as well as the company type, so the two are kept in agreement,
    // with types 1 and 6 as the CCPC types.
    s.setBool("ID.CCPC", c.type == 1 || c.type == 6);
    s.set("T2_8.Line708", c.balance);
    s.set("T2_3.TaxableIncome", c.income);
    EXPECT_EQ(s.boolean("T2_8", "Line896"), c.yes);
    EXPECT_EQ(s.boolean("T2_8", "T2_8_40"), c.no);
    EXPECT_AMOUNT(s, "T2_8", "T2_8_41", c.code);
  }
}

TEST(T2Page8Scripts, JurisdictionShownAndFiled) {
  struct Case {
    const char* name;
    int province;
    bool canadian, offshore;
    // The code on the page and the code filed are separate cells and may differ: a multiple
    // jurisdiction shows MJ but files OC for a non-resident, and the offshore area shows XO but
    // files NL.
    const char* shown;
    const char* filed;
  };
  const Case cases[] = {
      {"multiple, resident", 12, true, false, "MJ", "MJ"},
      {"multiple, not resident", 12, false, false, "MJ", "OC"},
      {"non-resident", 15, false, false, "OC", "OC"},
      {"Newfoundland offshore", 1, true, true, "XO", "NL"},
      {"Newfoundland", 1, true, false, "NL", "NL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSheet s = page8();
    s.system["Province"] = c.province;
    // The same in every case, so the MJ and OC rows also prove that the postal province is not
    // used where the jurisdiction is multiple or non-resident.
    s.texts["POProvince"] = "NL";
    s.setBool("ID.Canadian", c.canadian);
    s.setBool("S5.S5Line004", c.offshore);
    EXPECT_EQ(s.text("T2_8", "Line750"), c.shown);
    EXPECT_EQ(s.text("T2_8", "T2_8_62"), c.filed);
  }
}

TEST(T2Page8Scripts, ProvincialCreditsAndItcRefund) {
  PageSheet s = page8();
  s.forms.insert("S5_3");
  s.set("S5.S5Line255", "-1000");
  s.set("S5.ProvTax", "400");
  EXPECT_AMOUNT(s, "T2_8", "Line760", "0");
  EXPECT_AMOUNT(s, "T2_8", "Line812", "1000");
  PageSheet noPages = page8();
  noPages.set("S5.ProvTax", "400");
  EXPECT_AMOUNT(noPages, "T2_8", "Line760", "400");

  struct Case {
    const char* refund;
    const char* line780;
  };
  // Only a refund above 0 is taken. Both 0 and a negative amount fall back to the 75 from schedule
  // 31.
  for (const Case& c : {Case{"250", "250"}, Case{"0", "75"}, Case{"-5", "75"}}) {
    SCOPED_TRACE(c.refund);
    PageSheet t = page8();
    t.set("S31_6.ITCRefund", c.refund);
    t.set("S31_4.ITCLineE", "75");
    EXPECT_AMOUNT(t, "T2_8", "Line780", c.line780);
  }
}

TEST(T2Page8Scripts, CertifierAndDirectDeposit) {
  struct Names {
    const char* first;
    const char* surname;
    const char* certifier;
  };
  // The space goes in front of the surname, so a first name alone has none after it, while a
  // surname alone keeps it in front.
  for (const Names& n : {Names{"Ann", "Lee", "Ann Lee"}, Names{"Ann", "", "Ann"}, Names{"", "Lee", " Lee"}}) {
    PageSheet s = page8();
    s.setText("ID.Line951", n.first);
    s.setText("ID.Line950", n.surname);
    EXPECT_EQ(s.text("T2_8", "Certifier"), n.certifier);
  }
  struct Banking {
    const char* name;
    bool start;
    const char* branch;
    bool change;
  };
  // The change button is on when banking details are entered without a request to start, so it is
  // never on together with the start button in these cases.
  const Banking cases[] = {
      {"branch only", false, "00123", true},
      {"nothing entered", false, "", false},
      {"start", true, "00123", false},
  };
  for (const Banking& b : cases) {
    SCOPED_TRACE(b.name);
    PageSheet s = page8();
    s.setBool("T2DD.DDStart", b.start);
    s.setText("T2DD.DDBranch", b.branch);
    EXPECT_EQ(s.boolean("T2_8", "T2_8_32"), b.start);
    EXPECT_EQ(s.text("T2_8", "Line910"), b.branch);
    EXPECT_EQ(s.boolean("T2_8", "T2_8_33"), b.change);
  }
}

TEST(T2Page8Scripts, ConstantsLanguageAndFooter) {
  PageSheet s = page8();
  s.texts = {{"FormsVersion", "1.0"}, {"FormsBuild", "42"}, {"FederalApprovalNo", "T2-13"}, {"preparer", "A1234"}};
  EXPECT_AMOUNT(s, "T2_8", "T2_8_1", "1");
  // No language is set on this sheet, so this is the default. The two buttons form one group, and
  // just one of them may be on.
  EXPECT_TRUE(s.boolean("T2_8", "Line990"));
  EXPECT_FALSE(s.boolean("T2_8", "Tongue"));
  EXPECT_EQ(s.text("T2_8", "T2_8_54"), "Version: 1.0 - 42 T2-13");
  EXPECT_EQ(s.text("T2_8", "T2_920"), "A1234");
}

// Pages 4 to 8 together: a CCPC with a calendar 2013 year.
TEST(T2PagesTogether, CcpcReturn) {
  // No cell of pages 4 to 8 is given in this test. Page 4's basis goes to pages 5 and 7, page 7's
  // tax goes to page 8, and a broken link between pages shows here even if each page passes alone.
  PageSheet s = year("2013.001", "2013.365", 365);
  s.system["CompanyType"] = 1;
  // Needed besides the company type, as page 8's extension question reads it.
  s.setBool("ID.CCPC", true);
  s.set("T2_3.Line300", "600000");
  s.set("T2_3.Line360", "600000");
  s.set("T2_3.TaxableIncome", "600000");
  s.set("T7B.Installments", "50000");
  EXPECT_AMOUNT(s, "T2_4", "Line430", "85000");          // 17 % of 500,000
  EXPECT_AMOUNT(s, "T2_5", "GTRCLineL", "13000");        // 13 % of 100,000
  EXPECT_AMOUNT(s, "T2_7", "Line550", "228000");         // 38 %
  EXPECT_AMOUNT(s, "T2_7", "Line608", "60000");          // 10 % abatement
  EXPECT_AMOUNT(s, "T2_7", "Line638", "13000");
  EXPECT_AMOUNT(s, "T2_7", "Pt1TaxPayable", "70000");    // 228,000 - 85,000 - 60,000 - 13,000
  EXPECT_AMOUNT(s, "T2_8", "Line700", "70000");
  // 70,000 of tax less the 50,000 of instalments.
  EXPECT_AMOUNT(s, "T2_8", "T2Balance", "20000");
  EXPECT_FALSE(s.boolean("T2_8", "Line896"));            // taxable income above 300,000
  EXPECT_TRUE(s.boolean("T2_8", "T2_8_40"));
  EXPECT_EQ(s.failures, 0);
}

}  // namespace
}  // namespace ld::t2test
