// The business foreign tax credit work chart: the keys its cells refuse (its layout is checked
// with every page), and its scripts over hand-worked cases (credit lines, oldest-first spending, expiry, checks).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/EngineReturn.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::ftctests {
namespace {

using testing::EngineReturn;
using testing::PageCallRecorder;

TEST(FtcLayout, AmountCellsRefuseBadKeys) {
  testing::expectTypedKeys({{"FTC_Bus.BFTCIncome", "1200", EditCheck::Accepted},
                            {"FTC_Bus.BFTaxPaid", "-5", EditCheck::Refused},
                            {"FTC_Bus.BFTCIncome", "12a", EditCheck::Refused},
                            {"FTC_Bus.FTC_Bus_28", "abc", EditCheck::Refused}});
}

struct BusinessChart : EngineReturn {
  explicit BusinessChart(const char* year, int copies = 1) {
    addPage("FTC_Bus", copies);
    values["FiscalYear"] = year;
  }
  std::string at(const std::string& cell, int copy = 0) { return number("FTC_Bus", cell, copy); }
};

// Tax paid 1,000 and 200 transferred; balances of 300 (1st year back), 400 (8th), 500 (10th)
// and 600 (11th); carried back 100 and 50, no claim on schedule 21.
void typeChart(BusinessChart& c, const char* firstBack) {
  for (auto [cell, v] : std::vector<std::pair<const char*, const char*>>{{"BFTCIncome", "5000"}, {"BFTaxPaid", "1000"},
                                                                        {"BFTTransfer", "200"}, {"FTC_Bus_28", "300"},
                                                                        {"FTC_Bus_56", "400"}, {"FTC_Bus_65", "500"},
                                                                        {"FTC_Bus_69", "600"}, {"BFTCBFirst", firstBack},
                                                                        {"BFTCBSecond", "50"}})
    c.enter("FTC_Bus", cell, v);
}

TEST(FtcBusiness, CreditLinesAndContinuityByHand) {
  {
    // 2013: the 8th year back is 2005, so only the 11th year's 600 expires. N = 150 goes to
    // the oldest balance still open, the 10th year's.
    BusinessChart c("2013");
    typeChart(c, "100");
    const std::vector<std::pair<const char*, const char*>> want{
        {"BFTBalance", "1800"}, {"BFTExpired", "600"}, {"BFTOBalance", "1200"}, {"FTC_Bus_11", "2400"},
        {"FTC_Bus_12", "0"},    {"FTC_Bus_13", "2400"}, {"FTC_Bus_17", "150"},  {"FTC_Bus_18", "2250"},
        {"FTC_Bus_23", "2013"}, {"FTC_Bus_55", "2005"}, {"FTC_Bus_68", "2002"}, {"FTC_Bus_57", "0"},
        {"FTC_Bus_70", "600"},  {"FTC_Bus_24", "1200"}, {"FTC_Bus_66", "150"},  {"FTC_Bus_62", "0"},
        {"FTC_Bus_58", "0"},    {"FTC_Bus_25", "0"},    {"FTCExpired10", "350"}, {"UnusedFTC8", "400"},
        {"UnusedFTC7", "1200"}, {"FTC_Bus_71", "1800"}, {"FTC_Bus_72", "600"},  {"FTC_Bus_73", "1200"},
        {"FTC_Bus_74", "150"},  {"FTC_Bus_75", "2250"}, {"BFTCPage", "1"},      {"TotalBFTC", "0"}};
    for (auto [cell, v] : want) EXPECT_EQ(c.at(cell), v) << cell;
  }
  {
    // 2011: the 8th year back is 2003, before 2004, so its 400 expires too. N = 5,050 takes
    // every open balance oldest first; what is left of N shows nowhere.
    BusinessChart c("2011");
    typeChart(c, "5000");
    const std::vector<std::pair<const char*, const char*>> want{
        {"FTC_Bus_55", "2003"}, {"FTC_Bus_57", "400"},  {"BFTExpired", "1000"}, {"FTC_Bus_11", "2000"},
        {"FTC_Bus_66", "500"},  {"FTC_Bus_58", "0"},    {"FTC_Bus_29", "300"},  {"FTC_Bus_25", "1200"},
        {"UnusedFTC8", "0"},    {"UnusedFTC6", "0"},    {"UnusedFTC7", "0"},    {"FTC_Bus_74", "2000"},
        {"FTC_Bus_75", "0"},    {"FTC_Bus_18", "0"},    {"FTC_Bus_13", "2000"}};
    for (auto [cell, v] : want) EXPECT_EQ(c.at(cell), v) << cell;
  }
}

TEST(FtcBusiness, CountryCheckCarriesPrintNeedsAmounts) {
  BusinessChart c("2013", 3);
  c.enter("FTC_Bus", "BFTCIncome", "100", 0);  // income, no country code
  c.enterText("FTC_Bus", "BFTCCode", "12", 1);
  c.enter("FTC_Bus", "BFTCIncome", "100", 1);
  EXPECT_TRUE(c.read("FTC_Bus", "BadBFTC", 0)->boolValue());
  EXPECT_TRUE(c.read("FTC_Bus", "BadBFTC", 2)->boolValue());
  EXPECT_EQ(c.at("BFTCPage", 2), "3");

  BusinessChart ok("2013", 2);
  ok.enterText("FTC_Bus", "BFTCCode", "12", 0);
  ok.enter("FTC_Bus", "BFTCIncome", "100", 0);
  EXPECT_FALSE(ok.read("FTC_Bus", "BadBFTC", 1)->boolValue());

  ok.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  ok.enter("FTC_Bus", "BFTaxPaid", "10", 0);
  EXPECT_TRUE(ok.read("FTC_Bus", "FTC_Bus_80", 0)->boolValue());
  EXPECT_FALSE(ok.read("FTC_Bus", "FTC_Bus_80", 1)->boolValue());
}

// Ontario income only: taxable income 100,000, all of it in Ontario at 11.5 %; foreign
// income 10,000 taxed 1,500 abroad, no federal credit (schedule 21 absent), Ontario's limit
// 500. (G) = 10,000 x 11.5 % x 1 = 1,150; (K) = 1,500; (M) = 1,500; (N) = least of 500 and
// 1,500 = 500. The second country finds the limit used up.
TEST(FtcNonBusiness, OntarioCreditLimitedAcrossCopies) {
  EngineReturn r;
  r.addPage("FTC_NB", 2);
  auto num = [](const char* n) { return TaxValue::initDouble(Decimal::parse(n)); };
  r.given("T2_3", "TaxableIncome", num("100000"));
  r.given("S5", "CdnTaxableIncome", num("100000"));
  r.given("S5", "ONTaxableIncome", num("100000"));
  r.given("S5", "ONRate", num("0.115"));
  r.given("S5_4", "ONFTCLimit", num("500"));
  for (int copy : {0, 1}) {
    r.enter("FTC_NB", "NBFTIncome", "10000", copy);
    r.enter("FTC_NB", "NBFTaxPaid", "1500", copy);
  }
  r.enter("FTC_NB", "FTC_NB_8", TaxValue::initBool(true), 0);
  auto at = [&](const char* cell, int copy = 0) { return r.number("FTC_NB", cell, copy); };
  const std::vector<std::pair<const char*, const char*>> first{
      {"NBFTCPage", "1"},   {"FTC_NB_14", "100000"}, {"FTC_NB_15", "100000"}, {"FTC_NB_21", "1500"},
      {"FTC_NB_70", "100000"}, {"FTC_NB_72", "1"},  {"FTC_NB_73", "1150"},    {"FTC_NB_74", "1"},
      {"FTC_NB_75", "1500"},  {"FTC_NB_76", "500"}, {"ONTClaim", "500"},      {"FTC_NB_144", "500"},
      {"FTC_NB_145", "1000"}, {"Alloc2012", "1000"}, {"Used2012", "1000"},    {"ProvNBFTC", "0"},
      {"FTC_NB_62", "0.1625"}, {"FTC_NB_67", "0"},  {"TotalSection2012", "1000"}, {"NetPFTCAvailable", "1500"}};
  for (auto [cell, v] : first) EXPECT_EQ(at(cell), v) << cell;
  // Second copy: the 500 limit is spent, nothing is claimed, the whole tax is unused.
  EXPECT_EQ(at("NBFTCPage", 1), "2");
  EXPECT_EQ(at("FTC_NB_77", 1), "500");
  EXPECT_EQ(at("FTC_NB_76", 1), "0");
  EXPECT_EQ(at("ONTClaim", 1), "500");
  EXPECT_EQ(at("Alloc2012", 1), "0");
  EXPECT_EQ(at("TotalSection2012", 1), "2500");
  EXPECT_EQ(at("NetPFTCAvailable", 1), "3000");
  EXPECT_TRUE(r.read("FTC_NB", "BadNBFTC", 1)->boolValue());  // no country code on either copy
}

}  // namespace
}  // namespace ld::ftctests
