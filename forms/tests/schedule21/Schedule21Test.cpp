// Schedule 21: what its pages hand the page builder (tab stops, selectors, row groups) and
// their scripts over hand-worked cases: the credit rows and their limits, totals across
// copies, the continuity and carry-back rows, the logging credit and the adjustments worksheet.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/EngineReturn.h"
#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule21tests {
namespace {

using testing::EngineReturn;
using testing::Kind;
using testing::PageCallRecorder;

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

TEST(Schedule21Layout, SelectorsTabStopsAndRowGroups) {
  struct Page {
    const char* name;
    const char* selector;
    std::vector<std::string> tabs;
    int grouped;
    size_t pageFunctions;
  };
  const Page pages[] = {
      {"S21", "PrintForeign", {}, 70, 1},
      {"S21_2", "S21_2_136", {"S21Line500", "S21Line510", "S21Line520", "S21Line530"}, 75, 0},
      {"S21_3", "S21_3_41", {"Addition1105", "S21_3_10", "S21_3_11", "S21_3_12"}, 0, 1},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    auto rec = build(p.name);
    EXPECT_EQ(rec.page.Width, 816);
    EXPECT_EQ(rec.page.Height, 1056);
    EXPECT_EQ(rec.page.PrintSelector, p.selector);
    EXPECT_EQ(rec.tabStops(), p.tabs);
    EXPECT_EQ(rec.grouped, p.grouped);
    EXPECT_EQ(rec.pageFunctions.size(), p.pageFunctions);
    // Every field but the typed ones is calculated, and only typed fields take input.
    for (const auto& f : rec.fields) EXPECT_EQ(f.DataEntry, !f.IsCalculated) << f.Name;
  }
  // Lines F, G and H show their amounts, 0 included; the row amounts are blank at 0.
  auto s21 = build("S21");
  for (const char* cell : {"S21_57", "S21_59", "S21_121", "S21_123", "S21_124"}) EXPECT_FALSE(s21.field(cell)->ZSuppress) << cell;
  EXPECT_TRUE(s21.field("S21_14")->ZSuppress);
  EXPECT_EQ(build("S21_3").hiddenCell("AdjPart1TaxFBITC")->TaxFormat, "DefaultFormatter3");
}

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct Schedule : EngineReturn {
  explicit Schedule(int copies, int nonBusiness, int business = 0) {
    addPage("S21", copies);
    addPage("S21_2", copies);
    if (nonBusiness) addPage("FTC_NB", nonBusiness);
    if (business) addPage("FTC_Bus", business);
  }
  std::string at(const std::string& cell, int copy = 0) { return number("S21", cell, copy); }
};

// Room 1,000 and adjusted net income 100,000, Part I tax 20,000: a row of 4,000 income bears
// 800 of tax (4,000 x 20,000 / 100,000), one of 2,500 income 500. Both pay that much abroad,
// so E = H; the first takes 800 of the room, the second what is left, 200. The second copy
// finds the room used up by the first copy's 1,000.
TEST(Schedule21Credits, NonBusinessRowsShareRoom) {
  Schedule s(2, 6);
  s.given("S21_3", "FFTCNI", num("100000"));
  s.given("S21_3", "Part1TaxFNBITC", num("20000"));
  s.given("S21_3", "S21_3_23", num("10000"));
  s.given("T2_7", "NBFTCRoom", num("1000"));
  const std::pair<const char*, const char*> rows[] = {{"4000", "800"}, {"2500", "500"}, {"0", "0"},
                                                      {"0", "0"},      {"0", "0"},      {"1000", "200"}};
  for (int k = 0; k < 6; ++k) {
    s.enter("FTC_NB", "NBFTIncome", rows[k].first, k);
    s.enter("FTC_NB", "NBFTaxPaid", rows[k].second, k);
  }
  const std::vector<std::pair<const char*, const char*>> first{
      {"T2S21Page", "1"}, {"S21_5", "0"},     {"S21_1", "1"},     {"S21_9", "4000"},  {"S21_12", "800"},
      {"S21_13", "800"},  {"S21_14", "800"},  {"S21_23", "500"},  {"S21_24", "200"},  {"S21_34", "0"},
      {"S21_60", "6500"}, {"S21_61", "1300"}, {"S21_62", "1000"}, {"S21_65", "0"},    {"FFNBITC", "1000"},
      {"S21_69", "300"},  {"Sch21_Foregin1", "400"}, {"Sch21_Foregin2", "250"},
      // The adjusted credits: the least of E and the share of the Part 7 net amount.
      {"S21_SmallBusAdj1", "400"}, {"S21_SmallBusAdj2", "250"}, {"AdjFFNBITC", "650"}};
  for (auto [cell, v] : first) EXPECT_EQ(s.at(cell), v) << cell;
  const std::vector<std::pair<const char*, const char*>> second{
      {"T2S21Page", "2"}, {"S21_5", "5"},  {"S21_1", "0"},       {"S21_9", "1000"},   {"S21_13", "200"},
      {"S21_14", "0"},    {"S21_63", "6500"}, {"S21_65", "1000"}, {"FFNBI", "7500"}, {"FFNBIT", "1500"},
      {"FFNBITC", "1000"}, {"S21_69", "500"},
      // The adjusted credits' room is what the first copy's 650 left: 100 (1,000 x 10 %) fits.
      {"S21_SmallBusAdj1", "100"}, {"AdjFFNBITC", "750"}};
  for (auto [cell, v] : second) EXPECT_EQ(s.at(cell, 1), v) << cell << " (second copy)";
}

TEST(Schedule21Credits, GuardsCapsAndIncompleteRows) {
  // H is capped at G; I of Part 2 is not, and J is held to H. No adjusted net income: every
  // share and prorated amount is 0.
  Schedule s(1, 3, 2);
  s.given("S21_3", "FFTCNI", num("10000"));
  s.given("S21_3", "Part1TaxFNBITC", num("3000"));
  s.given("S21_3", "Part1TaxFBITC", num("3000"));
  s.given("T2_7", "NBFTCRoom", num("50000"));
  s.given("T2_7", "BFTCRoom", num("50000"));
  s.enter("FTC_NB", "NBFTIncome", "20000", 0);  // B above F
  s.enter("FTC_NB", "NBFTaxPaid", "5000", 0);
  s.enter("FTC_NB", "NBFTaxPaid", "100", 1);    // tax paid, no income nor country
  s.enter("FTC_Bus", "BFTCIncome", "20000", 0);
  s.enter("FTC_Bus", "BFTaxPaid", "9000", 0);
  s.enter("FTC_Bus", "BFTCIncome", "500", 1);   // income but no tax nor carried credits
  EXPECT_EQ(s.at("S21_13"), "3000");
  EXPECT_EQ(s.at("S21_14"), "3000");
  EXPECT_EQ(s.at("S21_124"), "0");  // G 3,000 less the 3,000 of Part 1
  EXPECT_EQ(s.at("S21_77"), "6000");
  EXPECT_EQ(s.at("BFTCJ1"), "0");
  struct Flag {
    const char* cell;
    bool want;
  };
  for (auto [cell, want] : {Flag{"S21_15", true}, Flag{"S21_25", true}, Flag{"S21_35", false}, Flag{"S21_79", true},
                            Flag{"S21_89", true}, Flag{"S21_99", false}, Flag{"FNBTCInvalid", true},
                            Flag{"FBTCInvalid", true}, Flag{"IncludeT2S21", true}, Flag{"PrintForeign", false}})
    EXPECT_EQ(s.read("S21", cell)->boolValue(), want) << cell;

  Schedule none(1, 1, 1);
  none.enter("FTC_NB", "NBFTIncome", "20000", 0);
  none.given("S21_3", "Part1TaxFNBITC", num("3000"));
  for (const char* cell : {"S21_13", "S21_14", "Sch21_Foregin1", "S21_77", "Sch21_BusForegin1", "BFTCJ1"})
    EXPECT_EQ(none.at(cell), "0") << cell;
}

// Page 2 row 1: balances of 700 (a year back) and 100 (eleven years back, which expires), 50
// carried back from later years (opening 800 - 100 + 50 = 750), 100 transferred, 1,000 paid
// this year, 1,200 deducted on page 1 and 300 carried back: closing 750 + 100 + 1,000 - 1,200
// - 300 = 350; the unused credit 1,000 - 1,200 floors at 0, so 300 is more than is available.
TEST(Schedule21Continuity, RowClosingBalanceAndChecks) {
  Schedule s(1, 0, 1);
  s.values["FiscalYear"] = "2013";
  for (auto [cell, v] : std::vector<std::pair<const char*, const char*>>{
           {"FTC_Bus_28", "700"}, {"FTC_Bus_69", "100"}, {"FTC_Bus_8", "50"}, {"BFTTransfer", "100"},
           {"BFTaxPaid", "1000"}, {"BFTCBFirst", "200"}, {"BFTCBThird", "100"}})
    s.enter("FTC_Bus", cell, v, 0);
  s.enter("S21", "BFTCJ1", "1200", 0);
  const std::vector<std::pair<const char*, const char*>> want{
      {"S21_2_1", "1"},    {"S21_2_2", "0"},     {"S21_2_7", "800"},  {"Amount6", "100"},  {"FTCN1", "750"},  {"FTCO1", "100"},
      {"S21_2_46", "1000"}, {"S21_2_47", "1200"}, {"S21_2_48", "300"}, {"Closing6", "350"}, {"S21_2_11", "350"},
      {"S21_2_75", "0"},   {"S21_2_76", "200"},  {"S21_2_78", "100"}};
  for (auto [cell, v] : want) EXPECT_EQ(s.number("S21_2", cell), v) << cell;
  EXPECT_EQ(s.at("S21_75"), "850");  // opening balance and transfer
  // The country on page 1 is blank here, so a row with a balance and a carry-back is flagged.
  for (const char* cell : {"S21_2_50", "S21_2_79", "S21_2_80", "InvalidS21P3", "InvalidS21P4a", "InvalidS21P4b"})
    EXPECT_TRUE(s.read("S21_2", cell)->boolValue()) << cell;
  for (const char* cell : {"S21_2_5", "S21_2_55", "S21_2_88", "S21_2_89"})
    EXPECT_FALSE(s.read("S21_2", cell)->boolValue()) << cell;
}

TEST(Schedule21Logging, CreditIsTheLeastOfTheThreeLimits) {
  struct Case {
    const char* income500;
    const char* paid510;
    const char* income520;
    const char* paid530;
    const char* canada;
    const char* taxable;
    const char* g;
    const char* h;
    const char* credit;
  };
  // B.C. 30,000 at 6 2/3 % = 2,000 against 2/3 of 1,500 = 1,000; 6 2/3 % of 9,000 is 600.
  // Quebec 10,000 gives 666.67 against 2/3 of 2,000 = 1,333.33. Taxable income earned in
  // Canada stands in for taxable income unless it is 0; no logging amounts, no H.
  const Case cases[] = {{"30000", "1500", "0", "0", "0", "9000", "1000", "600", "600"},
                        {"30000", "1500", "10000", "2000", "60000", "90000", "1666.67", "4000", "1666.67"},
                        {"0", "0", "0", "0", "0", "90000", "0", "0", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.income500);
    Schedule s(1, 0);
    s.given("S5", "CdnTaxableIncome", num(c.canada));
    s.given("T2_3", "TaxableIncome", num(c.taxable));
    s.enter("S21_2", "S21Line500", c.income500);
    s.enter("S21_2", "S21Line510", c.paid510);
    s.enter("S21_2", "S21Line520", c.income520);
    s.enter("S21_2", "S21Line530", c.paid530);
    EXPECT_EQ(s.number("S21_2", "S21_2_131"), c.g);
    EXPECT_EQ(s.number("S21_2", "S21_2_134"), c.h);
    EXPECT_EQ(s.number("S21_2", "LoggingTC"), c.credit);
    const bool any = std::string(c.g) != "0";
    EXPECT_EQ(s.read("S21_2", "S21_2_120")->boolValue(), any);
    EXPECT_EQ(s.read("S21", "IncludeT2S21")->boolValue(), any);
  }
}

TEST(Schedule21Worksheet, AdjustedNetIncomeAndPartOneTax) {
  struct Case {
    const char* line300;
    const char* deductions;  // line 332
    const char* added1105;
    const char* bankB;
    const char* bankIncome;
    const char* adjusted;
  };
  // Net income is cut to whole dollars and never below 0; deductions above it leave only the
  // section 110.5 amount, which may be negative; an authorized foreign bank takes D.
  const Case cases[] = {{"1234.99", "0", "0", "0", "0", "1234"},   {"-5000", "0", "0", "0", "0", "0"},
                        {"10000", "12000", "300", "0", "0", "300"}, {"10000", "12000", "-300", "0", "0", "-300"},
                        {"90000", "0", "0", "50000", "80000", "50000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line300);
    EngineReturn r;
    r.addPage("S21_3");
    r.given("T2_3", "Line300", num(c.line300));
    r.given("T2_3", "Line332", num(c.deductions));
    r.enter("S21_3", "Addition1105", c.added1105);
    r.enter("S21_3", "S21_3_10", c.bankB);
    r.enter("S21_3", "S21_3_11", c.bankIncome);
    EXPECT_EQ(r.number("S21_3", "FFTCNI"), c.adjusted);
  }
  // Part 7 deducts the abatement and adds line 604; Part 8 deducts line 638 instead and
  // counts line 602 once. 38,000 - (10,000 + 13,000) + 500 + 2,000 = 17,500;
  // 38,000 - (4,000 + 13,000) + 500 = 21,500; before the CCPC reduction 25,500.
  EngineReturn r;
  r.addPage("S21_3");
  for (auto [cell, v] : std::vector<std::pair<const char*, const char*>>{
           {"Line550", "38000"}, {"Line608", "10000"}, {"Line639", "13000"}, {"Line638", "4000"},
           {"Line602", "500"}, {"Line604", "2000"}})
    r.given("T2_7", cell, num(v));
  EXPECT_EQ(r.number("S21_3", "S21_3_23"), "15000");
  EXPECT_EQ(r.number("S21_3", "Part1TaxFNBITC"), "17500");
  EXPECT_EQ(r.number("S21_3", "Part1TaxFBITC"), "21500");
  EXPECT_EQ(r.number("S21_3", "AdjPart1TaxFBITC"), "25500");
}

}  // namespace
}  // namespace ld::schedule21tests
