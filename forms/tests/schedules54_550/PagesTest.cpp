// The pages of schedule 54 and of Ontario schedules 546, 548 and 550 as their layout builders
// build them: page records, print selectors, footers, scripts named after their cells and the
// groups of schedule 550 (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::schedules54_550tests {
namespace {

using testing::PageCallRecorder;

struct PageCase {
  std::string name;
  int height, depth;
  std::string selector, title, ftitle, footer, diags;
  std::vector<std::string> pageFunctions;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S54", 1056, 1056, "PrintS54", "S54 LRIP", "A54 CRTR", "S54_84", "", {"S54_85"}},
    {"S54_2", 1056, 1056, "S54_2_13", "S54 LRIP 2", "A54 CRTR 2", "S54_2_12", "", {}},
    {"S54_3", 1056, 1056, "S54_3_36", "S54 LRIP 3", "A54 CRTR 3", "S54_3_35", "", {}},
    {"S54_4", 1056, 1056, "S54_4_39", "S54 LRIP 4", "A54 CRTR 4", "S54_4_37", "", {}},
    {"S54_5", 1056, 1056, "S54_5_39", "S54 LRIP 5", "A54 CRTR 5", "S54_5_37", "", {}},
    {"S546", 1056, 1056, "PrintT2S546", "S546 Ontario annual return", "A546 Déclaration annuelle de l'Ontario", "S546_33",
     "Diags_S546", {"S546_32"}},
    {"S546_2", 1078, 1080, "PrintT2S547", "S546 Ontario annual return, page 2",
     "A546 Déclaration annuelle de l'Ontario, page 2", "S546_2_113", "Diags_S546_2", {}},
    {"S548", 1056, 1056, "PrintT2S548", "S548 Ontario annual return", "A548 Déclaration annuelle de l'Ontario", "S548_29",
     "Diags_S548", {"S548_36"}},
    {"S548_2", 1056, 1056, "S548_2_61", "S548 Ontario annual return, page 2",
     "A548 Déclaration annuelle de l'Ontario, page 2", "S548_2_60", "Diags_S548_2", {}},
    {"S550", 1056, 1056, "PrintS550", "S550 Coop education", "A550 Formation des diplomés", "S550_22", "Diags_S550",
     {"S550_21"}},
    {"S550_2", 1056, 1056, "S550_2_67", "S550 Coop education 2", "A550 Formation des diplomés 2", "S550_2_66", "",
     {"S550_2_65"}},
    {"S550_3", 1056, 1056, "S550_3_48", "S550 Coop education 3", "A550 Formation des diplomés 3", "S550_3_47", "",
     {"S550_3_46"}},
};

class Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Page, RecordSelectorFooterAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = testing::builtPage(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, c.depth);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty());  // every page is drawn
  const NullDocumentArgs* sel = rec.hiddenCell(c.selector);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->TaxFormat, "NumericFormatter1");

  const UserEntryFieldArgs* footer = rec.field(c.footer);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->TaxFormat, "TextFormatter2");
  EXPECT_TRUE(footer->IsCalculated && !footer->ZSuppress && !footer->TabStop && footer->HAlign == 2);

  std::vector<std::string> functions;
  for (auto& f : rec.pageFunctions) {
    functions.push_back(f.Name);
    EXPECT_TRUE(f.Register) << f.Name;
  }
  EXPECT_EQ(functions, c.pageFunctions);
  if (c.diags.empty()) {
    EXPECT_TRUE(rec.registered.empty());
  } else {
    ASSERT_EQ(rec.registered.size(), 1u);
    EXPECT_EQ(rec.diagsPage, c.name);
  }

  auto expectSel = [&](const std::string& sel, const std::string& name) {
    if (!sel.empty()) EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    expectSel(f.ScriptSel, f.Name);
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript);
    if (f.IsCalculated && !f.DataEntry) EXPECT_FALSE(f.TabStop);  // some address cells take input too
    if (f.DataEntry) EXPECT_TRUE(f.TabStop);
    EXPECT_FALSE(f.Legitimate);
    EXPECT_EQ(f.Language, "Both");
    EXPECT_FALSE(f.MultiLine);
  }
  for (auto& h : rec.nulls) {
    EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;
    expectSel(h.ScriptSel, h.Name);
  }
  for (auto& r : rec.radios) {
    expectSel(r.Script, r.Name);
    EXPECT_EQ(r.Displayability, "DisplayAndPrint");
    EXPECT_EQ(r.IsCalculated, !r.Script.empty()) << r.Name;
    EXPECT_EQ(r.DataEntry, r.Script.empty()) << r.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::ValuesIn(kPages), [](const auto& info) { return info.param.name; });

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
