// The pages of schedule 31 as their layout builders build them: page records, print selectors,
// footers, scripts named after their cells, row groups and what the formatters let a user type
// (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::schedule31tests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

struct PageCase {
  std::string name;
  int width, height;
  std::string selector, title, ftitle, footer;
  std::vector<std::string> tabChain;  // empty: not checked
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S31_2", 816, 1056, "S31_2_16", "S31 Rates", "A31 Taux", "S31_2_15", {}},
    {"S31_3", 816, 1092, "S31_3_90", "S31 Investments", "A31 Investissements", "S31_3_88",
     {"ITCQualified", "ITCFarming", "S31Line103", "S31_3_8", "S31_3_10", "S31_3_11", "S31_3_13", "S31_3_17", "S31_3_19",
      "S31_3_20", "S31_3_22", "S31_3_26", "S31_3_28", "S31_3_29", "S31_3_31", "S31_3_35", "S31_3_37", "S31_3_38",
      "S31_3_40", "S31_3_52"}},
    {"S31_4", 816, 1056, "S31_4_36", "S31 SR&ED", "A31 RS et DE", "S31_4_35",
     {"S31_3_56", "S31Line210", "S31Line230", "S31Line235", "seeUser5", "seeUser4", "S31Line250", "S31Line280", "S31Line901",
      "S31Line902", "S31Line903"}},
    {"S31_4b", 814, 1054, "PrintS31_5", "", "", "seeCalc159", {"S31_4_11", "S31_4_14"}},
    {"S31_5", 816, 1056, "S31_5_47", "S31 SR&ED 2", "A31 RS&DE 2", "S31_5_48",
     {"S31Line460", "S31Part12", "S31Line510", "S31Line530", "S31Line550", "S31Line580"}},
    {"S31_6", 816, 1056, "PrintITC", "S31 Refunds", "A31 Remboursements", "S31_6_30",
     {"S31Line911", "S31Line912", "S31Line913", "S31Line650"}},
    {"S31_7", 816, 1056, "S31_7_55", "S31 Recapture", "A31 Récupération", "S31_7_54",
     {"S31_7_3", "S31_7_4", "S31_7_7", "S31_7_8", "S31_7_11", "S31_7_12", "S31_7_15", "S31_7_16", "S31_7_25", "S31_7_26",
      "S31_7_27", "S31_7_31", "S31_7_32", "S31_7_33", "S31_7_37", "S31_7_38", "S31_7_39", "S31_7_43", "S31_7_44",
      "S31_7_45"}},
    {"S31_8", 816, 1056, "S31_8_30", "S31 Recapture 2", "A31 Récupération 2", "S31_8_29",
     {"S31Line7501", "S31Line7502", "S31Line7503", "S31Line7504", "S31line760"}},
    {"S31_9", 816, 1056, "S31_9_64", "S31 Mining", "A31 Minière", "S31_9_63", {}},
    {"S31_10", 816, 1056, "S31_10_37", "S31 Mining, page 2", "A31 Minière, page 2", "S31_10_36",
     {"S31Line832", "S31Line835", "S31_10_6", "S31Line841", "S31Line860", "S31Line870", "S31Line872", "S31Line874",
      "S31Line876", "S31_10_24", "S31Line921", "S31_10_28", "S31Line922", "S31_10_32", "S31Line923"}},
    {"S31_11", 816, 1056, "S31_11_70", "S31 Apprenticeship", "A31 Apprentis", "S31_11_69",
     {"S31Line611", "S31_11_7", "S31_11_8", "S31_11_9", "S31_11_14", "S31_11_15", "S31_11_16", "S31_11_21", "S31_11_22",
      "S31_11_23", "S31_11_28", "S31_11_29", "S31_11_30", "S31_11_37", "S31Line612", "S31Line630", "S31Line635",
      "S31Line655"}},
    {"S31_12", 816, 1056, "PrintCCSITC", "S31 Child Care Spaces", "A31 Places en garderie", "S31_12_65", {}},
    {"S31_13", 816, 1056, "S31_13_40", "S31 Child Care", "A31 Garderie", "S31_13_39",
     {"S31Line755", "S31_13_8", "S31Line765", "S31Line777", "S31Line782", "S31_13_27", "S31Line941", "S31_13_31",
      "S31Line942", "S31_13_35", "S31Line943"}},
    {"S31_14", 816, 1056, "S31_14_23", "S31 Child Care Recapture", "A31 Récupération de garderie", "S31_14_22",
     {"S31Line792", "S31Line795", "S31Line797", "S31Line799"}},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordSelectorFooterAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, c.width);
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty());  // every page is drawn
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  EXPECT_TRUE(rec.pageFunctions.empty());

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
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop && !f.IsCalculated);
    EXPECT_FALSE(f.Legitimate);
    EXPECT_EQ(f.Language, "Both");
    EXPECT_EQ(f.TaxFont, "Font1");
  }
  for (auto& h : rec.nulls) {
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    expectSel(h.ScriptSel, h.Name);
  }
  for (auto& k : rec.checks) expectSel(k.Script, k.Name);
  if (!c.tabChain.empty()) EXPECT_EQ(rec.tabStops(), c.tabChain);
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

