// Diagnostics pages 3 and 4 as their layout builders build them, and their diagnostics lists.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/Recorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::diagtests {
namespace {

// Builds diagnostics pages 3 and 4 through their layout builders and compares what was recorded
// with tables of expected values. The recorder keeps one ordered list of calls, with kind and
// name, beside typed lists of the arguments, so a test reads the order from the first and looks up
// the fields by name in the second. The suite with page parameters checks totals, order and shared
// style; the single tests then pin chosen boxes, labels and headers field by field. The list tests
// read the diagnostic records the pages register, and the last part asks for the same records
// through the registered diagnostics class.
struct PageCase {
  std::string name;
  // `selector` is the cell the page names as its print selector. On page 3 that is the print check
  // box Diags3_19, on page 4 the hidden count Diags4_59. `title` serves for the title and the
  // tooltip in both languages.
  std::string selector, title;
  // `calculated` is a part of `checks`, not an addition to it: page 3 has 17 boxes, of which 16
  // are calculated. The other numbers count separate calls and add up to the page's total.
  size_t checks, calculated, labels, slabels, hiddens, lines;
  // Starts with the page's own call, so the page name comes first.
  std::vector<std::string> first;  // the first calls, in order
};

// Adding or removing an element on a page changes its counts here, and `first` as well when the
// element is near the top. The order in `first` is the page, the hidden cells, the four script
// labels, the headings, then boxes alternating with their labels.
const PageCase kPages[] = {
    {"Diags3", "Diags3_19", "Diagnostics.3", 17, 16, 30, 4, 1, 1,
     {"Diags3", "Diags3_1", "Diags3_21", "Diags3_22", "Diags3_23", "Diags3_24", "Diags3_25", "Diags3_27", "Diags3_28",
      "Diags3_2", "Diags3_29", "Diags3_3", "Diags3_30", "Diags3_31"}},
    {"Diags4", "Diags4_59", "Diagnostics.4", 50, 49, 65, 4, 2, 1,
     {"Diags4", "Diags4_1", "Diags4_59", "Diags4_61", "Diags4_62", "Diags4_63", "Diags4_64", "Diags4_65", "Diags4_67",
      "Diags4_2", "Diags4_68"}},
};

// The parameter is a whole page, so each test of this suite runs once for page 3 and once for page
// 4.
class PageLayout : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLayout, PageRecordElementCountsAndOrder) {
  const PageCase& c = GetParam();
  Recorder rec = build(c.name);
  // Has to hold before `pages[0]` is read, and also shows that one build produces one page.
  ASSERT_EQ(rec.pages.size(), 1u);
  const PageDocumentArgs& p = rec.pages[0];
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible);
  EXPECT_TRUE(p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, 1344);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(p.FrPdfFile, "");
  // Title and tooltip are the same untranslated text in both languages, so one expected value
  // covers the four fields.
  for (const std::string* t : {&p.Title, &p.FTitle, &p.Tooltip, &p.FTooltip}) EXPECT_EQ(*t, c.title);
  EXPECT_EQ(p.ValidityCell, "");
  EXPECT_EQ(p.HelpID, "");

  EXPECT_EQ(rec.count("check"), c.checks);
  EXPECT_EQ(rec.count("label"), c.labels);
  EXPECT_EQ(rec.count("slabel"), c.slabels);
  EXPECT_EQ(rec.count("hidden"), c.hiddens);
  EXPECT_EQ(rec.count("drawn"), c.lines);
  EXPECT_EQ(rec.count("diags"), 1u);
  // The two ones stand for the page call and the registration of the list. Page 3 gives 1 + 17 +
  // 30 + 4 + 1 + 1 + 1 = 55 and page 4 gives 124. A call of a kind not counted above would pass
  // those checks but break this sum.
  EXPECT_EQ(rec.calls.size(), 1 + c.checks + c.labels + c.slabels + c.hiddens + c.lines + 1);  // nothing else
  size_t calculated = 0;
  // The flag adds 0 or 1 for each box.
  for (auto& b : rec.checks) calculated += b.IsCalculated;
  EXPECT_EQ(calculated, c.calculated);

  // Keeps the loop below from indexing past the end when a build stops early.
  ASSERT_GE(rec.calls.size(), c.first.size());
  for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(rec.calls[i].name, c.first[i]) << i;

  // The list is registered last, for this page, with what the list operation answers.
  EXPECT_EQ(rec.calls.back().kind, "diags");
  // `registeredPages` and `registered` run in parallel, so one page name means that
  // `registered[0]` is its list.
  ASSERT_EQ(rec.registeredPages.size(), 1u);
  EXPECT_EQ(rec.registeredPages[0], c.name);
  auto records = list(c.name);
  // The sizes have to agree before the two lists are walked with one index; the loop then compares
  // identifiers position by position, so a changed order fails too.
  ASSERT_EQ(rec.registered[0].size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(rec.registered[0][i].Identifier, records[i].Identifier);
}

