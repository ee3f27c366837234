// Schedule 50: the shareholder rows and what their cells let the user type (its layout is
// checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"

namespace ld::shareholdertests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& built() { return testing::builtPage("S50"); }

// The ten shareholder rows stand one pitch apart in one column, in both languages.
TEST(Schedule50Cells, ShareholderRowsStandOnePitchApart) {
  std::vector<const UserEntryFieldArgs*> rows;
  for (int k = 1; k <= 10; ++k) {
    rows.push_back(built().field("S50Shareholder" + std::to_string(k)));
    ASSERT_TRUE(rows.back()) << k;
  }
  const int pitch = rows[1]->Y - rows[0]->Y;
  EXPECT_GE(pitch, rows[0]->Height);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Y - rows[i - 1]->Y, pitch) << rows[i]->Name;
    EXPECT_EQ(rows[i]->frY - rows[i - 1]->frY, pitch) << rows[i]->Name;
    EXPECT_EQ(rows[i]->X, rows[0]->X) << rows[i]->Name;
  }
}

// What the entry cells let the user type: letters in a percentage or SIN, a negative
// percentage, a business number over its length.
TEST(Schedule50Cells, BadKeysAreRefusedByTheFormatters) {
  testing::expectTypedKeys({
      {"S50.S50Common1", "25", EditCheck::Accepted},
      {"S50.S50Common1", "12a", EditCheck::Refused},
      {"S50.S50Common1", "-5", EditCheck::Refused},
      {"S50.S50SIN1", "046454286", EditCheck::Accepted},
      {"S50.S50SIN1", "04645x", EditCheck::Refused},
      {"S50.S50SIN1", "0464542861", EditCheck::Refused},
      {"S50.S50BN1", "046454286RC0001", EditCheck::Accepted},
      {"S50.S50BN1", "046454286RC00011", EditCheck::Refused},
  });
}

}  // namespace
}  // namespace ld::shareholdertests
