// Layout of the GIFI statement pages from long-term assets to cost of sales, as the page builder
// receives it, and what their amount cells let the user type.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::gifitests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

struct PageFacts {
  const char* name;
  int height, depth;
  const char* title;  // "" for a continuation page without a tab title
  size_t inputs, calculated;  // amount cells; the footer cell aside
  const char* inputFormat;
  const char* calcFormat;
  const char* footer;
  const char* pageLabel;  // English text of the page-number label
};

const PageFacts kPages[] = {
    {"G2589", 1053, 1055, "G2589", 88, 10, "CurrencyFormatter4", "CurrencyFormatter2", "sanCalc25", "Page 8 of 12"},
    {"G3139", 1054, 1056, "G3139", 80, 12, "CurrencyFormatter12", "CurrencyFormatter6", "sanCalc26", "Page 9 of 12"},
    {"G3450", 918, 1056, "G3450", 70, 10, "CurrencyFormatter4", "CurrencyFormatter2", "sanCalc27", "Page 10 of 12"},
    {"G3620", 1054, 1056, "G3620", 16, 6, "CurrencyFormatter12", "CurrencyFormatter6", "sanCalc28", "Page 11 of 12"},
    {"G3849", 1054, 1056, "G3849", 22, 8, "CurrencyFormatter12", "CurrencyFormatter6", "sanCalc30", "Page 12 of 12"},
    {"G8299", 1054, 1056, "G8299", 70, 12, "CurrencyFormatter12", "CurrencyFormatter13", "sanCalc34", "Page 2 of {0}"},
    {"G8299_1", 1054, 1056, "", 72, 10, "CurrencyFormatter12", "CurrencyFormatter13", "sanCalc35", "Page 3 of {0}"},
    {"G8518", 1093, 1095, "G8518", 90, 12, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc36", "Page 4 of {0}"},
};

PageCallRecorder build(const std::string& page) {
  static bool once = [] {
    registerFormbank();
    return true;
  }();
  (void)once;
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// The code of a line's current cell: its last four characters when they are digits.
std::string codeOf(const std::string& cell) {
  if (cell.size() < 4) return {};
  std::string code = cell.substr(cell.size() - 4);
  for (char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  return code;
}

// The prior-year cell beside a current one; line 3210 keeps the name last year's files use.
std::string priorOf(const std::string& cell) {
  return cell == "G3450_G3210" ? "Prior_G3450_G3201" : "Prior_" + cell;
}

TEST(GifiLayout, PageRecordsAndFrames) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    PageCallRecorder rec = build(f.name);
    ASSERT_EQ(rec.pageCalls, 1);
    const PageDocumentArgs& p = rec.page;
    EXPECT_EQ(p.Name, f.name);
    EXPECT_EQ(p.Width, 814);
    EXPECT_EQ(p.Height, f.height);
    EXPECT_EQ(p.PrnDepth, f.depth);
    EXPECT_EQ(p.PrintSelector, std::string("Print") + f.name);
    EXPECT_EQ(p.HelpID, "99990001");
    EXPECT_EQ(p.Title, f.title);
    EXPECT_EQ(p.FTitle, f.title);
    EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty() && p.ValidityCell.empty());

    // The print selector is a hidden boolean cell with its script; the footer and the page
    // number stand at the foot of the page.
    const NullDocumentArgs* sel = rec.hiddenCell(p.PrintSelector);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->ScriptSel, std::string(f.name) + "_Print" + f.name + "_Script:");
    const UserEntryFieldArgs* footer = rec.field(f.footer);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->TaxFormat, "TextFormatter2");
    EXPECT_EQ(footer->TaxFont, "Font1");
    EXPECT_EQ(footer->Width, 284);
    EXPECT_EQ(footer->HAlign, 2);
    EXPECT_FALSE(footer->TabStop || footer->ZSuppress);
    EXPECT_GT(footer->Y, f.height - 80);
    const LabelArgs* number = rec.labelWithText(f.pageLabel);
    for (auto& s : rec.scriptLabels)
      if (s.Text == f.pageLabel) number = &s;
    ASSERT_TRUE(number) << f.pageLabel;
    EXPECT_FALSE(number->FrText.empty());
    EXPECT_GT(number->Y, f.height - 80);
  }
}

// Every element is drawn inside its page, every label reads in both languages, and no two
// amount cells share any part of their box.
TEST(GifiLayout, ElementsFitTheirPageAndReadInBothLanguages) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    PageCallRecorder rec = build(f.name);
    auto inside = [&](const std::string& what, int x, int y, int w, int h) {
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 814 && y + h <= f.height) << what << " at " << x << "," << y;
    };
    std::vector<LabelArgs> labels = rec.labels;
    labels.insert(labels.end(), rec.scriptLabels.begin(), rec.scriptLabels.end());
    for (const LabelArgs& l : labels) {
      inside("label " + l.Text, l.X, l.Y, l.Width, l.Height);
      inside("French label " + l.FrText, l.frX, l.frY, l.FrWidth, l.FrHeight);
      EXPECT_FALSE(l.Text.empty()) << "a label at " << l.X << "," << l.Y;
      EXPECT_FALSE(l.FrText.empty()) << l.Text;
    }
    for (size_t i = 0; i < rec.fields.size(); ++i) {
      const UserEntryFieldArgs& a = rec.fields[i];
      inside(a.Name, a.X, a.Y, a.Width, a.Height);
      inside(a.Name, a.frX, a.frY, a.FrWidth, a.FrHeight);
      for (size_t j = i + 1; j < rec.fields.size(); ++j) {
        const UserEntryFieldArgs& b = rec.fields[j];
        bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y || b.Y + b.Height <= a.Y;
        EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
      }
    }
  }
}

