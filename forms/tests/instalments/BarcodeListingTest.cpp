// The bar-code listing page: its grid of 80 segments a copy, the numbering carried from copy to
// copy, the count of listing pages and the warning on the number of symbols.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::instalmentstests {
namespace {

using testing::PageCallRecorder;

// Row r (1 to 40) of the grid: left number, left text, right number, right text.
std::string leftNumber(int r) { return "TwoD_" + std::to_string(4 * r - 1); }
// The formula would name the last right number TwoD_161, but that cell is called DSegmentNo. Rows
// 1 to 39 follow the formula, from TwoD_5 to TwoD_157.
std::string rightNumber(int r) { return r == 40 ? "DSegmentNo" : "TwoD_" + std::to_string(4 * r + 1); }

// Names and positions of the grid are worked out from the row number and compared with the
// recorded builder calls; the flags are then checked over all recorded fields, in the grid or not.
TEST(BarcodeListing, RecordGridAndTabbing) {
  const PageCallRecorder& rec = testing::builtPage("TwoD");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.Name, "TwoD");
  EXPECT_EQ(rec.page.Width, 816);
  EXPECT_EQ(rec.page.Height, 1056);
  EXPECT_EQ(rec.page.PrnDepth, 1056);
  EXPECT_EQ(rec.page.PrintSelector, "TwoD_163");
  EXPECT_EQ(rec.page.Title, "Bar Code Listing");
  EXPECT_EQ(rec.page.FTitle, "Liste 2D");
  EXPECT_TRUE(rec.pageFunctions.empty() && rec.registered.empty());
  EXPECT_EQ(rec.tabStops(), std::vector<std::string>{"TwoD_163"});

  // The grid takes 40 rows of 4 cells, which is 160; two more fields stand outside it.
  EXPECT_EQ(rec.fields.size(), 162u);
  EXPECT_EQ(rec.field("TwoD_161"), nullptr);
  std::set<std::string> rightNumbers;
  for (int r = 1; r <= 40; ++r) {
    SCOPED_TRACE(r);
    // Rows are 16 apart, so row 1 lies at 199 and row 40 at 199 + 16 * 39 = 823.
    const int y = 199 + 16 * (r - 1);
    const std::string cells[] = {leftNumber(r), "TwoD_" + std::to_string(4 * r), rightNumber(r),
                                 "TwoD_" + std::to_string(4 * r + 2)};
    const int xs[] = {32, 128, 364, 460};
    for (int i = 0; i < 4; ++i) {
      const UserEntryFieldArgs* f = rec.field(cells[i]);
      // This has to stop the test, because the lines below read through the pointer.
      ASSERT_NE(f, nullptr) << cells[i];
      EXPECT_EQ(f->X, xs[i]) << cells[i];
      EXPECT_EQ(f->Y, y) << cells[i];
      // Even positions are the segment numbers and odd ones the texts beside them, hence the two
      // formatters in turn.
      EXPECT_EQ(f->TaxFormat, i % 2 ? "TextFormatter3" : "NumericFormatter1") << cells[i];
    }
    rightNumbers.insert(rightNumber(r));
  }
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(f.IsCalculated && !f.DataEntry && !f.TabStop && !f.Legitimate);
    EXPECT_EQ(f.ScriptSel, "TwoD_" + f.Name + "_Script:");
    // Checked both ways: the 40 right-hand numbers must suppress zeros, and every other field, the
    // left-hand numbers included, must not.
    EXPECT_EQ(f.ZSuppress, rightNumbers.count(f.Name) == 1);
  }
  const CheckBoxArgs *print = nullptr, *warning = nullptr;
  // The loop variable has to be a reference, since the addresses kept here are used after the
  // loop. Any box other than TwoD_163 is taken as the warning.
  for (auto& k : rec.checks) (k.Name == "TwoD_163" ? print : warning) = &k;
  ASSERT_TRUE(print && warning);
  // The print box has no script and is the page's one tab stop, while the warning is calculated.
  EXPECT_TRUE(print->Script.empty());
  EXPECT_EQ(warning->Script, "TwoD_TwoD_164_Script:");

  struct Template {
    const char *name, *en, *fr;
  };
  const Template templates[] = {
      {"TwoD_166", "NAME:  {0}", "NOM :  {0}"}, {"TwoD_168", "{0}", "{0}"}, {"TwoD_170", "T2 - {0}", "T2 - {0}"}};
  // The count is asserted first because the loop indexes three labels.
  ASSERT_EQ(rec.scriptLabels.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rec.scriptLabels[i].Name, templates[i].name);
    EXPECT_EQ(rec.scriptLabels[i].Text, templates[i].en);
    EXPECT_EQ(rec.scriptLabels[i].FrText, templates[i].fr);
    EXPECT_EQ(rec.scriptLabels[i].ScriptSel, std::string("TwoD_") + templates[i].name + "_Script:");
  }
}

