// Schedule 6, its share and real-estate work charts and schedules 61 and 62: the work charts'
// rows and what the cells let the user type (their layout is checked with every page).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::capitalgainstests {
namespace {

using testing::PageCallRecorder;

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// The shares work chart's twenty rows stand one pitch apart, their proceeds in one column;
// the Tab key ends each of the first rows with its expenses and goes on to the next row's
// shares; schedule 6's first row jumps to the work charts.
TEST(CapitalGainsRows, WorkChartRowsAndTheirJumps) {
  const PageCallRecorder& shares = build("S6W1");
  std::vector<const UserEntryFieldArgs*> proceeds;
  for (int k = 1; k <= 5; ++k) proceeds.push_back(shares.field("ShProceeds" + std::to_string(k) + "a"));
  for (int k = 6; k <= 20; ++k) proceeds.push_back(shares.field("S6W1_" + std::to_string(75 + 11 * (k - 6))));
  for (size_t i = 0; i < proceeds.size(); ++i) ASSERT_TRUE(proceeds[i]) << "row " << i + 1;
  const int pitch = proceeds[1]->Y - proceeds[0]->Y;
  EXPECT_GE(pitch, proceeds[0]->Height);
  for (size_t i = 1; i < proceeds.size(); ++i) {
    EXPECT_EQ(proceeds[i]->Y - proceeds[i - 1]->Y, pitch) << "row " << i + 1;
    EXPECT_EQ(proceeds[i]->X, proceeds[0]->X) << "row " << i + 1;
  }
  const std::vector<std::string> stops = shares.tabStops();
  auto after = [&](const std::string& name) {
    auto it = std::find(stops.begin(), stops.end(), name);
    return it != stops.end() && it + 1 != stops.end() ? *(it + 1) : std::string();
  };
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(after("ShExpenses" + std::to_string(k) + "a"), "Shares" + std::to_string(k + 1) + "a");

  const PageCallRecorder& s6 = build("S6");
  ASSERT_TRUE(s6.field("Shares1") && s6.field("RealEstate1"));
  EXPECT_EQ(s6.field("Shares1")->JumpPageName, "S6W1.Shares1a");
  EXPECT_EQ(s6.field("RealEstate1")->JumpPageName, "S6W2.RealEstate1a");
}

// What each kind of cell accepts: proceeds and outlays refuse a minus sign, adjusted cost
// bases take one, amounts refuse letters, dates refuse a month 13.
TEST(CapitalGainsRows, BadKeysAreRefusedByTheFormatters) {
  testing::expectTypedKeys({
      {"S6W1.ShProceeds1a", "-100", EditCheck::Refused},  {"S6W1.ShBase1a", "-100", EditCheck::Accepted},
      {"S6W1.S6W1_77", "-1", EditCheck::Refused},         {"S6W1.ShProceeds2a", "12a", EditCheck::Refused},
      {"S6W1.ShDate1a", "20131301", EditCheck::RefusedSelect},
      {"S6W2.RealProceeds1a", "-1", EditCheck::Refused},  {"S6W2.RealBase1a", "-1", EditCheck::Accepted},
      {"S6_2.BondProceeds1", "-1", EditCheck::Refused},   {"S6_2.OtherBase3", "-1", EditCheck::Accepted},
      {"S6_3.PreciousExpenses2", "x", EditCheck::Refused}, {"S6_2.Bonds1", "12a", EditCheck::Refused},
      {"S6_4.S6_2_165", "-1", EditCheck::Refused},        {"S61.S61Line020", "abc", EditCheck::Refused},
      {"S62_2.S62Line106Xfer", "1500", EditCheck::Accepted},
  });
}

}  // namespace
}  // namespace ld::capitalgainstests
