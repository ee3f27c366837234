// Schedule 566, the Ontario innovation tax credit: eligibility, expenditures and repayments,
// the expenditure limit of a corporation alone or in an associated group, the associated
// corporations' rows over the copies, the credit on the last copy and the list of
// contracts, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariocredits {
namespace {

// Builds a fresh return for every table case, feeds it answers and cells of other schedules, and
// compares what the engine works out with expected text. The fixture starts from a plain full-year
// Ontario corporation, so a test states only what differs. Inputs come by three routes: entries
// typed on a page, cells given as if another page held them, and values written straight to the
// return's maps. taxYear() and other() also force a recalculation, which takes up values written
// just before them, so inputs go first and reads follow. Amounts are compared as whole-dollar
// text.
Decimal d(const char* s) { return Decimal::parse(s); }

// The six pages on a 2013 Ontario return, with `copies` copies of pages 4 and 5.
struct Schedule566 : testing::EngineReturn {
  // Page 6 gets three copies whatever the argument, because the contracts test reads copy index 2.
  // The province goes in before taxYear() and other(), so that their forced recalculations see it.
  explicit Schedule566(int copies = 1) {
    for (const char* page : {"S566", "S566_2", "S566_3"}) addPage(page);
    addPage("S566_4", copies);
    addPage("S566_5", copies);
    addPage("S566_6", 3);
    values["Province"] = "5";
    taxYear("2013.001", "365");
    other("T2_1", "ONHarmonized", "1");
    other("AssociateWorkchart", "Associate_Associated", "0");
  }
  // The start is a year and a day of the year: 2009.182 is 1 July 2009, which leaves 184 days in
  // 2009. Nothing here derives the length from the start, so the caller must pass a pair that fits
  // together.
  void taxYear(const char* start, const char* days) {
    values["FYStart"] = start;
    values["DaysinFY"] = days;
    forceExecution();
  }
  // Yes/no cells such as ONHarmonized pass through here too, as the numbers 1 and 0 rather than as
  // booleans.
  void other(const char* page, const char* cell, const char* v) {
    given(page, cell, TaxValue::initDouble(d(v)));
    forceExecution();
  }
  void yes(const char* page, const char* cell, bool on, int copy = 0) { enter(page, cell, TaxValue::initBool(on), copy); }
  std::string n(const char* page, const char* cell, int copy = 0) { return number(page, cell, copy); }
  bool flag(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
};

TEST(Schedule566, EligibilityAndConditions) {
  struct Case {
    const char* what;
    const char *province, *harmonized, *ontarioAllocation, *associated;
    bool exempt, sred;
    bool line100, c30, c31, c32, c33, c34;
  };
  const Case cases[] = {
      {"Ontario", "5", "1", "0", "0", false, true, true, false, false, false, false, false},
      {"Ontario, no SR&ED answer", "5", "1", "0", "0", false, false, true, false, false, false, true, false},
      {"exempt", "5", "1", "0", "0", true, true, true, false, false, true, false, false},
      {"several, Ontario share", "12", "1", "1", "0", false, false, false, false, false, false, false, false},
      {"several, no Ontario share", "12", "0", "0", "0", false, true, false, true, true, false, true, false},
      {"associated, no group income", "5", "1", "0", "1", false, true, true, false, false, false, false, true},
      {"before harmonization", "5", "0", "0", "1", true, false, true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule566 r;
    r.values["Province"] = c.province;
    r.other("T2_1", "ONHarmonized", c.harmonized);
    // Neither this cell nor the province forces a recalculation by itself, so both are written
    // before the other() call that follows.
    r.given("S5", "S5Line013", TaxValue::initBool(*c.ontarioAllocation == '1'));
    r.other("AssociateWorkchart", "Associate_Associated", c.associated);
    // A false column enters nothing, so the question stays unanswered instead of being answered
    // no. S566_12 must still read as the "no" choice then.
    if (c.exempt) r.yes("S566", "S566Line105", true);
    if (c.sred) r.yes("S566", "S566Line110", true);
    EXPECT_EQ(r.flag("S566", "S566Line100"), c.line100);
    EXPECT_EQ(r.flag("S566", "S566_10"), !c.line100);
    EXPECT_EQ(r.flag("S566", "S566_12"), !c.exempt);
    EXPECT_EQ(r.flag("S566", "S566_30"), c.c30);
    EXPECT_EQ(r.flag("S566", "S566_31"), c.c31);
    EXPECT_EQ(r.flag("S566", "S566_32"), c.c32);
    EXPECT_EQ(r.flag("S566", "S566_33"), c.c33);
    EXPECT_EQ(r.flag("S566", "S566_34"), c.c34);
    EXPECT_EQ(r.flag("S566", "S566_36"), !c.c30);  // no credit claimed
  }
}

TEST(Schedule566, ExpendituresRepaymentsAndFlags) {
  struct Case {
    const char *l200, *l205, *l210, *l215;
    bool included;
  };
  const Case cases[] = {{"0", "1001", "400", "400", true}, {"0", "1004", "402", "402", true},
                        {"5000", "0", "0", "5000", true},  {"0", "0", "0", "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.l205);
    Schedule566 r;
    r.other("T2_1", "PrintT2", "1");
    r.enter("S566", "S566Line200", c.l200);
    r.enter("S566", "S566Line205", c.l205);
    EXPECT_EQ(r.n("S566", "S566Line210"), c.l210);
    EXPECT_EQ(r.n("S566", "S566Line215"), c.l215);
    EXPECT_EQ(r.n("S566", "IncludeT2S566"), c.included ? "1" : "0");
    EXPECT_EQ(r.flag("S566", "PrintS566"), c.included);
    // Page 4 holds its own inclusion cell, which must agree with the one on page 1.
    EXPECT_EQ(r.n("S566_4", "S566_4_51"), c.included ? "1" : "0");
  }
  // 10,001 x 25 % = 2,500.25; (0 + 2,500) x 40 % = 1,000; plus line 300.
  Schedule566 r;
  r.enter("S566_2", "S566Line310", "10001");
  r.enter("S566_2", "S566Line300", "700");
  EXPECT_EQ(r.n("S566_2", "S566Line315"), "2500");
  EXPECT_EQ(r.n("S566_2", "S566Line320"), "1000");
  EXPECT_EQ(r.n("S566_2", "S566Line325"), "1700");
  EXPECT_EQ(r.n("S566", "S566_1"), "0");
  EXPECT_EQ(r.read("S566", "S566_2")->stringValue(), "");
  // S566_1 and S566_2 have just been read with their old results, so the changed source cell needs
  // a forced recalculation before they are read again.
  r.given("T661_4", "IncludeT2S32", TaxValue::initBool(true));
  r.forceExecution();
  EXPECT_EQ(r.n("S566", "S566_1"), "1");
  EXPECT_EQ(r.read("S566", "S566_2")->stringValue(), "55*1");
  EXPECT_TRUE(r.flag("S566", "S566Line120"));
}

// A corporation that is not associated: the limit from last year's taxable income and its
// capital, for the year and prorated for a short year.
TEST(Schedule566, ExpenditureLimitOfACorporationAlone) {
  struct Case {
    const char* what;
    const char *start, *days, *income, *capital;
    const char *l405, *l410, *l415, *l445;
  };
  const Case cases[] = {
      {"small", "2013.001", "365", "500000", "0", "0", "25000000", "3000000", "3000000"},
      {"650,000 of income", "2013.001", "365", "650000", "0", "0", "25000000", "1500000", "1500000"},
      {"800,000 of income", "2013.001", "365", "800000", "0", "0", "25000000", "0", "0"},
      // 3,000,000 x 10,000,000 / 25,000,000.
      {"40 million of capital", "2013.001", "365", "0", "40000000", "15000000", "10000000", "1200000", "1200000"},
      {"50 million of capital", "2013.001", "365", "0", "50000000", "25000000", "0", "0", "0"},
      // 2,000,000 - (2,000,000 - 1,000,000) x 184 / 365 = 1,495,890.41.
      {"straddling 2010", "2009.182", "365", "600000", "0", "0", "25000000", "1495890", "1495890"},
      // 3,000,000 x 357 / 365 = 2,934,246.58; 358 days keep the limit whole.
      {"357 days", "2013.001", "357", "0", "0", "0", "25000000", "3000000", "2934247"},
      {"358 days", "2013.001", "358", "0", "0", "0", "25000000", "3000000", "3000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule566 r;
    r.taxYear(c.start, c.days);
    r.other("S31_4", "S31Line390", c.income);
    r.enter("S566_4", "S566LineW", c.capital);
    EXPECT_TRUE(r.flag("S566_2", "S566_2_8"));
    EXPECT_FALSE(r.flag("S566_3", "S566_3_1"));
    EXPECT_EQ(r.n("S566_2", "S566Line400"), c.income);
    EXPECT_EQ(r.n("S566_2", "S566_2_13"), c.capital);
    EXPECT_EQ(r.n("S566_2", "S566Line405"), c.l405);
    EXPECT_EQ(r.n("S566_2", "S566Line410"), c.l410);
    EXPECT_EQ(r.n("S566_2", "S566Line415"), c.l415);
    EXPECT_EQ(r.n("S566_3", "S566Line445"), c.l445);
    EXPECT_EQ(r.n("S566_3", "S566Line435"), "0");
    EXPECT_FALSE(r.flag("S566_3", "S566_3_16"));
  }
  Schedule566 r;
  // A year of no days must give a limit of 0, not the whole 3,000,000.
  r.taxYear("2013.001", "0");
  EXPECT_EQ(r.n("S566_3", "S566Line445"), "0");
}

// An associated group of seven corporations over two copies of pages 4 and 5: rows from the
// work chart, the running totals, the corporation's own allocation and the group's limit.
TEST(Schedule566, AssociatedGroupOverTheCopies) {
  // A copy holds five rows, so corporations 0 to 4 fill copy 0 and corporations 5 and 6 take the
  // first two rows of copy 1.
  Schedule566 r(2);
  r.addPage("AssociateWorkchart", 7);
  // Only the first nine digits are set here, while work-chart copy 0 carries the same digits
  // followed by RC0001. That row must be recognised as the corporation's own, because its limit of
  // 1,000,000 is expected as the corporation's allocation.
  r.texts["BN"] = "123456782";
  for (int i = 0; i < 7; ++i) {
    const std::string name = "Corp " + std::to_string(i);
    r.enter("AssociateWorkchart", "ValidAssociates", TaxValue::initBool(true), i);
    r.enter("AssociateWorkchart", "AssociationCode_Valid", TaxValue::initBool(i != 3), i);
    r.enterText("AssociateWorkchart", "Associate_CorpName", name, i);
    r.enterText("AssociateWorkchart", "Associate_FedBN", i == 0 ? "123456782RC0001" : "99999999" + std::to_string(i), i);
    r.enter("AssociateWorkchart", "Associate_ONSpecifiedcapital", "1000000", i);
    r.enter("AssociateWorkchart", "Associate_InovationExLimit", i == 0 ? "1000000" : "500000", i);
  }
  // The fixture gave this cell as 0, so the answer has to be turned on before the group
  // calculation applies.
  r.enter("AssociateWorkchart", "Associate_Associated", TaxValue::initBool(true), 6);
  r.enter("S566_4", "S566LineW", "2000000");
  r.enter("S566_3", "S566Line420", "300000");

  EXPECT_EQ(r.n("S566_4", "S566Page", 1), "2");
  // Rows are numbered on across the copies: after rows 1 to 5, copy 1 starts at 6. Its second row
  // is therefore work-chart copy 6, counted from zero.
  EXPECT_EQ(r.n("S566_4", "S566Count_2", 1), "6");
  EXPECT_EQ(r.read("S566_4", "S566_4_Line2", 1)->stringValue(), "Corp 6");
  EXPECT_EQ(r.read("S566_4", "S566_4_Line3", 1)->stringValue(), "");  // no work-chart copy 7
  EXPECT_EQ(r.n("S566_4", "S566LineY", 0), "5000000");
  EXPECT_EQ(r.n("S566_4", "S566LineY", 1), "7000000");
  EXPECT_EQ(r.n("S566_4", "S566Line500", 0), "2000000");
  EXPECT_EQ(r.n("S566_4", "S566Line500", 1), "0");
  EXPECT_EQ(r.n("S566_4", "S566Line500x", 1), "2000000");
  EXPECT_EQ(r.n("S566_4", "S566LineX", 1), "7000000");
  EXPECT_EQ(r.n("S566_4", "S566Line505x", 1), "7000000");
  // Code neither "1" nor "4": no name, but the number and limit still count.
  EXPECT_EQ(r.read("S566_5", "S566_5_Line4")->stringValue(), "");
  EXPECT_EQ(r.read("S566_5", "S566_5_31")->stringValue(), "999999993");
  // 1,000,000 for the corporation itself and six times 500,000 make 4,000,000, including the row
  // whose name is left blank.
  EXPECT_EQ(r.n("S566_5", "S566LineZ", 1), "4000000");
  EXPECT_EQ(r.n("S566_5", "S566LineZSelf", 1), "1000000");

  // Group income 300,000 (floor 400,000): 8,000,000 - 4,000,000 = 4,000,000, capital below
  // 25,000,000; the corporation's own allocation of 1,000,000 is its limit.
  EXPECT_TRUE(r.flag("S566_3", "S566_3_1"));
  EXPECT_FALSE(r.flag("S566_2", "S566_2_8"));
  EXPECT_EQ(r.n("S566_2", "S566Line415"), "0");
  EXPECT_EQ(r.n("S566_3", "S566_3_6"), "4000000");
  EXPECT_EQ(r.n("S566_3", "S566Line435"), "4000000");
  EXPECT_EQ(r.n("S566_3", "S566Line440"), "1000000");
  EXPECT_EQ(r.n("S566_3", "S566Line445"), "1000000");
  EXPECT_FALSE(r.flag("S566_3", "S566_3_16"));
  // The allocations added up to exactly the group's 4,000,000, so the condition was off. One
  // dollar less makes 3,999,999 and must raise it, which shows that no tolerance is allowed.
  r.enter("AssociateWorkchart", "Associate_InovationExLimit", "499999", 6);
  EXPECT_TRUE(r.flag("S566_3", "S566_3_16"));

  // Part 7 counts on the last copy only: 600,000 of expenditures capped at 1,000,000.
  r.enter("S566", "S566Line200", "600000");
  EXPECT_EQ(r.n("S566_5", "S566LineFF", 0), "60000");
  EXPECT_EQ(r.n("S566_5", "S566Line710", 0), "0");
  EXPECT_EQ(r.n("S566_5", "OntSRED", 0), "0");
  EXPECT_EQ(r.n("S566_5", "S566Line710", 1), "60000");
  EXPECT_EQ(r.n("S566_5", "OntSRED", 1), "60000");
  EXPECT_FALSE(r.flag("S566", "S566_36"));
}

TEST(Schedule566, CreditAndItsReduction) {
  struct Case {
    const char* what;
    const char* spent;
    bool reduce;
    const char *gg, *ff, *l720, *hh;
  };
  const Case cases[] = {
      {"rounded up", "123456", false, "", "12346", "0", "12346"},
      {"rounded down", "123444", false, "", "12344", "0", "12344"},
      {"reduction above the credit", "100000", true, "20000", "10000", "10000", "0"},
      {"reduction", "100000", true, "4000", "10000", "4000", "6000"},
      {"amount without the answer", "100000", false, "4000", "10000", "4000", "10000"},
      {"above the limit", "5000000", false, "", "300000", "0", "300000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule566 r;
    r.enter("S566", "S566Line200", c.spent);
    if (c.reduce) r.yes("S566_5", "S566Line715", true);
    // An empty string means that no reduction is typed at all, unlike an entered 0.
    if (*c.gg) r.enter("S566_5", "S566LineGG", c.gg);
    EXPECT_EQ(r.flag("S566_5", "S566_5_58"), !c.reduce);
    EXPECT_EQ(r.n("S566_5", "S566LineFF"), c.ff);
    EXPECT_EQ(r.n("S566_5", "S566Line720"), c.l720);
    EXPECT_EQ(r.n("S566_5", "S566LineHH"), c.hh);
    // With a single copy of page 5 the first copy is also the last, so the credit is found on copy
    // 0.
    EXPECT_EQ(r.n("S566_5", "OntSRED"), c.hh);
    EXPECT_EQ(r.n("S566_5", "S566_5_59"), c.reduce ? "1" : "0");
  }
}

TEST(Schedule566, ContractsAndTheirFilingTexts) {
  const std::string blanks(30, ' ');
  Schedule566 r;
  r.enterText("S566_6", "S566_6_6", "Lab Inc", 0);
  r.enterText("S566_6", "S566_6_7", std::string(70, 'x'), 0);
  r.enterText("S566_6", "S566_6_9", "Ajax", 0);
  r.enterText("S566_6", "S566_6_12", "5", 0);
  r.enterText("S566_6", "S566_6_13", "1", 0);
  r.enterText("S566_6", "S566_6_15", "L1S2H3", 0);
  r.yes("S566_6", "S566_6_87", true, 0);
  r.enter("S566_6", "S566_6_89", "25000", 0);
  EXPECT_EQ(r.n("S566_6", "S566_6_17"), "1");
  EXPECT_EQ(r.n("S566_6", "S566_6_18"), "25000");
  // The text has fixed widths, 104 characters in all: 60 for the address, 30 for the city, 2 and 2
  // for the codes and 10 for the postal code. The 70-character address is cut to 60, and S566_6_13
  // comes before S566_6_12. The name is not part of it.
  EXPECT_EQ(r.read("S566_6", "S566_6_20")->stringValue(),
            std::string(60, 'x') + "Ajax" + std::string(26, ' ') + "1 5 L1S2H3    ");
  EXPECT_TRUE(r.flag("S566_6", "S566_6_86"));
  // A name alone answers "no"; an address without a name files nothing.
  r.enterText("S566_6", "S566_6_22", "Second", 0);
  EXPECT_EQ(r.n("S566_6", "S566_6_33"), "2");
  // A named contract without details still files the full width in blanks, whereas one without a
  // name gives an empty text.
  EXPECT_EQ(r.read("S566_6", "S566_6_36")->stringValue(), std::string(104, ' '));
  r.enterText("S566_6", "S566_6_39", "1 Main St", 0);
  EXPECT_EQ(r.n("S566_6", "S566_6_49"), "0");
  EXPECT_EQ(r.read("S566_6", "S566_6_52")->stringValue(), "");
  // Five contracts fit on a copy, so the third starts at number 11 and three copies offer 15
  // places.
  EXPECT_EQ(r.n("S566_6", "S5662Page", 2), "3");
  EXPECT_EQ(r.n("S566_6", "S566_6_91", 2), "11");
  EXPECT_EQ(r.n("S566_6", "nContracts", 2), "15");
}

}  // namespace
}  // namespace ld::ontariocredits
