// The diagnostics pages as their layout builders build them, and their diagnostics lists.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "forms/testing/Recorder.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"

namespace ld::diagtests {
namespace {

// What one page must look like as a whole. The counts are totals over the whole page, so adding or
// removing an element means changing the matching number here.
struct PageCase {
  std::string name;
  int height;
  std::string selector, title, ftitle;
  // The boxes not counted as calculated are the ones the user ticks: 61 less 59 gives two on page
  // 1, and 56 less 55 gives one on page 2.
  size_t checks, calculated, labels, slabels, hiddens;
  std::string firstPdfLabel;  // labels from this one on carry the PDF-text flag
};

const PageCase kPages[] = {
    {"Diags", 1394, "Diags_65", "Diagnostics", "Diagnostiques", 61, 59, 81, 4, 4, "Diags_135"},
    {"Diags2", 1402, "Diags2_60", "Diagnostics.2", "Diagnostics.2", 56, 55, 77, 4, 2, "Diags2_129"},
};

// Runs each test below once per page; all the expectations come from the PageCase row.
class PageLayout : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLayout, PageRecordAndElementCounts) {
  const PageCase& c = GetParam();
  Recorder rec = build(c.name);
  // Asserted because the next line takes the first page record by index.
  ASSERT_EQ(rec.pages.size(), 1u);
  const PageDocumentArgs& p = rec.pages[0];
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible);
  EXPECT_TRUE(p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  // Both heights are greater than the print depth of 1056 checked next, and both pages are flagged
  // to be split.
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(p.FrPdfFile, "");
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_EQ(p.ValidityCell, "");
  EXPECT_EQ(p.HelpID, "");

  EXPECT_EQ(rec.count("check"), c.checks);
  EXPECT_EQ(rec.count("label"), c.labels);
  EXPECT_EQ(rec.count("slabel"), c.slabels);
  EXPECT_EQ(rec.count("hidden"), c.hiddens);
  EXPECT_EQ(rec.count("diags"), 1u);
  // Every recorded call has to belong to one of the counted kinds. For page 1 that is 1 page + 61
  // boxes + 81 labels + 4 script labels + 4 hidden cells + 1 list = 152, so a call of some other
  // kind breaks the sum even when each count is right.
  EXPECT_EQ(rec.calls.size(), 1 + c.checks + c.labels + c.slabels + c.hiddens + 1);  // nothing else
  size_t calculated = 0;
  // The flag adds 1 when set and 0 when not, which gives the number of calculated boxes.
  for (auto& b : rec.checks) calculated += b.IsCalculated;
  EXPECT_EQ(calculated, c.calculated);

  // The list is registered last, for this page, with what the list operation answers.
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.calls.back().kind, "diags");
  ASSERT_EQ(rec.registeredPages.size(), 1u);
  EXPECT_EQ(rec.registeredPages[0], c.name);
  // Compares only the number of records. Their contents are checked by the DiagsLists tests.
  EXPECT_EQ(rec.registered[0].size(), list(c.name).size());
  // The print selector is a cell of the page.
  EXPECT_NE(rec.hidden(c.selector), nullptr);
}

