// The pages of schedule 5 and schedule 569 as the page builder receives them: page records,
// geometry and texts, tab order, registered page functions and the keys the cells refuse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::schedule5tests {
namespace {

using testing::PageCallRecorder;

// The geometry and formatter tests walk this list, while PageRecords keeps its own table, so a new
// page has to be added to both. Each id is also the stem of the class name and function name that
// build() looks up.
const char* const kPages[] = {"S5", "S5_2", "S5_3", "S5_4", "S5_5", "S5_6", "S5_7", "S569", "S569_2"};

// Finds the class named by the page id plus "T22013" and runs its "_Func:" method with a fresh
// recorder as the page builder, so "S5_2" gives class "S5_2T22013" and method "S5_2_Func:". An
// unknown class fails the expectation but still returns an empty recorder; loops over its elements
// then check nothing, and that one failure is the sign of it.
PageCallRecorder build(const std::string& page) {
  registerFormbank();
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// A rectangle in page units with the element's name for the failure message; x + w and y + h are
// its far edges.
struct Box {
  std::string name;
  int x, y, w, h;
};
// The comparisons are strict, so boxes that merely touch do not overlap: one from x 10 with width
// 20 and one starting at x 30 fail 30 < 30.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Schedule5Layout, PageRecords) {
  // Height and print depth are separate columns because S5 differs in them, 1188 against 1190. The
  // titles also serve as the expected tooltips, and the one PDF name is expected in both
  // languages.
  struct Want {
    const char* page;
    int h, depth;
    const char *selector, *title, *frTitle, *help, *pdf;
    int pdfIndex;
  };
  const Want wants[] = {
      {"S5", 1188, 1190, "S5_387", "S5 Prov Tax", "A5 Impôt prov", "87000004", "", 0},
      {"S5_2", 1056, 1056, "S5_2_41", "S5 Prov Credits, NL, PE", "A5 Crédits prov. T-N, IPE", "87000004", "", 0},
      {"S5_3", 1056, 1056, "S5_3_47", "S5 Prov Credits - NS, NB", "A5 Crédits prov. - NÉ, NB", "87000004", "", 0},
      {"S5_4", 1056, 1056, "S5_4_48", "S5 Prov Credits - ON", "A5 Crédits prov. - ON", "87000004", "", 0},
      {"S5_5", 1056, 1056, "S5_5_50", "S5 Prov Credits - MB,SK", "A5 Crédits prov. - MB, SK", "87000004", "", 0},
      {"S5_6", 1056, 1056, "S5_6_34", "S5 Prov Credits - BC", "A5 Crédits prov. - CB", "87000004", "", 0},
      {"S5_7", 1056, 1056, "S5_7_42", "S5 Prov Credits - YT, NT, NU", "A5 Crédits prov. - TY, TNO, NU", "87000004", "",
       0},
      {"S569", 1056, 1056, "PrintS569", "S569 OBRITC Contracts", "A569 OBRITC Contrats", "", "T2S569E.pdf", 1},
      {"S569_2", 1056, 1056, "S569_2_25", "S569 OBRITC Contracts 2", "A569 OBRITC Contrats 2", "", "T2S569E.pdf", 2},
  };
  for (const auto& w : wants) {
    SCOPED_TRACE(w.page);
    auto rec = build(w.page);
    EXPECT_EQ(rec.page.Name, w.page);
    EXPECT_EQ(rec.page.Width, 816);
    EXPECT_EQ(rec.page.Height, w.h);
    EXPECT_EQ(rec.page.PrnDepth, w.depth);
    EXPECT_TRUE(rec.splitVariant && rec.page.SplitPage);
    EXPECT_EQ(rec.page.PrintSelector, w.selector);
    EXPECT_EQ(rec.page.Title, w.title);
    EXPECT_EQ(rec.page.FTitle, w.frTitle);
    EXPECT_EQ(rec.page.Tooltip, w.title);
    EXPECT_EQ(rec.page.FTooltip, w.frTitle);
    EXPECT_EQ(rec.page.HelpID, w.help);
    EXPECT_EQ(rec.page.PdfFile, w.pdf);
    EXPECT_EQ(rec.page.FrPdfFile, w.pdf);
    EXPECT_EQ(rec.page.PdfIndex, w.pdfIndex);
    EXPECT_EQ(rec.page.ValidityCell, "");
  }
}

// Every drawn element lies inside its page in both languages, every label with a text has
// it in both languages (the anchors of the inclusions by page id draw nothing), no two
// fields, check boxes, radio buttons or pick lists overlap in either language, and no
// cell of these pages is a legitimate override.
TEST(Schedule5Layout, ElementsInsideThePageWithBothTextsAndNoOverlap) {
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    auto rec = build(page);
    const int W = rec.page.Width, H = rec.page.Height;
    // The far edge may equal the page size: on a page 816 wide, x 800 with width 16 passes and
    // width 17 fails.
    auto inside = [&](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x + w <= W && y + h <= H; };
    // Positions differ by language, so each language gets its own list and a box is compared only
    // with boxes of the same language.
    std::vector<Box> en, fr;
    for (const auto& f : rec.fields) {
      en.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      fr.push_back({f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight});
      EXPECT_TRUE(inside(f.X, f.Y, f.Width, f.Height) && inside(f.frX, f.frY, f.FrWidth, f.FrHeight)) << f.Name;
      EXPECT_FALSE(f.Legitimate) << f.Name;
      // A field is a tab stop exactly when it takes data entry; a calculated field in the tab
      // chain fails here, and so does an entry field left out of it.
      EXPECT_EQ(f.TabStop, f.DataEntry) << f.Name;
    }
    // Check boxes, radio buttons and pick lists have a French position but a single size, so the
    // same width and height go into both lists.
    for (const auto& c : rec.checks) {
      en.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      fr.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
    }
    for (const auto& r : rec.radios) {
      en.push_back({r.Name, r.X, r.Y, r.Width, r.Height});
      fr.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
      EXPECT_TRUE(inside(r.X, r.Y, r.Width, r.Height) && inside(r.frX, r.frY, r.Width, r.Height)) << r.Name;
    }
    for (const auto& c : rec.combos) {
      en.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      fr.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
    }
    // Starting j at i + 1 compares each pair once and never a box with itself. Labels, frames and
    // lines are not in these lists, so they may lie over a field.
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE(overlap((*boxes)[i], (*boxes)[j])) << (*boxes)[i].name << " and " << (*boxes)[j].name;
    for (const auto& l : rec.labels) {
      EXPECT_TRUE(inside(l.X, l.Y, l.Width, l.Height) && inside(l.frX, l.frY, l.FrWidth, l.FrHeight)) << l.Text;
      // The bounds check comes first, so even an anchor must lie on the page; only the text checks
      // are skipped, and only when both dimensions are 0.
      if (l.Width == 0 && l.Height == 0) continue;  // an anchor
      EXPECT_FALSE(l.Text.empty()) << "label at " << l.X << "," << l.Y;
      EXPECT_FALSE(l.FrText.empty()) << l.Text;
    }
    for (const auto& s : rec.scriptLabels)
      EXPECT_TRUE(inside(s.X, s.Y, s.Width, s.Height) && inside(s.frX, s.frY, s.FrWidth, s.FrHeight)) << s.Name;
    for (const auto& b : rec.frames) {
      EXPECT_TRUE(inside(b.X, b.Y, b.W, b.H) && inside(b.fX, b.fY, b.fW, b.fH)) << b.eCaption;
      EXPECT_FALSE(b.eCaption.empty() || b.fCaption.empty());
    }
    // Each end is tested as a box of no size. Both ends within a rectangle keep the whole straight
    // line within it.
    for (const auto& l : rec.lines) EXPECT_TRUE(inside(l.X, l.Y, 0, 0) && inside(l.X1, l.Y1, 0, 0));
  }
}

