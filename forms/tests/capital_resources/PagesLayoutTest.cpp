// The pages of schedules 10, 11, 12 and 101 as the page builder receives them: page records,
// geometry and texts, keyboard order and the keys the cells refuse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::capitalresourcestests {
namespace {

using testing::PageCallRecorder;

// Checks the layout and typing rules of seven schedule pages from their recorded page calls,
// without calculating a return. Page records, keyboard orders and cell widths are compared with
// literal tables, while loops over kPages apply the same geometry rules to each page in turn. The
// last test collects the cells' format names from the same recordings and asks the matching
// formatters about sample texts. A page added to kPages therefore comes under the geometry rules
// at once, but needs its own row for its page record and its own keyboard order.
const char* const kPages[] = {"S10", "S101S", "S11", "S12", "S12_2", "S12_3", "S12_4"};

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

struct Box {
  std::string name;
  int x, y, w, h;
};
// Strict comparisons let neighbours share an edge: a cell 16 high at y 100 and another at y 116 do
// not overlap, since 116 < 100 + 16 is false.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(CapitalResourcesLayout, PageRecords) {
  struct Want {
    // The help number is compared as text, so an empty string and "0" are different expectations:
    // S11 wants the first, S101S the second.
    const char *page, *selector, *title, *frTitle, *help;
  };
  const Want wants[] = {
      {"S10", "S10_51", "S10 Eligible Capital", "A10 Capital eligible", "87000009"},
      {"S101S", "PrintS101", "S101", "S101", "0"},
      {"S11", "S11_230", "S11 Transactions", "A11 Transactions", ""},
      {"S12", "PrintResources", "S12 Resources 1", "A12 Ressources 1", ""},
      {"S12_2", "S12_2_38", "S12 Resources 2", "A12 Ressources 2", ""},
      {"S12_3", "S12_3_40", "S12 Resources 3", "A12 Ressources 3", ""},
      {"S12_4", "S12_4_33", "S12 Resources 4", "A12 Ressources 4", "0"},
  };
  for (const auto& w : wants) {
    SCOPED_TRACE(w.page);
    auto rec = build(w.page);
    EXPECT_EQ(rec.page.Name, w.page);
    EXPECT_EQ(rec.page.Width, 816);
    EXPECT_EQ(rec.page.Height, 1056);
    EXPECT_EQ(rec.page.PrnDepth, 1056);
    EXPECT_EQ(rec.page.PrintSelector, w.selector);
    EXPECT_EQ(rec.page.Title, w.title);
    EXPECT_EQ(rec.page.FTitle, w.frTitle);
    // The tooltip has no column of its own because it must repeat the English title.
    EXPECT_EQ(rec.page.Tooltip, w.title);
    EXPECT_EQ(rec.page.HelpID, w.help);
    EXPECT_EQ(rec.page.PdfFile, "");
  }
}

// Every drawn element lies inside its page in both languages, every label has both texts,
// no two fields overlap in either language and no cell is a legitimate override.
TEST(CapitalResourcesLayout, ElementsInsideThePageWithBothTextsAndNoOverlap) {
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    auto rec = build(page);
    const int W = rec.page.Width, H = rec.page.Height;
    // The far edges are inclusive: a cell 81 wide at x 735 ends at 816 and just fits the page
    // width.
    auto inside = [&](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x + w <= W && y + h <= H; };
    // Elements have separate French positions, so each language gets its own list; an English box
    // is never compared with a French one.
    std::vector<Box> en, fr;
    for (const auto& f : rec.fields) {
      en.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      fr.push_back({f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight});
      EXPECT_TRUE(inside(f.X, f.Y, f.Width, f.Height) && inside(f.frX, f.frY, f.FrWidth, f.FrHeight)) << f.Name;
      EXPECT_FALSE(f.Legitimate) << f.Name;
      // Typed cells and keyboard stops must coincide, whichever of the two settings is changed.
      EXPECT_EQ(f.TabStop, f.DataEntry) << f.Name;
    }
    for (const auto& c : rec.checks) {
      en.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      // A check box has its own French position but one size, which serves both languages.
      fr.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
    }
    // Pointers let one loop run over both lists without copying them into the initializer list.
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE(overlap((*boxes)[i], (*boxes)[j])) << (*boxes)[i].name << " and " << (*boxes)[j].name;
    for (const auto& l : rec.labels) {
      EXPECT_TRUE(inside(l.X, l.Y, l.Width, l.Height) && inside(l.frX, l.frY, l.FrWidth, l.FrHeight)) << l.Text;
      // A label with neither width nor height must still lie on the page, which was checked just
      // before, but it may have empty texts.
      if (l.Width == 0 && l.Height == 0) continue;
      EXPECT_FALSE(l.Text.empty()) << "label at " << l.X << "," << l.Y;
      EXPECT_FALSE(l.FrText.empty()) << l.Text;
    }
    for (const auto& s : rec.scriptLabels)
      EXPECT_TRUE(inside(s.X, s.Y, s.Width, s.Height) && inside(s.frX, s.frY, s.FrWidth, s.FrHeight)) << s.Name;
  }
}