TEST_P(PageLayout, EveryBoxIsACellWithItsRowLabelBesideIt) {
  const PageCase& c = GetParam();
  Recorder rec = build(c.name);
  // Goes by index because the rule ties a box to the call recorded right after it. A builder that
  // emits something between a box and its label fails here.
  for (size_t i = 0; i < rec.calls.size(); ++i) {
    if (rec.calls[i].kind != "check") continue;
    const CheckBoxArgs* b = rec.check(rec.calls[i].name);
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->Name);
    // In French "Schedule 10 empty" stands right of the row before it, on its line.
    const int frX = b->Name == "EmptyS10" ? 400 : 73;
    // The English position has no exception; only the French one moves for EmptyS10.
    EXPECT_EQ(b->X, 73);
    EXPECT_EQ(b->frX, frX);
    EXPECT_EQ(b->Height, 16);
    EXPECT_TRUE(b->Width == 21 || b->Width == 16);
    EXPECT_EQ(b->TaxFont, "Font1");
    EXPECT_EQ(b->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(b->Language, "Both");
    EXPECT_FALSE(b->Legitimate);
    EXPECT_FALSE(b->IMMUTABLE);
    EXPECT_EQ(b->JumpPageName, "");
    // A condition box is calculated and carries its script; a user box is entered instead.
    if (b->IsCalculated) {
      // Page, then box, then the suffix: "Diags_Diags_2_Script:" or "Diags_EmptyS6_Script:". The
      // condition tests look the scripts up by the same pattern, so a box renamed in the layout
      // also needs its script renamed.
      EXPECT_EQ(b->Script, c.name + "_" + b->Name + "_Script:");
      EXPECT_FALSE(b->DataEntry);
      EXPECT_FALSE(b->TabStop);
    } else {
      EXPECT_EQ(b->Script, "");
      EXPECT_TRUE(b->DataEntry);
      EXPECT_TRUE(b->TabStop);
    }
    // The next element is the row's label, on the same line in both languages.
    ASSERT_LT(i + 1, rec.calls.size());
    ASSERT_EQ(rec.calls[i + 1].kind, "label");
    const LabelArgs* l = rec.label(rec.calls[i + 1].name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Y, b->Y);
    EXPECT_EQ(l->frY, b->frY);
    // Labels stand 42 to the right of their box: 73 + 42 = 115, and 400 + 42 = 442 for EmptyS10.
    // Only the French position is held to this, since in English the label Diags_116 starts at 92.
    EXPECT_EQ(l->frX, frX + 42);
  }
}

TEST_P(PageLayout, LabelsShareTheirStyle) {
  const PageCase& c = GetParam();
  Recorder rec = build(c.name);
  // A switch that goes on once and stays on. Labels before the named one must not have the
  // PDF-text flag, and that label and those after it must, so the order in which the builder emits
  // labels matters.
  bool pdf = false;
  for (auto& call : rec.calls) {
    if (call.kind != "label") continue;
    const LabelArgs* l = rec.label(call.name);
    ASSERT_NE(l, nullptr);
    SCOPED_TRACE(l->Name);
    if (l->Name == c.firstPdfLabel) pdf = true;
    EXPECT_EQ(l->PdfText, pdf);
    EXPECT_EQ(l->Height, 15);
    EXPECT_EQ(l->FrHeight, 15);
    EXPECT_EQ(l->HAlign, 1);
    EXPECT_EQ(l->VAlign, 2);
    EXPECT_FALSE(l->UnderLine);
    EXPECT_FALSE(l->Inverted);
    EXPECT_LE(l->Width, 715);
    EXPECT_LE(l->FrWidth, 715);
    // Fails only for a label that has English text but no French. A label that is empty in both
    // languages is accepted.
    EXPECT_FALSE(l->FrText.empty() && !l->Text.empty()) << "a label without French";
  }
  // Without this, a wrong name in firstPdfLabel would leave the switch off, and the loop would
  // pass on a page where no label has the flag.
  EXPECT_TRUE(pdf);
}

