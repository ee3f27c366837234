// Layout of the GIFI summary, current asset, capital asset, income statement summary and
// extraordinary items pages as the page builder receives it, and what their cells let the
// user type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Reference.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::gifitests {
namespace {

using testing::PageCallRecorder;

struct PageFacts {
  const char* name;
  int height, depth;
  const char* selector;
  const char* title;  // "" on a continuation page
  size_t inputs, calculated;  // amount cells
  const char* footer;
  const char* pageLabel;  // English text of the page-number label ("" when a script label)
  const char* diags;      // the list the page registers last, or ""
};

const PageFacts kPages[] = {
    {"G100", 1054, 1056, "PrintG100", "G100", 6, 26, "sanCalc5", "Page 1 of 12", ""},
    {"G1599", 1048, 1050, "Print1599", "G1599", 76, 8, "sanCalc14", "Page 2 of 12", ""},
    {"G1599_1", 1054, 1056, "Print1599_1", "", 46, 10, "sanCalc20", "Page 3 of 12", ""},
    {"G2008", 1054, 1056, "PrintG2008", "G2008", 34, 6, "sanCalc21", "Page 4 of 12", "Diags_G2008"},
    {"G2008_1", 1058, 1060, "Print2008_1", "", 108, 3, "sanCalc22", "Page 5 of 12", ""},
    {"G2008_2", 616, 1056, "Print2008_2", "", 46, 6, "sanCalc23", "Page 6 of 12", ""},
    {"G2178", 1054, 1056, "PrintG2178", "G2178", 52, 10, "sanCalc24", "Page 7 of 12", ""},
    {"G125", 1054, 1056, "PrintG125", "G125", 0, 30, "sanCalc31", "", "Diags_G125"},
    {"G140", 1054, 1056, "PrintG140", "G140", 12, 6, "sanCalc59", "", ""},
};

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

bool isAmount(const UserEntryFieldArgs& a) { return a.TaxFormat.rfind("CurrencyFormatter", 0) == 0; }

// The GIFI code of a line's current cell: its last four characters when they are digits.
std::string codeOf(const std::string& cell) {
  if (cell.size() < 4) return {};
  std::string code = cell.substr(cell.size() - 4);
  for (char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  return code;
}

// Current-year cells without a prior-year twin of the same name: the accumulated amortization
// subtotals of the three-column pages, and line 9999 of the income statement summary, whose
// twin is sanCalc78.
const std::set<std::string> kNoTwin = {"G2008_LandDepreciation", "G2008_DepletableDepreciation",
                                       "G2008_MachineryDepreciation", "G2008_TangibleDepreciation", "G2008_Tangible",
                                       "G2178_IntangibleDepreciation", "G2178_ResourceDepreciation", "sanCalc79",
                                       "sanCalc78"};

TEST(GifiSummaryLayout, PageRecordsFootersAndRegistrations) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    const PageCallRecorder& rec = built(f.name);
    ASSERT_EQ(rec.pageCalls, 1);
    const PageDocumentArgs& p = rec.page;
    EXPECT_EQ(p.Name, f.name);
    EXPECT_TRUE(p.Visible && p.SplitPage);
    EXPECT_EQ(p.Width, 814);
    EXPECT_EQ(p.Height, f.height);
    EXPECT_EQ(p.PrnDepth, f.depth);
    EXPECT_EQ(p.PrintSelector, f.selector);
    EXPECT_EQ(p.HelpID, "99990001");
    EXPECT_EQ(p.Title, f.title);
    EXPECT_EQ(p.FTitle, f.title);
    EXPECT_EQ(p.Tooltip, f.title);
    EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty() && p.ValidityCell.empty());

