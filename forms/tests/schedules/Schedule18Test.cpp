// Schedule 18's four pages run through the engine's script host, with figures worked out by
// hand: RCGTOH, capital gains redemptions and the federal refund of a mutual fund
// corporation, the Ontario and Manitoba refunds, and the refunds of the other jurisdictions
// numbered in page order.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::scheduletests {
namespace {

using testing::EngineReturn;

// Taxable income 100,000, taxable capital gains 40,000, Part I tax 20,000.
struct Schedule18 : EngineReturn {
  Schedule18() {
    values["Province"] = "12";
    for (auto p : {"S18", "S18_2", "S18_3", "S18_4"}) addPage(p);
    give("T2_1", "PrintT2", "1");
    give("T2_3", "TaxableIncome", "100000");
    give("T2_3", "Line360", "100000");
    give("S1", "S1CapitalGains", "40000");
    give("T2_7", "Pt1TaxPayable", "20000");
  }
  void give(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  void fillPageOne() {
    enter("S18", "S18Line101", "5000");
    enter("S18", "S18Line151", "1000");
    enter("S18", "S18Line162", "1000000");
    enter("S18", "S18Line164", "50000");
    enter("S18", "S18Line166", "900000");
    enter("S18", "S18Line168", "20000");
    enter("S18", "S18Line169", "100000");
    enter("S18", "S18Line180", "30000");
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
};

TEST(Schedule18, EmptyScheduleIsNotFiledOrPrinted) {
  Schedule18 r;
  EXPECT_FALSE(r.flag("S18", "IncludeT2S18"));
  EXPECT_EQ(r.number("S18", "S18_1"), "0");
  EXPECT_EQ(r.number("S18", "S18_5"), "1");
  EXPECT_EQ(r.number("S18", "S18_12"), "11200");  // B, C and D show from the T2 return
  EXPECT_EQ(r.number("S18", "S18Line190"), "0");
  EXPECT_EQ(r.number("S18", "S18Line170"), "0");  // S + K = 0: no division
  EXPECT_FALSE(r.flag("S18", "S18_39"));
  EXPECT_FALSE(r.flag("S18_3", "S18_3_26"));
  EXPECT_FALSE(r.flag("S18_4", "S18_4_84"));
  EXPECT_EQ(r.number("S18_4", "S18Line290"), "0");
  EXPECT_EQ(r.text("S18_4", "S18_4_2"), "");
}

// B = 28,000, C = 11,200, D = 20,000: E = 11,200; G = 5,000 + 11,200 = 16,200; I = 15,200.
// J = 15,200 / 0.21 = 72,380.95 -> 72,381; M = 1,050,000, P = 920,000, Q = 130,000;
// R = 202,381; T = 100,000 x 202,381 / 1,100,000 = 18,398.27 -> 18,398.
// U = 30,000 + 18,398 = 48,398; V = 14% = 6,775.72 -> 6,776; W = lesser of I and V = 6,776.
TEST(Schedule18, FederalRefundByHand) {
  Schedule18 r;
  r.fillPageOne();
  EXPECT_EQ(r.number("S18", "S18_8"), "28000");
  EXPECT_EQ(r.number("S18", "S18_10"), "11200");
  EXPECT_EQ(r.number("S18", "S18_12"), "11200");
  EXPECT_EQ(r.number("S18", "S18LineG"), "16200");
  EXPECT_EQ(r.number("S18", "S18Line160"), "15200");
  EXPECT_EQ(r.number("S18", "S18_18"), "72381");
  EXPECT_EQ(r.number("S18", "S18_28"), "130000");
  EXPECT_EQ(r.number("S18", "S18_29"), "202381");
  EXPECT_EQ(r.number("S18", "S18Line170"), "18398");
  EXPECT_EQ(r.number("S18", "S18_34"), "48398");
  EXPECT_EQ(r.number("S18", "S18_35"), "6776");
  EXPECT_EQ(r.number("S18", "S18Line190"), "6776");
  EXPECT_TRUE(r.flag("S18", "IncludeT2S18"));
  EXPECT_EQ(r.number("S18", "S18_2"), "1");
  EXPECT_TRUE(r.flag("S18", "S18_39"));
  EXPECT_TRUE(r.flag("S18_3", "S18_3_26"));  // follows page 1
  EXPECT_TRUE(r.flag("S18_4", "S18_4_84"));
  EXPECT_EQ(r.number("S18_2", "S18_2_28"), "0");  // Ontario is not the return's province
  // A refund of the previous year larger than G: I is negative, W is 0.
  r.enter("S18", "S18Line151", "20000");
  EXPECT_EQ(r.number("S18", "S18Line160"), "-3800");
  EXPECT_EQ(r.number("S18", "S18Line190"), "0");
}

// Ontario's share 50,000 / 100,000 = 0.5: the least of 100,000 x 0.5 x 14% = 7,000,
// 40,000 x 0.5 x 14% = 2,800 and 3,000 - 500 = 2,500 is 2,500; line 198 = 2,000 + 2,500 -
// 1,000 = 3,500; 48,398 x 0.5 x 7% = 1,693.93 = NN. Manitoba at 12% with no Manitoba income:
// the least of 12,000, 4,800 and 1,000 is 1,000, and DDD = lesser of 1,000 and 0.
// Nova Scotia 10,000 at 16%: 0.1 x 6,776 x 0.16 / 0.28 = 387.2 -> 387; British Columbia
// 40,000 at 10%: 0.4 x 6,776 x 0.10 / 0.28 = 968. Line 290 = 387 + 968 + 1,693.93 + 0.
TEST(Schedule18, ProvincialRefundsByHand) {
  Schedule18 r;
  r.fillPageOne();
  r.give("S5", "ONTaxableIncome", "50000");
  r.give("S5_4", "S5LineG6", "3000");
  r.give("S5_4", "S5LineJ6", "500");
  r.give("T2_1", "ONHarmonized", "1");
  r.enter("S18_2", "S18Line192", "2000");
  r.enter("S18_2", "S18_2_9", "40000");
  r.enter("S18_2", "S18Line196", "1000");
  r.give("S383_2", "MBHigherRate383", "0.12");
  r.give("S5_5", "S5LineC7", "1000");
  r.give("S5", "NSTaxableIncome", "10000");
  r.give("S5", "NSRate", "0.16");
  r.give("S5", "BCTaxableIncome", "40000");
  r.give("S5", "BCRate", "0.10");
  EXPECT_EQ(r.number("S18_2", "S18_2_4"), "0.5");
  EXPECT_EQ(r.number("S18_2", "S18_2_15"), "2500");
  EXPECT_EQ(r.number("S18_2", "S18Line198"), "3500");
  EXPECT_EQ(r.number("S18_2", "S18LineNN"), "1693.93");
  EXPECT_EQ(r.number("S18_3", "S18_3_16"), "1000");
  EXPECT_EQ(r.number("S18_3", "S18_3_19"), "1000");
  EXPECT_EQ(r.number("S18_3", "S18LineDDD"), "0");
  EXPECT_EQ(r.number("S18_4", "S18Line210NS"), "387");
  EXPECT_EQ(r.number("S18_4", "S18Line210BC"), "968");
  EXPECT_EQ(r.number("S18_4", "S18NSn"), "1");
  EXPECT_EQ(r.number("S18_4", "S18BCn"), "2");
  EXPECT_EQ(r.number("S18_4", "S18_4_42"), "1");
  EXPECT_EQ(r.text("S18_4", "S18_4_30"), "NS");
  EXPECT_EQ(r.text("S18_4", "S18_4_52"), "BC");
  EXPECT_EQ(r.text("S18_4", "S18_4_9"), "");
  EXPECT_EQ(r.number("S18_4", "S18Line260"), "1693.93");
  EXPECT_EQ(r.number("S18_4", "S18Line290"), "3048.93");
  // Not harmonized with Ontario: no Ontario refund.
  r.give("T2_1", "ONHarmonized", "0");
  r.forceExecution();
  EXPECT_EQ(r.number("S18_2", "S18LineNN"), "0");
  // Ontario as the return's province: the whole of taxable income.
  r.values["Province"] = "5";
  r.forceExecution();
  EXPECT_EQ(r.number("S18_2", "S18_2_4"), "1");
  EXPECT_EQ(r.number("S18_2", "S18_2_28"), "1");
}

// Newfoundland 60,000 and offshore 20,000 at 14%, net Newfoundland tax 5,000: NF = least of
// 5,000, 40,000 x 14% = 5,600 and 0.6 x 6,776 x 0.5 = 2,032.8 -> 2,033; XO = lesser of
// min(20,000 x 14%, 5,000) - 2,033 = 767 and 0.2 x 6,776 x 0.5 = 677.6 -> 678.
TEST(Schedule18, NewfoundlandCapsAndOrdinals) {
  Schedule18 r;
  r.fillPageOne();
  r.give("S5", "NfdTaxableIncome", "60000");
  r.give("S5", "XOTaxableIncome", "20000");
  r.give("S5", "NFRate", "0.14");
  r.give("S5_2", "S5Line209", "5000");
  r.give("S5", "NSTaxableIncome", "10000");
  r.give("S5", "NSRate", "0.16");
  r.give("S5", "BCTaxableIncome", "10000");
  r.give("S5", "BCRate", "0.10");
  EXPECT_EQ(r.number("S18_4", "S18Line210NF"), "2033");
  EXPECT_EQ(r.number("S18_4", "S18Line210XO"), "678");
  EXPECT_TRUE(r.flag("S18_4", "S18XOn"));
  EXPECT_EQ(r.number("S18_4", "S18NFn"), "2");
  EXPECT_EQ(r.number("S18_4", "S18NSn"), "3");
  EXPECT_EQ(r.number("S18_4", "S18_4_42"), "3");
  EXPECT_EQ(r.number("S18_4", "S18BCn"), "4");
  EXPECT_EQ(r.text("S18_4", "S18_4_9"), "NF");
  // A refundable Newfoundland credit: no Newfoundland refund, and none offshore.
  r.give("S5_2", "S5Line209", "-100");
  r.forceExecution();
  EXPECT_EQ(r.number("S18_4", "S18Line210NF"), "0");
  EXPECT_EQ(r.number("S18_4", "S18Line210XO"), "0");
  EXPECT_FALSE(r.flag("S18_4", "S18XOn"));
  EXPECT_EQ(r.number("S18_4", "S18NSn"), "1");
}

// Page 1 without data still prints when page 4 has a refund: the print selectors of pages 1
// and 4 read each other and settle true together.
TEST(Schedule18, PrintSelectorsSettleThroughTheirCycle) {
  Schedule18 r;
  r.give("S5", "ONTaxableIncome", "50000");
  r.give("T2_1", "ONHarmonized", "1");
  r.enter("S18_2", "S18Line192", "2000");
  EXPECT_FALSE(r.flag("S18", "IncludeT2S18"));
  EXPECT_EQ(r.number("S18_2", "S18Line198"), "2000");
  EXPECT_EQ(r.number("S18_2", "S18LineNN"), "0");  // no dividends or redemptions
  EXPECT_FALSE(r.flag("S18", "S18_39"));
  // A refund on page 4 alone: line 290 is not 0.
  r.give("S18_2", "S18LineNN", "0");
  r.give("S18_3", "S18LineDDD", "250");
  r.forceExecution();
  EXPECT_EQ(r.number("S18_4", "S18Line290"), "250");
  EXPECT_TRUE(r.flag("S18_4", "S18_4_84"));
  EXPECT_TRUE(r.flag("S18", "S18_39"));
  // The T2 return not printed: none of them prints.
  r.give("T2_1", "PrintT2", "0");
  r.forceExecution();
  EXPECT_FALSE(r.flag("S18_4", "S18_4_84"));
  EXPECT_FALSE(r.flag("S18", "S18_39"));
}

TEST(Schedule18, ManitobaPageAndIncludedPages) {
  Schedule18 r;
  r.fillPageOne();
  r.give("S5", "ManTaxableIncome", "25000");
  r.give("S383_2", "MBHigherRate383", "0.12");
  r.give("S5_5", "S5LineC7", "2000");
  r.give("S5_5", "S5LineD7", "500");
  r.enter("S18_3", "S18_3_6", "100");
  // Share 25,000 / 100,000 = 0.25; least of 12,000, 4,800 and 1,500 = 1,500; 1,600 at year
  // end; 48,398 x 0.12 x 0.5 x 0.25 = 725.97 -> 726 = DDD.
  EXPECT_EQ(r.number("S18_3", "S18_3_5"), "0.25");
  EXPECT_EQ(r.number("S18_3", "S18_3_19"), "1600");
  EXPECT_EQ(r.number("S18_3", "S18LineDDD"), "726");
  EXPECT_EQ(r.number("S18_4", "S18Line262"), "726");
  // Manitoba income and a positive RCGTOH add schedule 383's second page.
  EXPECT_TRUE(r.flag("S18", "S18_40"));
  EXPECT_EQ(r.included, (std::vector<std::string>{"S383_2", "S18_3"}));
  // Taxable income of 0: the share is taken over 1,000.
  r.give("T2_3", "TaxableIncome", "0");
  r.forceExecution();
  EXPECT_EQ(r.number("S18_3", "S18_3_4"), "1000");
  EXPECT_EQ(r.number("S18_3", "S18_3_3"), "25");
}

}  // namespace
}  // namespace ld::scheduletests
