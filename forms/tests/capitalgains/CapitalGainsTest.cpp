// Schedule 6 and the share and real-estate work charts through the engine's script host:
// rows, totals, running totals over copies, the remainder row 6, lines 890 to U, listed
// personal property and ABIL. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalgainstests {
namespace {

using testing::EngineReturn;

struct CapitalGains : EngineReturn {
  explicit CapitalGains(int shareCopies = 1, int realCopies = 1) {
    addPage("S6");
    addPage("S6_2");
    addPage("S6_3");
    addPage("S6_4");
    addPage("S6W1", shareCopies);
    addPage("S6W2", realCopies);
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  // One disposition row of the shares work chart (rows 1 to 5 by name, later rows by number).
  void share(int copy, int row, const char* proceeds, const char* base = "0", const char* outlays = "0") {
    const int k = row - 1;
    auto cell = [&](const char* name, int field) {
      return row <= 5 ? std::string(name) + std::to_string(row) + "a" : "S6W1_" + std::to_string(13 + 11 * k + field - 1);
    };
    enter("S6W1", cell("ShProceeds", 8), proceeds, copy);
    enter("S6W1", cell("ShBase", 9), base, copy);
    enter("S6W1", cell("ShExpenses", 10), outlays, copy);
  }
  std::string s6(const std::string& cell) { return number("S6", cell); }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
  bool flag(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->boolValue();
  }
};

// The main case: shares sold for 100,000 with an adjusted cost base of 60,000 and outlays of
// 1,000 give a gain of 39,000 all the way to line 890 and amount T; U is half, 19,500.
TEST(CapitalGains, SharesGainReachesTheTaxableCapitalGain) {
  CapitalGains g;
  g.enterText("S6W1", "ShName1a", "Maple Ltd");
  g.share(0, 1, "100000", "60000", "1000");
  EXPECT_EQ(g.number("S6W1", "S6W1_23"), "39000");
  EXPECT_EQ(g.text("S6", "ShName1"), "Maple Ltd");
  EXPECT_EQ(g.s6("ShProceeds1"), "100000");
  EXPECT_EQ(g.s6("S6_12"), "39000");
  EXPECT_EQ(g.s6("Shares120"), "100000");
  EXPECT_EQ(g.s6("S6LineA"), "39000");
  EXPECT_EQ(g.number("S6_3", "S6_2_156"), "39000");
  EXPECT_EQ(g.number("S6_3", "S6Line890"), "39000");
  EXPECT_EQ(g.number("S6_4", "S6LineT"), "39000");
  EXPECT_EQ(g.number("S6_4", "NetCapitalGains"), "19500");
  EXPECT_EQ(g.number("S6_2", "CapitalLosses"), "0");
  EXPECT_TRUE(g.flag("S6", "IncludeT2S6"));
  EXPECT_TRUE(g.flag("S6", "S6_256"));
  EXPECT_TRUE(g.flag("S6_3", "PrintS6_3"));
  // The work chart brings schedule 6 in; page 2 brings schedule 1 in for the gain.
  EXPECT_TRUE(g.flag("S6W1", "S6W1_246"));
  EXPECT_TRUE(g.flag("S6_2", "S6_2_179"));
  EXPECT_FALSE(g.flag("S6_2", "S6_2_180"));
  // Line 160 adjusts amount A; a negative adjustment counts as an amount for the filing map.
  g.enter("S6", "S6Line160", "-2000");
  EXPECT_EQ(g.s6("S6LineA"), "37000");
  EXPECT_TRUE(g.flag("S6", "S6_58"));
  EXPECT_EQ(g.number("S6_4", "NetCapitalGains"), "18500");
}

// A real-estate loss of 10,500 and a bond loss of 250 netted against the 39,000 share gain:
// 28,250, U = 14,125. A larger loss makes T negative: no taxable gain, a capital loss for
// schedule 4 (brought in), and personal-use losses never count.
TEST(CapitalGains, LossesNetAgainstGainsReachSchedule4) {
  CapitalGains g;
  g.share(0, 1, "100000", "60000", "1000");
  g.enter("S6W2", "RealEstate1a", TaxValue::initString("1 Main St"));
  g.enter("S6W2", "RealProceeds1a", "50000");
  g.enter("S6W2", "RealBase1a", "60000");
  g.enter("S6W2", "RealExpenses1a", "500");
  g.enter("S6_2", "BondProceeds1", "1000");
  g.enter("S6_2", "BondBase1", "1200");
  g.enter("S6_2", "BondExpenses1", "50");
  g.enter("S6_2", "PersonalProceeds1", "1000");
  g.enter("S6_2", "PersonalBase1", "1200");
  g.enter("S6_2", "PersonalExpenses1", "50");
  EXPECT_EQ(g.s6("REGains1"), "-10500");
  EXPECT_EQ(g.s6("S6LineB"), "-10500");
  EXPECT_EQ(g.number("S6_2", "S6_121"), "-250");
  EXPECT_EQ(g.number("S6_2", "S6LineC"), "-250");
  EXPECT_EQ(g.number("S6_2", "S6_2_16"), "0");
  EXPECT_EQ(g.number("S6_2", "PUP520"), "1000");
  EXPECT_EQ(g.number("S6_2", "S6LineE"), "0");
  EXPECT_EQ(g.number("S6_3", "S6Line890"), "28250");
  EXPECT_EQ(g.number("S6_4", "NetCapitalGains"), "14125");
  EXPECT_TRUE(g.flag("S6", "S6_261"));  // an address: the annex of addresses comes in
  // A second property sold at a loss of 40,000: T = -11,750.
  g.enter("S6W2", "RealProceeds2a", "10000");
  g.enter("S6W2", "RealBase2a", "50000");
  EXPECT_EQ(g.number("S6_4", "S6LineT"), "-11750");
  EXPECT_EQ(g.number("S6_4", "S6_2_177"), "0");
  EXPECT_EQ(g.number("S6_4", "NetCapitalGains"), "0");
  EXPECT_EQ(g.number("S6_2", "CapitalLosses"), "11750");
  EXPECT_TRUE(g.flag("S6_2", "S6_2_180"));
  EXPECT_FALSE(g.flag("S6_2", "S6_2_179"));
  g.forceExecution();
  EXPECT_TRUE(g.forms.count("S4"));
}

// Rows 6 and on of the first copy and every row of later copies reach schedule 6 as its row 6:
// seven rows of 100 on copy 1 (700, of which 200 beyond row 5) and three rows of 50 on copy 2.
TEST(CapitalGains, SharesBeyondRowFiveFormRowSixOverCopies) {
  CapitalGains g(2);
  for (int row = 1; row <= 7; ++row) g.share(0, row, "100", "40");
  g.share(1, 1, "50");
  g.share(1, 2, "50");
  g.share(1, 9, "50", "0", "80");
  EXPECT_EQ(g.number("S6W1", "S6W1_233", 0), "700");
  EXPECT_EQ(g.number("S6W1", "ShareProceeds", 0), "200");
  EXPECT_EQ(g.number("S6W1", "SharesPage", 1), "2");
  EXPECT_EQ(g.number("S6W1", "S6W1_3", 1), "2");
  EXPECT_EQ(g.number("S6W1", "S6W1_233", 1), "150");
  EXPECT_EQ(g.number("S6W1", "ShProceeds", 1), "850");
  EXPECT_EQ(g.number("S6W1", "ShareProceeds", 1), "350");
  EXPECT_EQ(g.number("S6W1", "ShareBase", 1), "80");
  EXPECT_EQ(g.number("S6W1", "ShareExpense", 1), "80");
  EXPECT_EQ(g.number("S6W1", "ShareGains", 1), "490");  // 850 - 280 - 80
  EXPECT_EQ(g.number("S6W1", "S6Part1Count", 1), "10");
  EXPECT_EQ(g.s6("ShProceeds5"), "100");
  EXPECT_EQ(g.s6("ShProceeds6"), "350");
  EXPECT_EQ(g.s6("ShareGains6"), "190");  // 350 - 80 - 80
  EXPECT_EQ(g.s6("Shares120"), "850");
  EXPECT_EQ(g.s6("S6_57"), "490");  // 5 x 60 + 190
  EXPECT_EQ(g.text("S6", "ShName6"), "See Worksheet");
  g.values["Language"] = "1";
  g.forceExecution();
  EXPECT_EQ(g.text("S6", "ShName6"), "Voir grille");
}

// Which rows count as used, and what a used row does for printing and inclusion.
TEST(CapitalGains, UsedRowsOfTheSharesChart) {
  CapitalGains g;
  EXPECT_FALSE(g.flag("S6W1", "S6W1_246"));
  EXPECT_FALSE(g.flag("S6", "IncludeT2S6"));
  EXPECT_EQ(g.text("S6", "ShName6"), "");
  g.enterText("S6W1", "ShName1a", " ");        // a blank is not an empty name
  g.enter("S6W1", "ShBase2a", "500");          // a cost alone does not use a row
  g.enter("S6W1", "S6W1_75", "-10");           // row 6: negative proceeds do
  EXPECT_TRUE(g.flag("S6W1", "S6W1_13"));
  EXPECT_FALSE(g.flag("S6W1", "S6W1_24"));
  EXPECT_TRUE(g.flag("S6W1", "S6W1_68"));
  EXPECT_EQ(g.number("S6W1", "S6W1_237"), "2");
  EXPECT_EQ(g.number("S6W1", "S6W1_34"), "-500");
  EXPECT_TRUE(g.flag("S6W1", "S6W1_246"));
  EXPECT_FALSE(g.flag("S6W1", "S6W1_245"));  // print box off
  g.enter("S6W1", "S6W1_243", TaxValue::initTrue());
  EXPECT_TRUE(g.flag("S6W1", "S6W1_245"));
  g.num("T2_1", "PrintT2", "0");
  g.forceExecution();
  EXPECT_FALSE(g.flag("S6W1", "S6W1_245"));
  // Proceeds totals of -10 are not above 0, but the loss on line 890 keeps schedule 6 in.
  EXPECT_EQ(g.s6("Shares120"), "-10");
  EXPECT_EQ(g.number("S6_3", "S6Line890"), "-510");
  EXPECT_TRUE(g.flag("S6", "IncludeT2S6"));
  EXPECT_TRUE(g.flag("S6", "S6_4"));
  g.enter("S6", "S6Line050", TaxValue::initTrue());
  EXPECT_FALSE(g.flag("S6", "S6_4"));
}

// Real estate: rows 1 to 5 of the first copy on schedule 6, the rest through the remainder
// totals; a second copy adds all of its rows. Used rows count an address or a cost base.
TEST(CapitalGains, RealEstateChartOverTwoCopies) {
  CapitalGains g(1, 2);
  g.enter("S6W2", "RealProceeds1a", "1000");
  g.enter("S6W2", "RealBase1a", "600");
  g.enter("S6W2", "RealExpenses1a", "50");
  g.enter("S6W2", "S6W2_48", "500");  // row 7
  g.enter("S6W2", "S6W2_49", "200");
  g.enter("S6W2", "S6W2_69", "5000");  // row 10: proceeds alone do not use a row
  g.enter("S6W2", "RealProceeds1a", "200", 1);
  g.enter("S6W2", "RealBase1a", "300", 1);
  EXPECT_EQ(g.number("S6W2", "S6W2_9"), "350");
  EXPECT_EQ(g.number("S6W2", "S6W2_144"), "6500");
  EXPECT_EQ(g.number("S6W2", "S6W2_147"), "5650");
  EXPECT_EQ(g.number("S6W2", "REProceeds", 0), "5500");
  EXPECT_EQ(g.number("S6W2", "RealBase", 0), "200");
  EXPECT_EQ(g.number("S6W2", "S6Part2Count", 0), "2");
  EXPECT_EQ(g.number("S6W2", "S6W2_9", 1), "-100");
  EXPECT_EQ(g.number("S6W2", "CGPage", 1), "2");
  EXPECT_EQ(g.number("S6W2", "CumREProceeds", 1), "6700");
  EXPECT_EQ(g.number("S6W2", "CumRealGains", 1), "5550");
  EXPECT_EQ(g.number("S6W2", "REProceeds", 1), "5700");
  EXPECT_EQ(g.number("S6W2", "RealBase", 1), "500");
  EXPECT_EQ(g.number("S6W2", "S6Part2Count", 1), "3");
  EXPECT_EQ(g.s6("RealProceeds1"), "1000");
  EXPECT_EQ(g.s6("RealProceeds6"), "5700");
  EXPECT_EQ(g.s6("REGains6"), "5200");
  EXPECT_EQ(g.s6("RE220"), "6700");
  EXPECT_EQ(g.s6("S6LineB"), "5550");
  EXPECT_EQ(g.text("S6", "RealEstate6"), "See Worksheet");
  EXPECT_TRUE(g.flag("S6", "S6_261"));  // row 6 shows a text
  EXPECT_TRUE(g.flag("S6W2", "S6W2_155", 1));  // box off, but a gain total of -100 prints it
}

// Page 3: listed personal property against losses of other years, and ABIL at one half.
TEST(CapitalGains, ListedPropertyAndInvestmentLoss) {
  struct Case {
    const char *proceeds, *base, *outlays, *applied, *unapplied;
    const char *loss, *f, *left, *amountI;
  };
  const Case cases[] = {
      // a loss of 600: nothing applied against it, 600 more left for later years
      {"1000", "1500", "100", "0", "2000", "-600", "-600", "2600", "0"},
      // a gain of 5,000 less 3,000 applied: F = 2,000, 1,000 of 4,000 left
      {"9000", "4000", "0", "3000", "4000", "5000", "2000", "1000", "2000"},
      // more applied than the gain: F stops at 0
      {"1000", "0", "0", "1500", "1500", "1000", "0", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proceeds);
    CapitalGains g;
    g.num("Sch4_5", "S4Line530", c.applied);
    g.num("Sch4_6", "CumLPPLoss", c.unapplied);
    g.enter("S6_3", "PreciousProceeds1", c.proceeds);
    g.enter("S6_3", "PreciousBase1", c.base);
    g.enter("S6_3", "PreciousExpenses1", c.outlays);
    EXPECT_EQ(g.number("S6_3", "LPPLoss"), c.loss);
    EXPECT_EQ(g.number("S6_3", "S6LineF"), c.f);
    EXPECT_EQ(g.number("S6_3", "S6_2_100"), c.left);
    EXPECT_EQ(g.number("S6_3", "S6_2_156"), c.amountI);
  }
  CapitalGains g;
  g.enter("S6_3", "ABILCost1", "10001");
  g.enter("S6_3", "ABILProceeds2", "500");  // a gain counts 0
  g.num("S13", "BFReserves", "300");
  g.num("S13", "Transfers", "200");
  g.num("S13", "CFReserves", "100");
  g.enter("S6_3", "CGDividends", "1000");
  EXPECT_EQ(g.number("S6_3", "S6_2_112"), "-10001");
  EXPECT_EQ(g.number("S6_3", "S6_2_122"), "0");
  EXPECT_EQ(g.number("S6_3", "S6LineG"), "-10001");
  EXPECT_EQ(g.number("S6_3", "ABIL"), "-5000.5");
  EXPECT_EQ(g.number("S6_3", "S6_2_143"), "500");
  EXPECT_EQ(g.number("S6_3", "S6Line890"), "1400");  // 1,000 + 500 - 100; G and H stay out
  EXPECT_TRUE(g.flag("S6_2", "IncludeCG2"));
  EXPECT_TRUE(g.flag("S6", "IncludeT2S6"));
}

// Page 4: the donation gains before 2 May 2006 count one half, rounded to whole dollars.
TEST(CapitalGains, DonationGainsOnPageFour) {
  CapitalGains g;
  g.share(0, 1, "20000");
  g.enter("S6_4", "S6_2_165", "1001");
  g.enter("S6_4", "S6_2_167", "100");
  g.enter("S6_4", "S6_2_170", "3");
  g.enter("S6_4", "S6_2_172", "200");
  EXPECT_EQ(g.number("S6_4", "S6_2_166"), "501");
  EXPECT_EQ(g.number("S6_4", "S6Line895"), "601");
  EXPECT_EQ(g.number("S6_4", "S6_2_171"), "2");
  EXPECT_EQ(g.number("S6_4", "S6Line896"), "202");
  EXPECT_EQ(g.number("S6_4", "S6LineT"), "19197");  // 20,000 - 803
  EXPECT_EQ(g.number("S6_4", "NetCapitalGains"), "9599");  // 9,598.5 rounded
}

}  // namespace
}  // namespace ld::capitalgainstests
