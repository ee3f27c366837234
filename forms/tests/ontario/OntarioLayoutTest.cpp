// The pages of the Ontario schedules as their builders build them: page records, every
// element inside its page in both languages, both texts on labels, no two visible fields on
// one spot, scripts named after their cells, calculated cells neither typed into nor tab stops.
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

namespace ld::ontariotests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

// Inside ld, the plain name testing finds ld::testing, the helpers of this program; GoogleTest's
// own namespace therefore has to be written ::testing further down.
const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// One expected page, filled by position in kPages, so a new member or a changed order touches each
// row there. The name does triple duty: it is the page to build, the prefix of its script
// selectors and the suffix of its test names. diagLists is the number of recorded Diags calls.
struct PageCase {
  std::string name;
  int height;
  std::string selector, title, ftitle, help, footer;
  size_t diagLists;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageCase. Without it a failing case would be reported as a dump of the struct's bytes instead of
// the page name.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Each row runs through the four TEST_P bodies below, so a page added here gets all their checks
// at once. S501 alone is 1072 high; the others are 1056.
const PageCase kPages[] = {
    {"S500", 1056, "PrintS500", "S500 Ontario tax", "A500 Impôt de l'Ontario", "87050001", "S500_25", 0},
    {"S500_2", 1056, "S500_2_28", "S500 Ontario tax, page 2", "A500 Impôt de l'Ontario, page 2", "87050001",
     "S500_2_27", 0},
    {"S500_3", 1056, "S500_3_23", "S500 Ontario tax, page 3", "A500 Impôt de l'Ontario, page 3", "87050001",
     "S500_3_22", 0},
    {"S500_9", 1056, "PrintS500x", "S500 Ontario tax 2009", "A500 Impôt de l'Ontario 2009", "87050001", "S500_9_17",
     0},
    {"S500_9_2", 1056, "S500_9_2_14", "S500 Ontario tax 2009, page 2", "A500 Impôt de l'Ontario 2009, page 2",
     "87050001", "S500_9_2_13", 0},
    {"S500_9_3", 1056, "S500_9_3_13", "S500 Ontario tax 2009, page 3", "A500 Impôt de l'Ontario 2009, page 3",
     "87050001", "S500_9_3_12", 0},
    {"S501", 1072, "PrintS501", "S501 Ontario Associates", "A501 Associés de l'Ontario", "", "S501_137", 0},
    {"S502", 1056, "PrintS502", "S502 Ontario M&P Tax credit", "A502 Crédit d'impôt pour F&P de l'Ontario", "",
     "S502_12", 0},
    {"S502_2", 1056, "S502_2_37", "S502 Ontario M&P, page 2", "A502 F&P de l'Ontario, page 2", "", "S502_2_36", 0},
    {"S502_3", 1056, "S502_3_19", "S502 Ontario M&P, page 3", "A502 F&P de l'Ontario, page 3", "", "S502_3_18", 0},
    {"S504", 1056, "PrintS504", "S504 Ontario Resources", "A504 Ressources de l'Ontario", "", "S504_31", 0},
    {"S504_2", 1056, "S504_2_18", "S504 Ontario Resources, page 2", "A504 Ressources de l'Ontario, page 2", "",
     "S504_2_17", 0},
    {"S506", 1056, "S506_9", "S506 Ontario transition", "A506 Transitoires de l'Ontario", "", "S506_8", 0},
    {"S506_2", 1056, "S506_2_26", "S506 Federal balance", "A506 Solde fédérale", "", "S506_2_25", 1},
    {"S506_3", 1056, "S506_3_22", "S506 Ontario balance", "A506 Solde de l'Ontario", "", "S506_3_21", 0},
    {"S506_4", 1056, "PrintT2S506", "S506 Transitional balance", "A506 Solde transitoire", "", "S506_4_33", 0},
    {"S506_5", 1056, "S506_5_20", "S506 Reference periods", "A506 Périodes de référence", "", "S506_5_19", 0},
    {"S506_6", 1056, "S506_6_40", "S506 Transition adjustments", "A506 Débits et crédits transitoires", "",
     "S506_6_39", 0},
    {"S506_7", 1056, "S506_7_25", "S506 Parts 9, 10 and 11", "A506 Parties 9, 10 et 11", "", "S506_7_24", 0},
    {"S506_8", 1056, "S506_8_33", "S506 SR&ED transition", "A506 Transition pour RS&DE", "", "S506_8_32", 0},
    {"S508", 1056, "PrintT2S508", "S508 Ontario R&D Tax credit", "A508 Crédit d'impôt pour RS&DE de l'Ontario", "",
     "S508_25", 0},
    {"S508_2", 1056, "S508_2_34", "S508 Ontario R&D Tax credit, page 2",
     "A508 Crédit d'impôt pour RS&DE de l'Ontario, page 2", "", "S508_2_33", 1},
    {"S508_3", 1056, "S508_3_132", "S508 Ontario R&D Tax credit, page 3",
     "A508 Crédit d'impôt pour RS&DE de l'Ontario, page 3", "", "S508_3_131", 0},
    {"S508_4", 1056, "S508_4_61", "S508 Ontario R&D Tax credit, page 4",
     "A508 Crédit d'impôt pour RS&DE de l'Ontario, page 4", "", "S508_4_60", 0},
};

struct Box {
  int x, y, w, h;
};
// The comparisons are strict, so boxes that merely touch do not overlap: with x 10 and width 20
// the first ends at 30, and a neighbour starting at 30 fails 30 < 30. Both axes must intersect for
// a true result.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class OntarioPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(OntarioPage, RecordSelectorAndFooter) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  // The recorder holds a single page record, so the comparisons below mean something only when the
  // builder made exactly one page call; the assertion ends the test otherwise.
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, c.height);
  // The print depth is the same for each page and does not follow the height: S501 is 1072 high
  // and still expects 1056 here.
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_EQ(p.ValidityCell, "");
  EXPECT_EQ(p.HelpID, c.help);
  EXPECT_EQ(rec.count(Kind::Diags), c.diagLists);
  for (auto& f : rec.pageFunctions) EXPECT_TRUE(f.Register) << f.Name;
  // The selector named in the page record must also exist as a hidden cell on the same page.
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  const UserEntryFieldArgs* v = rec.field(c.footer);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->TaxFormat, "TextFormatter2");
  EXPECT_TRUE(v->IsCalculated);
  // Negating the whole disjunction demands that all three flags be off; one that is set fails the
  // line.
  EXPECT_FALSE(v->ZSuppress || v->TabStop || v->DataEntry);
  EXPECT_EQ(v->HAlign, 2);
}

