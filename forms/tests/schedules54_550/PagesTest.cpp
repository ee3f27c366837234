// The pages of schedule 54 and of Ontario schedules 546, 548 and 550: schedule 550's groups
// (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedules54_550tests {
namespace {

using testing::PageCallRecorder;

// Each Yes/No question of schedule 550 is a radio group of its own: answering one question
// leaves the answers to the others alone.
TEST(Schedule550Layout, EachQuestionIsAGroupOfItsOwn) {
  const PageCallRecorder& rec = testing::builtPage("S550");
  const std::pair<const char*, const char*> questions[] = {
      {"S550Line150", "S550_12"}, {"S550Line200", "S550_16"}, {"S550Line210", "S550_18"}};
  std::vector<std::string> groups;
  for (auto [yes, no] : questions) {
    ASSERT_NE(rec.radio(yes), nullptr);
    ASSERT_NE(rec.radio(no), nullptr);
    EXPECT_EQ(rec.radio(yes)->GroupName, rec.radio(no)->GroupName);
    groups.push_back(rec.radio(yes)->GroupName);
  }
  EXPECT_NE(groups[0], groups[1]);
  EXPECT_NE(groups[1], groups[2]);
  EXPECT_NE(groups[0], groups[2]);
}

// The placement rows of page 2 join their row groups under record 0, by field.
TEST(Schedule550Layout, PlacementRowsJoinTheirGroups) {
  const PageCallRecorder& rec = testing::builtPage("S550_2");
  int institutions = 0, students = 0;
  for (const auto& [name, g] : rec.groupArgs) {
    EXPECT_EQ(g.RecordNumber, 0) << name;
    EXPECT_FALSE(g.GroupOrigin) << name;
    if (g.DataGroupName == "S550A") {
      ++institutions;
      EXPECT_TRUE(g.FieldIndex == 2 || g.FieldIndex == 3) << name;
    }
    if (g.DataGroupName == "S550C") {
      ++students;
      EXPECT_TRUE(g.FieldIndex >= 2 && g.FieldIndex <= 5) << name;
    }
  }
  EXPECT_EQ(institutions, 10);
  EXPECT_EQ(students, 20);
}

}  // namespace
}  // namespace ld::schedules54_550tests