// Checks the properties that boxes and labels have in common, which leaves the tables further down
// free to hold only what differs. A new box with another height, font or position needs an
// exception here.
TEST_P(PageLayout, BoxesAndLabelsShareTheirStyle) {
  const PageCase& c = GetParam();
  Recorder rec = build(c.name);
  for (size_t i = 0; i < rec.calls.size(); ++i) {
    if (rec.calls[i].kind != "check") continue;
    // A call carries just a kind and a name, so the box's arguments are fetched by name while `i`
    // keeps its place in the order of calls.
    const CheckBoxArgs* b = rec.check(rec.calls[i].name);
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->Name);
    EXPECT_EQ(b->Height, 16);
    EXPECT_EQ(b->frX, b->X);
    EXPECT_EQ(b->frY, b->Y);
    EXPECT_EQ(b->TaxFont, "Font1");
    EXPECT_EQ(b->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(b->Language, "Both");
    EXPECT_FALSE(b->Legitimate);
    EXPECT_FALSE(b->IMMUTABLE);
    EXPECT_EQ(b->JumpPageName, "");
    // A calculated box takes neither typing nor the tab key; a box without a script takes both.
    EXPECT_EQ(b->DataEntry, !b->IsCalculated);
    EXPECT_EQ(b->TabStop, !b->IsCalculated);
    // This is the selector under which the condition tests look up the cell script, for example
    // "Diags3_Diags3_2_Script:". A box the user ticks has an empty one.
    EXPECT_EQ(b->Script, b->IsCalculated ? c.name + "_" + b->Name + "_Script:" : "");
    // The skip comes after the style checks, so the print box is still held to those. On page 4 it
    // has no effect, since the selector there is a hidden cell and not a check box.
    if (b->Name == c.selector) continue;  // the print box of page 3 stands right of its label
    // A row: the box at x 73, its label next, at x 115 on the same line (two units higher
    // beside "PrintDisallowed").
    EXPECT_EQ(b->X, 73);
    // The label is taken from the next call, so the builder has to emit a box and its label one
    // directly after the other.
    ASSERT_LT(i + 1, rec.calls.size());
    ASSERT_EQ(rec.calls[i + 1].kind, "label");
    const LabelArgs* l = rec.label(rec.calls[i + 1].name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->X, 115);
    EXPECT_EQ(l->Y, b->Name == "PrintDisallowed" ? b->Y - 2 : b->Y);
  }
  for (auto& l : rec.labels) {
    SCOPED_TRACE(l.Name);
    // The agreement row's long English text takes two lines.
    const int height = l.Name == "Diags3_41" ? 30 : 15;
    EXPECT_EQ(l.Height, height);
    EXPECT_EQ(l.FrHeight, height);
    EXPECT_EQ(l.VAlign, 2);
    EXPECT_FALSE(l.UnderLine);
    EXPECT_FALSE(l.Inverted);
    // The additions bind first, then the comparison, then the choice of font. The name tested is
    // "Diags3_25" or "Diags4_65", the heading of the page, and that label alone has Font4.
    EXPECT_EQ(l.TaxFont, l.Name == c.name + "_" + (c.name == "Diags3" ? "25" : "65") ? "Font4" : "Font1");
    EXPECT_FALSE(l.FrText.empty()) << "a label without French";
  }
}

