// Schedule 50 as its builder builds it: the page record, every element inside the page in
// both languages, both texts on labels, no two fields on one spot, the shareholder rows in
// their row group, calculated cells neither typed into nor tab stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::shareholdertests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

// Runs the page's build function against a recorder instead of a real page, then checks the
// recorded arguments. The record is made on the first call and shared by the tests, which only
// read it, so their order does not matter. One test checks the page record, one the scripts and
// formats, one the geometry in both languages, and the last feeds typed text to the formatters the
// fields name. No return is calculated here.
const PageCallRecorder& built() {
  static PageCallRecorder rec = [] {
    // The classes are registered first because the next step finds the page's class by name.
    registerFormbank();
    PageCallRecorder r;
    auto cls = ClassRegistry::shared().find("S50T22013");
    // ASSERT cannot be used in a function that returns a value, so a missing class is reported
    // here and the call skipped. The record then stays empty, and the page test stops at its count
    // of page calls.
    EXPECT_TRUE(cls);
    if (cls) cls->perform("S50_Func:", {static_cast<PageBuilder*>(&r), std::string("return")});
    return r;
  }();
  return rec;
}

struct Box {
  int x, y, w, h;
};
// The comparisons are strict, so boxes that only touch do not overlap: one ending at x = 10 and
// another starting at 10 may stand side by side.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Schedule50Layout, PageRecordAndDiagnostics) {
  const PageCallRecorder& rec = built();
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, "S50");
  EXPECT_EQ(p.Width, 1056);
  EXPECT_EQ(p.Height, 779);
  EXPECT_EQ(p.PrnDepth, 816);
  EXPECT_EQ(p.PrintSelector, "S50_220");
  EXPECT_EQ(p.Title, "S50 Shareholders");
  EXPECT_EQ(p.FTitle, "A50 Détenteurs");
  EXPECT_EQ(p.Tooltip, p.Title);
  EXPECT_EQ(p.HelpID, "87000012");
  EXPECT_EQ(rec.count(Kind::Diags), 1u);
  // The diagnostics call must be the last one the build function makes, not merely present.
  EXPECT_EQ(rec.calls.back().kind, Kind::Diags);
  EXPECT_TRUE(rec.pageFunctions.empty());
}

TEST(Schedule50Layout, RowsFormatsAndScripts) {
  const PageCallRecorder& rec = built();
  // 60 inputs, 10 check boxes and 120 hidden cells of the ten rows.
  EXPECT_EQ(rec.grouped, 190);
  // Each of the ten rows has 6 inputs, 1 check box and 12 hidden cells, which makes the 190 above.
  // The scripted count below covers fields and hidden cells but not check boxes.
  int inputs = 0, scripted = 0;
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    if (!f.ScriptSel.empty()) {
      // The selector is derived from the cell's name: a script on RowID50 must be called
      // S50_RowID50_Script:. Renaming a cell therefore means renaming its script too.
      EXPECT_EQ(f.ScriptSel, "S50_" + f.Name + "_Script:");
      ++scripted;
    }
    // Calculated and typed cells exclude each other: the first need a script and no tab stop, the
    // second a tab stop and no script. A field may also be neither.
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) {
      EXPECT_TRUE(f.TabStop && !f.HasScript);
      ++inputs;
    }
    EXPECT_EQ(f.Language, "Both");
  }
  for (auto& h : rec.nulls) {
    EXPECT_EQ(h.ScriptSel, "S50_" + h.Name + "_Script:");
    ++scripted;
  }
  EXPECT_EQ(inputs, 60);
  EXPECT_EQ(rec.checks.size(), 10u);
  EXPECT_EQ(scripted, 160);
  EXPECT_EQ(rec.field("S50BN7")->TaxFormat, "FederalBusinessNumberFormatter2");
  EXPECT_EQ(rec.field("S50SIN10")->TaxFormat, "SINFormatter1");
  EXPECT_EQ(rec.field("S50Preferred3")->TaxFormat, "PercentWithoutSignFormatter2");
  EXPECT_EQ(rec.field("RowID50")->TaxFormat, "NumericFormatter4");
  // Rows lie 32 units apart.
  EXPECT_EQ(rec.field("S50Shareholder10")->Y - rec.field("S50Shareholder1")->Y, 9 * 32);
}

