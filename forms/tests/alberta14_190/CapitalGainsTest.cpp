// Alberta schedule 18: the federal dispositions restated by kind of property, the listed
// personal property losses applied, reserves and donation gains, the Alberta capital gain and
// its taxable half, and page 2's allowable business investment loss rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

using Amounts = std::vector<std::pair<const char*, const char*>>;

struct CapitalGains : AlbertaReturn {
  CapitalGains() {
    addPage("AT18");
    addPage("AT18_2");
  }
  void set(const char* page, const Amounts& a) {
    for (auto [cell, v] : a) amount(page, cell, v);
  }
  void expect(const char* page, const Amounts& want) {
    for (auto [cell, v] : want) EXPECT_EQ(at(page, cell), v) << page << "." << cell;
  }
};

// Shares 10,000 - (6,000 + 500) = 3,500; real estate 50,000 - (60,000 + 1,000) = -11,000; other
// property 2,000 - 1,000 = 1,000; personal-use property gain 300; listed personal property
// 900 - 400 = 500 less 200 applied federally = 300. Total -5,900; dividends 100, opening
// reserve 2,000, closing reserve 1,000: capital loss of 4,800 and no taxable gain. With the
// Alberta loss schedule in the return and no Alberta listed property losses brought forward,
// none is applied: the loss is 4,600 and the loss schedule takes it as the year's.
void scheduleSix(CapitalGains& r) {
  r.set("S6", {{"Shares120", "10000"}, {"Shares130", "6000"}, {"Shares140", "500"},
               {"RE220", "50000"},     {"RE230", "60000"},    {"RE240", "1000"}});
  r.set("S6_2", {{"Other420", "2000"}, {"Other430", "1000"}, {"PUP520", "1000"}, {"PUP530", "700"}, {"S6LineE", "300"}});
  r.set("S6_3", {{"LPP620", "900"}, {"LPP630", "400"}, {"S6Line655", "200"}, {"CGDividends", "100"},
                 {"S6Line880", "2000"}, {"S6Line885", "1000"}});
}

TEST(AlbertaCapitalGains, LinesRestatedFromScheduleSix) {
  CapitalGains r;
  scheduleSix(r);
  r.expect("AT18", {{"AT18_12", "3500"}, {"AT18_16", "-11000"}, {"AT18_24", "1000"}, {"AT18_28", "300"},
                    {"AT18Line059", "500"}, {"AT18_33", "200"}, {"AT18_34", "-5900"}, {"AT18_38", "-4800"},
                    {"ABGainLine74", "-4800"}, {"ABGainLine76", "0"}});
  EXPECT_TRUE(r.on("AT18", "AT18_5"));

  CapitalGains withLosses;
  withLosses.addPage("AT173");
  withLosses.addPage("AT173_2");
  scheduleSix(withLosses);
  withLosses.expect("AT18", {{"AT18_33", "0"}, {"AT18_34", "-5700"}, {"ABGainLine74", "-4600"}});
  EXPECT_EQ(withLosses.at("AT173", "AT173_29"), "4600");
  EXPECT_EQ(withLosses.at("AT173_2", "AT173_2_47"), "0");
}