// Each page occurs once in the table, so its name is enough to make the test name unique.
INSTANTIATE_TEST_SUITE_P(Diagnostics, PageLayout, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

// One sample box; its height is left out because the sampled boxes share the value 16.
struct BoxCase {
  std::string page, name;
  int x, y, w;
  bool calculated;
};

TEST(Diags34Layout, BoxesFieldByField) {
  // The sample takes in the three widths 16, 21 and 81 and both boxes the user ticks, Diags3_19
  // and Diags4_7.
  const BoxCase cases[] = {
      {"Diags3", "Diags3_2", 73, 151, 21, true},      {"Diags3", "Diags3_13", 73, 519, 21, true},
      {"Diags3", "Diags3_15", 73, 583, 16, true},     {"Diags3", "Diags3_18", 73, 727, 16, true},
      {"Diags3", "Diags3_19", 703, 1319, 81, false},  {"Diags4", "Diags4_7", 73, 231, 21, false},
      {"Diags4", "Diags4_11", 73, 311, 21, true},     {"Diags4", "PrintDisallowed", 73, 1017, 21, true},
      {"Diags4", "Diags4_48", 73, 1047, 21, true},    {"Diags4", "Diags4_57", 73, 1239, 21, true},
  };
  std::map<std::string, Recorder> pages;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The check on `count` keeps the page from being built again for each row: `emplace` alone
    // would run `build` before finding that the key exists.
    if (!pages.count(c.page)) pages.emplace(c.page, build(c.page));
    const CheckBoxArgs* b = pages.at(c.page).check(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->X, c.x);
    EXPECT_EQ(b->Y, c.y);
    EXPECT_EQ(b->Width, c.w);
    EXPECT_EQ(b->Height, 16);
    EXPECT_EQ(b->IsCalculated, c.calculated);
  }
}

// Expected position and text of one label in both languages.
struct LabelCase {
  std::string page, name;
  // The first three are the English place and width, the next three the French ones; `ha` is the
  // horizontal alignment code.
  int x, y, w, fx, fy, fw, ha;
  bool pdf;
  std::string text, frText;
};

TEST(Diags34Layout, LabelsFieldByField) {
  // Diags3_58 has a different x and width in each language but one right edge: 549 + 139 and 510 +
  // 178 both give 688, which is 15 short of the print box at 703. Changing one width means moving
  // that x as well. Diags4_109 carries text only in French; its English is a single space with a
  // width of 6, not an empty string.
  const LabelCase cases[] = {
      {"Diags3", "Diags3_25", 73, 71, 141, 73, 71, 140, 1, false, "DIAGNOSTICS Page 4", "DIAGNOSTICS page 4"},
      {"Diags3", "Diags3_27", 73, 103, 394, 73, 103, 377, 1, false,
       "Check marks in the boxes indicate a condition that should be reviewed.",
       "Les cases cochées indiquent les situations qui doivent être révisées"},
      {"Diags3", "Diags3_36", 115, 295, 548, 115, 295, 517, 1, false,
       "Claims of new investment for the MMITC cannot be made for purchases after December 31st 2008.",
       "Une demande ne peut pas être fait pour les investissements faits après le 31 décembre 2008."},
      {"Diags3", "Diags3_58", 549, 1319, 139, 510, 1319, 178, 3, true, "Check to print this page:",
       "Cochez à imprimer cette page :"},
      {"Diags4", "Diags4_65", 73, 87, 141, 73, 87, 140, 1, false, "DIAGNOSTICS Page 3", "DIAGNOSTICS page 3"},
      {"Diags4", "Diags4_88", 155, 471, 344, 155, 471, 378, 1, false,
       "of Corvane Corporate.  Use a previous edition of the software.",
       "de Corvane Corporate.  Utilisez une édition antérieure du logiciel."},
      {"Diags4", "Diags4_109", 155, 791, 6, 155, 791, 149, 1, false, " ", "la déclaration est invalide."},
      {"Diags4", "Diags4_123", 115, 1047, 458, 115, 1047, 612, 1, false,
       "The 2D bar code has not been generated for this return: you cannot print and file it.",
       "Le code à barres 2D n'a pas été produit pour cette déclaration : vous ne pouvez pas l'imprimer et la produire."},
      {"Diags4", "Diags4_124", 115, 1079, 479, 115, 1079, 616, 1, true,
       "NB Large corporation tax paid: ensure the amount is included in your GIFI data (8780).",
       "Impôt des grandes sociétés du N.-B. payé : assurez-vous que le montant figure dans vos données IGRF (8780)."},
      {"Diags4", "Diags4_130", 115, 1207, 418, 115, 1207, 385, 1, true,
       "At least one of the lines of the notes to your financial statements is too long.",
       "Au moins une ligne des notes afférentes à vos états financiers est trop longue."},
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
    EXPECT_EQ(l->HAlign, c.ha);
    EXPECT_EQ(l->PdfText, c.pdf);
    EXPECT_EQ(l->Text, c.text);
    EXPECT_EQ(l->FrText, c.frText);
  }
  // Page 4 marks its labels as PDF text from "Diags4_124" on, page 3 only its print label.
  for (const char* page : {"Diags3", "Diags4"}) {
    Recorder rec = build(page);
    // The flag turns true at the named label and stays so, which makes the test depend on `labels`
    // being in the order they were built.
    bool pdf = false;
    for (auto& l : rec.labels) {
      // Set before the comparison, so the named label itself already has to be marked.
      if (l.Name == "Diags4_124" || l.Name == "Diags3_58") pdf = true;
      EXPECT_EQ(l.PdfText, pdf) << l.Name;
    }
    // If the named label were missing, the flag would stay false and the loop would accept a page
    // with no marked label; this rules that out.
    EXPECT_TRUE(pdf) << page;
  }
}

