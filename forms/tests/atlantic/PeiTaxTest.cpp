// Schedule 322, the Prince Edward Island tax before credits, run through the engine's script
// host with figures worked out by hand: the lower rate of 1 % on the share of the small
// business income that the island's taxable income carries, 16 % on the rest.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

struct Pei : EngineReturn {
  explicit Pei(const char* province = "2") {
    addPage("S322");
    values["Province"] = province;
    values["FYEnd"] = "2013.365";
    texts["CompanyName"] = "Island Mills Ltd.";
    texts["BN"] = "123456782RC0001";
    texts["FormsVersion"] = "2013.1";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "T2-13";
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule322, TaxAtBothRatesByHand) {
  struct Case {
    const char *what, *province, *peiIncome, *canada, *line360, *l400, *l405, *l410, *l425;
    const char *a, *e, *h, *i, *j, *k, *l;
    bool prints;
  };
  const Case cases[] = {
      // All income on the island: 60,000 x 1 % = 600 and 40,000 x 16 % = 6,400.
      {"all on the island", "2", "100000", "100000", "0", "60000", "100000", "1", "500000",
       "100000", "60000", "60000", "40000", "600", "6400", "7000", true},
      // A third of the Canadian income on the island: H = 90,000 x 30,000 / 90,000 = 30,000.
      {"share of the least", "2", "30000", "90000", "0", "90000", "90000", "0", "500000",
       "30000", "90000", "30000", "0", "300", "0", "300", true},
      // 20,000 x 10,000 / 30,000 = 6,666.666… -> 6,666.67, so I = 3,333.33; J = 66.6667 ->
      // 66.67, K = 533.3328 -> 533.33.
      {"share rounded to cents", "2", "10000", "30000", "0", "20000", "30000", "0", "500000",
       "10000", "20000", "6666.67", "3333.33", "66.67", "533.33", "600", true},
      // No island income on Schedule 5: line 360 of the T2 return, but nothing for a
      // non-resident (code 15) and nothing from a negative allocation.
      {"line 360 fallback", "2", "0", "0", "20000", "0", "0", "0", "0",
       "20000", "0", "0", "20000", "0", "3200", "3200", true},
      {"negative allocation", "2", "-5", "0", "20000", "0", "0", "0", "0",
       "20000", "0", "0", "20000", "0", "3200", "3200", true},
      {"non-resident", "15", "0", "0", "20000", "10000", "10000", "0", "10000",
       "0", "10000", "0", "0", "0", "0", "0", false},
      // A negative line 405 is the least and stays negative; line 410 never counts.
      {"negative least", "2", "100000", "100000", "0", "60000", "-1000", "5", "500000",
       "100000", "-1000", "-1000", "101000", "-10", "16160", "16150", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pei r(c.province);
    r.num("S5", "PEITaxableIncome", c.peiIncome);
    r.num("S5", "CdnTaxableIncome", c.canada);
    r.num("T2_3", "Line360", c.line360);
    r.num("T2_4", "Line400", c.l400);
    r.num("T2_4", "Line405", c.l405);
    r.num("T2_4", "Line410", c.l410);
    r.num("T2_4", "Line425", c.l425);
    EXPECT_EQ(r.number("S322", "S322_A"), c.a);
    EXPECT_EQ(r.number("S322", "S322_E"), c.e);
    EXPECT_EQ(r.number("S322", "S322_G"), c.e);
    EXPECT_EQ(r.number("S322", "S322_H"), c.h);
    EXPECT_EQ(r.number("S322", "S322_I"), c.i);
    EXPECT_EQ(r.number("S322", "S322_J"), c.j);
    EXPECT_EQ(r.number("S322", "S322_K"), c.k);
    EXPECT_EQ(r.number("S322", "S322_L"), c.l);
    EXPECT_EQ(r.read("S322", "Print322")->boolValue(), c.prints);
    // The copies in the proration and rate lines.
    EXPECT_EQ(r.number("S322", "seeCalc211"), c.e);
    EXPECT_EQ(r.number("S322", "seeCalc212"), c.a);
    EXPECT_EQ(r.number("S322", "seeCalc209"), c.canada);
    EXPECT_EQ(r.number("S322", "seeCalc229"), c.h);
    EXPECT_EQ(r.number("S322", "seeCalc217"), c.i);
  }
}

TEST(Schedule322, HeaderFooterAndPageRecord) {
  Pei r;
  EXPECT_EQ(r.read("S322", "seeCalc220")->stringValue(), "Island Mills Ltd.");
  EXPECT_EQ(r.read("S322", "seeCalc221")->stringValue(), "123456782RC0001");
  EXPECT_EQ(r.number("S322", "seeCalc223"), "2013.365");
  EXPECT_EQ(r.read("S322", "seeCalc231")->stringValue(), "Version: 2013.1 - 7 T2-13");

  const auto& p = testing::builtPage("S322");
  EXPECT_EQ(p.page.Name, "S322");
  EXPECT_EQ(p.page.Width, 814);
  EXPECT_EQ(p.page.Height, 1054);
  EXPECT_EQ(p.page.PrnDepth, 1056);
  EXPECT_EQ(p.page.PrintSelector, "Print322");
  EXPECT_EQ(p.fields.size(), 20u);
  EXPECT_EQ(p.nulls.size(), 1u);
  EXPECT_TRUE(p.tabStops().empty());
  for (auto& f : p.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(f.IsCalculated && f.HasScript && !f.DataEntry);
    EXPECT_EQ(f.ScriptSel, "S322_" + f.Name + "_Script:");
  }
  EXPECT_EQ(p.field("seeCalc223")->Kerning, 8);
}

}  // namespace
}  // namespace ld::atlantictests