TEST(AlbertaCapitalGains, TaxableHalfDonationsAndReserves) {
  struct Case {
    const char* what;
    Amounts s6, s6_3, s6_4, typed;
    const char* gain;
    const char* taxable;
  };
  const Case cases[] = {
      {"gain", {{"Shares120", "10000"}, {"Shares130", "6000"}}, {}, {}, {}, "4000", "2000"},
      {"donation gains deducted", {{"Shares120", "10000"}, {"Shares130", "6000"}}, {}, {{"S6Line895", "1000"}, {"S6Line896", "500"}}, {}, "2500", "1250"},
      {"reserves typed over", {{"Shares120", "10000"}, {"Shares130", "6000"}}, {{"S6Line880", "3000"}},
       {}, {{"AT18_36", "500"}, {"AT18_37", "1500"}}, "3000", "1500"},
      {"listed property loss not deducted", {{"Shares120", "1000"}}, {{"LPP620", "100"}, {"LPP630", "900"}}, {}, {}, "1000", "500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapitalGains r;
    r.set("S6", c.s6);
    r.set("S6_3", c.s6_3);
    r.set("S6_4", c.s6_4);
    for (auto [cell, v] : c.typed) r.enter("AT18", cell, v);
    r.expect("AT18", {{"ABGainLine74", c.gain}, {"ABGainLine76", c.taxable}});
  }
}

// With the Alberta loss schedule in the return, its listed personal property losses applied
// (at most the 300 brought forward there and the year's 500 gain) replace the federal ones.
TEST(AlbertaCapitalGains, LossScheduleGivesListedLossesApplied) {
  CapitalGains r;
  r.addPage("AT173");
  r.addPage("AT173_2");
  r.set("S6_3", {{"LPP620", "900"}, {"LPP630", "400"}, {"S6Line655", "50"}});
  r.set("Sch4_6", {{"CumLPPLoss", "300"}});
  r.expect("AT18", {{"AT18_33", "300"}, {"AT18_34", "200"}, {"ABGainLine74", "200"}});
  r.expect("AT173_2", {{"AT21Line119", "300"}, {"AT21Line125", "0"}});
}

TEST(AlbertaCapitalGains, AnswerDataAndPrinting) {
  CapitalGains r;
  r.flag("AT1_1", "PrintAT1", true);
  EXPECT_TRUE(r.on("AT18", "AT18_7"));
  EXPECT_EQ(r.at("AT18", "AT18_8"), "2");
  EXPECT_FALSE(r.on("AT18", "AT18_5"));
  EXPECT_FALSE(r.on("AT18", "PrintAT18"));
  r.enter("AT18", "AT18_6", TaxValue::initBool(true));
  EXPECT_FALSE(r.on("AT18", "AT18_7"));
  EXPECT_EQ(r.at("AT18", "AT18_8"), "1");
  // Donation gains alone cancel out over the data cells.
  r.set("S6_4", {{"S6Line895", "1000"}});
  r.forceExecution();
  EXPECT_EQ(r.at("AT18", "ABGainLine74"), "-1000");
  EXPECT_FALSE(r.on("AT18", "AT18_5"));
  // An amount on page 2 is data of its own.
  r.enter("AT18_2", "AT18_2_51", "10");
  EXPECT_TRUE(r.on("AT18_2", "ABABILClaimed"));
  EXPECT_TRUE(r.on("AT18", "AT18_5"));
  EXPECT_TRUE(r.on("AT18", "PrintAT18"));
  EXPECT_TRUE(r.on("AT18_2", "AT18_2_140"));
}

// Federal rows: shares of Smallco sold for 1,000 (cost 1,500, outlays 100): loss 600; a debt of
// Debtco sold at a gain: loss 0. Half the total, 300, is the allowable loss.
TEST(AlbertaBusinessInvestmentLoss, RowsFromScheduleSixAndTotals) {
  CapitalGains r;
  r.given("S6_3", "ABILName1", TaxValue::initString("Smallco"));
  r.flag("S6_3", "ABILShares1", true);
  r.set("S6_3", {{"ABILProceeds1", "1000"}, {"ABILCost1", "1500"}, {"ABILExpense1", "100"}, {"ABILProceeds2", "2000"},
                 {"ABILCost2", "1500"}});
  r.given("S6_3", "ABILName2", TaxValue::initString("Debtco"));
  r.expect("AT18_2", {{"AT18_2_5", "1"}, {"AT18_2_7", "1000"}, {"AT18_2_10", "-600"}, {"AT18_2_16", "2"},
                      {"AT18_2_21", "0"}, {"AT18_2_27", "0"}, {"AT18_2_133", "3000"}, {"AT18_2_134", "3000"},
                      {"AT18_2_135", "100"}, {"AT18_2_136", "-600"}, {"ABABIL094", "-300"}});
  EXPECT_EQ(r.read("AT18_2", "AT18_2_4")->stringValue(), "Smallco");
  EXPECT_TRUE(r.on("AT18_2", "ABABILClaimed"));
}

TEST(AlbertaBusinessInvestmentLoss, RowsUsedNumberedAndNamed) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, const char*>> typed;
    std::vector<std::pair<const char*, const char*>> want;
  };
  const Case cases[] = {
      {"rows 1 and 3",
       {{"AT18_2_4", "A"}, {"AT18_2_29", "5"}},
       {{"AT18_2_3", "1"}, {"AT18_2_14", "0"}, {"AT18_2_25", "2"}, {"AT18_2_2", "1"}, {"AT18_2_13", "1"},
        {"AT18_2_24", "2"}, {"AT18_2_33", "1"}, {"AT18_2_11", "0"}}},
      {"type alone on row 5 counts, on row 1 not",
       {{"AT18_2_5", "1"}, {"AT18_2_49", "2"}},
       {{"AT18_2_1", "0"}, {"AT18_2_45", "1"}, {"AT18_2_47", "1"}, {"AT18_2_55", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapitalGains r;
    for (auto& [cell, v] : c.typed) {
      if (cell == "AT18_2_4") r.enterText("AT18_2", cell, v);
      else r.enter("AT18_2", cell, v);
    }
    r.expect("AT18_2", c.want);
  }
}

}  // namespace
}  // namespace ld::alberta14_190