    const NullDocumentArgs* sel = rec.hiddenCell(f.selector);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->ScriptSel, std::string(f.name) + "_" + f.selector + "_Script:");
    EXPECT_EQ(sel->TaxFormat, "DefaultFormatter1");
    const UserEntryFieldArgs* footer = rec.field(f.footer);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->TaxFormat, "TextFormatter2");
    EXPECT_EQ(footer->Width, 284);
    EXPECT_EQ(footer->HAlign, 2);
    EXPECT_TRUE(footer->IsCalculated && !footer->TabStop && !footer->ZSuppress);
    EXPECT_GT(footer->Y, f.height - 60);
    if (*f.pageLabel) {
      const LabelArgs* number = rec.labelWithText(f.pageLabel);
      ASSERT_TRUE(number) << f.pageLabel;
      EXPECT_EQ(number->HAlign, 3);
      EXPECT_GT(number->Y, f.height - 60);
    }
    if (*f.diags) {
      ASSERT_EQ(rec.registeredPages, std::vector<std::string>{f.name});
      EXPECT_EQ(rec.calls.back().kind, testing::Kind::Diags) << "the diagnostics are registered last";
      EXPECT_FALSE(rec.diags.empty());
    } else {
      EXPECT_TRUE(rec.registeredPages.empty());
    }
  }
}

// Every element lies inside its page (the foot may reach the printing depth), every label
// reads in both languages, and no two visible cells share any part of their box.
TEST(GifiSummaryLayout, ElementsFitTheirPageAndReadInBothLanguages) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    const PageCallRecorder& rec = built(f.name);
    const int bottom = std::min(f.height + 2, f.depth);
    auto inside = [&](const std::string& what, int x, int y, int w, int h) {
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 814 && y + h <= bottom)
          << what << " at " << x << "," << y << " " << w << "x" << h;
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

// Input amounts are tab stops without scripts; calculated amounts have their own scripts and
// no tab stop. Each line's current cell has its prior-year twin of the same kind and format
// on its row, further right; the Tab key takes the inputs row by row, current year first, and
// each input line shows its code in a box on its row.
TEST(GifiSummaryLayout, AmountLinesHaveTheirTwinCodeAndKind) {
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    const PageCallRecorder& rec = built(f.name);
    size_t inputs = 0, calculated = 0;
    std::vector<std::string> inputOrder;
    for (const UserEntryFieldArgs& a : rec.fields) {
      if (!isAmount(a)) continue;
      EXPECT_EQ(a.Width, 116) << a.Name;
      EXPECT_EQ(a.Height, 16) << a.Name;
      EXPECT_EQ(a.TaxFont, "Font3") << a.Name;
      EXPECT_EQ(a.HAlign, 3) << a.Name;
      EXPECT_EQ(a.Language, "Both") << a.Name;
      EXPECT_FALSE(a.Legitimate || a.IMMUTABLE) << a.Name;
      if (a.IsCalculated) {
        ++calculated;
        EXPECT_TRUE(!a.TabStop && !a.DataEntry && a.HasScript) << a.Name;
        EXPECT_EQ(a.VAlign, 2) << a.Name;
        EXPECT_EQ(a.ScriptSel, std::string(f.name) + "_" + a.Name + "_Script:");
      } else {
        ++inputs;
        inputOrder.push_back(a.Name);
        EXPECT_TRUE(a.TabStop && a.DataEntry && a.ScriptSel.empty()) << a.Name;
        EXPECT_EQ(a.VAlign, 3) << a.Name;
        EXPECT_TRUE(a.JumpPageName.empty()) << a.Name;
      }
      const bool prior = a.Name.rfind("Prior_", 0) == 0;
      const std::string twin = prior ? a.Name.substr(6) : "Prior_" + a.Name;
      if (kNoTwin.count(a.Name)) continue;
      const UserEntryFieldArgs* b = rec.field(twin);
      ASSERT_TRUE(b) << a.Name << " has no twin " << twin;
      EXPECT_EQ(b->IsCalculated, a.IsCalculated) << a.Name;
      if (codeOf(a.Name) != "1005") EXPECT_EQ(b->TaxFormat, a.TaxFormat) << a.Name;  // no negative this year
      EXPECT_EQ(b->Y, a.Y) << a.Name;
      EXPECT_EQ(prior ? b->X < a.X : a.X < b->X, true) << a.Name;
    }
    EXPECT_EQ(inputs, f.inputs);
    EXPECT_EQ(calculated, f.calculated);

    std::vector<std::string> tabs = rec.tabStops();
    std::vector<std::string> amounts;
    for (auto& t : tabs)
      if (isAmount(*rec.field(t))) amounts.push_back(t);
    EXPECT_EQ(amounts, inputOrder);
    for (size_t i = 0; i + 1 < amounts.size(); i += 2) {
      EXPECT_EQ(amounts[i + 1], "Prior_" + amounts[i]);
      const std::string code = codeOf(amounts[i]);
      ASSERT_FALSE(code.empty()) << amounts[i];
      const int y = rec.field(amounts[i])->Y;
      bool boxed = false;
      for (const LabelArgs& l : rec.labels) boxed |= l.Inverted && l.Text == code && l.FrText == code && l.Y == y;
      EXPECT_TRUE(boxed) << amounts[i] << " has no code box " << code << " on its row";
    }
  }
}

