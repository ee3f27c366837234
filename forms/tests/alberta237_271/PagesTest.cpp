// The Alberta resource, research and allocation pages as their layout builders build them:
// page records, hidden cells stacked in the margin, scripts named after their cells and the tab
// chains (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::alberta237_271 {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector, title, ftitle;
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
    {"AT237", "PrintAT237", "Alberta resources", "Ressources", 18, 22, 0,
     named("AT237_", {6, 7, 10, 11, 14, 16, 17, 22, 24, 28, 30, 32, 34, 37})},
    {"AT237_2", "AT237_2_43", "Alberta resources 2", "Ressources 2", 15, 26, 0,
     named("AT237_2_", {5, 6, 11, 13, 14, 17, 20, 23, 24, 27, 28, 35, 36})},
    {"AT237_3", "AT237_3_46", "Alberta resources 3", "Ressources 3", 16, 28, 0,
     named("AT237_3_", {5, 6, 11, 12, 15, 17, 22, 26, 27, 30, 31, 39})},
    {"AT237_4", "AT237_4_66", "Alberta resources 4", "Ressources 4", 24, 38, 0,
     {"AT237_4_5", "AT237_4_6", "AT237_4_10", "AT237_4_11", "AT237_4_14", "AT237_4_16", "AT237_4_18", "AT237_4_19",
      "AT237_4_23", "AT237_4_24", "AT237_4_28", "AT237Line169", "AT237Line189", "AT237_4_39", "AT237_4_40",
      "AT237_4_43", "AT237_4_44", "AT237_4_45", "AT237_4_48", "AT237_4_50", "AT237_4_51"}},
    {"AT237_5", "AT237_5_153", "Alberta resources 5", "Ressources 5", 81, 99, 0, foreignTabs(5)},
    {"AT237_6", "AT237_6_153", "Alberta resources 6", "Ressources 6", 86, 99, 0, foreignTabs(6)},
    {"AT238", "AT238_21", "Alberta SR&ED", "RS&DE de l'Alberta", 4, 14, 0, named("AT238_", {11, 12, 17})},
    {"AT271", "AT271_50", "Income Allocation", "Allocation du Rev", 22, 21, 5, {}},
    {"AT271_2", "AT271_2_52", "Special Allocation", "Allocation spéciale", 17, 33, 7,
     named("AT271_2_", {23, 24, 25, 26, 29, 30, 31, 32, 38, 39, 41, 42, 47})},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordHiddenCellsScriptsAndTabs) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = testing::builtPage(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, 1056);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  EXPECT_EQ(rec.nulls.size(), c.hidden);
  EXPECT_EQ(rec.fields.size(), c.fields);
  EXPECT_EQ(rec.checks.size(), c.checks);
  EXPECT_TRUE(rec.radios.empty() && rec.pageFunctions.empty());

  // Hidden cells stack in the margin in creation order.
  int k = 0;
  for (const auto& h : rec.nulls) {
    SCOPED_TRACE(h.Name);
    EXPECT_EQ(h.ScriptSel, c.name + "_" + h.Name + "_Script:");
    EXPECT_EQ(h.X, 1);
    EXPECT_EQ(h.Y, 5 + 17 * k++);
    EXPECT_EQ(h.Width, 30);
    EXPECT_EQ(h.Height, 16);
  }
  for (const auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    if (f.HasScript) EXPECT_EQ(f.ScriptSel, c.name + "_" + f.Name + "_Script:");
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop && !f.IsCalculated);
    EXPECT_EQ(f.Language, "Both");
  }
  for (const auto& b : rec.checks) {
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(b.Script, c.name + "_" + b.Name + "_Script:");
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
  struct Typed {
    const char *page, *cell, *text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"AT237", "AT237_6", "1500", EditCheck::Accepted},
      {"AT237", "AT237_6", "-5", EditCheck::Refused},
      {"AT237_3", "AT237_3_39", "12a", EditCheck::Refused},
      {"AT237_4", "AT237_4_43", "1234567890123", EditCheck::Refused},
      {"AT237_5", "AT237_5_9", "999999999999", EditCheck::Accepted},
      {"AT237_6", "AT237_6_46", "-1", EditCheck::Refused},
      {"AT238", "AT238_17", "-100", EditCheck::Refused},
      {"AT271_2", "AT271_2_25", "abc", EditCheck::Refused},
      {"AT271_2", "AT271_2_25", "1200", EditCheck::Accepted},
      {"AT271_2", "AT271_2_29", "-3", EditCheck::Refused},
      {"AT271_2", "AT271_2_47", "30000", EditCheck::Accepted},
  };
  FormatContext ctx;
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string(t.page) + "." + t.cell + " '" + t.text + "'");
    const UserEntryFieldArgs* f = testing::builtPage(t.page).field(t.cell);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DataEntry);
    TaxFormatterPtr fmt = formbankFormatter(f->TaxFormat);
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(t.text, selection, ctx), t.answer);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::alberta237_271
