// Schedule 37: the unused surtax credit applied oldest first, the balances, Part 1 and the
// include and print flags, over hand-worked figures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules12_33_37 {
namespace {

using testing::EngineReturn;

struct Surtax : EngineReturn {
  Surtax() {
    values = {{"FiscalYear", "2013"}};
    given("T2_1", "PrintT2", TaxValue::initBool(true));
    addPage("SCH37");
  }
  std::string n(const char* cell) { return number("SCH37", cell); }
};

const char* kCorporation[] = {"SCH37_11", "SCH37_15", "SCH37_20", "SCH37_25", "SCH37_30", "SCH37_35", "SCH37_40"};
// Eight rows, the first being the expiring year.
const char* kUsed[] = {"SurtaxCreditExpired", "SCH37_17", "SCH37_22", "SCH37_27",
                       "SCH37_32",            "SCH37_37", "SCH37_42", "SCH37_46"};
// Seven rows, as the expiring year has no balance: kBalance[k] belongs to the same year as kUsed[k
// + 1].
const char* kBalance[] = {"SurtaxBalance1", "SurtaxBalance2", "SurtaxBalance3", "SurtaxBalance4",
                          "SurtaxBalance5", "SurtaxBalance6", "SurtaxBalance7"};

// The eight rows run from seven years before the fiscal year up to that year: 2006 to 2013, and
// from 2007 once it is 2014. With no amounts typed the schedule is neither included nor printed.
TEST(Schedule37, YearsOfOrigin) {
  Surtax s;
  const char* years[] = {"SCH37_10", "SCH37_14", "SCH37_19", "SCH37_24", "SCH37_29", "SCH37_34", "SCH37_39", "SCH37_44"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.n(years[k]), std::to_string(2006 + k)) << years[k];
  EXPECT_FALSE(s.read("SCH37", "IncludeT2S37")->boolValue());
  EXPECT_FALSE(s.read("SCH37", "PrintT962")->boolValue());
  EXPECT_EQ(s.n("SCH37_1"), "0");
  s.values["FiscalYear"] = "2014";
  s.forceExecution();
  EXPECT_EQ(s.n("SCH37_10"), "2007");
}

// Credits of 500 (expiring), 1,000, 2,000 and 3,000 by the corporation for the three oldest
// live years, 400 of a predecessor in the tax year.
TEST(Schedule37, CreditAppliedOldestFirst) {
  struct Case {
    const char* line420;
    std::vector<const char*> used, balance;
    const char *line820, *usedTotal;
  };
  const Case cases[] = {
      {nullptr, {"500", "0", "0", "0", "0", "0", "0", "0"}, {"1000", "2000", "3000", "0", "0", "0", "400"}, "6400", "500"},
      {"600", {"500", "600", "0", "0", "0", "0", "0", "0"}, {"400", "2000", "3000", "0", "0", "0", "400"}, "5800", "1100"},
      {"2500", {"500", "1000", "1500", "0", "0", "0", "0", "0"}, {"0", "500", "3000", "0", "0", "0", "400"}, "3900", "3000"},
      {"9000", {"500", "1000", "2000", "3000", "0", "0", "0", "400"}, {"0", "0", "0", "0", "0", "0", "0"}, "0", "6900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line420 ? c.line420 : "none");
    Surtax s;
    s.enter("SCH37", "SCH37_11", "500");
    s.enter("SCH37", "SCH37_15", "1000");
    s.enter("SCH37", "SCH37_20", "2000");
    s.enter("SCH37", "SCH37_25", "3000");
    s.enter("SCH37", "SCH37_45", "400");
    if (c.line420) s.enter("SCH37", "S37Line420", c.line420);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(s.n(kUsed[k]), c.used[k]) << kUsed[k];
    for (int k = 0; k < 7; ++k) EXPECT_EQ(s.n(kBalance[k]), c.balance[k]) << kBalance[k];
    EXPECT_EQ(s.n("UnusedSurtaxCredit"), "6500");
    EXPECT_EQ(s.n("AmalgamatedSurtaxCredit"), "400");
    EXPECT_EQ(s.n("Line353"), "6500");
    EXPECT_EQ(s.n("S37Line115"), "500");
    EXPECT_EQ(s.n("S37Line120"), "6000");
    EXPECT_EQ(s.n("S37Line220"), "400");
    // The limit is 6,500 - 500 + 400: the corporation's credits without the expiring one, plus the
    // predecessor's.
    EXPECT_EQ(s.n("SurtaxCFLimit"), "6400");
    EXPECT_EQ(s.n("S37Line820"), c.line820);
    EXPECT_EQ(s.n("SCH37_50"), c.usedTotal);
    EXPECT_TRUE(s.read("SCH37", "IncludeT2S37")->boolValue());
    EXPECT_EQ(s.n("SCH37_2"), "1");
  }
}

TEST(Schedule37, PredecessorCreditOfTheExpiringYear) {
  // Row 1's predecessor credit (5,000) exceeds the corporation's later credit (1,000): line 120
  // stops at 0 while line 220 still adds the 5,000, so line 820 exceeds the balances' total.
  Surtax s;
  s.enter("SCH37", "SCH37_12", "5000");
  s.enter("SCH37", "SCH37_15", "1000");
  EXPECT_EQ(s.n("S37Line115"), "5000");
  EXPECT_EQ(s.n("S37Line120"), "0");
  EXPECT_EQ(s.n("S37Line220"), "5000");
  EXPECT_EQ(s.n("SurtaxCFLimit"), "5000");
  EXPECT_EQ(s.n("S37Line820"), "5000");
  // The balances' total holds the later credit alone, since the expired 5,000 leaves no balance.
  EXPECT_EQ(s.n("SCH37_51"), "1000");
}

TEST(Schedule37, IncludedByLine420PrintedWithReturn) {
  Surtax s;
  s.enter("SCH37", "S37Line420", "100");
  EXPECT_EQ(s.n("SCH37_17"), "0");
  EXPECT_EQ(s.n("S37Line820"), "0");
  EXPECT_TRUE(s.read("SCH37", "IncludeT2S37")->boolValue());
  EXPECT_TRUE(s.read("SCH37", "PrintT962")->boolValue());
  s.given("T2_1", "PrintT2", TaxValue::initBool(false));
  s.forceExecution();
  EXPECT_FALSE(s.read("SCH37", "PrintT962")->boolValue());
  // The claim must not write anything back into the corporation's credit cells, which read 0 when
  // blank.
  for (const char* c : kCorporation) EXPECT_EQ(s.n(c), "0") << c;
}

}  // namespace
}  // namespace ld::schedules12_33_37
