// Schedule 53 pages 1 and 2 through the engine's script host: the pool of the year from last
// year's pool, the income taxed at the general rate, the dividends received and paid; the
// 68 % lines of page 2.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/EngineReturn.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::griptests {
namespace {

using testing::EngineReturn;
using testing::PageCallRecorder;

struct Grip : EngineReturn {
  Grip() {
    addPage("S53");
    addPage("S53_2");
    num("T2_1", "PrintT2", "1");
    given("ID", "CCPC", TaxValue::initTrue());
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  std::string line(const std::string& cell) { return number("S53", cell); }
};

// Taxable income 500,000 less the small business base 300,000 and investment income 20,000:
// 180,000 at the general rate, x 0.72 = 129,600. Dividends received: line 320 of 10,000 less
// the section 113 part 1,000 and the ineligible part 4,000 = 5,000, plus 1,000. Opening pool
// 50,000 + 129,600 + 6,000 = 185,600, less 30,000 of eligible dividends paid = 155,600.
TEST(Schedule53, PoolOfTheYear) {
  Grip g;
  g.num("T2_3", "TaxableIncome", "500000");
  g.num("T2_4", "SBDBasis", "300000");
  g.num("T2_6", "Line440", "20000");
  g.num("T2_3", "Line320", "10000");
  g.num("S3A", "S3Ineligible", "4000");
  g.num("S3A", "S3Section113", "1000");
  g.num("S53_5", "S53LineUU", "0.72");
  g.enter("S53", "S53Line100", "50000");
  g.enter("S53", "S53Line300", "30000");
  EXPECT_EQ(g.line("S53Line110"), "500000");
  EXPECT_EQ(g.line("S53Line140"), "20000");
  EXPECT_EQ(g.line("S53_13"), "320000");
  EXPECT_EQ(g.line("S53Line150"), "180000");
  EXPECT_EQ(g.line("S53Line190"), "129600");
  EXPECT_EQ(g.line("S53Line200"), "5000");
  EXPECT_EQ(g.line("S53_19"), "6000");
  EXPECT_EQ(g.line("S53_25"), "185600");
  EXPECT_EQ(g.line("S53_29"), "30000");
  EXPECT_EQ(g.line("S53Line490"), "155600");
  EXPECT_EQ(g.line("S53Line590"), "155600");
  EXPECT_TRUE(g.read("S53", "IncludeS53")->boolValue());
  EXPECT_TRUE(g.read("S53", "PrintS53")->boolValue());
  EXPECT_EQ(g.number("S53_2", "S53_2_38"), "1");
  // A typed line 200 stands; not a CCPC: no investment income is taken out.
  g.enter("S53", "S53Line200", "7000");
  EXPECT_EQ(g.line("S53_18"), "8000");
  g.given("ID", "CCPC", TaxValue::initFalse());
  g.forceExecution();
  EXPECT_EQ(g.line("S53Line140"), "0");
  EXPECT_EQ(g.line("S53Line150"), "200000");
}

TEST(Schedule53, FloorsAndTheContinuationForm) {
  Grip g;
  g.num("T2_3", "TaxableIncome", "-1000");
  g.num("S53_5", "S53LineUU", "0.72");
  g.enter("S53", "S53Line120", "5000");
  g.enter("S53", "S53Line300", "1000");
  g.enter("S53", "S53Line310", "3000");
  EXPECT_EQ(g.line("S53Line110"), "0");
  EXPECT_EQ(g.line("S53Line150"), "0");
  EXPECT_EQ(g.line("S53_28"), "0");
  // The adjustment of amount W makes the pool negative.
  g.num("S53_3", "S53LineW", "2500");
  g.forceExecution();
  EXPECT_EQ(g.line("S53Line590"), "-2500");
  // The continuation form is brought in: its three pages, the same form.
  EXPECT_EQ(g.line("S53_34"), "3");
  EXPECT_EQ(g.included.size(), 3u);
  EXPECT_EQ(g.included.front(), "S53_3");
  // Amalgamation: line 230 takes EE + PP; with a change of type line 220 takes PP alone.
  g.num("S53_3", "S53LineEE", "400");
  g.num("S53_4", "S53LinePP", "600");
  g.given("ID", "Line071", TaxValue::initTrue());
  g.given("ID", "Line072", TaxValue::initTrue());
  g.forceExecution();
  EXPECT_EQ(g.line("S53Line230"), "1000");
  EXPECT_EQ(g.line("S53Line240"), "0");
  g.num("ID", "DateChanged", "2013.100");
  g.forceExecution();
  EXPECT_EQ(g.line("S53Line220"), "600");
  EXPECT_EQ(g.line("S53Line230"), "0");
  EXPECT_EQ(g.line("S53_23"), "600");
  // Not printed when the return does not print.
  g.num("T2_1", "PrintT2", "0");
  g.forceExecution();
  EXPECT_FALSE(g.read("S53", "PrintS53")->boolValue());
}

TEST(Schedule53, Page2Lines500And520) {
  Grip g;
  g.enter("S53_2", "S53_2_1", "1000");
  EXPECT_EQ(g.number("S53_2", "S53Line500"), "680");
  g.enter("S53_2", "S53_2_2", "100");
  g.enter("S53_2", "S53_2_3", "50");
  g.enter("S53_2", "S53_2_9", "300");
  g.enter("S53_2", "S53_2_10", "400");  // the second result floors at 0
  EXPECT_EQ(g.number("S53_2", "S53_2_7"), "850");
  EXPECT_EQ(g.number("S53_2", "S53_2_15"), "0");
  EXPECT_EQ(g.number("S53_2", "S53Line500"), "578");  // 850 x 0.68
  g.enter("S53_2", "S53_2_19", "100");
  g.enter("S53_2", "S53_2_20", "150");
  g.enter("S53_2", "S53_2_27", "10");
  EXPECT_EQ(g.number("S53_2", "S53_2_25"), "0");
  EXPECT_EQ(g.number("S53_2", "S53Line520"), "0");
  EXPECT_EQ(g.number("S53", "S53_37"), "578");
}

}  // namespace
}  // namespace ld::griptests
