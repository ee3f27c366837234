// The Alberta SR&ED credit's first page and supplementary schedule, and the royalty credit
// supplemental pages (schedule 7): totals, print switches, the page function that brings in
// schedule 4. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertareturn {
namespace {

TEST(AlbertaSredCredit, ExpenditureTotal) {
  struct Case {
    const char* what;
    // An empty string means the cell is left unset, which is not the same as entering a zero.
    const char *list105, *list111, *list113, *line110, *line025;
    const char *line005, *total;
    bool prints;
  };
  // Line 110 enters line 005 negatively and line 011 positively: it cancels out of the total.
  const Case cases[] = {
      {"no project list", "", "", "", "700", "1000", "-700", "1000", true},
      {"projects", "50000", "8000", "2000", "700", "", "49300", "44000", true},
      {"nil total", "", "", "", "", "", "0", "0", false},
      {"a cent", "", "", "", "", "0.01", "0", "0.01", true},
      {"negative total", "1000", "3000", "", "", "", "1000", "-2000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlbertaReturn r;
    r.addPage("AT190");
    if (*c.list105) r.amount("AT190_L", "AT4960Line105", c.list105);
    if (*c.list111) r.amount("AT190_L", "AT4960Line111", c.list111);
    if (*c.list113) r.amount("AT190_L", "AT4960Line113", c.list113);
    // AT190_2, AT190_L and T661_5 are not added to this return, so their figures are supplied with
    // amount; AT190_17 sits on the added page and is typed with enter.
    if (*c.line110) r.amount("AT190_2", "AT190Line110", c.line110);
    if (*c.line025) r.enter("AT190", "AT190_17", c.line025);
    // The same 99,999 is given in every case, the nil one included, which shows that it is copied
    // to AT190_7 without reaching the total.
    r.amount("T661_5", "S32Line559", "99999");
    EXPECT_EQ(r.at("AT190", "AT190_7"), "99999");
    EXPECT_EQ(r.at("AT190", "AT190_8"), c.line005);
    EXPECT_EQ(r.at("AT190", "AT190_18"), c.total);
    // Both flags need a total above zero: one cent turns them on, while nil and -2,000 leave them
    // off.
    EXPECT_EQ(r.on("AT190", "PrintAT190"), c.prints);
    EXPECT_EQ(r.on("AT190", "AT190_6"), c.prints);
  }
}

// The account number and the year end lose their spaces on the way to the pages. The AT192 cells
// are read on copy 1, the second one, since copies count from 0.
TEST(AlbertaSredCredit, Identification) {
  AlbertaReturn r;
  r.addPage("AT190");
  r.addPage("AT192", 2);
  r.text("AT1_1", "Line10A", "Prairie Labs Ltd.");
  r.texts["AlbertaCAN"] = "98 765 432";
  r.texts["fFYEnd"] = "2013 12 31";
  EXPECT_EQ(r.str("AT190", "AT190_1"), "Prairie Labs Ltd.");
  EXPECT_EQ(r.str("AT190", "AT190_3"), "98765432");
  EXPECT_EQ(r.str("AT190", "AT190_4"), "20131231");
  EXPECT_EQ(r.str("AT192", "seeCalc240", 1), "98765432");
  EXPECT_EQ(r.str("AT192", "seeCalc241", 1), "20131231");
}

// The first row of figures after the name holds the inputs, the second the expected lines. The
// initialisers are positional, so a field added or moved here shifts every case below.
struct SupplementCase {
  const char* what;
  const char *l400, *l402, *a, *c, *l426, *l424;
  const char *l404, *l406, *l408, *l410, *l412, *l414, *l416, *l418, *l420, *l422, *l428;
};

TEST(AlbertaSredCredit, SupplementaryScheduleCopies) {
  const SupplementCase cases[] = {
      // 406 = 30,000 x 100,000 / 60,000 = 50,000; 408 = 80,000 min 50,000; 410 = 17,500; 412 = 50,000,
      // 416 = 30,000, 420 = 30,000, 422 = 6,000; 428 = 23,500 x (40,000 / 80,000) x 0.1 = 1,175.
      {"two parts", "100000", "80000", "30000", "60000", "80000", "40000", "80000", "50000", "50000", "17500", "50000",
       "50000", "30000", "30000", "30000", "6000", "1175"},
      // 406 = 90,000 x 50,000 / 30,000 = 150,000: both differences negative.
      {"proration above", "50000", "60000", "90000", "30000", "1000", "1000", "50000", "150000", "50000", "17500",
       "-100000", "0", "-90000", "0", "0", "0", "1750"},
      {"no C", "1000", "2000", "500", "", "1000", "1000", "1000", "0", "0", "0", "1000", "1000", "2000", "2000", "1000",
       "200", "20"},
      {"no line 426", "100000", "80000", "30000", "60000", "", "40000", "80000", "50000", "50000", "17500", "50000",
       "50000", "30000", "30000", "30000", "6000", "0"},
  };
  for (const SupplementCase& c : cases) {
    SCOPED_TRACE(c.what);
    AlbertaReturn r;
    r.addPage("AT192", 2);
    r.amount("T661_4", "S32Line435", c.l424);
    auto put = [&](const char* cell, const char* v) {
      if (*v) r.enter("AT192", cell, v, 1);
    };
    put("A192Line400", c.l400);
    put("A192Line402", c.l402);
    put("A192LineA", c.a);
    put("A192LineC", c.c);
    put("A192Line426", c.l426);
    EXPECT_EQ(r.at("AT192", "A192LineB", 1), c.l400);
    EXPECT_EQ(r.at("AT192", "A192Line404", 1), c.l404);
    EXPECT_EQ(r.at("AT192", "A192Line406", 1), c.l406);
    EXPECT_EQ(r.at("AT192", "A192Line408", 1), c.l408);
    EXPECT_EQ(r.at("AT192", "A192Line410", 1), c.l410);
    EXPECT_EQ(r.at("AT192", "A192Line412", 1), c.l412);
    EXPECT_EQ(r.at("AT192", "A192Line414", 1), c.l414);
    EXPECT_EQ(r.at("AT192", "A192Line416", 1), c.l416);
    EXPECT_EQ(r.at("AT192", "A192Line418", 1), c.l418);
    EXPECT_EQ(r.at("AT192", "A192Line420", 1), c.l420);
    EXPECT_EQ(r.at("AT192", "A192Line422", 1), c.l422);
    EXPECT_EQ(r.at("AT192", "A192Line428", 1), c.l428);
    // The std::string makes this a comparison of text; two bare char pointers would compare
    // addresses.
    EXPECT_EQ(r.on("AT192", "PrintAT192", 1), std::string(c.l428) != "0");
    // Each copy computes from its own inputs: the first copy is empty.
    EXPECT_EQ(r.at("AT192", "A192Line428", 0), "0");
    // The federal amount given above is not enough to make the empty copy print.
    EXPECT_FALSE(r.on("AT192", "PrintAT192", 0));
  }
}

// PrintAT1 is on from the start, so a royalty print switch that stays off cannot be put down to
// that flag being unset.
struct Royalty : AlbertaReturn {
  Royalty() {
    addPage("AT196");
    addPage("AT196_2");
    flag("AT1_1", "PrintAT1", true);
  }
};

TEST(AlbertaRoyaltySupplemental, EmptyPages) {
  Royalty r;
  // Rows are seven cells apart, so the row numbers sit in cells 1, 8, 15, 22, 29 and 36.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.at("AT196_2", "AT196_2_" + std::to_string(7 * k - 6)), std::to_string(k));
  EXPECT_EQ(r.at("AT196_2", "nRTCPartners"), "7");
  EXPECT_EQ(r.at("AT196_2", "AT196_2_88"), "6");
  EXPECT_EQ(r.at("AT196_2", "nRTCB"), "7");
  EXPECT_EQ(r.at("AT196", "AT7Line061"), "0");
  EXPECT_FALSE(r.on("AT196", "AT196_1"));
  EXPECT_FALSE(r.on("AT196", "PrintAT196"));
  EXPECT_FALSE(r.on("AT196_2", "AT196_2_106"));
  EXPECT_FALSE(r.on("AT196", "AT196_24"));
  EXPECT_TRUE(r.included.empty());
}

// The partnership cells are 7 x row - k: 5, 6 and 7 for row 1, and 19, 20 and 21 for row 3. Row 2
// stays empty to show that a gap does not stop the totals.
TEST(AlbertaRoyaltySupplemental, TotalsReachPageOne) {
  Royalty r;
  // Partnership rows 1 and 3: 100, 20 and 5 each.
  for (int row : {1, 3})
    for (auto [k, v] : {std::pair{2, "100"}, std::pair{1, "20"}, std::pair{0, "5"}})
      r.enter("AT196_2", "AT196_2_" + std::to_string(7 * row - k), v);
  // Area B: 500 - 200 + 50 on row 1, a decrease of 300 alone on row 2.
  r.enter("AT196_2", "AT196_2_56", "500");
  r.enter("AT196_2", "AT196_2_57", "200");
  // This 50 raises its own row to 350 but is taken off on page 1, through AT196_21.
  r.enter("AT196_2", "AT196_2_58", "50");
  r.enter("AT196_2", "AT196_2_64", "300");
  // Page 1: lines 003 and 005 of 1,000 and 50, a balance-sheet rental of 40.
  r.enter("AT196", "AT7Line003", "1000");
  r.enter("AT196", "AT196_3", "50");
  r.enter("AT196", "AT196_13", "40");
  EXPECT_EQ(r.at("AT196_2", "AT7Line077"), "200");
  EXPECT_EQ(r.at("AT196_2", "AT7Line079"), "40");
  EXPECT_EQ(r.at("AT196_2", "AT7Line081"), "10");
  EXPECT_EQ(r.at("AT196_2", "AT196_2_59"), "350");
  EXPECT_EQ(r.at("AT196_2", "AT196_2_66"), "-300");
  EXPECT_EQ(r.at("AT196_2", "AT7Line095"), "500");
  EXPECT_EQ(r.at("AT196_2", "AT7Line097"), "500");
  EXPECT_EQ(r.at("AT196_2", "AT196_2_104"), "50");
  EXPECT_EQ(r.at("AT196_2", "AT7Line101"), "50");
  EXPECT_EQ(r.at("AT196", "AT7Line021"), "1050");
  EXPECT_EQ(r.at("AT196", "AT196_16"), "40");
  EXPECT_EQ(r.at("AT196", "AT7Line033"), "200");
  // 200 + 40 + 10, the three partnership totals.
  EXPECT_EQ(r.at("AT196", "AT196_20"), "250");
  EXPECT_EQ(r.at("AT196", "AT196_21"), "50");
  // 1,050 + 40 + 250 - 50.
  EXPECT_EQ(r.at("AT196", "AT7Line061"), "1290");
  EXPECT_TRUE(r.on("AT196", "PrintAT196"));
  EXPECT_TRUE(r.on("AT196_2", "AT196_2_106"));
  EXPECT_TRUE(r.on("AT196", "AT196_24"));
  // ASSERT stops the test here if the list is empty, before the next line indexes it. A size of 1
  // also shows that the schedule is brought in once.
  ASSERT_EQ(r.included.size(), 1u);
  EXPECT_EQ(r.included[0], "AT201");
}

TEST(AlbertaRoyaltySupplemental, WhatBringsInScheduleFour) {
  struct Case {
    const char* what;
    const char *page, *cell, *value;
    bool includes, prints;
  };
  const Case cases[] = {
      {"line 005 alone", "AT196", "AT196_3", "10", false, true},
      {"area B increase alone", "AT196_2", "AT196_2_63", "10", true, true},
      {"adjustments above the royalties", "AT196_2", "AT196_2_58", "10", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case keeps the list of included pages from carrying over.
    Royalty r;
    r.enter(c.page, c.cell, c.value);
    EXPECT_EQ(r.on("AT196", "AT196_24"), c.includes);
    EXPECT_EQ(r.included.size(), c.includes ? 1u : 0u);
    EXPECT_EQ(r.on("AT196", "PrintAT196"), c.prints);
  }
  // Lines 021 + 031 + 041 equal to line 051: nothing prints though amounts were entered.
  Royalty z;
  z.enter("AT196", "AT196_4", "30");
  z.enter("AT196_2", "AT196_2_58", "30");
  EXPECT_EQ(z.at("AT196", "AT7Line061"), "0");
  EXPECT_FALSE(z.on("AT196", "PrintAT196"));
}

}  // namespace
}  // namespace ld::albertareturn
