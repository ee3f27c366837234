// Ontario schedule 510 through the engine's script host: who is liable, the adjusted net
// income, the tax of the year by rate period, the credit and the loss carried forward.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::cmttests {
namespace {

using testing::EngineReturn;

struct Cmt : EngineReturn {
  explicit Cmt(const char* start = "2013.001", const char* end = "2013.365", const char* days = "365") {
    for (const char* p : {"S510", "S510_2", "S510_3", "S510_4", "S510_5", "S510_6"}) addPage(p);
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Province"] = "5";
    num("T2_1", "PrintT2", "1");
    num("T2_1", "ONHarmonized", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// The thresholds by the period's end, the jurisdiction and the exemptions.
TEST(MinimumTax, WhoIsLiable) {
  struct Case {
    const char *end, *province;
    bool ontarioOnS5;
    const char *line085, *type24, *revenue, *assets;
    bool old, fresh, liable;
  };
  const Case cases[] = {
      {"2010.181", "5", false, "0", "", "10000001", "0", true, false, true},
      {"2010.181", "5", false, "0", "", "10000000", "5000000", false, false, false},
      {"2010.181", "5", false, "0", "", "0", "5000001", true, false, true},
      {"2010.182", "5", false, "0", "", "10000001", "5000001", true, false, false},
      {"2010.182", "5", false, "0", "", "100000000", "0", true, true, true},
      {"2013.365", "5", false, "0", "", "0", "50000000", true, true, true},
      {"2013.365", "5", false, "0", "", "99999999", "49999999", true, false, false},
      {"2013.365", "12", false, "0", "", "0", "60000000", true, true, false},
      {"2013.365", "12", true, "0", "", "0", "60000000", true, true, true},
      {"2013.365", "9", true, "0", "", "0", "60000000", true, true, false},
      {"2013.365", "5", false, "1", "", "0", "60000000", true, true, false},
      {"2013.365", "5", false, "0", "10", "0", "60000000", true, true, false},
      {"2013.365", "5", false, "0", "03 10", "0", "60000000", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end) + " province " + c.province + " revenue " + c.revenue + " assets " + c.assets);
    Cmt r("2013.001", c.end);
    r.values["Province"] = c.province;
    r.given("S5", "S5Line013", c.ontarioOnS5 ? TaxValue::initTrue() : TaxValue::initFalse());
    r.num("T2_1", "Line085", c.line085);
    r.given("S24", "S24Line100", TaxValue::initString(c.type24));
    r.enter("S510", "S510Line142", c.revenue);
    r.enter("S510", "S510Line112", c.assets);
    EXPECT_EQ(r.flag("S510", "S510_25"), c.old);
    EXPECT_EQ(r.flag("S510", "S510_26"), c.fresh);
    EXPECT_EQ(r.flag("S510", "S510Liable"), c.liable);
    EXPECT_EQ(r.flag("S510", "CMTLiable"), c.liable);
    EXPECT_EQ(r.flag("S510", "IncludeS510"), c.liable);
    EXPECT_EQ(r.flag("S510", "PrintT2S510"), c.liable);
    EXPECT_EQ(r.read("S510", "S510_2")->stringValue(), c.liable ? "510*55*1" : "");
  }
}

// Line 142 alone meets the revenue test: 90,000,000 of the corporation's own with 60,000,000 of
// the associates' totals 150,000,000 and still is not liable.
TEST(MinimumTax, AssociatesRevenueCountsOnlyInTotal) {
  Cmt r;
  r.num("S511", "S511Line550", "60000000");
  r.enter("S510", "S510Line142", "90000000");
  r.enter("S510", "S510Line144", "1000");
  EXPECT_EQ(r.number("S510", "S510Line146"), "60000000");
  EXPECT_EQ(r.number("S510", "S510_16"), "150001000");
  EXPECT_FALSE(r.flag("S510", "S510Liable"));
}

// Defaults of lines 112 and 142: the GIFI total assets; the gross revenue grossed up to a year
// for a period under 357 days (3,560,000 x 365 / 356 = 3,650,000).
TEST(MinimumTax, AssetsAndRevenueDefaults) {
  struct Case { const char *days, *gross, *line142; };
  for (const Case& c : {Case{"356", "3560000", "3650000"}, Case{"357", "3560000", "3560000"}, Case{"0", "3560000", "0"},
                        Case{"365", "-5000", "0"}, Case{"180", "1000", "2028"}}) {
    SCOPED_TRACE(std::string(c.days) + " days, " + c.gross);
    Cmt r("2013.001", "2013.365", c.days);
    r.num("S1", "GrossRevenue", c.gross);
    r.num("G100", "G100_2599", "7500000");
    r.forceExecution();
    EXPECT_EQ(r.number("S510", "S510Line142"), c.line142);
    EXPECT_EQ(r.number("S510", "S510Line112"), "7500000");
  }
}

// Net income 200,000; current provision 50,000 added back; a deferred recovery of 10,000 and
// dividends of 30,000 from schedule 3 deducted: 200,000 + 50,000 - 40,000 = 210,000.
TEST(MinimumTax, AdjustedNetIncome) {
  Cmt r;
  r.num("S1", "NetEarnings", "200000");
  r.num("S1", "S1Line101", "50000");
  r.num("S1", "S1Line102", "-10000");
  r.num("S3A", "S3ColumnF", "30000");
  r.forceExecution();
  EXPECT_EQ(r.number("S510_2", "S510Line220"), "50000");
  EXPECT_EQ(r.number("S510_2", "S510Line320"), "0");
  EXPECT_EQ(r.number("S510_2", "S510Line222"), "0");
  EXPECT_EQ(r.number("S510_2", "S510Line322"), "10000");
  EXPECT_EQ(r.number("S510_2", "S510_2_14"), "50000");
  EXPECT_EQ(r.number("S510_2", "S510_2_41"), "40000");
  EXPECT_EQ(r.number("S510_2", "S510Line490"), "210000");
  // Every addition and deduction line counts once; a typed line 330 replaces schedule 3's.
  for (const char* add : {"S510Line224", "S510Line226", "S510Line230", "S510Line228", "S510Line232", "S510Line282",
                          "S510Line284"})
    r.enter("S510_2", add, "1");
  for (const char* ded : {"S510Line324", "S510Line326", "S510Line332", "S510Line340", "S510Line342", "S510Line344",
                          "S510Line346", "S510Line348", "S510Line328", "S510Line334", "S510Line336", "S510Line338",
                          "S510Line382", "S510Line384", "S510Line386", "S510Line388", "S510Line390"})
    r.enter("S510_2", ded, "10");
  r.enter("S510_2", "S510Line330", "1000");
  EXPECT_EQ(r.number("S510_2", "S510_2_13"), "50007");
  EXPECT_EQ(r.number("S510_2", "S510_2_40"), "11170");
  EXPECT_EQ(r.number("S510_2", "S510Line490"), "238837");
  // A loss makes the schedule needed though the corporation is not liable.
  Cmt loss;
  loss.num("S1", "NetEarnings", "-100000");
  loss.forceExecution();
  EXPECT_EQ(loss.number("S510_2", "S510Line490"), "-100000");
  EXPECT_FALSE(loss.flag("S510", "S510Liable"));
  EXPECT_TRUE(loss.flag("S510", "IncludeS510"));
  EXPECT_TRUE(loss.flag("S510", "S510_1"));
  EXPECT_EQ(loss.number("S510_5", "S510Line760"), "100000");
  EXPECT_EQ(loss.number("S510_5", "S510Line770"), "100000");
}

// The tax of the year for a liable corporation (assets of 60,000,000).
TEST(MinimumTax, TaxOfTheYearByPeriod) {
  struct Case {
    const char *start, *end, *days, *province, *income, *ontarioShare, *days1, *days2, *tax4, *tax27, *gross, *d, *e;
  };
  const Case cases[] = {
      // 2,000,000 x 2.7 % = 54,000; less a foreign tax credit of 4,000 and Ontario tax of 11,500.
      {"2013.001", "2013.365", "365", "5", "2000000", "", "0", "365", "0", "54000", "54000", "50000", "38500"},
      // 181 days at 4 %: 19,835.62 -> 19,836; 184 days at 2.7 %: 13,610.96 -> 13,611; 33,447 x
      // 600,000 / 800,000 = 25,085.25 -> 25,085.
      {"2010.001", "2010.365", "365", "12", "1000000", "600000", "181", "184", "19836", "13611", "25085", "21085", "9585"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Cmt r(c.start, c.end, c.days);
    r.values["Province"] = c.province;
    r.given("S5", "S5Line013", TaxValue::initTrue());
    r.num("S5", "ONTaxableIncome", *c.ontarioShare ? c.ontarioShare : "2000000");
    r.num("T2_3", "TaxableIncome", *c.ontarioShare ? "800000" : "2000000");
    r.num("S1", "NetEarnings", c.income);
    r.num("FTC_NB", "ONTClaim", "4000");
    r.num("S5_4", "S5LineF6", "11500");
    r.enter("S510", "S510Line112", "60000000");
    ASSERT_TRUE(r.flag("S510", "S510Liable"));
    EXPECT_EQ(r.number("S510_3", "S510Line520"), c.income);
    EXPECT_EQ(r.number("S510_3", "seeCalc2"), c.days1);
    EXPECT_EQ(r.number("S510_3", "seeCalc7"), c.days2);
    EXPECT_EQ(r.number("S510_3", "seeCalc4"), c.tax4);
    EXPECT_EQ(r.number("S510_3", "seeCalc5"), c.tax27);
    EXPECT_EQ(r.number("S510_3", "S510Line540"), c.gross);
    EXPECT_EQ(r.number("S510_3", "S510LineD"), c.d);
    EXPECT_EQ(r.number("S510_3", "S510LineE"), c.e);
    // Amount E is carried forward as credit (line 670), nothing being deducted.
    EXPECT_EQ(r.number("S510_4", "S510Line670"), c.e);
  }
}

// Loss carried forward: 50,000 available, 20,000 taken off on line 518; 30,000 deducted from an
// adjusted net income of 100,000 leaves 70,000 taxed (1,890) and 20,000 to carry forward.
TEST(MinimumTax, LossCarriedForward) {
  Cmt r;
  r.enter("S510", "S510Line112", "60000000");
  r.num("S1", "NetEarnings", "100000");
  r.enter("S510_5", "S510_5_13", "50000");
  r.enter("S510_3", "S510Line518", "20000");
  EXPECT_EQ(r.number("S510_5", "S510Line720"), "50000");
  EXPECT_EQ(r.number("S510_3", "S510_3_2"), "50000");
  EXPECT_EQ(r.number("S510_3", "S510LineC"), "30000");
  EXPECT_EQ(r.number("S510_3", "S510Line520"), "70000");
  EXPECT_EQ(r.number("S510_3", "S510Line540"), "1890");
  EXPECT_EQ(r.number("S510_5", "S510_5_19"), "30000");
  EXPECT_EQ(r.number("S510_5", "S510_5_20"), "20000");
  EXPECT_EQ(r.number("S510_5", "S510Line770"), "20000");
  // Not liable: nothing is taxed and nothing of the loss is claimed on page 3, but the loss
  // still makes the schedule needed.
  r.enter("S510", "S510Line112", "1000");
  EXPECT_EQ(r.number("S510_3", "S510Line515"), "0");
  EXPECT_EQ(r.number("S510_3", "S510Line540"), "0");
  EXPECT_EQ(r.number("S510_3", "S510LineC"), "30000");
  EXPECT_TRUE(r.flag("S510", "IncludeS510"));
  // Line 518 above the loss available takes nothing off: amount C is 0, not negative, and
  // the income taxed stays line 515.
  r.enter("S510", "S510Line112", "60000000");
  r.enter("S510_3", "S510Line518", "80000");
  EXPECT_EQ(r.number("S510_3", "S510LineC"), "0");
  EXPECT_EQ(r.number("S510_3", "S510Line520"), "100000");
  EXPECT_EQ(r.number("S510_5", "S510_5_19"), "0");
  EXPECT_EQ(r.number("S510_5", "S510Line770"), "50000");
  // Line 700 above the balance: line 720 is negative and nothing is carried but the loss.
  r.enter("S510_5", "S510Line700", "60000");
  EXPECT_EQ(r.number("S510_5", "S510Line720"), "-10000");
  EXPECT_EQ(r.number("S510_5", "S510_5_20"), "0");
}

// Credit deducted: the least of the credit available (10,000), the Ontario tax less amount D
// (6,000 - 1,000) and the Ontario tax less the refundable credits (6,000 - 2,000): 4,000. Line
// 670 = 10,000 - 4,000 + amount E 500 + 250.
TEST(MinimumTax, CreditDeductedAndCarriedForward) {
  Cmt r;
  r.num("S510_3", "S510LineD", "1000");
  r.num("S510_3", "S510LineE", "500");
  r.num("S5_4", "S5LineF6", "6000");
  r.num("S5_4", "S5LineJ6", "2000");
  r.enter("S510_4", "S510_4_1", "10500");
  r.enter("S510_4", "S510Line600", "500");
  r.enter("S510_4", "S510_4_10", "250");
  EXPECT_EQ(r.number("S510_4", "S510Line620"), "10000");
  EXPECT_EQ(r.number("S510_4", "CMT510LineH"), "10000");
  EXPECT_EQ(r.number("S510_4", "S510_4_20"), "5000");
  EXPECT_EQ(r.number("S510_4", "S510_4_24"), "4000");
  EXPECT_EQ(r.number("S510_4", "S510LineP"), "4000");
  EXPECT_EQ(r.number("S510_4", "S510Line670"), "6750");
  EXPECT_TRUE(r.flag("S510", "IncludeS510"));
  // No answer to line 675 shows "no".
  EXPECT_TRUE(r.flag("S510_4", "S510_4_27"));
  r.enter("S510_4", "S510Line675", TaxValue::initTrue());
  EXPECT_FALSE(r.flag("S510_4", "S510_4_27"));
  // A period ending in 2009 starts from the transfers page's balance.
  Cmt old("2009.001", "2009.365");
  old.num("H1", "HOLine2336", "7000");
  old.enter("S510_4", "S510_4_1", "10500");
  EXPECT_EQ(old.number("S510_4", "S510Line620"), "7000");
}

// Periods that include January 1, 2009 propose the transfers page's balances and file page 6.
TEST(MinimumTax, PeriodsIncludingJanuaryFirst2009) {
  struct Case { const char *start, *end; bool includes; };
  for (const Case& c : {Case{"2008.183", "2009.182", true}, Case{"2009.001", "2009.365", true},
                        Case{"2008.002", "2009.001", true}, Case{"2009.002", "2010.001", false},
                        Case{"2013.001", "2013.365", false}}) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    Cmt r(c.start, c.end);
    for (int k = 0; k < 10; ++k) r.num("H1", "HCMT" + std::to_string(2360 + k), "100");
    r.num("H1", "HOLine2214", "900");
    for (int k = 0; k < 9; ++k) r.enter("S510_6", "S510Line" + std::to_string(810 + k), "1000");
    for (int k = 0; k < 10; ++k) r.enter("S510_6", "S510Line" + std::to_string(820 + k), "1000");
    EXPECT_EQ(r.number("S510_5", "S510Line683"), c.includes ? "100" : "0");
    EXPECT_EQ(r.number("S510_5", "S510_5_12"), c.includes ? "1000" : "0");
    EXPECT_EQ(r.number("S510_6", "S510_6_40"), "9000");
    EXPECT_EQ(r.number("S510_6", "S510_6_41"), "10000");
    EXPECT_EQ(r.number("S510_6", "S510_6_4"), c.includes ? "1000" : "0");
    EXPECT_EQ(r.number("S510_6", "S510_6_39"), c.includes ? "1000" : "0");
    // Ending in 2009: the loss starts from the transfers page.
    const bool ends2009 = std::string(c.end) < "2010";
    EXPECT_EQ(r.number("S510_5", "S510Line720"), ends2009 ? "900" : "0");
  }
  // A typed credit line stands over its default and counts in the total.
  Cmt r("2008.183", "2009.182");
  r.enter("S510_5", "S510Line683", "5000");
  EXPECT_EQ(r.number("S510_5", "S510_5_12"), "5000");
}

}  // namespace
}  // namespace ld::cmttests
