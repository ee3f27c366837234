// The Alberta summary of AT1 exemption, schedule 12 (two pages) and schedule 13: the tab chains,
// schedule 13's row grid and row group, and what a user may type (the properties every page
// holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::albertatests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

TEST(AlbertaLayout, TabChains) {
  EXPECT_EQ(built("AT100").tabStops(), (std::vector<std::string>{"AT100_3", "AT100_15"}));
  EXPECT_EQ(built("AT112_1").tabStops(),
            (std::vector<std::string>{"AT112_1_41", "AT112_1_47", "AT112_1_53", "AT112_1_59", "AT12Line024",
                                      "AT12Line042", "AT112_1_127", "AT112_1_129", "AT112_1_133", "AT112_1_136",
                                      "AT112_1_137", "AT112_1_138", "AT112_1_141", "AT112_1_144", "AT112_1_146",
                                      "AT112_1_147"}));
  EXPECT_EQ(built("AT112_2").tabStops(), std::vector<std::string>{"AT12Line104"});
  // Schedule 13: columns 1 to 5, 9 and 12 of each class row, row after row.
  std::vector<std::string> tabs;
  for (int r = 0; r < 11; ++r)
    for (int c : {1, 2, 3, 4, 5, 9, 12}) tabs.push_back("AT13_" + std::to_string(14 + c + 28 * r));
  EXPECT_EQ(built("AT13").tabStops(), tabs);
}

// The class rows of schedule 13: thirteen columns at their places, the check box above
// column 11 (two pixels higher on row 6), the last column and the counters named apart.
TEST(AlbertaLayout, Schedule13RowGrid) {
  const PageCallRecorder& rec = built("AT13");
  const int rowY[] = {287, 322, 356, 391, 426, 462, 496, 531, 566, 600, 635};
  const int colX[] = {40, 89, 192, 265, 345, 404, 493, 556, 644, 677, 744, 844, 940};
  for (int r = 1; r <= 11; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    for (int c = 1; c <= 13; ++c) {
      const std::string name = c == 13 ? "AUCCEnd" + std::to_string(r) : "AT13_" + std::to_string(14 + c + 28 * (r - 1));
      const UserEntryFieldArgs* f = rec.field(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_EQ(f->X, colX[c - 1]) << name;
      EXPECT_EQ(f->Y, rowY[r - 1]) << name;
      const bool entry = c <= 5 || c == 9 || c == 12;
      EXPECT_EQ(f->DataEntry, entry) << name;
      EXPECT_TRUE(f->HasScript) << name;
    }
    const CheckBoxArgs* box = rec.check(r == 1 ? "AT13_13" : "AT13_" + std::to_string(12 + 28 * (r - 1)));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->X, 767);
    EXPECT_EQ(box->Y, rowY[r - 1] - (r == 6 ? 18 : 16));
  }
  for (const char* n : {"AT13_12", "ABCCACount", "ABCCALineCount", "AT13_294", "AT13_312", "AT13_347", "AT13Flag"})
    EXPECT_NE(rec.hiddenCell(n), nullptr) << n;
  EXPECT_EQ(rec.field("AT13_23")->TaxFormat, "TextFormatter2");
  EXPECT_EQ(rec.hiddenCell("AT13_38")->TaxFormat, "TextFormatter2");
  EXPECT_EQ(rec.hiddenCell("AT13_37")->TaxFormat, "NumericFormatter3");
  EXPECT_EQ(rec.field("AT13_2")->Kerning, 10);
  EXPECT_EQ(rec.field("AT13_3")->Kerning, 8);
}

// What a user may type: each field's own formatter decides.
TEST(AlbertaInput, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"AT112_1.AT112_1_41", "1500", EditCheck::Accepted},
      {"AT112_1.AT112_1_41", "-5", EditCheck::Refused},  // no negative entered amounts
      {"AT112_1.AT12Line024", "12a", EditCheck::Refused},
      {"AT112_1.AT112_1_146", "1234567890123", EditCheck::Refused},  // past 12 characters
      {"AT112_1.AT112_1_136", std::string(256, 'a'), EditCheck::Accepted},
      {"AT112_1.AT112_1_136", std::string(257, 'a'), EditCheck::Refused},
      {"AT112_2.AT12Line104", "2500", EditCheck::Accepted},
      {"AT112_2.AT12Line104", "x", EditCheck::Refused},
      {"AT13.AT13_15", "8", EditCheck::Accepted},
      {"AT13.AT13_15", "8a", EditCheck::Refused},
      {"AT13.AT13_16", "-100", EditCheck::Refused},
      {"AT13.AT13_26", "abc", EditCheck::Refused},
      {"AT13.AT13_306", "999999999999", EditCheck::Accepted},
  });
}

}  // namespace
}  // namespace ld::albertatests