TEST(Schedule50Layout, InsidePageBothTextsNoOverlap) {
  const PageCallRecorder& rec = built();
  const int W = rec.page.Width, H = rec.page.Height;
  // A box may reach the page's edge exactly, since x + w may equal W, but an empty width or height
  // fails.
  auto inside = [&](const std::string& what, int x, int y, int w, int h) {
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= W && y + h <= H)
        << what << " at " << x << "," << y << " " << w << "x" << h;
  };
  std::vector<std::pair<std::string, std::pair<Box, Box>>> spots;
  for (auto& f : rec.fields) {
    inside(f.Name, f.X, f.Y, f.Width, f.Height);
    inside(f.Name + " (French)", f.frX, f.frY, f.FrWidth, f.FrHeight);
    // Hidden fields must still lie inside the page, but they may share a spot with others, so only
    // visible ones join the overlap check.
    if (f.Visible) spots.push_back({f.Name, {{f.X, f.Y, f.Width, f.Height}, {f.frX, f.frY, f.FrWidth, f.FrHeight}}});
  }
  for (auto& k : rec.checks) {
    inside(k.Name, k.frX, k.frY, k.Width, k.Height);
    spots.push_back({k.Name, {{k.X, k.Y, k.Width, k.Height}, {k.frX, k.frY, k.Width, k.Height}}});
  }
  for (auto& l : rec.labels) {
    inside(l.Name, l.X, l.Y, l.Width, l.Height);
    inside(l.Name + " (French)", l.frX, l.frY, l.FrWidth, l.FrHeight);
    EXPECT_FALSE(l.Text.empty()) << l.Name;
    // The agency heading is English only.
    if (l.Name != "sanLabel2558") EXPECT_FALSE(l.FrText.empty()) << l.Name;
  }
  for (auto& l : rec.scriptLabels) {
    inside(l.Name, l.X, l.Y, l.Width, l.Height);
    EXPECT_EQ(l.Text, "T");
    EXPECT_EQ(l.FrText, "T");
  }
  for (auto& l : rec.lines)
    for (int v : {l.X, l.X1, l.fX, l.fX1}) EXPECT_TRUE(v >= 0 && v <= W);
  // Each pair is compared once, and no box with itself. English positions are compared with
  // English and French with French, as the two layouts are never shown together.
  for (size_t i = 0; i < spots.size(); ++i)
    for (size_t j = i + 1; j < spots.size(); ++j) {
      EXPECT_FALSE(overlap(spots[i].second.first, spots[j].second.first)) << spots[i].first << " " << spots[j].first;
      EXPECT_FALSE(overlap(spots[i].second.second, spots[j].second.second))
          << spots[i].first << " " << spots[j].first << " (French)";
    }
}

// What the entry cells let the user type: letters in a percentage or SIN, a negative
// percentage, a business number over its length.
TEST(Schedule50Layout, BadKeysAreRefusedByTheCellsFormatters) {
  struct Typed {
    const char *cell, *text;
    bool accepted;
  };
  const Typed typed[] = {
      {"S50Common1", "25", true},          {"S50Common1", "12a", false},
      {"S50Common1", "-5", false},         {"S50SIN1", "046454286", true},
      {"S50SIN1", "04645x", false},        {"S50SIN1", "0464542861", false},
      {"S50BN1", "046454286RC0001", true}, {"S50BN1", "046454286RC00011", false},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    const UserEntryFieldArgs* f = built().field(t.cell);
    ASSERT_NE(f, nullptr) << t.cell;
    TextRange selection;
    // The formatter comes from the cell's own TaxFormat, so giving a cell another formatter is
    // caught here. The text is judged as typing in progress: a nine-digit SIN passes and a tenth
    // digit is refused; a business number may have 15 characters but not 16.
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted,
              t.accepted)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::shareholdertests
