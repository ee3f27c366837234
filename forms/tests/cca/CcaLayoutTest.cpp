// Schedule 8 and the leasehold work chart as the page builder receives them: page records,
// geometry, texts, tab order and the formatters that refuse bad keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::ccatests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

// Registers the forms, looks the page's class up by name and has it draw itself into a recorder:
// "S8" becomes class "S8T22013" and method "S8_Func:". Tests call this several times in one
// process, so registerFormbank has to stand repeated calls. A missing class is a non-fatal
// failure, and the caller then goes on with an empty recorder.
PageCallRecorder build(const std::string& page) {
  registerFormbank();
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// Common shape for fields and check boxes, so that one pass can compare both kinds with each
// other.
struct Box {
  std::string name;
  int x, y, w, h;
};

// The strict comparisons let boxes share an edge: with x 0 and width 10 against x 10, the test 10
// < 10 fails and there is no overlap.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(CcaLayout, PageRecords) {
  struct Want {
    const char* page;
    int w, h, depth;
    const char* selector;
    const char* title;
    const char* frTitle;
    const char* help;
  };
  // Height and print depth are separate values: schedule 8 is 814 high with a depth of 816, while
  // the leasehold chart has 816 for both.
  const Want wants[] = {{"S8", 1056, 814, 816, "PrintS8", "S8 CCA", "A8 DPA", "87000007"},
                        {"S8L", 1056, 816, 816, "S8L_148", "CCA Leasehold", "DPA Bail", "87000008"}};
  for (const auto& w : wants) {
    auto rec = build(w.page);
    EXPECT_EQ(rec.page.Name, w.page);
    EXPECT_EQ(rec.page.Width, w.w) << w.page;
    EXPECT_EQ(rec.page.Height, w.h) << w.page;
    EXPECT_EQ(rec.page.PrnDepth, w.depth) << w.page;
    EXPECT_EQ(rec.page.PrintSelector, w.selector) << w.page;
    EXPECT_EQ(rec.page.Title, w.title) << w.page;
    EXPECT_EQ(rec.page.FTitle, w.frTitle) << w.page;
    // The tooltip has no column of its own in the table, because it must equal the English title.
    EXPECT_EQ(rec.page.Tooltip, w.title) << w.page;
    EXPECT_EQ(rec.page.HelpID, w.help) << w.page;
    EXPECT_TRUE(rec.page.SplitPage) << w.page;
    EXPECT_TRUE(rec.page.PdfFile.empty() && rec.page.FrPdfFile.empty()) << w.page;
  }
}

// Every element lies inside its page, every label has a text in both languages (the
// French-only heading lines and the English no-break spaces aside), no two fields overlap
// (the row number of schedule 8 lies under its class cell on purpose).
TEST(CcaLayout, ElementsInsideThePageWithBothTextsAndNoOverlap) {
  for (const char* page : {"S8", "S8L"}) {
    auto rec = build(page);
    const int W = rec.page.Width, H = rec.page.Height;
    std::vector<Box> boxes;
    for (const auto& f : rec.fields) {
      boxes.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      EXPECT_TRUE(f.X >= 0 && f.Y >= 0 && f.X + f.Width <= W && f.Y + f.Height <= H) << page << "." << f.Name;
      // The French version of a field keeps the English position and width, so the overlap check
      // below holds for both languages.
      EXPECT_TRUE(f.frX == f.X && f.frY == f.Y && f.FrWidth == f.Width) << page << "." << f.Name;
      // A field is a tab stop exactly when it takes input; calculated cells must not stop the Tab
      // key.
      EXPECT_EQ(f.TabStop, f.DataEntry) << page << "." << f.Name;
      EXPECT_FALSE(f.Legitimate) << page << "." << f.Name;
    }
    for (const auto& c : rec.checks) {
      boxes.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
      EXPECT_TRUE(c.X >= 0 && c.X + c.Width <= W && c.Y + c.Height <= H) << page << "." << c.Name;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        // The exemption depends on order: the box at x 27 must be recorded before the one at x 47.
        // It goes by column alone, so moving either column means changing these numbers too.
        const bool rowNumberUnderClass = std::string(page) == "S8" && boxes[i].x == 27 && boxes[j].x == 47;
        if (!rowNumberUnderClass) {
          EXPECT_FALSE(overlap(boxes[i], boxes[j])) << page << ": " << boxes[i].name << " and " << boxes[j].name;
        }
      }
    for (const auto& l : rec.labels) {
      // A French label may have its own x and width, so its right edge is tested apart from the
      // English one.
      EXPECT_TRUE(l.X + l.Width <= W && l.Y + l.Height <= H && l.frX + l.FrWidth <= W) << page << " " << l.Text;
      // Both exceptions still require a French text, so a label that is empty in both languages
      // fails.
      const bool frenchOnly = l.Text.empty() && l.Width <= 2 && !l.FrText.empty();
      const bool englishSpace = l.Text == "\u00a0" && l.Width == 6 && !l.FrText.empty();
      if (!frenchOnly && !englishSpace) {
        EXPECT_FALSE(l.Text.empty()) << page << " label at " << l.X << "," << l.Y;
        EXPECT_FALSE(l.FrText.empty()) << page << " " << l.Text;
      }
    }
    for (const auto& l : rec.lines) EXPECT_TRUE(l.X1 <= W && l.Y1 <= H) << page;
  }
}