TEST_P(OntarioPage, ScriptsAreNamedAfterTheirCells) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  // An element without a script passes. Otherwise the selector is built from page and cell:
  // S501_12 on page S501 must give "S501_S501_12_Script:", the page name standing there in
  // addition to the one inside the cell's name.
  auto expectSel = [&](const std::string& sel, const std::string& name) {
    if (!sel.empty()) EXPECT_EQ(sel, c.name + "_" + name + "_Script:");
  };
  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    expectSel(f.ScriptSel, f.Name);
    EXPECT_EQ(f.HasScript, !f.ScriptSel.empty());
    // This runs one way: a calculated cell needs a script, but a scripted cell need not be
    // calculated. S508LineU has a script and is still typed into.
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    // Also one way: a cell open to entry must be a tab stop, while a tab stop without entry is not
    // refused here.
    if (f.DataEntry) EXPECT_TRUE(f.TabStop);
    EXPECT_EQ(f.Language, "Both");
    EXPECT_FALSE(f.TaxFormat.empty());
  }
  for (auto& h : rec.nulls) expectSel(h.ScriptSel, h.Name);
  for (auto& h : rec.pageFunctions) expectSel(h.ScriptSel, h.Name);
  for (auto& s : rec.scriptLabels) expectSel(s.ScriptSel, s.Name);
  for (auto& k : rec.checks) expectSel(k.Script, k.Name);
}