TEST(Diags34Layout, HeaderScriptLabelsHiddenCellsAndLines) {
  // There is no French y, because the English one is expected for both languages.
  struct Header {
    std::string name;
    int x, y, w, fx, fw, ha;
    std::string text, frText;
  };
  // On page 3 the two right-hand headers end at 723 in either language, as 588 + 135 and 600 + 123
  // show. Page 4 instead gives both languages the same x, so the ends differ: Diags4_62 reaches
  // 769 in English and 757 in French.
  const std::map<std::string, std::vector<Header>> pages = {
      {"Diags3",
       {{"Diags3_21", 73, 39, 96, 73, 76, 1, "Corporation:  {0}", "Société :  {0}"},
        {"Diags3_22", 588, 39, 135, 600, 123, 3, "Account Number: {0}{1}", "No de compte : {0}{1}"},
        {"Diags3_23", 73, 55, 71, 73, 71, 1, "Corvane {0}", "Corvane {0}"},
        {"Diags3_24", 640, 55, 83, 624, 99, 3, "Year End:  {0}", "Fin d'année :  {0}"}}},
      {"Diags4",
       {{"Diags4_61", 73, 39, 493, 73, 493, 1, "Corporation:  {0}", "Société :  {0}"},
        {"Diags4_62", 634, 39, 135, 634, 123, 3, "Account Number: {0}{1}", "No de compte : {0}{1}"},
        {"Diags4_63", 73, 55, 71, 73, 71, 1, "Corvane {0}", "Corvane {0}"},
        {"Diags4_64", 686, 55, 83, 686, 112, 3, "Year End:  {0}", "Fin de l'année :  {0}"}}},
  };
  for (auto& [page, headers] : pages) {
    Recorder rec = build(page);
    for (auto& h : headers) {
      SCOPED_TRACE(h.name);
      const ScriptLabelArgs* s = rec.slabel(h.name);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->X, h.x);
      EXPECT_EQ(s->Y, h.y);
      EXPECT_EQ(s->Width, h.w);
      EXPECT_EQ(s->frX, h.fx);
      EXPECT_EQ(s->frY, h.y);
      EXPECT_EQ(s->FrWidth, h.fw);
      EXPECT_EQ(s->Height, 15);
      EXPECT_EQ(s->HAlign, h.ha);
      EXPECT_EQ(s->VAlign, 2);
      EXPECT_EQ(s->TaxFont, "Font1");
      EXPECT_EQ(s->TaxFormat, "DefaultFormatter1");
      EXPECT_EQ(s->Text, h.text);
      EXPECT_EQ(s->FrText, h.frText);
      // Gives "Diags3_Diags3_21_Script:" for the first header, the same pattern as for a
      // calculated box.
      EXPECT_EQ(s->ScriptSel, page + "_" + h.name + "_Script:");
      EXPECT_EQ(s->FrScriptSel, "");
    }
    // The hidden cell whose script yields the constant 1. Its name already holds the page, so the
    // page appears twice in the selector: "Diags4_Diags4_1_Script:".
    const NullDocumentArgs* one = rec.hidden(page + "_1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->ScriptSel, page + "_" + page + "_1_Script:");
    EXPECT_EQ(one->TaxFormat, "NumericFormatter1");
    EXPECT_EQ(one->X, 1);
    EXPECT_EQ(one->Y, 5);
    EXPECT_EQ(one->Width, 30);
    EXPECT_EQ(one->Height, 16);
  }
  Recorder rec = build("Diags4");
  // The count of ticked boxes, which page 4 also uses as its print selector.
  const NullDocumentArgs* count = rec.hidden("Diags4_59");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->ScriptSel, "Diags4_Diags4_59_Script:");
  EXPECT_EQ(count->TaxFormat, "DefaultFormatter3");
  EXPECT_EQ(count->X, 1);
  EXPECT_EQ(count->Y, 23);
  // The closing line stands after the last row, before the registration.
  ASSERT_GE(rec.calls.size(), 3u);
  // Counted from the end, where the registration is the last call. The size check above keeps the
  // unsigned subtraction from wrapping.
  EXPECT_EQ(rec.calls[rec.calls.size() - 2].kind, "drawn");
  EXPECT_EQ(rec.calls[rec.calls.size() - 3].name, "Diags4_132");
  // Page 3: the line, the print label, the print box, then the registration.
  Recorder rec3 = build("Diags3");
  ASSERT_GE(rec3.calls.size(), 4u);
  // With n calls the registration is at n - 1, so the print box is at n - 2 and its label just
  // before it. Unlike the rows, this label comes ahead of its box.
  size_t n = rec3.calls.size();
  EXPECT_EQ(rec3.calls[n - 4].kind, "drawn");
  EXPECT_EQ(rec3.calls[n - 3].name, "Diags3_58");
  EXPECT_EQ(rec3.calls[n - 2].name, "Diags3_19");
}