// The page name is enough as a test name, since each page has one row in the table.
INSTANTIATE_TEST_SUITE_P(Diagnostics, PageLayout, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

TEST(DiagsLayout, FixedElementsComeFirstInTheirOrder) {
  Recorder rec = build("Diags");
  // The list starts with the page itself, then its hidden cells, script labels and title, and ends
  // with the first box and that box's label. The numbers in the names do not follow the order of
  // the calls, as Diags_63 between Diags_68 and Diags_69 shows, so the order is written out.
  const std::vector<std::string> first = {"Diags",    "Diags_1",  "Diags_67", "Diags_68", "Diags_63", "Diags_69",
                                          "Diags_70", "Diags_71", "Diags_64", "Diags_73", "Diags_74", "Diags_2",
                                          "Diags_75"};
  // Has to hold before the loop, which indexes the calls by position in the expected list.
  ASSERT_GE(rec.calls.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(rec.calls[i].name, first[i]) << i;
  Recorder rec2 = build("Diags2");
  const std::vector<std::string> first2 = {"Diags2",    "Diags2_1",  "Diags2_62", "Diags2_63", "Diags2_64",
                                           "Diags2_65", "Diags2_66", "Diags2_68", "Diags2_69", "Diags2_2",
                                           "Diags2_70"};
  ASSERT_GE(rec2.calls.size(), first2.size());
  for (size_t i = 0; i < first2.size(); ++i) EXPECT_EQ(rec2.calls[i].name, first2[i]) << i;
}

// The French X is left out because the row test above already fixes it for each box. The French Y
// is here because it can differ from the English one.
struct BoxCase {
  std::string page, name;
  int x, y, w, frY;
  bool calculated;
};

TEST(DiagsLayout, BoxesFieldByField) {
  // A sample that covers the variations: both widths, 21 and 16, calculated and user boxes, and
  // the two rows whose French line differs, Diags_37 (785 against 799) and EmptyS10 (880 against
  // 879).
  const BoxCase cases[] = {
      {"Diags", "Diags_2", 73, 111, 21, 111, true},      {"Diags", "Diags_8", 73, 207, 21, 207, false},
      {"Diags", "Diags_37", 73, 785, 21, 799, true},     {"Diags", "EmptyS10", 73, 880, 21, 879, true},
      {"Diags", "Diags_58", 73, 1295, 21, 1295, false},  {"Diags2", "Diags2_2", 73, 124, 21, 124, true},
      {"Diags2", "Diags2_24", 73, 604, 16, 604, true},   {"Diags2", "Diags2_39", 73, 876, 21, 876, false},
      {"Diags2", "Diags2_50", 73, 1132, 16, 1132, true}, {"Diags2", "Diags2_59", 73, 1324, 21, 1324, true},
  };
  // Keeps the recording of each page, so a page is built once for the whole table and not once per
  // row.
  std::map<std::string, Recorder> pages;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!pages.count(c.page)) pages.emplace(c.page, build(c.page));
    const CheckBoxArgs* b = pages.at(c.page).check(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->X, c.x);
    EXPECT_EQ(b->Y, c.y);
    EXPECT_EQ(b->Width, c.w);
    EXPECT_EQ(b->frY, c.frY);
    EXPECT_EQ(b->IsCalculated, c.calculated);
  }
}

// Position and width come first for English and then, as fx, fy and fw, for French. The Y of the
// two languages is compared separately, so a row may differ in it.
struct LabelCase {
  std::string page, name;
  int x, y, w, fx, fy, fw;
  std::string font, text, frText;
};