TEST(CapitalResourcesLayout, KeyboardOrderAndPageFunctions) {
  auto s10 = build("S10");
  EXPECT_EQ(s10.tabStops(),
            (std::vector<std::string>{"BFCECBalance", "S10Line222", "S10Line226", "S10Line228", "S10Line224",
            "ECDisposed", "ECForgiven", "S10Line246", "S10Line249", "S10Line400",
            "S10Line401", "CECDeductions", "CECNBalances", "S10_34", "S10_35"}));
  // schedule 101 runs across each row, left column first
  const auto s101 = build("S101S").tabStops();
  // Stops the test if the size is wrong, because the iterator range below may only be formed when
  // at least four entries exist.
  ASSERT_EQ(s101.size(), 53u);
  EXPECT_EQ(std::vector<std::string>(s101.begin(), s101.begin() + 4),
            (std::vector<std::string>{"S101L1000", "S101L2600", "S101L1060", "S101L2620"}));
  EXPECT_EQ(s101.back(), "S101L2590");
  // schedule 11: code, four amounts and the Yes box of each row, never a No box
  auto s11 = build("S11");
  const auto s11Tabs = s11.tabStops();
  // Six stops in each row make 132 / 6 = 22 rows.
  ASSERT_EQ(s11Tabs.size(), 132u);
  // Positions 4 and 5 are the last amount and the Yes box of the first row, 6 and 7 the code and
  // first amount of the second, so this slice shows the order across a row change.
  EXPECT_EQ(std::vector<std::string>(s11Tabs.begin() + 4, s11Tabs.begin() + 8),
            (std::vector<std::string>{"S11_11", "S11_12", "S11_17", "S11_18"}));
  // Position 72 is the first stop of the thirteenth row, as 72 / 6 = 12 full rows come before it.
  EXPECT_EQ(s11Tabs[72], "S11_128");
  EXPECT_EQ(s11.grouped, 132);
  EXPECT_TRUE(s11.pageFunctions.empty());
  using Names = std::vector<std::string>;
  EXPECT_EQ(build("S12").tabStops(), (Names{"S12Line101", "S12Line126", "S12Line105", "S12Line130", "S12Line132",
                                            "S12Line110", "S12Line135", "S12Line140", "S12Line115", "S12Line150",
                                            "S12Line155", "S12Line160", "S12Line165", "S12Line170"}));
  // The comparison is case-sensitive, and S12line215, S12line225 and S12line290 are spelled with a
  // small l, unlike their neighbours. Changing their case here breaks the match.
  EXPECT_EQ(build("S12_2").tabStops(),
            (Names{"S12Line200", "S12Line250", "S12Line205", "S12Line206", "S12_2_7", "S12Line210", "S12Line255",
                   "S12line215", "S12Line260", "S12Line265", "S12Line217", "S12Line220", "S12line225", "S12Line230",
                   "S12Line280", "S12Line240", "S12line290", "S12Line243", "S12Line244", "S12_2_27", "S12Line245",
                   "S12Line295"}));
  EXPECT_EQ(build("S12_3").tabStops(),
            (Names{"S12Line300", "S12Line350", "S12Line303", "S12Line304", "S12_3_7", "S12Line305", "S12Line355",
                   "S12Line357", "S12Line310", "S12Line315", "S12Line365", "S12Line320", "S12Line325", "S12Line375",
                   "S12Line335", "S12Line385", "S12Line340", "S12Line390", "S12Line343", "S12Line344", "S12_3_29",
                   "S12Line345", "S12Line395"}));
  EXPECT_EQ(build("S12_4").tabStops(),
            (Names{"S12Line400", "S12Line450", "S12Line405", "S12Line410", "S12Line455", "S12Line460", "S12Line415",
                   "S12Line420", "S12Line470", "S12Line425", "S12Line435", "S12Line485", "S12Line490", "S12Line445",
                   "S12Line495", "COGDesignation"}));
  auto s12 = build("S12");
  EXPECT_EQ(s12.pageFunctions.size(), 2u);
  // S12_2 is a cell on page S12 here, not the page of the same name.
  EXPECT_EQ(s12.field("S12_2")->Language, "English");
  // An assertion rather than an expectation, because the next line indexes the first entry.
  ASSERT_EQ(s10.pageFunctions.size(), 1u);
  EXPECT_TRUE(s10.pageFunctions[0].Register);
}