// The summary pages' carried totals jump to the cells they copy; nothing else jumps.
TEST(GifiSummaryLayout, CarriedTotalsJumpToTheirSource) {
  const std::map<std::string, std::map<std::string, std::string>> jumps = {
      {"G100",
       {{"G100_1599", "G1599_1.G1599_1599"}, {"Prior_G100_1599", "G1599_1.Prior_G1599_1599"},
        {"G100_2008", "G2008_2.G2008_2008"}, {"Prior_G100_2008", "G2008_2.Prior_G2008_2008"},
        {"G100_2009", "G2008_2.G2008_2009"}, {"Prior_G100_2009", "G2008_2.Prior_G2008_2009"},
        {"G100_2178", "G2178.G2178_2178"}, {"Prior_G100_2178", "G2178.Prior_G2178_2178"},
        {"G100_2179", "G2178.G2178_2179"}, {"Prior_G100_2179", "G2178.Prior_G2178_2179"},
        {"G100_3139", "G3139.G3139_G3139"}, {"Prior_G100_3139", "G3139.Prior_G3139_G3139"},
        {"G100_3450", "G3450.G3450_G3450"}, {"Prior_G100_3450", "G3450.Prior_G3450_G3450"},
        {"G100_3620", "G3620.G3620_G3620"}, {"Prior_G100_3620", "G3620.Prior_G3620_G3620"},
        {"G100_3849", "G3849.G3849_G3849"}, {"Prior_G100_3849", "G3849.Prior_G3849_G3849"}}},
      {"G125",
       {{"G125_8089", "G8299.G8299_8089"}, {"Prior_G125_8089", "G8299.Prior_G8299_8089"},
        {"G125_8518", "G8518.G8518_8518"}, {"Prior_G125_8518", "G8518.Prior_G8518_8518"},
        {"G125_CostofSales", "G125.G125_8518"}, {"Prior_G125_CostofSales", "G125.Prior_G125_8518"},
        {"G125_9367", "G9367_2.G9367_9367"}, {"Prior_G125_9367", "G9367_2.Prior_G9367_9367"},
        {"G125_8299", "G8299_1.G8299_8299"}, {"Prior_G125_8299", "G8299_1.Prior_G8299_8299"},
        {"G125_Operating", "G125.G125_9367"}, {"Prior_G125_Operating", "G125.Prior_G125_9367"},
        {"G125_9659", "G9659_1.G9659_9659"}, {"Prior_G125_9659", "G9659_1.Prior_G9659_9659"},
        {"G125_9898", "G9898_1.G9898_G9898"}, {"Prior_G125_9898", "G9898_1.Prior_G9898_G9898"},
        {"G125_9998", "G9998.G9998_G9998"}, {"Prior_G125_9998", "G9998.Prior_G9998_G9998"}}},
      {"G140",
       {{"G140_G9970", "G125.G125_9970"}, {"Prior_G140_G9970", "G125.Prior_G125_9970"},
        {"G140_G9998", "G125.G125_9998"}, {"Prior_G140_G9998", "G125.Prior_G125_9998"}}},
  };
  for (const PageFacts& f : kPages) {
    SCOPED_TRACE(f.name);
    auto page = jumps.find(f.name);
    size_t linked = 0;
    for (const UserEntryFieldArgs& a : built(f.name).fields) {
      std::string want;
      if (page != jumps.end() && page->second.count(a.Name)) want = page->second.at(a.Name);
      EXPECT_EQ(a.JumpPageName, want) << a.Name;
      linked += !want.empty();
    }
    EXPECT_EQ(linked, page == jumps.end() ? 0u : page->second.size());
  }
}