TEST(DiagsLayout, LabelsFieldByField) {
  // Texts are compared exactly, so double blanks, accents and spelling all count, and a change of
  // wording in the builder has to be repeated here. Some rows, such as Diags2_108, expect the same
  // English sentence in both languages.
  const LabelCase cases[] = {
      {"Diags", "Diags_70", 287, 55, 97, 287, 55, 97, "Font4", "DIAGNOSTICS", "DIAGNOSTICS"},
      {"Diags", "Diags_73", 73, 79, 394, 73, 79, 377, "Font1",
       "Check marks in the boxes indicate a condition that should be reviewed.",
       "Les cases cochées indiquent les situations qui doivent être révisées"},
      {"Diags", "Diags_111", 61, 687, 696, 61, 687, 233, "Font1", "Schedule 8, Capital cost allowance (CCA)",
       "Annexe 8, Déduction pour amortissement"},
      {"Diags2", "Diags2_66", 73, 71, 141, 73, 71, 140, "Font4", "DIAGNOSTICS Page 2", "DIAGNOSTICS page 2"},
      {"Diags2", "Diags2_87", 155, 396, 515, 155, 396, 520, "Font1",
       "following year, depending on the class of the investment.  It may be an adjustment to CCA for",
       "suivante, selon la nature du placement.  Il peut s'agir d'un rajustement de la DPA de la catégorie"},
      {"Diags2", "Diags2_108", 115, 732, 415, 115, 732, 415, "Font1",
       "SR&ED claimed as a partnership without T5013 filed, and no data supplied",
       "SR&ED claimed as a partnership without T5013 filed, and no data supplied"},
      {"Diags2", "Diags2_114", 61, 828, 245, 61, 828, 241, "Font1", "Schedule 44, Non-arm's length transactions",
       "Annexe 44, Transacations avec les liénées"},
  };
  std::map<std::string, Recorder> pages;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!pages.count(c.page)) pages.emplace(c.page, build(c.page));
    const LabelArgs* l = pages.at(c.page).label(c.name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->X, c.x);
    EXPECT_EQ(l->Y, c.y);
    EXPECT_EQ(l->Width, c.w);
    EXPECT_EQ(l->frX, c.fx);
    EXPECT_EQ(l->frY, c.fy);
    EXPECT_EQ(l->FrWidth, c.fw);
    EXPECT_EQ(l->TaxFont, c.font);
    EXPECT_EQ(l->Text, c.text);
    EXPECT_EQ(l->FrText, c.frText);
  }
  // The label of the schedule 8 row "Diags_36" starts further left in English only; the
  // second label of row "Diags_22" stands on its right.
  Recorder rec = build("Diags");
  // Checked outside the table because only some of the fields matter here: 92 against 115 shows
  // that the shift is in English alone.
  ASSERT_NE(rec.label("Diags_116"), nullptr);
  EXPECT_EQ(rec.label("Diags_116")->X, 92);
  EXPECT_EQ(rec.label("Diags_116")->frX, 115);
  ASSERT_NE(rec.label("Diags_99"), nullptr);
  EXPECT_EQ(rec.label("Diags_99")->X, 549);
  EXPECT_EQ(rec.label("Diags_99")->Y, 480);
}

TEST(DiagsLayout, HeaderScriptLabelsAndHiddenCells) {
  for (const char* page : {"Diags", "Diags2"}) {
    SCOPED_TRACE(page);
    Recorder rec = build(page);
    std::string p = page;
    // Number of the first of the four script labels, which is 67 on page 1 and 62 on page 2.
    int first = p == "Diags" ? 67 : 62;
    // corporation, account, product, year end
    const struct {
      // Where ha is 3 the right edge stays put while the text length varies: 588 + 135 and 600 +
      // 123 both end at 723, and so do 640 + 83 and 624 + 99. A new width therefore needs a new x.
      int x, y, w, fx, fy, fw, ha;
      std::string text, frText;
    } want[] = {
        {73, 39, 96, 73, 39, 76, 1, "Corporation:  {0}", "Société :  {0}"},
        {588, 39, 135, 600, 39, 123, 3, "Account Number: {0}{1}", "No de compte : {0}{1}"},
        {73, 55, 71, 73, 55, 71, 1, "Corvane {0}", "Corvane {0}"},
        {640, 55, 83, 624, 55, 99, 3, "Year End:  {0}", "Fin d'année :  {0}"},
    };
    for (int i = 0; i < 4; ++i) {
      // The four labels are numbered 62 to 65 on page 2. On page 1 they are 67, 68, 69 and 71,
      // because 70 is the page title, a plain label; hence the extra 1 for the last one.
      std::string name = p + "_" + std::to_string(first + i + (p == "Diags" && i == 3 ? 1 : 0));
      SCOPED_TRACE(name);
      const ScriptLabelArgs* s = rec.slabel(name);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->X, want[i].x);
      EXPECT_EQ(s->Y, want[i].y);
      EXPECT_EQ(s->Width, want[i].w);
      EXPECT_EQ(s->frX, want[i].fx);
      EXPECT_EQ(s->frY, want[i].fy);
      EXPECT_EQ(s->FrWidth, want[i].fw);
      EXPECT_EQ(s->Height, 15);
      EXPECT_EQ(s->HAlign, want[i].ha);
      EXPECT_EQ(s->VAlign, 2);
      EXPECT_EQ(s->TaxFont, "Font1");
      EXPECT_EQ(s->TaxFormat, "DefaultFormatter1");
      EXPECT_EQ(s->Text, want[i].text);
      EXPECT_EQ(s->FrText, want[i].frText);
      EXPECT_EQ(s->ScriptSel, p + "_" + name + "_Script:");
      EXPECT_EQ(s->FrScriptSel, "");
    }
    // The page's hidden number cell, the one whose value the condition tests expect to be 1 on
    // page 1 and 0 on page 2. It has a script, unlike the two cells checked after the loop.
    const NullDocumentArgs* h = rec.hidden(p + "_1");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ScriptSel, p + "_" + p + "_1_Script:");
    EXPECT_EQ(h->TaxFormat, "NumericFormatter1");
    EXPECT_EQ(h->Width, 30);
    EXPECT_EQ(h->Height, 16);
    EXPECT_EQ(h->X, p == "Diags" ? 1 : 13);
    EXPECT_EQ(h->Y, p == "Diags" ? 5 : 21);
  }
  Recorder rec = build("Diags");
  // These two hidden cells have no script and use the default format. Together with Diags_1 and
  // the print selector they make up the four hidden cells counted for page 1.
  for (auto [name, y] : {std::pair{"Diags_63", 56}, std::pair{"Diags_64", 75}}) {
    const NullDocumentArgs* h = rec.hidden(name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ScriptSel, "");
    EXPECT_EQ(h->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(h->X, 1);
    EXPECT_EQ(h->Y, y);
  }
}