// The rows the filing map writes as repeated records: every member names its group, record and
// field, and field 1 opens its record.
TEST(Schedule31Layout, RowGroupsFileEveryMemberUnderItsRecord) {
  struct Group {
    const char *page, *group;
    int records, fields;
  };
  const Group groups[] = {{"S31_3", "S31Part3", 4, 7},    {"S31_7", "S31Part20A", 4, 3}, {"S31_7", "S31Part20B", 4, 4},
                          {"S31_8", "S31Part20C", 4, 3},  {"S31_9", "S31Part16A", 3, 2}, {"S31_9", "S31Part16B", 3, 3},
                          {"S31_9", "S31Part16C", 3, 2},  {"S31_11", "S31Part21", 4, 6}, {"S31_12", "S31Part24", 5, 5}};
  for (const Group& g : groups) {
    SCOPED_TRACE(std::string(g.page) + " " + g.group);
    std::set<std::pair<int, int>> seen;
    for (const auto& [name, m] : built(g.page).groupArgs) {
      if (m.DataGroupName != g.group) continue;
      EXPECT_TRUE(seen.insert({m.RecordNumber, m.FieldIndex}).second) << name;
      EXPECT_EQ(m.GroupOrigin, m.FieldIndex == 1) << name;
      EXPECT_TRUE(m.RecordNumber >= 0 && m.RecordNumber < g.records && m.FieldIndex >= 1 && m.FieldIndex <= g.fields)
          << name;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(g.records * g.fields));
  }
}

// What a user may type: the field's own formatter decides.
TEST(Schedule31Input, TypingIsCheckedByTheFieldsFormatter) {
  struct Typed {
    const char *page, *cell;
    std::string text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S31_4", "seeUser5", "-5", EditCheck::Refused},           // no negative amounts
      {"S31_5", "S31Line460", "12a", EditCheck::Refused},        // letters
      {"S31_4b", "S31_4_11", "123456789012", EditCheck::Accepted},
      {"S31_4b", "S31_4_11", "1234567890123", EditCheck::Refused},  // at most 12 characters
      {"S31_8", "S31Line7501", "-1", EditCheck::Refused},
      {"S31_13", "S31Line755", "-2", EditCheck::Refused},        // a count of spaces has no sign either
      {"S31_11", "S31_11_9", "25000", EditCheck::Accepted},
      {"S31_11", "S31_11_7", "Jane Doe, electrician", EditCheck::Accepted},
  };
  FormatContext ctx;
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string(t.page) + "." + t.cell + " '" + t.text + "'");
    const UserEntryFieldArgs* f = built(t.page).field(t.cell);
    ASSERT_NE(f, nullptr);
    TaxFormatterPtr fmt = formbankFormatter(f->TaxFormat);
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(t.text, selection, ctx), t.answer);
  }
}

}  // namespace
}  // namespace ld::schedule31tests
