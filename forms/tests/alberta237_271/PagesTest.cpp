// The Alberta resource, research and allocation pages as their layout builders build them: the
// cells each page holds, the cell its printing follows, which cells are calculated and which
// typed, the tab chains, the foreign pages' row group and what a user may type (the properties
// every page holds are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"

namespace ld::alberta237_271 {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector;
  size_t hidden, fields, checks;
  std::vector<std::string> tabChain;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> foreignTabs(int page) {
  std::vector<std::string> out;
  const std::string p = "AT237_" + std::to_string(page) + "_";
  for (int r = 1; r <= 5; ++r)
    for (int c : {8 * r, 8 * r + 1, 8 * r + 2, 8 * r + 3})
      if (page == 5 || c != 8 * r + 1) out.push_back(p + std::to_string(c));
  for (int r = 1; r <= 5; ++r) out.push_back(p + std::to_string(7 * r + 39));
  for (int r = 1; r <= 5; ++r)
    for (int c : {8 * r + 76, 8 * r + 78, 8 * r + 79}) out.push_back(p + std::to_string(c));
  return out;
}

std::vector<std::string> named(const std::string& prefix, std::vector<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(prefix + std::to_string(n));
  return out;
}

const PageCase kPages[] = {
    {"AT237", "PrintAT237", 18, 22, 0, named("AT237_", {6, 7, 10, 11, 14, 16, 17, 22, 24, 28, 30, 32, 34, 37})},
    {"AT237_2", "AT237_2_43", 15, 26, 0, named("AT237_2_", {5, 6, 11, 13, 14, 17, 20, 23, 24, 27, 28, 35, 36})},
    {"AT237_3", "AT237_3_46", 16, 28, 0, named("AT237_3_", {5, 6, 11, 12, 15, 17, 22, 26, 27, 30, 31, 39})},
    {"AT237_4", "AT237_4_66", 24, 38, 0,
     {"AT237_4_5", "AT237_4_6", "AT237_4_10", "AT237_4_11", "AT237_4_14", "AT237_4_16", "AT237_4_18", "AT237_4_19",
      "AT237_4_23", "AT237_4_24", "AT237_4_28", "AT237Line169", "AT237Line189", "AT237_4_39", "AT237_4_40",
      "AT237_4_43", "AT237_4_44", "AT237_4_45", "AT237_4_48", "AT237_4_50", "AT237_4_51"}},
    {"AT237_5", "AT237_5_153", 81, 99, 0, foreignTabs(5)},
    {"AT237_6", "AT237_6_153", 86, 99, 0, foreignTabs(6)},
    {"AT238", "AT238_21", 4, 14, 0, named("AT238_", {11, 12, 17})},
    {"AT271", "AT271_50", 22, 21, 5, {}},
    {"AT271_2", "AT271_2_52", 17, 33, 7, named("AT271_2_", {23, 24, 25, 26, 29, 30, 31, 32, 38, 39, 41, 42, 47})},
};

class Page : public ::testing::TestWithParam<PageCase> {};

// The page shows as a split page whose tab reads its title; its printing follows a hidden cell;
// every hidden cell has a script; a calculated cell is never typed and a typed cell is a tab
// stop; the check boxes are all worked out.
TEST_P(Page, CellsPrintCellAndTabs) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = testing::builtPage(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Tooltip, p.Title);
  EXPECT_EQ(p.FTooltip, p.FTitle);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  EXPECT_EQ(rec.nulls.size(), c.hidden);
  EXPECT_EQ(rec.fields.size(), c.fields);
  EXPECT_EQ(rec.checks.size(), c.checks);
  EXPECT_TRUE(rec.radios.empty() && rec.pageFunctions.empty());
  for (const auto& h : rec.nulls) EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
  testing::expectCalculatedFieldsUntyped(rec);
  for (const auto& f : rec.fields) EXPECT_EQ(f.Language, "Both") << f.Name;
  for (const auto& b : rec.checks) {
    SCOPED_TRACE(b.Name);
    EXPECT_FALSE(b.Script.empty());
    EXPECT_TRUE(b.IsCalculated && !b.DataEntry && !b.TabStop);
  }
  EXPECT_EQ(rec.tabStops(), c.tabChain);
}

// Pages 5 and 6 place 90 cells in the row group ABCCATable: records 0 to 4 over the regular
// table, 5 to 9 over the successor table, the first field of each record its origin.
TEST(AlbertaForeignPages, RowGroupPositions) {
  struct Position {
    int cell, record, field;
  };
  const Position positions[] = {{12, 0, 1}, {14, 0, 3}, {19, 0, 8},  {38, 3, 3},   {43, 3, 8},   {44, 4, 1},
                                {57, 4, 14}, {88, 5, 1}, {95, 5, 8}, {120, 9, 1}, {133, 9, 14}};
  for (const char* page : {"AT237_5", "AT237_6"}) {
    SCOPED_TRACE(page);
    std::map<std::string, DataGroupArgs> group;
    for (const auto& [name, g] : testing::builtPage(page).groupArgs) {
      EXPECT_EQ(g.DataGroupName, "ABCCATable") << name;
      EXPECT_TRUE(group.emplace(name, g).second) << name;
    }
    EXPECT_EQ(group.size(), 90u);
    for (const Position& p : positions) {
      const std::string name = std::string(page) + "_" + std::to_string(p.cell);
      ASSERT_TRUE(group.count(name)) << name;
      EXPECT_EQ(group[name].RecordNumber, p.record) << name;
      EXPECT_EQ(group[name].FieldIndex, p.field) << name;
      EXPECT_EQ(group[name].GroupOrigin, p.field == 1) << name;
    }
    for (int outside : {5, 6, 11, 58, 134, 149})
      EXPECT_FALSE(group.count(std::string(page) + "_" + std::to_string(outside))) << outside;
  }
}

// What a user may type: each field's own formatter decides (no negative entries, no letters in
// amounts or counts, at most 12 characters).
TEST(AlbertaScheduleInput, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"AT237.AT237_6", "1500", EditCheck::Accepted},
      {"AT237.AT237_6", "-5", EditCheck::Refused},
      {"AT237_3.AT237_3_39", "12a", EditCheck::Refused},
      {"AT237_4.AT237_4_43", "1234567890123", EditCheck::Refused},
      {"AT237_5.AT237_5_9", "999999999999", EditCheck::Accepted},
      {"AT237_6.AT237_6_46", "-1", EditCheck::Refused},
      {"AT238.AT238_17", "-100", EditCheck::Refused},
      {"AT271_2.AT271_2_25", "abc", EditCheck::Refused},
      {"AT271_2.AT271_2_25", "1200", EditCheck::Accepted},
      {"AT271_2.AT271_2_29", "-3", EditCheck::Refused},
      {"AT271_2.AT271_2_47", "30000", EditCheck::Accepted},
  }, testing::TypedInto::EntryFields);
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::alberta237_271