TEST_P(OntarioPage, ElementsLieInsideThePageInBothLanguages) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  // The limits come from the page as built, not from the table; RecordSelectorAndFooter is what
  // ties them to the expected 816 and height.
  const int W = rec.page.Width, H = rec.page.Height;
  // The far edges are inclusive: on a page 816 wide, x 800 with width 16 fits and width 17 does
  // not. A zero width or height fails too, so an element whose French size was left at zero is
  // caught.
  auto inside = [&](const std::string& what, int x, int y, int w, int h) {
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= W && y + h <= H)
        << what << " at " << x << "," << y << " " << w << "x" << h;
  };
  for (auto& f : rec.fields) {
    inside(f.Name, f.X, f.Y, f.Width, f.Height);
    inside(f.Name + " (French)", f.frX, f.frY, f.FrWidth, f.FrHeight);
  }
  for (auto& l : rec.labels) {
    inside(l.Name + "[" + l.Text + "]", l.X, l.Y, l.Width, l.Height);
    inside(l.Name + "[" + l.FrText + "]", l.frX, l.frY, l.FrWidth, l.FrHeight);
  }
  for (auto& l : rec.scriptLabels) {
    inside(l.Name, l.X, l.Y, l.Width, l.Height);
    inside(l.Name + " (French)", l.frX, l.frY, l.FrWidth, l.FrHeight);
  }
  for (auto& k : rec.checks) {
    inside(k.Name, k.X, k.Y, k.Width, k.Height);
    // A check box has a French position but no French size, so the one width and height serve both
    // languages.
    inside(k.Name + " (French)", k.frX, k.frY, k.Width, k.Height);
  }
  // Lines are checked by their end points, since a horizontal or vertical one has no extent in one
  // direction and would fail the positive size that inside demands.
  for (auto& l : rec.lines) {
    for (int v : {l.X, l.X1, l.fX, l.fX1}) EXPECT_TRUE(v >= 0 && v <= W) << "line x " << v;
    for (int v : {l.Y, l.Y1, l.fY, l.fY1}) EXPECT_TRUE(v >= 0 && v <= H) << "line y " << v;
  }
}

TEST_P(OntarioPage, LabelsHaveBothTextsAndFieldsDoNotOverlap) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  for (auto& l : rec.labels) EXPECT_TRUE(!l.Text.empty() && !l.FrText.empty()) << l.Name << " " << l.Text;
  for (auto& l : rec.scriptLabels) EXPECT_TRUE(!l.Text.empty() && !l.FrText.empty()) << l.Name;
  // Fields, check boxes and radio buttons are reduced to this common shape so that they can be
  // compared across kinds as well as within one.
  struct Spot {
    std::string name;
    Box en, fr;
  };
  std::vector<Spot> spots;
  // Hidden fields are left out because they may share a place with a visible one.
  for (auto& f : rec.fields)
    if (f.Visible) spots.push_back({f.Name, {f.X, f.Y, f.Width, f.Height}, {f.frX, f.frY, f.FrWidth, f.FrHeight}});
  for (auto& k : rec.checks) spots.push_back({k.Name, {k.X, k.Y, k.Width, k.Height}, {k.frX, k.frY, k.Width, k.Height}});
  for (auto& r : rec.radios) spots.push_back({r.Name, {r.X, r.Y, r.Width, r.Height}, {r.frX, r.frY, r.Width, r.Height}});
  // Starting j after i takes each pair once and keeps a spot from being compared with itself,
  // which would report an overlap.
  for (size_t i = 0; i < spots.size(); ++i)
    for (size_t j = i + 1; j < spots.size(); ++j) {
      // Each language is compared with itself: an English box lying over another element's French
      // box is no clash.
      EXPECT_FALSE(overlap(spots[i].en, spots[j].en)) << spots[i].name << " and " << spots[j].name;
      EXPECT_FALSE(overlap(spots[i].fr, spots[j].fr)) << spots[i].name << " and " << spots[j].name << " (French)";
    }
}