// Input cells are tab stops without scripts in the page's input format; calculated cells have
// their scripts and no tab stop. Each current-year input cell has its prior-year twin on the
// same row, the Tab key goes from one to the other, and the row's code box shows its code.
TEST(GifiLayout, LinesHaveTheirTwinCodeAndFormats) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    PageCallRecorder rec = build(f.name);
    size_t inputs = 0, calculated = 0;
    for (const UserEntryFieldArgs& a : rec.fields) {
      if (a.Name == f.footer) continue;
      EXPECT_EQ(a.Width, 116) << a.Name;
      EXPECT_EQ(a.TaxFont, "Font3") << a.Name;
      EXPECT_EQ(a.HAlign, 3) << a.Name;
      if (a.IsCalculated) {
        ++calculated;
        EXPECT_FALSE(a.TabStop) << a.Name;
        EXPECT_EQ(a.ScriptSel, std::string(f.name) + "_" + a.Name + "_Script:");
        if (a.Name != "G3849_G3680" && a.Name != "Prior_G3849_G3680") EXPECT_EQ(a.TaxFormat, f.calcFormat) << a.Name;
      } else {
        ++inputs;
        EXPECT_TRUE(a.TabStop && a.DataEntry && a.ScriptSel.empty()) << a.Name;
        EXPECT_EQ(a.TaxFormat, f.inputFormat) << a.Name;
      }
    }
    EXPECT_EQ(inputs, f.inputs);
    EXPECT_EQ(calculated, f.calculated);

    std::vector<std::string> tabs = rec.tabStops();
    ASSERT_EQ(tabs.size(), f.inputs);
    for (size_t i = 0; i + 1 < tabs.size(); i += 2) {
      const std::string& cur = tabs[i];
      EXPECT_EQ(tabs[i + 1], priorOf(cur));
      const UserEntryFieldArgs* a = rec.field(cur);
      const UserEntryFieldArgs* b = rec.field(tabs[i + 1]);
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->Y, b->Y) << cur;
      EXPECT_LT(a->X, b->X) << cur;
      const std::string code = codeOf(cur);
      ASSERT_FALSE(code.empty()) << cur;
      bool boxed = false;
      for (const LabelArgs& l : rec.labels) boxed |= l.Inverted && l.Text == code && l.Y == a->Y;
      EXPECT_TRUE(boxed) << cur << " has no code box " << code << " on its row";
    }
  }
}

TEST(GifiLayout, RetainedEarningsOfTheEquityPageJumpToTheirSource) {
  PageCallRecorder rec = build("G3620");
  ASSERT_TRUE(rec.field("G3620_G3600") && rec.field("Prior_G3620_G3600"));
  EXPECT_EQ(rec.field("G3620_G3600")->JumpPageName, "G3849.G3849_G3849");
  EXPECT_EQ(rec.field("Prior_G3620_G3600")->JumpPageName, "G3849.Prior_G3849_G3849");
  for (auto& a : rec.fields)
    if (a.Name != "G3620_G3600" && a.Name != "Prior_G3620_G3600") EXPECT_TRUE(a.JumpPageName.empty()) << a.Name;
}

// What the input cells accept as the user types: a minus sign only on the pages whose amounts
// may be negative, never a letter, a cent or a thirteenth character.
TEST(GifiLayout, InputCellsRefuseWhatTheirPageDoesNotAllow) {
  struct Typed {
    const char* text;
    bool negativePage, positivePage;  // accepted on a page allowing negatives / on one that does not
  };
  const Typed typed[] = {
      {"1250", true, true},           {"-250", true, false},          {"12a", false, false},
      {"12.5", false, false},         {"--5", false, false},          {"5-", false, false},
      {"123456789012", true, true},   {"1234567890123", false, false}, {"1,250", false, false},
  };
  FormatContext ctx;
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    TaxFormatterPtr fmt = formbankFormatter(f.inputFormat);
    ASSERT_TRUE(fmt) << f.inputFormat;
    const bool negatives = std::string(f.inputFormat) == "CurrencyFormatter12";
    for (const Typed& t : typed) {
      TextRange selection;
      const bool accepted = fmt->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted;
      EXPECT_EQ(accepted, negatives ? t.negativePage : t.positivePage) << t.text;
    }
  }
}

}  // namespace
}  // namespace ld::gifitests
