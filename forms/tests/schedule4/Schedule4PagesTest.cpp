// Schedule 4's pages as their layout builders build them: page records, scripts named after
// their cells, entry cells as tab stops (the properties every page holds are checked with every
// page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule4tests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

struct PageCase {
  std::string name;
  int width, height;
  std::string selector, title, ftitle, footer;
  size_t inputs, calcs, hiddens, diags;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S4", 816, 1056, "PrintS4", "S4 Loss Continuity", "A4 Pertes...", "S4_41", 3, 17, 6, 1},
    {"SCH4_2", 816, 1013, "SCH4_2_56", "S4 Farm and Capital losses", "A4 Pertes agricoles et en capital", "SCH4_2_54",
     15, 15, 10, 1},
    {"SCH4_3", 816, 1054, "PrintS4_3", "S4 Analysis of losses", "A4 Analyse des pertes", "sanCalc15", 5, 10, 1, 0},
    {"S4_4", 816, 1056, "PrintS4_4", "S4 Partnerships", "A4 Membre de sociétés", "sanCalc16", 10, 16, 1, 0},
    {"Sch4_5", 814, 1054, "PrintS4_5", "Corporation loss continuity", "", "sanCalc17", 10, 15, 100, 0},
    {"Sch4_6", 814, 1054, "PrintS4_6", "Corporation loss continuity", "", "sanCalc18", 51, 141, 6, 0},
};

class Schedule4Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Schedule4Page, RecordCellsAndScripts) {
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
  EXPECT_EQ(p.HelpID, "87000003");
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(rec.count(Kind::Diags), c.diags);
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);

  size_t inputs = 0, calcs = 0;
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    if (!f.ScriptSel.empty()) EXPECT_EQ(f.ScriptSel, c.name + "_" + f.Name + "_Script:");
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    EXPECT_EQ(f.DataEntry, f.TabStop);
    EXPECT_EQ(f.Language, "Both");
    if (f.IsCalculated) {
      EXPECT_TRUE(f.HasScript && !f.DataEntry);
      ++calcs;
    } else {
      EXPECT_TRUE(f.DataEntry);
      ++inputs;
    }
  }
  EXPECT_EQ(inputs, c.inputs);
  EXPECT_EQ(calcs, c.calcs);
  EXPECT_EQ(rec.count(Kind::Null), c.hiddens);
  for (auto& h : rec.nulls) EXPECT_EQ(h.ScriptSel, c.name + "_" + h.Name + "_Script:");

  const UserEntryFieldArgs* v = rec.field(c.footer);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->TaxFormat, "TextFormatter2");
  EXPECT_FALSE(v->ZSuppress);
  EXPECT_EQ(v->HAlign, 2);
}

// Every amount typed on these pages is a positive amount: a minus sign and letters are
// refused by the cell's formatter, a plain amount is taken.
TEST_P(Schedule4Page, EntryCellsRefuseNegativesAndLetters) {
  const PageCallRecorder& rec = built(GetParam().name);
  FormatContext ctx;
  for (auto& f : rec.fields) {
    if (!f.DataEntry) continue;
    auto fmt = formbankFormatter(f.TaxFormat);
    ASSERT_TRUE(fmt) << f.Name;
    for (auto [text, answer] : {std::pair{"-500", EditCheck::Refused}, {"12a", EditCheck::Refused},
                                {"abc", EditCheck::Refused}, {"125000", EditCheck::Accepted}}) {
      TextRange selection;
      EXPECT_EQ(fmt->isPartialStringValid(text, selection, ctx), answer) << f.Name << " " << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Schedule4Page, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ld::schedule4tests