// Expected totals for one page's list; the three severities together make up the whole list.
struct ListCase {
  std::string page;
  size_t errors, cautions, informations;
  size_t nowhere;  // records whose targets have no page
};

TEST(Diags34Lists, RecordsBySeverityAndShape) {
  // Page 3 gives 7 + 7 + 1 = 15 records and page 4 gives 28 + 12 + 7 = 47, the sizes the
  // diagnostics class test expects as well. A new record changes its severity's number here and
  // the size there.
  const ListCase cases[] = {{"Diags3", 7, 7, 1, 11}, {"Diags4", 28, 12, 7, 30}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    auto records = list(c.page);
    std::map<std::string, size_t> bySeverity;
    size_t nowhere = 0;
    std::set<std::string> ids;
    for (auto& d : records) {
      SCOPED_TRACE(d.Identifier);
      ++bySeverity[d.Severity];
      ids.insert(d.Identifier);
      EXPECT_EQ(d.Page, c.page);
      EXPECT_EQ(d.Form, d.Identifier == "AlbertaExchangeRate" ? "Diags" : c.page);
      EXPECT_EQ(d.Category, d.Identifier == "Diags4_51" ? "EOL_and_MRQ" : "General");
      EXPECT_EQ(d.Script, d.Identifier + "_DiagScript:");
      // Stops the test before `targets[0]` is read from a record without targets.
      ASSERT_EQ(d.targets.size(), d.Identifier == "Diags4_30" ? 2u : 1u);
      // Adds 1 when the first target has no page. A second target doesn't count, so the total is
      // one of records and not of targets.
      nowhere += d.targets[0].PageLink.empty();
      for (auto& t : d.targets) {
        // An element can't be reached without its page, so a target with no page has to leave the
        // element empty too.
        if (t.PageLink.empty()) {
          EXPECT_EQ(t.ElementLink, "");
        }
      }
      // The Alberta record has a description but an empty title, so the two can't be compared
      // there.
      if (d.Identifier != "AlbertaExchangeRate") {
        EXPECT_EQ(d.Desc, d.Title);
        EXPECT_EQ(d.FDesc, d.FTitle);
      }
      // A title is given in both languages or in neither; Diags3_11 is a record with neither.
      EXPECT_EQ(d.Title.empty(), d.FTitle.empty());
    }
    EXPECT_EQ(records.size(), c.errors + c.cautions + c.informations);
    EXPECT_EQ(bySeverity["Error"], c.errors);
    EXPECT_EQ(bySeverity["Caution"], c.cautions);
    EXPECT_EQ(bySeverity["Information"], c.informations);
    // The three lookups above create their keys if absent, so a size over 3 means that a record
    // has some other severity.
    EXPECT_EQ(bySeverity.size(), 3u);
    EXPECT_EQ(nowhere, c.nowhere);
    // The set drops repeated identifiers, so equal sizes mean there were none.
    EXPECT_EQ(ids.size(), records.size());
  }
}

