// The pages of schedule 31: its row groups and what the formatters let a user type (the
// properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule31tests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// The rows the filing map writes as repeated records: every member names its group, record and
// field, and field 1 opens its record.
TEST(Schedule31Layout, RowGroupsFileEveryMemberUnderItsRecord) {
  struct Group {
    const char *page, *group;
    int records, fields;
  };
  const Group groups[] = {{"S31_3", "S31Part3", 4, 7},    {"S31_7", "S31Part20A", 4, 3}, {"S31_7", "S31Part20B", 4, 4},
                          {"S31_8", "S31Part20C", 4, 3},  {"S31_9", "S31Part16A", 3, 2}, {"S31_9", "S31Part16B", 3, 3},
                          {"S31_9", "S31Part16C", 3, 2},  {"S31_11", "S31Part21", 4, 6}, {"S31_12", "S31Part24", 5, 5}};
  for (const Group& g : groups) {
    SCOPED_TRACE(std::string(g.page) + " " + g.group);
    std::set<std::pair<int, int>> seen;
    for (const auto& [name, m] : built(g.page).groupArgs) {
      if (m.DataGroupName != g.group) continue;
      EXPECT_TRUE(seen.insert({m.RecordNumber, m.FieldIndex}).second) << name;
      EXPECT_EQ(m.GroupOrigin, m.FieldIndex == 1) << name;
      EXPECT_TRUE(m.RecordNumber >= 0 && m.RecordNumber < g.records && m.FieldIndex >= 1 && m.FieldIndex <= g.fields)
          << name;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(g.records * g.fields));
  }
}

// What a user may type: the field's own formatter decides.
TEST(Schedule31Input, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"S31_4.seeUser5", "-5", EditCheck::Refused},           // no negative amounts
      {"S31_5.S31Line460", "12a", EditCheck::Refused},        // letters
      {"S31_4b.S31_4_11", "123456789012", EditCheck::Accepted},
      {"S31_4b.S31_4_11", "1234567890123", EditCheck::Refused},  // at most 12 characters
      {"S31_8.S31Line7501", "-1", EditCheck::Refused},
      {"S31_13.S31Line755", "-2", EditCheck::Refused},        // a count of spaces has no sign either
      {"S31_11.S31_11_9", "25000", EditCheck::Accepted},
      {"S31_11.S31_11_7", "Jane Doe, electrician", EditCheck::Accepted},
  });
}

}  // namespace
}  // namespace ld::schedule31tests