// What the amount cells accept as the user types: a minus sign only where the line may be
// negative, never a letter, a cent or a thirteenth character.
TEST(GifiSummaryLayout, InputCellsRefuseWhatTheirLineDoesNotAllow) {
  // The lines whose inputs take a negative amount; every other input refuses one.
  const std::set<std::string> negative = {"G100_3460", "G100_3470", "G140_G9975", "G140_G9980", "G140_G9990"};
  auto allowsNegative = [&](const std::string& page, const std::string& cell) {
    const std::string current = cell.rfind("Prior_", 0) == 0 ? cell.substr(6) : cell;
    if (page == "G1599") return cell != "G1599_1005";  // only the current cell of line 1005 refuses
    if (page == "G1599_1") return true;
    return negative.count(current) > 0;
  };
  FormatContext ctx;
  size_t checked = 0;
  for (const PageFacts& f : kPages) {
    for (const UserEntryFieldArgs& a : built(f.name).fields) {
      if (!isAmount(a) || a.IsCalculated) continue;
      SCOPED_TRACE(std::string(f.name) + "." + a.Name);
      TaxFormatterPtr fmt = formbankFormatter(a.TaxFormat);
      ASSERT_TRUE(fmt) << a.TaxFormat;
      auto accepts = [&](const char* text) {
        TextRange selection;
        return fmt->isPartialStringValid(text, selection, ctx) == EditCheck::Accepted;
      };
      EXPECT_TRUE(accepts("1250"));
      EXPECT_TRUE(accepts("123456789012"));
      EXPECT_EQ(accepts("-250"), allowsNegative(f.name, a.Name));
      EXPECT_FALSE(accepts("12a"));
      EXPECT_FALSE(accepts("12.50"));
      EXPECT_FALSE(accepts("1234567890123"));
      EXPECT_FALSE(accepts("5-"));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 380u);
}

// The identification lines of the income statement summary: two text inputs in the tab chain,
// the statement's number beside them, calculated.
TEST(GifiSummaryLayout, IncomeStatementIdentificationLines) {
  const PageCallRecorder& rec = built("G125");
  std::vector<std::string> tabs = rec.tabStops();
  EXPECT_EQ(tabs, (std::vector<std::string>{"G125_OperatingName", "G125_Description"}));
  for (const char* name : {"G125_OperatingName", "G125_Description"}) {
    const UserEntryFieldArgs* a = rec.field(name);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TaxFormat, "TextFormatter3");
    EXPECT_EQ(a->Width, 399);
    EXPECT_FALSE(a->IsCalculated);
  }
  const UserEntryFieldArgs* seq = rec.field("G125_Sequence");
  ASSERT_TRUE(seq);
  EXPECT_TRUE(seq->IsCalculated);
  EXPECT_EQ(seq->TaxFormat, "NumericFormatter3");
  EXPECT_EQ(rec.cellOrder().front(), "S125Page");
  EXPECT_TRUE(rec.hiddenCell("OperatingName") && rec.hiddenCell("reportFarming"));
}

// Adding or removing a statement walks the first entry of the statement pages' tables: it
// lists every cell that counts the statements, so that the page counts and the headings of
// the copies already there follow at once.
TEST(GifiSummaryLayout, CellsThatCountTheStatementsFollowACopyAddedOrRemoved) {
  registerFormbank();
  auto cls = ClassRegistry::shared().find("G125T22013");
  ASSERT_TRUE(cls);
  auto table = std::any_cast<ReferenceTablePtr>(cls->perform("G125_References", {}));
  ASSERT_TRUE(table && !table->empty());
  const ReferenceList& first = table->rows().front().second;
  for (const Reference& r : {Reference{"G125", "seeScrLabel11"}, Reference{"G125", "OperatingName"},
       Reference{"G140", "seeScrLabel23"}, Reference{"G140", "seeScrLabel24"},
       Reference{"G140", "seeScrLabel25"}})
    EXPECT_NE(std::find(first.begin(), first.end(), r), first.end()) << r.pageName << "." << r.elementName;
}

}  // namespace
}  // namespace ld::gifitests
