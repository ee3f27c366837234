// Schedules 562 (sound recording) and 564 (book publishing): the credit of each copy, the
// partnership share, the running totals over the copies, the texts cut for filing and the
// conditions of the diagnostics, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariocredits {
namespace {

Decimal d(const char* s) { return Decimal::parse(s); }

// Gives all five pages the same number of copies, so a copy index means the same copy on each
// page. ONHarmonized is set to 1 because the conditions under test are raised only while it is on;
// the last part of TextsForFilingAndConditions sets it to 0.
struct CreditForms : testing::EngineReturn {
  explicit CreditForms(int copies = 1) {
    for (const char* page : {"S562", "S562_2", "S562_3", "S564", "S564_2"}) addPage(page, copies);
    given("T2_1", "ONHarmonized", TaxValue::initDouble(d("1")));
    forceExecution();
  }
  void yes(const char* page, const char* cell, int copy = 0) { enter(page, cell, TaxValue::initBool(true), copy); }
  std::string n(const char* page, const char* cell, int copy = 0) { return number(page, cell, copy); }
  std::string text(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->stringValue(); }
  bool flag(const char* page, const char* cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
};

TEST(Schedule562, CreditOfTheCopy) {
  struct Case {
    const char* what;
    const char *l400, *l510, *l595, *l715, *l730;
    const char *l700, *l710, *l720, *l760, *l800;
  };
  const Case cases[] = {
      {"one fifth", "12345", "0", "0", "0", "0", "12345", "0", "12345", "12345", "2469"},
      // Line 705 of 1,000 counts half: 2,000 + 500 + 100 = 2,600, a fifth of it 520.
      {"half of line 705", "2000", "400", "600", "100", "0", "2000", "500", "2600", "2600", "520"},
      {"deductions above the total", "2000", "0", "0", "0", "5000", "2000", "0", "2000", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CreditForms r;
    r.enter("S562_2", "S562Line400", c.l400);
    r.enter("S562_2", "S562Line510", c.l510);
    r.enter("S562_2", "S562Line595", c.l595);
    r.enter("S562_3", "S562Line715", c.l715);
    r.enter("S562_3", "S562Line730", c.l730);
    EXPECT_EQ(r.n("S562_3", "S562Line700"), c.l700);
    EXPECT_EQ(r.n("S562_3", "S562Line710"), c.l710);
    EXPECT_EQ(r.n("S562_3", "S562Line720"), c.l720);
    EXPECT_EQ(r.n("S562_3", "S562Line760"), c.l760);
    EXPECT_EQ(r.n("S562_3", "S562Line800"), c.l800);
    // With a single copy and no partnership, the running total is just this copy's credit.
    EXPECT_EQ(r.n("S562_3", "S562LineP"), c.l800);
  }
}

// Credits of 100, 0 and 250 over three copies, then a partnership share of 50 % on copy 2.
TEST(Schedule562, RunningTotalAndPartnershipShare) {
  CreditForms r(3);
  r.enter("S562_2", "S562Line400", "500", 0);
  r.enter("S562_2", "S562Line400", "1250", 2);
  EXPECT_EQ(r.n("S562_3", "S562LineP", 0), "100");
  // Copy 1 has no amounts of its own, yet it carries the 100 from copy 0 forward; otherwise copy 2
  // would start again from 0 and show 250 instead of 350.
  EXPECT_EQ(r.n("S562_3", "S562LineP", 1), "100");
  EXPECT_EQ(r.n("S562_3", "S562LineP", 2), "350");
  // From here copy 2 counts only through its share. With no share typed it adds nothing, so the
  // total falls from 350 back to the 100 of copy 0.
  r.yes("S562", "S562Line150", 2);
  EXPECT_FALSE(r.flag("S562", "S562_22", 2));
  EXPECT_EQ(r.n("S562_3", "S562_3_19", 2), "0");  // no share typed
  EXPECT_EQ(r.n("S562_3", "S562LineP", 2), "100");
  // A fifth of 5,000 is 1,000; half of that is 500, and with the 100 of copy 0 the total is 600.
  r.enter("S562_2", "S562Line400", "5000", 2);
  r.enter("S562", "S562Line170", "0.5", 2);
  EXPECT_EQ(r.n("S562_3", "S562_3_17", 2), "1000");
  EXPECT_EQ(r.n("S562_3", "S562_3_18", 2), "0.5");
  EXPECT_EQ(r.n("S562_3", "S562_3_19", 2), "500");
  EXPECT_EQ(r.n("S562_3", "S562LineP", 2), "600");
  // Copy 0 is not a partnership copy, so its partnership cell stays 0 although it has a credit of
  // 100.
  EXPECT_EQ(r.n("S562_3", "S562_3_17", 0), "0");
}

TEST(Schedule562, TextsForFilingAndConditions) {
  struct Piece {
    size_t length;
    std::string first, rest;
  };
  std::string t;
  // The alphabet repeats every 26 characters, so the pieces cut at 0, 60 and 120 begin with a, i
  // and q, and a cut that is off by a few characters fails the comparison.
  for (int i = 0; i < 200; ++i) t += static_cast<char>('a' + i % 26);
  // The lengths sit on the edges of the cuts: 60 leaves the second text empty, 120 fills it
  // without a star, and 121 is the first to need one. At 200 the third piece stops after 55
  // characters, so only 175 of the 200 are filed.
  const Piece pieces[] = {{60, t.substr(0, 60), ""},
                          {120, t.substr(0, 60), t.substr(60, 60)},
                          {121, t.substr(0, 60), t.substr(60, 60) + "*" + t.substr(120, 1)},
                          {200, t.substr(0, 60), t.substr(60, 60) + "*" + t.substr(120, 55)}};
  for (const auto& p : pieces) {
    CreditForms r;
    r.enterText("S562", "S562Line100", t.substr(0, p.length));
    r.enterText("S564", "S564Line100", t.substr(0, p.length));
    EXPECT_EQ(r.text("S562", "S562_12"), p.first) << p.length;
    EXPECT_EQ(r.text("S562", "S562_13"), p.rest) << p.length;
    EXPECT_EQ(r.text("S564", "S564_13"), p.rest) << p.length;
  }

  CreditForms r;
  // A fresh copy on an applicable return.
  for (const char* c : {"S562_50", "S562_53", "S562_55"}) EXPECT_TRUE(r.flag("S562", c)) << c;
  for (const char* c : {"S562_51", "S562_52", "S562_54"}) EXPECT_FALSE(r.flag("S562", c)) << c;
  EXPECT_TRUE(r.flag("S562", "S562_22"));
  EXPECT_EQ(r.text("S562", "S562_37"), "");
  EXPECT_EQ(r.text("S562", "S562_15"), "");
  r.enterText("S562", "S562Line200", "123456789");
  EXPECT_EQ(r.text("S562", "S562_37"), "NA");
  r.enterText("S562", "S562Line110", "Ann Lee");
  r.enterText("S562", "S562_16", "4165551234");
  // Name and phone are joined with "*12*" between them; the check on the untouched copy above
  // shows that no bare separator is left when both are empty.
  EXPECT_EQ(r.text("S562", "S562_15"), "Ann Lee*12*4165551234");
  EXPECT_EQ(r.text("S562", "S562_17"), "4165551234");
  // Each "no" follows its own line's "yes".
  r.yes("S562_2", "S562Line310");
  EXPECT_TRUE(r.flag("S562_2", "S562_2_2"));
  EXPECT_FALSE(r.flag("S562_2", "S562_2_4"));
  r.yes("S562_2", "S562Line300");
  EXPECT_FALSE(r.flag("S562_2", "S562_2_2"));
  EXPECT_TRUE(r.flag("S562", "S562_53"));
  r.yes("S562_2", "S562Line320");
  EXPECT_FALSE(r.flag("S562", "S562_53"));
  r.yes("S562_2", "S562Line330");
  EXPECT_TRUE(r.flag("S562", "S562_54"));
  r.yes("S562", "S562Line150");
  r.enterText("S562", "S562Line160", "Band LP");
  EXPECT_TRUE(r.flag("S562", "S562_52"));  // share still 0
  r.enter("S562_2", "S562Line400", "1000");
  EXPECT_FALSE(r.flag("S562", "S562_55"));
  EXPECT_TRUE(r.flag("S562", "S562_51"));

  // The typed answers and amounts stay in place. S562_51, S562_52 and S562_54 were each seen set
  // above, so finding them cleared shows that the flag alone turns them off and leaves S562_49 in
  // their place.
  r.given("T2_1", "ONHarmonized", TaxValue::initDouble(d("0")));
  r.forceExecution();
  EXPECT_TRUE(r.flag("S562", "S562_49"));
  for (const char* c : {"S562_50", "S562_51", "S562_52", "S562_53", "S562_54", "S562_55"})
    EXPECT_FALSE(r.flag("S562", c)) << c;
  EXPECT_EQ(r.n("S562", "IncludeT2S562"), "0");
  EXPECT_EQ(r.text("S562", "S562_9"), "Not used for fiscal years ending before 2009");
}

TEST(Schedule564, CreditOfTheCopy) {
  struct Case {
    const char* what;
    const char *l400, *l440, *l465, *l510, *l540;
    const char *l500, *l530, *s24, *l550;
  };
  const Case cases[] = {
      // 1,000 + half of 1,000 + half of 2,000 = 2,500; 30 % = 750.
      {"halves", "1000", "1000", "2000", "0", "0", "2500", "2500", "750", "750"},
      {"reductions above the total", "1000", "0", "0", "5000", "0", "1000", "0", "0", "0"},
      {"limited to 30,000", "200000", "0", "0", "0", "0", "200000", "200000", "60000", "30000"},
      {"claimed before", "200000", "0", "0", "0", "10000", "200000", "200000", "60000", "20000"},
      {"limit used up", "200000", "0", "0", "0", "30000", "200000", "200000", "60000", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CreditForms r;
    r.enter("S564_2", "S564Line400", c.l400);
    r.enter("S564_2", "S564Line440", c.l440);
    r.enter("S564_2", "S564Line465", c.l465);
    r.enter("S564_2", "S564Line510", c.l510);
    r.enter("S564_2", "S564Line540", c.l540);
    EXPECT_EQ(r.n("S564_2", "S564Line500"), c.l500);
    EXPECT_EQ(r.n("S564_2", "S564Line530"), c.l530);
    EXPECT_EQ(r.n("S564_2", "S564_2_24"), c.s24);
    EXPECT_EQ(r.n("S564_2", "S564Line550"), c.l550);
    EXPECT_EQ(r.n("S564_2", "S564LineJK"), c.l550);
  }
}

// Credits of 10,000 and 5,000 on two copies; then the first copy is earned through a
// partnership with a 50 % share.
TEST(Schedule564, CopiesMarkersAndPartnership) {
  CreditForms r(2);
  // The amounts are chosen to reach round credits in whole dollars: 30 % of 33,334 is 10,000.20
  // and 30 % of 16,667 is 5,000.10, shown as 10,000 and 5,000.
  r.enter("S564_2", "S564Line410", "33334", 0);
  r.enter("S564_2", "S564Line400", "16667", 1);
  EXPECT_EQ(r.n("S564_2", "S564LineJK", 0), "10000");
  EXPECT_EQ(r.n("S564_2", "S564LineJK", 1), "15000");
  r.yes("S564", "S564Line150", 0);
  r.enter("S564", "S564Line170", "0.5", 0);
  EXPECT_EQ(r.n("S564_2", "S564_2_29", 0), "10000");
  EXPECT_EQ(r.n("S564_2", "S564_2_31", 0), "5000");
  // The total on copy 1 takes in the change made on copy 0: a share of 5,000 plus its own 5,000,
  // in place of 15,000.
  EXPECT_EQ(r.n("S564_2", "S564LineJK", 1), "10000");
  EXPECT_EQ(r.n("S564_2", "S564_2_29", 1), "0");

  // Pages count from 1 while copies count from 0. S564_1 and S564_2 are filled on the first copy
  // only.
  EXPECT_EQ(r.n("S564", "S564Page", 1), "2");
  EXPECT_EQ(r.n("S564", "S564_1", 0), "1");
  EXPECT_EQ(r.n("S564", "S564_1", 1), "0");
  EXPECT_EQ(r.text("S564", "S564_2", 0), "55*1");
  EXPECT_EQ(r.text("S564", "S564_2", 1), "");
}

TEST(Schedule564, PublicationMonthAndEligibility) {
  struct Month {
    const char *date, *month, *filed;
  };
  // Dates are a year and a day of the year. In the leap year 2012, day 122 is May 1 and day 306 is
  // November 1, so counting one day short would give April or October. The filed form pads the
  // month to two digits, and without a date it is empty while the month reads 0.
  const Month months[] = {{"", "0", ""}, {"2012.122", "5", "201205"}, {"2012.306", "11", "201211"}};
  for (const auto& m : months) {
    CreditForms r;
    if (*m.date) r.enter("S564", "S564Line230", m.date);
    EXPECT_EQ(r.text("S564", "S564_37"), m.month) << m.date;
    EXPECT_EQ(r.text("S564", "S564_39"), m.filed) << m.date;
  }
  struct Answers {
    bool l300, l310, l320, l330, error;
  };
  // Only yes to both 300 and 310 with neither 320 nor 330 clears S564_58. Each later row changes
  // one answer from that row, so each line is shown to raise the condition by itself.
  const Answers answers[] = {{true, true, false, false, false}, {false, true, false, false, true},
                             {true, false, false, false, true}, {true, true, true, false, true},
                             {true, true, false, true, true}};
  for (const auto& a : answers) {
    CreditForms r;
    if (a.l300) r.yes("S564", "S564Line300");
    if (a.l310) r.yes("S564", "S564Line310");
    if (a.l320) r.yes("S564", "S564Line320");
    if (a.l330) r.yes("S564", "S564Line330");
    EXPECT_EQ(r.flag("S564", "S564_58"), a.error) << a.l300 << a.l310 << a.l320 << a.l330;
  }
  CreditForms r;
  EXPECT_TRUE(r.flag("S564", "S564_59"));
  EXPECT_TRUE(r.flag("S564", "S564_55"));
  r.enterText("S564", "S564Line110", "Ann Lee");
  r.enterText("S564", "S564_16", "4165551234");
  EXPECT_EQ(r.text("S564", "S564_15"), "Ann Lee*12*4165551234");
}

}  // namespace
}  // namespace ld::ontariocredits