// Cells keep their own widths: headers, footers, markers and amounts.
TEST(CapitalResourcesLayout, CellWidths) {
  struct Want {
    const char *page, *cell;
    int width;
  };
  const Want wants[] = {{"S10", "seeCalc166", 420}, {"S10", "S10_50", 323},   {"S10", "S10_11", 53},
                        {"S10", "BFCECBalance", 81}, {"S101S", "S101S_74", 280}, {"S11", "S11_229", 205},
                        {"S11", "S11_7", 33},        {"S12", "S12_2", 418},      {"S12_2", "S12_2_5", 53},
                        {"S12_3", "S12_3_42", 190},  {"S12_4", "S12Line400", 81}};
  for (const auto& w : wants) {
    auto rec = build(w.page);
    const auto* f = rec.field(w.cell);
    // Ends the test on a null pointer before f is dereferenced, and the message names the cell
    // that was looked up.
    ASSERT_TRUE(f) << w.page << "." << w.cell;
    EXPECT_EQ(f->Width, w.width) << w.page << "." << w.cell;
    EXPECT_EQ(f->Height, 16) << w.page << "." << w.cell;
  }
}

// Amount cells refuse negative amounts and letters.
TEST(CapitalResourcesLayout, BadKeysAreRefusedByTheCellsFormatters) {
  // Keys join page and cell with a dot, as in S10.S10Line222, which is the form the table of typed
  // texts uses.
  std::map<std::string, std::string> format;
  for (const char* page : kPages)
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  // S101L1061 is the exception to the refusal of negative amounts: it accepts -500, since contra
  // accounts on schedule 101 are entered with a minus sign.
  const Typed typed[] = {
      {"S10.S10Line222", "100000", EditCheck::Accepted},
      {"S10.S10Line222", "-5", EditCheck::Refused},
      {"S10.ECDisposed", "12a", EditCheck::Refused},
      {"S101S.S101L1061", "-500", EditCheck::Accepted},
      {"S101S.S101L1000", "1x", EditCheck::Refused},
      {"S11.S11_8", "-1", EditCheck::Refused},
      {"S11.S11_7", "a", EditCheck::Refused},
      {"S12.S12Line170", "-100", EditCheck::Refused},
      {"S12_3.S12Line300", "5000", EditCheck::Accepted},
      {"S12_4.S12Line400", "x", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    // Without this check, format[t.cell] would quietly insert an empty format for a misspelled
    // cell and the wrong formatter would be asked.
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    // A fresh selection for each text keeps one check from influencing the next.
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::capitalresourcestests
