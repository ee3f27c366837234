// Schedule 50: the shareholder rows and what their cells let the user type (its layout is
// checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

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
  struct Typed {
    const char *cell, *text;
    bool accepted;
  };
  const Typed typed[] = {
      {"S50Common1", "25", true},          {"S50Common1", "12a", false},
      {"S50Common1", "-5", false},         {"S50SIN1", "046454286", true},
      {"S50SIN1", "04645x", false},        {"S50SIN1", "0464542861", false},
      {"S50BN1", "046454286RC0001", true}, {"S50BN1", "046454286RC00011", false},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    const UserEntryFieldArgs* f = built().field(t.cell);
    ASSERT_NE(f, nullptr) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted,
              t.accepted)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::shareholdertests