// The generator turns the page name into the test's suffix, as in
// Pages/OntarioPage.RecordSelectorAndFooter/S501. GoogleTest requires these suffixes to be unique
// and made of letters, digits and underscores, which binds the names in kPages.
INSTANTIATE_TEST_SUITE_P(Pages, OntarioPage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

// Schedule 501 files its rows through one row group: ten records of ten fields and the
// page-level record 10.
TEST(Schedule501Layout, RowGroupAndBuilderOrder) {
  const PageCallRecorder& rec = built("S501");
  // The 149 cells and labels of the form come first; the drawn texts follow them.
  ASSERT_GE(rec.calls.size(), 149u);
  // By the split described above, ten records of ten fields make 100 of these, which leaves 8 for
  // the page-level record.
  EXPECT_EQ(rec.grouped, 108);
  EXPECT_EQ(rec.calls.front().name, "S501_1");
  // Index 148 is the 149th call, covered by the size assertion above. Pinning the first and last
  // names catches a call added or dropped between them; the number in a name is not its position.
  EXPECT_EQ(rec.calls[148].name, "S501_137");
  const UserEntryFieldArgs* amount = rec.field("S501_126");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->TaxFormat, "CurrencyFormatter20");
  EXPECT_EQ(amount->Y, 623);
  EXPECT_EQ(rec.field("S501_124")->TaxFormat, "FederalBusinessNumberFormatter2");
  EXPECT_EQ(rec.field("S501_17")->TaxFormat, "DateFormatter1");
}

// The amounts the user types: no negative amount but at line 205 of schedule 508, rates as
// percentages, the claim of line U proposed by its script.
TEST(OntarioLayout, EntryCellsAndTheirFormats) {
  struct Case {
    std::string page, cell, format;
    bool scripted;
  };
  const Case cases[] = {
      {"S502_3", "S502Line175", "CurrencyFormatter1", false}, {"S508", "S508Line100", "CurrencyFormatter1", false},
      {"S508", "S508Line205", "CurrencyFormatter11", false},  {"S508_2", "S508LineU", "CurrencyFormatter1", true},
      {"S508_2", "S508Line901", "CurrencyFormatter1", false}, {"S508_4", "S508_4_8", "PercentFormatter6", false},
      {"S508_4", "S508Line760", "CurrencyFormatter1", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page + "." + c.cell);
    const UserEntryFieldArgs* f = built(c.page).field(c.cell);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_TRUE(f->DataEntry && f->TabStop && !f->IsCalculated);
    // Entry and script are not exclusive: S508LineU expects both, the other rows expect no script.
    EXPECT_EQ(f->HasScript, c.scripted);
  }
  // The entries are counted here, not the calls: the page table expects one Diags call for S508_2,
  // and that call accounts for six entries.
  EXPECT_EQ(built("S508_2").diags.size(), 6u);
  const RadioButtonArgs* yes = built("S508_2").radio("S508Line315");
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(yes->DataEntry && yes->TabStop);
  EXPECT_TRUE(built("S502_3").check("S502Mining")->DataEntry);
}

// Bad keys on the entry cells are refused by their formatters: negative amounts but at line
// 205, letters, a rate above 100 %.
TEST(OntarioLayout, BadKeysAreRefusedByTheCellsFormatters) {
  struct Typed {
    const char *page, *cell, *text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S508", "S508Line100", "-500", EditCheck::Refused},   {"S508", "S508Line100", "12a", EditCheck::Refused},
      {"S508", "S508Line100", "125000", EditCheck::Accepted}, {"S508", "S508Line205", "-500", EditCheck::Accepted},
      {"S508_2", "S508LineU", "-1", EditCheck::Refused},      {"S508_4", "S508_4_8", "10", EditCheck::Accepted},
      {"S508_4", "S508_4_8", "150", EditCheck::Refused},      {"S508_4", "S508_4_8", "-5", EditCheck::Refused},
      {"S502_3", "S502Line175", "-1", EditCheck::Refused},    {"S504", "S504Line105", "abc", EditCheck::Refused},
      {"S504_2", "S504_2_15", "-1", EditCheck::Refused},
  };
  // One default context serves all rows, while the selection is made afresh for each, so no row
  // sees a selection left by an earlier one.
  FormatContext ctx;
  for (const auto& t : typed) {
    const UserEntryFieldArgs* f = built(t.page).field(t.cell);
    ASSERT_NE(f, nullptr) << t.cell;
    TextRange selection;
    // The formatter is looked up from the format the built cell carries, so a builder that changes
    // a cell's format changes the answer here. The same "-500" is refused at S508Line100 and
    // accepted at S508Line205 because their formats differ, CurrencyFormatter1 against
    // CurrencyFormatter11.
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::ontariotests
