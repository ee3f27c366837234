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
#include "forms/testing/PageCallRecorder.h"

namespace ld::capitalresourcestests {
namespace {

using testing::PageCallRecorder;

const char* const kPages[] = {"S10", "S101S", "S11"};

PageCallRecorder build(const std::string& page) {
  registerFormbank();
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

struct Box {
  std::string name;
  int x, y, w, h;
};
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(CapitalResourcesLayout, PageRecords) {
  struct Want {
    const char *page, *selector, *title, *frTitle, *help;
  };
  const Want wants[] = {
      {"S10", "S10_51", "S10 Eligible Capital", "A10 Capital eligible", "87000009"},
      {"S101S", "PrintS101", "S101", "S101", "0"},
      {"S11", "S11_230", "S11 Transactions", "A11 Transactions", ""},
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
    auto inside = [&](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x + w <= W && y + h <= H; };
    std::vector<Box> en, fr;
    for (const auto& f : rec.fields) {
      en.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      fr.push_back({f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight});
      EXPECT_TRUE(inside(f.X, f.Y, f.Width, f.Height) && inside(f.frX, f.frY, f.FrWidth, f.FrHeight)) << f.Name;
      EXPECT_FALSE(f.Legtimate) << f.Name;
      EXPECT_EQ(f.TabStop, f.DataEntry) << f.Name;
    }
    for (const auto& c : rec.checks) {
      en.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      fr.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
    }
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE(overlap((*boxes)[i], (*boxes)[j])) << (*boxes)[i].name << " and " << (*boxes)[j].name;
    for (const auto& l : rec.labels) {
      EXPECT_TRUE(inside(l.X, l.Y, l.Width, l.Height) && inside(l.frX, l.frY, l.FrWidth, l.FrHeight)) << l.Text;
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
  ASSERT_EQ(s101.size(), 53u);
  EXPECT_EQ(std::vector<std::string>(s101.begin(), s101.begin() + 4),
            (std::vector<std::string>{"S101L1000", "S101L2600", "S101L1060", "S101L2620"}));
  EXPECT_EQ(s101.back(), "S101L2590");
  // schedule 11: code, four amounts and the Yes box of each row, never a No box
  auto s11 = build("S11");
  const auto s11Tabs = s11.tabStops();
  ASSERT_EQ(s11Tabs.size(), 132u);
  EXPECT_EQ(std::vector<std::string>(s11Tabs.begin() + 4, s11Tabs.begin() + 8),
            (std::vector<std::string>{"S11_11", "S11_12", "S11_17", "S11_18"}));
  EXPECT_EQ(s11Tabs[72], "S11_128");
  EXPECT_EQ(s11.grouped, 132);
  EXPECT_TRUE(s11.pageFunctions.empty());
  ASSERT_EQ(s10.pageFunctions.size(), 1u);
  EXPECT_TRUE(s10.pageFunctions[0].Register);
}

// Amount cells refuse negative amounts and letters.
TEST(CapitalResourcesLayout, BadKeysAreRefusedByTheCellsFormatters) {
  std::map<std::string, std::string> format;
  for (const char* page : kPages)
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S10.S10Line222", "100000", EditCheck::Accepted},
      {"S10.S10Line222", "-5", EditCheck::Refused},
      {"S10.ECDisposed", "12a", EditCheck::Refused},
      {"S101S.S101L1061", "-500", EditCheck::Accepted},
      {"S101S.S101L1000", "1x", EditCheck::Refused},
      {"S11.S11_8", "-1", EditCheck::Refused},
      {"S11.S11_7", "a", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::capitalresourcestests
