// The Alberta schedule pages as their layout builders build them: the cells each page holds,
// the cell its printing follows, which cells are calculated and which typed, and the tab chains
// (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::alberta14_190 {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector;
  size_t hidden, fields, radios;
  std::vector<std::string> tabChain;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> at170Tabs() {
  std::vector<std::string> out{"AT170_6", "AT170_7", "AT13Line061"};
  for (int n = 9; n <= 32; ++n) out.push_back("AT170_" + std::to_string(n));
  return out;
}

std::vector<std::string> at173_2Tabs() {
  std::vector<std::string> out{"AT173_2_5",   "AT173_2_6",   "AT173_2_11", "AT173_2_12", "AT173_2_22",
                               "AT21Line079", "AT21Line099", "AT173_2_40", "AT173_2_43"};
  const int first[] = {59, 68, 77, 86, 95};
  for (int r = 0; r < 5; ++r) {
    out.push_back("AT21Line131" + std::to_string(r + 1));
    for (int j = 0; j < 4; ++j) out.push_back("AT173_2_" + std::to_string(first[r] + j));
  }
  return out;
}

std::vector<std::string> at18_2Tabs() {
  std::vector<std::string> out;
  for (int k = 0; k < 12; ++k)
    for (int i = 4; i <= 9; ++i) out.push_back("AT18_2_" + std::to_string(11 * k + i));
  return out;
}

std::vector<std::string> at176Tabs() {
  std::vector<std::string> out{"AT176_6", "AT176_9", "AT176_15", "AT176_22", "AT176_24"};
  for (int n = 27; n <= 57; n += 2) out.push_back("AT176_" + std::to_string(n));
  out.push_back("AT176_59");
  return out;
}

std::vector<std::string> at176_2Tabs() {
  std::vector<std::string> out;
  for (int b : {5, 14, 23, 32, 43, 52, 61, 70})
    for (int i : {1, 2, 3, 4, 5, 7}) out.push_back("AT176_2_" + std::to_string(b + i));
  return out;
}

std::vector<std::string> at190_3Tabs() {
  std::vector<std::string> out{"AT190_3_4", "AT190_3_5", "AT190_3_6"};
  for (int n : {15, 22, 29, 36, 43, 50, 57}) out.push_back("AT190_3_" + std::to_string(n));
  for (int n : {60, 66, 72, 78, 84})
    for (int i : {0, 2, 4}) out.push_back("AT190_3_" + std::to_string(n + i));
  return out;
}

std::vector<std::string> at190_LTabs() {
  std::vector<std::string> out;
  for (int k = 1; k <= 12; ++k)
    for (int j = 2; j <= 4; ++j) out.push_back("AT190_L_" + std::to_string(7 * k - 1 + j));
  for (int n = 96; n <= 108; ++n) out.push_back("AT190_L_" + std::to_string(n));
  return out;
}

const PageCase kPages[] = {
    {"AT14", "PrintABCEC", 11, 16, 0,
     {"AT14_6", "AT14_8", "AT14_10", "AT14_12", "AT14_16", "AT14_18", "AT14_20", "AT14_24"}},
    {"AT14_2", "AT14_2_26", 7, 15, 0, {"AT14_2_6", "AT14_2_8", "AT14_2_10", "AT14_2_12", "AT14_2_15"}},
    {"AT170", "AT170_37", 30, 33, 0, at170Tabs()},
    {"AT173", "PrintABLosses", 15, 33, 0,
     {"AT173_7", "AT173_16", "AT173_17", "AT173_22", "AT173_30", "AT173_39", "AT173_40"}},
    {"AT173_2", "AT173_2_101", 34, 63, 0, at173_2Tabs()},
    {"AT18", "PrintAT18", 3, 37, 2, {"AT18_6", "AT18_36", "AT18_37"}},
    {"AT176", "PrintAT176", 9, 34, 4, at176Tabs()},
    {"AT176_2", "AT176_2_83", 17, 63, 0, at176_2Tabs()},
    {"AT190_2", "AT190_2_16", 2, 13, 2,
     {"AT190_2_10", "AT190_2_12", "AT190_2_13", "AT190_FirmName", "AT190_2_14", "AT190_2_15"}},
    {"AT190_3", "AT190_3_92", 14, 45, 0, at190_3Tabs()},
    {"AT190_L", "AT190_L_110", 1, 108, 0, at190_LTabs()},
    {"AT18_2", "AT18_2_140", 50, 89, 0, at18_2Tabs()},
};

class Page : public ::testing::TestWithParam<PageCase> {};

// The page shows as a split page whose tab reads its title; its printing follows a hidden cell;
// every hidden cell and page function has a script; a calculated cell is never typed and a typed
// cell is a tab stop; radio buttons form the page's one group, tab stops unless scripted.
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
  EXPECT_TRUE(rec.checks.empty());
  EXPECT_EQ(rec.radios.size(), c.radios);
  for (const auto& b : rec.radios) {
    EXPECT_EQ(b.GroupName, c.name) << b.Name;
    EXPECT_EQ(b.TabStop, b.Script.empty()) << b.Name;
  }
  EXPECT_EQ(rec.nulls.size(), c.hidden);
  for (const auto& h : rec.nulls) EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
  for (const auto& f : rec.pageFunctions) {
    EXPECT_TRUE(f.Register) << f.Name;
    EXPECT_FALSE(f.ScriptSel.empty()) << f.Name;
  }
  EXPECT_EQ(rec.fields.size(), c.fields);
  testing::expectCalculatedFieldsUntyped(rec);
  for (const auto& f : rec.fields) EXPECT_EQ(f.Language, "Both") << f.Name;
  EXPECT_EQ(rec.tabStops(), c.tabChain);
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::alberta14_190
