// Alberta charitable donations and gifts (schedule 20): the donations continuity and deduction
// against Alberta net income, the limit of 75 % of income plus 25 % of the gains on gifts of
// property, the one continuity of the other gifts and the comparisons with federal schedule 2.
// Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertareturn {
namespace {

struct Schedule20 : AlbertaReturn {
  explicit Schedule20(const char* netIncome) {
    addPage("AT20");
    addPage("AT20_2");
    amount("AT112_1", "AT12Line054", netIncome);
    // Opening balance 20,000, 5,000 expired, 1,000 transferred, 30,000 given this year.
    amount("S2_3", "S2Part1CF", "20000");
    amount("S2", "S2Line239", "5000");
    amount("S2", "S2Line250", "1000");
    amount("S2", "S2Line210", "30000");
  }
};

struct DeductionCase {
  const char* what;
  const char *netIncome, *gains, *recapture, *proceeds, *cost;
  const char* lesser;  // typed with the box ticked, "" for no tick
  const char *line030, *limit, *line016, *line018;
};

// Donations available: max(0, 20,000 - 5,000) + 1,000 + 30,000 = 46,000.
TEST(AlbertaDonations, DeductionAndLimit) {
  const DeductionCase cases[] = {
      {"within the limit", "100000", "", "", "", "", "", "75000", "75000", "46000", "0"},
      // 30,000 + 25 % of (4,000 + lesser of 3,000 and lesser of 10,000 and 2,000) = 30,000 + 1,500.
      {"75 % plus gains", "40000", "4000", "3000", "10000", "2000", "", "30000", "31500", "31500", "14500"},
      {"a loss", "-5000", "", "", "", "", "", "0", "0", "0", "46000"},
      {"nil income", "0", "", "", "", "", "", "0", "0", "0", "46000"},
      {"a lesser amount", "100000", "", "", "", "", "10000", "75000", "75000", "10000", "36000"},
      {"ticked without an amount", "100000", "", "", "", "", "0", "75000", "75000", "0", "46000"},
      {"lesser amount above the others", "100000", "", "", "", "", "90000", "75000", "75000", "46000", "0"},
      // 75 % of 1,000.60 = 750.45 -> 750; the income itself caps the deduction.
      {"income with cents", "1000.60", "8000", "", "", "", "", "750", "2750", "1000.6", "44999.4"},
  };
  for (const DeductionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule20 r(c.netIncome);
    if (*c.gains) r.amount("S2", "S2CGains", c.gains);
    if (*c.recapture) r.amount("S2", "S2Line230", c.recapture);
    if (*c.proceeds) r.amount("S2", "S2LineL", c.proceeds);
    if (*c.cost) r.amount("S2", "S2LineM", c.cost);
    if (*c.lesser) {
      r.enter("AT20", "AT20_14", TaxValue::initBool(true));
      r.enter("AT20", "AT20_15", c.lesser);
    }
    EXPECT_EQ(r.at("AT20", "AT20_8"), "15000");
    EXPECT_EQ(r.at("AT20", "AT20_12"), "46000");
    EXPECT_EQ(r.at("AT20", "AT20_18"), c.line030);
    EXPECT_EQ(r.at("AT20", "AT20_27"), c.limit);
    EXPECT_EQ(r.at("AT20", "AT20Line016"), c.line016);
    EXPECT_EQ(r.at("AT20", "AT20Line018"), c.line018);
  }
}

TEST(AlbertaDonations, ExpiredAboveOpeningAndUntickedAmount) {
  Schedule20 r("100000");
  r.enter("AT20", "AT20_7", "25000");
  // Not ticked: the amount typed beside the box changes nothing.
  r.enter("AT20", "AT20_15", "100");
  EXPECT_EQ(r.at("AT20", "AT20_8"), "0");
  EXPECT_EQ(r.at("AT20", "AT20_12"), "31000");
  EXPECT_EQ(r.at("AT20", "AT20Line016"), "31000");
}

TEST(AlbertaDonations, ComparedWithFederal) {
  Schedule20 r("100000");
  r.amount("S2", "Charities", "46000");
  EXPECT_FALSE(r.on("AT20", "ABCharities"));
  r.flag("AT1_2", "Line60A", true);
  r.forceExecution();
  // Same figures as federal: the schedule is not part of the Alberta data.
  EXPECT_FALSE(r.on("AT20", "AT20_5"));
  r.enter("AT20", "AT20_6", "21000");
  EXPECT_TRUE(r.on("AT20", "ABCharities"));
  EXPECT_TRUE(r.on("AT20", "AT20_30"));
  EXPECT_TRUE(r.on("AT20", "AT20_5"));
  // Gifts: the federal three kinds together against page 2's line 062.
  Schedule20 g("100000");
  g.amount("S2_2", "GiftsCF", "100");
  g.amount("S2_2", "CulturalCF", "200");
  g.amount("T2_3", "Line312", "300");
  EXPECT_FALSE(g.on("AT20", "ABGifts"));
  g.enter("AT20_2", "AT20Line062", "250");
  EXPECT_TRUE(g.on("AT20", "ABGifts"));
}

struct GiftCase {
  const char* what;
  const char *netIncome, *charities;  // Alberta net income and schedule 12's donations deduction
  const char* typed076;
  const char *line076, *inEffect, *line078;
};

// Gifts: 1,000 + 2,000 + 3,000 at the end of last year, 500 expired, 10,000 and 5,000 this year:
// 5,500 + 15,000 = 20,500 available.
TEST(AlbertaDonations, GiftsContinuity) {
  const GiftCase cases[] = {
      {"room for all", "100000", "46000", "", "20500", "20500", "0"},
      {"limited by income less donations", "47000", "46000", "", "1000", "1000", "19500"},
      {"typed above the limit", "47000", "46000", "50000", "50000", "1000", "19500"},
      {"typed lower", "100000", "46000", "500", "500", "500", "20000"},
      {"donations take all the income", "40000", "46000", "", "0", "0", "20500"},
  };
  for (const GiftCase& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule20 r(c.netIncome);
    r.amount("AT112_2", "AT12Line056", c.charities);
    r.amount("S2_2", "GiftsCF", "1000");
    r.amount("S2_2", "CulturalCF", "2000");
    r.amount("S2_2", "EcoCF", "3000");
    r.amount("S2_2", "S2Line339", "500");
    r.amount("S2_2", "S2Line310", "10000");
    r.amount("S2_2", "S2Line410", "5000");
    if (*c.typed076) r.enter("AT20_2", "AT20_2_12", c.typed076);
    EXPECT_EQ(r.at("AT20_2", "AT20Line062"), "6000");
    EXPECT_EQ(r.at("AT20_2", "AT20_2_7"), "5500");
    EXPECT_EQ(r.at("AT20_2", "AT20_2_11"), "20500");
    EXPECT_EQ(r.at("AT20_2", "AT20_2_12"), c.line076);
    EXPECT_EQ(r.at("AT20_2", "AT20Line076"), c.inEffect);
    EXPECT_EQ(r.at("AT20_2", "AT20Line078"), c.line078);
  }
}

TEST(AlbertaDonations, PrintingAndHeader) {
  AlbertaReturn r;
  r.addPage("AT20");
  r.addPage("AT20_2");
  r.flag("AT1_1", "PrintAT1", true);
  r.texts["AlbertaCAN"] = "12 345 678";
  r.texts["fFYEnd"] = "2013 12 31";
  EXPECT_EQ(r.str("AT20", "AT20_2"), "12345678");
  EXPECT_EQ(r.str("AT20", "AT20_3"), "20131231");
  EXPECT_EQ(r.str("AT20_2", "AT20_2_3"), "20131231");
  EXPECT_FALSE(r.on("AT20", "PrintAT1S20"));
  EXPECT_FALSE(r.on("AT20_2", "PrintAT1S202"));
  // Gifts alone print page 2, and page 1 with it; without the AT1 printing neither prints.
  r.enter("AT20_2", "AT20_2_9", "100");
  EXPECT_TRUE(r.on("AT20_2", "PrintAT1S202"));
  EXPECT_TRUE(r.on("AT20", "PrintAT1S20"));
  AlbertaReturn s;
  s.addPage("AT20");
  s.addPage("AT20_2");
  s.flag("AT1_1", "PrintAT1", false);
  s.enter("AT20", "AT20_10", "100");
  EXPECT_FALSE(s.on("AT20", "PrintAT1S20"));
}

}  // namespace
}  // namespace ld::albertareturn
