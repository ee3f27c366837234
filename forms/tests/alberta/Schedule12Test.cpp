// Alberta schedule 12 over hand-worked returns: the federal net income reconciled pair by pair
// into the Alberta net income (page 1), and the Alberta taxable income and the business income
// reconciliations (page 2).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::albertatests {
namespace {

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct Schedule12 : testing::EngineReturn {
  explicit Schedule12(const char* netIncome = "50000") {
    addPage("AT112_1");
    addPage("AT112_2");
    given("T2_3", "Line300", num(netIncome));
    values["FYStart"] = "2013.001";
  }
  std::string p1(const std::string& cell) { return number("AT112_1", cell); }
  std::string p2(const std::string& cell) { return number("AT112_2", cell); }
  bool flag1(const std::string& cell) { return read("AT112_1", cell)->boolValue(); }
  bool flag2(const std::string& cell) { return read("AT112_2", cell)->boolValue(); }
  void expect(const char* page, const std::vector<std::pair<const char*, const char*>>& want) {
    for (auto [cell, v] : want) EXPECT_EQ(number(page, cell), v) << page << "." << cell;
  }
};

TEST(AlbertaSchedule12, NothingDiffersLine054IsTheFederalIncome) {
  Schedule12 r;
  r.given("S1", "S1CCA", num("2150"));  // without form AT13 the CCA pairs report nothing
  r.given("S1", "S1Line413", num("4000"));
  r.expect("AT112_1", {{"AT112_1_2", "50000"}, {"AT112_1_3", "50000"}, {"AT112_1_4", "0"}, {"AT112_1_6", "0"},
                       {"AT112_1_118", "0"}, {"AT112_1_120", "0"}, {"AT12Line050", "0"}, {"AT12Line052", "0"},
                       {"AT12Line054", "50000"}, {"AT112_1_10", "0"}, {"AT112_1_9", "0"}});
  EXPECT_FALSE(r.flag1("ABCCADiffers"));
  EXPECT_FALSE(r.flag1("AT112_1_122"));
  // Line 054 is not 0, so the schedule counts as needed; it prints only with the AT1 return.
  EXPECT_TRUE(r.flag1("AT112_1_1"));
  EXPECT_FALSE(r.flag1("AT112_1_156"));
  r.given("AT1_1", "PrintAT1", TaxValue::initBool(true));
  r.forceExecution();
  EXPECT_TRUE(r.flag1("AT112_1_156"));
}

// Alberta CCA 3,000 against the federal 2,150 (recapture 400 on both sides): the three CCA
// pairs are reported together, a zero amount of a reported pair as 0.001 in its report value.
// Line 050 = 400 - 2,150 = -1,750, line 052 = 400 - 3,000 = -2,600, line 054 = 50,000 + 1,750
// - 2,600 = 49,150.
TEST(AlbertaSchedule12, CapitalCostAllowancePairs) {
  Schedule12 r;
  r.given("S1", "S1CCA", num("2150"));
  r.given("S1", "S1Line107", num("400"));
  r.given("AT13", "AlbertaCCA", num("3000"));
  r.given("AT13", "AlbertaRecapture", num("400"));
  EXPECT_TRUE(r.flag1("ABCCADiffers"));
  r.expect("AT112_1", {{"AT112_1_8", "1"},      {"AT112_1_4", "2150"},  {"AT112_1_6", "3000"}, {"AT112_1_11", "400"},
                       {"AT112_1_13", "400"},   {"AT112_1_18", "0"},    {"AT112_1_20", "0"},   {"AT112_1_24", "0.001"},
                       {"AT112_1_23", "0.001"}, {"AT112_1_10", "2150"}, {"AT12Line050", "-1750"},
                       {"AT12Line052", "-2600"}, {"AT12Line054", "49150"}});
  // Equal amounts, but the Alberta balances differ: still reported, and they cancel.
  Schedule12 u;
  u.given("S1", "S1CCA", num("2150"));
  u.given("AT13", "AlbertaCCA", num("2150"));
  EXPECT_FALSE(u.flag1("ABCCADiffers"));
  u.given("AT13", "AlbertaUCCDiffers", TaxValue::initBool(true));
  u.forceExecution();
  u.expect("AT112_1", {{"AT112_1_4", "2150"}, {"AT112_1_6", "2150"}, {"AT12Line054", "50000"}});
}

TEST(AlbertaSchedule12, PairsFromAlbertaSchedulesAndEntries) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> federal;  // S1 cells
    std::vector<std::pair<const char*, const char*>> alberta;  // page.cell of the Alberta schedule
    std::vector<std::pair<const char*, const char*>> typed;    // entries on page 1
    std::vector<std::pair<const char*, const char*>> want;
  };
  const Case cases[] = {
      // Reserves: equal current-year reserves with AT170 in the return report nothing, both
      // columns 0; different ones report both (50,000 + 5,000 - 6,000).
      {"equal reserves", {{"S1Line413", "5000"}}, {{"AT170.ABRLine081", "5000"}}, {},
       {{"AT112_1_118", "0"}, {"AT112_1_120", "0"}, {"AT12Line054", "50000"}}},
      {"different reserves", {{"S1Line413", "5000"}}, {{"AT170.ABRLine081", "6000"}}, {},
       {{"AT112_1_118", "5000"}, {"AT112_1_120", "6000"}, {"AT12Line054", "49000"}}},
      // Prior-year reserves: 50,000 - 800 + 900.
      {"prior reserves", {{"S1Line125", "800"}}, {{"AT170.ABRLine091", "900"}}, {},
       {{"AT112_1_111", "800"}, {"AT112_1_113", "900"}, {"AT12Line054", "50100"}}},
      // Eligible capital: AT14 present and different.
      {"eligible capital", {{"S1Line405", "700"}}, {{"AT14.AECLine024", "500"}}, {},
       {{"AT112_1_25", "700"}, {"AT112_1_27", "500"}, {"AT12Line054", "50200"}}},
      // Farming inventory: an equal entry is no difference and is not counted again; a
      // different one replaces the federal amount; 0 means the same as federal.
      {"inventory equal", {}, {}, {{"AT112_1_41", "700"}},
       {{"AT112_1_39", "0"}, {"AT112_1_44", "0"}, {"AT12Line052", "0"}, {"AT12Line054", "50000"}}},
      {"inventory different", {}, {}, {{"AT112_1_41", "900"}},
       {{"AT112_1_39", "700"}, {"AT112_1_43", "900"}, {"AT12Line054", "50200"}}},
      {"inventory zero", {}, {}, {{"AT112_1_41", "0"}}, {{"AT112_1_39", "0"}, {"AT12Line054", "50000"}}},
      // Resource allowance: the federal side is always 0; the Alberta entry always counts.
      {"resource allowance", {}, {}, {{"AT12Line024", "1200"}},
       {{"AT112_1_70", "0"}, {"AT112_1_75", "0.001"}, {"AT112_1_74", "1200"}, {"AT12Line054", "48800"}}},
      // CEE equal on both sides but the pool differs: shown on both sides, cancelling.
      {"CEE pool differs", {{"S1_3.S1Line341", "300"}},
       {{"AT237_2.AT237CEE", "300"}, {"AT237_2.ABCEEPoolDiffers", "1"}}, {},
       {{"AT112_1_76", "300"}, {"AT112_1_78", "300"}, {"AT12Line054", "50000"}}},
      // Entered amounts of lines 045/044, 047, 042, 041 and 040 count as entered.
      {"entered lines", {}, {}, {{"AT112_1_127", "100"}, {"AT112_1_129", "150"}, {"AT112_1_133", "40"},
                                 {"AT12Line042", "60"}, {"AT112_1_146", "10"}, {"AT112_1_147", "30"}},
       {{"AT12Line050", "150"}, {"AT12Line052", "240"}, {"AT12Line054", "50090"}, {"AT112_1_150", "10"},
        {"AT112_1_149", "30"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule12 r;
    r.given("S1_2", "S1Line224", num("700"));
    for (auto [cell, v] : c.federal) {
      std::string s(cell);
      auto dot = s.find('.');
      if (dot == std::string::npos) r.given("S1", s, num(v));
      else r.given(s.substr(0, dot), s.substr(dot + 1), num(v));
    }
    for (auto [cell, v] : c.alberta) {
      std::string s(cell);
      r.given(s.substr(0, s.find('.')), s.substr(s.find('.') + 1), num(v));
    }
    for (auto [cell, v] : c.typed) r.enter("AT112_1", cell, v);
    r.forceExecution();
    r.expect("AT112_1", c.want);
  }
}

// The Other block: capital gains differing on AT18, a foreign affiliate row, line 041/040.
// Federal 113 - 406 = 3,000 - 200 = 2,800 against Alberta 076 + 094 = 2,500: line 050 +2,800,
// line 052 +2,500, line 054 = 49,700. The affiliate row (federal -(-400) = 400 against 250)
// enters lines 041/040 only.
TEST(AlbertaSchedule12, OtherBlock) {
  Schedule12 r;
  r.given("S1", "S1CapitalGains", num("3000"));
  r.given("S1", "S1Line406", num("200"));
  r.given("S1_2", "S1Line218", num("-400"));
  r.given("AT18", "ABGainLine76", num("2300"));
  r.given("AT18_2", "ABABIL094", num("200"));
  r.enter("AT112_1", "AT112_1_144", "250");
  r.expect("AT112_1", {{"AT112_1_160", "2800"}, {"AT112_1_162", "2500"}, {"AT112_1_139", "2800"},
                       {"AT112_1_140", "2500"}, {"AT112_1_143", "400"}, {"AT112_1_142", "400"},
                       {"AT12Line050", "2800"}, {"AT12Line052", "2500"}, {"AT12Line054", "49700"},
                       {"AT112_1_150", "3200"}, {"AT112_1_149", "2750"}});
  EXPECT_TRUE(r.flag1("AT112_1_148"));
  // Subsection 8(2.2) is tested through AT100's page number 8, which names no form here.
  r.addPage("AT100");
  r.given("S1", "Section2012", num("900"));
  r.forceExecution();
  EXPECT_FALSE(r.flag1("AT112_1_173"));
  EXPECT_EQ(r.p1("AT112_1_139"), "2800");
}

// The schedule is needed when the taxable incomes differ by more than 0.5.
TEST(AlbertaSchedule12, ScheduleNeeded) {
  const std::pair<const char*, bool> cases[] = {{"1000.5", false}, {"1000.51", true}, {"999.4", true}};
  for (auto [federal, needed] : cases) {
    SCOPED_TRACE(federal);
    Schedule12 r("0");
    r.given("T2_3", "TaxableIncome", num(federal));
    r.given("T2_3", "Line355", num("1000"));  // line 082 makes line 090 1,000
    EXPECT_EQ(r.p2("AlbertaTI"), "1000");
    EXPECT_EQ(r.flag1("AT112_1_1"), needed);
  }
}

TEST(AlbertaSchedule12, TaxableIncomeFromTheT2Lines) {
  Schedule12 r;
  const std::pair<const char*, const char*> t2[] = {{"Line311", "1000"}, {"Line312", "100"}, {"Line313", "20"},
                                                    {"Line314", "3"},    {"Line320", "400"}, {"Line325", "50"},
                                                    {"Line331", "2000"}, {"Line332", "300"}, {"Line333", "10"},
                                                    {"Line334", "20"},   {"Line335", "30"},  {"Line340", "5"},
                                                    {"Line350", "6"},    {"Line355", "70"},  {"Line370", "500"}};
  for (auto [cell, v] : t2) r.given("T2_3", cell, num(v));
  r.given("T2_3", "TaxableIncome", num("45614"));
  // Deductions 1,000 + 123 + 400 + 50 + 2,000 + 300 + 10 + 20 + 30 + 5 + 6 = 3,944;
  // line 090 = 50,000 - 3,944 + 70 = 46,126; less line 092: 45,626.
  r.expect("AT112_2", {{"AT112_2_1", "50000"}, {"AT12Line056", "1000"}, {"AT112_2_5", "123"}, {"AT112_2_32", "3944"},
                       {"AT112_2_33", "70"},   {"AT112_2_34", "46126"}, {"AT112_2_35", "500"}, {"AlbertaTI", "45626"},
                       {"ABNIPreLosses", "48427"}});
  for (const char* c : {"AT112_2_4", "AT112_2_7", "AT112_2_14", "AT112_2_26"}) EXPECT_FALSE(r.flag2(c)) << c;
  // With the AT1 return printed, line 090 differs from the federal 45,614: the page prints.
  r.given("AT1_1", "PrintAT1", TaxValue::initBool(true));
  r.forceExecution();
  EXPECT_TRUE(r.flag2("AT112_2_49"));
  r.given("T2_3", "TaxableIncome", num("46126"));
  r.forceExecution();
  EXPECT_FALSE(r.flag2("AT112_2_49"));
}

// Alberta schedules 20 and 21 in the return replace the T2 lines; line 066 halves line 061
// without rounding.
TEST(AlbertaSchedule12, TaxableIncomeFromAlbertaSchedules) {
  Schedule12 r("10000");
  r.given("T2_3", "Line311", num("999"));
  r.given("AT20", "AT20Line016", num("800"));
  r.given("AT20_2", "AT20Line076", num("90"));
  r.given("AT173", "AT21Line041", num("1500"));
  r.given("AT173", "AT21Line061", num("1001"));
  r.given("AT173", "AT21Line017", num("40"));
  r.given("AT173_2", "AT21Line099", num("7"));
  r.given("AT173_2", "AT21Line079", num("8"));
  for (const char* c : {"AT173_2_62", "AT173_2_71", "AT173_2_80", "AT173_2_89", "AT173_2_98"})
    r.given("AT173_2", c, num("1"));
  // 800 + 90 + 1,500 + 500.5 + 7 + 8 + 5 = 2,910.5; line 090 = 10,000 - 2,910.5 + 40.
  r.expect("AT112_2", {{"AT12Line056", "800"}, {"AT112_2_5", "90"},  {"AT112_2_12", "1500"}, {"AT112_2_15", "500.5"},
                       {"AT112_2_18", "7"},     {"AT112_2_21", "8"}, {"AT112_2_24", "5"},     {"AT112_2_32", "2910.5"},
                       {"AT112_2_33", "40"},    {"AT112_2_34", "7129.5"}, {"AlbertaTI", "7130"}});
  EXPECT_TRUE(r.flag2("AT112_2_4"));
}

TEST(AlbertaSchedule12, TaxableIncomeFloors) {
  struct Case {
    const char *netIncome, *deductions, *additions, *exempt, *line090, *albertaTI;
  };
  // Only 054 - 080 is floored before line 082 is added; exempt income above line 090 leaves
  // no taxable income rather than a negative one.
  const Case cases[] = {{"1000", "3000", "200", "0", "200", "200"},
                        {"-5000", "0", "0", "0", "0", "0"},
                        {"1000", "0", "0", "3000", "1000", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netIncome);
    Schedule12 r(c.netIncome);
    r.given("T2_3", "Line331", num(c.deductions));
    r.given("T2_3", "Line355", num(c.additions));
    r.given("T2_3", "Line370", num(c.exempt));
    EXPECT_EQ(r.p2("AT112_2_34"), c.line090);
    EXPECT_EQ(r.p2("AlbertaTI"), c.albertaTI);
  }
}

// Line 104 proposes page 1's line 052 - 050 when line 054 differs from T2 line 300; a typed
// value replaces it everywhere and clearing it brings the proposal back.
TEST(AlbertaSchedule12, BusinessIncomeReconciliations) {
  Schedule12 r;
  r.given("T2_4", "Line400Alberta", num("30000"));
  r.given("S27_2", "ADJUBI", num("20000"));
  r.enter("AT112_1", "AT12Line024", "1200");
  r.expect("AT112_2", {{"AT112_2_39", "30000"}, {"AT12Line104", "-1200"}, {"AT12Line106", "28800"},
                       {"AT112_2_45", "0"},     {"AT112_2_46", "0"},     {"AT12Line116", "0"},
                       {"AT112_2_51", "1"},     {"AT112_2_52", "0"}});
  EXPECT_TRUE(r.flag2("AT112_2_37"));
  EXPECT_FALSE(r.flag2("AT112_2_38"));
  EXPECT_FALSE(r.flag2("AT112_2_43"));
  EXPECT_TRUE(r.flag2("AT112_2_44"));
  r.enter("AT112_2", "AT12Line104", "2500");
  r.expect("AT112_2", {{"AT12Line104", "2500"}, {"AT12Line106", "32500"}});
  r.addCell("AT112_2", "AT12Line104", 0, true);  // cleared: the script's value again
  r.forceExecution();
  EXPECT_EQ(r.p2("AT12Line104"), "-1200");
  r.given("T2_4", "Line400Alberta", num("1000"));  // ABI for Alberta never below 0
  r.forceExecution();
  EXPECT_EQ(r.p2("AT12Line106"), "0");
  // A period that began by 31 March 2001 reconciles the adjusted business income too.
  r.values["FYStart"] = "2001.090";
  r.forceExecution();
  r.expect("AT112_2", {{"AT112_2_45", "20000"}, {"AT112_2_46", "-1200"}, {"AT12Line116", "18800"}, {"AT112_2_52", "1"}});
  EXPECT_TRUE(r.flag2("AT112_2_43"));
  // Nothing differing: line 104 is 0 and line 100 answers No.
  Schedule12 same;
  EXPECT_EQ(same.p2("AT12Line104"), "0");
  EXPECT_EQ(same.p2("AT112_2_51"), "2");
  EXPECT_TRUE(same.flag2("AT112_2_38"));
}

}  // namespace
}  // namespace ld::albertatests
