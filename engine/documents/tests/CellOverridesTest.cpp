#include <gtest/gtest.h>

#include "engine/documents/DocumentOverrides.h"

namespace ld {
namespace {

using Copies = std::map<int, std::map<std::string, std::set<std::string>>>;

// Removing a copy renumbers the later ones in both registries; removing the last cell of a
// copy leaves no empty levels; a form whose copies are all gone counts as holding none.
TEST(CellOverridesTest, CopiesRenumberAndEmptyLevelsGo) {
  CellOverrides o;
  for (int copy = 0; copy < 3; ++copy) o.add("S1", copy, "S1_2", "Line" + std::to_string(copy), false);
  o.add("S1", 2, "S1_2", "Line9", true);
  o.add("S1", 2, "S1_2", "Line9", true);  // once only
  o.add("S2", 0, "S2", "Total", false);
  EXPECT_EQ(o.illegitimateCount(), 4);

  o.removeCopy("S1", 1);
  EXPECT_EQ(o.illegitimate().at("S1"), (Copies{{0, {{"S1_2", {"Line0"}}}}, {1, {{"S1_2", {"Line2"}}}}}));
  EXPECT_EQ(o.legitimate().at("S1"), (Copies{{1, {{"S1_2", {"Line9"}}}}}));
  EXPECT_EQ(o.illegitimateCount(), 3);

  o.remove("S2", 0, "S2", "Total", false);
  o.remove("S1", 1, "S1_2", "Line9", false);  // not in that registry: nothing changes
  EXPECT_EQ(o.illegitimate().count("S2"), 0u);
  EXPECT_EQ(o.legitimate().at("S1").size(), 1u);

  o.removeCopy("S1", 0);
  o.removeCopy("S1", 0);
  EXPECT_FALSE(o.hasForm("S1"));
  EXPECT_EQ(o.illegitimateCount(), 0);
  o.add("S3", 0, "S3", "A", true);
  EXPECT_TRUE(o.hasForm("S3"));
  o.removeForm("S3");
  EXPECT_FALSE(o.hasForm("S3"));
}

}  // namespace
}  // namespace ld
