// Schedule 568, the Ontario business-research institute tax credit: the expenditure limit of
// the year, the associated corporations' allocations over the copies of page 2, the row
// checks and the credit from the contracts of schedule 569, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariocredits {
namespace {

// Sets up a return holding both pages of the schedule, enters answers, associates or contract
// totals, and checks the calculated cells as text or flags. Page 1 decides the limit of the year:
// the full amount, or the corporation's own allocation, which page 2 finds among the associated
// rows. Page 2 then applies that limit to the contract spending and works out the credit. The
// limit and condition tests type page 2's results directly, while the test of the associates lets
// them be calculated from work-chart rows.
Decimal d(const char* s) { return Decimal::parse(s); }

struct Schedule568 : testing::EngineReturn {
  // The business number is needed to find the corporation's own row among the associates. No
  // work-chart page is added here, so a test that lists associates adds one itself.
  explicit Schedule568(int copies = 1) {
    addPage("S568");
    addPage("S568_2", copies);
    values["DaysinFY"] = "365";
    texts["BN"] = "123456782";
    other("T2_1", "ONHarmonized", "1");
  }
  void other(const char* page, const char* cell, const char* v) {
    given(page, cell, TaxValue::initDouble(d(v)));
    forceExecution();
  }
  void yes(const char* cell, bool on) { enter("S568", cell, TaxValue::initBool(on)); }
  // Work-chart copy i: a name, a business number and an allocated limit ("" leaves it empty).
  void associate(int i, const std::string& name, const std::string& bn, const char* limit) {
    // Empty arguments are skipped, not entered as blanks. A second call for the same copy
    // therefore changes only the parts it passes, and a missing limit stays distinct from an
    // entered 0.
    if (!name.empty()) enterText("AssociateWorkchart", "Associate_CorpName", name, i);
    if (!bn.empty()) enterText("AssociateWorkchart", "Associate_FedBN", bn, i);
    if (*limit) enter("AssociateWorkchart", "Associate_ONExLimit", limit, i);
  }
  std::string n(const char* page, const char* cell, int copy = 0) { return number(page, cell, copy); }
  std::string text(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->stringValue(); }
  bool flag(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
};

TEST(Schedule568, ExpenditureLimitOfTheYear) {
  struct Case {
    const char* what;
    const char* days;
    bool associated;
    const char *own, *l205, *s14, *s15, *l210;
    bool noOwnLimit;
  };
  // A year of 357 days keeps the whole limit and one of 200 days is prorated. S568_14 and S568_15
  // show the amounts before and after proration and stay at 0 when none is made. An associated
  // corporation starts from its own allocation, and an allocation of 0 raises S568_32.
  const Case cases[] = {
      {"full year", "365", false, "", "20000000", "0", "0", "20000000", false},
      {"357 days", "357", false, "", "20000000", "0", "0", "20000000", false},
      // 20,000,000 x 200 / 365 = 10,958,904.11.
      {"200 days", "200", false, "", "20000000", "20000000", "10958904", "10958904", false},
      {"associated", "365", true, "5000000", "5000000", "0", "0", "5000000", false},
      {"associated, nothing of its own", "200", true, "0", "0", "0", "0", "0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule568 r;
    // Written before any cell of this return is read; unlike other(), this line forces no
    // recalculation.
    r.values["DaysinFY"] = c.days;
    r.yes("S568Line100", true);
    if (c.associated) {
      r.yes("S568Line200", true);
      r.enter("S568_2", "S568Line310Self", c.own);
    }
    EXPECT_EQ(r.n("S568", "S568Line205"), c.l205);
    EXPECT_EQ(r.n("S568", "S568_14"), c.s14);
    EXPECT_EQ(r.n("S568", "S568_15"), c.s15);
    EXPECT_EQ(r.n("S568", "S568Line210"), c.l210);
    EXPECT_EQ(r.flag("S568", "S568_32"), c.noOwnLimit);
    EXPECT_FALSE(r.flag("S568", "S568_30"));
  }
}

TEST(Schedule568, AnswersAndConditions) {
  // One return runs through the whole test, so every step builds on the answers before it and the
  // order of the blocks matters.
  Schedule568 r;
  EXPECT_EQ(r.n("S568", "S568_28"), "1");
  EXPECT_TRUE(r.flag("S568", "S568_8"));   // line 100 unanswered
  EXPECT_TRUE(r.flag("S568", "S568_30"));
  EXPECT_TRUE(r.flag("S568", "S568_12"));
  EXPECT_FALSE(r.flag("S568", "S568_34"));
  r.yes("S568Line105", true);
  EXPECT_TRUE(r.flag("S568", "S568_31"));
  EXPECT_FALSE(r.flag("S568", "S568_10"));
  // Limits listed on page 2 while line 200 says no.
  r.enter("S568_2", "S568LineD", "1000");
  EXPECT_TRUE(r.flag("S568", "S568_34"));
  // Associated with nothing listed.
  r.yes("S568Line200", true);
  r.enter("S568_2", "S568LineD", "0");
  EXPECT_TRUE(r.flag("S568", "S568_33"));
  EXPECT_TRUE(r.flag("S568", "S568_34"));
  EXPECT_TRUE(r.flag("S568", "sanFunctionField3"));
  // S568_2_25 is the error flag of the second row; once it is on, sanFunctionField3 must go off.
  r.enter("S568_2", "S568_2_25", TaxValue::initBool(true));
  EXPECT_FALSE(r.flag("S568", "sanFunctionField3"));

  r.other("T2_1", "ONHarmonized", "0");
  EXPECT_TRUE(r.flag("S568", "S568_29"));
  EXPECT_EQ(r.text("S568", "S568_2"), "");
  EXPECT_EQ(r.text("S568", "S568_6"), "Not used for fiscal years ending before 2009");
  for (const char* c : {"S568_30", "S568_31", "S568_32", "S568_33"}) EXPECT_FALSE(r.flag("S568", c)) << c;
  EXPECT_EQ(r.n("S568", "S568_1"), "0");
}

// Twelve work-chart copies over two copies of page 2: the rows by position, their checks,
// the running totals and the corporation's own allocation.
TEST(Schedule568, AssociatesOverTheCopies) {
  // A copy of page 2 has ten rows, so copy 1 starts at row 11 and two copies offer 20 places.
  Schedule568 r(2);
  r.addPage("AssociateWorkchart", 12);
  r.associate(0, "Own Corp", "123456782RC0001", "6000000");
  r.associate(1, "No Number Ltd", "", "1000000");
  r.associate(2, "Zero Ltd", "888888888RC0001", "0");
  r.associate(3, "", "777777777RC0001", "");
  // The remainder keeps the number at nine digits for copies 10 and 11, which end in 0 and 1.
  for (int i = 4; i < 12; ++i) r.associate(i, "Corp " + std::to_string(i), "99999999" + std::to_string(i % 10), "1000000");
  // Replaces only the name of copy 11; its number and its limit of 1,000,000 remain from the loop.
  r.associate(11, std::string(60, 'a') + std::string(60, 'b') + "tail", "", "");

  EXPECT_EQ(r.text("S568_2", "S568_2_7"), "Own Corp");
  EXPECT_EQ(r.text("S568_2", "S568_2_9"), "Own Corp*FI*123456782RC0001");
  EXPECT_EQ(r.n("S568_2", "S568_2_14"), "6000000");
  struct Row {
    const char *used, *error;
    bool isUsed, isError;
  };
  // The cells of successive rows are ten numbers apart. A row counts as used once it has a name,
  // and it is in error when a name lacks its number or limit, or when a number has no name.
  const Row rows[] = {{"S568_2_6", "S568_2_15", true, false},
                      {"S568_2_16", "S568_2_25", true, true},   // no business number
                      {"S568_2_26", "S568_2_35", true, true},   // no limit
                      {"S568_2_36", "S568_2_45", false, true},  // a number without a name
                      {"S568_2_46", "S568_2_55", true, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(r.flag("S568_2", row.used), row.isUsed) << row.used;
    EXPECT_EQ(r.flag("S568_2", row.error), row.isError) << row.error;
  }
  EXPECT_EQ(r.text("S568_2", "S568_2_19"), "");  // a name without a number
  EXPECT_EQ(r.n("S568_2", "S568_2_8", 1), "11");
  EXPECT_EQ(r.n("S568_2", "nS568Associate", 1), "20");
  EXPECT_EQ(r.n("S568_2", "S568Count_2", 1), "11");
  // The name has 124 characters. This cell takes what follows the first 60, with an asterisk after
  // the next 60.
  EXPECT_EQ(r.text("S568_2", "S568_2_20", 1), std::string(60, 'b') + "*tail");  // characters 61 on
  EXPECT_FALSE(r.flag("S568_2", "S568_2_25", 1));                                // empty row 3 of copy 1
  // 6,000,000 + 1,000,000 + 0 and six rows of 1,000,000 make 13,000,000 on copy 0. The two rows of
  // copy 1 bring it to 15,000,000.
  EXPECT_EQ(r.n("S568_2", "S568LineD", 0), "13000000");
  EXPECT_EQ(r.n("S568_2", "S568LineD", 1), "15000000");
  EXPECT_EQ(r.n("S568_2", "S568Line310Self", 1), "6000000");
  EXPECT_EQ(r.n("S568_2", "S568Page", 1), "2");
  r.yes("S568Line200", true);
  EXPECT_EQ(r.n("S568", "S568Line205"), "6000000");
  EXPECT_FALSE(r.flag("S568", "S568_33"));
}

TEST(Schedule568, CreditFromTheContracts) {
  struct Case {
    const char *spent, *l410, *g;
  };
  // The credit is 20 % of the spending up to the limit: 25,000,000 counts as 20,000,000 and gives
  // 4,000,000. 12,345 gives exactly 2,469, and 12,348 gives 2,469.6, rounded up.
  const Case cases[] = {{"0", "0", "0"}, {"25000000", "20000000", "4000000"}, {"12345", "12345", "2469"},
                        {"12348", "12348", "2470"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spent);
    Schedule568 r(2);
    r.other("S569", "S569Page", "3");
    r.other("S569_2", "S569LineB", c.spent);
    // Both copies must show the same count, limit and credit, so these figures are repeated and
    // must not be added over the copies.
    for (int copy : {0, 1}) {
      EXPECT_EQ(r.n("S568_2", "S568Line400x", copy), "3");
      EXPECT_EQ(r.n("S568_2", "S568_2_112", copy), "20000000");
      EXPECT_EQ(r.n("S568_2", "S568Line410x", copy), c.l410);
      EXPECT_EQ(r.n("S568_2", "S568LineG", copy), c.g);
    }
  }
}

}  // namespace
}  // namespace ld::ontariocredits
