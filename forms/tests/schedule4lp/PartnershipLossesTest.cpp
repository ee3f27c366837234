// Schedule 4, limited partnership losses: the three sections' records by hand-worked cases,
// the application limit and its sharing over the records, the record checks and print flags;
// and the page's tab chain as the page builder receives it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/EngineReturn.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule4lptests {
namespace {

using testing::EngineReturn;
using testing::PageCallRecorder;

TEST(PartnershipLossesLayout, TabChainAndRowGroups) {
  registerFormbank();
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find("Sch4_7T22013");
  ASSERT_TRUE(cls);
  cls->perform("Sch4_7_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  EXPECT_EQ(rec.page.Width, 814);
  EXPECT_EQ(rec.page.Height, 1054);
  EXPECT_EQ(rec.page.PrintSelector, "PrintS4_7");
  EXPECT_EQ(rec.grouped, 115);
  const auto tabs = rec.tabStops();
  ASSERT_EQ(tabs.size(), 51u);
  // Section 7A record by record, then 7B from its tax year end, 7C's transfers, the election.
  EXPECT_EQ(tabs[0], "LossPartner1");
  EXPECT_EQ(tabs[4], "S4_4_9");
  EXPECT_EQ(tabs[24], "S4_4_53");
  EXPECT_EQ(tabs[25], "S4_4_64");
  EXPECT_EQ(tabs[44], "S4_4_111");
  EXPECT_EQ(tabs[45], "S4_4_121");
  EXPECT_EQ(tabs[49], "S4_4_157");
  EXPECT_EQ(tabs[50], "S4Line190");
}

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct LossPage : EngineReturn {
  LossPage() { addPage("Sch4_7"); }
  void set(std::vector<std::pair<const char*, const char*>> cells) {
    for (auto [cell, v] : cells) enter("Sch4_7", cell, v);
  }
  std::string at(const char* cell) { return number("Sch4_7", cell); }
  bool flag(const char* cell) { return read("Sch4_7", cell)->boolValue(); }
};

TEST(PartnershipLosses, CurrentLossesAreShareAboveAtRisk) {
  struct Case {
    const char* share;
    const char* atRisk;
    const char* credits;
    const char* col6;
    const char* line620;
  };
  // 10,000 - (6,000 - 1,000) = 5,000; an at-risk amount below the credits floors column 6 at 0;
  // a share smaller than column 6 gives no loss.
  const Case cases[] = {{"10000", "6000", "1000", "5000", "5000"},
                        {"10000", "500", "1000", "0", "10000"},
                        {"3000", "6000", "1000", "5000", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atRisk);
    LossPage p;
    p.set({{"S4_4_7", c.share}, {"S4_4_8", c.atRisk}, {"S4_4_9", c.credits}});
    EXPECT_EQ(p.at("S4_4_10"), c.col6);
    EXPECT_EQ(p.at("S4_4_11"), c.line620);
    EXPECT_EQ(p.at("S4_4_122"), c.line620);  // line 670 of the same record
    EXPECT_EQ(p.at("LPLosses"), c.line620);
  }
}

// Limit 5,000 (net income before losses 5,000): record 0 may apply 3,000 of its 4,000 (at-risk
// 3,000), record 1 all of its 4,000 but gets the 2,000 left; records 2 to 4 apply nothing.
TEST(PartnershipLosses, TheLimitIsSharedOutRecordByRecord) {
  LossPage p;
  p.given("T2_3", "NIPreLosses", num("5000"));
  p.set({{"S4_4_65", "4000"}, {"S4_4_66", "3000"}, {"S4_4_76", "4000"}, {"S4_4_77", "4000"}, {"S4_4_87", "2000"},
         {"S4_4_88", "8000"}, {"S4_4_89", "7000"}});
  const std::vector<std::pair<const char*, const char*>> want{
      {"S4_4_115", "5000"}, {"S4_4_68", "3000"}, {"S4_4_69", "3000"}, {"S4_4_80", "4000"}, {"S4_4_90", "1000"},
      {"S4_4_91", "1000"},  {"S4_4_120", "4000"}, {"S4_4_123", "3000"}, {"LPLCB1", "1000"}, {"S4_4_132", "2000"},
      {"LPLCB2", "2000"},   {"S4_4_141", "0"},    {"LPLCB3", "2000"},   {"S4LPLosses", "5000"}, {"S4_4_163", "5000"}};
  for (auto [cell, v] : want) EXPECT_EQ(p.at(cell), v) << cell;
  // Applied with no identifier, no tax year end and nothing on line 638: checks B, C and D.
  for (const char* cell : {"S4_4_169", "S4_4_170", "S4_4_171", "InvalidS4675", "InvalidS4630", "InvalidS4660"})
    EXPECT_TRUE(p.flag(cell)) << cell;
  EXPECT_FALSE(p.flag("InvalidS4604"));
  EXPECT_TRUE(p.flag("PrintS4P"));
}

TEST(PartnershipLosses, ApplicationLimit) {
  struct Case {
    const char* income;
    const char* partners;
    const char* limit;
  };
  // 20,000 less 5,000 of non-capital losses and 1,000 of net capital losses is 14,000; a larger
  // partnership total wins; both negative give 0.
  const Case cases[] = {{"20000", "0", "14000"}, {"20000", "30000", "30000"}, {"1000", "-10", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partners);
    LossPage p;
    p.given("T2_3", "NIPreLosses", num(c.income));
    p.given("SCH4_2", "S4Line130", num("5000"));
    p.given("T2_3", "Line332", num("1000"));
    p.given("T2_3", "Partners", num(c.partners));
    EXPECT_EQ(p.at("S4_4_115"), c.limit);
  }
}

TEST(PartnershipLosses, IdentifiersChecksAndPrintFlags) {
  LossPage p;
  p.enterText("Sch4_7", "LossPartner1", "12 345 6789");
  p.enterText("Sch4_7", "LossPartner2", "   ");
  p.set({{"S4_4_7", "100"}, {"S4_4_18", "-50"}, {"S4_4_121", "1000"}});
  EXPECT_EQ(p.read("Sch4_7", "S4_4_12")->stringValue(), "123456789");
  EXPECT_EQ(p.read("Sch4_7", "S4_4_119")->stringValue(), "12 345 6789");
  EXPECT_EQ(p.read("Sch4_7", "S4_4_23")->stringValue(), "");
  EXPECT_TRUE(p.flag("S4_4_168"));   // a loss with an identifier but no tax year end
  EXPECT_FALSE(p.flag("S4_4_172"));  // a negative share is never checked
  EXPECT_FALSE(p.flag("S4_4_171"));  // a transfer under an identifier
  // Nothing may be applied (no income): the transfer of 1,000 and the year's loss of 100 (no
  // at-risk amount) close the record at 1,100.
  EXPECT_EQ(p.at("LPLCB1"), "1100");
  EXPECT_EQ(p.at("S4_4_163"), "1100");
  EXPECT_EQ(p.at("S4LPLosses"), "0");
  EXPECT_TRUE(p.flag("PrintS4P"));
  const std::vector<std::pair<const char*, const char*>> numbers{
      {"S4_4_4", "1"}, {"LPNo", "5"}, {"S4_4_62", "1"}, {"S4_4_106", "5"}, {"S4_4_118", "1"}, {"S4_4_154", "5"}};
  for (auto [cell, v] : numbers) EXPECT_EQ(p.at(cell), v) << cell;

  LossPage empty;
  for (const char* cell : {"InvalidS4604", "InvalidS4675", "InvalidS4630", "InvalidS4660", "PrintS4P", "PrintS4_7"})
    EXPECT_FALSE(empty.flag(cell)) << cell;
  empty.given("S4", "PrintS4", num("1"));
  empty.forceExecution();
  EXPECT_TRUE(empty.flag("PrintS4_7"));
}

}  // namespace
}  // namespace ld::schedule4lptests