// The records follow the rows of their page; a few rows have no record, and page 4 ends with
// the Alberta record, which has no box.
TEST(Diags34Lists, RecordsFollowTheBoxes) {
  const struct {
    std::string page;
    // Boxes to leave out of the expected list. Page 3 keeps 17 - 2 = 15 records, and page 4 has 50
    // - 4 = 46 plus the one in `extra`.
    std::set<std::string> withoutRecord;
    std::vector<std::string> extra;
  } cases[] = {
      {"Diags3", {"Diags3_10", "Diags3_19"}, {}},
      {"Diags4", {"Diags4_10", "Diags4_11", "Diags4_28", "Diags4_41"}, {"AlbertaExchangeRate"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    Recorder rec = build(c.page);
    std::vector<std::string> expected;
    for (auto& b : rec.checks)
      if (!c.withoutRecord.count(b.Name)) expected.push_back(b.Name);
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    std::vector<std::string> got;
    for (auto& d : list(c.page)) got.push_back(d.Identifier);
    // Comparing the vectors checks order, number and names in one step.
    EXPECT_EQ(got, expected);
  }
}

TEST(Diags34Lists, RecordsFieldByField) {
  // The list is kept in a variable because `d` points at one of its records and is used long after
  // the lookup.
  auto page3 = list("Diags3");
  const DiagnosticInfoArgs* d = record(page3, "Diags3_12");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Severity, "Information");
  EXPECT_EQ(d->Title, "Schedule 515 not included but possibly relevant to your return");
  EXPECT_EQ(d->FTitle, "L'annexe 515 n'est pas incluse mais vous devez la considérer");
  ASSERT_EQ(d->targets.size(), 1u);
  EXPECT_EQ(d->targets[0].PageLink, "S515");
  EXPECT_EQ(d->targets[0].ElementLink, "S515Line100");
  EXPECT_EQ(d->targets[0].SuggestedAction,
            "Schedule 515 calculates the Capital Tax possibly due to be paid by your corporation.  Add this schedule "
            "to determine if it is required.");
  EXPECT_EQ(d->targets[0].FSuggestedAction,
            "L'annexe 515 calcule l'impôt sur le capital probablement devant être payé par votre société.  Ajoutez "
            "cette annexe pour déterminer si on l'exige.");

  d = record(page3, "Diags3_11");  // no texts but its action
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Severity, "Caution");
  // The joined text is empty only if all four parts are.
  EXPECT_EQ(d->Title + d->Desc + d->FTitle + d->FDesc, "");
  ASSERT_EQ(d->targets.size(), 1u);
  EXPECT_EQ(d->targets[0].PageLink, "");
  EXPECT_EQ(d->targets[0].SuggestedAction, "Part 11 of Schedule 506 needs to be completed manually.");

  auto page4 = list("Diags4");
  d = record(page4, "Diags4_30");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Severity, "Error");
  EXPECT_EQ(d->Title, "Balance sheet (or opening balance sheet) data does not balance");
  ASSERT_EQ(d->targets.size(), 2u);
  EXPECT_EQ(d->targets[0].PageLink, "G100");
  EXPECT_EQ(d->targets[0].ElementLink, "G100_2599");
  EXPECT_EQ(d->targets[1].PageLink, "G100");
  EXPECT_EQ(d->targets[1].ElementLink, "G100_3640");
  EXPECT_EQ(d->targets[1].SuggestedAction, "Assets and Liabilities amounts do not match.");
  EXPECT_EQ(d->targets[1].FSuggestedAction, "Assets and Liabilities amounts do not match.");

  d = record(page4, "AlbertaExchangeRate");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Severity, "Error");
  EXPECT_EQ(d->Title, "");
  EXPECT_EQ(d->FTitle, "");
  // The space at the end belongs to the expected text.
  EXPECT_EQ(d->Desc, "If value at Line 41 exist, value at Line 43 cannot be blank. ");
  EXPECT_EQ(d->FDesc, d->Desc);
  ASSERT_EQ(d->targets.size(), 1u);
  EXPECT_EQ(d->targets[0].PageLink, "AT1_1");
  EXPECT_EQ(d->targets[0].ElementLink, "AT1Line43");

  d = record(page4, "Diags4_4");  // a target without any action
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->targets.size(), 1u);
  EXPECT_EQ(d->targets[0].SuggestedAction + d->targets[0].FSuggestedAction, "");
}

