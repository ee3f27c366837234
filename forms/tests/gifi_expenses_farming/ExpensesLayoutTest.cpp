// Layout of the GIFI income statement pages from operating expenses to other comprehensive
// income, as the page builder receives it, and what their amount cells let the user type.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::gifitests {
namespace {

using testing::PageCallRecorder;

struct PageFacts {
  const char* name;
  int height, depth;
  const char* selector;
  const char* title;          // "" on the continuation pages
  size_t labels;              // static labels, code boxes included
  size_t inputs, calculated;  // amount cells; the footer cell aside
  const char* inputFormat;
  const char* calcFormat;
  const char* footer;
  const char* pageLabel;      // English template of the page-number label
  const char* frPageLabel;    // its French template
};

const PageFacts kPages[] = {
    {"G9367", 1054, 1056, "PrintG9367", "G9367", 124, 70, 14, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc29",
     "Page 5 of {0}", "Page 5 de {0}"},
    {"G9367_1", 1054, 1056, "PrintG9367_1", "", 133, 82, 10, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc37",
     "Page 6 of {0}", "Page 6 de {0}"},
    {"G9367_2", 1076, 1078, "PrintG9367_2", "", 156, 94, 14, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc38",
     "Page7 of {0}", "Page 7 de {0}"},
    {"G9659", 1054, 1056, "Print9659", "G9659", 115, 66, 8, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc39",
     "Page 8 of {0}", "Page 8 de {0}"},
    {"G9659_1", 1054, 1056, "Print9659_1", "", 99, 58, 8, "CurrencyFormatter12", "CurrencyFormatter13", "sanCalc40",
     "Page 9 of {0}", "Page 9 de {0}"},
    {"G9898", 1054, 1056, "PrintG9898", "G9898", 64, 34, 6, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc41",
     "Page 10 of {0}", "Page 10 de {0}"},
    {"G9898_1", 1054, 1056, "PrintG9898_1", "", 156, 98, 4, "CurrencyFormatter4", "CurrencyFormatter3", "sanCalc42",
     "Page11 of {0}", "Page 11 de {0}"},
    {"G9998", 1054, 1056, "PrintG9998", "", 29, 14, 2, "CurrencyFormatter12", "CurrencyFormatter2", "sanCalc46",
     "Page 12 of {0}", "Page 12 de {0}"},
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

// The GIFI code of a line's current-year cell: its last four characters.
std::string codeOf(const std::string& cell) {
  if (cell.size() < 4) return {};
  std::string code = cell.substr(cell.size() - 4);
  for (char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  return code;
}

TEST(GifiExpensesLayout, PageRecordsAndFrames) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    PageCallRecorder rec = build(f.name);
    ASSERT_EQ(rec.pageCalls, 1);
    const PageDocumentArgs& p = rec.page;
    EXPECT_EQ(p.Name, f.name);
    EXPECT_EQ(p.Width, 814);
    EXPECT_EQ(p.Height, f.height);
    EXPECT_EQ(p.PrnDepth, f.depth);
    EXPECT_EQ(p.PrintSelector, f.selector);
    EXPECT_EQ(p.HelpID, "99990001");
    EXPECT_EQ(p.Title, f.title);
    EXPECT_EQ(p.FTitle, f.title);
    EXPECT_EQ(p.Tooltip, f.title);
    EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty() && p.ValidityCell.empty());
    EXPECT_EQ(rec.labels.size(), f.labels);

    const NullDocumentArgs* sel = rec.hiddenCell(p.PrintSelector);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->ScriptSel, std::string(f.name) + "_" + f.selector + "_Script:");
    const UserEntryFieldArgs* footer = rec.field(f.footer);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->TaxFormat, "TextFormatter2");
    EXPECT_EQ(footer->TaxFont, "Font1");
    EXPECT_EQ(footer->Width, 284);
    EXPECT_EQ(footer->HAlign, 2);
    EXPECT_FALSE(footer->TabStop || footer->ZSuppress);
    EXPECT_GT(footer->Y, f.height - 80);
    ASSERT_EQ(rec.scriptLabels.size(), 1u);
    EXPECT_EQ(rec.scriptLabels[0].Text, f.pageLabel);
    EXPECT_EQ(rec.scriptLabels[0].FrText, f.frPageLabel);
    EXPECT_GT(rec.scriptLabels[0].Y, f.height - 80);
  }
}

