// The pages of schedules 13, 14, 15 and 141: the tab chains, the pick lists and what a user may
// type (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::reservestests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// Schedule 13's tab chain: each Part 1 row's description and three amounts, then Part 2.
TEST(Schedule13Layout, TabChain) {
  std::vector<std::string> tabs;
  for (int k = 1; k <= 7; ++k)
    for (const char* c : {"Property", "RBalance", "RTransfer", "RChange"}) tabs.push_back(c + std::to_string(k));
  for (auto [a, t, c] : {std::tuple{110, 115, 8}, {130, 135, 9}, {150, 155, 10}, {190, 195, 12}, {210, 215, 13},
                         {230, 235, 14}}) {
    tabs.push_back("S13Line" + std::to_string(a));
    tabs.push_back("S13Line" + std::to_string(t));
    tabs.push_back("RChange" + std::to_string(c));
  }
  EXPECT_EQ(built("S13").tabStops(), tabs);
}

// Schedule 14's chain runs row by row: name, address, the five amounts, then the rest of
// the address block; the province and country boxes name their pick lists.
TEST(Schedule14Layout, TabChainAndPickLists) {
  const PageCallRecorder& rec = built("S14");
  std::vector<std::string> tabs, chain;
  for (int k = 0; k < 4; ++k)
    for (int n : {5, 7, 8, 9, 10, 11, 12, 14, 17, 21, 22, 25}) tabs.push_back("S14_" + std::to_string(n + 32 * k));
  for (auto& c : rec.calls)
    if ((c.kind == Kind::Field && rec.fields[c.index].TabStop) || c.kind == Kind::Combo) chain.push_back(c.name);
  EXPECT_EQ(chain, tabs);
  ASSERT_EQ(rec.combos.size(), 8u);
  EXPECT_EQ(rec.combo("S14_53")->CollectionName, "ProvincesAndStates");
  EXPECT_EQ(rec.combo("S14_121")->CollectionName, "Countries");
  EXPECT_EQ(rec.combo("S14_121")->DisplayIndex, 1);
  EXPECT_EQ(rec.combo("S14_121")->Y, 279 + 96 * 3 + 64);
}

// Schedule 15's chain: each plan row's six columns and address block, then line B.
TEST(Schedule15Layout, TabChain) {
  const PageCallRecorder& rec = built("S15");
  std::vector<std::string> tabs, chain;
  for (int k = 1; k <= 4; ++k)
    for (const char* col : {"100", "200", "300", "400", "500", "600", "500a", "500b", "500c", "500d", "500e"})
      tabs.push_back(std::string("S15Line") + col[0] + "00" + std::to_string(k) + (col + 3));
  tabs.push_back("S15LineB");
  for (auto& c : rec.calls)
    if ((c.kind == Kind::Field && rec.fields[c.index].TabStop) || c.kind == Kind::Combo) chain.push_back(c.name);
  EXPECT_EQ(chain, tabs);
  const UserEntryFieldArgs* b = rec.field("S15LineB");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->DataEntry && b->HasScript && !b->IsCalculated);
}

// Schedule 141: only the YES boxes, the first two options of line 198 and the radio buttons
// of line 110 are typed; page 2's amounts follow its boxes.
TEST(Schedule141Layout, TabChains) {
  const std::vector<std::string> page1{"S141_4", "S141_7", "S141_10", "S141_11", "S141_14", "S141_17", "S141_18",
                                       "S141_20", "S141_26", "S141_28", "S141_30", "S141_32", "S141_34"};
  EXPECT_EQ(built("S141").tabStops(), page1);
  const std::vector<std::string> page2{"S141200Y", "S141Line210", "S141Line211", "S141Line215", "S141Line216",
                                       "S141Line220", "S141Line225", "S141Line230", "S141Line231", "S141Line235",
                                       "S141Line236", "S141250Y", "S141255Y", "S141260Y", "S141265Y"};
  EXPECT_EQ(built("S141_2").tabStops(), page2);
  const auto& rec = built("S141");
  ASSERT_EQ(rec.radios.size(), 2u);
  for (auto& r : rec.radios) EXPECT_EQ(r.GroupName, "S141") << r.Name;
}

// What a user may type: each field's own formatter decides.
TEST(ReservesInput, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"S13.RBalance1", "1000", EditCheck::Accepted},
      {"S13.RBalance1", "-5", EditCheck::Refused},  // balances are never negative
      {"S13.RTransfer7", "-5", EditCheck::Refused},
      {"S13.RChange3", "-5", EditCheck::Accepted},  // a change may release a reserve
      {"S13.RChange3", "12a", EditCheck::Refused},
      {"S13.S13Line110", "x", EditCheck::Refused},
      {"S13.RChange14", "-250", EditCheck::Accepted},
      {"S13.Property1", std::string(175, 'a'), EditCheck::Accepted},
      {"S14.S14_8", "-1", EditCheck::Refused},
      {"S14.S14_108", "1234567890123", EditCheck::Refused},
      {"S14.S14_22", "K1A0B1", EditCheck::Accepted},
      {"S15.S15Line1001", "-1", EditCheck::Refused},
      {"S15.S15Line2003", "-100", EditCheck::Refused},
      {"S15.S15LineB", "12a", EditCheck::Refused},
      {"S141_2.S141Line210", "-1500", EditCheck::Accepted},  // a decrease
      {"S141_2.S141Line236", "12a", EditCheck::Refused},
      {"S141_2.S141Line225", "1234567890123", EditCheck::Refused},  // past 12 characters
  });
}

}  // namespace
}  // namespace ld::reservestests