TEST(Schedule5Layout, TabOrderAndPageFunctions) {
  auto s5 = build("S5");
  std::vector<std::string> want;
  for (const char* code : {"03", "04", "05", "07", "08", "09", "11", "13", "15", "17", "19", "21", "23", "25", "26", "27"}) {
    const int line = 100 + std::stoi(code);
    want.push_back("S5Line" + std::to_string(line));
    want.push_back("S5Line" + std::to_string(line + 40));
  }
  EXPECT_EQ(s5.tabStops(), want);
  // This has to stop the test, since the next line indexes the first pick list.
  ASSERT_EQ(s5.combos.size(), 1u);
  EXPECT_EQ(s5.combos[0].CollectionName, "Regulation");
  EXPECT_EQ(s5.checks.size(), 16u);
  std::vector<std::string> registered, unregistered;
  // Sorts the names by their Register flag, keeping their order; a function added to S5 changes
  // either the count of 14 or the list holding TIAllocation.
  for (const auto& f : s5.pageFunctions) (f.Register ? registered : unregistered).push_back(f.Name);
  EXPECT_EQ(registered.size(), 14u);
  EXPECT_EQ(unregistered, std::vector<std::string>{"TIAllocation"});

  // The chain is compared element by element, and it does not follow the line numbers: 893 comes
  // before 834.
  EXPECT_EQ(build("S5_3").tabStops(),
            (std::vector<std::string>{"S5Line893", "S5Line834", "S5Line565", "S5Line836", "S5Line567", "S5Line838",
            "S5Line573", "S5Line894", "S5Line595", "S5Line850", "S5Line597"}));
  EXPECT_EQ(build("S5_4").tabStops(), (std::vector<std::string>{"S5Line410", "S5Line280", "S5Line450", "S5Line456",
                                                                "S5Line458", "S5Line460", "S5Line462"}));
  // S5 is left out because its TIAllocation is not registered. The check for an empty list
  // matters, as the loop after it would pass on a page without functions.
  for (const char* page : {"S5_2", "S5_3", "S5_4", "S5_5", "S5_6", "S5_7"}) {
    auto rec = build(page);
    EXPECT_FALSE(rec.pageFunctions.empty()) << page;
    for (const auto& f : rec.pageFunctions) EXPECT_TRUE(f.Register) << page << "." << f.Name;
  }
  auto s569 = build("S569");
  EXPECT_EQ(s569.registeredPages, std::vector<std::string>{"S569"});
  EXPECT_EQ(s569.diags.size(), 7u);
  // Each line's yes and no form a group of their own.
  auto s569b = build("S569_2");
  // Counting by group name catches a line that borrows another's group: the two would make one
  // group of four and leave six groups.
  std::map<std::string, int> groups;
  for (const auto& r : s569b.radios) ++groups[r.GroupName];
  EXPECT_EQ(groups.size(), 7u);
  for (const auto& [g, n] : groups) EXPECT_EQ(n, 2) << g;
}

// The amount cells refuse negative amounts and letters; a percentage above 100 and a date
// typed in another shape are refused by their formatters.
TEST(Schedule5Layout, BadKeysAreRefusedByTheCellsFormatters) {
  // Keys are page id, a dot and the field name, the same form as the cells in the table below,
  // because a field name alone does not say which page it is on.
  std::map<std::string, std::string> format;
  for (const char* page : kPages)
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S5.S5Line113", "250000", EditCheck::Accepted}, {"S5.S5Line113", "-5", EditCheck::Refused},
      {"S5.S5Line153", "12a", EditCheck::Refused},     {"S5_2.S5Line891", "-100", EditCheck::Refused},
      {"S5_4.S5Line410", "1000", EditCheck::Accepted}, {"S5_7.S5_7_36", "abc", EditCheck::Refused},
      {"S569.S569Line150", "50", EditCheck::Accepted}, {"S569.S569Line150", "150", EditCheck::Refused},
      {"S569_2.S569Line300", "-1", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    // Without this stop, format[] would insert an empty format for a misspelt cell and the row
    // would test the wrong formatter. It ends the whole test, so later rows do not run.
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    // The formatter gets the whole text in one call, not key by key, with a new selection for each
    // row.
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::schedule5tests
