// The bonds and other-property work charts and schedule 7 as the page builder receives them:
// page records, geometry, texts, keyboard order and the formatters that refuse bad keys.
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

namespace ld::investmentincometests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

struct Box {
  std::string name;
  int x, y, w, h;
};

bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct PageCase {
  const char* page;
  int width, height;
  const char* selector;
  size_t elements;  // builder calls after the page record; 0 when not fixed
  size_t fields;
  size_t tabStops;
  const char* firstStop;
  const char* lastStop;
};
const PageCase kPages[] = {
    {"S6W3", 816, 1056, "S6W3_192", 222, 191, 151, "S6W3_3", "S6W3_193"},
    {"S6W4", 816, 1056, "S6W4_216", 245, 215, 171, "S6W4_3", "S6W4_217"},
    {"S7", 816, 1056, "PrintS7", 0, 22, 6, "S7Line012", "S7Line082"},
    {"S7_2", 816, 1055, "S7_2_96", 0, 68, 28, "S7Line001", "S7Line370"},
    {"S7_3", 814, 1237, "s7_3Print", 0, 30, 12, "ForeignIncome", "PFYEnd5"},
};

// Every element inside its page in both languages, both texts on every label, no two cells
// on each other, calculated cells never typed into or tabbed to, each script named after its
// page and cell, and the keyboard running from the first row to the print box.
TEST(InvestmentIncomeLayout, PagesInsideBothTextsNoOverlap) {
  for (const auto& pc : kPages) {
    SCOPED_TRACE(pc.page);
    const std::string page = pc.page;
    PageCallRecorder rec = build(page);
    EXPECT_EQ(rec.page.Width, pc.width);
    EXPECT_EQ(rec.page.Height, pc.height);
    EXPECT_EQ(rec.page.PrintSelector, pc.selector);
    if (pc.elements) EXPECT_EQ(rec.calls.size(), pc.elements);
    EXPECT_EQ(rec.fields.size(), pc.fields);
    auto stops = rec.tabStops();
    ASSERT_EQ(stops.size(), pc.tabStops);
    EXPECT_EQ(stops.front(), pc.firstStop);
    EXPECT_EQ(stops.back(), pc.lastStop);
    auto inside = [&](const std::string& what, int x, int y, int w, int h) {
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= pc.width && y + h <= pc.height) << what;
    };
    for (const auto& l : rec.labels) {
      inside(l.Text, l.X, l.Y, l.Width, l.Height);
      inside(l.FrText, l.frX, l.frY, l.FrWidth, l.FrHeight);
      EXPECT_FALSE(l.Text.empty() || l.FrText.empty()) << l.Name;
    }
    std::vector<Box> en, fr;
    for (const auto& f : rec.fields) {
      inside(f.Name, f.X, f.Y, f.Width, f.Height);
      inside(f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight);
      if (f.IsCalculated) {
        EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop) << f.Name;
      }
      if (f.HasScript) {
        EXPECT_EQ(f.ScriptSel, page + "_" + f.Name + "_Script:");
      }
      en.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      fr.push_back({f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight});
    }
    for (const auto& c : rec.checks) {
      en.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      fr.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
    }
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE(overlap((*boxes)[i], (*boxes)[j])) << (*boxes)[i].name << " " << (*boxes)[j].name;
  }
}

// What each kind of cell accepts: proceeds and expenses refuse a minus sign, adjusted cost
// takes one, amounts and years refuse letters, a description stops at 256 characters.
TEST(InvestmentIncomeLayout, BadKeysAreRefusedByTheCellsFormatters) {
  std::map<std::string, std::string> format;
  for (const char* page : {"S6W3", "S6W4", "S7", "S7_2", "S7_3"})
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    std::string text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S6W3.S6W3_5", "-100", EditCheck::Refused},     {"S6W3.S6W3_6", "-100", EditCheck::Accepted},
      {"S6W3.S6W3_7", "-1", EditCheck::Refused},       {"S6W3.S6W3_179", "12a", EditCheck::Refused},
      {"S6W3.S6W3_4", "20x3", EditCheck::Refused},     {"S6W4.S6W4_203", "-5", EditCheck::Refused},
      {"S6W4.S6W4_204", "-5", EditCheck::Accepted},    {"S6W4.S6W4_3", std::string(256, 'a'), EditCheck::Accepted},
      {"S6W4.S6W4_3", std::string(257, 'a'), EditCheck::Refused},
      {"S7.S7Line082", "-5", EditCheck::Refused},      {"S7.S7Line072", "-5", EditCheck::Accepted},
      {"S7_2.S7Line001", "abc", EditCheck::Refused},   {"S7_2.S7Line059", "-5", EditCheck::Accepted},
      {"S7_2.S7_2_9", "-5", EditCheck::Accepted},      {"S7_2.S7_2_38", "1x", EditCheck::Refused},
      {"S7_3.ForeignIncome", "-5", EditCheck::Accepted}, {"S7_3.PFYStart1", "20131301", EditCheck::RefusedSelect},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text.size();
  }
}

}  // namespace
}  // namespace ld::investmentincometests