TEST(Diags34Lists, TheDiagnosticsClassAnswersBothLists) {
  // Has to come before the lookup, which finds the class in the shared registry by name.
  registerFormbank();
  auto cls = ClassRegistry::shared().find("TaxDiagnosticsT22013");
  ASSERT_TRUE(cls);
  for (auto [op, size] : {std::pair{"Diags_Diags3", 15u}, std::pair{"Diags_Diags4", 47u}}) {
    ASSERT_TRUE(cls->respondsTo(op)) << op;
    std::any out = cls->perform(op, {});
    // The pointer form of `any_cast` gives null for another type where the reference form would
    // throw, so a wrong answer becomes an ordinary test failure. The type has to match exactly, as
    // nothing is converted.
    auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&out);
    ASSERT_NE(records, nullptr) << op;
    EXPECT_EQ(records->size(), size) << op;
  }
  // A sample from both pages that includes the box the user ticks on page 4, a box not named after
  // its page, and the record without a box. The colon is part of the name.
  for (const char* op : {"Diags3_2_DiagScript:", "Diags3_18_DiagScript:", "Diags4_7_DiagScript:",
       "PrintDisallowed_DiagScript:", "AlbertaExchangeRate_DiagScript:"})
    EXPECT_TRUE(cls->respondsTo(op)) << op;
  // Boxes without a record must not answer the selector either, so a script left behind after its
  // record is removed would show up here.
  for (const char* op : {"Diags3_10_DiagScript:", "Diags3_19_DiagScript:", "Diags4_41_DiagScript:"})
    EXPECT_FALSE(cls->respondsTo(op)) << op;
}

// The validity diagnostics name, in both languages, the dates their conditions compare with
// (FYEnd > 2013.304, the 31st of October 2013; FYStart < 2008.001, the 1st of January 2008).
TEST(Diags34Lists, ValidityTextsNameTheDatesOfTheirConditions) {
  // The condition tests pin the same limits: 2013.304 leaves Diags4_21 clear and 2013.305 ticks
  // it, while 2007.365 ticks Diags4_20. Moving a limit means changing the texts in both languages
  // along with it.
  auto page4 = list("Diags4");
  struct Case { const char* id; const char* english; const char* french; };
  const Case cases[] = {
      {"Diags4_21", "October 31, 2013", "31 octobre 2013"},
      {"Diags4_20", "January 1, 2008", "1er janvier 2008"},
  };
  for (const Case& c : cases) {
    const DiagnosticInfoArgs* d = record(page4, c.id);
    ASSERT_NE(d, nullptr) << c.id;
    ASSERT_EQ(d->targets.size(), 1u) << c.id;
    // Searches for the date inside the action text, so the wording around it may change freely; on
    // failure the whole text is printed.
    EXPECT_NE(d->targets[0].SuggestedAction.find(c.english), std::string::npos) << d->targets[0].SuggestedAction;
    EXPECT_NE(d->targets[0].FSuggestedAction.find(c.french), std::string::npos) << d->targets[0].FSuggestedAction;
  }
}

}  // namespace
}  // namespace ld::diagtests
