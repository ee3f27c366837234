// The pages as their layout builders build them: page records, scripts named after their cells,
// calculated fields kept out of the tab chain (the properties every page holds are checked with
// every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::albertasbd {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector, title, ftitle;
  size_t fields, hidden, functions, checks;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"AT2", "AT2_55", "Alberta SBD", "DPE Alberta", 48, 9, 1, 2},
    {"AT2_2", "PrintAT114", "Associates", "Associés", 36, 48, 1, 0},
    {"AT5", "AT5_87", "Political TC", "CI politiques", 39, 33, 0, 0},
    {"AT5_2", "AT5Line078", "Political TC 2", "CI politiques 2", 22, 0, 0, 0},
    {"AT4", "AT4_65", "Royalty TC 1", "CIR 1", 36, 67, 0, 2},
    {"AT4_2", "PrintAT128", "Royalty TC 2", "CIR 2", 43, 27, 0, 0},
    {"AT_RSI", "printSelector_RSI", "Alberta RSI", "RSI de l'Alberta", 35, 6, 0, 0},
    {"AT293", "AT293_69", "Loss Carry-Back", "Pertes à reporter", 48, 43, 0, 2},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordAndElements) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = testing::builtPage(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_EQ(p.PrnDepth, p.Height);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_TRUE(rec.hiddenCell(c.selector) || rec.field(c.selector)) << c.selector;
  EXPECT_EQ(rec.fields.size(), c.fields);
  EXPECT_EQ(rec.nulls.size(), c.hidden);
  EXPECT_EQ(rec.pageFunctions.size(), c.functions);
  EXPECT_EQ(rec.checks.size(), c.checks);
  for (const auto& f : rec.pageFunctions) EXPECT_TRUE(f.Register) << f.Name;
  for (const auto& h : rec.nulls) EXPECT_EQ(h.ScriptSel, c.name + "_" + h.Name + "_Script:");
  for (const auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    if (f.HasScript) EXPECT_EQ(f.ScriptSel, c.name + "_" + f.Name + "_Script:");
    // The summary writer fills its page's calculated cells itself.
    if (f.IsCalculated) EXPECT_TRUE((f.HasScript || c.name == "AT_RSI") && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop && !f.IsCalculated);
    EXPECT_EQ(f.Language, "Both");
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

// The associates' rows follow the work chart, seven copies a copy of the form, and the
// keyboard moves along a row before going down.
TEST(AssociatesPage, RowsTabAlongThenDown) {
  const PageCallRecorder& rec = testing::builtPage("AT2_2");
  std::vector<std::string> want;
  for (int i = 0; i < 7; ++i)
    for (const char* c : {"AlbertaAssociate", "AlbertaCAN", "ABAssPerCent"}) want.push_back(c + std::to_string(i));
  EXPECT_EQ(rec.tabStops(), want);
}

}  // namespace
}  // namespace ld::albertasbd
