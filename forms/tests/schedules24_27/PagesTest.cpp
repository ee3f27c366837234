// The pages of schedules 24, 25 and 27 as their layout builders build them: page records,
// scripts named after their cells, the footer version line (the properties every page holds
// are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/PageCallRecorder.h"
#include "forms/tests/schedules24_27/Built.h"

namespace ld::schedules24_27 {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

// Holds the expected page record, footer cell and tab order of nine pages and runs one
// parameterised test over each. The page name is the key throughout: it selects the recorder that
// built() returns, prefixes the expected script selectors and names the test instance. The test
// settles the page record and footer first, then walks the recorded fields, hidden cells, page
// functions and checks.
struct PageCase {
  std::string name;
  int width, height, depth;
  std::string selector, title, ftitle, pdf, frPdf, footer;
  std::vector<std::string> tabChain;  // empty: not checked
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> s25TabChain() {
  std::vector<std::string> out;
  // Row by row: S25Name1, S25Equity1, S25Control1, then row 2, up to S25Control21, which makes 63
  // stops.
  for (int k = 1; k <= 21; ++k)
    for (const char* c : {"S25Name", "S25Equity", "S25Control"}) out.push_back(c + std::to_string(k));
  return out;
}

// Empty PDF names are expectations too: S24 and S27A must record none, and S27 to S27_4 no French
// one. An empty tab chain, by contrast, expects nothing; the order for S24 is tested in
// Schedule24Test.cpp.
const PageCase kPages[] = {
    {"S24", 816, 1056, 1056, "S24_169", "S24 First Return", "A24 Déclaration 1er", "", "", "S24_168", {}},
    {"S25", 816, 1056, 1056, "S25_205", "S25 Investment in Foreign Affiliate", "S25 Investment in Foreign Affiliate",
     "T2S25E.pdf", "T2S25F.pdf", "S25_204", s25TabChain()},
    {"S27", 816, 1196, 1056, "PrintMPPD", "S27 MPPD page 1", "A27 DPFP page 1", "T2S27E.pdf", "", "S27_37",
     {"S27_6", "S27ABLosses", "S27_13", "S27_17", "S27_18", "MPPDLarge"}},
    {"S27_2", 816, 1056, 1056, "S27_2_25", "S27 MPPD page 2", "A27 DPFP page 2", "T2S27E.pdf", "", "S27_2_24",
     {"S27Line120", "S27_2_5", "S27_2_6", "MPPD37", "MPPD33", "MPPD35", "MPPD49", "MPPD62", "MPPD76", "MPPD39", "MPPD40",
      "MPPD43"}},
    {"S27_3", 816, 1056, 1056, "S27_3_31", "S27 MPPD page 3", "A27 DPFP page 3", "T2S27E.pdf", "", "S27_3_30", {}},
    {"S27_4", 816, 1056, 1056, "S27_4_46", "S27 MPPD page 4", "A27 DPFP page 4", "T2S27E.pdf", "", "S27_4_45",
     {"MPPD75", "MPPD78", "MPPD81", "MPPD79"}},
    {"S27A", 816, 1056, 1056, "S27A_244", "MPPD Associates", "DPFP Associés", "", "", "S27A_243", {}},
    {"S27_5", 816, 1056, 1056, "S27_5_24", "S27 MPPD page 5", "A27 DPFP page 5", "T2S27E.pdf", "T2S27F.pdf", "S27_5_23",
     {"S27_5_10", "S27_5_13", "S27_5_15"}},
    {"S27_6", 816, 1056, 1056, "S27_6_82", "S27 MPPD page 6", "A27 DPFP page 6", "T2S27E.pdf", "T2S27F.pdf", "S27_6_81",
     {}},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordFooterAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  // Fatal on purpose: with no page call, or with several, the single page record compared below
  // would not stand for the page.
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
  // Must stop the test here, because v is dereferenced on the next lines.
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->TaxFormat, "TextFormatter2");
  EXPECT_TRUE(v->IsCalculated && !v->ZSuppress && !v->TabStop);

  auto expectSel = [&](const std::string& sel, const std::string& name) {
    if (!sel.empty()) EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    expectSel(f.ScriptSel, f.Name);
    // Closes the gap left by expectSel, which accepts an empty selector: a field without one must
    // also say that it has no script.
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop);
    EXPECT_EQ(f.Language, "Both");
  }
  for (auto& h : rec.nulls) {
    // Hidden cells are held to more than fields: a missing script is a failure here.
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    expectSel(h.ScriptSel, h.Name);
  }
  for (auto& h : rec.pageFunctions) expectSel(h.ScriptSel, h.Name);
  for (auto& k : rec.checks) expectSel(k.Script, k.Name);
  // Compares the whole sequence, so an extra stop, a missing one or two swapped ones all fail.
  if (!c.tabChain.empty()) EXPECT_EQ(rec.tabStops(), c.tabChain);
}

// The page name becomes the last part of the test name, so two rows with the same name would
// clash.
INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::schedules24_27