// Copy k lists segments 80k + 1 to 80k + 80, down the left column and then down the right one.
TEST(BarcodeListing, SegmentsNumberedOnFromCopyToCopy) {
  // Three copies are needed to see the numbering carried over more than one step.
  testing::EngineReturn r;
  r.addPage("TwoD", 3);
  r.forceExecution();
  for (int copy = 0; copy < 3; ++copy) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(r.number("TwoD", "TwoDPage", copy), std::to_string(copy + 1));
    for (int row = 1; row <= 40; ++row) {
      EXPECT_EQ(r.number("TwoD", leftNumber(row), copy), std::to_string(80 * copy + row)) << row;
      // The right column goes on where the left one ends. On the third copy row 40 reads 160 + 40
      // = 200 on the left and 240 on the right.
      EXPECT_EQ(r.number("TwoD", rightNumber(row), copy), std::to_string(80 * copy + 40 + row)) << row;
      EXPECT_EQ(r.read("TwoD", "TwoD_" + std::to_string(4 * row), copy)->stringValue(), "x");
      EXPECT_EQ(r.read("TwoD", "TwoD_" + std::to_string(4 * row + 2), copy)->stringValue(), "x");
    }
  }
}

TEST(BarcodeListing, PagesNeededAndSymbolWarning) {
  struct Case {
    const char *segments, *pages;
  };
  // The pages are segments divided by 80, rounded up: 80 fills one page and 81 needs two. Negative
  // counts follow the same rule, so -79 gives 0 and -80 gives -1. A nullptr leaves the value
  // unset, which counts as 0.
  const Case cases[] = {{nullptr, "0"}, {"0", "0"}, {"1", "1"},   {"80", "1"},  {"81", "2"},
                        {"160", "2"},   {"161", "3"}, {"-79", "0"}, {"-80", "-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments ? c.segments : "default");
    testing::EngineReturn r;
    if (c.segments) r.values["nBCDSegments"] = c.segments;
    r.addPage("TwoD", 2);
    r.forceExecution();
    EXPECT_EQ(r.number("TwoD", "TwoD_2"), c.pages);
    // The second copy shows the same figure, so the count comes from the segments and is not
    // accumulated over the copies.
    EXPECT_EQ(r.number("TwoD", "TwoD_2", 1), c.pages);
  }
  struct Symbols {
    const char* symbols;
    bool warned;
  };
  // The warning starts above 22, not at it. The 22.5 case shows that the number is compared with
  // its fraction, since cut to 22 it would not warn.
  for (const Symbols& s : {Symbols{nullptr, false}, Symbols{"22", false}, Symbols{"22.5", true}, Symbols{"23", true}}) {
    SCOPED_TRACE(s.symbols ? s.symbols : "default");
    testing::EngineReturn r;
    if (s.symbols) r.values["nBCDSymbols"] = s.symbols;
    r.addPage("TwoD");
    r.forceExecution();
    EXPECT_EQ(r.read("TwoD", "TwoD_164")->boolValue(), s.warned);
  }
}

}  // namespace
}  // namespace ld::instalmentstests
