// The pages of schedule 12 (pages 5 to 7), schedule 33 and schedule 37 as their layout builders
// build them: page records, scripts named after their cells, tab order, footers (the properties
// every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::schedules12_33_37 {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name, selector, title, ftitle, pdf, frPdf;
  int pdfIndex;
  std::string footer;
  std::vector<std::string> tabChain;  // empty: not checked
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> rowsChain(const std::vector<std::vector<std::string>>& tables) {
  std::vector<std::string> out;
  for (auto& lines : tables)
    for (int r = 1; r <= 5; ++r)
      for (auto& l : lines) out.push_back("S12Line" + l + std::to_string(r));
  return out;
}

const PageCase kPages[] = {
    {"SCH12_5", "SCH12_5_26", "S12 Resources 5", "A12 Ressources 5", "T2S12E.pdf", "T2S12F.pdf", 5, "SCH12_5_27",
     {"S12Line500", "S12Line550", "S12Line510", "S12Line555", "S12Line560", "S12Line515", "S12Line565", "S12Line520",
      "S12Line570", "S12Line530", "S12Line580"}},
    {"SCH12_6", "SCH12_6_139", "S12 Resources 6", "A12 Ressources 6", "T2S12E.pdf", "T2S12F.pdf", 6, "SCH12_6_138",
     rowsChain({{"601", "600", "610", "611", "615"}, {"620", "630"}, {"651", "650", "655", "660", "665"}, {"670", "680"}})},
    {"SCH12_7", "SCH12_7_129", "S12 Resources 7", "A12 Ressources 7", "T2S12E.pdf", "T2S12F.pdf", 7, "SCH12_7_130",
     rowsChain({{"701", "700", "705", "710", "711"},
                {"715", "720", "730"},
                {"751", "750", "755", "760", "765"},
                {"770", "780"}})},
    {"SCH33", "SCH33_39", "S33 Taxable Capital", "A33 Capital imposable", "", "", 0, "SCH33_40",
     {"S33Line101", "S33Line103", "S33Line104", "S33Line105", "S33Line106", "S33Line107", "S33Line108", "S33Line109",
      "S33Line110", "S33Line111", "S33Line112", "S33Line121", "S33Line122", "S33Line123", "S33Line124"}},
    {"SCH33_2", "SCH33_2_41", "S33 Taxable Capital 2", "A33 Capital imposable 2", "", "", 0, "SCH33_2_39",
     {"S33Line401", "S33Line402", "S33Line403", "S33Line404", "S33Line405", "S33Line406", "S33Line407", "S33Line701",
      "S33Line711", "S33Line712", "S33Line713"}},
    {"SCH33_3", "PrintT2147", "S33 Taxable Capital 3", "A33 Capital imposable 3", "", "", 0, "SCH33_3_6",
     {"SCH33_3_1"}},
    {"SCH37", "PrintT962", "S37 Unused surtax credit", "A37 Crédit de surtaxe inutilisé", "", "", 0, "SCH37_54",
     {"S37Line420", "SCH37_11", "SCH37_12", "SCH37_15", "SCH37_16", "SCH37_20", "SCH37_21", "SCH37_25", "SCH37_26",
      "SCH37_30", "SCH37_31", "SCH37_35", "SCH37_36", "SCH37_40", "SCH37_41", "SCH37_45"}},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordScriptsAndTabOrder) {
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
  EXPECT_EQ(p.PdfFile, c.pdf);
  EXPECT_EQ(p.FrPdfFile, c.frPdf);
  EXPECT_EQ(p.PdfIndex, c.pdfIndex);
  EXPECT_TRUE(rec.hiddenCell(c.selector)) << c.selector;
  EXPECT_TRUE(rec.diags.empty());

  const UserEntryFieldArgs* v = rec.field(c.footer);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->TaxFormat, "TextFormatter2");
  EXPECT_TRUE(v->IsCalculated && !v->ZSuppress && !v->TabStop);

  auto expectSel = [&](const std::string& sel, const std::string& name) {
    if (!sel.empty()) EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    expectSel(f.ScriptSel, f.Name);
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    EXPECT_FALSE(f.Legitimate);
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop && !f.IsCalculated);
    EXPECT_EQ(f.Language, "Both");
  }
  for (auto& h : rec.nulls) {
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    expectSel(h.ScriptSel, h.Name);
  }
  for (auto& f : rec.pageFunctions) {
    EXPECT_TRUE(f.Register) << f.Name;
    expectSel(f.ScriptSel, f.Name);
  }
  EXPECT_EQ(rec.tabStops(), c.tabChain);
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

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