// The three severities have to add up to the whole list: 50 + 13 + 2 = 65 for page 1 and 41 + 12 +
// 4 = 57 for page 2. A new record changes its severity count and, depending on its shape, the two
// fields below.
struct ListCase {
  std::string page;
  size_t errors, cautions, informations;
  // Records in the category "General". The others must have an empty category, which on page 1
  // leaves two.
  size_t general;
  size_t nowhere;  // targets without a page
};

TEST(DiagsLists, RecordsBySeverityAndShape) {
  const ListCase cases[] = {{"Diags", 50, 13, 2, 63, 47}, {"Diags2", 41, 12, 4, 57, 47}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    auto records = list(c.page);
    std::map<std::string, size_t> bySeverity;
    size_t general = 0, nowhere = 0;
    std::set<std::string> ids, scripts;
    for (auto& d : records) {
      ++bySeverity[d.Severity];
      general += d.Category == "General";
      ids.insert(d.Identifier);
      scripts.insert(d.Script);
      EXPECT_EQ(d.Page, c.page) << d.Identifier;
      // Unlike a box script, a condition script has no page name in front. Uniqueness therefore
      // rests on the identifier alone, which the set sizes below confirm.
      EXPECT_EQ(d.Script, d.Identifier + "_DiagScript:");
      // Asserted because the lines after it read the first target.
      ASSERT_EQ(d.targets.size(), 1u) << d.Identifier;
      nowhere += d.targets[0].PageLink.empty();
      // A target without a page must not name an element either. The reverse is allowed: a page
      // may be given without an element.
      if (d.targets[0].PageLink.empty()) {
        EXPECT_EQ(d.targets[0].ElementLink, "") << d.Identifier;
      }
      EXPECT_TRUE(d.Category == "General" || d.Category.empty()) << d.Identifier;
    }
    EXPECT_EQ(records.size(), c.errors + c.cautions + c.informations);
    EXPECT_EQ(bySeverity["Error"], c.errors);
    EXPECT_EQ(bySeverity["Caution"], c.cautions);
    EXPECT_EQ(bySeverity["Information"], c.informations);
    // The lookups above could add a severity that had no records, but its count would already have
    // failed. What this catches is a fourth severity, such as a misspelt one.
    EXPECT_EQ(bySeverity.size(), 3u);
    EXPECT_EQ(general, c.general);
    EXPECT_EQ(nowhere, c.nowhere);
    // A repeated identifier or script name would collapse in the set and make it smaller than the
    // list.
    EXPECT_EQ(ids.size(), records.size());
    EXPECT_EQ(scripts.size(), records.size());
    // Each call makes the same records again.
    auto again = list(c.page);
    ASSERT_EQ(again.size(), records.size());
    // Compares identifiers in order, which shows that a second call neither adds to the first
    // result nor reorders it.
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(again[i].Identifier, records[i].Identifier);
  }
  // The records of page 2 follow its rows, one per box, and end with the schedule 31 record.
  Recorder rec = build("Diags2");
  auto records = list("Diags2");
  // One record per box plus the schedule 31 record at the end: 56 + 1 = 57. The assertion also
  // keeps the index in the loop below within the list.
  ASSERT_EQ(records.size(), rec.checks.size() + 1);
  for (size_t i = 0; i < rec.checks.size(); ++i) {
    EXPECT_EQ(records[i].Identifier, rec.checks[i].Name);
    EXPECT_EQ(records[i].Form, "Diags2");
  }
  EXPECT_EQ(records.back().Identifier, "Diag_0310014");
  // The last record names page 1 as its form although it is listed for page 2; the test above
  // requires "Diags2" as its page. The two fields cannot be derived from each other.
  EXPECT_EQ(records.back().Form, "Diags");
  for (auto& d : list("Diags")) EXPECT_EQ(d.Form, "Diags") << d.Identifier;
}