TEST(CcaLayout, TabOrderRunsThroughTheInputsOfEveryRow) {
  auto s8 = build("S8");
  std::vector<std::string> want{"S8Line101"};
  for (int k = 1; k <= 16; ++k) {
    const std::string n = std::to_string(k);
    for (const char* c : {"CCAClass", "CCAUCC", "CCAAddition", "CCAAdjustment", "CCAProceeds", "CCAHalfYear",
         "CCATerminal", "CCARate"})
      want.push_back(c + n);
    // Each row's numbered cells lie 18 after those of the row above, so this last input is S8_25
    // in row 1, S8_43 in row 2 and S8_295 in row 16.
    want.push_back("S8_" + std::to_string(25 + 18 * (k - 1)));
  }
  EXPECT_EQ(s8.tabStops(), want);
  for (const auto& c : s8.checks) {
    // A box is either calculated or open to input, and S8_4 is the only calculated one.
    const bool calculated = c.Name == "S8_4";
    EXPECT_EQ(c.IsCalculated, calculated) << c.Name;
    EXPECT_EQ(c.DataEntry, !calculated) << c.Name;
    EXPECT_EQ(c.TaxFormat, "DefaultFormatter1") << c.Name;
  }
  EXPECT_EQ(s8.checks.size(), 18u);
  EXPECT_EQ(s8.pageFunctions.size(), 1u);

  auto s8l = build("S8L");
  want.clear();
  for (int k = 1; k <= 7; ++k) {
    const std::string n = std::to_string(k);
    // The leasehold chart steps by 17 per lease: num(10) is S8L_10 for lease 1 and S8L_112 for
    // lease 7.
    auto num = [&](int base) { return "S8L_" + std::to_string(base + 17 * (k - 1)); };
    want.insert(want.end(), {"LeaseHold" + n, "LeaseDate" + n, "LeaseCost" + n, "LeaseTerm" + n, num(10),
                "LeaseAdditions" + n, num(12), num(13), num(16), num(17)});
  }
  EXPECT_EQ(s8l.tabStops(), want);
  EXPECT_EQ(s8l.fields.size(), 124u);
  EXPECT_EQ(s8l.checks.size(), 7u);
  EXPECT_EQ(s8l.lines.size(), 10u);
}

// What each kind of cell accepts: the row cells' formatters refuse what the form does not
// allow (negative amounts but in the adjustments columns, letters, too many decimals).
TEST(CcaLayout, BadKeysAreRefusedByTheCellsFormatters) {
  // Maps "page.field" to the name of the field's formatter. The loop may read fields straight from
  // build's result, since binding to a data member keeps the whole temporary alive until the loop
  // ends.
  std::map<std::string, std::string> format;
  for (const char* page : {"S8", "S8L"})
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  // Cells of one column can differ by row: CCAAddition1 refuses 100.5 and CCAAddition10 accepts
  // it. A date with month 13 gets RefusedSelect, whereas a letter in a date gets plain Refused.
  const Typed typed[] = {
      {"S8.CCAUCC1", "-500", EditCheck::Refused},        {"S8.CCAAdjustment1", "-500", EditCheck::Accepted},
      {"S8.CCAProceeds3", "12a", EditCheck::Refused},    {"S8.CCAAddition1", "100.5", EditCheck::Refused},
      {"S8.CCAAddition10", "100.5", EditCheck::Accepted}, {"S8.CCAClass1", "10.1", EditCheck::Accepted},
      {"S8.CCAClass1", "10.12", EditCheck::Refused},     {"S8.CCAClass10", "10.123456", EditCheck::Accepted},
      {"S8.CCAHalfYear2", "-1", EditCheck::Refused},     {"S8.S8_25", "-1", EditCheck::Refused},
      {"S8L.S8L_10", "-1", EditCheck::Refused},          {"S8L.S8L_12", "-1", EditCheck::Accepted},
      {"S8L.S8L_17", "0.333333", EditCheck::Accepted},   {"S8L.S8L_17", "-0.5", EditCheck::Refused},
      {"S8L.LeaseTerm1", "12.5", EditCheck::Refused},    {"S8L.LeaseCost1", "abc", EditCheck::Refused},
      {"S8L.LeaseDate1", "20130315", EditCheck::Accepted}, {"S8L.LeaseDate1", "20131301", EditCheck::RefusedSelect},
      {"S8L.LeaseDate1", "2013a", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    // This has to be fatal: for an unknown cell, format[] below would insert an empty formatter
    // name and pass it on.
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::ccatests
