// The pages of schedule 5 and schedule 569: the tab order, the yes/no groups and the keys the
// cells refuse (their layout is checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"

namespace ld::schedule5tests {
namespace {

using testing::PageCallRecorder;


const PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// The Tab key takes each province's line of taxable income, then its line of salaries, in the
// order of the provinces' codes.
TEST(Schedule5Cells, TabTakesEachProvinceInTurn) {
  std::vector<std::string> want;
  for (const char* code : {"03", "04", "05", "07", "08", "09", "11", "13", "15", "17", "19", "21", "23", "25", "26", "27"}) {
    const int line = 100 + std::stoi(code);
    want.push_back("S5Line" + std::to_string(line));
    want.push_back("S5Line" + std::to_string(line + 40));
  }
  EXPECT_EQ(build("S5").tabStops(), want);
}

// Each line of schedule 569's second page is a yes/no group of its own.
TEST(Schedule5Cells, Schedule569LinesAreGroupsOfTwo) {
  std::map<std::string, int> groups;
  for (const auto& r : build("S569_2").radios) ++groups[r.GroupName];
  EXPECT_EQ(groups.size(), 7u);
  for (const auto& [g, n] : groups) EXPECT_EQ(n, 2) << g;
}

// The amount cells refuse negative amounts and letters; a percentage above 100 and a date
// typed in another shape are refused by their formatters.
TEST(Schedule5Cells, BadKeysAreRefusedByTheFormatters) {
  testing::expectTypedKeys({
      {"S5.S5Line113", "250000", EditCheck::Accepted}, {"S5.S5Line113", "-5", EditCheck::Refused},
      {"S5.S5Line153", "12a", EditCheck::Refused},     {"S5_2.S5Line891", "-100", EditCheck::Refused},
      {"S5_4.S5Line410", "1000", EditCheck::Accepted}, {"S5_7.S5_7_36", "abc", EditCheck::Refused},
      {"S569.S569Line150", "50", EditCheck::Accepted}, {"S569.S569Line150", "150", EditCheck::Refused},
      {"S569_2.S569Line300", "-1", EditCheck::Refused},
  });
}

}  // namespace
}  // namespace ld::schedule5tests
