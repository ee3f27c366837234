// Allocation of Alberta income: the general formula over schedule 5, the bus and truck, grain
// and pipeline formulas of page 1, the special formulas of page 2 chosen by the regulation of
// schedule 5, the factor carried to AT1 line 065 and the Alberta tax that follows. Figures
// worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta237_271/Return.h"

namespace ld::alberta237_271 {
namespace {

struct Allocation : Return {
  explicit Allocation(const char* regulation) {
    addPage("AT271");
    addPage("AT271_2");
    text("S5", "S5Line100", regulation);
  }
};

struct Page1Case {
  const char* what;
  const char* regulation;
  Amounts s5;    // schedule 5 amounts
  Amounts want;  // page 1 cells
};

// Schedule 5 lines: 119 and 159 Alberta, 127 and 167 outside Canada, 129 and 169 totals.
const Page1Case kPage1[] = {
    // (300,000 / 400,000 + 600,000 / 2,000,000) / 2 = (0.75 + 0.3) / 2.
    {"general formula", "402",
     {{"S5Line119", "300000"}, {"S5Line129", "400000"}, {"S5Line159", "600000"}, {"S5Line169", "2000000"}},
     {{"AT271_8", "300000"}, {"AT271_9", "400000"}, {"AT271_10", "600000"}, {"AT271_11", "2000000"},
      {"AT271_12", "0.525"}, {"AT2ColumnI", "0.525"}, {"AT2ColumnISBD", "0.525"}, {"AT2Types", "0"},
      {"AT271_17", "0"}, {"AT271_21", "0"}}},
    // No gross revenue anywhere: the salary ratio alone, not halved.
    {"general, no revenue", "402", {{"S5Line119", "300000"}, {"S5Line129", "400000"}},
     {{"AT271_12", "0.75"}, {"AT2ColumnI", "0.75"}}},
    {"general, nothing", "402", {}, {{"AT271_12", "0"}, {"AT2ColumnI", "0"}, {"AT2ColumnISBD", "0"}}},
    // Outside Canada 100,000 of salaries and 500,000 of revenue: 300/500 and 600/2,500 over the
    // totals, 300/400 and 600/2,000 within Canada.
    {"general, outside Canada", "413",
     {{"S5Line119", "300000"}, {"S5Line127", "100000"}, {"S5Line129", "500000"}, {"S5Line159", "600000"},
      {"S5Line167", "500000"}, {"S5Line169", "2500000"}},
     {{"AT271_12", "0.42"}, {"AT271_13", "400000"}, {"AT271_14", "2000000"}, {"AT271_15", "0.525"},
      {"AT2ColumnI", "0.42"}, {"AT2ColumnISBD", "0.525"}}},
    // Bus and truck: 3/4 of the salaries and 50,000 of 200,000 km: (0.75 + 0.25) / 2.
    {"bus and truck", "409",
     {{"S5Line119", "300000"}, {"S5Line129", "400000"}, {"S5Line159", "50000"}, {"S5Line169", "200000"}},
     {{"ATrucker", "1"}, {"AT271_2", "1"}, {"AT271_3", "0"}, {"AT271_8", "0"}, {"AT271_12", "0"},
      {"AT271_17", "300000"}, {"AT271_18", "400000"}, {"AT271_19", "50000"}, {"AT271_20", "200000"},
      {"AT271_21", "0.5"}, {"AT2ColumnI", "0.5"}, {"AT271_25", "0.5"}, {"AT2ColumnISBD", "0.5"}, {"AT2Types", "1"}}},
    // No kilometres in Alberta: the total shows 0 and the salary ratio stands alone.
    {"bus and truck, no Alberta km", "409",
     {{"S5Line119", "300000"}, {"S5Line129", "400000"}, {"S5Line169", "200000"}},
     {{"AT271_20", "0"}, {"AT271_24", "0"}, {"AT271_21", "0.75"}, {"AT2ColumnI", "0.75"}}},
    // Alberta salaries above the total (as entered): the special factor stops at 1, the
    // factor within Canada does not.
    {"grain, capped", "408", {{"S5Line119", "500"}, {"S5Line129", "400"}},
     {{"AGrain", "1"}, {"AT271_31", "1"}, {"AT271_35", "1.25"}, {"AT2ColumnI", "1"}, {"AT2ColumnISBD", "1.25"}}},
    // No Alberta salaries: the pipeline miles alone, 30 of 120; within Canada both totals are
    // positive, so the two ratios are averaged: (0 + 0.25) / 2.
    {"pipeline, miles only", "411", {{"S5Line129", "400"}, {"S5Line159", "30"}, {"S5Line169", "120"}},
     {{"APipeline", "1"}, {"AT271_41", "0.25"}, {"AT271_45", "0.125"}, {"AT2ColumnI", "0.25"}, {"AT2ColumnISBD", "0.125"}}},
    // 1/3 keeps six decimals.
    {"a third", "402", {{"S5Line119", "100"}, {"S5Line129", "300"}},
     {{"AT271_12", "0.333333"}, {"AT2ColumnI", "0.333333"}}},
};

TEST(AlbertaAllocation, FirstPageFormulas) {
  for (const Page1Case& c : kPage1) {
    SCOPED_TRACE(c.what);
    Allocation r(c.regulation);
    r.amounts("S5", c.s5);
    r.expect("AT271", c.want);
  }
}

struct Page2Case {
  const char* what;
  const char* regulation;
  Amounts given;  // schedule 5 and AT1 amounts
  Amounts typed;  // page 2 entries
  Amounts want;   // page 2 cells
  const char* factor;
  const char* factorInCanada;
};

const Page2Case kPage2[] = {
    // Net premiums 120,000 of 400,000; 100,000 of revenue outside Canada leaves 300,000 within.
    {"insurance", "403", {{"S5Line159", "120000"}, {"S5Line169", "400000"}, {"S5Line167", "100000"}}, {},
     {{"AT1Insurance", "1"}, {"AT271_2_2", "120000"}, {"AT271_2_3", "400000"}, {"AT271_2_4", "0.3"},
      {"AT271_2_5", "300000"}, {"AT271_2_6", "0.4"}, {"AT2Specials", "1"}},
     "0.3", "0.4"},
    {"insurance, Alberta above the total", "403", {{"S5Line159", "500"}, {"S5Line169", "400"}}, {},
     {{"AT271_2_4", "1"}}, "1", "1"},
    {"insurance, no premiums", "403", {{"S5Line159", "500"}}, {}, {{"AT271_2_4", "0"}}, "0", "0"},
    // A/B 0.5 and C/D 0.2: (0.5 + 2 x 0.2) / 3, and (0.5 + 0.2) / 2 within Canada.
    {"bank", "404",
     {{"S5Line119", "50"}, {"S5Line129", "100"}, {"S5Line159", "20"}, {"S5Line169", "100"}}, {},
     {{"AT1Bank", "1"}, {"AT271_2_8", "50"}, {"AT271_2_11", "100"}, {"AT271_2_12", "0.3"}, {"AT271_2_15", "0.35"}},
     "0.3", "0.35"},
    // No salaries: 2 x 0.45 / 3; within Canada the one ratio stands alone.
    {"bank, no salaries", "404", {{"S5Line159", "45"}, {"S5Line169", "100"}}, {},
     {{"AT271_2_12", "0.3"}, {"AT271_2_15", "0.45"}}, "0.3", "0.45"},
    {"trust and loan", "405", {{"S5Line159", "25"}, {"S5Line169", "100"}}, {},
     {{"AT1Trust", "1"}, {"AT271_2_19", "0.25"}, {"AT271_2_21", "0.25"}}, "0.25", "0.25"},
    // Typed A/B 0.2 and C/D 0.1: (0.2 + 3 x 0.1) / 4.
    {"airline", "407", {},
     {{"AT271_2_23", "20"}, {"AT271_2_24", "100"}, {"AT271_2_25", "10"}, {"AT271_2_26", "100"}},
     {{"AT271_2_22", "1"}, {"AT271_2_27", "0.125"}}, "0.125", "0.125"},
    // Only the ton miles: 50 of 200, not halved.
    {"railway", "406(1)", {}, {{"AT271_2_31", "50"}, {"AT271_2_32", "200"}},
     {{"AT271_2_28", "1"}, {"AT271_2_33", "0.25"}}, "0.25", "0.25"},
    {"railway, nothing in Alberta", "406(2)", {}, {{"AT271_2_30", "10"}, {"AT271_2_32", "200"}},
     {{"AT271_2_28", "1"}, {"AT271_2_33", "0"}}, "0", "0"},
    // 1,000,000 taxable: G = 0.25 x 1,000,000; H = 0.1 x 750,000; (250,000 x 0.2 + 75,000) / 1,000,000.
    {"ships", "410",
     {{"S5Line119", "10000"}, {"S5Line129", "100000"}, {"Line62A", "1000000"}},
     {{"AT271_2_38", "20"}, {"AT271_2_39", "100"}, {"AT271_2_41", "25"}, {"AT271_2_42", "100"}},
     {{"AT271_2_35", "1"}, {"AT271_2_40", "1000000"}, {"AT271_2_43", "250000"}, {"AT271_2_44", "75000"},
      {"AT271_2_45", "0.125"}},
     "0.125", "0.125"},
    // The royalty deduction above the taxable income leaves nothing to allocate.
    {"ships, nothing taxable", "410", {{"Line62A", "1000"}, {"Line64A", "2000"}},
     {{"AT271_2_41", "25"}, {"AT271_2_42", "100"}},
     {{"AT271_2_40", "0"}, {"AT271_2_43", "0"}, {"AT271_2_44", "0"}, {"AT271_2_45", "0"}}, "0", "0"},
    // 30,000 taxable in Alberta of 120,000.
    {"divided business", "412", {{"Line62A", "120000"}}, {{"AT271_2_47", "30000"}},
     {{"AT271_2_46", "1"}, {"AT271_2_48", "120000"}, {"AT271_2_49", "0.25"}}, "0.25", "0.25"},
    // A type of page 1 ticks nothing here, and the tonnage typed still gives G.
    {"bus and truck", "409", {{"Line62A", "1000"}}, {{"AT271_2_41", "1"}, {"AT271_2_42", "4"}, {"AT271_2_47", "5"}},
     {{"AT2Specials", "0"}, {"AT271_2_43", "250"}, {"AT271_2_45", "0"}, {"AT271_2_48", "0"}, {"AT271_2_49", "0"}},
     "0", "0"},
    {"no regulation", "", {{"S5Line159", "10"}, {"S5Line169", "20"}}, {},
     {{"AT2Specials", "0"}, {"AT1Insurance", "0"}, {"AT271_2_2", "0"}, {"AT271_2_4", "0"}}, "0", "0"},
};

TEST(AlbertaAllocation, SpecialFormulasOfPage2) {
  for (const Page2Case& c : kPage2) {
    SCOPED_TRACE(c.what);
    Allocation r(c.regulation);
    for (auto [cell, v] : c.given) r.amount(std::string(cell).rfind("Line6", 0) == 0 ? "AT1_2" : "S5", cell, v);
    r.type("AT271_2", c.typed);
    r.expect("AT271_2", c.want);
    EXPECT_EQ(r.at("AT271_2", "AT2ColumnI2"), c.factor);
    EXPECT_EQ(r.at("AT271_2", "AT2ColumnI2SBD"), c.factorInCanada);
    // Page 1 carries page 2's factors when a type of page 2 applies.
    if (r.at("AT271_2", "AT2Specials") == "1") {
      EXPECT_FALSE(r.on("AT271", "AT271_3"));
      EXPECT_EQ(r.at("AT271", "AT2Types"), "1");
      EXPECT_EQ(r.at("AT271", "AT2ColumnI"), c.factor);
      EXPECT_EQ(r.at("AT271", "AT2ColumnISBD"), c.factorInCanada);
    }
  }
}

// The insurance, bank and trust types make the AT1 return unprintable: the schedule is then
// not to be filed whatever its factor; the print switches follow the AT1 return's and the factor.
TEST(AlbertaAllocation, FilingAndPrintSwitches) {
  struct Case {
    const char* regulation;
    bool unprintable, printAT1;
    bool filed, printed, page2Printed;
  };
  const Case cases[] = {
      {"402", false, true, true, true, false},
      {"402", false, false, true, false, false},
      {"403", true, false, false, false, false},
      {"412", false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regulation);
    Allocation r(c.regulation);
    r.amounts("S5", {{"S5Line119", "10"}, {"S5Line129", "20"}, {"S5Line159", "10"}, {"S5Line169", "20"}});
    r.amount("AT1_2", "Line62A", "100");
    r.amount("AT271_2", "AT271_2_47", "50");
    r.flag("AT1_D", "UnprintableAT1", c.unprintable);
    r.flag("AT1_1", "PrintAT1", c.printAT1);
    EXPECT_EQ(r.on("AT271", "AT271_1"), c.filed);
    EXPECT_EQ(r.on("AT271", "AT271_50"), c.printed);
    EXPECT_EQ(r.on("AT271_2", "AT271_2_52"), c.page2Printed);
  }
  Allocation blank("402");
  blank.flag("AT1_1", "PrintAT1", true);
  EXPECT_FALSE(blank.on("AT271", "AT271_1"));
  EXPECT_FALSE(blank.on("AT271", "AT271_50"));
}

TEST(AlbertaAllocation, CertificationFooter) {
  Allocation r("402");
  EXPECT_EQ(r.read("AT271", "seeCalc191")->stringValue(), "Not Valid For Submission");
  r.values["albertacertified"] = "1";
  r.forceExecution();
  EXPECT_EQ(r.read("AT271", "seeCalc191")->stringValue(), "");
}

// A corporation with permanent establishments in Alberta and Ontario, calendar 2013, taxable
// income 400,000. Salaries 300,000 in Alberta and 100,000 in Ontario; gross revenue 600,000
// and 1,400,000. Factor (300/400 + 600/2,000) / 2 = 0.525; amount taxable in Alberta
// 400,000 x 0.525 = 210,000; Alberta tax at 10 % = 21,000.
TEST(AlbertaAllocation, AlbertaAndOntarioReturn) {
  Return r;
  for (const char* p : {"S5", "AT271", "AT271_2", "AT1_1", "AT1_2"}) r.addPage(p);
  r.period("2013.001", "2013.365", "365");
  r.amount("T2_3", "TaxableIncome", "400000");
  r.type("S5", {{"S5Line119", "300000"}, {"S5Line113", "100000"}, {"S5Line159", "600000"}, {"S5Line153", "1400000"}});
  EXPECT_EQ(r.read("S5", "S5Line100")->stringValue(), "402");
  r.expect("S5", {{"S5Line129", "400000"}, {"S5Line169", "2000000"}});
  r.expect("AT271", {{"AT271_12", "0.525"}, {"AT2ColumnI", "0.525"}});
  r.expect("AT1_2", {{"Line62A", "400000"}, {"Line65A", "0.525"}, {"Line66A", "210000"}, {"Line68A", "21000"}});
  // Everything in Alberta: the factor is 1 and the whole income is taxed there.
  r.enter("S5", "S5Line113", "0");
  r.enter("S5", "S5Line153", "0");
  r.expect("AT1_2", {{"Line65A", "1"}, {"Line66A", "400000"}, {"Line68A", "40000"}});
}

}  // namespace
}  // namespace ld::alberta237_271
