// Properties every page of the year holds, whatever its content: one page record of its own
// name, every element drawn inside the page in both languages, every label readable in both
// languages, no two value cells on one spot, no two tab stops with one tab index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/formbank/FormbankIndex.h"
#include "forms/testing/BuiltPage.h"

namespace ld::layouttests {
namespace {

using testing::builtPage;
using testing::PageBox;
using testing::PageCallRecorder;

std::vector<std::string> everyPage() {
  std::vector<std::string> pages;
  for (const std::string& path : embeddedFormFilesIn("pages/")) {
    const std::string suffix = ".form";
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      pages.push_back(path.substr(6, path.size() - 6 - suffix.size()));
  }
  return pages;
}

// The boxes of the value cells (fields, pick lists, check boxes, radio buttons) in one language.
std::vector<PageBox> valueBoxes(const PageCallRecorder& rec, bool french) {
  std::vector<PageBox> out;
  for (auto& f : rec.fields)
    if (f.Visible)
      out.push_back(french ? PageBox{f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight}
                           : PageBox{f.Name, f.X, f.Y, f.Width, f.Height});
  for (auto& c : rec.combos)
    out.push_back(french ? PageBox{c.Name, c.frX, c.frY, c.FrWidth, c.FrHeight}
                         : PageBox{c.Name, c.X, c.Y, c.Width, c.Height});
  // Check boxes and radio buttons take only their French position in both languages.
  for (auto& c : rec.checks) out.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
  for (auto& r : rec.radios) out.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
  return out;
}

// Pages whose stated layout departs from a property, by property: the diagnostics pages'
// French texts run past the page's right edge, cells kept below their page's drawn area
// (among them the bar-code worksheet's and the Alberta return's status code), cells that stand one over another where only one of them shows at a time, schedule 8's row
// numbers drawn under the class cell, schedule 569's radio buttons, which keep their French
// position in English too, and the credit continuity's year cells, whose boxes reach into the
// first amount column (1 and 8 units; the dates are centred).
const std::map<std::string, std::set<std::string>> kStatedExceptions = {
    {"inside", {"AT1_1", "BCD", "Diags", "Diags2", "E2_1", "ID"}},
    {"apart", {"Amendment", "Diags", "ID", "S8", "S31_ITC", "S569"}},
};

bool stated(const std::string& property, const std::string& page) {
  auto it = kStatedExceptions.find(property);
  return it != kStatedExceptions.end() && it->second.count(page);
}

TEST(EveryPage, HasOneRecordOfItsName) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    EXPECT_EQ(rec.pageCalls, 1);
    EXPECT_EQ(rec.page.Name, page);
    EXPECT_GT(rec.page.Width, 0);
    EXPECT_GT(rec.page.Height, 0);
  }
}

TEST(EveryPage, ElementsLieInsideThePage) {
  for (const std::string& page : everyPage()) {
    if (stated("inside", page)) continue;
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    const int w = rec.page.Width, h = std::max(rec.page.Height, rec.page.PrnDepth);
    auto inside = [&](const PageBox& b) {
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h)
          << b.what << " at " << b.x << "," << b.y << " size " << b.w << "x" << b.h;
    };
    for (bool french : {false, true})
      for (const PageBox& b : valueBoxes(rec, french)) inside(b);
    auto label = [&](const LabelArgs& l) {
      inside({"label \"" + l.Text + "\"", l.X, l.Y, l.Width, l.Height});
      inside({"French label \"" + l.FrText + "\"", l.frX, l.frY, l.FrWidth, l.FrHeight});
    };
    for (auto& l : rec.labels) label(l);
    for (auto& l : rec.scriptLabels) label(l);
  }
}

TEST(EveryPage, LabelsReadInBothLanguages) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    // A label without letters ("$", "+", a line number) reads the same in both languages.
    auto hasLetters = [](const std::string& t) {
      return std::any_of(t.begin(), t.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
    };
    for (auto& l : rec.labels)
      if (hasLetters(l.Text)) {
        EXPECT_FALSE(l.FrText.empty()) << "\"" << l.Text << "\" at " << l.X << "," << l.Y;
      }
  }
}

TEST(EveryPage, NoTwoValueCellsShareASpot) {
  for (const std::string& page : everyPage()) {
    if (stated("apart", page)) continue;
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    for (bool french : {false, true}) {
      std::vector<PageBox> boxes = valueBoxes(rec, french);
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].overlaps(boxes[j]))
              << (french ? "French: " : "") << boxes[i].what << " overlaps " << boxes[j].what;
    }
  }
}

TEST(EveryPage, TabStopsHaveTheirOwnIndex) {
  for (const std::string& page : everyPage()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    std::map<int, std::string> seen;
    auto stop = [&](bool tab, int index, const std::string& name) {
      if (!tab) return;
      auto [it, fresh] = seen.emplace(index, name);
      EXPECT_TRUE(fresh) << name << " and " << it->second << " share tab index " << index;
    };
    for (auto& f : rec.fields) stop(f.TabStop, f.TabIndex, f.Name);
    for (auto& c : rec.checks) stop(c.TabStop, c.TabIndex, c.Name);
    for (auto& r : rec.radios) stop(r.TabStop, r.TabIndex, r.Name);
  }
}


}  // namespace
}  // namespace ld::layouttests