TEST(DiagsLists, TheDiagnosticsClassAnswersBothLists) {
  // Comes before the lookup, which needs the class to be in the registry.
  registerFormbank();
  auto cls = ClassRegistry::shared().find("TaxDiagnosticsT22013");
  ASSERT_TRUE(cls);
  for (auto [op, size] : {std::pair{"Diags_Diags", 65u}, std::pair{"Diags_Diags2", 57u}}) {
    ASSERT_TRUE(cls->respondsTo(op)) << op;
    std::any out = cls->perform(op, {});
    // The pointer form of any_cast gives null when the operation answers another type, so a wrong
    // type shows up as a failed assertion and not as an exception.
    auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&out);
    ASSERT_NE(records, nullptr) << op;
    EXPECT_EQ(records->size(), size) << op;
  }
  // A sample of condition scripts that the class must answer itself, including names without the
  // "Diags_" prefix and the user box of page 2, which does have a record.
  for (const char* op : {"Diags_2_DiagScript:", "IndustryCode_DiagScript:", "S4_0001_DiagScript:",
       "Diags2_39_DiagScript:", "Diag_0310014_DiagScript:"})
    EXPECT_TRUE(cls->respondsTo(op)) << op;
  EXPECT_FALSE(cls->respondsTo("Diags_8_DiagScript:"));  // the user boxes of page 1 have no record
}

