// The continuity page and schedule 31's first page as their builders build them: page records,
// the kinds of cell with their formats, the tab chain over the balances typed, and every script
// bound to its own cell.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/BuiltPage.h"

namespace ld::itctests {
namespace {

using testing::builtPage;
using testing::Kind;
using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector, title, ftitle, pdf, frPdf, footer;
  size_t fields, hidden, labels, lines;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S31_ITC", "S31_ITC_486", "ITC Continuity", "CII Report", "", "", "S31_ITC_485", 269, 211, 35, 3},
    {"S31", "S31_1", "S31 Investment Tax Credit", "A31 Crédit d'impôt d'investissement", "T2S31E.pdf", "T2S31F.pdf",
     "S31_2", 1, 1, 61, 0},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordElementsAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = builtPage(c.name);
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
  EXPECT_EQ(p.PdfFile, c.pdf);
  EXPECT_EQ(p.FrPdfFile, c.frPdf);
  EXPECT_EQ(rec.fields.size(), c.fields);
  EXPECT_EQ(rec.nulls.size(), c.hidden);
  EXPECT_EQ(rec.labels.size(), c.labels);
  EXPECT_EQ(rec.lines.size(), c.lines);
  EXPECT_EQ(rec.count(Kind::Diags), 0u);
  EXPECT_TRUE(rec.pageFunctions.empty() && rec.checks.empty() && rec.combos.empty());
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);

  const UserEntryFieldArgs* footer = rec.field(c.footer);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->TaxFormat, "TextFormatter2");
  EXPECT_EQ(footer->HAlign, 2);
  EXPECT_TRUE(footer->IsCalculated && !footer->ZSuppress && !footer->TabStop && !footer->DataEntry);

  // Every script is bound to the cell it is named after, and the class answers it.
  auto cls = ClassRegistry::shared().find(c.name + "T22013");
  ASSERT_TRUE(cls);
  std::set<std::string> names;
  auto bound = [&](const std::string& sel, const std::string& name) {
    EXPECT_TRUE(names.insert(name).second) << name << " built twice";
    if (sel.empty()) return;
    EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
    EXPECT_TRUE(cls->respondsTo(sel)) << sel;
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    bound(f.ScriptSel, f.Name);
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    EXPECT_EQ(f.IsCalculated, f.HasScript);
    EXPECT_EQ(f.DataEntry, !f.IsCalculated);
    EXPECT_EQ(f.TabStop, f.DataEntry);
    EXPECT_EQ(f.TaxFont, "Font1");
    EXPECT_FALSE(f.Legitimate || f.IMMUTABLE || f.MultiLine || f.UseExtraSpace);
  }
  for (auto& h : rec.nulls) {
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    bound(h.ScriptSel, h.Name);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

// The continuity page's visible cells by kind: the dates, the calculated amounts and the balances
// typed for rows 1 to 21, on the grid of their tables, the same in both languages.
TEST(ContinuityPage, CellKindsFormatsAndGrid) {
  const PageCallRecorder& rec = builtPage("S31_ITC");
  std::map<std::string, int> kinds;
  const std::set<int> amountX = {256, 356, 463, 569, 676};
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(f.X == f.frX && f.Y == f.frY && f.Width == f.FrWidth && f.Height == f.FrHeight);
    if (f.Name == "S31_ITC_485") continue;
    EXPECT_EQ(f.Width, 81);
    EXPECT_EQ(f.Height, 16);
    if (f.TaxFormat == "DateFormatter1") {
      ++kinds["date"];
      EXPECT_TRUE(f.X == (f.Y < 600 ? 176 : 183));
      EXPECT_EQ(f.HAlign, 2);
      EXPECT_FALSE(f.ZSuppress);
    } else {
      ++kinds[f.TaxFormat];
      EXPECT_EQ(f.TaxFormat, f.DataEntry ? "CurrencyFormatter1" : "CurrencyFormatter2");
      EXPECT_TRUE(amountX.count(f.X));
      EXPECT_EQ(f.HAlign, 3);
      EXPECT_TRUE(f.ZSuppress);
    }
    // Rows of 16 from 223 (the current year), 247 to 567 (rows 1 to 21), totals at 591;
    // the unused table 655 to 975 and its totals at 999.
    const bool onGrid = f.Y == 223 || f.Y == 591 || f.Y == 999 || (f.Y >= 247 && f.Y <= 567 && (f.Y - 247) % 16 == 0) ||
                        (f.Y >= 655 && f.Y <= 975 && (f.Y - 655) % 16 == 0);
    EXPECT_TRUE(onGrid) << f.Y;
  }
  EXPECT_EQ(kinds["date"], 43);
  EXPECT_EQ(kinds["CurrencyFormatter2"], 120);
  EXPECT_EQ(kinds["CurrencyFormatter1"], 105);

  // The tab chain: the 105 balances, row by row from row 1 to row 21, left to right.
  std::vector<std::string> chain = rec.tabStops();
  ASSERT_EQ(chain.size(), 105u);
  EXPECT_EQ(chain.front(), "S31_ITC_18");
  EXPECT_EQ(chain[5], "S31_ITC_29");
  EXPECT_EQ(chain[14], "S31_ITC_47");
  EXPECT_EQ(chain.back(), "S31_ITC_336");
  int lastY = 0, lastX = 0;
  for (const std::string& n : chain) {
    const UserEntryFieldArgs* f = rec.field(n);
    EXPECT_TRUE(f->Y > lastY || (f->Y == lastY && f->X > lastX)) << n;
    lastY = f->Y;
    lastX = f->X;
  }

  // Hidden cells by format: credits used and flags numeric, applied amounts right-aligned
  // default, expiry amounts and expired totals default.
  std::map<std::string, int> formats;
  for (auto& h : rec.nulls) ++formats[h.TaxFormat];
  EXPECT_EQ(formats["NumericFormatter1"], 5 + 19 + 1);
  EXPECT_EQ(formats["DefaultFormatter3"], 110);
  EXPECT_EQ(formats["DefaultFormatter1"], 71 + 5);

  // The French caption beside the unused table has three lines where the English has four.
  const LabelArgs* fourth = rec.label("S31_ITC_536");
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->Text, "by year of origin");
  EXPECT_EQ(fourth->FrText.find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace ld::itctests
