// The pages of schedule 12 (pages 5 to 7), schedule 33 and schedule 37: the tab order and row
// groups of pages 6 and 7 (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::schedules12_33_37 {
namespace {

using testing::PageCallRecorder;

std::vector<std::string> rowsChain(const std::vector<std::vector<std::string>>& tables) {
  std::vector<std::string> out;
  for (auto& lines : tables)
    for (int r = 1; r <= 5; ++r)
      for (auto& l : lines) out.push_back("S12Line" + l + std::to_string(r));
  return out;
}

// The Tab key takes each country table of pages 6 and 7 row by row, the row's cells from left to
// right, five rows a table.
TEST(Schedule12Rows, TabTakesEachTableRowByRow) {
  EXPECT_EQ(testing::builtPage("SCH12_6").tabStops(),
            rowsChain({{"601", "600", "610", "611", "615"}, {"620", "630"}, {"651", "650", "655", "660", "665"},
                       {"670", "680"}}));
  EXPECT_EQ(testing::builtPage("SCH12_7").tabStops(),
            rowsChain({{"701", "700", "705", "710", "711"}, {"715", "720", "730"}, {"751", "750", "755", "760", "765"},
                       {"770", "780"}}));
}

// The rows of the country tables of schedule 12 are registered with their row groups, one
// record a row, the first field of each record its origin.
TEST(Schedule12Rows, RowGroupsOfPagesSixAndSeven) {
  const PageCallRecorder& six = testing::builtPage("SCH12_6");
  EXPECT_EQ(six.fields.size(), 94u);
  EXPECT_EQ(six.nulls.size(), 116u);
  EXPECT_EQ(six.grouped, 85);
  const PageCallRecorder& seven = testing::builtPage("SCH12_7");
  EXPECT_EQ(seven.fields.size(), 98u);
  EXPECT_EQ(seven.nulls.size(), 107u);
  EXPECT_EQ(seven.grouped, 90);
  // Lines 730 and 780 take negative amounts; the other amounts do not.
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(seven.field("S12Line730" + std::to_string(r))->TaxFormat, "CurrencyFormatter11");
    EXPECT_EQ(seven.field("S12Line780" + std::to_string(r))->TaxFormat, "CurrencyFormatter11");
    EXPECT_EQ(seven.field("S12Line720" + std::to_string(r))->TaxFormat, "CurrencyFormatter1");
  }
}

}  // namespace
}  // namespace ld::schedules12_33_37
