// Schedule 1's three pages run through the engine's script host, with figures worked out
// by hand: amount A and the additions and deductions from the GIFI statements and other
// schedules, the totals of pages 2 and 3, net income at line 300 and the hidden cells that
// other pages and the filing map read.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::scheduletests {
namespace {

using testing::EngineReturn;

struct Schedule1 : EngineReturn {
  Schedule1() {
    addPage("S1");
    addPage("S1_2");
    addPage("S1_3");
  }
  // A cell of copy `copy` of another form's page.
  void givenCopy(const std::string& page, const std::string& cell, int copy, const char* v) {
    addCell(page, cell, copy, false).value = TaxValue::initDouble(Decimal::parse(v));
    forms.insert(page);
  }
  void givenNumber(const std::string& page, const std::string& cell, const char* v) { givenCopy(page, cell, 0, v); }
  std::string s1(const std::string& cell) { return number("S1", cell); }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
};

TEST(Schedule1, EmptyReturnHasNothingToFileOrPrint) {
  Schedule1 r;
  for (auto c : {"NetEarnings", "S1Line500", "S1Line510", "NetIncome", "S1Line104", "S1Meals", "GrossRevenue",
                 "FarmIncome", "LastT2S8PageNo", "S1_1"})
    EXPECT_EQ(r.s1(c), "0") << c;
  for (auto c : {"PrintS1_1", "IncludeT2S1", "S1_2", "RFL", "Diag_Line113", "Diag_Line403", "S1_112", "S1_164"})
    EXPECT_FALSE(r.flag("S1", c)) << c;
  for (auto c : {"S1_113", "S1_115", "S1_117", "S1_119", "S1_121", "S1_165", "S1_167", "S1_169", "S1_171"})
    EXPECT_EQ(r.text("S1", c), "") << c;
  EXPECT_FALSE(r.flag("S1_2", "S1_2_52"));
  EXPECT_FALSE(r.flag("S1_3", "S1_3_39"));
  EXPECT_EQ(r.number("S1_2", "S1Additions"), "0");
  EXPECT_EQ(r.number("S1_3", "S1nPages"), "1");
  EXPECT_FALSE(r.flag("S1", "S1_23"));
  EXPECT_FALSE(r.flag("S1", "S1_175"));
  EXPECT_TRUE(r.included.empty());
}

// Net income per statements 250,000; amortization 20,000 + 10,000 over two income statements;
// meals 16,000 (half deductible: 8,000); current income taxes 40,000; CCA 45,000.
// Line 500 = 30,000 + 8,000 + 40,000 = 78,000; line 510 = 45,000;
// net income 250,000 + 78,000 - 45,000 = 283,000.
TEST(Schedule1, NetIncomeForTaxPurposesByHand) {
  Schedule1 r;
  r.addPage("T2_3");
  r.givenNumber("G140", "G140_G9999", "250000");
  r.givenNumber("G140", "G140_G9990", "40000");
  r.givenCopy("G9367", "G9367_8670", 0, "20000");
  r.givenCopy("G9367", "G9367_8670", 1, "10000");
  r.givenCopy("G9367", "G9367_8523", 0, "10000");
  r.givenCopy("G9367", "G9367_8523", 1, "6000");
  r.givenNumber("S8", "CCA", "45000");
  EXPECT_EQ(r.s1("NetEarnings"), "250000");
  EXPECT_EQ(r.s1("S1Line104"), "30000");
  EXPECT_EQ(r.s1("S1_26"), "16000");
  EXPECT_EQ(r.s1("S1Meals"), "8000");
  EXPECT_EQ(r.s1("S1Line500"), "78000");
  EXPECT_EQ(r.s1("S1_38"), "78000");
  EXPECT_EQ(r.s1("S1CCA"), "45000");
  EXPECT_EQ(r.s1("S1Line510"), "45000");
  EXPECT_EQ(r.s1("NetIncome"), "283000");
  EXPECT_EQ(r.s1("NIPrePatronage"), "283000");
  EXPECT_EQ(r.s1("NIPreLine499"), "283000");
  EXPECT_EQ(r.number("S1_3", "NIPreResource"), "283000");
  EXPECT_EQ(r.number("T2_3", "Line300"), "283000");
  EXPECT_TRUE(r.flag("S1", "PrintS1_1"));
  EXPECT_TRUE(r.flag("S1_2", "S1_2_52"));
  EXPECT_TRUE(r.flag("S1_3", "S1_3_39"));
  EXPECT_TRUE(r.flag("S1", "IncludeT2S1"));
  EXPECT_TRUE(r.flag("S1", "S1_2"));
  EXPECT_EQ(r.s1("S1_1"), "1");
  EXPECT_FALSE(r.flag("S1", "Diag_Line403"));  // line 403 is schedule 8's own figure

  // A loss per statements of 100,000: line 300 is a loss of 100,000 - 78,000 + 45,000.
  r.givenNumber("G140", "G140_G9999", "-100000");
  r.forceExecution();
  EXPECT_EQ(r.s1("NetIncome"), "-67000");
  EXPECT_EQ(r.number("T2_3", "Line300"), "-67000");
  EXPECT_TRUE(r.flag("S1", "PrintS1_1"));
}

TEST(Schedule1, StatementAmountsAcrossIncomeStatements) {
  Schedule1 r;
  // Copies 0 and 1 of the income statement: summed lines add both, plain reads take the last.
  r.givenCopy("G9367", "G9367_8670", 0, "1000");
  r.givenCopy("G9367", "G9367_8670", 1, "2000");
  r.givenCopy("G9898_1", "G9898_G9791", 0, "300");
  r.givenCopy("G8518", "G8518_8459", 0, "500");
  r.givenCopy("G8518", "G8518_8459", 1, "700");
  r.givenCopy("G9367", "G9367_8650", 1, "40");
  r.givenCopy("G8518", "G8518_8460", 1, "60");
  r.givenCopy("G125", "G125_9899", 0, "-9999");
  r.givenCopy("G125", "G125_9899", 1, "-299.5");
  r.givenCopy("G9367_2", "G9367_9282", 0, "1");
  r.givenCopy("G8299_1", "G8299_8299", 0, "1000.75");
  r.givenCopy("G8299_1", "G8299_8299", 1, "2000.5");
  r.givenCopy("G9659_1", "G9659_9659", 1, "500");
  r.givenNumber("G100", "G100_2599", "75000");
  EXPECT_EQ(r.s1("S1Line104"), "4000");  // 1,000 + 2,000 + 300 + 700
  EXPECT_EQ(r.s1("S1Line105"), "100");
  EXPECT_EQ(r.s1("FarmIncome"), "-300");  // -299.5 rounded half away from zero
  EXPECT_EQ(r.s1("GrossRevenue"), "3501");  // floor(3,501.25)
  EXPECT_EQ(r.s1("TotalAssets"), "75000");
  // Line 118 = 1 adds form T661.
  EXPECT_EQ(r.s1("S1Line118"), "1");
  EXPECT_TRUE(r.flag("S1", "S1_23"));
  EXPECT_EQ(r.included, std::vector<std::string>{"T661"});
  // A restricted farm loss only with the box ticked and a loss.
  EXPECT_FALSE(r.flag("S1", "RFL"));
  r.enter("S1", "S1_67", TaxValue::initTrue());
  EXPECT_TRUE(r.flag("S1", "RFL"));
  r.givenCopy("G125", "G125_9899", 1, "0");
  r.forceExecution();
  EXPECT_FALSE(r.flag("S1", "RFL"));
}

TEST(Schedule1, GainsLossesAndOtherSchedules) {
  struct Case {
    const char* g8210;
    const char* realized;
    const char* line111;
    const char* line401;
  };
  for (const Case& c : {Case{"-2000", "-2500", "2000", "0"}, Case{"2000", "2600", "0", "2600"}}) {
    Schedule1 r;
    r.givenCopy("G8299_1", "G8299_8210", 0, c.g8210);
    r.givenCopy("G8299_1", "G8299_Realizedgain", 0, c.realized);
    EXPECT_EQ(r.s1("S1Line111"), c.line111) << c.g8210;
    EXPECT_EQ(r.s1("S1Line401"), c.line401) << c.g8210;
  }
  Schedule1 r;
  r.givenNumber("G9367", "G9367_8523", "1001");
  r.givenNumber("S6_3", "ABIL", "-1500");
  r.givenNumber("T661_4", "S32Line455", "10000");
  r.givenNumber("T661_4", "S32Line460", "12000");
  r.givenNumber("S2", "S2Line210", "100");
  r.givenNumber("S2_2", "S2Line510", "25");
  r.givenNumber("S5_5", "S5Line890", "10");
  r.givenNumber("S525", "S525Line120", "5");
  r.givenNumber("S16_2", "Patronage", "700");
  r.givenNumber("S8", "T2S8PageNo", "3");
  EXPECT_EQ(r.s1("S1Meals"), "501");  // 500.5 rounded half away from zero
  EXPECT_EQ(r.s1("S1Line406"), "1500");
  EXPECT_EQ(r.s1("S1Line411"), "10000");
  EXPECT_EQ(r.s1("S1Line112"), "125");
  EXPECT_EQ(r.s1("S1Line114"), "15");
  EXPECT_EQ(r.s1("S1Line416"), "700");
  EXPECT_EQ(r.s1("LastT2S8PageNo"), "3");
  // Line 500 = 501 + 125 + 15 = 641. Line 416 comes off after the net income before the
  // patronage dividend deduction: 641 - 1,500 - 10,000 = -10,859, then -11,559.
  EXPECT_EQ(r.s1("S1Line500"), "641");
  EXPECT_EQ(r.s1("NIPrePatronage"), "-10859");
  EXPECT_EQ(r.s1("NIPreLine499"), "-11559");
  EXPECT_EQ(r.s1("NetIncome"), "-11559");
  r.givenNumber("T661_4", "S32Line460", "-1");
  r.forceExecution();
  EXPECT_EQ(r.s1("S1Line411"), "0");
}

TEST(Schedule1, Line113And403OverridesRaiseChecks) {
  Schedule1 r;
  r.givenNumber("S6_4", "NetCapitalGains", "4000");
  r.givenNumber("S8", "CCA", "9000");
  EXPECT_EQ(r.s1("S1CapitalGains"), "4000");
  EXPECT_FALSE(r.flag("S1", "Diag_Line113"));
  EXPECT_TRUE(r.flag("S1", "S1_175"));  // schedule 7 comes with capital gains
  EXPECT_EQ(r.included, std::vector<std::string>{"S7"});
  r.enter("S1", "S1CapitalGains", "4000");  // the same amount typed: no error
  EXPECT_FALSE(r.flag("S1", "Diag_Line113"));
  r.enter("S1", "S1CapitalGains", "3000");
  r.enter("S1", "S1CCA", "45000");
  EXPECT_TRUE(r.flag("S1", "Diag_Line113"));
  EXPECT_TRUE(r.flag("S1", "Diag_Line403"));
}

TEST(Schedule1, OtherAdditionsAndDeductionsReachPageOne) {
  Schedule1 r;
  // Schedule 12 balances -100, 250, 0 and -40: line 290 proposes 140.
  r.givenNumber("SCH12_5", "SCH12_5_10", "-100");
  r.givenNumber("SCH12_5", "SCH12_5_11", "250");
  r.givenNumber("SCH12_6", "SCH12_6_64", "0");
  r.givenNumber("SCH12_6", "SCH12_6_130", "-40");
  r.givenNumber("T661_4", "T661_4_35", "-1500");
  r.givenNumber("Sch4_7", "LPLosses", "300");
  r.givenNumber("S4_4", "S4Line410", "200");
  EXPECT_EQ(r.number("S1_2", "S1Line290"), "140");
  EXPECT_EQ(r.text("S1_2", "S1Line600"), "Resource expense recovery");
  EXPECT_EQ(r.number("S1_2", "S1Line231"), "1500");
  r.enter("S1_2", "S1Line201", "1000");
  r.enter("S1_2", "S1Line292", "50");
  r.enterText("S1_2", "S1Line602", "Club memberships");
  r.enterText("S1_2", "S1Line601", "No amount");  // a description alone changes nothing
  // 1,000 + 300 + 1,500 + 200 + 140 + 50 = 3,190.
  EXPECT_EQ(r.number("S1_2", "S1Additions"), "3190");
  EXPECT_EQ(r.s1("S1Line199"), "3190");
  EXPECT_EQ(r.s1("S1Line500"), "3190");
  EXPECT_EQ(r.s1("S1_114"), "140");
  EXPECT_EQ(r.text("S1", "S1_113"), "Resource expense recovery");
  EXPECT_EQ(r.text("S1", "S1_115"), "");
  EXPECT_EQ(r.text("S1", "S1_117"), "Club memberships");
  EXPECT_EQ(r.s1("S1_118"), "50");
  EXPECT_TRUE(r.flag("S1", "S1_112"));

  // The user's amount at line 290 replaces the proposal; French text in a French session.
  r.values["Language"] = "1";
  r.enter("S1_2", "S1Line290", "500");
  EXPECT_EQ(r.text("S1_2", "S1Line600"), "Recouvrement des dépenses de ressources");
  EXPECT_EQ(r.number("S1_2", "S1Additions"), "3550");

  // Page 3: entered lines come off net income before resource deductions; resource lines
  // and other deductions do not.
  r.givenNumber("S12_3", "S12Line345", "70");
  r.givenNumber("S12_3", "S12Line395", "30");
  r.givenNumber("S12", "S12Line140", "5");
  r.givenNumber("S12", "S12Line170", "20");
  r.enter("S1_3", "S1Line304", "400");
  r.enter("S1_3", "S1Line391", "60");
  r.enterText("S1_3", "S1Line701", "Deferred revenue");
  EXPECT_EQ(r.number("S1_3", "S1Line340"), "100");
  EXPECT_EQ(r.number("S1_3", "S1Line344"), "25");
  EXPECT_EQ(r.number("S1_3", "S1Deductions"), "585");
  EXPECT_EQ(r.s1("S1Line499"), "585");
  // Net income before line 499: 3,550 (line 500) less nothing; less line 304.
  EXPECT_EQ(r.s1("NIPreLine499"), "3550");
  EXPECT_EQ(r.number("S1_3", "NIPreResource"), "3150");
  EXPECT_EQ(r.s1("NetIncome"), "2965");
  EXPECT_EQ(r.number("S1_3", "S1nPages"), "3");
  EXPECT_TRUE(r.flag("S1", "S1_164"));
  EXPECT_EQ(r.text("S1", "S1_167"), "Deferred revenue");
  EXPECT_EQ(r.text("S1", "S1_165"), "");
  EXPECT_TRUE(r.flag("S1", "S1_123"));
}

}  // namespace
}  // namespace ld::scheduletests