// Every element is drawn inside its page, every label reads in both languages, and no two
// amount cells share any part of their box.
TEST(GifiExpensesLayout, ElementsFitTheirPageAndTheirLanguages) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    PageCallRecorder rec = build(f.name);
    auto inside = [&](const std::string& what, int x, int y, int w, int h) {
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 814 && y + h <= f.height) << what << " at " << x << "," << y;
    };
    for (const LabelArgs& l : rec.labels) {
      inside("label " + l.Text, l.X, l.Y, l.Width, l.Height);
      EXPECT_TRUE(l.X == l.frX && l.Y == l.frY && l.Width == l.FrWidth && l.Height == l.FrHeight) << l.Text;
      EXPECT_FALSE(l.Text.empty()) << "a label at " << l.X << "," << l.Y;
      EXPECT_FALSE(l.FrText.empty()) << l.Text;
    }
    for (size_t i = 0; i < rec.fields.size(); ++i) {
      const UserEntryFieldArgs& a = rec.fields[i];
      inside(a.Name, a.X, a.Y, a.Width, a.Height);
      for (size_t j = i + 1; j < rec.fields.size(); ++j) {
        const UserEntryFieldArgs& b = rec.fields[j];
        bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y || b.Y + b.Height <= a.Y;
        EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
      }
    }
  }
}

// Input cells are tab stops without scripts; calculated cells have their scripts and no tab
// stop. The Tab key goes from each current-year cell to its prior-year twin on the same row,
// then to the next line, and the row's code box shows the line's code.
TEST(GifiExpensesLayout, LinesHaveTheirTwinCodeAndFormats) {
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
        EXPECT_FALSE(a.TabStop || a.DataEntry) << a.Name;
        EXPECT_EQ(a.ScriptSel, std::string(f.name) + "_" + a.Name + "_Script:");
        EXPECT_EQ(a.TaxFormat, f.calcFormat) << a.Name;
        EXPECT_EQ(a.ZSuppress, std::string(f.name) == "G9998") << a.Name;
      } else {
        ++inputs;
        EXPECT_TRUE(a.TabStop && a.DataEntry && a.ScriptSel.empty()) << a.Name;
        const bool inventory = a.Name.find("G9870") != std::string::npos;
        EXPECT_EQ(a.TaxFormat, inventory ? "CurrencyFormatter12" : f.inputFormat) << a.Name;
      }
    }
    EXPECT_EQ(inputs, f.inputs);
    EXPECT_EQ(calculated, f.calculated);

    std::vector<std::string> tabs = rec.tabStops();
    ASSERT_EQ(tabs.size(), f.inputs);
    for (size_t i = 0; i + 1 < tabs.size(); i += 2) {
      const std::string& cur = tabs[i];
      EXPECT_EQ(tabs[i + 1], "Prior_" + cur);
      const UserEntryFieldArgs* a = rec.field(cur);
      const UserEntryFieldArgs* b = rec.field(tabs[i + 1]);
      ASSERT_TRUE(a && b);
      EXPECT_LE(std::abs(a->Y - b->Y), 1) << cur;
      EXPECT_LT(a->X, b->X) << cur;
      if (i + 2 < tabs.size()) EXPECT_LT(a->Y, rec.field(tabs[i + 2])->Y) << cur;
      const std::string code = codeOf(cur);
      ASSERT_FALSE(code.empty()) << cur;
      bool boxed = false;
      for (const LabelArgs& l : rec.labels) boxed |= l.Inverted && l.Text == code && std::abs(l.Y - a->Y) <= 1;
      EXPECT_TRUE(boxed) << cur << " has no code box " << code << " on its row";
    }
  }
}

// What the input cells accept as the user types: a minus sign only where amounts may be
// negative (farming revenue continued, the inventory adjustment, other comprehensive income),
// never a letter, a cent or a thirteenth digit.
TEST(GifiExpensesLayout, InputCellsRefuseWhatTheirPageDoesNotAllow) {
  struct Typed {
    const char* text;
    bool negativeFormat, positiveFormat;
  };
  const Typed typed[] = {
      {"1250", true, true},         {"-250", true, false},           {"12a", false, false},
      {"abc", false, false},        {"12.5", false, false},          {"--5", false, false},
      {"123456789012", true, true}, {"1234567890123", false, false},
  };
  FormatContext ctx;
  for (const char* format : {"CurrencyFormatter4", "CurrencyFormatter12"}) {
    SCOPED_TRACE(format);
    TaxFormatterPtr fmt = formbankFormatter(format);
    ASSERT_TRUE(fmt);
    const bool negatives = std::string(format) == "CurrencyFormatter12";
    for (const Typed& t : typed) {
      TextRange selection;
      const bool accepted = fmt->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted;
      EXPECT_EQ(accepted, negatives ? t.negativeFormat : t.positiveFormat) << t.text;
    }
  }
}

}  // namespace
}  // namespace ld::gifitests
