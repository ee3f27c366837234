// Alberta resource deductions, pages 1 to 4: the depletion bases and the exploration,
// development, oil and gas and foreign expense pools, each line starting from federal schedule
// 12; the claims, closing balances and totals, the comparison flags and their counts, and the
// form's print switch. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta237_271/Return.h"

namespace ld::alberta237_271 {
namespace {

struct Resources : Return {
  Resources() {
    for (const char* p : {"AT237", "AT237_2", "AT237_3", "AT237_4"}) addPage(p);
  }
};

TEST(AlbertaResources, BlankFormDiffersNowhere) {
  Resources r;
  r.flag("AT1_1", "PrintAT1", true);
  r.expect("AT237", {{"AT237_6", "0"}, {"AT15Line009", "0"}, {"AT237_37", "0"}, {"AT237Depletion", "0"},
                     {"ABDPoolDiffers", "0"}});
  r.expect("AT237_2", {{"ABCEEPoolDiffers", "0"}, {"AT237CEE", "0"}, {"AT237AreaC", "0"}});
  r.expect("AT237_3", {{"ABCDEPoolDiffers", "0"}, {"AT237CDE", "0"}});
  r.expect("AT237_4", {{"ABCOGPEPoolDiffers", "0"}, {"ABFEDDiffer", "0"}});
  EXPECT_FALSE(r.on("AT237", "AT237_5"));
  EXPECT_FALSE(r.on("AT237", "PrintAT237"));
  EXPECT_FALSE(r.on("AT237_4", "AT237_4_66"));
}

// Federal regular column 10,000 + 2,000 - 1,000 with a Regulation 1201 amount of 3,000: subtotal
// 11,000, closing 8,000; successor 500 less 800; mining base 5,000. The claim is a quarter of
// the net income less 3,800 of regulation amounts: none for 1,001, 300.25 for 5,001.
TEST(AlbertaResources, DepletionBasesAndTheirFlags) {
  Resources r;
  r.amounts("S12", {{"S12Line101", "10000"}, {"S12Line105", "2000"}, {"S12Line110", "1000"}, {"S12Line115", "3000"},
                    {"S12Line126", "500"}, {"S12Line140", "800"}, {"S12Line150", "5000"}});
  r.amount("S1_3", "NIPreResource", "1001");  // below the regulation amounts
  r.expect("AT237", {{"AT237_6", "10000"}, {"AT237_20", "11000"}, {"AT15Line009", "8000"}, {"AT237_21", "500"},
                     {"AT15Line021", "0"}, {"AT237_36", "5000"}, {"AT237_37", "0"}, {"ABDPoolDiffers", "0"}});
  r.amount("S1_3", "NIPreResource", "5001");
  r.forceExecution();
  r.expect("AT237", {{"AT237_37", "300.25"}, {"AT15Line033", "4699.75"}, {"AT237Depletion", "3800.25"}});
  // A larger quarter stops at the subtotal.
  r.amount("S1_3", "NIPreResource", "103800");
  r.forceExecution();
  r.expect("AT237", {{"AT237_37", "5000"}, {"AT15Line033", "0"}});

  r.flag("AT1_1", "PrintAT1", true);
  r.type("AT237", {{"AT237_6", "12000"}});
  r.expect("AT237", {{"AT237_20", "13000"}, {"AT15Line009", "10000"}, {"ABDPoolDiffers", "1"}});
  EXPECT_TRUE(r.on("AT237", "AT237_8"));
  EXPECT_TRUE(r.on("AT237", "AT237_5"));
  EXPECT_TRUE(r.on("AT237", "PrintAT237"));
  EXPECT_TRUE(r.on("AT237_2", "AT237_2_43"));
  // A claim other than the computed one is flagged, the computed one is not.
  r.type("AT237", {{"AT237_37", "100"}});
  EXPECT_TRUE(r.on("AT237", "AT237_38"));
  r.expect("AT237", {{"ABDPoolDiffers", "2"}, {"AT15Line033", "4900"}});
  r.type("AT237", {{"AT237_37", "5000"}});
  EXPECT_FALSE(r.on("AT237", "AT237_38"));
}

TEST(AlbertaResources, AnyPageOfTheFormDiffering) {
  for (const char* page : {"AT237_5", "AT237_6"}) {
    SCOPED_TRACE(page);
    Resources r;
    r.flag("AT1_1", "PrintAT1", false);
    r.amount(page, std::string(page) == "AT237_5" ? "ABEDEPoolDiffers" : "ABFREDiffer", "1");
    EXPECT_TRUE(r.on("AT237", "AT237_5"));
    EXPECT_FALSE(r.on("AT237", "PrintAT237"));
  }
}

// Regular column 50,000 + 10,000 - 5,000; successor 20,000 - 25,000.
TEST(AlbertaResources, ExplorationPool) {
  Resources r;
  r.amounts("S12_2", {{"S12Line200", "50000"}, {"S12Line205", "10000"}, {"S12Line230", "5000"},
                      {"S12Line250", "20000"}, {"S12Line280", "25000"}});
  r.expect("AT237_2", {{"AT237_2_33", "55000"}, {"AT237_2_35", "55000"}, {"AT15Line063", "0"}, {"AT237_2_34", "-5000"},
                       {"AT237_2_36", "0"}, {"AT15Line083", "0"}, {"AT237CEE", "55000"}, {"AT237AreaC", "5000"},
                       {"ABCEEPoolDiffers", "0"}});
  // Claims typed: a smaller regular claim leaves a balance; a successor claim above its maximum
  // of 0 is flagged and adds nothing.
  r.type("AT237_2", {{"AT237_2_35", "20000"}, {"AT237_2_36", "800"}});
  r.expect("AT237_2", {{"AT15Line063", "35000"}, {"AT237CEE", "20000"}, {"ABCEEPoolDiffers", "1"}});
  EXPECT_TRUE(r.on("AT237_2", "AT237_2_37"));
  // An opening balance other than the federal one.
  r.type("AT237_2", {{"AT237_2_5", "40000"}});
  EXPECT_TRUE(r.on("AT237_2", "AT237_2_7"));
  r.expect("AT237_2", {{"AT237_2_33", "45000"}, {"ABCEEPoolDiffers", "2"}});
  EXPECT_TRUE(r.on("AT237", "AT237_5"));
  // The regular subtotal negative: the claim follows it, the balance and deduction stay 0.
  Resources n;
  n.amounts("S12_2", {{"S12Line200", "50000"}, {"S12Line230", "56000"}});
  n.expect("AT237_2", {{"AT237_2_33", "-6000"}, {"AT237_2_35", "-6000"}, {"AT15Line063", "0"}, {"AT237CEE", "0"},
                       {"AT237AreaC", "6000"}});
}

struct PeriodCase {
  const char* days;
  const char* subtotal;
  const char* claim;
  const char* balance;
};

TEST(AlbertaResources, DevelopmentPoolClaimsByPeriod) {
  // 30 % of the subtotal; a period of 357 days or fewer prorated over 365.
  const PeriodCase cases[] = {
      {"365", "100000", "30000", "70000"},
      {"146", "73000", "8760", "64240"},
      {"357", "100000", "29342", "70658"},  // 100,000 x 357 / 365 x 0.3 = 29,342.47
      {"358", "100000", "30000", "70000"},
      {"0", "100000", "0", "100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    Resources r;
    r.values["DaysinFY"] = c.days;
    r.amounts("S12_3", {{"S12Line300", c.subtotal}, {"S12Line350", c.subtotal}});
    r.expect("AT237_3", {{"AT237_3_36", c.subtotal}, {"AT237_3_38", c.claim}, {"AT15Line117", c.balance},
                         {"AT237_3_39", c.claim}, {"AT15Line143", c.balance}});
    // Nothing typed: the successor claim shows its default and is not flagged in any period.
    EXPECT_FALSE(r.on("AT237_3", "AT237_3_40")) << c.days;
  }
}

TEST(AlbertaResources, DevelopmentPoolMoves) {
  Resources r;
  r.values["DaysinFY"] = "146";
  r.amounts("S12_3", {{"S12Line350", "36500"}});
  r.expect("AT237_3", {{"AT237_3_39", "4380"}, {"ABCDEPoolDiffers", "0"}});
  // The unprorated 30 % typed over the prorated default is a difference.
  r.type("AT237_3", {{"AT237_3_39", "10950"}});
  EXPECT_TRUE(r.on("AT237_3", "AT237_3_40"));
  r.expect("AT237_3", {{"AT15Line143", "25550"}, {"ABCDEPoolDiffers", "1"}});

  // A negative successor subtotal is deducted in the regular column.
  Resources n;
  n.values["DaysinFY"] = "365";
  n.amounts("S12_3", {{"S12Line300", "10000"}, {"S12Line385", "2000"}});
  n.expect("AT237_3", {{"AT237_3_37", "-2000"}, {"AT237_3_26", "2000"}, {"AT237_3_36", "8000"}, {"AT237_3_39", "0"},
                       {"AT15Line143", "0"}, {"AT237AreaD", "2000"}, {"AT237CDE", "2400"}});
  EXPECT_FALSE(n.on("AT237_3", "AT237_3_28"));

  // The oil and gas pool's credit balance of 5,000 goes to the column the designation names.
  for (bool designated : {true, false}) {
    SCOPED_TRACE(designated);
    Resources g;
    g.amounts("S12_4", {{"S12Line420", "5000"}});
    g.flag("S12_4", "COGDesignation", designated);
    g.expect("AT237_4", {{"ABCOGPool", "-5000"}, {"AT237Line169", "0"}, {"AT15Line171", "0"}});
    g.expect("AT237_3", {{"AT237_3_24", designated ? "5000" : "0"}, {"AT237_3_25", designated ? "0" : "5000"}});
  }
}

TEST(AlbertaResources, OilAndGasPool) {
  const PeriodCase cases[] = {
      {"365", "100000", "10000", "90000"},
      {"146", "73000", "2920", "70080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    Resources r;
    r.values["DaysinFY"] = c.days;
    r.amounts("S12_4", {{"S12Line400", c.subtotal}, {"S12Line450", c.subtotal}});
    r.expect("AT237_4", {{"ABCOGPool", c.subtotal}, {"AT237Line169", c.claim}, {"AT15Line171", c.balance},
                         {"AT237_4_31", c.subtotal}, {"AT237Line189", c.claim}, {"AT15Line191", c.balance}});
    // Nothing typed: neither claim is flagged, short period or not.
    EXPECT_FALSE(r.on("AT237_4", "AT237_4_34"));
    EXPECT_FALSE(r.on("AT237_4", "AT237_4_35"));
    r.expect("AT237_4", {{"ABCOGPEPoolDiffers", "0"}});
  }
  Resources r;
  r.values["DaysinFY"] = "146";
  r.amounts("S12_4", {{"S12Line400", "73000"}});
  r.type("AT237_4", {{"AT237Line169", "7300"}});
  EXPECT_TRUE(r.on("AT237_4", "AT237_4_34"));
  r.expect("AT237_4", {{"AT15Line171", "65700"}, {"ABCOGPEPoolDiffers", "1"}});

  // A successor credit balance of 2,000 reduces the regular column unless designated.
  for (bool designated : {false, true}) {
    SCOPED_TRACE(designated);
    Resources s;
    s.values["DaysinFY"] = "365";
    s.amounts("S12_4", {{"S12Line400", "10000"}, {"S12Line490", "2000"}});
    s.flag("S12_4", "COGDesignation", designated);
    s.expect("AT237_4", {{"AT237_4_31", "-2000"}, {"AT237_4_27", designated ? "0" : "2000"},
                         {"ABCOGPool", designated ? "10000" : "8000"}, {"AT237Line189", "0"}, {"AT15Line191", "0"}});
  }
  // An Alberta amount on line 185 other than the federal one.
  Resources f;
  f.amounts("S12_4", {{"S12Line485", "300"}});
  f.type("AT237_4", {{"AT237_4_24", "200"}});
  EXPECT_TRUE(f.on("AT237_4", "AT237_4_26"));
  EXPECT_TRUE(f.on("AT237", "AT237_5"));
}

TEST(AlbertaResources, ForeignExpensePool) {
  struct Case {
    const char *regular, *profits, *claim, *balance;
  };
  const Case cases[] = {
      {"50000", "8000", "8000", "42000"},
      {"50000", "0", "5000", "45000"},
      {"50000", "60000", "50000", "0"},
      {"-1500", "8000", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.regular) + " " + c.profits);
    Resources r;
    r.amounts("SCH12_5", {{"S12Line500", c.regular}, {"S12Line530", c.profits}});
    r.expect("AT237_4", {{"AT237_4_54", c.regular}, {"AT237Line209", c.claim}, {"AT15Line211", c.balance}});
  }
  Resources s;
  s.amounts("SCH12_5", {{"S12Line550", "30000"}, {"S12Line580", "12000"}});
  s.expect("AT237_4", {{"AT237Line221", "12000"}, {"AT15Line223", "18000"}, {"ABFEDDiffer", "0"}});
  s.amounts("SCH12_5", {{"S12Line580", "0"}});
  s.forceExecution();
  s.expect("AT237_4", {{"AT237Line221", "0"}, {"AT15Line223", "30000"}});
  // Line 203 has no federal line: it raises the subtotal and sets no flag.
  s.type("AT237_4", {{"AT237_4_43", "1000"}, {"AT237_4_50", "2500"}});
  s.expect("AT237_4", {{"AT237_4_54", "-1500"}, {"AT237_4_55", "30000"}, {"ABFEDDiffer", "1"}});
  Resources n;
  n.amounts("SCH12_5", {{"S12Line515", "1500"}, {"S12Line565", "500"}});
  n.expect("AT237_4", {{"AT237AreaF", "2000"}, {"AT237Line221", "0"}, {"AT15Line223", "0"}});
}

}  // namespace
}  // namespace ld::alberta237_271