TEST(DiagsLists, RecordsFieldByField) {
  auto page1 = list("Diags");
  // Fixes the size before front and back are read, since both need a list that is not empty.
  ASSERT_EQ(page1.size(), 65u);
  EXPECT_EQ(page1.front().Identifier, "Diags_2");
  EXPECT_EQ(page1.back().Identifier, "S4_0001");

  // The result points into the list it was found in, so page1, and later page2, must outlive each
  // use of d. The same pointer is used again for each record below.
  const DiagnosticInfoArgs* d = record(page1, "Diags_4");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Form, "Diags");
  EXPECT_EQ(d->Category, "General");
  EXPECT_EQ(d->Severity, "Error");
  EXPECT_EQ(d->Title, "Functional currency reporting claimed");
  EXPECT_EQ(d->Desc, d->Title);
  EXPECT_EQ(d->FTitle, "Déclaration faite en devise fonctionnel");
  EXPECT_EQ(d->FDesc, d->FTitle);
  ASSERT_EQ(d->targets.size(), 1u);
  EXPECT_EQ(d->targets[0].PageLink, "T2_1");
  EXPECT_EQ(d->targets[0].ElementLink, "Line079");
  EXPECT_EQ(d->targets[0].SuggestedAction,
            "Corvane does not support reporting in functional currency. Your return must be prepared in canadian "
            "dollars.");
  EXPECT_FALSE(d->targets[0].FSuggestedAction.empty());

  d = record(page1, "Diags_S8_009");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Category, "");
  // The blank at the end belongs to the expected text, as does the one at the start of the
  // Diag_0310014 title further down. Trimming either one fails the test.
  EXPECT_EQ(d->Title, "50% rule ");
  EXPECT_EQ(d->FTitle, d->Title);
  EXPECT_EQ(d->Desc,
            "For each row, if there is an entry in column 211, there must be a corresponding entry in column 203 "
            "and/or 205. ");
  EXPECT_EQ(d->FDesc, d->Desc);
  EXPECT_EQ(d->targets[0].PageLink, "");
  EXPECT_EQ(d->targets[0].ElementLink, "");
  EXPECT_EQ(d->targets[0].FSuggestedAction, d->targets[0].SuggestedAction);

  for (const char* nil : {"Diags_11", "Diags_61"}) {
    d = record(page1, nil);
    ASSERT_NE(d, nullptr) << nil;
    // The four texts joined are empty only if each of them is. These records stay in the list with
    // no title or description in either language.
    EXPECT_EQ(d->Title + d->Desc + d->FTitle + d->FDesc, "") << nil;
  }
  d = record(page1, "Diags_6");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Severity, "Information");
  EXPECT_EQ(d->targets[0].SuggestedAction + d->targets[0].FSuggestedAction, "");

  auto page2 = list("Diags2");
  ASSERT_EQ(page2.size(), 57u);
  d = record(page2, "Diags2_12");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Form, "Diags2");
  EXPECT_EQ(d->Severity, "Error");
  EXPECT_EQ(d->Title, "Incomplete payment code used for a payment to a non resident");
  EXPECT_EQ(d->Desc, d->Title);
  EXPECT_EQ(d->FDesc, d->FTitle);
  EXPECT_EQ(d->targets[0].SuggestedAction,
            "Review your entries on schedule 29.  The code used in column 300 must be between 1 and 9.  See the "
            "legends at the foot of the page.");
  EXPECT_EQ(d->targets[0].FSuggestedAction,
            "Révisez vos données à l'annexe 29.  Le code utilisé à la colonne 300 doit être entre 01 et 09.  Voir "
            "les légendes au bas de la page.");

  d = record(page2, "Diag_0310014");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Form, "Diags");
  EXPECT_EQ(d->Page, "Diags2");
  EXPECT_EQ(d->Title, " Pre-Production Mine Development Expenses");
  EXPECT_EQ(d->FTitle, d->Title);
  // For this record the description repeats the suggested action and not the title, and the French
  // texts equal the English ones.
  EXPECT_EQ(d->Desc, d->targets[0].SuggestedAction);
  EXPECT_EQ(d->FDesc, d->Desc);
  EXPECT_EQ(d->targets[0].FSuggestedAction, d->targets[0].SuggestedAction);

  // Three records with one title keep their own targets.
  std::set<std::string> targets;
  for (const char* id : {"Diags2_5", "Diags2_6", "Diags2_7"}) {
    d = record(page2, id);
    ASSERT_NE(d, nullptr) << id;
    EXPECT_EQ(d->Title, "MPPD claim, Schedule 27, is incorrect");
    // Joins the element and the action, so two records count as the same only if both agree. Three
    // entries in the set mean that no two of the records share a target.
    targets.insert(d->targets[0].ElementLink + "|" + d->targets[0].SuggestedAction);
  }
  EXPECT_EQ(targets.size(), 3u);
  d = record(page2, "Diags2_11");
  ASSERT_NE(d, nullptr);
  // Title and description are blank in both languages, yet the suggested action must be filled in
  // both, so the record still carries text for the user.
  EXPECT_EQ(d->Title + d->Desc + d->FTitle + d->FDesc, "");
  EXPECT_FALSE(d->targets[0].SuggestedAction.empty());
  EXPECT_FALSE(d->targets[0].FSuggestedAction.empty());
}

}  // namespace
}  // namespace ld::diagtests
