// Schedule 6, its share and real-estate work charts and schedules 61 and 62 as the page
// builder receives them: page records, geometry, texts, keyboard order, row groups and the
// formatters that refuse bad keys.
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

namespace ld::capitalgainstests {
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
  size_t tabStops;
};
const PageCase kPages[] = {
    {"S6", 816, 1054, "S6_256", 2},        {"S6_2", 816, 1056, "S6_2_186", 80},
    {"S6_3", 814, 1054, "PrintS6_3", 45},  {"S6_4", 814, 1054, "PrintS6_4", 4},
    {"S6W1", 816, 1056, "S6W1_245", 141},  {"S6W2", 816, 1056, "S6W2_155", 101},
    {"S61", 816, 1056, "S61_35", 19},      {"S62", 816, 1056, "S62_35", 18},
    {"S62_2", 816, 1056, "S62_2_1", 8},
};

// Every element inside its page in both languages, both texts on every label, no two cells
// on each other, calculated cells never
// typed into or tabbed to, and each script named after its page and cell.
TEST(CapitalGainsLayout, PagesInsideBothTextsNoOverlap) {
  for (const auto& pc : kPages) {
    SCOPED_TRACE(pc.page);
    const std::string page = pc.page;
    PageCallRecorder rec = build(page);
    EXPECT_EQ(rec.page.Width, pc.width);
    EXPECT_EQ(rec.page.Height, pc.height);
    EXPECT_EQ(rec.page.PrintSelector, pc.selector);
    EXPECT_EQ(rec.tabStops().size(), pc.tabStops);
    auto inside = [&](const std::string& what, int x, int y, int w, int h) {
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= pc.width && y + h <= pc.height) << what;
    };
    for (const auto& l : rec.labels) {
      inside(l.Text, l.X, l.Y, l.Width, l.Height);
      inside(l.FrText, l.frX, l.frY, l.FrWidth, l.FrHeight);
      EXPECT_FALSE(l.Text.empty() || l.FrText.empty()) << l.Name;
    }
    for (const auto& f : rec.frames) inside("frame " + f.eCaption, f.X, f.Y, f.W, f.H);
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
    for (const auto& r : rec.radios) {
      en.push_back({r.Name, r.X, r.Y, r.Width, r.Height});
      fr.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
    }
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE(overlap((*boxes)[i], (*boxes)[j])) << (*boxes)[i].name << " " << (*boxes)[j].name;
  }
}

// The work charts build the same elements on every copy: 20 rows of their row group, the
// named cells of rows 1 to 5 that schedule 6 reads, numbered cells from row 6 on.
TEST(CapitalGainsLayout, WorkChartRowsAndKeyboardOrder) {
  PageCallRecorder shares = build("S6W1");
  EXPECT_EQ(shares.calls.size(), 273u);
  EXPECT_EQ(shares.grouped, 220);
  EXPECT_EQ(shares.count(Kind::Field), 171u);
  EXPECT_EQ(shares.count(Kind::Null), 66u);
  EXPECT_EQ(shares.count(Kind::Label), 26u);
  ASSERT_TRUE(shares.field("S6W1_97"));  // proceeds of row 8
  EXPECT_EQ(shares.field("S6W1_97")->Y, 255 + 32 * 7);
  EXPECT_FALSE(shares.field("S6W1_16"));
  auto stops = shares.tabStops();
  auto after = [&](const std::vector<std::string>& order, const std::string& name) {
    for (size_t i = 0; i + 1 < order.size(); ++i)
      if (order[i] == name) return order[i + 1];
    return std::string();
  };
  EXPECT_EQ(after(stops, "ShExpenses1a"), "Shares2a");
  EXPECT_EQ(after(stops, "ShExpenses5a"), "S6W1_71");
  EXPECT_EQ(after(stops, "S6W1_231"), "S6W1_243");
  EXPECT_EQ(shares.label("S6W1_286")->frX, 256);

  PageCallRecorder estate = build("S6W2");
  EXPECT_EQ(estate.calls.size(), 161u);
  EXPECT_EQ(estate.grouped, 120);
  EXPECT_EQ(estate.count(Kind::Field), 131u);
  ASSERT_TRUE(estate.field("S6W2_142"));
  EXPECT_EQ(estate.field("S6W2_142")->Y, 839);
  EXPECT_EQ(after(estate.tabStops(), "S6W2_141"), "S6W2_153");

  PageCallRecorder s6 = build("S6");
  EXPECT_EQ(s6.fields.size(), 91u);
  EXPECT_EQ(s6.nulls.size() + s6.pageFunctions.size(), 48u);
  EXPECT_EQ(s6.tabStops(), (std::vector<std::string>{"S6Line050", "S6Line160"}));
  EXPECT_EQ(s6.field("Shares1")->JumpPageName, "S6W1.Shares1a");
  EXPECT_EQ(s6.field("RealEstate1")->JumpPageName, "S6W2.RealEstate1a");
  EXPECT_FALSE(s6.field("ShDate6"));
  EXPECT_FALSE(s6.field("RealDate6"));
}

// What each kind of cell accepts: proceeds and outlays refuse a minus sign, adjusted cost
// bases take one, amounts refuse letters, dates refuse a month 13.
TEST(CapitalGainsLayout, BadKeysAreRefusedByTheCellsFormatters) {
  std::map<std::string, std::string> format;
  for (const char* page : {"S6", "S6_2", "S6_3", "S6_4", "S6W1", "S6W2", "S61", "S62", "S62_2"})
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S6W1.ShProceeds1a", "-100", EditCheck::Refused},  {"S6W1.ShBase1a", "-100", EditCheck::Accepted},
      {"S6W1.S6W1_77", "-1", EditCheck::Refused},         {"S6W1.ShProceeds2a", "12a", EditCheck::Refused},
      {"S6W1.ShDate1a", "20131301", EditCheck::RefusedSelect},
      {"S6W2.RealProceeds1a", "-1", EditCheck::Refused},  {"S6W2.RealBase1a", "-1", EditCheck::Accepted},
      {"S6_2.BondProceeds1", "-1", EditCheck::Refused},   {"S6_2.OtherBase3", "-1", EditCheck::Accepted},
      {"S6_3.PreciousExpenses2", "x", EditCheck::Refused}, {"S6_2.Bonds1", "12a", EditCheck::Refused},
      {"S6_4.S6_2_165", "-1", EditCheck::Refused},        {"S61.S61Line020", "abc", EditCheck::Refused},
      {"S62_2.S62Line106Xfer", "1500", EditCheck::Accepted},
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
}  // namespace ld::capitalgainstests
