// Schedule 4's pages run through the engine's script host, with figures worked out by hand:
// the current-year non-capital loss, its continuity, the losses applied and carried back,
// expiry by year of origin, the capital loss lines and the flags the return reads.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule4tests {
namespace {

using testing::EngineReturn;

struct Schedule4 : EngineReturn {
  Schedule4() {
    for (auto p : {"S4", "SCH4_2", "SCH4_3", "S4_4", "Sch4_5", "Sch4_6"}) addPage(p);
    values["FYEnd"] = "2013.365";
  }
  void givenNumber(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  void expectNumbers(const std::string& page, std::initializer_list<std::pair<const char*, const char*>> want) {
    for (auto& [cell, v] : want) EXPECT_EQ(number(page, cell), v) << page << "." << cell;
  }
};

TEST(Schedule4, NothingEnteredLeavesTheFormOut) {
  Schedule4 r;
  r.givenNumber("T2_3", "Line300", "1000.40");
  r.expectNumbers("S4", {{"S4_3", "1000"}, {"S4_10", "0"}, {"NCLoss", "0"}, {"S4_21", "0"}, {"PrintS4", "0"}});
  EXPECT_FALSE(r.flag("S4", "IncludeT2S4"));
  EXPECT_FALSE(r.flag("S4", "S4_15"));
  EXPECT_FALSE(r.flag("S4", "T2CYLosses"));
  EXPECT_EQ(r.read("S4", "S4_2")->stringValue(), "");
  EXPECT_FALSE(r.flag("SCH4_2", "PrintS4F"));
  EXPECT_FALSE(r.flag("Sch4_6", "PrintS4_6"));
  r.expectNumbers("SCH4_2", {{"S4Line130", "0"}, {"S4Line180", "0"}, {"SCH4_2_56", "0"}});
}

// A net loss of 1,000.40: A = -1,001 (rounded toward minus infinity), C = E = G = -1,001,
// line 110 = I = J = 1,001; nothing applied, so the closing balance is 1,001 and the year's
// own row of the analysis holds it.
TEST(Schedule4, LossYearCreatesNonCapitalLoss) {
  Schedule4 r;
  r.givenNumber("T2_3", "Line300", "-1000.40");
  r.expectNumbers("S4", {{"S4_3", "-1001"}, {"S4_9", "0"}, {"S4_10", "-1001"}, {"S4_12", "-1001"},
                         {"NCLoss", "-1001"}, {"S4Line110", "1001"}, {"seeCalc69x", "1001"}, {"S4_21", "1001"},
                         {"NCLApplied", "0"}, {"PrintS4", "1"}});
  EXPECT_TRUE(r.flag("S4", "T2CYLosses"));
  EXPECT_TRUE(r.flag("S4", "S4_15"));
  EXPECT_TRUE(r.flag("S4", "IncludeT2S4"));
  EXPECT_EQ(r.read("S4", "S4_2")->stringValue(), "004*55*1");
  r.expectNumbers("SCH4_2", {{"S4Line130", "0"}, {"S4_27", "1001"}, {"S4Line180", "1001"}, {"SCH4_2_56", "1"}});
  r.expectNumbers("Sch4_6", {{"NCLosses0", "1001"}, {"SCH4_3_241", "1001"}});
  EXPECT_TRUE(r.flag("Sch4_6", "PrintS4_6"));

  // A farm loss F larger than the loss leaves no non-capital loss.
  r.enter("S4", "S4_13", "1500");
  r.expectNumbers("S4", {{"NCLoss", "0"}, {"S4Line110", "0"}});
}

// Losses available J = 10,000 (opened in 2011), net income available 4,000, Part IV tax 500:
// line 130 = 4,000, line 135 proposes min(1,500, 10,000 - 4,000) = 1,500, total 5,500,
// subtotal 4,500, closing balance 4,500.
TEST(Schedule4, LossesAppliedAgainstIncomeAndPartIVTax) {
  Schedule4 r;
  r.enter("Sch4_6", "SCH4_3_48", "10000");
  r.givenNumber("T2_3", "NIPreLosses", "4000");
  r.givenNumber("S3B", "PtIVTaxPayable", "500");
  r.expectNumbers("S4", {{"S4_16", "10000"}, {"S4Line102", "10000"}, {"seeCalc68", "10000"}, {"S4_21", "10000"}});
  r.expectNumbers("SCH4_2", {{"S4Line130", "4000"}, {"S4Line135", "1500"}, {"S4_26", "5500"}, {"S4_27", "4500"},
                             {"S4_34", "0"}, {"S4Line180", "4500"}});
  EXPECT_EQ(r.number("S4", "NCLApplied"), "5500");
  EXPECT_FALSE(r.flag("SCH4_2", "S4Losses_Diag"));
  // The 2011 row gives up what was used; the closing block adds up to line 180.
  r.expectNumbers("Sch4_5", {{"SCH4_3_53", "5500"}});
  r.expectNumbers("Sch4_6", {{"NCLosses2", "4500"}, {"NCLosses0", "0"}});
  EXPECT_TRUE(r.flag("S4", "IncludeT2S4"));

  // Carry-back requests of 7,000: line 135 proposes nothing, the closing balance stops at 0.
  r.enter("SCH4_2", "S4Line901", "4000");
  r.enter("SCH4_2", "S4Line912", "3000");
  r.expectNumbers("SCH4_2", {{"S4Line135", "0"}, {"S4_26", "4000"}, {"S4_27", "6000"}, {"S4_34", "7000"},
                             {"S4Line180", "0"}});
  EXPECT_TRUE(r.flag("SCH4_2", "S4_Loss901"));  // no current-year loss to carry back
}

TEST(Schedule4, Line135AboveLossesFailsTheCheck) {
  Schedule4 r;
  r.enter("Sch4_6", "SCH4_3_38", "10000");
  r.givenNumber("T2_3", "NIPreLosses", "4000");
  r.enter("SCH4_2", "S4Line135", "7000");
  r.expectNumbers("SCH4_2", {{"S4Line135", "7000"}, {"S4_26", "11000"}, {"S4_27", "0"}, {"S4Line180", "0"}});
  EXPECT_TRUE(r.flag("SCH4_2", "S4Losses_Diag"));
  EXPECT_EQ(r.number("S4", "NCLApplied"), "10000");  // never more than J
}

// A current-year loss of 5,000 carried back: requests equal to the loss pass, one more fails.
TEST(Schedule4, CarryBackOfTheCurrentYearLoss) {
  Schedule4 r;
  r.givenNumber("T2_3", "Line300", "-5000");
  r.enter("SCH4_2", "S4Line901", "2000");
  r.enter("SCH4_2", "S4Line903", "3000");
  r.expectNumbers("SCH4_2", {{"S4_34", "5000"}, {"S4_27", "5000"}, {"S4Line180", "0"}});
  EXPECT_FALSE(r.flag("SCH4_2", "S4_Loss901"));
  r.expectNumbers("S4", {{"NCLApplied", "5000"}});
  r.expectNumbers("Sch4_6", {{"NCLosses0", "0"}});
  r.enter("SCH4_2", "S4Line903", "3001");
  EXPECT_TRUE(r.flag("SCH4_2", "S4_Loss901"));
}

// Year-end 30 June 2013: the opening rows start a year back, the closing rows at the year end;
// a move keeps month and day.
TEST(Schedule4, YearsOfOriginFollowTheYearEnd) {
  Schedule4 r;
  r.values["FYEnd"] = "2013.181";
  r.expectNumbers("Sch4_6", {{"SCH4_3_37", "2012.182"}, {"SCH4_3_47", "2011.181"}, {"SCH4_3_220", "1993.181"},
                             {"SCH4_3_225", "1992.182"}, {"SCH4_3_236", "2013.181"}, {"SCH4_3_242", "2012.182"},
                             {"SCH4_3_326", "1993.181"}});
}

// Losses older than their carry-forward period: the 1992 balance (year FYEnd - 21) expires
// whole, and so does the 1993 one (before 2006, ten years). Neither can be applied: the
// income absorbs the 2011 balance only.
TEST(Schedule4, ExpiredLossesLeaveTheContinuity) {
  Schedule4 r;
  r.enter("Sch4_6", "SCH4_3_226", "800");
  r.enter("Sch4_6", "SCH4_3_221", "300");
  r.enter("Sch4_6", "SCH4_3_48", "2000");
  r.givenNumber("T2_3", "NIPreLosses", "120000");
  EXPECT_TRUE(r.flag("Sch4_6", "SCH4_3_217"));
  r.expectNumbers("Sch4_6", {{"NCLossBalance", "3100"}, {"SCH4_3_223", "300"}, {"SCH4_3_224", "0"}});
  r.expectNumbers("S4", {{"S4_16", "3100"}, {"S4Line100", "1100"}, {"S4Line102", "2000"}, {"S4_21", "2000"},
                         {"NCLApplied", "2000"}});
  r.expectNumbers("SCH4_2", {{"S4Line130", "2000"}, {"S4Line180", "0"}});
  r.expectNumbers("Sch4_6", {{"NCLosses20", "0"}, {"NCLosses2", "0"}, {"NCLosses0", "0"}});
}

// Oldest first: 3,000 of 2008 and 2,000 of 2011 against 4,000 of income: 2008 is used up,
// 2011 keeps 1,000. A 2003 balance of 500 has expired under the seven-year rule; it is not
// applied and leaves nothing behind.
TEST(Schedule4, NonCapitalLossesAppliedOldestFirst) {
  Schedule4 r;
  r.enter("Sch4_6", "SCH4_3_78", "3000");
  r.enter("Sch4_6", "SCH4_3_48", "2000");
  r.enter("Sch4_6", "SCH4_3_134", "500");
  r.givenNumber("T2_3", "NIPreLosses", "4000");
  r.expectNumbers("S4", {{"S4Line100", "500"}, {"S4_21", "5000"}, {"NCLApplied", "4000"}});
  r.expectNumbers("Sch4_5", {{"SCH4_3_139", "0"}, {"SCH4_3_83", "3000"}, {"SCH4_3_53", "1000"}, {"SCH4_3_43", "0"}});
  r.expectNumbers("Sch4_6", {{"NCLosses10", "0"}, {"NCLosses5", "0"}, {"NCLosses2", "1000"}, {"NCLosses0", "0"}});
  EXPECT_EQ(r.number("SCH4_2", "S4Line180"), "1000");
}

// Year end 31 December 2013: the years 2005 and 2004 have not expired, 2003 and older have;
// a year already expired last year is flagged from 2002 back.
TEST(Schedule4, ExpiryFlagsOfTheOlderYears) {
  Schedule4 r;
  EXPECT_EQ(r.number("Sch4_6", "SCH4_3_108"), "2005.365");
  EXPECT_EQ(r.number("Sch4_6", "SCH4_3_121"), "2004.366");
  for (auto c : {"SCH4_3_107", "SCH4_3_118", "SCH4_3_119", "SCH4_3_131"}) EXPECT_FALSE(r.flag("Sch4_5", c)) << c;
  for (auto c : {"SCH4_3_130", "SCH4_3_142", "SCH4_3_153", "SCH4_3_209", "SCH4_3_143", "SCH4_3_210"})
    EXPECT_TRUE(r.flag("Sch4_5", c)) << c;
  Schedule4 s;  // 28 February: 2004.059 is before 23 March 2004
  s.values["FYEnd"] = "2013.059";
  EXPECT_TRUE(s.flag("Sch4_5", "SCH4_3_118"));
  EXPECT_TRUE(s.flag("Sch4_5", "SCH4_3_131"));
  EXPECT_FALSE(s.flag("Sch4_5", "SCH4_3_119"));
}

// Farm losses of 700 applied over 100 (2003), 400 (2006) and 600 (2011): oldest first.
TEST(Schedule4, FarmLossesSpreadOverTheirYears) {
  Schedule4 r;
  r.enter("SCH4_2", "FLApplied", "700");
  r.enter("Sch4_6", "SCH4_3_135", "100");
  r.enter("Sch4_6", "SCH4_3_99", "400");
  r.enter("Sch4_6", "SCH4_3_49", "600");
  r.expectNumbers("Sch4_5", {{"SCH4_3_140", "100"}, {"SCH4_3_104", "400"}, {"SCH4_3_54", "200"}, {"SCH4_3_44", "0"}});
  r.expectNumbers("Sch4_6", {{"FarmLoss0", "0"}, {"FarmLoss3", "0"}, {"FarmLoss8", "400"}, {"FarmLoss10", "0"},
                             {"FarmLossBalance", "1100"}});
}

// Restricted farm losses available 1,000; net income 5,000 less 4,700 of non-capital losses,
// farm income 800: line 430 = 300. Line 450 100, line 941 200.
TEST(Schedule4, RestrictedFarmAndListedPropertyLosses) {
  Schedule4 r;
  r.givenNumber("S4_4", "SCH4_3_6", "1000");
  r.givenNumber("T2_3", "NIPreLosses", "5000");
  r.enter("SCH4_2", "S4Line130", "4700");
  r.givenNumber("S1", "FarmIncome", "800");
  r.enter("Sch4_5", "S4Line450", "100");
  r.enter("Sch4_5", "S4Line941", "200");
  r.expectNumbers("Sch4_5", {{"S4Line430", "300"}, {"SCH4_3_10", "400"}, {"SCH4_3_11", "600"}, {"SCH4_3_15", "200"},
                             {"S4Line480", "400"}, {"RFLApplied", "600"}});
  EXPECT_FALSE(r.flag("Sch4_5", "RFLError"));
  EXPECT_TRUE(r.flag("Sch4_5", "PrintS4A"));
  r.enter("Sch4_5", "S4Line942", "500");
  EXPECT_TRUE(r.flag("Sch4_5", "RFLError"));
  r.expectNumbers("Sch4_5", {{"S4Line480", "0"}, {"RFLApplied", "1000"}});

  // A listed personal property loss of 500 on schedule 6 is this year's loss; a gain of 300
  // takes 200 of the losses carried forward, all there are.
  Schedule4 lpp;
  lpp.givenNumber("S6_3", "LPPLoss", "-500");
  lpp.expectNumbers("Sch4_5", {{"S4Line510", "500"}, {"S4Line530", "0"}, {"SCH4_3_25", "500"}, {"S4Line580", "500"}});
  lpp.expectNumbers("Sch4_6", {{"LPPLoss7", "500"}});
  Schedule4 gain;
  gain.givenNumber("S6_3", "LPPLoss", "300");
  gain.enter("Sch4_6", "SCH4_3_61", "200");
  gain.expectNumbers("Sch4_5", {{"S4Line510", "0"}, {"S4Line530", "200"}, {"S4Line580", "0"}, {"SCH4_3_66", "200"}});
  gain.expectNumbers("Sch4_6", {{"LPPLoss4", "0"}, {"LPPLoss7", "0"}});
}

// Part 2: a = 1,000, c = 1,500, so C = -500; e = 3,000 and f = 2,000 give line 215 = 2,000
// and line 220 = 4,000; F = -500 + 4,000 = 3,500. A negative e gives 0 on both lines.
TEST(Schedule4, CapitalLossLines) {
  Schedule4 r;
  r.enter("SCH4_2", "S4Line200", "1000");
  r.enter("SCH4_2", "S4Line250", "1500");
  r.enter("SCH4_2", "SCH4_2_10", "3000");
  r.enter("SCH4_2", "SCH4_2_11", "2000");
  r.expectNumbers("SCH4_2", {{"SCH4_2_4", "1000"}, {"seeCalc204", "1000"}, {"SCH4_2_7", "1500"}, {"SCH4_2_8", "-500"},
                             {"S4Line215", "2000"}, {"S4Line220", "4000"}, {"SCH4_2_15", "3500"}});
  EXPECT_TRUE(r.flag("SCH4_2", "SCH4_2_1"));
  EXPECT_TRUE(r.flag("SCH4_2", "PrintS4F"));
  EXPECT_TRUE(r.flag("S4", "IncludeT2S4"));
  EXPECT_FALSE(r.flag("SCH4_2", "CLError"));
  r.enter("SCH4_2", "SCH4_2_10", "-3000");
  r.expectNumbers("SCH4_2", {{"S4Line215", "0"}, {"S4Line220", "0"}});
}

// Capital losses of 3,000 available, a capital gain of 5,000, income of 1,000 before losses:
// at the 50 % inclusion rate 2,000 of capital losses absorb the 1,000, so line 225 proposes
// 2,000 and 1,000 is left. Without a gain nothing is proposed: capital losses go against
// capital gains only.
TEST(Schedule4, CapitalLossesOnlyAgainstCapitalGains) {
  Schedule4 r;
  r.enter("SCH4_2", "S4Line200", "3000");
  r.givenNumber("T2_3", "NIPreLosses", "1000");
  r.givenNumber("S6_3", "S6Line890", "5000");
  r.expectNumbers("SCH4_3", {{"S4Line225", "2000"}, {"SCH4_2_17", "1000"}, {"SCH4_2_21", "0"}, {"S4Line280", "1000"}});
  r.expectNumbers("SCH4_2", {{"CLApplied", "2000"}});
  EXPECT_FALSE(r.flag("SCH4_2", "CLError"));
  r.enter("SCH4_3", "S4Line951", "1500");
  r.expectNumbers("SCH4_3", {{"SCH4_2_21", "1500"}, {"S4Line280", "-500"}});
  EXPECT_TRUE(r.flag("SCH4_2", "CLError"));
  r.expectNumbers("SCH4_2", {{"CLApplied", "3000"}});

  Schedule4 noGain;
  noGain.enter("SCH4_2", "S4Line200", "3000");
  noGain.givenNumber("T2_3", "NIPreLosses", "1000");
  noGain.expectNumbers("SCH4_3", {{"S4Line225", "0"}, {"S4Line280", "3000"}});
}

// A farm loss of 8,000 on schedule 1 is the year's farm loss unless it is a restricted one.
TEST(Schedule4, CurrentYearFarmLoss) {
  Schedule4 r;
  r.givenNumber("S1", "FarmIncome", "-8000");
  r.enter("Sch4_6", "SCH4_3_49", "1000");
  r.enter("Sch4_6", "FarmLossExpiry", "300");
  r.expectNumbers("SCH4_3", {{"S4Line310", "8000"}, {"SCH4_2_26", "1300"}, {"S4Line300", "300"}, {"S4Line302", "1000"},
                             {"SCH4_2_31", "9000"}});
  EXPECT_TRUE(r.flag("S4", "T2CYLosses"));
  Schedule4 restricted;
  restricted.givenNumber("S1", "FarmIncome", "-8000");
  restricted.given("S1", "RFL", TaxValue::initTrue());
  EXPECT_EQ(restricted.number("SCH4_3", "S4Line310"), "0");
}

// Farm losses of 10,000 from 2011, income of 50,000 before losses, farming income of 3,000:
// 3,000 applied (farm losses go against farming income), 7,000 carried forward, taken from
// the 2011 row.
TEST(Schedule4, FarmLossesAppliedAgainstFarmingIncome) {
  Schedule4 r;
  r.enter("Sch4_6", "SCH4_3_49", "10000");
  r.givenNumber("T2_3", "NIPreLosses", "50000");
  r.givenNumber("S1", "FarmIncome", "3000");
  r.expectNumbers("SCH4_3", {{"SCH4_2_31", "10000"}});
  r.expectNumbers("S4_4", {{"S4Line330", "3000"}, {"S4Line335", "0"}, {"SCH4_2_36", "3000"}, {"SCH4_2_37", "7000"},
                           {"S4Line380", "7000"}});
  r.expectNumbers("SCH4_2", {{"FLApplied", "3000"}});
  r.expectNumbers("Sch4_6", {{"FarmLoss8", "7000"}, {"FarmLoss10", "0"}});
  EXPECT_TRUE(r.flag("SCH4_2", "SCH4_2_25"));
  // Carry-back requests above what is left stop the closing balance at 0.
  r.enter("S4_4", "S4Line921", "9000");
  r.expectNumbers("S4_4", {{"SCH4_2_44", "9000"}, {"S4Line380", "0"}});
}

// Restricted farm losses: of a farming loss C, 2,500 plus half the rest up to 6,250 is
// deductible; what remains is the year's restricted farm loss (line 410).
TEST(Schedule4, CurrentYearRestrictedFarmLoss) {
  struct Case {
    const char *farmIncome, *c, *d, *deductible, *rfl;
  } cases[] = {
      {"-20000", "20000", "8750", "8750", "11250"},
      {"-4000", "4000", "750", "3250", "750"},
      {"-2000", "2000", "0", "2500", "0"},
  };
  for (const auto& k : cases) {
    Schedule4 r;
    r.givenNumber("S1", "FarmIncome", k.farmIncome);
    r.given("S1", "RFL", TaxValue::initTrue());
    r.expectNumbers("S4_4", {{"S4Line485", k.c}, {"SCH4_2_50", k.d}, {"SCH4_2_51", k.deductible},
                             {"SCH4_2_52", k.deductible}, {"RFLoss", k.rfl}, {"S4Line410", k.rfl},
                             {"SCH4_3_6", k.rfl}});
    EXPECT_EQ(r.number("SCH4_3", "S4Line310"), "0") << k.farmIncome;
  }
  Schedule4 notRestricted;
  notRestricted.givenNumber("S1", "FarmIncome", "-20000");
  notRestricted.expectNumbers("S4_4", {{"S4Line485", "0"}, {"SCH4_2_51", "2500"}, {"RFLoss", "0"}});
}

}  // namespace
}  // namespace ld::schedule4tests
