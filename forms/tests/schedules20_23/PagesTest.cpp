// The pages of schedules 20, 21 and 23 as their layout builders build them: page records,
// scripts named after their cells, the footer version line (the properties every page holds
// are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/PageCallRecorder.h"
#include "forms/tests/schedules20_23/Built.h"

namespace ld::schedules20_23 {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

// Compares what the layout builders of six pages recorded with a hand-written table, in one
// parameterised test run per page. Each row of kPages holds the expected size, titles, PDF names,
// print selector, footer cell and tab order. The test fetches the page's recorder through built()
// by name, then checks the page record, the footer cell, and the script names and flags of the
// recorded cells. A further page is covered by adding a row.
struct PageCase {
  std::string name;
  int width, height, depth;
  std::string selector, title, ftitle, pdf, frPdf, footer;
  std::vector<std::string> tabChain;  // empty: not checked
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported as S20_2 and
// not as a dump of the struct's bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Row by row through the upper table (A, B, D, E, F), then column H of the lower one.
std::vector<std::string> s20p5TabChain() {
  // Indexed by row as n - 1. The numbers in these names do not rise with the rows (row 3 is
  // sanUser16, row 4 is sanUser15), so they are listed and not generated like the other columns.
  const char* dates[] = {"sanUser13", "sanUser14", "sanUser16", "sanUser15", "sanUser18", "sanUser21",
                         "sanUser17", "sanUser20", "sanUser23", "sanUser19", "sanUser22", "sanUser24"};
  std::vector<std::string> out;
  for (int n = 1; n <= 12; ++n) {
    out.push_back(dates[n - 1]);
    // Row 1 gives sanUser13, S20_PartB_Line1, then D, E and F. Twelve rows of five and the twelve
    // H cells make 72 stops.
    for (const char* c : {"B", "D", "E", "F"}) out.push_back(std::string("S20_Part") + c + "_Line" + std::to_string(n));
  }
  for (int n = 1; n <= 12; ++n) out.push_back("S20_PartH_Line" + std::to_string(n));
  return out;
}

const PageCase kPages[] = {
    {"S20", 816, 1056, 1056, "PrintS20", "S20 Branch tax", "A20 Impôt de la partie XIV", "T2S20E.pdf", "T2S20F.pdf",
     "S20_26", {"S20_7", "S20_10", "S20_11", "S20_12", "S20_13", "S20_18", "S20_19", "S20_20", "S20_23"}},
    {"S20_2", 816, 1056, 1056, "S20_2_29", "S20 Branch tax 2", "A20 Impôt de la partie XIV 2", "T2S20E.pdf",
     "T2S20F.pdf", "S20_2_28", {"S20Line117", "S20_2_8", "S20_2_9", "S20_2_10", "S20_2_23", "S20Line510"}},
    {"S20_3", 816, 1056, 1056, "S20_3_17", "S20 Branch tax 3", "A20 Impôt de la partie XIV 3", "T2S20E.pdf",
     "T2S20F.pdf", "S20_3_16",
     {"S20_3_1", "S20_3_2", "S20_3_3", "S20_3_5", "S20_3_6", "S20_3_7", "S20_3_8", "S20_3_9", "S20_3_10", "S20_3_12",
      "S20_3_13"}},
    {"S20_4", 816, 1056, 1056, "S20_4_13", "S20 Branch tax 4", "A20 Impôt de la partie XIV 4", "T2S20E.pdf",
     "T2S20F.pdf", "S20_4_12", {"S20_4_1", "S20_4_2", "S20_4_3", "S20_4_4", "S20_4_5", "S20_4_6"}},
    {"S20_5", 814, 1054, 1056, "PrintS20_5", "", "", "T2S20E.pdf", "", "seeCalc206", s20p5TabChain()},
    {"S23", 816, 1188, 1056, "S23_124", "S23 Associates", "A23 Associés", "T2S23E.pdf", "T2S23F.pdf", "S23_125",
     {"S23Line075"}},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordFooterAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, c.width);
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, c.depth);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_EQ(p.PdfFile, c.pdf);
  EXPECT_EQ(p.FrPdfFile, c.frPdf);
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  for (auto& f : rec.pageFunctions) EXPECT_TRUE(f.Register) << f.Name;

  const UserEntryFieldArgs* v = rec.field(c.footer);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->TaxFormat, "TextFormatter2");
  EXPECT_TRUE(v->IsCalculated && !v->ZSuppress && !v->TabStop);

  auto expectSel = [&](const std::string& sel, const std::string& name) {
    // On page S20 the cell S20_7 must carry S20_S20_7_Script: as its selector. An empty selector
    // passes here, so whether one may be missing is left to the caller.
    if (!sel.empty()) EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    expectSel(f.ScriptSel, f.Name);
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    // Holds one way only: a cell with a script need not be calculated. Together with the next
    // check it rules out a cell that is both calculated and open to typing, since one needs
    // TabStop off and the other on.
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop);
    EXPECT_EQ(f.Language, "Both");
  }
  for (auto& h : rec.nulls) {
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    expectSel(h.ScriptSel, h.Name);
  }
  for (auto& h : rec.pageFunctions) expectSel(h.ScriptSel, h.Name);
  for (auto& k : rec.checks) expectSel(k.Script, k.Name);
  if (!c.tabChain.empty()) EXPECT_EQ(rec.tabStops(), c.tabChain);
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::schedules20_23
