// Schedule 4's pages as their layout builders build them: the cells each page holds, the cell
// its printing follows, which cells are calculated and which typed, the page-number cell and
// what the entry cells take (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule4tests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

struct PageCase {
  std::string name, selector, footer;
  size_t inputs, calcs, hiddens, diags;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S4", "PrintS4", "S4_41", 3, 17, 6, 1},          {"SCH4_2", "SCH4_2_56", "SCH4_2_54", 15, 15, 10, 1},
    {"SCH4_3", "PrintS4_3", "sanCalc15", 5, 10, 1, 0}, {"S4_4", "PrintS4_4", "sanCalc16", 10, 16, 1, 0},
    {"Sch4_5", "PrintS4_5", "sanCalc17", 10, 15, 100, 0}, {"Sch4_6", "PrintS4_6", "sanCalc18", 51, 141, 6, 0},
};

class Schedule4Page : public ::testing::TestWithParam<PageCase> {};

// Each page is a split page drawn by the program (no background file) under the schedule's one
// help topic; its printing follows a hidden cell; every cell but the calculated ones is typed,
// and every hidden cell has a script; the page number reads as plain text, centred.
TEST_P(Schedule4Page, CellsPrintCellAndPageNumber) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.HelpID, "87000003");
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  EXPECT_EQ(rec.count(Kind::Diags), c.diags);

  size_t inputs = 0, calcs = 0;
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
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
  for (auto& h : rec.nulls) EXPECT_FALSE(h.ScriptSel.empty()) << h.Name;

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
